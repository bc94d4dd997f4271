#pragma once
// What the stand-in keeps for stock control: the cover-note series with their records, the
// agents' float records and the company's float and stock figures, and the issuances made. Every
// record carries a time stamp unique across all records of the store, so a stamp taken from one
// record never matches another (a float save sent with the stamp of the agent read before is
// refused, never written into the wrong record).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmar::peers {

struct SeriesRecord {
  std::u16string code;
  std::u16string timeStamp;
  std::u16string description;
  std::u16string classIndicator;  // "M" motor, "O" other: the float the series' numbers count in
  std::u16string company;         // "1" a company series
  std::u16string lastNumber;      // of a company series
  std::u16string stockCheck;      // "1" checked
};

struct FloatRecord {
  std::u16string agent;
  std::u16string timeStamp;
  std::u16string motorFloat = u"0";
  std::u16string otherFloat = u"0";
};

struct CompanyFloat {
  std::u16string motorFloat = u"0", otherFloat = u"0", motorStock = u"0", otherStock = u"0";
};

struct Issuance {
  std::u16string code;  // "ISS000001"
  std::u16string date, agent, series, from, to, validity;
};

struct Transfer {
  std::u16string code;  // "TRF000001"
  std::u16string date, fromAgent, toAgent, series, from, to;
};

enum class WriteOutcome { Written, Exists, Stale };

// Thread-safe; records are handed out as copies. Series codes compare ignoring case (as the
// server's tables did) and are kept upper-cased.
class StockControlStore {
 public:
  StockControlStore() = default;
  StockControlStore(const std::vector<SeriesRecord>& series, const std::vector<FloatRecord>& floats,
                    CompanyFloat company);

  std::optional<SeriesRecord> Series(const std::u16string& code) const;
  std::vector<SeriesRecord> AllSeries() const;
  // An empty stamp creates the series (Exists when its code is there); another stamp must be the
  // record's (else Stale). The record written gets a new stamp, given back in `written`.
  WriteOutcome WriteSeries(SeriesRecord series, SeriesRecord& written);
  bool DeleteSeries(const std::u16string& code);

  // The agent's float record; one with floats "0" and a new stamp is made at its first read.
  FloatRecord Float(const std::u16string& agent);
  CompanyFloat Company() const;
  // Writes the agent's floats and the company's figures when the stamp is the agent's record's;
  // the new stamp. nullopt (nothing written) for another stamp.
  std::optional<std::u16string> WriteFloat(const std::u16string& agent, const std::u16string& timeStamp,
                                           const std::u16string& motorFloat, const std::u16string& otherFloat,
                                           const CompanyFloat& company);

  // Issuances and transfers are numbered in the order made.
  std::u16string AddIssuance(Issuance issuance);
  std::vector<Issuance> Issuances(const std::u16string& agent) const;
  std::u16string AddTransfer(Transfer transfer);
  std::vector<Transfer> Transfers() const;

 private:
  std::u16string NextStamp();  // under the lock
  mutable std::mutex mutex_;
  std::int64_t lastStamp_ = 0;
  std::map<std::u16string, SeriesRecord> series_;
  std::map<std::u16string, FloatRecord> floats_;
  CompanyFloat company_;
  std::vector<Issuance> issuances_;
  std::vector<Transfer> transfers_;
};

// Series A and B (motor, "M") and KL (other, "O"); floats of A0001 and A0002 (motor 100, other
// 50); the company's figures.
std::vector<SeriesRecord> FixtureSeriesRecords();
std::vector<FloatRecord> FixtureFloatRecords();
CompanyFloat FixtureCompanyFloat();

}  // namespace pelmar::peers
