/*
 * Holds cover-note receipts, held payments and recorded knock-offs in one mutex-guarded state and
 * answers the three knock-off operations over it. The receipt read and the write look receipts up
 * by the upper-cased cover-note number. The write also needs the payment it names to be held and
 * to share the receipt's agent before it records anything. The payment search filters the same
 * payments list, so a payment picked there can be written.
 */
#include "peers/insurer/payment/knockoff_handlers.h"

#include "platform/automation/ustring.h"

namespace pelmar::peers {

namespace {
constexpr char16_t kField = u'\uFFFE';
constexpr std::size_t kReceiptWidth = 11;
constexpr std::size_t kKnockOffFields = 13;
}  // namespace

std::shared_ptr<KnockOffState> FixtureKnockOffState() {
  auto state = std::make_shared<KnockOffState>();
  // Keys are upper case because ReadCNoteReceipt and WriteKnockOff upper-case the number before
  // the lookup.
  state->receipts[u"A-000215"] = {u"A0001", u"R-0215", u"1190", u"14/12/2026", u"submitted", u"1190"};
  state->receipts[u"A-000216"] = {u"A0001", u"R-0216", u"", u"", u"new", u"1234.5"};
  state->receipts[u"A-000300"] = {u"A0002", u"R-0300", u"880", u"01/12/2026", u"submitted", u"880"};
  state->payments = {{u"RCP0001", u"1234.5", u"RCP", u"10/12/2026", u"K4-0001", u"K5-0001", u"1234.5", u"A0001"},
                     {u"JNL0002", u"500", u"JNL", u"11/12/2026", u"K4-0002", u"K5-0002", u"200", u"A0001"},
                     {u"RCP0003", u"880", u"RCP", u"01/12/2026", u"K4-0003", u"K5-0003", u"880", u"A0002"}};
  return state;
}

std::u16string PaymentRecord(const HeldPayment& p) {
  std::u16string record;
  for (const std::u16string* f : {&p.number, &p.amount, &p.type, &p.date, &p.key4, &p.key5, &p.balance, &p.agentCode}) {
    if (!record.empty() || f != &p.number) record += kField;
    record += *f;
  }
  return record;
}

HandlerResult ReadCNoteReceipt(KnockOffState& state, const std::u16string& input) {
  std::lock_guard lock(state.mutex);
  const std::u16string number = ToUpper(input);
  // The failing set is searched with the upper-cased number, so its entries must be upper case to
  // match.
  if (state.failing.count(number)) return {99, u""};
  auto it = state.receipts.find(number);
  if (it == state.receipts.end()) return {1, u""};
  // Eleven slots, of which 2, 3, 4 and 7 stay empty; field 0 is the number upper-cased.
  std::vector<std::u16string> fields(kReceiptWidth);
  fields[0] = number;
  fields[1] = it->second.agentCode;
  fields[5] = it->second.receiptNumber;
  fields[6] = it->second.amount;
  fields[8] = it->second.date;
  fields[9] = it->second.status;
  fields[10] = it->second.submittedAmount;
  std::u16string record;
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? std::u16string(1, kField) : u"") + fields[i];
  return {0, record};
}

HandlerResult WriteKnockOff(KnockOffState& state, const std::u16string& input) {
  // Three parts split by U+FFFB: cover note, agent code, then the thirteen fields.
  const std::vector<std::u16string> params = SplitText(input, u"\uFFFB");
  if (params.size() != 3) return {kKnockOffBadInput, u""};
  const std::vector<std::u16string> fields = SplitText(params[2], std::u16string(1, kField));
  if (fields.size() != kKnockOffFields || params[0].empty()) return {kKnockOffBadInput, u""};
  std::lock_guard lock(state.mutex);
  auto receipt = state.receipts.find(ToUpper(params[0]));
  const HeldPayment* payment = nullptr;
  // With no break, the last held payment with that number wins.
  for (const HeldPayment& p : state.payments)
    if (p.number == fields[0]) payment = &p;
  // A payment typed by hand names no held payment's keys, but its number must be held all the same.
  if (receipt == state.receipts.end() || !payment) return {1, u""};
  // Both the held payment's agent and field 11 must equal the receipt's agent; params[1] is only
  // recorded.
  if (payment->agentCode != receipt->second.agentCode || fields[11] != receipt->second.agentCode) return {2, u""};
  // The cover note is recorded as given, not upper-cased.
  state.writes.push_back({params[0], params[1], fields});
  return {0, u""};
}

HandlerResult BrowsePayment(KnockOffState& state, const std::u16string& input) {
  const std::vector<std::u16string> in = SplitText(input, u"\uFFFB");
  if (in.size() != 5) return {kKnockOffBadInput, u""};
  // Collapses each doubled apostrophe to one: "O''NEIL" becomes "O'NEIL", while a single
  // apostrophe stays.
  auto unquoted = [](const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      out += text[i];
      if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') ++i;
    }
    return out;
  };
  const std::u16string type = unquoted(in[0]), agent = unquoted(in[1]), text = ToUpper(unquoted(in[4]));
  std::lock_guard lock(state.mutex);
  std::u16string rows;
  for (const HeldPayment& p : state.payments) {
    if (p.type != type || p.agentCode != agent) continue;
    // Substring match on the upper-cased number: "rcp" matches RCP0001 and RCP0003, each still
    // filtered by type and agent; empty text matches all.
    if (!text.empty() && ToUpper(p.number).find(text) == std::u16string::npos) continue;
    if (!rows.empty()) rows += u'\uFFFF';
    rows += PaymentRecord(p);
  }
  // No match answers 0 with an empty text, not an error.
  return {0, rows};
}

// All three handlers capture the same state pointer, so the search, the read and the write meet
// one store.
std::shared_ptr<KnockOffState> InstallKnockOffHandlers(InsurerServer& server, std::shared_ptr<KnockOffState> state) {
  server.SetHandler(u"UlvoGIUWR.CoverNote.ReadCNoteReceipt",
                    [state](const std::u16string&, const std::u16string& input) { return ReadCNoteReceipt(*state, input); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.WriteKnockOff",
                    [state](const std::u16string&, const std::u16string& input) { return WriteKnockOff(*state, input); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.BrowsePayment",
                    [state](const std::u16string&, const std::u16string& input) { return BrowsePayment(*state, input); });
  return state;
}

}  // namespace pelmar::peers
