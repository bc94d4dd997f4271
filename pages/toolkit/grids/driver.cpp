/*
 * Builds and runs the named-person grid of a motor policy: an eight-column header and body rows of
 * seven fields. Rows come in three kinds, editable, read-only display and company, and are
 * appended through AppendDriverRow, which advances lastRow_ and uses it as the row index. Editable
 * rows carry change commands that ExecuteCommand sends to the first-row name rule, the IC number
 * normaliser and the date-of-birth and licence-date checks. Those checks share system parameters
 * and host state: ValidateLicenceDate stores the class's minimum driving age, which
 * MinimumAgeInForce then prefers, and the IC check sets the host's new-IC flag. KeepRow and
 * AddKeptRow rebuild rows, choosing the kind from whether the name field is read-only.
 */
#include "pages/toolkit/grids/driver.h"

#include "client/message/message.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::grids {

namespace {

// These ids are used by every Field lookup and by KeepRow. KeyField in the header repeats kName's
// text.
constexpr char16_t kName[] = u"txtDrv";
constexpr char16_t kIc[] = u"txtICNo";
constexpr char16_t kDob[] = u"txtDOB";
constexpr char16_t kLicence[] = u"txtLicenceDate";
constexpr char16_t kGender[] = u"txtGender";
constexpr char16_t kOccupation[] = u"cboOccupation";
constexpr char16_t kRelationship[] = u"txtRelationship";
constexpr char16_t kDateEntryBehaviour[] = u"./Behaviors/DateEntry.htc";
constexpr char16_t kDatePattern[] = u"dd-MMM-yyyy";
// This message is shown by both the date-of-birth check and the licence-date check when a year
// falls before 1900.
constexpr char16_t kYearMessage[] = u"Minimum year of the date must greater than 1900!";

// The six elements after the name, in column order.
constexpr const char16_t* kAfterName[] = {kIc, kDob, kLicence, kGender, kOccupation, kRelationship};

// A numbered message of the catalogue with the caller's title and options.
void ShowCatalogueMessage(std::int32_t id, BStrView title, BStrView option1, BStrView option2 = u"") {
  // A new message object is created for each call. When it lacks IMessage, E_NOINTERFACE is
  // thrown. The pressed button is read back but ignored.
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"Driver");
  std::int32_t pressed = 0;
  message->MessageBox(id, title, option1, option2, u"", u"", u"", pressed);
}

bool IsDateText(const BStr& text) { return vb::IsDate(Variant(text)); }

// Text that is not a date gives false here, so CheckDOBDrivingLicense leaves unparseable dates in
// place. The && keeps CDate away from non-date text.
bool IsDateBefore1900(const BStr& text) { return IsDateText(text) && vb::Year(vb::CDate(Variant(text))) < 1900; }

}  // namespace

Driver::Driver(GridHost& host) : EditableGrid(host, GridKind::Driver) {}

Driver::~Driver() = default;

bool Driver::BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDriverHeaderDiv) {
  return BuildHeaderWith([&] {
    KeepCommandElement(oEEC);
    headerContainer_ = oDriverHeaderDiv;
    auto table = PlaceHeaderTable(oDriverHeaderDiv, kHeaderTableId);
    table->SetStyle(u"tableLayout", u"fixed");
    BuildHeaderRow(table,
                   {{u"", u"1%"},
                    {u"Named Person", u"18%"},
                    {u"IC No.", u"13%"},
                    {u"Date of Birth", u"13%"},
                    {u"License Date", u"13%"},
                    {u"Gender", u"10%"},
                    {u"Occupation", u"18%"},
                    {u"Relationship", u"14%"}},
                   false, false);
    headerTable_ = table;
    ResetRows();
  });
}

bool Driver::BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDriverDiv) {
  return BuildBodyWith(
      [&] {
        KeepCommandElement(oEEC);
        auto table = PlaceBodyTable(oDriverDiv);
        table->SetStyle(u"tableLayout", u"fixed");
        bodyTable_ = table;
      },
      false);
}

dom::ElementPtr Driver::AppendDriverRow(RowKind kind) {
  // The counter advances before the row is appended, so the lastRow_ + 1 that Add and
  // AddDisplayDriver compute beforehand equals the new row's index.
  lastRow_ += 1;
  bool editable = kind == RowKind::Editable;
  auto input = [editable](const char16_t* id) {
    // Every input and select has tabindex 1. Only editable rows leave out readonly and disabled.
    return BStr(editable ? u"<Input tabindex=1 id =" : u"<Input tabindex=1 readonly id =") + id + u">";
  };
  auto select = [editable](const char16_t* id) {
    return BStr(editable ? u"<Select tabindex=1 id =" : u"<Select tabindex=1 disabled=true id =") + id +
           u"></Select>";
  };
  // Display and company rows pad the gender and occupation cells by 5%. Editable rows do not.
  BStr readOnlyPadding = editable ? u"" : u"5%";
  std::vector<CellSpec> cells = {
      {editable ? input(kName) : BStr(u"<Input tabindex=-1 readonly id =") + kName + u">", u"15%", u"5%", u""},
      {editable ? BStr(u"<Input tabindex=1 id =") + kIc + u" maxlength=14>" : input(kIc), u"14%", u"", u""},
      {input(kDob), u"14%", u"", u""},
      {input(kLicence), u"14%", u"", u""},
      {select(kGender), u"10%", u"", readOnlyPadding},
      {select(kOccupation), u"19%", u"", readOnlyPadding},
      {input(kRelationship), u"14%", u"", u"5%"},
  };
  return AppendRow(lastRow_, cells);
}

void Driver::FillList(const dom::ElementPtr& list, const std::vector<BStr>& records) {
  dom::ElementPtr element = list;
  modStdUI::FillSelectOptions(element, records, 0, 1, true, Variant::Missing(), false);
}

void Driver::Add(const BStr& sNamedPerson, const BStr& sICNumber, const BStr& sDOB, const BStr& sLicenceDate,
                 const BStr& sGender, const BStr& sOccupation, const BStr& sRelationship) {
  if (!isUIBuilt_) return;
  std::int32_t index = lastRow_ + 1;
  // Add always builds an editable row, whatever values it is given.
  auto row = AppendDriverRow(RowKind::Editable);
  auto name = Field(row, kName);
  name->SetValue(sNamedPerson);
  if (sNamedPerson.empty()) name->Focus();
  FillList(Field(row, kGender), host_.GenderList());
  FillList(Field(row, kOccupation), host_.OccupationList());
  Field(row, kIc)->SetValue(sICNumber);
  BStr dob = sDOB;
  // The row named with system parameter 1030 has its date of birth checked at once. When the age
  // check fails, CheckDriverAge shows its message and the date is dropped.
  if (sNamedPerson == SysParameter(1030) && !CheckDriverAge(sDOB)) dob = u"";
  Field(row, kDob)->SetValue(dob);
  Field(row, kLicence)->SetValue(sLicenceDate);
  Field(row, kGender)->SetValue(sGender);
  Field(row, kOccupation)->SetValue(sOccupation);
  Field(row, kRelationship)->SetValue(sRelationship);

  AttachRowCommand(row, u"cmdHighliteRow", index);
  // The date-entry behaviour is attached after the value is set.
  Field(row, kDob)->AddBehavior(kDateEntryBehaviour);
  // These command names must match the strings in ExecuteCommand. The index travels as the command
  // argument.
  AttachInputCommand(name, u"DriverNameChanged", index);
  AttachInputCommand(Field(row, kIc), u"DriverICChanged", index);
  AttachInputCommand(Field(row, kLicence), u"DriverLicenceDateChanged", index);
  AttachInputCommand(Field(row, kDob), u"DOBChanged", index);

  // The caret goes to the first empty field in column order.
  for (const char16_t* id : {kName, kIc, kDob, kLicence, kGender, kOccupation, kRelationship}) {
    auto field = Field(row, id);
    if (!field->Value().empty()) continue;
    if (field->Is(u"SELECT")) {
      field->Focus();
    } else {
      FocusAndSelect(field);
    }
    break;
  }
}

void Driver::AddDisplayDriver(const BStr& sNamedPerson, const BStr& sICNumber, const BStr& sDOB,
                              const BStr& sLicenceDate, const BStr& sGender, const BStr& sOccupation,
                              const BStr& sRelationship) {
  try {
    // Display rows get no change commands, only row highlighting, so none of the validators can
    // run on them.
    if (!isUIBuilt_) return;
    std::int32_t index = lastRow_ + 1;
    auto row = AppendDriverRow(RowKind::Display);
    FillList(Field(row, kGender), host_.GenderList());
    FillList(Field(row, kOccupation), host_.OccupationList());
    Field(row, kName)->SetValue(sNamedPerson);
    Field(row, kIc)->SetValue(sICNumber);
    Field(row, kDob)->SetValue(sDOB);
    Field(row, kLicence)->SetValue(sLicenceDate);
    Field(row, kGender)->SetValue(sGender);
    // An occupation equal to system parameter 1009 is shown blank in read-only rows.
    Field(row, kOccupation)->SetValue(sOccupation == SysParameter(1009) ? BStr() : sOccupation);
    Field(row, kRelationship)->SetValue(sRelationship);
    AttachRowCommand(row, u"cmdHighliteRow", index);
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void Driver::AddDisplayCompany(const BStr& sNamedPerson, const BStr& sICNumber, const BStr&, const BStr&,
                               const BStr& sGender, const BStr&, const BStr&) {
  try {
    if (!isUIBuilt_) return;
    // The company row gets no row command, and the date, occupation and relationship values are
    // ignored. Every field is greyed, even the empty ones.
    auto row = AppendDriverRow(RowKind::Company);
    FillList(Field(row, kGender), host_.GenderList());
    Field(row, kName)->SetValue(sNamedPerson);
    Field(row, kIc)->SetValue(sICNumber);
    Field(row, kGender)->SetValue(sGender);
    for (const char16_t* id : {kName, kIc, kDob, kLicence, kGender, kOccupation, kRelationship}) {
      Field(row, id)->SetStyle(u"backgroundColor", u"buttonface");
    }
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

bool Driver::ExecuteCommand(const BStr& command, const BStr& arguments) {
  // Every handler takes the row as std::int16_t, so one member pointer can hold whichever matches
  // the command name.
  void (Driver::*procedure)(std::int16_t) = nullptr;
  if (command == u"cmdHighliteRow") procedure = &Driver::HighlightKeyedRow;
  else if (command == u"DriverNameChanged") procedure = &Driver::CheckFirstDriverName;
  else if (command == u"DriverICChanged") procedure = &Driver::ValidateICNumber;
  else if (command == u"DriverLicenceDateChanged") procedure = &Driver::ValidateLicenceDate;
  else if (command == u"DOBChanged") procedure = &Driver::ValidateDOB;
  if (!procedure) return false;
  (this->*procedure)(RowIndexOf(arguments));
  return true;
}

void Driver::CheckFirstDriverName(std::int16_t row) {
  // Only row 0 follows this rule. An empty name becomes parameter 1030 and the other six fields
  // are cleared. A name that is neither that default nor the insured's name also clears them. For
  // example, typing another person's name into the first row empties its IC number and dates.
  if (row != 0) return;
  auto r = RowAt(row);
  auto name = Field(r, kName);
  BStr defaultName = SysParameter(1030);
  auto clearOthers = [&] {
    for (const char16_t* id : kAfterName) Field(r, id)->SetValue(u"");
  };
  if (vb::Trim(name->Value()).empty()) {
    name->SetValue(defaultName);
    clearOthers();
  }
  BStr trimmed = vb::Trim(name->Value());
  if (trimmed != defaultName && trimmed != modCoverNote::GetInsuredName(host_)) clearOthers();
}

void Driver::ValidateICNumber(std::int16_t row) {
  auto r = RowAt(row);
  auto ic = Field(r, kIc);
  // Dashes are removed before the format tests, so the tests see the bare number.
  ic->SetValue(modStdUI::RemoveExtraDashes(ic->Value()));
  // A new-format number is reformatted and marks the host as using new ICs. When CheckInvalidNRIC
  // returns true, the method stops before deriving anything.
  if (IsNewNRIC(ic->Value())) {
    ic->SetValue(modStdUI::CheckNewIC(ic->Value(), true));
    host_.SetNewICInUse(true);
    if (modStdUI::CheckInvalidNRIC(host_.Toolkit(), ic->Value())) return;
    ic->SetValue(modStdUI::RemoveExtraDashes(ic->Value()));
    // For a value other than "0", the date of birth is taken from the number, formatted to
    // kDatePattern and checked by ValidateDOB, which may clear it again.
    if (ic->Value() != u"0") {
      BStr birth = modStdUI::GetDOBFromNewIC(ic->Value(), true);
      Field(r, kDob)->SetValue(birth.empty() ? birth : vb::Format(Variant(birth), kDatePattern));
      ValidateDOB(row);
    }
  } else if (IsOldNRIC(ic->Value())) {
    ic->SetValue(modStdUI::CheckOldIC(ic->Value()));
    host_.SetNewICInUse(false);
  } else {
    // Text in neither format is rejected only when it is longer than 14 characters. The new-IC
    // flag is set either way.
    if (ic->Value().size() > 14) {
      ShowCatalogueMessage(2210008, modStdUI::kInvalidDataTitle, u"IC Number!");
      ic->SetValue(u"");
      FocusAndSelect(ic);
    }
    host_.SetNewICInUse(true);
  }
}

// The class type MOTORCYCLE reads parameter 1097; every other class reads 1098.
BStr Driver::ClassMinimumAge() { return SysParameter(host_.SavedClassType() == u"MOTORCYCLE" ? 1097 : 1098); }

std::int32_t Driver::MinimumAgeInForce() {
  BStr stored = host_.MinDrivingAge();
  // An empty stored age falls back to the class parameter. Both are text, converted with CLng.
  return vb::CLng(Variant(stored.empty() ? ClassMinimumAge() : stored));
}

// For example, with 5 driving years, a minimum of 18 and an age of 21, the message ends "[23 >
// 21]".
void Driver::ShowLicenceMessage(std::int32_t drivingYears, std::int32_t minimum, std::int32_t age) {
  BStr text = u"Invalid driving license date. Years of Driving plus " + ToText(minimum) +
              u" (minimum driving age) must not exceed Driver's age. \r\n[" + ToText(drivingYears + minimum) + u" > " +
              ToText(age) + u"]";
  ShowMessage(text, modStdUI::kInvalidDataTitle);
}

void Driver::ValidateDOB(std::int16_t row) {
  auto r = RowAt(row);
  auto dob = Field(r, kDob);
  auto licence = Field(r, kLicence);
  bool refuse = false;
  // Only the first failing test runs and shows its message. A refused date is emptied and focused.
  if (!modStdUI::IsYearNotBefore(dob->Value(), u"1900")) {
    ShowMessage(kYearMessage, modStdUI::kInvalidDataTitle);
    refuse = true;
  } else if (Field(r, kName)->Value() != host_.CompanyDriverName() && !CheckDriverAge(dob->Value())) {
    refuse = true;
  } else if (!licence->Value().empty() && !dob->Value().empty()) {
    // Age here counts years to the saved effective date, while CheckDriverAge subtracts calendar
    // years from today's year.
    std::int32_t age = modStdUI::GetYearsBetween(Variant(dob->Value()), Variant(host_.SavedEffectiveDate()));
    std::int32_t drivingYears = modCoverNote::GetYearsSince(licence->Value());
    std::int32_t minimum = MinimumAgeInForce();
    if (age < drivingYears + minimum) {
      ShowLicenceMessage(drivingYears, minimum, age);
      refuse = true;
    }
  }
  if (refuse) {
    dob->SetValue(u"");
    FocusAndSelect(dob);
  }
}

bool Driver::CheckDriverAge(const BStr& dateOfBirth) {
  if (IsDateText(dateOfBirth)) {
    // Only the years are compared. For example, a birth year 18 years before the current year
    // counts as age 18 whatever the month.
    std::int32_t age = vb::Year(vb::CDate(Variant(modStdUI::GetCurrentDateTime()))) -
                       vb::Year(vb::CDate(Variant(dateOfBirth)));
    std::int32_t minimum = vb::CLng(Variant(ClassMinimumAge()));
    if (age >= minimum) return true;
    ShowCatalogueMessage(1210040, u"Invalid Age", u"Age", ToText(minimum));
    return false;
  }
  // Non-date text that is not empty shows message 2210008. An empty date fails silently.
  if (!dateOfBirth.empty()) ShowCatalogueMessage(2210008, modStdUI::kInvalidDataTitle, u"Date!");
  return false;
}

void Driver::ValidateLicenceDate(std::int16_t row) {
  // A negative row index is ignored.
  if (row < 0) return;
  auto r = RowAt(row);
  auto licence = Field(r, kLicence);
  BStr text = vb::Trim(licence->Value());
  // A licence date that does not parse is emptied without a message, and no later check runs.
  if (!IsDateText(text)) {
    licence->SetValue(u"");
    return;
  }
  double date = vb::CDate(Variant(text));
  bool refuse = false;
  // The year test comes before the shared validation, which never sees dates before 1900.
  if (vb::Year(date) < 1900) {
    ShowMessage(kYearMessage, modStdUI::kInvalidDataTitle);
    refuse = true;
  } else {
    BStr message;
    HRESULT hr = host_.SharedValidation().CheckLicenseDate(date, message);
    if (Failed(hr)) ThrowHr(hr);
    if (!message.empty()) {
      licence->Select();
      ShowMessage(message, modStdUI::kInvalidDataTitle);
      refuse = true;
    } else {
      // The date is formatted first, so GetYearsSince reads the pattern text.
      licence->SetValue(vb::Format(Variant::Date(date), kDatePattern));
      auto dob = Field(r, kDob);
      if (!licence->Value().empty() && !dob->Value().empty()) {
        std::int32_t age = modStdUI::GetYearsBetween(Variant(dob->Value()), Variant(host_.SavedEffectiveDate()));
        std::int32_t drivingYears = modCoverNote::GetYearsSince(licence->Value());
        // Here the minimum always comes from the class and is stored in the host.
        // MinimumAgeInForce then returns it for later checks of the date of birth and for
        // CheckDOBDrivingLicense.
        BStr minimumText = ClassMinimumAge();
        host_.SetMinDrivingAge(minimumText);
        std::int32_t minimum = vb::CLng(Variant(minimumText));
        if (age < drivingYears + minimum) {
          ShowLicenceMessage(drivingYears, minimum, age);
          refuse = true;
        }
      }
    }
  }
  if (refuse) {
    licence->SetValue(u"");
    FocusAndSelect(licence);
  }
}

bool Driver::CheckDOBDrivingLicense() {
  bool result = true;
  // Error 6 is raised before any row is touched.
  if (lastRow_ > 32767) RaiseError(6);  // the loop counts with a 16-bit index
  for (const auto& row : RowsById()) {
    // Empty slots in RowsById are skipped. Each row is judged by the first test it fails, and the
    // loop goes on, so the last failing row keeps the focus.
    if (!row) continue;
    auto dobField = Field(row, kDob);
    auto licenceField = Field(row, kLicence);
    BStr dob = vb::Trim(dobField->Value());
    BStr licence = vb::Trim(licenceField->Value());
    if (IsDateBefore1900(dob)) {
      dobField->SetValue(u"");
      FocusAndSelect(dobField);
      result = false;
    } else if (IsDateBefore1900(licence)) {
      licenceField->SetValue(u"");
      FocusAndSelect(licenceField);
      result = false;
    } else if (!dob.empty() && !licence.empty() &&
               modStdUI::GetYearsBetween(Variant(dob), Variant(host_.SavedEffectiveDate())) <
                   modCoverNote::GetYearsSince(licence) + MinimumAgeInForce()) {
      licenceField->SetValue(u"");
      FocusAndSelect(licenceField);
      result = false;
    }
  }
  return result;
}

// GetNoOfDrivers counts keyed rows, while GetNoOfDriversRow counts every non-null row, including
// rows whose name is empty.
std::int32_t Driver::GetNoOfDrivers() { return CountKeyedRows(); }

std::int32_t Driver::GetNoOfDriversRow() {
  std::int32_t count = 0;
  for (const auto& row : RowsById()) {
    if (row) ++count;
  }
  return count;
}

void Driver::GetNamedDrivers(std::vector<BStr>& NamedDriver, std::vector<BStr>& arrICNo, std::vector<BStr>& arrDOB,
                             std::vector<BStr>& arrLicenceDate, std::vector<BStr>& arrLicenceNo,
                             std::vector<BStr>& arrGender, std::vector<BStr>& arrOccupation,
                             std::vector<BStr>& arrRelationship) {
  std::size_t position = 0;
  // The position advances only for keyed rows, so the arrays are dense from 0. The licence number
  // is always stored as "".
  for (const auto& row : KeyedRows()) {
    Store(NamedDriver, position, Trimmed(row, kName));
    Store(arrICNo, position, Trimmed(row, kIc));
    Store(arrDOB, position, Trimmed(row, kDob));
    Store(arrLicenceDate, position, Trimmed(row, kLicence));
    Store(arrLicenceNo, position, u"");
    Store(arrGender, position, Trimmed(row, kGender));
    Store(arrOccupation, position, Trimmed(row, kOccupation));
    Store(arrRelationship, position, Trimmed(row, kRelationship));
    ++position;
  }
}

bool Driver::IsNewNRIC(BStrView text) { return modStdUI::IsNewIcNumber(text); }

bool Driver::IsOldNRIC(BStrView text) { return modStdUI::IsOldIcNumber(text); }

EditableGrid::KeptRow Driver::KeepRow(const dom::ElementPtr& row, std::int32_t) {
  KeptRow kept;
  // The seven values are kept in column order, which AddKeptRow passes back positionally.
  for (const char16_t* id : {kName, kIc, kDob, kLicence, kGender, kOccupation, kRelationship}) {
    kept.values.push_back(Field(row, id)->Value());
  }
  // Display and company rows both have a read-only name, so both return through AddDisplayDriver.
  // Editable rows return through Add, which reruns the first-row age check.
  kept.flag = Field(row, kName)->ReadOnly();
  return kept;
}

void Driver::AddKeptRow(const KeptRow& kept) {
  const auto& v = kept.values;
  if (kept.flag) {
    AddDisplayDriver(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  } else {
    Add(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  }
}

}  // namespace pelmar::toolkit::grids
