#pragma once
// A local code-table database reached through the "PelmarClient" data source, built from the
// local schema in the test's own machine root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/records/errorlog.h"
#include "client/records/schema.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::uiutility::test {

class CodeTablesTest : public ::testing::Test {
 protected:
  static constexpr char16_t kOdbcKey[] = u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient";

  void SetUp() override {
    pelmar::test::UseInMemoryRegistry();
    auto& store = registry::Current();
    store.CreateKey(registry::Root::LocalMachine, kOdbcKey);
    store.SetString(registry::Root::LocalMachine, kOdbcKey, u"Server", u"pc07");
    store.SetString(registry::Root::LocalMachine, kOdbcKey, u"Database", u"localdb");
    db::CreateDatabase(u"pc07", u"localdb");
    connection_ = db::Connection::Create();
    connection_->Open(u"DSN=PelmarClient");
    client::CreateLocalSchema(*connection_);
  }

  void Exec(std::u16string_view sql, const std::vector<Variant>& parameters = {}) {
    connection_->Execute(sql, parameters, nullptr, db::adExecuteNoRecords);
  }

  void SetParameter(std::u16string_view code, std::u16string_view value) {
    Exec(u"DELETE FROM SystemParameter WHERE SystemParameterCode = ?", {Variant(code)});
    Exec(u"INSERT INTO SystemParameter (SystemParameterCode, Value) VALUES (?, ?)", {Variant(code), Variant(value)});
  }

  // Takes the data source away: the "PelmarClient" name no longer resolves.
  void RemoveDataSource() { registry::Current().DeleteKey(registry::Root::LocalMachine, kOdbcKey); }

  // The event-log entries whose method line holds the text.
  static std::vector<client::EventLogEntry> EventsWithMethod(std::u16string_view methodText) {
    std::vector<client::EventLogEntry> found;
    for (auto& entry : client::ReadEventLogEntries())
      if (entry.strings.size() > 2 && entry.strings[2].find(methodText) != std::u16string::npos) found.push_back(entry);
    return found;
  }

  std::shared_ptr<db::Connection> connection_;
};

// Rows as the lists give them: fields by U+FFFE, rows by U+FFFF.
inline std::u16string Rows(std::initializer_list<std::initializer_list<std::u16string_view>> rows) {
  std::u16string text;
  bool firstRow = true;
  for (const auto& row : rows) {
    if (!firstRow) text += u'\xFFFF';
    firstRow = false;
    bool firstField = true;
    for (auto field : row) {
      if (!firstField) text += u'\xFFFE';
      firstField = false;
      text += field;
    }
  }
  return text;
}

}  // namespace pelmar::uiutility::test
