/*
 * Supplies the schema text and runs it on a connection between BEGIN and COMMIT, rolling back and
 * rethrowing when any step throws, so the caller still sees the original error.
 */
#include "client/records/schema.h"

namespace pelmar::client {
namespace detail {
extern const std::string_view kLocalSchemaSql;
}

std::string_view LocalSchemaSql() { return detail::kLocalSchemaSql; }

void CreateLocalSchema(db::Connection& connection) {
  connection.Execute(u"BEGIN", nullptr, db::adExecuteNoRecords);
  try {
    connection.Execute(FromUtf8(LocalSchemaSql()), nullptr, db::adExecuteNoRecords);
    connection.Execute(u"COMMIT", nullptr, db::adExecuteNoRecords);
  } catch (...) {
    connection.Execute(u"ROLLBACK", nullptr, db::adExecuteNoRecords);
    throw;
  }
}

}  // namespace pelmar::client
