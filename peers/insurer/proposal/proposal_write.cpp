/*
 * Stores proposal saves into a shared ProposalStore and answers vehicle model details from a fixed
 * table. The write handler splits its input into key, save string, user and agent, but it takes
 * the session user from `userId` and never reads the third part. It refuses with 98 unless that
 * user belongs to the agent written for and is not of type H or M. The save must then have exactly
 * 184 slots and no extended cover with a zero or empty premium. Under the mutex of a WriteState
 * that every call of one handler shares, it picks the target key, checks the stored stamp for an
 * existing key, and stores the save in the read layout with a new stamp.
 */
#include "peers/insurer/proposal/proposal_write.h"

#include <cstdio>
#include <mutex>

#include "client/text/delimited.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

constexpr std::int32_t kRefused = 98;
constexpr std::size_t kSaveSlots = 184;
constexpr std::size_t kExtCodesSlot = 115;
constexpr std::size_t kExtPremiumsSlot = 118;

// Numbered(u'P', 101) gives "P0101". %04d pads to four digits, and a number above 9999 prints in
// full within the buffer.
std::u16string Numbered(char16_t prefix, int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", n);
  std::u16string out(1, prefix);
  for (const char* p = buffer; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// Answers true when the save names extended covers and any premium item is empty or reads as 0.
// Commas and non-ASCII characters are dropped first, so "1,200.00" reads as 1200 and "10.00" then
// "0.00" answers true. An empty premium slot beside codes also answers true, as the write test's
// "OV" case shows.
bool ZeroExtPremium(const std::vector<std::u16string>& slots) {
  if (slots[kExtCodesSlot].empty()) return false;
  for (const std::u16string& premium : SplitText(slots[kExtPremiumsSlot], client::ItemSeparator)) {
    double value = 0;
    std::string ascii;
    for (char16_t c : premium)
      if (c != u',' && c < 0x80) ascii += static_cast<char>(c);
    // A premium that sscanf cannot read as a number is not counted as zero.
    if (ascii.empty() || (std::sscanf(ascii.c_str(), "%lf", &value) == 1 && value == 0)) return true;
  }
  return false;
}

struct WriteState {
  std::mutex mutex;
  // The first new proposal is tried at P0100 and the first stamp is S0001.
  int nextNumber = 100;
  int nextStamp = 1;
};

}  // namespace

Handler ProposalWriteHandler(std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  auto state = std::make_shared<WriteState>();
  return [store, users, state](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    if (p.size() != 4) return {kRefused, u""};
    const std::u16string& key = p[0];
    const std::u16string& agent = p[3];
    SessionAgent user = users(userId);
    if (user.agentCode.empty() || user.agentCode != agent || user.agentType == u"H" || user.agentType == u"M")
      return {kRefused, u""};
    std::vector<std::u16string> slots = SplitText(p[1], client::FieldSeparator);
    if (slots.size() != kSaveSlots) return {kRefused, u""};
    if (ZeroExtPremium(slots)) return {kProposalZeroExtPremium, u""};

    // One lock spans the choice of number and the Put, so two new writes through this handler
    // cannot take the same key.
    std::lock_guard lock(state->mutex);
    std::u16string target = key;
    if (key.empty()) {
      // Skips numbers the store already holds. With P0100 held, the first new key is agent/P0101.
      do target = agent + u"/" + Numbered(u'P', state->nextNumber++);
      while (store->Find(target));
    } else {
      // rfind at position 0 tests that the key starts with the agent and "/".
      if (key.rfind(agent + u"/", 0) != 0) return {kRefused, u""};
      std::optional<FixtureDocument> held = store->Find(key);
      if (!held) return {kRefused, u""};
      // The stored slot 0 is the stamp of the last accepted write, because ReadLayoutOfSaveString
      // keeps slot 0.
      if (held->fields.empty() || held->fields[0] != slots[0]) return {kProposalModified, u""};
    }
    // Only accepted writes advance the stamp counter, because every refusal returns before this
    // line.
    slots[0] = Numbered(u'S', state->nextStamp++);
    const std::u16string stamp = slots[0];
    std::u16string saveString = JoinText(slots, client::FieldSeparator);
    store->Put(target, {0, u"", ReadLayoutOfSaveString(saveString)});
    return {0, target + std::u16string(client::ParamSeparator) + stamp + std::u16string(client::FieldSeparator)};
  };
}

void InstallProposalWriteHandler(InsurerServer& server, std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  server.SetHandler(u"Cavrel.Proposal.Write", ProposalWriteHandler(std::move(store), std::move(users)));
}

HandlerResult FindVehicleModelSpec(const std::u16string& modelCode) {
  struct Spec {
    const char16_t *code, *sumInsured, *capacity, *seats, *body;
  };
  static const Spec kSpecs[] = {{u"P01SAGA", u"35000", u"1299", u"5", u"SALOON"},
                                {u"P02WIRA", u"42000", u"1498", u"5", u"SALOON"},
                                {u"D01MYVI", u"48000", u"1495", u"5", u"HATCHBACK"}};
  for (const Spec& s : kSpecs)
    if (modelCode == s.code)
      return {0, JoinText({s.sumInsured, s.capacity, s.seats, s.body}, client::FieldSeparator)};
  // A code not in the table is still error 0, with an empty answer.
  return {0, u""};
}

void InstallVehicleModelSpecHandler(InsurerServer& server) {
  server.SetHandler(u"Cavrel.Find.FindVehicleModelSpec",
                    [](const std::u16string&, const std::u16string& in) { return FindVehicleModelSpec(in); });
}

}  // namespace pelmar::peers
