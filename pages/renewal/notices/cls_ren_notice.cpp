/*
 * Exposes four automation methods that turn the page's delimited text arguments into server calls
 * through CallClientProxy, and then into a reply text, printed notices or an e-mail page request.
 * The member table maps each dispatch id, counting up from kRenNoticeFirstDispId, to a lambda that
 * reads its string arguments with Text and forwards them. Printing takes each row's cover-note
 * number and expiry date, builds the statement with NoticeQuery, fetches the record and hands it
 * to frmMainRenNotice, which picks the form and prints. Except in ReadSysParam, an error inside a
 * method ends in one message box through ShowError instead of reaching the caller.
 */
#include "pages/renewal/notices/cls_ren_notice.h"

#include "pages/renewal/notices/det.h"
#include "pages/renewal/notices/notice_choice.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::renewal {

namespace {

using C = clsRenNotice;

// Separators between the parts of the page's texts: rows of the print list, fields within a row,
// items of the e-mail data, and the parts of the renewal-list query and reply.
constexpr char16_t kRecordSeparator[] = u"\uFFFF";
constexpr char16_t kFieldSeparator[] = u"\uFFFE";
constexpr char16_t kItemSeparator[] = u"\uFFFD";
constexpr char16_t kParamSeparator[] = u"\uFFFB";

// Argument i as text. A call with too few arguments fails with DISP_E_BADPARAMCOUNT while the
// arguments are still being gathered, before the member itself runs.
BStr Text(Arguments& a, size_t i) {
  if (a.size() <= i) ThrowHr(DISP_E_BADPARAMCOUNT);
  return a[i].ToBStr();
}

// The legacy Split: an empty text has no items.
std::vector<BStr> Items(const BStr& text, BStrView separator) {
  if (text.empty()) return {};
  return SplitText(text, separator);
}

// Item i of a split list. A text that held fewer items raises run-time error 9, the same number
// det::Field raises for a missing position.
const BStr& At(const std::vector<BStr>& items, size_t i) {
  if (i >= items.size()) RaiseError(9);
  return items[i];
}

// The box of a trapped error: number, source and description run together.
void ShowError(const std::exception& caught) {
  const ComError error = CaughtError(caught);
  ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Source() + error.Description(),
                 kRenNoticeTitle, ui::MB_OK);
}

}  // namespace

BStr NoticeQuery(BStrView coverNoteNumber, BStrView expiryDate) {
  BStr columns;
  // Joins the 144 record column names with ", " in record order, so the reply's fields come back
  // in the positions det's field enum expects. For example, the list starts "AgentCode,
  // BranchCode, ContractCode".
  for (const BStr& name : det::RecordColumns()) columns += (columns.empty() ? u"" : u", ") + name;
  return u"SELECT " + columns + u" FROM RenewalList WHERE CoverNoteNumber = " + toolkit::SqlLiteral(coverNoteNumber) +
         u" AND ExpDate = " + toolkit::SqlLiteral(expiryDate);
}

bool clsRenNotice::Supports(const Guid& iid) const {
  // Answers for this class's own interface and passes every other id to AutomationObject.
  return iid == IID__clsRenNotice || AutomationObject::Supports(iid);
}

ClassInfo clsRenNotice::Class() {
  ClassInfo info;
  info.clsid = CLSID_clsRenNotice;
  info.progId = BStr(kRenNoticeProgId);
  info.versionedProgId = BStr(kRenNoticeProgId) + u".1";
  info.description = u"clsRenNotice";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID__clsRenNotice};
  info.create = [] { return std::make_shared<clsRenNotice>(); };
  return info;
}

const MemberTable* clsRenNotice::Members() const {
  // Built once, on the first call. The dispatch ids follow the interface's method order:
  // ReadRenewalList is at the first id and EmailRenewalNotice is three above it.
  static const MemberTable table{
      MemberTable::Method<C>(u"ReadRenewalList", kRenNoticeFirstDispId,
                             [](C& c, Arguments& a) {
                               return Variant(c.ReadRenewalList(Text(a, 0), Text(a, 1), Text(a, 2), Text(a, 3),
                                                                Text(a, 4)));
                             }),
      MemberTable::Method<C>(u"ReadSysParam", kRenNoticeFirstDispId + 1,
                             [](C& c, Arguments& a) {
                               // ReadSysParam takes a non-const reference, so the argument is
                               // first held in a named local. The next two members do the same.
                               BStr input = Text(a, 0);
                               return Variant(c.ReadSysParam(input));
                             }),
      MemberTable::Method<C>(u"PrintRenewalNotice", kRenNoticeFirstDispId + 2,
                             [](C& c, Arguments& a) {
                               BStr records = Text(a, 0);
                               return c.PrintRenewalNotice(records);
                             }),
      MemberTable::Method<C>(u"EmailRenewalNotice", kRenNoticeFirstDispId + 3,
                             [](C& c, Arguments& a) {
                               BStr data = Text(a, 0);
                               return c.EmailRenewalNotice(data);
                             }),
  };
  return &table;
}

BStr clsRenNotice::ReadRenewalList(const BStr& SearchBy, const BStr& AgentCode, const BStr& VehNo,
                                   const BStr& Insured, const BStr& PolNo) {
  try {
    BStr query = AgentCode + kParamSeparator + SearchBy + kParamSeparator;
    const BStr by = vb::UCase(SearchBy);
    if (by == u"V") query += VehNo;
    else if (by == u"I") query += Insured;
    else if (by == u"P") query += PolNo;
    BStr reply;
    std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kRenewalListAppId), query, reply);
    // A successful call with an empty reply is reported as status 1. A non-zero status is passed
    // on unchanged.
    if (reply.empty() && status == 0) status = 1;
    // For example, status 0 with a non-empty reply gives "0", then U+FFFB, then the reply.
    return ToText(status) + kParamSeparator + reply;
  } catch (const std::exception& error) {
    ShowError(error);
    return {};
  }
}

BStr clsRenNotice::ReadSysParam(BStr& strInput) {
  BStr reply;
  const std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kSystemParameterAppId), strInput, reply);
  // A failed call gives an empty text, the same as a parameter whose value is empty.
  return status == 0 ? reply : BStr();
}

Variant clsRenNotice::PrintRenewalNotice(BStr& strPrintRecords) {
  try {
    // An empty print list gives no rows, so nothing prints and no box appears.
    const std::vector<BStr> rows = Items(strPrintRecords, kRecordSeparator);
    if (rows.size() > 32768) RaiseError(6);  // the row index is a 16-bit number
    for (const BStr& row : rows) {
      const std::vector<BStr> fields = SplitText(row, kFieldSeparator);
      // Fields 2 and 5 are read through At, so a row with fewer than six fields raises 9 and ends
      // the loop.
      const BStr query = NoticeQuery(At(fields, 2), At(fields, 5));
      BStr record;
      toolkit::modStdUI::CallClientProxy(BStr(kNoticeQueryAppId), query, record);
      // Each row prints before the next one is fetched, so an error on one row leaves the rows
      // before it already printed.
      frmMainRenNotice::PrintOutRenewalNotice(record);
    }
  } catch (const std::exception& error) {
    ShowError(error);
  }
  return Variant();
}

Variant clsRenNotice::EmailRenewalNotice(BStr& strData) {
  try {
    // Items 0 to 4 become Param01, Param02, Param04, Param05 and Param06. Param03 is system
    // parameter 1111, read through ReadSysParam.
    const std::vector<BStr> items = SplitText(strData, kItemSeparator);
    using toolkit::RPTMain::EncodeParameter;
    const BStr param01 = EncodeParameter(At(items, 0));
    const BStr param02 = EncodeParameter(At(items, 1));
    const BStr param04 = EncodeParameter(At(items, 2));
    // ReadSysParam needs an lvalue, hence the named local.
    BStr parameter = u"1111";
    const BStr param03 = EncodeParameter(ReadSysParam(parameter));
    const BStr param05 = EncodeParameter(At(items, 3));
    const BStr param06 = EncodeParameter(At(items, 4));
    // The page name is appended to the registry value with no separator, so the stored address
    // must carry its own trailing slash.
    const BStr link = toolkit::modStdUI::ReadRegistryValue(BStr(kUiKey), u"Https Url") +
                      u"SendEmailFromClient.ASP?Param01=" + param01 + u"&Param02=" + param02 + u"&Param03=" + param03 +
                      u"&Param04=" + param04 + u"&Param05=" + param05 + u"&Param06=" + param06;
    const std::int32_t result = frmMainRenNotice::CallAsp(link);
    // CallAsp gives 0 once the page could be opened, so the success box reports only that the
    // request was launched.
    ui::MessageBox(ui::GetActiveWindow(), result == 0 ? kEmailSent : kEmailFailed, kRenNoticeTitle, ui::MB_OK);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  return Variant();
}

}  // namespace pelmar::renewal
