/*
 * Provides connection and recordset objects over a folder of tab-separated text files.
 * Connection::Open reads a provider and a data source name from the connection text and looks the
 * name up under the ODBC.INI key of the current registry store. It then keeps that entry's
 * DefaultDir folder as a local path. Recordset::Open finds a table file in that folder by a
 * case-insensitive name, reads it whole and turns it into a Table through ParseTextTable, which
 * decodes the ANSI bytes and splits lines and tab fields. Each Open and Close flips an open flag
 * and raises a fixed HRESULT and text when called in the wrong state; OpenReportData runs these
 * calls in the order a report print needs.
 */
#include "platform/report/data_environment.h"

#include <fstream>
#include <iterator>

#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace pelmar::report {
namespace {

// Connection and Recordset both raise these, each with its own source name.
constexpr HRESULT adErrObjectOpen = static_cast<HRESULT>(0x800A0E79);    // 3705
constexpr HRESULT adErrObjectClosed = static_cast<HRESULT>(0x800A0E78);  // 3704
constexpr HRESULT adErrInvalidConnection = static_cast<HRESULT>(0x800A0E7D);  // 3709
// The source of the errors that stand for driver failures, as opposed to the objects' own state
// errors.
constexpr char16_t kOdbcSource[] = u"Microsoft OLE DB Provider for ODBC Drivers";

// Only spaces and tabs are stripped at the ends, so other whitespace such as CR stays; an
// all-blank input gives an empty string.
BStr Trim(BStrView s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return BStr(s.substr(a, b - a));
}

// Only A to Z are folded, so accented letters of different case do not match.
BStr Lower(BStrView s) {
  BStr out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

// Splits one line into fields; quoted fields run to their closing quote.
std::vector<BStr> SplitFields(BStrView line) {
  std::vector<BStr> fields;
  size_t i = 0;
  // An empty line gives one empty field, and n tabs give n + 1 fields, so a trailing tab adds an
  // empty last field.
  while (true) {
    BStr field;
    if (i < line.size() && line[i] == u'"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == u'"') {
          // Inside quotes a doubled quote is one literal quote: a field written as "a""b" reads
          // a"b.
          if (i + 1 < line.size() && line[i + 1] == u'"') {
            field.push_back(u'"');
            i += 2;
            continue;
          }
          // A single quote closes the field; tabs met before it stay in the field's text.
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
      // Anything after the closing quote up to the tab belongs to the field.
      while (i < line.size() && line[i] != u'\t') field.push_back(line[i++]);
    } else {
      while (i < line.size() && line[i] != u'\t') {
        // Unquoted fields also turn a doubled quote into one, while a single quote stays as it is.
        if (line[i] == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
          field.push_back(u'"');
          i += 2;
          continue;
        }
        field.push_back(line[i++]);
      }
    }
    fields.push_back(std::move(field));
    // A tab as the last character sends the loop round once more, which adds an empty field.
    if (i >= line.size()) break;
    ++i;  // the tab
  }
  return fields;
}

}  // namespace

// Columns are compared after folding with Lower, and the first match wins when two columns differ
// only by case.
int Table::ColumnIndex(BStrView name) const {
  const BStr wanted = Lower(name);
  for (size_t i = 0; i < columns.size(); ++i)
    if (Lower(columns[i]) == wanted) return static_cast<int>(i);
  return -1;
}

Table ParseTextTable(std::string_view bytes) {
  // The bytes are decoded to UTF-16 before splitting; only LF ends a line, and a CR just before it
  // is dropped, so CR LF and LF files read the same.
  const BStr text = FromAnsi(bytes);
  Table table;
  std::vector<BStrView> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    BStrView line = BStrView(text).substr(start, end == BStr::npos ? BStr::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == BStr::npos) break;
    start = end + 1;
  }
  // Empty input gives no lines and so a table with no columns and no rows.
  if (lines.empty()) return table;
  table.columns = SplitFields(lines[0]);
  // A tab after the last name gives no column.
  while (!table.columns.empty() && Trim(table.columns.back()).empty()) table.columns.pop_back();
  // Column names are trimmed only after the blank-last check; row fields are never trimmed.
  for (auto& c : table.columns) c = Trim(c);
  for (size_t i = 1; i < lines.size(); ++i) {
    // Only an empty last line is skipped; an empty line in the middle becomes a row whose fields
    // are all empty.
    if (lines[i].empty() && i + 1 == lines.size()) break;  // a line end after the last row
    auto fields = SplitFields(lines[i]);
    // Short rows are padded with empty texts and long ones cut, so each row has one text per
    // column: with header A and B, a line "x" becomes x and an empty text.
    fields.resize(table.columns.size());
    table.rows.push_back(std::move(fields));
  }
  return table;
}

void Connection::Open(BStrView connectionString) {
  if (open_) ThrowHr(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Connection");
  BStr provider, dsn;
  size_t start = 0;
  const BStr text(connectionString);
  // Going up to start equal to the size also visits an empty part after a final semicolon; parts
  // without '=' are ignored, and a later key overrides an earlier one.
  while (start <= text.size()) {
    size_t semi = text.find(u';', start);
    BStrView part = BStrView(text).substr(start, semi == BStr::npos ? BStr::npos : semi - start);
    const size_t eq = part.find(u'=');
    if (eq != BStrView::npos) {
      // Keys are trimmed and folded, so " DSN " and "Data Source" both set dsn.
      const BStr key = Lower(Trim(part.substr(0, eq)));
      const BStr value = Trim(part.substr(eq + 1));
      if (key == u"provider") provider = value;
      else if (key == u"data source" || key == u"dsn") dsn = value;
    }
    if (semi == BStr::npos) break;
    start = semi + 1;
  }
  // An empty provider is accepted; any other must begin with msdasql ignoring case, so MSDASQL.1
  // passes.
  if (!provider.empty() && Lower(provider).rfind(u"msdasql", 0) != 0)
    ThrowHr(static_cast<HRESULT>(0x800A0E7A), u"Provider cannot be found. It may not be properly installed.",
            u"ADODB.Connection");
  BStr folder;
  auto& store = registry::Current();
  const BStr key = u"SOFTWARE\\ODBC\\ODBC.INI\\" + dsn;
  // A name with a backslash is refused before the lookup, which keeps it from reaching a deeper
  // key below ODBC.INI; an empty DefaultDir counts as an unknown source too.
  if (dsn.empty() || dsn.find(u'\\') != BStr::npos ||
      store.GetString(registry::Root::LocalMachine, key, u"DefaultDir", &folder) != registry::Status::Ok ||
      folder.empty()) {
    ThrowHr(E_FAIL, u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified",
            kOdbcSource);
  }
  // open_ is set only after every check has passed, so a throw leaves the connection closed and
  // folder_ unchanged.
  folder_ = files::ToLocalPath(folder);
  open_ = true;
}

void Connection::Close() {
  if (!open_) ThrowHr(adErrObjectClosed, u"Operation is not allowed when the object is closed.", u"ADODB.Connection");
  open_ = false;
}

void Recordset::Open(BStrView table, const Connection& connection) {
  if (open_) ThrowHr(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Recordset");
  // The connection is checked before the table name, so a closed connection gives 3709 even for a
  // bad name.
  if (connection.State() != adStateOpen)
    ThrowHr(adErrInvalidConnection,
            u"The connection cannot be used to perform this operation. It is either closed or invalid in this "
            u"context.",
            u"ADODB.Recordset");
  const BStr name = Trim(table);
  // Only a bare file name is allowed, with no separator, drive colon, "." or "..", so the file
  // found always lies directly in the connection's folder.
  const bool plain = !name.empty() && name.find_first_of(u"\\/:") == BStr::npos && name != u"." && name != u"..";
  std::filesystem::path file;
  if (plain) {
    // Names compare ignoring case, as on Windows.
    std::error_code ec;
    // ec swallows a folder that cannot be read; such a folder yields no entry and ends in the
    // not-found error.
    for (const auto& entry : std::filesystem::directory_iterator(connection.Folder(), ec)) {
      // The first entry in directory order whose name matches ignoring case and which is a regular
      // file is taken.
      if (Lower(FromUtf8(entry.path().filename().string())) == Lower(name) && entry.is_regular_file(ec)) {
        file = entry.path();
        break;
      }
    }
  }
  if (file.empty()) {
    ThrowHr(E_FAIL,
            u"[Microsoft][ODBC Text Driver] The Microsoft Jet database engine could not find the object '" + name +
                u"'.  Make sure the object exists and that you spell its name and the path name correctly.",
            kOdbcSource);
  }
  // A file that cannot be read gives empty bytes and so an empty table rather than an error.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  data_ = ParseTextTable(bytes);
  open_ = true;
}

void Recordset::Open(Table rows) {
  if (open_) ThrowHr(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Recordset");
  data_ = std::move(rows);
  open_ = true;
}

void Recordset::Close() {
  if (!open_) ThrowHr(adErrObjectClosed, u"Operation is not allowed when the object is closed.", u"ADODB.Recordset");
  open_ = false;
}

void OpenReportData(DataEnvironment& environment, BStrView table, BStrView connectionString) {
  // The connection is opened only while closed, so a different connection text passed on a later
  // call is ignored until it is closed.
  if (environment.Connection1.State() == adStateClosed) environment.Connection1.Open(connectionString);
  Recordset& rs = environment.Command1.GetRecordset();
  // Reopening reads the file again, which picks up data written since the last open.
  if (rs.State() == adStateOpen) {
    rs.Close();
    rs.Open(table, environment.Connection1);
  } else if (rs.State() == adStateClosed) {
    rs.Open(table, environment.Connection1);
  }
}

}  // namespace pelmar::report
