/*
 * Builds and runs the claims grid: a five-column header table, a body table, and one row of five
 * inputs per past claim. Each row's other fields stay disabled and cleared until its accident date
 * is filled. Add and AddDisplayClaim do nothing until isUIBuilt_ is set, so BuildHeader and
 * BuildUI come first. The inputs carry a command name and their row index, which ExecuteCommand
 * uses to call the date check, the amount check or row highlighting. GetClaims and the KeepRow and
 * AddKeptRow pair read the rows back by the same element ids.
 */
#include "pages/toolkit/grids/claim.h"

#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::grids {

namespace {

// These ids are used by AddRow, by every Field lookup and by KeepRow. KeyField in the header
// repeats the text of kDate, so both must change together.
constexpr char16_t kDate[] = u"txtACCDATE";
constexpr char16_t kVehicle[] = u"txtVEHNO";
constexpr char16_t kInsurer[] = u"txtINSURER";
constexpr char16_t kNature[] = u"txtNATURE";
constexpr char16_t kClaim[] = u"txtCLAIM";

// Empty text is returned as it is, so an empty date never goes through vb::Format and stays empty.
BStr FormatAccidentDate(const BStr& text) {
  if (text.empty()) return text;
  return vb::Format(Variant(text), Claim::kAccidentDatePattern);
}

}  // namespace

Claim::Claim(GridHost& host) : EditableGrid(host, GridKind::Claim) {}

Claim::~Claim() = default;

bool Claim::BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oClaimHeaderDiv) {
  return BuildHeaderWith([&] {
    KeepCommandElement(oEEC);
    auto table = PlaceHeaderTable(oClaimHeaderDiv, kHeaderTableId);
    BuildHeaderRow(table,
                   {{u"Accident Date", u"13%", u"5%", u""},
                    {u"Vehicle No", u"13%", u"", u""},
                    {u"Insurer", u"28%", u"", u""},
                    {u"Nature of Loss/Injury", u"28%", u"", u""},
                    {u"Claim(RM)", u"8%", u"", u"5%"}},
                   true, false);
    headerTable_ = table;
    ResetRows();
  });
}

bool Claim::BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oClaimDiv) {
  return BuildBodyWith(
      [&] {
        KeepCommandElement(oEEC);
        bodyTable_ = PlaceBodyTable(oClaimDiv);
      },
      false);
}

dom::ElementPtr Claim::AddRow(bool display, const BStr& accDate, const BStr& vehNo, const BStr& insurer,
                              const BStr& nature, const BStr& claim) {
  // The new row's index is lastRow_ plus one. The callers advance lastRow_ only after AddRow
  // returns, so a throw here leaves the counter unchanged.
  std::int32_t index = lastRow_ + 1;
  // The command handlers take a std::int16_t row, so an index above 32767 raises error 6 instead
  // of creating a row they cannot address.
  if (index > 32767) RaiseError(6);
  // Display rows get readonly inputs with the same ids, so Field, GetClaims and KeepRow work on
  // both kinds of row.
  BStr start = display ? u"<Input readonly id =" : u"<Input id =";
  // The cell widths (13, 13, 28, 28 and 8 percent, with the same padding) repeat the header row in
  // BuildHeader, so the columns line up only while both lists match.
  std::vector<CellSpec> cells = {
      {start + kDate + u" style=\"BEHAVIOR: url('Behaviors\\EntryDate.htc')\">", u"13%", u"5%", u""},
      {start + kVehicle + u">", u"13%", u"", u""},
      {start + kInsurer + u">", u"28%", u"", u""},
      {start + kNature + u">", u"28%", u"", u""},
      {start + kClaim + u" style=\"TEXT-ALIGN: right; BEHAVIOR: url('Behaviors\\EntryCur.htc')\">", u"8%", u"",
       u"5%"},
  };
  auto row = AppendRow(index, cells);
  // The style only changes how the text looks. The stored value is uppercased separately when it
  // is set below.
  Field(row, kVehicle)->SetStyle(u"textTransform", u"uppercase");
  // The command names must match the strings tested in ExecuteCommand, which turns the argument
  // back into this index through RowIndexOf.
  AttachRowCommand(row, u"cmdHighliteRow", index);
  AttachInputCommand(Field(row, kDate), u"cmdUpdateUI", index);
  AttachInputCommand(Field(row, kClaim), u"cmdValidAmount", index);

  Field(row, kDate)->SetValue(FormatAccidentDate(accDate));
  Field(row, kVehicle)->SetValue(vb::UCase(vehNo));
  Field(row, kInsurer)->SetValue(insurer);
  Field(row, kNature)->SetValue(nature);
  // An empty claim is passed to AmountText as "0" with 2 decimals, which matches the "0.00" that
  // EnableRowFields writes.
  Field(row, kClaim)->SetValue(AmountText(claim.empty() ? BStr(u"0") : claim, 2));
  return row;
}

void Claim::Add(const BStr& sAccDate, const BStr& sVehNo, const BStr& sInsurer, const BStr& sNature,
                const BStr& sClaim) {
  if (!isUIBuilt_) return;
  auto row = AddRow(false, sAccDate, sVehNo, sInsurer, sNature, sClaim);
  // A new row with an empty date has its other four fields disabled and cleared at once.
  EnableRowFields(sAccDate, row);
  auto date = Field(row, kDate);
  // An empty date gets the caret, so the user starts on the one field that unlocks the row.
  if (date->Value().empty()) FocusAndSelect(date);
  lastRow_ += 1;
}

void Claim::AddDisplayClaim(const BStr& sAccDate, const BStr& sVehNo, const BStr& sInsurer, const BStr& sNature,
                            const BStr& sClaim) {
  if (!isUIBuilt_) return;
  // Display rows skip EnableRowFields and focus, and have no validating behaviour beyond the
  // shared row commands.
  AddRow(true, sAccDate, sVehNo, sInsurer, sNature, sClaim);
  lastRow_ += 1;
}

void Claim::EnableRowFields(const BStr& date, const dom::ElementPtr& row) {
  // The date field itself is never disabled here, so the user can always fill it in to unlock the
  // row.
  for (const char16_t* id : {kVehicle, kInsurer, kNature, kClaim}) {
    dom::ElementPtr field = Field(row, id);
    if (date.empty()) {
      modStdUI::DisableFieldKeepTabIndex(field);
    } else {
      modStdUI::EnableFieldKeepTabIndex(field);
    }
  }
  // Clearing the date also wipes the row's values, so a row without a date never keeps stale data.
  if (date.empty()) {
    Field(row, kVehicle)->SetValue(u"");
    Field(row, kInsurer)->SetValue(u"");
    Field(row, kNature)->SetValue(u"");
    Field(row, kClaim)->SetValue(u"0.00");
  }
}

bool Claim::ExecuteCommand(const BStr& command, const BStr& arguments) {
  if (command == u"cmdHighliteRow") {
    HighlightKeyedRow(RowIndexOf(arguments));
  } else if (command == u"cmdUpdateUI") {
    ValidateAccidentDate(RowIndexOf(arguments));
  } else if (command == u"cmdValidAmount") {
    ValidateClaimAmount(RowIndexOf(arguments));
  } else {
    // False tells the caller that the command was not one of this grid's three.
    return false;
  }
  return true;
}

void Claim::ValidateAccidentDate(std::int16_t row) {
  auto r = RowAt(row);
  auto date = Field(r, kDate);
  // The value is trimmed first, so a date of only spaces counts as empty and disables the row.
  date->SetValue(vb::Trim(date->Value()));
  if (!date->Value().empty()) {
    bool refused = false;
    if (vb::IsDate(Variant(date->Value()))) {
      // The date is reformatted to the pattern before CDate and the shared check run, so both see
      // the normalised text.
      date->SetValue(FormatAccidentDate(date->Value()));
      BStr message;
      HRESULT hr = host_.SharedValidation().CheckAccidentDate(vb::CDate(Variant(date->Value())), message);
      // A failed HRESULT is thrown before the row is enabled, leaving the reformatted date in
      // place.
      if (Failed(hr)) ThrowHr(hr);
      if (!message.empty()) {
        date->Select();
        ShowMessage(message, modStdUI::kInvalidDataTitle);
        refused = true;
      }
    } else {
      date->Select();
      ShowMessage(u"Value must be date!", u"Invalid Format");
      refused = true;
    }
    // A date that is not a date, or that the shared check refuses, is emptied and refocused, so
    // EnableRowFields then clears the rest of the row.
    if (refused) {
      date->SetValue(u"");
      FocusAndSelect(date);
    }
  }
  // This runs for every outcome, so the row's enabled state always follows the final date value.
  EnableRowFields(date->Value(), r);
  if (!date->Value().empty()) FocusAndSelect(Field(r, kVehicle));
}

void Claim::ValidateClaimAmount(std::int16_t row) {
  try {
    auto claim = Field(RowAt(row), kClaim);
    dom::ElementPtr box = claim;
    // When CheckCurrencyField refuses the amount, the field falls back to "0.00" and gets the
    // caret again.
    if (!modStdUI::CheckCurrencyField(host_.Toolkit(), box)) {
      claim->SetValue(u"0.00");
      FocusAndSelect(claim);
    }
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

std::int32_t Claim::GetNoOfClaims() { return CountKeyedRows(); }

void Claim::GetClaims(std::vector<BStr>& ClaimDate, std::vector<BStr>& VehicleNo, std::vector<BStr>& Insurer,
                      std::vector<BStr>& NatureOfLoss, std::vector<BStr>& Amount) {
  // The position advances only for keyed rows, so the output arrays are filled densely from 0
  // whatever the row numbers are.
  std::size_t position = 0;
  for (const auto& row : KeyedRows()) {
    Store(ClaimDate, position, Trimmed(row, kDate));
    Store(VehicleNo, position, Trimmed(row, kVehicle));
    Store(Insurer, position, Trimmed(row, kInsurer));
    Store(NatureOfLoss, position, Trimmed(row, kNature));
    Store(Amount, position, Trimmed(row, kClaim));
    ++position;
  }
}

// The five values are kept in id order, date first, and AddKeptRow reads them back by that order.
// The row index is not used.
EditableGrid::KeptRow Claim::KeepRow(const dom::ElementPtr& row, std::int32_t) {
  KeptRow kept;
  for (const char16_t* id : {kDate, kVehicle, kInsurer, kNature, kClaim}) kept.values.push_back(Field(row, id)->Value());
  return kept;
}

void Claim::AddKeptRow(const KeptRow& kept) {
  const auto& v = kept.values;
  // A kept row returns through Add, so it comes back editable, with its date reformatted and its
  // vehicle number uppercased.
  Add(v[0], v[1], v[2], v[3], v[4]);
}

}  // namespace pelmar::toolkit::grids
