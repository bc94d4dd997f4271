// pelmar_open_url ADDRESS: what an http or https address opens with on a workstation (install/
// pelmar.reg associates both schemes with it). It asks for the address once, with one HTTP GET,
// and ends: the server page does its work on that request, and nobody reads the answer, which is
// thrown away. The request is bounded in time; redirects are not followed.
//
// Exit codes: 0 an answer came (whatever its status), 1 no single http(s) address was given (an
// argument that is no http or https address is named on standard error before the usage), 2 the
// request failed or ran out of time (standard error says why, in words, with the address), or an
// option it does not know was given (the usage goes to standard error). --help prints the usage.
#include <curl/curl.h>

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/shell/program_usage.h"

namespace {

constexpr const char* kUsage =
    "usage: pelmar_open_url ADDRESS\n"
    "Asks for one http or https ADDRESS once (one GET, at most 30 seconds, no redirects) and throws\n"
    "the answer away. Exit codes: 0 an answer came, 1 no single http(s) address, 2 the request\n"
    "failed or an unknown option.\n";

constexpr long kTimeLimitSeconds = 30;
constexpr long kConnectLimitSeconds = 15;

bool IsWebAddress(std::string_view address) {
  const auto startsWith = [&](std::string_view prefix) {
    if (address.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Why no answer came, as a person reads it; libcurl's own detail follows in parentheses.
const char* Reason(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return "the host name is not known";
    case CURLE_COULDNT_CONNECT:
      return "nothing answers at that address";
    case CURLE_OPERATION_TIMEDOUT:
      return "no answer came in time";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return "the secure connection could not be made";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "the connection broke before an answer came";
    default:
      return "the request failed";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = pelmar::shell::HelpOrUnknownOption(argc, argv, kUsage)) return *code;
  if (argc == 2 && !IsWebAddress(argv[1]))
    std::fprintf(stderr, "pelmar_open_url: \"%s\" is not a web address (one that starts with http:// or https://)\n",
                 argv[1]);
  if (argc != 2 || !IsWebAddress(argv[1])) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  CURL* curl = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? curl_easy_init() : nullptr;
  if (!curl) {
    std::fprintf(stderr, "pelmar_open_url: could not open %s: the web client library could not start\n", argv[1]);
    return 2;
  }
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_URL, argv[1]);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeLimitSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectLimitSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  curl_global_cleanup();
  if (result == CURLE_OK) return 0;
  std::fprintf(stderr, "pelmar_open_url: could not open %s: %s (%s)\n", argv[1], Reason(result),
               detail[0] ? detail : curl_easy_strerror(result));
  return 2;
}
