// The Cover tab's save on its page file: the insured's rules as a table (years of driving to
// 1 January, free trade zone and service tax, a company's gender and marital status), the address
// joined, the reference tables by what changed, an open cover's period, the scope of cover, selects
// showing no option, and the client the client write sends.
#include <gtest/gtest.h>

#include "pages/amendment/admin_write.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/entry/tab_ids.h"
#include "pages/toolkit/address_boxes.h"
#include "platform/automation/error.h"

namespace pelmar::amendment::test {
namespace {

constexpr char16_t kFindNCD[] = u"Cavrel.Find.FindNCD";
constexpr char16_t kScope[] = u"Cavrel.Find.GetScopeOfCover";
constexpr char16_t kCatalogue[] = u"Cavrel.Find.FindExtendedCoverDetails";

class SaveCoverTabTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    fe.AddPageFamily(u"amendment");
    Reset();
    server.Answer(kFindNCD, u"PC1", Records({{u"0", u"0"}, {u"1", u"25"}}));
    server.Answer(kFindNCD, u"PC2", Records({{u"0", u"0"}, {u"1", u"30"}}));
    server.Answer(kScope, u"ND", u"", 0);
    server.Answer(kScope, u"TP", u"", 1);
    for (const char16_t* key : {u"PC1\uFFFBND", u"PC1\uFFFBTP", u"PC2\uFFFBND"})
      server.Answer(kCatalogue, key, Records({{u"WS", u"WINDSCREEN"}}));
    Prepare();
  }
  // The entry as a read leaves it, shown on the Cover page.
  void Prepare() {
    Reset();
    r.TransactionType = u"R";
    r.CNStatus = u"R";
    r.ClassType = u"PRIVATE";
    r.ClassCode = u"PC1";
    r.MotorCoverCode = u"ND";
    r.ScopeOfCover = 0;
    r.VehicleNumber = u"WXY1234";
    r.NCDYear = u"1";
    r.NCDPercentage = u"25";
    r.NCDAmount = u"100.00";
    r.ExtendedCovers.ExtCode = {u"WS"};
    r.ServiceTaxPercentage = u"9";
    r.LicenseDate = u"01-Jan-2000";
    s.PrivateClassList = {Records({{u"PC1", u"PRIVATE CAR", u"11", u"01"}}),
                          Records({{u"PC2", u"PRIVATE HIRE", u"12", u"02"}})};
    s.NCDTableStale = s.ExtCoverTableStale = true;
    fe.Show(u"CNAACov.htm");
    Options(u"cboCNStatus", {u"R", u"I"});
    Options(u"cboTransactionType", {u"N", u"R", u"T"});
    Options(u"cboClassCode", {u"PC1", u"PC2"});
    Options(u"cboMotorCoverCode", {u"ND", u"TP"});
    El(u"cboCNStatus")->SetValue(u"R");
    El(u"cboTransactionType")->SetValue(u"R");
    El(u"cboClassCode")->SetValue(u"PC1");
    El(u"cboMotorCoverCode")->SetValue(u"ND");
    El(u"optPrivateCover")->SetChecked(true);
    El(u"optPersonalType")->SetChecked(true);
    El(u"cboGender")->SetValue(u"F");
    El(u"cboMaritalStat")->SetValue(u"M");
    El(u"txtVehicleNumber")->SetValue(u"wxy1234");
  }
  void Options(BStrView id, std::initializer_list<const char16_t*> values) {
    BStr html;
    for (const char16_t* v : values) html += BStr(u"<option value=") + v + u">" + v + u" TEXT</option>";
    El(id)->SetInnerHTML(html);
  }
  dom::ElementPtr El(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  void Save() { modCNAmendAdm::SavePageState(cx, covernote::kTabCover, fe.MainDocument()); }
  std::size_t Calls(BStrView appId) const {
    std::size_t n = 0;
    for (const BStr& call : server.calls) n += call.starts_with(BStr(appId) + u"|");
    return n;
  }
};

// The insured's rules: a new note's licence date as typed, another type's years of driving to
// 1 January of the server's year; a company's gender, marital status and service tax by FTZ.
TEST_F(SaveCoverTabTest, InsuredTypeLicenceAndServiceTax) {
  struct Case {
    const char16_t* type;
    const char16_t* licence;
    bool company;
    bool ftz;
    const char16_t* licenseDate;
    const char16_t* ftzHeld;
    const char16_t* serviceTax;
    const char16_t* gender;
    const char16_t* marital;
  };
  const Case cases[] = {
      {u"N", u"12-Jan-2001", false, false, u"12-Jan-2001", u"0", u"9", u"F", u"M"},
      {u"R", u"5", false, true, u"01-Jan-2019", u"0", u"9", u"F", u"M"},
      {u"R", u"", true, true, u"01-Jan-2000", u"1", u"0", u"", u"3"},
      {u"T", u"30", true, false, u"01-Jan-1994", u"0", u"6.00", u"", u"3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.licence));
    r.LicenseDate = u"01-Jan-2000";
    r.ServiceTaxPercentage = u"9";
    El(u"cboTransactionType")->SetValue(c.type);
    El(u"txtLicenseDate")->SetValue(c.licence);
    El(c.company ? u"optCompanyType" : u"optPersonalType")->SetChecked(true);
    El(c.ftz ? u"optFTZYes" : u"optFTZNo")->SetChecked(true);
    Save();
    EXPECT_EQ(r.TransactionType, c.type);
    EXPECT_EQ(r.InsuredType, c.company ? u"C" : u"P");
    EXPECT_EQ(r.LicenseDate, c.licenseDate);
    EXPECT_EQ(r.FTZ, c.ftzHeld);
    EXPECT_EQ(r.ServiceTaxPercentage, c.serviceTax);
    EXPECT_EQ(r.Gender, c.gender);
    EXPECT_EQ(r.MaritalStat, c.marital);
  }
}

// Years of driving that are no number stop the save with the error; the fields before it are taken.
TEST_F(SaveCoverTabTest, YearsOfDrivingThatAreNoNumberRaise) {
  El(u"txtLicenseDate")->SetValue(u"five");
  El(u"txtName")->SetValue(u"TAN AH KOW");
  try {
    Save();
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_EQ(r.Name, u"TAN AH KOW");
  EXPECT_EQ(r.LicenseDate, u"01-Jan-2000");
}

// The address lines trimmed, in upper case, the empty ones left out; telephone numbers without "-";
// the client write takes the insured's fields and the read's field 13, and keeps its own others.
TEST_F(SaveCoverTabTest, AddressTelephonesAndTheClientWrite) {
  s.ClientRead[AmendmentClient::Field13] = u"KEPT-13";
  s.ClientWrite[AmendmentClient::InsuredType] = u"P";
  s.ClientWrite[AmendmentClient::EmpName] = u"EMPLOYER AS READ";
  El(u"txtName")->SetValue(u"Tan Ah Kow");
  El(u"txtAddress")->SetValue(u"  12 jalan satu  ");
  El(u"txtAddress2")->SetValue(u"");
  El(u"txtAddress3")->SetValue(u"taman baru");
  El(u"txtAddress4")->SetValue(u"  ");
  El(u"txtTown")->SetValue(u"kuala lumpur");
  El(u"txtHouseTel")->SetValue(u"03-1234-5678");
  El(u"txtMobileTel")->SetValue(u"012-3456789");
  El(u"txtNRIC")->SetValue(u"800101-14-5555");
  El(u"txtClientCode")->SetValue(u"c0001");
  El(u"txtEmpName")->SetValue(u"acme");
  Save();
  EXPECT_EQ(r.Name, u"Tan Ah Kow");
  EXPECT_EQ(r.Address, u"12 JALAN SATU\r\nTAMAN BARU");
  EXPECT_EQ(r.Town, u"KUALA LUMPUR");
  EXPECT_EQ(r.HouseTel, u"0312345678");
  EXPECT_EQ(r.MobileTel, u"0123456789");
  EXPECT_EQ(r.ClientCode, u"C0001");
  EXPECT_EQ(r.EmpName, u"ACME");
  EXPECT_TRUE(s.HasNewNRIC);
  using F = AmendmentClient;
  const AmendmentClient& w = s.ClientWrite;
  EXPECT_EQ(w[F::ClientCode], u"C0001");
  EXPECT_EQ(w[F::Name], u"Tan Ah Kow");
  EXPECT_EQ(w[F::Address], u"12 JALAN SATU\r\nTAMAN BARU");
  EXPECT_EQ(w[F::HouseTel], u"0312345678");
  EXPECT_EQ(w[F::NRIC], u"800101-14-5555");
  EXPECT_EQ(w[F::Gender], u"F");
  EXPECT_EQ(w[F::MaritalStat], u"M");
  EXPECT_EQ(w[F::Field13], u"KEPT-13");
  EXPECT_EQ(w[F::InsuredType], u"P");
  EXPECT_EQ(w[F::EmpName], u"EMPLOYER AS READ");

  // The boxes show the address written, its skipped line closed up.
  EXPECT_EQ(El(u"txtAddress")->Value(), u"12 JALAN SATU");
  EXPECT_EQ(El(u"txtAddress2")->Value(), u"TAMAN BARU");
  EXPECT_EQ(El(u"txtAddress3")->Value(), u"");

  // Four empty lines give no address; "-" is no new identity number.
  for (auto id : kAddressBoxIds) El(id)->SetValue(u"");
  El(u"txtNRIC")->SetValue(u" - ");
  Save();
  EXPECT_EQ(r.Address, u"");
  EXPECT_FALSE(s.HasNewNRIC);
}

// An address of more lines than the tab has boxes, shown as the restore shows it (the fifth line in
// the fourth box), with a blank line and blanks around a line: every save writes each line that
// holds text, in order, trimmed, in upper case, so the address check reads the lines written, which
// pass; a box changed gives its own line, the others their stored ones.
TEST_F(SaveCoverTabTest, AnAddressOfFiveLinesKeepsEveryLine) {
  const BStr address = u"No. 12, Jalan Mawar 3\r\nTaman Bunga Raya\r\n  Seksyen 7 \r\nOff Jalan Tun Razak\r\nKUALA LUMPUR";
  const BStr written = u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  r.Address = address;
  const BStr shown[] = {u"No. 12, Jalan Mawar 3", u"Taman Bunga Raya", u"  Seksyen 7 ",
                        u"Off Jalan Tun Razak KUALA LUMPUR"};
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) El(kAddressBoxIds[i])->SetValue(shown[i]);
  El(u"txtName")->SetValue(u"TAN AH KOW BIN ABU");
  for (int save = 0; save < 2; ++save) {
    Save();
    EXPECT_EQ(r.Name, u"TAN AH KOW BIN ABU");
    EXPECT_EQ(r.Address, written);
    EXPECT_FALSE(toolkit::EntryAddressFault(r.Address).has_value());
  }
  El(u"txtAddress2")->SetValue(u" taman bunga ");
  Save();
  EXPECT_EQ(r.Address, u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR");
}

// A note stored with a blank middle line, its boxes read-only on the tab: the save leaves the blank
// line out, so the address check passes and the note can be amended.
TEST_F(SaveCoverTabTest, ABlankStoredLineIsNoLine) {
  r.Address = u"NO. 12, JALAN MAWAR 3\r\n\r\nPETALING JAYA";
  const BStr shown[] = {u"NO. 12, JALAN MAWAR 3", u"", u"PETALING JAYA", u""};
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) El(kAddressBoxIds[i])->SetValue(shown[i]);
  Save();
  EXPECT_EQ(r.Address, u"NO. 12, JALAN MAWAR 3\r\nPETALING JAYA");
  EXPECT_FALSE(toolkit::EntryAddressFault(r.Address).has_value());
}

// The NCD table and the extended-cover catalogue are read again at every save; a change of class
// (code or type) empties the chosen covers and the NCD choice, a change of cover only the covers.
TEST_F(SaveCoverTabTest, ReferenceTablesByWhatChanged) {
  struct Case {
    const char* name;
    const char16_t* classCode;
    const char16_t* classOption;
    const char16_t* cover;
    bool coversEmptied;
    bool ncdZeroed;
    const char16_t* classType;
  };
  const Case cases[] = {
      {"nothing", u"PC1", u"optPrivateCover", u"ND", false, false, u"PRIVATE"},
      {"cover", u"PC1", u"optPrivateCover", u"TP", true, false, u"PRIVATE"},
      {"class code", u"PC2", u"optPrivateCover", u"ND", true, true, u"PRIVATE"},
      {"class type", u"PC1", u"optCommercialCover", u"ND", true, true, u"COMMERCIAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    server.calls.clear();
    El(u"cboClassCode")->SetValue(c.classCode);
    El(c.classOption)->SetChecked(true);
    El(u"cboMotorCoverCode")->SetValue(c.cover);
    Save();
    EXPECT_EQ(Calls(kFindNCD), 1u);
    EXPECT_EQ(Calls(kCatalogue), 1u);
    EXPECT_FALSE(s.NCDTableStale);
    EXPECT_FALSE(s.ExtCoverTableStale);
    EXPECT_EQ(s.NCDTable.size(), 2u);
    EXPECT_EQ(r.ExtendedCovers.ExtCode, c.coversEmptied ? TextList{BStr()} : TextList{u"WS"});
    EXPECT_EQ(r.NCDYear, c.ncdZeroed ? u"0" : u"1");
    EXPECT_EQ(r.NCDPercentage, c.ncdZeroed ? u"0" : u"25");
    EXPECT_EQ(r.NCDAmount, c.ncdZeroed ? u"0" : u"100.00");
    EXPECT_EQ(r.ClassCode, c.classCode);
    EXPECT_EQ(r.MotorCoverCode, c.cover);
    EXPECT_EQ(r.ClassType, c.classType);
    EXPECT_EQ(r.ScopeOfCover, BStr(c.cover) == u"TP" ? 1 : 0);
  }
}

// The PIAM codes of the class chosen come from the class list of its type.
TEST_F(SaveCoverTabTest, PIAMCodesOfTheClass) {
  El(u"cboClassCode")->SetValue(u"PC2");
  Save();
  EXPECT_EQ(r.PIAMClassCode, u"12");
  EXPECT_EQ(r.PIAMUseCode, u"02");
}

// A failed NCD call leaves a table without rows: the NCD lists filled from it come out empty.
TEST_F(SaveCoverTabTest, AFailedNCDCallLeavesNoRows) {
  server.answers.erase(BStr(kFindNCD) + u"|PC1");
  Save();
  EXPECT_TRUE(s.NCDTable.empty());
  EXPECT_FALSE(s.NCDTableStale);
  fe.Show(u"CNAAPrm.htm");
  s.CurrentPage = covernote::kTabPremium;
  EXPECT_NO_THROW(modCNAmendAdm::RestorePremiumTab(cx, fe.MainDocument()));
  EXPECT_EQ(El(u"cboNCDYear")->Options().size(), 0u);
}

// Only 0 or 1 is a scope; any other number is reported and the scope held is kept.
TEST_F(SaveCoverTabTest, ScopeOfCoverTakesOnlyZeroOrOne) {
  struct Case {
    std::int32_t answer;
    std::int32_t held;
    std::int32_t scope;
    bool reported;
  };
  const Case cases[] = {{0, 1, 0, false}, {1, 0, 1, false}, {97, 1, 1, true}, {2, 0, 0, true}, {-1, 1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    server.Answer(kScope, u"ND", u"", c.answer);
    r.ScopeOfCover = c.held;
    ui->ClearTranscript();
    Save();
    EXPECT_EQ(r.ScopeOfCover, c.scope);
    EXPECT_EQ(ui->Transcript().size(), c.reported ? 1u : 0u);
  }
}

// A period is not taken from the page for an open cover (the vehicle or trailer number held is
// parameter 1031's, in any case; with that parameter empty, an empty trailer number counts too).
TEST_F(SaveCoverTabTest, AnOpenCoversPeriodIsNotTaken) {
  struct Case {
    const char16_t* openCover;
    const char16_t* vehicle;
    const char16_t* trailer;
    bool taken;
  };
  const Case cases[] = {{u"New", u"WXY1234", u"", true},
                        {u"New", u"NEW", u"", false},
                        {u"New", u"WXY1234", u"new", false},
                        {u"", u"WXY1234", u"", false},
                        {u"", u"WXY1234", u"TR1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.vehicle) + "/" + ToUtf8(c.trailer) + "/" + ToUtf8(c.openCover));
    s.OpenCoverVehicleNumber = c.openCover;
    r.VehicleNumber = c.vehicle;
    r.TrailerNumber = c.trailer;
    r.EffectiveDate = u"01-Jun-2024";
    r.ExpiryDate = u"31-May-2025";
    El(u"txtEffectiveDate")->SetValue(u"02-Jun-2024");
    El(u"txtExpiryDate")->SetValue(u"01-Jun-2025");
    El(u"txtTrailerNumber")->SetValue(c.trailer);
    Save();
    EXPECT_EQ(r.EffectiveDate, c.taken ? u"02-Jun-2024" : u"01-Jun-2024");
    EXPECT_EQ(r.ExpiryDate, c.taken ? u"01-Jun-2025" : u"31-May-2025");
    EXPECT_EQ(r.VehicleNumber, u"WXY1234");
  }
}

// A select showing no option keeps the code held (and is no change of class); an empty option
// chosen empties the code and keeps the text held.
TEST_F(SaveCoverTabTest, SelectsWithoutAChosenOption) {
  r.State = u"99";
  r.ClassUse = u"ZZ";
  r.InsOcc = u"07";
  r.InsOccText = u"PILOT";
  r.NatBiz = u"05";
  r.NatBizText = u"FISHING";
  for (auto id : {u"cboState", u"cboClassUse", u"cboClassCode", u"cboMotorCoverCode", u"cboVehGar", u"cboCNStatus",
                  u"cboTransactionType", u"cboInsOcc"})
    El(id)->SetSelectedIndex(-1);
  El(u"cboNatBiz")->SetValue(u"");
  Save();
  EXPECT_EQ(r.State, u"99");
  EXPECT_EQ(r.ClassUse, u"ZZ");
  EXPECT_EQ(r.ClassCode, u"PC1");
  EXPECT_EQ(r.MotorCoverCode, u"ND");
  EXPECT_EQ(r.VehGar, u"03");
  EXPECT_EQ(r.CNStatus, u"R");
  EXPECT_EQ(r.TransactionType, u"R");
  EXPECT_EQ(r.InsOcc, u"07");
  EXPECT_EQ(r.InsOccText, u"PILOT");
  EXPECT_EQ(r.NatBiz, u"");
  EXPECT_EQ(r.NatBizText, u"FISHING");
  EXPECT_EQ(r.NCDYear, u"1");
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u"WS"});
  // The NCD table is read again for the class held, not for the empty select.
  EXPECT_EQ(s.NCDTable, (std::vector<BStr>{JoinText({u"0", u"0"}, u"\uFFFE"), JoinText({u"1", u"25"}, u"\uFFFE")}));

  El(u"cboInsOcc")->SetValue(u"02");
  Save();
  EXPECT_EQ(r.InsOcc, u"02");
  EXPECT_EQ(r.InsOccText, u"TEACHER");
}

}  // namespace
}  // namespace pelmar::amendment::test
