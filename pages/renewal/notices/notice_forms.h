#pragma once
// The renewal-notice forms: six of a private car (frmNewRenNotice1, 1B, 1C, 2, 2B, 2C), two of a
// motorcycle (frmMotorcycleRenNotice1, 2), and the data environment deRenNotice they share. Each
// form exists once per component and thread, made at its first use and kept while the component
// is loaded (RenNoticeModule, a ThreadState); so does deRenNotice, whose connection is opened by
// the first notice and stays open.
#include <array>
#include <memory>

#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::renewal {

enum class NoticeFormKind { frmNewRenNotice1, frmNewRenNotice1B, frmNewRenNotice1C, frmNewRenNotice2,
                            frmNewRenNotice2B, frmNewRenNotice2C, frmMotorcycleRenNotice1,
                            frmMotorcycleRenNotice2, frmRenNotice, frmRenNotice2 };
inline constexpr int kNoticeFormCount = 10;

// What sets one form apart: a motorcycle form or not, an earlier form (the tear-off reply part
// rptFooter, which no print run reaches) or not, its windscreen series (1 or 2; 0 for a
// motorcycle), its notice variant ('P' plain, 'B', 'C'; the motorcycle form's number), whether
// it turns its report to portrait before showing it, and the parts of its layout.
struct NoticeFormTraits {
  const char16_t* name;
  bool motorcycle;
  bool earlier;
  int series;
  char variant;
  bool setsPortrait;
  const char* pointsPart;
  const char* schedulePart;
  const char* extraPart;  // nullptr for none
  const char* replyPart;
  int noticeHeight;  // the designed heights of Section1 and Section5 (0: as the parts need)
  int replyHeight;
};
const NoticeFormTraits& TraitsOf(NoticeFormKind kind);

// The form's layout: the notice page made of the head, the form's notice points and schedule,
// then its reply form, with the form's own wording (layouts/*.rpt).
const report::ReportLayout& NoticeLayout(NoticeFormKind kind);

// One notice form over the component's deRenNotice.
class NoticeForm {
 public:
  NoticeForm(NoticeFormKind kind, report::DataEnvironment& deRenNotice);

  // Writes the data file of the record, reopens the report data, writes the run-time captions and
  // shows the preview modally; returns when it closes. A motorcycle form uses no windscreen texts
  // and places the excess by MCTariffInd ("3": on the all-rider row). An earlier form writes the
  // branch and the policy number into its tear-off part and no customer particulars. Handles no
  // error: a failure ends it at its step and goes to the caller, and no preview opens.
  void PrintRenNotice(const BStr& record);

  // The caption setter every report form has: nothing for a section or control it lacks.
  void SetControlCaption(BStrView section, BStrView control, BStrView caption);
  void SetControlVisible(BStrView section, BStrView control, bool visible);
  void MoveControlTop(BStrView section, BStrView control, std::int16_t offset);

  NoticeFormKind Kind() const { return kind_; }
  report::Report& Report() { return report_; }

 private:
  NoticeFormKind kind_;
  report::DataEnvironment& deRenNotice_;
  report::Report report_;
};

// The component's notice state while it is loaded.
struct RenNoticeModule {
  report::DataEnvironment deRenNotice{u"deRenNotice"};
  std::array<std::unique_ptr<NoticeForm>, kNoticeFormCount> forms;

  // The form's one instance, made at first use.
  NoticeForm& Form(NoticeFormKind kind);
};
RenNoticeModule& CurrentRenNoticeModule();

// The shared instances by their form names.
NoticeForm& frmNewRenNotice1();
NoticeForm& frmNewRenNotice1B();
NoticeForm& frmNewRenNotice1C();
NoticeForm& frmNewRenNotice2();
NoticeForm& frmNewRenNotice2B();
NoticeForm& frmNewRenNotice2C();
NoticeForm& frmMotorcycleRenNotice1();
NoticeForm& frmMotorcycleRenNotice2();
NoticeForm& frmRenNotice();
NoticeForm& frmRenNotice2();

}  // namespace pelmar::renewal
