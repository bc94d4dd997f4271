/*
 * Posts a sealed request synchronously over HTTP and returns the reply body, or nullopt when a
 * ComError is raised.
 */
#include "client/proxy/remote_call.h"

#include "platform/http/http.h"

namespace pelmar::client {

std::optional<Variant> PostRequest(const std::u16string& url, const Variant& request) {
  try {
    http::XmlHttpRequest http;
    http.Open(u"POST", url, false);
    http.Send(request);
    return http.ResponseBody();
  } catch (const ComError&) {
    return std::nullopt;
  }
}

}  // namespace pelmar::client
