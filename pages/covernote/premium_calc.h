#pragma once
// The premium calculation of the cover-note screen, run by the frame page COVMain on "cmdCalculate"
// and before an issue: the checks of the rating data, the calculation records built from the
// entry state, the server's premium operations and the figures they return stored back into the
// entry (and shown on the premium tab when it is loaded).
//
// The frame page hands over its own window (command buttons, tab switches) and the document of the
// tab page shown in "UIF_ID_UserEx" (null when none). Errors of the server-call component and
// conversion errors of the record builders reach the caller's error handler.
//
// Server operations used:
//   "Cavrel.Premium.ComputeV10"    tariff record U+FFFB option                   tariff result
//   "Cavrel.Premium.ComputeV10Ex"  base U+FFFB endorsement U+FFFB start U+FFFB option
//                                                                 calculated U+FFFB charged
//   "Cavrel.Premium.Compute"       rated record U+FFFB "0"                       rated result
//   "Cavrel.Premium.ComputeEX"     rated base U+FFFB rated record U+FFFB start U+FFFB option
//                                                                 calculated U+FFFB charged
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"  the driving-experience loading of the risk type
#include <cstdint>
#include <vector>

#include "pages/covernote/component.h"
#include "pages/entry/entry_procedures.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::premium_calc {

// What the frame page gives the calculation: its own window and the tab page shown.
struct CalcPages {
  dom::Window& window;
  dom::DocumentPtr tab;
};

// Field counts of the calculation records.
inline constexpr std::size_t kTariffRecordFields = 63;
inline constexpr std::size_t kEndorsementRecordFields = 49;
inline constexpr std::size_t kEndorsementBaseFields = 67;
inline constexpr std::size_t kRatedRecordFields = 44;
inline constexpr std::size_t kRatedBaseFields = 52;

// How a calculation left the premium held, for the issue that started it:
//   Priced      the premium held is calculated for the values held: a reply applied, nothing to
//               calculate (type "O"), or a tariff answer that applies nothing by design (an entry
//               already marked issued);
//   Refused     nothing priced, and the user was told why: a check's message, a rated decline's
//               message, the tariff answer's decline by its loading, or a tariff result code the
//               caller reports through ShowCapacityDeclineMessage (3 and above, a lost call);
//   Unreported  nothing priced and no message says so: a rated call lost in transit or answering a
//               code its table does not list, an endorsement's tariff answer declined by its loading.
enum class Calculated { Priced, Refused, Unreported };

// "cmdCalculate": the rated calculation when the rated premium tab is shown, else the tariff one;
// then the message of the tariff result's decline code. The issue workflow calls the two
// calculations itself.
void CalculatePremium(CoverNoteComponent& cx, const CalcPages& pages);
Calculated CalculateTariffPremium(CoverNoteComponent& cx, const CalcPages& pages);
Calculated CalculateRatedPremium(CoverNoteComponent& cx, const CalcPages& pages);
// (IsDeclinedLoading, a tariff's decline of the note by its loading, is one of the entry procedures.)
// The previous insurer of a renewal or extension that carries an NCD, from the document read.
void FillPreviousInsurerDefaults(CoverNoteComponent& cx, const CalcPages& pages);

// ---- the rating input of the premium held ----
// The input the calculation of the kind (rated or tariff) would send for the values held now, its
// operation's name first; last the stamp duty, tariff premium and basic premium held (what the
// input sends for each depends on its being typed). Built with the flags that calculation sets
// before it builds, the entry's flags left as they were. Conversion errors reach the caller.
BStr RatingInputOf(CoverNoteComponent& cx, bool rated);
// Keeps that input as the one the premium held belongs to (a calculation applied its reply).
void KeepRatingInput(CoverNoteComponent& cx, bool rated);
// True when the premium held may not be issued for the values held: no calculation applied since
// the reset, or the input built now differs from the one kept outside what the user does not set
// (the vehicle's age counted to the server's year, an endorsement's base record of the document as
// read and its rating start date).
bool RatingInputChanged(CoverNoteComponent& cx, bool rated);

// ---- checks ----
// True when the rating data are there; else the message of the first gap, and its tab opened.
bool CheckCalculationData(CoverNoteComponent& cx, const CalcPages& pages);
// True when the vehicle (and trailer) sums insured are valid for the cover and class.
bool CheckSumsInsured(CoverNoteComponent& cx, const CalcPages& pages);
// The incomplete-data message of code 0 to 8 and its tab opened; other codes nothing.
void ShowIncompleteData(dom::Window& window, std::int32_t code);
// The insurer's risk type of a class for the transaction type; "" for a class outside the table.
BStr RiskTypeCode(const BStr& classCode, const BStr& transactionType);
// The statement that asks whether the risk type carries a driving-experience loading for the cover
// on the date of issue. The cover code must be one of motorCovers (records whose first field is
// the code), the date a date (sent as "dd-MMM-yyyy") and the risk type one of the table's; every
// value goes in through the toolkit's quoting helper. "" (nothing to send) otherwise.
BStr SelectDriverExperienceLoading(const BStr& riskType, const BStr& motorCoverCode, const BStr& dateOfIssue,
                                   const std::vector<BStr>& motorCovers);

// ---- records ----
BStr BuildTariffCalcRecord(CoverNoteComponent& cx);
BStr BuildEndorsementCalcRecord(CoverNoteComponent& cx);
BStr BuildEndorsementBaseRecord(CoverNoteComponent& cx);
BStr BuildRatedCalcRecord(CoverNoteComponent& cx);
BStr BuildRatedBaseRecord(CoverNoteComponent& cx);

// The shared rules of the records.
// PlainAmount (an amount as plain text; "" stays "") is one of the entry procedures.
// The identity number sent: the business registration of a company, else the new number without
// dashes unless it is "-", "", "NA" or "NIL" (any case), then the old number.
BStr IdentityNumber(const BStr& insuredType, const BStr& nric, const BStr& oldNric, const BStr& businessRegistration);

// ---- results ----
void ApplyTariffResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& result);
void ApplyEndorsementResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& calculated,
                            const BStr& charged);
void ApplyRatedResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& result);
void ApplyRatedEndorsementResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& calculated,
                                 const BStr& charged);

}  // namespace pelmar::covernote::premium_calc
