/*
 * Reads one cover note from the server into the shared maintenance module, shows the page's
 * message for the read status, and returns a row that the page splits with the record separator.
 * Alongside this it checks the agent contract and the open-cover vehicle, cancels a note after
 * confirmation, and reads registry values under a fixed root. `Members` maps each dispatch name to
 * a method. By-reference text arguments are copied into holder strings, and some callers copy them
 * back afterwards. A read runs in this order: `ClearMaintRecord`, `ReadCoverNote`,
 * `FillMaintRecord` (which ends with the NCD lookup into the ISM slip values), then `BuildRow`.
 * All of these share `CurrentCNMaintModule()` and `NCDLookupStatus`.
 */
#include "pages/maintenance/cn_maint_class.h"

#include <array>

#include "client/message/message.h"
#include "client/uiutility/find.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/dom/dom.h"
#include "platform/ui/msgbox.h"

namespace pelmar::maintenance {

namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

constexpr std::u16string_view kGetCoverNoteTitle = u"Get Cover Note";
constexpr std::u16string_view kOnlinePaymentTitle = u"Online Payment";
constexpr std::u16string_view kCancelTitle = u"Cancel Cover Note";
constexpr std::u16string_view kUnknownError =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

// Returns the pressed button's id. Of the callers, only `CancelCoverNote` reads it.
int Box(std::u16string_view text, std::u16string_view title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

// Throws `E_NOINTERFACE` when the catalogue component cannot be had as `IMessage`. The button the
// user pressed is read into `pressed` and then dropped.
void CatalogueBox(std::int32_t number, std::u16string_view title, std::u16string_view option = {}) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"CNMaintClass");
  std::int32_t pressed = 0;
  message->MessageBox(number, title, option, u"", u"", u"", u"", pressed);
}

// Raises error 9 (subscript out of range) for a position past the reply. A short reply therefore
// stops `FillMaintRecord` at the first missing field, leaving the record filled only up to that
// point.
const BStr& FieldAt(const std::vector<BStr>& fields, std::size_t n) {
  if (n >= fields.size()) RaiseError(9);
  return fields[n];
}

// Rounds to two decimal places, so "12.5" becomes "12.50". Digit grouping follows the
// `FormatNumber` defaults.
BStr TwoDecimals(const BStr& text) { return vb::FormatNumber(Variant(text), 2); }

// Empty or non-date text is returned as it is. A date is rewritten as, for example, "05-Mar-2024".
BStr DateText(const BStr& text) {
  if (text.empty()) return text;
  const Variant v(text);
  if (!vb::IsDate(v)) return text;
  return vb::Format(Variant::Date(vb::CDate(v)), u"dd-MMM-yyyy");
}

std::vector<BStr> Items(const BStr& text) { return Split(text, ItemSeparator()); }

}  // namespace

bool CNMaintClass::Supports(const Guid& iid) const {
  return iid == IID__CNMaintClass || AutomationObject::Supports(iid);
}

// The versioned ProgID is the ProgID plus ".1". Each creation makes a new instance.
ClassInfo CNMaintClass::Class() {
  ClassInfo info;
  info.clsid = CLSID_CNMaintClass;
  info.progId = BStr(kCNMaintProgId);
  info.versionedProgId = BStr(kCNMaintProgId) + u".1";
  info.description = u"CNMaintClass";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID__CNMaintClass};
  info.create = [] { return std::make_shared<CNMaintClass>(); };
  return info;
}

namespace {

// The text of a by-reference argument (a missing one is empty).
BStr& TextArg(Arguments& a, std::size_t n, std::vector<BStr>& holders) {
  // `holders` must have at least n+1 entries. A missing or Empty argument gives empty text rather
  // than an error.
  holders[n] = n < a.size() && !a[n].IsEmpty() ? vb::CStr(a[n]) : BStr();
  return holders[n];
}

// Grows the argument list so that an argument the caller left out reads as an Empty Variant.
Variant& VariantArg(Arguments& a, std::size_t n) {
  if (n >= a.size()) a.resize(n + 1);
  return a[n];
}

// Copies only into slots the caller actually passed, so padding that `VariantArg` added is never
// written.
void WriteBack(Arguments& a, const std::vector<BStr>& holders, std::size_t count) {
  for (std::size_t i = 0; i < count && i < a.size(); ++i) a[i] = Variant(holders[i]);
}

}  // namespace

// Dispatch ids run consecutively from `kCNMaintFirstDispId` in table order, so inserting an entry
// renumbers every entry after it.
const MemberTable* CNMaintClass::Members() const {
  using C = CNMaintClass;
  constexpr std::int32_t d = kCNMaintFirstDispId;
  static const MemberTable table{
      MemberTable::Method<C>(u"lnkGo_onClick", d,
                             [](C& c, Arguments& a) {
                               return Variant(c.lnkGo_onClick(VariantArg(a, 0), VariantArg(a, 1)));
                             }),
      MemberTable::Method<C>(u"CheckAgentContract", d + 1, [](C& c, Arguments&) { return Variant(c.CheckAgentContract()); }),
      MemberTable::Method<C>(u"CheckOpenCover", d + 2,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(1);
                               Variant r(c.CheckOpenCover(TextArg(a, 0, h)));
                               // Writing back after the call lets a change the method made to the
                               // text reach the caller's variable.
                               WriteBack(a, h, 1);
                               return r;
                             }),
      MemberTable::Method<C>(u"CancelCoverNote", d + 3,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(2);
                               // The comma operator fills `h[0]` and then `h[1]` before the call
                               // that uses both.
                               TextArg(a, 0, h), TextArg(a, 1, h);
                               Variant r(c.CancelCoverNote(h[0], h[1]));
                               WriteBack(a, h, 2);
                               return r;
                             }),
      MemberTable::Method<C>(u"PrintPForm", d + 4,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(1);
                               // The print entries copy their argument into a holder but do not
                               // write it back.
                               return c.PrintPForm(TextArg(a, 0, h));
                             }),
      MemberTable::Method<C>(u"InitArraySchedule", d + 5,
                             [](C& c, Arguments&) {
                               c.InitArraySchedule();
                               return Variant();
                             }),
      MemberTable::Method<C>(u"PrintCert", d + 6,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(1);
                               return c.PrintCert(TextArg(a, 0, h));
                             }),
      MemberTable::Method<C>(u"PrintSchedulePC", d + 7,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(2);
                               TextArg(a, 0, h), TextArg(a, 1, h);
                               return c.PrintSchedulePC(h[0], h[1]);
                             }),
      MemberTable::Method<C>(u"PrintCNote", d + 8,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(1);
                               return c.PrintCNote(TextArg(a, 0, h));
                             }),
      MemberTable::Method<C>(u"GetRegistry", d + 9,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(2);
                               TextArg(a, 0, h), TextArg(a, 1, h);
                               return Variant(c.GetRegistry(h[0], h[1]));
                             }),
      MemberTable::Method<C>(u"PrintISMSlip", d + 10,
                             [](C& c, Arguments& a) {
                               std::vector<BStr> h(1);
                               return c.PrintISMSlip(TextArg(a, 0, h));
                             }),
  };
  return &table;
}

// ---- the read

BStr CNMaintClass::lnkGo_onClick(Variant& TextBoxName, Variant& sScreen) {
  // The cached user and agent codes are refreshed before validation, because `ReadCoverNote` sends
  // them.
  CNMaintModule& m = CurrentCNMaintModule();
  m.userId = ui_::GetCachedUserID();
  m.agentCode = ui_::GetCachedAgentCode();
  auto element = TextBoxName.IsObject() ? std::dynamic_pointer_cast<dom::Element>(TextBoxName.Object()) : nullptr;
  // Only a DOM element will do; anything else raises error 424.
  if (!element) RaiseError(424, u"Object required", u"CNMaintClass");
  // A rejected number empties the box and returns "-1", leaving the previous record untouched.
  if (modCNMaint::CheckCoverNoteNumberField(m, BStr(element->Value())) != 0) {
    element->SetValue(u"");
    return u"-1";
  }
  // Clearing must come before the read so that `BuildRow` can tell whether this read filled
  // anything. Screen mode is set afterwards because `ReadCoverNote` reads it for status 3.
  ClearMaintRecord();
  m.ScreenMode = sScreen.IsEmpty() ? BStr() : vb::CStr(sScreen);
  const BStr number(element->Value());
  // The value has already been copied, so the element reference is released before the server call
  // and its message boxes.
  element.reset();
  const std::int32_t status = ReadCoverNote(number);
  return BuildRow(status);
}

// Builds 25 items joined by the record separator, with the status first. For example, status 1
// gives "1", the cleared values, "0.00" as the total, and "0" for the commercial flag and the NCD
// status.
BStr CNMaintClass::BuildRow(std::int32_t status) const {
  const CNMaintModule& m = CurrentCNMaintModule();
  const CNMaintRecord& r = m.record;
  const ISMSlipValues& s = m.print.ism;
  // A read that filled nothing shows none of the previous note's values.
  const bool filled = !m.filledNumber.empty();
  // Fields that `ClearMaintRecord` carries over from the previous read are blanked here when
  // nothing was filled. Without this, a failed read would show the old note's values.
  const BStr empty;
  const std::array<BStr, 25> row = {
      ToText(static_cast<long long>(status)),
      r.InsuredName,
      r.IssueDate,
      r.VehicleNo,
      r.EffectiveDate,
      r.ExpiryDate,
      r.TotalAmount,
      r.ReadField116,
      r.TransactionType,
      filled ? r.ReadField156 : empty,
      r.ReadAmount163,
      filled && r.ClassKind == u"COMMERCIAL" ? BStr(u"1") : BStr(u"0"),
      filled ? r.SchedulePrinted : empty,
      r.ClassCode,
      filled ? ToText(static_cast<long long>(NCDLookupStatus)) : BStr(u"0"),
      s.ApprovalCode,
      s.PolicyExpiryDate,
      s.CurrentNCDPct,
      s.CurrentNCDEffDate,
      s.NextNCDPct,
      s.NextNCDEffDate,
      r.InsuredName,
      s.Insurer,
      r.ReadAmount58,
      filled ? r.ReadField197 : empty,
  };
  // `InsuredName` appears twice, as items 1 and 21. The page relies on these positions.
  return JoinText(std::vector<BStr>(row.begin(), row.end()), RecordSeparator());
}

// Sends the user, number, agent and "0", joined by the parameter separator. It returns the
// server's status unchanged for `BuildRow`.
std::int32_t CNMaintClass::ReadCoverNote(const BStr& number) {
  CNMaintModule& m = CurrentCNMaintModule();
  const BStr P = ParamSeparator();
  BStr reply;
  const std::int32_t status =
      ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", m.userId + P + number + P + m.agentCode + P + u"0", reply);
  std::vector<BStr> fields;
  // An empty reply leaves `fields` empty, so any fill attempted with it raises error 9 at the
  // first field.
  if (!reply.empty()) fields = Split(reply, FieldSeparator());
  constexpr auto kInfo = ui::MB_OK | ui::MB_ICONINFORMATION;
  constexpr auto kExcl = ui::MB_OK | ui::MB_ICONEXCLAMATION;
  switch (status) {
    case 0:
      FillMaintRecord(number, fields);
      // The online-payment message appears only for payment type "W", and only for statuses "A",
      // "P" and "F".
      if (m.record.PaymentType == u"W") {
        const BStr& st = m.record.OnlinePaymentStatus;
        if (st == u"A")
          Box(u"Your Online Payment is Approved.\r\nYour Approval ID is: \r\n" + m.record.ApprovalId, kOnlinePaymentTitle,
              kInfo);
        else if (st == u"P")
          Box(u"Your Online Payment is in process.\r\nPlease check its status later.", kOnlinePaymentTitle, kInfo);
        else if (st == u"F")
          Box(u"Sorry, your Online Payment was rejected.\r\nPlease contact helpdesks for more information.",
              kOnlinePaymentTitle, kExcl);
      }
      break;
    case 1: Box(u"Record Not Found.", kGetCoverNoteTitle, kExcl); break;
    case 2:
      // Status 2 fills the record only when a reply came back. Otherwise catalogue message 1210039
      // is shown with "voided".
      if (!reply.empty()) {
        FillMaintRecord(number, fields);
        Box(u"This cover note has been cancelled.", kGetCoverNoteTitle, kInfo);
      } else {
        CatalogueBox(1210039, kGetCoverNoteTitle, u"voided");
      }
      break;
    case 3:
      // An unused note is reported only on the PrintSpecific screen; other screens return status 3
      // silently.
      if (m.ScreenMode == u"PrintSpecific") Box(u"This cover note is unused.", kGetCoverNoteTitle, kInfo);
      break;
    case 4: Box(u"This cover note has been reported missing.", kGetCoverNoteTitle, kExcl); break;
    case 5: Box(u"This cover note belongs to another Class Type!", kGetCoverNoteTitle, kExcl); break;
    case 6: CatalogueBox(2010006, kGetCoverNoteTitle, u"read this record"); break;
    case 7:
    // Statuses 7 and 9 fill the record without any message.
    case 9: FillMaintRecord(number, fields); break;
    case 8: CatalogueBox(1210030, kGetCoverNoteTitle); break;
    case 10: Box(u"This cover note has been submitted for Referred Risk Approval", kGetCoverNoteTitle, kExcl); break;
    default:
      // Above 10 the server's record is shown; a negative number (the remote call's own failure)
      // brings no record to show.
      if (status > 10) FillMaintRecord(number, fields);
      Box(kUnknownError, kGetCoverNoteTitle, kExcl);
      break;
  }
  return status;
}

// Also empties the ISM slip values and `filledNumber`. Until the next fill, `BuildRow` therefore
// treats the read as unfilled.
void CNMaintClass::ClearMaintRecord() {
  CNMaintModule& m = CurrentCNMaintModule();
  m.print.ism = ISMSlipValues();
  m.filledNumber.clear();
  CNMaintRecord& r = m.record;
  CNMaintRecord cleared;
  // Kept from the previous read (every fill sets them again).
  cleared.CoverNoteNo = r.CoverNoteNo;
  cleared.DateOfBirth = r.DateOfBirth;
  cleared.AgentName = r.AgentName;
  cleared.Nationality = r.Nationality;
  cleared.LicenceClass = r.LicenceClass;
  cleared.OnlinePaymentData = r.OnlinePaymentData;
  cleared.OnlinePaymentStatus = r.OnlinePaymentStatus;
  cleared.ApprovalId = r.ApprovalId;
  cleared.ReadField156 = r.ReadField156;
  cleared.SchedulePrinted = r.SchedulePrinted;
  cleared.Clause = r.Clause;
  cleared.DesignationCode = r.DesignationCode;
  cleared.CertificateCode = r.CertificateCode;
  cleared.AuthorisedDriverCode = r.AuthorisedDriverCode;
  cleared.ScheduleCount = r.ScheduleCount;
  cleared.ReadField197 = r.ReadField197;
  cleared.NamedDriverDOBs = r.NamedDriverDOBs;
  cleared.NamedDriverRelations = r.NamedDriverRelations;
  cleared.ClassKind = r.ClassKind;
  // Each amount resets to "0.00" rather than empty, so a failed read shows zero amounts.
  // `SumInsured`, which has no decimals, resets to "0".
  for (BStr* amount : {&cleared.ServiceTaxPct, &cleared.ServiceTaxAmt, &cleared.StampDuty, &cleared.TotalAmount,
                       &cleared.Capacity, &cleared.BasicPremium, &cleared.AllRiderAmt, &cleared.LoadingPct,
                       &cleared.LoadingAmt, &cleared.NCDPct, &cleared.NCDAmt, &cleared.ReadAmount58, &cleared.Excess,
                       &cleared.ReadAmount163})
    *amount = u"0.00";
  cleared.SumInsured = u"0";
  // The record is replaced as a whole, so every field not copied above goes back to its default.
  r = std::move(cleared);
}

// Reads fixed positions up to 197, so a complete fill needs a reply of at least 198 fields.
// Amounts pass through `TwoDecimals`, and `SumInsured` is rounded to whole units.
void CNMaintClass::FillMaintRecord(const BStr& number, const std::vector<BStr>& fields) {
  CNMaintModule& m = CurrentCNMaintModule();
  CNMaintRecord& r = m.record;
  auto f = [&](std::size_t n) -> const BStr& { return FieldAt(fields, n); };
  r.CoverNoteNo = number;
  r.TransactionType = f(67);
  r.IssueDate = DateText(f(2));
  r.PolicyNo = f(68);
  r.InsuredName = f(3);
  r.Address = f(4);
  r.Postcode = f(5);
  r.Town = f(6);
  r.HomeTelNo = f(8);
  r.OfficeTelNo = f(9);
  r.HandPhone = f(11);
  r.Email = f(13);
  r.ClientType = f(15);
  r.NewIC = f(16);
  r.OldIC = f(17);
  r.LicenceNo = f(18);
  r.BusinessRegNo = f(19);
  r.CoverCode = f(20);
  r.ServiceTaxPct = TwoDecimals(f(21));
  r.ServiceTaxAmt = TwoDecimals(f(22));
  r.StampDuty = TwoDecimals(f(23));
  r.TotalAmount = TwoDecimals(f(24));
  r.VehicleNo = f(25);
  r.ClassCode = f(27);
  r.EffectiveDate = DateText(f(28));
  r.ExpiryDate = DateText(f(29));
  r.HirePurchase = f(31);
  r.MakeModel = f(37);
  r.YearMade = f(38);
  r.LogBookNo = f(40);
  r.Capacity = TwoDecimals(f(41));
  r.EngineNo = f(43);
  r.ChassisNo = f(44);
  r.Seats = f(45);
  r.BasicPremium = TwoDecimals(f(48));
  r.AllRiderAmt = TwoDecimals(f(49));
  r.LoadingPct = TwoDecimals(f(50));
  r.LoadingAmt = TwoDecimals(f(51));
  r.NCDPct = TwoDecimals(f(53));
  r.NCDAmt = TwoDecimals(f(54));
  r.SumInsured = vb::FormatNumber(Variant(f(57)), 0);
  r.ReadAmount58 = TwoDecimals(f(58));
  r.Excess = TwoDecimals(f(60));
  // The agent name is stored upper-cased.
  r.AgentName = vb::UCase(f(84));
  r.Gender = f(85);
  r.PaymentType = f(108);
  r.Nationality = f(111);
  r.LicenceClass = f(112);
  r.ReadField116 = f(116);
  r.DateOfBirth = f(117);
  r.ClassUseCode = f(122);
  r.OnlinePaymentData = f(132);
  r.OnlinePaymentStatus = f(133);
  r.ApprovalId = f(134);
  r.ReadField156 = f(156);
  r.ReadAmount163 = TwoDecimals(f(163));
  r.TypeOfGoods = f(164);
  r.ProposalQ7A = f(167);
  r.ProposalQ7B = f(168);
  r.ProposalQ7C = f(169);
  r.SchedulePrinted = f(170);
  r.Clause = f(171);
  r.DesignationCode = f(172);
  r.CertificateCode = f(173);
  r.AuthorisedDriverCode = f(174);
  r.ScheduleCount = f(175);
  r.ReadField197 = f(197);

  // Named-driver cover: the cover code among the ";"-items of parameter 1061 (this loads the
  // parameter list, and with it the local-table flag, before the class lists are asked for).
  bool namedDriverCover = false;
  for (const BStr& item : Split(modPrintSpecific::GetSysParameterValue(m, 1061), toolkit::modStdFunc::ListSeparator()))
    if (item == r.CoverCode) namedDriverCover = true;

  r.ClassKind.clear();
  // The lists are tried in the order 0, 2, 1, and the first list holding the class code decides.
  // If none holds it, `ClassKind` stays empty. `MotorClassList` keeps the last list fetched, which
  // is the matching one, or kind 1's when nothing matched.
  static constexpr std::pair<std::int32_t, std::u16string_view> kKinds[] = {
      {0, u"PRIVATE"}, {2, u"COMMERCIAL"}, {1, u"MOTORCYCLE"}};
  for (const auto& [kind, name] : kKinds) {
    m.MotorClassList = modCommFunc::GetMotorClassList(m, kind);
    if (!ui_::FindCodeInList(m.MotorClassList, r.ClassCode).IsEmpty()) {
      r.ClassKind = BStr(name);
      break;
    }
  }

  // A single empty item stands for "none", so these lists are never empty.
  const std::vector<BStr> none{BStr()};
  if (r.ClassKind == u"PRIVATE" && namedDriverCover) {
    // Without names, the list holds one empty item. The IC, birth-date and relation lists then
    // default to as many blanks as there are names, so two names with an empty field 99 give two
    // blank ICs.
    r.NamedDriverNames = f(61).empty() ? none : Items(f(61));
    const std::vector<BStr> blanks(r.NamedDriverNames.size());
    r.NamedDriverICs = f(99).empty() ? blanks : Items(f(99));
    r.NamedDriverDOBs = f(101).empty() ? blanks : Items(f(101));
    r.NamedDriverRelations = f(113).empty() ? blanks : Items(f(113));
  } else {
    r.NamedDriverNames = r.NamedDriverICs = r.NamedDriverDOBs = r.NamedDriverRelations = none;
  }

  if (!f(62).empty()) {
    // Sums insured and premiums are split from their own fields, so their counts follow those
    // fields and not the codes.
    r.ExtCoverCodes = Items(f(62));
    r.ExtCoverSumsInsured = Items(f(63));
    r.ExtCoverPremiums = Items(f(65));
  } else {
    r.ExtCoverCodes = r.ExtCoverSumsInsured = r.ExtCoverPremiums = none;
  }

  BStr scopes;
  // The scope-of-cover list comes from the local lookup component when parameter loading set the
  // flag to "1"; otherwise it comes from the server browse with "3".
  if (m.toolkit.UseLocalTable == u"1") {
    auto find = CreateAs<uiutility::IFind>(uiutility::CLSID_Find);
    if (!find) ThrowHr(E_NOINTERFACE, u"The lookup component has no IFind", u"CNMaintClass");
    NullableBStr results;
    uiutility::MotorUIFindResultConstants rc{};
    find->Browse(results, uiutility::mufSourceScopeOfCover, rc);
    scopes = results.value_or(BStr());
  } else {
    ui_::CallClientProxy(u"Cavrel.Find.Browse", u"3", scopes);
  }
  m.ScopeOfCoverList = Split(scopes, RecordSeparator());

  // This is set last, trimmed and upper-cased. An error raised earlier in the fill leaves it
  // empty, and `BuildRow` then treats the read as unfilled.
  m.filledNumber = vb::UCase(vb::Trim(number));
  // Stores the status of the SQL call. The result of reading the NCD request is not kept.
  NCDLookupStatus = FindLastNCDRequest(r.CoverNoteNo);
}

// Picks the most recent request by `ReqSeq`, excluding types ENQ and CCN. The reply text, the
// reference number, is passed straight on as the reference to read.
std::int32_t CNMaintClass::FindLastNCDRequest(const BStr& number) {
  const BStr sql = u"SELECT TOP 1 RefNo FROM NCDRequestMast WHERE CoverNoteNumber= " + toolkit::SqlLiteral(number) +
                   u" AND DocType NOT IN ('ENQ','CCN') ORDER BY ReqSeq DESC";
  BStr reply;
  const std::int32_t error = ui_::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql, reply);
  if (error == 0) ReadNCDRequest(reply);
  return error;
}

std::int32_t CNMaintClass::ReadNCDRequest(const BStr& reference) {
  BStr reply;
  const std::int32_t error =
      ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", reference + FieldSeparator() + u"1", reply);
  std::vector<BStr> fields;
  if (!reply.empty()) fields = Split(reply, FieldSeparator());
  if (error == 0) {
    FillNCDRecord(fields);
    return 0;
  }
  // Status 1 counts as success without filling, so the ISM values stay as `ClearMaintRecord` left
  // them. Any other failure is returned as it is.
  return error == 1 ? 0 : error;
}

namespace {

// A date of an NCD request: a date text as "dd-MMM-yyyy"; otherwise day, month and year from
// characters 1-2, 3-4 and the last four.
BStr NCDDate(const BStr& text) {
  // For example, "05032024" is not a date, so it is rebuilt as "05/03/2024" and formatted. `CDate`
  // raises an error if the rebuilt text is not a date either.
  const Variant v(text);
  if (vb::IsDate(v)) return vb::Format(Variant::Date(vb::CDate(v)), u"dd-MMM-yyyy");
  const BStr joined = vb::Mid(text, 1, 2) + u"/" + vb::Mid(text, 3, 2) + u"/" + vb::Right(text, 4);
  return vb::Format(Variant::Date(vb::CDate(Variant(joined))), u"dd-MMM-yyyy");
}

}  // namespace

void CNMaintClass::FillNCDRecord(const std::vector<BStr>& fields) {
  CNMaintModule& m = CurrentCNMaintModule();
  ISMSlipValues& s = m.print.ism;
  auto f = [&](std::size_t n) -> const BStr& { return FieldAt(fields, n); };
  const BStr& type = f(6);
  // Only "CFN" and "CFO" are spelled out; any other type is shown as it came.
  s.ConfirmationType = type == u"CFN"   ? BStr(u"NCD Confirmation (Newly Registered Car)")
                       : type == u"CFO" ? BStr(u"NCD Confirmation (Registered Car)")
                                        : type;
  s.ApprovalCode = f(30);
  // Empty dates are skipped, so those values keep what `ClearMaintRecord` set.
  if (!f(40).empty()) s.PolicyExpiryDate = NCDDate(f(40));
  s.CurrentNCDPct = f(32);
  if (!f(33).empty()) s.CurrentNCDEffDate = NCDDate(f(33));
  s.NextNCDPct = f(28);
  if (!f(29).empty()) s.NextNCDEffDate = NCDDate(f(29));
  s.Insurer = f(4);
  s.PolicyNo = f(39);
  s.VehicleClass = f(15);
  s.VehicleRegNo = f(9);
  s.NewVehicleRegNo = f(18);
  s.IDNo1 = f(10);
  s.IDNo2 = f(11);
  // The insured name is copied from the record, so `FillMaintRecord` must have set it first. It
  // does, since the NCD lookup runs at its end.
  s.InsuredName = m.record.InsuredName;
  s.StatusText = f(41);
}

// ---- checks and the cancellation

std::int32_t CNMaintClass::CheckAgentContract() {
  // Uses the class code of the last read record and returns the server's status unchanged.
  CNMaintModule& m = CurrentCNMaintModule();
  BStr reply;
  return ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.CheckAgentContract",
                              ui_::GetCachedAgentCode() + ParamSeparator() + m.record.ClassCode, reply);
}

std::int32_t CNMaintClass::CheckOpenCover(BStr& sVehNo) {
  // Gives 1 only when the vehicle number equals system parameter 1031 exactly, with case counted.
  return sVehNo == modPrintSpecific::GetSysParameterValue(CurrentCNMaintModule(), 1031) ? 1 : 0;
}

std::int32_t CNMaintClass::CancelCoverNote(BStr& sCoverNoteNo, BStr& sCoverNoteData) {
  CNMaintModule& m = CurrentCNMaintModule();
  const int answer = Box(
      u"Warning, this action will cancel the current cover note transaction. Are you sure you want to proceed?",
      kCancelTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2);
  // The default button is No. Declining returns 0 without any server call.
  if (answer != ui::IDYES) return 0;
  const BStr P = ParamSeparator();
  BStr reply;
  const std::int32_t error = ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.CancelWithReason",
                                                  m.userId + P + sCoverNoteNo + P + m.agentCode + P + sCoverNoteData, reply);
  // Status 2 shows a retry message. Every other non-zero status shows the unknown-error message,
  // and the status is returned in every case.
  if (error == 0)
    Box(u"This cover note has been cancelled.", kCancelTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
  else if (error == 2)
    Box(u"Unable to write e-Cover Note record.\r\nPlease retry again later.", kCancelTitle,
        ui::MB_OK | ui::MB_ICONINFORMATION);
  else
    Box(kUnknownError, kCancelTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return error;
}

BStr CNMaintClass::GetRegistry(BStr& strLocation, BStr& strValue) {
  // Only this product's values, and never the session's private key (the default value of the
  // UserId key) nor the security settings.
  const std::vector<BStr> parts = Split(strLocation, u"\\");
  static constexpr std::array<std::u16string_view, 4> kRoot = {u"Software", u"Torvane", u"Ulvo", u"Pelmar"};
  // The path needs at least the four root parts, matched case-insensitively, and no part may be
  // empty, "." or "..". For example, "Software\Torvane\Ulvo\Pelmar\UserId" with an empty value
  // name is refused, while the same path with a value name set is read.
  bool allowed = parts.size() >= kRoot.size();
  for (std::size_t i = 0; allowed && i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i] == u"." || parts[i] == u"..") allowed = false;
    else if (i < kRoot.size() && vb::UCase(parts[i]) != vb::UCase(kRoot[i])) allowed = false;
  }
  if (allowed && parts.size() > kRoot.size()) {
    // The check on the fifth part applies at any depth, so every path through "Security" is
    // refused.
    if (vb::UCase(parts[4]) == u"SECURITY") allowed = false;
    if (parts.size() == 5 && vb::UCase(parts[4]) == u"USERID" && strValue.empty()) allowed = false;
  }
  if (!allowed) ThrowHr(E_ACCESSDENIED, u"Access is denied.", u"GetRegistry");
  auto component = toolkit::CreateRegistryComponent();
  BStr value;
  // Reads only under `HKEY_LOCAL_MACHINE`. The value comes back as text, with no status.
  component->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE, strLocation, strValue, value);
  return value;
}

}  // namespace pelmar::maintenance
