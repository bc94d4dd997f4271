#pragma once
// What the entry procedures of modCoverNote (entry_procedures.h) need of the entry they work on.
// The cover-note screen keeps its entry in CoverNoteEntryState; the amendment, proposal and
// quotation screens keep entries of their own kinds and call the same procedures on them. Each
// family gives the procedures one object of this interface over its own entry, as it gives its
// grids a GridHost: the interface extends the grids' host (the procedures read the named-person and
// claims grids of the page now loaded, and the toolkit state of the component).
//
// The groups of fields come as references into the family's own members; the procedures read and
// write them in place. Lists follow the entry's rule: one entry per item, one empty entry for none.
#include <cstdint>
#include <vector>

#include "pages/toolkit/grids/grid_host.h"
#include "platform/automation/ustring.h"

namespace pelmar::toolkit::grids {
class Driver;
class Claim;
}  // namespace pelmar::toolkit::grids

namespace pelmar::covernote {

using TextList = std::vector<BStr>;

namespace modCoverNote {

// The chosen extended covers: six parallel lists and the user-premium flags (the premium was typed
// by the user), one entry per cover; and the two totals of the covers.
struct ExtendedCoverLists {
  TextList& codes;
  TextList& sumInsureds;
  TextList& percentages;
  TextList& premiums;
  TextList& minPremiums;
  TextList& methods;
  std::vector<bool>& userPremiums;
  BStr& totalSumInsured;
  BStr& totalPremium;
};

// The stored named drivers: eight parallel lists.
struct NamedDriverLists {
  TextList& names;
  TextList& icNos;
  TextList& dobs;
  TextList& licenceDates;
  TextList& licenceNos;
  TextList& genders;
  TextList& occupations;
  TextList& relationships;
};

// The declared claims: five parallel lists.
struct ClaimLists {
  TextList& dates;
  TextList& vehicleNos;
  TextList& insurers;
  TextList& naturesOfLoss;
  TextList& amounts;
};

// The previous insurance of the NCD tab.
struct PreviousInsurance {
  bool& hasExInsurer;
  BStr& insurer;
  BStr& branch;
  BStr& policyNo;
  BStr& vehicleNo;
  BStr& effectiveDate;
  BStr& expiryDate;
  BStr& noNCDRemarks;
  BStr& ncd;
  BStr& ncdText;  // the text of the NCD level chosen
};

// The vehicle and trailer sums insured and their total.
struct SumsInsured {
  BStr& vehicle;
  BStr& trailer;
  BStr& total;
};

// The flags that say what the premium calculation must redo or keep.
struct RatingFlags {
  bool& extCoverTableStale;    // the extended-cover catalogue must be loaded again
  bool& ncdTableStale;         // the NCD table must be loaded again
  bool& tariffFactorsChanged;  // the tariff premium must be calculated again
  bool& ratedFactorsChanged;   // the rated premium must be calculated again
  bool& tariffPremiumTyped;    // keep the tariff premium the user typed
  bool& loadingTyped;          // keep the loading percentage the user typed
  bool& excessTyped;           // keep the excess the user typed
  bool& basicPremiumTyped;     // keep the basic premium the user typed
};

class EntryHost : public toolkit::grids::GridHost {
 public:
  ~EntryHost() override = default;

  // ---- the screen ----
  // The id of the tab page now loaded; "" before the first.
  virtual BStr CurrentPage() = 0;
  // Records the premium tab the screen shows.
  virtual void SetPremiumTab(const BStr& tabId) = 0;

  // ---- the entry's record, read ----
  virtual BStr TransactionType() = 0;
  virtual BStr EffectiveDate() = 0;
  // The expiry date of the document an extension ("E") extends.
  virtual BStr BaseExpiryDate() = 0;
  // "PRIVATE", "COMMERCIAL" or "MOTORCYCLE", as the record holds it.
  virtual BStr ClassType() = 0;
  virtual BStr ClassCode() = 0;
  virtual BStr MotorCoverCode() = 0;
  // The decline code of the last premium calculation.
  virtual std::int32_t DeclineCode() = 0;

  // ---- the entry's record, read and written ----
  virtual ExtendedCoverLists ExtendedCovers() = 0;
  // The extended covers of the class and cover: records of fields joined by U+FFFE.
  virtual TextList& ExtCoverCatalogue() = 0;
  virtual NamedDriverLists NamedDrivers() = 0;
  virtual ClaimLists Claims() = 0;
  virtual PreviousInsurance PreviousInsurer() = 0;
  virtual SumsInsured Sums() = 0;
  virtual RatingFlags Rating() = 0;

  // ---- the grids of the page now loaded; null when the page has none ----
  virtual toolkit::grids::Driver* DriverGrid() = 0;
  virtual toolkit::grids::Claim* ClaimGrid() = 0;

  // ---- the family's own rule ----
  // Brings the named-driver covers in line with the number of named drivers held (the NCD tab's
  // save runs it); each family has its own rule.
  virtual void SyncNamedDriverCovers(std::int32_t driverCount) = 0;
};

}  // namespace modCoverNote
}  // namespace pelmar::covernote
