#pragma once
// The report web server stand-in: the pages of the report server that the client opens by address
// ("Https Url" + page). One page today:
//   "SendEmailFromClient.ASP?Param01=…&…&Param06=…" (GET): the renewal-notice mail. Each value is
//   what the client's report-parameter encoder wrote: the text reversed, two hex digits per
//   character, each a byte of the ANSI code page. An odd length, a digit that is no hex digit or
//   a decoded character below U+0020 refuses the request (no mail; logged), which also keeps CR
//   and LF out of the mail's headers; the encoder writes one digit for a code below 16, so such a
//   value cannot be read back and is refused rather than guessed. The items, as the front end's
//   page sends them: Param01 agent code, Param02 cover-note number, Param03 the sender (system
//   parameter 1111), Param04 expiry date, Param05 the recipient, Param06 the insured's name. One
//   plain-text mail goes through libcurl's SMTP client to the server of the settings; an empty
//   sender or recipient sends nothing (logged). Every request is logged.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::peers {

// One report parameter decoded; false when it is refused.
bool DecodeReportParameter(std::string_view encoded, std::u16string& value);

struct ReportServerSettings {
  std::string smtpUrl;  // "smtp://127.0.0.1:2525"
};

class ReportServer {
 public:
  explicit ReportServer(ReportServerSettings settings) : settings_(std::move(settings)) {}

  // Handles one request (the path and its query parameters as received); the HTTP status.
  int Handle(const std::string& path, const std::multimap<std::string, std::string>& parameters);
  // One line per request: the path, the parameters and what became of it.
  std::vector<std::string> Log() const;

 private:
  int SendEmailFromClient(const std::multimap<std::string, std::string>& parameters, std::string& outcome);
  void Record(std::string line);

  ReportServerSettings settings_;
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
};

// Serves the report server on a loopback port (0: any free port) until destroyed.
class ReportServerListener {
 public:
  explicit ReportServerListener(ReportServer& server, int port = 0);
  ~ReportServerListener();
  ReportServerListener(const ReportServerListener&) = delete;
  ReportServerListener& operator=(const ReportServerListener&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>/": the base the client's "Https Url" holds.
  std::u16string BaseUrl() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmar::peers
