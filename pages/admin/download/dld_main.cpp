/*
 * Runs the Download Data page. Two options choose the source and fill the path box, with the
 * registry's FTP path or with "A:\". The download button checks the folder and its policy file,
 * then transfers the renewal records to the local database. The transfer reads the header's agent
 * code and record count and sends each record with its extension lines to the renewal download
 * service. It counts the records taken and logs the rest in the folder's log. PageLoaded and
 * transferring_ are shared with the handlers: unloading clears the first, which stops a running
 * transfer at its next event pump, and the second turns away clicks made during a transfer.
 */
#include "pages/admin/download/dld_main.h"

#include <memory>
#include <optional>

#include "pages/admin/download/renewal_file.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/text_stream.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin {

namespace stdui = toolkit::modStdUI;
using vb::Trim;

namespace {

constexpr char16_t kPelmarKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr char16_t kLoginFeatures[] =
    u"status=no; dialogwidth=500px; dialogheight=200px; help: no; resizable: no; center: yes';";

// Every message of the page is titled "Download" and is shown over the active window.
void Box(const BStr& text, std::uint32_t icon) { ui::MessageBox(ui::GetActiveWindow(), text, u"Download", icon); }

}  // namespace

// A page with no window raises 91.
dom::Window& DLDMain::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// A missing document or element raises 424, so callers use the result directly.
dom::ElementPtr DLDMain::El(BStrView id) const {
  auto element = GetDocument() ? GetDocument()->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

void DLDMain::Attach(const dom::WindowPtr& window) {
  // The handlers are bound only after the base attach, which gives the page its document.
  PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"optServer_onclick", [this] { optServer_onclick(); });
  doc->Bind(u"optDisk_onclick", [this] { optDisk_onclick(); });
  doc->Bind(u"cmdDownload_onclick", [this] { cmdDownload_onclick(); });
}

BStr DLDMain::GetFtpRenewalDataPath() {
  return stdui::ReadRegistryValue(BStr(stdui::kUiKey), u"FTP Renewal Data Path");
}

BStr DLDMain::GetInstallationPath() { return stdui::ReadRegistryValue(kPelmarKey, u"Installation Path"); }

bool DLDMain::DownloadFromServer(const BStr&) { return false; }

void DLDMain::DHTMLPage_Load() {
  try {
    PageLoaded = true;
    stdui::ShowPageTitle(PageWindow(), u"Download Data", u"");
    // Loading selects the server option, so the path box starts with the FTP path from the
    // registry.
    optServer_onclick();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

bool DLDMain::optServer_onclick() {
  try {
    El(u"optDisk")->SetChecked(false);
    El(u"optServer")->SetChecked(true);
    El(u"txtPath")->SetValue(GetFtpRenewalDataPath());
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
  return true;
}

bool DLDMain::optDisk_onclick() {
  try {
    El(u"optServer")->SetChecked(false);
    El(u"optDisk")->SetChecked(true);
    El(u"txtPath")->SetValue(u"A:\\");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
  return true;
}

BStr DLDMain::TrimTrailingSeparator(const BStr& path) {
  if (path.empty()) return path;
  std::optional<char16_t> separator;
  if (El(u"optDisk")->Checked()) separator = u'\\';
  else if (El(u"optServer")->Checked()) separator = u'/';
  // Only one separator is removed. For example, "C:\in\" with the disk option becomes "C:\in".
  if (separator && path.back() == *separator) return path.substr(0, path.size() - 1);
  return path;
}

void DLDMain::cmdDownload_onclick() {
  // A click that arrives while a transfer lets pending events run starts nothing.
  if (transferring_) return;
  dom::Window* w = nullptr;
  try {
    w = &PageWindow();
    // The blanks are trimmed before the separator check, so the disk default "A:\" becomes "A:".
    // TransferRenewalData adds the backslash back before it opens any file.
    const BStr path = TrimTrailingSeparator(Trim(El(u"txtPath")->Value()));
    AgentCode = stdui::GetCachedAgentCode();
    bool transfer = false;
    if (El(u"optServer")->Checked()) {
      auto parent = w->Parent();
      // The login dialog opens over the parent window when there is one. Its answer is split at
      // ";", and only a first item that reads as true counts as a login.
      const Variant answer =
          (parent ? *parent : *w).ShowModalDialog(u"dlgLogin.htm", Variant(u"Login\uFFFD" + AgentCode), kLoginFeatures);
      const BStr text = answer.IsEmpty() ? BStr() : answer.ToBStr();
      if (!text.empty()) {
        const auto items = SplitText(text, u";");
        if (Variant(items[0]).ToBool()) {
          LoginAnswer = items.size() > 1 ? items[1] : BStr();
          w->SetStatus(u"Downloading data from FTP server...");
          DownloadFromServer(path);
          GetInstallationPath();  // the folder of a server download would be this + "\TEMP"
        }
      }
    } else if (El(u"optDisk")->Checked()) {
      if (!files::FolderExists(path)) {
        Box(u"Path does not exist!", ui::MB_ICONEXCLAMATION);
      } else if (!files::FileExists(path + u"\\MTRNPOL.TXT")) {
        Box(u"File not found!", ui::MB_ICONEXCLAMATION);
      } else {
        transfer = true;
      }
    }
    // Only the disk option with an existing folder and MTRNPOL.TXT reaches the transfer. Every
    // other path just sets the status to Done.
    if (!transfer) {
      w->SetStatus(u"Done");
      return;
    }
    w->SetStatus(u"Transfering data to local database...");
    std::int32_t taken = 0, announced = 0, status = 0;
    TransferWithAnimation(path, taken, announced, status);
    // Left during the transfer: the next page shows nothing of it.
    if (!PageLoaded) return;
    w->SetStatus(u"Done");
    // For example, 7 records taken of 9 announced reads "7 out of 9 records are downloaded."
    const BStr summary =
        ToText(taken) + u" out of " + ToText(announced) + u" records are downloaded.";
    if (status == kTransferDone) {
      Box(u"Download is completed.\r\n" + summary, ui::MB_ICONINFORMATION);
    } else if (status == kRecordsLogged) {
      Box(u"Download is partially completed. Please refer to the log file.\r\n" + summary, ui::MB_ICONEXCLAMATION);
    } else if (status == kOtherAgent) {
      Box(u"Unmatched Agent Code!", ui::MB_ICONEXCLAMATION);
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    // An error raised after the window was found still resets the status bar.
    if (w) w->SetStatus(u"Done");
  }
}

void DLDMain::TransferWithAnimation(const BStr& folder, std::int32_t& taken, std::int32_t& announced,
                                    std::int32_t& status) {
  auto image = El(u"imgDownload");
  image->SetAttribute(u"src", u"images/AnimDownload.GIF");
  transferring_ = true;
  // The flag is reset by a destructor, so an exception from the transfer cannot leave later clicks
  // ignored. The image is put back only on a normal return.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{transferring_};
  TransferRenewalData(folder, taken, announced, status);
  image->SetAttribute(u"src", u"images/Download.GIF");
}

void DLDMain::TransferRenewalData(BStr folder, std::int32_t& taken, std::int32_t& announced, std::int32_t& status) {
  // The results start as done with zero counts. A logged record changes the status to
  // kRecordsLogged, and another agent's header changes it to kOtherAgent.
  status = kTransferDone;
  taken = 0;
  announced = 0;
  // For example, "A:" becomes "A:\".
  if (folder.empty() || folder.back() != u'\\') folder += u"\\";
  auto policies = files::OpenTextFileForReading(folder + u"MTRNPOL.TXT", true);
  auto log = files::CreateTextFile(folder + u"DOWNLOAD.LOG");
  BStr key;
  // The key logged is the one of the record read last; a header failure logs an empty key.
  auto logFailure = [&] {
    log->WriteLine(u"Record [" + key + u"] has error and not updated.");
    status = kRecordsLogged;
  };
  try {
    if (renewal::ReadHeaderAgentCode(*policies) != AgentCode) {
      status = kOtherAgent;
      return;
    }
    announced = renewal::ReadHeaderCount(*policies);
  } catch (const std::exception&) {
    logFailure();
  }
  // "MTRNEXT.TXT" is read once, at the first record, and kept by key for every record.
  std::optional<renewal::ExtensionLines> extensions;
  std::optional<ComError> extensionsFailure;
  dom::Window& w = PageWindow();
  while (!policies->AtEndOfStream()) {
    // Pending events run before each record; that is when an unload or another click can arrive.
    w.DoEvents();
    // Left while the pending events ran: nothing more is sent.
    if (!PageLoaded) break;
    try {
      if (!extensions && !extensionsFailure) {
        try {
          auto stream = files::OpenTextFileForReading(folder + u"MTRNEXT.TXT", true);
          extensions.emplace(stream->AtEndOfStream() ? std::u16string() : stream->ReadAll());
        } catch (const std::exception& e) {
          extensionsFailure = CaughtError(e);
        }
      }
      if (extensionsFailure) throw *extensionsFailure;  // as every record's opening of the file fails
      const BStr record = renewal::ReadRenewalRecord(*policies, *extensions, key);
      BStr result;
      const std::int32_t answer = stdui::CallClientProxy(kRenewalDownloadAppId, record + u"\uFFFB1", result);
      // Answer 0 counts the record as taken, 1 logs it as already renewed, and any other answer
      // logs it as an error.
      if (answer == 0) {
        ++taken;
      } else if (answer == 1) {
        log->WriteLine(u"Record [" + key + u"] has been renewed and not updated.");
        status = kRecordsLogged;
      } else {
        logFailure();
      }
    } catch (const std::exception&) {
      logFailure();
    }
    // Two characters are skipped between records, but not after the last record.
    if (!policies->AtEndOfStream()) {
      try {
        policies->Skip(2);
      } catch (const std::exception&) {
        logFailure();
      }
    }
  }
  // Both streams are also closed when the page was left during the run.
  policies->Close();
  log->Close();
}

}  // namespace pelmar::admin
