#pragma once
// The synchronous HTTP request object the client posts its server calls with (open, send the body
// as bytes, read the reply body), and the transports that carry a request: libcurl for real URLs
// and an in-process road that hands the body to a peer stand-in without sockets.
//
// The HTTP status is kept but never turns a reply into a failure: an error page comes back as a
// body like any other. A request fails (ComError) only when it cannot be opened or carried.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace pelmar::http {

struct Reply {
  long status = 200;
  std::vector<std::uint8_t> body;
};

// Carries one POST; throws ComError when the request cannot be delivered or no reply comes.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual Reply Post(const std::string& url, std::span<const std::uint8_t> body) = 0;
};

// How long a request over the network may take, in milliseconds: to connect, and for the whole
// exchange (the request sent and the reply read). Read at each request from the machine's store,
// HKEY_LOCAL_MACHINE "Software\Torvane\Ulvo\Pelmar\Platform\Http", DWORD values
// "ConnectTimeout" and "ReplyTimeout"; a missing, unreadable or zero value gives the default.
inline constexpr std::u16string_view kHttpSettingsKey = u"Software\\Torvane\\Ulvo\\Pelmar\\Platform\\Http";
inline constexpr std::u16string_view kConnectTimeoutValue = u"ConnectTimeout";
inline constexpr std::u16string_view kReplyTimeoutValue = u"ReplyTimeout";
struct Timeouts {
  long connectMs = 60'000;
  long replyMs = 300'000;
};
Timeouts ReadTimeouts();

// The most bytes a reply body may have, read at each request beside the time-outs: DWORD
// "ReplySizeLimit" (bytes); a missing, unreadable or zero value gives the default. A reply that
// declares a longer body is refused before its body is read, and one that grows past the limit is
// cut off there; either is a request that could not be carried (ComError), never a body kept.
inline constexpr std::u16string_view kReplySizeLimitValue = u"ReplySizeLimit";
inline constexpr std::size_t kDefaultReplySizeLimit = std::size_t{64} << 20;
std::size_t ReadReplySizeLimit();

// Real HTTP over libcurl: no request header of our own, redirects not followed, the time-outs of
// ReadTimeouts (running out is a failure to carry the request) and the reply size limit of
// ReadReplySizeLimit.
std::shared_ptr<Transport> MakeCurlTransport();

// URLs of the form "inproc://<name>/..." go to the handler registered under <name>; every other
// URL goes over libcurl. A handler may throw ComError to act as a failed connection; a reply of
// the handler longer than the reply size limit is refused as over libcurl.
using InProcessHandler = std::function<Reply(const std::string& url, std::span<const std::uint8_t> body)>;
void RegisterInProcess(const std::string& name, InProcessHandler handler);
void UnregisterInProcess(const std::string& name);
inline constexpr std::string_view kInProcessScheme = "inproc://";

// The transport every request object uses: the in-process and libcurl roads unless replaced.
std::shared_ptr<Transport> CurrentTransport();
// Replaces it (nullptr: back to the default). Returns the previous one.
std::shared_ptr<Transport> SetTransport(std::shared_ptr<Transport> transport);

class ScopedTransport {
 public:
  explicit ScopedTransport(std::shared_ptr<Transport> t) : previous_(SetTransport(std::move(t))) {}
  ~ScopedTransport() { SetTransport(previous_); }
  ScopedTransport(const ScopedTransport&) = delete;
  ScopedTransport& operator=(const ScopedTransport&) = delete;

 private:
  std::shared_ptr<Transport> previous_;
};

// The XMLHTTP request object, synchronous use only.
class XmlHttpRequest {
 public:
  XmlHttpRequest();
  explicit XmlHttpRequest(std::shared_ptr<Transport> transport);

  // open(method, url, async): E_INVALIDARG for an empty URL or a method other than POST, E_NOTIMPL
  // for an asynchronous request.
  void Open(std::u16string_view method, std::u16string_view url, bool async = false);
  // send(body): a byte-array variant, a text (sent as UTF-8) or nothing. E_UNEXPECTED before
  // open; the transport's error when the request cannot be carried.
  void Send(const Variant& body = Variant());
  // The reply body as a byte array; E_UNEXPECTED before a successful send.
  Variant ResponseBody() const;
  long Status() const;

 private:
  std::shared_ptr<Transport> transport_;
  std::string url_;
  bool opened_ = false;
  bool sent_ = false;
  Reply reply_;
};

}  // namespace pelmar::http
