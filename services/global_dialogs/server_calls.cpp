// The one-call members: export, cover-note number, version check, server date and time, upload
// test and the small readers of server data.
#include "client/text/delimited.h"
#include "client/uiutility/formatting.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {

namespace glbdlgs {

BStr StatusAndAnswer(std::int32_t error, const BStr& answer) {
  return ToText(error) + BStr(client::ParamSeparator) + answer;
}

bool IsCoverNoteNumberForm(const BStr& number) {
  auto formatting = std::dynamic_pointer_cast<uiutility::IFormatting>(CreateObject(uiutility::CLSID_Formatting));
  if (!formatting) RaiseError(13);
  BStr msg, title;
  std::int32_t status = -1;
  formatting->CheckIsCoverNoteNumber(number, msg, title, status);
  return status == 0 || status == 1;
}

}  // namespace glbdlgs

namespace {

using toolkit::modStdUI::CallClientProxy;

BStr FlagAndAnswer(std::int32_t error, const BStr& answer) {
  return BStr(error != 0 ? u"True" : u"False") + BStr(client::ParamSeparator) + answer;
}

BStr DateAndTime(double date) {
  return vb::Format(Variant::Date(date), u"dd-MMM-yyyy") + u" " + vb::Format(Variant::Date(date), u"hh:mm:ss AM/PM");
}

constexpr std::int32_t kInvalidArgument = 5;

}  // namespace

BStr clsGlbDlgs::ExportTransaction(BStr& m_sUserID, BStr& m_sSubmissionNo, BStr& m_sLoginID, BStr& sField) {
  try {
    const BStr sep(client::ParamSeparator);
    BStr answer;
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
  if (vb::IsNumeric(Variant(answer))) answer = ToText(vb::CLng(Variant(answer)));  // 6 when too large
  return glbdlgs::StatusAndAnswer(error, answer);
}

}  // namespace pelmar::services
