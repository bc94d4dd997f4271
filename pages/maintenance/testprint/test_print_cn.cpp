/*
 * Builds two fixed sample prints and sends them through the real report procedures: a cover note
 * and an ISM NCD confirmation slip. Both are exposed as late-bound commands of an automation
 * class. Each command fetches the calling thread's module state, fills that state's record in
 * place, and then calls the report. The cover-note report object is created on the first
 * cover-note command and reused after that. The dates in the cover-note sample come from the
 * server's current date on every fill, so two prints differ only in their date and time columns.
 */
#include "pages/maintenance/testprint/test_print_cn.h"

#include "pages/covernote/print/covernote_report.h"
#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::maintenance {

// testprint_cn's own frmCoverNotePA.
class CoverNoteSampleReport : public covernote::CoverNoteReport {
 public:
  // The layout is fixed to PersonalAgreed, which the tests show printing as the report
  // "frmCoverNotePA".
  CoverNoteSampleReport() : covernote::CoverNoteReport(covernote::CoverNoteLayout::PersonalAgreed) {}
};

TestPrintModule::TestPrintModule() = default;
TestPrintModule::~TestPrintModule() = default;

// Satisfies the print entry view by handing back the toolkit's cached user ID, so this module
// makes no call of its own.
BStr TestPrintModule::UserId() const { return toolkit::modStdUI::GetCachedUserID(); }

// Each thread gets one module, so its toolkit state and system parameters are read once per thread
// until the thread state is reset.
TestPrintModule& CurrentTestPrintModule() { return ThreadState<TestPrintModule>::Current(); }

namespace {

// Today's date from a fresh call for the server's date and time.
double ServerToday() {
  // Each call asks the server again for its date and time.
  const double now = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  // Rebuilding the date from year, month and day drops the time of day, so a server time of
  // 14-Dec-2026 15:30 becomes 14-Dec-2026 at midnight.
  return vb::DateSerial(vb::Year(now), vb::Month(now), vb::Day(now));
}

// For example, 14-Dec-2026.
BStr DateText(double date) { return vb::Format(Variant::Date(date), u"dd-MMM-yyyy"); }

}  // namespace

void FillCoverNoteSample(covernote::CoverNotePrintRecord& r) {
  using print_resources::InsurerText;
  // The record is reset first so that no field from an earlier fill or print carries into this
  // sample.
  r = covernote::CoverNotePrintRecord();
  r.Address = u"MENARA CONTOH, TINGKAT 9\r\nJALAN CONTOH 9, 99999\r\nBANDAR CONTOH, NEGERI CONTOH";
  r.Postal = u"99999";
  r.NamedDrivers = u"POLICYHOLDER NAME\r\nDRIVER NAME ONE\r\nDRIVER NAME TWO\r\nDRIVER NAME THREE";
  r.CoverNoteNo = u"T-9999999";
  r.HPOwner = InsurerText(u"TestPrintFinanceCompany");
  r.InsuredName = InsurerText(u"TestPrintInsurerName");
  r.VehicleNo = u"VEH9999";
  r.TrailerNo = u"TRL9999";
  r.MakeModel = u"SAMPLE MAKE / CARGO LORRY";
  r.IssueDate = DateText(ServerToday());
  const double effective = ServerToday();
  r.EffectiveDate = DateText(effective);
  // The effective time is derived from the effective date and formatted with the cover-note time
  // format, so it changes along with the date.
  r.EffectiveTime = vb::Format(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(Variant::Date(effective))),
                               toolkit::modStdFunc::kCoverNoteTimeFormat);
  // The expiry is one year on, less a day: an effective date of 14-Dec-2026 gives an expiry of
  // 13-Dec-2027.
  r.ExpiryDate = DateText(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(effective)));
  r.EngineNo = u"ENG-999999";
  r.ChassisNo = u"CHS-99999999999999";
  r.TrailerChassisNo = u"TRC-99999999999999";
  r.Capacity = u"1.00";
  r.UOMCode = u"TON";
  r.YearMade = ToText(static_cast<long long>(vb::Year(ServerToday())));
  r.LogbookNo = u"LB99999999";
  r.ClassCode = u"PC";
  r.ClassUseCode = u"GA";
  r.ClassDescription = u"COMMERCIAL VEHICLE";
  r.SumInsured = u"99,999.00";
  r.TrailerSumInsured = u"9,999.00";
  r.Excess = u"999.00";
  r.Premium = u"9,999.99";
  r.StampDuty = u"10.00";
  r.OTCAmount = u"10,009.99";
  r.ServiceTax = u"0.00";
  r.NCDAmount = u"0.00";
  r.InsuredType = u"P";
  r.NewIC = u"999999-99-9999";
  r.OldIC = u"A9999999";
  r.DateOfBirth = u"01 January 1970";
  r.Email = InsurerText(u"TestPrintEmail");
  r.PhoneNo = InsurerText(u"TestPrintTelephone");
  r.HandPhone = u"9999999999";
  r.GSTRate = u"(6%)";
  r.GSTAmount = u"599.99";
  r.ScopeDescription = u"Comprehensive";
  r.AgentCode = u"AG999999";
  r.AgentName = InsurerText(u"TestPrintInsurerName");
  r.PrintFlag = u"Y";
  // Each list holds one empty entry, which is the same form a read with no extended covers
  // produces.
  r.ExtCoverCodes = {BStr()};
  r.ExtCoverAmounts = {BStr()};
}

void FillISMSample(BStr& coverNoteNo, ISMSlipValues& v) {
  coverNoteNo = u"T-999999";
  // The slip values are reset so that nothing from an earlier ISM print remains.
  v = ISMSlipValues();
  v.ConfirmationType = u"ISM NCD Confirmation";
  v.ApprovalCode = u"999999999999A999";
  v.PolicyExpiryDate = u"31/12/2026";
  v.CurrentNCDPct = u"25.00";
  v.CurrentNCDEffDate = u"01/01/2026";
  v.NextNCDPct = u"30.00";
  v.NextNCDEffDate = u"01/01/2027";
  v.Insurer = print_resources::InsurerText(u"TestPrintOtherInsurer");
  v.PolicyNo = u"99999999";
  v.VehicleClass = u"02";
  v.VehicleRegNo = u"0000";
  v.NewVehicleRegNo = u"ABC999";
  v.IDNo1 = u"999999999999";
  v.InsuredName = u"TEST";
}

bool TestPrintCNClass::Supports(const Guid& iid) const {
  return iid == IID__TestPrintCNClass || AutomationObject::Supports(iid);
}

ClassInfo TestPrintCNClass::Class() {
  ClassInfo info;
  info.clsid = CLSID_TestPrintCNClass;
  info.progId = BStr(kTestPrintProgId);
  // The versioned ProgID is the plain ProgID with ".1" appended.
  info.versionedProgId = BStr(kTestPrintProgId) + u".1";
  info.description = u"TestPrintCNClass";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID__TestPrintCNClass};
  // Each creation makes a new instance, but all instances share the thread's module state.
  info.create = [] { return std::make_shared<TestPrintCNClass>(); };
  return info;
}

const MemberTable* TestPrintCNClass::Members() const {
  using C = TestPrintCNClass;
  // The table is built once and shared by every instance. Its dispatch IDs run consecutively from
  // kTestPrintFirstDispId. Both entries ignore their arguments and return an empty Variant.
  static const MemberTable table{
      MemberTable::Method<C>(u"TestPrintCNoteCmd", kTestPrintFirstDispId,
                             [](C& c, Arguments&) {
                               c.TestPrintCNoteCmd();
                               return Variant();
                             }),
      MemberTable::Method<C>(u"TestPrintISMCmd", kTestPrintFirstDispId + 1,
                             [](C& c, Arguments&) {
                               c.TestPrintISMCmd();
                               return Variant();
                             }),
  };
  return &table;
}

void TestPrintCNClass::TestPrintCNoteCmd() {
  TestPrintModule& module = CurrentTestPrintModule();
  FillCoverNoteSample(module.coverNote.record);
  // The report is created only on the first call; later calls reuse it along with the state it
  // holds.
  if (!module.coverNoteReport) module.coverNoteReport = std::make_unique<CoverNoteSampleReport>();
  module.coverNoteReport->PrintCoverNoteEx(module.coverNote);
}

void TestPrintCNClass::TestPrintISMCmd() {
  TestPrintModule& module = CurrentTestPrintModule();
  // The number and the values are written straight into the slip module that the report procedure
  // reads.
  FillISMSample(module.slip.coverNoteNo, module.slip.ism);
  PrintISMSlipEx(module.slip);
}

}  // namespace pelmar::maintenance
