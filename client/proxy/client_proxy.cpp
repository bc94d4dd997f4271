/*
 * Dispatches remote calls: Execute reads the full-online flag and current mode from the registry
 * and sends each call either to the local server component or over HTTP. The HTTP road picks the
 * server URL from the AppID, loads the session keys, consults or clears the registry result cache,
 * seals the request with the envelope codec, posts it and opens the reply. Cache entries are
 * registry string values named "AppID;input" or "AppID;UserID" under the cache key, with the
 * record and field separators spelled out. Outcomes travel as error numbers; only registry-store
 * exceptions reach Execute's catch.
 */
#include "client/proxy/client_proxy.h"

#include <algorithm>

#include "client/envelope/security_settings.h"
#include "client/proxy/local_server.h"
#include "client/proxy/remote_call.h"
#include "client/text/delimited.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {

namespace {

using registry::Root;
using registry::Status;

constexpr std::u16string_view kOnlinePrefix = u"ONLINE.";
constexpr std::u16string_view kSynchServerPart = u"CavrelSynchServer.ServerSynch.";

// The number at the start of a text as the C runtime reads it: optional sign, decimal digits;
// none gives 0.
long LeadingNumber(std::u16string_view text) {
  // Leading blanks and tabs are skipped first, so " -42x" gives -42 and "abc" gives 0.
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  long value = 0;
  // Digits stop being read once the value reaches 100000000, so at most nine are taken and the
  // result stays below one billion; "1234567890" reads as 123456789.
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < 100000000) {
    value = value * 10 + (text[at++] - u'0');
  }
  return negative ? -value : value;
}

template <std::size_t N>
void CopyKey(const registry::Bytes& bytes, std::array<std::uint8_t, N>& key) {
  // Zeroing first leaves the tail of the key zero for shorter stored data; longer data is cut to N
  // bytes.
  key.fill(0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), key.begin());
}

// These three AppIDs take the pre-login identity in GetSessionKeys instead of the stored session.
bool IsLoginAppId(std::u16string_view field0) {
  return field0 == kVerifyUserAppId || field0 == kGetUserAppId || field0 == kCheckVersionAppId;
}

// Cache value data keeps the record and field separators as "|~|" and "|@|".
std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
  std::size_t at = 0;
  // Searching on from the end of the inserted text keeps a replacement that contains the searched
  // text from being replaced again: "a|b" with "|" to "|~|" gives "a|~|b" once.
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

constexpr std::u16string_view kRecordEscape = u"|~|";
constexpr std::u16string_view kFieldEscape = u"|@|";
constexpr std::size_t kMaxValueName = 255;

// The bare AppID when the input is empty, else "AppID;input".
std::u16string ExactName(std::u16string_view appId, std::u16string_view inputValue) {
  std::u16string name(appId);
  if (!inputValue.empty()) {
    name += u';';
    name += inputValue;
  }
  return name;
}

// The generic name marks an AppID cacheable whatever its input.
std::u16string GenericName(std::u16string_view appId) { return std::u16string(appId) + u";UserID"; }

}  // namespace

bool ClientProxy::Supports(const Guid& iid) const { return iid == IID_IClientProxy || AutomationObject::Supports(iid); }

const MemberTable* ClientProxy::Members() const {
  static const MemberTable table{ExecuteMember<ClientProxy>(DISPID_Execute)};
  return &table;
}

ClassInfo ClientProxy::Class() {
  ClassInfo info;
  info.clsid = CLSID_ClientProxy;
  info.progId = std::u16string(kClientProxyProgId);
  info.versionedProgId = std::u16string(kClientProxyVersionedProgId);
  info.description = u"ClientProxy Class";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID_IClientProxy};
  // Each creation makes a new instance; instances share nothing but the registry.
  info.create = [] { return std::make_shared<ClientProxy>(); };
  return info;
}

std::int32_t ClientProxy::Execute(const std::u16string& appId, const std::u16string& inputValue,
                                  std::u16string& returnValue) {
  const std::u16string input = inputValue;  // the caller's value is never changed
  std::int32_t error = 0;
  try {
    registry::Store& store = registry::Current();
    std::uint32_t fullOnline = 1;
    // A missing or unreadable flag counts as 1, so only an explicit 0 lets the mode be consulted.
    if (store.GetDWord(Root::LocalMachine, kUiKey, kFullOnlineValue, &fullOnline) != Status::Ok) fullOnline = 1;
    if (fullOnline == 0) {
      std::u16string mode;
      // Only mode "OFF", in any letter case, takes the offline branches; any other or unreadable
      // mode falls through to HTTP.
      if (store.GetString(Root::LocalMachine, kUserIdKey, kCurrentModeValue, &mode) == Status::Ok &&
          EqualsNoCase(mode, u"OFF")) {
        const bool online = appId.find(kOnlinePrefix) != std::u16string::npos;
        // Offline, an AppID containing "ONLINE." still goes over HTTP with its first seven
        // characters removed ("ONLINE.A.B" becomes "A.B"), synchronisation-server AppIDs go over
        // HTTP unchanged, and every other AppID goes to the local component.
        if (online || appId.find(kSynchServerPart) != std::u16string::npos) {
          ExecuteHttp(online ? appId.substr(std::min(appId.size(), kOnlinePrefix.size())) : appId, input, returnValue,
                      error);
        } else {
          ExecuteLocal(appId, input, returnValue, error);
        }
        return error;
      }
    }
    ExecuteHttp(appId, input, returnValue, error);
  } catch (const ComError&) {
    // Only a failure that no road maps (the registry store itself) ends up here.
    if (error == 0) error = ProxyErrorCode::TransportFailure;
  }
  return error;
}

std::int32_t ClientProxy::GetServerUrl(std::u16string& url, std::u16string_view appId) {
  url.clear();
  // Only the text before any NUL counts, so an AppID starting with NUL is treated as empty.
  if (UpToNul(appId).empty()) return ProxyErrorCode::NoAppId;
  std::u16string_view name = kProxyHttpUrlValue;
  // Field 1 selects the online URL when it reads as a non-zero number: "X", RS, "1" reads Proxy
  // Online, while "X", RS, "0" or a single-field "X" reads Proxy Http Url.
  if (CountFields(appId, RecordSeparator) > 1 && LeadingNumber(GetField(appId, RecordSeparator, 1)) != 0)
    name = kProxyOnlineValue;
  registry::Value value;
  // On a failed read the URL stays empty and the result is still 0, so the caller posts to an
  // empty URL.
  if (registry::Current().QueryValueAnsi(Root::LocalMachine, kUiKey, name, kUrlBufferSize, &value) == Status::Ok)
    url = FromAnsi(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
  // Cuts at the first NUL, dropping the terminator and anything after it in the raw value bytes.
  url = std::u16string(UpToNul(url));
  return 0;
}

ClientProxy::SessionKeys ClientProxy::GetSessionKeys(std::u16string_view appIdField0) {
  SessionKeys keys;
  registry::Store& store = registry::Current();
  if (IsLoginAppId(appIdField0)) {
    const std::string phrase = ReadPreLoginPassPhrase();
    PublicKey unused;
    // Only the derived private key is used; the server key comes from the registry below, as for
    // every other call.
    CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(phrase.data()), phrase.size(),
                                    keys.privateKey, unused);
    keys.userId = std::u16string(kPreLoginUserId);
  } else {
    // A missing user id leaves it empty, which ExecuteHttp rejects; the private key is the unnamed
    // binary value of the same key.
    if (store.GetString(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue, &keys.userId) != Status::Ok)
      keys.userId.clear();
    registry::Bytes bytes;
    if (store.GetBinary(Root::LocalMachine, kUserIdKey, u"", &bytes) == Status::Ok) CopyKey(bytes, keys.privateKey);
  }
  registry::Bytes serverKey;
  if (store.GetBinary(Root::LocalMachine, kPelmarKey, kServerPublicKeyValue, &serverKey) == Status::Ok)
    CopyKey(serverKey, keys.serverPublicKey);
  return keys;
}

Variant ClientProxy::BuildRequest(std::u16string_view appId, std::u16string_view inputValue,
                                  const PrivateKey& senderPrivate, const PublicKey& recipientPublic,
                                  const UserIdField& userId) {
  return ProxyEnvelope::BuildRequest(kProxyMarker, appId, inputValue, senderPrivate, recipientPublic, userId,
                                     ReadMacPad());
}

std::int32_t ClientProxy::ParseResponse(std::u16string& returnValue, const Variant& body,
                                        const PrivateKey& recipientPrivate, const PublicKey& senderPublic) {
  return ProxyEnvelope::ParseResponse(kProxyMarker, body, recipientPrivate, senderPublic, ReadMacPad(), returnValue);
}

void ClientProxy::ExecuteHttp(const std::u16string& appId, const std::u16string& inputValue,
                              std::u16string& returnValue, std::int32_t& error) {
  std::u16string url;
  // URL, keys and user are checked before the cache, so an empty AppID or missing user is reported
  // without any cache use or request.
  error = GetServerUrl(url, appId);
  if (error != 0) return;

  const SessionKeys keys = GetSessionKeys(GetField(appId, RecordSeparator, 0));
  if (keys.userId.empty()) {
    error = ProxyErrorCode::NoUser;
    return;
  }
  // A user id that does not fit the 32-byte field cannot be sent.
  const auto userField = MakeUserIdField(keys.userId);
  if (!userField) {
    error = ProxyErrorCode::NoUser;
    return;
  }

  bool cacheable = false;
  // A VerifyUser call empties every cached result first and is itself never read from or written
  // to the cache.
  if (EqualsNoCase(appId, kVerifyUserAppId)) {
    ClearCache();
  } else if (IsCacheable(appId, inputValue)) {
    cacheable = true;
    // IsCacheable accepts the exact or the generic name but ReadCache reads only the exact one, so
    // a call registered generically misses until its first result is written under its exact name.
    if (ReadCache(appId, inputValue, returnValue)) {
      error = 0;
      return;
    }
  }

  const Variant request = BuildRequest(appId, inputValue, keys.privateKey, keys.serverPublicKey, *userField);
  // An absent reply means the post failed; a reply that arrives is opened with the same two keys
  // that sealed the request.
  const std::optional<Variant> reply = PostRequest(url, request);
  if (!reply) {
    error = ProxyErrorCode::TransportFailure;
    return;
  }
  error = ParseResponse(returnValue, *reply, keys.privateKey, keys.serverPublicKey);
  // Only a successful result is kept: a cached failure would later be served as a success.
  if (cacheable && error == 0) WriteCache(appId, inputValue, returnValue);
}

void ClientProxy::ExecuteLocal(const std::u16string& appId, const std::u16string& inputValue,
                               std::u16string& returnValue, std::int32_t& error) {
  std::shared_ptr<ILocalServer> component;
  try {
    // A failed creation, thrown or returned empty, is reported as a missing local component.
    component = CreateAs<ILocalServer>(CLSID_LocalServer);
  } catch (const ComError&) {
    component.reset();
  }
  if (!component) {
    error = ProxyErrorCode::LocalComponentMissing;
    return;
  }
  // Unlike ExecuteHttp, this road sends an empty user id unchecked and never touches the cache.
  const SessionKeys keys = GetSessionKeys(GetField(appId, RecordSeparator, 0));
  std::u16string request = appId;
  request += ParamSeparator;
  request += inputValue;
  std::u16string reply;
  try {
    // A thrown error is swallowed; the reply is then judged by its text like any other.
    component->ExecuteRequest(keys.userId, request, reply);
  } catch (const ComError&) {
  }
  // Released before the reply is parsed.
  component.reset();
  // A reply that does not begin with a number is no answer of the component.
  const auto text = SplitReplyText(reply);
  if (!text) {
    error = ProxyErrorCode::LocalComponentMissing;
    return;
  }
  error = text->error;
  returnValue = text->returnValue;
}

bool ClientProxy::IsCacheable(std::u16string_view appId, std::u16string_view inputValue) {
  std::vector<registry::NamedValue> values;
  // A missing cache key makes no AppID cacheable.
  if (registry::Current().EnumValues(Root::LocalMachine, kCacheKey, &values) != Status::Ok) return false;
  const std::u16string exact = ExactName(appId, inputValue);
  const std::u16string generic = GenericName(appId);
  for (const auto& v : values) {
    // Names longer than kMaxValueName characters never match.
    if (v.name.size() > kMaxValueName) continue;
    if (v.name == exact || v.name == generic) return true;
  }
  return false;
}

bool ClientProxy::ReadCache(std::u16string_view appId, std::u16string_view inputValue, std::u16string& returnValue) {
  // Cleared up front, so a miss leaves returnValue empty although Execute otherwise keeps the
  // caller's value.
  returnValue.clear();
  std::vector<registry::NamedValue> values;
  if (registry::Current().EnumValues(Root::LocalMachine, kCacheKey, &values) != Status::Ok) return false;
  const std::u16string exact = ExactName(appId, inputValue);
  for (const auto& v : values) {
    if (v.name != exact || exact.size() > kMaxValueName) continue;
    if (v.value.type != registry::ValueType::String) return false;
    const std::u16string text = registry::TextOfBytes(v.value.data);
    // ClearCache empties values instead of deleting them, so a cleared entry reads as a miss here
    // while IsCacheable still finds its name.
    if (text.empty()) return false;
    returnValue = ReplaceAll(ReplaceAll(text, kRecordEscape, RecordSeparator), kFieldEscape, FieldSeparator);
    return true;
  }
  return false;
}

bool ClientProxy::WriteCache(std::u16string_view appId, std::u16string_view inputValue,
                             std::u16string_view returnValue) {
  registry::Store& store = registry::Current();
  // Writes only into an existing cache key; the key itself is never created.
  if (!store.KeyExists(Root::LocalMachine, kCacheKey)) return false;
  // Stored as wide text, so every separator (U+FFFB to U+FFFF) comes back as it went in.
  const std::u16string escaped =
      ReplaceAll(ReplaceAll(std::u16string(returnValue), RecordSeparator, kRecordEscape), FieldSeparator, kFieldEscape);
  // The generic name is written only when writing the exact name fails.
  if (store.SetString(Root::LocalMachine, kCacheKey, ExactName(appId, inputValue), escaped) == Status::Ok) return true;
  return store.SetString(Root::LocalMachine, kCacheKey, GenericName(appId), escaped) == Status::Ok;
}

bool ClientProxy::ClearCache() {
  registry::Store& store = registry::Current();
  std::vector<registry::NamedValue> values;
  if (store.EnumValues(Root::LocalMachine, kCacheKey, &values) != Status::Ok) return false;
  // The unnamed value is skipped; emptying the rest keeps the names that mark AppIDs cacheable.
  for (const auto& v : values) {
    if (!v.name.empty()) store.SetString(Root::LocalMachine, kCacheKey, v.name, u"");
  }
  return true;
}

}  // namespace pelmar::client
