// clsGlbDlgs: identity, member table, error reports and the local utilities (system information,
// version, registry readers, export file dialog, recent-item lists, dialog data file).
#include "services/global_dialogs/glb_dlgs.h"

#include "services/service_class.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "client/text/delimited.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/shell/shell.h"
#include "platform/ui/forms.h"
#include "platform/ui/msgbox.h"


namespace pelmar::services {

namespace {

using toolkit::HKEY_LOCAL_MACHINE;
namespace reg = toolkit::modRegistryAccess;

// Key under HKEY_LOCAL_MACHINE holding the version and the installation path read below.
constexpr std::u16string_view kEditionKey = u"Software\\Torvane\\Ulvo\\Pelmar";
// Key under the same root for the UI settings: the export field id, the proxy URL and the
// full-online value.
constexpr std::u16string_view kUiKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
// The value name CacheFieldID writes and GetRegCNExpFldID reads; both must keep using this one
// constant.
constexpr std::u16string_view kExportFieldValue = u"Cover Note Export Field ID";

// Reads a string value under HKEY_LOCAL_MACHINE. Each caller decides what a failure means:
// GetRegUrl swallows it, GetSystemInfo falls back to its message, and GetVersion and ReadTempFile
// let it reach the script.
BStr RegString(std::u16string_view key, std::u16string_view name) {
  std::int32_t root = HKEY_LOCAL_MACHINE;
  return reg::GetRegString(root, BStr(key), BStr(name));
}

// ---- late binding: every parameter by reference; a changed text goes back to the caller.
template <std::size_t N, class F>
Variant WithTexts(Arguments& a, F&& f) {
  // At least N arguments are required; extra ones are ignored.
  if (a.size() < N) ThrowHr(DISP_E_BADPARAMCOUNT);
  std::array<BStr, N> in;
  // Each argument is converted to text once, whatever its Variant type.
  for (std::size_t i = 0; i < N; ++i) in[i] = a[i].ToBStr();
  // The callee works on a copy, so that afterwards each text can be compared with what came in.
  std::array<BStr, N> work = in;
  // std::apply spreads the N texts as separate BStr& arguments to f, so f must take exactly N of
  // them.
  Variant result = std::apply([&](auto&... s) { return Variant(f(s...)); }, work);
  // Only changed texts are written back. An unchanged argument keeps its original Variant, so a
  // number passed in stays a number and does not become its text.
  for (std::size_t i = 0; i < N; ++i)
    if (work[i] != in[i]) a[i] = Variant(work[i]);
  return result;
}

// Same as WithTexts for members that return nothing: the script gets an empty Variant, and changed
// texts still go back.
template <std::size_t N, class F>
Variant WithTextsNoResult(Arguments& a, F&& f) {
  return WithTexts<N>(a, [&](auto&... s) {
    f(s...);
    return Variant();
  });
}

using G = clsGlbDlgs;

}  // namespace

// ---- error state

ErrState& CurrentErr() {
  // One record per thread, so an error captured on one thread is never reported by RunTimeError on
  // another.
  thread_local ErrState err;
  return err;
}

// Must be called inside a catch handler: the bare throw rethrows the exception being handled, and
// with none active std::terminate is called.
void CaptureErr() {
  ErrState& err = CurrentErr();
  try {
    throw;
  } catch (const ComError& e) {
    err.number = e.Number();
    err.description = e.Description();
    err.source = e.Source();
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before std::exception, its base, so an allocation failure gets number 7
    // and its standard text instead of the generic number.
    err.number = 7;
    err.description = StandardDescription(7);
    err.source.clear();
  } catch (const std::exception& e) {
    // Any other standard exception gets the number derived from E_FAIL and its what() text
    // converted from UTF-8.
    err.number = ErrNumberOf(E_FAIL);
    err.description = FromUtf8(e.what());
    err.source.clear();
  }
  // The runtime names the project as the source of an error that came without one.
  if (err.source.empty()) err.source = BStr(kGlbDlgsProject);
}

// ---- identity

bool clsGlbDlgs::Supports(const Guid& iid) const { return iid == IID__clsGlbDlgs || AutomationObject::Supports(iid); }

// The registration record the deliverable lists: the class id, both ProgIds, the class name and
// the one interface.
ClassInfo clsGlbDlgs::Class() {
  return ServiceClassInfo<clsGlbDlgs>(
      CLSID_clsGlbDlgs, kGlbDlgsProgId, kGlbDlgsVersionedProgId, u"clsGlbDlgs", {IID__clsGlbDlgs});
}

const MemberTable* clsGlbDlgs::Members() const {
  // Numbers members from kGlbDlgsFirstDispId, so member 1 is 0x60030000 and member 24 is
  // 0x60030017. The table is static, so this helper is only used on the first call.
  const NumberedMembers<G> m{kGlbDlgsFirstDispId};
  // Each number here matches the member's position in _clsGlbDlgs, so a late-bound call by
  // dispatch id and an early-bound call through the vtable reach the same override.
  static const MemberTable table{
      m(u"GetSystemInfo", 1, [](G& g, Arguments&) { return Variant(g.GetSystemInfo()); }),
      m(u"GetVersion", 2, [](G& g, Arguments&) { return Variant(g.GetVersion()); }),
      m(u"ShowBrowseDlg", 3, [](G& g, Arguments& a) { return WithTexts<1>(a, [&](BStr& s) { return g.ShowBrowseDlg(s); }); }),
      m(u"RunTimeError", 4, [](G& g, Arguments&) { g.RunTimeError(); return Variant(); }),
      m(u"ExportTransaction", 5, [](G& g, Arguments& a) {
        return WithTexts<4>(a, [&](BStr& u, BStr& s, BStr& l, BStr& f) { return g.ExportTransaction(u, s, l, f); });
      }),
      m(u"CacheFieldID", 6, [](G& g, Arguments& a) { return WithTextsNoResult<1>(a, [&](BStr& s) { g.CacheFieldID(s); }); }),
      m(u"GetRegCNExpFldID", 7, [](G& g, Arguments&) { return g.GetRegCNExpFldID(); }),
      m(u"ReturnRenewalResults", 8, [](G& g, Arguments& a) {
        return WithTexts<3>(a, [&](BStr& s, BStr& t, BStr& l) { return g.ReturnRenewalResults(s, t, l); });
      }),
      m(u"MsgUnknownError", 9, [](G& g, Arguments&) { g.MsgUnknownError(); return Variant(); }),
      m(u"ReturnCoverNoteResults", 10, [](G& g, Arguments& a) {
        return WithTexts<4>(a, [&](BStr& s, BStr& t, BStr& l, BStr& u) { return g.ReturnCoverNoteResults(s, t, l, u); });
      }),
      m(u"ReturnPolicyResults", 11, [](G& g, Arguments& a) {
        return WithTexts<3>(a, [&](BStr& s, BStr& t, BStr& l) { return g.ReturnPolicyResults(s, t, l); });
      }),
      m(u"ReturnProposalResults", 12, [](G& g, Arguments& a) {
        return WithTexts<5>(a, [&](BStr& s, BStr& t, BStr& l, BStr& c, BStr& u) {
          return g.ReturnProposalResults(s, t, l, c, u);
        });
      }),
      m(u"ReturnOpenCoverResults", 13, [](G& g, Arguments& a) {
        return WithTexts<4>(a, [&](BStr& s, BStr& t, BStr& l, BStr& u) { return g.ReturnOpenCoverResults(s, t, l, u); });
      }),
      m(u"ReturnUserIDResults", 14, [](G& g, Arguments& a) {
        return WithTexts<2>(a, [&](BStr& s, BStr& t) { return g.ReturnUserIDResults(s, t); });
      }),
      m(u"ReturnClaimStatusResults", 15, [](G& g, Arguments& a) {
        return WithTexts<3>(a, [&](BStr& s, BStr& t, BStr& l) { return g.ReturnClaimStatusResults(s, t, l); });
      }),
      m(u"ReturnSubmissionListResult", 16, [](G& g, Arguments& a) {
        return WithTexts<6>(a, [&](BStr& s, BStr& t, BStr& l, BStr& f, BStr& to, BStr& u) {
          return g.ReturnSubmissionListResult(s, t, l, f, to, u);
        });
      }),
      m(u"ReturnQuotationResult", 17, [](G& g, Arguments& a) {
        return WithTexts<6>(a, [&](BStr& s, BStr& t, BStr& u, BStr& l, BStr& f, BStr& to) {
          return g.ReturnQuotationResult(s, t, u, l, f, to);
        });
      }),
      m(u"ReturnClientResult", 18, [](G& g, Arguments& a) {
        return WithTexts<2>(a, [&](BStr& s, BStr& t) { return g.ReturnClientResult(s, t); });
      }),
      m(u"VerifyUser", 19, [](G& g, Arguments& a) {
        return WithTexts<3>(a, [&](BStr& u, BStr& p, BStr& s) { return g.VerifyUser(u, p, s); });
      }),
      m(u"GetRegistry", 20, [](G& g, Arguments& a) {
        return WithTexts<2>(a, [&](BStr& l, BStr& v) { return g.GetRegistry(l, v); });
      }),
      m(u"GetCNoteNumber", 21, [](G& g, Arguments& a) { return WithTexts<1>(a, [&](BStr& s) { return g.GetCNoteNumber(s); }); }),
      m(u"DisplayNo", 22, [](G& g, Arguments& a) {
        // The only member not using WithTexts: it requires at least one argument and converts the
        // first with ToLong instead of to text.
        if (a.empty()) ThrowHr(DISP_E_BADPARAMCOUNT);
        std::int32_t selection = a[0].ToLong();
        return Variant(g.DisplayNo(selection));
      }),
      m(u"ReadTempFile", 23, [](G& g, Arguments& a) { return WithTexts<1>(a, [&](BStr& s) { return g.ReadTempFile(s); }); }),
      m(u"GetRegUrl", 24, [](G& g, Arguments&) { return Variant(g.GetRegUrl()); }),
      m(u"GetFullOnlineInd", 25, [](G& g, Arguments&) { return Variant(g.GetFullOnlineInd()); }),
      m(u"ReturnRenewalResultsEx", 26, [](G& g, Arguments& a) {
        return WithTexts<4>(a, [&](BStr& s, BStr& t, BStr& l, BStr& b) { return g.ReturnRenewalResultsEx(s, t, l, b); });
      }),
      m(u"ReturnCoverNoteResultsEx", 27, [](G& g, Arguments& a) {
        // Five arguments are checked here because WithTexts<4> only checks four. The fifth is
        // passed on as the caller's own Variant, unconverted, so whatever the callee stores in it
        // reaches the script directly.
        if (a.size() < 5) ThrowHr(DISP_E_BADPARAMCOUNT);
        Variant& bookmark = a[4];
        return WithTexts<4>(a, [&](BStr& s, BStr& t, BStr& l, BStr& u) {
          return g.ReturnCoverNoteResultsEx(s, t, l, u, bookmark);
        });
      }),
      m(u"ReturnPolicyResultsEx", 28, [](G& g, Arguments& a) {
        return WithTexts<4>(a, [&](BStr& s, BStr& t, BStr& l, BStr& b) { return g.ReturnPolicyResultsEx(s, t, l, b); });
      }),
      m(u"ReturnProposalResultsEx", 29, [](G& g, Arguments& a) {
        return WithTexts<6>(a, [&](BStr& s, BStr& t, BStr& l, BStr& c, BStr& u, BStr& b) {
          return g.ReturnProposalResultsEx(s, t, l, c, u, b);
        });
      }),
      m(u"ReturnPaymentListResult", 30, [](G& g, Arguments& a) {
        return WithTexts<6>(a, [&](BStr& s, BStr& p, BStr& t, BStr& f, BStr& to, BStr& ag) {
          return g.ReturnPaymentListResult(s, p, t, f, to, ag);
        });
      }),
      m(u"ReturnSubmissionAuthorizationResult", 31, [](G& g, Arguments& a) {
        return WithTexts<8>(a, [&](BStr& s, BStr& t, BStr& l, BStr& f, BStr& to, BStr& ag, BStr& au, BStr& u) {
          return g.ReturnSubmissionAuthorizationResult(s, t, l, f, to, ag, au, u);
        });
      }),
      m(u"CheckVersion", 32, [](G& g, Arguments&) { return Variant(g.CheckVersion()); }),
      m(u"ReadSubmissionAuthorizationDetails", 33, [](G& g, Arguments& a) {
        return WithTexts<1>(a, [&](BStr& s) { return g.ReadSubmissionAuthorizationDetails(s); });
      }),
      m(u"ShowNCDProgress", 34, [](G& g, Arguments& a) { return WithTexts<1>(a, [&](BStr& s) { return g.ShowNCDProgress(s); }); }),
      m(u"GetSysDateTime", 35, [](G& g, Arguments&) { return Variant(g.GetSysDateTime()); }),
      m(u"CoverNoteUploaded", 36, [](G& g, Arguments& a) {
        return WithTexts<1>(a, [&](BStr& s) { return g.CoverNoteUploaded(s); });
      }),
      m(u"ReadCreditCardForAgent", 37, [](G& g, Arguments& a) {
        return WithTexts<1>(a, [&](BStr& s) { return g.ReadCreditCardForAgent(s); });
      }),
      m(u"ReadTableBy1Key", 38, [](G& g, Arguments& a) {
        return WithTexts<3>(a, [&](BStr& t, BStr& f, BStr& v) { return g.ReadTableBy1Key(t, f, v); });
      }),
      m(u"ReadOnlinePaymentDetails", 39, [](G& g, Arguments& a) {
        return WithTexts<1>(a, [&](BStr& s) { return g.ReadOnlinePaymentDetails(s); });
      }),
      m(u"ReadSysParam", 40, [](G& g, Arguments& a) { return WithTexts<1>(a, [&](BStr& s) { return g.ReadSysParam(s); }); }),
  };
  return &table;
}

// ---- error reports

void clsGlbDlgs::RunTimeError() {
  const ErrState& err = CurrentErr();
  // Number, colon, description, then the source in brackets; for example, number 53 with source S
  // gives "53: <description> [S]".
  BStr text = ToText(err.number) + u": " + err.description + u" [" + err.source + u"]";
  ui::MessageBox(ui::GetActiveWindow(), text, kGlbDlgsProject, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void clsGlbDlgs::MsgUnknownError() {
  // A fixed text that does not depend on CurrentErr.
  ui::MessageBox(ui::GetActiveWindow(),
                 u"An unknown error has occurred. Please consult your system administrator immediately.", u"Enquiry",
                 ui::MB_OK | ui::MB_ICONSTOP);
}

// ---- local utilities

BStr clsGlbDlgs::GetSystemInfo() {
  try {
    // The first choice is the PATH value of the tool's own key; an empty result falls back to the
    // shared-tools folder plus the executable name.
    BStr path = RegString(u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH");
    if (path.empty()) {
      path = RegString(u"SOFTWARE\\Microsoft\\Shared Tools Location", u"MSINFO") + u"\\MSINFO32.EXE";
      // The fallback is kept only if that file exists; otherwise the path is cleared and the
      // unavailable message follows.
      if (!std::filesystem::exists(files::ToLocalPath(path))) path.clear();
    }
    if (!path.empty()) {
      // Started with no arguments, never through a shell; nobody waits for it.
      shell::Start(FromUtf8(files::ToLocalPath(path).string()), {}).Detach();
      // Answers empty on success as well as on failure, so the result carries no information.
      return u"";
    }
  } catch (...) {
  }
  // Reached when no path was found or when any step threw, because the catch above swallows
  // everything.
  ui::MessageBox(ui::GetActiveWindow(), u"System Information Is Unavailable At This Time", kGlbDlgsProject, ui::MB_OK);
  return u"";
}

// Registry errors are not handled here and go to the calling script.
BStr clsGlbDlgs::GetVersion() { return RegString(kEditionKey, u"Version"); }

BStr clsGlbDlgs::ShowBrowseDlg(BStr& m_sSubmissionNo) {
  // Created before the try so that both paths below can unload it.
  ui::Form cnSubDlg(u"CNSubDlg");
  try {
    cnSubDlg.Caption = u"Export To File...";
    cnSubDlg.Load();
    ui::CommonDialog CNSComDlg;
    CNSComDlg.Filter = u"Text Files(*.txt)|*.txt";
    CNSComDlg.Flags = 4102;
    CNSComDlg.DialogTitle = u"Export To";
    CNSComDlg.DefaultExt = u".txt";
    // The suggested name is the submission number plus ".txt"; for example, "S100" gives
    // "S100.txt".
    CNSComDlg.FileName = m_sSubmissionNo + u".txt";
    // A cancelled dialog gives no name: the export must not go to a file the user refused.
    BStr chosen = CNSComDlg.ShowSave() ? CNSComDlg.FileName : BStr();
    // The form is unloaded before returning on the success path; the catch does the same before
    // reporting.
    cnSubDlg.Unload();
    return chosen;
  } catch (...) {
    // Captured first, while the exception is still being handled, so that RunTimeError can report
    // it after the form is unloaded.
    CaptureErr();
    cnSubDlg.Unload();
    RunTimeError();
    return u"";
  }
}

void clsGlbDlgs::CacheFieldID(BStr& SelectedFieldID) {
  // There is no handler, so a failure to create the component or to write the value goes to the
  // calling script.
  auto component = toolkit::CreateRegistryComponent();
  component->SetKeyValue(HKEY_LOCAL_MACHINE, BStr(kUiKey), BStr(kExportFieldValue), SelectedFieldID);
}

Variant clsGlbDlgs::GetRegCNExpFldID() {
  try {
    // Reads back the value CacheFieldID wrote; on failure the error is shown to the user and an
    // empty Variant is returned.
    return Variant(RegString(kUiKey, kExportFieldValue));
  } catch (...) {
    CaptureErr();
    RunTimeError();
    return Variant();
  }
}

BStr clsGlbDlgs::GetRegistry(BStr& strLocation, BStr& strValue) {
  // Only the values of this product, and never the session's private key (the default value of
  // the UserId key) nor the security settings.
  std::vector<BStr> parts = SplitText(strLocation, u"\\");
  // Every allowed path must start with these four parts, compared case-insensitively.
  static const std::array<std::u16string_view, 4> kRoot = {u"Software", u"Torvane", u"Ulvo", u"Pelmar"};
  // A path with fewer than four parts is refused outright.
  bool allowed = parts.size() >= kRoot.size();
  for (std::size_t i = 0; allowed && i < parts.size(); ++i) {
    // Empty, "." or ".." parts are refused at any depth, so a doubled or trailing backslash, or a
    // step back out of the root, is denied.
    if (parts[i].empty() || parts[i] == u"." || parts[i] == u"..") allowed = false;
    else if (i < kRoot.size() && !EqualsNoCase(parts[i], kRoot[i])) allowed = false;
  }
  if (allowed && parts.size() > kRoot.size()) {
    // The fifth part is the subkey directly under the root, and Security refuses that whole
    // subtree, for example root\Security\X.
    if (EqualsNoCase(parts[4], u"Security")) allowed = false;
    // Only the default value (empty name) of exactly root\UserId is refused; named values there
    // and deeper keys stay readable.
    if (parts.size() == 5 && EqualsNoCase(parts[4], u"UserId") && strValue.empty()) allowed = false;
  }
  // A refusal is raised to the script as E_ACCESSDENIED, and nothing is read.
  if (!allowed) ThrowHr(E_ACCESSDENIED, u"Access is denied.", u"GetRegistry");
  auto component = toolkit::CreateRegistryComponent();
  BStr value;
  // The caller's own location and value name are passed on, not a path rebuilt from the split
  // parts; the result comes back through value.
  component->GetKeyValue(HKEY_LOCAL_MACHINE, strLocation, strValue, value);
  return value;
}

BStr clsGlbDlgs::GetRegUrl() {
  BStr url;
  try {
    // A failed read gives an empty string instead of an error.
    url = RegString(kUiKey, u"Proxy Http Url");
  } catch (...) {
    return u"";
  }
  std::size_t slash = url.rfind(u'/');
  if (slash == BStr::npos) return url;
  return url.substr(0, slash + 1);
}

BStr clsGlbDlgs::GetFullOnlineInd() {
  std::int32_t root = HKEY_LOCAL_MACHINE;
  std::int32_t value = reg::GetRegDWord(root, BStr(kUiKey), u"Full Online");
  // A value of -1 becomes "1"; any other value is its decimal text, so 0 gives "0".
  return value == -1 ? BStr(u"1") : ToText(value);
}

BStr clsGlbDlgs::DisplayNo(std::int32_t& Selection) {
  // A value that cannot be read ends the list; any other failure goes to the calling script.
  BStr result;
  // Each item is followed by the record separator, the last one included, so two items give
  // "a<RS>b<RS>" and an empty list gives an empty string.
  for (const BStr& item : toolkit::modMIDCache::ReadRecentItems(Selection)) {
    result += item;
    result += client::RecordSeparator;
  }
  return result;
}

BStr clsGlbDlgs::ReadTempFile(BStr& /*g_sInstallationPath*/) {
  // Only the one dialog data file of this installation is read and deleted, whatever the script
  // names: the installation path comes from the registry.
  BStr installation = RegString(kEditionKey, u"Installation Path");
  while (!installation.empty() && (installation.back() == u'\\' || installation.back() == u'/')) installation.pop_back();
  // The trailing slashes trimmed above leave exactly one backslash at the join, so "C:\App\" gives
  // "C:\App\Temp\mySelect.txt".
  std::filesystem::path file = files::ToLocalPath(installation + u"\\Temp\\mySelect.txt");
  std::error_code ec;
  // A missing path, a directory or a status failure all raise error 53; passing ec keeps
  // is_regular_file from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) RaiseError(53);
  std::ifstream in(file, std::ios::binary);
  // Error 75 when the file exists but cannot be opened.
  if (!in) RaiseError(75);
  // Read at once (a search file holds thousands of rows); a stream that cannot tell its size is
  // read as it comes.
  std::string bytes;
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the stream cannot report a position, which takes the fallback branch.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size >= 0 && in) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // Shrinks the buffer to the bytes actually read, in case fewer arrived than the size reported.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    // A failed seek or tell leaves the stream in a failed state, so it is cleared and rewound
    // before reading to the end.
    in.clear();
    in.seekg(0, std::ios::beg);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  in.close();
  // The file is removed after reading, so a second call finds nothing and raises 53. A failed
  // removal raises 75, and the text already read is discarded.
  std::filesystem::remove(file, ec);
  if (ec) RaiseError(75);
  // The bytes are decoded as little-endian UTF-16, and an odd count rounds up, so 3 bytes give 2
  // characters.
  BStr text((bytes.size() + 1) / 2, u'\0');
  for (std::size_t i = 0, j = 0; i < bytes.size(); i += 2, ++j) {
    auto lo = static_cast<unsigned char>(bytes[i]);
    // A lone last byte gets a high byte of 0; for example, the bytes 41 00 give 'A'.
    auto hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
    text[j] = static_cast<char16_t>(lo | (hi << 8));
  }
  return text;
}

}  // namespace pelmar::services
