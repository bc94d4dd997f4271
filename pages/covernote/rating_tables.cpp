// The NCD table of the class.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::modCoverNote {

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

}  // namespace pelmar::covernote::modCoverNote
