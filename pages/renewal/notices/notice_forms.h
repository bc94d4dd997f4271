#pragma once
// The six private-car renewal-notice forms (frmNewRenNotice1, 1B, 1C, 2, 2B, 2C) and the data
// environment deRenNotice they share. Each form exists once per component and thread, made at its
// first use and kept while the component is loaded (RenNoticeModule, a ThreadState); so does
// deRenNotice, whose connection is opened by the first notice and stays open.
#include <array>
#include <memory>

#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::renewal {

enum class NoticeFormKind { frmNewRenNotice1, frmNewRenNotice1B, frmNewRenNotice1C, frmNewRenNotice2,
                            frmNewRenNotice2B, frmNewRenNotice2C };
inline constexpr int kNoticeFormCount = 6;

// What sets one form apart: its windscreen series (1 or 2), its notice variant ('P' plain, 'B',
// 'C') and whether it turns its report to portrait before showing it.
struct NoticeFormTraits {
  const char16_t* name;
  int series;
  char variant;
  bool setsPortrait;
};
const NoticeFormTraits& TraitsOf(NoticeFormKind kind);

// The form's layout: the notice page made of the head, the variant's notice points and the
// series' schedule, then the reply form, with the form's own wording (layouts/*.rpt).
const report::ReportLayout& NoticeLayout(NoticeFormKind kind);

// One private-car notice form over the component's deRenNotice.
class PrivateCarNoticeForm {
 public:
  PrivateCarNoticeForm(NoticeFormKind kind, report::DataEnvironment& deRenNotice);

  // Writes the data file of the record, reopens the report data, writes the run-time captions and
  // shows the preview modally; returns when it closes. Handles no error: a failure ends it at its
  // step and goes to the caller, and no preview opens.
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
  std::array<std::unique_ptr<PrivateCarNoticeForm>, kNoticeFormCount> forms;

  // The form's one instance, made at first use.
  PrivateCarNoticeForm& Form(NoticeFormKind kind);
};
RenNoticeModule& CurrentRenNoticeModule();

// The shared instances by their form names.
PrivateCarNoticeForm& frmNewRenNotice1();
PrivateCarNoticeForm& frmNewRenNotice1B();
PrivateCarNoticeForm& frmNewRenNotice1C();
PrivateCarNoticeForm& frmNewRenNotice2();
PrivateCarNoticeForm& frmNewRenNotice2B();
PrivateCarNoticeForm& frmNewRenNotice2C();

}  // namespace pelmar::renewal
