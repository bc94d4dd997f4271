#pragma once
// CLookup: the library's lookup of single system-parameter values and of the class group of a
// class in the local database. One object serves one call; it owns its connections and closes them
// when it ends. Its failures never leave it: they become one event-log entry and a neutral result.
#include <cstdint>

#include "client/records/dbrecord.h"
#include "platform/automation/ustring.h"

namespace pelmar::uiutility {

class CLookup {
 public:
  // The failure result of a class-group lookup.
  static constexpr std::int32_t kLookupFailed = 99;

  CLookup();
  ~CLookup();
  CLookup(const CLookup&) = delete;
  CLookup& operator=(const CLookup&) = delete;

  // 0 private car, 1 motorcycle, 2 commercial vehicle (the lists of system parameters 1013, 1014
  // and 1015); 0 when the group is in no list; 99 on failure. useDsn selects the client data
  // source (kind 4) rather than the local database (kind 3).
  std::int32_t GetClassGroup(BStrView ClassCode, bool useDsn);
  // The matching step over an open class record and a record on parameter 1013.
  std::int32_t GetClassGrp(client::CDBRecord& classRecord, client::CDBRecord& parameterRecord);
  // The Value of one system parameter; "" when absent or on failure.
  BStr FindSystemParameter(BStrView code, bool useDsn);

 private:
  client::DBConnections holder_;
};

}  // namespace pelmar::uiutility
