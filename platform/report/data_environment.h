#pragma once
// The data environment of a report: a connection to the text data source and a command whose
// recordset is one tab-separated data file of that source.
//
// The text source is an ODBC-style entry of the registry (HKLM "SOFTWARE\ODBC\ODBC.INI\<name>",
// "DefaultDir" a Windows folder): "Provider=MSDASQL.1;Persist Security Info=False;Data
// Source=PelmarText" opens the folder of "PelmarText". A table is a file of that folder: ANSI text,
// a header line of column names, one line per row, fields separated by a tab; CR LF or LF between
// lines, a missing line end after the last line, a tab after the last field and a row with fewer
// fields than the header are tolerated. A field that begins with a double quote runs to the closing
// one; a doubled double quote reads as one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::report {

// ObjectStateEnum.
inline constexpr std::int32_t adStateClosed = 0;
inline constexpr std::int32_t adStateOpen = 1;

// The rows a report is filled from: column names and texts.
struct Table {
  std::vector<BStr> columns;
  std::vector<std::vector<BStr>> rows;  // each row has exactly one text per column

  // The index of a column (names compare ignoring case); -1 when there is none.
  int ColumnIndex(BStrView name) const;
};

// Reads the bytes of a data file (outside input: any bytes give a table or an empty one).
Table ParseTextTable(std::string_view bytes);

class Connection {
 public:
  std::int32_t State() const { return open_ ? adStateOpen : adStateClosed; }
  // Opens the text source the connection text names. Raises E_FAIL with the driver manager's text
  // for an unknown source, 3705 when already open.
  void Open(BStrView connectionString);
  void Close();
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  bool open_ = false;
  std::filesystem::path folder_;
};

class Recordset {
 public:
  std::int32_t State() const { return open_ ? adStateOpen : adStateClosed; }
  // Reads the table (a file name of the connection's folder, no path). Raises E_FAIL for a missing
  // file or a name that is no plain file name, 3705 when already open, 3709 when the connection is
  // closed.
  void Open(BStrView table, const Connection& connection);
  void Close();
  const Table& Data() const { return data_; }
  // Opens the recordset on rows read elsewhere (a command over a database table). 3705 when open.
  void Open(Table rows);

 private:
  bool open_ = false;
  Table data_;
};

class Command {
 public:
  explicit Command(BStr name = u"Command1") : name_(std::move(name)) {}
  const BStr& Name() const { return name_; }
  Recordset& GetRecordset() { return recordset_; }
  const Recordset& GetRecordset() const { return recordset_; }

 private:
  BStr name_;
  Recordset recordset_;
};

// One report's data environment (`deCoverNote`, `deProposalForm`, …).
struct DataEnvironment {
  explicit DataEnvironment(BStr environmentName) : name(std::move(environmentName)) {}
  BStr name;
  Connection Connection1;
  Command Command1;
};

// The connection text of the report data files.
inline constexpr std::u16string_view kPelmarTextConnection =
    u"Provider=MSDASQL.1;Persist Security Info=False;Data Source=PelmarText";

// What every report print does once its data file is written: opens Connection1 when closed; when
// the recordset of Command1 is open, closes it and opens it again on the table; when it is closed,
// opens it.
void OpenReportData(DataEnvironment& environment, BStrView table,
                    BStrView connectionString = kPelmarTextConnection);

}  // namespace pelmar::report
