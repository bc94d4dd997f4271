/*
 * Builds the tab-separated notice data file from one server record, and composes the
 * additional-benefit block the notice forms print. RecordColumns fixes the 144 record positions.
 * FileColumns derives the 146 file columns from them by inserting two empty columns and attaching
 * a formatting rule to some names, and GetRenNoticeData runs each column's rule over the split
 * record. Field and Amount are shared helpers. GetAddBenText walks the legal-liability line and
 * AddBen1 to AddBen5, numbering the listed benefits and setting windscreen cover aside, with the
 * first optional cover as its fall-back.
 */
#include "pages/renewal/notices/det.h"

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"

namespace pelmar::renewal::det {

namespace {

constexpr char16_t kFieldSeparator[] = u"\uFFFE";
constexpr char16_t kCrLf[] = u"\r\n";

}  // namespace

// The record's column names by position (the server's RenewalList columns).
const std::vector<BStr>& RecordColumns() {
  // The order here defines every field position. Inserting or removing a name shifts all positions
  // after it away from the RecordField values.
  static const std::vector<BStr> names = [] {
    std::vector<BStr> n = {u"AgentCode", u"BranchCode", u"ContractCode", u"CoverNoteNumber", u"ExpDate",
                           u"SumInsured", u"Premium", u"ClientKey", u"Name", u"HouseTelephone",
                           u"BusinessTelephone", u"VehicleNumber", u"Model", u"NCDRenewal", u"Title", u"Business",
                           u"Company", u"BranchName"};
    auto numbered = [&n](std::u16string_view stem, int count) {
      // Appends the stem plus one digit, e.g. BranchAdd1 to BranchAdd5. The suffix stays a digit
      // only for counts up to 9.
      for (int i = 1; i <= count; ++i) n.push_back(BStr(stem) + static_cast<char16_t>(u'0' + i));
    };
    // The first block holds 18 names, so BranchAdd1 lands at 18, AgentAdd1 at 23 and ClientAdd1 at
    // 28, matching fBranchAdd1, fAgentAdd1 and fClientAdd1.
    numbered(u"BranchAdd", 5);
    numbered(u"AgentAdd", 5);
    numbered(u"ClientAdd", 5);
    for (const char16_t* name :
         {u"BranchPostcode", u"AgentPostcode", u"ClientPostcode", u"BranchTel1", u"BranchTel2", u"AgentTel1",
          u"AgentTel2", u"BranchEmail", u"AgentEmail", u"ClientEmail", u"AgentName", u"HirePurchaseClientNo",
          u"HirePurchaseClientName", u"ClientType", u"ClientTypeDesc", u"MCTariffDesc", u"License", u"SecurityNo1",
          u"SecurityNo2", u"HandphoneNo", u"IssueDate", u"NextRenewalDate", u"AccCurrency", u"RiskType", u"TCover",
          u"TCoverDesc", u"TrailerNo", u"PolBasicPrem", u"SubtotalBasicPrem", u"TrailerSI", u"EngineNo",
          u"ChassisNo", u"YearMan", u"VehCC", u"VehTon", u"TrlBasicPrem", u"CrgBasicPrem", u"MCTariffInd",
          u"ExcessAmt", u"TotPrem", u"PayPrem", u"Loading", u"Discount", u"NCDAmt"})
      n.push_back(name);
    // AddBen1, AddBenSI1 and AddBenPrem1 land at 77, 82 and 87. GetAddBenText therefore reads
    // benefit k at 77+k, with its sum insured five places later and its premium ten places later.
    numbered(u"AddBen", 5);
    numbered(u"AddBenSI", 5);
    numbered(u"AddBenPrem", 5);
    n.push_back(u"STax");
    n.push_back(u"StampDuty");
    n.push_back(u"MinPrem");
    // The seven groups of five start at 95, which puts OptCoverSI1 at 115 and OptCoverPrem1 at
    // 120.
    numbered(u"OptCover", 5);
    numbered(u"OptProd", 5);
    numbered(u"OptProdSI", 5);
    numbered(u"OptProdPrem", 5);
    numbered(u"OptCoverSI", 5);
    numbered(u"OptCoverPrem", 5);
    numbered(u"OptCoverSTax", 5);
    // The tail runs from AdjAmt at 130 to GSTPremAmt at 143, giving 144 names in all, which is
    // kRecordFieldCount.
    for (const char16_t* name :
         {u"AdjAmt", u"OTCAmt", u"LegLiabBen", u"LegLiabPrem", u"ContractDesc", u"ExcessAmtPrint", u"ClientDOB",
          u"ClientNationality", u"ClientOccp", u"ClientEmpName", u"NatOfBiz", u"CurrSumInsured", u"MinSIInd",
          u"GSTPremAmt"})
      n.push_back(name);
    return n;
  }();
  return names;
}

namespace {

// How a column of the file is made.
enum class Rule { Copy, Empty, Amount, AmountOrZero, Percentage, WholeNumber, PolicyNumber, AddressJoin, License,
                  Chassis, OptCoverNote, OTCAmount };

struct Column {
  BStr name;
  Rule rule = Rule::Copy;
  int source = -1;  // the record position it reads (the first of several)
};

const std::vector<Column>& FileColumns() {
  // Each record position becomes one column that carries its own name and source. Two Empty
  // columns are inserted: "Blank" before position 4 and "AddBenCurr" before ContractDesc, which is
  // renamed ContDesc. This gives 144 + 2 = 146 columns.
  static const std::vector<Column> columns = [] {
    const auto& record = RecordColumns();
    std::vector<Column> c;
    for (int i = 0; i < kRecordFieldCount; ++i) {
      if (i == 4) c.push_back({u"Blank", Rule::Empty});
      if (i == fContractDesc) c.push_back({u"AddBenCurr", Rule::Empty});
      c.push_back({i == fContractDesc ? BStr(u"ContDesc") : record[static_cast<size_t>(i)], Rule::Copy, i});
    }
    // Rules are attached by name after the list is built, and a name that matches no column
    // changes nothing. Of a numbered group, only the named member gets the rule, e.g. OptProdPrem1
    // but not OptProdPrem2.
    auto rule = [&c](std::u16string_view name, Rule r) {
      for (auto& column : c)
        if (column.name == name) column.rule = r;
    };
    for (const char16_t* name :
         {u"SumInsured", u"Premium", u"PolBasicPrem", u"SubtotalBasicPrem", u"TrailerSI", u"TrlBasicPrem",
          u"CrgBasicPrem", u"ExcessAmt", u"TotPrem", u"PayPrem", u"Loading", u"Discount", u"NCDAmt", u"STax",
          u"StampDuty", u"OptProdPrem1", u"OptCoverPrem1", u"AdjAmt", u"GSTPremAmt"})
      rule(name, Rule::Amount);
    rule(u"ExcessAmtPrint", Rule::AmountOrZero);
    rule(u"CurrSumInsured", Rule::AmountOrZero);
    rule(u"NCDRenewal", Rule::Percentage);
    rule(u"VehCC", Rule::WholeNumber);
    rule(u"CoverNoteNumber", Rule::PolicyNumber);
    // Only the first address column of each group is replaced by the joined lines. The other four
    // still copy their own line.
    rule(u"BranchAdd1", Rule::AddressJoin);
    rule(u"AgentAdd1", Rule::AddressJoin);
    rule(u"License", Rule::License);
    rule(u"ChassisNo", Rule::Chassis);
    rule(u"OptCoverSI1", Rule::OptCoverNote);
    rule(u"OTCAmt", Rule::OTCAmount);
    return c;
  }();
  return columns;
}

// CDbl raises 13 for text that is not a number, empty text included. For that reason, callers pass
// "0" where an empty value must count as zero.
double Number(BStrView text) { return vb::CDbl(Variant(BStr(text))); }

BStr Percentage(BStrView text) {
  // "12.5" formats to "12.50" and gives "12.50%". "25" formats to "25.00", ends in 00, and is
  // reformatted to "25%".
  const BStr twoDecimals = vb::Format(Variant(BStr(text)), u"##0.00");
  if (twoDecimals.size() >= 2 && twoDecimals.ends_with(u"00")) return vb::Format(Variant(BStr(text)), u"##0") + u"%";
  return twoDecimals + u"%";
}

// Each non-empty line of the five is followed by one blank. For example, "A", "", "B", "", "" give
// "A B ", and five empty lines give an empty text.
BStr AddressJoin(const std::vector<BStr>& f, int first) {
  BStr joined;
  for (int i = first; i < first + 5; ++i) {
    const BStr& line = Field(f, i);
    if (!line.empty()) joined += line + u" ";
  }
  return joined;
}

// Empty parts are dropped before the separator is placed. SecurityNo1 "X" with an empty
// SecurityNo2 gives "X", and both filled give "X / Y".
BStr JoinPresent(std::initializer_list<const BStr*> parts, BStrView separator) {
  BStr joined;
  for (const BStr* part : parts) {
    if (part->empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += *part;
  }
  return joined;
}

// Computed rules read fixed positions through Field rather than column.source. They raise 9 when
// the record lacks any of those positions, even if the column's own position exists.
BStr ColumnValue(const Column& column, const std::vector<BStr>& f) {
  switch (column.rule) {
    case Rule::Copy: return Field(f, column.source);
    case Rule::Empty: return {};
    case Rule::Amount: return Amount(Field(f, column.source));
    case Rule::AmountOrZero: {
      const BStr& value = Field(f, column.source);
      // Unlike Amount, an empty value here becomes "0.00" rather than staying empty.
      return Amount(value.empty() ? BStr(u"0") : value);
    }
    case Rule::Percentage: return Percentage(Field(f, column.source));
    case Rule::WholeNumber: return vb::Format(Variant(Field(f, column.source)), u"####");
    case Rule::PolicyNumber:
      // For example, contract "PVC", cover note "123" and branch "01" give "PVC-123-01".
      return Field(f, fContractCode) + u"-" + Field(f, fCoverNoteNumber) + u"-" + Field(f, fBranchCode);
    case Rule::AddressJoin: return AddressJoin(f, column.source);
    case Rule::License: return JoinPresent({&Field(f, fSecurityNo1), &Field(f, fSecurityNo2)}, u" / ");
    case Rule::Chassis: return Field(f, fEngineNo) + u" & " + Field(f, fChassisNo);
    case Rule::OptCoverNote: return u"(Sum Insured : RM" + Amount(Field(f, fOptCoverSI1)) + u")";
    case Rule::OTCAmount: {
      const BStr& adjustment = Field(f, fAdjAmt);
      // An empty or zero AdjAmt selects PayPrem, any other number selects OTCAmt, and text that is
      // not a number raises 13.
      const double adjusted = Number(adjustment.empty() ? BStr(u"0") : adjustment);
      return Amount(Field(f, adjusted == 0 ? fPayPrem : fOTCAmt));
    }
  }
  // Reached only for a Rule value outside the enumerators.
  return {};
}

}  // namespace

std::vector<BStr> SplitRecord(BStrView record) { return SplitText(record, kFieldSeparator); }

const BStr& Field(const std::vector<BStr>& fields, int position) {
  // Negative positions raise 9 as well as positions past the end.
  if (position < 0 || static_cast<size_t>(position) >= fields.size()) RaiseError(9);
  return fields[static_cast<size_t>(position)];
}

BStr Amount(BStrView text) { return vb::Format(Variant(BStr(text)), u"###,###,##0.00"); }

const std::vector<BStr>& RenNoticeColumns() {
  static const std::vector<BStr> names = [] {
    std::vector<BStr> n;
    for (const auto& column : FileColumns()) n.push_back(column.name);
    return n;
  }();
  return names;
}

BStr GetRenNoticeHeader() {
  BStr header;
  // Walks the same FileColumns order as GetRenNoticeData, so each header name sits above its
  // value.
  for (const auto& name : RenNoticeColumns()) header += name + u"\t";
  return header;
}

BStr GetRenNoticeData(BStrView record) {
  const std::vector<BStr> f = SplitRecord(record);
  BStr row;
  for (const auto& column : FileColumns()) {
    // TAB, CR LF, lone CR and lone LF become one blank each.
    row += report::OneLineValue(ColumnValue(column, f));
    row += u'\t';
  }
  return row;
}

void WriteRenNoticeFile(const BStr& text) { report::ReplaceReportDataFile(u"RenNotice.txt", text); }

namespace {

// Windscreen sets the two windscreen texts apart, SameLine puts the sum-insured note on the
// benefit's own line, NextLine puts it on an extra line, and Skipped drops the entry.
enum class BenefitKind { Windscreen, SameLine, NextLine, Skipped };

struct BenefitWording {
  BenefitKind kind;
  BStr line;  // written after the line number
};

BenefitWording WordingOf(const BStr& key) {
  // Matched exactly against the trimmed, upper-cased description. An unlisted one becomes NextLine
  // with its own text, e.g. "FLOOD" gives ". FLOOD ".
  static const std::vector<std::pair<BStr, BenefitWording>> table = {
      {u"WINDSCREEN GLASS", {BenefitKind::Windscreen, {}}},
      {u"* WINDSCREEN GLASS", {BenefitKind::Windscreen, {}}},
      {u"ADD NAMED DRIVER", {BenefitKind::SameLine, u". Add Name Driver / Nama Pemandu Tambahan "}},
      {u"ALL DRIVERS", {BenefitKind::SameLine, u". All Drivers / Semua Penumpang "}},
      {u"INCL S/PERIL", {BenefitKind::SameLine, u". Incl S/Perils / Termasuk Peril Khas "}},
      {u"LEGAL LIABILITY TO P'GERS",
       {BenefitKind::NextLine,
        u". Passenger Risk / Legal Liability / Risiko Penumpang / Liabiliti Disisi Undang-Undang "}},
      {u"LL OF P'GERS", {BenefitKind::NextLine, u". Legal Liability of Passengers / Liabiliti Disisi Undang-Undang "}},
      {u"LLP OF PGER", {BenefitKind::NextLine, u". Legal Liability of Passengers / Liabiliti Disisi Undang-Undang "}},
      {u"VEHICLE ACCESSORIES", {BenefitKind::SameLine, u". Vehicle Accessories / Aksesori Kenderaan "}},
      {u"OTHERS", {BenefitKind::SameLine, u". Other Coverage / Lain-lain Perlindungan "}},
      {u"NO ADDITIONAL BENEFIT", {BenefitKind::Skipped, {}}},
  };
  for (const auto& [name, wording] : table)
    if (name == key) return wording;
  return {BenefitKind::NextLine, u". " + key + u" "};
}

BStr SumInsuredNote(BStrView currency, BStrView sumInsured) {
  return u"(Sum Insured :" + BStr(currency) + Amount(sumInsured) + u")";
}

}  // namespace

void GetAddBenText(const std::vector<BStr>& f, BStr& benefitLines, BStr& currencyLines, BStr& premiumLines,
                   BStr& total, BStr& windscreenSumInsured, BStr& windscreenPremium) {
  // The three texts grow in step, each line prefixed by CR LF, so line n of the benefits faces
  // line n of the currencies and premiums. The single blank lines up with the heading.
  BStr lines = u"*Additional Benefit/Perlindungan Tambahan";
  BStr currencies = u" ";
  BStr premiums = u" ";
  double sum = 0;
  std::int16_t counter = 0;
  auto append = [](BStr& text, BStrView line) { text += kCrLf + BStr(line); };

  // The legal-liability line, when present, is number 1 and starts the sum at its premium. An
  // empty or non-numeric LegLiabPrem raises 13.
  if (!Field(f, fLegLiabBen).empty()) {
    const BStr& premium = Field(f, fLegLiabPrem);
    sum = Number(premium);
    counter = 1;
    append(lines, u"1. Passenger Risk / Legal Liability / Risiko Penumpang / Liabiliti Disisi Undang-Undang ");
    append(currencies, u"RM");
    append(premiums, Amount(premium));
  }
  for (int k = 0; k < 5; ++k) {
    const BStr& description = Field(f, fAddBen1 + k);
    if (description.empty()) continue;
    const BenefitWording wording = WordingOf(vb::UCase(vb::Trim(description)));
    if (wording.kind == BenefitKind::Skipped) continue;
    const BStr& sumInsured = Field(f, fAddBenSI1 + k);
    const BStr& premium = Field(f, fAddBenPrem1 + k);
    // Windscreen cover is neither numbered nor added to the total. A later windscreen entry
    // overwrites an earlier one.
    if (wording.kind == BenefitKind::Windscreen) {
      windscreenSumInsured = u"(Sum Insured:" + Field(f, fAccCurrency) + Amount(sumInsured) + u")";
      windscreenPremium = Amount(premium);
      continue;
    }
    sum += Number(premium);
    // The sum insured is converted unguarded, so an empty or non-numeric value raises 13. Only a
    // value above zero adds the note.
    const bool withSumInsured = Number(sumInsured) > 0;
    ++counter;
    BStr line = vb::CStr(Variant(static_cast<std::int32_t>(counter))) + wording.line;
    if (wording.kind == BenefitKind::SameLine && withSumInsured)
      line += SumInsuredNote(Field(f, fAccCurrency), sumInsured);
    append(lines, line);
    append(currencies, u"RM");
    append(premiums, Amount(premium));
    // The note's own line is matched by blank lines in the currency and premium texts, keeping all
    // three aligned.
    if (wording.kind == BenefitKind::NextLine && withSumInsured) {
      append(lines, SumInsuredNote(Field(f, fAccCurrency), sumInsured));
      append(currencies, u" ");
      append(premiums, u" ");
    }
  }
  benefitLines = lines + kCrLf + kCrLf + u"This is a computer generated. No signature required." + kCrLf +
                 u"Ini adalah cetakan komputer. Tandatangan tidak diperlukan.";
  currencyLines = currencies;
  premiumLines = premiums;
  // Totals the numbered premiums, legal liability included and windscreen excluded. For example,
  // 10 and 25.5 give "35.50".
  total = vb::Format(Variant(sum), u"###,###,##0.00");

  // Without a windscreen entry, the first optional cover's sum insured and premium stand in, or
  // else zero amounts. Both windscreen texts therefore end non-empty, and a non-empty text coming
  // in would skip the fall-back.
  if (windscreenSumInsured.empty()) {
    const BStr& optional = Field(f, fOptCoverSI1);
    if (Number(optional.empty() ? BStr(u"0") : optional) > 0)
      windscreenSumInsured = SumInsuredNote(Field(f, fAccCurrency), optional);
    else
      windscreenSumInsured = u"(Sum Insured :" + Field(f, fAccCurrency) + u"0.00)";
  }
  if (windscreenPremium.empty()) {
    const BStr& optional = Field(f, fOptCoverPrem1);
    windscreenPremium = Number(optional.empty() ? BStr(u"0") : optional) > 0 ? Amount(optional) : BStr(u"0.00");
  }
}

// Empty descriptions are passed over. The first windscreen entry decides, so a later entry of the
// other kind has no effect.
BStr GetWindscreenSeries(const std::vector<BStr>& fields) {
  for (int k = 0; k < 5; ++k) {
    const BStr& description = Field(fields, fAddBen1 + k);
    if (description.empty()) continue;
    const BStr key = vb::Trim(description);
    if (key == u"WINDSCREEN GLASS") return u"1";
    if (key == u"* WINDSCREEN GLASS") return u"2";
  }
  return u"1";
}

}  // namespace pelmar::renewal::det
