// The named drivers and the extended covers that pay for them kept consistent, and the automatic
// extended covers of a class.
#include <array>
#include <vector>

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

// Caption of every rule message box that Exclamation shows.
constexpr char16_t kIncompleteData[] = u"Incomplete Data";
// Shown when the additional-driver cover pays for more drivers than the record lists beyond the
// first two, or when an "E" transaction lists two rows or fewer.
constexpr char16_t kIncludeDriver[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
// Shown when more rows are listed beyond the first two than the additional-driver cover pays for,
// or when that cover is absent and more than two rows are listed.
constexpr char16_t kRemoveDriver[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

using DriverList = NamedDriverRows;

// The record's eight named-driver columns, always in the same order: name, IC number, date of
// birth, licence date, licence number, gender, occupation, relationship. UseCompanyEntry,
// SyncNamedDriverCovers and CheckNamedDriverCovers pair their own eight values or columns with
// these by index.
std::array<TextList*, 8> RecordDrivers(CoverNoteRecord& r) {
  return {&r.NamedDriverNames,        &r.NamedDriverICNos,   &r.NamedDriverDOBs,        &r.NamedDriverLicenceDates,
          &r.NamedDriverLicenceNos,   &r.NamedDriverGenders, &r.NamedDriverOccupations, &r.NamedDriverRelationships};
}

// The first entry named as the company insured's named-person row, ignoring case; -1 for none.
int CompanyEntry(const CoverNoteEntryState& s, const DriverList& list) {
  if (s.CompanyDriverName.empty()) return -1;  // no such row without the parameter
  // Only the names column is searched. With duplicate names, the lowest index wins.
  for (std::size_t i = 0; i < list.names.size(); ++i)
    if (EqualsNoCase(list.names[i], s.CompanyDriverName)) return static_cast<int>(i);
  return -1;
}

// A negative or out-of-range index gives an empty text, for example index 3 of a two-element list.
// This lets UseCompanyEntry run with found == -1.
BStr At(const TextList& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : BStr();
}

// The list becomes the single company entry built from the entry found (or empty values).
void UseCompanyEntry(CoverNoteEntryState& s, const DriverList& source, int found) {
  CoverNoteRecord& r = s.Record;
  BStr ic = At(source.icNos, found);
  BStr gender = At(source.genders, found);
  // The IC number falls back to the business registration when the entry has none. The gender
  // defaults to "C". The licence number is always cleared. Both dates are re-formatted through
  // FormatDate.
  BStr values[8] = {s.CompanyDriverName,
                    ic.empty() ? r.BusinessRegistration : ic,
                    page::FormatDate(Variant(At(source.dobs, found))),
                    page::FormatDate(Variant(At(source.licenceDates, found))),
                    BStr(),
                    gender.empty() ? BStr(u"C") : gender,
                    At(source.occupations, found),
                    At(source.relationships, found)};
  auto columns = RecordDrivers(r);
  // assign(1, ...) leaves each column with exactly one element, so every other driver row is
  // dropped.
  for (std::size_t i = 0; i < 8; ++i) columns[i]->assign(1, values[i]);
}

void EmptyDrivers(CoverNoteRecord& r) {
  // One empty element per column. This is the record's form of an empty list.
  for (TextList* c : RecordDrivers(r)) c->assign(1, BStr());
}

// The tariff tab's save changes the premium's factors only when its rules change the named drivers
// or the extended covers: a save that changes neither leaves the premium calculated as it is (an
// error part-way still counts what it changed).
class FactorWatch {
 public:
  // Copies all fourteen columns (eight driver columns, six extended-cover columns) when the watch
  // is built.
  explicit FactorWatch(CoverNoteEntryState& s) : s_(s), before_(Factors(s.Record)) {}
  ~FactorWatch() {
    // Runs on any scope exit, including an exception leaving the function. The flag is only ever
    // set here, never cleared. Columns that end up equal to the snapshot leave it untouched.
    if (Factors(s_.Record) != before_) s_.PremiumFactorsChanged = true;
  }
  FactorWatch(const FactorWatch&) = delete;
  FactorWatch& operator=(const FactorWatch&) = delete;

 private:
  // The order of columns and elements matters in the comparison: the same rows in a new order
  // count as a change.
  static std::vector<TextList> Factors(CoverNoteRecord& r) {
    std::vector<TextList> all;
    for (TextList* c : RecordDrivers(r)) all.push_back(*c);
    for (TextList* c : {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums,
                        &r.ExtMethods})
      all.push_back(*c);
    return all;
  }
  CoverNoteEntryState& s_;
  std::vector<TextList> before_;
};

bool Chosen(const CoverNoteRecord& r, const BStr& code) {
  if (code.empty()) return false;  // the installation has no such cover
  // The code must match a chosen code exactly, including case.
  for (const BStr& c : r.ExtCodes)
    if (c == code) return true;
  return false;
}

bool CarriesNamedDrivers(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  // Both conditions are needed: a named-driver cover code outside the PRIVATE group carries no
  // named drivers here.
  return r.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode);
}

BStr Parameter(CoverNoteComponent& cx, std::int32_t code) {
  return toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), code);
}

void Exclamation(BStrView text) {
  // A modal OK box with an exclamation icon, owned by the active window.
  ui::MessageBox(ui::GetActiveWindow(), text, kIncompleteData, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace

void SyncNamedDriverCovers(CoverNoteComponent& cx, std::int32_t driverCount) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  try {
    // Set before any rule runs, so even the early return below and a caught error leave the
    // premium to be calculated again.
    s.PremiumFactorsChanged = true;
    // A company insured with vehicle UOM "P" starts from the single company row: its name, the
    // business registration as IC number and gender "C", with the other columns empty.
    if (r.VehicleUOMCode == u"P" && r.InsuredType == u"C") {
      BStr values[8] = {s.CompanyDriverName, r.BusinessRegistration, {}, {}, {}, u"C", {}, {}};
      auto columns = RecordDrivers(r);
      for (std::size_t i = 0; i < 8; ++i) columns[i]->assign(1, values[i]);
    }
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = Chosen(r, additional);
    bool allDriversChosen = Chosen(r, allDrivers);
    // Without named-driver cover neither driver cover is kept, whatever the driver count.
    if (!CarriesNamedDrivers(cx)) {
      if (additionalChosen) RemoveExtendedCover(cx, additional);
      if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
      return;
    }
    DriverList source = CurrentNamedDrivers(cx);
    int company = CompanyEntry(s, source);
    // For a personal insured, the all-drivers cover is never kept, and any company row is removed.
    // The additional cover is kept exactly when driverCount > 2: with 3 it is added if missing,
    // with 2 it is removed if present.
    if (r.InsuredType == u"P") {
      if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
      if (driverCount > 2) {
        if (!additionalChosen) AddExtendedCover(cx, additional);
      } else if (additionalChosen) {
        RemoveExtendedCover(cx, additional);
      }
      if (company >= 0) RemoveNamedDriver(cx, s.CompanyDriverName);
    } else if (company >= 0) {
      UseCompanyEntry(s, source, company);
      if (!allDriversChosen) AddExtendedCover(cx, allDrivers);
      if (additionalChosen) RemoveExtendedCover(cx, additional);
    } else if (driverCount > 2) {
      if (!additionalChosen) AddExtendedCover(cx, additional);
      if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
    } else {
      if (additionalChosen) RemoveExtendedCover(cx, additional);
      if ((driverCount == 1 || driverCount == 2) && allDriversChosen) RemoveExtendedCover(cx, allDrivers);
    }
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void CheckNamedDriverCovers(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  // Unlike SyncNamedDriverCovers, the factors count as changed only when the driver or
  // extended-cover columns differ on exit.
  FactorWatch watch(s);
  try {
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = false;
    std::int32_t paid = 0;
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (additional.empty() || r.ExtCodes[i] != additional) continue;
      additionalChosen = true;
      // The number of extra drivers paid for. An "E" transaction always counts 1. Otherwise the
      // cover's premium is divided by 10 and rounded half to even: premium "35" gives 3.5 and then
      // 4, while "25" gives 2.5 and then 2.
      paid = r.TransactionType == u"E"
                 ? 1
                 : static_cast<std::int32_t>(vb::RoundHalfEven(vb::CLng(Variant(At(r.ExtPremiums, static_cast<int>(i)))) / 10.0));
      // Only the first row with the additional code is used.
      break;
    }
    bool allDriversChosen = Chosen(r, allDrivers);
    if (CarriesNamedDrivers(cx)) {
      // The row count includes the empty placeholder row, so an empty list counts as 1.
      std::int32_t n = static_cast<std::int32_t>(r.NamedDriverNames.size());
      DriverList source;
      auto columns = RecordDrivers(r);
      auto target = source.Columns();
      // The search below runs over the record's own rows, copied column by column, not over
      // CurrentNamedDrivers.
      for (std::size_t i = 0; i < 8; ++i) *target[i] = *columns[i];
      int company = CompanyEntry(s, source);
      if (s.ShowRuleMessages) {
        // The number paid is compared with the rows beyond the first two. For example, n = 4 with
        // paid = 3 gives 3 > 2, so the include message is shown.
        if (additionalChosen && paid > n - 2) Exclamation(kIncludeDriver);
        if (additionalChosen && paid < n - 2 && r.TransactionType != u"E") Exclamation(kRemoveDriver);
        if (!additionalChosen && n > 2) Exclamation(kRemoveDriver);
      }
      if (r.InsuredType == u"P") {
        if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
        if (company >= 0) RemoveNamedDriver(cx, s.CompanyDriverName);
      } else if (allDriversChosen) {
        // company may be -1 here. The list then becomes the company's name with the business
        // registration, gender "C" and the other columns empty.
        UseCompanyEntry(s, source, company);
      } else if (n > 2 && !additionalChosen) {
        // More than two rows with no cover paying for them: every row is cleared.
        EmptyDrivers(r);
      }
      return;
    }
    // Without named-driver cover, a company insured with UOM "P" and any UOM "D" keep both their
    // rows and their covers.
    if (r.InsuredType == u"C" && r.VehicleUOMCode == u"P") return;
    if (r.VehicleUOMCode == u"D") return;
    EmptyDrivers(r);
    if (additionalChosen) RemoveExtendedCover(cx, additional);
    if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void DeleteExtendedCover(CoverNoteComponent& cx, const BStr& code) { RemoveExtendedCover(cx, code); }

// Uses AddExtendedCoverFull, not the AddExtendedCover used by the driver rules.
void AppendExtendedCover(CoverNoteComponent& cx, const BStr& code) { AddExtendedCoverFull(cx, code); }

void EnsureAllRidersCover(CoverNoteComponent& cx, bool showMessage) {
  CoverNoteEntryState& s = cx.Entry();
  BStr allRiders = Parameter(cx, 1007);
  // Adds nothing, sets no flag and shows no message when the cover is already chosen.
  if (Chosen(s.Record, allRiders)) return;
  s.PremiumFactorsChanged = true;
  AddExtendedCoverFull(cx, allRiders);
  // The message needs both the caller's request and the entry's ShowRuleMessages.
  if (showMessage && s.ShowRuleMessages) Exclamation(u"All Riders coverage is compulsory for Motorcycle class.");
}

BStr GetAutoExtendedCovers(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  // An empty switch is off (no automatic covers), as is any text that is no truth value.
  BStr automatic = vb::Trim(Parameter(cx, 1154));
  double number = 0;
  // Numeric text is on when it is non-zero, so "0" is off and "-1" is on. Other text is on only as
  // "TRUE" in any case, so "yes" is off.
  bool on = vb::TryParseNumber(automatic, number) ? number != 0 : vb::UCase(automatic) == u"TRUE";
  if (!on) return BStr();
  bool listed = false;
  // The class code must equal one item of the list exactly.
  for (const BStr& item : toolkit::modStdFunc::Split(Parameter(cx, 1155), u";"))
    if (item == s.Record.ClassCode) listed = true;
  if (!listed) return BStr();
  // Reset only once both checks pass. An off switch or an unlisted class leaves the previous count
  // as it was.
  s.AutoExtCoverCount = 0;
  std::vector<BStr> found;
  // Codes keep the parameter's order, and empty items are skipped. A code is kept only when some
  // catalogue row's first field equals it. A code listed twice in the parameter is counted twice.
  for (const BStr& item : toolkit::modStdFunc::Split(Parameter(cx, 1152), u";")) {
    if (item.empty()) continue;
    for (const BStr& row : s.ExtCoverTable) {
      std::vector<BStr> fields = toolkit::modStdFunc::Split(row, toolkit::modStdFunc::FieldSeparator());
      if (fields.empty() || fields[0] != item) continue;
      found.push_back(item);
      ++s.AutoExtCoverCount;
      break;
    }
  }
  // For example, "A;;B;C" with catalogue rows for A and C gives "A;C", with a count of 2.
  return JoinText(found, u";");
}

}  // namespace pelmar::covernote::modCoverNote
