/*
 * Records errors in three places: text files under the log folders read from the registry, an
 * event log kept as one tab-separated line per entry in a file under the machine root, and
 * messages for standard HRESULTs. `CErrorLog` reads its folders once at construction; each Log
 * method builds a record and appends it through `WriteLine`. `ReportEventLogError` formats four
 * labelled lines and hands them to `AppendEventLogEntry`, whose escaping `ReadEventLogEntries`
 * reverses. The file also parses integer registry values.
 */
#include "client/records/errorlog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>

#include "client/text/datetext.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"

namespace pelmar::client {
namespace {

// Used whenever the registry gives no log path, or an empty one.
constexpr char16_t kDefaultFolder[] = u"D:\\";

std::u16string ProductKey(std::u16string_view product) { return u"SOFTWARE\\Torvane\\Ulvo\\" + std::u16string(product); }

// A text value read as the ANSI registry functions give it: the bytes up to the terminator.
std::optional<std::string> QueryAnsi(std::u16string_view key, std::u16string_view name) {
  auto& store = registry::Current();
  registry::Value value;
  std::size_t required = 0;
  // The first query passes capacity 0 only to learn the size the value needs.
  const auto status = store.QueryValueAnsi(registry::Root::LocalMachine, key, name, 0, &value, &required);
  // Success with no room at all means the value is empty.
  if (status == registry::Status::Ok) return std::string();
  // Any status other than MoreData, such as a missing key or value, gives nothing.
  if (status != registry::Status::MoreData) return std::nullopt;
  if (store.QueryValueAnsi(registry::Root::LocalMachine, key, name, required, &value) != registry::Status::Ok) {
    return std::nullopt;
  }
  std::string text(value.data.begin(), value.data.end());
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

std::string Escape(std::u16string_view text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      // Backslashes are doubled first so that an escaped tab or line feed cannot be confused with
      // a literal backslash and letter.
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // Tabs separate the parts of an entry and line feeds separate entries, so both must be
      // escaped inside a string.
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::u16string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char c = text[++i];
      // An unknown escape gives the character itself, so "\\\\" reads back as one backslash. A
      // lone backslash at the end is kept.
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    } else {
      out += text[i];
    }
  }
  return FromUtf8(out);
}

std::filesystem::path EventLogFile() { return files::MachineRoot() / "eventlog" / "Application.log"; }

}  // namespace

// ---- CErrorLog

CErrorLog::CErrorLog() : m_bstrProduct(u"Cavrel") {
  m_bstrDebugFolder = ReadLogPath("Debug Log Path");
  m_bstrErrorFolder = ReadLogPath("Error Log Path");
}

CErrorLog::CErrorLog(std::string_view product) : m_bstrProduct(FromAnsi(product)) {
  // The product name is appended straight onto the configured folder text, and file names are then
  // appended after it.
  m_bstrDebugFolder = ReadLogPath("Debug Log Path") + m_bstrProduct;
  m_bstrErrorFolder = ReadLogPath("Error Log Path") + m_bstrProduct;
}

CErrorLog::~CErrorLog() = default;

BStr CErrorLog::ReadLogPath(std::string_view valueName) const {
  std::optional<std::string> text;
  try {
    text = QueryAnsi(ProductKey(m_bstrProduct), FromAnsi(valueName));
  } catch (...) {
  }
  if (!text || text->empty()) return kDefaultFolder;
  return FromAnsi(*text);
}

void CErrorLog::WriteLine(const BStr* file, BStrView text, bool withTime) const {
  // With no file given, the record goes to DebugLog.txt in the debug folder.
  const BStr path = file ? *file : m_bstrDebugFolder + u"DebugLog.txt";
  BStr record;
  // The timestamp and a tab prefix the record only when asked; the error files pass false because
  // their records carry their own time line.
  if (withTime) record = GetNowString() + u"\t";
  record += text;
  record += u"\n";
  try {
    files::WriteAnsiText(files::ToLocalPath(path), record, /*append=*/true);
  } catch (...) {
    // A log that cannot be written loses the record; the caller goes on.
  }
}

BStr StandardErrorMessage(HRESULT hr) {
  struct Known {
    HRESULT hr;
    const char16_t* text;
  };
  static const Known known[] = {
      {E_FAIL, u"Unspecified error"},
      {E_UNEXPECTED, u"Catastrophic failure"},
      {E_NOTIMPL, u"Not implemented"},
      {E_NOINTERFACE, u"No such interface supported"},
      {E_POINTER, u"Invalid pointer"},
      {E_ABORT, u"Operation aborted"},
      {E_ACCESSDENIED, u"General access denied error"},
      {E_OUTOFMEMORY, u"Ran out of memory"},
      {E_INVALIDARG, u"The parameter is incorrect."},
      {DISP_E_TYPEMISMATCH, u"Type mismatch."},
      {DISP_E_EXCEPTION, u"Exception occurred."},
      {DISP_E_MEMBERNOTFOUND, u"Member not found."},
      {DISP_E_PARAMNOTFOUND, u"Parameter not found."},
      {DISP_E_OVERFLOW, u"Out of present range."},
      {DISP_E_BADINDEX, u"Invalid index."},
      {REGDB_E_CLASSNOTREG, u"Class not registered"},
  };
  for (const auto& k : known) {
    if (k.hr == hr) return k.text;
  }
  const auto u = static_cast<std::uint32_t>(hr);
  char buf[64];
  // In this range the number is the low 16 bits minus 512: 0x80040201 has low bits 0x0201 = 513,
  // giving "IDispatch error #1".
  if (u >= 0x80040201u && u <= 0x8004FFFFu) {
    std::snprintf(buf, sizeof buf, "IDispatch error #%d", static_cast<int>(u & 0xFFFF) - 512);
  } else {
    std::snprintf(buf, sizeof buf, "Unknown error 0x%0lX", static_cast<unsigned long>(u));
  }
  return FromUtf8(buf);
}

BStr ComErrorText(const ComError& error) {
  // A description carried by the error takes precedence over the standard message for its code.
  if (!error.Description().empty()) return error.Description();
  try {
    return StandardErrorMessage(error.Error());
  } catch (...) {
    return u"Unknown Exception Error!";
  }
}

namespace {
// The record ends with one line feed, and `WriteLine` adds a second, leaving a blank line between
// records.
BStr ErrorRecord(BStrView className, BStrView methodName, BStrView line5) {
  BStr record = u"Error Occurred at: " + GetNowString() + u"\n";
  record += u"Class: " + BStr(className) + u"\n";
  record += u"Method: " + BStr(methodName) + u"\n";
  record += u"Error: \n";
  record += line5;
  record += u"\n";  // WriteLine adds the second line feed that ends the record
  return record;
}
}  // namespace

void CErrorLog::LogComError(BStrView className, BStrView methodName, const ComError& error) const {
  // Example: code -2147467259 with description "Bad value" gives "(-2147467259) - Bad value".
  const BStr line5 = u"(" + ToText(error.Error()) + u") - " + ComErrorText(error);
  const BStr file = m_bstrErrorFolder + u"COMError.txt";
  WriteLine(&file, ErrorRecord(className, methodName, line5), false);
}

void CErrorLog::LogException(BStrView className, BStrView methodName) const {
  // The fifth line depends only on whether errno is non-zero at the time of the call; when it is
  // zero, that line stays empty.
  const BStr line5 = errno != 0 ? u"Unknown Exception Error!" : u"";
  const BStr file = m_bstrErrorFolder + u"ExceptionError.txt";
  WriteLine(&file, ErrorRecord(className, methodName, line5), false);
}

void CErrorLog::LogDBErrors(db::Connection& connection) const {
  const BStr file = m_bstrErrorFolder + u"DBError.txt";
  const auto& errors = connection.Errors();
  // A single time line heads the group, then each provider error is written as its own indented
  // record.
  WriteLine(&file, u"Error Occurred at: " + GetNowString(), false);
  for (const auto& e : errors) {
    BStr record = u"\tError No: " + ToText(e.Number) + u"\n";
    record += u"\tError Desc: " + e.Description + u"\n";
    record += u"\tError Source: " + e.Source + u"\n";
    WriteLine(&file, record, false);
  }
}

// ---- registry number

bool ReadRegistryInteger(std::string_view subKey, std::string_view valueName, int& value) {
  const std::u16string key = FromAnsi(subKey);
  // A missing key gives false and leaves value untouched; an empty value gives true with 0.
  if (!registry::Current().KeyExists(registry::Root::LocalMachine, key)) return false;
  const auto text = QueryAnsi(key, FromAnsi(valueName));
  if (!text) return false;
  // Leading blanks, an optional sign, digits up to the first other character.
  size_t i = 0;
  while (i < text->size() && ((*text)[i] == ' ' || (*text)[i] == '\t')) ++i;
  bool negative = false;
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) negative = (*text)[i++] == '-';
  long long n = 0;
  while (i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9') {
    n = n * 10 + ((*text)[i++] - '0');
    // Once past the int range, n is held at 0x80000000. A negative text then gives -2147483648,
    // and a positive one is capped at 2147483647 below.
    if (n > 0x7FFFFFFFLL) n = 0x80000000LL;
  }
  value = static_cast<int>(negative ? -n : std::min(n, 0x7FFFFFFFLL));
  return true;
}

// ---- event log

NullableBStr FormatEventLogLine(BStrView label, const NullableBStr& value) {
  try {
    BStr line = u"\r\n" + BStr(label) + u"\t: ";
    // A null or empty value shows as "<None>". Label "Method      " with "ReOpen" gives
    // "\r\nMethod      \tReOpen" with ": " after the tab.
    line += value && !value->empty() ? *value : BStr(u"<None>");
    return line;
  } catch (...) {
    return std::nullopt;
  }
}

void ReportEventLogError(std::uint16_t category, const NullableBStr& component, const NullableBStr& className,
                         const NullableBStr& method, const NullableBStr& description) {
  try {
    EventLogEntry entry;
    entry.source = u"Torvane Ulvo Cavrel";
    entry.type = u"Error";
    entry.category = category;
    entry.eventId = 2000;
    const NullableBStr strings[] = {FormatEventLogLine(u"Component   ", component),
                                    FormatEventLogLine(u"Class     \t", className),
                                    FormatEventLogLine(u"Method      ", method),
                                    FormatEventLogLine(u"Description ", description)};
    // A line that failed to format is stored as an empty string, so every entry keeps exactly four
    // strings.
    for (const auto& s : strings) entry.strings.push_back(s.value_or(BStr()));
    AppendEventLogEntry(entry);
  } catch (...) {
    // The event log never changes the outcome of the failed operation.
  }
}

void AppendEventLogEntry(const EventLogEntry& entry) {
  const auto file = EventLogFile();
  std::error_code ec;
  // The folder is created if missing; a failure there only shows up as a lost entry when the write
  // fails.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string line = Escape(entry.source);
  line += '\t';
  line += Escape(entry.type);
  line += '\t';
  line += std::to_string(entry.category);
  line += '\t';
  line += std::to_string(entry.eventId);
  for (const auto& s : entry.strings) {
    line += '\t';
    line += Escape(s);
  }
  line += "\n";
  try {
    files::WriteBytes(file, line, /*append=*/true);
  } catch (const ComError&) {
    // An entry that cannot be written is lost; the caller goes on.
  }
}

std::vector<EventLogEntry> ReadEventLogEntries() {
  std::vector<EventLogEntry> entries;
  std::ifstream in(EventLogFile(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == '\t') {
        parts.push_back(line.substr(start, i - start));
        start = i + 1;
      }
    }
    // Lines with fewer than the four fixed parts are skipped. Any parts after them are read back
    // as the entry's strings.
    if (parts.size() < 4) continue;
    EventLogEntry e;
    e.source = Unescape(parts[0]);
    e.type = Unescape(parts[1]);
    e.category = static_cast<std::uint16_t>(std::stoul(parts[2]));
    e.eventId = static_cast<std::uint32_t>(std::stoul(parts[3]));
    for (size_t i = 4; i < parts.size(); ++i) e.strings.push_back(Unescape(parts[i]));
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace pelmar::client
