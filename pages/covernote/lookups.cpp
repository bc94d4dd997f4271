// The statements of single-value reads, the next cover-note number, the status questions, the
// support log and the date helpers of the cover-note pages.

#include "client/message/message.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdUI::CallClientProxy;

namespace {

constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

}  // namespace

BStr SelectJPJCodeByPIAMCode(const BStr& piamCode, bool firstOnly) {
  return BStr(firstOnly ? u"SELECT TOP 1 JPJCode" : u"SELECT JPJCode") + u" FROM Insurer WHERE PIAMCode = " +
         toolkit::SqlLiteral(piamCode);
}

BStr SelectPIAMCodeByJPJCode(const BStr& jpjCode) {
  return u"SELECT PIAMCode FROM Insurer WHERE JPJCode = " + toolkit::SqlLiteral(jpjCode);
}

BStr SelectPIAMMotorCover(const BStr& motorCoverCode) {
  return u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = " + toolkit::SqlLiteral(motorCoverCode);
}

bool GetNextCoverNoteNumber(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  BStr answer;
  // This operation reports a number given with a non-zero status.
  if (CallClientProxy(u"UlvoGIUWR.CoverNote.AutoNumber", s.UserAgentCode + ParamSeparator() + u"0", answer) == 0)
    return false;
  s.NextCoverNoteNumber = answer;
  return true;
}

BStr GetECNoteStatus(const BStr& first, const BStr& second) {
  BStr answer;
  if (CallClientProxy(u"UlvoGIUWR.CoverNote.GetECNoteStatus", first + ParamSeparator() + second, answer) != 0)
    ui::MessageBox(ui::GetActiveWindow(), kUnknownError, u"Get Cover Note", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return answer;
}

std::int32_t CheckRoadTaxCNStatus(const BStr& input) {
  BStr answer;
  return CallClientProxy(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", input, answer);
}

std::int32_t ConfirmTreatAsNew(const BStr& item) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(2010026, u"Cover Note", item, u"", u"", u"", u"", pressed);
  return pressed;
}

void WriteSupportLog(BStr& text) {
  BStr installation = toolkit::modStdUI::ReadRegistryValue(u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path");
  text = vb::DateText(vb::Now()) + u"\r\n" + text + u"\r\n";
  auto path = files::ToLocalPath(installation + u"\\PelmarSupport.txt");
  // A missing installation folder is the caller's error ("Path not found"): nothing is made.
  std::error_code missing;
  if (!std::filesystem::is_directory(path.parent_path(), missing)) RaiseError(76);
  // The file holds the last entry alone: it is replaced, so no bytes of a longer earlier entry
  // stay behind a shorter new one.
  try {
    files::WriteAnsiBinary(path, text, false);
  } catch (const ComError&) {
    RaiseError(75);
  }
}

void InitMonthNames(CoverNoteComponent& cx) {
  TextList& names = cx.Entry().MonthNames;
  names.assign(13, BStr());
  for (int m = 1; m <= 12; ++m) names[static_cast<std::size_t>(m)] = vb::kMonthAbbrev[m - 1];
}

BStr FormatCompactDate(CoverNoteComponent& cx, const BStr& text, bool useMaxDate) {
  BStr trimmed = vb::Trim(text);
  if (trimmed.size() != 8) return useMaxDate ? BStr(u"31-Dec-9999") : BStr();
  const TextList& names = cx.Entry().MonthNames;
  std::int32_t month = vb::CLng(Variant(vb::Mid(trimmed, 3, 2)));
  if (month < 0 || static_cast<std::size_t>(month) >= names.size()) RaiseError(9);
  return page::FormatDate(
      Variant(vb::Left(trimmed, 2) + u"-" + names[static_cast<std::size_t>(month)] + u"-" + vb::Mid(trimmed, 5, 4)));
}

}  // namespace pelmar::covernote::modCoverNote
