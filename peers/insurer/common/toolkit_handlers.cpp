/*
 * Answers the page toolkit's postcode, motor-class and clock lookups and its two duplicate checks,
 * all over a ToolkitData. Parameters arrive split by U+FFFB, and replies use U+FFFF between
 * records and U+FFFE between fields. InstallToolkitHandlers copies the data once into a shared_ptr
 * that each data-using handler captures. Later changes to the caller's ToolkitData are therefore
 * not seen by the server.
 */
#include "peers/insurer/common/toolkit_handlers.h"

#include <cmath>
#include <memory>

#include "platform/automation/oledate.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kParam = u"\uFFFB";
constexpr std::u16string_view kRecord = u"\uFFFF";
constexpr std::u16string_view kField = u"\uFFFE";

// Both sides are trimmed and compared ignoring case. An empty trimmed stored number never matches,
// so a blank record cannot match a blank request.
bool SameNumber(std::u16string_view a, std::u16string_view b) {
  const std::u16string ta = vb::Trim(a), tb = vb::Trim(b);
  return !ta.empty() && EqualsNoCase(ta, tb);
}

// Both ends are inclusive. The day passed in is already floored to a whole day.
bool Covers(const FixtureCover& cover, double day) { return cover.start <= day && day <= cover.end; }

}  // namespace

// The function-local static is built on the first call and shared by every caller after that.
const ToolkitData& FixtureToolkitData() {
  static const ToolkitData data{
      {{u"50450", u"Kuala Lumpur", u"14"}, {u"10200", u"Pulau Pinang", u"07"}, {u"79000", u"Nusajaya", u"01"}},
      {{0, u"P01", u"Private Car", u"PC", u"01", u"Kereta Persendirian"},
       {0, u"P02", u"Private Car (Hire Purchase)", u"PC", u"02", u"Kereta Persendirian (Sewa Beli)"},
       {1, u"M01", u"Motorcycle", u"MC", u"01", u"Motosikal"},
       {2, u"C01", u"Goods Vehicle", u"CV", u"11", u"Kenderaan Barangan"},
       {2, u"C02", u"Prime Mover", u"CV", u"12", u"Penggerak Utama"}},
      {{u"WXY1234", MakeOleDate(2026, 1, 1), MakeOleDate(2026, 12, 31), false}},
      {{u"BCD2345", MakeOleDate(2026, 12, 1), MakeOleDate(2027, 11, 30), false},
       {u"JKL3456", MakeOleDate(2025, 3, 1), MakeOleDate(2026, 2, 28), true}},
      {{u"ENG-0001", u"CHS-0001"}}};
  return data;
}

// The first matching postcode wins, and the comparison is exact after trimming the input. An
// unknown postcode is not an error: it answers 0 with an empty reply.
HandlerResult FindPostCodeDetails(const ToolkitData& data, const std::u16string& input) {
  for (const auto& p : data.postcodes)
    if (p.postcode == vb::Trim(input)) return {0, p.town + std::u16string(kField) + p.stateCode};
  return {0, u""};
}

HandlerResult FindMotorClass(const ToolkitData& data, const std::u16string& input) {
  std::vector<std::u16string> records;
  // Only the exact texts "0", "1" and "2" pass, so " 1" or "3" are refused. The digit becomes the
  // group, and "2" gives C01 then C02 in fixture order.
  if (input == u"0" || input == u"1" || input == u"2") {
    const int group = input[0] - u'0';
    for (const auto& c : data.motorClasses)
      if (c.group == group)
        records.push_back(JoinText({c.code, c.description, c.piamClassCode, c.piamUseCode, c.malayDescription}, kField));
  } else {
    return {kMalformedToolkitInput, u""};
  }
  return {0, JoinText(records, kRecord)};
}

HandlerResult FindSystemDateTime() {
  // Both halves are formatted from the same Variant, so the date and the time come from one
  // reading of the clock.
  const Variant now = Variant::Date(vb::Now());
  return {0, vb::Format(now, u"dd-MMM-yyyy") + u" " + vb::Format(now, u"hh:mm:ss AM/PM")};
}

HandlerResult CheckDuplicateEx(const ToolkitData& data, const std::u16string& input) {
  const std::vector<std::u16string> p = SplitText(input, kParam);
  double effective = 0;
  // Exactly five parameters are needed, but only the vehicle number and the effective date are
  // used.
  if (p.size() != 5 || !vb::TryParseDate(p[1], effective)) return {kMalformedToolkitInput, u""};
  // Flooring drops the time of day. An effective date of noon on 31 Dec 2026 becomes that day and
  // is still inside WXY1234's policy.
  const double day = std::floor(effective);
  // The loops run in order of precedence: a policy (1) beats a dated cover note (2), which beats a
  // road-tax note (3). A road-tax note matches on the vehicle alone, whatever the date.
  for (const auto& policy : data.policies)
    if (SameNumber(policy.vehicleNumber, p[0]) && Covers(policy, day)) return {1, u""};
  for (const auto& note : data.coverNotes)
    if (!note.roadTaxPurposes && SameNumber(note.vehicleNumber, p[0]) && Covers(note, day)) return {2, u""};
  for (const auto& note : data.coverNotes)
    if (note.roadTaxPurposes && SameNumber(note.vehicleNumber, p[0])) return {3, u""};
  return {0, u""};
}

HandlerResult CheckOpenCoverDuplicate(const ToolkitData& data, const std::u16string& input) {
  const std::vector<std::u16string> p = SplitText(input, kParam);
  // Four parameters are required, but only the engine number (p[0]) and chassis number (p[1]) are
  // compared. Either one matching is enough.
  if (p.size() != 4) return {kMalformedToolkitInput, u""};
  for (const auto& note : data.openCoverNotes)
    if (SameNumber(note.chassisNumber, p[1]) || SameNumber(note.engineNumber, p[0])) return {1, u""};
  return {0, u""};
}

void InstallToolkitHandlers(InsurerServer& server, const ToolkitData& data) {
  auto shared = std::make_shared<const ToolkitData>(data);
  server.SetHandler(u"DazoRodazaded.Find.FindPostCodeDetails",
                    [shared](const std::u16string&, const std::u16string& in) { return FindPostCodeDetails(*shared, in); });
  server.SetHandler(u"Cavrel.Find.FindMotorClass",
                    [shared](const std::u16string&, const std::u16string& in) { return FindMotorClass(*shared, in); });
  // Needs no data, so nothing is captured.
  server.SetHandler(u"DazoRodazaded.Find.FindSystemDateTime",
                    [](const std::u16string&, const std::u16string&) { return FindSystemDateTime(); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.CheckDuplicateEx",
                    [shared](const std::u16string&, const std::u16string& in) { return CheckDuplicateEx(*shared, in); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", [shared](const std::u16string&,
                                                                             const std::u16string& in) {
    return CheckOpenCoverDuplicate(*shared, in);
  });
}

}  // namespace pelmar::peers
