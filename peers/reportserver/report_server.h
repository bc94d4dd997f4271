#pragma once
// The report web server stand-in: the pages of the report server that the client opens by address
// ("Https Url" + page). Each encoded value is what the client's report-parameter encoder wrote:
// the text reversed, two hex digits per character, each a byte of the ANSI code page. An odd
// length, a digit that is no hex digit or a decoded character below U+0020 refuses the request
// (logged); the encoder writes one digit for a code below 16, so such a value cannot be read back
// and is refused rather than guessed. Every request is logged. The pages:
//   "SendEmailFromClient.ASP?Param01=…&…&Param06=…" (GET): the renewal-notice mail. The items, as
//   the front end's page sends them: Param01 agent code, Param02 cover-note number, Param03 the
//   sender (system parameter 1111), Param04 expiry date, Param05 the recipient, Param06 the
//   insured's name. One plain-text mail goes through libcurl's SMTP client to the server of the
//   settings; an empty sender or recipient sends nothing (logged). The answer: 200 "OK" when the
//   mail went; a mail the mail server did not take answers 502 "Mail not sent: <why>", apart from
//   a request refused (400 "Refused").
//   "ReportListing.asp?Param01=…" (GET): a listing page. Param01 the report number (1-99),
//   Param03 and Param04 the period (dd-MMM-yyyy), Param09 "0" or "1" in plain text; Param02 the
//   agent code, Param07 the user id, Param08 the payment type, Param11 the user group encoded;
//   Param10 the key text encoded, for report 7 the encoded key, "|", the date (yyyy-mm-dd) and
//   "|". The page (HTML, every value escaped) names the report and its parameters and lists the
//   report's rows of the settings whose first cell is the agent code (every row for no agent).
//   The log line holds the decoded values.
//   "ChartGif.asp?PA=…&…&PI=…" (GET): a chart picture (GIF, 240 x 120, four colours). Every key
//   encoded; PA the agent code, PC the start month (empty for the daily chart), PD the end month,
//   PE/PI the start year (the day for the daily chart), PF the end year, PG the chart type
//   ("VBar", "Line", "SLine"), PH the chart ("AProduction", "APAging", "APSummary",
//   "DCollection"). The figures are the settings' figures of the agent (none: a chart of zeros):
//   bars, or a line (a double one for "SLine").
// Anything else is refused with 400 (a page that is no page: 404).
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
  // The rows of each report number's listing, the first cell the agent code.
  std::map<int, std::vector<std::vector<std::u16string>>> listings{};
  // The chart figures of each agent code, one per bar.
  std::map<std::u16string, std::vector<int>> figures{};
};

// The listings and figures of the stand-in's agents (A0001, A0002) for the demo and the tests.
ReportServerSettings FixtureReportData(std::string smtpUrl);

struct ReportPage {
  int status = 404;
  std::string contentType = "text/plain";
  std::string body;
};

// The GIF picture of a chart: the figures as bars or a line, width x height pixels.
std::string ChartPicture(const std::vector<int>& figures, const std::u16string& chartType, int width = 240,
                         int height = 120);

class ReportServer {
 public:
  explicit ReportServer(ReportServerSettings settings) : settings_(std::move(settings)) {}

  // Handles one request (the path and its query parameters as received); the HTTP status.
  int Handle(const std::string& path, const std::multimap<std::string, std::string>& parameters);
  // The same, with the page answered.
  ReportPage Serve(const std::string& path, const std::multimap<std::string, std::string>& parameters);
  // One line per request: the path, the parameters and what became of it.
  std::vector<std::string> Log() const;

 private:
  ReportPage SendEmailFromClient(const std::multimap<std::string, std::string>& parameters, std::string& outcome);
  ReportPage ReportListing(const std::multimap<std::string, std::string>& parameters, std::string& outcome);
  ReportPage ChartGif(const std::multimap<std::string, std::string>& parameters, std::string& outcome);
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
