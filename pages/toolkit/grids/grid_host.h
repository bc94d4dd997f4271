#pragma once
// What an editable grid needs of the page component that hosts it. The grids live in four page
// families (cover note, amendment, proposal, quotation), each with an entry state of its own; each
// family gives its grids one object of this interface over its own entry state, its toolkit state
// and the elements of the page that shows the grid.
#include <cstdint>
#include <vector>

#include "client/uiutility/validation.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {

enum class GridKind { Claim, ExtCover, Driver };

// The page elements of one grid: its two containers and the page's delete link. The hosting page
// passes the containers to BuildHeader and BuildUI; the grid shows and hides the delete link.
struct GridElements {
  dom::ElementPtr headerContainer;
  dom::ElementPtr bodyContainer;
  dom::ElementPtr deleteLink;
};

// The insured's name comes through the entry-state view of modCoverNote (InsuredName).
class GridHost : public modCoverNote::EntryStateView {
 public:
  ~GridHost() override = default;

  // ---- entry state, read ----
  // The transaction type of the entry ("E": an extension).
  virtual BStr SavedTransactionType() = 0;
  // The cover's effective date as the Cover tab saved it; "" before that.
  virtual BStr SavedEffectiveDate() = 0;
  // "PRIVATE", "COMMERCIAL" or "MOTORCYCLE".
  virtual BStr SavedClassType() = 0;
  // The name of a company insured's named-person row (system parameter 1062, cached at load).
  virtual BStr CompanyDriverName() = 0;
  // Gender and named-driver occupation records: code, U+FFFE, text.
  virtual std::vector<BStr> GenderList() = 0;
  virtual std::vector<BStr> OccupationList() = 0;

  // ---- entry state, read and written ----
  // The minimum driving age last stored by a licence-date check; "" until one has run.
  virtual BStr MinDrivingAge() = 0;
  virtual void SetMinDrivingAge(const BStr& age) = 0;
  // True after a new-format identity-card number was entered, False after an old one.
  virtual void SetNewICInUse(bool inUse) = 0;
  // The two extended-cover row markers of the entry state; -1 is none.
  virtual std::int32_t TrackedExtCoverRow() = 0;
  virtual void SetTrackedExtCoverRow(std::int32_t row) = 0;
  virtual std::int32_t TrackedExtCoverRowStart() = 0;
  virtual void SetTrackedExtCoverRowStart(std::int32_t row) = 0;

  // ---- the component ----
  // The toolkit's module state of the component (system parameters and their caches).
  virtual ToolkitState& Toolkit() = 0;
  // The component's shared Validation object, created on first use.
  virtual uiutility::IValidation& SharedValidation() = 0;
  // The containers and delete link of a grid on the page now loaded.
  virtual GridElements Elements(GridKind kind) = 0;
};

}  // namespace pelmar::toolkit::grids
