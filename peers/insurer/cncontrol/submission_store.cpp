/*
 * Keeps submissions in a mutex-guarded vector, matching agents and numbers without regard to case,
 * and hands every record out by value. Put gives a record a free "SUB" number when it has none and
 * replaces any record of the same number; Confirm, SetConfirmationStatus and MarkUploaded change a
 * record in place. Every write takes a fresh stamp from one counter shared by all submissions, so
 * a stamp read before any change no longer matches. FixtureSubmissions builds the two starting
 * records.
 */
#include "peers/insurer/cncontrol/submission_store.h"

#include <algorithm>

#include "platform/automation/ustring.h"

namespace pelmar::peers {

namespace {

// Pads to six digits with leading zeros: 1 gives "000001", so Numbered(u"SUB", 1) is "SUB000001";
// a seventh digit is kept, not cut.
std::u16string Numbered(std::u16string_view prefix, std::int32_t n) {
  std::u16string digits = ToText(n);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), u'0');
  return std::u16string(prefix) + digits;
}

bool SameCode(const std::u16string& a, const std::u16string& b) { return EqualsNoCase(a, b); }

}  // namespace

// Called only with mutex_ held; the counter only grows and serves every submission, so no two
// writes hand out the same stamp.
std::u16string SubmissionStore::NextStamp() { return ToText(++stamps_); }

std::u16string SubmissionStore::Put(Submission submission) {
  std::lock_guard lock(mutex_);
  auto held = [&](const std::u16string& number) {
    return std::any_of(submissions_.begin(), submissions_.end(),
                       [&](const Submission& s) { return SameCode(s.number, number); });
  };
  // Skips numbers already held: with the two fixtures stored, the counter tries "SUB000001" and
  // "SUB000002", both taken, and settles on "SUB000003".
  while (submission.number.empty()) {
    std::u16string number = Numbered(u"SUB", ++numbers_);
    if (!held(number)) submission.number = number;
  }
  // Any stamp the caller put in the record is replaced, so Put does no stale-stamp check.
  submission.stamp = NextStamp();
  // A number already held, in any case, replaces that record whatever its agent; otherwise the
  // record is appended.
  auto it = std::find_if(submissions_.begin(), submissions_.end(),
                         [&](const Submission& s) { return SameCode(s.number, submission.number); });
  if (it != submissions_.end()) {
    *it = submission;
  } else {
    submissions_.push_back(submission);
  }
  return submission.number;
}

// Both agent and number must match; a number held under another agent gives nothing.
std::optional<Submission> SubmissionStore::Find(const std::u16string& agent, const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  for (const auto& s : submissions_)
    if (SameCode(s.agent, agent) && SameCode(s.number, number)) return s;
  return std::nullopt;
}

std::optional<Submission> SubmissionStore::FindNumber(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  for (const auto& s : submissions_)
    if (SameCode(s.number, number)) return s;
  return std::nullopt;
}

std::vector<Submission> SubmissionStore::All() const {
  std::lock_guard lock(mutex_);
  return submissions_;
}

// Checks run in order: stamp, then uploaded, then authorised, so an uploaded submission met with
// an old stamp answers 1, not 3. Authorisation numbers count across the store from "AUT000001".
std::int32_t SubmissionStore::Confirm(const std::u16string& agent, const std::u16string& number,
                                      const std::u16string& stamp, const std::u16string& user,
                                      const std::u16string& when) {
  std::lock_guard lock(mutex_);
  for (auto& s : submissions_) {
    if (!SameCode(s.agent, agent) || !SameCode(s.number, number)) continue;
    if (s.stamp != stamp) return 1;
    if (s.uploaded) return 3;
    if (!s.authNumber.empty()) return 2;
    s.authNumber = Numbered(u"AUT", ++authorisations_);
    s.authBy = user;
    s.authDate = when;
    s.stamp = NextStamp();
    return 0;
  }
  // An agent and number that match no record answer 1, the same as a stale stamp.
  return 1;
}

// An unknown number changes nothing; each match gets a new stamp, so stamps read earlier no longer
// confirm it.
void SubmissionStore::SetConfirmationStatus(const std::u16string& number, const std::u16string& status) {
  std::lock_guard lock(mutex_);
  for (auto& s : submissions_) {
    if (!SameCode(s.number, number)) continue;
    s.confirmationStatus = status;
    s.stamp = NextStamp();
  }
}

void SubmissionStore::MarkUploaded(const std::u16string& number) {
  std::lock_guard lock(mutex_);
  for (auto& s : submissions_) {
    if (!SameCode(s.number, number)) continue;
    s.uploaded = true;
    s.stamp = NextStamp();
  }
}

std::vector<Submission> FixtureSubmissions() {
  Submission cheque;
  cheque.agent = u"A0001";
  cheque.number = u"SUB000001";
  cheque.date = u"12-Jun-2024";
  cheque.coverNotes = {
      {u"03-Jun-2024", u"A-000101", u"WAA1234", u"1234.50", u"74.07", u"0", u"185.18", u"11.11", u"1049.32", u"",
       u"0", u"10", u"1234.50", u"01", u"N"},
      {u"05-Jun-2024", u"A-000102", u"WBB5678", u"800", u"48", u"0", u"120", u"7.20", u"680", u"C", u"0", u"10",
       u"800", u"02", u"R"},
  };
  cheque.payments = {{u"Q", u"MAYBANK", u"000123", u"12-Jun-2024", u"1049.32", u"cheque"}};
  cheque.remarks = {u"Handed in at the KL branch", u"Second line"};
  cheque.gstRegNo = u"GST-0001";

  Submission online;
  online.agent = u"A0001";
  online.number = u"SUB000002";
  online.date = u"13-Jun-2024";
  online.coverNotes = {{u"10-Jun-2024", u"A-000103", u"JCC9", u"2000", u"120", u"5", u"300", u"18", u"1700", u"",
                        u"0", u"10", u"2000", u"10", u"T"}};
  online.payments = {{u"W", u"", u"", u"", u"1700", u"online"}};
  online.approvalId = u"APP-778";
  online.approvalIdOther = u"APP-779";
  online.gstRegNo = u"GST-0001";
  return {cheque, online};
}

}  // namespace pelmar::peers
