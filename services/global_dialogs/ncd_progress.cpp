// The NCD-cancellation progress: finds the cover note's ISM confirmation, has the server prepare
// the cancellation request, and shows frmProgressCcl, which sends it and polls for ISM's answer.
#include "client/text/delimited.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"
#include "platform/ui/forms.h"
#include "platform/ui/msgbox.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {

namespace {

using toolkit::modStdUI::CallClientProxy;

// Number of slots in the cancellation request. LoadNCDCancelRequest fills exactly this many and
// drops any further fields of the server record.
constexpr std::size_t kRequestFields = 18;

// The first ParamSeparator-delimited part of a server answer, which holds the record itself. Every
// server answer in this file is read through it.
BStr FirstPart(const BStr& answer) { return client::GetField(answer, client::ParamSeparator, 0); }

std::vector<BStr> Fields(const BStr& record) { return SplitText(record, client::FieldSeparator); }

// Modal wait for the cancellation. Form_Load sends the prepared request. Then timCount (every 1000
// ms) blinks the caption and timCheck (every 500 ms) advances the bar and polls for the answer.
// This goes on until an answer arrives, the user gives up at time-out, or an error unloads the
// form.
class frmProgressCcl : public ui::Form {
 public:
  explicit frmProgressCcl(clsGlbDlgs& owner) : Form(u"frmProgressCcl"), owner_(owner) {
    Frame1 = &AddFrame(u"Frame1");
    Frame1->Caption = u"Send query to ISM. Please wait...";
    ProgressBar1 = &AddProgressBar(u"ProgressBar1");
    timCount = &AddTimer(u"timCount", 1000, [this] { Guarded([this] { timCount_Timer(); }); });
    timCheck = &AddTimer(u"timCheck", 500, [this] { Guarded([this] { timCheck_Timer(); }); });
  }

  ui::Frame* Frame1;
  ui::ProgressBar* ProgressBar1;
  ui::Timer* timCount;
  ui::Timer* timCheck;

 protected:
  void Form_Load() override {
    countdown_ = StartCountdown();
    // timCheck fires twice a second, so the bar's range is split into countdown_*2 steps and fills
    // in about countdown_ seconds. For example, a range of 100 and a countdown of 59 give 100/118
    // = 0.847, rounded to 0.85, and the bar is full after 118 ticks (59 s). countdown_ is at least
    // 1, so the divisor is never zero.
    double step = vb::Round((ProgressBar1->Max() - ProgressBar1->Min()) / (countdown_ * 2.0), 2);
    // A long time-out would round the step to nothing and the bar would never fill.
    step_ = step > 0 ? step : (ProgressBar1->Max() - ProgressBar1->Min()) / (countdown_ * 2.0);
    // Sent last, once the step is known. On a failed send it unloads the form itself.
    SendCancelRequest();
  }

 private:
  // The ticks have no handler of their own: an unexpected error is reported and ends the wait.
  template <class F>
  void Guarded(F&& f) {
    try {
      f();
    } catch (...) {
      CaptureErr();
      owner_.RunTimeError();
      Unload();
    }
  }

  std::int16_t StartCountdown() const {
    const BStr& timeOut = CurrentNcdState().g_sNCDTimeOut;
    // An empty time-out parameter (the server read failed or gave nothing) means a 59-second wait.
    if (timeOut.empty()) return 59;
    std::int16_t seconds = vb::CInt(Variant(timeOut));  // 13 for a text that is no number
    // One second less than configured, never below 1: "30" gives 29, while "1", "0" or a negative
    // value give 1.
    return seconds > 1 ? static_cast<std::int16_t>(seconds - 1) : std::int16_t{1};
  }

  // Sends the 18 request fields joined by FieldSeparator. The server's answer replaces the
  // request, and its field 3 becomes the reference that every poll sends.
  void SendCancelRequest() {
    NcdProgressState& state = CurrentNcdState();
    BStr answer;
    std::int32_t error =
        CallClientProxy(u"UlvoGIUWR.CoverNote.WriteNCDRequest", JoinText(state.g_aNCDRequest, client::FieldSeparator),
                        answer);
    if (error == 0) {
      state.g_aNCDRequest = Fields(FirstPart(answer));
      // Field 3 is the reference number, so error 9 is raised when fewer than four fields come
      // back.
      if (state.g_aNCDRequest.size() < 4) RaiseError(9);
      state.g_sNCDRefNo = state.g_aNCDRequest[3];
    } else {
      ui::MessageBox(ui::GetActiveWindow(), u"Error updating request! Transaction aborted!", kGlbDlgsProject,
                     ui::MB_OK);
      // Read by ShowNCDProgress after ShowModal returns, which then gives "1".
      state.requestFailed = true;
      Unload();
    }
  }

  void timCount_Timer() {
    Frame1->Caption = countdown_ % 2 != 0 ? u"Send cancellation to ISM. Please wait........."
                                          : u"Send cancellation to ISM. Please wait...";
    --countdown_;
  }

  void timCheck_Timer() {
    // The value is clamped at Max so that the equality test below matches even when the step does
    // not divide the range exactly.
    double value = ProgressBar1->Value() + step_;
    ProgressBar1->SetValue(value > ProgressBar1->Max() ? ProgressBar1->Max() : value);
    if (ProgressBar1->Value() == ProgressBar1->Max()) {
      int answer = ui::MessageBox(ui::GetActiveWindow(),
                                  u"Timeout! No response from ISM.\r\nDo you want to wait for ISM response again?"
                                  u"\r\n\r\nIf YES, click YES to wait for ISM response again.\r\nIf NO, click NO to "
                                  u"abort transaction.",
                                  u"NCD", ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
      // Yes restarts the wait: the bar goes back to Min and the countdown is read again. step_ is
      // kept, so the next wait is as long as the first.
      if (answer == ui::IDYES) {
        ProgressBar1->SetValue(ProgressBar1->Min());
        countdown_ = StartCountdown();
      } else {
        // No closes the form without reading a response.
        Unload();
        return;
      }
    }
    // Polled on every tick, including the one on which the user chose to wait again. An empty
    // result leaves the form open for the next tick.
    BStr response = PollResponse();
    if (response.empty()) return;
    NcdProgressState& state = CurrentNcdState();
    state.g_aNCDResponse = Fields(response);
    // The status is field 3 of the response; a shorter response gives an empty status.
    BStr status = state.g_aNCDResponse.size() > 3 ? state.g_aNCDResponse[3] : BStr();
    BStr code, description;
    CheckStatus(status, code, description);
    ui::MessageBox(ui::GetActiveWindow(), u"Status : " + status + u"\r\n" + description, kGlbDlgsProject, ui::MB_OK);
    ProgressBar1->SetValue(ProgressBar1->Max());
    Unload();
  }

  BStr PollResponse() {
    BStr answer;
    // A call error reads as "no answer yet", so a failing server keeps the form polling until the
    // time-out prompt.
    std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDResponse", CurrentNcdState().g_sNCDRefNo, answer);
    if (error != 0) return u"";
    return FirstPart(answer);
  }

  void CheckStatus(const BStr& status, BStr& code, BStr& description) {
    BStr answer;
    // Only the last three characters of the status are looked up.
    std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.CheckNCDStatus", vb::Right(status, 3), answer);
    if (error == 0) {
      BStr record = FirstPart(answer);
      code = client::GetField(record, client::FieldSeparator, 0);
      description = client::GetField(record, client::FieldSeparator, 1);
    } else if (error == 2) {
      code = u"2";
      description = u"NCD Status Code not found in database.";
    } else {
      // Any other error clears both, and the message box then shows the status line alone.
      code.clear();
      description.clear();
    }
  }

  // The dialog class that created the form. It reports the errors caught by Guarded, and it
  // outlives the form, which lives only inside ShowNCDProgress.
  clsGlbDlgs& owner_;
  std::int16_t countdown_ = 0;
  double step_ = 0;
};

}  // namespace

// One state per thread, shared by ShowNCDProgress, its helpers and the form. It is never reset as
// a whole, so values such as the reference number remain from an earlier run until they are
// overwritten.
NcdProgressState& CurrentNcdState() {
  thread_local NcdProgressState state;
  return state;
}

// sCoverNote carries the cover-note number and the value for request field 16, separated by
// FieldSeparator. Returns "0" when there is no confirmation to cancel or the form closed without a
// failed send. Returns "1" when the request is empty, the send fails or an error is caught.
BStr clsGlbDlgs::ShowNCDProgress(BStr& sCoverNote) {
  try {
    NcdProgressState& state = CurrentNcdState();
    state.requestFailed = false;
    std::vector<BStr> argument = SplitText(sCoverNote, client::FieldSeparator);
    // Fewer than two parts raise error 9, which the handler below turns into "1".
    if (argument.size() < 2) RaiseError(9);
    state.g_sNCDField16 = argument[1];
    if (!FindNCDConfirmation(argument[0])) return u"0";
    // An empty value here, from a failed read, gives the form its 59-second default.
    state.g_sNCDTimeOut = ReadParameterByCode(u"1123");
    LoadNCDCancelRequest(argument[0]);
    // LoadNCDCancelRequest leaves every slot empty when the server has nothing, so an empty field
    // 0 means there is no request to send.
    if (state.g_aNCDRequest.empty() || state.g_aNCDRequest[0].empty()) return u"1";
    frmProgressCcl form(*this);
    form.ShowModal();
    return state.requestFailed ? u"1" : u"0";
  } catch (...) {
    CaptureErr();
    RunTimeError();
    return u"1";
  }
}

bool clsGlbDlgs::FindNCDConfirmation(const BStr& coverNoteNumber) {
  try {
    // Only a cover-note number goes into the statement, its apostrophes doubled.
    if (!glbdlgs::IsCoverNoteNumberForm(coverNoteNumber)) return false;
    BStr answer;
    std::int32_t error = CallClientProxy(
        u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
        u"SELECT * FROM NCDRequestMast WHERE CoverNoteNumber = '" + glbdlgs::QuoteSql(coverNoteNumber) + u"'" +
            u" AND DocType IN ('CFN', 'CFO') AND AppCode IS NOT NULL",
        answer);
    // True only when the call succeeds and the first part of its answer is not empty.
    return error == 0 && !FirstPart(answer).empty();
  } catch (...) {
    CaptureErr();
    RunTimeError();
    return false;
  }
}

// The parameter's value is the third field of the record. A failed call gives an empty text, and a
// record of fewer than three fields raises error 9.
BStr clsGlbDlgs::ReadParameterByCode(const BStr& code) {
  BStr answer;
  std::int32_t error = CallClientProxy(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", code, answer);
  if (error != 0) return u"";
  std::vector<BStr> fields = Fields(answer);
  if (fields.size() < 3) RaiseError(9);
  return fields[2];
}

void clsGlbDlgs::LoadNCDCancelRequest(const BStr& coverNoteNumber) {
  NcdProgressState& state = CurrentNcdState();
  // All 18 slots are emptied first, so a failed or short read leaves empty fields rather than
  // those of an earlier request.
  state.g_aNCDRequest.assign(kRequestFields, BStr());
  // Errors are swallowed: the request keeps whatever was filled so far, and ShowNCDProgress
  // decides by field 0.
  try {
    BStr answer;
    std::int32_t error = CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDCancel", coverNoteNumber, answer);
    BStr record = FirstPart(answer);
    if (error != 0 || record.empty()) return;
    std::vector<BStr> fields = Fields(record);
    for (std::size_t i = 0; i < kRequestFields; ++i) {
      if (i >= fields.size()) return;  // a short record leaves the request as far as it got
      // A field 10 starting with "0" is reduced to its last character, so "05" becomes "5".
      if (i == 10 && !fields[i].empty() && fields[i][0] == u'0') {
        state.g_aNCDRequest[i] = vb::Right(fields[i], 1);
      } else if (i == 16) {
        // Field 16 always takes the value the caller passed with the cover-note number, whatever
        // the server sent.
        state.g_aNCDRequest[i] = state.g_sNCDField16;
      } else {
        state.g_aNCDRequest[i] = fields[i];
      }
    }
  } catch (...) {
  }
}

}  // namespace pelmar::services
