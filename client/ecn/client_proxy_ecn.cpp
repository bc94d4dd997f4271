/*
 * Sends one electronic cover-note call to its server and reads the answer. Execute reads the
 * server URL from the eCNote registry key and builds the session keys: a private key derived from
 * the eCNote pass phrase, the fixed identity "_LOGIN" and the server's public key. It seals field
 * 0 of the AppID with the input under the eCNote marker, posts it, and opens the reply with the
 * same key pair. The object has no fields, so each call rebuilds URL and keys.
 */
#include "client/ecn/client_proxy_ecn.h"

#include <algorithm>

#include "client/envelope/security_settings.h"
#include "client/proxy/remote_call.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {

namespace {

using registry::Root;
using registry::Status;

constexpr std::size_t kUrlBufferSize = 256;
constexpr std::u16string_view kUrlValue = u"Proxy Http Url";
constexpr std::u16string_view kServerKeyValue = u"Server Public Key";

}  // namespace

bool ClientProxyECN::Supports(const Guid& iid) const {
  return iid == IID_IClientProxyECN || AutomationObject::Supports(iid);
}

const MemberTable* ClientProxyECN::Members() const {
  // Built once on first use; maps the dispatch id to Execute for late-bound callers.
  static const MemberTable table{ExecuteMember<ClientProxyECN>(DISPID_ExecuteECN)};
  return &table;
}

ClassInfo ClientProxyECN::Class() {
  ClassInfo info;
  info.clsid = CLSID_ClientProxyECN;
  info.progId = std::u16string(kClientProxyEcnProgId);
  info.versionedProgId = std::u16string(kClientProxyEcnVersionedProgId);
  info.description = u"ClientProxyECN Class";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID_IClientProxyECN};
  // Each creation gives a new, independent object.
  info.create = [] { return std::make_shared<ClientProxyECN>(); };
  return info;
}

std::int32_t ClientProxyECN::GetServerUrl(std::u16string& url) {
  url.clear();
  registry::Value value;
  // Reads at most 256 bytes; any status other than Ok leaves url empty, and the method returns 0
  // either way.
  if (registry::Current().QueryValueAnsi(Root::LocalMachine, kEcnKey, kUrlValue, kUrlBufferSize, &value) == Status::Ok)
    url = FromAnsi(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
  // Cuts the text at its first NUL, so a terminator stored with the value stays out of the URL.
  url = std::u16string(UpToNul(url));
  return 0;
}

ClientProxyECN::SessionKeys ClientProxyECN::GetSessionKeys() {
  SessionKeys keys;
  const std::string phrase = ReadEcnPassPhrase();
  PublicKey unused;
  // Only the private half is kept; it both seals the request and opens the reply.
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(phrase.data()), phrase.size(), keys.privateKey,
                                  unused);
  keys.userId = *MakeUserIdField(u"_LOGIN");
  registry::Bytes serverKey;
  // A missing value leaves the key all zero; a shorter one fills only its first bytes, and a
  // longer one is cut to the key size.
  if (registry::Current().GetBinary(Root::LocalMachine, kEcnKey, kServerKeyValue, &serverKey) == Status::Ok)
    std::copy_n(serverKey.begin(), std::min(serverKey.size(), keys.serverPublicKey.size()),
                keys.serverPublicKey.begin());
  return keys;
}

Variant ClientProxyECN::BuildRequest(std::u16string_view appId, std::u16string_view inputValue,
                                     const PrivateKey& senderPrivate, const PublicKey& recipientPublic,
                                     const UserIdField& userId) {
  return ProxyEnvelope::BuildRequest(kEcnMarker, appId, inputValue, senderPrivate, recipientPublic, userId,
                                     ReadMacPad());
}

std::int32_t ClientProxyECN::ParseResponse(std::u16string& returnValue, const Variant& body,
                                           const PrivateKey& recipientPrivate, const PublicKey& senderPublic) {
  return ProxyEnvelope::ParseResponse(kEcnMarker, body, recipientPrivate, senderPublic, ReadMacPad(), returnValue);
}

std::int32_t ClientProxyECN::Execute(const std::u16string& appId, const std::u16string& inputValue,
                                     std::u16string& returnValue) {
  try {
    std::u16string url;
    std::int32_t error = GetServerUrl(url);
    const SessionKeys keys = GetSessionKeys();
    const Variant request = BuildRequest(appId, inputValue, keys.privateKey, keys.serverPublicKey, keys.userId);
    const std::optional<Variant> reply = PostRequest(url, request);
    if (!reply) return ProxyErrorCode::TransportFailure;
    // Gives 0, the server's number, 95 or 98; returnValue is written only after the reply's number
    // has been read.
    error = ParseResponse(returnValue, *reply, keys.privateKey, keys.serverPublicKey);
    return error;
  } catch (const ComError&) {
    return ProxyErrorCode::TransportFailure;
  }
}

}  // namespace pelmar::client
