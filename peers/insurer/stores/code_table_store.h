#pragma once
// The stand-in's code tables, as the code-master pages maintain them: per table, records keyed by
// their code (compared ignoring case, as the server's database does), each with a time stamp the
// store sets, "dd-MMM-yyyy hh:mm:ss AM/PM" from the current clock and at least one second after
// the stamp of the store's previous write. A table's rule gives the width of its record (field 0
// the stamp, then its fields) and whether it carries a stamp at all.
//
// The operations (input and reply as the pages exchange them):
//   Read    code                          0: stamp U+FFFE fields         1: no such code
//   Write   code U+FFFB stamp U+FFFE fields
//           an empty stamp creates (1 when the code exists); another stamp changes the record it
//           was read with (1 when the record has changed since, or is gone); the answer is the
//           stored record: the new stamp, then the fields as received
//   Delete  code U+FFFB stamp             0 deleted; 1 a stale stamp or no such code (the record
//                                         pages send the whole record: its field 0 is the stamp)
//   Browse  ""                            0: rows code U+FFFE fields 1 onward (no stamp), by
//                                         U+FFFF, in code order; 1 an empty table (a table
//                                         browsed by prefix: the rows whose code starts with
//                                         the input, 1 when none)
// An input that is not of its operation's shape, or a record not of its table's width (a
// separator pasted into a field), answers kBadInput (99) and writes nothing. A table without a
// rule answers kBadInput too. FailNext makes the next request of an AppID answer a status of
// the test's choosing without touching the store.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

inline constexpr std::int32_t kCodeTableNotFound = 1;
inline constexpr std::int32_t kCodeTableBadInput = 99;

struct CodeTableRule {
  std::u16string table;
  std::size_t width = 2;  // fields of a record, the stamp included
  bool stamped = true;
  // Browse takes its input as a code prefix (compared ignoring case; "" lists all); else the
  // input is not looked at.
  bool browseByPrefix = false;
  // The fields after the code a browse row lists; 0 all.
  std::size_t browseFields = 0;
  // No stamp: field 0 of a record is the code as last read (Read answers the code there). A write
  // whose field 0 is empty while the code exists, or names a code that no longer exists, answers
  // 1; a delete of a missing code answers 1.
  bool keyedByCode = false;
  // Another width a write may send (a record whose detail fields are one empty field when it has
  // no detail rows; a state without its region); it is stored padded with empty fields.
  std::size_t noDetailWidth = 0;
  // Browse takes its input as a keyword that this field of the record (the stamp field 0) holds,
  // ignoring case ("" lists all); 1 when no record holds it.
  std::size_t browseKeywordField = 0;
  // Browse lists the records whose field at this position equals the input (ignoring case); 1
  // when none does.
  std::size_t browseMatchField = 0;
  // The other width is a whole record short of its last fields (a state without its region), not
  // a record whose detail part is one empty field.
  bool shortFormIsWhole = false;
};

// A record: its code and its fields after the stamp.
struct CodeTableRow {
  std::u16string code;
  std::vector<std::u16string> fields;
};

enum class CodeTableOperation { Read, Write, Delete, Browse };

// The rules of the tables of the code-master pages built so far: the eight shared tables of a
// code and a description, "Source" (description, type, source group, two flags), and the
// record pages' tables, browsed by code prefix: "Designation" (description, type), "Mortgagee"
// (name, address lines by CR LF, postcode, town, state), "Postal" (description, city, state;
// the postcodes of the toolkit's lookup), the class page's list "GLClassGroup" (code and
// description, no stamp), and the grid pages' tables keyed by code: "ClassGroup" (description,
// class type; listed as code and description), "Region" (description, motor tariff region),
// "MotorExtendedCover" (description, compute method, the six detail fields) and "ShortPeriod"
// (durations, units, rates). The vehicle tables: "VehicleModel" (description, make, body,
// capacity, unit, seats, estimated value, loading and excess flags, PIAM make, PIAM model; browsed
// by a keyword of the description, listed as code and description), "PIAMVehicleMake" and
// "PIAMVehicleModel" (description, PIAM make; browsed by the PIAM make, listed as code and
// description).
std::vector<CodeTableRule> CodeMasterTableRules();
inline constexpr std::size_t kVehicleModelWidth = 12;
// The tables whose lists the front end's handlers answer as views of the store besides those of
// the code-master pages: "Branch" (the branch page's record: description, address lines by CR LF,
// postal code, telephone, fax, general-ledger prefix; stamped; listed as code and description; a
// record of code and description alone taken with the rest empty), "Class" (the class page's
// record: description, class group, GL class group, minimum policy and endorsement premiums,
// commission, fleet; stamped; its list is code and description) and "State" (description and
// region, no stamp, a record without the region taken with an empty one; listed as code and
// description; the codes of the postcodes and of the cover-note screen's state list).
inline constexpr std::size_t kBranchWidth = 7;
std::vector<CodeTableRule> FrontEndListTableRules();
// Both: the rules of the one store the server program's handlers share.
std::vector<CodeTableRule> CodeTableRules();
// Seeds: rows per table (rows of a table the store has no rule for are not kept).
std::map<std::u16string, std::vector<CodeTableRow>> FixtureCodeTables();

class CodeTableStore {
 public:
  explicit CodeTableStore(std::vector<CodeTableRule> rules = CodeMasterTableRules(),
                          const std::map<std::u16string, std::vector<CodeTableRow>>& seeds = FixtureCodeTables());

  const std::vector<CodeTableRule>& Rules() const { return rules_; }
  HandlerResult Run(CodeTableOperation operation, const std::u16string& table, const std::u16string& input);

  // The stored record (stamp first), or none.
  std::optional<std::vector<std::u16string>> Record(const std::u16string& table, const std::u16string& code) const;
  std::size_t Count(const std::u16string& table) const;
  // The table's records in code order (code as first written, the fields after the stamp), copied
  // under the store's lock.
  std::vector<CodeTableRow> Rows(const std::u16string& table) const;
  // Puts a record as a write would, with a new stamp; false for a table without a rule or a
  // record of another width (fields after the stamp).
  bool Put(const std::u16string& table, const CodeTableRow& row);
  // The table's rows become these (each with a new stamp); false, and nothing changed, for a table
  // without a rule or a row of another width.
  bool Replace(const std::u16string& table, const std::vector<CodeTableRow>& rows);

  // The next request of appId answers status (and "") without running.
  void FailNext(const std::u16string& appId, std::int32_t status);
  // A failure queued for appId, taken off the queue.
  std::optional<std::int32_t> TakeFailure(const std::u16string& appId);

 private:
  struct Stored {
    std::u16string code;  // as first written
    std::u16string stamp;
    std::vector<std::u16string> fields;
  };
  using Table = std::map<std::u16string, Stored, LessNoCase>;
  const CodeTableRule* Rule(const std::u16string& table) const;
  std::u16string NextStamp();  // under the lock
  HandlerResult Read(const CodeTableRule& rule, const std::u16string& input);
  HandlerResult Write(const CodeTableRule& rule, const std::u16string& input);
  HandlerResult Delete(const CodeTableRule& rule, const std::u16string& input);
  HandlerResult Browse(const CodeTableRule& rule, const std::u16string& input);

  std::vector<CodeTableRule> rules_;
  mutable std::mutex mutex_;
  std::map<std::u16string, Table> tables_;
  double lastStamp_ = 0;
  std::map<std::u16string, std::vector<std::int32_t>> failures_;
};

}  // namespace pelmar::peers
