#pragma once
// frmProgress: the modal progress window through which the cover-note screen sends one ISM NCD
// request (enquiry, confirmation or cancellation, chosen from the entry state's request record and
// confirmation references) and waits for ISM's answer. Callers talk to it through the entry state:
// they set the request before and read the outcome after.
//
// Server operations used:
//   "UlvoGIUWR.CoverNote.WriteNCDRequest"  the request's 18 fields joined by U+FFFE -> the request
//                                          as the server keeps it (field 3 the request key);
//                                          error 4: the cover note's status refuses a request
//   "UlvoGIUWR.CoverNote.ReadNCDResponse"  request key -> ISM's answer (15 fields), "" while none
//   "UlvoGIUWR.CoverNote.CheckNCDStatus"   the status code (last three characters of field 3) ->
//                                          status type ("S", "F", "U") and text; error 2: unknown
#include <cstdint>
#include <functional>
#include <optional>

#include "pages/covernote/component.h"
#include "platform/ui/forms.h"

namespace pelmar::covernote {

// The error the showing raises when the form closed during its load (the request could not be
// written): "Object was unloaded". The caller's steps after the showing do not run.
inline constexpr long kErrFormUnloaded = 364;

// Shows the form modally and returns when it has closed. When the request cannot be written the
// form closes during its own load (after its message) and the showing fails with kErrFormUnloaded;
// errors of the load (a time-out setting that is no number) reach the caller too.
void ShowNCDProgressForm(CoverNoteComponent& cx);

// The kinds of request the form sends, as its load tells them apart.
enum class NCDRequestMode { Enquiry, Confirmation, Cancellation };

class frmProgress : public ui::Form {
 public:
  explicit frmProgress(CoverNoteComponent& cx);

  ui::Frame* Frame1;
  ui::ProgressBar* ProgressBar1;
  ui::Timer* timCount;
  ui::Timer* timCheck;

  NCDRequestMode Mode() const { return mode_; }
  // True when the load could not write the request and closed the form.
  bool RequestFailed() const { return requestFailed_; }
  // An error ended the wait (shown; the outcome of the mode is a failure).
  bool PollFailed() const { return pollFailed_; }
  // What one tick of timCheck adds to the bar.
  double Step() const { return step_; }

 protected:
  void Form_Load() override;

 private:
  // A tick's unexpected error is shown and ends the wait: the form never stays open on a fault.
  void Guarded(const std::function<void()>& tick);
  void WriteRequest();
  void timCount_Timer();
  void timCheck_Timer();
  // ISM's answer of the mode, "" while there is none.
  BStr PollResponse();
  void CheckStatus(const BStr& statusCode, BStr& statusType, BStr& statusText);
  std::int16_t CountdownAfterTimeout() const;

  CoverNoteComponent& cx_;
  NCDRequestMode mode_ = NCDRequestMode::Confirmation;
  bool requestFailed_ = false;
  bool pollFailed_ = false;
  std::int16_t countdown_ = 0;
  double step_ = 0;
  BStr timeoutSetting_, noNCDStatusCode_, exceptionStatusList_, blockedStatusList_;
  BStr progressText_, timeoutPrompt_;
};

// ---- reading the server's replies (also what the fuzz target drives) ----
namespace ncdreply {

// WriteNCDRequest's result: its first part (split at U+FFFB) split at U+FFFE, made 18 fields.
// nullopt when the reply holds no request key (fewer than four fields or an empty field 3): the
// request counts as not written.
std::optional<TextList> ReadWriteReply(const BStr& result);
// ReadNCDResponse's result: its first part split at U+FFFE, made 15 fields. nullopt while ISM has
// not answered: an empty answer, or one shorter than the fields the form reads (0 to 7).
std::optional<TextList> ReadResponse(const BStr& result);
// CheckNCDStatus's error and result as the status type and text: error 2 gives "2" and "NCD Status
// Code not found in database."; another error, or a reply without both fields, two empty texts.
void ReadStatusReply(std::int32_t error, const BStr& result, BStr& statusType, BStr& statusText);
// Whether a ";"-list of status codes holds the code (items in order; the empty item after a
// trailing ";" is compared too).
bool StatusListHolds(const BStr& list, const BStr& statusCode);
// The time allowed in ticks of the countdown from system parameter 1123: 59 when empty, else its
// integer value minus 1 when that is above 1, else 1. A text that is no number raises 13, one
// outside 16 bits 6.
std::int16_t StartCountdown(const BStr& timeoutSetting);
// What one tick adds to a bar of the range: the range over 2 x countdown, rounded to two
// decimals; where that rounds to 0 (a time-out of thousands of seconds) the unrounded share, so
// the bar still fills.
double ProgressStep(double range, std::int16_t countdown);

}  // namespace ncdreply

}  // namespace pelmar::covernote
