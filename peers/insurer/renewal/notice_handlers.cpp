/*
 * Serves two renewal-notice requests over one mutex-guarded RenewalNoticeState: a search of an
 * agent's renewal rows, and the single SELECT the notice issues for one record.
 * FixtureRenewalNoticeData builds each row's record with NoticeRecord and applies the row's
 * overrides. Only after that does SetNoticeFigures recompute the premiums, so overridden inputs
 * such as benefits or personal-accident premium flow into the totals. ReadRenewalList filters rows
 * by agent and a case-insensitive substring. ExecuteNoticeStatement accepts only the exact
 * statement built from RenewalListColumns with two quoted literals. InstallRenewalNoticeHandlers
 * moves the data into a state that both registered lambdas share.
 */
#include "peers/insurer/renewal/notice_handlers.h"

#include <algorithm>
#include <cmath>

#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {

// kParam separates request parameters, kField separates fields, and kRecord separates rows.
constexpr char16_t kParam = u'\uFFFB';
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kRecord[] = u"\uFFFF";

// Folds only ASCII a–z, so matching ignores case for those letters alone.
std::u16string Upper(std::u16string text) {
  for (auto& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

// An empty part is found in any text, so an empty search value matches every row.
bool Holds(const std::u16string& text, const std::u16string& part) {
  return Upper(text).find(Upper(part)) != std::u16string::npos;
}

// Reads one literal '…' at `at` (inner apostrophes doubled); false when there is none.
bool ReadLiteral(const std::u16string& text, std::size_t& at, std::u16string& value) {
  // `at` must point at the opening apostrophe and, on success, moves one past the closing one. For
  // example, "'O''1007' AND" yields O'1007 with `at` on the following space.
  if (at >= text.size() || text[at] != u'\'') return false;
  value.clear();
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] != u'\'') {
      value.push_back(text[i]);
      continue;
    }
    // Two apostrophes in a row stand for one literal apostrophe; a lone one closes the literal.
    if (i + 1 < text.size() && text[i + 1] == u'\'') {
      value.push_back(u'\'');
      ++i;
      continue;
    }
    at = i + 1;
    return true;
  }
  // An unclosed literal fails and leaves `at` where it was.
  return false;
}

std::vector<std::u16string> NoticeRecord(const std::u16string& agent, const std::u16string& contract,
                                         const std::u16string& number, const std::u16string& insured,
                                         const std::u16string& vehicle, const std::u16string& expiry) {
  // Every field not set below stays empty; the contract code picks the model, engine size and risk
  // description.
  std::vector<std::u16string> f(144);
  auto set = [&f](std::size_t i, std::u16string v) { f[i] = std::move(v); };
  set(0, agent); set(1, u"10"); set(2, contract); set(3, number); set(4, expiry); set(5, u"45000");
  set(6, u"1234.5"); set(7, u"C" + number); set(8, insured); set(9, u"03-1111 2222"); set(11, vehicle);
  set(12, contract == u"PVC" ? u"PROTON WIRA 1.6" : u"HONDA EX5"); set(13, u"38.33");
  set(16, u"KUALA LUMPUR BRANCH"); set(17, u"KL"); set(18, u"LEVEL 1, WISMA ONE"); set(19, u"JALAN SATU");
  set(21, u"50000 KUALA LUMPUR"); set(23, u"NO 5, JALAN AGEN"); set(28, u"NO 1, JALAN DUA"); set(29, u"TAMAN TIGA");
  set(30, u"47000"); set(32, u"SELANGOR"); set(36, u"03-5555 6666"); set(42, u"insured@example.com");
  set(43, u"AGENCY ONE SDN BHD"); set(50, u"800101-14-5555"); set(52, u"012-345 6789"); set(53, u"01/11/2024");
  set(55, u"RM"); set(58, u"COMPREHENSIVE"); set(60, u"1500"); set(61, u"1350.75"); set(63, u"ENG123");
  set(64, u"CHS456"); set(65, u"2015"); set(66, contract == u"PVC" ? u"1598" : u"110"); set(70, u"1");
  set(71, u"500"); set(72, u"1600.2"); set(73, u"1700.25"); set(74, u"100"); set(76, u"-12");
  set(77, u"ALL DRIVERS"); set(82, u"0"); set(87, u"20"); set(93, u"10"); set(110, u"80"); set(131, u"1650");
  set(134, contract == u"PVC" ? u"PRIVATE CAR" : u"MOTORCYCLE"); set(135, u"400"); set(136, u"15/03/1980");
  set(137, u"MALAYSIAN"); set(138, u"ENGINEER"); set(139, u"SYARIKAT EMPAT"); set(140, u"CONSTRUCTION");
  set(141, u"42000"); set(142, u"0"); set(143, u"96.05");
  return f;
}

// A missing or non-numeric field counts as 0, so an empty premium adds nothing to the sums.
double AmountIn(const std::vector<std::u16string>& f, std::size_t i) {
  if (i >= f.size() || !vb::IsNumeric(Variant(f[i]))) return 0;
  return vb::CDbl(Variant(f[i]));
}

double Cents(double value) { return std::round(value * 100) / 100; }

std::u16string TwoDecimals(double value) { return vb::Format(Variant(Cents(value)), u"0.00"); }

// The notice's figures as the insurer's rating gives them, each following from the others: the
// basic premium and its loading, less the NCD at its rate on both, with the additional benefits
// (among them the windscreen cover "WINDSCREEN GLASS", which its form prints inside the premium;
// "* WINDSCREEN GLASS" is an option of its own, answered yes or no) make the sub-total; GST at 6%
// on it and the stamp duty make the total policy premium (also the list's premium); with the
// optional personal-accident cover it is the amount payable, and over the counter alike.
void SetNoticeFigures(std::vector<std::u16string>& f) {
  // Skips any index past the record's end instead of growing it.
  auto set = [&f](std::size_t i, double value) {
    if (i < f.size()) f[i] = TwoDecimals(value);
  };
  const double basic = AmountIn(f, 60), loading = AmountIn(f, 74);
  // The NCD rate in field 13 is a percentage: (1500 + 100) × 38.33 / 100 gives 613.28.
  const double ncd = Cents((basic + loading) * AmountIn(f, 13) / 100);
  // Field 133 is counted only when field 132 is non-empty; NoticeRecord leaves 132 empty.
  double benefits = f[132].empty() ? 0 : AmountIn(f, 133);
  // Benefit names sit in fields 77–81 and their premiums in 87–91. "ALL DRIVERS" adds 20, and a
  // plain "WINDSCREEN GLASS" premium of 225 is added, but a "* WINDSCREEN" entry never is.
  for (std::size_t k = 0; k < 5; ++k) {
    const std::u16string benefit = Upper(f[77 + k]);
    if (benefit.empty() || benefit.find(u"* WINDSCREEN") != std::u16string::npos) continue;
    benefits += AmountIn(f, 87 + k);
  }
  // With the defaults: 1500 + 100 − 613.28 + 20 = 1006.72. GST is then 60.40, stamp duty 10 gives
  // a total of 1077.12, and personal-accident 80 makes 1157.12 payable.
  const double subtotal = Cents(basic + loading - ncd + benefits);
  const double gst = Cents(subtotal * 0.06);
  const double total = subtotal + gst + AmountIn(f, 93);
  const double payable = total + AmountIn(f, 110);
  set(6, total);
  set(60, basic);
  set(61, subtotal);
  set(72, total);
  set(73, payable);
  set(74, loading);
  set(76, ncd);
  set(131, payable);
  set(143, gst);
}

}  // namespace

// Built once: 18 named columns, then fifteen numbered address columns, 44 names, fifteen benefit
// columns, 3 names, 35 optional-cover columns and 14 names, 144 in all. Their positions match the
// record's field indices, so 60 is PolBasicPrem and 143 is GSTPremAmt.
const std::vector<std::u16string>& RenewalListColumns() {
  static const std::vector<std::u16string> columns = [] {
    std::vector<std::u16string> c = {u"AgentCode", u"BranchCode", u"ContractCode", u"CoverNoteNumber", u"ExpDate",
                                     u"SumInsured", u"Premium", u"ClientKey", u"Name", u"HouseTelephone",
                                     u"BusinessTelephone", u"VehicleNumber", u"Model", u"NCDRenewal", u"Title",
                                     u"Business", u"Company", u"BranchName"};
    auto numbered = [&c](const std::u16string& stem) {
      // Appends the digit characters 1 to 5 to the stem.
      for (char16_t i = u'1'; i <= u'5'; ++i) c.push_back(stem + i);
    };
    auto add = [&c](std::initializer_list<const char16_t*> names) {
      for (const char16_t* name : names) c.push_back(name);
    };
    numbered(u"BranchAdd");
    numbered(u"AgentAdd");
    numbered(u"ClientAdd");
    add({u"BranchPostcode", u"AgentPostcode", u"ClientPostcode", u"BranchTel1", u"BranchTel2", u"AgentTel1",
         u"AgentTel2", u"BranchEmail", u"AgentEmail", u"ClientEmail", u"AgentName", u"HirePurchaseClientNo",
         u"HirePurchaseClientName", u"ClientType", u"ClientTypeDesc", u"MCTariffDesc", u"License", u"SecurityNo1",
         u"SecurityNo2", u"HandphoneNo", u"IssueDate", u"NextRenewalDate", u"AccCurrency", u"RiskType", u"TCover",
         u"TCoverDesc", u"TrailerNo", u"PolBasicPrem", u"SubtotalBasicPrem", u"TrailerSI", u"EngineNo", u"ChassisNo",
         u"YearMan", u"VehCC", u"VehTon", u"TrlBasicPrem", u"CrgBasicPrem", u"MCTariffInd", u"ExcessAmt", u"TotPrem",
         u"PayPrem", u"Loading", u"Discount", u"NCDAmt"});
    numbered(u"AddBen");
    numbered(u"AddBenSI");
    numbered(u"AddBenPrem");
    add({u"STax", u"StampDuty", u"MinPrem"});
    for (const char16_t* stem : {u"OptCover", u"OptProd", u"OptProdSI", u"OptProdPrem", u"OptCoverSI", u"OptCoverPrem",
                                 u"OptCoverSTax"})
      numbered(stem);
    add({u"AdjAmt", u"OTCAmt", u"LegLiabBen", u"LegLiabPrem", u"ContractDesc", u"ExcessAmtPrint", u"ClientDOB",
         u"ClientNationality", u"ClientOccp", u"ClientEmpName", u"NatOfBiz", u"CurrSumInsured", u"MinSIInd",
         u"GSTPremAmt"});
    return c;
  }();
  return columns;
}

RenewalNoticeData FixtureRenewalNoticeData() {
  RenewalNoticeData data;
  // Applies the overrides before SetNoticeFigures, so the figures follow from the overridden
  // fields.
  auto row = [&data](std::u16string contract, std::u16string number, std::u16string insured, std::u16string vehicle,
                     std::u16string expiry, std::vector<std::pair<std::size_t, std::u16string>> changes) {
    RenewalNoticeRow r{u"A0001", contract, number, insured, vehicle, expiry, u"insured@example.com", {}};
    r.record = NoticeRecord(u"A0001", contract, number, insured, vehicle, expiry);
    for (auto& [i, value] : changes) r.record[i] = value;
    SetNoticeFigures(r.record);
    data.rows.push_back(std::move(r));
  };
  const std::u16string s2 = u"* WINDSCREEN GLASS";
  // A plain "WINDSCREEN GLASS" premium counts in the sub-total, whereas the "* WINDSCREEN GLASS"
  // rows below add nothing.
  row(u"PVC", u"111001", u"TAN AH KOW", u"WXY 1001", u"31/12/2024", {{78, u"WINDSCREEN GLASS"}, {83, u"1500"}, {88, u"225"}});
  row(u"PVC", u"111002", u"SITI AMINAH", u"WXY 1002", u"31/12/2024", {{78, s2}, {83, u"1200"}, {88, u"180"}});
  row(u"PVC", u"111003", u"LIM BOON HUAT", u"WXY 1003", u"15/01/2025", {{141, u"0"}});
  row(u"PVC", u"111004", u"RAJU A/L MUTHU", u"WXY 1004", u"15/01/2025", {{141, u""}, {78, s2}, {83, u"900"}, {88, u"90"}});
  row(u"PVC", u"111005", u"WONG MEI LING", u"WXY 1005", u"20/01/2025", {{142, u"1"}});
  row(u"PVC", u"111006", u"AHMAD BIN ALI", u"WXY 1006", u"20/01/2025", {{142, u"1"}, {78, s2}, {83, u"800"}, {88, u"80"}});
  // Its form offers no personal-accident cover: none is charged.
  row(u"MCY", u"222001", u"KUMAR A/L RAMASAMY", u"BKL 2001", u"31/12/2024", {{142, u"1"}, {110, u""}});
  row(u"MCY", u"222002", u"NOR AZIZAH", u"BKL 2002", u"31/12/2024", {});
  row(u"MCY", u"222003", u"CHONG KAH WAI", u"BKL 2003", u"31/12/2024", {{70, u"3"}, {135, u"150"}});
  // The apostrophe in the number exercises the doubled-apostrophe literal in the statement.
  row(u"PVC", u"O'1007", u"O'REILLY JAMES", u"WXY 1007", u"31/12/2024", {});
  row(u"PVC", u"999001", u"SHORT RECORD", u"WXY 9001", u"31/12/2024", {});
  // Removed after the figures are set, so this row's record ends without its GST field.
  data.rows.back().record.pop_back();  // 143 fields: no GSTPremAmt
  return data;
}

HandlerResult ReadRenewalList(RenewalNoticeState& state, const std::u16string& input) {
  const auto parts = SplitText(input, std::u16string(1, kParam));
  // Needs exactly three parameters, otherwise status 5. The two reserved agent codes answer their
  // fixed statuses without touching the rows.
  if (parts.size() != 3) return {5, u""};
  const std::u16string& agent = parts[0];
  if (agent == u"R0095") return {95, u""};
  if (agent == u"R0099") return {99, u""};
  const std::u16string by = Upper(parts[1]);
  std::lock_guard lock(state.mutex);
  std::u16string answer;
  for (const auto& r : state.data.rows) {
    if (r.agent != agent) continue;
    const bool match = by == u"V"   ? Holds(r.vehicleNumber, parts[2])
                       : by == u"I" ? Holds(r.insured, parts[2])
                       : by == u"P" ? Holds(r.coverNoteNumber, parts[2])
                                    : true;
    if (!match) continue;
    // Puts a separator only between rows, so no match gives status 0 with empty text.
    if (!answer.empty()) answer += kRecord;
    answer += r.agent + kField + r.contractCode + kField + r.coverNoteNumber + kField + r.insured + kField +
              r.vehicleNumber + kField + r.expiryDate + kField + r.email;
  }
  return {0, answer};
}

HandlerResult ExecuteNoticeStatement(RenewalNoticeState& state, const std::u16string& statement) {
  std::u16string head = u"SELECT ";
  // Rebuilds the exact expected prefix from the column list, so any difference in case, spacing or
  // column order is refused with 5.
  for (std::size_t i = 0; i < RenewalListColumns().size(); ++i) head += (i ? u", " : u"") + RenewalListColumns()[i];
  head += u" FROM RenewalList WHERE CoverNoteNumber = ";
  if (statement.compare(0, head.size(), head) != 0) return {5, u""};
  std::size_t at = head.size();
  std::u16string number, expiry;
  if (!ReadLiteral(statement, at, number)) return {5, u""};
  const std::u16string middle = u" AND ExpDate = ";
  if (statement.compare(at, middle.size(), middle) != 0) return {5, u""};
  at += middle.size();
  // Nothing may follow the closing apostrophe of the expiry literal.
  if (!ReadLiteral(statement, at, expiry) || at != statement.size()) return {5, u""};
  std::lock_guard lock(state.mutex);
  for (const auto& r : state.data.rows) {
    // Both literals must match exactly, with no case folding.
    if (r.coverNoteNumber != number || r.expiryDate != expiry) continue;
    std::u16string record;
    // Joins whatever fields the record holds, so the short row answers 143 fields.
    for (std::size_t i = 0; i < r.record.size(); ++i) record += (i ? kField : u"") + r.record[i];
    return {0, record};
  }
  return {1, u""};
}

// Both lambdas copy the same shared pointer, and the returned pointer lets a caller change the
// rows under the state's mutex while the handlers run.
std::shared_ptr<RenewalNoticeState> InstallRenewalNoticeHandlers(InsurerServer& server, RenewalNoticeData data) {
  auto state = std::make_shared<RenewalNoticeState>();
  state->data = std::move(data);
  server.SetHandler(u"DazoRodazaded.Agent.ReadRenListPelmarReport",
                    [state](const std::u16string&, const std::u16string& in) { return ReadRenewalList(*state, in); });
  server.SetHandler(u"DazoRodazaded.Agent.ExecuteSQLPelmarReport", [state](const std::u16string&,
                                                                           const std::u16string& in) {
    return ExecuteNoticeStatement(*state, in);
  });
  return state;
}

}  // namespace pelmar::peers
