// pelmar_reportserver: the report web server stand-in on a loopback port.
//   pelmar_reportserver [--port N] --smtp smtp://HOST:PORT
// An option it does not know, an option without its value and a missing --smtp end with 2 (the
// usage on standard error); so do a port that is no number from 1 to 65535 and a mail server's
// address that is not smtp://HOST:PORT, each named in words. A port it cannot listen on ends with
// 1, saying why. Otherwise it prints "listening on http://127.0.0.1:N/" and serves until it is
// stopped; every request is written to standard output as it is logged. Whether a mail server
// answers at the address is found only when a mail is sent (the mail page answers the failure).
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "peers/reportserver/report_server.h"
#include "platform/automation/ustring.h"

namespace {
volatile std::sig_atomic_t stop = 0;
void Usage(std::ostream& out) { out << "usage: pelmar_reportserver [--port N] --smtp smtp://HOST:PORT\n"; }

// "smtp://HOST:PORT", with an optional "/" after it: a host of letters, digits, dots and dashes
// and a port from 1 to 65535.
bool IsSmtpAddress(const std::string& text) {
  const std::string scheme = "smtp://";
  if (text.rfind(scheme, 0) != 0) return false;
  std::string rest = text.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  }
  const std::string port = rest.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port)
    if (c < '0' || c > '9') return false;
  const long value = std::strtol(port.c_str(), nullptr, 10);
  return value >= 1 && value <= 65535;
}
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string smtp;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(std::cout);
      return 0;
    }
    if (a == "--port" && i + 1 < argc) {
      const std::string text = argv[++i];
      char* end = nullptr;
      const long value = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || value < 1 || value > 65535) {
        std::cerr << "pelmar_reportserver: --port takes a number from 1 to 65535, not \"" << text << "\"\n";
        return 2;
      }
      port = static_cast<int>(value);
    } else if (a == "--smtp" && i + 1 < argc) {
      smtp = argv[++i];
    } else {
      Usage(std::cerr);
      return 2;
    }
  }
  if (smtp.empty()) {
    Usage(std::cerr);
    return 2;
  }
  if (!IsSmtpAddress(smtp)) {
    std::cerr << "pelmar_reportserver: --smtp takes the mail server's address as smtp://HOST:PORT (for example "
                 "smtp://127.0.0.1:2525), not \"" << smtp << "\"\n";
    return 2;
  }
  std::signal(SIGINT, [](int) { stop = 1; });
  std::signal(SIGTERM, [](int) { stop = 1; });
  pelmar::peers::ReportServer server(pelmar::peers::FixtureReportData(smtp));
  std::unique_ptr<pelmar::peers::ReportServerListener> listener;
  try {
    listener = std::make_unique<pelmar::peers::ReportServerListener>(server, port);
  } catch (const std::exception& e) {
    std::cerr << "pelmar_reportserver: " << e.what() << "\n";
    return 1;
  }
  std::cout << "listening on " << pelmar::ToUtf8(listener->BaseUrl()) << std::endl;
  std::size_t shown = 0;
  while (!stop) {
    const auto log = server.Log();
    for (; shown < log.size(); ++shown) std::cout << log[shown] << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}
