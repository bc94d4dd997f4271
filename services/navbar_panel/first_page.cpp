/*
 * Implements clsFirstPage's six automation members. Each one is reached through a numbered
 * dispatch table whose entry converts the arguments and then calls the typed method. The methods
 * either read and write DWORD or string values under one UI registry key, call the server through
 * the client proxy, or create the offline-password component for a single call. GetRenewalListPath
 * chains the helpers in this order: month dates, the agent record, then the base address. Nothing
 * is kept between calls; the registry is the only shared state.
 */
#include "services/navbar_panel/first_page.h"

#include "services/service_class.h"
#include <array>
#include <cstdio>

#include "client/text/delimited.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/oledate.h"
#include "services/navbar_panel/offline_password.h"
#include "platform/automation/vb.h"

namespace pelmar::services {

namespace {

namespace reg = toolkit::modRegistryAccess;
using F = clsFirstPage;

// Key under HKEY_LOCAL_MACHINE that holds the issue modes, Full Online and Https Url.
constexpr std::u16string_view kUiKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
// SetCNIssueRegKey writes item i of its list to value name i, so this order is the order of the
// list.
constexpr std::array<std::u16string_view, 5> kIssueModeValues = {
    u"Cover Note Issue Manual", u"Cover Note Issue Auto", u"Cover Note Issue Computerised",
    u"Cover Note Issue DigiSign", u"Cover Note Issue ECNote"};

// A missing argument becomes DISP_E_BADPARAMCOUNT; a present one is converted to text.
BStr Arg(const Arguments& a, std::size_t i) {
  if (i >= a.size()) ThrowHr(DISP_E_BADPARAMCOUNT);
  return a[i].ToBStr();
}

BStr EncodeReportParameter(BStrView text) { return toolkit::RPTMain::EncodeParameter(text); }

// The number is zero-padded to two digits, so Pair(7, "x") gives "Param07=x". Only numbers up to
// 99 fit the eight-byte buffer.
BStr Pair(int number, const BStr& value) {
  char name[8];
  std::snprintf(name, sizeof name, "Param%02d", number);
  return FromUtf8(name) + u"=" + value;
}

}  // namespace

bool clsFirstPage::Supports(const Guid& iid) const {
  return iid == IID__clsFirstPage || AutomationObject::Supports(iid);
}

ClassInfo clsFirstPage::Class() {
  return ServiceClassInfo<clsFirstPage>(
      CLSID_clsFirstPage, kFirstPageProgId, kFirstPageVersionedProgId, u"clsFirstPage", {IID__clsFirstPage});
}

// Member n gets dispatch id kFirstPageFirstDispId + n - 1. The table is static, so it is built on
// the first call and shared by every object.
const MemberTable* clsFirstPage::Members() const {
  const NumberedMembers<F> m{kFirstPageFirstDispId};
  static const MemberTable table{
      m(u"ReadStartUpInfo", 1,
        [](F& f, Arguments& a) {
          // The count is checked here because a[0] is kept as a Variant, which preserves Empty and
          // Null; it does not go through Arg.
          if (a.size() < 2) ThrowHr(DISP_E_BADPARAMCOUNT);
          Variant user = a[0];
          BStr agent = Arg(a, 1);
          return Variant(f.ReadStartUpInfo(user, agent));
        }),
      m(u"SetCNIssueRegKey", 2,
        [](F& f, Arguments& a) {
          BStr v = Arg(a, 0);
          f.SetCNIssueRegKey(v);
          return Variant();
        }),
      m(u"GetFullOnline", 3, [](F& f, Arguments&) { return Variant(f.GetFullOnline()); }),
      m(u"ChangeOfflinePassword", 4,
        [](F& f, Arguments& a) {
          BStr u = Arg(a, 0), o = Arg(a, 1), n = Arg(a, 2);
          return Variant(f.ChangeOfflinePassword(u, o, n));
        }),
      m(u"ChangeOfflinePasswordEx", 5,
        [](F& f, Arguments& a) {
          BStr u = Arg(a, 0), o = Arg(a, 1), n = Arg(a, 2);
          return f.ChangeOfflinePasswordEx(u, o, n);
        }),
      m(u"GetRenewalListPath", 6,
        [](F& f, Arguments& a) {
          BStr u = Arg(a, 0), ag = Arg(a, 1), mo = Arg(a, 2), y = Arg(a, 3);
          return Variant(f.GetRenewalListPath(u, ag, mo, y));
        }),
  };
  return &table;
}

BStr clsFirstPage::ReadStartUpInfo(Variant& strUserId, BStr& strAgentCode) {
  // ToDisplayText turns both Empty and Null into empty text, so either one sends just the
  // separator and the agent code.
  BStr input = strUserId.ToDisplayText() + BStr(client::ParamSeparator) + strAgentCode;
  BStr reply;
  // The reply is returned whatever status the call gave.
  toolkit::modStdUI::CallClientProxy(BStr(kAppIdReadStartUpInfo), input, reply);
  return reply;
}

void clsFirstPage::SetCNIssueRegKey(BStr& strRegKeyValue) {
  if (strRegKeyValue.empty()) return;
  std::vector<BStr> items = SplitText(strRegKeyValue, client::ItemSeparator);
  std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
  for (std::size_t i = 0; i < kIssueModeValues.size(); ++i) {
    // With fewer than five items, the values already written stay and error 9 is raised. For
    // example, "1;1" writes Manual and Auto, then fails at index 2. Items past the fifth are
    // ignored.
    if (i >= items.size()) RaiseError(9);  // fewer than five items: what was written stays
    // A non-numeric item raises the conversion's error before its own value is written.
    std::int32_t value = vb::CLng(Variant(items[i]));
    reg::SetRegDWord(root, BStr(kUiKey), BStr(kIssueModeValues[i]), value);
  }
}

BStr clsFirstPage::GetFullOnline() {
  std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
  return ToText(reg::GetRegDWord(root, BStr(kUiKey), u"Full Online"));
}

Variant clsFirstPage::ChangeOfflinePasswordEx(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) {
  // The change goes ahead only when GetFullOnline reads "0"; any other value returns Empty without
  // creating the component.
  if (GetFullOnline() != u"0") return Variant();
  // A new component is created on every call, and E_NOINTERFACE is thrown if the object lacks
  // IOfflinePassword.
  ObjectPtr object = CreateObject(CLSID_OfflinePassword);
  auto component = std::dynamic_pointer_cast<IOfflinePassword>(object);
  if (!component) ThrowHr(E_NOINTERFACE);
  Variant result = component->ChangePassword(strUserId, strOldPassword, strNewPassword);
  return result;
}

BStr clsFirstPage::ChangeOfflinePassword(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) {
  return ChangeOfflinePasswordEx(strUserId, strOldPassword, strNewPassword).ToDisplayText();
}

BStr clsFirstPage::GetLastDayOfMonth(const BStr& monthName, const BStr& year) {
  // For example, "01-Feb-" plus a leap year parses to the first of the month. One month later,
  // minus one day, lands on the 29th, so the result is "29".
  double first = vb::CDate(Variant(u"01-" + monthName + u"-" + year));
  double last = vb::DateAdd(u"d", -1, vb::DateAdd(u"m", 1, first));
  return ToText(vb::Day(last));
}

BStr clsFirstPage::ReadAgentField6(const BStr& agentCode) {
  BStr reply;
  toolkit::modStdUI::CallClientProxy(BStr(kAppIdReadAgent), agentCode, reply);
  std::vector<BStr> fields = SplitText(reply, client::FieldSeparator);
  // Field 6 is the seventh field, so a reply with fewer fields raises error 9.
  if (fields.size() < 7) RaiseError(9);
  return fields[6];
}

BStr clsFirstPage::GetReportBaseUrl() {
  auto component = toolkit::CreateRegistryComponent();
  BStr url;
  component->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUiKey), u"Https Url", url);
  return url;
}

BStr clsFirstPage::GetRenewalListPath(BStr& strUserId, BStr& strAgentCode, BStr& strMonth, BStr& strYear) {
  // The month is range-checked before the year is converted and before the server is called.
  std::int32_t month = vb::CLng(Variant(strMonth));
  if (month < 1 || month > 12) RaiseError(5);
  std::int32_t year = vb::CLng(Variant(strYear));
  double firstDay = vb::DateSerial(year, month, 1);
  BStr firstText = vb::Format(Variant::Date(firstDay), u"dd-MMM-yyyy");
  BStr lastDayNumber = GetLastDayOfMonth(vb::MonthName(month, true), strYear);
  double lastDay = vb::DateSerial(year, month, vb::CLng(Variant(lastDayNumber)));
  BStr lastText = vb::Format(Variant::Date(lastDay), u"dd-MMM-yyyy");
  BStr agentField = ReadAgentField6(strAgentCode);
  BStr monthStart = vb::Format(Variant::Date(firstDay), u"yyyy-mm-dd");
  BStr base = GetReportBaseUrl();

  // Pairs 5 and 6 are left out, and 8 and 9 are empty. Only the agent code, the user id and agent
  // field 6 are encoded; the dates are sent as formatted.
  std::vector<BStr> pairs = {
      Pair(1, u"7"),
      Pair(2, EncodeReportParameter(strAgentCode)),
      Pair(3, firstText),
      Pair(4, lastText),
      Pair(7, EncodeReportParameter(strUserId)),
      Pair(8, u""),
      Pair(9, u""),
      Pair(10, EncodeReportParameter(agentField) + u"|" + monthStart + u"|"),
  };
  // The base is used as stored, so it must end where "ReportListing.asp" can follow directly.
  return base + u"ReportListing.asp?" + JoinText(pairs, u"&");
}

}  // namespace pelmar::services
