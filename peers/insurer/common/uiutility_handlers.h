#pragma once
// The insurer server's operations behind the field checks and the code-table refresh of the
// client, over fixture data and the cover-note series store (peers/insurer/stores/covernote_store.h):
//   "UlvoGIUWR.CoverNote.VerifyCNoteSeries"  number -> 0 and the longest series code of the store
//                                            the number begins with, or kUnknownSeries and the
//                                            text before the number's first "-"
//   "Cavrel.Database.Compare"                rows of table name and time stamp -> rows of table
//                                            name and status: "2" current, "0" to be rebuilt,
//                                            "1" no longer kept by the server
//   "Cavrel.Database.ReadTable"              two ignored fields and a table name -> the column
//                                            list (name, type code, size), the parameter
//                                            separator and the rows; kUnknownTable for a table
//                                            the server does not keep
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kUnknownSeries = 1;
inline constexpr std::int32_t kUnknownTable = 1;

struct CodeTableColumn {
  std::u16string name;
  std::int32_t type = 202;  // ADO type code: 6, 11, 131, 135 or 202
  std::int32_t size = 0;    // characters of a text column
};

struct CodeTable {
  std::u16string name;
  std::u16string timeStamp;  // as the client's record class writes a date ("01-Jun-2024 09:00:00 AM")
  std::vector<CodeTableColumn> columns;
  std::vector<std::vector<std::u16string>> rows;
};

struct CodeTableData {
  std::vector<CodeTable> tables;
  // The time stamp of the server's own table list (SystemClientTable), whose rows are the names
  // and time stamps of the tables above and of itself.
  std::u16string listTimeStamp;
};

// The tables VehicleMake and State.
const CodeTableData& FixtureCodeTableData();

HandlerResult VerifyCoverNoteSeries(const CoverNoteSeriesStore& series, const std::u16string& input);
HandlerResult CompareTables(const CodeTableData& data, const std::u16string& input);
HandlerResult ReadTable(const CodeTableData& data, const std::u16string& input);

// Installs the three handlers over a copy of data and a series store (none: one of its own holding
// FixtureCoverNoteSeries()); gives the series store, which stock control adds series to.
std::shared_ptr<CoverNoteSeriesStore> InstallUIUtilityHandlers(InsurerServer& server,
                                                               const CodeTableData& data = FixtureCodeTableData(),
                                                               std::shared_ptr<CoverNoteSeriesStore> series = nullptr);

}  // namespace pelmar::peers
