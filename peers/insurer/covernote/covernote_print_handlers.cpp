/*
 * Builds the fixture cover notes and agent branches for printing and answers the cover-note read
 * and the branch lookup from them. Records are built from field-number maps, with shared amounts
 * merged in and some notes copied and amended into variants. The installer copies the data into a
 * cover-note store that the read handler locks on every call, so handlers sharing that store see
 * the same records; branch answers come from a separate unchanging copy.
 */
#include "peers/insurer/covernote/covernote_print_handlers.h"

#include <memory>

#include "client/text/delimited.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {
namespace {

using client::FieldSeparator;
using client::ItemSeparator;
using client::ParamSeparator;
using client::RecordSeparator;

// Status codes of both handlers: 1 for an unknown number or agent, 5 for a request of the wrong
// shape.
constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 5;

std::u16string Join(const std::vector<std::u16string>& parts, std::u16string_view separator) {
  std::u16string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// Always returns at least one part: empty text gives one empty string, and a text of two values
// ending in a separator splits into three parts, the last empty.
std::vector<std::u16string> Split(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) break;
    start = at + separator.size();
  }
  return out;
}

std::u16string Items(std::initializer_list<std::u16string> items) { return Join(items, ItemSeparator); }

}  // namespace

const CoverNotePrintData& FixtureCoverNotePrintData() {
  // Built once through a static local, which the language initialises only once even under
  // concurrent first calls; later calls return the same object.
  static const CoverNotePrintData data = [] {
    CoverNotePrintData d;
    const std::u16string crlf = u"\r\n";
    // The amounts every cover note carries.
    std::map<int, std::u16string> amounts = {
        {22, u"60.00"}, {23, u"10.00"},   {24, u"1,120.00"}, {32, u"45000"}, {33, u"0"},   {41, u"1598"},
        {49, u"0"},     {50, u"0"},       {51, u"0"},        {53, u"25"},    {54, u"312.5"}, {56, u"150"},
        {60, u"0"},     {159, u"0"},      {163, u"1,190.00"}, {196, u"6"},   {197, u"0"}};
    auto with = [&](std::map<int, std::u16string> fields) {
      // emplace leaves keys already present alone, so a note's own value wins over the shared
      // amount, as A-000201's field 33 of "12000" over the shared "0".
      for (const auto& [n, v] : amounts) fields.emplace(n, v);
      return CoverNoteFields(fields);
    };
    d.coverNotes[u"A-000200"] = {0, with({
        {2, u"14/12/2026"}, {3, u" Tan Mei Ling "}, {4, u"12, Jalan Mawar 3" + crlf + u"Taman Bunga" + crlf + u"Petaling Jaya"},
        {5, u"46000"}, {8, u""}, {9, u"03-7788 1234"}, {11, u"012-345 6789"}, {13, u"meiling@example.com"},
        {15, u"P"}, {16, u"800111-01-1123"}, {17, u"A1234567"}, {19, u""}, {20, u"CO"},
        {25, u"WXY1234"}, {26, u""}, {27, u"P01"}, {28, u"14/12/2026 10:15:00"}, {29, u"13/12/2027"},
        {31, u"Maybank Berhad"}, {37, u"Perodua Myvi"}, {38, u"2019"}, {39, u"1.5 AV"}, {40, u"lb123456"},
        {42, u"cc"}, {43, u"eng-778899"}, {44, u"chs-112233"},
        {61, Items({u" Lim Ah Seng ", u"Tan Mei Ling", u""})}, {62, Items({u"WS", u"SRCC"})}, {63, Items({u"500", u"0"})},
        {67, u"n"}, {85, u"F"}, {117, u"11/01/1980"}, {122, u"01"}, {129, u""}, {195, u"Y"}})};
    d.coverNotes[u"A-000201"] = {0, with({
        {2, u"14/12/2026"}, {3, u"Syarikat Angkut \"Jaya\" Sdn Bhd"}, {4, u"Lot 5, Kawasan Perindustrian"},
        {5, u"40000"}, {8, u"03-5511 2233"}, {11, u""}, {13, u""}, {15, u"C"}, {16, u""}, {17, u""},
        {19, u"123456-K"}, {20, u"CO"}, {25, u"BKL 4321"}, {26, u"TR 88"}, {27, u"C01"}, {28, u"15/12/2026"},
        {29, u"14/12/2027"}, {31, u""}, {37, u"Hino"}, {38, u"2021"}, {39, u"300 Series"}, {40, u"LB-9"},
        {42, u"KG"}, {43, u"H-1"}, {44, u"C-1"}, {61, u""}, {62, u""}, {63, u""}, {67, u"T"}, {85, u"C"},
        {117, u""}, {122, u"02"}, {129, u"TCH-5"}, {195, u"N"}, {33, u"12000"}})};
    // A-000200 paid online, with the fields the maintenance screen and the reprints read besides.
    {
      FixturePrintedCoverNote paid = d.coverNotes[u"A-000200"];
      const std::map<int, std::u16string> more = {
          {6, u"PETALING JAYA"}, {21, u"6"}, {45, u"5"}, {48, u"1250.00"}, {57, u"45000"}, {58, u"1,190.00"}, {68, u"VPC0000215"},
          {84, u"Agent One Sdn Bhd"}, {108, u"W"},
          {132, Items({u"PAY0215", u"1190.00", u"VISA", u"4111111111111111", u"14/12/2026"})}, {133, u"A"},
          {134, u"APV-0215"}, {156, u"0"}, {164, u"PERSONAL EFFECTS"}, {167, u"False"}, {168, u"True"},
          {169, u"False"}, {170, u"0"}, {171, u"Clause 1?Windscreen"}, {172, u""}, {173, u""}, {174, u""},
          {175, u""}, {197, u"0"}};
      // at throws if CoverNoteFields produced a vector shorter than a field number listed here,
      // rather than writing past its end.
      for (const auto& [n, v] : more) paid.fields.at(static_cast<std::size_t>(n)) = v;
      d.coverNotes[u"A-000215"] = paid;
    }
    // Status 2 answered with a record that sets only field 3, while A-000203's status 2 has no
    // fields and reads back as empty text.
    d.coverNotes[u"A-000202"] = {2, CoverNoteFields({{3, u"CANCELLED NOTE"}})};
    d.coverNotes[u"A-000203"] = {2, {}};
    d.coverNotes[u"A-000204"] = {4, {}};
    // Notes the Cover tab reads as documents: a transfer held back by an endorsement pending at the
    // host, a submitted and an uploaded new-business note. Every amount of the read record is set.
    auto readable = [&](std::map<int, std::u16string> fields) {
      // Field numbers of the read record's amounts; each one a note does not set becomes "0", the
      // ones it sets keep their values.
      for (int n : {21, 34, 46, 47, 48, 55, 57, 58, 59, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193})
        fields.emplace(n, u"0");
      return fields;
    };
    d.coverNotes[u"A-000206"] = {0, with(readable({{2, u"14/12/2026"}, {3, u"PENDING ENDORSEMENT"}, {25, u"WPD 2020"},
                                          {67, u"T"}, {68, u"VPC0000100"}, {136, u"False"}, {156, u"1"}}))};
    d.coverNotes[u"A-000207"] = {7, with(readable({{2, u"14/12/2026"}, {3, u"SUBMITTED NOTE"}, {67, u"N"}, {136, u"False"}}))};
    // The read's other refusals, one note each: not found (3), another class type (5), no
    // permission (6), details not held (8), referred risk (10), server failure (99).
    d.coverNotes[u"A-000209"] = {3, {}};
    d.coverNotes[u"A-000210"] = {5, {}};
    d.coverNotes[u"A-000211"] = {6, {}};
    d.coverNotes[u"A-000212"] = {8, {}};
    d.coverNotes[u"A-000213"] = {10, {}};
    d.coverNotes[u"A-000299"] = {99, {}};
    d.coverNotes[u"A-000208"] = {9, with(readable({{2, u"14/12/2026"}, {3, u"UPLOADED NOTE"}, {67, u"N"}, {136, u"False"}}))};
    d.branches[u"A0001"] = {u"KL", u"Kuala Lumpur", u"Level 5, Menara Sample" + crlf + u"Jalan Ampang", u"50450",
                            u"03-2100 0000", u"03-2100 0001"};
    d.branches[u"A0002"] = {u"PG", u"Penang", u"20, Lebuh Pantai", u"10300", u"", u""};
    return d;
  }();
  return data;
}

HandlerResult ReadCoverNoteForPrint(const CoverNotePrintData& data, const std::u16string& input) {
  // user U+FFFB number U+FFFB agent U+FFFB "0", or (the base document of a transfer or an
  // extension) number U+FFFB agent U+FFFB "1".
  const auto p = Split(input, ParamSeparator);
  // Four parts take the number from the second part; three parts only when the third is "1",
  // taking it from the first. So user, A-000200, A0001, "0" and A-000200, A0001, "1" both find
  // A-000200, while three parts ending "0" answer 5.
  if (p.size() != 4 && !(p.size() == 3 && p[2] == u"1")) return {kMalformed, u""};
  // Numbers match exactly, without the trimming or case folding of the other lookups.
  auto it = data.coverNotes.find(p.size() == 4 ? p[1] : p[0]);
  if (it == data.coverNotes.end()) return {kRecordNotFound, u""};
  const std::vector<std::u16string>& fields = it->second.fields;
  // The status comes from the record, so a held note can still answer 2, 4 or 99; a record with no
  // fields answers empty text rather than passing through AtWidth.
  return {it->second.status, Join(fields.empty() ? fields : AtWidth(fields, kCoverNoteReadFieldCount), FieldSeparator)};
}

std::shared_ptr<CoverNoteStore> InstallCoverNotePrintHandlers(InsurerServer& server, const CoverNotePrintData& data,
                                                              std::shared_ptr<CoverNoteStore> store) {
  // With no store given, a new one serves only these handlers; a given store has its data replaced
  // by the copy of data.
  if (!store) store = std::make_shared<CoverNoteStore>();
  {
    std::lock_guard lock(store->mutex);
    store->data = data;
  }
  server.SetHandler(u"UlvoGIUWR.CoverNote.Read", [store](const std::u16string&, const std::u16string& in) {
    // Locked per call, since other handlers holding the same store may change its records between
    // reads.
    std::lock_guard lock(store->mutex);
    return ReadCoverNoteForPrint(store->data, in);
  });
  // Branches are read from this immutable copy without the store's lock, so changes to the store's
  // data never reach the branch answers.
  auto shared = std::make_shared<const CoverNotePrintData>(data);
  server.SetHandler(u"DazoRodazaded.Maintenance.ReadBranchFromAgent",
                    [shared](const std::u16string&, const std::u16string& in) {
                      // Agent codes match exactly; the branch's six fields are joined with the
                      // field separator.
                      auto it = shared->branches.find(in);
                      return it == shared->branches.end() ? HandlerResult{kRecordNotFound, u""}
                                                          : HandlerResult{0, Join(it->second, FieldSeparator)};
                    });
  return store;
}

}  // namespace pelmar::peers
