/*
 * Implements Security. Each method maps a class number and an operation name to an app id made of
 * a fixed prefix, the class name and the operation. It sends one input through Call and returns
 * the status, the separator and the output. Delete returns the status alone. An unknown class
 * gives an empty app id, so no call is made and the status stays at kSecurityNoCall.
 */
#include "services/security_rights/security.h"

#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "services/service_class.h"

namespace pelmar::services {

namespace {

using S = Security;
const BStr kSep(client::ParamSeparator);

// One call: status 99 unless the server answers; run-time errors give the status, U+FFFB and the
// error's description.
BStr Call(const BStr& appId, const BStr& input, bool statusAlone) {
  // The preset status is what gets reported when the app id is empty or when Execute throws before
  // its status is assigned.
  std::int32_t status = kSecurityNoCall;
  BStr output;
  try {
    if (!appId.empty()) {
      // A new proxy is created for each call.
      auto proxy = std::dynamic_pointer_cast<client::IClientProxy>(CreateObject(client::CLSID_ClientProxy));
      if (!proxy) ThrowHr(E_NOINTERFACE, u"No such interface supported");
      status = proxy->Execute(appId, input, output);
    }
  } catch (const ComError& e) {
    return ToText(status) + kSep + e.Description();
  } catch (const std::exception& e) {
    return ToText(status) + kSep + FromUtf8(e.what());
  }
  // Only Delete asks for the status alone; on error it still receives the description.
  if (statusAlone) return ToText(status);
  return ToText(status) + kSep + output;
}

BStr Text(const Arguments& a, std::size_t i) {
  if (i >= a.size()) ThrowHr(DISP_E_BADPARAMCOUNT);
  return a[i].ToBStr();
}

SecurityType Kind(const Arguments& a, std::size_t i) {
  if (i >= a.size()) ThrowHr(DISP_E_BADPARAMCOUNT);
  // The cast is unchecked; an unknown number reaches GetClassName's default case.
  return static_cast<SecurityType>(a[i].ToLong());
}

}  // namespace

bool Security::Supports(const Guid& iid) const { return iid == IID__Security || AutomationObject::Supports(iid); }

ClassInfo Security::Class() {
  return ServiceClassInfo<Security>(
      CLSID_Security, kSecurityProgId, kSecurityVersionedProgId, u"Security", {IID__Security});
}

const MemberTable* Security::Members() const {
  const NumberedMembers<S> m{kSecurityFirstDispId};
  static const MemberTable table{
      m(u"Read", 1, [](S& s, Arguments& a) { return Variant(s.Read(Kind(a, 0), Text(a, 1))); }),
      m(u"ReadMenuList", 2, [](S& s, Arguments& a) { return Variant(s.ReadMenuList(Text(a, 0), Text(a, 1))); }),
      m(u"Save", 3, [](S& s, Arguments& a) { return Variant(s.Save(Kind(a, 0), Text(a, 1), Text(a, 2))); }),
      m(u"Delete", 4, [](S& s, Arguments& a) { return Variant(s.Delete(Kind(a, 0), Text(a, 1))); }),
      m(u"Search", 5, [](S& s, Arguments& a) { return Variant(s.Search(Kind(a, 0), Text(a, 1))); }),
      m(u"Browse", 6,
        [](S& s, Arguments& a) {
          if (a.size() < 2) ThrowHr(DISP_E_BADPARAMCOUNT);
          // The key is optional, so a missing or absent third argument sends empty text.
          BStr key = (a.size() > 2 && !a[2].IsMissing()) ? a[2].ToBStr() : BStr();
          return Variant(s.Browse(a[0].ToLong(), static_cast<BrowseItem>(a[1].ToLong()), key));
        }),
      m(u"ReadPermission", 7, [](S& s, Arguments& a) { return Variant(s.ReadPermission(Kind(a, 0), Text(a, 1))); }),
  };
  return &table;
}

BStr Security::GetClassName(std::int32_t eClass) {
  switch (eClass) {
    case eScreen: return u"Screen";
    case eMenu: return u"Menu";
    case eRole: return u"Role";
    case eUser: return u"User";
    default: return BStr();
  }
}

BStr Security::GetBrowseSuffix(std::int32_t eItem) {
  switch (eItem) {
    case eRolePermission: return u"Permission";
    case eMenuParent: return u"ParentList";
    case eUserAgent: return u"Agent";
    case eUserBranch: return u"Branch";
    case eUserStatus: return u"Status";
    default: return BStr();
  }
}

// For example, eRole with "Read" gives the prefix, then ".Role.Read".
BStr Security::AppIdOf(std::int32_t eClass, std::u16string_view operation) {
  BStr name = GetClassName(eClass);
  if (name.empty()) return BStr();
  return u"PelmarSecurity." + name + u"." + BStr(operation);
}

BStr Security::Read(SecurityType eClass, BStr Key) { return Call(AppIdOf(eClass, u"Read"), Key, false); }

BStr Security::ReadMenuList(BStr RoleKey, BStr RootMenuKey) {
  // The root menu key goes first, ahead of the role key, which reverses the parameter order.
  return Call(u"PelmarSecurity.Menu.ReadMenuList", RootMenuKey + kSep + RoleKey, false);
}

BStr Security::Save(SecurityType eClass, BStr Key, BStr XmlData) {
  return Call(AppIdOf(eClass, u"Write"), Key + kSep + XmlData, false);
}

BStr Security::Delete(SecurityType eClass, BStr InputData) { return Call(AppIdOf(eClass, u"Delete"), InputData, true); }

BStr Security::Search(SecurityType eClass, BStr SearchValue) {
  return Call(AppIdOf(eClass, u"Search"), SearchValue, false);
}

BStr Security::Browse(std::int32_t eClass, BrowseItem eItem, BStr Key) {
  // An unknown item adds an empty suffix, so the operation becomes plain "Browse". eRolePermission
  // gives "BrowsePermission".
  return Call(AppIdOf(eClass, u"Browse" + GetBrowseSuffix(eItem)), Key, false);
}

BStr Security::ReadPermission(SecurityType eClass, BStr Key) {
  return Call(AppIdOf(eClass, u"ReadPermission"), Key, false);
}

}  // namespace pelmar::services
