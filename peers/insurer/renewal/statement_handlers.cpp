/*
 * Answers the insurer server's statement-of-account request from an in-memory StatementData.
 * StatementAccount splits the input into agent, from and to. It first serves any fixed or
 * generated reply kept for the agent. Otherwise it gathers the agent's transactions whose dates
 * parse and fall in the range, sorts them by date, and renders them with the agent's totals as XML
 * built by appending through StatementXml, RecordXml and Element. InstallStatementHandlers moves
 * the data into a shared StatementState and registers a handler that captures it; every
 * StatementAccount call reads the data under that state's mutex.
 */
#include "peers/insurer/renewal/statement_handlers.h"

#include <algorithm>

#include "client/text/delimited.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

// Status for an input that does not split into exactly three parts, or whose from or to bound
// vb::IsDate rejects.
constexpr std::int32_t kMalformed = 5;

// Escapes &, < and > in element text, and writes CR as a character reference so an XML parser's
// line-end normalisation does not drop it. LF and quotes pass as they are, which is why the
// "Endt\nAD" description reads back unchanged. For example "a<b\r" becomes "a&lt;b&#13;".
std::u16string Escaped(const std::u16string& text) {
  std::u16string out;
  // Reserves the input length only; each escape grows the string further as it is appended.
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\r': out += u"&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

// Appends <name>text</name> with the text escaped. An empty text gives an empty element, which a
// parser reads back as "".
void Element(std::u16string& xml, std::u16string_view name, const std::u16string& text) {
  xml += u'<';
  xml += name;
  xml += u'>';
  xml += Escaped(text);
  xml += u"</";
  xml += name;
  xml += u'>';
}

// Children are always written in this fixed order, each through Element, so an empty amount still
// gives its element.
void RecordXml(std::u16string& xml, const StatementTransaction& t) {
  xml += u"<Record>";
  Element(xml, u"Date", t.date);
  Element(xml, u"ReceiptNo", t.receiptNo);
  Element(xml, u"PolicyNo", t.policyNo);
  Element(xml, u"Desc", t.description);
  Element(xml, u"PaymentAmount", t.payment);
  Element(xml, u"GrossAmount", t.gross);
  Element(xml, u"NettAmount", t.nett);
  Element(xml, u"RF", t.rf);
  xml += u"</Record>";
}

// Totals come first, then one Record per pointer in the order given. The pointers must stay valid
// until the call returns. With no lines the reply still carries the totals.
std::u16string StatementXml(const StatementAgentTotals& totals, const std::vector<const StatementTransaction*>& lines) {
  std::u16string xml = u"<Statement><TotalOutstanding>";
  Element(xml, u"Gross", totals.outstandingGross);
  Element(xml, u"Nett", totals.outstandingNett);
  xml += u"</TotalOutstanding>";
  Element(xml, u"TotalReceiptUnmatched", totals.receiptUnmatched);
  for (const auto* line : lines) RecordXml(xml, *line);
  xml += u"</Statement>";
  return xml;
}

// Leaves date untouched and returns false when vb::IsDate rejects the text. Otherwise it stores
// the converted date as a number, so the range test compares dates, not texts.
bool DateOf(const std::u16string& text, double& date) {
  if (!vb::IsDate(Variant(text))) return false;
  date = vb::CDate(Variant(text));
  return true;
}

}  // namespace

// Each transaction row gives agent, date, receipt, policy, description, payment, gross, nett and
// RF in StatementTransaction's member order. S0EMPTY has transactions and totals but no fixed
// reply, so it takes the normal range path.
StatementData FixtureStatementData() {
  StatementData data;
  data.transactions = {
      {u"A0001", u"03/01/2020", u"R20-0001", u"M20-1001", u"Ren", u"", u"1200.00", u"1020.00", u"Y"},
      {u"A0001", u"10/01/2020", u"R20-0002", u"M20-1002", u"New", u"980.5", u"980.50", u"833.43", u""},
      {u"A0001", u"21/01/2020", u"R20-0007", u"M20-1010", u"Endt\nAD", u"150", u"150.00", u"127.50", u"N"},
      {u"A0001", u"05/02/2020", u"R20-0011", u"M20-1020", u"Ren", u"2100", u"2100.00", u"1785.00", u""},
      {u"A0002", u"15/01/2020", u"R20-0005", u"C20-2001", u"New", u"3300", u"3300.00", u"2805.00", u""},
      {u"S0EMPTY", u"02/01/2020", u"R20-0100", u"M20-9000", u"Ren", u"100", u"", u"85.00", u""},
  };
  data.totals[u"A0001"] = {u"4430.50", u"3765.93", u"1234.5"};
  data.totals[u"A0002"] = {u"3300.00", u"2805.00", u""};
  data.totals[u"S0EMPTY"] = {u"", u"85.00", u"0"};
  // Fixed replies are returned before any date is parsed, so these agents answer the same for
  // every three-part input. S0BAD answers status 0 with a text that is not XML.
  data.fixedReplies[u"S0095"] = {95, u""};
  data.fixedReplies[u"S0099"] = {99, u""};
  data.fixedReplies[u"S0BAD"] = {0, u"Statement service unavailable"};
  return data;
}

// Record i (from 0) gets receipt "R" and policy "P" followed by i + 1, day 1 + i % 28 padded to
// two digits, and amounts that cycle. For example, i = 29 gives day 2, R30, payment "129.50",
// gross "229.25", nett "199.10", and an empty RF because 29 % 3 is 2.
std::u16string GeneratedStatementXml(int records) {
  std::vector<StatementTransaction> transactions;
  // Clamped at zero so a negative count is not cast to a huge size_t; the loop then adds nothing
  // and the reply holds only the totals.
  transactions.reserve(static_cast<size_t>(std::max(records, 0)));
  for (int i = 0; i < records; ++i) {
    const std::u16string n = ToText(i + 1);
    const int day = 1 + i % 28;
    transactions.push_back({u"", (day < 10 ? u"0" : u"") + ToText(day) + u"/01/2020", u"R" + n, u"P" + n, u"Ren",
                            ToText(100 + i % 900) + u".50", ToText(200 + i % 800) + u".25",
                            ToText(170 + i % 700) + u".10", i % 3 == 0 ? u"Y" : u""});
  }
  // Pointers are taken only after every push_back, so no later growth of the vector can move the
  // elements they point to.
  std::vector<const StatementTransaction*> lines;
  for (const auto& t : transactions) lines.push_back(&t);
  // Generated statements ignore the requested range and always carry these totals.
  return StatementXml({u"1000.00", u"850.00", u"12.5"}, lines);
}

HandlerResult StatementAccount(StatementState& state, const std::u16string& input) {
  // The input must split on client::ParamSeparator into exactly agent, from and to.
  const auto parts = SplitText(input, client::ParamSeparator);
  if (parts.size() != 3) return {kMalformed, u""};
  // The lock is held to the end of the call, including the XML building, because the collected
  // lines point into state.data.
  std::lock_guard lock(state.mutex);
  const auto& data = state.data;
  const std::u16string& agent = parts[0];
  // Fixed replies win over generated ones, and both win over the transactions. Both are answered
  // before the dates are checked, so a bad date still gets them.
  if (auto fixed = data.fixedReplies.find(agent); fixed != data.fixedReplies.end()) return fixed->second;
  if (auto generated = data.generatedRecords.find(agent); generated != data.generatedRecords.end())
    return {0, GeneratedStatementXml(generated->second)};

  double from = 0, to = 0;
  // A bound that is not a date makes the input malformed. A from later than to is not rejected; it
  // matches nothing and gives status 1.
  if (!DateOf(parts[1], from) || !DateOf(parts[2], to)) return {kMalformed, u""};
  std::vector<std::pair<double, const StatementTransaction*>> dated;
  for (const auto& t : data.transactions) {
    double date = 0;
    // Both bounds are inclusive. A transaction whose own date does not parse is skipped without
    // error.
    if (t.agent == agent && DateOf(t.date, date) && date >= from && date <= to) dated.emplace_back(date, &t);
  }
  // Status 1 with empty text is the answer both for an unknown agent and for a range with no
  // transactions.
  if (dated.empty()) return {1, u""};
  // stable_sort keeps transactions of the same day in their stored order.
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const StatementTransaction*> lines;
  for (const auto& [date, t] : dated) lines.push_back(t);
  const auto totals = data.totals.find(agent);
  // An agent without a totals entry gets empty Gross, Nett and TotalReceiptUnmatched elements.
  return {0, StatementXml(totals == data.totals.end() ? StatementAgentTotals{} : totals->second, lines)};
}

// The lambda holds its own copy of the shared_ptr, so the state lives as long as the server keeps
// the handler, even if the returned pointer is dropped. The handler ignores its first argument.
std::shared_ptr<StatementState> InstallStatementHandlers(InsurerServer& server, StatementData data) {
  auto state = std::make_shared<StatementState>();
  state->data = std::move(data);
  server.SetHandler(u"DazoRodazaded.Production.StatementAccount",
                    [state](const std::u16string&, const std::u16string& in) { return StatementAccount(*state, in); });
  return state;
}

}  // namespace pelmar::peers
