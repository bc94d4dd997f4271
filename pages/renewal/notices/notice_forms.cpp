/*
 * Builds each renewal-notice form's report layout from layout-file parts and prints one record on
 * it. kTraits, indexed by the NoticeFormKind value, names each form's parts and settings.
 * ComposeLayout stacks the parts' same-named sections, raises Section1 and Section5 to their
 * designed heights, then applies the per-form wordings and hidden labels. NoticeLayout builds all
 * ten layouts once on its first call. A NoticeForm wraps one report over the module's shared
 * deRenNotice, and PrintRenNotice writes the data file, binds the report to it, fills the run-time
 * captions and shows the preview.
 */
#include "pages/renewal/notices/notice_forms.h"

#include <algorithm>
#include <map>

#include "pages/renewal/notices/det.h"
#include "pages/renewal/notices/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::renewal {

namespace {

// A page whose parts need more than the designed height keeps what they need.
constexpr NoticeFormTraits kTraits[kNoticeFormCount] = {
    {u"frmNewRenNotice1", false, false, 1, 'P', true,
     "notice_points.rpt", "schedule_series1.rpt", nullptr, "reply_form.rpt", 14700, 14161},
    {u"frmNewRenNotice1B", false, false, 1, 'B', false,
     "notice_points_b.rpt", "schedule_series1.rpt", nullptr, "reply_form.rpt", 14700, 14161},
    {u"frmNewRenNotice1C", false, false, 1, 'C', false,
     "notice_points_c.rpt", "schedule_series1.rpt", nullptr, "reply_form.rpt", 14700, 14161},
    {u"frmNewRenNotice2", false, false, 2, 'P', false,
     "notice_points.rpt", "schedule_series2.rpt", nullptr, "reply_form.rpt", 14925, 14141},
    {u"frmNewRenNotice2B", false, false, 2, 'B', false,
     "notice_points_b.rpt", "schedule_series2.rpt", nullptr, "reply_form.rpt", 14925, 14141},
    {u"frmNewRenNotice2C", false, false, 2, 'C', false,
     "notice_points_c.rpt", "schedule_series2.rpt", nullptr, "reply_form.rpt", 14541, 14141},
    {u"frmMotorcycleRenNotice1", true, false, 0, '1', false,
     "mc_points1.rpt", "mc_schedule1.rpt", nullptr, "reply_form_mc.rpt", 14130, 14141},
    {u"frmMotorcycleRenNotice2", true, false, 0, '2', true,
     "mc_points2.rpt", "mc_schedule2.rpt", nullptr, "reply_form_mc.rpt", 14670, 14161},
    {u"frmRenNotice", false, true, 1, 'P', false,
     "notice_points.rpt", "schedule_series1.rpt", "earlier_rows.rpt", "tear_off.rpt", 0, 0},
    {u"frmRenNotice2", false, true, 2, 'P', false,
     "notice_points.rpt", "schedule_series2.rpt", "earlier_rows.rpt", "tear_off.rpt", 0, 0},
};

// The few lines whose wording differs from form to form: (forms, section, control, caption).
struct Wording {
  std::initializer_list<NoticeFormKind> forms;
  const char16_t* section;
  const char16_t* control;
  const char16_t* caption;
};
using K = NoticeFormKind;
// Applied in table order, so a later entry naming the same form, section and control would
// overwrite an earlier caption.
const Wording kWordings[] = {
    {{K::frmNewRenNotice1, K::frmNewRenNotice1B, K::frmNewRenNotice1C, K::frmNewRenNotice2B, K::frmNewRenNotice2C},
     u"Section1", u"lblDutyHeadM", u"KEWAJIPAN PENDEDAHAN \u2013 Menurut Akta Perkhidmatan Kewangan 2013"},
    {{K::frmNewRenNotice2}, u"Section1", u"lblDutyHeadM",
     u"KEWAJIPAN PENDEDAHAN\u2013Menurut Akta Perkhidmatan Kewangan 2013"},
    {{K::frmNewRenNotice1, K::frmNewRenNotice1B, K::frmNewRenNotice1C}, u"Section1", u"NoticeGSTCollectM",
     u"1 April 2015, memungut daripada pemegang polisi amaun GST ke atas premium"},
    {{K::frmNewRenNotice1}, u"Section1", u"SchedGST", u" GST 6% "},
    {{K::frmNewRenNotice1}, u"Section1", u"NoticeUnderInsureEnd", u"event of a claim"},
    {{K::frmNewRenNotice1}, u"Section5", u"lblOnlineM", u"Perbaharui secara dalam talian di "},
    {{K::frmMotorcycleRenNotice1}, u"Section5", u"lblOnlineM", u"Perbaharui    secara    dalam    talian   di"},
};
// Labels of a shared part that a form does not print.
struct Hidden {
  NoticeFormKind form;
  const char16_t* section;
  const char16_t* control;
};
const Hidden kHidden[] = {{K::frmMotorcycleRenNotice1, u"Section5", u"lblChangesM"}};

// The head file is parsed as it stands; every other part is given a "report part" first line
// before it is parsed, and all parts use the insurer texts.
report::ReportLayout ParsePart(std::string_view file, bool withReportLine) {
  std::string text = withReportLine ? std::string() : std::string("report part\n");
  text += LayoutFile(file);
  return report::ParseLayout(text, print_resources::InsurerTexts());
}

// Appends a part's sections to the layout: a section it already has grows by the part's height,
// the part's controls moved down by the height it had.
void Append(report::ReportLayout& layout, const report::ReportLayout& part) {
  // Sections missing from the layout are appended whole, in the part's order; matching happens by
  // section name only.
  for (const auto& section : part.sections) {
    auto found = std::find_if(layout.sections.begin(), layout.sections.end(),
                              [&](const report::SectionLayout& s) { return s.name == section.name; });
    if (found == layout.sections.end()) {
      layout.sections.push_back(section);
      continue;
    }
    // Each control is copied, so the parsed part is left unchanged. Example: a layout Section1 of
    // height 5000 takes a part control at top 200 at top 5200.
    for (auto control : section.controls) {
      control.top += found->height;
      found->controls.push_back(std::move(control));
    }
    // The height grows only after the controls are shifted, so they move by the old height; in the
    // example above Section1 becomes 5000 + 3000 = 8000.
    found->height += section.height;
  }
}

report::ReportLayout ComposeLayout(NoticeFormKind kind) {
  const NoticeFormTraits& traits = kTraits[static_cast<size_t>(kind)];
  // The parts stack in this order: head, notice points, schedule, the optional extra rows, then
  // the reply form. A section shared by several parts therefore holds the controls of the earlier
  // parts above those of the later ones.
  report::ReportLayout layout = ParsePart("notice_head.rpt", true);
  layout.name = traits.name;
  Append(layout, ParsePart(traits.pointsPart, false));
  Append(layout, ParsePart(traits.schedulePart, false));
  if (traits.extraPart) Append(layout, ParsePart(traits.extraPart, false));
  Append(layout, ParsePart(traits.replyPart, false));
  // The heights only ever rise. With a noticeHeight of 14700, a Section1 whose parts total 14000
  // becomes 14700, and one of 15000 stays at 15000. The earlier forms have heights of 0 and keep
  // whatever height their parts need.
  for (auto& section : layout.sections) {
    if (section.name == u"Section1") section.height = std::max(section.height, traits.noticeHeight);
    if (section.name == u"Section5") section.height = std::max(section.height, traits.replyHeight);
  }
  for (const Wording& wording : kWordings) {
    // A wording whose forms list lacks this kind is skipped.
    if (std::find(wording.forms.begin(), wording.forms.end(), kind) == wording.forms.end()) continue;
    for (auto& section : layout.sections) {
      if (section.name != wording.section) continue;
      for (auto& control : section.controls)
        if (control.name == wording.control) control.caption = wording.caption;
    }
  }
  // Hidden labels are marked after the wordings are applied, so a hidden control can still carry a
  // changed caption.
  for (const Hidden& hidden : kHidden) {
    if (hidden.form != kind) continue;
    for (auto& section : layout.sections)
      for (auto& control : section.controls)
        if (section.name == hidden.section && control.name == hidden.control) control.visible = false;
  }
  return layout;
}

// Does nothing when the section or the control is absent, so a form may lack parts other forms
// have.
template <class Apply>
void WithControl(report::Report& report, BStrView sectionName, BStrView controlName, Apply apply) {
  auto section = report.FindSection(sectionName);
  if (!section) return;
  if (auto control = section->FindControl(controlName)) apply(*control);
}

// Empty parts and their separators are dropped: {"A", "", "C"} joined with " / " gives "A / C",
// and all-empty parts give an empty text.
BStr JoinPresent(std::initializer_list<BStrView> parts, BStrView separator) {
  BStr joined;
  for (BStrView part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

const NoticeFormTraits& TraitsOf(NoticeFormKind kind) { return kTraits[static_cast<size_t>(kind)]; }

const report::ReportLayout& NoticeLayout(NoticeFormKind kind) {
  // The function-local static is initialized once, on the first call, and every layout of all ten
  // forms is built then. The returned references stay valid for the rest of the program.
  static const std::map<NoticeFormKind, report::ReportLayout> layouts = [] {
    std::map<NoticeFormKind, report::ReportLayout> all;
    for (int i = 0; i < kNoticeFormCount; ++i) all.emplace(NoticeFormKind(i), ComposeLayout(NoticeFormKind(i)));
    return all;
  }();
  return layouts.at(kind);
}

NoticeForm::NoticeForm(NoticeFormKind kind, report::DataEnvironment& deRenNotice)
    : kind_(kind), deRenNotice_(deRenNotice), report_(NoticeLayout(kind)) {
  report_.Caption = u"Renewal Notice";
}

void NoticeForm::SetControlCaption(BStrView section, BStrView control, BStrView caption) {
  report::SetControlCaption(report_, section, control, caption);
}

void NoticeForm::SetControlVisible(BStrView section, BStrView control, bool visible) {
  WithControl(report_, section, control, [&](report::ReportControl& c) { c.SetVisible(visible); });
}

void NoticeForm::MoveControlTop(BStrView section, BStrView control, std::int16_t offset) {
  WithControl(report_, section, control, [&](report::ReportControl& c) { c.SetTop(c.Top() + offset); });
}

void NoticeForm::PrintRenNotice(const BStr& record) {
  using namespace det;
  // 1, 2: the data file (the row is built whole before anything is written).
  const std::vector<BStr> f = SplitRecord(record);
  const BStr row = GetRenNoticeData(record);
  WriteRenNoticeFile(GetRenNoticeHeader() + u"\r\n" + row);

  // 3: the report data, the connection opened by the first notice only.
  report::OpenReportData(deRenNotice_, u"RenNotice.txt");
  report_.SetDataSource(&deRenNotice_, u"Command1");

  // 4: the branch block of the reply form (an earlier form's after its benefit block).
  const NoticeFormTraits& traits = TraitsOf(kind_);
  BStr branch = Field(f, fBranchAdd1);
  // Appends each non-empty line among the four address fields after fBranchAdd1, separated by CR
  // LF. Lines "1 JALAN", "", "KL" give "1 JALAN\r\nKL".
  for (int i = 1; i < 5; ++i)
    if (const BStr& line = Field(f, fBranchAdd1 + i); !line.empty()) branch += u"\r\n" + line;
  // An earlier form writes the company and branch into its rptFooter part further down instead.
  if (!traits.earlier) {
    SetControlCaption(u"Section5", u"lblCompany", Field(f, fCompany));
    SetControlCaption(u"Section5", u"lblBranchAdd", branch);
  }

  // 5: the benefit block.
  BStr lines, currencies, premiums, total, windscreenSI, windscreenPremium;
  GetAddBenText(f, lines, currencies, premiums, total, windscreenSI, windscreenPremium);
  SetControlCaption(u"Section1", u"lblAddBen", lines);
  SetControlCaption(u"Section1", u"lblAddRM", currencies);
  SetControlCaption(u"Section1", u"lblAddPrem", premiums);
  SetControlCaption(u"Section1", u"lblTotAddBenPrem", total);
  // The motorcycle forms never receive the windscreen captions.
  if (!traits.motorcycle) {
    SetControlCaption(u"Section1", u"lblWindscreenSI", windscreenSI);
    SetControlCaption(u"Section1", u"lblWindscreenPrem", windscreenPremium);
  }

  if (traits.earlier) {
    // The tear-off part: the branch and the policy number; no particulars, the page as it is.
    SetControlCaption(u"rptFooter", u"lblCompany", Field(f, fCompany));
    SetControlCaption(u"rptFooter", u"lblBranchAdd", branch);
    SetControlCaption(u"rptFooter", u"lblBranchTel", Field(f, fBranchTel1));
    // Example: contract "PVC", cover note "123456" and branch "01" give "PVC-123456-01", which
    // both the English line and the Malay line start with.
    const BStr policy = Field(f, fContractCode) + u"-" + Field(f, fCoverNoteNumber) + u"-" + Field(f, fBranchCode);
    SetControlCaption(u"rptFooter", u"lblCoverNoteNo1",
                      policy + u" for a further period of 12 months from expiry date as indicated above.");
    SetControlCaption(u"rptFooter", u"lblCoverNoteNo2",
                      policy + u" untuk tempoh 12 bulan dari tarikh tamat seperti yang dinyatakan diatas.");
    // An earlier form returns here, so it skips the customer particulars, the excess and the
    // portrait setting.
    report_.Refresh();
    report_.Show();
    return;
  }

  // 6: the customer's particulars. A date of birth that is no date prints as it came.
  SetControlCaption(u"Section5", u"lblInsured", Field(f, fName));
  SetControlCaption(u"Section5", u"lblPolNo", Field(f, fCoverNoteNumber));
  SetControlCaption(u"Section5", u"lblAdd1", Field(f, fClientAdd1));
  SetControlCaption(u"Section5", u"lblAdd2", Field(f, fClientAdd1 + 1));
  // The last three address fields are always joined with single spaces, even when empty, unlike
  // the telephone and identity lines below.
  SetControlCaption(u"Section5", u"lblAdd3",
                    Field(f, fClientAdd1 + 2) + u" " + Field(f, fClientAdd1 + 3) + u" " + Field(f, fClientAdd1 + 4));
  SetControlCaption(u"Section5", u"lblIC", JoinPresent({Field(f, fSecurityNo1), Field(f, fSecurityNo2)}, u" / "));
  SetControlCaption(u"Section5", u"lblDOB", vb::Format(Variant(Field(f, fClientDOB)), u"DD/MM/YYYY"));
  SetControlCaption(u"Section5", u"lblNationality", Field(f, fClientNationality));
  SetControlCaption(u"Section5", u"lblPhone",
                    JoinPresent({Field(f, fHouseTelephone), Field(f, fBusinessTelephone), Field(f, fHandphoneNo)},
                                u" / "));
  SetControlCaption(u"Section5", u"lblEmail", Field(f, fClientEmail));
  SetControlCaption(u"Section5", u"lblOcc", Field(f, fClientOccp));
  SetControlCaption(u"Section5", u"lblEmployer", Field(f, fClientEmpName));
  SetControlCaption(u"Section5", u"lblNatBiz", Field(f, fNatOfBiz));

  // A motorcycle's excess: on the all-rider row for tariff "3", else on the excess row.
  if (traits.motorcycle) {
    const BStr excess = Amount(Field(f, fExcessAmtPrint));
    // Only the exact text "3" counts as all-rider; the other row is always set to "0.00".
    const bool allRider = Field(f, fMCTariffInd) == u"3";
    SetControlCaption(u"Section1", u"lblAllRider", allRider ? excess : BStr(u"0.00"));
    SetControlCaption(u"Section1", u"lblExcess", allRider ? BStr(u"0.00") : excess);
  }

  // 7, 8: the page setting of the form, then the preview.
  if (traits.setsPortrait) report_.SetOrientation(report::PageOrientation::Portrait);
  report_.Refresh();
  report_.Show();
}

NoticeForm& RenNoticeModule::Form(NoticeFormKind kind) {
  // The form is created on first request and kept until the module goes away. Every form of the
  // module shares its one deRenNotice, so a connection opened by one notice serves the others.
  auto& form = forms[static_cast<size_t>(kind)];
  if (!form) form = std::make_unique<NoticeForm>(kind, deRenNotice);
  return *form;
}

// The module comes from ThreadState, so each thread keeps its own forms and data environment.
RenNoticeModule& CurrentRenNoticeModule() { return ThreadState<RenNoticeModule>::Current(); }

// Each accessor returns the current thread's single instance of its form, creating it on the first
// call.
NoticeForm& frmNewRenNotice1() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice1); }
NoticeForm& frmNewRenNotice1B() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice1B); }
NoticeForm& frmNewRenNotice1C() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice1C); }
NoticeForm& frmNewRenNotice2() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice2); }
NoticeForm& frmNewRenNotice2B() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice2B); }
NoticeForm& frmNewRenNotice2C() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmNewRenNotice2C); }
NoticeForm& frmMotorcycleRenNotice1() {
  return CurrentRenNoticeModule().Form(NoticeFormKind::frmMotorcycleRenNotice1);
}
NoticeForm& frmMotorcycleRenNotice2() {
  return CurrentRenNoticeModule().Form(NoticeFormKind::frmMotorcycleRenNotice2);
}
NoticeForm& frmRenNotice() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmRenNotice); }
NoticeForm& frmRenNotice2() { return CurrentRenNoticeModule().Form(NoticeFormKind::frmRenNotice2); }

}  // namespace pelmar::renewal
