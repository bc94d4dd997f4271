#pragma once
// The module state of one cover-note page component: its entry state, the toolkit's module state
// (system parameters, the class-use cache and the shared Formatting, Validation and Find objects)
// and the tab page now loaded. The component is also the host of the editable grids and of the
// shared entry procedures (modCoverNote::EntryHost): they read and write the entry state through it.
//
// Every page class of the component reaches the same object, so the main page and every tab page
// of one screen see one entry state; a second component (another screen in the same process)
// holds another.
#include <memory>

#include "pages/entry/entry_host.h"
#include "pages/covernote/entry_state.h"
#include "pages/toolkit/grids/grid_host.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote {

class CoverNoteComponent : public dom::ComponentContext, public modCoverNote::EntryHost {
 public:
  CoverNoteComponent() = default;
  CoverNoteComponent(const CoverNoteComponent&) = delete;
  CoverNoteComponent& operator=(const CoverNoteComponent&) = delete;

  CoverNoteEntryState& Entry() { return entry_; }
  const CoverNoteEntryState& Entry() const { return entry_; }

  // The document of the tab page now loaded in the frame "UIF_ID_UserEx" (the grids' page);
  // a tab page sets it at load.
  void SetLoadedPage(const dom::DocumentPtr& page) { loadedPage_ = page; }
  dom::DocumentPtr LoadedPage() const { return loadedPage_.lock(); }

  // ---- GridHost over the entry state ----
  BStr InsuredName() const override { return entry_.InsuredName(); }
  BStr SavedTransactionType() override { return entry_.GridTransactionType; }
  BStr SavedEffectiveDate() override { return entry_.Record.EffectiveDate; }
  BStr SavedClassType() override { return entry_.GridClassGroup; }
  BStr CompanyDriverName() override { return entry_.CompanyDriverName; }
  std::vector<BStr> GenderList() override { return entry_.GenderList; }
  std::vector<BStr> OccupationList() override { return entry_.DriverOccupationList; }
  BStr MinDrivingAge() override { return entry_.MinDrivingAge; }
  void SetMinDrivingAge(const BStr& age) override { entry_.MinDrivingAge = age; }
  void SetNewICInUse(bool inUse) override { entry_.HasNRIC = inUse; }
  std::int32_t TrackedExtCoverRow() override { return entry_.TrackedExtCoverRow; }
  void SetTrackedExtCoverRow(std::int32_t row) override { entry_.TrackedExtCoverRow = row; }
  std::int32_t TrackedExtCoverRowStart() override { return entry_.TrackedExtCoverRowStart; }
  void SetTrackedExtCoverRowStart(std::int32_t row) override { entry_.TrackedExtCoverRowStart = row; }
  toolkit::ToolkitState& Toolkit() override { return toolkit_; }
  uiutility::IValidation& SharedValidation() override;
  // The grids' containers on the tab pages: "AccHeaderTbl"/"AccTbl" and "lnkAccDelete" (NCD
  // tab), "divExtCoverHeader"/"divExtCover" and "lnkExtDelete" (premium tabs),
  // "divNPersonHeader"/"divNPerson" and "lnkDeleteNPerson" (Vehicle tab).
  toolkit::grids::GridElements Elements(toolkit::grids::GridKind kind) override;

  // ---- EntryHost over the entry state ----
  BStr CurrentPage() override { return entry_.CurrentPage; }
  // The rated-tab flag follows the premium tab in use; a premium calculated on another tab no
  // longer counts.
  void SetPremiumTab(const BStr& tabId) override;
  BStr TransactionType() override { return entry_.Record.TransactionType; }
  BStr EffectiveDate() override { return entry_.Record.EffectiveDate; }
  BStr BaseExpiryDate() override { return entry_.BasePolicyExpiryDate; }
  BStr ClassType() override { return entry_.Record.ClassGroup; }
  BStr ClassCode() override { return entry_.Record.ClassCode; }
  BStr MotorCoverCode() override { return entry_.Record.MotorCoverCode; }
  std::int32_t DeclineCode() override { return entry_.PremiumDeclineCode; }
  modCoverNote::ExtendedCoverLists ExtendedCovers() override;
  TextList& ExtCoverCatalogue() override { return entry_.ExtCoverTable; }
  modCoverNote::NamedDriverLists NamedDrivers() override;
  modCoverNote::ClaimLists Claims() override;
  modCoverNote::PreviousInsurance PreviousInsurer() override;
  modCoverNote::SumsInsured Sums() override;
  modCoverNote::RatingFlags Rating() override;
  toolkit::grids::Driver* DriverGrid() override { return entry_.DriverGrid.get(); }
  toolkit::grids::Claim* ClaimGrid() override { return entry_.ClaimGrid.get(); }
  // The cover note's rule: modCoverNote::SyncNamedDriverCovers.
  void SyncNamedDriverCovers(std::int32_t driverCount) override;

 private:
  CoverNoteEntryState entry_;
  toolkit::ToolkitState toolkit_;
  std::weak_ptr<dom::Document> loadedPage_;
};

}  // namespace pelmar::covernote
