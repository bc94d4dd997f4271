#include "peers/insurer/insurer_server.h"

#include <optional>

#include <httplib.h>

#include <algorithm>
#include <thread>

#include "client/envelope/security_settings.h"
#include "client/text/delimited.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/http/loopback_port.h"

namespace pelmar::peers {

namespace {

using client::CSecureEnvelope;

// Builds a small HTML page whose title and heading are both the given text. Its body starts with
// '<', which is how the listener chooses text/html.
http::Reply Page(long status, const char* text) {
  const std::string html = std::string("<html><head><title>") + text + "</title></head><body><h1>" + text +
                           "</h1></body></html>";
  return http::Reply{status, std::vector<std::uint8_t>(html.begin(), html.end())};
}

// Derives a key pair from the phrase's bytes.
void DeriveFromPhrase(std::string_view phrase, client::PrivateKey& priv, client::PublicKey& pub) {
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(phrase.data()), phrase.size(), priv, pub);
}

// Builds a configuration from a marker, a key phrase for the server's key pair, and the login
// passphrase. It also reads in the MAC pad.
ServerConfig MakeConfig(std::string_view marker, std::string_view keyPhrase, std::string passPhrase) {
  ServerConfig config;
  config.marker = std::string(marker);
  DeriveFromPhrase(keyPhrase, config.serverPrivate, config.serverPublic);
  config.loginPassPhrase = std::move(passPhrase);
  config.macPad = client::ReadMacPad();
  return config;
}

}  // namespace

ServerConfig InsurerConfig() {
  return MakeConfig(client::kProxyMarker, kInsurerKeyPhrase, client::ReadPreLoginPassPhrase());
}

ServerConfig EcnConfig() { return MakeConfig(client::kEcnMarker, kEcnKeyPhrase, client::ReadEcnPassPhrase()); }

// Derives the pair but returns only its public half.
client::PublicKey PublicKeyOfPhrase(std::string_view phrase) {
  client::PrivateKey priv;
  client::PublicKey pub;
  DeriveFromPhrase(phrase, priv, pub);
  return pub;
}

// Registers "_LOGIN" under the key derived from the login passphrase, plus three built-in
// handlers: echo, fail and check-connection.
InsurerServer::InsurerServer(ServerConfig config) : config_(std::move(config)) {
  client::PrivateKey priv;
  client::PublicKey pub;
  DeriveFromPhrase(config_.loginPassPhrase, priv, pub);
  users_[u"_LOGIN"] = pub;
  handlers_[std::u16string(kEchoAppId)] = [](const std::u16string&, const std::u16string& input) {
    return HandlerResult{0, input};
  };
  // The fail handler's first parameter is the error to answer; an empty one gives 5. A non-numeric
  // parameter makes std::stol throw, and Handle turns that into error 1.
  handlers_[std::u16string(kFailAppId)] = [](const std::u16string&, const std::u16string& input) {
    const std::u16string number = client::GetField(input, client::ParamSeparator, 0);
    std::int32_t error = 5;
    if (!number.empty()) error = static_cast<std::int32_t>(std::stol(ToUtf8(number)));
    return HandlerResult{error, u"Failed"};
  };
  handlers_[std::u16string(kCheckConnectionAppId)] = [](const std::u16string&, const std::u16string&) {
    return HandlerResult{0, u""};
  };
}

// Re-adding a user id replaces its key. The key is derived before the lock is taken.
void InsurerServer::AddUser(const std::u16string& userId, const std::u16string& password) {
  // Login's session key: the user id and the password in ANSI, then one zero byte.
  std::string text = ToAnsi(userId) + ToAnsi(password);
  // For example, "clerk01" with "secret" derives from "clerk01secret" followed by a NUL byte.
  text.push_back('\0');
  client::PrivateKey priv;
  client::PublicKey pub;
  DeriveFromPhrase(text, priv, pub);
  std::lock_guard lock(mutex_);
  users_[userId] = pub;
}

void InsurerServer::SetHandler(const std::u16string& appId, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[appId] = std::move(handler);
}

// Sets a one-shot fault for the next reply to that AppID. A second call before that reply replaces
// the pending mode.
void InsurerServer::BreakNextReplyOf(const std::u16string& appId, FailMode mode) {
  std::lock_guard lock(mutex_);
  brokenReplies_[appId] = mode;
}

// Applies to every request until it is changed again.
void InsurerServer::SetFailMode(FailMode mode) {
  std::lock_guard lock(mutex_);
  failMode_ = mode;
}

// Returns a copy of the log, oldest first, taken under the lock.
std::vector<RequestRecord> InsurerServer::Requests() const {
  std::lock_guard lock(mutex_);
  return std::vector<RequestRecord>(requests_.begin(), requests_.end());
}

void InsurerServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

bool InsurerServer::PublicKeyOf(const std::u16string& userId, client::PublicKey& key) const {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  key = it->second;
  return true;
}

http::Reply InsurerServer::Handle(const std::string& url, std::span<const std::uint8_t> body) {
  RequestRecord record;
  record.url = url;
  // Logs whatever the record holds at the point of exit, so a bad frame is logged with its URL
  // only. Once kRequestLogSize entries exist, the oldest is dropped first.
  auto log = [&] {
    std::lock_guard lock(mutex_);
    if (requests_.size() == kRequestLogSize) requests_.pop_front();
    requests_.push_back(record);
  };

  client::ProxyEnvelope::Frame frame;
  if (client::ProxyEnvelope::ReadFrame(config_.marker, body, true, frame) != client::ProxyEnvelope::FrameStatus::Ok) {
    log();
    return Page(400, "Bad Request");
  }
  record.userId = client::UserIdOfField(*frame.userId);
  client::PublicKey sender;
  // An unknown user is refused before any decryption is attempted.
  if (!PublicKeyOf(record.userId, sender)) {
    log();
    return Page(403, "Unknown User");
  }
  CSecureEnvelope envelope(config_.macPad);
  // The buffer is sized from the frame. plainLength goes in as the capacity and comes back as the
  // decrypted length.
  std::vector<std::uint8_t> plain(frame.PlainCapacity());
  std::size_t plainLength = plain.size();
  if (!envelope.DecryptAndVerify(frame.ciphertext.data(), frame.ciphertext.size(), frame.header,
                                 config_.serverPrivate, sender, plain.data(), plainLength)) {
    log();
    return Page(403, "Forbidden");
  }
  const std::u16string text = client::PlaintextText(std::span(plain.data(), plainLength));
  // With no separator, the whole text is the AppID and the input stays empty.
  const std::size_t separator = text.find(client::ParamSeparator);
  record.appId = text.substr(0, separator);
  if (separator != std::u16string::npos) record.input = text.substr(separator + 1);
  // The request is logged before the fail mode or the handler is applied, so requests answered
  // with a fault still appear in the log.
  log();

  Handler handler;
  FailMode mode;
  std::optional<FailMode> broken;
  {
    // The handler and the mode are copied, and any broken reply is taken out, under the lock. The
    // handler itself runs after the lock is released.
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(record.appId);
    if (it != handlers_.end()) handler = it->second;
    mode = failMode_;
    if (auto b = brokenReplies_.find(record.appId); b != brokenReplies_.end()) {
      broken = b->second;
      brokenReplies_.erase(b);
    }
  }
  // These global modes return before the handler runs. A broken reply taken above is still used
  // up.
  if (mode == FailMode::ErrorPage) return Page(500, "Internal Server Error");
  if (mode == FailMode::NoReply) return http::Reply{200, {}};
  // An AppID with no registered handler answers error 1.
  HandlerResult result{1, u"Unknown AppID"};
  if (handler) {
    try {
      result = handler(record.userId, record.input);
    } catch (const std::exception&) {
      result = HandlerResult{1, u"The request failed"};
    }
  }
  // A broken reply is applied after the handler has run, so any effects the handler has still
  // happen. Its other modes replace the mode used for sealing.
  if (broken) {
    if (*broken == FailMode::ErrorPage) return Page(500, "Internal Server Error");
    if (*broken == FailMode::NoReply) return http::Reply{200, {}};
    mode = *broken;
  }
  return SealReply(result, sender, mode);
}

http::Reply InsurerServer::SealReply(const HandlerResult& result, const client::PublicKey& recipient,
                                     FailMode mode) const {
  // The reply is sealed straight into its frame; a fault on demand is made in the frame.
  const std::u16string error = ToText(result.error);
  // WrongMarker seals with whichever of the proxy and ECN markers this server does not use.
  const std::string_view marker =
      mode == FailMode::WrongMarker
          ? (config_.marker == client::kProxyMarker ? client::kEcnMarker : client::kProxyMarker)
          : std::string_view(config_.marker);
  // The plaintext is the error as text, then the parameter separator, then the return value.
  auto sealed = client::ProxyEnvelope::SealFrame(marker, {error, client::ParamSeparator, result.returnValue}, nullptr,
                                                 config_.serverPrivate, recipient, config_.macPad);
  ByteArray& body = sealed.body;
  // Flips bit 0x40 of the byte midway through the ciphertext. For example, with cipherOffset 100
  // and a 300-byte body, byte 200 is flipped.
  if (mode == FailMode::CorruptCiphertext) body[sealed.cipherOffset + (body.size() - sealed.cipherOffset) / 2] ^= 0x40;
  // ZeroTag zeroes kTagSize + 21 bytes starting at the header.
  if (mode == FailMode::ZeroTag) std::fill_n(body.begin() + sealed.headerOffset, client::kTagSize + 21, 0);
  if (mode == FailMode::TruncatedBody) body.resize(body.size() / 2);
  return http::Reply{200, std::move(body)};
}

struct HttpListener::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

HttpListener::HttpListener(InsurerServer& server, int port) : impl_(std::make_unique<Impl>()) {
  impl_->server.Post(".*", [&server](const httplib::Request& req, httplib::Response& res) {
    const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(req.body.data()), req.body.size());
    const http::Reply reply = server.Handle(req.path, body);
    res.status = static_cast<int>(reply.status);
    // A body starting with '<' is sent as text/html and anything else as application/octet-stream.
    // An empty NoReply body is therefore sent as octet-stream.
    const bool page = !reply.body.empty() && reply.body[0] == '<';
    res.set_content(reinterpret_cast<const char*>(reply.body.data()), reply.body.size(),
                    page ? "text/html" : "application/octet-stream");
  });
  // Only SO_REUSEADDR: with httplib's default SO_REUSEPORT a second listener would share a port
  // in use instead of being refused.
  impl_->server.set_socket_options([](socket_t sock) {
    // Only SO_REUSEADDR is set on the listening socket.
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // A port of 0 takes any free loopback port. Otherwise the given port is bound, and a refusal
  // sets the port to -1.
  if (port == 0) {
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  } else {
    impl_->port = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  // A failed bind throws. For a fixed port, the message also gives the reason that port was
  // refused.
  if (impl_->port <= 0)
    ThrowHr(E_FAIL, port == 0 ? std::u16string(u"The stand-in server could not listen on a free loopback port.")
                              : u"The stand-in server could not listen on 127.0.0.1: " +
                                    FromUtf8(http::WhyLoopbackPortRefused(port)) + u".");
  // listen_after_bind runs on the listener's thread. The constructor waits until the server is
  // running, so Port and Url are ready to use once it returns.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop ends listen_after_bind, so the join that follows can finish.
HttpListener::~HttpListener() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int HttpListener::Port() const { return impl_->port; }

std::u16string HttpListener::Url(std::string_view path) const {
  return FromUtf8("http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path));
}

}  // namespace pelmar::peers
