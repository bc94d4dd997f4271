// The one-call members: export, cover-note number, version check, server date and time, upload
// test and the small readers of server data.
#include "client/text/delimited.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {

namespace glbdlgs {

// The error number in decimal, then ParamSeparator, then the answer: error 0 with answer "x" gives
// "0", separator, "x".
BStr StatusAndAnswer(std::int32_t error, const BStr& answer) {
  return ToText(error) + BStr(client::ParamSeparator) + answer;
}

bool IsCoverNoteNumberForm(const BStr& number) {
  // The local part of the formatting check, without its server call: blanks around and commas
  // left out, a series code, "-" and digits.
  BStr work;
  for (char16_t c : number)
    if (c != u',') work.push_back(c);
  const std::size_t first = work.find_first_not_of(u' ');
  if (first == BStr::npos) return false;
  work = work.substr(first, work.find_last_not_of(u' ') - first + 1);
  const std::size_t dash = work.find(u'-');
  // The first dash needs text before it and only digits after it. " A-000100 " passes; "-12", "A-"
  // and "A-1-2" fail. Nothing before the dash is checked further.
  if (dash == 0 || dash == BStr::npos || dash + 1 == work.size()) return false;
  for (std::size_t i = dash + 1; i < work.size(); ++i)
    if (work[i] < u'0' || work[i] > u'9') return false;
  return true;
}

}  // namespace glbdlgs

namespace {

using toolkit::modStdUI::CallClientProxy;

// The flag reports failure: any non-zero error gives "True", and success gives "False".
BStr FlagAndAnswer(std::int32_t error, const BStr& answer) {
  return BStr(error != 0 ? u"True" : u"False") + BStr(client::ParamSeparator) + answer;
}

BStr DateAndTime(double date) {
  return vb::Format(Variant::Date(date), u"dd-MMM-yyyy") + u" " + vb::Format(Variant::Date(date), u"hh:mm:ss AM/PM");
}

// Error number that ReadTableBy1Key reports when it refuses an argument; no server call is made
// then.
constexpr std::int32_t kInvalidArgument = 5;

}  // namespace

BStr clsGlbDlgs::ExportTransaction(BStr& m_sUserID, BStr& m_sSubmissionNo, BStr& m_sLoginID, BStr& sField) {
  try {
    const BStr sep(client::ParamSeparator);
    BStr answer;
    // The server's order is user, submission, field, login, which differs from the parameter
    // order.
    std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.ExportTransaction",
                                         m_sUserID + sep + m_sSubmissionNo + sep + sField + sep + m_sLoginID, answer);
    return FlagAndAnswer(error, answer);
  } catch (...) {
    CaptureErr();
    RunTimeError();
    return u"";
  }
}

BStr clsGlbDlgs::GetCNoteNumber(BStr& strInput) {
  // No handler of its own: a failure reaches the script.
  BStr answer;
  std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.AutoNumber", strInput, answer);
  return FlagAndAnswer(error, answer);
}

BStr clsGlbDlgs::CheckVersion() {
  BStr version = GetVersion();
  BStr answer;
  // The local version is sent as it is, and the status and answer come back unchanged, with no
  // handler here.
  std::int32_t error = CallClientProxy(u"CavrelLoginServer.ServerLogin.CheckVersion", version, answer);
  return glbdlgs::StatusAndAnswer(error, answer);
}

BStr clsGlbDlgs::ReadSubmissionAuthorizationDetails(BStr& strSubmissionList) {
  BStr answer;
  std::int32_t error =
      CallClientProxy(u"UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails", strSubmissionList, answer);
  return glbdlgs::StatusAndAnswer(error, answer);
}

BStr clsGlbDlgs::GetSysDateTime() {
  try {
    BStr answer;
    CallClientProxy(u"DazoRodazaded.Find.FindSystemDateTime", u"", answer);  // the error number is not used
    double date = 0;
    // Only an answer that parses as a date is used. An empty or unparsable answer, or any error,
    // falls through to the local clock.
    if (!answer.empty() && vb::TryParseDate(answer, date)) return DateAndTime(date);
  } catch (...) {
  }
  // No usable answer: the local date and time.
  return DateAndTime(vb::Now());
}

bool clsGlbDlgs::CoverNoteUploaded(BStr& sCoverNote) {
  try {
    if (!glbdlgs::IsCoverNoteNumberForm(sCoverNote)) return false;
    BStr answer;
    CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                    u"SELECT Uploaded FROM MotorCNote WHERE CoverNoteNumber = '" + glbdlgs::QuoteSql(sCoverNote) + u"'",
                    answer);
    // True only when the whole answer is exactly "1"; the error number is not consulted.
    return answer == u"1";
  } catch (...) {
    return false;
  }
}

BStr clsGlbDlgs::ReadCreditCardForAgent(BStr& strAgent) {
  try {
    BStr answer;
    std::int32_t error = CallClientProxy(u"DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode", strAgent, answer);
    return glbdlgs::StatusAndAnswer(error, answer);
  } catch (...) {
    return u"";
  }
}

BStr clsGlbDlgs::ReadTableBy1Key(BStr& strTableName, BStr& strFieldName, BStr& strFieldValue) {
  try {
    // Only a table and a column by name and one number or quoted literal reach the statement.
    if (!glbdlgs::IsSqlIdentifier(strTableName) || !glbdlgs::IsSqlIdentifier(strFieldName) ||
        !glbdlgs::IsSqlValue(strFieldValue))
      return glbdlgs::StatusAndAnswer(kInvalidArgument, u"");
    BStr answer;
    std::int32_t error = CallClientProxy(
        u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
        u"SELECT * FROM " + strTableName + u" WHERE " + strFieldName + u" = " + strFieldValue, answer);
    return glbdlgs::StatusAndAnswer(error, answer);
  } catch (...) {
    return u"";
  }
}

BStr clsGlbDlgs::ReadOnlinePaymentDetails(BStr& strOnlinePaymentId) {
  try {
    BStr answer;
    std::int32_t error =
        CallClientProxy(u"UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId", strOnlinePaymentId, answer);
    return glbdlgs::StatusAndAnswer(error, answer);
  } catch (...) {
    return u"";
  }
}

BStr clsGlbDlgs::ReadSysParam(BStr& strInput) {
  BStr answer;
  std::int32_t error = CallClientProxy(u"DazoRodazaded.Find.FindSystemParameter", strInput, answer);
  // A numeric answer is normalised through a long, so "007" comes back as "7"; other answers go
  // through as they are.
  if (vb::IsNumeric(Variant(answer))) answer = ToText(vb::CLng(Variant(answer)));  // 6 when too large
  return glbdlgs::StatusAndAnswer(error, answer);
}

}  // namespace pelmar::services
