/*
 * Serves the client's cover-note series check and its code-table compare and read from a
 * CodeTableData and a CoverNoteSeriesStore. FindTable resolves table names ignoring case for both
 * the compare and the read. It builds SystemClientTable on demand into a holder the caller owns.
 * The installer copies the table data but shares the series store with its caller.
 */
#include "peers/insurer/common/uiutility_handlers.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "client/text/delimited.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kListTable = u"SystemClientTable";

// The server's table list as a table of its own.
CodeTable ListTable(const CodeTableData& data) {
  CodeTable list{std::u16string(kListTable), data.listTimeStamp, {{u"SystemClientTableCode", 202, 50}, {u"TimeStamp", 135, 0}}, {}};
  for (const auto& table : data.tables) list.rows.push_back({table.name, table.timeStamp});
  list.rows.push_back({list.name, list.timeStamp});
  return list;
}

// The returned pointer points into data.tables or into listHolder, so it stays valid only while
// both live. listHolder is written only when the list is asked for. An unknown name gives nullptr.
const CodeTable* FindTable(const CodeTableData& data, std::u16string_view name, CodeTable& listHolder) {
  if (EqualsNoCase(name, kListTable)) {
    listHolder = ListTable(data);
    return &listHolder;
  }
  for (const auto& table : data.tables)
    if (EqualsNoCase(table.name, name)) return &table;
  return nullptr;
}

}  // namespace

// The function-local static is built on the first call and shared by every caller after that.
const CodeTableData& FixtureCodeTableData() {
  static const CodeTableData data{
      {
          {u"VehicleMake",
           u"01-Jun-2024 09:00:00 AM",
           {{u"VehicleMakeCode", 202, 10}, {u"Description", 202, 100}, {u"TimeStamp", 135, 0}},
           {{u"HON", u"Honda", u"01-Jun-2024 09:00:00 AM"},
            {u"PER", u"Perodua", u""},
            {u"PRO", u"Proton", u"15-May-2024"}}},
          {u"State",
           u"02-Jun-2024 10:30:00 AM",
           {{u"StateCode", 202, 10}, {u"Description", 202, 100}, {u"TimeStamp", 135, 0}},
           {{u"01", u"Johor", u""}, {u"14", u"Wilayah Persekutuan", u""}}},
      },
      u"02-Jun-2024 11:00:00 AM"};
  return data;
}

HandlerResult VerifyCoverNoteSeries(const CoverNoteSeriesStore& series, const std::u16string& input) {
  std::optional<CoverNoteSeries> found = series.Find(input);
  // An unknown series is refused with the code the number names (the text before its "-").
  if (!found) return {kUnknownSeries, input.substr(0, std::min(input.find(u'-'), input.size()))};
  return {0, found->code};
}

HandlerResult CompareTables(const CodeTableData& data, const std::u16string& input) {
  std::u16string reply;
  const std::int32_t rows = client::CountFields(input, client::RecordSeparator);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::u16string row = client::GetField(input, client::RecordSeparator, r);
    const std::u16string name = client::GetField(row, client::FieldSeparator, 0);
    const std::u16string stamp = client::GetField(row, client::FieldSeparator, 1);
    // A fresh holder per row keeps a list table built for one row from leaking into the next.
    CodeTable holder;
    const CodeTable* table = FindTable(data, name, holder);
    // Stamps compare as exact text, so "01-Jan-2020" against a stored "01-Jun-2024 09:00:00 AM"
    // gives "0". An unknown table gives "1".
    const char16_t* status = !table ? u"1" : table->timeStamp == stamp ? u"2" : u"0";
    // Each row appends a name and a status, so only the first row goes in without a leading
    // separator.
    if (!reply.empty()) reply += client::RecordSeparator;
    reply += name + std::u16string(client::FieldSeparator) + status;
  }
  return {0, reply};
}

HandlerResult ReadTable(const CodeTableData& data, const std::u16string& input) {
  CodeTable holder;
  // Fields 0 and 1 of the input are never read. An absent field 2 simply finds no table.
  const CodeTable* table = FindTable(data, client::GetField(input, client::ParamSeparator, 2), holder);
  if (!table) return {kUnknownTable, u""};
  std::u16string columns;
  for (const auto& column : table->columns) {
    if (!columns.empty()) columns += client::RecordSeparator;
    // For example "StateCode", FS, "202", FS, "10" for a text column of 10 characters.
    columns += column.name + std::u16string(client::FieldSeparator) + ToText(column.type) +
               std::u16string(client::FieldSeparator) + ToText(column.size);
  }
  std::u16string rows;
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    if (r) rows += client::RecordSeparator;
    // Empty fields are kept in place, as in "01", FS, "Johor", FS, "".
    rows += JoinText(table->rows[r], client::FieldSeparator);
  }
  // The parameter separator is always present, so a table with no rows ends with it.
  return {0, columns + std::u16string(client::ParamSeparator) + rows};
}

std::shared_ptr<CoverNoteSeriesStore> InstallUIUtilityHandlers(InsurerServer& server, const CodeTableData& data,
                                                               std::shared_ptr<CoverNoteSeriesStore> series) {
  // Without a given store, the handler gets a store of its own holding the fixture series.
  if (!series) series = std::make_shared<CoverNoteSeriesStore>(FixtureCoverNoteSeries());
  auto shared = std::make_shared<const CodeTableData>(data);
  server.SetHandler(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries",
                    [series](const std::u16string&, const std::u16string& input) {
                      return VerifyCoverNoteSeries(*series, input);
                    });
  server.SetHandler(u"Cavrel.Database.Compare", [shared](const std::u16string&, const std::u16string& input) {
    return CompareTables(*shared, input);
  });
  server.SetHandler(u"Cavrel.Database.ReadTable", [shared](const std::u16string&, const std::u16string& input) {
    return ReadTable(*shared, input);
  });
  // The caller gets the same store the handler reads, so series added to it later are seen by
  // VerifyCNoteSeries.
  return series;
}

}  // namespace pelmar::peers
