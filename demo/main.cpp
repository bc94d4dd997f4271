// The demo of the main road, as far as it is built: a fresh machine, the insurer-server stand-in
// on a loopback port, a user logged in online and then offline, an ordinary server call, the front
// end's start-up, and cover notes issued in the headless front end as an agent issues them (the
// screen from the menu, the tabs typed, Calculate, Issue with its confirmation, the printouts, the
// screen reset for the next entry): a goods vehicle paid in cash, whose issue prints its proposal
// form, then a new business read from a proposal that is paid online, with its payment
// acknowledgement; later the agent's outstanding note submitted, exported and previewed, and the
// submission confirmed by the insurer's clerk, an administrator. Message boxes and dialog pages are answered
// from a script and printed as they appear; the printouts are left in OUTPUT_FOLDER/printouts.
//
//   pelmar_demo [OUTPUT_FOLDER]     (default: out/demo under the current folder)
//
// The output folder must be new, empty, or one the demo made (it holds the demo's mark file):
// each run replaces the demo's own machine/ and printouts/ in it and nothing else.
//
// Exit code 0 when every step had the expected outcome, 1 when a step failed, 2 for bad arguments
// or an output folder the demo did not make.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/records/schema.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/proposal/tests/proposal_road.h"
#include "peers/insurer/proposal/proposal_store.h"
#include "frontend/frontend.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "peers/insurer/cncontrol/cncontrol_handlers.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/login_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "peers/insurer/payment/faxcover_handlers.h"
#include "peers/localserver/local_server_standin.h"
#include "peers/localserver/login_answer.h"
#include "frontend/renewal_notice_page.h"
#include "peers/insurer/renewal/notice_handlers.h"
#include "peers/reportserver/report_server.h"
#include "peers/reportserver/smtp_process.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/admin/agency_handlers.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/codemaster/sysparam_handlers.h"
#include "platform/automation/com.h"
#include "platform/automation/vb.h"
#include "platform/db/connection.h"
#include "platform/db/setup_databases.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/registry/classes.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"
#include "platform/report/report.h"
#include "platform/shell/shell.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "platform/files/textfile.h"

using namespace pelmar;
namespace fs = std::filesystem;
using registry::Root;

namespace {

// These are the LocalMachine keys the demo reads and writes. The installation key holds Version,
// Data Source, Initial Catalog and the server key. The UI key holds Full Online, the proxy URLs
// and the issue modes. The UserId key holds the session values that login and ComFuncClass write.
constexpr std::u16string_view kPelmarKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar";
constexpr std::u16string_view kUiKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UI";
constexpr std::u16string_view kUserIdKey = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UserId";
// agent01's credentials, used by every agent login of the run, including the logins that bring the
// session back after the clerk's steps.
constexpr char16_t kDemoUser[] = u"agent01";
constexpr char16_t kDemoPassword[] = u"Secret01";

// Counts failed outcomes across all steps. main turns it into the exit code: 0 when it stays at 0,
// otherwise 1.
int failures = 0;

std::string U8(std::u16string_view text) {
  std::string out = ToUtf8(text);
  // The separators of delimited text are shown as visible marks.
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case 0xFFFB: shown += " | "; break;
      case 0xFFFD: shown += ", "; break;
      case 0xFFFE: shown += " ; "; break;
      case 0xFFFF: shown += " // "; break;
      case u'\n': shown += "\\n"; break;
      case u'\r': shown += "\\r"; break;
      case u'\t': shown += "\\t"; break;
      // Any other code unit is converted on its own.
      default: shown += ToUtf8(text.substr(i, 1));
    }
  }
  return shown;
}

constexpr const char* kUsage =
    "usage: pelmar_demo [OUTPUT_FOLDER]\n"
    "Runs the demo of the main road against the bundled insurer-server stand-in: its machine goes to\n"
    "OUTPUT_FOLDER/machine, the printouts to OUTPUT_FOLDER/printouts (default OUTPUT_FOLDER: out/demo\n"
    "under the current folder). The folder must be new, empty, or one the demo made before.\n";

// The file that marks an output folder as the demo's: a comment line, then the name of each
// printout the demo wrote into printouts/, one a line.
constexpr const char* kMarkName = ".pelmar-demo";

// Makes the output folder ready for a run: a new or empty folder gets the demo's mark; in a folder
// with the mark the demo's machine/ and the printouts it lists go (printouts/ too when nothing else
// is left in it). Any other folder is refused (false, with the reason printed) and left as it is.
bool PrepareOutputFolder(const fs::path& out) {
  // The error_code overloads keep a missing or unreadable entry from throwing here. An exception
  // from the calls without one reaches main's catch, which exits with 2.
  std::error_code ec;
  if (fs::exists(out, ec)) {
    if (!fs::is_directory(out, ec)) {
      std::fprintf(stderr, "pelmar_demo: %s is not a folder.\n", out.c_str());
      return false;
    }
    // The mark file is what identifies a folder the demo made. Only then are machine/ and the
    // listed printouts removed.
    if (fs::exists(out / kMarkName, ec)) {
      fs::remove_all(out / "machine");
      std::ifstream mark(out / kMarkName);
      for (std::string name; std::getline(mark, name);) {
        // Only plain file names of printouts/ are taken from the list.
        if (name.empty() || name[0] == '#' || name.find('/') != std::string::npos || name == "." || name == "..")
          continue;
        fs::remove(out / "printouts" / name, ec);
      }
      // printouts/ itself is removed only when nothing is left in it, so files the demo did not
      // list stay where they are.
      if (fs::is_directory(out / "printouts", ec) && fs::is_empty(out / "printouts", ec))
        fs::remove(out / "printouts", ec);
    } else if (!fs::is_empty(out, ec)) {
      std::fprintf(stderr,
                   "pelmar_demo: %s was not made by the demo (it has no %s file) and is not empty: nothing in "
                   "it is changed. Give a new or empty folder.\n",
                   out.c_str(), kMarkName);
      return false;
    }
  } else {
    fs::create_directories(out);
  }
  // The mark is rewritten with just its comment line, which drops the old list after its files
  // have gone. CollectPrintouts and the mail and export steps append this run's names afterwards.
  std::ofstream(out / kMarkName) << "# Made by pelmar_demo: each run replaces machine/ and the printouts listed here.\n";
  return true;
}

void Step(const char* title) { std::printf("\n== %s\n", title); }

// Prints one result line per check. A failed check counts toward the exit code without stopping
// the run.
void Outcome(bool ok, const std::string& text) {
  std::printf("   %s %s\n", ok ? "ok  " : "FAIL", text.c_str());
  if (!ok) ++failures;
}

// Returns the value in quotes, or "(none)" when it cannot be read. Callers compare against the
// quoted form, such as "\"agent01\"".
std::string RegText(std::u16string_view key, std::u16string_view name) {
  std::u16string text;
  if (registry::Current().GetString(Root::LocalMachine, key, name, &text) != registry::Status::Ok) return "(none)";
  return "\"" + U8(text) + "\"";
}

// Registers one deliverable library in the machine's registry store, as regsvr32 does.
bool RegisterDeliverable(const fs::path& library) {
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here with
  // dlerror's text rather than at a later call.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW);
  if (!handle) {
    std::printf("   cannot load %s: %s\n", library.c_str(), ::dlerror());
    return false;
  }
  // Returns false when the library has no DllRegisterServer entry or when that entry does not
  // return S_OK.
  auto reg = reinterpret_cast<std::int32_t (*)()>(::dlsym(handle, "DllRegisterServer"));
  return reg && reg() == S_OK;
}

// Reads a DWORD from the UI key only. It returns the number as decimal text, or "(none)" when the
// value is missing.
std::string RegDWordText(std::u16string_view name) {
  std::uint32_t number = 0;
  if (registry::Current().GetDWord(Root::LocalMachine, kUiKey, name, &number) != registry::Status::Ok) return "(none)";
  return std::to_string(number);
}

// error starts at -1 so a result that was never filled in cannot pass as success (0).
struct LoginResult {
  std::int32_t error = -1;
  bool connected = false;
  std::u16string answer;
};

// VerifyUser gets its arguments as a named vector. After the call, the login reads the third and
// fourth entries back as the reachability flag and the server's answer.
LoginResult LogIn(const std::u16string& user, const std::u16string& password) {
  ObjectPtr login = CreateObject(u"PelmarLoginClient.UserLogin");
  Arguments args{Variant(user), Variant(password), Variant(false), Variant(u"")};
  LoginResult r;
  r.error = Invoke(login, u"VerifyUser", args).ToLong();
  r.connected = args[2].ToBool();
  r.answer = args[3].ToBStr();
  return r;
}

void ShowLogin(const LoginResult& r) {
  std::printf("   error %d, server reachable %s, answer \"%s\"\n", r.error, r.connected ? "yes" : "no",
              U8(r.answer).c_str());
  std::printf("   session: _CurrentUserID %s, _CurrentMode %s\n", RegText(kUserIdKey, u"_CurrentUserID").c_str(),
              RegText(kUserIdKey, u"_CurrentMode").c_str());
}

// Shows a catalogue message through the message_catalogue deliverable; gives the button pressed.
std::int32_t ShowMessage(std::int32_t id, std::u16string_view title, std::u16string_view option1 = {}) {
  ObjectPtr message = CreateObject(u"UlvoCMInsurance.Message");
  return Invoke(message, u"MessageBox",
                {Variant(id), Variant(title), Variant(option1), Variant(u""), Variant(u""), Variant(u""), Variant(u"")})
      .ToLong();
}


// The front end's start-up as its scripts run it: version check and login through the global
// dialogs class, the session values through the common script functions, the menu of the user's
// role, the first page, the agent bar and the referred-risk panel. Every service object comes from
// its deliverable, created by programmatic identifier and called by name.
// Returns the role whose menu the user sees.
std::u16string FrontEndStartUp(peers::InsurerServer& insurer, const fs::path& libraries) {
  // Runs the start-up checks: registration, version, login, session values, the menu and the first
  // page. It returns user[3], the user type from the login answer, which is later used as the menu
  // role. The role is empty when the login answer cannot be split.
  Step("The front end's start-up: version, login, session, menu, first page");
  bool registered = true;
  // RegisterDeliverable is called before the && with the running flag, so every library is still
  // registered after one has failed.
  for (const char* name : {"global_dialogs.so", "common_functions.so", "navbar_panel.so", "security_rights.so",
                           "referral_panel.so", "agentbar_panel.so", "ui_utility.so", "regtool5.so",
                           "offline_password.so", "covernote_pages.so"})
    registered = RegisterDeliverable(libraries / name) && registered;
  Outcome(registered, "front-end service deliverables, the utility classes, the registry component, the "
                      "offline-password stand-in and the cover-note pages registered");
  // The fixture's current version is set to 2.4.8, the version the installation wrote, so
  // CheckVersion answers "0" followed by the part separator.
  peers::GlbDlgsData versions = peers::FixtureGlbDlgsData();
  versions.currentVersion = u"2.4.8";  // what the installation wrote
  // The handlers are installed on the server before any of these deliverables calls it. The
  // front-end handlers share the global-dialog handlers' parameters.
  auto dialogHandlers = peers::InstallGlbDlgsHandlers(insurer, versions);
  peers::InstallToolkitHandlers(insurer);
  peers::InstallFrontEndHandlers(insurer, peers::FixtureFrontEndData(), dialogHandlers->Parameters());
  peers::InstallCoverNoteHandlers(insurer);
  const std::u16string P(1, u'\uFFFB'), I(1, u'\uFFFD'), F(1, u'\uFFFE'), R(1, u'\uFFFF');

  ObjectPtr dialogs = CreateObject(u"PelmarUIGlobalDialogs.clsGlbDlgs");
  std::u16string version = Invoke(dialogs, u"CheckVersion").ToBStr();
  Outcome(version == u"0" + P, "clsGlbDlgs.CheckVersion -> \"" + U8(version) + "\": version 2.4.8 is current");

  // The answer is expected in three parts: the error code, a user record of seven fields, and one
  // more part. user[2] is then taken as the agent code and user[3] as the user type.
  std::u16string login =
      Invoke(dialogs, u"VerifyUser", {Variant(kDemoUser), Variant(kDemoPassword), Variant(u"false")}).ToBStr();
  std::vector<std::u16string> parts = SplitText(login, P);
  std::vector<std::u16string> user = parts.size() == 3 ? SplitText(parts[1], I) : std::vector<std::u16string>{};
  Outcome(parts.size() == 3 && parts[0] == u"0" && user.size() == 7,
          "clsGlbDlgs.VerifyUser -> \"" + U8(login) + "\"");
  // Without the seven user fields there is no role or agent code for the steps below, so an empty
  // role is returned.
  if (user.size() != 7) return {};

  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  Invoke(com, u"UpdateAgtCodeReg", {Variant(user[2])});
  Invoke(com, u"UpdateAgtTypeReg", {Variant(user[3])});
  // The whole user part, not just one field, is stored as the user indicator. GetUserIndReg then
  // gives back the flags printed below.
  Invoke(com, u"UpdateUserInd", {Variant(parts[1])});
  std::u16string flags = Invoke(com, u"GetUserIndReg").ToBStr();
  std::printf("   session: _CurrentAgentCode %s, _CurrentAgentType %s, flags (read-only, transaction password, "
              "payment) %s\n",
              RegText(kUserIdKey, u"_CurrentAgentCode").c_str(), RegText(kUserIdKey, u"_CurrentAgentType").c_str(),
              U8(flags).c_str());
  Outcome(Invoke(com, u"GetCachedAgentCode").ToBStr() == user[2], "session values stored through ComFuncClass");

  ObjectPtr rights = CreateObject(u"CavrelUISecurity.Security");
  // The menu answer is a code, then the rows separated by R. Each row has four fields separated by
  // F. Field 1 is the parent, 2 the caption and 3 an extra text shown in parentheses. Rows whose
  // parent is not ROOT are indented.
  std::u16string menu = Invoke(rights, u"ReadMenuList", {Variant(user[3]), Variant(u"ROOT")}).ToBStr();
  std::printf("   Security.ReadMenuList(\"%s\", \"ROOT\"):\n", U8(user[3]).c_str());
  std::vector<std::u16string> menuParts = SplitText(menu, P);
  if (menuParts.size() == 2)
    for (const auto& row : SplitText(menuParts[1], R)) {
      std::vector<std::u16string> f = SplitText(row, F);
      if (f.size() == 4)
        std::printf("     %s%s%s\n", f[1] == u"ROOT" ? "" : "  ", U8(f[2]).c_str(),
                    f[3].empty() ? "" : (" (" + U8(f[3]) + ")").c_str());
    }
  Outcome(menuParts.size() == 2 && menuParts[0] == u"0", "the menu of the user's role");
  {
    // The same menu in the front end, used as a user does: open the first group, choose its first
    // screen. The page families' page files come from frontend/pages.
    frontend::FrontEnd fe;
    // Each subfolder of the pages root is one page family. All of them are added so any first
    // screen of the menu can be found.
    for (const auto& family : fs::directory_iterator(frontend::FrontEnd::PagesRoot()))
      if (family.is_directory()) fe.AddPageFolder(family.path());
    bool built = fe.BuildMenu(user[3]) == u"0";
    const frontend::MenuEntry* screen = nullptr;
    // Takes the first menu entry that has a page. Its parent group is chosen first, then its
    // caption, as a user opens a group before choosing a screen in it.
    for (const auto& entry : fe.Menu())
      if (!screen && !entry.page.empty()) screen = &entry;
    if (built && screen) {
      const std::u16string group = screen->parent, caption = screen->caption, page = screen->page;
      fe.ChooseMenu(group);
      bool opened = fe.ChooseMenu(caption);
      std::printf("   menu: \"%s\" > \"%s\" shows %s (%s)\n", U8(group).c_str(), U8(caption).c_str(),
                  U8(fe.CurrentPage()).c_str(),
                  fe.CurrentPageClass() ? "its page class loaded" : "no page class registered for it yet");
      Outcome(opened && fe.CurrentPage() == page, "a menu entry opens its page in the front end");
    } else {
      Outcome(false, "the front end built the menu");
    }
  }
  // Saving a menu is an administrator's action. The agent's attempt is expected to come back with
  // code 5 in its first part.
  std::u16string refused = Invoke(rights, u"Save", {Variant(std::int32_t{2}), Variant(u"AGENT"), Variant(u"<x/>")}).ToBStr();
  Outcome(SplitText(refused, P)[0] == u"5", "an agent's Security.Save is refused by the server: \"" + U8(refused) + "\"");

  ObjectPtr first = CreateObject(u"PelmarUINavBar.clsFirstPage");
  // The start-up info has four F-separated fields. Field 2 is passed to SetCNIssueRegKey, which is
  // what fills the issue-mode values printed next.
  std::u16string startUp = Invoke(first, u"ReadStartUpInfo", {Variant(kDemoUser), Variant(user[2])}).ToBStr();
  std::vector<std::u16string> info = SplitText(startUp, F);
  std::printf("   clsFirstPage.ReadStartUpInfo -> \"%s\"\n", U8(startUp).c_str());
  if (info.size() == 4) Invoke(first, u"SetCNIssueRegKey", {Variant(info[2])});
  std::printf("   issue modes: Manual %s, Auto %s, Computerised %s, DigiSign %s, ECNote %s\n",
              RegDWordText(u"Cover Note Issue Manual").c_str(), RegDWordText(u"Cover Note Issue Auto").c_str(),
              RegDWordText(u"Cover Note Issue Computerised").c_str(), RegDWordText(u"Cover Note Issue DigiSign").c_str(),
              RegDWordText(u"Cover Note Issue ECNote").c_str());
  std::u16string report =
      Invoke(first, u"GetRenewalListPath", {Variant(kDemoUser), Variant(user[2]), Variant(u"2"), Variant(u"2024")})
          .ToBStr();
  std::printf("   renewal list of February 2024: %s\n", U8(report).c_str());
  // "0" is the answer for a changed password. It is checked together with Manual issue mode being
  // 1.
  std::u16string changed =
      Invoke(first, u"ChangeOfflinePassword", {Variant(kDemoUser), Variant(kDemoPassword), Variant(u"Secret99")})
          .ToBStr();
  Outcome(info.size() == 4 && RegDWordText(u"Cover Note Issue Manual") == "1" && changed == u"0",
          "first page filled; \"Full Online\" is " + U8(Invoke(first, u"GetFullOnline").ToBStr()) +
              ", so the offline password was changed through the offline-password component (answer " + U8(changed) +
              ")");

  ObjectPtr bar = CreateObject(u"CavrelAgentBar.clsAgentBar");
  std::u16string barring = Invoke(bar, u"GetAgentBarDetails", {Variant(kDemoUser), Variant(user[2])}).ToBStr();
  ObjectPtr risks = CreateObject(u"ReferredRisk.clsReferredRisk");
  std::u16string referred =
      Invoke(risks, u"GetReferredRiskList", {Variant(kDemoUser), Variant(user[2]), Variant(u"")}).ToBStr();
  std::printf("   agent bar: \"%s\"\n   referred risks: \"%s\"\n", U8(barring).c_str(), U8(referred).c_str());
  // The referred-risk answer must split into exactly two pieces on the row separator. The agent
  // bar answer only has to be non-empty.
  Outcome(!barring.empty() && SplitText(referred, R).size() == 2, "agent bar and referred-risk panel filled");
  return user[3];
}


// ---- cover notes issued in the front end ----

namespace road = covernote::road;

void EchoBox(const ui::MessageBoxRecord& box) {
  std::printf("   [message box \"%s\", style %u] %s -> %s\n", U8(box.caption).c_str(), box.style, U8(box.text).c_str(),
              ToUtf8(ui::ButtonName(box.answer)).c_str());
}

// Prints each problem under the tab's name, then records one outcome for the tab. The tab passes
// only when there is no problem.
void ShowProblems(const char* tab, const road::Problems& problems) {
  for (const auto& problem : problems) std::printf("   %s: %s\n", tab, problem.c_str());
  Outcome(problems.empty(), std::string(tab) + " filled as typed");
}

// Only an exact match of a box's whole text counts, so callers pass the full message.
bool Saw(const ui::HeadlessUi& ui, std::u16string_view text) {
  for (const auto& box : ui.Transcript())
    if (box.text == text) return true;
  return false;
}

// What a step printed, in the order it printed them: the reports (PDFs) and the printer texts
// that went through Print.bat ("A-000502 schedule and certificate 1", "A-000501 cover note printer
// text"); the file's own extension follows the name.
struct PrintoutNames {
  std::vector<std::string> reports;
  std::vector<std::string> texts;
};

// The printouts the stand-in printers received since the last look, copied into the output folder
// under the names of what they are (the spool folder keeps the names the system gave them). The
// reports are taken in the order they reached the spool folder, as are the printer texts; one
// more than the step names is named after the step's first name and its place.
std::vector<fs::path> CollectPrintouts(std::set<fs::path>& seen, const fs::path& printouts, const PrintoutNames& names) {
  shell::WaitForStartedProcesses();
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  // With the error_code, a missing spool folder simply gives no files.
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec))
    if (file.is_regular_file() && seen.insert(file.path()).second)
      found.emplace_back(fs::last_write_time(file.path(), ec), file.path());
  std::sort(found.begin(), found.end());
  std::vector<fs::path> copied;
  std::size_t reports = 0, texts = 0;
  for (const auto& spooledFile : found) {
    const fs::path& file = spooledFile.second;
    const bool pdf = file.extension() == ".pdf";
    const std::vector<std::string>& named = pdf ? names.reports : names.texts;
    std::size_t& place = pdf ? reports : texts;
    // Past the end of the list, the name is the list's first entry, or "printout" when the list is
    // empty, followed by the 1-based place in parentheses.
    std::string name = place < named.size() ? named[place]
                                            : (named.empty() ? std::string("printout") : named.front()) + " (" +
                                                  std::to_string(place + 1) + ")";
    ++place;
    name += file.extension().string();
    fs::copy_file(file, printouts / name, fs::copy_options::overwrite_existing, ec);
    // printouts.parent_path() is the output folder, where the mark file lives.
    std::ofstream(printouts.parent_path() / kMarkName, std::ios::app) << name << "\n";
    copied.push_back(printouts / name);
    std::printf("   printout %s (%ju bytes)\n", (printouts / name).c_str(),
                static_cast<std::uintmax_t>(fs::file_size(file, ec)));
  }
  return copied;
}

// Read in binary so printer escape sequences and CR bytes reach the caller unchanged.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The total premium of a written record, as the record carries amounts ("1550" for 1,550.00).
std::u16string WrittenTotal(const road::IssueServer& issue, std::size_t index) {
  std::lock_guard lock(issue.write->mutex);
  if (index >= issue.write->written.size() || issue.write->written[index].fields.size() <= 24) return {};
  return issue.write->written[index].fields[24];
}

// Turns the shown form into the record's form by dropping commas, and a trailing ".00" when more
// than three characters remain. For example, "1,550.00" becomes "1550", while "1,550.50" keeps its
// cents as "1550.50".
std::u16string AsRecordAmount(const std::u16string& shown) {
  std::u16string plain;
  for (char16_t c : shown)
    if (c != u',') plain += c;
  if (plain.size() > 3 && plain.compare(plain.size() - 3, 3, u".00") == 0) plain.resize(plain.size() - 3);
  return plain;
}

// The number the server gave the indexth write, read under its mutex. It is "" when there have
// been fewer writes.
std::u16string WrittenNumber(const road::IssueServer& issue, std::size_t index) {
  std::lock_guard lock(issue.write->mutex);
  return index < issue.write->written.size() ? issue.write->written[index].number : std::u16string();
}

// A field of a written record ("" when there is none).
std::u16string WrittenField(const road::IssueServer& issue, std::size_t index, std::size_t field) {
  std::lock_guard lock(issue.write->mutex);
  if (index >= issue.write->written.size() || issue.write->written[index].fields.size() <= field) return {};
  return issue.write->written[index].fields[field];
}

// One entry, from the tabs to the write; true when the note was issued under `number`.
bool IssueOne(frontend::FrontEnd& fe, road::IssueRoad& road, ui::HeadlessUi& ui, const road::IssueServer& issue,
              const road::IssueEntry& entry, const std::u16string& number, std::size_t writeIndex) {
  Step(("Filling the tabs for " + U8(entry.name) + ", " + U8(entry.vehicleNumber) + ", " + U8(entry.classCode))
           .c_str());
  ShowProblems("Cover tab", road.FillCoverTab(entry));
  // A document number typed on the Cover tab makes the screen read that proposal. The name shown
  // must then be the entry's.
  if (!entry.documentNumber.empty()) {
    std::printf("   document %s read: insured \"%s\", vehicle \"%s\"\n", U8(entry.documentNumber).c_str(),
                U8(road.Shown(u"txtName")).c_str(), U8(road.Shown(u"txtVehicleNumber")).c_str());
    Outcome(road.Shown(u"txtDocumentNumber") == entry.documentNumber && road.Shown(u"txtName") == entry.name,
            "the proposal was read into the entry when its number was typed");
  }
  ShowProblems("Vehicle tab", road.FillVehicleTab(entry));
  ShowProblems("NCD tab", road.FillNCDTab(entry));
  ShowProblems("premium tab", road.FillPremiumTab(entry));
  std::printf("   pay mode shown on %s: \"%s\"%s\n", U8(fe.FocusedTab()).c_str(), U8(road.Shown(u"cboPayMode")).c_str(),
              entry.payMode.empty() ? " (none chosen: the tab's list does not offer the online payment the proposal "
                                      "brought, pay mode \"W\", and the entry keeps it)"
                                    : "");

  Step("Calculate");
  road.Calculate();
  std::printf("   %s: gross premium %s, service tax %s, stamp duty %s, total %s\n", U8(fe.FocusedTab()).c_str(),
              U8(road.Shown(u"lblGrossPremium")).c_str(), U8(road.Shown(u"lblServiceTaxAmount")).c_str(),
              U8(road.Shown(u"txtStampDuty")).c_str(), U8(road.Shown(u"lblTotalPremium")).c_str());
  // The total is taken as shown after Calculate. It is what the confirmation, the written record
  // and the submission later compare against.
  const std::u16string total = road.Shown(u"lblTotalPremium");
  // The service tax of parameter 1025 goes to a company insured only; a person's stays 0.
  std::printf("   service tax %s: the insured is a person (the percentage of parameter 1025 is a company's)\n",
              U8(road.Shown(u"lblServiceTaxAmount")).c_str());
  Outcome(!total.empty() && total != u"0.00",
          "the stand-in's rate" + std::string(entry.classCode == u"Goods Vehicle" ? " (a goods vehicle rated as the private cars are)" : "") +
              ": (500 + 20 per thousand of the sum "
          "insured " + U8(entry.sumInsured) + " + what each factor of the entry adds) x 1.1 on the rated tab, with "
          "the tax and stamp duty of the premium tab");

  Step("Issue");
  // Issue raises the confirmation and the other boxes. BoxAnswers answers them from the When rules
  // the caller set.
  const bool pressed = road.Issue();
  for (const auto& failure : road.Failures()) std::printf("   failed: %s\n", failure.c_str());
  const std::u16string written = WrittenNumber(issue, writeIndex);
  // The premium the confirmation names: the one calculated, with no box between Issue and it.
  std::u16string confirmed;
  bool recalculated = false;
  // "[document; insured; premium]": the document is the proposal read, if any.
  const std::u16string question = u"Proceed to issue Cover Note for [" + entry.documentNumber + u"; " + entry.name + u"; ";
  for (const auto& box : ui.Transcript()) {
    if (std::size_t at = box.text.find(question); at != std::u16string::npos) {
      confirmed = box.text.substr(at + question.size());
      confirmed = confirmed.substr(0, confirmed.find(u']'));
    }
    // Any box announcing a recalculation means the premium changed between Calculate and Issue,
    // and that fails the outcome.
    recalculated = recalculated || box.text.find(u"This premium will be recalculated automatically.") != std::u16string::npos;
  }
  Outcome(pressed && road.Failures().empty() && !recalculated && confirmed == total,
          "the issue confirmed the premium calculated, " + U8(total) + " (confirmed: " +
              (confirmed.empty() ? std::string("none") : U8(confirmed)) + ")");
  // Both must hold: the server wrote the note under the expected number, and the screen showed its
  // save message with that number.
  Outcome(written == number && Saw(ui, u"Cover Note [" + number + u"] has been saved successfully."),
          "written by the server as " + U8(number));
  const std::u16string writtenTotal = WrittenTotal(issue, writeIndex);
  // The record holds amounts without commas or ".00", so the shown total is converted before the
  // comparison.
  Outcome(!writtenTotal.empty() && writtenTotal == AsRecordAmount(total),
          "the record written carries the total premium calculated (" + U8(writtenTotal) + ")");
  return written == number;
}

// The agent finds the cover notes just issued on the cover-note enquiry, by vehicle number typed
// as the search box takes it (no blanks).
void FindIssuedNotes(peers::InsurerServer& insurer, const road::IssueServer& issue, const fs::path& libraries,
                     const std::u16string& role,
                     const std::vector<std::pair<std::u16string, std::u16string>>& issued) {
  Step("The cover-note enquiry from the menu");
  peers::InstallEnquirySearchHandlers(insurer, issue.dialogs, issue.stored, peers::FixtureGlbDlgsData().ism);
  Outcome(RegisterDeliverable(libraries / "enquiry_pages.so"), "deliverable enquiry_pages registered");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  // The headless window is the user interface only while this function runs.
  ui::ScopedUserInterface boxesScope(headless);
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  const bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Cover Note") &&
                      fe.ChooseMenu(u"Cover Note Enquiry") && fe.CurrentPage() == u"ENQMain.htm";
  Outcome(opened && fe.Title() == u"Cover Note Enquiry", "menu \"Cover Note\" > \"Cover Note Enquiry\" shows the search page");
  if (!opened) return;
  auto doc = fe.MainDocument();
  for (const auto& [number, vehicle] : issued) {
    auto box = doc->GetElementById(u"txtSearch");
    // The box is emptied before typing, so one search's vehicle is not appended to the previous
    // one.
    box->SetValue(u"");
    dom::user::Choose(doc->GetElementById(u"selSearch"), u"3");  // Vehicle Number
    dom::user::Focus(box);
    dom::user::Type(box, vehicle);
    dom::user::Click(doc->GetElementById(u"lnkSearch"));
    fe.Settle();
    std::vector<std::u16string> numbers;
    // Only rows that have an lblPolicyNo cell are counted, so header rows stay out of numbers.
    for (const auto& row : doc->GetElementById(u"divEnquiry")->GetElementsByTagName(u"TR"))
      if (auto cell = row->All(u"lblPolicyNo")) numbers.push_back(cell->InnerText());
    std::string shown;
    for (const auto& n : numbers) shown += (shown.empty() ? "" : ", ") + U8(n);
    // The box's own value is printed next to what was typed, to show what the search box kept.
    std::printf("   vehicle typed \"%s\" (box \"%s\"): %s\n", U8(vehicle).c_str(), U8(box->Value()).c_str(),
                shown.empty() ? "nothing found" : shown.c_str());
    Outcome(std::find(numbers.begin(), numbers.end(), number) != numbers.end() &&
                doc->GetElementById(u"lblTotal")->InnerText() == ToText(static_cast<long long>(numbers.size())),
            "cover note " + U8(number) + " found by its vehicle number " + U8(vehicle));
  }
}

// The administrator clerk01 switches the office to the banded report: system parameter 1047 set to
// "1" on the parameter-by-code page of the code master, opened from the menu; then agent01's
// session again.
void SwitchToBandedReport(frontend::FrontEnd& fe, peers::InsurerServer& insurer, const road::IssueServer& issue,
                          const fs::path& libraries) {
  Outcome(RegisterDeliverable(libraries / "codemaster_pages.so"), "deliverable codemaster_pages registered");
  peers::InstallReadUserHandler(insurer, issue.frontEnd);
  peers::InstallSystemParameterHandlers(insurer, issue.frontEnd->parameters, issue.frontEnd->agents);
  auto& reg = registry::Current();
  // The previous Full Online value is kept so it can be restored after agent01 logs in again.
  std::uint32_t fullOnline = 0;
  reg.GetDWord(Root::LocalMachine, kUiKey, u"Full Online", &fullOnline);
  reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", 1);
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  LoginResult clerk = LogIn(u"clerk01", u"Clerk001");
  // The clerk's session carries no agent code.
  Invoke(com, u"UpdateAgtCodeReg", {Variant(u"")});
  Outcome(clerk.error == 0, "clerk01 (role ADMIN) logged in");
  fe.AddPageFamily(u"codemaster");
  bool opened = fe.BuildMenu(u"ADMIN") == u"0" && fe.ChooseMenu(u"ADMIN") && fe.ChooseMenu(u"Code Master");
  fe.Settle();
  // The lookup goes through the current main document on each call, so it follows the page change
  // that Go causes.
  auto el = [&fe](const char16_t* id) { return fe.MainDocument()->GetElementById(id); };
  // opened also requires the optSysParam element to exist, so the clicks below never get a null
  // element.
  opened = opened && fe.CurrentPage() == u"CDMMain.htm" && el(u"optSysParam");
  if (opened) {
    dom::user::Click(el(u"optSysParam"));
    dom::user::Click(el(u"btnGo"));
    fe.Settle();
  }
  opened = opened && fe.CurrentPage() == u"CDMSysParamNew.htm";
  Outcome(opened, "menu \"Code Master\", option System Parameter by code, Go: CDMSysParamNew.htm");
  if (opened) {
    dom::user::Enter(el(u"txtCode"), u"1047");
    dom::user::Click(el(u"lnkSearchBttn"));
    fe.Settle();
    std::printf("   1047 read: value \"%s\", stamp %s\n", U8(el(u"txtValue")->Value()).c_str(),
                U8(el(u"txtTimestamp")->Value()).c_str());
    dom::user::Enter(el(u"txtValue"), u"1");
    fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
    std::printf("   updated: value \"%s\", stamp %s\n", U8(el(u"txtValue")->Value()).c_str(),
                U8(el(u"txtTimestamp")->Value()).c_str());
  }
  // The check reads the server's store directly rather than the page, so it proves the save
  // reached the server.
  Outcome(issue.frontEnd->parameters->Find(u"1047") && issue.frontEnd->parameters->Find(u"1047")->value == u"1",
          "system parameter 1047 is \"1\" (the banded report) in the server's store");
  // The page is unloaded before the session switches back to agent01.
  fe.MainWindow()->UnloadPage();
  LoginResult agent = LogIn(kDemoUser, kDemoPassword);
  // The agent code and type are written back by hand, because LogIn alone does not restore what
  // the clerk's session changed.
  Invoke(com, u"UpdateAgtCodeReg", {Variant(u"A0001")});
  Invoke(com, u"UpdateAgtTypeReg", {Variant(u"A")});
  reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", fullOnline);
  Outcome(agent.error == 0, "agent01 logged in again");
}

// Installs the issue handlers for pre-printed forms. It issues A-000501, a goods vehicle paid in
// cash, then switches the office to the banded report and issues A-000502 from proposal P0004 with
// online payment and the ISM NCD. Finally it searches both notes on the enquiry page. The returned
// IssueServer's stores are what the later steps read. It is returned even when the screen fails to
// open.
road::IssueServer IssueCoverNotes(peers::InsurerServer& insurer, const fs::path& out, const std::u16string& role,
                                  const fs::path& libraries) {
  Step("The cover-note screen from the menu");
  road::IssueServer issue = road::InstallIssueHandlers(insurer, road::PrintKind::PrePrintedForm);
  Outcome(true, "the stand-in rates, numbers (agent A0001's stock A-000501 to A-000520), writes and reads back "
                "cover notes; this office prints on the pre-printed form (system parameter 1047 \"0\")");
  // The session's agent type: the start-up stored the user type of the login answer; the screen
  // numbers and issues for agents of type "A" (agents that issue from their own stock), which
  // A0001 is.
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  // Type "A" is set explicitly because the screen numbers and issues only for such agents.
  Invoke(com, u"UpdateAgtTypeReg", {Variant(u"A")});
  std::printf("   session: _CurrentAgentCode %s, _CurrentAgentType %s\n", RegText(kUserIdKey, u"_CurrentAgentCode").c_str(),
              RegText(kUserIdKey, u"_CurrentAgentType").c_str());
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  auto boxes = std::make_shared<road::BoxAnswers>(headless);
  ui::ScopedUserInterface boxesScope(boxes);
  // The two confirmations of an issue are answered OK for every entry of this function.
  boxes->When(u"Proceed to issue Cover Note", ui::IDOK);
  boxes->When(u"Proceed to print payment acknowledgment receipt", ui::IDOK);
  report::HeadlessPreview preview;
  report::ScopedPreviewHost previewScope(preview);
  const fs::path printouts = out / "printouts";
  fs::create_directories(printouts);
  // A single seen set serves both issues, so the second collection takes only the files the second
  // issue spooled.
  std::set<fs::path> spooled;

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  // The dialog pages are needed for the online-payment dialog of the second entry.
  fe.AddDialogPages();
  road::IssueRoad road(fe, *boxes);
  bool opened = road.OpenFromMenu(role);
  std::printf("   menu \"Cover Note\" > \"Issue Cover Note\" shows %s: \"%s\", tab %s, next number %s\n",
              U8(fe.CurrentPage()).c_str(), U8(fe.Title()).c_str(), U8(fe.FocusedTab()).c_str(),
              U8(road.Shown(u"txtCoverNoteNumber")).c_str());
  // A freshly opened screen must be on the Cover tab, offering the first number of A0001's stock.
  Outcome(opened && fe.Title() == u"Issue Cover Note" && fe.FocusedTab() == u"COVCover" &&
              road.Shown(u"txtCoverNoteNumber") == u"A-000501",
          "the screen opened in issue mode on the Cover tab with the agent's next number");
  if (!opened) return issue;

  // The first: a goods vehicle paid in cash, printed on the pre-printed form; the proposal form
  // the issue of a commercial vehicle prints, shown and printed from the preview as a PDF.
  preview.Answer(report::PreviewAction::Print);
  boxes->When(u"Please attach a copy of Proposal Form", ui::IDOK);
  road::IssueEntry first;
  first.coverType = u"optCommercialCover";
  first.classCode = u"Goods Vehicle";
  first.classUse = {u"Own goods"};
  first.goodsDescription = u"BUILDING MATERIALS";
  first.make = {u"PERODUA"};
  first.model = u"KANCIL CARGO";
  first.modelCode = u"P02KNCL";
  first.capacity = u"660";
  first.body = u"VAN";
  first.seats = u"2";
  first.sumInsured = u"25000";
  first.payMode = {u"CASH"};
  // writeIndex 0, because this is the first write of the run.
  const bool firstIssued = IssueOne(fe, road, *headless, issue, first, u"A-000501", 0);
  if (firstIssued) {
    Step("Printouts of A-000501");
    // Success needs both the screen's message and the server's record of a printed proposal form
    // for A-000501. The server's record is read under its mutex.
    bool proposalForm = Saw(*headless, u"Proposal Form printed successfully.");
    {
      std::lock_guard lock(issue.proposalForms->mutex);
      proposalForm = proposalForm && issue.proposalForms->printed.contains(u"A-000501");
    }
    Outcome(proposalForm, "the proposal form of the goods vehicle printed after the issue (\"Please attach a copy of "
                          "Proposal Form and Registration Card\"), and the server told");
    // One name for the proposal form PDF and one for the printer text of the pre-printed cover
    // note.
    auto files = CollectPrintouts(spooled, printouts, {{"A-000501 proposal form"}, {"A-000501 cover note printer text"}});
    std::size_t texts = 0, pdfs = 0;
    for (const fs::path& file : files) {
      if (file.extension() == ".pdf") {
        ++pdfs;
      } else {
        ++texts;
        std::printf("   --- the printer text (ESC sequences shown as <ESC>) ---\n");
        std::string text = FileText(file);
        std::string shown;
        // ESC bytes are shown as <ESC> and CR bytes are dropped, so the printer text prints
        // readably.
        for (char c : text) shown += c == '\x1b' ? std::string("<ESC>") : c == '\r' ? std::string() : std::string(1, c);
        std::printf("%s\n   ---\n", shown.c_str());
      }
    }
    bool named = false;
    // The insured's name, the IssueEntry default, must appear in at least one collected file.
    for (const fs::path& file : files) named = named || FileText(file).find("TAN AH KOW") != std::string::npos;
    Outcome(texts == 1 && pdfs == 1 && named,
            "the cover note's printer text went through Print.bat to the spool folder, the proposal form as a PDF "
            "through the print command");
  }

  Step("The next entry");
  std::printf("   tab %s, insured \"%s\", vehicle \"%s\", next number %s\n", U8(fe.FocusedTab()).c_str(),
              U8(road.Shown(u"txtName")).c_str(), U8(road.Shown(u"txtVehicleNumber")).c_str(),
              U8(road.Shown(u"txtCoverNoteNumber")).c_str());
  // After a successful issue the screen is expected back on the Cover tab, with the name cleared
  // and the next number, A-000502.
  Outcome(fe.FocusedTab() == u"COVCover" && road.Shown(u"txtName").empty() &&
              road.Shown(u"txtCoverNoteNumber") == u"A-000502",
          "the screen was reset for the next cover note");

  // The second: the office now prints the banded report (the screen reads its settings when it
  // opens, so it is opened again).
  Step("The office switches to the banded report; the screen opened again");
  SwitchToBandedReport(fe, insurer, issue, libraries);
  // The office also asks ISM for the NCD a new business brings from its previous insurer (1124).
  issue.frontEnd->parameters->SetValue(u"1124", u"1");
  preview.Answer(report::PreviewAction::Print);
  // The second entry is skipped unless this reopening succeeds.
  opened = road.OpenFromMenu(role);
  Outcome(opened && road.Shown(u"txtCoverNoteNumber") == u"A-000502", "the screen opened again with A-000502");
  // A new business read from its proposal P0004, which the customer pays online (pay mode "W");
  // its NCD from ALPHA INSURANCE is enquired from ISM on the NCD tab and confirmed at the issue.
  road::IssueEntry second;
  second.exInsurerChoice = road::kIsmInsurerChoice;
  second.exVehicleNumber = road::kIsmVehicle;
  second.documentNumber = u"P0004";
  second.name = u"SITI AMINAH BINTI YUSOF";
  second.newIc = u"850505-10-6262";
  second.oldIc = u"A7654321";
  second.dateOfBirth = u"05/05/1985";
  second.gender = u"FEMALE";
  second.vehicleNumber = u"WPC 8831";
  second.engineNumber = u"ENG-40977";
  second.chassisNumber = u"CHS-40977";
  second.logBookNumber = u"LB-7730218";
  second.email = u"siti.aminah@example.com.my";
  // payMode is left empty, so the entry keeps the proposal's pay mode "W".
  second.payMode = {};  // the proposal's
  // The payment gateway's dialog: the first payment goes through, any further one is closed.
  int payments = 0;
  fe.AnswerDialogWith(u"dlgOnlinePay.htm", [&payments](const frontend::DialogCall& call) {
    Variant answer;
    if (payments++ == 0) {
      // The gateway's details: reference, card type, the amount asked for, date, card number.
      const std::u16string asked = call.argument.ToDisplayText();
      const std::u16string amount = asked.substr(asked.find(u';') + 1);
      answer = Variant(u"true;PAY-20261214-0001\uFFFDVISA\uFFFD" + amount + u"\uFFFD14-Dec-2026\uFFFD4111222233334444");
    }
    std::printf("   [dialog %s] \"%s\" -> \"%s\"\n", U8(call.url).c_str(), U8(call.argument.ToDisplayText()).c_str(),
                answer.IsEmpty() ? "(closed)" : U8(answer.ToBStr()).c_str());
    return answer;
  });
  // writeIndex 1, because this is the second write.
  if (opened && IssueOne(fe, road, *headless, issue, second, u"A-000502", 1)) {
    // Each ISM request is a list of fields. Field 4 is the kind, 11 the vehicle and 17 the cover
    // note. Exactly one enquiry (ENQ) and then one confirmation (CFO) for A-000502 are expected.
    const auto requests = issue.dialogs->WrittenRequests();
    for (const auto& request : requests)
      std::printf("   ISM request %s: %s for vehicle %s, cover note %s\n", U8(request.size() > 3 ? request[3] : u"").c_str(),
                  U8(request.size() > 4 ? request[4] : u"").c_str(), U8(request.size() > 11 ? request[11] : u"").c_str(),
                  U8(request.size() > 17 ? request[17] : u"").c_str());
    Outcome(requests.size() == 2 && requests[0][4] == u"ENQ" && requests[1][4] == u"CFO" && requests[1][17] == u"A-000502",
            "the NCD enquired from ISM on the NCD tab and confirmed to ISM at the issue");
    // Field 108 of the second record is the pay mode written. payments == 1 means the dialog was
    // answered once only.
    Outcome(payments == 1 && WrittenField(issue, 1, 108) == u"W",
            "paid online once, through the payment dialog, for the premium confirmed; the note written with pay mode "
            "\"" + U8(WrittenField(issue, 1, 108)) + "\"");
    Outcome(Saw(*headless, u"Proceed to print payment acknowledgment receipt for [A-000502; SITI AMINAH BINTI YUSOF] "
                           u"?\r\n\r\nWARNING!!! Remember to remove your pre-printed cover note from the printer "
                           u"before continue printing the payment acknowledgement receipt."),
            "the payment acknowledgement offered after the success, and printed");
    Step("Printouts of A-000502");
    // Both printouts of this issue are PDFs: the banded cover note and the payment
    // acknowledgement.
    auto files = CollectPrintouts(spooled, printouts, {{"A-000502 cover note", "A-000502 payment acknowledgement"}, {}});
    const auto records = preview.Records();
    std::size_t pdfs = 0;
    for (const fs::path& file : files) pdfs += file.extension() == ".pdf" ? 1 : 0;
    Outcome(files.size() == 2 && pdfs == 2 && !records.empty() && records.back().action == report::PreviewAction::Print,
            "the cover note shown as the banded report and printed from the preview as a PDF, the payment "
            "acknowledgement as a PDF through the print command");
  }
  // first's vehicle number is the IssueEntry default. Each note is searched by the vehicle it was
  // issued for.
  FindIssuedNotes(insurer, issue, libraries, role, {{u"A-000501", first.vehicleNumber}, {u"A-000502", second.vehicleNumber}});
  return issue;
}

// A private-car proposal on its screen: typed over its tabs, calculated, saved, printed as the
// proposal form through "Print.bat", then handed over to the cover-note screen, which reads the
// saved proposal and issues its cover note.
void ProposalToCoverNote(peers::InsurerServer& insurer, const fs::path& out, const fs::path& libraries,
                         const std::u16string& role, const road::IssueServer& issue) {
  Step("A proposal: entered over its tabs, calculated, saved and printed");
  Outcome(RegisterDeliverable(libraries / "proposal_pages.so"), "deliverable proposal_pages registered");
  auto proposals = proposal::road::InstallProposalHandlers(insurer, issue);
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  auto boxes = std::make_shared<road::BoxAnswers>(headless);
  ui::ScopedUserInterface boxesScope(boxes);
  boxes->When(u"Proceed to issue Cover Note", ui::IDOK);
  report::HeadlessPreview preview;
  preview.Answer(report::PreviewAction::Print);
  report::ScopedPreviewHost previewScope(preview);
  const fs::path printouts = out / "printouts";
  std::set<fs::path> spooled;
  std::error_code ec;
  // Files already in the spool folder belong to earlier steps, so they are marked as seen before
  // anything prints here.
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"proposal");
  fe.AddPageFamily(u"covernote");
  fe.AddDialogPages();
  proposal::road::ProposalRoad road(fe, *boxes);
  // As the agent opens it: the proposal entry of its category in the cover-note group of the menu.
  const bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Cover Note") &&
                      fe.ChooseMenu(u"Private Car Proposal") && fe.CurrentPage() == u"mpromain.htm" &&
                      fe.CurrentPageClass() != nullptr;
  std::printf("   %s: \"%s\", tab %s\n", U8(fe.CurrentPage()).c_str(), U8(fe.Title()).c_str(),
              U8(fe.FocusedTab()).c_str());
  Outcome(opened && fe.Title() == u"Motor Proposal - Private Car",
          "menu \"Private Car Proposal\": the proposal screen opened for a private car");
  if (!opened) return;
  const proposal::road::ProposalEntry entry;
  ShowProblems("Proposer tab", road.FillProposerTab(entry));
  ShowProblems("Vehicle tab", road.FillVehicleTab(entry));
  ShowProblems("NCD tab", road.FillNCDTab(entry));
  ShowProblems("premium tab", road.FillPremiumTab(entry));
  road.Calculate();
  const std::u16string total = road.TotalPremium();
  std::printf("   Calculate on %s: total premium %s\n", U8(fe.FocusedTab()).c_str(), U8(total).c_str());
  Outcome(!total.empty() && total != u"0.00", "the premium calculated by the stand-in");
  road.Save();
  const std::u16string title = fe.Title();
  // The number is whatever follows " : " in the title. For example, "Title : 0001" gives "0001".
  // It is "" when the title has no " : ".
  const std::u16string number = title.find(u" : ") == std::u16string::npos ? u"" : title.substr(title.find(u" : ") + 3);
  Outcome(Saw(*headless, u"Proposal is saved.") && !number.empty() && proposals->Find(u"A0001/" + number),
          "Save Proposal: written by the stand-in as " + U8(number) + " (title \"" + U8(title) + "\")");
  road.PrintProposal();
  // No PDFs are expected, only one printer text, which must hold the proposer's name and "Page 2
  // of 2".
  auto files = CollectPrintouts(spooled, printouts, {{}, {"Proposal " + U8(number) + " proposal form printer text"}});
  bool form = files.size() == 1 && FileText(files[0]).find("LEE CHONG WEI") != std::string::npos &&
              FileText(files[0]).find("Page 2 of 2") != std::string::npos;
  Outcome(form, "Print Proposal: saved again, the two-page proposal form's printer text through Print.bat to the "
                "spool folder");

  Step("Print Cover Note: the cover-note screen issues from the saved proposal");
  // This proposal claims no NCD: the office no longer requires the ISM enquiry (parameter 1124).
  issue.frontEnd->parameters->SetValue(u"1124", u"0");
  road.PrintCoverNote();
  // The IssueRoad is made only after PrintCoverNote has switched fe to the cover-note screen.
  road::IssueRoad issueRoad(fe, *boxes);
  std::printf("   %s: \"%s\", insured \"%s\", vehicle \"%s\"\n", U8(fe.CurrentPage()).c_str(), U8(fe.Title()).c_str(),
              U8(issueRoad.Shown(u"txtName")).c_str(), U8(issueRoad.Shown(u"txtVehicleNumber")).c_str());
  Outcome(fe.CurrentPage() == u"COVMain.htm" && issueRoad.Shown(u"txtName") == entry.name,
          "the cover-note screen opened in issue mode with the proposal read");
  road::IssueEntry cover = proposal::road::CoverNoteEntryOf(entry);
  cover.documentNumber = number;  // on the Cover tab as the hand-over read it
  // The agent's next number, which the screen offers, and the writes before this one.
  const std::u16string next = issueRoad.Shown(u"txtCoverNoteNumber");
  std::size_t writes = 0;
  {
    std::lock_guard lock(issue.write->mutex);
    writes = issue.write->written.size();
  }
  if (IssueOne(fe, issueRoad, *headless, issue, cover, next, writes)) {
    // Field 68 of the written record is the document the note was issued from, in the same
    // agent/number form.
    const std::u16string document = WrittenField(issue, writes, 68);
    Outcome(document == u"A0001/" + number, "the cover note written for the proposal " + U8(document));
    // What the hand-over filled was left as it was, and written: the proposal's address, log book
    // and sum insured.
    auto kept = [&issueRoad](std::u16string_view id) {
      for (const auto& [element, shown] : issueRoad.Kept())
        if (element == id) return shown;
      return std::u16string();
    };
    // Strips the commas and reads the number, so "25,000.00" and "25000" compare equal. It returns
    // -1 when nothing is left.
    auto amount = [](std::u16string text) {
      std::string digits;
      for (char c : U8(text))
        if (c != ',') digits += c;
      return digits.empty() ? -1.0 : std::atof(digits.c_str());
    };
    std::string shownKept;
    for (const auto& [element, shown] : issueRoad.Kept()) shownKept += " " + U8(element) + "=\"" + U8(shown) + "\"";
    std::printf("   kept as the hand-over filled them:%s\n", shownKept.c_str());
    Outcome(kept(u"txtAddress") == entry.address1 && kept(u"txtLogBookNumber") == entry.logBookNumber &&
                amount(kept(u"txtVehicleSumInsured")) == amount(entry.sumInsured),
            "the hand-over filled the proposal's address, log book and sum insured, and nothing was typed over them");
    // Fields 4, 40 and 32 of the written record are taken as the address, log book and sum
    // insured. The address only has to contain the proposal's first address line.
    const std::u16string address = WrittenField(issue, writes, 4), logBook = WrittenField(issue, writes, 40),
                         sumInsured = WrittenField(issue, writes, 32);
    Outcome(address.find(entry.address1) != std::u16string::npos && logBook == entry.logBookNumber &&
                amount(sumInsured) == amount(entry.sumInsured),
            "the note written with the proposal's address \"" + U8(address) + "\", log book " + U8(logBook) +
                " and sum insured " + U8(sumInsured));
    CollectPrintouts(spooled, printouts, {{U8(next) + " cover note"}, {U8(next) + " cover note printer text"}});
  }
}

// The agent prints an English fax cover page from the menu: the server issues its reference, the
// preview is printed, and the page lands in the printouts.
void PrintFaxCoverPage(peers::InsurerServer& insurer, const fs::path& out, const fs::path& libraries,
                       const std::u16string& role) {
  Step("The fax cover page from the menu");
  auto writes = peers::InstallFaxCoverHandlers(insurer);
  Outcome(RegisterDeliverable(libraries / "faxcover_print.so"), "deliverable faxcover_print registered");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  ui::ScopedUserInterface boxesScope(headless);
  report::HeadlessPreview preview;
  preview.Answer(report::PreviewAction::Print);
  report::ScopedPreviewHost previewScope(preview);
  // What the printer received before this step is not this step's.
  std::set<fs::path> spooled;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"payment");
  const bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Payment") &&
                      fe.ChooseMenu(u"Cover Page Printing") && fe.CurrentTabPage() == u"CoverPagePrinting.htm";
  std::printf("   menu \"Payment\" > \"Cover Page Printing\" shows %s: \"%s\", tab page %s\n",
              U8(fe.CurrentPage()).c_str(), U8(fe.Title()).c_str(), U8(fe.CurrentTabPage()).c_str());
  Outcome(opened && fe.Title() == u"Cover Page Printing", "the cover-page screen opened on its Printing tab");
  if (!opened) return;
  dom::user::Click(fe.TabDocument()->GetElementById(u"btnPrintE"));
  const auto records = preview.Records();
  const auto written = writes->Writes();
  // The reference is printed only when a preview was recorded and its document has an lblRefNo
  // element.
  if (!records.empty())
    if (auto reference = records.back().document.Find(u"lblRefNo"))
      std::printf("   %s: \"%s\"\n", U8(records.back().report).c_str(), U8(reference->Text()).c_str());
  auto files = CollectPrintouts(spooled, out / "printouts", {{"Fax cover page English"}, {}});
  Outcome(written.size() == 1 && written[0].kind == u"PAI English" && records.size() == 1 &&
              records[0].action == report::PreviewAction::Print && files.size() == 1 &&
              files[0].extension() == ".pdf",
          "the server issued the reference of one English cover page, shown in the preview and printed as a PDF");
}

// The agent reprints the note paid online on the reprint screen (cover note and receipt, proposal
// form, schedule and certificate four times, ISM slip), then cancels it on the maintenance screen.
void ReprintAndCancel(peers::InsurerServer& insurer, const fs::path& out, const fs::path& libraries,
                      const std::u16string& role, const road::IssueServer& issue) {
  Step("The reprint screen from the menu: A-000502 read and reprinted");
  // The maintenance handlers share the issue's stored notes, ISM requests and ISM data, so they
  // read what the issue wrote.
  peers::InstallMaintenanceHandlers(insurer, issue.stored, issue.dialogs->Requests(), issue.ism);
  peers::InstallUIUtilityHandlers(insurer);  // the number check asks for the series
  Outcome(RegisterDeliverable(libraries / "covernote_maint.so"), "deliverable covernote_maint registered");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  auto boxes = std::make_shared<road::BoxAnswers>(headless);
  ui::ScopedUserInterface boxesScope(boxes);
  for (const char16_t* question : {u"Proceed to print Cover Note", u"Proceed to print payment acknowledgment receipt",
                                   u"Proceed to print Proposal Form", u"Schedule & CI"})
    boxes->When(question, ui::IDOK);
  // The previews in turn: the cover note and the proposal form printed from the preview; the four
  // schedules, printed before they are shown, closed; the ISM slip printed.
  report::HeadlessPreview preview;
  // The preview answers are used in turn, seven in all: cover note Print, proposal form Print,
  // four Close for the schedules, and ISM slip Print.
  for (auto action : {report::PreviewAction::Print, report::PreviewAction::Print, report::PreviewAction::Close,
                      report::PreviewAction::Close, report::PreviewAction::Close, report::PreviewAction::Close,
                      report::PreviewAction::Print})
    preview.Answer(action);
  report::ScopedPreviewHost previewScope(preview);
  std::set<fs::path> spooled;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"maintenance");
  fe.AddDialogPages();
  bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Cover Note") && fe.ChooseMenu(u"Reprint Cover Note") &&
                fe.CurrentPage() == u"CNReprint.htm";
  std::printf("   menu \"Cover Note\" > \"Reprint Cover Note\" shows %s\n", U8(fe.CurrentPage()).c_str());
  Outcome(opened, "the reprint screen opened");
  if (!opened) return;
  auto el = [&fe](const char16_t* id) { return fe.MainDocument()->GetElementById(id); };
  // Enters the note number and presses Go. It is done again before every print and before the
  // reading after the cancel.
  auto go = [&] {
    dom::user::Enter(el(u"txtCoverNoteNo"), u"A-000502");
    dom::user::Click(el(u"cmdGo"));
    fe.Settle();
  };
  // Clicks a button and lets the page settle. Any text in the page's script-error label is printed
  // so that a failing script shows up in the output.
  auto press = [&](const char16_t* id) {
    dom::user::Click(el(id));
    fe.Settle();
    if (!el(u"lblScriptError")->InnerText().empty())
      std::printf("   script error: %s\n", U8(el(u"lblScriptError")->InnerText()).c_str());
  };
  go();
  std::printf("   read: status %s, insured \"%s\", vehicle %s, premium %s, NCD reference %s, NCD %s%% from %s\n",
              U8(el(u"lblPos1")->InnerText()).c_str(), U8(el(u"lblPos2")->InnerText()).c_str(),
              U8(el(u"lblPos4")->InnerText()).c_str(), U8(el(u"lblPos7")->InnerText()).c_str(),
              U8(el(u"lblPos16")->InnerText()).c_str(), U8(el(u"lblPos20")->InnerText()).c_str(),
              U8(el(u"lblPos21")->InnerText()).c_str());
  // Status "0" is expected for an issued note. The approval message carries the online payment's
  // reference.
  Outcome(el(u"lblPos1")->InnerText() == u"0" && Saw(*headless, u"Your Online Payment is Approved.\r\nYour Approval ID "
                                                                  u"is: \r\nAPV-PAY-20261214-0001"),
          "the note read, its online payment approved");
  press(u"cmdPrintCNote");
  press(u"cmdPrintPForm");
  // The note is read again before each of the four schedule presses.
  for (int i = 0; i < 4; ++i) {
    go();
    press(u"cmdPrintSchedule");
  }
  go();
  press(u"cmdPrintISMSlip");
  const auto records = preview.Records();
  std::vector<std::u16string> shown;
  for (const auto& record : records) shown.push_back(record.report);
  std::string reports;
  for (const auto& r : shown) reports += (reports.empty() ? "" : ", ") + U8(r);
  std::printf("   reports shown and printed: %s\n", reports.c_str());
  auto files = CollectPrintouts(spooled, out / "printouts",
                                {{"A-000502 cover note reprint", "A-000502 payment acknowledgement reprint",
                                  "A-000502 proposal form reprint", "A-000502 schedule and certificate 1",
                                  "A-000502 schedule and certificate 2", "A-000502 schedule and certificate 3",
                                  "A-000502 schedule and certificate reprint 4", "A-000502 ISM slip"},
                                 {}});
  // Eight files for seven previews, because the receipt printed after the cover note has no
  // preview of its own. lblPos13 is expected to read "1" after the schedules.
  Outcome(Saw(*headless, u"Proposal Form printed successfully.") &&
              Saw(*headless, u"e-Policy printed successfully and updated as printed in Pelmar.") &&
              el(u"lblPos13")->InnerText() == u"1" && records.size() == 7 && files.size() == 8,
          "cover note and receipt, proposal form, four schedules (the fourth a reprint) and the ISM slip printed");

  Step("The maintenance screen: A-000502 cancelled");
  // The cancel question is answered Yes. fe stays the same front end, and only the page changes to
  // the maintenance screen.
  boxes->When(u"cancel", ui::IDYES);
  fe.Show(u"CNMaint.htm");
  go();
  el(u"txtReason")->SetValue(u"WRONG ENTRY");
  press(u"cmdCancel");
  go();
  std::printf("   read again: status %s\n", U8(el(u"lblPos1")->InnerText()).c_str());
  Outcome(Saw(*headless, u"This cover note has been cancelled.") && el(u"lblPos1")->InnerText() == u"2",
          "the note cancelled with its reason, and read as cancelled");
}

// An administrator's amendment: agent01 issues a cover note that the server refers for approval
// (the referral page approved); clerk01, whose role may amend, logs in, opens the amendment
// screen, chooses the note in the Enquiry dialog, goes through the tabs, changes the sum insured on
// the rated premium tab, calculates and saves; the note is read again as saved. agent01 logs in
// again after it.
void AmendReferredNote(peers::InsurerServer& insurer, const fs::path& libraries, const std::u16string& role,
                       const road::IssueServer& issue) {
  Step("A referred risk issued by agent01");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  auto boxes = std::make_shared<road::BoxAnswers>(headless);
  ui::ScopedUserInterface boxesScope(boxes);
  boxes->When(u"Proceed to issue Cover Note", ui::IDOK);
  // A renewal of a car without a previous insurer: the office no longer asks ISM for its NCD.
  issue.frontEnd->parameters->SetValue(u"1124", u"0");
  std::u16string number;
  {
    // The issuing front end lives only inside this block, so it is gone before the clerk's screen
    // opens.
    frontend::FrontEnd fe;
    fe.AddPageFamily(u"covernote");
    fe.AddDialogPages();
    road::IssueRoad road(fe, *boxes);
    if (!road.OpenFromMenu(role)) {
      Outcome(false, "the cover-note screen opened");
      return;
    }
    number = road.Shown(u"txtCoverNoteNumber");
    road::IssueEntry entry;
    entry.name = u"LEE CHONG WEI";
    entry.newIc = u"821021-07-5011";
    entry.vehicleNumber = u"WKL 5150";
    ShowProblems("the tabs", road.FillAll(entry));
    // The server refers the write for approval once; the referral page is approved with a remark.
    issue.write->answers.push_back({9, u"RR000001"});
    issue.write->answers.push_back({0, u""});
    fe.AnswerDialog(u"COVRisk.htm", Variant(std::u16string(u"OK\uFFFDreferred to head office")));
    const bool issued = road.Calculate() && road.Issue();
    Outcome(issued && Saw(*headless, u"Cover Note [" + number + u"] has been submitted for approval."),
            "cover note " + U8(number) + " written for approval");
  }

  Step(("clerk01 amends " + U8(number) + " on the amendment screen").c_str());
  LoginResult clerk = LogIn(u"clerk01", u"Clerk001");
  ShowLogin(clerk);
  Outcome(clerk.error == 0 && clerk.connected, "clerk01 (role ADMIN) logged in");
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  Invoke(com, u"UpdateAgtTypeReg", {Variant(u"H")});
  auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
  peers::InstallUIUtilityHandlers(insurer);
  peers::InstallAmendmentHandlers(insurer, issue.coverNotes);
  auto admin = peers::InstallAmendmentReadHandler(insurer, issue.stored, agents);
  Outcome(RegisterDeliverable(libraries / "amendment_pages.so"), "deliverable amendment_pages registered");
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"amendment");
  const bool fromMenu = fe.BuildMenu(u"ADMIN") == u"0" && fe.ChooseMenu(u"Cover Note") &&
                        fe.ChooseMenu(u"Cover Note Amendment") && fe.CurrentPage() == u"CNAAMain.htm";
  fe.Settle();
  Outcome(fromMenu, "menu \"Cover Note Amendment\" of the role ADMIN: CNAAMain.htm");
  // What the tab in view shows in a box or a label; "" when the tab has no such element.
  auto shown = [&fe](const char16_t* id) -> std::u16string {
    dom::DocumentPtr doc = fe.TabDocument();
    dom::ElementPtr element = doc ? doc->GetElementById(id) : nullptr;
    if (!element) return u"";
    return std::u16string_view(id).starts_with(u"lbl") ? element->InnerText() : element->Value();
  };
  // false when the command bar has no Save button, otherwise whether that button is enabled.
  auto saveEnabled = [&fe] { return fe.CommandButton(u"cmdSave") && fe.CommandButton(u"cmdSave")->enabled; };
  Outcome(fe.Title() == u"Cover Note Amendment - Administrator" && fe.FocusedTab() == u"COVCover" && !saveEnabled(),
          "the screen opened on its Cover tab, Save off");
  // The Enquiry dialog is answered with the note's number before the command that opens it.
  fe.AnswerDialog(u"dlgEnq.htm", Variant(number));
  fe.ChooseCommand(u"cmdEnquiry");
  fe.Settle();
  std::printf("   read: \"%s\", status %s, vehicle %s\n", U8(shown(u"txtName")).c_str(),
              U8(shown(u"cboCNStatus")).c_str(), U8(shown(u"txtVehicleNumber")).c_str());
  Outcome(shown(u"txtCoverNoteNumber") == number && shown(u"txtName") == u"LEE CHONG WEI" &&
              saveEnabled(),
          "Enquiry chose " + U8(number) + "; a referred risk may be saved");
  bool switched = true;
  // ChooseTab is called before the && so every tab is shown even after one fails.
  for (const char16_t* id : {u"COVVeh", u"COVNCD", u"COVCover", u"COVNPrem"}) {
    switched = fe.ChooseTab(id) && switched;
    fe.Settle();
  }
  Outcome(switched && fe.FocusedTab() == u"COVNPrem", "Vehicle, NCD, Cover and rated premium tabs shown in turn");
  const std::u16string before = shown(u"lblGrossPremium");
  // The sum insured is entered on the rated premium tab only if that tab has the box.
  if (dom::ElementPtr sum = fe.TabDocument()->GetElementById(u"txtVehicleSumInsured")) dom::user::Enter(sum, u"50000");
  const bool calculate = fe.ChooseCommand(u"cmdCalculate");
  fe.Settle();
  const std::u16string calculated = shown(u"lblGrossPremium");
  std::printf("   gross premium %s -> %s for a sum insured of %s\n", U8(before).c_str(), U8(calculated).c_str(),
              U8(shown(u"txtVehicleSumInsured")).c_str());
  Outcome(calculate && !calculated.empty() && calculated != before, "Calculate: the rated premium calculated again");
  // The transcript is cleared so the save message is checked against this save only.
  headless->ClearTranscript();
  fe.ChooseCommand(u"cmdSave");
  fe.Settle();
  auto stored = admin->RecordOf(number);
  std::printf("   the server holds: sum insured %s, gross premium %s\n", stored ? U8(stored->at(32)).c_str() : "-",
              stored ? U8(stored->at(58)).c_str() : "-");
  // Field 32 must hold the new sum in shown form, and field 58 the gross premium the screen
  // calculated.
  Outcome(Saw(*headless, u"Record has been saved successfully.") && stored && stored->at(32) == u"50,000.00" &&
              stored->at(58) == calculated,
          "saved with UlvoGIUWR.CoverNote.WriteAdmin as calculated");
  Outcome(fe.FocusedTab() == u"COVCover" && shown(u"txtCoverNoteNumber") == number && saveEnabled(),
          "read again on the Cover tab");

  LoginResult agent = LogIn(kDemoUser, kDemoPassword);
  Invoke(com, u"UpdateAgtCodeReg", {Variant(u"A0001")});
  Invoke(com, u"UpdateAgtTypeReg", {Variant(u"A")});
  Outcome(agent.error == 0 && RegText(kUserIdKey, u"_CurrentUserID") == "\"agent01\"", "agent01 logged in again");
}

// The agent prints the renewal notices of two rows from the menu (a private car and a motorcycle)
// and e-mails one: the report server stand-in sends the mail to an SMTP server on loopback.
void RenewalNotices(peers::InsurerServer& insurer, const fs::path& out, const fs::path& libraries,
                    const std::u16string& role) {
  Step("Renewal notices from the menu");
  peers::InstallRenewalNoticeHandlers(insurer);
  Outcome(RegisterDeliverable(libraries / "renewal_notices.so"), "deliverable renewal_notices registered");
  peers::SmtpServer smtp(files::MachineRoot() / "maildir");
  peers::ReportServer reports({smtp.Url()});
  peers::ReportServerListener reportListener(reports);
  registry::Current().SetString(Root::LocalMachine, kUiKey, u"Https Url", reportListener.BaseUrl());
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  ui::ScopedUserInterface boxesScope(headless);
  report::HeadlessPreview preview;
  // Two Print answers, one for each notice previewed.
  preview.Answer(report::PreviewAction::Print);
  preview.Answer(report::PreviewAction::Print);
  report::ScopedPreviewHost previewScope(preview);
  std::set<fs::path> spooled;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  frontend::AddRenewalNoticePage(fe);
  const bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Statements") &&
                      fe.ChooseMenu(u"Renewal Notice") && fe.CurrentPage() == u"RenNotice.htm";
  Outcome(opened, "menu \"Statements\" > \"Renewal Notice\" shows RenNotice.htm");
  if (!opened) return;
  auto el = [&fe](std::u16string_view id) { return fe.MainDocument()->GetElementById(id); };
  dom::user::Enter(el(u"txtAgentCode"), u"A0001");
  dom::user::Click(el(u"cmdSearch"));
  // The steps below click rows 1 and 8, so they stop when either tick box is missing.
  Outcome(el(u"chkRow1") && el(u"chkRow8"), "the agent's renewal list, one tick box a row");
  if (!el(u"chkRow1") || !el(u"chkRow8")) return;
  dom::user::Click(el(u"chkRow1"));
  dom::user::Click(el(u"chkRow8"));
  dom::user::Click(el(u"cmdPrint"));
  const auto records = preview.Records();
  for (const auto& r : records) std::printf("   %s: %s\n", U8(r.report).c_str(), U8(r.document.Find(u"lblPolNo")->Text()).c_str());
  auto files = CollectPrintouts(spooled, out / "printouts",
                                {{"Renewal notice 1 private car", "Renewal notice 2 motorcycle"}, {}});
  Outcome(records.size() == 2 && records[0].report == u"frmNewRenNotice1" &&
              records[1].report == u"frmMotorcycleRenNotice2" && files.size() == 2,
          "a private car and a motorcycle printed, each on its form, as PDFs");

  // A second click on row 8 clears its tick, so only row 1, the private car, is mailed.
  dom::user::Click(el(u"chkRow8"));
  dom::user::Click(el(u"cmdEmail"));
  // The mail is sent by a started process, so the function waits for it before asking the SMTP
  // server for mail.
  shell::WaitForStartedProcesses();
  const auto mails = smtp.Mails(1);
  for (const auto& line : reports.Log()) std::printf("   report server: %s\n", line.c_str());
  if (!mails.empty()) {
    // Named by the run, as the other printouts are, so that the next run replaces it.
    const std::string name = "Renewal notice mail " + std::to_string(::getpid()) + ".eml";
    std::ofstream(out / "printouts" / name, std::ios::binary) << mails[0];
    std::ofstream(out / kMarkName, std::ios::app) << name << "\n";
    std::printf("   mail %s (%zu bytes)\n", (out / "printouts" / name).c_str(), mails[0].size());
  }
  const auto transcript = headless->Transcript();
  Outcome(mails.size() == 1 && !transcript.empty() && transcript.back().text == u"Email sent. Please check your email.",
          "the notice of the private car e-mailed through the report server's page and SMTP");
}

// The agent submits its outstanding cover notes with a cheque on the submission page, exports them
// and previews the list; the insurer's clerk, an administrator (the stand-in reads and confirms a
// submission for a user of the role "ADMIN" only), logs in, confirms it from the menu and prints
// the list. The agent's session comes back afterwards.
void SubmitAndConfirm(peers::InsurerServer& insurer, const fs::path& out, const fs::path& source,
                      const fs::path& libraries, const road::IssueServer& issue) {
  Step("Submissions: the agent's outstanding cover notes submitted, exported and previewed");
  peers::InstallSubmissionHandlers(insurer, issue.frontEnd->agents, issue.dialogs, nullptr, issue.stored);
  peers::InstallStockControlHandlers(insurer, issue.frontEnd->agents, issue.stored);  // the agent check
  Outcome(RegisterDeliverable(libraries / "cnstock_pages.so"), "deliverable cnstock_pages registered");
  // The ODBC source "Submission" of the installation: its database and work table.
  db::SetUpDatabases(source / "install" / "databases");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  ui::ScopedUserInterface boxesScope(headless);
  auto forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost formsScope(forms);
  report::HeadlessPreview preview;
  // Two Print answers: the submission list previewed by the agent and the confirmed list printed
  // by the clerk.
  preview.Answer(report::PreviewAction::Print);
  preview.Answer(report::PreviewAction::Print);
  report::ScopedPreviewHost previewScope(preview);
  std::set<fs::path> spooled;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"cncontrol");
  fe.AddDialogPages();
  auto el = [&fe](std::u16string_view id) { return fe.MainDocument()->GetElementById(id); };
  // Prints the page's script-error label when it is non-empty and returns it, so each outcome can
  // require it to be empty.
  auto scriptError = [&] {
    const std::u16string text = el(u"lblScriptError") ? el(u"lblScriptError")->InnerText() : u"";
    if (!text.empty()) std::printf("   script error: %s\n", U8(text).c_str());
    return text;
  };
  fe.Show(u"CNSubmit.htm");
  fe.Settle();
  dom::user::Enter(el(u"txtAgent"), u"A0001");
  dom::user::Click(el(u"cmdList"));
  const std::u16string listed = el(u"hidNotes")->Value();
  std::printf("   outstanding notes of A0001: %s\n", U8(el(u"divNotes")->InnerText()).c_str());
  // A-000502 was cancelled: only A-000501 is outstanding.
  Outcome(scriptError().empty() && listed == u"A-000501", "the agent's issued, unsubmitted cover notes listed");
  if (listed.empty()) return;
  // Write 0 is A-000501's, the only note still outstanding, so the cheque is for its total.
  const std::u16string amount = WrittenTotal(issue, 0);
  for (const auto& [id, text] : std::vector<std::pair<const char16_t*, std::u16string>>{
           {u"txtPayMode", u"Q"}, {u"txtBank", u"MAYBANK"}, {u"txtChequeNo", u"100234"},
           {u"txtChequeDate", vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy")}, {u"txtAmount", amount},
           {u"txtField", u"F07"}})
    dom::user::Enter(el(id), text);
  dom::user::Click(el(u"cmdSubmit"));
  const std::u16string number = el(u"lblSubmissionNo")->InnerText();
  std::printf("   submission %s, a cheque of %s\n", U8(number).c_str(), U8(amount).c_str());
  Outcome(scriptError().empty() && !number.empty(), "the submission written by the server");
  if (number.empty()) return;
  const std::u16string exportPath = u"C:\\Exports\\" + number + u".txt";
  fs::create_directories(files::ToLocalPath(u"C:\\Exports"));
  // The save dialog is answered with this path before Export asks for one.
  forms->AnswerSave(exportPath);
  dom::user::Click(el(u"cmdExport"));
  const std::u16string exported = files::ReadUnicodeText(files::ToLocalPath(exportPath));
  std::printf("   exported to %s: %s\n", U8(el(u"lblExportPath")->InnerText()).c_str(), U8(exported).c_str());
  {
    // Named by what it is, as the other printouts are, and listed in the folder's mark so that the
    // next run replaces it.
    const std::string name = U8(number) + " export.txt";
    fs::copy_file(files::ToLocalPath(exportPath), out / "printouts" / name, fs::copy_options::overwrite_existing, ec);
    std::ofstream(out / kMarkName, std::ios::app) << name << "\n";
  }
  // The export must start with the note number followed by a comma.
  Outcome(scriptError().empty() && exported.find(u"A-000501,") == 0, "the submission exported as text");
  dom::user::Click(el(u"cmdPreview"));
  auto files = CollectPrintouts(spooled, out / "printouts", {{U8(number) + " submission list"}, {}});
  Outcome(scriptError().empty() && preview.Records().size() == 1 && files.size() == 1,
          "the submission list shown and printed from the preview as a PDF");

  Step("The clerk confirms the submission from the menu");
  auto& reg = registry::Current();
  std::uint32_t fullOnline = 0;
  reg.GetDWord(Root::LocalMachine, kUiKey, u"Full Online", &fullOnline);
  reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", 1);
  std::u16string clerkRole;
  // The clerk's role is looked up in the fixture users rather than fixed, and must turn out to be
  // ADMIN.
  for (const peers::LoginUser& user : peers::FixtureLoginUsers())
    if (user.userId == u"clerk01") clerkRole = user.role;
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  LoginResult clerk = LogIn(u"clerk01", u"Clerk001");
  Invoke(com, u"UpdateAgtCodeReg", {Variant(u"")});
  std::printf("   clerk01 logged in: error %d; session: _CurrentUserID %s, role %s\n", clerk.error,
              RegText(kUserIdKey, u"_CurrentUserID").c_str(), U8(clerkRole).c_str());
  Outcome(clerk.error == 0 && clerkRole == u"ADMIN", "the insurer's clerk, an administrator, logged in online");
  const bool opened = fe.BuildMenu(clerkRole) == u"0" && fe.ChooseMenu(u"Cover Note Control") &&
                      fe.ChooseMenu(u"Submission Confirmation") && fe.CurrentPage() == u"CNReplen.htm";
  fe.Settle();
  Outcome(opened, "menu \"Cover Note Control\" > \"Submission Confirmation\" shows CNReplen.htm");
  if (opened) {
    headless->ClearTranscript();
    dom::user::Enter(el(u"txtAgtCode"), u"A0001");
    dom::user::Enter(el(u"txtSubmitNum"), number);
    dom::user::Click(el(u"lnkGo"));
    fe.Settle();
    // Reading counts as successful when no box was raised and Confirm is present and enabled.
    const bool read = headless->Transcript().empty() && fe.CommandButton(u"cmdConfirm") &&
                      fe.CommandButton(u"cmdConfirm")->enabled;
    Outcome(read, "submission " + U8(number) + " read with its cover notes and cheque, Confirm offered");
    fe.ChooseCommand(u"cmdConfirm");
    fe.Settle();
    std::printf("   authorisation %s by %s on %s\n", U8(el(u"lblAuthNum")->InnerText()).c_str(),
                U8(el(u"lblAuthBy")->InnerText()).c_str(), U8(el(u"lblAuthDate")->InnerText()).c_str());
    // After Confirm, the authorisation must name clerk01 and Confirm must be disabled, so it
    // cannot be pressed twice.
    Outcome(!el(u"lblAuthNum")->InnerText().empty() && el(u"lblAuthBy")->InnerText() == u"clerk01" &&
                !fe.CommandButton(u"cmdConfirm")->enabled,
            "confirmed: the authorisation shown, Confirm disabled");
    fe.ChooseCommand(u"cmdPrint");
    fe.Settle();
    auto printed = CollectPrintouts(spooled, out / "printouts", {{U8(number) + " submission list confirmed"}, {}});
    const auto records = preview.Records();
    // The confirmed list must be the second preview, and its authorisation number must match the
    // one the page shows.
    Outcome(records.size() == 2 && printed.size() == 1 && records.back().document.Find(u"lblAuthNum") &&
                records.back().document.Find(u"lblAuthNum")->Text() == el(u"lblAuthNum")->InnerText(),
            "the confirmed submission list, with its authorisation, printed as a PDF");
  }
  fe.MainWindow()->UnloadPage();

  // The agent's session again.
  LoginResult agent = LogIn(kDemoUser, kDemoPassword);
  Invoke(com, u"UpdateAgtCodeReg", {Variant(u"A0001")});
  Invoke(com, u"UpdateAgtTypeReg", {Variant(u"A")});
  // Full Online is restored after agent01's login, so that login still went to the server.
  reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", fullOnline);
  Outcome(agent.error == 0 && RegText(kUserIdKey, u"_CurrentUserID") == "\"agent01\"",
          "agent01 logged in again: _CurrentUserID " + RegText(kUserIdKey, u"_CurrentUserID"));
}

// The agent lists the used cover notes of book A-5 from the report menu after the two issues (one
// of them cancelled since): the stand-in answers from its stock, the listing is shown in the
// preview and printed as a PDF.
void UsedCoverNotesListing(peers::InsurerServer& insurer, const fs::path& out, const fs::path& libraries,
                           const std::u16string& role, const road::IssueServer& issue) {
  Step("The used cover notes of book A-5 from the report menu");
  peers::InstallAgencyHandlers(insurer, issue.stored, issue.frontEnd->agents);
  issue.dialogs->SetTableView(u"uRpt", [] { return peers::AgencyReportRows(); });
  peers::InstallReadUserHandler(insurer, issue.frontEnd);
  Outcome(RegisterDeliverable(libraries / "agency_services.so"), "deliverable agency_services registered");
  auto headless = std::make_shared<ui::HeadlessUi>();
  headless->SetEcho(EchoBox);
  ui::ScopedUserInterface boxesScope(headless);
  report::HeadlessPreview preview;
  preview.Answer(report::PreviewAction::Print);
  report::ScopedPreviewHost previewScope(preview);
  std::set<fs::path> spooled;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec)) spooled.insert(file.path());

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"admin");
  const bool opened = fe.BuildMenu(role) == u"0" && fe.ChooseMenu(u"Agency Services") && fe.ChooseMenu(u"Reports") &&
                      fe.CurrentPage() == u"RPTMain.htm";
  Outcome(opened && fe.Title() == u"Report", "menu \"Agency Services\" > \"Reports\" shows RPTMain.htm");
  if (!opened) return;
  fe.Settle();
  auto el = [&fe](std::u16string_view id) { return fe.MainDocument()->GetElementById(id); };
  dom::user::Click(el(u"optUsedCNotes"));
  dom::user::Enter(el(u"txtBookNumber"), u"A-5");
  dom::user::Click(el(u"cmdView"));
  fe.Settle();
  const auto records = preview.Records();
  std::vector<std::u16string> numbers, issued;
  if (!records.empty()) {
    // Numbers and issue dates come from the items of the first preview with those names, and are
    // paired by position for printing.
    for (const auto* item : records[0].document.FindAll(u"txtCoverNoteNo")) numbers.push_back(item->Text());
    for (const auto* item : records[0].document.FindAll(u"txtIssueDate")) issued.push_back(item->Text());
    if (auto book = records[0].document.Find(u"lblCNBookNo")) std::printf("   %s\n", U8(book->Text()).c_str());
    for (std::size_t i = 0; i < numbers.size() && i < issued.size(); ++i)
      std::printf("   %s  %s\n", U8(numbers[i]).c_str(), U8(issued[i]).c_str());
  }
  auto files = CollectPrintouts(spooled, out / "printouts", {{"Used cover notes A-5 report"}, {}});
  Outcome(records.size() == 1 && numbers == std::vector<std::u16string>{u"A000501", u"A000502"} &&
              issued.size() == 2 && issued[1] == u"CANCELLED" && files.size() == 1 && files[0].extension() == ".pdf",
          "A-000501 issued and A-000502 cancelled listed, the listing printed from the preview as a PDF");
}

// A text as one word of a shell command line.
std::string ShellWord(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The last step: the patch package made from the same build, copied onto the machine and run as a
// person runs it (the confirmation answered OK), with the machine's registration tools.
void UpgradeWithThePatch(const fs::path& source, const fs::path& root) {
  Step("The patch package of this build installed on the machine");
  const fs::path build = fs::path(PELMAR_DEMO_LIBRARY_DIR).parent_path();
  std::error_code ec;
  for (auto [program, target] : {std::pair{"pelmar_regsvr32", "drive_c/Windows/System32/RegSvr32.exe"},
                                 {"pelmar_regedit", "drive_c/Windows/Regedit.exe"}}) {
    fs::create_directories((root / target).parent_path(), ec);
    fs::copy_file(build / "bin" / program, root / target, fs::copy_options::overwrite_existing, ec);
  }
  std::u16string before;
  registry::Current().GetString(Root::LocalMachine, kPelmarKey, u"Version", &before);
  const fs::path package = root / "drive_c" / "PelmarPatch";
  // Both the package script and the setup write into this log. Setup appends, so the log holds
  // both runs in order.
  const fs::path log = root / "patch.log";
  const std::string make = "PELMAR_BUILD=" + ShellWord(build.string()) + " bash " +
                           ShellWord((source / "scripts" / "make-patch-package").string()) + " " +
                           ShellWord(package.string()) + " > " + ShellWord(log.string()) + " 2>&1";
  const int made = std::system(make.c_str());
  std::size_t libraries = 0;
  // Each .dll file in the package's Ui folder adds one to the count, which is only printed.
  for (const auto& file : fs::directory_iterator(package / "Ui", ec)) libraries += file.path().extension() == ".dll";
  std::printf("   package %s: %zu component libraries, the pages and the registry file (make-patch-package exit %d)\n",
              package.c_str(), libraries, WEXITSTATUS(made));
  const std::string run = "printf 'OK\\n' | PELMAR_ROOT=" + ShellWord(root.string()) + " " +
                          ShellWord((package / "pelmar_setup").string()) + " >> " + ShellWord(log.string()) + " 2>&1";
  // The exit statuses are read with WEXITSTATUS from what std::system returns.
  const int setup = std::system(run.c_str());
  std::ifstream in(log);
  // Only the setup lines mentioning Pelmar or "proceed" are echoed.
  for (std::string line; std::getline(in, line);)
    if (line.find("Pelmar") != std::string::npos || line.find("proceed") != std::string::npos)
      std::printf("   setup: %s\n", line.c_str());
  std::u16string after;
  registry::Current().GetString(Root::LocalMachine, kPelmarKey, u"Version", &after);
  std::printf("   \"Version\" before %s, after %s\n", U8(before).c_str(), U8(after).c_str());
  Outcome(WEXITSTATUS(made) == 0 && WEXITSTATUS(setup) == 0 && before == u"2.4.8" && after == u"2.4.9",
          "the machine upgraded from 2.4.8 to 2.4.9, every library of the patch copied and registered");
}

}  // namespace

// Exit codes: 2 for bad arguments or a folder that cannot be prepared, 1 for an exception or any
// failed outcome, 0 otherwise.
int main(int argc, char** argv) {
  // Line buffering prints each line of the demo as soon as it is complete, even when standard
  // output is a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A folder whose name starts with "-" is given as "./-name".
  if (argc > 2 || (argc == 2 && argv[1][0] == '-') || (argc == 2 && argv[1][0] == '\0')) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The folder is made absolute, so PELMAR_ROOT and the printout paths do not depend on a later
  // change of folder.
  const fs::path out = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("out/demo"));
  try {
    if (!PrepareOutputFolder(out)) return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelmar_demo: cannot prepare %s: %s\n", out.c_str(), e.what());
    return 2;
  }
  // PELMAR_SOURCE_DIR, when set, replaces the source folder the demo was built with. The install
  // files and scripts are read from it.
  const fs::path source = std::getenv("PELMAR_SOURCE_DIR") ? fs::path(std::getenv("PELMAR_SOURCE_DIR"))
                                                           : fs::path(PELMAR_DEMO_SOURCE_DIR);
  const fs::path libraries = PELMAR_DEMO_LIBRARY_DIR;

  try {
    Step("A fresh machine");
    const fs::path root = out / "machine";
    ::setenv("PELMAR_ROOT", root.c_str(), 1);
    files::EnsureMachineRoot();  // owner-only, as every machine root
    auto imported = registry::SetUpMachine(source / "install" / "pelmar.reg");
    Outcome(imported.ok, "machine root " + root.string() + ", installation settings imported from install/pelmar.reg");
    bool registered = true;
    // These three are registered first because every login and server call below goes through
    // them. The class resolver is installed after them.
    for (const char* name : {"client_proxy.so", "login_client.so", "message_catalogue.so"})
      registered = RegisterDeliverable(libraries / name) && registered;
    registry::InstallClassResolver();
    Outcome(registered, "deliverables client_proxy, login_client and message_catalogue registered");
    std::u16string server, catalog;
    // The local database is named by the installation's Data Source and Initial Catalog. The
    // connection is closed when the block ends.
    registry::Current().GetString(Root::LocalMachine, kPelmarKey, u"Data Source", &server);
    registry::Current().GetString(Root::LocalMachine, kPelmarKey, u"Initial Catalog", &catalog);
    db::CreateDatabase(server, catalog);
    {
      auto connection = db::Connection::Create();
      connection->Open(u"Provider=SQLOLEDB.1;Data Source=" + server + u";Initial Catalog=" + catalog);
      client::CreateLocalSchema(*connection);
    }
    Outcome(true, "local database " + U8(catalog) + " created");

    // Message boxes: a headless window answers from the demo's script.
    auto ui = std::make_shared<ui::HeadlessUi>();
    ui::ScopedUserInterface uiScope(ui);
    // The script answers the boxes that have no answer of their own, including the exit question
    // at the end, which must come back Yes.
    ui->AnswerScript(u"OK, Yes");
    ui->SetEcho([](const ui::MessageBoxRecord& box) {
      std::printf("   [message box \"%s\", style %u] %s -> %s\n", U8(box.caption).c_str(), box.style,
                  U8(box.text).c_str(), ToUtf8(ui::ButtonName(box.answer)).c_str());
    });

    Step("The insurer-server stand-in on a loopback port");
    peers::InsurerServer insurer(peers::InsurerConfig());
    peers::InstallLoginHandlers(insurer);
    auto listener = std::make_unique<peers::HttpListener>(insurer);
    auto& reg = registry::Current();
    // The server's public key and the two proxy URLs are written where the client components read
    // them, so the client reaches this listener.
    reg.SetBinary(Root::LocalMachine, kPelmarKey, u"Server Public Key", insurer.Config().serverPublic);
    reg.SetString(Root::LocalMachine, kUiKey, u"Proxy Http Url", listener->Url("/Pelmar/ProxyServer"));
    reg.SetString(Root::LocalMachine, kUiKey, u"Proxy Online", listener->Url("/Pelmar/ProxyOnline"));
    Outcome(true, "listening at " + U8(listener->Url("/Pelmar/ProxyServer")) + "; its public key is the machine's "
                  "\"Server Public Key\"");
    peers::RegisterLocalServer();
    peers::InstallLocalLoginAnswer();
    Outcome(true, "local server component stand-in answers offline calls from the local database");

    Step("Online login (\"Full Online\" = 1)");
    // With Full Online at 1 the login goes to the server. A wrong password must then give error 2.
    reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", 1);
    LoginResult online = LogIn(kDemoUser, kDemoPassword);
    ShowLogin(online);
    Outcome(online.error == 0 && online.connected, "agent01 verified by the server");
    LoginResult refused = LogIn(kDemoUser, u"not-the-password");
    std::printf("   with a wrong password: error %d\n", refused.error);
    Outcome(refused.error == 2, "a wrong password is refused and the session stays agent01's: _CurrentUserID " +
                                    RegText(kUserIdKey, u"_CurrentUserID"));

    Step("Offline login (\"Full Online\" = 0): first login on this workstation");
    // With Full Online at 0 the login goes to the local component, which does not know agent01 yet
    // on this fresh machine.
    reg.SetDWord(Root::LocalMachine, kUiKey, u"Full Online", 0);
    LoginResult offline = LogIn(kDemoUser, kDemoPassword);
    ShowLogin(offline);
    // An empty value name reads the key's default value, printed as the machine id.
    std::printf("   machine id %s\n", RegText(kPelmarKey, u"").c_str());
    {
      auto connection = db::Connection::Create();
      connection->Open(u"Provider=SQLOLEDB.1;Data Source=" + server + u";Initial Catalog=" + catalog);
      auto rs = connection->Execute(u"SELECT UserId, Name, AgentCode, Online FROM [User]");
      for (; !rs->Eof(); rs->MoveNext()) {
        std::printf("   [User] row: %s, %s, agent %s, Online %s\n",
                    U8(rs->GetFields().Item(0).Value().ToDisplayText()).c_str(),
                    U8(rs->GetFields().Item(1).Value().ToDisplayText()).c_str(),
                    U8(rs->GetFields().Item(2).Value().ToDisplayText()).c_str(),
                    U8(rs->GetFields().Item(3).Value().ToDisplayText()).c_str());
      }
      auto count = connection->Execute(u"SELECT COUNT(*) FROM SynchClientTransaction WHERE UserId = ?",
                                       {Variant(std::u16string(kDemoUser))});
      std::printf("   %d tables marked for a full first synchronisation\n",
                  count->GetFields().Item(0).Value().ToLong());
    }
    Outcome(offline.error == 0 && RegText(kUserIdKey, u"_CurrentMode") == "\"ON\"",
            "the local component did not know agent01; the user was downloaded and registered, the server is "
            "reachable, so the mode is back ON");

    Step("An ordinary server call");
    ObjectPtr proxy = CreateObject(u"UlvoClientProxyYelt.ClientProxy");
    // The result comes back in the third argument. The server's last request shows which user
    // sealed the call.
    Arguments call{Variant(u"PelmarStandIn.Test.Echo"), Variant(u"Hello from agent01"), Variant(u"")};
    std::int32_t error = Invoke(proxy, u"Execute", call).ToLong();
    auto last = insurer.Requests().back();
    std::printf("   Execute(\"PelmarStandIn.Test.Echo\") -> error %d, result \"%s\"; the server saw user \"%s\"\n",
                error, U8(call[2].ToBStr()).c_str(), U8(last.userId).c_str());
    Outcome(error == 0 && last.userId == kDemoUser, "sealed with agent01's session key and answered by the server");

    // The order matters. IssueCoverNotes writes A-000501 and A-000502, whose stores the later
    // steps read. ReprintAndCancel cancels A-000502 before the listing expects it CANCELLED and
    // the submission expects only A-000501. The later steps take the next numbers and write places
    // from what came before.
    const std::u16string role = FrontEndStartUp(insurer, libraries);
    const road::IssueServer issued = IssueCoverNotes(insurer, out, role, libraries);
    ReprintAndCancel(insurer, out, libraries, role, issued);
    PrintFaxCoverPage(insurer, out, libraries, role);
    RenewalNotices(insurer, out, libraries, role);
    UsedCoverNotesListing(insurer, out, libraries, role, issued);
    SubmitAndConfirm(insurer, out, source, libraries, issued);
    AmendReferredNote(insurer, libraries, role, issued);
    ProposalToCoverNote(insurer, out, libraries, role, issued);

    Step("Offline login with the server unreachable");
    // Destroying the listener makes the server unreachable for the last logins.
    listener.reset();
    LoginResult local = LogIn(kDemoUser, kDemoPassword);
    ShowLogin(local);
    Outcome(local.error == 0 && !local.connected && RegText(kUserIdKey, u"_CurrentMode") == "\"OFF\"",
            "verified by the local component against the registered user; the session works offline");
    // A second user on the same workstation must be refused with error 6. The catalogue message
    // 2310006 is then shown for any error.
    LoginResult other = LogIn(u"agent02", u"Secret02");
    std::printf("   agent02 on the same workstation: error %d\n", other.error);
    if (other.error != 0) ShowMessage(2310006, u"Pelmar Login");
    Outcome(other.error == 6, "only one offline user per workstation while the server cannot be reached");

    UpgradeWithThePatch(source, root);

    Step("Leaving");
    // The catalogue message 2010005 is answered from the window's script, which must give Yes.
    std::int32_t answer = ShowMessage(2010005, u"Pelmar", u"Pelmar");
    Outcome(answer == ui::IDYES, "the exit question was answered from the script");
    peers::UnregisterLocalServer();
  } catch (const ComError& e) {
    std::printf("FAIL: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::printf("FAIL: %s\n", e.what());
    return 1;
  }
  std::printf("\n%s\n", failures == 0 ? "Demo finished: every step as expected." : "Demo finished with failures.");
  return failures == 0 ? 0 : 1;
}
