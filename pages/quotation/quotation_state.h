#pragma once
// The quotation component: the record under entry, the module values of modQtt beside it, the
// toolkit state and the extended-cover grid, shared by the frame page and its two tab pages. It is
// the entry the grids and the shared cover-note procedures work on.
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/entry/entry_host.h"
#include "pages/entry/rating_input.h"
#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {
class ExtCover;
}

namespace pelmar::quotation {

inline constexpr char16_t kTabCover[] = u"Cover";
inline constexpr char16_t kTabPremium[] = u"Premium";

// The session and the lists the frame page loads; the rules read them.
struct QuotationSession {
  BStr AgentCode;
  BStr AgentType;
  BStr UserId;
  BStr DefaultScopeOfCover;   // system parameter 1011
  BStr DefaultServiceTaxPct;  // system parameter 1025
  BStr DefaultStampDuty;      // system parameter 1026
  BStr DefaultTariffRegion;   // the agent's tariff region
  // Records of fields joined by U+FFFE, code first.
  std::vector<BStr> PrivateClasses;
  std::vector<BStr> CommercialClasses;
  std::vector<BStr> MotorcycleClasses;
  std::vector<BStr> UnitsOfMeasure;
  std::vector<BStr> ScopesOfCover;
  std::vector<BStr> TariffRegions;
  std::vector<BStr> States;
  std::vector<BStr> Nationalities;
  std::vector<BStr> TownAreas;
  std::vector<BStr> RiskLocations;
};

// The module values kept beside the record.
struct QuotationState {
  bool PremiumFactorsChanged = false;
  bool ExtCoverChanged = false;
  std::int32_t LastComputeStatus = 0;
  // The rating input of the premium held (the last calculation applied, or the quotation read);
  // a save or print calculates again when the values about to be written build another
  // (modQtt::RatingInputChanged).
  covernote::premium_calc::KeptRatingInput RatingInput;
  std::vector<bool> ExtUserPremiumFlags{false};
  std::vector<BStr> ExtCoverCatalogue;  // code, description, percentage, premium, minimum, method
  BStr CatalogueScope;
  BStr CatalogueClass;
  bool ClassChanged = false;
  bool TariffPremiumTyped = false;
  bool LoadingPctTyped = false;
  bool ExcessTyped = false;
  BStr CurrentTab;  // "", "Cover" or "Premium"
  bool RestoringPage = false;
  BStr UseLocalTables;  // "Use Local Table", read once when empty
  // The premium calculation's.
  bool PremiumDataComplete = false;
  bool PremiumCheckSuspended = false;
  bool ResetVehicleSIOnLoad = false;
  bool ResetTrailerSIOnLoad = false;
  dom::ElementPtr ExtGridHeader;
  dom::ElementPtr ExtGridBody;
  dom::ElementPtr ExtGridEvent;
  dom::ElementPtr ExtDeleteLink;
  // The frame's and the tab pages'.
  bool CoverAfterReset = false;    // while the frame's reset shows the Cover tab again
  bool PremiumAfterReset = false;  // set by the reset; the next vehicle sum-insured blur only clears it
  bool CoverPageInitialised = false;
  bool PremiumPageInitialised = false;
  BStr LastEnquiryResult;
  // A quotation was just read into the record: the tab switch that redraws the Cover page does not
  // copy the page, which still shows what it showed before the read, over it.
  bool RecordJustRead = false;
  BStr ScopeAtLastRefresh;  // the scope of cover the Premium page's last refresh saw
};

class QuotationComponent : public dom::ComponentContext, public covernote::modCoverNote::EntryHost {
 public:
  QuotationComponent();
  ~QuotationComponent() override;

  QuotationRecord Record;
  QuotationState State;
  QuotationSession Session;
  toolkit::ToolkitState Toolkit_;
  std::unique_ptr<toolkit::grids::ExtCover> ExtCoverGrid;
  // The document of the tab page now loaded, for the grids' elements.
  std::weak_ptr<dom::Document> LoadedPage;

  // ---- GridHost ----
  BStr InsuredName() const override { return Record.InsuredName; }
  BStr SavedTransactionType() override { return u"N"; }
  BStr SavedEffectiveDate() override { return Record.EffectiveDate; }
  BStr SavedClassType() override { return Record.ClassType; }
  BStr CompanyDriverName() override { return BStr(); }
  std::vector<BStr> GenderList() override { return {}; }
  std::vector<BStr> OccupationList() override { return {}; }
  BStr MinDrivingAge() override { return minDrivingAge_; }
  void SetMinDrivingAge(const BStr& age) override { minDrivingAge_ = age; }
  void SetNewICInUse(bool) override {}
  std::int32_t TrackedExtCoverRow() override { return extCoverRow_; }
  void SetTrackedExtCoverRow(std::int32_t row) override { extCoverRow_ = row; }
  std::int32_t TrackedExtCoverRowStart() override { return extCoverRowStart_; }
  void SetTrackedExtCoverRowStart(std::int32_t row) override { extCoverRowStart_ = row; }
  toolkit::ToolkitState& Toolkit() override { return Toolkit_; }
  uiutility::IValidation& SharedValidation() override;
  toolkit::grids::GridElements Elements(toolkit::grids::GridKind kind) override;

  // ---- EntryHost ----
  BStr CurrentPage() override { return State.CurrentTab; }
  void SetPremiumTab(const BStr&) override {}
  BStr TransactionType() override { return u"N"; }
  BStr EffectiveDate() override { return Record.EffectiveDate; }
  BStr BaseExpiryDate() override { return BStr(); }
  BStr ClassType() override { return Record.ClassType; }
  BStr ClassCode() override { return Record.ClassCode; }
  BStr MotorCoverCode() override { return Record.ScopeOfCover; }
  std::int32_t DeclineCode() override { return State.LastComputeStatus; }
  covernote::modCoverNote::ExtendedCoverLists ExtendedCovers() override;
  covernote::TextList& ExtCoverCatalogue() override { return State.ExtCoverCatalogue; }
  covernote::modCoverNote::NamedDriverLists NamedDrivers() override;
  covernote::modCoverNote::ClaimLists Claims() override;
  covernote::modCoverNote::PreviousInsurance PreviousInsurer() override;
  covernote::modCoverNote::SumsInsured Sums() override;
  covernote::modCoverNote::RatingFlags Rating() override;
  toolkit::grids::Driver* DriverGrid() override { return nullptr; }
  toolkit::grids::Claim* ClaimGrid() override { return nullptr; }
  void SyncNamedDriverCovers(std::int32_t driverCount) override;

 private:
  // What the shared procedures reach that a quotation has no use for: it names no drivers, declares
  // no claims and has no NCD tab.
  struct Unused {
    covernote::TextList lists[13]{{BStr()}, {BStr()}, {BStr()}, {BStr()}, {BStr()}, {BStr()}, {BStr()},
                                  {BStr()}, {BStr()}, {BStr()}, {BStr()}, {BStr()}, {BStr()}};
    bool hasExInsurer = false;
    BStr texts[9];
    BStr totalSumInsured;
    bool flags[4]{};
  } unused_;
  BStr minDrivingAge_;
  std::int32_t extCoverRow_ = -1;
  std::int32_t extCoverRowStart_ = -1;
};

}  // namespace pelmar::quotation
