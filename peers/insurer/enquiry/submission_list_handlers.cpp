/*
 * Builds the two submission lists from a snapshot of the SubmissionStore. Each browse parses the
 * input into text, agent and criterion with ReadRequest, builds a match lambda for the criterion,
 * and hands it to List. List sorts by number, keeps the agent's matching submissions and renders
 * one record each. The online list also requires a payment of mode "W" and sums only those
 * payments. InstallSubmissionListHandlers wraps both browses so that an error queued for the AppID
 * is answered, without reading the store.
 */
#include "peers/insurer/enquiry/submission_list_handlers.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"

namespace pelmar::peers {

namespace {

// Arrays rather than single characters, so they can be passed as separator text to SplitText and
// JoinText.
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kRecord[] = u"\uFFFF";
// Answered for a wrong parameter count or a numeric criterion that no whole number holds.
constexpr std::int32_t kMalformed = 99;

std::u16string Unquote(std::u16string_view text) { return vb::Replace(text, u"''", u"'"); }

std::u16string Unblanked(std::u16string_view text) { return ToUpper(vb::Replace(text, u" ", u"")); }

bool Holds(std::u16string_view hay, std::u16string_view needle) {
  return ToUpper(hay).find(ToUpper(needle)) != std::u16string::npos;
}

// "dd-MMM-yyyy;dd-MMM-yyyy" as two day numbers; nothing when either is no date.
std::optional<std::pair<double, double>> DateRange(const std::u16string& text) {
  // Exactly two ';'-separated dates are required; "01-Jan-2026;31-Jan-2026" yields their two day
  // numbers.
  const std::vector<std::u16string> dates = SplitText(text, u";");
  if (dates.size() != 2 || !vb::IsDate(Variant(dates[0])) || !vb::IsDate(Variant(dates[1]))) return std::nullopt;
  return std::make_pair(vb::CDate(Variant(dates[0])), vb::CDate(Variant(dates[1])));
}

bool InRange(const Submission& s, const std::optional<std::pair<double, double>>& range) {
  // A submission whose date is not a date is never in any range.
  if (!range || !vb::IsDate(Variant(s.date))) return false;
  // Drops the time of day, so a submission dated partway through the range's last day still
  // counts.
  const double day = static_cast<double>(static_cast<long long>(vb::CDate(Variant(s.date))));
  return day >= range->first && day <= range->second;
}

bool PaidOnline(const SubmittedPayment& payment) { return payment.mode == u"W"; }

// The payments' amounts summed; an amount that is no number counts as 0.
template <class Keep>
std::u16string Paid(const Submission& s, Keep keep) {
  // Non-numeric amounts are skipped; no kept payments gives "0.00".
  double sum = 0;
  for (const SubmittedPayment& payment : s.payments)
    if (keep(payment) && vb::IsNumeric(Variant(payment.amount))) sum += vb::CDbl(Variant(payment.amount));
  return vb::Format(Variant(sum), u"0.00");
}

struct Request {
  std::u16string text, agent;
  // -1 stays when the criterion is not numeric; -1 matches no case, so such a request lists
  // nothing.
  std::int32_t code = -1;
};

std::optional<Request> ReadRequest(const std::u16string& input, const char16_t* separator) {
  const std::vector<std::u16string> in = SplitText(input, separator);
  // The first parameter is unused. The text is unquoted, while the agent is used as sent.
  if (in.size() != 4) return std::nullopt;
  Request r{Unquote(in[1]), in[2], -1};
  if (vb::IsNumeric(Variant(in[3]))) {
    // A criterion number no whole number holds is a bad request.
    const std::optional<std::int32_t> code = vb::WholeNumber(vb::Val(in[3]));
    // A numeric criterion that is not whole makes the whole request malformed rather than listing
    // nothing.
    if (!code) return std::nullopt;
    r.code = *code;
  }
  return r;
}

template <class Match, class Render>
HandlerResult List(const SubmissionStore& store, const Request& r, Match match, Render render) {
  std::vector<Submission> all = store.All();
  // The numbers are compared as text, so "S10" sorts before "S9".
  std::sort(all.begin(), all.end(), [](const Submission& a, const Submission& b) { return a.number < b.number; });
  std::vector<std::u16string> records;
  for (const Submission& s : all)
    if ((r.agent.empty() || EqualsNoCase(s.agent, r.agent)) && match(s)) records.push_back(render(s));
  return {0, JoinText(records, kRecord)};
}

std::u16string StatusOf(const Submission& s) {
  // UPLOADED wins over an authorisation number.
  if (s.uploaded) return u"UPLOADED";
  return s.authNumber.empty() ? u"SUBMITTED" : u"AUTHORISED";
}

}  // namespace

HandlerResult BrowseSubmissionList(const SubmissionStore& store, const std::u16string& input) {
  const std::optional<Request> r = ReadRequest(input, kParam);
  if (!r) return {kMalformed, u""};
  // A range is parsed only for criterion 3. The unblanked vehicle is worked out once, not for each
  // note.
  const auto range = r->code == 3 ? DateRange(r->text) : std::nullopt;
  const std::u16string vehicle = Unblanked(r->text);
  auto match = [&](const Submission& s) {
    switch (r->code) {
      case 0:
        return std::any_of(s.coverNotes.begin(), s.coverNotes.end(),
                           [&](const SubmittedCoverNote& n) { return Holds(n.number, r->text); });
      case 1:
        return std::any_of(s.coverNotes.begin(), s.coverNotes.end(),
                           [&](const SubmittedCoverNote& n) { return Unblanked(n.vehicle).find(vehicle) != std::u16string::npos; });
      case 2:
        return std::any_of(s.payments.begin(), s.payments.end(), [&](const SubmittedPayment& p) {
          // A payment without a cheque number never matches, even an empty text.
          return !p.chequeNumber.empty() && Holds(p.chequeNumber, r->text);
        });
      case 3: return InRange(s, range);
      default: return false;
    }
  };
  return List(store, *r, match, [](const Submission& s) {
    // This list sums every payment, whatever its mode.
    return JoinText(std::vector<std::u16string>{s.number, s.kind, s.date, Paid(s, [](const SubmittedPayment&) {
                                                  return true;
                                                })},
                    kField);
  });
}

HandlerResult BrowseSubmissionOnlineList(const SubmissionStore& store, const std::u16string& input) {
  // The online list splits on the field separator, not the parameter separator.
  const std::optional<Request> r = ReadRequest(input, kField);
  if (!r) return {kMalformed, u""};
  const auto range = r->code == 2 ? DateRange(r->text) : std::nullopt;
  auto match = [&](const Submission& s) {
    // Submissions with no online payment are dropped before the criterion is looked at.
    if (std::none_of(s.payments.begin(), s.payments.end(), PaidOnline)) return false;
    switch (r->code) {
      case 0: return Holds(s.agent, r->text);
      case 1: return Holds(s.number, r->text);
      case 2: return InRange(s, range);
      default: return false;
    }
  };
  return List(store, *r, match, [](const Submission& s) {
    // The two empty positions are kept so the later columns stay in place. confirmationStatus "1"
    // alone gives CONFIRMED.
    return JoinText(std::vector<std::u16string>{s.number, s.kind, s.date, s.approvalId, Paid(s, PaidOnline), u"", u"",
                                                StatusOf(s), s.confirmationStatus == u"1" ? u"CONFIRMED" : u"PENDING",
                                                s.agent},
                    kField);
  });
}

void InstallSubmissionListHandlers(InsurerServer& server, std::shared_ptr<SubmissionState> submissions) {
  // Each handler captures its own AppID, so a queued error answers only the list it was queued
  // for.
  auto answer = [submissions](std::u16string appId, HandlerResult (*browse)(const SubmissionStore&,
                                                                              const std::u16string&)) {
    return [submissions, appId, browse](const std::u16string&, const std::u16string& input) -> HandlerResult {
      // The queued error is answered with empty text and the store is not read.
      if (auto queued = submissions->TakeQueued(appId)) return {*queued, u""};
      return browse(*submissions->store, input);
    };
  };
  for (auto [appId, browse] : {std::pair{u"UlvoGIUWR.CoverNote.BrowseSubmissionList", &BrowseSubmissionList},
                               std::pair{u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", &BrowseSubmissionOnlineList}})
    server.SetHandler(appId, answer(appId, browse));
}

}  // namespace pelmar::peers
