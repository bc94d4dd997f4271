#pragma once
// The report object: one banded report made from a layout, its sections and controls reached by
// name (`Sections(name).Controls(name).Caption`), bound to the recordset of a data environment's
// command, refreshed, shown modally (the preview) or printed at once.
//
// Preview: the process's current PreviewHost shows the rendered report and returns when it closes;
// the user may print from it. The headless host (tests, the demo) answers from a script, keeps a
// record of every preview (the document and its PDF) and closes when nothing is scripted.
// Printing: the PDF goes to a new file of the installation's "Temp" folder and is handed to the
// command of HKLM "Software\Torvane\Ulvo\Pelmar\Report" "Print Command" ("%1" the file), which is
// waited for. A spool folder (report_files.h) that is missing or may not be written into stops the
// print before anything is handed over, and a command that fails raises 482, both with
// kPrintoutLost: the user is told the printout did not reach the printer.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"

namespace pelmar::report {

class Report;

class ReportControl {
 public:
  const BStr& Name() const { return layout_->name; }
  const BStr& Caption() const { return layout_->caption; }
  void SetCaption(BStrView caption) { layout_->caption = BStr(caption); }
  bool Visible() const { return layout_->visible; }
  void SetVisible(bool visible) { layout_->visible = visible; }
  int Top() const { return layout_->top; }
  void SetTop(int top) { layout_->top = top; }
  bool Bold() const { return layout_->font.bold; }
  void SetBold(bool bold) { layout_->font.bold = bold; }

 private:
  friend class ReportSection;
  explicit ReportControl(ControlLayout* layout) : layout_(layout) {}
  ControlLayout* layout_;
};

class ReportSection {
 public:
  const BStr& Name() const { return layout_->name; }
  int Height() const { return layout_->height; }
  int ControlCount() const { return static_cast<int>(layout_->controls.size()); }
  ReportControl Control(int index) { return ReportControl(&layout_->controls.at(static_cast<size_t>(index))); }
  // The first control of that name (exact compare); nothing when there is none.
  std::optional<ReportControl> FindControl(BStrView name);
  // Like FindControl, but an unknown name raises ComError (as Controls("x") does).
  ReportControl Controls(BStrView name);

 private:
  friend class Report;
  explicit ReportSection(SectionLayout* layout) : layout_(layout) {}
  SectionLayout* layout_;
};

class Report {
 public:
  // A report of the layout (its own copy: captions set on it change no other report).
  explicit Report(ReportLayout layout);

  const BStr& Name() const { return layout_.name; }
  BStr Caption;  // the preview window's title; the layout's caption at first

  int SectionCount() const { return static_cast<int>(layout_.sections.size()); }
  ReportSection Section(int index) { return ReportSection(&layout_.sections.at(static_cast<size_t>(index))); }
  std::optional<ReportSection> FindSection(BStrView name);
  ReportSection Sections(BStrView name);

  // The page orientation: the layout's at first. Set at run time it turns the paper (width and
  // height swapped) for every render, preview and print after, and the pages break by the new height.
  PageOrientation Orientation() const { return layout_.orientation; }
  void SetOrientation(PageOrientation orientation);

  // Binds the report to the recordset of a command of the data environment (DataMember).
  void SetDataSource(DataEnvironment* environment, BStrView dataMember = u"Command1");
  // Reads the rows of the bound recordset again (none when nothing is bound or it is closed).
  void Refresh();
  const Table& Data() const { return data_; }

  // Lays the report out as it stands.
  Document Render() const;
  // Shows it modally through the current preview host; returns when the preview closes.
  void Show();
  // Prints every page on the configured printer without a dialog.
  void PrintReport();

 private:
  ReportLayout layout_;
  DataEnvironment* environment_ = nullptr;
  BStr dataMember_;
  Table data_;
};

// The caption setter every report form has: the first section of that name, in it the first
// control of that name; nothing happens when either is missing.
void SetControlCaption(Report& report, BStrView sectionName, BStrView controlName, BStrView caption);

// Hands a rendered report to the configured print command (see above).
void PrintDocument(const Document& document);

// ---- the preview

enum class PreviewAction { Close, Print };

struct PreviewRecord {
  BStr report;
  Document document;
  std::filesystem::path pdf;  // the PDF the preview showed
  PreviewAction action = PreviewAction::Close;
};

class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // Shows the document modally and returns what the user did before closing it.
  virtual PreviewAction ShowModal(const BStr& reportName, const Document& document) = 0;
};

// Answers previews from a script of actions (Close when none is left), writes the PDF each one
// showed into the machine root's "preview" folder and keeps the records.
class HeadlessPreview : public PreviewHost {
 public:
  void Answer(PreviewAction action);
  PreviewAction ShowModal(const BStr& reportName, const Document& document) override;
  std::vector<PreviewRecord> Records() const;

 private:
  mutable std::mutex mutex_;
  std::deque<PreviewAction> script_;
  std::vector<PreviewRecord> records_;
};

// The process's current preview host (a headless one that closes every preview until replaced).
PreviewHost& CurrentPreviewHost();
class ScopedPreviewHost {
 public:
  explicit ScopedPreviewHost(PreviewHost& host);
  ~ScopedPreviewHost();
  ScopedPreviewHost(const ScopedPreviewHost&) = delete;
  ScopedPreviewHost& operator=(const ScopedPreviewHost&) = delete;

 private:
  PreviewHost* previous_;
};

}  // namespace pelmar::report
