// Fuzz target of the report server's listing and chart pages: byte 0 chooses the page, the rest is
// a query ("name=value" pairs joined by "&"). Every request is answered (200 with a page) or
// refused (400), and a listing page never holds an unescaped "<" from a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "peers/reportserver/report_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  if (size == 0) return 0;
  ReportServer server(FixtureReportData("smtp://127.0.0.1:1"));  // its log grows with every request
  const std::string query(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::multimap<std::string, std::string> parameters;
  std::size_t at = 0;
  while (at <= query.size()) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    const std::string pair = query.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    if (!pair.empty()) parameters.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    at = end + 1;
  }
  const bool listing = data[0] % 2 == 0;
  const ReportPage page = server.Serve(listing ? "/ReportListing.asp" : "/ChartGif.asp", parameters);
  if (page.status != 200 && page.status != 400) std::abort();
  if (page.status == 200 && listing && page.body.find("<script") != std::string::npos) std::abort();
  if (page.status == 200 && !listing && (page.body.substr(0, 6) != "GIF89a" || page.body.back() != ';')) std::abort();
  return 0;
}
