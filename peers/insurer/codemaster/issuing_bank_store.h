#pragma once
// The stand-in's card-issuing banks: code, description, deleted flag ("0", or "1" once marked
// deleted), time stamp "dd-MMM-yyyy hh:mm:ss AM/PM" set at every write. Banks are never removed.
//   Browse  ""                              0: every bank, code U+FFFE description U+FFFE flag
//                                           U+FFFE stamp, by U+FFFF in code order; 1 none
//   Read    code                            0: the bank; 1 no such bank
//   Write   code U+FFFE description U+FFFE flag (no U+FFFB part)
//           flag "0" saves: code "NEW" creates a bank with the next code ("B001", "B002", …),
//           another code changes the description of that bank; flag "1" marks the bank deleted.
//           0 with the bank as stored; 1 no such bank; 2 the bank was deleted before; 3 an input
//           that is not three fields, an empty code or description, or a flag other than "0" and
//           "1"; 4 and 5 (no new code, the write failed) and 99 only as queued with FailNext.
// Codes compare ignoring case.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

struct IssuingBank {
  std::u16string code;
  std::u16string description;
  std::u16string deleted = u"0";
  std::u16string stamp;
};

class IssuingBankStore {
 public:
  // Each bank seeded is stamped now.
  explicit IssuingBankStore(const std::vector<IssuingBank>& seeds = {});

  HandlerResult Browse();
  HandlerResult Read(const std::u16string& code);
  HandlerResult Write(const std::u16string& input);

  std::optional<IssuingBank> Bank(const std::u16string& code) const;
  std::vector<IssuingBank> All() const;  // in code order
  // The next write answers status without acting.
  void FailNext(std::int32_t status);

 private:
  std::u16string Record(const IssuingBank& bank) const;
  std::u16string NextStamp();  // under the lock

  mutable std::mutex mutex_;
  std::map<std::u16string, IssuingBank, LessNoCase> banks_;
  int lastNumber_ = 0;
  double lastStamp_ = 0;
  std::vector<std::int32_t> failures_;
};

// The banks of the credit-card pages' table "uCCBank" in the global dialogs' fixture.
std::vector<IssuingBank> FixtureIssuingBanks();
// The banks as the rows of the table "uCCBank" (Code, Description, DelInd): the view the global
// dialogs' SQL operation answers the credit-card pages' bank list from.
std::vector<std::map<std::u16string, std::u16string>> BankTableRows(const IssuingBankStore& banks);

}  // namespace pelmar::peers
