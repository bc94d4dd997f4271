#include "peers/insurer/maintenance/maintenance_handlers.h"

#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {
constexpr char16_t kField = u'\uFFFE';
constexpr char16_t kParam = u'\uFFFB';
constexpr std::int32_t kBadInput = 5;
}  // namespace

const MaintenanceData& FixtureMaintenanceData() {
  static const MaintenanceData data{{{std::u16string(u"A0002") + kParam + u"P01", 7}}};
  return data;
}

HandlerResult CheckAgentContract(const MaintenanceData& data, const std::u16string& input) {
  const std::vector<std::u16string> in = SplitText(input, std::u16string(1, kParam));
  if (in.size() != 2) return {kBadInput, u""};
  auto it = data.contractRefusals.find(input);
  return {it == data.contractRefusals.end() ? 0 : it->second, u""};
}

HandlerResult ReadNCDRequestByRefNo(const NcdRequestStore& requests, const std::vector<IsmNcdScenario>& scenarios,
                                    const std::u16string& input) {
  const std::vector<std::u16string> in = SplitText(input, std::u16string(1, kField));
  if (in.size() != 2 || (in[1] != u"0" && in[1] != u"1")) return {kBadInput, u""};
  // The search page sends the reference with its apostrophes doubled, the details page as it is.
  std::optional<NcdRequest> request = requests.Find(in[0]);
  if (!request) request = requests.Find(vb::Replace(in[0], u"''", u"'"));
  if (!request) return {1, u""};
  std::vector<std::u16string> sent = request->fields;
  sent.resize(18);
  std::vector<std::u16string> answer;
  if (request->kind == NcdRequestKind::IsmRequest && request->answeredBy < scenarios.size())
    answer = scenarios[request->answeredBy].response;
  answer.resize(15);
  std::vector<std::u16string> r(kNcdRequestRecordFieldCount);
  r[0] = request->reference;
  r[1] = sent[1];    // agent
  r[2] = sent[17];   // cover note
  r[4] = answer[2];  // the previous insurer's code
  r[5] = request->reference;
  r[6] = sent[4];    // document type
  r[9] = sent[5];    // the previous vehicle number, whose NCD is asked for
  r[10] = sent[6];   // identity numbers
  r[11] = sent[7];
  r[15] = sent[9];   // vehicle class
  r[18] = sent[11];  // the vehicle number of the cover note
  r[19] = sent[12];  // its chassis number
  r[20] = answer[11];  // the previous policy, as ISM names it
  // ISM answers levels; the record carries each level and its percentage.
  r[27] = answer[5];
  r[28] = NcdPercentOfLevel(answer[5]);
  r[29] = answer[6];
  r[30] = answer[4];
  r[31] = answer[8];
  r[32] = NcdPercentOfLevel(answer[8]);
  r[33] = answer[9];
  r[39] = answer[11];  // the policy the NCD was earned under, with its expiry at 40
  r[40] = answer[10];
  r[41] = answer[3];
  return {0, JoinText(r, std::u16string(1, kField))};
}

HandlerResult UpdatePrintSCI(CoverNoteStore& store, const std::u16string& number) {
  std::lock_guard lock(store.mutex);
  auto it = store.data.coverNotes.find(number);
  if (it == store.data.coverNotes.end() || it->second.fields.size() < kCoverNoteReadFieldCount) return {1, u""};
  std::vector<std::u16string>& f = it->second.fields;
  f[170] = u"1";
  long long count = 0;
  for (char16_t c : f[175])
    if (c >= u'0' && c <= u'9') count = count * 10 + (c - u'0');
  f[175] = ToText(count + 1);
  return {0, u""};
}

void InstallMaintenanceHandlers(InsurerServer& server, std::shared_ptr<CoverNoteStore> store,
                                std::shared_ptr<NcdRequestStore> requests, std::vector<IsmNcdScenario> scenarios,
                                const MaintenanceData& data) {
  auto copy = std::make_shared<MaintenanceData>(data);
  auto ism = std::make_shared<std::vector<IsmNcdScenario>>(std::move(scenarios));
  server.SetHandler(u"UlvoGIUWR.CoverNote.CheckAgentContract",
                    [copy](const std::u16string&, const std::u16string& in) { return CheckAgentContract(*copy, in); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo",
                    [requests, ism](const std::u16string&, const std::u16string& in) {
                      return ReadNCDRequestByRefNo(*requests, *ism, in);
                    });
  server.SetHandler(u"UlvoGIUWR.CoverNote.UpdatePrintSCI",
                    [store](const std::u16string&, const std::u16string& in) { return UpdatePrintSCI(*store, in); });
}

}  // namespace pelmar::peers
