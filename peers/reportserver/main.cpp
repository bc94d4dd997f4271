// pelmar_reportserver: the report web server stand-in on a loopback port.
//   pelmar_reportserver [--port N] --smtp smtp://HOST:PORT
// An option it does not know, an option without its value and a missing --smtp end with 2 (the
// usage on standard error). Prints "listening on http://127.0.0.1:N/" and serves until it is stopped; every request is
// written to standard output as it is logged.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "peers/reportserver/report_server.h"
#include "platform/automation/ustring.h"

namespace {
volatile std::sig_atomic_t stop = 0;
void Usage(std::ostream& out) { out << "usage: pelmar_reportserver [--port N] --smtp smtp://HOST:PORT\n"; }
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
        std::cerr << "--port takes a number from 1 to 65535\n";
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
  std::signal(SIGINT, [](int) { stop = 1; });
  std::signal(SIGTERM, [](int) { stop = 1; });
  pelmar::peers::ReportServer server(pelmar::peers::FixtureReportData(smtp));
  pelmar::peers::ReportServerListener listener(server, port);
  std::cout << "listening on " << pelmar::ToUtf8(listener.BaseUrl()) << std::endl;
  std::size_t shown = 0;
  while (!stop) {
    const auto log = server.Log();
    for (; shown < log.size(); ++shown) std::cout << log[shown] << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}
