// The NCD table and the extended-cover catalogue of the class and cover, and the rating flags.
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::modCoverNote {

using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

void LoadNCDTable(CoverNoteComponent& cx, const dom::DocumentPtr& p, bool resetNCD) {
  CoverNoteEntryState& s = cx.Entry();
  BStr answer;
  // The server's error is not looked at: whatever comes back is the table.
  toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindNCD", page::Value(p, u"cboClassCode"), answer);
  s.NCDTable = Split(answer, RecordSeparator());
  if (resetNCD) s.Record.NCDAmount = s.Record.NCDPercentText = s.Record.NCDYear = u"0";
  if (!answer.empty()) {
    s.LowestNCDCode = page::FieldOf(s.NCDTable.front(), 0);
    s.HighestNCDCode = page::FieldOf(s.NCDTable.back(), 0);
  }
  s.NCDTableStale = false;
}

void LoadExtendedCoverTable(CoverNoteComponent& cx, const dom::DocumentPtr& p, bool resetSelection) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  if (r.MotorCoverCode.empty() || r.ClassCode.empty()) return;
  if (resetSelection) {
    r.TotalExtSumIns = r.TotalExtPrem = u"0";
    for (TextList* a : {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums,
                        &r.ExtMethods})
      a->assign(1, BStr());
    s.UserInExtPrms.assign(1, false);
  }
  s.ExtCoverTable.assign(1, BStr());
  BStr answer;
  toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails",
                                     page::Value(p, u"cboClassCode") + ParamSeparator() +
                                         page::Value(p, u"cboMotorCoverCode"),
                                     answer);
  s.ExtCoverTable = Split(answer, RecordSeparator());
  s.ExtCoverTableStale = false;
}

void InvalidateRating(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  s.ExtCoverTableStale = s.NCDTableStale = s.RatedPremiumRecalcNeeded = s.PremiumFactorsChanged = true;
  s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = s.RatedPremiumFactorsChanged = false;
}

}  // namespace pelmar::covernote::modCoverNote
