#include "peers/insurer/cncontrol/cncontrol_handlers.h"

#include <cwctype>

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
  auto first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string CountText(std::size_t n) { return ToText(static_cast<long long>(n)); }

HandlerResult ReadSeries(StockControlState& s, const std::u16string& input) {
  auto series = s.store->Series(input);
  if (!series) return {1, u""};
  return {0, Join({series->timeStamp, series->description, series->classIndicator, series->company, series->lastNumber,
                   series->stockCheck},
                  FieldSeparator)};
}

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
      s.seriesChanged(written, false);
      return {0, written.timeStamp};
    case WriteOutcome::Exists:
    case WriteOutcome::Stale:
      return {1, u""};
  }
  return {kStockUnknownError, u""};
}

HandlerResult DeleteSeries(StockControlState& s, const std::u16string& input) {
  auto series = s.store->Series(input);
  if (!series || !s.store->DeleteSeries(input)) return {1, u""};
  s.seriesChanged(*series, true);
  return {0, u""};
}

HandlerResult BrowseSeries(StockControlState& s, const std::u16string& input) {
  if (input != u"0" && input != u"2") return {kStockUnknownError, u""};
  std::vector<std::u16string> rows;
  for (const auto& series : s.store->AllSeries()) {
    rows.push_back(input == u"0" ? Join({series.code, series.description}, FieldSeparator)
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
  if (!agent) return {1, u""};
  FloatRecord record = s.store->Float(agent->code);
  CompanyFloat company = s.store->Company();
  return {0, Join({record.timeStamp, agent->name, agent->branch, agent->agentType, record.motorFloat,
                   CountText(s.unusedOfClass(agent->code, u"M")), record.otherFloat,
                   CountText(s.unusedOfClass(agent->code, u"O")), company.motorFloat, company.otherFloat,
                   company.motorStock, company.otherStock},
                  FieldSeparator)};
}

HandlerResult WriteFloat(StockControlState& s, const std::u16string& input) {
  auto parts = SplitText(input, ParamSeparator);
  if (parts.size() != 2) return {kStockUnknownError, u""};
  auto fields = SplitText(parts[1], FieldSeparator);
  if (fields.size() != 7) return {kStockUnknownError, u""};
  for (std::size_t i = 1; i < 7; ++i)
    if (!IsFigure(fields[i])) return {2, u""};
  if (!s.agents->Agent(parts[0])) return {1, u""};
  auto stamp = s.store->WriteFloat(parts[0], fields[0], fields[1], fields[2], {fields[3], fields[4], fields[5], fields[6]});
  if (!stamp) return {1, u""};
  return {0, *stamp};
}

}  // namespace

void StockControlState::QueueError(const std::u16string& appId, std::int32_t error) {
  std::lock_guard lock(mutex_);
  queued_[appId].push_back(error);
}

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
  static const std::map<std::u16string, Operation> operations = {
      {u"UlvoGIUWR.CoverNote.ReadSeries", ReadSeries},   {u"UlvoGIUWR.CoverNote.WriteSeries", WriteSeries},
      {u"UlvoGIUWR.CoverNote.DeleteSeries", DeleteSeries}, {u"UlvoGIUWR.CoverNote.BrowseSeries", BrowseSeries},
      {u"DazoRodazaded.Agent.Verify", VerifyAgent},       {u"UlvoGIUWR.CoverNote.ReadFloat", ReadFloat},
      {u"UlvoGIUWR.CoverNote.WriteFloat", WriteFloat},
  };
  return operations;
}

}  // namespace

HandlerResult RunStockControl(StockControlState& state, const std::u16string& appId, const std::u16string& input) {
  auto it = Operations().find(appId);
  if (it == Operations().end()) return {kStockUnknownError, u""};
  if (auto queued = state.TakeQueued(appId)) return {*queued, u""};
  return it->second(state, input);
}

std::shared_ptr<StockControlState> MakeStockControlState(std::shared_ptr<AgentStore> agents) {
  auto state = std::make_shared<StockControlState>();
  state->agents = std::move(agents);
  state->agents->PutAgent(FixtureInactiveAgent());
  state->store = std::make_shared<StockControlStore>(FixtureSeriesRecords(), FixtureFloatRecords(), FixtureCompanyFloat());
  return state;
}

std::shared_ptr<StockControlState> InstallStockControlHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents) {
  auto state = MakeStockControlState(std::move(agents));
  for (const auto& [appId, operation] : Operations()) {
    server.SetHandler(appId, [state, id = appId](const std::u16string&, const std::u16string& input) {
      return RunStockControl(*state, id, input);
    });
  }
  return state;
}

}  // namespace pelmar::peers
