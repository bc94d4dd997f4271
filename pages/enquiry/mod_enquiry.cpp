/*
 * Holds the enquiry pages' helpers for the policy record and the search page. ParsePolicyRecord
 * turns one server record, already split into fields, into the shared PolicyDetails, decoding
 * codes through the frame's code lists and fixed tables. ClearPolicyData resets that data to empty
 * texts with zero amounts, and ShowPolicyCover writes it into the cover tab's labels.
 * GetSubmissionScreenLink finds a user's submission screen through a chain of SQL lookups that
 * ReadSqlField runs over the client proxy. FillOptions fills a select element from a list of
 * texts.
 */
#include "pages/enquiry/mod_enquiry.h"

#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry::modEnquiry {

namespace {

// Separates the entries of one list inside a single record field, such as the driver names or the
// extended covers.
constexpr char16_t kItemSeparator[] = u"\uFFFD";

struct Code {
  const char16_t* code;
  const char16_t* text;
};

// Returns the text of the first entry whose code equals the value exactly, otherwise the fallback;
// for example, marital status "M" gives "Married" and "X" gives "".
BStr Decode(const BStr& value, std::initializer_list<Code> table, const char16_t* otherwise) {
  for (const auto& entry : table) {
    if (value == entry.code) return entry.text;
  }
  return otherwise;
}

// The record's field at an index; 9 past its end.
const BStr& At(const std::vector<BStr>& record, std::size_t index) {
  if (index >= record.size()) RaiseError(9);
  return record[index];
}

std::vector<BStr> Items(const BStr& text) { return SplitText(text, kItemSeparator); }

// An empty text stays empty instead of being formatted; any other text goes through vb::Format as
// dd-MMM-yyyy.
BStr DateOrEmpty(const BStr& text) {
  if (text.empty()) return {};
  return vb::Format(Variant(text), u"dd-MMM-yyyy");
}

// Only "1" reads Yes; empty and every other value read No.
BStr YesNo(const BStr& value) { return value == u"1" ? u"Yes" : u"No"; }

// Raises 424 for a missing label, so ShowPolicyCover stops at the first absent label with the
// earlier labels already set.
void SetText(const dom::DocumentPtr& document, BStrView id, const BStr& text) {
  auto element = document->All(id);
  if (!element) RaiseError(424);
  element->SetInnerText(text);
}

}  // namespace

// These builders give the chain user → role → menu key → screen → link that
// GetSubmissionScreenLink walks.
BStr SelectRoleOfUser(const BStr& userId) {
  return u"SELECT RoleKey FROM [USER] WHERE UserId = " + toolkit::SqlLiteral(userId);
}
BStr SelectMenuOfRole(const BStr& role, const BStr& menuKey) {
  return u"SELECT MenuKey FROM RoleMapping WHERE RoleKey = " + toolkit::SqlLiteral(role) +
         u" AND MenuKey = " + toolkit::SqlLiteral(menuKey);
}
BStr SelectScreenOfMenu(const BStr& menu) {
  return u"SELECT ScreenKey FROM Menu WHERE MenuKey = " + toolkit::SqlLiteral(menu);
}
BStr SelectLinkOfScreen(const BStr& screen) {
  return u"SELECT Link FROM Screen where ScreenKey = " + toolkit::SqlLiteral(screen);
}

// The menu key in system parameter 1143 is tried first; 1142's key is tried only when the role
// lacks the first. A failed or empty lookup yields "", so any break in the chain ends at
// kDefaultSubmissionScreen instead of an error.
BStr GetSubmissionScreenLink(toolkit::ToolkitState& toolkit, const BStr& userId) {
  BStr menuKey1142 = toolkit::modStdUI::GetSysParameterValue(toolkit, 1142);
    BStr menuKey1143 = toolkit::modStdUI::GetSysParameterValue(toolkit, 1143);
    BStr role = ReadSqlField(SelectRoleOfUser(userId), 0);
    BStr menu = ReadSqlField(SelectMenuOfRole(role, menuKey1143), 0);
    if (menu.empty()) menu = ReadSqlField(SelectMenuOfRole(role, menuKey1142), 0);
    BStr link;
    if (!menu.empty()) {
      BStr screen = ReadSqlField(SelectScreenOfMenu(menu), 0);
      link = ReadSqlField(SelectLinkOfScreen(screen), 0);
    }
    return link.empty() ? BStr(kDefaultSubmissionScreen) : link;
}

// Returns one field of the first row only: rows split at U+FFFB, fields at U+FFFE. A nonzero
// status or an empty answer gives "", and an index outside that row raises 9.
BStr ReadSqlField(const BStr& sql, std::int16_t fieldIndex) {
  BStr result;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql, result);
  if (error != 0 || result.empty()) return {};
  auto rows = SplitText(result, u"\uFFFB");
  auto fields = SplitText(rows.front(), u"\uFFFE");
  if (fieldIndex < 0 || static_cast<std::size_t>(fieldIndex) >= fields.size()) RaiseError(9);
  return fields[static_cast<std::size_t>(fieldIndex)];
}

// A null select returns false and changes nothing. With clear set, the old options are removed
// first. Each item becomes an option whose value is its position, so the first item gets value
// "0".
bool FillOptions(const dom::ElementPtr& select, const std::vector<BStr>& items, bool clear) {
  if (!select) return false;
  if (clear) select->SetInnerHTML(u"");
  auto document = select->RequireDocument();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Past index 32767, error 6 is raised after the first 32768 options have already been added.
    if (i > 32767) RaiseError(6);
    auto option = document->CreateElement(u"OPTION");
    select->AddOption(option);
    option->SetText(items[i]);
    option->SetAttribute(u"value", ToText(static_cast<long long>(i)));
  }
  return true;
}

// Copies fields by fixed index, each through At, so a short record raises 9 part-way with earlier
// fields already replaced. For example, a 100-field record raises at 109 when kept as history
// base, or else at 107 (UseCode) after twenty policy fields are set.
void ParsePolicyRecord(EnquiryState& state, const std::vector<BStr>& record, bool keepAsHistoryBase) {
  auto& p = state.Policy;
  auto& pe = state.PolicyEnquiry;
  auto f = [&record](std::size_t i) -> const BStr& { return At(record, i); };
  if (keepAsHistoryBase) {
    auto& h = state.PolicyHistoryBase;
    h.TotalPremium = f(22);
    h.EffDate = f(29);
    h.ExpDate = f(30);
    h.VehicleNo = f(24);
    h.TransDate = f(109);
  }
  p.InsuredName = f(2);
  p.Address = f(3);
  p.PostCode = f(4);
  p.City = f(5);
  p.AccountType = f(7);
  p.NewIC = f(8);
  p.OldIC = f(9);
  p.LicenceNo = f(10);
  p.BusinessRegNo = f(17);
  p.HousePhone = f(11);
  p.BusinessPhone = f(12);
  p.MobilePhone = f(14);
  p.Email = f(16);
  p.CoverCode = f(18);
  p.STaxPct = f(19);
  p.STaxAmount = f(20);
  p.StampDuty = f(21);
  p.TotalPremium = f(22);
  p.GrossPremium = f(71);
  p.ClassCode = f(28);
  p.UseCode = f(107);
  p.EffDate = f(29);
  p.ExpDate = f(30);
  p.VehicleNo = f(24);
  p.TrailerNo = f(25);
  // After a read by cover-note number the stored cover-note number is left as it was; the cover
  // tab then shows the policy number.
  if (!pe.ReadByCoverNote) p.CoverNoteNo = f(26);
  p.Mortgagee = f(32);
  p.VehicleSum = f(35);
  p.TrailerSum = f(36);
  p.MakeCode = f(38);
  p.Model = f(40);
  p.YearMake = f(41);
  p.Body = f(42);
  p.LogbookNo = f(43);
  p.Capacity = f(44);
  p.UOMCode = f(45);
  p.EngineNo = f(46);
  p.ChassisNo = f(47);
  p.Seats = f(48);
  p.ClaimCount = f(82);
  p.Hazard = f(83);
  p.TariffPremium = f(51);
  p.AllRiderPremium = f(52);
  p.LoadingPct = f(53);
  p.LoadingAmount = f(54);
  p.ExtraLoading = f(117);
  p.NCDPct = f(56);
  p.NCDAmount = f(57);
  p.ExcessAmount = f(73);
  p.ExtCoverTotalSum = f(37);
  p.ExtCoverTotalPremium = f(69);
  p.MailAddress = f(94);
  p.MailPostCode = f(95);
  p.MailCity = f(96);
  p.CancelDate = f(111);
  p.SecurityDeviceCode = f(112);
  p.GSTPremium = f(118);
  p.GSTRate = f(121);
  p.GSTRegNo = f(126);
  p.TaxInvoiceNo = f(123);
  p.DebitCreditNo = f(124);

  // Codes become descriptions through the lists the frame loaded into PolicyEnquiryState, so those
  // lists need to be filled before parsing.
  p.State = toolkit::modStdUI::GetDescriptionByCode(f(6), pe.StateList);
  p.MailState = toolkit::modStdUI::GetDescriptionByCode(f(97), pe.StateList);
  p.Town = toolkit::modStdUI::GetDescriptionByCode(f(127), pe.TownList);
  p.RiskLocation = toolkit::modStdUI::GetDescriptionByCode(f(128), pe.RiskLocationList);

  // Codes missing from these tables give "", while anti-theft and safety fall back to "NIL".
  p.MaritalStatus = Decode(f(84), {{u"S", u"Single"}, {u"M", u"Married"}, {u"D", u"Divorced"}}, u"");
  p.Gender = Decode(f(93), {{u"M", u"Male"}, {u"F", u"Female"}}, u"");
  p.Garage = Decode(f(85),
                    {{u"01", u"Roadside - Public Parking"},
                     {u"03", u"Within Compound of Residence"},
                     {u"02", u"Roadside - Outside Residence"},
                     {u"11", u"Parking Lot - Open"},
                     {u"12", u"Parking Lot - Covered"}},
                    u"");
  // Only "1" means a lock is fitted; any other value, including empty, reads as without.
  p.SteeringLock = f(86) == u"1" ? u"with Gear or Steering Lock" : u"without Gear or Steering Lock";
  p.AntiTheft = Decode(f(87),
                       {{u"2", u"Alarm & Immobiliser"}, {u"3", u"Factory Fitted Alarm"}, {u"1", u"Alarm, Immobiliser, GPS"}},
                       u"NIL");
  p.Safety = Decode(f(88),
                    {{u"01", u"1 Airbag"},
                     {u"02", u"2 Airbags"},
                     {u"03", u"More than 2 Airbags"},
                     {u"05", u"1 Airbag & ABS"},
                     {u"06", u"2 Airbags & ABS"},
                     {u"07", u"More than 2 Airbags & ABS"}},
                    u"NIL");
  p.GSTRegistered = YesNo(f(125));
  p.VehicleForBusiness = YesNo(f(122));
  p.RenewalNCDPct = f(80).empty() ? BStr(u"N/A") : f(80);
  p.MaintenanceFrom = DateOrEmpty(f(113));
  p.MaintenanceTo = DateOrEmpty(f(114));

  // An empty names field still leaves one empty name. Empty driver fields give one empty entry per
  // name, so names "A" and "B" with no ICs give two empty ICs. Non-empty fields are split as they
  // arrive, whatever their length.
  p.DriverNames = f(74).empty() ? std::vector<BStr>{BStr()} : Items(f(74));
  auto driverList = [&](std::size_t index) {
    if (f(index).empty()) return std::vector<BStr>(p.DriverNames.size());
    return Items(f(index));
  };
  p.DriverICNos = driverList(90);
  p.DriverOccupations = driverList(91);
  p.DriverBirthDates = driverList(92);
  p.DriverLicenceDates = driverList(105);
  p.DriverGenders = driverList(106);
  p.DriverRelationships = driverList(101);

  // The extended-cover lists are replaced only when the code field has entries. Otherwise they
  // keep what they held, which after ClearPolicyData is one empty entry each.
  if (!f(75).empty()) {
    p.ExtCoverCodes = Items(f(75));
    p.ExtCoverSums = Items(f(76));
    p.ExtCoverPcts = Items(f(77));
    p.ExtCoverPremiums = Items(f(78));
  }
}

// Also clears the selected risk number; the history base and the code lists are left alone. The
// lists go back to a single empty entry each, and the listed amounts start as "0".
void ClearPolicyData(EnquiryState& state) {
  state.SelectedRiskNo.clear();
  PolicyDetails cleared;
  for (BStr* amount : {&cleared.STaxPct, &cleared.STaxAmount, &cleared.StampDuty, &cleared.TotalPremium,
                       &cleared.GrossPremium, &cleared.VehicleSum, &cleared.TrailerSum, &cleared.Capacity,
                       &cleared.ClaimCount, &cleared.TariffPremium, &cleared.AllRiderPremium, &cleared.LoadingPct,
                       &cleared.LoadingAmount, &cleared.ExtraLoading, &cleared.NCDPct, &cleared.NCDAmount,
                       &cleared.ExcessAmount, &cleared.ExtCoverTotalSum, &cleared.ExtCoverTotalPremium,
                       &cleared.RenewalNCDPct}) {
    *amount = u"0";
  }
  state.Policy = std::move(cleared);
}

void ShowPolicyCover(EnquiryState& state, toolkit::ToolkitState& toolkit, const dom::DocumentPtr& document) {
  if (!document) RaiseError(424);
  const auto& p = state.Policy;
  auto& pe = state.PolicyEnquiry;
  SetText(document, u"lblName", p.InsuredName);
  SetText(document, u"lblAdd", p.Address);
  SetText(document, u"lblPostCode", p.PostCode);
  SetText(document, u"lblCity", p.City);
  SetText(document, u"lblState", p.State);
  SetText(document, u"lblLicenceNo", p.LicenceNo);
  SetText(document, u"lblHousePhone", p.HousePhone);
  SetText(document, u"lblBusinessPhone", p.BusinessPhone);
  SetText(document, u"lblMobilePhone", p.MobilePhone);
  SetText(document, u"lblEmail", p.Email);
  SetText(document, u"lblMaritalStat", p.MaritalStatus);
  SetText(document, u"lblVehGarage", p.Garage);
  SetText(document, u"lblGender", p.Gender);
  // For a policy read, the document label shows the cover-note number; for a read by cover-note
  // number, it shows the enquiry's policy number.
  if (!pe.ReadByCoverNote) {
    SetText(document, u"lblDocLabel3", u"Cover Note No:");
    SetText(document, u"lblDocNo", p.CoverNoteNo);
  } else {
    SetText(document, u"lblDocLabel3", u"Policy No:");
    SetText(document, u"lblDocNo", state.EnquiryPolicyNo);
  }
  SetText(document, u"lblEffDate", vb::Format(Variant(p.EffDate), u"dd-MMM-yyyy"));
  SetText(document, u"lblExpDate", vb::Format(Variant(p.ExpDate), u"dd-MMM-yyyy"));
  SetText(document, u"lblVehNo", p.VehicleNo);
  SetText(document, u"lblTrailerNo", p.TrailerNo);
  SetText(document, u"lblMortgagee", p.Mortgagee);
  SetText(document, u"lblNRIC", p.NewIC);
  // Type P shows the old IC and type C the business registration number. An empty type shows the
  // old IC with a blank account. Any other type leaves these three labels unchanged.
  if (p.AccountType == u"P") {
    SetText(document, u"lblAccount", u"PERSONAL");
    SetText(document, u"lblIdentityNo", u"Old IC:");
    SetText(document, u"lblOldIC", p.OldIC);
  } else if (p.AccountType == u"C") {
    SetText(document, u"lblIdentityNo", u"Bus. Regn No: ");
    SetText(document, u"lblAccount", u"COMPANY");
    SetText(document, u"lblOldIC", p.BusinessRegNo);
  } else if (p.AccountType.empty()) {
    SetText(document, u"lblAccount", u"");
    SetText(document, u"lblIdentityNo", u"Old IC:");
    SetText(document, u"lblOldIC", p.OldIC);
  }
  // With no class code, cover type and class are blanked. With a code, they are set below only
  // when a group holds it, and otherwise keep their previous texts.
  if (p.ClassCode.empty()) {
    SetText(document, u"lblCoverType", u"");
    SetText(document, u"lblClass", u"");
  }
  struct Group {
    std::int16_t group;
    std::vector<BStr>* list;
    const char16_t* coverType;
  };
  // Tries the groups in the order private (0), commercial (2), motorcycle (1) and stops at the
  // first that holds the class. Each group it visits stores its list in the shared state, or an
  // empty list when none comes back.
  for (const Group& g : {Group{0, &pe.PrivateCarClasses, u"PRIVATE"}, Group{2, &pe.CommercialClasses, u"COMMERCIAL"},
                         Group{1, &pe.MotorcycleClasses, u"MOTORCYCLE"}}) {
    std::int16_t group = g.group;
    auto classes = toolkit::modStdUI::GetMotorClassList(toolkit, group);
    *g.list = classes ? *classes : std::vector<BStr>{};
    if (toolkit::modStdUI::FindCodeInList(*g.list, p.ClassCode).IsEmpty()) continue;
    SetText(document, u"lblCoverType", g.coverType);
    SetText(document, u"lblClass", toolkit::modStdUI::GetDescriptionByCode(p.ClassCode, *g.list));
    break;
  }
  // An empty use code shows nothing instead of being looked up.
  SetText(document, u"lblUse",
          p.UseCode.empty() ? BStr() : toolkit::modStdUI::GetDescriptionByCode(p.UseCode, pe.ClassUseList));
  SetText(document, u"lblSOC", toolkit::modStdUI::GetDescriptionByCode(p.CoverCode, pe.ScopeOfCoverList));
  SetText(document, u"lblMailAdd", p.MailAddress);
  SetText(document, u"lblMailPostCode", p.MailPostCode);
  SetText(document, u"lblMailCity", p.MailCity);
  SetText(document, u"lblMailState", p.MailState);
  SetText(document, u"lblGSTReg", p.GSTRegistered);
  SetText(document, u"lblGSTRegNo", p.GSTRegNo);
  SetText(document, u"lblVehBiz", p.VehicleForBusiness);
  SetText(document, u"lblTaxInv", p.TaxInvoiceNo);
  SetText(document, u"lblDbCr", p.DebitCreditNo);
  SetText(document, u"lblTown", p.Town);
  SetText(document, u"lblRiskLoc", p.RiskLocation);
}

// The result block is hidden before the label is looked up, so a missing label raises 424 with the
// block already hidden.
void HideSearchResult(const dom::DocumentPtr& document) {
  if (!document) RaiseError(424);
  auto result = document->All(u"divEnquiry");
  if (!result) RaiseError(424);
  result->SetStyle(u"display", u"none");
  auto label = document->All(u"lblSearchResult");
  if (!label) RaiseError(424);
  label->SetStyle(u"visibility", u"Hidden");
}

void ShowUnknownError() {
  ui::MessageBox(ui::GetActiveWindow(),
                 u"An unknown error has occurred. Please consult your system administrator immediately.", u"Enquiry",
                 ui::MB_OK | ui::MB_ICONSTOP);
}

}  // namespace pelmar::enquiry::modEnquiry

namespace pelmar::enquiry::modStdUI {

// Maps a one-letter cover-note status to its text; any other code, including empty, gives "".
BStr GetCNStatusText(const BStr& code) {
  if (code == u"C") return u"Cancelled";
  if (code == u"M") return u"Missing";
  if (code == u"I") return u"Issued";
  if (code == u"U") return u"Unused";
  return {};
}

}  // namespace pelmar::enquiry::modStdUI
