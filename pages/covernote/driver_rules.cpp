// The named drivers and the extended covers that pay for them kept consistent, the authorised-
// driver code and the automatic extended covers of a class.
#include <array>

#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/page_access.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

constexpr char16_t kIncompleteData[] = u"Incomplete Data";
constexpr char16_t kIncludeDriver[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
constexpr char16_t kRemoveDriver[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

// The eight columns of a named-driver list.
struct DriverList {
  TextList names, icNos, dobs, licenceDates, licenceNos, genders, occupations, relationships;
  std::array<TextList*, 8> Columns() {
    return {&names, &icNos, &dobs, &licenceDates, &licenceNos, &genders, &occupations, &relationships};
  }
};

std::array<TextList*, 8> RecordDrivers(CoverNoteRecord& r) {
  return {&r.NamedDriverNames,        &r.NamedDriverICNos,   &r.NamedDriverDOBs,        &r.NamedDriverLicenceDates,
          &r.NamedDriverLicenceNos,   &r.NamedDriverGenders, &r.NamedDriverOccupations, &r.NamedDriverRelationships};
}

std::array<TextList*, 6> RecordExtCovers(CoverNoteRecord& r) {
  return {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums, &r.ExtMethods};
}

// The named drivers as the Vehicle page's grid holds them while that page is shown, else as the
// state holds them.
DriverList SourceDrivers(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  DriverList list;
  if (s.CurrentPage == kTabVehicle && s.DriverGrid) {
    std::size_t n = static_cast<std::size_t>(s.DriverGrid->GetNoOfDrivers()) + 1;
    for (TextList* c : list.Columns()) c->assign(n, BStr());
    s.DriverGrid->GetNamedDrivers(list.names, list.icNos, list.dobs, list.licenceDates, list.licenceNos, list.genders,
                                  list.occupations, list.relationships);
  } else {
    auto columns = RecordDrivers(s.Record);
    auto target = list.Columns();
    for (std::size_t i = 0; i < 8; ++i) *target[i] = *columns[i];
  }
  return list;
}

// The first entry named as the company insured's named-person row, ignoring case; -1 for none.
int CompanyEntry(const CoverNoteEntryState& s, const DriverList& list) {
  if (s.CompanyDriverName.empty()) return -1;  // no such row without the parameter
  for (std::size_t i = 0; i < list.names.size(); ++i)
    if (EqualsNoCase(list.names[i], s.CompanyDriverName)) return static_cast<int>(i);
  return -1;
}

BStr At(const TextList& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : BStr();
}

// The list becomes the single company entry built from the entry found (or empty values).
void UseCompanyEntry(CoverNoteEntryState& s, const DriverList& source, int found) {
  CoverNoteRecord& r = s.Record;
  BStr ic = At(source.icNos, found);
  BStr gender = At(source.genders, found);
  BStr values[8] = {s.CompanyDriverName,
                    ic.empty() ? r.BusinessRegistration : ic,
                    page::FormatDate(Variant(At(source.dobs, found))),
                    page::FormatDate(Variant(At(source.licenceDates, found))),
                    BStr(),
                    gender.empty() ? BStr(u"C") : gender,
                    At(source.occupations, found),
                    At(source.relationships, found)};
  auto columns = RecordDrivers(r);
  for (std::size_t i = 0; i < 8; ++i) columns[i]->assign(1, values[i]);
}

void EmptyDrivers(CoverNoteRecord& r) {
  for (TextList* c : RecordDrivers(r)) c->assign(1, BStr());
}

bool Chosen(const CoverNoteRecord& r, const BStr& code) {
  if (code.empty()) return false;  // the installation has no such cover
  for (const BStr& c : r.ExtCodes)
    if (c == code) return true;
  return false;
}

bool CarriesNamedDrivers(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  return r.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode);
}

BStr Parameter(CoverNoteComponent& cx, std::int32_t code) {
  return toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), code);
}

void Exclamation(BStrView text) {
  ui::MessageBox(ui::GetActiveWindow(), text, kIncompleteData, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// Adds a cover at the end (or into the empty first entry) with the catalogue's default premium
// and percentage, and with its method and minimum premium when full.
void AddCover(CoverNoteComponent& cx, const BStr& code, bool full) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  if (r.ExtCodes.empty() || !r.ExtCodes[0].empty()) {
    for (TextList* a : RecordExtCovers(r)) a->push_back(BStr());
    s.UserInExtPrms.push_back(false);
  }
  std::size_t k = r.ExtCodes.size() - 1;
  BStr method = full ? r.ExtMethods[k] : BStr();
  BStr minimum = full ? r.ExtMinPremiums[k] : BStr();
  toolkit::grids::ExtCover::GetExtCoverDetails(code, s.ExtCoverTable, method, minimum, r.ExtPremiums[k],
                                               r.ExtPercentages[k]);
  if (full) {
    r.ExtMethods[k] = method;
    r.ExtMinPremiums[k] = minimum;
  }
  r.ExtCodes[k] = code;
  r.ExtSumInsureds[k] = BStr(u"0");
  if (s.UserInExtPrms.size() < r.ExtCodes.size()) s.UserInExtPrms.resize(r.ExtCodes.size(), false);
}

}  // namespace

void SyncNamedDriverCovers(CoverNoteComponent& cx, std::int32_t driverCount) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  try {
    s.PremiumFactorsChanged = true;
    if (r.VehicleUOMCode == u"P" && r.InsuredType == u"C") {
      BStr values[8] = {s.CompanyDriverName, r.BusinessRegistration, {}, {}, {}, u"C", {}, {}};
      auto columns = RecordDrivers(r);
      for (std::size_t i = 0; i < 8; ++i) columns[i]->assign(1, values[i]);
    }
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = Chosen(r, additional);
    bool allDriversChosen = Chosen(r, allDrivers);
    if (!CarriesNamedDrivers(cx)) {
      if (additionalChosen) RemoveExtendedCover(cx, additional);
      if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
      return;
    }
    DriverList source = SourceDrivers(cx);
    int company = CompanyEntry(s, source);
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
  try {
    s.PremiumFactorsChanged = true;
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = false;
    std::int32_t paid = 0;
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (additional.empty() || r.ExtCodes[i] != additional) continue;
      additionalChosen = true;
      paid = r.TransactionType == u"E"
                 ? 1
                 : static_cast<std::int32_t>(vb::RoundHalfEven(vb::CLng(Variant(At(r.ExtPremiums, static_cast<int>(i)))) / 10.0));
      break;
    }
    bool allDriversChosen = Chosen(r, allDrivers);
    if (CarriesNamedDrivers(cx)) {
      std::int32_t n = static_cast<std::int32_t>(r.NamedDriverNames.size());
      DriverList source;
      auto columns = RecordDrivers(r);
      auto target = source.Columns();
      for (std::size_t i = 0; i < 8; ++i) *target[i] = *columns[i];
      int company = CompanyEntry(s, source);
      if (s.ShowRuleMessages) {
        if (additionalChosen && paid > n - 2) Exclamation(kIncludeDriver);
        if (additionalChosen && paid < n - 2 && r.TransactionType != u"E") Exclamation(kRemoveDriver);
        if (!additionalChosen && n > 2) Exclamation(kRemoveDriver);
      }
      if (r.InsuredType == u"P") {
        if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
        if (company >= 0) RemoveNamedDriver(cx, s.CompanyDriverName);
      } else if (allDriversChosen) {
        UseCompanyEntry(s, source, company);
      } else if (n > 2 && !additionalChosen) {
        EmptyDrivers(r);
      }
      return;
    }
    if (r.InsuredType == u"C" && r.VehicleUOMCode == u"P") return;
    if (r.VehicleUOMCode == u"D") return;
    EmptyDrivers(r);
    if (additionalChosen) RemoveExtendedCover(cx, additional);
    if (allDriversChosen) RemoveExtendedCover(cx, allDrivers);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void RemoveNamedDriver(CoverNoteComponent& cx, const BStr& name) {
  DriverList source = SourceDrivers(cx);
  auto columns = RecordDrivers(cx.Entry().Record);
  auto from = source.Columns();
  for (TextList* c : columns) c->clear();
  for (std::size_t i = 0; i < source.names.size(); ++i) {
    if (EqualsNoCase(source.names[i], name)) continue;
    for (std::size_t c = 0; c < 8; ++c) columns[c]->push_back(At(*from[c], static_cast<int>(i)));
  }
  if (columns[0]->empty())
    for (TextList* c : columns) c->assign(1, BStr());
}

void RemoveExtendedCover(CoverNoteComponent& cx, const BStr& code) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  auto arrays = RecordExtCovers(r);
  std::array<TextList, 6> kept;
  std::vector<bool> keptFlags;
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    if (r.ExtCodes[i] == code) continue;
    for (std::size_t a = 0; a < 6; ++a) kept[a].push_back(At(*arrays[a], static_cast<int>(i)));
    keptFlags.push_back(i < s.UserInExtPrms.size() && s.UserInExtPrms[i]);
  }
  if (kept[0].empty()) {
    for (auto& a : kept) a.assign(1, BStr());
    keptFlags.assign(1, false);
  }
  for (std::size_t a = 0; a < 6; ++a) *arrays[a] = std::move(kept[a]);
  s.UserInExtPrms = std::move(keptFlags);
}

void DeleteExtendedCover(CoverNoteComponent& cx, const BStr& code) { RemoveExtendedCover(cx, code); }

void AddExtendedCover(CoverNoteComponent& cx, const BStr& code) { AddCover(cx, code, false); }

void AddExtendedCoverFull(CoverNoteComponent& cx, const BStr& code) { AddCover(cx, code, true); }

void AppendExtendedCover(CoverNoteComponent& cx, const BStr& code) { AddCover(cx, code, true); }

void EnsureAllRidersCover(CoverNoteComponent& cx, bool showMessage) {
  CoverNoteEntryState& s = cx.Entry();
  BStr allRiders = Parameter(cx, 1007);
  s.PremiumFactorsChanged = true;
  if (Chosen(s.Record, allRiders)) return;
  AddExtendedCoverFull(cx, allRiders);
  if (showMessage && s.ShowRuleMessages) Exclamation(u"All Riders coverage is compulsory for Motorcycle class.");
}

BStr GetAuthorisedDriverCode(CoverNoteComponent& cx, bool driverCover, std::int32_t namedDriverIndex) {
  const BStr& group = cx.Entry().Record.ClassGroup;
  if (group == u"PRIVATE") return driverCover ? u"3" : (namedDriverIndex < 2 ? u"1" : u"2");
  if (group == u"MOTORCYCLE") return driverCover ? u"5" : u"4";
  return u"9";
}

BStr GetAutoExtendedCovers(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  // An empty switch is off (no automatic covers), as is any text that is no truth value.
  BStr automatic = vb::Trim(Parameter(cx, 1154));
  double number = 0;
  bool on = vb::TryParseNumber(automatic, number) ? number != 0 : vb::UCase(automatic) == u"TRUE";
  if (!on) return BStr();
  bool listed = false;
  for (const BStr& item : toolkit::modStdFunc::Split(Parameter(cx, 1155), u";"))
    if (item == s.Record.ClassCode) listed = true;
  if (!listed) return BStr();
  s.AutoExtCoverCount = 0;
  std::vector<BStr> found;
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
  return JoinText(found, u";");
}

}  // namespace pelmar::covernote::modCoverNote
