#pragma once
// The amendment's premium calculations, run by the frame page CNAAMain on "cmdCalculate" and by the
// save: the checks of the rating data, the tariff calculation ("Cavrel.Premium.ComputeV10",
// "ComputeV10Ex") and the rated one ("Cavrel.Premium.Compute", "ComputeEx"), and the figures they
// return stored back into the state (and shown on the premium tab in view). The input records are
// premium_records.h's. No support file is written.
//
// The frame hands over its own window (the tabs) and the document of the tab page in view (null
// when none). Conversion errors of the records and of the replies reach the caller.
#include <cstdint>

#include "pages/amendment/amendment_state.h"
#include "platform/dom/dom.h"

namespace pelmar::amendment::premium {

struct CalcPages {
  dom::Window& window;
  dom::DocumentPtr tab;
};

// How a calculation ended, for the save: Applied (its reply was applied, or no call was due:
// a type the tariff calculation has no road for), Stopped (a check failed, nothing was called),
// Refused (the server's status applied nothing and was reported: by the rated calculation's own
// message, or, for the tariff one, by the caller's decline message), Dropped (the status applied
// nothing and no message reports it: tariff status 1, a rated status without a message),
// Skipped (a transaction of type "O").
enum class Outcome { Applied, Stopped, Refused, Dropped, Skipped };

Outcome CalculateTariffPremium(AmendmentComponent& cx, const CalcPages& pages);
Outcome CalculateRatedPremium(AmendmentComponent& cx, const CalcPages& pages);

// ---- the rating input of the premium held ----
// The input the calculation of the kind (rated or tariff) would send for the values held now, its
// operation's name first; last the stamp duty, tariff premium and basic premium held (what the
// input sends for each depends on its being typed). Built with the flags that calculation sets
// before it builds, the state's flags left as they were. Conversion errors reach the caller.
BStr RatingInputOf(AmendmentComponent& cx, bool rated);
// Keeps that input as the one the premium held belongs to: after a calculation applied its reply,
// and after a read (the premium read belongs to the values read). One that cannot be built keeps
// nothing, so the save calculates.
void KeepRatingInput(AmendmentComponent& cx, bool rated);
// True when the premium held may not be written for the values held: nothing kept, or the input
// built now differs from the one kept outside what the user does not set (the vehicle's age
// counted to the server's date, the original record's years, the rating start date of an
// extension or transfer).
bool RatingInputChanged(AmendmentComponent& cx, bool rated);

// ---- checks ----
// Capacity, unit and seats, and the year made unless the vehicle is number-exempt; else the
// Vehicle tab's incomplete-data message and the tab brought into view.
bool CheckVehicleRatingFields(AmendmentComponent& cx, const CalcPages& pages);
// The vehicle (and trailer) sum insured against the scope of cover and class; a failure is shown
// on the premium tab in view, or queued for the premium tab in use.
bool CheckSumsInsured(AmendmentComponent& cx, const CalcPages& pages);
// 0: the Cover tab, 1: the Vehicle tab: message 1210009 "Data entry on %1 not complete!" and the
// tab brought into view; any other value does nothing.
void ShowIncompleteTab(AmendmentComponent& cx, dom::Window& window, std::int16_t tab);

// ---- replies ----
void ApplyTariffReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& reply);
void ApplyTariffExReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& first, const BStr& second);
void ApplyRatedReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& reply);
void ApplyRatedExReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& first, const BStr& second);

}  // namespace pelmar::amendment::premium
