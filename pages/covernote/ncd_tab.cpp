// The NCD tab's members: the previous insurer, policy, vehicle, period and NCD level, and the
// claims experience of the Claim grid.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/server_calls.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::El;
using page::SetValue;
using page::Value;

struct TextField {
  const char16_t* id;
  BStr CoverNoteRecord::*member;
};
// The NCD page's boxes and the members they show.
constexpr TextField kNCDFields[] = {{u"txtExInsurer", &CoverNoteRecord::ExInsurer},
                                   {u"txtExInsurerBranch", &CoverNoteRecord::ExInsurerBranch},
                                   {u"txtExPolicyNo", &CoverNoteRecord::ExPolicyNo},
                                   {u"txtExVehNo", &CoverNoteRecord::ExVehNo},
                                   {u"txtExEffDate", &CoverNoteRecord::ExEffDate},
                                   {u"txtExExpDate", &CoverNoteRecord::ExExpDate},
                                   {u"txtNoNCDRemarks", &CoverNoteRecord::NoNCDRemarks},
                                   {u"cboExNCD", &CoverNoteRecord::ExNCD}};

}  // namespace

void RestoreNCDTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1: the NCD levels of the class.
  auto levels = El(p, u"cboExNCD");
  toolkit::modStdUI::FillSelectOptions(levels, s.NCDTable, 0, 1, true, Variant(), false);

  // 2, 3: the page's own click handlers enable or clear the previous-insurer fields.
  auto option = El(p, r.ExInsurerYes ? u"optExInsurerYes" : u"optExInsurerNo");
  option->SetChecked(true);
  option->Click();
  if (page::Checked(p, u"optExInsurerYes")) {
    for (const TextField& f : kNCDFields) SetValue(p, f.id, r.*f.member);
    SetValue(p, u"txtCurrChsNo", r.ChassisNumber);
  } else {
    SetValue(p, u"cboExNCD", u"");
  }

  // 4: an extension keeps the NCD of the cover it extends.
  if (r.TransactionType == u"E") {
    for (auto id : {u"txtExInsurer", u"txtNoNCDRemarks", u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo",
                    u"txtExExpDate", u"txtExEffDate"})
      page::DisableFieldKeepTabIndex(p, id);
    page::DisableField(p, u"optExInsurerNo");
    page::DisableField(p, u"optExInsurerYes");
    El(p, u"cboExNCD")->SetDisabled(true);
    page::DisableFieldKeepTabIndex(p, u"txtCurrChsNo");
  }

  // 5, 6: the claims, every row editable (rows only on a page that holds its grid).
  if (auto grid = s.ClaimGrid) {
    grid->ClearTable();
    if (!r.ClaimDates.empty() && !r.ClaimDates[0].empty())
      for (std::size_t i = 0; i < r.ClaimDates.size(); ++i)
        grid->Add(r.ClaimDates[i], tabs::Item(r.ClaimVehicleNos, i), tabs::Item(r.ClaimInsurers, i),
                  tabs::Item(r.ClaimNaturesOfLoss, i), tabs::Item(r.ClaimAmounts, i));
  }
  page::SetVisibility(p, u"lnkAccDelete", false);
}

}  // namespace pelmar::covernote::modCoverNote
