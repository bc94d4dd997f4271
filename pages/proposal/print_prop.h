#pragma once
// The proposal form of a private car or motorcycle as printer text for the agent's dot-matrix
// printer (ESC/P codes, CR LF line ends, condensed pitch): page 1 (heading, reminder, sections A
// to E), page 2 (sections F to J) and, when an NCD is claimed, the NCD entitlement letter. The
// text goes to a new "Prop" n ".txt" file of the installation folder, handed to "Print.bat"
// without waiting. The insurer's heading and legal lines come from the insurer's texts
// (print_resources::InsurerText).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::proposal {

// The values of one proposal as the text form prints them.
struct ProposalPrintData {
  BStr ProposerName, Address, PostCode, OldIC, NRIC, Age, Nationality, LicenceClass, LicenceNo, Occupation,
      HouseTel;
  BStr EffectiveDate, EffectiveTime, ExpiryDate, CoverDescription, SumInsuredText;
  BStr MakeDescription, Model, YearOfMake, VehicleNo, LogbookNo, CapacityText, EngineNo, ChassisNo, Colour,
      SeatCapacity, Mortgagee, UseDescription;
  // One entry per named driver (none when the proposal has none).
  std::vector<BStr> DriverNames, DriverICNos, DriverAges, DriverOccupations, DriverRelationships;
  // Five claim slots, filled slots first.
  std::vector<BStr> ClaimDates = std::vector<BStr>(5), ClaimVehicleNos = std::vector<BStr>(5),
                    ClaimInsurers = std::vector<BStr>(5), ClaimNatures = std::vector<BStr>(5),
                    ClaimAmounts = std::vector<BStr>(5);
  std::vector<BStr> ExtCoverNames, ExtCoverPremiums;
  BStr PrevInsuredYes, PrevInsuredNo, ExInsurer, ExPolicyNo, ExVehicleNo, ExEffectiveDate, ExExpiryDate;
  BStr NCDPctText, NCDYears;
  BStr InfirmityYes, InfirmityNo, MentalYes, MentalNo;
  // Whether section E lists drivers at all: the proposal's first named driver has a name.
  bool HasNamedDrivers = false;
};

namespace modPrintProp {

// The last column of a condensed line (toolkit::modPrintFunc::kCondensedRowEnd): every row of the
// form and of the letter ends there at the latest, a value cut at a word boundary, so that the
// printer never wraps it onto the line below (the proposal keeps every value whole).
inline constexpr std::size_t kCondensedLineEnd = 137;

// ---- printer control strings ----
BStr BoldOn();
BStr BoldOff();
BStr CondensedOff();
BStr CondensedOn();
BStr Spacing8();
BStr Spacing7();
BStr UnderlineOn();
BStr UnderlineOff();
BStr WideOn();
BStr WideOff();
BStr PrinterReset();

// Underlined and emphasised.
BStr SectionHeading(const BStr& text);
// "X" when the two numbers are equal, else "" (a box mark; the form itself does not use it).
BStr MarkIfEqual(std::int32_t a, std::int32_t b);

// ---- the form ----
BStr BuildFormPage1(const ProposalPrintData& d);
BStr BuildFormPage2(const ProposalPrintData& d);
BStr BuildReminder();
BStr BuildProposerSection(const ProposalPrintData& d);
BStr BuildVehicleSection(const ProposalPrintData& d);
BStr BuildInsuranceSection(const ProposalPrintData& d);
BStr BuildExtCoverSection(const ProposalPrintData& d);
BStr BuildDriverSection(const ProposalPrintData& d);
BStr BuildNCDSection(const ProposalPrintData& d);
BStr BuildClaimSection(const ProposalPrintData& d);
BStr BuildHealthSection(const ProposalPrintData& d);
BStr BuildDeclarationSection();
BStr BuildOfficeUseSection();

// ---- the NCD entitlement letter (ends with a line break, no form feed) ----
BStr BuildNCDLetter(const ProposalPrintData& d);
BStr BuildLetterAddress(const ProposalPrintData& d);
BStr BuildLetterHead();
BStr BuildLetterSubject(const ProposalPrintData& d);
BStr BuildLetterBody(const ProposalPrintData& d);
BStr BuildLetterSignature();
BStr BuildLetterNotes();

// The letter is due: NCDYears is a number that rounds (as the legacy whole-number conversion does)
// to more than 0. A text that is no number claims no NCD.
bool LetterDue(const ProposalPrintData& d);
// The whole print text: pages 1 and 2, the letter when due, the printer reset. A vehicle number
// equal to newRegistrationMarker (system parameter 1031, when not empty) prints no period,
// vehicle number or registration card number.
BStr BuildProposalText(ProposalPrintData d, const BStr& newRegistrationMarker);
// Builds the text, writes the print file and starts "Print.bat"; errors go to the caller.
void PrintProposalText(const ProposalPrintData& d, const BStr& newRegistrationMarker);

}  // namespace modPrintProp

}  // namespace pelmar::proposal
