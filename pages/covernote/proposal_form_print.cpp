/*
 * Fills the proposal-form print data from the entry record and prints it through
 * ProposalFormReport. PrintProposalForm asks the server whether the note's proposal may print and
 * shows the attach reminder. It then fills the data with FillProposalFormPrintData, prints, and
 * only on success marks the proposal printed and shows the printed message. The fill copies text
 * fields as they stand and turns dates of birth into ages. Tick boxes are set to "X" from ordered
 * code tables, where the first matching code wins. The first named driver is always read, so empty
 * driver lists raise error 9.
 */
#include "pages/covernote/proposal_form_print.h"

#include <span>
#include <string_view>

#include "pages/covernote/print/proposal_form_report.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/data_environment.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

constexpr char16_t kCheckProposalPrinted[] = u"UlvoGIUWR.CoverNote.CheckProposalPrinted";
constexpr char16_t kUpdateProposalPrinted[] = u"UlvoGIUWR.CoverNote.UpdateProposalPrinted";
constexpr char16_t kSource[] = u"modCoverNote";
constexpr char16_t kTick[] = u"X";
constexpr char16_t kNoAge[] = u"NIL";

// A code and the tick it sets; a table is tried in order and sets at most one tick.
struct TickOfCode {
  std::u16string_view code;
  // A pointer to a member of the print data, so one table can drive TickFirst for any tick field.
  BStr ProposalFormPrintData::*tick;
};
using D = ProposalFormPrintData;

// The kind of vehicle of question 8, by class use.
constexpr TickOfCode kClassUseTicks[] = {
    {u"TT", &D::Q8TownTaxi}, {u"EB", &D::Q8ExpBus},    {u"SB", &D::Q8SchoolBus},   {u"HD", &D::Q8HireCarCh},
    {u"TU", &D::Q8OutTaxi},  {u"TB", &D::Q8TourBus},   {u"HC", &D::Q8HireCarHr},   {u"TL", &D::Q8Limo},
    {u"BK", &D::Q8FactoryBus}, {u"PT", &D::Q8OtherBus}};
// The use of the vehicle, by class.
constexpr TickOfCode kClassTicks[] = {
    {u"GC", &D::CPermitUse}, {u"GA", &D::APermitUse}, {u"PV", &D::BusUse},     {u"PB", &D::BusUse},
    {u"SB", &D::BusUse},     {u"PT", &D::TaxiUse},    {u"HC", &D::HireCarUse}, {u"HH", &D::HireCarUse},
    {u"CR", &D::CraneUse}};
// The kind of transaction.
constexpr TickOfCode kTransactionTicks[] = {
    {u"N", &D::NewTran}, {u"R", &D::RenewTran}, {u"E", &D::ExtTran}, {u"T", &D::TransferTran}};
// Matched against the upper-cased gender, so "m" ticks Male; any other value ticks neither box.
constexpr TickOfCode kGenderTicks[] = {{u"M", &D::Male}, {u"F", &D::Female}};

void TickFirst(ProposalFormPrintData& data, const BStr& code, std::span<const TickOfCode> table) {
  // Compares the code with each entry in table order and sets only the first match's field to "X".
  // When nothing matches, the ticks keep their reset empty values. Several codes may share a
  // field: in kClassTicks, PV, PB and SB all tick BusUse.
  for (const TickOfCode& t : table)
    if (code == t.code) {
      data.*t.tick = BStr(kTick);
      return;
    }
}

BStr TickIf(bool condition) { return condition ? kTick : u""; }

// A yes/no answer of the Vehicle tab ("1" or "0"): an answer that is no truth value is no "yes".
bool IsYes(const BStr& answer) {
  try {
    return vb::CBool(Variant(answer));
  } catch (const ComError& e) {
    // Only a type mismatch (13) counts as "no"; any other error still reaches the caller.
    if (e.Number() != 13) throw;
    return false;
  }
}

// An entry of a named-driver list; reading past its end is error 9.
const BStr& Entry(const TextList& list, std::size_t index) {
  // Raising 9 instead of reading past the end means a driver list shorter than the names it pairs
  // with also stops the fill.
  if (index >= list.size()) RaiseError(9, {}, kSource);
  return list[index];
}

BStr AgeOf(const BStr& dateOfBirth) {
  // An empty date of birth prints "NIL" instead of an age.
  return dateOfBirth.empty() ? BStr(kNoAge) : toolkit::modStdUI::GetYearsSince(dateOfBirth);
}

void ShowPlain(const BStr& text) { ui::MessageBox(ui::GetActiveWindow(), text, u"", ui::MB_OK); }

}  // namespace

void FillProposalFormPrintData(CoverNoteComponent& cx, ProposalFormPrintData& d) {
  const CoverNoteRecord& r = cx.Entry().Record;
  // The reset leaves every field not set below empty, such as the second driver and the unticked
  // boxes.
  d = ProposalFormPrintData();

  // The proposer.
  d.PROPOSERNAME = r.Name;
  d.AGENTNAME = r.AgentCode;
  d.COVERNOTENO = r.CoverNoteNumber;
  d.ADDRESS = r.Address;
  d.POSTCODE = r.Postal;
  d.OLDIC = r.OldNRIC;
  d.NEWIC = r.NRIC;
  d.NATIONALITY = r.Nationality;
  d.GENDER = r.Gender;
  d.AGE = AgeOf(r.DOB);
  d.DOB = r.DOB;
  d.HOMETELNO = r.HouseTel;
  d.OFFTELNO = r.BizTel;
  d.HANDPHONE = r.MobileTel;
  d.EMAIL = r.Email;
  d.DRVLICENSENO = r.DrivingLicenseNumber;
  d.DRVLICENSECLS = r.LicenceClass;

  // The vehicle and the cover.
  d.MAKEMODEL = r.Model;
  d.SUMINSURED = r.TotalSumInsured;
  d.VEHNO = r.VehicleNumber;
  d.VEHCARDNO = r.LogBookNumber;
  d.CC = r.Capacity;
  // The use is described by finding the class-use code in the class-use list browsed for the
  // record's class code, split on the record separator.
  d.USEOFVEH = toolkit::modStdUI::GetDescriptionByCode(
      r.ClassUse, toolkit::modStdFunc::Split(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)),
                                             toolkit::modStdFunc::RecordSeparator()));
  d.YRMANUFACT = r.YearMade;
  d.ENGNO = r.EngineNumber;
  d.CHASSISNO = r.ChassisNumber;
  d.EFFDATE = r.EffectiveDate;
  d.EXPIRYDATE = r.ExpiryDate;

  // The first two named drivers.
  d.NAME1 = Entry(r.NamedDriverNames, 0);
  d.NEWIC1 = Entry(r.NamedDriverICNos, 0);
  d.AGE1 = AgeOf(Entry(r.NamedDriverDOBs, 0));
  d.RELATION1 = Entry(r.NamedDriverRelationships, 0);
  // The second driver is read only when there are two or more names; its IC, date-of-birth and
  // relationship lists must then reach index 1.
  if (r.NamedDriverNames.size() > 1) {
    d.NAME2 = Entry(r.NamedDriverNames, 1);
    d.NEWIC2 = Entry(r.NamedDriverICNos, 1);
    d.AGE2 = AgeOf(Entry(r.NamedDriverDOBs, 1));
    d.RELATION2 = Entry(r.NamedDriverRelationships, 1);
  }
  d.TYPEOFGOODS = r.GoodsDescription;

  // The ticks.
  const bool hired = IsYes(r.HRYes), carriesGoods = IsYes(r.CGYes), carriesPassengers = IsYes(r.CPYes);
  d.Q7AYes = TickIf(hired);
  d.Q7BYes = TickIf(carriesGoods);
  d.Q7CYes = TickIf(carriesPassengers);
  d.Q7ANo = TickIf(!hired);
  d.Q7BNo = TickIf(!carriesGoods);
  d.Q7CNo = TickIf(!carriesPassengers);
  TickFirst(d, vb::Trim(r.ClassUse), kClassUseTicks);
  // Only "CO", after trimming, ticks CompCover; any other code ticks TPCover.
  const bool comprehensive = vb::Trim(r.MotorCoverCode) == u"CO";
  d.CompCover = TickIf(comprehensive);
  d.TPCover = TickIf(!comprehensive);
  TickFirst(d, vb::UCase(vb::Trim(r.ClassCode)), kClassTicks);
  // The transaction type is trimmed but not upper-cased, so a lower-case code ticks nothing; the
  // class code above is upper-cased.
  TickFirst(d, vb::Trim(r.TransactionType), kTransactionTicks);
  TickFirst(d, vb::UCase(r.Gender), kGenderTicks);
}

void PrintProposalForm(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  const BStr number = s.Record.CoverNoteNumber;
  if (!number.empty()) {
    BStr answer;
    toolkit::modStdUI::CallClientProxy(kCheckProposalPrinted, number, answer);
    // An empty answer lets the print go on; only a non-empty answer reading false stops it, before
    // the reminder.
    if (!answer.empty() && !vb::CBool(Variant(answer))) return;
  }
  ShowPlain(kAttachProposalReminder);
  // An entry without a number gets the reminder only, with no print and no server update.
  if (number.empty()) return;

  ProposalFormPrintData data;
  FillProposalFormPrintData(cx, data);
  report::DataEnvironment deProposalForm{u"deProposalForm"};
  ProposalFormReport form;
  form.PrintPFormEx(data, s.ProposalPrintFailed, deProposalForm);
  if (s.ProposalPrintFailed) {
    // PrintPFormEx reports failure through the entry state's ProposalPrintFailed. On failure the
    // note is not marked printed on the server.
    ShowPlain(kProposalPrintError);
    return;
  }
  BStr ignored;
  // The update's answer is not checked; the printed message follows whatever it returns.
  toolkit::modStdUI::CallClientProxy(kUpdateProposalPrinted, number, ignored);
  ShowPlain(kProposalPrinted);
}

}  // namespace pelmar::covernote::modCoverNote
