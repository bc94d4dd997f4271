/*
 * Fills the print data of a commercial vehicle's proposal form from a proposal record and prints
 * it through the banded report. PrintCommercialProposal uses the snapshot record once a cover note
 * has been generated, and the live record otherwise. Before printing, it asks the server whether
 * to go on. It then fills a fresh ProposalFormPrintData through FillCommercialProposalForm and
 * prints through the form and data environment held in this thread's state. Tick boxes are set by
 * writing the mark into the print-data member that a code table points at. The server is told the
 * form was printed only when the print reports no failure and the record has a cover note number.
 */
#include "pages/proposal/commercial_form.h"

#include <span>
#include <string_view>

#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/report/data_environment.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::modProposal {

namespace {

using D = covernote::ProposalFormPrintData;
constexpr char16_t kTick[] = u"X";

// Pairs a code with a pointer to the print-data member whose box that code ticks.
struct TickOfCode {
  std::u16string_view code;
  BStr D::*tick;
};
constexpr TickOfCode kUseTicks[] = {
    {u"TT", &D::Q8TownTaxi},   {u"EB", &D::Q8ExpBus},    {u"SB", &D::Q8SchoolBus}, {u"HD", &D::Q8HireCarCh},
    {u"TU", &D::Q8OutTaxi},    {u"TB", &D::Q8TourBus},   {u"HC", &D::Q8HireCarHr}, {u"TL", &D::Q8Limo},
    {u"BK", &D::Q8FactoryBus}, {u"PT", &D::Q8OtherBus}};
// HC and HH both tick HireCarUse, and PV, PB and SB all tick BusUse, so several codes can share
// one box. A code not listed ticks nothing.
constexpr TickOfCode kClassTicks[] = {
    {u"GA", &D::APermitUse}, {u"GC", &D::CPermitUse}, {u"HC", &D::HireCarUse}, {u"HH", &D::HireCarUse},
    {u"CR", &D::CraneUse},   {u"PV", &D::BusUse},     {u"PB", &D::BusUse},     {u"SB", &D::BusUse},
    {u"PT", &D::TaxiUse}};

// Ticks only the first entry whose code equals the given code and then stops. Matching is exact,
// so callers strip spaces first, and for class codes they also upper-case.
void TickFirst(D& d, const BStr& code, std::span<const TickOfCode> table) {
  for (const TickOfCode& t : table)
    if (code == t.code) {
      d.*t.tick = kTick;
      return;
    }
}
// Returns the mark or an empty string, so a box that should stay unticked is written as blank
// text.
BStr TickIf(bool condition) { return condition ? kTick : u""; }
BStr AgeOf(const BStr& dateOfBirth) {
  // An empty date gives "NIL" instead of an age. For example, a driver whose date-of-birth entry
  // is missing, because that list is shorter than the names, reads "NIL".
  return dateOfBirth.empty() ? BStr(u"NIL") : toolkit::modStdUI::GetYearsSince(dateOfBirth);
}
// An index past the end yields an empty string, so parallel lists of unequal length never index
// out of range.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }
void ShowPlain(const BStr& text) { ui::MessageBox(ui::GetActiveWindow(), text, u"", ui::MB_OK); }

// The report and its data environment, kept while the deliverable is loaded.
struct CommercialFormState {
  covernote::ProposalFormReport form;
  report::DataEnvironment deProposalForm{u"deProposalForm"};
  bool printFailed = false;
};

}  // namespace

void FillCommercialProposalForm(ProposalComponent& cx, const ProposalRecord& r, D& d) {
  // Resets the data first, so ticks and second-driver columns from an earlier record cannot
  // survive into this one.
  d = D();
  d.AGENTNAME = cx.State.SessionAgentCode;
  d.COVERNOTENO = r.CoverNoteNo;
  d.PROPOSERNAME = r.InsuredName;
  d.ADDRESS = r.Address;
  d.POSTCODE = r.PostCode;
  d.OLDIC = r.OldIC;
  d.NEWIC = r.NRIC;
  d.NATIONALITY = r.Nationality;
  d.GENDER = r.Gender;
  d.AGE = AgeOf(r.DateOfBirth);
  d.DOB = r.DateOfBirth;
  d.OCCUPATION = r.Occupation;
  d.HOMETELNO = r.HouseTel;
  d.OFFTELNO = r.BusinessTel;
  d.HANDPHONE = r.MobileTel;
  d.EMAIL = r.Email;
  d.DRVLICENSENO = r.LicenceNo;
  d.DRVLICENSECLS = r.LicenceClass;
  d.MAKEMODEL = r.Model;
  d.SUMINSURED = r.TotalSumInsured;
  d.VEHNO = r.VehicleNo;
  d.VEHCARDNO = r.LogbookNo;
  d.CC = r.Capacity;
  // Finds the use's description by its code in the list the class-use browse returns for the class
  // code, split at the record separator.
  d.USEOFVEH = toolkit::modStdUI::GetDescriptionByCode(
      r.UseCode, toolkit::modStdFunc::Split(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)),
                                            toolkit::modStdFunc::RecordSeparator()));
  d.YRMANUFACT = r.YearOfMake;
  d.ENGNO = r.EngineNo;
  d.CHASSISNO = r.ChassisNo;
  d.EFFTIME = r.EffectiveTime;
  d.EFFDATE = r.EffectiveDate;
  d.EXPIRYDATE = r.ExpiryDate;
  // The first driver's columns are always written; the second driver's only when at least two
  // names exist. With one name, NAME2 stays blank and AGE2 stays empty rather than "NIL". With no
  // names, NAME1 is blank and AGE1 reads "NIL".
  for (std::size_t i = 0; i < 2; ++i) {
    if (i == 1 && r.DriverNames.size() < 2) break;
    BStr& name = i ? d.NAME2 : d.NAME1;
    name = At(r.DriverNames, i);
    (i ? d.NEWIC2 : d.NEWIC1) = At(r.DriverICNos, i);
    (i ? d.AGE2 : d.AGE1) = AgeOf(At(r.DriverDOBs, i));
    (i ? d.RELATION2 : d.RELATION1) = At(r.DriverRelationships, i);
    (i ? d.OCCUPATION2 : d.OCCUPATION1) = At(r.DriverOccupations, i);
  }
  d.TYPEOFGOODS = r.GoodsDescription;
  // Each yes/no pair gets the mark in exactly one of its two boxes.
  d.Q7AYes = TickIf(r.HRInd);
  d.Q7ANo = TickIf(!r.HRInd);
  d.Q7BYes = TickIf(r.CGInd);
  d.Q7BNo = TickIf(!r.CGInd);
  d.Q7CYes = TickIf(r.CPInd);
  d.Q7CNo = TickIf(!r.CPInd);
  // Spaces are removed before the exact match, so " TT" still ticks Q8TownTaxi.
  TickFirst(d, vb::Replace(r.UseCode, u" ", u""), kUseTicks);
  // A named-driver scope ticks CompCover; any other scope ticks TPCover.
  bool namedDriverCover = toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.ScopeOfCover);
  d.CompCover = TickIf(namedDriverCover);
  d.TPCover = TickIf(!namedDriverCover);
  TickFirst(d, vb::UCase(vb::Replace(r.ClassCode, u" ", u"")), kClassTicks);
  // Gender is compared upper-cased, so "m" ticks Male. Any value other than M or F leaves both
  // boxes blank.
  BStr gender = vb::UCase(r.Gender);
  d.Male = TickIf(gender == u"M");
  d.Female = TickIf(gender == u"F");
}

void PrintCommercialProposal(ProposalComponent& cx) {
  const ProposalState& s = cx.State;
  // After generation the snapshot taken when the proposal was read is printed, so later edits to
  // the live record do not reach the form.
  const ProposalRecord& r = s.CoverNoteGenerated ? s.SnapshotRecord : cx.Record;
  const BStr number = r.CoverNoteNo;
  // The server check and the reminder happen only before generation, and only for a record that
  // already has a cover note number.
  if (!s.CoverNoteGenerated && !number.empty()) {
    BStr answer;
    toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.CheckProposalPrinted", number, answer);
    // A non-empty answer that converts to false stops here silently. An empty answer, or one that
    // is true, goes on to the reminder and the print.
    if (!answer.empty() && !vb::CBool(Variant(answer))) return;
    ShowPlain(kAttachFormReminder);
  }
  // The form and data environment come from this thread's state instance and are reused across
  // prints.
  CommercialFormState& print = ThreadState<CommercialFormState>::Current();
  covernote::ProposalFormPrintData data;
  FillCommercialProposalForm(cx, r, data);
  // Cleared before each print so that a failure left over from an earlier print is not read as
  // this one's.
  print.printFailed = false;
  print.form.PrintPFormEx(data, print.printFailed, print.deProposalForm);
  if (print.printFailed) {
    ShowPlain(kFormPrintError);
    return;
  }
  // Only a record with a cover note number is marked printed on the server, and the reply is not
  // read.
  if (!number.empty()) {
    BStr ignored;
    toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted", number, ignored);
  }
  ShowPlain(kFormPrinted);
}

}  // namespace pelmar::proposal::modProposal
