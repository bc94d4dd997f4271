#pragma once
// Stand-in for the insurer's server (and, under its own marker, key and pass phrase, for the
// electronic cover-note server): it takes a sealed request body, finds the sender's public key by
// the request's user id, opens the envelope, hands the AppID to its handler table and seals the
// answer for the sender. The recent requests are logged for tests (a bounded window, so a long demo
// or load run does not grow), and the server can be told to fail in the ways a real one does.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/secure_envelope.h"
#include "platform/http/http.h"

namespace pelmar::peers {

// AppIDs every stand-in answers out of the box.
inline constexpr std::u16string_view kEchoAppId = u"PelmarStandIn.Test.Echo";          // 0, the input
inline constexpr std::u16string_view kFailAppId = u"PelmarStandIn.Test.Fail";          // the input's number
inline constexpr std::u16string_view kCheckConnectionAppId = u"CavrelSynchServer.ServerSynch.CheckConnection";

enum class FailMode {
  None,
  ErrorPage,          // HTTP 500 with an HTML page
  WrongMarker,        // a sealed reply under another marker
  CorruptCiphertext,  // one ciphertext byte changed
  ZeroTag,            // the header's tag r and value s all zero
  TruncatedBody,      // the reply cut short
  NoReply,            // HTTP 200 with an empty body
};

struct RequestRecord {
  std::string url;
  std::u16string userId;
  std::u16string appId;
  std::u16string input;
};

struct HandlerResult {
  std::int32_t error = 0;
  std::u16string returnValue;
};
// (user id, input) -> reply.
using Handler = std::function<HandlerResult(const std::u16string& userId, const std::u16string& input)>;

struct ServerConfig {
  std::string marker;                       // 16 bytes with the NUL
  client::PrivateKey serverPrivate{};
  client::PublicKey serverPublic{};
  std::string loginPassPhrase;              // the key of "_LOGIN" follows from it
  std::vector<std::uint8_t> macPad;
};

// The stand-in's own key pair follows from a phrase only the stand-in knows.
inline constexpr std::string_view kInsurerKeyPhrase = "Torvane insurer server stand-in";
inline constexpr std::string_view kEcnKeyPhrase = "Torvane eCNote server stand-in";

// The insurer's server: marker "UlvoCavrelProxy", the pre-login pass phrase and MAC pad of the
// installation's settings (read from the current registry store).
ServerConfig InsurerConfig();
// The electronic cover-note server: marker "UlvoProxyECNote" and the eCNote pass phrase.
ServerConfig EcnConfig();
// The public key a stand-in built from a key phrase holds.
client::PublicKey PublicKeyOfPhrase(std::string_view phrase);

class InsurerServer {
 public:
  explicit InsurerServer(ServerConfig config);

  const ServerConfig& Config() const { return config_; }

  // A user whose session key login derives from the id and the password.
  void AddUser(const std::u16string& userId, const std::u16string& password);
  void SetHandler(const std::u16string& appId, Handler handler);
  void SetFailMode(FailMode mode);
  // The next request of the AppID is carried out (its handler runs), then its reply is broken in
  // mode: a request the server acted on whose answer never reaches the caller.
  void BreakNextReplyOf(const std::u16string& appId, FailMode mode = FailMode::NoReply);

  // Serves one request body (thread-safe).
  http::Reply Handle(const std::string& url, std::span<const std::uint8_t> body);

  // The most recent requests, oldest first: at most kRequestLogSize of them.
  static constexpr std::size_t kRequestLogSize = 1000;
  std::vector<RequestRecord> Requests() const;
  void ClearRequests();

 private:
  bool PublicKeyOf(const std::u16string& userId, client::PublicKey& key) const;
  http::Reply SealReply(const HandlerResult& result, const client::PublicKey& recipient, FailMode mode) const;

  ServerConfig config_;
  mutable std::mutex mutex_;
  std::map<std::u16string, client::PublicKey> users_;
  std::map<std::u16string, Handler> handlers_;
  FailMode failMode_ = FailMode::None;
  std::map<std::u16string, FailMode> brokenReplies_;
  std::deque<RequestRecord> requests_;
};

// Serves a stand-in over HTTP on a loopback port (0: any free port) until destroyed.
class HttpListener {
 public:
  explicit HttpListener(InsurerServer& server, int port = 0);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port><path>"
  std::u16string Url(std::string_view path = "/servlet/proxy") const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmar::peers
