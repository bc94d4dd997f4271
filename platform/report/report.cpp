/*
 * Gives a banded layout a scriptable face and sends its rendered pages to a preview or a printer.
 * The Report owns a copy of the layout, and the section and control handles point into that copy,
 * so edits made through them change what Render lays out. Refresh fills the rows from the bound
 * command, and Render passes layout, rows and Caption to RenderReport. Show asks the current
 * preview host and prints only on a Print answer. PrintDocument runs the configured command on a
 * temporary PDF and then copies the document into the newest PrintRecord; the preview host and the
 * print record are process-wide and replaced by scoped objects.
 */
#include "platform/report/report.h"

#include <algorithm>
#include <atomic>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"
#include "platform/report/print_record.h"
#include "platform/report/render.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::report {
namespace {

constexpr std::u16string_view kReportKey = u"Software\\Torvane\\Ulvo\\Pelmar\\Report";

// GetString's result is not checked: the caller gets an empty BStr unless GetString wrote into it.
BStr RegistryText(std::u16string_view key, std::u16string_view name) {
  BStr value;
  registry::Current().GetString(registry::Root::LocalMachine, key, name, &value);
  return value;
}

std::atomic<PreviewHost*> g_host{nullptr};

// Allocated on first use and never deleted, so it stays usable while the program exits.
HeadlessPreview& DefaultHost() {
  static HeadlessPreview* host = new HeadlessPreview;
  return *host;
}

}  // namespace

// The handle keeps a raw pointer into the section's controls vector; it stays valid only while
// that vector keeps its storage.
std::optional<ReportControl> ReportSection::FindControl(BStrView name) {
  for (auto& c : layout_->controls)
    if (c.name == name) return ReportControl(&c);
  return std::nullopt;
}

ReportControl ReportSection::Controls(BStrView name) {
  auto control = FindControl(name);
  if (!control) RaiseError(9);
  return *control;
}

// Caption is declared before layout_, so it is copied from layout before layout is moved;
// reordering the members would read a moved-from caption.
Report::Report(ReportLayout layout) : Caption(layout.caption), layout_(std::move(layout)) {}

std::optional<ReportSection> Report::FindSection(BStrView name) {
  for (auto& s : layout_.sections)
    if (s.name == name) return ReportSection(&s);
  return std::nullopt;
}

ReportSection Report::Sections(BStrView name) {
  auto section = FindSection(name);
  if (!section) RaiseError(9);
  return *section;
}

// A paper of 12240 by 15840 set to Landscape becomes 15840 wide and 12240 high; setting the same
// orientation twice changes nothing.
void Report::SetOrientation(PageOrientation orientation) {
  const int shortSide = std::min(layout_.paperWidth, layout_.paperHeight);
  const int longSide = std::max(layout_.paperWidth, layout_.paperHeight);
  const bool portrait = orientation == PageOrientation::Portrait;
  layout_.paperWidth = portrait ? shortSide : longSide;
  layout_.paperHeight = portrait ? longSide : shortSide;
  layout_.orientation = orientation;
}

void Report::SetDataSource(DataEnvironment* environment, BStrView dataMember) {
  environment_ = environment;
  dataMember_ = BStr(dataMember);
}

void Report::Refresh() {
  // Cleared first, so an unknown DataMember (which throws) or a closed recordset leaves the report
  // with no rows.
  data_ = Table();
  if (!environment_) return;
  if (dataMember_ != environment_->Command1.Name())
    ThrowHr(E_FAIL, u"DataMember '" + dataMember_ + u"' not found.", u"Report");
  const Recordset& rs = environment_->Command1.GetRecordset();
  if (rs.State() == adStateOpen) data_ = rs.Data();
}

Document Report::Render() const { return RenderReport(layout_, data_, Caption); }

void Report::Show() {
  const Document document = Render();
  // The printed document is the one the preview showed; it is not rendered again.
  if (CurrentPreviewHost().ShowModal(layout_.name, document) == PreviewAction::Print) PrintDocument(document);
}

void Report::PrintReport() { PrintDocument(Render()); }

void SetControlCaption(Report& report, BStrView sectionName, BStrView controlName, BStrView caption) {
  auto section = report.FindSection(sectionName);
  if (!section) return;
  auto control = section->FindControl(controlName);
  if (control) control->SetCaption(caption);
}

void PrintDocument(const Document& document) {
  BStr install = InstallationFolder();
  if (install.empty()) install = BStr(files::kDefaultInstallationPath);
  // "C:\App" becomes "C:\App\", so the temporary folder is "C:\App\Temp".
  if (install.back() != u'\\') install += u'\\';
  const BStr command = RegistryText(kReportKey, u"Print Command");
  // The command and the spool folder are checked before any file is created, so these failures
  // leave nothing behind.
  if (command.empty()) ThrowHr(VbErrorHr(482), u"Printer error", u"Report");
  CheckSpoolFolder();
  const BStr tempFolder = install + u"Temp";
  std::filesystem::create_directories(files::ToLocalPath(tempFolder));
  const auto file = files::CreateUniqueFile(files::ToLocalPath(tempFolder), "RPT", ".pdf");
  const BStr windowsName = tempFolder + u"\\" + FromUtf8(file.filename().string());
  std::optional<int> code;
  try {
    WritePdf(document, file);
    auto argv = shell::ExpandCommandTemplate(command, windowsName, {});
    const BStr program = argv.front();
    argv.erase(argv.begin());
    code = shell::Start(program, argv).WaitAtMost(PrintWaitLimit());
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    throw;
  }
  // A command still running past the limit may yet read the file: it stays.
  if (!code) RaisePrintoutUnconfirmed();
  std::error_code ec;
  std::filesystem::remove(file, ec);
  // A command that ran but exited nonzero still has its file removed, and the document is not
  // recorded.
  if (*code != 0) RaisePrintoutLost();
  PrintRecord::Keep(document);
}

namespace {
std::mutex g_recordMutex;
PrintRecord* g_record = nullptr;
}  // namespace

// Records form a stack through previous_: the newest one receives every printed document.
PrintRecord::PrintRecord() {
  std::lock_guard lock(g_recordMutex);
  previous_ = g_record;
  g_record = this;
}

PrintRecord::~PrintRecord() {
  std::lock_guard lock(g_recordMutex);
  // When this is not the newest record, g_record is left unchanged.
  if (g_record == this) g_record = previous_;
}

std::vector<Document> PrintRecord::Documents() const {
  std::lock_guard lock(mutex_);
  return documents_;
}

std::optional<Document> PrintRecord::Last(BStrView title) const {
  std::lock_guard lock(mutex_);
  for (auto it = documents_.rbegin(); it != documents_.rend(); ++it)
    if (it->title == title) return *it;
  return std::nullopt;
}

void PrintRecord::Keep(const Document& document) {
  // Takes the global lock, then the record's own lock, always in that order.
  std::lock_guard lock(g_recordMutex);
  if (!g_record) return;
  std::lock_guard own(g_record->mutex_);
  g_record->documents_.push_back(document);
}

void HeadlessPreview::Answer(PreviewAction action) {
  std::lock_guard lock(mutex_);
  script_.push_back(action);
}

PreviewAction HeadlessPreview::ShowModal(const BStr& reportName, const Document& document) {
  PreviewRecord record;
  record.report = reportName;
  record.document = document;
  {
    std::lock_guard lock(mutex_);
    // The scripted answer is taken under the lock; the lock is released while the PDF is written,
    // so Answer can run meanwhile.
    if (!script_.empty()) {
      record.action = script_.front();
      script_.pop_front();
    }
  }
  const auto folder = files::EnsureMachineRoot() / "preview";
  std::filesystem::create_directories(folder);
  record.pdf = files::CreateUniqueFile(folder, ToUtf8(reportName) + "-", ".pdf");
  WritePdf(document, record.pdf);
  std::lock_guard lock(mutex_);
  // The record is added only after the PDF is written; if writing throws, the scripted answer is
  // used up but not recorded.
  records_.push_back(record);
  return record.action;
}

std::vector<PreviewRecord> HeadlessPreview::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

PreviewHost& CurrentPreviewHost() {
  PreviewHost* host = g_host.load();
  return host ? *host : DefaultHost();
}

// The previous host is saved and put back by the destructor, so nested scopes must end in reverse
// order.
ScopedPreviewHost::ScopedPreviewHost(PreviewHost& host) : previous_(g_host.exchange(&host)) {}
ScopedPreviewHost::~ScopedPreviewHost() { g_host.store(previous_); }

}  // namespace pelmar::report
