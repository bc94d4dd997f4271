// modEnquiry: the policy record, the submission screen of a user, the option filler, the result
// area and the status texts.
#include <gtest/gtest.h>

#include "pages/enquiry/mod_enquiry.h"
#include "pages/enquiry/tests/enquiry_testkit.h"

namespace pelmar::enquiry::test {
namespace {

using namespace modEnquiry;

// A record whose every field tells its index ("F0" ... "F128"), with the coded fields set.
std::vector<BStr> DistinctRecord() {
  // Builds 129 fields, "F0" to "F128", so the golden output shows which field landed where; the
  // coded fields are then set to codes the SetUp tables hold, e.g. field 6 "10" is SELANGOR, 127
  // "T1" is PETALING JAYA and 128 "R2" is RURAL.
  std::vector<BStr> record;
  for (int i = 0; i < 129; ++i) record.push_back(u"F" + ToText(i));
  record[6] = u"10";
  record[97] = u"14";
  record[127] = u"T1";
  record[128] = u"R2";
  record[84] = u"M";
  record[93] = u"F";
  record[85] = u"11";
  record[86] = u"1";
  record[87] = u"3";
  record[88] = u"06";
  record[125] = u"1";
  record[122] = u"0";
  record[80] = u"";
  record[113] = u"05/03/2024";
  record[114] = u"";
  record[74] = u"ALI\uFFFDBALA";
  record[90] = u"800101015555\uFFFD810202025555";
  record[91] = u"";
  record[75] = u"101\uFFFD112";
  record[76] = u"1000\uFFFD0";
  record[77] = u"15\uFFFD0";
  record[78] = u"150.00\uFFFD25.00";
  return record;
}

class ModEnquiryTest : public EnquiryTest {
 protected:
  void SetUp() override {
    EnquiryTest::SetUp();
    auto& pe = Shared().PolicyEnquiry;
    pe.StateList = {u"10\uFFFESELANGOR", u"14\uFFFEW.P. KUALA LUMPUR"};
    pe.TownList = {u"T1\uFFFEPETALING JAYA"};
    pe.RiskLocationList = {u"R1\uFFFEURBAN", u"R2\uFFFERURAL"};
  }
  // Writes every policy field as a name=value line, with lists joined by "|", followed by the
  // history base and SelectedRiskNo, so that one golden file compares the whole state; a field
  // added to Policy but not listed here goes unchecked.
  static std::string Dump(const EnquiryState& s) {
    const auto& p = s.Policy;
    std::string out;
    auto line = [&out](const char* name, const BStr& value) { out += std::string(name) + "=" + ToUtf8(value) + "\n"; };
    auto list = [&](const char* name, const std::vector<BStr>& v) { line(name, JoinText(v, u"|")); };
    line("InsuredName", p.InsuredName); line("Address", p.Address); line("PostCode", p.PostCode);
    line("City", p.City); line("State", p.State); line("MaritalStatus", p.MaritalStatus);
    line("AccountType", p.AccountType); line("Gender", p.Gender); line("NewIC", p.NewIC); line("OldIC", p.OldIC);
    line("LicenceNo", p.LicenceNo); line("BusinessRegNo", p.BusinessRegNo); line("HousePhone", p.HousePhone);
    line("BusinessPhone", p.BusinessPhone); line("MobilePhone", p.MobilePhone); line("Email", p.Email);
    line("CoverCode", p.CoverCode); line("STaxPct", p.STaxPct); line("STaxAmount", p.STaxAmount);
    line("StampDuty", p.StampDuty); line("TotalPremium", p.TotalPremium); line("GrossPremium", p.GrossPremium);
    line("ClassCode", p.ClassCode); line("UseCode", p.UseCode); line("EffDate", p.EffDate); line("ExpDate", p.ExpDate);
    line("VehicleNo", p.VehicleNo); line("TrailerNo", p.TrailerNo); line("CoverNoteNo", p.CoverNoteNo);
    line("Mortgagee", p.Mortgagee); line("VehicleSum", p.VehicleSum); line("TrailerSum", p.TrailerSum);
    line("MakeCode", p.MakeCode); line("Model", p.Model); line("YearMake", p.YearMake); line("Body", p.Body);
    line("LogbookNo", p.LogbookNo); line("Capacity", p.Capacity); line("UOMCode", p.UOMCode);
    line("EngineNo", p.EngineNo); line("ChassisNo", p.ChassisNo); line("Seats", p.Seats); line("Garage", p.Garage);
    line("SteeringLock", p.SteeringLock); line("AntiTheft", p.AntiTheft); line("Safety", p.Safety);
    line("ClaimCount", p.ClaimCount); line("Hazard", p.Hazard); line("TariffPremium", p.TariffPremium);
    line("AllRiderPremium", p.AllRiderPremium); line("LoadingPct", p.LoadingPct);
    line("LoadingAmount", p.LoadingAmount); line("ExtraLoading", p.ExtraLoading); line("NCDPct", p.NCDPct);
    line("NCDAmount", p.NCDAmount); line("ExcessAmount", p.ExcessAmount);
    list("DriverNames", p.DriverNames); list("DriverICNos", p.DriverICNos); list("DriverBirthDates", p.DriverBirthDates);
    list("DriverLicenceDates", p.DriverLicenceDates); list("DriverGenders", p.DriverGenders);
    list("DriverOccupations", p.DriverOccupations); list("DriverRelationships", p.DriverRelationships);
    list("ExtCoverCodes", p.ExtCoverCodes); list("ExtCoverSums", p.ExtCoverSums); list("ExtCoverPcts", p.ExtCoverPcts);
    list("ExtCoverPremiums", p.ExtCoverPremiums);
    line("ExtCoverTotalSum", p.ExtCoverTotalSum); line("ExtCoverTotalPremium", p.ExtCoverTotalPremium);
    line("RenewalNCDPct", p.RenewalNCDPct); line("MailAddress", p.MailAddress); line("MailPostCode", p.MailPostCode);
    line("MailCity", p.MailCity); line("MailState", p.MailState); line("CancelDate", p.CancelDate);
    line("SecurityDeviceCode", p.SecurityDeviceCode); line("MaintenanceFrom", p.MaintenanceFrom);
    line("MaintenanceTo", p.MaintenanceTo); line("GSTPremium", p.GSTPremium); line("GSTRate", p.GSTRate);
    line("GSTRegistered", p.GSTRegistered); line("GSTRegNo", p.GSTRegNo);
    line("VehicleForBusiness", p.VehicleForBusiness); line("TaxInvoiceNo", p.TaxInvoiceNo);
    line("DebitCreditNo", p.DebitCreditNo); line("Town", p.Town); line("RiskLocation", p.RiskLocation);
    const auto& h = s.PolicyHistoryBase;
    line("History", h.VehicleNo + u"|" + h.EffDate + u"|" + h.ExpDate + u"|" + h.TotalPremium + u"|" + h.TransDate);
    line("SelectedRiskNo", s.SelectedRiskNo);
    return out;
  }
};

TEST_F(ModEnquiryTest, ParsesADistinctRecordWithItsCodeTablesAndLists) {
  ClearPolicyData(Shared());
  // With true, the parse also fills the history base.
  ParsePolicyRecord(Shared(), DistinctRecord(), true);
  ExpectGolden("policy_record", Dump(Shared()));
}

TEST_F(ModEnquiryTest, ResetValuesAndWhatTheParseLeaves) {
  // SelectedRiskNo and a history base are set before the clear, so the golden shows what
  // ClearPolicyData resets and what it leaves.
  Shared().SelectedRiskNo = u"3";
  Shared().PolicyHistoryBase.VehicleNo = u"WXY1";
  ClearPolicyData(Shared());
  ExpectGolden("policy_cleared", Dump(Shared()));

  // A read by cover-note number keeps the cover-note number; no history base unless asked; an
  // empty cover list keeps the lists; codes outside the tables.
  Shared().Policy.CoverNoteNo = u"KEEP";
  // With ReadByCoverNote set, CoverNoteNo keeps "KEEP" rather than taking its value from the
  // record.
  Shared().PolicyEnquiry.ReadByCoverNote = true;
  auto record = DistinctRecord();
  record[75] = u"";
  record[74] = u"";
  // Fields 84 and 86 to 88 are set to codes outside what the parse maps, giving the marital, lock,
  // anti-theft and safety results checked below; field 6 "99" matches no state.
  record[84] = u"W";
  record[86] = u"0";
  record[88] = u"04";
  record[87] = u"";
  record[6] = u"99";
  // Neither ClearPolicyData nor a parse with false touches the history base, so its VehicleNo
  // still reads "WXY1" from before the clear.
  ParsePolicyRecord(Shared(), record, false);
  const auto& p = Shared().Policy;
  EXPECT_EQ(p.CoverNoteNo, u"KEEP");
  EXPECT_EQ(Shared().PolicyHistoryBase.VehicleNo, u"WXY1");
  // An empty list field splits into one empty entry, not into an empty vector.
  EXPECT_EQ(p.ExtCoverCodes, std::vector<BStr>{u""});
  EXPECT_EQ(p.DriverNames, std::vector<BStr>{u""});
  // Field 90 still yields two IC numbers while field 74 yields one empty name: each list is split
  // on its own, and the lists are not cut to a common length.
  EXPECT_EQ(p.DriverICNos, (std::vector<BStr>{u"800101015555", u"810202025555"}));
  EXPECT_EQ(p.DriverOccupations, std::vector<BStr>{u""});
  EXPECT_EQ(p.MaritalStatus, u"");
  EXPECT_EQ(p.SteeringLock, u"without Gear or Steering Lock");
  EXPECT_EQ(p.Safety, u"NIL");
  EXPECT_EQ(p.AntiTheft, u"NIL");
  EXPECT_EQ(p.State, u"");
}

TEST_F(ModEnquiryTest, AShortRecordRaisesAtTheFirstMissingField) {
  ClearPolicyData(Shared());
  auto record = DistinctRecord();
  // Dropping only field 128 makes the parse raise VB error 9 (subscript out of range) when it
  // reaches that field.
  record.resize(128);
  EXPECT_EQ(pelmar::test::ErrorOf([&] { ParsePolicyRecord(Shared(), record, true); }), VbErrorHr(9));
  // The parse does not roll back, so the fields read before the missing one stay, including the
  // history base's VehicleNo from field 24.
  EXPECT_EQ(Shared().PolicyHistoryBase.VehicleNo, u"F24");  // filled before the missing field
}

TEST_F(ModEnquiryTest, SubmissionScreenByRole) {
  // The browse pairs menu keys with MNU42 and MNU43; each user's role decides which menus map to
  // it.
  server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1142", u"MNU42"}, {u"1143", u"MNU43"}}));
  const BStr sql = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
  auto answer = [&](const BStr& statement, const BStr& value) { server.Answer(sql, statement, value); };
  // The role row's first field is "ADMIN" and its second "x", which ReadSqlField reads as columns
  // 0 and 1.
  answer(SelectRoleOfUser(u"admin01"), u"ADMIN\uFFFEx\uFFFBOTHER");
  answer(SelectMenuOfRole(u"ADMIN", u"MNU43"), u"MNU43");
  answer(SelectMenuOfRole(u"ADMIN", u"MNU42"), u"MNU42");
  answer(SelectScreenOfMenu(u"MNU43"), u"SCR43");
  answer(SelectLinkOfScreen(u"SCR43"), u"CNReplen.htm");
  answer(SelectRoleOfUser(u"clerk01"), u"CLERK");
  answer(SelectMenuOfRole(u"CLERK", u"MNU42"), u"MNU42");
  answer(SelectScreenOfMenu(u"MNU42"), u"SCR42");
  answer(SelectLinkOfScreen(u"SCR42"), u"CNSubmUp.htm");
  // The apostrophe is doubled in the statement, so this answer is keyed on 'o''brien'.
  answer(SelectRoleOfUser(u"o'brien"), u"AGENT");

  struct Case {
    const char16_t* user;
    const char16_t* link;
    bool asks1142;
  } cases[] = {{u"admin01", u"CNReplen.htm", false}, {u"clerk01", u"CNSubmUp.htm", true},
               {u"o'brien", u"CNSubmit.htm", true}, {u"nobody", u"CNSubmit.htm", true}};
  // The admin maps MNU43 and gets CNReplen.htm without MNU42 being queried; the clerk lacks MNU43,
  // so MNU42 is queried and gives CNSubmUp.htm; an unmapped role or an unknown user falls to
  // CNSubmit.htm.
  for (const auto& c : cases) {
    server.calls.clear();
    EXPECT_EQ(GetSubmissionScreenLink(state, c.user), c.link) << ToUtf8(c.user);
    bool asked = false;
    // MNU42 counts as asked when any call text holds it in single quotes, as a role-mapping
    // statement would.
    for (const auto& call : server.calls) asked = asked || call.find(u"'MNU42'") != BStr::npos;
    EXPECT_EQ(asked, c.asks1142) << ToUtf8(c.user);
  }
  EXPECT_EQ(SelectRoleOfUser(u"o'brien"), u"SELECT RoleKey FROM [USER] WHERE UserId = 'o''brien'");
  EXPECT_EQ(SelectMenuOfRole(u"ADMIN", u"MNU43"),
            u"SELECT MenuKey FROM RoleMapping WHERE RoleKey = 'ADMIN' AND MenuKey = 'MNU43'");
  // A column beyond the row raises; a refused statement reads empty.
  EXPECT_EQ(pelmar::test::ErrorOf([&] { ReadSqlField(SelectRoleOfUser(u"admin01"), 2); }), VbErrorHr(9));
  EXPECT_EQ(ReadSqlField(SelectRoleOfUser(u"admin01"), 1), u"x");
  // "SELECT 1" has no scripted answer here.
  EXPECT_EQ(ReadSqlField(u"SELECT 1", 0), u"");
}

TEST_F(ModEnquiryTest, CoverTabLabels) {
  server.Answer(u"Cavrel.Find.FindMotorClass", u"0", Records({{u"PC1", u"PRIVATE CAR"}}));
  // Class CV1 appears only in the list answered for argument "2".
  server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV1", u"GOODS VEHICLE"}}));
  server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC1", u"MOTORCYCLE"}}));
  auto& pe = Shared().PolicyEnquiry;
  pe.ClassUseList = {u"U1\uFFFEPRIVATE USE"};
  pe.ScopeOfCoverList = {u"01\uFFFECOMPREHENSIVE"};
  fe.Show(u"POLCover.htm");
  fe.Settle();
  auto label = [&](BStrView id) { return Doc()->GetElementById(id)->InnerText(); };

  ClearPolicyData(Shared());
  auto record = DistinctRecord();
  // Field 7 "C" gives a COMPANY account and the business registration label; the date in field 29,
  // 01/03/2024, is shown as 01-Mar-2024.
  record[7] = u"C";
  record[28] = u"CV1";
  record[107] = u"U1";
  record[18] = u"01";
  record[29] = u"01/03/2024";
  ParsePolicyRecord(Shared(), record, true);
  server.calls.clear();
  ShowPolicyCover(Shared(), state, Doc());
  EXPECT_EQ(label(u"lblAccount"), u"COMPANY");
  EXPECT_EQ(label(u"lblIdentityNo"), u"Bus. Regn No: ");
  EXPECT_EQ(label(u"lblOldIC"), u"F17");
  // Without ReadByCoverNote, the document label reads Cover Note No and shows field 26.
  EXPECT_EQ(label(u"lblDocLabel3"), u"Cover Note No:");
  EXPECT_EQ(label(u"lblDocNo"), u"F26");
  EXPECT_EQ(label(u"lblEffDate"), u"01-Mar-2024");
  EXPECT_EQ(label(u"lblCoverType"), u"COMMERCIAL");
  EXPECT_EQ(label(u"lblClass"), u"GOODS VEHICLE");
  EXPECT_EQ(label(u"lblUse"), u"PRIVATE USE");
  EXPECT_EQ(label(u"lblSOC"), u"COMPREHENSIVE");
  EXPECT_EQ(label(u"lblState"), u"SELANGOR");
  EXPECT_EQ(label(u"lblGSTReg"), u"Yes");
  // The motorcycle list is not asked once a list has matched.
  for (const auto& call : server.calls) EXPECT_NE(call, u"Cavrel.Find.FindMotorClass|1");

  // A read by cover-note number shows the policy number; an account type outside "P", "C" and ""
  // leaves the account labels as they were.
  pe.ReadByCoverNote = true;
  // Once ReadByCoverNote is set, EnquiryPolicyNo supplies the number shown.
  Shared().EnquiryPolicyNo = u"POL-77";
  record[7] = u"X";
  ParsePolicyRecord(Shared(), record, false);
  ShowPolicyCover(Shared(), state, Doc());
  EXPECT_EQ(label(u"lblDocLabel3"), u"Policy No:");
  EXPECT_EQ(label(u"lblDocNo"), u"POL-77");
  EXPECT_EQ(label(u"lblAccount"), u"COMPANY");
}

TEST_F(ModEnquiryTest, OptionsResultAreaAndStatusTexts) {
  auto select = ById(u"selSearch");
  // Option values are the indexes as text, "0" and "1", and the texts are the given strings; a
  // null select returns false.
  EXPECT_TRUE(FillOptions(select, {u"A", u"B"}, true));
  ASSERT_EQ(select->Options().size(), 2u);
  EXPECT_EQ(select->Options()[0]->Value(), u"0");
  EXPECT_EQ(select->Options()[1]->Text(), u"B");
  EXPECT_FALSE(FillOptions(nullptr, {u"A"}, true));

  HideSearchResult(Doc());
  EXPECT_EQ(ById(u"divEnquiry")->GetStyle().Display(), u"none");
  // The label is hidden through visibility "Hidden", with a capital H, while the div is hidden
  // through display "none".
  EXPECT_EQ(ById(u"lblSearchResult")->GetStyle().Visibility(), u"Hidden");

  ShowUnknownError();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Enquiry");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | ui::MB_ICONSTOP);

  const std::pair<const char16_t*, const char16_t*> statuses[] = {
      {u"C", u"Cancelled"}, {u"M", u"Missing"}, {u"I", u"Issued"}, {u"U", u"Unused"}, {u"i", u""}, {u"X", u""}};
  for (const auto& [code, text] : statuses) EXPECT_EQ(modStdUI::GetCNStatusText(code), text);
}

}  // namespace
}  // namespace pelmar::enquiry::test
