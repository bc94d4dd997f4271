#include "peers/reportserver/report_server.h"

#include <curl/curl.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/automation/codepage.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Upload {
  std::string text;
  std::size_t at = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto* upload = static_cast<Upload*>(data);
  const std::size_t n = std::min(size * count, upload->text.size() - upload->at);
  std::copy_n(upload->text.data() + upload->at, n, buffer);
  upload->at += n;
  return n;
}

// Sends one plain-text mail; an empty text when it went, else what failed.
std::string SendMail(const std::string& smtpUrl, const std::string& from, const std::string& to,
                     const std::string& message) {
  CURL* curl = curl_easy_init();
  if (!curl) return "libcurl could not start";
  Upload upload{message};
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  const std::string sender = "<" + from + ">";
  curl_easy_setopt(curl, CURLOPT_URL, smtpUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  return result == CURLE_OK ? std::string() : curl_easy_strerror(result);
}

std::string Parameter(const std::multimap<std::string, std::string>& parameters, const std::string& name) {
  const auto found = parameters.find(name);
  return found == parameters.end() ? std::string() : found->second;
}

}  // namespace

bool DecodeReportParameter(std::string_view encoded, std::u16string& value) {
  if (encoded.size() % 2 != 0) return false;
  const std::string digits(encoded.rbegin(), encoded.rend());
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  value = FromAnsi(bytes);
  return std::none_of(value.begin(), value.end(), [](char16_t c) { return c < u' '; });
}

void ReportServer::Record(std::string line) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(line));
}

std::vector<std::string> ReportServer::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

int ReportServer::Handle(const std::string& path, const std::multimap<std::string, std::string>& parameters) {
  std::string line = "GET " + path;
  for (const auto& [name, value] : parameters) line += " " + name + "=" + value;
  std::string outcome;
  int status = 404;
  const std::string page = "/SendEmailFromClient.ASP";
  if (path.size() >= page.size() && path.compare(path.size() - page.size(), page.size(), page) == 0) {
    status = SendEmailFromClient(parameters, outcome);
  } else {
    outcome = "no such page";
  }
  Record(line + " -> " + outcome);
  return status;
}

int ReportServer::SendEmailFromClient(const std::multimap<std::string, std::string>& parameters,
                                      std::string& outcome) {
  std::u16string items[6];
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Param0" + std::to_string(i + 1);
    if (!DecodeReportParameter(Parameter(parameters, name), items[i])) {
      outcome = "refused: " + name + " cannot be decoded; no mail";
      return 400;
    }
  }
  const std::string from = ToUtf8(items[2]), to = ToUtf8(items[4]);
  if (from.empty() || to.empty()) {
    outcome = std::string("refused: no ") + (from.empty() ? "sender" : "recipient") + "; no mail";
    return 400;
  }
  const std::string number = ToUtf8(items[1]), expiry = ToUtf8(items[3]), name = ToUtf8(items[5]);
  const std::string message = "From: <" + from + ">\r\nTo: <" + to + ">\r\nSubject: Renewal notice of policy " +
                              number + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nDear " + name +
                              ",\r\n\r\nYour policy " + number + " expires on " + expiry +
                              ". Please find your renewal notice with your agent " + ToUtf8(items[0]) + ".\r\n";
  const std::string failure = SendMail(settings_.smtpUrl, from, to, message);
  if (!failure.empty()) {
    outcome = "mail failed: " + failure;
    return 502;
  }
  outcome = "mail sent from " + from + " to " + to;
  return 200;
}

struct ReportServerListener::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

ReportServerListener::ReportServerListener(ReportServer& server, int port) : impl_(std::make_unique<Impl>()) {
  impl_->server.Get(".*", [&server](const httplib::Request& req, httplib::Response& res) {
    std::multimap<std::string, std::string> parameters(req.params.begin(), req.params.end());
    res.status = server.Handle(req.path, parameters);
    res.set_content(res.status == 200 ? "OK" : "Refused", "text/plain");
  });
  impl_->server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  impl_->port = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (impl_->port <= 0) throw std::runtime_error("the report server cannot listen on 127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ReportServerListener::~ReportServerListener() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int ReportServerListener::Port() const { return impl_->port; }

std::u16string ReportServerListener::BaseUrl() const {
  return FromUtf8("http://127.0.0.1:" + std::to_string(impl_->port) + "/");
}

}  // namespace pelmar::peers
