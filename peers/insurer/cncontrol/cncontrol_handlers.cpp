/*
 * Answers the stock-control operations: series records, agent floats, issuing and transferring
 * cover-note number ranges, and issuance history. RunStockControl looks up the AppID in a fixed
 * table and first answers any error a test queued for it. The operations share one
 * StockControlState. Its agent store decides who may hold stock, the cover-note store's stock
 * records which agent owns each number and whether it is unused, and its control store keeps
 * series, floats and history. Series written or deleted here are mirrored into the series store,
 * so the lookup lists see them.
 */
#include "peers/insurer/cncontrol/cncontrol_handlers.h"

#include <optional>
#include <string>

#include "client/text/delimited.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

namespace {

using client::FieldSeparator;
using client::ParamSeparator;
using client::RecordSeparator;
using State = std::shared_ptr<StockControlState>;

std::u16string Join(const std::vector<std::u16string>& fields, std::u16string_view separator) {
  return JoinText(fields, separator);
}

// A figure of a float record: a decimal number of at least 0 (digits with one optional point).
bool IsFigure(const std::u16string& text) {
  // Accepts digits with at most one point and at least one digit, up to 15 characters: "12.50" and
  // "7." pass, while ".", "1.2.3" (the second point is rejected) and "-1" fail.
  if (text.empty() || text.size() > 15) return false;
  bool point = false, digit = false;
  for (char16_t c : text) {
    if (c == u'.' && !point) {
      point = true;
    } else if (c >= u'0' && c <= u'9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

std::u16string Trimmed(const std::u16string& text) {
  // Strips spaces only, not tabs: "  A1 " becomes "A1", and a text of only spaces becomes empty.
  auto first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string CountText(std::size_t n) { return ToText(static_cast<long long>(n)); }

HandlerResult ReadSeries(StockControlState& s, const std::u16string& input) {
  auto series = s.store->Series(input);
  // An unknown series code answers 1 with no fields.
  if (!series) return {1, u""};
  return {0, Join({series->timeStamp, series->description, series->classIndicator, series->company, series->lastNumber,
                   series->stockCheck},
                  FieldSeparator)};
}

// Expects the code, then six fields whose third is the class indicator, which must be "M" or "O".
// The code is trimmed, and a code that is empty after trimming is refused.
HandlerResult WriteSeries(StockControlState& s, const std::u16string& input) {
  auto parts = SplitText(input, ParamSeparator);
  if (parts.size() != 2) return {kStockUnknownError, u""};
  auto fields = SplitText(parts[1], FieldSeparator);
  if (fields.size() != 6 || Trimmed(parts[0]).empty()) return {kStockUnknownError, u""};
  if (fields[2] != u"M" && fields[2] != u"O") return {kStockUnknownError, u""};
  SeriesRecord record{Trimmed(parts[0]), fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  SeriesRecord written;
  switch (s.store->WriteSeries(record, written)) {
    case WriteOutcome::Written:
      // The new series goes into the series store with its code as its description too, so the
      // lookup lists offer it at once.
      s.series->Add({written.code, written.code, written.classIndicator});
      return {0, written.timeStamp};
    // A code already present and a stale stamp both answer 1, so the caller cannot tell them
    // apart.
    case WriteOutcome::Exists:
    case WriteOutcome::Stale:
      return {1, u""};
  }
  return {kStockUnknownError, u""};
}

HandlerResult DeleteSeries(StockControlState& s, const std::u16string& input) {
  auto series = s.store->Series(input);
  // The series is looked up first so the series store is cleared with the record's own code. An
  // unknown code or a refused delete answers 1 and leaves the series store as it was.
  if (!series || !s.store->DeleteSeries(input)) return {1, u""};
  s.series->Remove(series->code);
  return {0, u""};
}

HandlerResult BrowseSeries(StockControlState& s, const std::u16string& input) {
  // "1": the series lists of the system-parameter page, as "0".
  if (input != u"0" && input != u"1" && input != u"2") return {kStockUnknownError, u""};
  std::vector<std::u16string> rows;
  for (const auto& series : s.store->AllSeries()) {
    // "0" and "1" answer code and description; "2" answers code and "code - description", e.g.
    // "P01 - Private". No series at all answers 1.
    rows.push_back(input != u"2" ? Join({series.code, series.description}, FieldSeparator)
                                 : Join({series.code, series.code + u" - " + series.description}, FieldSeparator));
  }
  if (rows.empty()) return {1, u""};
  return {0, Join(rows, RecordSeparator)};
}

HandlerResult VerifyAgent(StockControlState& s, const std::u16string& input) {
  return {s.agents->Agent(input) ? 0 : kUnknownAgent, u""};
}

HandlerResult ReadFloat(StockControlState& s, const std::u16string& input) {
  auto agent = s.agents->Agent(input);
  // An unknown agent answers 1; otherwise twelve fields come back, each unused count summed over
  // every series of its class.
  if (!agent) return {1, u""};
  FloatRecord record = s.store->Float(agent->code);
  CompanyFloat company = s.store->Company();
  return {0, Join({record.timeStamp, agent->name, agent->branch, agent->agentType, record.motorFloat,
                   CountText(s.UnusedOfClass(agent->code, u"M")), record.otherFloat,
                   CountText(s.UnusedOfClass(agent->code, u"O")), company.motorFloat, company.otherFloat,
                   company.motorStock, company.otherStock},
                  FieldSeparator)};
}

HandlerResult WriteFloat(StockControlState& s, const std::u16string& input) {
  auto parts = SplitText(input, ParamSeparator);
  if (parts.size() != 2) return {kStockUnknownError, u""};
  auto fields = SplitText(parts[1], FieldSeparator);
  if (fields.size() != 7) return {kStockUnknownError, u""};
  // Fields 1 to 6 are checked before the agent, so a bad figure answers 2 even for an unknown
  // agent.
  for (std::size_t i = 1; i < 7; ++i)
    if (!IsFigure(fields[i])) return {2, u""};
  if (!s.agents->Agent(parts[0])) return {1, u""};
  auto stamp = s.store->WriteFloat(parts[0], fields[0], fields[1], fields[2], {fields[3], fields[4], fields[5], fields[6]});
  // A write the store refuses after the agent check also answers 1.
  if (!stamp) return {1, u""};
  return {0, *stamp};
}

// A range number: one to six digits.
std::optional<std::int32_t> RangeNumber(const std::u16string& text) {
  // Six digits at most keeps the value at 999999 or below, so the accumulation cannot overflow
  // int32.
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::int32_t n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c - u'0');
  }
  return n;
}

// The agent's float of a class, as a whole count of numbers.
double FloatOf(const FloatRecord& record, const std::u16string& seriesClass) {
  // Class "O" reads the other float and any other class reads the motor float. A float that does
  // not parse counts as 0, so no range of one or more numbers fits under it.
  const std::u16string& text = seriesClass == u"O" ? record.otherFloat : record.motorFloat;
  try {
    return std::stod(ToUtf8(text));
  } catch (...) {
    return 0;
  }
}

struct RangeRequest {
  std::u16string date, fromAgent, toAgent, series, seriesClass, fromText, toText, validity;
  std::int32_t from = 0, to = 0;
};

HandlerResult Generate(StockControlState& s, const std::u16string& input) {
  auto f = SplitText(input, FieldSeparator);
  // Field 0 must be empty. Field 2 names the agent, field 3 the series, and fields 4 and 5 bound
  // the range, which must not run backwards.
  if (f.size() != 7 || !f[0].empty()) return {kStockUnknownError, u""};
  auto agent = s.agents->Agent(f[2]);
  auto series = s.store->Series(f[3]);
  auto from = RangeNumber(f[4]), to = RangeNumber(f[5]);
  if (!agent || !series || !from || !to || *from > *to) return {kStockUnknownError, u""};
  // Only an agent of status "A" may receive stock; any other status answers 2.
  if (agent->status != u"A") return {2, u""};
  // Every number in the range is checked before any is added, so a range that is only partly taken
  // adds nothing.
  for (std::int32_t n = *from; n <= *to; ++n)
    if (!s.coverNotes->stock.OwnerOf(StockNumber(series->code, n)).empty()) return {kStockUnknownError, u""};
  const std::size_t count = static_cast<std::size_t>(*to - *from + 1);
  // The agent's unused stock of the class plus the range must fit the float. For example, float
  // "10" with 8 unused and range 1 to 3 gives 11 > 10, which answers 1.
  if (static_cast<double>(s.UnusedOfClass(agent->code, series->classIndicator) + count) >
      FloatOf(s.store->Float(agent->code), series->classIndicator))
    return {1, u""};
  s.coverNotes->stock.AddRange(agent->code, series->code, *from, *to);
  // The range is added to the stock before the history row, and the store's answer to AddIssuance
  // is the return value.
  return {0, s.store->AddIssuance({u"", f[1], agent->code, series->code, f[4], f[5], f[6]})};
}

HandlerResult TransferRange(StockControlState& s, const std::u16string& input) {
  auto f = SplitText(input, FieldSeparator);
  if (f.size() != 7 || !f[0].empty()) return {kStockUnknownError, u""};
  auto giver = s.agents->Agent(f[2]);
  auto receiver = s.agents->Agent(f[3]);
  auto series = s.store->Series(f[4]);
  auto from = RangeNumber(f[5]), to = RangeNumber(f[6]);
  // The giver, the receiver and the series must all be known, and the range must not run
  // backwards. Both agents must then have status "A".
  if (!giver || !receiver || !series || !from || !to || *from > *to) return {kStockUnknownError, u""};
  if (giver->status != u"A" || receiver->status != u"A") return {2, u""};
  for (std::int32_t n = *from; n <= *to; ++n) {
    const std::u16string number = StockNumber(series->code, n);
    // Each number must be the giver's and still unused; one used or foreign number refuses the
    // whole range.
    if (s.coverNotes->stock.OwnerOf(number) != giver->code || s.coverNotes->stock.MarkOf(number) != StockMark::Unused)
      return {kStockUnknownError, u""};
  }
  const std::size_t count = static_cast<std::size_t>(*to - *from + 1);
  // Only the receiver's float is checked, since the giver's unused count can only fall.
  if (static_cast<double>(s.UnusedOfClass(receiver->code, series->classIndicator) + count) >
      FloatOf(s.store->Float(receiver->code), series->classIndicator))
    return {1, u""};
  s.coverNotes->stock.Transfer(giver->code, receiver->code, series->code, *from, *to);
  return {0, s.store->AddTransfer({u"", f[1], giver->code, receiver->code, series->code, f[5], f[6]})};
}

HandlerResult BrowseIssuance(StockControlState& s, const std::u16string& input) {
  std::vector<std::u16string> rows;
  for (const auto& i : s.store->Issuances(input)) {
    std::vector<std::u16string> fields = {i.code, i.date, i.series, i.from, i.to};
    // A field count of 0, or of 5 or more, keeps all five fields; 3 keeps only code, date and
    // series.
    if (s.historyFieldCount > 0 && s.historyFieldCount < fields.size()) fields.resize(s.historyFieldCount);
    rows.push_back(Join(fields, FieldSeparator));
  }
  if (rows.empty()) return {1, u""};
  // An input with no issuances answers 1.
  return {0, Join(rows, RecordSeparator)};
}

}  // namespace

std::size_t StockControlState::UnusedOfClass(const std::u16string& agent, const std::u16string& seriesClass) const {
  std::size_t count = 0;
  // Sums the agent's unused numbers over every series of the class, so two motor series with 4 and
  // 6 unused give 10.
  for (const auto& record : store->AllSeries())
    if (record.classIndicator == seriesClass) count += coverNotes->stock.UnusedCount(agent, record.code);
  return count;
}

// Errors queue per AppID in the order they were queued; the mutex lets handler threads and the
// test touch the queue together.
void StockControlState::QueueError(const std::u16string& appId, std::int32_t error) {
  std::lock_guard lock(mutex_);
  queued_[appId].push_back(error);
}

// Each call takes one error, so queuing 2 then 3 makes the next two requests of that AppID answer
// 2, then 3.
std::optional<std::int32_t> StockControlState::TakeQueued(const std::u16string& appId) {
  std::lock_guard lock(mutex_);
  auto it = queued_.find(appId);
  if (it == queued_.end() || it->second.empty()) return std::nullopt;
  std::int32_t error = it->second.front();
  it->second.pop_front();
  return error;
}

AgentRecord FixtureInactiveAgent() {
  AgentRecord a;
  a.code = u"A0009";
  a.timeStamp = u"02-Jan-2019 09:00:00 AM";
  a.name = u"Chong Idle Agency";
  a.address = u"5, Jalan Pasar\r\nIpoh";
  a.telephone = u"05-254 1100";
  // Status "S" makes Generate and Transfer answer 2 for this agent.
  a.status = u"S";
  a.agentType = u"A";
  a.branch = u"IP";
  a.source = u"AG";
  a.glSource = u"GL1";
  a.group = u"NORTH";
  a.statusEffective = u"01-Jul-2023";
  a.selfBilling = u"0";
  return a;
}

namespace {

using Operation = HandlerResult (*)(StockControlState&, const std::u16string&);
const std::map<std::u16string, Operation>& Operations() {
  // Built once on first use and only read afterwards; RunStockControl and
  // InstallStockControlHandlers both go through it.
  static const std::map<std::u16string, Operation> operations = {
      {u"UlvoGIUWR.CoverNote.ReadSeries", ReadSeries},   {u"UlvoGIUWR.CoverNote.WriteSeries", WriteSeries},
      {u"UlvoGIUWR.CoverNote.DeleteSeries", DeleteSeries}, {u"UlvoGIUWR.CoverNote.BrowseSeries", BrowseSeries},
      {u"DazoRodazaded.Agent.Verify", VerifyAgent},       {u"UlvoGIUWR.CoverNote.ReadFloat", ReadFloat},
      {u"UlvoGIUWR.CoverNote.WriteFloat", WriteFloat},     {u"UlvoGIUWR.CoverNote.Generate", Generate},
      {u"UlvoGIUWR.CoverNote.Transfer", TransferRange},   {u"UlvoGIUWR.CoverNote.BrowseIssuance", BrowseIssuance},
  };
  return operations;
}

}  // namespace

HandlerResult RunStockControl(StockControlState& state, const std::u16string& appId, const std::u16string& input) {
  auto it = Operations().find(appId);
  // An unknown AppID answers kStockUnknownError before the queue is looked at, so errors queued
  // for it are never taken.
  if (it == Operations().end()) return {kStockUnknownError, u""};
  // A queued error is answered in place of the operation, which then does not run, so the input is
  // ignored and no store changes.
  if (auto queued = state.TakeQueued(appId)) return {*queued, u""};
  return it->second(state, input);
}

std::shared_ptr<StockControlState> MakeStockControlState(std::shared_ptr<AgentStore> agents,
                                                         std::shared_ptr<CoverNoteStore> coverNotes,
                                                         std::shared_ptr<CoverNoteSeriesStore> series) {
  auto state = std::make_shared<StockControlState>();
  state->agents = std::move(agents);
  // The fixture agent is put into the caller's agent store itself, so other users of that store
  // see it too.
  state->agents->PutAgent(FixtureInactiveAgent());
  // Without a cover-note store of its own, the state gets a new one holding the fixture stock.
  if (!coverNotes) {
    coverNotes = std::make_shared<CoverNoteStore>();
    AddFixtureStock(coverNotes->stock);
  }
  state->coverNotes = std::move(coverNotes);
  state->series = series ? std::move(series) : std::make_shared<CoverNoteSeriesStore>(FixtureCoverNoteSeries());
  state->store = std::make_shared<StockControlStore>(FixtureSeriesRecords(), FixtureFloatRecords(), FixtureCompanyFloat());
  // Every series the control store starts with is added to the series store, so the two agree from
  // the start.
  for (const auto& record : state->store->AllSeries()) state->series->Add({record.code, record.code, record.classIndicator});
  return state;
}

std::shared_ptr<StockControlState> InstallStockControlHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents,
                                                               std::shared_ptr<CoverNoteStore> coverNotes,
                                                               std::shared_ptr<CoverNoteSeriesStore> series) {
  auto state = MakeStockControlState(std::move(agents), std::move(coverNotes), std::move(series));
  for (const auto& [appId, operation] : Operations()) {
    // Each handler keeps the state alive through its captured pointer and ignores the session
    // user. The returned state lets a test queue errors or inspect the stores.
    server.SetHandler(appId, [state, id = appId](const std::u16string&, const std::u16string& input) {
      return RunStockControl(*state, id, input);
    });
  }
  return state;
}

}  // namespace pelmar::peers
