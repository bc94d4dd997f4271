#pragma once
// AmendmentEntryState: everything the administrator's amendment screen keeps while its pages come
// and go: the record under amendment, its copy as read, and the session, navigation, rating and
// cache fields the frame and the tab pages share. One instance for each thread that hosts the
// amendment pages: the component context of the frame page, which its tab pages share.
//
// AmendmentComponent is that context; it gives the shared cover-note procedures and the grids the
// entry they work on (modCoverNote::EntryHost). By meaning: the amendment's PremiumFactorsChanged
// is the rated flag, TariffFactorsChanged the tariff flag.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "pages/amendment/amendment_record.h"
#include "pages/entry/entry_host.h"
#include "pages/entry/rating_input.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {
class ExtCover;
class Driver;
class Claim;
}  // namespace pelmar::toolkit::grids

namespace pelmar::amendment {

inline constexpr char16_t kTitle[] = u"Cover Note Amendment - Administrator";

// The Cover tab's address boxes. An address shows in them, and is taken back from them, by the
// toolkit's AddressBoxes: every stored line shown (the fifth and further joined to the fourth box),
// every line that holds text written back, trimmed, in upper case.
inline constexpr std::array<const char16_t*, 4> kAddressBoxIds = {u"txtAddress", u"txtAddress2", u"txtAddress3",
                                                                  u"txtAddress4"};

struct AmendmentEntryState {
  CoverNoteAmendmentRecord Record;
  CoverNoteAmendmentRecord OriginalRecord;

  // ---- navigation and session ----
  BStr CurrentPage;  // the tab page in view ("COVCover" … "COVOPrem")
  BStr PremiumTab;   // the premium tab in use
  BStr ActionButton;
  BStr UserId, AgentCode, AgentType;
  BStr OriginalCoverNoteNumber;
  BStr PendingPageCommand;  // target tab ";" command ";" arguments
  bool CoverPageBuilding = false;
  bool CoverPageLoading = false;
  bool ResetInProgress = false;
  bool SavingForTabSwitch = false;
  BStr EffectiveTime;
  bool NewAdd = false;
  bool HasNewNRIC = false;
  std::int32_t NamedDriverCount = 1;

  // ---- rating ----
  bool PremiumFactorsChanged = false;  // the rated premium must be calculated again
  bool KeepBasicPremium = false;
  bool TariffFactorsChanged = false;
  bool ExtCoverTableStale = false;
  bool NCDTableStale = false;
  bool KeepTariffPremium = false, KeepLoading = false, KeepStampDuty = false, KeepExcess = false;
  std::int32_t DeclineCode = 0;
  bool ShortCalChecked = false;
  bool TariffRecalculate = false, RatedRecalculate = false;
  // The rating input of the premium held (the last calculation applied, or the note as read); the
  // save calculates again when the values about to be written build another (premium_calc.h).
  covernote::premium_calc::KeptRatingInput RatingInput;
  bool RatedPremiumInForce = false;
  bool OtherPremiumInForce = false;
  std::vector<bool> UserInExtPrm{false};

  // ---- caches and lists ----
  TextList ExtCoverCatalogue;
  TextList NCDTable;
  TextList PrivateClassList, CommercialClassList, MotorcycleClassList;
  TextList ClassUseList;
  TextList MotorCoverList, StateList, VehicleMakeList, OccupationList, RegionList, SecurityDeviceList,
      NationalityList, NatBizList, InsOccList, TownList, RiskLocList;
  BStr VehicleBodyList;
  // The mortgagee search's rows ("[NONE]" first), fetched at the first search and kept.
  BStr MortgageeSearchList;
  BStr InsurerList;
  BStr VehicleListsClassCode;
  TextList UOMList;
  TextList GenderList;  // the named-person grid's genders (code, text), as the vehicle page fills them
  BStr ClassMinDrivingAge;

  // ---- kept system parameters and agent values ----
  BStr DefaultRegion;
  BStr DefaultMotorCoverCode;        // 1011
  BStr DefaultServiceTaxPercentage;  // 1025
  BStr DefaultStampDuty;             // 1026
  BStr OpenCoverVehicleNumber;       // 1031
  BStr NamedDriverDefaultName;       // 1030
  BStr MinDrivingAge = u"17";        // 1098
  BStr MinMotorcycleAge = u"16";     // 1097
  BStr NewPremiumDate;               // 1127
  BStr Parameter1034;
  BStr Parameter1062;

  // ---- the insured's client ----
  AmendmentClient ClientRead, ClientWrite;

  // ---- the two extended-cover row markers of the grid; -1 for none ----
  std::int32_t ExtCoverRow = -1, ExtCoverRowStart = -1;
};

class AmendmentComponent;

// A tab's save routine; the tab pages enter theirs (the NCD tab's is the shared one).
using TabSave = std::function<void(AmendmentComponent&, const dom::DocumentPtr&)>;

class AmendmentComponent : public dom::ComponentContext, public covernote::modCoverNote::EntryHost {
 public:
  AmendmentComponent();
  ~AmendmentComponent() override;

  AmendmentEntryState State;
  toolkit::ToolkitState Toolkit_;
  // The grids of the page in view; null when it has none.
  std::unique_ptr<toolkit::grids::ExtCover> ExtCoverGrid;
  std::unique_ptr<toolkit::grids::Driver> DriverGrid_;
  std::unique_ptr<toolkit::grids::Claim> ClaimGrid_;
  std::weak_ptr<dom::Document> LoadedPage;
  std::map<BStr, TabSave> TabSaves;

  CoverNoteAmendmentRecord& Record() { return State.Record; }

  // ---- grids::GridHost ----
  BStr InsuredName() const override { return State.Record.Name; }
  BStr SavedTransactionType() override { return State.Record.TransactionType; }
  BStr SavedEffectiveDate() override { return State.Record.EffectiveDate; }
  BStr SavedClassType() override { return State.Record.ClassType; }
  BStr CompanyDriverName() override { return State.Parameter1062; }
  std::vector<BStr> GenderList() override { return State.GenderList; }
  std::vector<BStr> OccupationList() override { return State.OccupationList; }
  BStr MinDrivingAge() override { return State.ClassMinDrivingAge; }
  void SetMinDrivingAge(const BStr& age) override { State.ClassMinDrivingAge = age; }
  void SetNewICInUse(bool inUse) override { State.HasNewNRIC = inUse; }
  std::int32_t TrackedExtCoverRow() override { return State.ExtCoverRow; }
  void SetTrackedExtCoverRow(std::int32_t row) override { State.ExtCoverRow = row; }
  std::int32_t TrackedExtCoverRowStart() override { return State.ExtCoverRowStart; }
  void SetTrackedExtCoverRowStart(std::int32_t row) override { State.ExtCoverRowStart = row; }
  toolkit::ToolkitState& Toolkit() override { return Toolkit_; }
  uiutility::IValidation& SharedValidation() override;
  toolkit::grids::GridElements Elements(toolkit::grids::GridKind kind) override;

  // ---- modCoverNote::EntryHost ----
  BStr CurrentPage() override { return State.CurrentPage; }
  void SetPremiumTab(const BStr& tabId) override { State.PremiumTab = tabId; }
  BStr TransactionType() override { return State.Record.TransactionType; }
  BStr EffectiveDate() override { return State.Record.EffectiveDate; }
  BStr BaseExpiryDate() override { return State.OriginalRecord.ExpiryDate; }
  BStr ClassType() override { return State.Record.ClassType; }
  BStr ClassCode() override { return State.Record.ClassCode; }
  BStr MotorCoverCode() override { return State.Record.MotorCoverCode; }
  std::int32_t DeclineCode() override { return State.DeclineCode; }
  covernote::modCoverNote::ExtendedCoverLists ExtendedCovers() override;
  TextList& ExtCoverCatalogue() override { return State.ExtCoverCatalogue; }
  covernote::modCoverNote::NamedDriverLists NamedDrivers() override;
  covernote::modCoverNote::ClaimLists Claims() override;
  covernote::modCoverNote::PreviousInsurance PreviousInsurer() override;
  covernote::modCoverNote::SumsInsured Sums() override;
  covernote::modCoverNote::RatingFlags Rating() override;
  toolkit::grids::Driver* DriverGrid() override { return DriverGrid_.get(); }
  toolkit::grids::Claim* ClaimGrid() override { return ClaimGrid_.get(); }
  void SyncNamedDriverCovers(std::int32_t driverCount) override;
};

}  // namespace pelmar::amendment
