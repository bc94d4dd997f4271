#include "peers/insurer/covernote/premium_handlers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/stores/ncd_request_store.h"
#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kParam = u"\uFFFB";
constexpr std::u16string_view kField = u"\uFFFE";
constexpr std::u16string_view kItem = u"\uFFFD";

double Num(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c == u',') continue;
    if (c > 0x7F) return 0;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return 0;
  char* end = nullptr;
  double value = std::strtod(ascii.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value) ? value : 0;
}

std::u16string Text(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
  std::u16string out;
  for (const char* p = buffer; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

std::vector<std::u16string> Items(const std::u16string& field) { return SplitText(field, kItem); }

struct Quote {
  double tariff = 0, loadingPct = 0, loading = 0, ncd = 0, basic = 0, extTotal = 0, gross = 0, stPct = 0, st = 0,
         stamp = 0, total = 0, excess = 0, sumInsured = 0;
  std::vector<std::u16string> extPremiums;
};

struct QuoteInput {
  std::u16string classCode;
  double sumInsured = 0;
  double risk = 0;  // the profile's amount (RiskAmount), part of the server's tariff premium
  std::u16string loading;  // "-1": the server's
  double ncdPct = 0;
  std::u16string typedTariff;  // "-1": the server's
  std::vector<std::u16string> extSums, extPcts, extPremiums, extMins;
  std::vector<bool> extTyped;
  double stPct = 0, stamp = 0;
  double rateFactor = 1;
};

double Cents(double amount) { return std::round(amount * 100) / 100; }

Quote Price(const PremiumRates& rates, const QuoteInput& in) {
  Quote q;
  PremiumClassRate rate;
  if (auto it = rates.classes.find(in.classCode); it != rates.classes.end()) rate = it->second;
  q.sumInsured = in.sumInsured;
  q.tariff = in.typedTariff == u"-1"
                 ? (rate.basePremium + in.sumInsured * rate.ratePerThousand / 1000 + in.risk) * in.rateFactor
                 : Num(in.typedTariff);
  q.loadingPct = in.loading == u"-1" ? rates.loadingPercentage : Num(in.loading);
  // Each amount in cents before the next is counted from it, as a premium is charged: the figures
  // of an answer add up to the cent (an NCD of 38.33% falls between cents).
  q.tariff = Cents(q.tariff);
  q.loading = in.classCode == rates.declinedClass ? -9999 : Cents(q.tariff * q.loadingPct / 100);
  q.ncd = Cents((q.tariff + std::max(q.loading, 0.0)) * in.ncdPct / 100);
  q.basic = q.tariff + std::max(q.loading, 0.0) - q.ncd;
  for (std::size_t i = 0; i < in.extSums.size(); ++i) {
    auto at = [](const std::vector<std::u16string>& v, std::size_t n) { return n < v.size() ? v[n] : u""; };
    double premium = 0;
    if (i < in.extTyped.size() && in.extTyped[i])
      premium = Num(at(in.extPremiums, i));
    else
      premium = Cents(std::max(Num(at(in.extMins, i)), Num(at(in.extSums, i)) * Num(at(in.extPcts, i)) / 100));
    q.extPremiums.push_back(Text(premium));
    q.extTotal += premium;
  }
  q.gross = q.basic + q.extTotal;
  q.stPct = in.stPct;
  q.st = Cents(q.gross * in.stPct / 100);
  q.stamp = in.stamp;
  q.total = q.gross + q.st + q.stamp;
  q.excess = rate.excess;
  return q;
}

int CodeOf(const PremiumRates& rates, const std::u16string& classCode) {
  auto it = rates.resultCodes.find(classCode);
  return it == rates.resultCodes.end() ? 0 : it->second;
}

std::vector<std::u16string> TypedFlags(const std::u16string& field, const std::u16string& typedMark) {
  std::vector<std::u16string> flags = Items(field);
  for (auto& f : flags) f = f == typedMark ? u"1" : u"0";
  return flags;
}
std::vector<bool> Bools(const std::vector<std::u16string>& flags) {
  std::vector<bool> out;
  for (const auto& f : flags) out.push_back(f == u"1");
  return out;
}

// The profile: what every factor the user sets on a screen adds to the server's tariff premium
// (before the loading, the NCD and the rate factors), so that a change of any one of them changes
// the premium. No factor is counted to today's date: a date counts by its distance to another date
// of the record, an age by the year of birth it gives against the record's own start date, years
// of driving by the licence year they give against the server's year (the year the client counted
// them to), each then counted as at the rating year kRatingYear.
constexpr int kRatingYear = 2025;

enum class Factor {
  Number,   // weight x the number
  Year,     // weight x (the year - 2000); nothing when empty
  Text,     // weight x the text's checksum (PositionSum, below 997)
  Period,   // weight x the days from this date to the date at `other`, every month counted as 31
            // days, so that a year less a day is 371 in every year (nothing when either is no date)
  Age,      // weight x the age at kRatingYear of one aged this at the start date at `other`; the 26
            // the client sends for an unknown date of birth, or no start date, counts as it is
  Driving,  // weight x (the years of driving at kRatingYear + a half): a licence of any age counts,
            // so that a licence taken this year differs from none; 0 (no licence date) and empty nothing
  StartDay, // weight x the day of the year of this date, every month counted as 31 days: a period
            // moved whole moves the premium, the same day a year on rates the same
};

struct Counted {
  std::size_t at;
  Factor factor;
  double weight;
  std::size_t other = 0;
};

// A checksum that any change of one character moves: the sum of each character times its place,
// modulo the prime 997.
int PositionSum(const std::u16string& text) {
  long sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) sum = (sum + static_cast<long>(i + 1) * text[i]) % 997;
  return static_cast<int>(sum);
}

std::optional<double> DateOf(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  try {
    const Variant value(text);
    if (!vb::IsDate(value)) return std::nullopt;
    return std::floor(vb::CDate(value));
  } catch (...) {
    return std::nullopt;
  }
}

double Contribution(const std::vector<std::u16string>& f, const Counted& c) {
  const std::u16string& text = f[c.at];
  switch (c.factor) {
    case Factor::Number:
      return c.weight * Num(text);
    case Factor::Year:
      return text.empty() ? 0 : c.weight * (Num(text) - 2000);
    case Factor::Text:
      return c.weight * PositionSum(text);
    case Factor::Period: {
      std::optional<double> from = DateOf(text), to = DateOf(f[c.other]);
      if (!from || !to) return 0;
      return c.weight * ((vb::Year(*to) - vb::Year(*from)) * 372 + (vb::Month(*to) - vb::Month(*from)) * 31 +
                         vb::Day(*to) - vb::Day(*from));
    }
    case Factor::Age: {
      if (text.empty()) return 0;
      double age = Num(text);
      std::optional<double> start = DateOf(f[c.other]);
      if (age == 26 || !start) return c.weight * age;
      return c.weight * (age + kRatingYear - vb::Year(*start));
    }
    case Factor::Driving: {
      double years = Num(text);
      if (years == 0) return 0;
      return c.weight * (years + kRatingYear - vb::Year(vb::Now()) + 0.5);
    }
    case Factor::StartDay: {
      std::optional<double> day = DateOf(text);
      if (!day) return 0;
      return c.weight * ((vb::Month(*day) - 1) * 31 + vb::Day(*day));
    }
  }
  return 0;
}

double RiskAmount(const std::vector<std::u16string>& f, const std::vector<Counted>& counted) {
  double amount = 0;
  for (const Counted& c : counted)
    if (c.at < f.size()) amount += Contribution(f, c);
  return std::round(amount * 100) / 100;
}

// The factors of each record, by position. Left out: what the user does not set (the agent, the
// fixed "0" fields, the date of issue, the vehicle's age, the next NCD date and the document's
// effective date), and what the client takes back from an answer and sends again (the total sum
// insured, the excess, the loading's components, the transfer fee and the covers' premiums the
// server computed); the sums insured, loading, NCD, typed premiums, service tax and stamp duty
// count through their own figures, and so do the extended covers (each cover's premium: its sum
// insured x its percentage, at least its minimum, or the premium typed), the class through its
// rates as well.
const std::vector<Counted>& TariffFactors() {
  static const std::vector<Counted> counted = {
      {0, Factor::Text, 0.1},     {1, Factor::Text, 0.1},     {3, Factor::Number, 0.05},
      {4, Factor::Text, 0.1},     {6, Factor::Number, 25},    {7, Factor::Number, 0.002},
      {8, Factor::Period, 0.1, 9}, {8, Factor::StartDay, 0.3}, {10, Factor::Number, 50},  {11, Factor::Age, 2, 8},
      {12, Factor::Driving, -2},  {13, Factor::Year, 2},      {19, Factor::Text, 0.1},
      {22, Factor::Number, 10},   {23, Factor::Number, 5},    {33, Factor::Text, 0.1},
      {35, Factor::Text, 0.1},
      {36, Factor::Text, 0.1},    {38, Factor::Number, 25},   {39, Factor::Number, 1},
      {41, Factor::Text, 0.1},    {46, Factor::Text, 0.1},    {47, Factor::Text, 0.1},
      {48, Factor::Age, 1, 8},    {49, Factor::Driving, -1},  {51, Factor::Text, 0.1},
      {57, Factor::Text, 0.1},    {58, Factor::Text, 0.1},    {59, Factor::Text, 0.1},
      {60, Factor::Text, 0.1},    {61, Factor::Text, 0.1},    {62, Factor::Text, 0.1},
  };
  return counted;
}

const std::vector<Counted>& EndorsementFactors() {
  static const std::vector<Counted> counted = {
      {1, Factor::Text, 0.1},     {2, Factor::Text, 0.1},     {3, Factor::Text, 0.1},
      {5, Factor::Period, 0.1, 6}, {5, Factor::StartDay, 0.3}, {7, Factor::Number, 10},   {8, Factor::Number, 25},
      {10, Factor::Number, 0.002}, {11, Factor::Year, 2},     {12, Factor::Number, 0.05},
      {13, Factor::Text, 0.1},    {14, Factor::Number, 5},    {28, Factor::Number, 50},   {29, Factor::Age, 2, 5},    {30, Factor::Driving, -2},
      {31, Factor::Text, 0.1},    {32, Factor::Text, 0.1},    {33, Factor::Number, 1},
      {35, Factor::Number, 25},   {36, Factor::Text, 0.1},    {37, Factor::Text, 0.1},
      {39, Factor::Text, 0.1},    {40, Factor::Text, 0.1},    {41, Factor::Text, 0.1},
      {42, Factor::Text, 0.1},    {43, Factor::Text, 0.1},    {44, Factor::Text, 0.1},
      {45, Factor::Text, 0.1},    {46, Factor::Text, 0.1},    {47, Factor::Text, 0.1},
      {48, Factor::Text, 0.1},
  };
  return counted;
}

// The cover note's 44 fields; the proposal's 32 are its first 32. The PIAM class and use codes
// (10, 11) follow from the class, which counts (the proposal's save fills them in); the NCD year
// (19) counts through the NCD percentage it comes with (37; the proposal's, the percentage of its
// level).
const std::vector<Counted>& RatedFactors() {
  static const std::vector<Counted> counted = {
      {1, Factor::Text, 0.1},     {2, Factor::Text, 0.1},     {3, Factor::Text, 0.1},
      {4, Factor::Text, 0.1},     {5, Factor::Text, 0.1},     {6, Factor::Period, 0.1, 7},
      {6, Factor::StartDay, 0.3},
      {8, Factor::Number, 10},    {9, Factor::Number, 25},    {13, Factor::Number, 0.002},
      {14, Factor::Text, 0.1},
      {15, Factor::Year, 2},      {16, Factor::Number, 0.05}, {17, Factor::Text, 0.1},
      {18, Factor::Number, 5},    {30, Factor::Text, 0.1},    {31, Factor::Text, 0.1},    {32, Factor::Text, 0.1},
      {36, Factor::Age, 2, 6},    {38, Factor::Number, 50},   {39, Factor::Driving, -2},
      {40, Factor::Text, 0.1},    {41, Factor::Age, 1, 6},    {42, Factor::Driving, -1},
  };
  return counted;
}

// The tariff record's input: 0 class, 5 sum insured, 14 loading, 15 NCD, 21 tariff premium, 24
// methods, 26 to 29 the covers' sums, percentages, premiums and minimums, 31 tax, 32 stamp duty.
QuoteInput TariffInput(const std::vector<std::u16string>& f) {
  QuoteInput in;
  in.classCode = f[0];
  in.sumInsured = Num(f[5]);
  in.loading = f[14];
  in.ncdPct = Num(f[15]);
  in.typedTariff = f[21];
  in.extTyped = Bools(TypedFlags(f[24], u"-1"));
  in.extSums = Items(f[26]);
  in.extPcts = Items(f[27]);
  in.extPremiums = Items(f[28]);
  in.extMins = Items(f[29]);
  in.stPct = Num(f[31]);
  in.stamp = Num(f[32]);
  in.risk = RiskAmount(f, TariffFactors());
  if (f[25].empty()) in.extSums.clear();
  return in;
}

// The server's own minimum premium of each cover of the codes sent (0 for a code it does not know),
// for the records that send none.
std::vector<std::u16string> ServerMinimums(const PremiumRates& rates, const std::u16string& codes) {
  std::vector<std::u16string> minimums;
  for (const std::u16string& cover : Items(codes)) {
    auto minimum = rates.coverMinimums.find(cover);
    minimums.push_back(minimum == rates.coverMinimums.end() ? u"0" : Text(minimum->second));
  }
  return minimums;
}

// The endorsement record's input: 2 class, 9 sum insured, 15 loading with its flag 16, 17 NCD, 18
// tariff premium with its flag 19, 20 to 24 the covers (each at least the server's minimum premium
// of its code), 26 tax, 27 stamp duty.
QuoteInput EndorsementInput(const PremiumRates& rates, const std::vector<std::u16string>& f) {
  QuoteInput in;
  in.classCode = f[2];
  in.sumInsured = Num(f[9]);
  in.loading = f[16] == u"1" ? u"-1" : f[15];
  in.ncdPct = Num(f[17]);
  in.typedTariff = f[19] == u"1" ? u"-1" : f[18];
  in.extSums = Items(f[21]);
  in.extPcts = Items(f[22]);
  in.extPremiums = Items(f[23]);
  in.extTyped = Bools(TypedFlags(f[24], u"0"));
  in.extMins = ServerMinimums(rates, f[20]);
  in.stPct = Num(f[26]);
  in.stamp = Num(f[27]);
  in.risk = RiskAmount(f, EndorsementFactors());
  if (f[20].empty()) in.extSums.clear();
  return in;
}

// The rated record's input: 4 class, 12 sum insured, 19 NCD level, 20 basic premium with its flag
// 21, 22 to 26 the covers (each at least the server's minimum premium of its code), 28 tax, 29
// stamp duty, 37 NCD percentage. The proposal's record of 32
// fields carries no percentage: its NCD is the percentage of its level on the private-car scale.
QuoteInput RatedInput(const PremiumRates& rates, const std::vector<std::u16string>& f) {
  QuoteInput in;
  in.classCode = f[4];
  in.sumInsured = Num(f[12]);
  in.loading = u"0";
  in.ncdPct = f.size() > 37 ? Num(f[37]) : Num(NcdPercentOfLevel(f[19]));
  in.typedTariff = f[21] == u"1" ? u"-1" : f[20];
  in.extSums = Items(f[23]);
  in.extPcts = Items(f[24]);
  in.extPremiums = Items(f[25]);
  in.extTyped = Bools(TypedFlags(f[26], u"0"));
  in.extMins = ServerMinimums(rates, f[22]);
  in.stPct = Num(f[28]);
  in.stamp = Num(f[29]);
  for (double factor : rates.rmtFactors) in.rateFactor *= factor;
  in.risk = RiskAmount(f, RatedFactors());
  if (f[22].empty()) in.extSums.clear();
  return in;
}

std::u16string TariffResult(const PremiumRates& rates, const QuoteInput& in, const Quote& q,
                            const std::u16string& claims) {
  std::vector<std::u16string> r(51);
  r[0] = Text(q.tariff);
  r[1] = Text(q.tariff + q.loading);
  r[2] = Text(q.tariff);
  r[3] = Text(q.loadingPct);
  r[4] = Text(q.loading);
  r[5] = Text(q.ncd);
  r[6] = Text(q.basic);
  r[7] = Text(q.gross);
  r[8] = Text(q.gross);
  r[9] = Text(q.excess);
  r[14] = Text(q.stPct);
  r[15] = Text(q.st);
  r[16] = Text(q.stamp);
  r[17] = Text(q.total);
  r[21] = Text(0);
  r[22] = JoinText(q.extPremiums, kItem);
  r[23] = Text(q.extTotal);
  r[25] = Text(0);
  r[26] = Text(0);
  for (int i = 27; i <= 36; i += 2) r[i] = Text(i == 35 ? q.loadingPct : 0);  // the loading is "other"
  for (int i = 28; i <= 36; i += 2) r[i] = Text(i == 36 ? q.loading : 0);
  r[37] = Text(q.loadingPct);
  r[38] = claims;
  r[40] = u"SR";
  for (int i = 41; i <= 48; ++i) r[i] = Text(0);
  if (in.classCode == rates.warnedClass) {
    r[39] = u"1";
    r[49] = u"1";
    r[50] = rates.warningText;
  }
  return JoinText(r, kField);
}

std::u16string RatedResult(const PremiumRates& rates, const Quote& q) {
  std::vector<std::u16string> r(27);
  r[1] = Text(q.tariff);
  r[2] = Text(q.tariff);
  r[3] = Text(q.tariff);
  for (int i = 0; i < 10; ++i) r[4 + i] = Text(rates.rmtFactors[i]);
  r[14] = Text(q.basic);
  r[15] = JoinText(q.extPremiums, kItem);
  r[16] = Text(q.extTotal);
  r[17] = Text(q.sumInsured);
  r[18] = Text(q.gross);
  r[19] = u"RATED";
  r[20] = Text(0);
  r[21] = Text(q.stPct);
  r[22] = Text(q.st);
  r[23] = Text(0);
  r[24] = Text(q.stamp);
  r[25] = Text(q.total);
  r[26] = Text(q.excess);
  return JoinText(r, kField);
}

// The charged record of a change: what the new gross premium adds to the base record's.
Quote Charged(const Quote& now, double baseGross) {
  Quote c = now;
  c.gross = now.gross - baseGross;
  c.st = c.gross * now.stPct / 100;
  c.total = c.gross + c.st + c.stamp;
  return c;
}

bool Split(const std::u16string& input, std::size_t parameters, std::vector<std::u16string>& out) {
  out = SplitText(input, kParam);
  return out.size() == parameters;
}

bool Fields(const std::u16string& record, std::size_t count, std::vector<std::u16string>& out) {
  out = SplitText(record, kField);
  return out.size() >= count;
}

}  // namespace

const PremiumRates& FixturePremiumRates() {
  static const PremiumRates rates = [] {
    PremiumRates r;
    r.classes[u"PC"] = {500, 20, 400};
    r.classes[u"MC"] = {100, 10, 0};
    r.loadingPercentage = 10;
    r.rmtFactors[1] = 1.1;
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 99}) r.resultCodes[u"RC" + ToText(code)] = code;
    r.declinedClass = u"DX";
    r.warnedClass = u"WX";
    r.warningText = u"Vehicle is over 15 years";
    for (const auto* cls : {u"DX", u"WX"}) r.classes[cls] = r.classes[u"PC"];
    const CoverNoteData& lookups = FixtureCoverNoteData();
    for (const auto* lists : {&lookups.extendedCovers, &lookups.extendedCoversOfClass})
      for (const auto& [key, covers] : *lists)
        for (const FixtureExtendedCover& cover : covers) r.coverMinimums[cover.code] = Num(cover.minimumPremium);
    return r;
  }();
  return rates;
}

HandlerResult ComputeTariff(const PremiumRates& rates, const std::u16string& input) {
  std::vector<std::u16string> params, f;
  if (!Split(input, 2, params) || !Fields(params[0], 63, f)) return {kBadPremiumInput, u""};
  int code = CodeOf(rates, f[0]);
  if (code > 2) return {code, u""};
  QuoteInput in = TariffInput(f);
  std::u16string result = TariffResult(rates, in, Price(rates, in), f[10]);
  // A quotation's record (position 35 "Q") reads its gross premium at item 12.
  if (f[35] == u"Q") {
    std::vector<std::u16string> items = SplitText(result, kField);
    items[12] = items[7];
    result = JoinText(items, kField);
  }
  return {code, result};
}

HandlerResult ComputeTariffEndorsement(const PremiumRates& rates, const std::u16string& input) {
  std::vector<std::u16string> params, base, f;
  if (!Split(input, 4, params) || !Fields(params[0], 67, base) || !Fields(params[1], 49, f))
    return {kBadPremiumInput, u""};
  int code = CodeOf(rates, f[2]);
  if (code > 2) return {code, u""};
  Quote q = Price(rates, EndorsementInput(rates, f));
  Quote c = Charged(q, Num(base[31]));
  std::vector<std::u16string> calculated(35), charged(25);
  calculated[1] = Text(q.tariff);
  calculated[2] = Text(q.tariff + q.loading);
  calculated[3] = Text(q.tariff);
  calculated[4] = Text(q.loadingPct);
  calculated[5] = Text(q.loading);
  calculated[6] = Text(0);
  calculated[7] = Text(q.ncd);
  calculated[8] = Text(q.basic);
  calculated[9] = JoinText(q.extPremiums, kItem);
  calculated[10] = Text(q.extTotal);
  calculated[11] = Text(q.sumInsured);
  calculated[12] = Text(q.gross);
  calculated[13] = Text(q.gross);
  calculated[22] = Text(q.excess);
  calculated[23] = Text(0);
  calculated[24] = u"SR";
  for (int i = 25; i <= 32; ++i) calculated[i] = Text(0);
  charged[9] = calculated[9];
  charged[10] = calculated[10];
  charged[11] = Text(q.sumInsured - Num(base[10]));
  charged[12] = Text(c.gross);
  charged[13] = Text(c.gross);
  charged[17] = Text(c.stPct);
  charged[18] = Text(c.st);
  charged[19] = Text(0);
  charged[20] = Text(c.stamp);
  charged[21] = Text(c.total);
  charged[24] = Text(0);
  return {code, JoinText(calculated, kField) + std::u16string(kParam) + JoinText(charged, kField)};
}

HandlerResult ComputeRated(const PremiumRates& rates, const std::u16string& input) {
  std::vector<std::u16string> params, f;
  if (!Split(input, 2, params) || !Fields(params[0], kProposalRatedFields, f)) return {kBadPremiumInput, u""};
  if (f.size() != kProposalRatedFields && f.size() < 44) return {kBadPremiumInput, u""};
  int code = CodeOf(rates, f[4]);
  if (code != 0 && code != 8) return {code, u""};
  return {code, RatedResult(rates, Price(rates, RatedInput(rates, f)))};
}

HandlerResult ComputeRatedEndorsement(const PremiumRates& rates, const std::u16string& input) {
  std::vector<std::u16string> params, base, f;
  // The base is the cover note's 52 fields or the amendment's 51 (no region at 51); both carry the
  // vehicle sum insured at 12 and the gross premium at 40.
  if (!Split(input, 4, params) || !Fields(params[0], 51, base) || !Fields(params[1], 44, f))
    return {kBadPremiumInput, u""};
  int code = CodeOf(rates, f[4]);
  if (code != 0 && code != 8) return {code, u""};
  Quote q = Price(rates, RatedInput(rates, f));
  Quote c = Charged(q, Num(base[40]));
  c.sumInsured = q.sumInsured - Num(base[12]);
  return {code, RatedResult(rates, q) + std::u16string(kParam) + RatedResult(rates, c)};
}

namespace {

HandlerResult Compute(const PremiumRates& rates, PremiumKind kind, const std::u16string& input) {
  switch (kind) {
    case PremiumKind::Tariff:
      return ComputeTariff(rates, input);
    case PremiumKind::TariffEndorsement:
      return ComputeTariffEndorsement(rates, input);
    case PremiumKind::Rated:
      return ComputeRated(rates, input);
    case PremiumKind::RatedEndorsement:
      return ComputeRatedEndorsement(rates, input);
  }
  return {kBadPremiumInput, u""};
}

// Each part of an answer cut to its first `fields` fields.
std::u16string Cut(const std::u16string& answer, std::size_t fields) {
  std::vector<std::u16string> parts = SplitText(answer, kParam);
  for (auto& part : parts) {
    std::vector<std::u16string> f = SplitText(part, kField);
    if (f.size() > fields) f.resize(fields);
    part = JoinText(f, kField);
  }
  return JoinText(parts, kParam);
}

}  // namespace

HandlerResult ComputeOnRequest(const PremiumRates& rates, PremiumRequests& requests, PremiumKind kind,
                               const std::u16string& input) {
  std::optional<int> status;
  bool declined = false;
  std::size_t shortReply = 0;
  {
    std::lock_guard lock(requests.mutex);
    bool tariff = kind == PremiumKind::Tariff || kind == PremiumKind::TariffEndorsement;
    status = tariff ? requests.tariffStatus : requests.ratedStatus;
    declined = tariff && requests.declined;
    shortReply = requests.shortReply;
  }
  if (!status && !declined && shortReply == 0) return Compute(rates, kind, input);
  // The figures of every class, each declined when asked; the status as asked.
  PremiumRates asked = rates;
  if (status) asked.resultCodes.clear();
  if (declined) {
    std::vector<std::u16string> params = SplitText(input, kParam);
    std::size_t record = kind == PremiumKind::Tariff ? 0 : 1;
    std::size_t classAt = kind == PremiumKind::Tariff ? 0 : 2;
    if (record < params.size()) {
      std::vector<std::u16string> f = SplitText(params[record], kField);
      if (classAt < f.size()) {
        asked.declinedClass = f[classAt];
        if (!asked.classes.count(f[classAt])) asked.classes[f[classAt]] = PremiumClassRate{};
      }
    }
  }
  HandlerResult answer = Compute(asked, kind, input);
  if (answer.error == kBadPremiumInput) return answer;
  if (status) {
    answer.error = *status;
    bool carries = kind == PremiumKind::Tariff || kind == PremiumKind::TariffEndorsement
                       ? *status >= 0 && *status <= 2
                       : *status == 0 || *status == 8;
    if (!carries) answer.returnValue.clear();
  }
  if (shortReply && !answer.returnValue.empty()) answer.returnValue = Cut(answer.returnValue, shortReply);
  return answer;
}

std::shared_ptr<PremiumRequests> InstallPremiumHandlers(InsurerServer& server, const PremiumRates& rates) {
  auto shared = std::make_shared<PremiumRates>(rates);
  auto requests = std::make_shared<PremiumRequests>();
  auto install = [&server, shared, requests](const char16_t* appId, PremiumKind kind) {
    server.SetHandler(appId, [shared, requests, kind](const std::u16string&, const std::u16string& in) {
      return ComputeOnRequest(*shared, *requests, kind, in);
    });
  };
  install(u"Cavrel.Premium.ComputeV10", PremiumKind::Tariff);
  install(u"Cavrel.Premium.ComputeV10Ex", PremiumKind::TariffEndorsement);
  install(u"Cavrel.Premium.Compute", PremiumKind::Rated);
  install(u"Cavrel.Premium.ComputeEX", PremiumKind::RatedEndorsement);
  install(u"Cavrel.Premium.ComputeEx", PremiumKind::RatedEndorsement);
  return requests;
}

}  // namespace pelmar::peers
