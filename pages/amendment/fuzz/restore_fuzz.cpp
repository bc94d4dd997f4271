// Fuzz target: the amendment state whatever the read of a cover note and the server's lists put
// into it (dates, times, amounts, an address of any lines, a class code, the NCD table, list
// groups of any length) written back into each tab page, and the named-driver rules run over it.
// A restore may raise (a text that is no amount or date) to the page that asked; nothing else may
// escape, and no fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/amendment/fuzz/fuzz_kit.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

class DateAndParameters : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == u"DazoRodazaded.Find.FindSystemDateTime") {
      result = u"14-Jun-2024 10:00:00 AM";
    } else if (appId == u"DazoRodazaded.Find.Browse" && input == u"2") {
      result = u"1008\uFFFEAN\uFFFF1021\uFFFEAD\uFFFF1061\uFFFEND;NX\uFFFF1062\uFFFEANY AUTHORISED DRIVER";
    } else if (appId == u"Cavrel.Find.FindMotorClass") {
      result = input == u"0" ? u"PC1\uFFFEPRIVATE CAR" : input == u"1" ? u"MC1\uFFFEMOTORCYCLE" : u"CV1\uFFFEGOODS";
    } else {
      return 97;
    }
    return 0;
  }
};

template <class F>
void Attempt(F f) {
  try {
    f();
  } catch (const ComError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* ui = &amendment::fuzz::HeadlessUi();
  amendment::fuzz::Register<DateAndParameters>();
  test::FuzzInput in(data, size);
  frontend::FrontEnd& fe = amendment::fuzz::SharedFrontEnd();

  amendment::AmendmentComponent cx;
  cx.Toolkit_.UseLocalTable = u"0";
  amendment::AmendmentEntryState& s = cx.State;
  amendment::CoverNoteAmendmentRecord& r = s.Record;
  s.OpenCoverVehicleNumber = u"NEW";
  s.NamedDriverDefaultName = u"INSURED";
  s.Parameter1062 = in.Choose(2) ? u"ANY AUTHORISED DRIVER" : u"";
  s.ResetInProgress = in.Choose(2) == 1;
  s.HasNewNRIC = in.Choose(2) == 1;
  s.SavingForTabSwitch = in.Choose(2) == 1;
  r.InsuredType = in.Choose(2) ? u"P" : u"C";
  r.MotorCoverCode = in.Choose(2) ? u"ND" : u"CO";
  static const char16_t* kTypes[] = {u"N", u"R", u"T", u"E", u"D", u"O"};
  r.TransactionType = kTypes[in.Choose(6)];
  BStr* single[] = {&r.Address, &r.DateOfIssue, &r.TimeOfIssue, &r.ClassCode, &r.LicenseDate, &r.VehicleNumber,
                    &r.HouseTel, &r.Capacity, &r.VehicleUOMCode, &r.MaintenanceFrom, &r.VehicleSumInsured,
                    &r.TariffPremium, &r.ExtraLoadingAmount, &r.TransferFee, &r.ServiceTaxPercentage,
                    &r.GrossPremium, &r.Name, &r.GSTRegistered, &r.NCDYear};
  for (BStr* f : single) *f = in.Text();
  auto list = [&in] {
    std::vector<BStr> items = toolkit::modStdFunc::Split(in.Text(), u";");
    if (items.empty()) items.push_back(BStr());
    return items;
  };
  // Each list of a group from its own text: the groups may come unequal.
  for (amendment::TextList* l : r.NamedDrivers.Lists()) *l = list();
  for (amendment::TextList* l : r.Claims.Lists()) *l = list();
  for (amendment::TextList* l : r.ExtendedCovers.Lists()) *l = list();
  s.UserInExtPrm.assign(in.Choose(4), true);
  s.NCDTable = list();

  static const struct {
    const char16_t* file;
    const char16_t* tab;
  } kTabs[] = {{u"CNAACov.htm", u"COVCover"}, {u"CNAAVeh.htm", u"COVVeh"},   {u"CNAAClm.htm", u"COVNCD"},
               {u"CNAAPrm.htm", u"COVPrem"},  {u"CNAANPrm.htm", u"COVNPrem"}, {u"CNAAOPrm.htm", u"COVOPrem"}};
  const auto& tab = kTabs[in.Choose(6)];
  fe.Show(tab.file);
  dom::DocumentPtr doc = fe.MainDocument();
  cx.LoadedPage = doc;
  s.CurrentPage = tab.tab;
  dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
  if (s.CurrentPage == u"COVVeh") {
    cx.DriverGrid_ = std::make_unique<toolkit::grids::Driver>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::Driver);
    cx.DriverGrid_->BuildHeader(command, e.headerContainer);
    cx.DriverGrid_->BuildUI(command, e.bodyContainer);
  } else if (s.CurrentPage == u"COVNCD") {
    cx.ClaimGrid_ = std::make_unique<toolkit::grids::Claim>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::Claim);
    cx.ClaimGrid_->BuildHeader(command, e.headerContainer);
    cx.ClaimGrid_->BuildUI(command, e.bodyContainer);
  } else if (s.CurrentPage == u"COVPrem" || s.CurrentPage == u"COVNPrem") {
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::ExtCover);
    cx.ExtCoverGrid->BuildHeader(command, e.headerContainer);
    cx.ExtCoverGrid->BuildUI(command, e.bodyContainer, s.ExtCoverCatalogue);
  }
  Attempt([&] { amendment::modCNAmendAdm::RestorePageState(cx, s.CurrentPage, doc); });
  // The rules catch what they meet and show it.
  amendment::modCNAmendAdm::SyncNamedDriverCovers(cx, static_cast<std::int32_t>(in.Choose(5)));
  amendment::modCNAmendAdm::CheckNamedDriverCovers(cx);
  ui->ClearTranscript();
  return 0;
}
