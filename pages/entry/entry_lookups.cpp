// Single-value reads from the server, the insurer list, the first trailer class, and the dates of
// an entry's rating.
#include "client/uiutility/validation.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;
using toolkit::modStdUI::CallClientProxy;

namespace {

// Field n of the answer's part before its first U+FFFB; a missing field raises 9.
BStr FieldOfFirstPart(const BStr& answer, std::int32_t index) {
  // A negative index raises 9 here, before the cast to size_t could turn it into a huge index.
  if (index < 0) RaiseError(9);
  // An answer without U+FFFB is searched whole, because find returns npos and substr then takes
  // everything.
  return page::FieldOf(answer.substr(0, answer.find(ParamSeparator())), static_cast<std::size_t>(index));
}

}  // namespace

BStr ReadSqlField(const BStr& sql, std::int32_t fieldIndex) {
  BStr answer;
  // A nonzero call status or an empty answer gives "" rather than an error.
  if (CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql, answer) != 0 || answer.empty()) return BStr();
  return FieldOfFirstPart(answer, fieldIndex);
}

BStr ReadAgentField6(const BStr& agentCode) {
  BStr answer;
  // Only the call status is checked here, not whether the answer is empty.
  if (CallClientProxy(u"DazoRodazaded.Maintenance.ReadAgent", agentCode, answer) != 0) return BStr();
  return FieldOfFirstPart(answer, 6);
}

BStr BrowseInsurersWithNone() {
  BStr answer;
  // The call's status is ignored. The "[NONE]" record with code "000" always comes first, even
  // when the answer is empty.
  CallClientProxy(u"DazoRodazaded.Find.Browse", u"6", answer);
  return u"000" + FieldSeparator() + u"[NONE]" + RecordSeparator() + answer;
}

BStr GetFirstParameter1040Class(EntryHost& entry) {
  // Only the first ";"-separated item of system parameter 1040 is used; when the split yields
  // nothing, error 9 is raised.
  std::vector<BStr> items = Split(toolkit::modStdUI::GetSysParameterValue(entry.Toolkit(), 1040), u";");
  if (items.empty()) RaiseError(9);
  return items[0];
}

BStr GetJanFirstYearsAgo(std::int32_t years) {
  // The year comes from the server's date, not the local clock.
  int year = vb::Year(vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()))) - years;
  return page::FormatDate(Variant::Date(vb::DateSerial(year, 1, 1)));
}

void SaveScopeOfCover(toolkit::ToolkitState& toolkit, const BStr& motorCoverCode, std::int32_t& scope,
                      BStrView title) {
  // The key is read once and cached in the toolkit state; later calls reuse it.
  if (toolkit.UseLocalTable.empty()) toolkit::modStdUI::GetKeyUseLocalTable(toolkit.UseLocalTable);
  std::int32_t answered = 0;
  if (toolkit.UseLocalTable == u"1") {
    uiutility::MotorUIValidCoverConstants value{};
    // A failed local lookup is thrown with "SaveCoverTab" as its source instead of being reported
    // in a box.
    HRESULT hr = toolkit::modStdUI::SharedValidation(toolkit).GetScopeOfCover(motorCoverCode, value);
    if (Failed(hr)) ThrowHr(hr, u"Validation.GetScopeOfCover failed", u"SaveCoverTab");
    answered = static_cast<std::int32_t>(value);
  } else {
    BStr answer;
    // On the server path, the call's return value is taken as the scope and the answer text is not
    // used.
    answered = CallClientProxy(u"Cavrel.Find.GetScopeOfCover", motorCoverCode, answer);
  }
  // For example, a result of 5 shows the message below and leaves scope unchanged.
  if (answered == 0 || answered == 1) {
    scope = answered;
    return;
  }
  ui::MessageBox(ui::GetActiveWindow(),
                 u"The scope of cover could not be read (error " + ToText(answered) + u"). The previous scope is kept.",
                 title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace pelmar::covernote::modCoverNote

namespace pelmar::covernote::premium_calc {

BStr GetRatingStartDate(modCoverNote::EntryHost& entry) {
  BStr type = entry.TransactionType();
  if (type == u"E")
    return page::FormatDate(Variant::Date(vb::DateAdd(u"d", 1, vb::CDate(Variant(entry.BaseExpiryDate())))));
  // The effective date is passed through FormatDate, so it comes back in the display format.
  if (type == u"D" || type == u"T") return page::FormatDate(Variant(entry.EffectiveDate()));
  return BStr();
}

std::int32_t CountNonEmpty(const std::vector<BStr>& list) {
  std::int32_t n = 0;
  for (const auto& item : list)
    if (!item.empty()) ++n;
  return n;
}

// The text goes through currency and back, so "1,234.50" becomes "1234.5".
BStr RequiredAmount(const BStr& text) { return vb::CStr(Variant(vb::CCur(Variant(text)))); }

BStr PlainAmount(const BStr& text) { return text.empty() ? BStr() : RequiredAmount(text); }

BStr ImpliedNCDAmount(const BStr& ncdRated, const BStr& tariffPremium, const BStr& loadingAmount,
                      const BStr& premiumAfterNCD) {
  auto amount = [](const BStr& text) {
    double value = 0;
    // An amount that does not parse counts as 0 instead of raising an error.
    return vb::CCur(Variant(vb::TryParseNumber(text, value) ? value : 0.0));
  };
  double rated = 0;
  // An NCD rating that does not parse, or is 0 or below, means no NCD amount is derived.
  if (!vb::TryParseNumber(ncdRated, rated) || rated <= 0) return u"0.00";
  // For example, a tariff of 1000 plus a loading of 100, less 825 after NCD, gives "275.00".
  const Currency ncd = amount(tariffPremium) + amount(loadingAmount) - amount(premiumAfterNCD);
  return vb::FormatNumber(Variant(ncd), 2);
}

bool IsDeclinedLoading(const BStr& loadAmount) {
  double value = 0;
  // Only an exact -9999 counts as the decline marker; any other number, or text that is not a
  // number, is an ordinary loading.
  return vb::TryParseNumber(loadAmount, value) && value == -9999;
}

BStr JoinItems(const TextList& list) {
  BStr out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Separators go only between items, so an empty list gives "" and a single item has none.
    if (i) out += toolkit::modStdFunc::ItemSeparator();
    out += list[i];
  }
  return out;
}

BStr TypedPremiumFlags(const std::vector<bool>& typed) {
  BStr out;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (i) out += toolkit::modStdFunc::ItemSeparator();
    // The mapping is inverted: a typed premium writes "0", so {true, false} gives "0", U+FFFD,
    // "1".
    out += typed[i] ? u"0" : u"1";
  }
  return out;
}

}  // namespace pelmar::covernote::premium_calc
