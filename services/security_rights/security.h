#pragma once
// Security: the rights service of the front end. Every method is one call to the server
// component "PelmarSecurity." + record kind + operation; the result is the status in decimal,
// U+FFFB and the server's output (Delete: the status alone). The class checks nothing itself:
// the server decides who may write and delete.
#include <cstdint>

#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::services {

inline const Guid CLSID_Security = Guid::Of(u"{06A80CDB-8E78-4279-9303-E0C3241D16BB}");
inline const Guid IID__Security = Guid::Of(u"{56DED096-3657-452F-B755-5E455EA59CCF}");
inline constexpr std::u16string_view kSecurityProgId = u"CavrelUISecurity.Security";
inline constexpr std::u16string_view kSecurityVersionedProgId = u"CavrelUISecurity.Security.1";
inline constexpr std::int32_t kSecurityFirstDispId = 0x60030000;

// The status of a method that made no call.
inline constexpr std::int32_t kSecurityNoCall = 99;

enum SecurityType : std::int32_t { eScreen = 0, eMenu = 1, eRole = 2, eUser = 3 };
enum BrowseItem : std::int32_t {
  eGeneral = 0,
  eRolePermission = 1,
  eMenuParent = 2,
  eUserAgent = 3,
  eUserBranch = 4,
  eUserStatus = 5,
};

class _Security {
 public:
  virtual ~_Security() = default;
  virtual BStr Read(SecurityType eClass, BStr Key) = 0;                                   // 1
  virtual BStr ReadMenuList(BStr RoleKey, BStr RootMenuKey) = 0;                          // 2
  virtual BStr Save(SecurityType eClass, BStr Key, BStr XmlData) = 0;                     // 3
  virtual BStr Delete(SecurityType eClass, BStr InputData) = 0;                           // 4
  virtual BStr Search(SecurityType eClass, BStr SearchValue) = 0;                         // 5
  virtual BStr Browse(std::int32_t eClass, BrowseItem eItem, BStr Key = BStr()) = 0;      // 6
  virtual BStr ReadPermission(SecurityType eClass, BStr Key) = 0;                         // 7
};

class Security : public AutomationObject, public _Security {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr Read(SecurityType eClass, BStr Key) override;
  BStr ReadMenuList(BStr RoleKey, BStr RootMenuKey) override;
  BStr Save(SecurityType eClass, BStr Key, BStr XmlData) override;
  BStr Delete(SecurityType eClass, BStr InputData) override;
  BStr Search(SecurityType eClass, BStr SearchValue) override;
  BStr Browse(std::int32_t eClass, BrowseItem eItem, BStr Key = BStr()) override;
  BStr ReadPermission(SecurityType eClass, BStr Key) override;

  // "Screen", "Menu", "Role", "User"; "" for any other value.
  static BStr GetClassName(std::int32_t eClass);
  // "", "Permission", "ParentList", "Agent", "Branch", "Status"; "" for any other value.
  static BStr GetBrowseSuffix(std::int32_t eItem);
  // The AppID of an operation on a record kind; "" when the kind has no server class.
  static BStr AppIdOf(std::int32_t eClass, std::u16string_view operation);
};

}  // namespace pelmar::services
