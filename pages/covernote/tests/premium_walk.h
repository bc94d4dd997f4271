#pragma once
// What the seeded random walks over the entry screens share (platform/testsupport/random_walk.h):
// the answers the insurer-server stand-in gives a premium calculation, asked of the stand-in's own
// premium operations; the last rating the screen asked for, from the stand-in's request log; the
// stand-in's own rating of that request, answered as it answers when nothing is asked of it; the
// rating input rebuilt from a record written and the check of every figure written against it;
// the rating fields a user sets on the cover-note and amendment screens; and the amounts as the
// records and the printouts carry them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/covernote/tests/issue_road.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/random_walk.h"

namespace pelmar::covernote::walk {

// How the stand-in answers a calculation: accepted; declined (the tariff's status 3, the rated
// status 1); its unknown error 99; a code no table lists; the reply lost in transit after the
// server acted; the tariff declined by its loading (-9999; a rated answer is accepted); a warning
// that still carries its figures (tariff 2, rated 8).
enum class Answer : std::uint32_t { Accepted, Declined, Unknown, Unlisted, Lost, LoadingDeclined, Warned };
inline constexpr std::uint32_t kAnswers = 7;

// A choice's answer: accepted four times in ten, each other answer once.
inline Answer AnswerOf(std::uint32_t choice) {
  const std::uint32_t n = choice % 10;
  return n < 4 ? Answer::Accepted : static_cast<Answer>(n - 3);
}

inline std::string AnswerName(std::uint32_t choice) {
  choice = static_cast<std::uint32_t>(AnswerOf(choice));
  static const char* const names[kAnswers] = {"accepted",      "declined (tariff 3, rated 1)",
                                              "unknown error (99)", "an unlisted code (42)",
                                              "lost in transit",    "declined by its loading (-9999)",
                                              "warned (tariff 2, rated 8)"};
  return names[choice % kAnswers];
}

// The premium operations of every spelling, tariff first.
inline const std::vector<std::u16string>& PremiumAppIds() {
  static const std::vector<std::u16string> ids = {u"Cavrel.Premium.ComputeV10", u"Cavrel.Premium.ComputeV10Ex",
                                                  u"Cavrel.Premium.Compute", u"Cavrel.Premium.ComputeEX",
                                                  u"Cavrel.Premium.ComputeEx"};
  return ids;
}

// Asks the answer of every premium calculation that follows, until asked again. A reply lost in
// transit is the next reply of each operation in `lost` (the ones the screen will call).
inline void Ask(peers::InsurerServer& server, peers::PremiumRequests& requests, Answer answer,
                const std::vector<std::u16string>& lost = {}) {
  {
    std::lock_guard lock(requests.mutex);
    requests.tariffStatus.reset();
    requests.ratedStatus.reset();
    requests.declined = false;
    switch (answer) {
      case Answer::Declined:
        requests.tariffStatus = 3;
        requests.ratedStatus = 1;
        break;
      case Answer::Unknown:
        requests.tariffStatus = requests.ratedStatus = 99;
        break;
      case Answer::Unlisted:
        requests.tariffStatus = requests.ratedStatus = 42;
        break;
      case Answer::LoadingDeclined:
        requests.declined = true;
        break;
      case Answer::Warned:
        requests.tariffStatus = 2;
        requests.ratedStatus = 8;
        break;
      default:
        break;
    }
  }
  if (answer == Answer::Lost)
    for (const auto& id : lost) server.BreakNextReplyOf(id);
}

// The last premium calculation the screen asked of the server, if any, among the requests from
// the `since`th of its log on.
inline std::optional<peers::RequestRecord> LastRating(const peers::InsurerServer& server, std::size_t since = 0) {
  std::optional<peers::RequestRecord> last;
  const std::vector<peers::RequestRecord> requests = server.Requests();
  for (std::size_t i = since; i < requests.size(); ++i)
    for (const auto& id : PremiumAppIds())
      if (requests[i].appId == id) last = requests[i];
  return last;
}

// The stand-in's own rating of a request, as it answers when nothing is asked of it.
inline peers::HandlerResult RateAsTheStandIn(const peers::PremiumRates& rates, const peers::RequestRecord& r) {
  if (r.appId == u"Cavrel.Premium.ComputeV10") return peers::ComputeTariff(rates, r.input);
  if (r.appId == u"Cavrel.Premium.ComputeV10Ex") return peers::ComputeTariffEndorsement(rates, r.input);
  if (r.appId == u"Cavrel.Premium.Compute") return peers::ComputeRated(rates, r.input);
  return peers::ComputeRatedEndorsement(rates, r.input);
}

inline std::vector<std::u16string> Parts(const std::u16string& text, std::u16string_view separator) {
  return SplitText(text, separator);
}
inline std::vector<std::u16string> Params(const std::u16string& text) { return SplitText(text, u"\uFFFB"); }
inline std::vector<std::u16string> Fields(const std::u16string& text) { return SplitText(text, u"\uFFFE"); }
inline std::vector<std::u16string> Items(const std::u16string& text) { return SplitText(text, u"\uFFFD"); }

// An amount as records carry it ("1,716.00", "1716", ""): empty and no number count as 0.
inline double Amount(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c == u',' || c == u' ') continue;
    if (c > 0x7F) return 0;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return 0;
  char* end = nullptr;
  double value = std::strtod(ascii.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value) ? value : 0;
}

inline bool SameAmount(const std::u16string& a, const std::u16string& b) {
  return std::fabs(Amount(a) - Amount(b)) < 0.005;
}

// Each item's amount the same, an empty list as none.
inline bool SameAmounts(const std::u16string& a, const std::u16string& b) {
  std::vector<std::u16string> x = a.empty() ? std::vector<std::u16string>{} : Items(a);
  std::vector<std::u16string> y = b.empty() ? std::vector<std::u16string>{} : Items(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!SameAmount(x[i], y[i])) return false;
  return true;
}

// "1,716.00": an amount as the printouts show it.
inline std::string Printed(double amount) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(std::fabs(amount) * 100) / 100);
  std::string digits(buffer);
  std::string whole = digits.substr(0, digits.find('.')), grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return (amount < 0 ? "-" : "") + grouped + digits.substr(digits.find('.'));
}

// The years of driving a licence date written counts on 14 December 2026 (0 for none, -1 for no date).
inline double YearsOf(const std::u16string& date) {
  if (date.empty()) return 0;
  Variant v{BStr(date)};
  if (!vb::IsDate(v)) return -1;
  return 2026 - vb::Year(vb::CDate(v));
}

// Where a record written holds the values of the rating input that the cover-note write and the
// administrator's record (the amendment's write) place apart; up to field 89, and the named
// drivers' genders and licence dates, class use and region, both records agree.
// `insuredGender`: the tariff input's gender (46) is the insured's (the amendment sends it so),
// not the first named driver's (the cover-note screen).
struct WrittenAt {
  std::size_t licence, claims, hazard, driverBirths, nationality, birth, gstNumber, town, riskLocation;
  bool insuredGender;
};
inline constexpr WrittenAt kCoverNoteWrite{90, 91, 92, 101, 111, 117, 201, 203, 204, false};
inline constexpr WrittenAt kAdministratorRecord{93, 94, 95, 104, 114, 118, 175, 177, 178, true};
// The administrator's record of a note as the cover-note screen rated it (the note as issued).
inline constexpr WrittenAt kAdministratorRecordAsIssued{93, 94, 95, 104, 114, 118, 175, 177, 178, false};

// "14-Dec-2026": the day of a date written ("14-Dec-2026 12:01:00 AM", "14/12/2026"); "" for none.
inline std::u16string DayOf(const std::u16string& text) {
  if (text.empty()) return u"";
  Variant v{BStr(text)};
  if (!vb::IsDate(v)) return u"";
  return vb::Format(Variant::Date(std::floor(vb::CDate(v))), u"dd-MMM-yyyy");
}

// How a field of the rating input is compared with the value the record written gives it.
// Day: a date whatever its spelling ("01/01/1980" as a script leaves it, "01-Jan-1980" as the
// page's event writes it); the rating keeps the spelling it was sent. Mark: a yes-or-no mark, "1"
// yes and anything else no (the amendment writes a hazard it read as
// "" as "0"). Identity: a text whatever its dashes (the cover-note screen sends an identity number
// without them, the amendment as written).
enum class Kind { Text, Amount, Amounts, Day, Mark, Identity };

// One field of a rating input rebuilt from the record written: its position, what it is, how it
// compares, and whether it is a factor the user sets, so that the stand-in must rate another value
// of it differently.
struct InputField {
  std::size_t at;
  const char* what;
  Kind kind;
  std::u16string (*value)(const std::vector<std::u16string>& w, const WrittenAt& at);
  bool moves;
};

namespace rebuild {
using W = std::vector<std::u16string>;
inline std::u16string Field(const W& w, std::size_t at) { return at < w.size() ? w[at] : u""; }
inline std::u16string FirstItem(const std::u16string& list) {
  std::vector<std::u16string> items = Items(list);
  return items.empty() ? u"" : items[0];
}
inline std::u16string Whole(double n) { return ToText(static_cast<long long>(n)); }
// The effective date's day (field 28 carries its time too).
inline std::u16string Start(const W& w) { return DayOf(Field(w, 28)); }
// The years from a date of birth to the effective date; 26 when either is missing.
inline std::u16string AgeAtStart(const W& w, const std::u16string& birth) {
  const std::u16string start = Start(w);
  if (birth.empty() || start.empty() || DayOf(birth).empty()) return u"26";
  return Whole(vb::Year(vb::CDate(Variant(BStr(start)))) - vb::Year(vb::CDate(Variant(BStr(birth)))));
}
inline std::size_t Named(const W& w) {
  std::size_t n = 0;
  for (const auto& name : Items(Field(w, 61)))
    if (!name.empty()) ++n;
  return Field(w, 61).empty() ? 0 : n;
}
// The identity the rating carries: a company's registration, else the new identity number without
// its dashes, or the old one when there is none.
inline std::u16string Identity(const W& w) {
  const std::u16string nric = Field(w, 16);
  if (Field(w, 15) == u"C") return Field(w, 19);
  std::u16string upper;
  for (char16_t c : nric) upper += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (nric.empty() || nric == u"-" || upper == u"NA" || upper == u"NIL") return Field(w, 17);
  std::u16string out;
  for (char16_t c : nric)
    if (c != u'-') out += c;
  return out;
}
}  // namespace rebuild

// The tariff record ("Cavrel.Premium.ComputeV10", 63 fields) as the values written give it. Left
// as the screen sent them, none set by the user or each taken back from an answer: the agent (2,
// 44), the next NCD date (16), the fixed fields (17, 18, 20, 34, 37), the typed tariff premium's
// mark (21; its figure is compared), the covers' methods, premiums and minimums (24, 28, 29; their
// premiums are compared), the document's effective date (30), the open-cover mark (38), the
// transfer fee (40), the excess (42), the date of issue (43), the total sum insured (45), the
// vehicle's age (50) and the loading's five parts (52 to 56). The loading (14) stays "-1" when the
// screen asked for the server's; its percentage is compared.
inline const std::vector<InputField>& TariffInputFields() {
  using namespace rebuild;
  static const std::vector<InputField> fields = {
      {0, "class", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 27); }, true},
      {1, "motor cover", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 20); }, true},
      {3, "capacity", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 41); }, true},
      {4, "capacity's unit", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 42); }, true},
      {5, "sum insured", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 32); }, true},
      {6, "trailer", Kind::Text,
       [](const W& w, const WrittenAt&) {
         std::u16string t = Field(w, 26);
         return std::u16string(t.find_first_not_of(u' ') == std::u16string::npos ? u"0" : u"1");
       },
       true},
      {7, "trailer's sum insured", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 33); }, true},
      {8, "effective date", Kind::Day, [](const W& w, const WrittenAt&) { return Start(w); }, true},
      {9, "expiry date", Kind::Day, [](const W& w, const WrittenAt&) { return DayOf(Field(w, 29)); }, true},
      {10, "claims", Kind::Amount, [](const W& w, const WrittenAt& a) { return Field(w, a.claims); }, true},
      {11, "insured's age", Kind::Amount, [](const W& w, const WrittenAt& a) { return AgeAtStart(w, Field(w, a.birth)); },
       true},
      {12, "years of driving", Kind::Amount, [](const W& w, const WrittenAt& a) { return Whole(YearsOf(Field(w, a.licence))); },
       true},
      {13, "year made", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 38); }, true},
      {14, "loading percentage", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 50); }, false},
      {15, "NCD percentage", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 53); }, true},
      {19, "insured type", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 15); }, true},
      {22, "drivers", Kind::Amount,
       [](const W& w, const WrittenAt&) { return Whole(static_cast<double>(std::max<std::size_t>(Named(w), 1))); }, true},
      {23, "seats", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 45); }, true},
      {25, "extended covers", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 62); }, false},
      {26, "extended covers' sums insured", Kind::Amounts, [](const W& w, const WrittenAt&) { return Field(w, 63); },
       false},
      {27, "extended covers' percentages", Kind::Amounts, [](const W& w, const WrittenAt&) { return Field(w, 64); },
       false},
      {31, "service tax percentage", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 21); }, true},
      {32, "stamp duty", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 23); }, true},
      {33, "hazard", Kind::Mark, [](const W& w, const WrittenAt& a) { return Field(w, a.hazard); }, true},
      {35, "transaction type", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 67); }, true},
      {36, "region", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 127); }, true},
      {39, "other charges", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 130); }, true},
      {41, "class use", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 122); }, true},
      {46, "first named driver's gender", Kind::Text,
       [](const W& w, const WrittenAt& a) { return a.insuredGender ? Field(w, 85) : FirstItem(Field(w, 121)); }, true},
      {47, "identity number", Kind::Identity, [](const W& w, const WrittenAt&) { return Identity(w); }, true},
      {48, "first named driver's age", Kind::Amount,
       [](const W& w, const WrittenAt& a) {
         const std::u16string birth = FirstItem(Field(w, a.driverBirths));
         return birth.empty() ? std::u16string() : AgeAtStart(w, birth);
       },
       true},
      {49, "first named driver's years of driving", Kind::Amount,
       [](const W& w, const WrittenAt&) {
         const std::u16string date = FirstItem(Field(w, 120));
         return date.empty() ? std::u16string() : Whole(YearsOf(date));
       },
       true},
      {51, "model", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 36); }, true},
      {57, "GST number", Kind::Text, [](const W& w, const WrittenAt& a) { return Field(w, a.gstNumber); }, true},
      {58, "town", Kind::Text, [](const W& w, const WrittenAt& a) { return Field(w, a.town); }, true},
      {59, "nationality", Kind::Text, [](const W& w, const WrittenAt& a) { return Field(w, a.nationality); }, true},
      {60, "vehicle number", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 25); }, true},
      {61, "date of birth", Kind::Day, [](const W& w, const WrittenAt& a) { return Field(w, a.birth); }, true},
      {62, "risk location", Kind::Text, [](const W& w, const WrittenAt& a) { return Field(w, a.riskLocation); }, true},
  };
  return fields;
}

// The rated record ("Cavrel.Premium.Compute", 44 fields) as the values written give it. Left as the
// screen sent them: the basic premium and its mark (20, 21; taken back from an answer, its figure
// compared), the covers' premiums and typed marks (25, 26; their premiums compared), the fixed 27,
// the date of issue, the agent and the total sum insured (33 to 35), the vehicle's age (43). A
// company's gender (3) is not written.
inline const std::vector<InputField>& RatedInputFields() {
  using namespace rebuild;
  static const std::vector<InputField> fields = {
      {1, "insured type", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 15); }, true},
      {2, "state", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 7); }, true},
      {3, "gender", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 85); }, true},
      {4, "class", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 27); }, true},
      {5, "motor cover", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 20); }, true},
      {6, "effective date", Kind::Day, [](const W& w, const WrittenAt&) { return Start(w); }, true},
      {7, "expiry date", Kind::Day, [](const W& w, const WrittenAt&) { return DayOf(Field(w, 29)); }, true},
      {8, "named drivers", Kind::Amount, [](const W& w, const WrittenAt&) { return Whole(static_cast<double>(Named(w))); },
       true},
      {9, "trailer", Kind::Text,
       [](const W& w, const WrittenAt&) { return std::u16string(Field(w, 26).empty() ? u"0" : u"1"); }, true},
      {10, "PIAM class", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 72); }, false},
      {11, "PIAM use", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 73); }, false},
      {12, "sum insured", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 32); }, true},
      {13, "trailer's sum insured", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 33); }, true},
      {14, "make", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 35); }, true},
      {15, "year made", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 38); }, true},
      {16, "capacity", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 41); }, true},
      {17, "capacity's unit", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 42); }, true},
      {18, "seats", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 45); }, true},
      {19, "NCD year", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 52); }, false},
      {22, "extended covers", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 62); }, false},
      {23, "extended covers' sums insured", Kind::Amounts, [](const W& w, const WrittenAt&) { return Field(w, 63); },
       false},
      {24, "extended covers' percentages", Kind::Amounts, [](const W& w, const WrittenAt&) { return Field(w, 64); },
       false},
      {28, "service tax percentage", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 21); }, true},
      {29, "stamp duty", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 23); }, true},
      {30, "model", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 36); }, true},
      {31, "region", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 127); }, true},
      {32, "transaction type", Kind::Text, [](const W& w, const WrittenAt&) { return Field(w, 67); }, true},
      {36, "insured's age", Kind::Amount, [](const W& w, const WrittenAt& a) { return AgeAtStart(w, Field(w, a.birth)); },
       true},
      {37, "NCD percentage", Kind::Amount, [](const W& w, const WrittenAt&) { return Field(w, 53); }, true},
      {38, "claims", Kind::Amount, [](const W& w, const WrittenAt& a) { return Field(w, a.claims); }, true},
      {39, "years of driving", Kind::Amount, [](const W& w, const WrittenAt& a) { return Whole(YearsOf(Field(w, a.licence))); },
       true},
      {40, "identity number", Kind::Identity, [](const W& w, const WrittenAt&) { return Field(w, 16); }, true},
      {41, "first named driver's age", Kind::Amount,
       [](const W& w, const WrittenAt& a) { return AgeAtStart(w, FirstItem(Field(w, a.driverBirths))); }, true},
      {42, "first named driver's years of driving", Kind::Amount,
       [](const W& w, const WrittenAt&) { return Whole(YearsOf(FirstItem(Field(w, 120)))); }, true},
  };
  return fields;
}

inline bool SameField(Kind kind, const std::u16string& a, const std::u16string& b) {
  switch (kind) {
    case Kind::Text:
      return a == b;
    case Kind::Amount:
      return SameAmount(a, b);
    case Kind::Amounts:
      return SameAmounts(a, b);
    case Kind::Day:
      return DayOf(a) == DayOf(b);
    case Kind::Mark:
      return (a == u"1") == (b == u"1");
    case Kind::Identity: {
      auto bare = [](const std::u16string& t) {
        std::u16string out;
        for (char16_t c : t)
          if (c != u'-' && c != u' ') out += c;
        return out;
      };
      return bare(a) == bare(b);
    }
  }
  return false;
}

// Another value of a factor the user sets: a number ten more, a year two more, a date three days
// later, a mark ("0", "1") turned over, a text with one more letter.
inline std::u16string Moved(const InputField& field, const std::u16string& value) {
  if (field.kind == Kind::Day) {
    if (DayOf(value).empty()) return u"01-Jan-2027";
    return vb::Format(Variant::Date(vb::CDate(Variant(BStr(DayOf(value)))) + 3), u"dd-MMM-yyyy");
  }
  if (field.kind == Kind::Amount) return ToText(static_cast<long long>(std::llround(Amount(value)) + 10));
  if (value == u"0" || value == u"1") return value == u"0" ? u"1" : u"0";
  if (std::string(field.what) == "year made" && !value.empty())
    return ToText(static_cast<long long>(Amount(value)) + 2);
  return value + u"X";
}

// The stand-in's answer to a rating: its figures, or why it gives none (any decline: a status that
// carries no figures, or the tariff's loading of -9999).
struct Rating {
  std::vector<std::u16string> figures;
  std::string declined;
};
inline Rating RateWhole(const peers::PremiumRates& rates, const std::u16string& appId, const std::vector<std::u16string>& params) {
  peers::RequestRecord request;
  request.appId = appId;
  request.input = JoinText(params, u"\uFFFB");
  const peers::HandlerResult answer = RateAsTheStandIn(rates, request);
  const bool rated = appId == u"Cavrel.Premium.Compute";
  Rating out;
  out.figures = Fields(answer.returnValue);
  const bool carries = rated ? (answer.error == 0 || answer.error == 8) : (answer.error >= 0 && answer.error <= 2);
  if (!carries || out.figures.size() < (rated ? 27u : 51u))
    out.declined = "the stand-in declines it (status " + std::to_string(answer.error) + ")";
  else if (!rated && Amount(out.figures[4]) == -9999)
    out.declined = "the stand-in declines it by its loading (-9999)";
  return out;
}

// The factors the stand-in does not rate in a whole rating input (`params`, its first parameter the
// record's fields; a shorter record, as the proposal's 32 rated fields, is checked as far as it
// goes): with any one factor the user sets moved, the input rates to another total premium. A
// premium typed (the tariff premium, or the rated basic premium) is moved by no factor, and the sum
// insured counts through the class's rate per thousand, which a class the stand-in does not rate
// lacks. Says, for each factor that does not move it, what the stand-in rates alike.
inline std::vector<std::string> FactorsNotRated(const peers::PremiumRates& rates, const std::u16string& appId,
                                                const std::vector<std::u16string>& params) {
  std::vector<std::string> wrong;
  const bool rated = appId == u"Cavrel.Premium.Compute";
  const Rating whole = params.empty() ? Rating{{}, "no input"} : RateWhole(rates, appId, params);
  if (!whole.declined.empty()) return wrong;
  const std::vector<std::u16string> f = Fields(params[0]);
  const std::size_t gross = rated ? 25 : 17;
  if (f.size() <= 21 || (rated ? f[21] == u"0" : f[21] != u"-1")) return wrong;
  for (const InputField& field : rated ? RatedInputFields() : TariffInputFields()) {
    if (!field.moves || field.at >= f.size()) continue;
    if (std::string(field.what) == "sum insured") {
      auto rate = rates.classes.find(f[rated ? 4 : 0]);
      if (rate == rates.classes.end() || rate->second.ratePerThousand == 0) continue;
    }
    std::vector<std::u16string> moved = f;
    moved[field.at] = Moved(field, f[field.at]);
    std::vector<std::u16string> other = params;
    other[0] = JoinText(moved, u"\uFFFE");
    const Rating again = RateWhole(rates, appId, other);
    if (again.declined.empty() && SameAmount(again.figures[gross], whole.figures[gross]))
      wrong.push_back("the stand-in rates the " + std::string(field.what) + " \"" + ToUtf8(moved[field.at]) +
                      "\" as \"" + ToUtf8(f[field.at]) + "\": total premium " + ToUtf8(whole.figures[gross]) +
                      " for both");
  }
  return wrong;
}

// The percentage of an NCD level on the stand-in's scale of a class ("0" for no level); none for a
// class the stand-in has no scale of, or a level not on it.
inline std::optional<std::u16string> NcdPercentOf(const std::u16string& classCode, const std::u16string& level) {
  if (level.empty() || level == u"0") return u"0";
  const auto& scales = peers::FixtureCoverNoteData().ncdLevels;
  auto scale = scales.find(classCode);
  if (scale == scales.end()) return std::nullopt;
  for (const auto& [code, percent] : scale->second)
    if (code == level) return percent;
  return std::nullopt;
}

// A cover note as written (the cover-note write's 205 fields, or the administrator's record the
// amendment writes: `at`) against the rating it was written from (the last the screen asked for,
// or the one behind the note read when it asked for none since):
//   - the record does not contradict itself (the tariff premium + loading - NCD amount is the
//     premium after NCD) and no loading declines it;
//   - the NCD level written (52) names, on the stand-in's scale of the class, the NCD percentage
//     rated (and written, 53): a percentage cut to whole units fails;
//   - the whole rating input is rebuilt from the values written (TariffInputFields,
//     RatedInputFields), and each field the screen asked for is that value;
//   - the stand-in rates the rebuilt input, accepting it (a decline of any kind is no rating), and
//     every figure written is its figure: tariff premium, loading, NCD, premium after NCD, the
//     covers' premiums and their total, gross premium, service tax, stamp duty and total;
//   - the stand-in rates every factor the user sets: another value of any one of them changes the
//     total premium (a stand-in that ignored one would let a premium of the wrong value through).
// Returns what does not hold, "" when everything does.
inline std::string CheckWrittenNote(const std::vector<std::u16string>& w,
                                    const std::optional<peers::RequestRecord>& rating,
                                    const peers::PremiumRates& rates, const WrittenAt& at = kCoverNoteWrite) {
  if (w.size() < 179) return "the record written has " + std::to_string(w.size()) + " fields";
  std::vector<std::string> wrong;
  if (Amount(w[51]) < 0) wrong.push_back("written with the loading " + ToUtf8(w[51]) + " that declines it");
  if (std::fabs(Amount(w[48]) + Amount(w[51]) - Amount(w[54]) - Amount(w[55])) >= 0.005)
    wrong.push_back("tariff premium " + ToUtf8(w[48]) + " + loading " + ToUtf8(w[51]) + " - NCD " + ToUtf8(w[54]) +
                    " is not the premium after NCD " + ToUtf8(w[55]));
  if (!rating) {
    wrong.push_back("written without any rating asked for");
  } else if (rating->appId != u"Cavrel.Premium.Compute" && rating->appId != u"Cavrel.Premium.ComputeV10") {
    wrong.push_back("the last rating asked for is " + ToUtf8(rating->appId) + ", a change's");
  } else {
    const bool rated = rating->appId == u"Cavrel.Premium.Compute";
    std::vector<std::u16string> params = Params(rating->input);
    std::vector<std::u16string> f = Fields(params.empty() ? u"" : params[0]);
    if (params.size() != 2 || f.size() != (rated ? 44u : 63u)) return "the last rating asked for is no rating input";
    // The NCD level written is the level of the percentage rated, on the stand-in's scale of the
    // class (the percentage written is compared with the rating's below).
    if (std::optional<std::u16string> percent = NcdPercentOf(w[27], w[52]);
        percent && !SameAmount(*percent, f[rated ? 37 : 15]))
      wrong.push_back("NCD level " + ToUtf8(w[52]) + " (" + ToUtf8(*percent) + "%) written, NCD percentage " +
                      ToUtf8(w[53]) + " written, " + ToUtf8(f[rated ? 37 : 15]) + " rated");
    const std::vector<InputField>& fields = rated ? RatedInputFields() : TariffInputFields();
    for (const InputField& field : fields) {
      std::u16string value = field.value(w, at);
      if (!rated && field.at == 14 && f[14] == u"-1") continue;  // the server's loading, compared below
      if (rated && field.at == 3 && w[15] == u"C") continue;    // a company's gender is not written
      // A note without named drivers has no first named driver: what the screen sends for one
      // (nothing, or the age and gender of an unknown driver) is its own; the amendment's gender
      // there is the insured's, which is written.
      if (rebuild::Named(w) == 0 && std::string(field.what).starts_with("first named driver's") &&
          !(field.at == 46 && at.insuredGender))
        continue;
      if (!SameField(field.kind, value, f[field.at]))
        wrong.push_back(std::string(field.what) + " written \"" + ToUtf8(value) + "\", rated \"" + ToUtf8(f[field.at]) +
                        "\"");
      const bool sameMeaning = field.kind == Kind::Mark || field.kind == Kind::Identity || field.kind == Kind::Day;
      if (!sameMeaning || !SameField(field.kind, value, f[field.at])) f[field.at] = value;
    }
    params[0] = JoinText(f, u"\uFFFE");
    const Rating whole = RateWhole(rates, rating->appId, params);
    if (!whole.declined.empty()) {
      wrong.push_back("the values written: " + whole.declined);
    } else {
      const std::vector<std::u16string>& r = whole.figures;
      auto same = [&](const char* what, std::size_t written, std::size_t figure) {
        if (!SameAmount(w[written], r[figure]))
          wrong.push_back(std::string(what) + " written " + ToUtf8(w[written]) + ", rated " + ToUtf8(r[figure]));
      };
      const std::size_t kExtPremiums = rated ? 15 : 22;
      if (!SameAmounts(w[65], r[kExtPremiums]))
        wrong.push_back("extended covers' premiums written " + ToUtf8(w[65]) + ", rated " + ToUtf8(r[kExtPremiums]));
      if (rated) {
        same("premium after NCD", 55, 14);
        same("extended covers' total premium", 56, 16);
        same("gross premium", 58, 18);
        same("service tax", 22, 22);
        same("stamp duty", 23, 24);
        same("total premium", 24, 25);
      } else {
        same("tariff premium", 48, 0);
        same("loading percentage", 50, 3);
        same("loading", 51, 4);
        same("NCD amount", 54, 5);
        same("premium after NCD", 55, 6);
        same("extended covers' total premium", 56, 23);
        same("gross premium", 58, 7);
        same("service tax", 22, 15);
        same("stamp duty", 23, 16);
        same("total premium", 24, 17);
      }
      for (std::string& unrated : FactorsNotRated(rates, rating->appId, params)) wrong.push_back(std::move(unrated));
    }
    if (!wrong.empty()) wrong.insert(wrong.begin(), "rated by " + ToUtf8(rating->appId) + ":");
  }
  std::string all;
  for (const auto& line : wrong) all += "\n    " + line;
  return all;
}

// A field of the rating input the user sets on a tab of the cover-note and amendment screens
// ("premium": the premium tab shown): one of `values` typed (an amount with cents wherever the box
// takes them, "" where the user can empty it), or, for a list (no values), one of its options
// chosen by number; the no-event tables play a list's first `options` options.
struct RatingField {
  const char16_t* tab;
  const char16_t* id;
  std::vector<std::u16string> values;
  std::uint32_t options = 3;
};

// The rating fields both screens open to the user besides the named drivers and the extended covers
// (the sum insured, the licence and effective dates also have steps of their own): among them the
// premium tab's money a user types (the loading, the stamp duty, the other charges, the excess) and
// every level of the NCD list (the private car's scale has six).
inline const std::vector<RatingField>& RatingFields() {
  static const std::vector<RatingField> fields = {
      {u"COVCover", u"cboClassCode", {}},
      {u"COVCover", u"txtLicenseDate", {u"01/01/2000", u"20/02/2024", u"", u"15/06/2010"}},
      {u"COVCover", u"txtEffectiveDate", {u"19/12/2026", u"28/12/2026"}},
      {u"premium", u"txtVehicleSumInsured", {u"45000", u"60000.50", u"75000", u""}},
      {u"COVCover", u"cboClassUse", {}},
      {u"COVCover", u"cboMotorCoverCode", {}},
      {u"COVCover", u"txtExpiryDate", {u"13/12/2027", u"27/12/2027", u"30/06/2027"}},
      {u"COVCover", u"txtDOB", {u"01/01/1980", u"15/05/1995", u"20/02/2003", u""}},
      {u"COVCover", u"cboGender", {}},
      {u"COVCover", u"txtNRIC", {u"800101-14-5555", u"950515-10-6263"}},
      {u"COVCover", u"cboNationality", {}},
      {u"COVCover", u"cboState", {}},
      {u"COVCover", u"cboTown", {}},
      {u"COVVeh", u"cboVehicleMakeCode", {}},
      {u"COVVeh", u"txtYearMade", {u"2010", u"2016", u"2020", u"2024"}},
      {u"COVVeh", u"txtCapacity", {u"999", u"1299", u"1598", u"2494"}},
      {u"COVVeh", u"cboVehicleUOMCode", {}},
      {u"COVVeh", u"txtSeatingCapacity", {u"2", u"4", u"5", u"7"}},
      {u"COVVeh", u"txtNoOfClaims", {u"0", u"1", u"3"}},
      {u"premium", u"cboRegion", {}},
      {u"COVCover", u"txtVehicleNumber", {u"WXY 1234", u"JKL 88"}},
      {u"COVCover", u"txtGSTRegNo", {u"000123456789"}},
      {u"COVCover", u"cboRiskLoc", {}},
      {u"premium", u"cboNCDYear", {}, 6},
      {u"premium", u"txtLoadPercentage", {u"10", u"12.5", u"", u"25"}},
      {u"premium", u"txtStampDuty", {u"20", u"10.50", u""}},
      {u"premium", u"txtOtherCharges", {u"15", u"40.25", u""}},
      {u"premium", u"txtExcessAmount1", {u"400", u"250.50", u""}},
  };
  return fields;
}

// What the no-event tables set besides the walks' rating fields: the premium tab's own factors a
// script or a read may fill (the service tax, the trailer's sum insured, the tariff and basic
// premiums) and the vehicle's model.
inline const std::vector<RatingField>& PremiumTabFields() {
  static const std::vector<RatingField> fields = {
      {u"premium", u"txtServiceTaxPercentage", {u"0", u"6.5", u""}},
      {u"premium", u"txtTrailerSumInsured", {u"5000", u"2500.50"}},
      {u"premium", u"txtTariffPremium", {u"1500", u"1500.75"}},
      {u"premium", u"txtBasicPremium", {u"900.40"}},
      {u"COVVeh", u"txtModel", {u"PERSONA 1.6"}},
  };
  return fields;
}

// The rows of the no-event tables: every rating field of the walks, then the premium tab's.
inline std::vector<RatingField> QuietFields() {
  std::vector<RatingField> fields = RatingFields();
  for (const RatingField& f : PremiumTabFields()) fields.push_back(f);
  return fields;
}

// A cell of a grid's row that feeds the rating input (rows "rowDrv" of the named drivers,
// "ExtendedCover" of the extended covers), for the no-event tables.
struct RatingCell {
  const char16_t* tab;
  const char16_t* rows;
  const char16_t* id;
  std::vector<std::u16string> values;
};
inline const std::vector<RatingCell>& RatingCells() {
  static const std::vector<RatingCell> cells = {
      {u"COVVeh", u"rowDrv", u"txtDOB", {u"10/10/1999", u"01/01/1960"}},
      {u"COVVeh", u"rowDrv", u"txtLicenceDate", {u"", u"01/01/2000", u"20/02/2024"}},
      {u"COVVeh", u"rowDrv", u"txtGender", {u"F"}},
      {u"premium", u"ExtendedCover", u"txtSumInsured", {u"1000", u"4000.50", u""}},
  };
  return cells;
}

// "COVVeh txtSeatingCapacity, choice 7": a rating field's step as the report names it.
inline std::string DescribeRatingField(std::uint32_t choice) {
  const RatingField& f = RatingFields()[choice % RatingFields().size()];
  const std::uint32_t value = choice / static_cast<std::uint32_t>(RatingFields().size());
  std::string text = ToUtf8(f.tab) + " " + ToUtf8(f.id) + ", ";
  if (f.values.empty()) return text + "option " + std::to_string(value);
  const std::u16string& v = f.values[value % f.values.size()];
  return text + (v.empty() ? std::string("(emptied)") : ToUtf8(v));
}

// What the walkers type: licence dates (none among them), the extended covers' sums insured, and a
// named driver's cell with what goes into it.
inline const std::u16string kLicenceDates[] = {u"", u"01/01/2000", u"15/06/2010", u"01/03/2019", u"20/02/2024"};
inline const std::u16string kExtSums[] = {u"1000", u"5000.50", u"12000", u""};
inline const std::pair<std::u16string, std::u16string> kDriverCells[] = {
    {u"txtDOB", u"10/10/1999"}, {u"txtDOB", u"01/01/1985"}, {u"txtDOB", u""}, {u"txtGender", u"F"}, {u"txtGender", u"M"}};

// What a user's hand does on an entry screen in the headless front end: tabs chosen, fields typed
// through the page's own events where the user can type, rows of the grids added and removed.
class Hand {
 public:
  Hand(frontend::FrontEnd& fe, road::BoxAnswers& answers, road::IssueRoad& road)
      : fe_(fe), answers_(answers), road_(road) {}

  // "premium": the premium tab the screen shows.
  bool OnTab(const std::u16string& tab) {
    const std::u16string wanted = tab == u"premium" ? road_.PremiumTab() : tab;
    if (fe_.FocusedTab() != wanted) fe_.ChooseTab(wanted);
    fe_.Settle();
    return fe_.FocusedTab() == wanted && fe_.TabDocument();
  }
  // A field of the tab shown the user can type into or press; null when the user cannot.
  dom::ElementPtr Open(std::u16string_view id) {
    auto doc = fe_.TabDocument();
    dom::ElementPtr e = doc ? doc->GetElementById(id) : nullptr;
    return Usable(e) ? e : nullptr;
  }
  static bool Usable(const dom::ElementPtr& e) { return e && e->Shown() && !e->Disabled() && !e->ReadOnly(); }
  void Type(const std::u16string& tab, std::u16string_view id, std::u16string_view text) {
    if (!OnTab(tab)) return;
    if (auto e = Open(id)) dom::user::Enter(e, text);
    fe_.Settle();
  }
  // A list's option chosen by the text it shows.
  void ChooseText(const std::u16string& tab, std::u16string_view id, std::u16string_view text) {
    if (!OnTab(tab)) return;
    if (auto list = Open(id))
      for (const auto& option : list->Options())
        if (EqualsNoCase(option->Text(), text)) {
          dom::user::Choose(list, option->Value());
          break;
        }
    fe_.Settle();
  }
  // A rating field set through the page's events where the user can type (`quietly`: its value put
  // in with no event, as a script or a read does, in any field the page shows, locked or not; only
  // the write's own check can notice it).
  void SetRatingField(std::uint32_t choice, bool quietly) {
    const std::uint32_t n = static_cast<std::uint32_t>(RatingFields().size());
    SetField(RatingFields()[choice % n], choice / n, quietly);
  }
  // The `value`th of a field's values (of a list: of its options).
  void SetField(const RatingField& f, std::uint32_t value, bool quietly) {
    if (!OnTab(f.tab)) return;
    // A script reaches a field the page shows whether or not the user may type into it.
    auto doc = fe_.TabDocument();
    dom::ElementPtr e = quietly ? (doc ? doc->GetElementById(f.id) : nullptr) : Open(f.id);
    if (!e || (quietly && !e->Shown())) return;
    std::u16string text;
    if (f.values.empty()) {
      std::vector<std::u16string> options;
      for (const auto& o : e->Options())
        if (!o->Value().empty()) options.push_back(o->Value());
      if (options.empty()) return;
      text = options[value % options.size()];
    } else {
      text = f.values[value % f.values.size()];
    }
    if (quietly)
      e->SetValue(text);
    else if (f.values.empty())
      dom::user::Choose(e, text);
    else
      dom::user::Enter(e, text);
    fe_.Settle();
  }
  // The `value`th of a cell's values put with no event into the cell of the first row that shows it.
  void SetCellQuietly(const RatingCell& c, std::uint32_t value) {
    if (!OnTab(c.tab)) return;
    for (const auto& row : Rows(c.rows))
      if (auto cell = row->All(c.id); cell && cell->Shown()) {
        cell->SetValue(c.values[value % c.values.size()]);
        fe_.Settle();
        return;
      }
  }
  // The rows of a grid on the tab shown ("rowDrv", "ExtendedCover").
  std::vector<dom::ElementPtr> Rows(std::u16string_view prefix) {
    std::vector<dom::ElementPtr> rows;
    if (auto doc = fe_.TabDocument())
      for (int n = 0; n < 40; ++n)
        if (auto r = doc->GetElementById(std::u16string(prefix) + ToText(n))) rows.push_back(r);
    return rows;
  }
  // A cell of a row typed into, where the user can.
  void TypeCell(const dom::ElementPtr& row, std::u16string_view id, std::u16string_view text) {
    if (auto cell = row->All(id); Usable(cell)) {
      dom::user::Enter(cell, text);
      fe_.Settle();
    }
  }
  // A named driver added on the tab shown and typed: name, birth, licence date, gender, relationship.
  void AddDriver(std::u16string_view name, std::u16string_view licenceDate) {
    auto add = Open(u"lnkAddNPerson");
    if (!add) return;
    const std::size_t before = Rows(u"rowDrv").size();
    dom::user::Click(add);
    fe_.Settle();
    auto rows = Rows(u"rowDrv");
    if (rows.size() <= before) return;
    TypeCell(rows.back(), u"txtDrv", name);
    TypeCell(rows.back(), u"txtDOB", u"01/01/1985");
    TypeCell(rows.back(), u"txtLicenceDate", licenceDate);
    TypeCell(rows.back(), u"txtGender", u"M");
    TypeCell(rows.back(), u"txtRelationship", u"FRIEND");
  }
  // The walkers' steps on the named drivers (the Vehicle tab) and the extended covers' sums insured
  // (the premium tab): the choice picks the row (modulo 4) and the value (the rest).
  void AddNamedDriver(std::uint32_t c) {
    static const char16_t* const names[] = {u"LIM AH SENG", u"SITI BINTI ALI", u"RAJ KUMAR"};
    if (OnTab(u"COVVeh")) AddDriver(names[c % 3], kLicenceDates[1 + c % (std::size(kLicenceDates) - 1)]);
  }
  void TypeDriverLicence(std::uint32_t c) {
    if (!OnTab(u"COVVeh")) return;
    auto rows = Rows(u"rowDrv");
    if (!rows.empty())
      TypeCell(rows[(c % 4) % rows.size()], u"txtLicenceDate", kLicenceDates[(c / 4) % std::size(kLicenceDates)]);
  }
  void RemoveNamedDriver(std::uint32_t c) {
    if (OnTab(u"COVVeh")) RemoveRow(u"rowDrv", u"txtRelationship", u"lnkDeleteNPerson", c);
  }
  void TypeDriverCell(std::uint32_t c) {
    if (!OnTab(u"COVVeh")) return;
    auto rows = Rows(u"rowDrv");
    const auto& [cell, text] = kDriverCells[(c / 4) % std::size(kDriverCells)];
    if (!rows.empty()) TypeCell(rows[(c % 4) % rows.size()], cell, text);
  }
  void TypeExtSumInsured(std::uint32_t c) {
    if (!OnTab(u"premium")) return;
    auto rows = Rows(u"ExtendedCover");
    if (!rows.empty()) TypeCell(rows[(c % 4) % rows.size()], u"txtSumInsured", kExtSums[(c / 4) % std::size(kExtSums)]);
  }
  // An extended cover added on the tab shown, the option of the list by number.
  void AddExtendedCover(std::uint32_t option) {
    auto add = Open(u"lnkExtAdd");
    if (!add) return;
    dom::user::Click(add);
    fe_.Settle();
    auto rows = Rows(u"ExtendedCover");
    if (rows.empty()) return;
    auto type = rows.back()->All(u"cboExtendedCoverType");
    if (!type || type->Disabled()) return;
    std::vector<std::u16string> codes;
    for (const auto& o : type->Options())
      if (!o->Value().empty()) codes.push_back(o->Value());
    if (!codes.empty()) dom::user::Choose(type, codes[option % codes.size()]);
    fe_.Settle();
  }
  // The row highlighted (a click on its field), then the delete link, the question answered Yes.
  void RemoveRow(std::u16string_view prefix, std::u16string_view field, std::u16string_view link,
                 std::uint32_t choice) {
    auto rows = Rows(prefix);
    if (rows.empty()) return;
    auto cell = rows[choice % rows.size()]->All(field);
    if (!cell || !cell->Shown() || cell->Disabled()) return;
    dom::user::Click(cell);
    fe_.Settle();
    if (auto remove = Open(link)) {
      answers_.When(u"remove the highlighted row", ui::IDYES);
      dom::user::Click(remove);
      fe_.Settle();
    }
  }
  // A command button pressed where it is shown and enabled; false when the user could not.
  bool Press(std::u16string_view command) {
    const frontend::CmdButton* button = fe_.CommandButton(command);
    if (!button || !button->visible || !button->enabled) return false;
    fe_.ChooseCommand(command);
    fe_.Settle();
    return true;
  }
  // The premium operation the premium tab in use calls.
  std::vector<std::u16string> PremiumCall() {
    return {road_.PremiumTab() == u"COVNPrem" ? u"Cavrel.Premium.Compute" : u"Cavrel.Premium.ComputeV10"};
  }

 private:
  frontend::FrontEnd& fe_;
  road::BoxAnswers& answers_;
  road::IssueRoad& road_;
};

// A cover row's sum insured or premium box changed as a script changes it (the grid marks nothing):
// the choice picks the row and the box.
inline void SetCoverBoxQuietly(const std::vector<dom::ElementPtr>& rows, std::uint32_t choice) {
  if (rows.empty()) return;
  if (dom::ElementPtr box = rows[choice % rows.size()]->All(choice / 4 % 2 ? u"txtPremium" : u"txtSumInsured"))
    box->SetValue(choice / 4 % 2 ? u"90" : u"4000");
}

// The stand-in's answer to a rating input when it is a rating: its items; none for a decline of
// any kind (a status that carries no figures, too few items, or a tariff loading of -9999).
inline std::optional<std::vector<std::u16string>> AcceptedRating(const peers::PremiumRates& rates,
                                                                  peers::PremiumKind kind,
                                                                  const std::u16string& input) {
  peers::PremiumRequests asked;
  const peers::HandlerResult answer = peers::ComputeOnRequest(rates, asked, kind, input);
  std::vector<std::u16string> items = SplitText(answer.returnValue, u"\uFFFE");
  const bool rated = kind == peers::PremiumKind::Rated;
  const bool carries = rated ? answer.error == 0 || answer.error == 8 : answer.error >= 0 && answer.error <= 2;
  if (!carries || items.size() < (rated ? 27u : 43u) || (!rated && Amount(items[4]) < 0)) return std::nullopt;
  return items;
}

// The rows of an entry screen's no-event table, which the screen's walker plays. From `entered` (a
// named driver added, calculated on the premium tab) each field of QuietFields() is given each of
// its values (a list: its first three options) with no event and the write pressed (`quietField`);
// the motor cover again from the list's second cover (`field` chooses it, `tab` 3 and `calculate`
// rate it; from comprehensive a cover changed may move more of the input than the cover, between two
// other covers only the cover tells); and from `withCover` each cell of RatingCells()
// (`quietCell`). `total` plays a walk and gives the total premium written ("" when nothing was),
// setting what failed. Returns the fields none of whose values moved the premium written from that
// row's own start (the start written with nothing more given), which each table holds to its list:
// a field that stops moving the premium (the page no longer takes it, the stand-in no longer rates
// it) fails there. Then each box a user can clear is emptied with no event before the sum insured is
// given cents with no event (`fieldQuietly` sets a field of RatingFields() with no event, no write).
struct NoEventActs {
  std::size_t driverAdd, field, tab, calculate, write, quietField, quietCell, fieldQuietly;
};
template <class PlayTotal>
std::string PlayNoEventRows(const pelmar::test::Walk& entered, const pelmar::test::Walk& withCover,
                            const NoEventActs& acts, PlayTotal total) {
  const std::vector<RatingField> fields = QuietFields();
  const auto& cells = RatingCells();
  const auto count = static_cast<std::uint32_t>(fields.size());
  std::uint32_t cover = 0;
  while (std::u16string(fields[cover].id) != u"cboMotorCoverCode") ++cover;
  std::string failed, unmoved;
  // The premium written from a start with nothing more given.
  auto unchanged = [&](pelmar::test::Walk steps, const std::string& what) {
    steps.push_back({acts.write, 0});
    const std::u16string written = total(steps, failed);
    EXPECT_EQ(failed, "") << what << " before any value given";
    if (written.empty()) ADD_FAILURE() << what << " before any value given was not written";
    return written;
  };
  auto row = [&](const pelmar::test::Walk& from, const std::u16string& base, std::size_t act, std::uint32_t n,
                 std::uint32_t i, std::size_t values, const std::string& what) {
    bool moved = false;
    for (std::uint32_t v = 0; v < values; ++v) {
      pelmar::test::Walk steps = from;
      steps.push_back({act, i + v * n});
      const std::u16string written = total(steps, failed);
      EXPECT_EQ(failed, "") << what << " value " << v;
      moved = moved || (!written.empty() && !base.empty() && !SameAmount(written, base));
    }
    if (!moved) unmoved += " " + what + ";";
  };
  const std::u16string plain = unchanged(entered, "the entry");
  for (std::uint32_t i = 0; i < count; ++i)
    row(entered, plain, acts.quietField, count, i, fields[i].values.empty() ? fields[i].options : fields[i].values.size(),
        ToUtf8(fields[i].tab) + " " + ToUtf8(fields[i].id));
  const pelmar::test::Walk second = {{acts.driverAdd, 0},
                                     {acts.field, cover + static_cast<std::uint32_t>(RatingFields().size())},
                                     {acts.tab, 3},
                                     {acts.calculate, 0}};
  row(second, unchanged(second, "the entry on the second cover"), acts.quietField, count, cover, 3,
      "the motor cover from the second cover");
  // Each box a user can clear emptied with no event, then the sum insured given cents with no event
  // and the write pressed: an emptied box must not keep the backstop from the other value.
  const auto rating = static_cast<std::uint32_t>(RatingFields().size());
  std::uint32_t sum = 0;
  while (std::u16string(RatingFields()[sum].id) != u"txtVehicleSumInsured") ++sum;
  std::uint32_t cents = 0;
  while (RatingFields()[sum].values[cents].find(u'.') == std::u16string::npos) ++cents;
  for (std::uint32_t i = 0; i < rating; ++i) {
    const auto& values = RatingFields()[i].values;
    const auto emptied = std::find(values.begin(), values.end(), u"");
    if (i == sum || emptied == values.end()) continue;
    pelmar::test::Walk steps = entered;
    steps.push_back({acts.fieldQuietly, i + static_cast<std::uint32_t>(emptied - values.begin()) * rating});
    steps.push_back({acts.quietField, sum + cents * count});
    total(steps, failed);
    EXPECT_EQ(failed, "") << ToUtf8(RatingFields()[i].id) << " emptied, then the sum insured";
  }
  const std::u16string covered = unchanged(withCover, "the entry with an extended cover");
  for (std::uint32_t i = 0; i < cells.size(); ++i)
    row(withCover, covered, acts.quietCell, static_cast<std::uint32_t>(cells.size()), i, cells[i].values.size(),
        ToUtf8(cells[i].rows) + " " + ToUtf8(cells[i].id));
  return unmoved;
}

}  // namespace pelmar::covernote::walk
