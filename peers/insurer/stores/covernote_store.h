#pragma once
// The stand-in's cover notes: each kept with the status its read answers and its record in the
// order of the widest read layout the stand-in knows (kCoverNoteReadFieldCount fields), the branch
// records of the agents, and the number stock the notes are issued from. The cover-note read
// ("UlvoGIUWR.CoverNote.Read") is a view of the notes at its width; the write adds the notes it
// files and uses up a number of the stock. The lookups of the cover-note entry ("…AutoNumber",
// "…CheckSequence", the void of "…CancelWithReason") are views of the stock; the stock-control
// operations add ranges to an agent's stock, move unused numbers between agents and count them.
// Beside it, the cover-note series the series check ("UlvoGIUWR.CoverNote.VerifyCNoteSeries")
// answers from, to which stock control adds series.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmar::peers {

struct FixturePrintedCoverNote {
  std::int32_t status = 0;           // the read status the server answers
  std::vector<std::u16string> fields;  // the read fields (none: an empty result)
};

struct CoverNotePrintData {
  std::map<std::u16string, FixturePrintedCoverNote> coverNotes;       // by cover-note number
  std::map<std::u16string, std::vector<std::u16string>> branches;     // by agent code
};

// The read fields of a cover note: 207 fields, every one empty but those given (by field number).
inline constexpr std::size_t kCoverNoteReadFieldCount = 207;
inline std::vector<std::u16string> CoverNoteFields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kCoverNoteReadFieldCount);
  for (const auto& [n, value] : given) fields.at(static_cast<std::size_t>(n)) = value;
  return fields;
}

enum class StockMark { Unused, Used, Void };

// A stock number: the series code, "-" and the number in six digits ("A-000501").
inline constexpr std::int32_t kLastStockNumber = 999999;
std::u16string StockNumber(const std::u16string& series, std::int32_t number);

// The numbers each agent holds, in the order they are to be used, each marked unused, used or
// void. A number is in one agent's stock at most. Thread-safe; the use of a number changes only
// through its operations.
class CoverNoteStock {
 public:
  // Adds the numbers from to (inclusive) of a series to the end of the agent's stock, unused; a
  // number some stock holds already is left where it is. Gives the numbers added (0 for an empty
  // agent or series, a range out of 0..kLastStockNumber or from above to).
  std::size_t AddRange(const std::u16string& agent, const std::u16string& series, std::int32_t from, std::int32_t to);
  // Moves the unused numbers from to of a series from one agent's stock to the end of another's;
  // used and voided numbers stay. Gives the numbers moved.
  std::size_t Transfer(const std::u16string& fromAgent, const std::u16string& toAgent, const std::u16string& series,
                       std::int32_t from, std::int32_t to);
  // The agent's unused numbers of a series ("" every series).
  std::size_t UnusedCount(const std::u16string& agent, const std::u16string& series = {}) const;

  // The agent's first unused number; nullopt when its stock is used up or it has none.
  std::optional<std::u16string> FirstUnused(const std::u16string& agent) const;
  // The unused numbers before a number in its agent's stock (none for a number no stock holds).
  std::vector<std::u16string> UnusedBefore(const std::u16string& number) const;
  // Uses a number of the agent's stock for a cover note written: 0, or 1 when the number was
  // used already, 2 when it is not the agent's, not in any stock, or voided.
  std::int32_t UseNumber(const std::u16string& agent, const std::u16string& number);
  // Voids an unused number of the agent's stock with its reason: 0, 1 another agent's number, 2
  // a number no stock holds, 3 used or voided already.
  std::int32_t Void(const std::u16string& agent, const std::u16string& number, const std::u16string& reason);

  // The agent whose stock holds the number; "" when none does.
  std::u16string OwnerOf(const std::u16string& number) const;
  StockMark MarkOf(const std::u16string& number) const;  // Unused also for a number no stock holds
  std::u16string VoidReason(const std::u16string& number) const;
  std::vector<std::u16string> Numbers(const std::u16string& agent) const;

 private:
  struct Entry {
    std::u16string agent;
    StockMark mark = StockMark::Unused;
    std::u16string reason;  // of a void
  };
  mutable std::mutex mutex_;
  std::map<std::u16string, std::vector<std::u16string>> byAgent_;  // in the order of use
  std::map<std::u16string, Entry> numbers_;
};

// A range of the fixture stock.
struct StockRange {
  std::u16string agent, series;
  std::int32_t from = 0, to = 0;
};

// AG001 A-000001 to A-000020, A0001 A-000501 to A-000520, A0002 B-000001 to B-000020, A0003 to
// A0008 twenty numbers each of the series C to H.
const std::vector<StockRange>& FixtureStockRanges();
void AddFixtureStock(CoverNoteStock& stock);

// The cover notes the stand-in answers "UlvoGIUWR.CoverNote.Read" from, and the number stock. The
// installed handler keeps one store; a handler that writes cover notes (the issue workflow's write)
// adds to `data.coverNotes` under the lock, and the next read answers the note written.
struct CoverNoteStore {
  std::mutex mutex;
  CoverNotePrintData data;
  CoverNoteStock stock;  // locks on its own
  void Add(const std::u16string& number, FixturePrintedCoverNote note) {
    std::lock_guard lock(mutex);
    data.coverNotes[number] = std::move(note);
  }
};

struct CoverNoteSeries {
  std::u16string code;
  std::u16string text;         // shown in the series lists
  std::u16string seriesClass;  // the float class the series counts in
};

// The cover-note series. Thread-safe; series are handed out as copies, in code order.
class CoverNoteSeriesStore {
 public:
  CoverNoteSeriesStore() = default;
  explicit CoverNoteSeriesStore(const std::vector<CoverNoteSeries>& series);
  // Adds a series, or replaces the one of its code; an empty code is no series.
  void Add(CoverNoteSeries series);
  // Removes the series of a code (stock control deletes one); false when there is none.
  bool Remove(const std::u16string& code);
  // The series of the longest code the number begins with; nullopt when none.
  std::optional<CoverNoteSeries> Find(const std::u16string& number) const;
  std::vector<CoverNoteSeries> All() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, CoverNoteSeries> series_;
};

// Series A, B and KL.
std::vector<CoverNoteSeries> FixtureCoverNoteSeries();

}  // namespace pelmar::peers
