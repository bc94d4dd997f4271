#pragma once
// What the seeded random walks over the entry screens share (platform/testsupport/random_walk.h):
// the answers the insurer-server stand-in gives a premium calculation, asked of the stand-in's own
// premium operations; the last rating the screen asked for, from the stand-in's request log; the
// stand-in's own rating of that request, answered as it answers when nothing is asked of it; and
// the amounts as the records and the printouts carry them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "pages/covernote/tests/issue_road.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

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

// A cover note as written (the write's 205 fields, as the cover-note and amendment screens send
// them) against the rating it was written from (the last the screen asked for, or the one behind
// the note read when it asked for none since): the record does not contradict itself (the
// tariff premium + loading - NCD amount is the premium after NCD; no loading that declines it), that
// rating was asked for exactly the values written (sum insured, NCD percentage, the years of driving
// of the licence date and of the first named driver's, the extended covers and their sums insured),
// and the premium written is the stand-in's own rating of it (loading percentage on the tariff,
// gross premium, service tax, stamp duty and total). `licenceAt`: the field of the licence date (the cover-note write's 90, the
// administrator's record 93; both hold the named drivers' licence dates at 120). Returns what does
// not hold, "" when everything does.
inline std::string CheckWrittenNote(const std::vector<std::u16string>& w,
                                    const std::optional<peers::RequestRecord>& rating,
                                    const peers::PremiumRates& rates, std::size_t licenceAt = 90) {
  if (w.size() < 121) return "the record written has " + std::to_string(w.size()) + " fields";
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
    const std::vector<std::u16string> params = Params(rating->input);
    const std::vector<std::u16string> f = Fields(params.empty() ? u"" : params[0]);
    if (f.size() < (rated ? 44u : 63u)) return "the last rating asked for is no rating input";
    const peers::HandlerResult answer = RateAsTheStandIn(rates, *rating);
    const std::vector<std::u16string> r = Fields(answer.returnValue);
    auto same = [&](const char* what, const std::u16string& written, const std::u16string& asked) {
      if (!SameAmount(written, asked))
        wrong.push_back(std::string(what) + " written " + ToUtf8(written) + ", rated " + ToUtf8(asked));
    };
    auto sameYears = [&](const char* what, const std::u16string& date, const std::u16string& years) {
      if (YearsOf(date) != Amount(years))
        wrong.push_back(std::string(what) + " written " + ToUtf8(date) + ", rated as " + ToUtf8(years) +
                        " years of driving");
    };
    const std::vector<std::u16string> driverDates = Items(w[120]);
    same("sum insured", w[32], f[rated ? 12 : 5]);
    same("NCD percentage", w[53], f[rated ? 37 : 15]);
    sameYears("licence date", w[licenceAt], f[rated ? 39 : 12]);
    sameYears("first named driver's licence date", driverDates.empty() ? u"" : driverDates[0], f[rated ? 42 : 49]);
    if (w[62] != f[rated ? 22 : 25])
      wrong.push_back("extended covers written \"" + ToUtf8(w[62]) + "\", rated \"" + ToUtf8(f[rated ? 22 : 25]) +
                      "\"");
    if (!SameAmounts(w[63], f[rated ? 23 : 26]))
      wrong.push_back("extended covers' sums insured written " + ToUtf8(w[63]) + ", rated " +
                      ToUtf8(f[rated ? 23 : 26]));
    if (r.size() < (rated ? 27u : 51u)) {
      wrong.push_back("the stand-in gives no figures for the rating (status " + std::to_string(answer.error) + ")");
    } else {
      if (!rated) same("loading percentage", w[50], r[3]);
      same("gross premium", w[58], r[rated ? 18 : 7]);
      same("service tax", w[22], r[rated ? 22 : 15]);
      same("stamp duty", w[23], r[rated ? 24 : 16]);
      same("total premium", w[24], r[rated ? 25 : 17]);
    }
    if (!wrong.empty()) wrong.insert(wrong.begin(), "rated by " + ToUtf8(rating->appId) + ":");
  }
  std::string all;
  for (const auto& line : wrong) all += "\n    " + line;
  return all;
}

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

}  // namespace pelmar::covernote::walk
