#pragma once
// The remote call of the electronic cover-note service: every call goes over HTTP to that
// service's own URL, always under the pre-login identity "_LOGIN" with the key that follows from
// the eCNote pass phrase, sealed for the service's own server key, with no routing, no session
// keys and no result cache.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/secure_envelope.h"
#include "platform/automation/com.h"

namespace pelmar::client {

inline const Guid CLSID_ClientProxyECN = Guid::Of(u"{2809AC40-AB19-4554-AE3A-8F4A17CAF2B2}");
inline const Guid IID_IClientProxyECN = Guid::Of(u"{F7D9D000-3301-4098-AB08-1BE7A0B3E1C7}");
inline const Guid LIBID_UlvoClientProxyECN = Guid::Of(u"{69022EB6-CA22-477F-AAC6-7BD3694C42D1}");
inline constexpr std::u16string_view kClientProxyEcnProgId = u"UlvoClientProxyECN.ClientProxyECN";
inline constexpr std::u16string_view kClientProxyEcnVersionedProgId = u"UlvoClientProxyECN.ClientProxyECN.1";
inline constexpr std::int32_t DISPID_ExecuteECN = 0x60020000;

inline constexpr std::u16string_view kEcnKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\eCNote";

class IClientProxyECN {
 public:
  virtual ~IClientProxyECN() = default;
  // Always succeeds at the COM level; the outcome is the error number it gives (0 or the server's
  // number, 95, 97, 98). returnValue is not cleared on entry.
  virtual std::int32_t Execute(const std::u16string& appId, const std::u16string& inputValue,
                               std::u16string& returnValue) = 0;
};

class ClientProxyECN : public AutomationObject, public IClientProxyECN {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& inputValue,
                       std::u16string& returnValue) override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // "Proxy Http Url" of the eCNote key (empty when missing or too long for the 256-byte buffer).
  static std::int32_t GetServerUrl(std::u16string& url);
  struct SessionKeys {
    PrivateKey privateKey{};
    PublicKey serverPublicKey{};
    UserIdField userId{};
  };
  static SessionKeys GetSessionKeys();

  static Variant BuildRequest(std::u16string_view appId, std::u16string_view inputValue, const PrivateKey& senderPrivate,
                              const PublicKey& recipientPublic, const UserIdField& userId);
  static std::int32_t ParseResponse(std::u16string& returnValue, const Variant& body, const PrivateKey& recipientPrivate,
                                    const PublicKey& senderPublic);
};

}  // namespace pelmar::client
