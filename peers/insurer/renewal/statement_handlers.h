#pragma once
// The insurer server's statements of account:
//   "DazoRodazaded.Production.StatementAccount"   agent U+FFFB from U+FFFB to (dates "dd/mm/yyyy")
//       -> the XML of the agent's transactions dated in the range (both days included): the root
//          "Statement" with `TotalOutstanding` (`Gross`, `Nett`), `TotalReceiptUnmatched` and one
//          `Record` per transaction (`Date`, `ReceiptNo`, `PolicyNo`, `Desc`, `PaymentAmount`,
//          `GrossAmount`, `NettAmount`, `RF`), in date order; status 1 and no text when there is
//          none; 5 for an input without three parts or with a date that is no date.
// Replies on request, by agent code: a fixed reply (status and text, e.g. 95, 99, a text that is no
// XML) and a generated statement of N records (the benchmark).
// The agent's name ("DazoRodazaded.Agent.GetName") is answered by the front end's handlers.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

struct StatementTransaction {
  std::u16string agent;
  std::u16string date;  // "dd/mm/yyyy"
  std::u16string receiptNo;
  std::u16string policyNo;
  std::u16string description;
  std::u16string payment;  // amount texts as the server sends them ("" for none)
  std::u16string gross;
  std::u16string nett;
  std::u16string rf;
};

struct StatementAgentTotals {
  std::u16string outstandingGross;
  std::u16string outstandingNett;
  std::u16string receiptUnmatched;
};

struct StatementData {
  std::vector<StatementTransaction> transactions;
  std::map<std::u16string, StatementAgentTotals> totals;  // by agent
  std::map<std::u16string, HandlerResult> fixedReplies;   // by agent: answered as they are
  std::map<std::u16string, int> generatedRecords;         // by agent: a statement of N records
};

// Agents A0001 (receipts, gross and nett amounts, one empty payment, one line break in a
// description) and A0002 (one transaction); fixed replies for "S0095" (95), "S0099" (99),
// "S0BAD" (a text that is no XML) and "S0EMPTY" (an empty amount).
StatementData FixtureStatementData();

// The reply of a generated statement of n records.
std::u16string GeneratedStatementXml(int records);

struct StatementState {
  std::mutex mutex;
  StatementData data;
};

HandlerResult StatementAccount(StatementState& state, const std::u16string& input);

std::shared_ptr<StatementState> InstallStatementHandlers(InsurerServer& server,
                                                         StatementData data = FixtureStatementData());

}  // namespace pelmar::peers
