// The text proposal form and the NCD entitlement letter, piece by piece in print order.
#include "pages/proposal/print_prop.h"

#include <algorithm>

#include "pages/covernote/print/print_cn.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::modPrintProp {

namespace {

using toolkit::modPrintFunc::LabelValueLine;
using toolkit::modPrintFunc::LineBreaks;
using toolkit::modPrintFunc::kCondensedRowEnd;
using toolkit::modPrintFunc::Spaces;
using toolkit::modPrintFunc::Tabs;
using toolkit::modPrintFunc::TakeWords;
using toolkit::modPrintFunc::WrapWords;

// Carriage return and line feed, which ends every printed row in this file.
const BStr kCrLf = u"\r\n";

// Puts the escape character (code 27) in front of `rest`. Every printer control below except the
// condensed ones is built this way.
BStr Esc(std::u16string_view rest) { return BStr(1, char16_t(27)) + BStr(rest); }
// Looks up the named insurer wording in the print resources, so the insurer's own texts stay out
// of the layout code.
BStr Text(BStrView name) { return print_resources::InsurerText(name); }
BStr InsurerName() { return Text(u"ProposalInsurerName"); }

// Exactly width characters.
BStr Fit(BStr text, std::int32_t width) { return toolkit::modPrintFunc::FitToWidth(text, width); }
// Right-aligned in width; a wider amount is printed whole rather than cut.
BStr AlignRight(const BStr& text, std::int32_t width) {
  // Pads on the left with blanks up to `width`. A text already at or over the width is left alone,
  // so a large amount keeps all its digits.
  return toolkit::modPrintFunc::PadLeftWith(text, u' ', width);
}
// At most `end` columns: the rest is not printed.
BStr CutAt(const BStr& line, std::size_t end) { return line.substr(0, end); }
// A signature or date rule of `n` underscores.
BStr Underscores(std::int32_t n) { return BStr(static_cast<std::size_t>(n), u'_'); }
// An index past the end gives an empty text. This lets parallel lists of different lengths print
// blank cells instead of failing, e.g. a driver with a name but no occupation entry.
BStr At(const std::vector<BStr>& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }
// A yes/no mark keeps its column: an empty mark prints as one blank.
BStr Mark(const BStr& mark) { return mark.empty() ? BStr(u" ") : mark; }
// Two items on one line: the left one fitted to 60 characters.
BStr TwoItems(const BStr& left, const BStr& right) { return Fit(left, 60) + Spaces(2) + right; }
// A labelled item whose value is cut at a word boundary so that the item ends by column `end`:
// the form prints condensed, and a row past the paper's edge would be wrapped by the printer and
// push every later row down (the record keeps the whole value).
BStr ItemUpTo(std::int32_t end, std::int32_t number, const BStr& label, std::int32_t width, const BStr& value) {
  // The label part alone, printed with an empty value, so its length tells how many columns the
  // label, number and padding take before the value starts.
  const BStr head = LabelValueLine(number, label, width, BStr());
  // The value gets only the columns left up to `end`. If the head took 24 columns and `end` is 60,
  // at most 36 columns of whole words follow.
  return head + TakeWords(value, end - static_cast<std::int32_t>(head.size()));
}
// The left item of two on a line, the right one, and an item alone on its line.
BStr Left(std::int32_t number, const BStr& label, std::int32_t width, const BStr& value) {
  // The left item stops by column 60, because TwoItems fits the left text to 60 columns anyway.
  return ItemUpTo(60, number, label, width, value);
}
BStr Right(std::int32_t number, const BStr& label, std::int32_t width, const BStr& value) {
  // The right item starts after the 60 fitted columns and 2 blanks, so it has 62 fewer columns
  // than a full condensed row.
  return ItemUpTo(kCondensedRowEnd - 62, number, label, width, value);
}
BStr Alone(std::int32_t number, const BStr& label, std::int32_t width, const BStr& value) {
  // An item alone on its line may run to the end of the condensed row.
  return ItemUpTo(kCondensedRowEnd, number, label, width, value);
}
// Section letter, three blanks and title, underlined and bold through SectionHeading.
BStr Heading(const BStr& letter, const BStr& title) { return SectionHeading(letter + Spaces(3) + title); }
// Index 0 gives "a." then three blanks: 5 columns, the same as the Spaces(5) used on continuation
// rows, so wrapped rows line up under the first.
BStr Letter(std::size_t index) { return BStr(1, static_cast<char16_t>(u'a' + index)) + u"." + Spaces(3); }

}  // namespace

// The printer controls are returned as text so they can be joined into the print stream like any
// other characters.
BStr BoldOn() { return Esc(u"E"); }
BStr BoldOff() { return Esc(u"F"); }
BStr CondensedOff() { return BStr(1, char16_t(0x12)); }
BStr CondensedOn() { return BStr{char16_t(0x12), char16_t(0x0F)}; }
BStr Spacing8() { return Esc(u"0"); }
BStr Spacing7() { return Esc(u"1"); }
BStr UnderlineOn() { return Esc(u"-") + char16_t(1); }
BStr UnderlineOff() { return Esc(u"-") + char16_t(0); }
BStr WideOn() { return Esc(u"W") + char16_t(1); }
BStr WideOff() { return Esc(u"W") + char16_t(0); }
BStr PrinterReset() { return Esc(u"@"); }

// Turns underline and bold on around the text, then off again in reverse order, so the printer
// leaves the heading in plain mode.
BStr SectionHeading(const BStr& text) { return UnderlineOn() + BoldOn() + text + BoldOff() + UnderlineOff(); }

// "X" when the two values match, else empty; Mark prints the empty result as one blank so the
// column stays in place.
BStr MarkIfEqual(std::int32_t a, std::int32_t b) { return a == b ? BStr(u"X") : BStr(); }

// ---- page 1 ----

BStr BuildFormPage1(const ProposalPrintData& d) {
  // Page 1 opens in condensed mode so its page number can sit 120 columns in.
  BStr t = CondensedOn() + Spaces(120) + u"Page 1 of 2" + LineBreaks(4);
  // Condensed is turned off for the insurer's name so it prints wide and in normal pitch, then
  // turned on again for the registration number and office lines.
  t += CondensedOff() + Tabs(1) + Spaces(7) + WideOn() + InsurerName() + WideOff() + kCrLf;
  t += CondensedOn() + Spaces(88) + u"(" + Text(u"ProposalInsurerRegNo") + u")" + kCrLf;
  const char16_t* lines[] = {u"ProposalOfficeLine1", u"ProposalOfficeLine2", u"ProposalPhoneFax",
                             u"ProposalPostalLine1", u"ProposalPostalLine2"};
  for (const char16_t* line : lines) t += Tabs(3) + Text(line) + kCrLf;
  t += kCrLf;
  // The form title prints outside condensed mode, and BuildReminder then switches condensed on
  // again.
  t += CondensedOff() + Tabs(3) + Spaces(3) + BoldOn() + u"Motor Insurance Proposal Form" + BoldOff() + kCrLf;
  // Sections A to E in print order, each followed by a blank row.
  t += kCrLf + BuildReminder() + kCrLf + BuildProposerSection(d) + kCrLf + BuildVehicleSection(d) + kCrLf +
       BuildInsuranceSection(d) + kCrLf + BuildExtCoverSection(d) + kCrLf + BuildDriverSection(d) + kCrLf;
  return t;
}

BStr BuildReminder() {
  // The spacing setting is sent both before and after condensed mode is switched on, so the
  // reminder lines use that spacing whatever the condensed switch does to it.
  BStr t = BoldOn() + u"REMINDER :" + BoldOff() + kCrLf + Spacing8() + CondensedOn() + Spacing8() + kCrLf;
  t += Text(u"ProposalReminder1") + kCrLf;
  for (const char16_t* line : {u"ProposalReminder2", u"ProposalReminder3", u"ProposalReminder4"})
    t += Spacing8() + Text(line) + kCrLf;
  return t;
}

BStr BuildProposerSection(const ProposalPrintData& d) {
  // The heading uses the other spacing setting, and the item rows return to Spacing8.
  BStr t = Spacing7() + Heading(u"A.", u"PARTICUALARS OF PROPOSER") + kCrLf + Spacing8();
  t += TwoItems(Left(1, u"Name", 16, d.ProposerName), Right(2, u"IC No", 16, d.NRIC)) + kCrLf;
  // The address wrapped at 105, its second piece following the first after a blank, as far as
  // the row reaches; what is left goes before the postcode on the postcode's row.
  std::vector<BStr> pieces = WrapWords(d.Address, 105);
  // The wrapped pieces are joined again with single blanks, so the address becomes one run of
  // words that TakeWords can cut to fit the row.
  BStr address = pieces[0];
  for (std::size_t i = 1; i < pieces.size(); ++i) address += u" " + pieces[i];
  BStr rest;
  // `rest` receives the words that did not fit before the end of the row.
  t += ItemUpTo(kCondensedRowEnd, 3, u"Address", 16, TakeWords(address, kCondensedRowEnd - 24, &rest)) + kCrLf;
  // The postcode's length decides how much room the leftover words get on the postcode row.
  const std::int32_t postal = static_cast<std::int32_t>(d.PostCode.size());
  if (rest.empty()) {
    // With nothing left over, the postcode row holds only the postcode, indented 24 columns.
    t += Spaces(24) + d.PostCode + kCrLf;
  } else {
    // The leftover words get the row less the postcode and one separating blank. For a 5-character
    // postcode that is kCondensedRowEnd − 30 columns; any words beyond that are not printed.
    t += Spaces(24) + TakeWords(rest, kCondensedRowEnd - 24 - (postal ? postal + 1 : 0)) +
         (postal ? u" " + d.PostCode : BStr()) + kCrLf;
  }
  t += Alone(4, u"Tel. No", 16, d.HouseTel) + kCrLf;
  t += TwoItems(Left(5, u"Age", 16, d.Age), Right(6, u"Nationality", 25, d.Nationality)) + kCrLf;
  t += TwoItems(Left(7, u"Occupation", 16, d.Occupation), Right(8, u"Driving License No.", 25, d.LicenceNo)) + kCrLf;
  t += Alone(9, u"Class of Driving License", 25, d.LicenceClass) + kCrLf;
  return t;
}

BStr BuildVehicleSection(const ProposalPrintData& d) {
  // Labels in this section use widths of 19, 16, 25 and 34 so that their values line up within
  // each column.
  BStr t = Heading(u"B.", u"PARTICULARS OF VEHICLE") + kCrLf + Spacing8();
  t += TwoItems(Left(1, u"Registration No", 19, d.VehicleNo),
                Right(2, u"Registration Card No", 25, d.LogbookNo)) +
       kCrLf;
  t += TwoItems(Left(3, u"Make", 19, d.MakeDescription), Right(4, u"Model", 16, d.Model)) + kCrLf;
  t += TwoItems(Left(5, u"Year Make", 19, d.YearOfMake),
                Right(6, u"Cubic Capacity", 16, d.CapacityText)) +
       kCrLf;
  t += TwoItems(Left(7, u"Engine No", 19, d.EngineNo), Right(8, u"Chasis No", 16, d.ChassisNo)) +
       kCrLf;
  t += TwoItems(Left(9, u"Seating Capacity", 19, d.SeatCapacity),
                Right(10, u"Colour", 16, d.Colour)) +
       kCrLf;
  t += Alone(11, u"Ownership Claim", 19, d.Mortgagee) + kCrLf;
  t += Alone(12, u"Purpose for which vehicle is used", 34, d.UseDescription) + kCrLf;
  return t;
}

BStr BuildInsuranceSection(const ProposalPrintData& d) {
  BStr t = Heading(u"C.", u"DETAILS OF INSURANCE REQUIRED") + kCrLf;
  // Effective time and dates are each fitted to 12 columns, so a missing date still keeps the "To"
  // text in its place.
  t += Spacing8() + u"1." + Spaces(3) + u"Period of Insurance" + Spaces(3) + u":" + Spaces(2) + u"From " +
       Fit(d.EffectiveTime, 12) + Spaces(2) + Fit(d.EffectiveDate, 12) + Spaces(5) + u"To 12:00 midnight" +
       Spaces(2) + Fit(d.ExpiryDate, 12) + kCrLf;
  t += Text(u"ProposalPeriodNote") + kCrLf;
  t += Alone(2, u"Sum Insured", 29, d.SumInsuredText) + kCrLf;
  t += Alone(3, u"Type of Cover", 29, d.CoverDescription) + kCrLf;
  return t;
}

BStr BuildExtCoverSection(const ProposalPrintData& d) {
  BStr t = Heading(u"D.", u"EXTENDED COVERS") + kCrLf + u"(Subject to additional premium)" + kCrLf;
  // The column header uses the same widths as the rows below: 5 for the number, 80 for the cover
  // and 10 for the premium.
  t += Spaces(5) + Fit(u"Cover", 80) + Spaces(2) + AlignRight(u"Premium", 10) + kCrLf;
  // Only covers with a name are numbered, so the printed numbers run from 1 with no gaps even when
  // the list has empty slots.
  std::int32_t number = 0;
  for (std::size_t i = 0; i < d.ExtCoverNames.size(); ++i) {
    if (d.ExtCoverNames[i].empty()) continue;
    ++number;
    // The premium is read at the same index as the cover name, not at the printed number, so the
    // two stay paired across skipped slots.
    t += vb::CStr(Variant(number)) + u"." + Spaces(3) + Fit(TakeWords(d.ExtCoverNames[i], 80), 80) + Spaces(2) +
         AlignRight(At(d.ExtCoverPremiums, i), 10) + kCrLf;
  }
  return t;
}

// Names wrap at the width of their column (30), occupations at theirs (25). A driver takes as many
// rows as the most of its wrapped columns; its identity number, age and relationship print on its
// first row only, so that one driver reads as one.
BStr BuildDriverSection(const ProposalPrintData& d) {
  // The heading and column titles always print, even when no drivers are listed.
  BStr t = Heading(u"E.", u"NAME OF AUTHORISED DRIVERS") + kCrLf;
  t += u"1." + Spaces(3) + u"Please give below particulars of all drivers including the Insured who are to be" + kCrLf +
       Spaces(5) + u"insured under the Policy." + kCrLf;
  t += Spaces(5) + Fit(u"Name", 30) + Spaces(1) + Fit(u"IC No.", 30) + Spaces(2) + Fit(u"Age", 14) + Spaces(2) +
       Fit(u"Occupation", 25) + Spaces(2) + Fit(u"Relationship", 25) + kCrLf;
  bool anyName = std::any_of(d.DriverNames.begin(), d.DriverNames.end(), [](const BStr& n) { return !n.empty(); });
  // Without the named-drivers flag, or when every name is empty, the table stays blank.
  if (!d.HasNamedDrivers || !anyName) return t;
  // Counts only the drivers actually printed, so their letters run a, b, c with no gaps.
  std::size_t lettered = 0;
  for (std::size_t i = 0; i < d.DriverNames.size(); ++i) {
    if (d.DriverNames[i].empty()) continue;
    const std::vector<BStr> name = WrapWords(d.DriverNames[i], 30);
    const std::vector<BStr> occupation = WrapWords(At(d.DriverOccupations, i), 25);
    // At least one row per driver. For example, a name that wraps to 2 pieces with a 1-piece
    // occupation takes 2 rows.
    const std::size_t height = std::max<std::size_t>({1, name.size(), occupation.size()});
    for (std::size_t k = 0; k < height; ++k) {
      const bool first = k == 0;
      // Continuation rows start with 5 blanks in place of the letter.
      t += first ? Letter(lettered) : Spaces(5);
      t += Fit(At(name, k), 30) + Spaces(2) + Fit(first ? At(d.DriverICNos, i) : BStr(), 30) + Spaces(2) +
           Fit(first ? At(d.DriverAges, i) : BStr(), 14) + Spaces(2) + Fit(At(occupation, k), 25) + Spaces(2) +
           Fit(first ? At(d.DriverRelationships, i) : BStr(), 25) + kCrLf;
    }
    ++lettered;
  }
  return t;
}

// ---- page 2 ----

BStr BuildFormPage2(const ProposalPrintData& d) {
  // Page 2 does not switch modes at its start; it prints in whatever mode page 1 left the printer.
  BStr t = Spaces(120) + u"Page 2 of 2" + LineBreaks(3);
  // Sections F to J in print order; the declaration and office sections hold no record data.
  t += BuildNCDSection(d) + kCrLf + BuildClaimSection(d) + kCrLf + BuildHealthSection(d) + kCrLf +
       BuildDeclarationSection() + kCrLf + BuildOfficeUseSection() + kCrLf;
  return t;
}

BStr BuildNCDSection(const ProposalPrintData& d) {
  BStr t = Heading(u"F.", u"NCD Entitlement") + kCrLf;
  // The label is fitted into 50 columns with an empty value, and "Yes" and "No" follow it as
  // column headers for the marks on the next row.
  t += Spaces(2) + LabelValueLine(0, u"Have you been insured in the past 12 months?", 50, BStr()) + u"Yes" +
       Spaces(10) + u"No" + kCrLf;
  // The two marks are placed under the "Yes" and "No" headers; Mark keeps an empty answer one
  // blank wide.
  t += Spaces(59) + Mark(d.PrevInsuredYes) + Spaces(12) + Mark(d.PrevInsuredNo) + kCrLf;
  // Each of these is indented 2 columns, so its item must end 2 columns sooner than a full row.
  t += Spaces(2) + ItemUpTo(kCondensedRowEnd - 2, 0, u"Previous Insurance Company", 50, d.ExInsurer) + kCrLf;
  t += Spaces(2) + ItemUpTo(kCondensedRowEnd - 2, 0, u"Policy No.", 50, d.ExPolicyNo) + kCrLf;
  t += Spaces(5) + Fit(u"Period of Insurance", 50) + u":" + Spaces(2) + Fit(d.ExEffectiveDate, 15) + Spaces(2) +
       u"To" + Spaces(2) + Fit(d.ExExpiryDate, 15) + kCrLf;
  t += Spaces(2) + ItemUpTo(kCondensedRowEnd - 2, 0, u"Vehicle No", 50, d.ExVehicleNo) + kCrLf;
  t += Spaces(2) + LabelValueLine(0, u"NCD Entitlement", 50, d.NCDPctText) + kCrLf;
  t += kCrLf;
  return t;
}

// The form has rows for three claims: further slots are not printed.
BStr BuildClaimSection(const ProposalPrintData& d) {
  // The heading, requests and column titles always print.
  BStr t = Heading(u"G.", u"CLAIMS HISTORY") + kCrLf;
  t += Spaces(5) + Text(u"ProposalClaimsRequest1") + kCrLf;
  t += Spaces(5) + Text(u"ProposalClaimsRequest2") + kCrLf;
  t += Spaces(5) + u"during the period:" + kCrLf;
  t += Spaces(5) + Fit(u"Date of Accident", 18) + Spaces(2) + Fit(u"Vehicle No.", 14) + Spaces(2) +
       Fit(u"Name of Insurer", 22) + Spaces(2) + Fit(u"Nature of Loss/Injuiry", 34) + Spaces(2) +
       AlignRight(u"Amount Claimed", 22) + kCrLf;
  // 5 + 96 columns equals the indent plus the first four columns and their gaps
  // (18+2+14+2+22+2+34+2), so "from Insurer" lines up right-aligned under "Amount Claimed".
  t += Spaces(5) + Spaces(96) + AlignRight(u"from Insurer", 22) + LineBreaks(2);
  // With no date in any of the three slots, the table is left blank.
  if (At(d.ClaimDates, 0).empty() && At(d.ClaimDates, 1).empty() && At(d.ClaimDates, 2).empty()) return t;
  std::vector<BStr> insurers[3], natures[3];
  // One height is shared by all three claims. If the second claim's nature wraps to 3 rows, every
  // claim row set is 3 high, and slots without data print blank rows.
  std::size_t height = 1;
  for (std::size_t c = 0; c < 3; ++c) {
    insurers[c] = WrapWords(At(d.ClaimInsurers, c), 22);
    natures[c] = WrapWords(At(d.ClaimNatures, c), 34);
    height = std::max({height, insurers[c].size(), natures[c].size()});
  }
  // The three slots are printed once any one of them has a date; an empty slot shows only its
  // letter and blanks.
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t k = 0; k < height; ++k) {
      bool first = k == 0;
      t += first ? Letter(c) : Spaces(5);
      t += Fit(first ? At(d.ClaimDates, c) : BStr(), 18) + Spaces(2) + Fit(first ? At(d.ClaimVehicleNos, c) : BStr(), 14) +
           Spaces(2) + Fit(At(insurers[c], k), 22) + Spaces(2) + Fit(At(natures[c], k), 34) + Spaces(2) +
           AlignRight(first ? At(d.ClaimAmounts, c) : BStr(), 22) + kCrLf;
    }
  return t;
}

BStr BuildHealthSection(const ProposalPrintData& d) {
  BStr t = Heading(u"H.", u"INSUREDS DECLARATION") + kCrLf;
  t += Spaces(2) + LabelValueLine(0, u"Do you or any other persons who will drive suffer from", 70, BStr()) + u"Yes" +
       Spaces(10) + u"No" + kCrLf;
  // The spacing after each question is chosen so its two marks fall under the "Yes" and "No"
  // headers of the row above.
  t += Tabs(2) + u"Disabled?" + Spaces(54) + Mark(d.InfirmityYes) + Spaces(12) + Mark(d.InfirmityNo) + kCrLf;
  t += Tabs(2) + u"Mentally Retarted?" + Spaces(45) + Mark(d.MentalYes) + Spaces(12) + Mark(d.MentalNo) + kCrLf;
  return t;
}

BStr BuildDeclarationSection() {
  BStr t = Heading(u"I.", u"DECLARATION") + kCrLf;
  t += Spaces(2) + Text(u"ProposalDeclaration") + kCrLf + kCrLf;
  // The agreement text continues on the next row with the insurer's name.
  t += Spaces(2) + Text(u"ProposalAgreement") + kCrLf + u"with " + InsurerName() + u"." + kCrLf;
  t += LineBreaks(10) + Underscores(26) + kCrLf + u"Signature of Proposer/Company's Chop" + kCrLf +
       u"Date : ___________________" + kCrLf;
  return t;
}

BStr BuildOfficeUseSection() {
  BStr t = Heading(u"J.", u"For Office Use") + kCrLf;
  // The three check items print as underscore blanks for office staff to tick by hand.
  t += Spaces(2) + Text(u"ProposalOfficerDeclaration") + LineBreaks(3);
  t += Spaces(2) + u"___ Copy of Registration Card" + LineBreaks(2);
  t += Spaces(2) + u"___ Copy of Driving License" + LineBreaks(2);
  t += Spaces(2) + u"___ Copy of Identity Card" + LineBreaks(2);
  t += LineBreaks(10) + Underscores(26) + kCrLf + u"Signature" + LineBreaks(2) + u"Date : ___________________" + kCrLf;
  return t;
}

// ---- the NCD entitlement letter ----

BStr BuildNCDLetter(const ProposalPrintData& d) {
  // The letter is built in reading order: address block, head with date, subject, body, signature
  // and notes.
  return BuildLetterAddress(d) + kCrLf + BuildLetterHead() + LineBreaks(2) + BuildLetterSubject(d) + LineBreaks(2) +
         BuildLetterBody(d) + kCrLf + BuildLetterSignature() + kCrLf + BuildLetterNotes() + kCrLf;
}

BStr BuildLetterAddress(const ProposalPrintData& d) {
  // Four lines at most from column 100, to the paper's edge: a line too long is cut at a word
  // boundary and what is left of it (and a fifth line and further, joined) goes before the
  // postcode on the postcode's row.
  constexpr std::int32_t room = kCondensedRowEnd - 100;
  // The address is split into at most five lines; the code below reads indexes 0 to 4.
  std::vector<BStr> lines = toolkit::AddressInLines(d.Address, 5);
  BStr t, left;
  // Collects the overflow words, joining pieces with a single blank and ignoring empty ones.
  auto more = [&left](const BStr& text) {
    if (!text.empty()) left = left.empty() ? text : left + u" " + text;
  };
  for (std::size_t i = 0; i < 4; ++i) {
    // The first line always prints, even when empty, so the block starts on a fixed row; later
    // empty lines are skipped.
    if (i != 0 && lines[i].empty()) continue;
    BStr rest;
    t += Spaces(100) + TakeWords(lines[i], room, &rest) + kCrLf;
    more(rest);
  }
  // The fifth line never gets its own row; it joins the overflow that goes before the postcode.
  more(lines[4]);
  const std::int32_t postal = static_cast<std::int32_t>(d.PostCode.size());
  // With no overflow, the postcode row is cut at the line end, so a long postcode cannot run past
  // the edge.
  if (left.empty()) return t + CutAt(Spaces(100) + d.PostCode, kCondensedLineEnd) + kCrLf;
  // The overflow words get the room less the postcode and one blank; words beyond that are not
  // printed.
  return t + Spaces(100) + TakeWords(left, room - (postal ? postal + 1 : 0)) + (postal ? u" " + d.PostCode : BStr()) +
         kCrLf;
}

BStr BuildLetterHead() {
  // Today's date as the current date-time, converted to a date and formatted like 05-Mar-2024.
  BStr today = vb::Format(Variant::Date(vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()))), u"dd-MMM-yyyy");
  BStr t = u"To : " + BoldOn() + InsurerName() + BoldOff() + Spaces(78) + u"Date : " + today;
  // Three blank underscore rows, each set off by two line breaks, for the reader to fill in.
  for (int i = 0; i < 3; ++i) t += LineBreaks(2) + Spaces(5) + Underscores(53);
  return t + LineBreaks(2);
}

BStr BuildLetterSubject(const ProposalPrintData& d) {
  BStr t = u"Dear Sir" + LineBreaks(2);
  t += BoldOn() + u"NCD ENTITLEMENT" + BoldOff() + kCrLf;
  t += u"Vehicle No : " + d.VehicleNo + kCrLf;
  // Both the old and the new identity numbers print on one row.
  t += u"I/C No. (Old) " + d.OldIC + Spaces(5) + u"(New) " + d.NRIC + kCrLf;
  return t + Underscores(61);
}

BStr BuildLetterBody(const ProposalPrintData& d) {
  BStr t = u"I am currrently holding a valid * Comprehensive/Third Party motor policy with " + kCrLf;
  // The former insurer is cut to fit, leaving room on the row for the "(current Insurer)." text.
  t += TakeWords(d.ExInsurer, kCondensedRowEnd - 18) + u"(current Insurer)." + LineBreaks(3);
  t += u"I intend to transfer or claim my " + d.NCDPctText + u" NCD entitlement to a vehicle" + kCrLf;
  t += u"NO. " + d.ExVehicleNo + u" to be insured with YOU or purchase a policy from Your Company." + kCrLf;
  t += u"(See Note No. 1)" + LineBreaks(2);
  t += u"I/We hereby confirm that:-" + LineBreaks(2);
  t += Text(u"NCDLetterConfirmA1") + kCrLf + Spaces(4) + Text(u"NCDLetterConfirmA2") + LineBreaks(2);
  // Each confirmation comes from the resources; where it runs on, the rest of it is printed here
  // as a fixed continuation row indented 4 columns.
  t += Text(u"NCDLetterConfirmB1") + kCrLf + Spaces(4) + u"the policy." + LineBreaks(2);
  t += Text(u"NCDLetterConfirmC") + LineBreaks(2);
  t += Text(u"NCDLetterConfirmD") + LineBreaks(2);
  t += Text(u"NCDLetterConfirmE1") + kCrLf + Spaces(4) + u"the policy may be cancelled by the company." + LineBreaks(2);
  t += Text(u"NCDLetterEnclosure") + kCrLf + u"of Insurance) as evidence of my entitlement." + kCrLf;
  return t;
}

BStr BuildLetterSignature() {
  // The signature rule starts 90 columns in, with its caption directly below.
  return LineBreaks(8) + Spaces(90) + Underscores(27) + kCrLf + Spaces(90) + u"Insured Signature" + LineBreaks(2);
}

BStr BuildLetterNotes() {
  BStr t = u"Note :" + LineBreaks(2);
  t += Text(u"NCDLetterNote1") + kCrLf + Spaces(3) + u"Endorsement for verification." + LineBreaks(2);
  t += u"2. NCD from Overseas" + kCrLf;
  t += Spaces(4) + Text(u"NCDLetterOverseas") + kCrLf;
  t += Spaces(12) + u"letter stating the number of claims free years." + kCrLf;
  t += Spaces(4) + u"(Photostat copy is not accepted)." + LineBreaks(2);
  t += BoldOn() + u"*delete whichever is not appropriate" + BoldOff() + kCrLf;
  return t;
}

// ---- the whole text ----

bool LetterDue(const ProposalPrintData& d) {
  // Surrounding blanks are trimmed, so " 2 " counts as numeric while an empty or non-numeric entry
  // means no letter.
  Variant years(vb::Trim(d.NCDYears));
  if (!vb::IsNumeric(years)) return false;
  // Rounded half to even, a number above one half is a whole year or more.
  return vb::CDbl(years) > 0.5;
}

// `d` is taken by value, so the fields cleared below change only this printout and not the
// caller's data.
BStr BuildProposalText(ProposalPrintData d, const BStr& newRegistrationMarker) {
  // The match ignores case. An empty marker never matches, so a record is blanked only when a
  // marker is given.
  if (!newRegistrationMarker.empty() && vb::UCase(d.VehicleNo) == vb::UCase(newRegistrationMarker)) {
    d.EffectiveDate.clear();
    d.ExpiryDate.clear();
    d.VehicleNo.clear();
    d.LogbookNo.clear();
  }
  // A form feed separates the pages and the letter.
  const BStr formFeed(1, char16_t(0x0C));
  // Bold and underline are turned off and condensed turned on first, so the output starts in a
  // known printer state.
  BStr t = BoldOff() + UnderlineOff() + CondensedOn() + BuildFormPage1(d) + formFeed + BuildFormPage2(d);
  // The NCD letter is added only when LetterDue finds a numeric NCD year count above one half,
  // e.g. "1" but not "0.5".
  if (LetterDue(d)) t += formFeed + BuildNCDLetter(d);
  // A final form feed ejects the last page, and the reset returns the printer to its default
  // settings.
  return t + formFeed + PrinterReset();
}

void PrintProposalText(const ProposalPrintData& d, const BStr& newRegistrationMarker) {
  // The whole text is built first and then passed to the cover note's printer routine in one call,
  // with the tag "Prop".
  covernote::modPrintCN::HandToPrinter(BuildProposalText(d, newRegistrationMarker), "Prop");
}

}  // namespace pelmar::proposal::modPrintProp
