#pragma once
// The remote-call dispatcher: the one door through which pages and services reach the insurer's
// server. Execute chooses the road of each call (the local server component while the workstation
// works offline, otherwise the sealed request over HTTP after a look into the result cache) and
// gives back an error number and the result. Nothing is kept between calls except what the
// registry holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/secure_envelope.h"
#include "platform/automation/com.h"

namespace pelmar::client {

inline const Guid CLSID_ClientProxy = Guid::Of(u"{1C2FCF52-8714-4957-AD47-070BC364807A}");
inline const Guid IID_IClientProxy = Guid::Of(u"{538F45D1-9A48-40AB-8C9C-15A1366F2308}");
inline const Guid LIBID_UlvoClientProxyYelt = Guid::Of(u"{5308E34E-244F-4DB2-A2E1-C0876A132A7B}");
inline constexpr std::u16string_view kClientProxyProgId = u"UlvoClientProxyYelt.ClientProxy";
inline constexpr std::u16string_view kClientProxyVersionedProgId = u"UlvoClientProxyYelt.ClientProxy.1";
inline constexpr std::int32_t DISPID_Execute = 0x60020000;

// Registry places the dispatcher reads (HKEY_LOCAL_MACHINE).
inline constexpr std::u16string_view kPelmarKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar";
inline constexpr std::u16string_view kUiKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UI";
inline constexpr std::u16string_view kUserIdKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UserId";
inline constexpr std::u16string_view kCacheKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List";
inline constexpr std::u16string_view kFullOnlineValue = u"Full Online";
inline constexpr std::u16string_view kProxyHttpUrlValue = u"Proxy Http Url";
inline constexpr std::u16string_view kProxyOnlineValue = u"Proxy Online";
inline constexpr std::u16string_view kCurrentModeValue = u"_CurrentMode";
inline constexpr std::u16string_view kCurrentUserIdValue = u"_CurrentUserID";
inline constexpr std::u16string_view kServerPublicKeyValue = u"Server Public Key";

inline constexpr std::u16string_view kVerifyUserAppId = u"CavrelLoginServer.ServerLogin.VerifyUser";
inline constexpr std::u16string_view kGetUserAppId = u"CavrelLoginServer.ServerLogin.GetUser";
inline constexpr std::u16string_view kCheckVersionAppId = u"CavrelLoginServer.ServerLogin.CheckVersion";
inline constexpr std::u16string_view kPreLoginUserId = u"_LOGIN";

// URL buffer of the server URL values: 255 characters and a NUL.
inline constexpr std::size_t kUrlBufferSize = 256;

class IClientProxy {
 public:
  virtual ~IClientProxy() = default;
  // Always succeeds at the COM level; the outcome is the error number it gives. returnValue is not
  // cleared on entry.
  virtual std::int32_t Execute(const std::u16string& appId, const std::u16string& inputValue,
                               std::u16string& returnValue) = 0;
};

class ClientProxy : public AutomationObject, public IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& inputValue,
                       std::u16string& returnValue) override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  // The registration of the class (creation by class identifier or programmatic identifier).
  static ClassInfo Class();

  // ---- the roads
  void ExecuteHttp(const std::u16string& appId, const std::u16string& inputValue, std::u16string& returnValue,
                   std::int32_t& error);
  void ExecuteLocal(const std::u16string& appId, const std::u16string& inputValue, std::u16string& returnValue,
                    std::int32_t& error);

  // The server URL of an AppID: "Proxy Online" for a non-zero URL selector, else "Proxy Http Url".
  // 99 for an empty AppID, else 0 (a missing or over-long value leaves the URL empty).
  static std::int32_t GetServerUrl(std::u16string& url, std::u16string_view appId);

  struct SessionKeys {
    PrivateKey privateKey{};
    PublicKey serverPublicKey{};
    std::u16string userId;
  };
  // The keys of a call, from field 0 of its AppID: the pre-login identity for the login AppIDs,
  // else the session that login wrote.
  static SessionKeys GetSessionKeys(std::u16string_view appIdField0);

  // ---- the codec under this component's marker
  static Variant BuildRequest(std::u16string_view appId, std::u16string_view inputValue, const PrivateKey& senderPrivate,
                              const PublicKey& recipientPublic, const UserIdField& userId);
  static std::int32_t ParseResponse(std::u16string& returnValue, const Variant& body, const PrivateKey& recipientPrivate,
                                    const PublicKey& senderPublic);

  // ---- the result cache
  static bool IsCacheable(std::u16string_view appId, std::u16string_view inputValue);
  static bool ReadCache(std::u16string_view appId, std::u16string_view inputValue, std::u16string& returnValue);
  static bool WriteCache(std::u16string_view appId, std::u16string_view inputValue, std::u16string_view returnValue);
  static bool ClearCache();
};

}  // namespace pelmar::client
