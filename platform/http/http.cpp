#include "platform/http/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/automation/error.h"
#include "platform/registry/store.h"

namespace pelmar::http {

namespace {

// curl_global_init runs once per process, at the first request over libcurl.
std::once_flag curlInit;

// The reply body as it arrives, never more than the limit: a piece that would take it past the
// limit is not taken, and the short count ends the transfer at once. A declared length (at most
// the limit, or libcurl has refused the reply) is the room taken at the first piece; a body without
// one grows by doubling, never past the limit.
struct BodyCollector {
  CURL* curl;
  std::vector<std::uint8_t>& body;
  std::size_t limit;
  bool overLimit = false;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto& collector = *static_cast<BodyCollector*>(user);
  std::vector<std::uint8_t>& body = collector.body;
  // body.size() never passes limit, so limit - body.size() cannot wrap. With limit 1000 and no
  // declared length, pieces of 300 reserve 300, then 600, then min(1000, 1200) = 1000. A fourth
  // piece of 300 finds only 100 bytes of room and is refused.
  const std::size_t bytes = size * count;
  if (bytes > collector.limit - body.size()) {
    collector.overLimit = true;
    // Any count other than bytes makes libcurl end the transfer with CURLE_WRITE_ERROR; overLimit
    // tells Post that this write error came from the limit.
    return 0;
  }
  if (body.capacity() == 0) {
    curl_off_t declared = -1;
    if (curl_easy_getinfo(collector.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK && declared > 0 &&
        static_cast<std::uint64_t>(declared) <= collector.limit)
      body.reserve(static_cast<std::size_t>(declared));
  }
  if (body.size() + bytes > body.capacity())
    body.reserve(std::min(collector.limit, std::max(2 * body.capacity(), body.size() + bytes)));
  body.insert(body.end(), data, data + bytes);
  return bytes;
}

[[noreturn]] void RefuseLongReply(std::size_t limit) {
  ThrowHr(E_FAIL, FromUtf8("The HTTP request failed: the reply is longer than " + std::to_string(limit) +
                           " bytes, the most a reply may have (setting \"ReplySizeLimit\"); it was refused."));
}

class CurlTransport : public Transport {
 public:
  Reply Post(const std::string& url, std::span<const std::uint8_t> body) override {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) ThrowHr(E_OUTOFMEMORY, u"The HTTP request could not be created.");
    Reply reply;
    // Zeroed so that error[0] shows whether libcurl wrote a message.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Never a null pointer: libcurl would then read the body from standard input.
    static const char kNoBody[] = "";
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? kNoBody : reinterpret_cast<const char*>(body.data()));
    // The explicit size makes libcurl send exactly these bytes, NULs included. libcurl does not
    // copy the buffer, and body lives until curl_easy_perform returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // A declared length past the limit is refused before the body is read; a body without one
    // (chunked, or up to the connection's end) is cut off where it passes the limit.
    BodyCollector collector{curl, reply.body, ReadReplySizeLimit()};
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(collector.limit));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // libcurl then uses no signals for its time-outs, as a multithreaded process needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A URL of any other scheme fails in curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const Timeouts timeouts = ReadTimeouts();
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts.replyMs);
    const CURLcode code = curl_easy_perform(curl);
    // The status is read only after a full exchange; a failed exchange is thrown below, so the
    // default 200 is never returned for it.
    if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    // Cleanup comes first, so no throw leaks the handle. The size checks come before the generic
    // failure, so an over-long reply gets its own message.
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && collector.overLimit))
      RefuseLongReply(collector.limit);
    if (code != CURLE_OK) {
      ThrowHr(E_FAIL, FromUtf8(std::string("The HTTP request failed: ") + (error[0] ? error : curl_easy_strerror(code))));
    }
    return reply;
  }
};

std::mutex registryMutex;
std::map<std::string, InProcessHandler>& Handlers() {
  static std::map<std::string, InProcessHandler> handlers;
  return handlers;
}

class DefaultTransport : public Transport {
 public:
  Reply Post(const std::string& url, std::span<const std::uint8_t> body) override {
    if (url.starts_with(kInProcessScheme)) {
      const std::string rest = url.substr(kInProcessScheme.size());
      const std::string name = rest.substr(0, rest.find('/'));
      InProcessHandler handler;
      {
        std::lock_guard lock(registryMutex);
        auto it = Handlers().find(name);
        // The handler is copied under the lock and called outside it, so a handler may register or
        // unregister handlers, and a slow one does not hold back others.
        if (it != Handlers().end()) handler = it->second;
      }
      if (!handler) ThrowHr(E_FAIL, u"The server name could not be resolved.");
      Reply reply = handler(url, body);
      const std::size_t limit = ReadReplySizeLimit();
      // The handler has already built the whole body; the check comes after so that this road
      // fails as libcurl's does.
      if (reply.body.size() > limit) RefuseLongReply(limit);
      return reply;
    }
    return curl_.Post(url, body);
  }

 private:
  CurlTransport curl_;
};

std::mutex transportMutex;
std::shared_ptr<Transport>& Installed() {
  static std::shared_ptr<Transport> transport;
  return transport;
}

}  // namespace

Timeouts ReadTimeouts() {
  Timeouts timeouts;
  auto read = [](std::u16string_view name, long& ms) {
    std::uint32_t value = 0;
    if (registry::Current().GetDWord(registry::Root::LocalMachine, kHttpSettingsKey, name, &value) ==
            registry::Status::Ok &&
        value != 0)
      ms = static_cast<long>(std::min<std::uint32_t>(value, 0x7FFFFFFF));
  };
  try {
    read(kConnectTimeoutValue, timeouts.connectMs);
    read(kReplyTimeoutValue, timeouts.replyMs);
  } catch (...) {
    // A store that cannot be read leaves the defaults.
  }
  return timeouts;
}

std::size_t ReadReplySizeLimit() {
  std::uint32_t value = 0;
  try {
    if (registry::Current().GetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kReplySizeLimitValue, &value) ==
            registry::Status::Ok &&
        value != 0)
      return value;
  } catch (...) {
    // A store that cannot be read leaves the default.
  }
  return kDefaultReplySizeLimit;
}

std::shared_ptr<Transport> MakeCurlTransport() { return std::make_shared<CurlTransport>(); }

void RegisterInProcess(const std::string& name, InProcessHandler handler) {
  std::lock_guard lock(registryMutex);
  Handlers()[name] = std::move(handler);
}

void UnregisterInProcess(const std::string& name) {
  std::lock_guard lock(registryMutex);
  Handlers().erase(name);
}

std::shared_ptr<Transport> CurrentTransport() {
  std::lock_guard lock(transportMutex);
  // Created lazily, so after SetTransport(nullptr) the next call installs a fresh default.
  if (!Installed()) Installed() = std::make_shared<DefaultTransport>();
  return Installed();
}

std::shared_ptr<Transport> SetTransport(std::shared_ptr<Transport> transport) {
  std::lock_guard lock(transportMutex);
  auto previous = Installed();
  Installed() = std::move(transport);
  return previous;
}

// The transport is taken once here, so a later SetTransport leaves an existing request object on
// its old one.
XmlHttpRequest::XmlHttpRequest() : transport_(CurrentTransport()) {}
XmlHttpRequest::XmlHttpRequest(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {}

void XmlHttpRequest::Open(std::u16string_view method, std::u16string_view url, bool async) {
  // Cleared first, so an Open that throws leaves the object unopened and the previous reply
  // unreadable.
  opened_ = sent_ = false;
  if (async) ThrowHr(E_NOTIMPL, u"Only synchronous requests are supported.");
  const std::u16string upper = ToUpper(method);
  if (upper != u"POST") ThrowHr(E_INVALIDARG, u"Only POST is supported.");
  if (UpToNul(url).empty()) ThrowHr(E_INVALIDARG, u"The parameter is incorrect.");
  url_ = ToUtf8(UpToNul(url));
  opened_ = true;
}

void XmlHttpRequest::Send(const Variant& body) {
  if (!opened_) ThrowHr(E_UNEXPECTED, u"The request has not been opened.");
  // Stays empty for a variant that is neither bytes nor text, such as the default one.
  std::vector<std::uint8_t> bytes;
  if (body.IsByteArray()) {
    bytes = body.Bytes();
  } else if (body.IsString()) {
    const std::string text = ToUtf8(body.Str());
    bytes.assign(text.begin(), text.end());
  }
  // Cleared before the call, so a Post that throws leaves Status and ResponseBody raising. opened_
  // stays set, so Send may be repeated.
  sent_ = false;
  reply_ = transport_->Post(url_, bytes);
  sent_ = true;
}

Variant XmlHttpRequest::ResponseBody() const {
  if (!sent_) ThrowHr(E_UNEXPECTED, u"The data necessary to complete this operation is not yet available.");
  return Variant(ByteArray(reply_.body));
}

long XmlHttpRequest::Status() const {
  if (!sent_) ThrowHr(E_UNEXPECTED, u"The data necessary to complete this operation is not yet available.");
  return reply_.status;
}

}  // namespace pelmar::http
