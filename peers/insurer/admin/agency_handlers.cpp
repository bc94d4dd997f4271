#include "peers/insurer/admin/agency_handlers.h"

#include <algorithm>
#include <optional>

#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

// U+FFFB separates the input fields of every operation here.
constexpr std::u16string_view kParam = u"\uFFFB";
// The read status of a note cancelled after its issue.
constexpr std::int32_t kCancelledReadStatus = 2;

// The read fields of a cover note the listing shows.
constexpr std::size_t kIssueDateField = 2, kInsuredNameField = 3, kClassField = 27, kEffectiveDateField = 28,
                      kExpiryDateField = 29;

// Accepts only 1 to maxDigits ASCII digits, with no sign or spaces: "0012" gives 12, while "",
// "12a" and "-1" give nullopt. The callers cap maxDigits at 6, so the int32 cannot overflow.
std::optional<std::int32_t> Number(const std::u16string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Only &, < and > are encoded, which is enough for element content; quotes stay as they are.
std::u16string Escaped(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'&') out += u"&amp;";
    else if (c == u'<') out += u"&lt;";
    else if (c == u'>') out += u"&gt;";
    else out.push_back(c);
  }
  return out;
}

std::u16string Element(std::u16string_view name, std::u16string_view value) {
  return u"<" + std::u16string(name) + u">" + Escaped(value) + u"</" + std::u16string(name) + u">";
}

// A date as the listing prints it (dd-MMM-yyyy); a text that is no date as it stands.
std::u16string DateText(const std::u16string& value) {
  // An empty field stays empty. A value CDate cannot parse throws, and the text is then returned
  // as it stands instead of failing the listing.
  if (value.empty()) return value;
  try {
    return vb::Format(Variant::Date(vb::CDate(Variant(value))), u"dd-MMM-yyyy");
  } catch (const std::exception&) {
    return value;
  }
}

// Short records yield a reference to one static empty string, so a missing field prints as an
// empty element.
const std::u16string& FieldAt(const std::vector<std::u16string>& fields, std::size_t n) {
  static const std::u16string empty;
  return n < fields.size() ? fields[n] : empty;
}

}  // namespace

AgencyHandlers::AgencyHandlers(std::shared_ptr<CoverNoteStore> coverNotes, std::shared_ptr<AgentStore> agents)
    : coverNotes_(std::move(coverNotes)), agents_(std::move(agents)) {}

std::vector<std::u16string> AgencyHandlers::AppIds() {
  return {kUpdateProductionAppId, kUpdateBusinessProductionAppId, kReadUsedCoverNoteAppId, kGlPostingAppId};
}

void AgencyHandlers::QueueFailure(const std::u16string& appId, std::int32_t error) {
  std::lock_guard lock(mutex_);
  failures_[appId].push_back(error);
}

int AgencyHandlers::Postings() const {
  std::lock_guard lock(mutex_);
  return postings_;
}

std::vector<std::pair<std::u16string, std::u16string>> AgencyHandlers::ProductionUpdates() const {
  std::lock_guard lock(mutex_);
  return updates_;
}

HandlerResult AgencyHandlers::Handle(const std::u16string& appId, const std::u16string& input) {
  {
    std::lock_guard lock(mutex_);
    // Failures are consumed first in, first out, one per request; an AppID with no queue, or an
    // emptied one, goes on normally.
    if (auto queued = failures_.find(appId); queued != failures_.end() && !queued->second.empty()) {
      const std::int32_t error = queued->second.front();
      queued->second.pop_front();
      return {error, u""};
    }
  }
  if (appId == kReadUsedCoverNoteAppId) return ReadUsedCoverNote(input);
  std::lock_guard lock(mutex_);
  if (appId == kGlPostingAppId) {
    ++postings_;
    return {0, u""};
  }
  if (appId == kUpdateProductionAppId) {
    const auto in = SplitText(input, kParam);
    // Both years (fields 0 and 2) need exactly four digits: Number rejects a fifth digit and the
    // size test rejects "026". Months (1 and 3) may be "7" or "07" but not "0" or "13". The agent
    // field is not checked.
    if (in.size() != 5) return {kAgencyBadRequest, u""};
    for (std::size_t i : {0u, 2u})
      if (!Number(in[i], 4) || in[i].size() != 4) return {kAgencyBadRequest, u""};
    for (std::size_t i : {1u, 3u}) {
      const auto month = Number(in[i], 2);
      if (!month || *month < 1 || *month > 12) return {kAgencyBadRequest, u""};
    }
    // The raw input is stored whole, in arrival order.
    updates_.emplace_back(appId, input);
    return {0, u""};
  }
  if (appId == kUpdateBusinessProductionAppId) {
    updates_.emplace_back(appId, input);
    return {0, u""};
  }
  // Any AppID not matched above is answered as a bad request.
  return {kAgencyBadRequest, u""};
}

HandlerResult AgencyHandlers::ReadUsedCoverNote(const std::u16string& input) const {
  const auto in = SplitText(input, kParam);
  // Field 0 (the user) is not used; the prefix must be present, while an empty agent lists every
  // owner's numbers.
  if (in.size() != 5 || in[2].empty()) return {kAgencyBadRequest, u""};
  const auto first = Number(in[3], 6), last = Number(in[4], 6);
  // At most kUsedCoverNoteRange serials: 1 to 1000 spans 999 and passes, 1 to 1001 spans 1000 and
  // is rejected, and so is a first serial above the last.
  if (!first || !last || *first > *last || *last - *first >= kUsedCoverNoteRange) return {kAgencyBadRequest, u""};
  const std::u16string& agent = in[1];
  const std::u16string& prefix = in[2];

  std::u16string notes;
  for (std::int32_t serial = *first; serial <= *last; ++serial) {
    const std::u16string number = StockNumber(prefix, serial);
    const std::u16string owner = coverNotes_->stock.OwnerOf(number);
    // Skips numbers with no owner, with a different owner (compared case-insensitively) when an
    // agent is given, and those still unused.
    if (owner.empty() || (!agent.empty() && !EqualsNoCase(owner, agent))) continue;
    const StockMark mark = coverNotes_->stock.MarkOf(number);
    if (mark == StockMark::Unused) continue;
    std::vector<std::u16string> fields;
    std::int32_t status = 0;
    {
      // Fields and status are copied under the store's lock. A marked number with no stored note
      // keeps empty fields and status 0, so it is listed as "I" with empty details.
      std::lock_guard lock(coverNotes_->mutex);
      if (auto found = coverNotes_->data.coverNotes.find(number); found != coverNotes_->data.coverNotes.end()) {
        fields = found->second.fields;
        status = found->second.status;
      }
    }
    // A void mark or cancelled status gives only the number and "C".
    if (mark == StockMark::Void || status == kCancelledReadStatus) {
      notes += u"<CoverNote>" + Element(u"CoverNoteNumber", number) + Element(u"Status", u"C") + u"</CoverNote>";
    } else {
      notes += u"<CoverNote>" + Element(u"CoverNoteNumber", number) + Element(u"Status", u"I") +
               Element(u"IssueDate", DateText(FieldAt(fields, kIssueDateField))) +
               Element(u"InsuredName", FieldAt(fields, kInsuredNameField)) +
               Element(u"Class", FieldAt(fields, kClassField)) +
               Element(u"EffectiveDate", DateText(FieldAt(fields, kEffectiveDateField))) +
               Element(u"ExpiryDate", DateText(FieldAt(fields, kExpiryDateField))) + u"</CoverNote>";
    }
  }
  // When no number in the range qualifies, the answer is kNoUsedCoverNotes with empty text rather
  // than an empty listing.
  if (notes.empty()) return {kNoUsedCoverNotes, u""};
  std::u16string name;
  // The name stays empty without an agent store, or when the agent code is not found.
  if (agents_)
    if (auto record = agents_->Agent(agent)) name = record->name;
  return {0, u"<UsedCoverNotes>" + Element(u"AgentCode", agent) + Element(u"AgentName", name) +
                 Element(u"Date", vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy")) + notes +
                 u"</UsedCoverNotes>"};
}

// Seven rows. Active is "1" for all except the last, and RoleKey lists its roles separated by ';'.
std::vector<std::map<std::u16string, std::u16string>> AgencyReportRows() {
  auto row = [](std::u16string id, std::u16string name, std::u16string div, std::u16string opt, std::u16string roles,
                std::u16string active) {
    return std::map<std::u16string, std::u16string>{{u"ID", id},         {u"Name", name},      {u"DivID", div},
                                                   {u"OptID", opt},     {u"RoleKey", roles}, {u"Active", active}};
  };
  return {row(u"1", u"Production by Agent", u"divProAgent", u"optProAgent", u"AGENT;ADMIN", u"1"),
          row(u"2", u"Daily Collection", u"divDailyCollection", u"optDailyCollection", u"AGENT;ADMIN", u"1"),
          row(u"3", u"Renewal", u"divRenewal", u"optRenewal", u"AGENT", u"1"),
          row(u"4", u"Bar Listing", u"divBarList", u"optBarListing", u"ADMIN", u"1"),
          row(u"5", u"User List", u"divUserList", u"optUserList", u"ADMIN", u"1"),
          row(u"6", u"Used Cover Notes Listing", u"divUsedCNotes", u"optUsedCNotes", u"AGENT;ADMIN", u"1"),
          row(u"7", u"Agent Barring", u"divBarSummary", u"optAgentBarring", u"AGENT", u"0")};
}

std::shared_ptr<AgencyHandlers> InstallAgencyHandlers(InsurerServer& server, std::shared_ptr<CoverNoteStore> coverNotes,
                                                      std::shared_ptr<AgentStore> agents) {
  // Default stores: a new cover-note store holding only the fixture stock, and an agent store from
  // the fixture agents and login users.
  if (!coverNotes) {
    coverNotes = std::make_shared<CoverNoteStore>();
    AddFixtureStock(coverNotes->stock);
  }
  if (!agents) agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
  auto handlers = std::make_shared<AgencyHandlers>(std::move(coverNotes), std::move(agents));
  // Each lambda captures its own AppID and ignores its first argument; all of them share one
  // handlers object, which is returned so a test can queue failures and read the counters.
  for (const std::u16string& appId : AgencyHandlers::AppIds())
    server.SetHandler(appId, [handlers, appId](const std::u16string&, const std::u16string& input) {
      return handlers->Handle(appId, input);
    });
  return handlers;
}

}  // namespace pelmar::peers
