/*
 * Parses one fixed form of shape command into a table name, a child name and group columns, then
 * reads every row of that table through a database connection. The rows are reordered so that rows
 * with equal group values lie together. OpenShapeCommand chains the parse, the read and the
 * reopening of the recordset. The command is fully parsed before any query runs, so text that does
 * not match the form never reaches the database.
 */
#include "platform/report/shape_command.h"

#include <map>

#include "platform/automation/error.h"
#include "platform/db/connection.h"

namespace pelmar::report {

namespace {

[[noreturn]] void BadCommand() { ThrowHr(E_FAIL, u"Syntax error in the shape command.", u"MSDataShape"); }

bool IsIdentifier(BStrView name) {
  // An identifier is 1 to 128 ASCII letters, underscores or digits, and it may not start with a
  // digit. "_2a" passes, while "2a" and "" fail.
  if (name.empty() || name.size() > 128) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

// A cursor over the command text: blanks skipped before each token, keywords ignoring case.
struct Reader {
  BStrView text;
  std::size_t at = 0;
  void Blanks() {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n')) ++at;
  }
  bool Word(BStrView word) {
    Blanks();
    // The length check comes first, so substr never starts past the end of the text. Keywords
    // match ignoring case, so "shape" passes for "SHAPE".
    if (text.size() - at < word.size() || !EqualsNoCase(text.substr(at, word.size()), word)) return false;
    at += word.size();
    return true;
  }
  void Expect(BStrView word) {
    if (!Word(word)) BadCommand();
  }
  // A name, bare or between the quote given (and its closing one).
  BStr Name(char16_t open, char16_t close) {
    Blanks();
    const bool quoted = at < text.size() && text[at] == open;
    if (quoted) ++at;
    const std::size_t start = at;
    // A bare name grows while the text read so far is still an identifier, so "Command1 COMPUTE"
    // stops at the blank. A quoted name runs to the closing character.
    while (at < text.size() && (quoted ? text[at] != close : (IsIdentifier(text.substr(start, at - start + 1)))))
      ++at;
    BStr name(text.substr(start, at - start));
    if (quoted) {
      // An opening quote with no closing one before the end of the text is a syntax error.
      if (at >= text.size()) BadCommand();
      ++at;
    }
    // A quoted name must also be an identifier, so "`My Table`" is rejected for its blank.
    if (!IsIdentifier(name)) BadCommand();
    return name;
  }
};

}  // namespace

ShapeCommand ParseShapeCommand(BStrView text) {
  Reader r{text};
  ShapeCommand command;
  r.Expect(u"SHAPE");
  r.Expect(u"{");
  r.Expect(u"SELECT");
  r.Expect(u"*");
  r.Expect(u"FROM");
  // Each name may also be given bare: the table between backticks, the child name between
  // brackets, the columns between single quotes.
  command.table = r.Name(u'`', u'`');
  r.Expect(u"}");
  r.Expect(u"AS");
  command.childName = r.Name(u'[', u']');
  r.Expect(u"COMPUTE");
  // COMPUTE must name the same child as AS, compared ignoring case.
  if (!EqualsNoCase(r.Name(u'[', u']'), command.childName)) BadCommand();
  r.Expect(u"BY");
  do {
    command.groupBy.push_back(r.Name(u'\'', u'\''));
  } while (r.Word(u","));
  r.Blanks();
  // Anything other than blanks after the last column rejects the command.
  if (r.at != text.size()) BadCommand();
  return command;
}

Table ReadShapedRows(db::Connection& connection, const ShapeCommand& command) {
  auto rs = connection.Execute(u"SELECT * FROM [" + command.table + u"]");
  Table table;
  auto& fields = rs->GetFields();
  for (std::int32_t i = 0; i < fields.Count(); ++i) table.columns.push_back(fields[i].Name());
  std::vector<int> keys;
  for (const auto& column : command.groupBy) {
    const int index = table.ColumnIndex(column);
    // An unknown group column raises E_FAIL naming that column, before any row is read.
    if (index < 0) ThrowHr(E_FAIL, u"Column '" + column + u"' not found.", u"MSDataShape");
    keys.push_back(index);
  }
  // The rows of each group, groups kept in the order of their first row.
  std::vector<std::vector<std::vector<BStr>>> groups;
  std::map<std::vector<BStr>, std::size_t> groupOf;
  for (; !rs->Eof(); rs->MoveNext()) {
    std::vector<BStr> row;
    for (std::int32_t i = 0; i < fields.Count(); ++i) {
      const Variant value = fields[i].Value();
      // NULL, Empty and an empty text all become "", so these rows fall into one group.
      row.push_back(value.IsNull() || value.IsEmpty() ? BStr() : value.ToBStr());
    }
    std::vector<BStr> key;
    for (int index : keys) key.push_back(row[static_cast<std::size_t>(index)]);
    // The first time a key is seen, it takes the next group index. For keys PC, CV, PC the rows go
    // to groups 0, 1, 0, so both PC rows come out before the CV row, each group keeping table
    // order.
    auto [it, added] = groupOf.try_emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(std::move(row));
  }
  for (auto& group : groups)
    for (auto& row : group) table.rows.push_back(std::move(row));
  return table;
}

void OpenShapeCommand(Recordset& recordset, db::Connection& connection, BStrView commandText) {
  Table rows = ReadShapedRows(connection, ParseShapeCommand(commandText));
  // The rows are read before the recordset is closed. A failed parse or read therefore leaves an
  // open recordset open on its old rows.
  if (recordset.State() == adStateOpen) recordset.Close();
  recordset.Open(std::move(rows));
}

}  // namespace pelmar::report
