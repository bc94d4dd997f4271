// The policy enquiry's Vehicle and Premium tabs (POLVeh, POLPrem): label tables of the policy
// the Cover tab read, with the named persons and the extended covers drawn by Enquiry.
#include "client/uiutility/find.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::enquiry {

namespace stdui = toolkit::modStdUI;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

// Raises 9 when the index is past the end, so a parallel list shorter than the names list stops
// the whole table with an error.
const BStr& Item(const std::vector<BStr>& list, std::size_t index) {
  if (index >= list.size()) RaiseError(9);
  return list[index];
}

// A list answer's records (none for an empty answer, as the legacy Split gave).
std::vector<BStr> ListOf(const BStr& text) {
  // Unlike CodeList in the frame, an empty answer gives no records at all, so description look-ups
  // in these lists find no entry.
  if (text.empty()) return {};
  return Split(text, RecordSeparator());
}

// Works like the frame's local browse but takes the shared find object from the toolkit state; a
// failed HRESULT throws and a null result gives an empty text.
BStr LocalBrowse(toolkit::ToolkitState& toolkit, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants status{};
  HRESULT hr = stdui::SharedFind(toolkit).Browse(result, source, status);
  if (Failed(hr)) ThrowHr(hr);
  return result ? BStr(*result) : BStr();
}

// The call's status is ignored; the function returns whatever text the call left in result, which
// may be empty.
BStr ServerBrowse(const BStr& input) {
  BStr result;
  stdui::CallClientProxy(u"Cavrel.Find.Browse", input, result);
  return result;
}

}  // namespace

// ---- POLVeh ----

void POLVeh::DHTMLPage_Load() {
  Shared().CurrentPageName = kVehicleTab;
  PageLoaded = true;
  // Each load makes a new grid bound to this page's component; unload releases it.
  EnquiryGrid = std::make_unique<Enquiry>(Cx());
  // The lists must load before ShowVehicle, which looks up make and unit descriptions in them.
  LoadCodeLists();
  ShowVehicle();
}

void POLVeh::DHTMLPage_Unload() {
  try {
    // Unload clears the loaded flag and drops the grid; an error here is only shown.
    if (PageLoaded) PageLoaded = false;
    EnquiryGrid.reset();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLVeh::LoadCodeLists() {
  try {
    auto& toolkit = Toolkit();
    // The key is read only when nothing has filled it yet, for example when the frame did not run
    // first.
    if (toolkit.UseLocalTable.empty()) stdui::GetKeyUseLocalTable(toolkit.UseLocalTable);
    BStr units, makes;
    // Only a value that converts to 1 reads local tables; any other number, such as 2, calls the
    // server. A text that is not a number raises from CDbl and reaches the catch.
    if (vb::CDbl(Variant(toolkit.UseLocalTable)) == 1) {
      units = LocalBrowse(toolkit, uiutility::mufSourceVehicleUOM);
      makes = LocalBrowse(toolkit, uiutility::mufSourceVehicleMake);
    } else {
      units = ServerBrowse(u"2");
      makes = ServerBrowse(u"0");
    }
    UOMList = ListOf(units);
    MakeList = ListOf(makes);
    // These three labels are hidden even though ShowVehicle still writes their texts.
    for (auto id : {u"lblAntiTheft", u"lblGSLock", u"lblSafety"}) El(id)->SetStyle(u"visibility", u"hidden");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLVeh::ShowVehicle() {
  try {
    const auto& p = Shared().Policy;
    auto& pe = Pe();
    // El raises 424 for a missing id, so one absent label stops the rest of the page at the catch.
    // The same happens when EnquiryAmountText gets a capacity that is not a number and raises 13.
    auto set = [this](BStrView id, const BStr& text) { El(id)->SetInnerText(text); };
    // Empty dates stay empty; any other value is formatted, for example "2024-01-05" becomes
    // "05-Jan-2024".
    auto date = [](const BStr& text) { return text.empty() ? BStr() : vb::Format(Variant(text), u"dd-MMM-yyyy"); };
    set(u"lblMake", stdui::GetDescriptionByCode(p.MakeCode, MakeList));
    set(u"lblModel", p.Model);
    set(u"lblBody", p.Body);
    set(u"lblVehCap", EnquiryAmountText(p.Capacity));
    set(u"lblUOM", stdui::GetDescriptionByCode(p.UOMCode, UOMList));
    set(u"lblSeat", p.Seats);
    set(u"lblYearMake", p.YearMake);
    set(u"lblEngineNo", p.EngineNo);
    set(u"lblChassisNo", p.ChassisNo);
    set(u"lblLogbookNo", p.LogbookNo);
    set(u"lblGSLock", p.SteeringLock);
    set(u"lblAntiTheft", p.AntiTheft);
    set(u"lblSafety", p.Safety);
    set(u"lblClaimCount", p.ClaimCount);
    set(u"lblHazard", p.Hazard == u"1" ? u"Yes" : u"No");
    set(u"lblSecurityDevice", stdui::GetDescriptionByCode(p.SecurityDeviceCode, pe.SecurityDeviceList));
    set(u"lblMaintenanceFrom", date(p.MaintenanceFrom));
    set(u"lblMaintenanceTo", date(p.MaintenanceTo));

    // The table is built with its header row before any rows are added. When there are no names,
    // or the first name is empty, only the header is shown.
    EnquiryGrid->BuildDrvUI(El(u"esExecuteCommand"), El(u"divEnquiry"));
    if (p.DriverNames.empty() || p.DriverNames.front().empty()) return;
    for (std::size_t i = 0; i < p.DriverNames.size(); ++i) {
      // A driver whose occupation code equals the value of system parameter 1009 shows a blank
      // occupation. The parameter is fetched again on every pass of the loop.
      const BStr excluded = stdui::GetSysParameterValue(Toolkit(), 1009);
      const BStr& occupation = Item(p.DriverOccupations, i);
      const BStr occupationText =
          occupation == excluded ? BStr() : stdui::GetDescriptionByCode(occupation, pe.OccupationList);
      // Each driver's fields come from parallel lists at the same index; Item raises 9 when any of
      // those lists is shorter than the names list.
      EnquiryGrid->AddDriver(p.DriverNames[i], Item(p.DriverICNos, i), Item(p.DriverBirthDates, i),
                             Item(p.DriverLicenceDates, i), Item(p.DriverGenders, i), occupationText,
                             Item(p.DriverRelationships, i));
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// ---- POLPrem ----

void POLPrem::DHTMLPage_Load() {
  Shared().CurrentPageName = kPremiumTab;
  PageLoaded = true;
  // As on the Vehicle tab, each load gets a new grid, released on unload.
  EnquiryGrid = std::make_unique<Enquiry>(Cx());
  ShowPremium();
}

void POLPrem::DHTMLPage_Unload() {
  try {
    if (PageLoaded) PageLoaded = false;
    EnquiryGrid.reset();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLPrem::ShowPremium() {
  try {
    const auto& p = Shared().Policy;
    auto set = [this](BStrView id, const BStr& text) { El(id)->SetInnerText(text); };
    auto amount = [](const BStr& text) { return EnquiryAmountText(text); };
    set(u"lblVehSum", amount(p.VehicleSum));
    set(u"lblTrailerSum", amount(p.TrailerSum));
    set(u"lblTariffPrem", amount(p.TariffPremium));
    // An extra loading above zero replaces the All Rider line with that label and amount; a zero
    // or negative value shows the all-rider premium.
    if (vb::CDbl(Variant(p.ExtraLoading)) > 0) {
      El(u"lblAllRider")->SetInnerHTML(u"Extra Loading");
      set(u"lblAllRiderPrem", amount(p.ExtraLoading));
    } else {
      El(u"lblAllRider")->SetInnerHTML(u"All Rider Premium");
      set(u"lblAllRiderPrem", amount(p.AllRiderPremium));
    }
    set(u"lblLoadPct", p.LoadingPct + u" %");
    set(u"lblLoadAmt", amount(p.LoadingAmount));
    set(u"lblNCDPct", p.NCDPct + u" %");
    set(u"lblNCDAmt", amount(p.NCDAmount));
    set(u"lblRenNCDPct", p.RenewalNCDPct == u"N/A" ? BStr(u"Not Applicable") : p.RenewalNCDPct + u" %");
    set(u"lblGrossPrem", amount(p.GrossPremium));
    set(u"lblStaxPct", amount(p.STaxPct) + u" %");
    set(u"lblSTaxAmt", amount(p.STaxAmount));
    set(u"lblStamp", amount(p.StampDuty));
    set(u"lblTotalPrem", amount(p.TotalPremium));
    set(u"lblExcessAmt", amount(p.ExcessAmount));
    set(u"lblExtTotalSum", amount(p.ExtCoverTotalSum));
    set(u"lblExtTotalPrem", amount(p.ExtCoverTotalPremium));

    // The earlier answer is kept when it is non-empty and was read for the same class and cover,
    // so no server call is made. With both codes empty no call is made either, and any earlier
    // result stays as it was.
    const bool kept = !ExtCoverResult.empty() && ExtCoverKeyClass == p.ClassCode && ExtCoverKeyCover == p.CoverCode;
    const bool noCodes = p.ClassCode.empty() && p.CoverCode.empty();
    if (!kept && !noCodes) {
      ExtCoverResult.clear();
      // The input is the class code, ParamSeparator, then the cover code. The status is ignored,
      // so a failed call leaves whatever text the call wrote.
      stdui::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails", p.ClassCode + ParamSeparator() + p.CoverCode,
                             ExtCoverResult);
    }
    // The key is updated even when no call was made, so the next show compares against these
    // codes.
    ExtCoverList = ListOf(ExtCoverResult);
    ExtCoverKeyClass = p.ClassCode;
    ExtCoverKeyCover = p.CoverCode;

    EnquiryGrid->BuildExtCoverUI(El(u"esExecuteCommand"), El(u"divEnquiry"));
    // Rows are drawn only when the first cover code is non-empty. Each code's description is
    // looked up in ExtCoverList, and the sum, percentage and premium come from parallel lists at
    // the same index.
    if (!p.ExtCoverCodes.empty() && !p.ExtCoverCodes.front().empty()) {
      for (std::size_t i = 0; i < p.ExtCoverCodes.size(); ++i) {
        EnquiryGrid->AddExtCover(stdui::GetDescriptionByCode(p.ExtCoverCodes[i], ExtCoverList),
                                 Item(p.ExtCoverSums, i), Item(p.ExtCoverPcts, i), Item(p.ExtCoverPremiums, i));
      }
    }
    set(u"lblGSTRate", p.GSTRate.empty() ? BStr(u"0.00 %") : amount(p.GSTRate) + u" %");
    set(u"lblGSTPrem", p.GSTPremium.empty() ? BStr(u"0.00") : amount(p.GSTPremium));
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::enquiry
