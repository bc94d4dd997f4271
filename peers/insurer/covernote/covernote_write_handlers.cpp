#include "peers/insurer/covernote/covernote_write_handlers.h"

#include <optional>

#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kParam = u"\uFFFB";
constexpr std::u16string_view kField = u"\uFFFE";

// Read field <- write field, where the read layout moves a field.
constexpr std::pair<int, int> kMoved[] = {
    {163, 162}, {164, 163}, {165, 164}, {166, 165}, {167, 166}, {168, 167}, {169, 168}, {172, 175},
    {181, 177}, {182, 178}, {183, 179}, {184, 180}, {185, 181}, {186, 182}, {187, 183}, {188, 184},
    {189, 185}, {190, 186}, {191, 187}, {192, 188}, {193, 189}, {195, 190}, {196, 192}, {197, 193}, {198, 196},
    {199, 197}, {200, 198}, {201, 199}, {202, 200}, {203, 201}, {204, 202}, {205, 203}, {206, 204}};

// The read fields the server keeps as numbers: an amount sent empty is read back as 0.
constexpr int kNumericReadFields[] = {21, 22, 23, 24, 32, 33, 34, 41, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                      57, 58, 59, 60, 71, 159, 163, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193};

// The certificate the server files a note under, by the authorised-driver code the note wrote (its
// class group): private cars "1" to "3", motorcycles "4" and "5", commercial vehicles the rest.
std::u16string CertificateCodeOf(const std::u16string& authorisedDriverCode) {
  if (authorisedDriverCode == u"1" || authorisedDriverCode == u"2" || authorisedDriverCode == u"3") return u"CI01";
  if (authorisedDriverCode == u"4" || authorisedDriverCode == u"5") return u"CI03";
  return authorisedDriverCode.empty() ? std::u16string() : std::u16string(u"CI02");
}

}  // namespace

std::vector<std::u16string> ReadFieldsOfWrite(const std::vector<std::u16string>& written) {
  std::vector<std::u16string> read(kCoverNoteReadFieldCount);
  for (std::size_t i = 0; i < 160 && i < written.size(); ++i) read[i] = written[i];
  for (auto [to, from] : kMoved)
    if (static_cast<std::size_t>(from) < written.size()) read[static_cast<std::size_t>(to)] = written[static_cast<std::size_t>(from)];
  for (int i : kNumericReadFields)
    if (read[static_cast<std::size_t>(i)].empty()) read[static_cast<std::size_t>(i)] = std::u16string(u"0");
  // The server's own flag: a note just written has not had its schedule printed.
  read[170] = u"0";
  // The certificate's clause codes: the certificate the server files the note under and the
  // authorised-driver code written (the schedule's certificate page reads both clause texts by them).
  if (written.size() > 98) {
    read[174] = written[98];
    read[173] = CertificateCodeOf(written[98]);
  }
  // A note paid online carries the gateway's payment (reference first); the gateway approved it.
  if (written.size() > 132 && written[108] == u"W" && !written[132].empty()) {
    read[133] = u"A";
    read[134] = u"APV-" + written[132].substr(0, written[132].find(u'\uFFFD'));
  }
  return read;
}

HandlerResult WriteCoverNote(CoverNoteWriteState& write, CoverNoteState& notes, CoverNoteStore& store,
                             const std::u16string& user, const std::u16string& input) {
  std::vector<std::u16string> in = SplitText(input, kParam);
  std::lock_guard lock(write.mutex);
  write.requests.push_back(in);
  if (in.size() != 7) return {kBadWriteInput, u""};
  if (!write.answers.empty()) {
    CoverNoteWriteAnswer answer = write.answers.front();
    write.answers.pop_front();
    if (answer.status != 0)
      return {answer.status, answer.reply2.empty() ? in[1] : in[1] + std::u16string(kParam) + answer.reply2};
  }
  std::vector<std::u16string> fields = SplitText(in[3], kField);
  const bool proposalRecord = fields.size() == kProposalCoverNoteFieldCount;
  if (fields.size() != kCoverNoteWriteFieldCount && !proposalRecord) return {kBadWriteInput, u""};
  std::u16string agent = fields[84].empty() ? in[4] : ToUpper(fields[84]);
  // A proposal's issue numbered by the server (kind 2, no number or "'"): the agent's next unused one.
  std::u16string number = in[1];
  if (proposalRecord && in[5] == u"2" && (number.empty() || number == u"'")) {
    std::optional<std::u16string> next = notes.store->stock.FirstUnused(agent);
    if (!next) return {kStockUsedUp, u""};
    number = *next;
  }
  if (number.empty()) return {kBadWriteInput, u""};
  if (std::int32_t refused = notes.UseNumber(agent, number)) return {refused, number};
  write.written.push_back(WrittenCoverNote{in[0], number, in[2], agent, in[5], in[6], fields});
  store.Add(number, FixturePrintedCoverNote{0, ReadFieldsOfWrite(fields)});
  (void)user;
  return {0, number};
}

std::shared_ptr<CoverNoteWriteState> InstallCoverNoteWriteHandlers(InsurerServer& server,
                                                                   std::shared_ptr<CoverNoteState> notes,
                                                                   std::shared_ptr<CoverNoteStore> store) {
  auto write = std::make_shared<CoverNoteWriteState>();
  server.SetHandler(u"UlvoGIUWR.CoverNote.Write",
                    [write, notes, store](const std::u16string& user, const std::u16string& in) {
                      return WriteCoverNote(*write, *notes, *store, user, in);
                    });
  return write;
}

}  // namespace pelmar::peers
