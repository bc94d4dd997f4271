// frmProgress: sends the entry's ISM NCD request, blinks its progress text every second, and every
// half second advances the bar and polls for ISM's answer; the answer's status is shown and its
// outcome recorded in the entry state.
#include "pages/covernote/ncd_progress.h"

#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;
using toolkit::modStdUI::CallClientProxy;

// Boxes without a title of their own carry the component's name.
constexpr char16_t kProjectTitle[] = u"PelmarCoverNote";
constexpr std::size_t kRequestFields = 18;
constexpr std::size_t kResponseFields = 15;
// The answer fields the form reads itself (status 3, references 4 and 7, next level 5).
constexpr std::size_t kResponseFieldsRead = 8;

BStr FirstPart(const BStr& result) {
  std::vector<BStr> parts = Split(result, ParamSeparator());
  return parts.empty() ? BStr() : parts[0];
}

BStr Field(const TextList& record, std::size_t i) { return i < record.size() ? record[i] : BStr(); }

int ShowBox(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

}  // namespace

// ---- the replies ----

namespace ncdreply {

std::optional<TextList> ReadWriteReply(const BStr& result) {
  TextList record = Split(FirstPart(result), FieldSeparator());
  if (record.size() < 4 || record[3].empty()) return std::nullopt;
  if (record.size() < kRequestFields) record.resize(kRequestFields);
  return record;
}

std::optional<TextList> ReadResponse(const BStr& result) {
  TextList record = Split(FirstPart(result), FieldSeparator());
  if (record.size() < kResponseFieldsRead) return std::nullopt;
  if (record.size() < kResponseFields) record.resize(kResponseFields);
  return record;
}

void ReadStatusReply(std::int32_t error, const BStr& result, BStr& statusType, BStr& statusText) {
  statusType.clear();
  statusText.clear();
  if (error == 2) {
    statusType = u"2";
    statusText = u"NCD Status Code not found in database.";
    return;
  }
  if (error != 0) return;
  // The first record of the result: type and text.
  std::vector<BStr> records = Split(FirstPart(result), toolkit::modStdFunc::RecordSeparator());
  std::vector<BStr> fields = records.empty() ? std::vector<BStr>() : Split(records[0], FieldSeparator());
  if (fields.size() < 2) return;  // counts as a failure
  statusType = fields[0];
  statusText = fields[1];
}

bool StatusListHolds(const BStr& list, const BStr& statusCode) {
  for (const BStr& item : Split(list, toolkit::modStdFunc::ListSeparator()))
    if (item == statusCode) return true;
  return false;
}

std::int16_t StartCountdown(const BStr& timeoutSetting) {
  if (timeoutSetting.empty()) return 59;
  std::int16_t seconds = vb::CInt(Variant(timeoutSetting));
  return seconds > 1 ? static_cast<std::int16_t>(seconds - 1) : std::int16_t{1};
}

double ProgressStep(double range, std::int16_t countdown) {
  double share = range / (2.0 * countdown);
  double step = vb::Round(share, 2);
  return step > 0 ? step : share;
}

}  // namespace ncdreply

// ---- the form ----

frmProgress::frmProgress(CoverNoteComponent& cx) : Form(u"frmProgress"), cx_(cx) {
  Frame1 = &AddFrame(u"Frame1");
  Frame1->Caption = u"Send query to ISM. Please wait...";
  ProgressBar1 = &AddProgressBar(u"ProgressBar1");
  timCount = &AddTimer(u"timCount", 1000, [this] { Guarded([this] { timCount_Timer(); }); });
  timCheck = &AddTimer(u"timCheck", 500, [this] { Guarded([this] { timCheck_Timer(); }); });
}

void frmProgress::Guarded(const std::function<void()>& tick) {
  try {
    tick();
  } catch (const std::exception& e) {
    // The wait ends as a failure of the request: shown once, nothing counted as answered.
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    pollFailed_ = true;
    CoverNoteEntryState& s = cx_.Entry();
    switch (mode_) {
      case NCDRequestMode::Enquiry: s.ISMResponseHeld = false; break;
      case NCDRequestMode::Confirmation: s.IsISMConfirmed = false; break;
      case NCDRequestMode::Cancellation: s.IsISMCancelled = false; break;
    }
    Unload();
  }
}

void frmProgress::Form_Load() {
  CoverNoteEntryState& s = cx_.Entry();
  auto& t = cx_.Toolkit();
  auto parameter = [&t](std::int32_t code) { return toolkit::modStdUI::GetSysParameterValue(t, code); };

  // 1: nothing blocks the issue until this answer says so.
  s.ISMIssuanceBlocked = false;

  // 2, 3: the status lists and the time allowed.
  noNCDStatusCode_ = parameter(1126);
  if (noNCDStatusCode_.empty()) noNCDStatusCode_ = u"081";
  exceptionStatusList_ = parameter(1128);
  if (exceptionStatusList_.empty()) exceptionStatusList_ = u"014;079;";
  blockedStatusList_ = parameter(1148);
  if (blockedStatusList_.empty()) blockedStatusList_ = u"094;095;";
  timeoutSetting_ = parameter(1123);
  countdown_ = ncdreply::StartCountdown(timeoutSetting_);
  step_ = ncdreply::ProgressStep(ProgressBar1->Max() - ProgressBar1->Min(), countdown_);

  // 4: the mode, from the request and the confirmation held.
  if (Field(s.NCDRequestRecord, 4) == u"ENQ") {
    mode_ = NCDRequestMode::Enquiry;
    progressText_ = u"Send enquiry to ISM. Please wait...";
  } else if (!s.ISMConfirmRef.empty() || !s.ISMConfirmRef2.empty()) {
    mode_ = NCDRequestMode::Cancellation;
    progressText_ = u"Send cancellation to ISM. Please wait...";
  } else {
    mode_ = NCDRequestMode::Confirmation;
    progressText_ = u"Send confirmation to ISM. Please wait...";
  }

  // 5: what a user who stops waiting gets.
  BStr lastLine;
  if (s.Record.TransactionType != u"R")
    lastLine = u"If NO, click NO to proceed issuance with 0% NCD.";
  else if (!s.ISMConfirmationToSend)
    lastLine = u"If NO, click NO to proceed issuance with renewal NCD.";
  else
    lastLine = u"If NO, click NO to proceed issuance with ISM NCD.";
  timeoutPrompt_ = u"Timeout! No response from ISM.\r\nDo you want to wait for ISM response again?\r\n\r\n"
                   u"If YES, click YES to wait for ISM response again.\r\n" +
                   lastLine;

  // 6
  WriteRequest();
}

void frmProgress::WriteRequest() {
  CoverNoteEntryState& s = cx_.Entry();
  const TextList& request = mode_ == NCDRequestMode::Cancellation ? s.ISMCancelRequest : s.NCDRequestRecord;
  BStr answer;
  std::int32_t error =
      CallClientProxy(u"UlvoGIUWR.CoverNote.WriteNCDRequest", JoinText(request, FieldSeparator()), answer);
  // A reply without the request key is no request written: nothing could be polled for.
  std::optional<TextList> written = error == 0 ? ncdreply::ReadWriteReply(answer) : std::nullopt;
  if (!written) {
    ShowBox(error == 4 ? u"Cover Note status is not unused. Not allow to send new NCD request."
                       : u"Error updating request! Transaction aborted!",
            kProjectTitle, ui::MB_OK);
    requestFailed_ = true;
    Unload();
    return;
  }
  s.NCDRequestSent = true;
  s.NCDRequestDataChanged = false;
  s.NCDRequestRecord = std::move(*written);
  s.ISMRequestRef = s.NCDRequestRecord[3];
}

void frmProgress::timCount_Timer() {
  Frame1->Caption = countdown_ % 2 != 0 ? progressText_ + u"....." : progressText_;
  --countdown_;
}

std::int16_t frmProgress::CountdownAfterTimeout() const {
  if (timeoutSetting_.empty()) return 59;
  return static_cast<std::int16_t>(vb::CInt(Variant(timeoutSetting_)) - 1);
}

void frmProgress::timCheck_Timer() {
  CoverNoteEntryState& s = cx_.Entry();
  // 1: the bar moves on.
  double value = ProgressBar1->Value() + step_;
  ProgressBar1->SetValue(value > ProgressBar1->Max() ? ProgressBar1->Max() : value);

  // 2: the time is up: wait again, or stop waiting.
  if (ProgressBar1->Value() == ProgressBar1->Max()) {
    if (ShowBox(timeoutPrompt_, u"NCD", ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES) {
      ProgressBar1->SetValue(ProgressBar1->Min());
      countdown_ = CountdownAfterTimeout();
    } else {
      s.ISMWaitAbandoned = true;
      Unload();
    }
  }

  // 3, 4: poll while the wait goes on; an answer ends it.
  if (s.ISMWaitAbandoned) return;
  if (PollResponse().empty()) return;
  ProgressBar1->SetValue(ProgressBar1->Max());
  Unload();
}

BStr frmProgress::PollResponse() {
  CoverNoteEntryState& s = cx_.Entry();
  BStr answer;
  std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDResponse", s.ISMRequestRef, answer);
  if (error != 0) {
    if (mode_ == NCDRequestMode::Enquiry) s.ISMResponseHeld = false;
    if (mode_ == NCDRequestMode::Confirmation) s.IsISMConfirmed = false;
    return BStr();
  }
  // An answer too short to read is no answer yet: the wait goes on.
  std::optional<TextList> read = ncdreply::ReadResponse(answer);
  if (!read) return BStr();
  TextList& response = mode_ == NCDRequestMode::Enquiry        ? s.ISMResponse
                       : mode_ == NCDRequestMode::Confirmation ? s.ISMConfirmResponse
                                                               : s.ISMCancelResponse;
  response = std::move(*read);

  // 4: what the status means.
  const BStr status = response[3];
  const BStr statusCode = vb::Right(status, 3);
  BStr statusType, statusText;
  CheckStatus(statusCode, statusType, statusText);

  // 5, 6: the status, and for an enquiry whether the vehicle may be insured at all.
  bool blocked = mode_ == NCDRequestMode::Enquiry && ncdreply::StatusListHolds(blockedStatusList_, statusCode);
  if (blocked) s.ISMIssuanceBlocked = true;
  BStr text = u"Status : " + status + u"\r\n" + statusText;
  if (blocked)
    text += u"\r\n\r\nCover Note Issuance not allowed for Vehicle number " + s.Record.VehicleNumber +
            u" and Chassis number " + s.Record.ChassisNumber + u".\r\nClick Reset to abandon transaction.";
  ShowBox(text, kProjectTitle, ui::MB_OK);

  // 7: the outcome by the status type.
  const BStr type = vb::UCase(statusType);
  const bool exception = ncdreply::StatusListHolds(exceptionStatusList_, statusCode);
  switch (mode_) {
    case NCDRequestMode::Enquiry:
      if (type == u"S") {
        s.ISMResponseHeld = true;
        if (statusCode != noNCDStatusCode_ && response[5] != u"0") s.ISMConfirmationToSend = true;
        if (exception) s.ISMConfirmationToSend = s.ISMExceptionEnquiry = true;
      } else if (type == u"F") {
        s.ISMResponseHeld = false;
        if (exception) s.ISMConfirmationToSend = s.ISMExceptionEnquiry = s.ISMResponseHeld = true;
      } else {
        s.ISMResponseHeld = false;
      }
      break;
    case NCDRequestMode::Confirmation:
      if (type == u"S") {
        s.ISMResponseHeld = true;
        s.IsISMConfirmed = true;
        s.ISMConfirmationToSend = false;
        s.ISMConfirmRef = response[4];
        s.ISMConfirmRef2 = response[7];
      } else if (type == u"F") {
        s.IsISMConfirmed = statusCode == noNCDStatusCode_;
      } else {
        s.IsISMConfirmed = false;
      }
      break;
    case NCDRequestMode::Cancellation:
      s.IsISMCancelled = type == u"S";
      break;
  }
  // 8: any answer ends the wait, whatever its status.
  return FirstPart(answer);
}

void frmProgress::CheckStatus(const BStr& statusCode, BStr& statusType, BStr& statusText) {
  BStr answer;
  std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.CheckNCDStatus", statusCode, answer);
  ncdreply::ReadStatusReply(error, answer, statusType, statusText);
}

void ShowNCDProgressForm(CoverNoteComponent& cx) {
  frmProgress form(cx);
  form.ShowModal();
  if (form.RequestFailed()) RaiseError(kErrFormUnloaded, u"Object was unloaded");
}

}  // namespace pelmar::covernote
