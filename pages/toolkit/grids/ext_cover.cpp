/*
 * Drives the extended-cover grid: it builds the header and body tables, adds one row per cover (a
 * cover list and three amount boxes), and reacts to the commands those rows send through the
 * command element. ExecuteCommand maps each command name to a handler that checks or refreshes one
 * row. The handlers set needRecalculate_ whenever a cover or amount changes, and an accepted typed
 * premium sets that row's user-premium flag. The catalogue kept in sourceArray_ fills each list
 * and gives a cover's percentage, premiums and method code, which ApplyMethod turns into the
 * amounts that are editable. AddRow does nothing until the UI is built.
 */
#include "pages/toolkit/grids/ext_cover.h"

#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::grids {

namespace {

constexpr char16_t kCoverType[] = u"cboExtendedCoverType";
constexpr char16_t kSumInsured[] = u"txtSumInsured";
constexpr char16_t kPercentage[] = u"txtPercentage";
constexpr char16_t kPremium[] = u"txtPremium";
constexpr char16_t kTitle[] = u"Extended Cover";

constexpr char16_t kCurrencyStyle[] = u" style=\"TEXT-ALIGN: right; BEHAVIOR: url('Behaviors\\EntryCur.htc')\"";
constexpr char16_t kSumInsuredStyle[] = u" style=\"TEXT-ALIGN: right; BEHAVIOR: url('Behaviors\\EntryCurSI.htc')\"";

std::vector<BStr> Fields(const BStr& record) { return SplitText(record, u"\uFFFE"); }

const BStr& FieldAt(const std::vector<BStr>& fields, std::size_t index) {
  // Indexing past the last field raises 9, so a short catalogue record stops the lookup with an
  // error instead of reading empty text.
  if (index >= fields.size()) RaiseError(9);
  return fields[index];
}

void Enable(const dom::ElementPtr& element) {
  dom::ElementPtr e = element;
  modStdUI::EnableFieldKeepTabIndex(e);
}

void Disable(const dom::ElementPtr& element) {
  dom::ElementPtr e = element;
  modStdUI::DisableFieldKeepTabIndex(e);
}

// A check's HRESULT as the caller sees it.
void Check(HRESULT hr) {
  if (Failed(hr)) ThrowHr(hr);
}

}  // namespace

ExtCover::ExtCover(GridHost& host) : EditableGrid(host, GridKind::ExtCover) {}

ExtCover::~ExtCover() = default;

bool ExtCover::BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oExtCoverHeaderCont) {
  return BuildHeaderWith([&] {
    ResetRows();
    // The header build also resets the row numbers and keeps the command element, which
    // PlaceHeaderTable needs in order to reach the document.
    KeepCommandElement(oEEC);
    headerContainer_ = oExtCoverHeaderCont;
    auto table = PlaceHeaderTable(oExtCoverHeaderCont, kTableId);
    // The widths 53+13+13+13 make 92%, and the 4% padding on each outer side makes 100%. AddRow
    // uses the same widths and padding, so body columns line up with the header.
    BuildHeaderRow(table,
                   {{u"Extended Cover", u"53%", u"4%", u""},
                    {u"Sum Insured", u"13%", u"", u""},
                    {u"Percentage", u"13%", u"", u""},
                    {u"Amount", u"13%", u"", u"4%"}},
                   false, true);
    headerTable_ = table;
  });
}

bool ExtCover::BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oExtCoverCont,
                       const std::vector<BStr>& SourceArray) {
  return BuildBodyWith(
      [&] {
        ResetRows();
        KeepCommandElement(oEEC);
        bodyContainer_ = oExtCoverCont;
        // The catalogue is kept for the lists of rows added later and for every lookup by cover
        // code.
        sourceArray_ = SourceArray;
        auto table = PlaceBodyTable(oExtCoverCont);
        table->SetId(kTableId);
        bodyTable_ = table;
      },
      true);
}

void ExtCover::Add(const BStr& sExtCoverCode, const BStr& sSumInsured, const BStr& sPercentage, const BStr& sPremium,
                   const BStr& sMethod, bool UserValuePremium) {
  AddRow(false, sExtCoverCode, sSumInsured, sPercentage, sPremium, sMethod, UserValuePremium);
}

void ExtCover::AddDisplayExtCover(const BStr& sExtCoverCode, const BStr& sSumInsured, const BStr& sPercentage,
                                  const BStr& sPremium, bool UserValuePremium) {
  AddRow(true, sExtCoverCode, sSumInsured, sPercentage, sPremium, u"", UserValuePremium);
}

void ExtCover::AddRow(bool display, const BStr& code, const BStr& sumInsured, const BStr& percentage,
                      const BStr& premium, const BStr& method, bool userValuePremium) {
  if (!isUIBuilt_) return;
  std::int32_t index = lastRow_ + 1;
  // Row numbers come back as 16-bit integers through RowIndexOf, so 32767 is the last row; one
  // more raises overflow (6).
  if (index > 32767) RaiseError(6);

  // A display row gets read-only inputs out of the tab order, all in the plain currency style. An
  // editable row uses the style it is given, which for the sum insured is the sum-insured variant.
  auto input = [display](const char16_t* id, const char16_t* editableStyle) {
    return BStr(u"<INPUT id=") + id + (display ? BStr(u" READONLY TABINDEX=-1") + kCurrencyStyle : BStr(editableStyle)) +
           u">";
  };
  std::vector<CellSpec> cells = {
      {BStr(u"<SELECT id=") + kCoverType + (display ? u" disabled=true" : u"") + u">", u"53%", u"4%", u""},
      {input(kSumInsured, kSumInsuredStyle), u"13%", u"", u""},
      {input(kPercentage, kCurrencyStyle), u"13%", u"", u""},
      {input(kPremium, kCurrencyStyle), u"13%", u"", u"4%"},
  };
  auto row = AppendRow(index, cells);
  AttachRowCommand(row, u"cmsHighliteRow", index);
  auto select = Field(row, kCoverType);
  auto si = Field(row, kSumInsured);
  auto pct = Field(row, kPercentage);
  auto prem = Field(row, kPremium);
  // Display rows get no input commands, so their amounts are never checked or refreshed; every row
  // still gets the highlight command.
  if (!display) {
    AttachInputCommand(select, u"cmdRefreshExtCover", index);
    AttachInputCommand(pct, u"cmdCheckPercentage", index);
    AttachInputCommand(si, u"cmdCheckSumInsured", index);
    AttachInputCommand(prem, u"cmdCheckPrem", index);
  }

  // Sum insured shows with no decimals, percentage and premium with two: 15000 becomes 15,000 and
  // 3.5 becomes 3.50.
  si->SetValue(AmountText(sumInsured, 0));
  pct->SetValue(AmountText(percentage, 2));
  prem->SetValue(AmountText(premium, 2));
  dom::ElementPtr list = select;
  modStdUI::FillSelectOptions(list, sourceArray_, 0, 1, false, Variant::Missing(), false);
  // The code is set after the list is filled, since a select can only take a value that one of its
  // options holds.
  select->SetValue(code);
  if (display) {
    row->ScrollIntoView();
    // A display row shows all three amounts disabled, whatever its method.
    ApplyMethod(u"", row);
    select->SetStyle(u"backgroundColor", u"buttonface");
  } else {
    ApplyMethod(method, row);
    // A new row with no cover takes the focus so the user picks a cover first.
    if (select->Value().empty()) select->Focus();
    row->ScrollIntoView();
  }

  lastRow_ = index;
  // Flags are only ever appended here; the row's flag is then written at its own index.
  userPremiumFlags_.push_back(false);
  userPremiumFlags_[static_cast<std::size_t>(index)] = userValuePremium;
}

// Method codes group by which boxes open. S, P and Q open percentage and premium; E opens all
// three; F, X, A, B and C open only the premium; W opens sum insured and premium; an empty method
// closes all. An unknown non-empty code leaves the boxes as they were, apart from the premium
// turning read-only.
void ExtCover::ApplyMethod(const BStr& method, const dom::ElementPtr& row) {
  auto si = Field(row, kSumInsured);
  auto pct = Field(row, kPercentage);
  auto prem = Field(row, kPremium);
  auto is = [&method](std::initializer_list<const char16_t*> codes) {
    for (auto c : codes) {
      if (method == c) return true;
    }
    return false;
  };
  if (is({u"S", u"P", u"Q"})) {
    Disable(si);
    Enable(pct);
    Enable(prem);
  } else if (method == u"E") {
    Enable(si);
    Enable(pct);
    Enable(prem);
  } else if (is({u"F", u"X", u"A", u"B", u"C"})) {
    Disable(si);
    Disable(pct);
    Enable(prem);
  } else if (method == u"W") {
    Enable(si);
    Disable(pct);
    Enable(prem);
  } else if (method.empty()) {
    Disable(si);
    Disable(pct);
    Disable(prem);
  }
  // The premium is typed through its entry aid only: the field itself stays read-only.
  prem->SetReadOnly(true);
}

bool ExtCover::ExecuteCommand(const BStr& command, const BStr& arguments) {
  // Each command name maps to one row handler that takes the row number parsed from the arguments.
  // An unknown name returns false and runs nothing; a handler's error is shown and still returns
  // true.
  void (ExtCover::*procedure)(std::int16_t) = nullptr;
  if (command == u"cmsHighliteRow") procedure = &ExtCover::HighlightRow;
  else if (command == u"cmdRefreshExtCover") procedure = &ExtCover::CoverTypeChanged;
  else if (command == u"cmdCheckPercentage") procedure = &ExtCover::ValidatePercentage;
  else if (command == u"cmdCheckSumInsured") procedure = &ExtCover::ValidateSumInsured;
  else if (command == u"cmdCheckPrem") procedure = &ExtCover::ValidatePremium;
  if (!procedure) return false;
  try {
    (this->*procedure)(RowIndexOf(arguments));
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
  return true;
}

void ExtCover::HighlightRow(std::int16_t row) {
  try {
    MoveHighlight(row);
    auto select = Field(RowAt(row), kCoverType);
    ShowDeleteLink(!select->Disabled());
    // During an extension (saved transaction type E), the NCD-relief row keeps its delete link
    // even when its list is disabled.
    if (host_.SavedTransactionType() == u"E" && IsNCDReliefCover(select->Value())) ShowDeleteLink(true);
    SetHighlighted(row);
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void ExtCover::SetUserPremiumFlag(std::int32_t row, bool value) {
  // Raises 9 for a row that has no flag slot.
  if (row < 0 || static_cast<std::size_t>(row) >= userPremiumFlags_.size()) RaiseError(9);
  userPremiumFlags_[static_cast<std::size_t>(row)] = value;
}

void ExtCover::CoverTypeChanged(std::int16_t row) {
  auto r = RowAt(row);
  auto select = Field(r, kCoverType);
  auto si = Field(r, kSumInsured);
  auto pct = Field(r, kPercentage);
  auto prem = Field(r, kPremium);
  BStr code = select->Value();
  // A new cover choice drops any premium the user typed for this row and marks the premium for
  // recalculation before any check runs.
  SetUserPremiumFlag(row, false);
  needRecalculate_ = true;

  // Clearing the choice zeroes the amounts and closes all three boxes, but leaves the focus where
  // it is.
  if (code.empty()) {
    pct->SetValue(u"0.00");
    si->SetValue(u"0.00");
    prem->SetValue(u"0.00");
    ApplyMethod(u"", r);
    return;
  }
  // The checks run in this order: the same cover in another row, then the Add Named Driver / All
  // Driver pair, then NCD relief during an extension. Each rejection shows a message and clears
  // the row.
  if (IsCoverInOtherRow(code, row)) {
    ShowMessage(u"This Extended Cover had been selected!", kTitle);
    ClearRow(r);
    return;
  }
  BStr conflicting = GetConflictingDriverCover(code, row);
  if (!conflicting.empty()) {
    ShowMessage(conflicting + u" has been selected!", kTitle);
    ClearRow(r);
    return;
  }
  if (host_.SavedTransactionType() == u"E" && IsNCDReliefCover(code)) {
    ShowMessage(u"Not allowed to select NCD Relief extended coverage for Extension.", kTitle);
    ClearRow(r);
    return;
  }
  // The first catalogue record with the code fills the row. With no matching record, the amounts
  // and the box states keep what they held.
  for (const auto& record : sourceArray_) {
    auto fields = Fields(record);
    if (FieldAt(fields, 0) != code) continue;
    // An amount the catalogue leaves empty (a cover the insurer prices itself) counts as 0.
    auto amount = [](const BStr& text) { return vb::Trim(text).empty() ? BStr(u"0") : text; };
    pct->SetValue(AmountText(amount(FieldAt(fields, 2)), 2));
    si->SetValue(u"0.00");
    const BStr defaultPremium = amount(FieldAt(fields, 3));
    const BStr minPremium = amount(FieldAt(fields, 4));
    // For example, a default premium of 50 with a minimum of 80 shows 80.00, while a default of
    // 120 with a minimum of 80 shows 120.00.
    bool belowMinimum = vb::CCur(Variant(defaultPremium)) < vb::CCur(Variant(minPremium));
    prem->SetValue(AmountText(belowMinimum ? minPremium : defaultPremium, 2));
    ApplyMethod(FieldAt(fields, 5), r);
    break;
  }
  // The first enabled box, in the order sum insured, percentage, premium, gets the focus and has
  // its text selected. With all three disabled, none does.
  for (const auto& field : {si, pct, prem}) {
    if (!field->Disabled()) {
      FocusAndSelect(field);
      break;
    }
  }
}

void ExtCover::ClearRow(const dom::ElementPtr& row) {
  auto select = Field(row, kCoverType);
  // Unlike the empty-choice path of CoverTypeChanged, the list is emptied too and then takes the
  // focus so the user picks again.
  select->SetValue(u"");
  Field(row, kPercentage)->SetValue(u"0.00");
  Field(row, kSumInsured)->SetValue(u"0.00");
  Field(row, kPremium)->SetValue(u"0.00");
  ApplyMethod(u"", row);
  select->Focus();
}

bool ExtCover::IsCoverInOtherRow(const BStr& code, std::int32_t row) {
  auto rows = bodyTable_->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Table positions stand for row numbers because the grid numbers rows from 0. The row being
    // changed is skipped so its own value does not count.
    if (static_cast<std::int32_t>(i) == row) continue;
    if (Field(rows[i], kCoverType)->Value() == code) return true;
  }
  return false;
}

BStr ExtCover::GetConflictingDriverCover(const BStr& code, std::int32_t row) {
  // The two driver covers exclude each other. Choosing one while the other is in another row
  // returns the name of the one already chosen.
  BStr addNamedDriver = SysParameter(1008);
  BStr allDriver = SysParameter(1021);
  // A parameter that the list does not hold names no cover.
  if (addNamedDriver.empty() || allDriver.empty()) return u"";
  auto rows = bodyTable_->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::int32_t>(i) == row) continue;
    BStr other = Field(rows[i], kCoverType)->Value();
    if (other == allDriver && code == addNamedDriver) return u"All Driver";
    if (other == addNamedDriver && code == allDriver) return u"Add Named Driver";
  }
  return u"";
}

bool ExtCover::IsNCDReliefCover(const BStr& code) {
  // An empty parameter matches no cover, so an empty choice never counts as NCD relief.
  BStr relief = SysParameter(1069);
  return !relief.empty() && code == relief;
}

void ExtCover::ValidateSumInsured(std::int16_t row) {
  auto si = Field(RowAt(row), kSumInsured);
  // The value is reformatted with no decimals before the checks, so 12345.6 is checked as 12,346.
  si->SetValue(AmountText(si->Value(), 0));
  dom::ElementPtr box = si;
  // A text the currency check rejects becomes 1 and is selected for retyping; the shared
  // validation is then skipped.
  if (!modStdUI::CheckCurrencyField(host_.Toolkit(), box)) {
    si->Select();
    si->SetValue(u"1");
    FocusAndSelect(si);
    return;
  }
  BStr message;
  // A failed HRESULT leaves through ThrowHr. A success with a message rejects the value the same
  // way a bad number is rejected.
  Check(host_.SharedValidation().CheckExtSumInsured(vb::CCur(Variant(si->Value())), message));
  if (!message.empty()) {
    si->Select();
    ShowMessage(message, modStdUI::kInvalidDataTitle);
    si->SetValue(u"1");
    FocusAndSelect(si);
    return;
  }
  needRecalculate_ = true;
  si->SetValue(AmountText(si->Value(), 0));
}

void ExtCover::ValidatePercentage(std::int16_t row) {
  auto pct = Field(RowAt(row), kPercentage);
  dom::ElementPtr box = pct;
  // A rejected percentage goes back to 0.00. Unlike the sum insured, the percentage is not
  // reformatted before the check.
  if (!modStdUI::CheckPercentageField(host_.Toolkit(), box)) {
    pct->SetValue(u"0.00");
    FocusAndSelect(pct);
    return;
  }
  BStr message;
  // The shared check receives the percentage as a single-precision number.
  Check(host_.SharedValidation().CheckPercentage(static_cast<float>(vb::CDbl(Variant(pct->Value()))), message));
  if (!message.empty()) {
    ShowMessage(message, modStdUI::kInvalidDataTitle);
    pct->SetValue(u"0.00");
    FocusAndSelect(pct);
    return;
  }
  needRecalculate_ = true;
}

void ExtCover::ValidatePremium(std::int16_t row) {
  auto r = RowAt(row);
  auto prem = Field(r, kPremium);
  dom::ElementPtr box = prem;
  if (!modStdUI::CheckCurrencyField(host_.Toolkit(), box)) {
    prem->SetValue(u"0.00");
    FocusAndSelect(prem);
    return;
  }
  BStr method, minPremium, defaultPremium, percentage;
  // Only the catalogue minimum premium is used here; the other outputs are filled and then
  // ignored.
  GetExtCoverDetails(Field(r, kCoverType)->Value(), sourceArray_, method, minPremium, defaultPremium, percentage);
  BStr message;
  Check(host_.SharedValidation().CheckPremium(vb::CCur(Variant(prem->Value())), vb::CCur(Variant(minPremium)),
                                              message));
  if (!message.empty()) {
    ShowMessage(message, modStdUI::kInvalidDataTitle);
    // A premium the shared check rejects is replaced by the catalogue minimum, so a minimum of 80
    // shows 80.00.
    prem->SetValue(AmountText(minPremium, 2));
    FocusAndSelect(prem);
    return;
  }
  // Only an accepted premium counts as the user's own; GetExtCover reports this flag for each
  // cover.
  SetUserPremiumFlag(row, true);
  needRecalculate_ = true;
}

void ExtCover::RemoveRow() {
  // Only a cover removed changes the premium: no row, or a row without a cover, marks nothing.
  std::int32_t before = CountKeyedRows();
  EditableGrid::RemoveRow();
  if (CountKeyedRows() != before) needRecalculate_ = true;
}

std::int32_t ExtCover::GetNoOfExtCover() { return CountKeyedRows(); }

void ExtCover::GetExtCover(std::vector<BStr>& ExtCode, std::vector<BStr>& ExtMethod, std::vector<BStr>& ExtPercentage,
                           std::vector<BStr>& ExtPremium, std::vector<BStr>& ExtMinPremium,
                           std::vector<BStr>& ExtSumInsured, std::vector<bool>& UserInExtPrm, bool& Recalculate) {
  // UserInExtPrm starts as a full copy holding one flag per row number. Its first entries are then
  // overwritten in packed order, and entries past the last cover keep their copied values.
  UserInExtPrm = userPremiumFlags_;
  Recalculate = needRecalculate_;
  std::size_t position = 0;
  auto rows = RowsById();
  // Rows are visited by number, and missing rows or rows without a cover are skipped, so position
  // counts covers only. For example, covers in rows 0 and 2 with row 1 empty land at positions 0
  // and 1.
  for (std::int32_t i = 0; i <= lastRow_; ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    if (!row) continue;
    BStr code = Trimmed(row, kCoverType);
    if (code.empty()) continue;
    Store(ExtCode, position, code);
    Store(ExtPercentage, position, Trimmed(row, kPercentage));
    // Premium and sum insured go out as currency text; the percentage goes out as trimmed text, as
    // typed.
    Store(ExtPremium, position, vb::CurrencyText(vb::CCur(Variant(Trimmed(row, kPremium)))));
    Store(ExtSumInsured, position, vb::CurrencyText(vb::CCur(Variant(Trimmed(row, kSumInsured)))));
    if (position >= UserInExtPrm.size() || static_cast<std::size_t>(i) >= userPremiumFlags_.size()) RaiseError(9);
    UserInExtPrm[position] = userPremiumFlags_[static_cast<std::size_t>(i)];
    if (position >= ExtMethod.size() || position >= ExtMinPremium.size()) RaiseError(9);
    BStr defaultPremium, percentage;
    // Method and minimum premium come from the catalogue, not from the row's box states.
    GetExtCoverDetails(code, sourceArray_, ExtMethod[position], ExtMinPremium[position], defaultPremium, percentage);
    ++position;
  }
}

void ExtCover::GetExtCoverDetails(const BStr& ExtCoverCode, const std::vector<BStr>& SourceArray, BStr& Method,
                                  BStr& MinPremium, BStr& DefaultPremium, BStr& Percentage) {
  for (const auto& record : SourceArray) {
    auto fields = Fields(record);
    if (FieldAt(fields, 0) != ExtCoverCode) continue;
    Method = FieldAt(fields, 5);
    MinPremium = FieldAt(fields, 4);
    DefaultPremium = FieldAt(fields, 3);
    Percentage = FieldAt(fields, 2);
    return;
  }
}

bool ExtCover::CheckNCDReliefExtendedCoverage(const BStr&, std::int32_t) {
  if (!isUIBuilt_) return false;
  for (const auto& row : bodyTable_->Rows()) {
    if (IsNCDReliefCover(Field(row, kCoverType)->Value())) return true;
  }
  return false;
}

void ExtCover::AutoDefaultWindscreenSI(const BStr& ExtCoverCode, const BStr& ExtCoverSI) {
  if (!isUIBuilt_) return;
  for (const auto& row : bodyTable_->Rows()) {
    if (Field(row, kCoverType)->Value() == ExtCoverCode) {
      Field(row, kSumInsured)->SetValue(ExtCoverSI);
      return;
    }
  }
}

EditableGrid::KeptRow ExtCover::KeepRow(const dom::ElementPtr& row, std::int32_t index) {
  KeptRow kept;
  auto select = Field(row, kCoverType);
  auto si = Field(row, kSumInsured);
  auto pct = Field(row, kPercentage);
  auto prem = Field(row, kPremium);
  // Values are kept as shown, formatted text included; AddRow formats them again when the row is
  // re-added.
  kept.values = {select->Value(), si->Value(), pct->Value(), prem->Value()};
  if (index < 0 || static_cast<std::size_t>(index) >= userPremiumFlags_.size()) RaiseError(9);
  kept.flag = userPremiumFlags_[static_cast<std::size_t>(index)];
  // ApplyMethod always makes the premium read-only, so for rows it built this test turns on a
  // disabled list that holds a cover, which is how AddDisplayExtCover leaves a row.
  kept.displayRow = prem->ReadOnly() && select->Disabled() && !select->Value().empty();
  // The method is worked back from the enabled boxes, so codes with the same box states fold
  // together: P and Q come back as S, and X, A, B and C come back as F. All boxes closed gives an
  // empty method, which closes them again on re-adding.
  bool premOn = !prem->Disabled(), pctOn = !pct->Disabled(), siOn = !si->Disabled();
  if (premOn && pctOn && !siOn) kept.method = u"S";
  else if (premOn && pctOn && siOn) kept.method = u"E";
  else if (premOn && !pctOn && !siOn) kept.method = u"F";
  else if (premOn && !pctOn && siOn) kept.method = u"W";
  return kept;
}

void ExtCover::AddKeptRow(const KeptRow& kept) {
  const auto& v = kept.values;
  if (kept.displayRow) {
    // Re-adding keeps the user-premium flag, so a typed premium survives the removal of another
    // row.
    AddDisplayExtCover(v[0], v[1], v[2], v[3], kept.flag);
  } else {
    Add(v[0], v[1], v[2], v[3], kept.method, kept.flag);
  }
}

}  // namespace pelmar::toolkit::grids
