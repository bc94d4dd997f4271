// The rules the amendment's tabs share: the named drivers of a private car and the two extended
// covers that go with them, the licence label of the Cover tab, the numbered messages.
#include "client/message/message.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment::modCNAmendAdm {

namespace cn = covernote::modCoverNote;
namespace page = covernote::page;

namespace {

// Shown when the additional cover pays for more named drivers beyond the first two than the record
// stores.
constexpr char16_t kIncludeWarning[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
// Shown when the cover pays for fewer such drivers, or is absent while more than two are stored.
constexpr char16_t kRemoveWarning[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

// The details of the company's named-driver row (parameter 1062) as found.
struct CompanyDriver {
  bool found = false;
  BStr icNo, dob, licenceDate, gender, occupation, relationship;
};

// An installation without the cover's parameter has no such cover: an empty code is never chosen.
bool Chosen(const CoverNoteAmendmentRecord& r, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : r.ExtendedCovers.ExtCode)
    if (c == code) return true;
  return false;
}

// Only a cover an installation names is added: an empty parameter adds no row without a code.
void AddCover(AmendmentComponent& cx, const BStr& code) {
  if (!code.empty()) cn::AddExtendedCover(cx, code);
}

// Named drivers belong only to a PRIVATE class whose motor cover the toolkit counts as a
// named-driver cover; in every other case both callers drop the two covers.
bool CarriesNamedDrivers(AmendmentComponent& cx) {
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  return r.ClassType == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode);
}

// The driver columns are parallel lists that may be shorter than the name list, so a missing cell
// reads as empty instead of going out of range.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }

// The first driver named as parameter 1062, ignoring case; never found while that name is empty.
CompanyDriver FindCompanyDriver(AmendmentComponent& cx, cn::NamedDriverRows& rows) {
  CompanyDriver d;
  const BStr& name = cx.State.Parameter1062;
  if (name.empty()) return d;
  for (std::size_t i = 0; i < rows.names.size(); ++i) {
    if (!EqualsNoCase(rows.names[i], name)) continue;
    d = {true,
         At(rows.icNos, i),
         At(rows.dobs, i),
         At(rows.licenceDates, i),
         At(rows.genders, i),
         At(rows.occupations, i),
         At(rows.relationships, i)};
    break;
  }
  return d;
}

cn::NamedDriverRows StoredDrivers(const CoverNoteAmendmentRecord& r) {
  const NamedDriverGroup& g = r.NamedDrivers;
  return {g.NamedDriver, g.ICNo, g.DOB, g.LicenceDate, g.LicenceNo, g.Gender, g.Occupation, g.Relationship};
}

// The named drivers become the single row of the company's driver.
void UseCompanyRow(AmendmentComponent& cx, const CompanyDriver& d) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  NamedDriverGroup& g = r.NamedDrivers;
  // Missing details fall back: the IC to the insured's business registration and the gender to C.
  // Dates that are present are reformatted, and the licence number is always cleared.
  BStr icNo = d.icNo.empty() ? r.BusinessRegistration : d.icNo;
  BStr dob = d.dob.empty() ? BStr() : page::FormatDate(Variant(d.dob));
  BStr licenceDate = d.licenceDate.empty() ? BStr() : page::FormatDate(Variant(d.licenceDate));
  // Each column is reassigned to exactly one entry, so all the columns stay parallel whatever rows
  // were stored before.
  g.NamedDriver.assign(1, cx.State.Parameter1062);
  g.ICNo.assign(1, icNo);
  g.DOB.assign(1, dob);
  g.LicenceDate.assign(1, licenceDate);
  g.LicenceNo.assign(1, BStr());
  g.Gender.assign(1, d.gender.empty() ? BStr(u"C") : d.gender);
  g.Occupation.assign(1, d.occupation);
  g.Relationship.assign(1, d.relationship);
}

void EmptyDrivers(CoverNoteAmendmentRecord& r) {
  for (TextList* l : r.NamedDrivers.Lists()) l->assign(1, BStr());
}

void Warn(BStrView text) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Incomplete Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace

// The covers follow the caller's driver count. For a non-P insured without the company's row,
// count 4 adds the additional cover and drops the all-drivers cover, count 2 drops both, and count
// 0 drops only the additional one. For insured type P, the all-drivers cover and the company's row
// are dropped.
void SyncNamedDriverCovers(AmendmentComponent& cx, std::int32_t count) {
  try {
    const CoverNoteAmendmentRecord& r = cx.State.Record;
    // The two cover codes come from system parameters 1008 and 1021; an empty value means that
    // cover is neither found nor added.
    BStr additional = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1008);
    BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1021);
    bool additionalChosen = Chosen(r, additional);
    bool allDriversChosen = Chosen(r, allDrivers);
    if (!CarriesNamedDrivers(cx)) {
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      return;
    }
    // The rows come from CurrentNamedDrivers, whereas CheckNamedDriverCovers looks at the stored
    // record's rows.
    cn::NamedDriverRows rows = cn::CurrentNamedDrivers(cx);
    CompanyDriver company = FindCompanyDriver(cx, rows);
    if (r.InsuredType == u"P") {
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      if (count < 3) {
        if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      } else if (!additionalChosen) {
        AddCover(cx, additional);
      }
      if (company.found) cn::RemoveNamedDriver(cx, cx.State.Parameter1062);
    } else if (company.found) {
      // With the company's row present, the named drivers collapse to that one row and the
      // all-drivers cover takes the additional cover's place.
      UseCompanyRow(cx, company);
      if (!allDriversChosen) AddCover(cx, allDrivers);
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
    } else if (count <= 2) {
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      if ((count == 1 || count == 2) && allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
    } else {
      if (!additionalChosen) AddCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
    }
  } catch (const std::exception& e) {
    // Errors are shown, not rethrown, so covers already added or removed before the failure stay
    // changed.
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void CheckNamedDriverCovers(AmendmentComponent& cx) {
  try {
    CoverNoteAmendmentRecord& r = cx.State.Record;
    BStr additional = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1008);
    BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1021);
    // Named drivers paid for beyond the first two: the cover's premium over 10, halves to even.
    bool additionalChosen = false;
    double paid = 0;
    const ExtendedCoverGroup& covers = r.ExtendedCovers;
    for (std::size_t i = 0; i < covers.ExtCode.size() && !additional.empty(); ++i) {
      if (covers.ExtCode[i] != additional) continue;
      additionalChosen = true;
      // For example, a premium of 30 gives 3 paid drivers, and a premium of 25 gives 2.5, which
      // half-even rounding turns into 2.
      paid = vb::RoundHalfEven(static_cast<double>(vb::CLng(Variant(At(covers.ExtPremium, i)))) / 10.0);
      break;
    }
    bool allDriversChosen = Chosen(r, allDrivers);
    if (!CarriesNamedDrivers(cx)) {
      EmptyDrivers(r);
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      return;
    }
    // n counts the stored name rows, blank ones included, so a record emptied to one blank row
    // gives n = 1.
    const double n = static_cast<double>(r.NamedDrivers.NamedDriver.size());
    cn::NamedDriverRows stored = StoredDrivers(r);
    CompanyDriver company = FindCompanyDriver(cx, stored);
    if (cx.State.SavingForTabSwitch) {
      // This applies only when saving to switch tabs. With n = 5, there are three drivers beyond
      // two: paid 4 warns to include a driver, paid 2 warns to remove one, and paid 3 shows
      // nothing.
      if (additionalChosen && paid > n - 2)
        Warn(kIncludeWarning);
      else if (additionalChosen && paid < n - 2)
        Warn(kRemoveWarning);
      else if (!additionalChosen && n > 2)
        Warn(kRemoveWarning);
    }
    if (r.InsuredType == u"P") {
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      if (company.found) cn::RemoveNamedDriver(cx, cx.State.Parameter1062);
    } else if (allDriversChosen) {
      // This runs even when the company's row was not found; the row is then built from the
      // parameter 1062 name, the business registration and gender C.
      UseCompanyRow(cx, company);
    } else if (n > 2 && !additionalChosen) {
      // With more than two drivers and no additional cover, the stored drivers are cleared to one
      // blank row.
      EmptyDrivers(r);
    }
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void SetLicenseLabel(const dom::DocumentPtr& coverPage) {
  // A new note (type N) takes a licence date of up to 42 characters; any other type takes years of
  // driving, at most two characters.
  bool newNote = page::Value(coverPage, u"cboTransactionType") == u"N";
  page::El(coverPage, u"lblLicense")
      ->SetInnerText(newNote ? u"License No./ Date:" : u"License No./ Years of Driving:");
  page::El(coverPage, u"txtLicenseDate")->SetMaxLength(newNote ? 42 : 2);
}

std::int32_t ShowMessage(std::int32_t lngID, const BStr& strOption1, const BStr& strTitle) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  // A failed creation raises error 429 instead of returning, so the caller's error handling takes
  // over.
  if (!message) RaiseError(429, u"ActiveX component can't create object", u"modCNAmendAdm");
  std::int32_t button = 0;
  // strOption1 is passed after the title, followed by four empty texts, and button receives the
  // pressed button, which is then returned.
  message->MessageBox(lngID, strTitle, strOption1, u"", u"", u"", u"", button);
  return button;
}

}  // namespace pelmar::amendment::modCNAmendAdm
