#pragma once
// Error, debug and event logs of the client library.
//
// CErrorLog appends plain-text records (ANSI, CR LF) to files in the folders that a product's key
// names ("Debug Log Path", "Error Log Path" under "SOFTWARE\Torvane\Ulvo\<product>"); the full path
// is the folder text followed directly by the file name. ReportEventLogError writes one entry to
// the event log, an append-only sink under the machine root.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::db {
class Connection;
}

namespace pelmar::client {

class CErrorLog {
 public:
  // Product "Cavrel"; the folders as the registry gives them.
  CErrorLog();
  // The product's folders with the product name appended ("D:\" + "Pelmar" = "D:\Pelmar").
  explicit CErrorLog(std::string_view product);
  virtual ~CErrorLog();

  // The folder value of the product key, "D:\" when missing or empty.
  BStr ReadLogPath(std::string_view valueName) const;
  // Appends text (with the time stamp and a TAB in front when withTime is set) and a line feed to
  // file, or to the debug folder's "DebugLog.txt" when file is null. A file that cannot be opened
  // loses the record.
  void WriteLine(const BStr* file, BStrView text, bool withTime) const;
  // The six-line record of a caught error in the error folder's "COMError.txt".
  void LogComError(BStrView className, BStrView methodName, const ComError& error) const;
  // The connection's Errors collection in the error folder's "DBError.txt".
  void LogDBErrors(db::Connection& connection) const;
  // A six-line record in "ExceptionError.txt"; line 5 tells whether the thread's last system error
  // was set.
  void LogException(BStrView className, BStrView methodName) const;

  const BStr& DebugFolder() const { return m_bstrDebugFolder; }
  const BStr& ErrorFolder() const { return m_bstrErrorFolder; }
  const BStr& ProductName() const { return m_bstrProduct; }

 private:
  BStr m_bstrDebugFolder;
  BStr m_bstrErrorFolder;
  BStr m_bstrProduct;
};

// The text of line 5 of a COM error record: the error information's description, else the
// standard message of the HRESULT.
BStr ComErrorText(const ComError& error);
// The standard message of an HRESULT: the system's text, "IDispatch error #n" or "Unknown error 0x...".
BStr StandardErrorMessage(HRESULT hr);

// Reads a decimal number from a value under HKEY_LOCAL_MACHINE; false when key or value is missing.
bool ReadRegistryInteger(std::string_view subKey, std::string_view valueName, int& value);

// "\r\n" + label + "\t: " + value ("<None>" when value is null or empty).
NullableBStr FormatEventLogLine(BStrView label, const NullableBStr& value);
// One error entry under the source "Torvane Ulvo Cavrel", event identifier 2000, with the strings
// component, class, method and description. Never raises.
void ReportEventLogError(std::uint16_t category, const NullableBStr& component, const NullableBStr& className,
                         const NullableBStr& method, const NullableBStr& description);

// One entry of the machine's event log.
struct EventLogEntry {
  std::u16string source;
  std::u16string type;  // "Error", "Warning", "Information"
  std::uint16_t category = 0;
  std::uint32_t eventId = 0;
  std::vector<std::u16string> strings;
};
// Appends an entry to <machine root>/eventlog/Application.log (one line per entry).
void AppendEventLogEntry(const EventLogEntry& entry);
// Every entry written so far, oldest first.
std::vector<EventLogEntry> ReadEventLogEntries();

}  // namespace pelmar::client
