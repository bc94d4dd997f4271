#pragma once
// The stand-in's submissions: batches of issued cover notes an agent hands in with the payments
// that settle them. Each keeps its agent, number, date, kind ("M" motor, else non-motor), its cover
// notes with the fields the confirmation page and the submission list read, its payments, remarks,
// the online-payment approval ids and the agent's confirmation of an online payment, the
// authorisation (number, by, date), whether it was uploaded, and a record stamp. Stamps are unique
// across all submissions: a stamp read for one never opens another. Thread-safe; records are handed
// out as copies.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmar::peers {

struct SubmittedCoverNote {
  std::u16string date, number, vehicle;
  std::u16string totalPremium, gstPremium, otc, commission, gstCommission, amount;  // amount: nett
  std::u16string status;  // "C" cancelled
  std::u16string serviceTax, stampDuty, payable;
  std::u16string classCode, tranType;
};

struct SubmittedPayment {
  std::u16string mode;  // "C" cash, "Q" cheque, "E" credit card, "O" others, "W" online
  std::u16string bank, chequeNumber, chequeDate, amount, remark;
};

struct Submission {
  std::u16string agent, number, date;
  std::u16string kind = u"M";
  std::vector<SubmittedCoverNote> coverNotes;
  std::vector<SubmittedPayment> payments;
  std::vector<std::u16string> remarks;  // lines
  std::u16string approvalId, approvalIdOther;
  std::u16string confirmationStatus;  // "1": the agent confirmed its online payment
  std::u16string authNumber, authBy, authDate;
  std::u16string gstRegNo;
  bool uploaded = false;
  std::u16string stamp;
};

class SubmissionStore {
 public:
  // Keeps a submission under its agent and number (a number "SUB" + six digits when empty) with a
  // new stamp; gives the number.
  std::u16string Put(Submission submission);
  std::optional<Submission> Find(const std::u16string& agent, const std::u16string& number) const;
  // The submission of a number, whatever its agent (numbers are unique).
  std::optional<Submission> FindNumber(const std::u16string& number) const;
  std::vector<Submission> All() const;
  // Authorises it: 0, 1 unknown or a stale stamp, 2 authorised already, 3 uploaded. The number is
  // "AUT" + six digits; a new stamp.
  std::int32_t Confirm(const std::u16string& agent, const std::u16string& number, const std::u16string& stamp,
                       const std::u16string& user, const std::u16string& when);
  // The agent's confirmation of its online payment ("1").
  void SetConfirmationStatus(const std::u16string& number, const std::u16string& status);
  void MarkUploaded(const std::u16string& number);

 private:
  std::u16string NextStamp();

  mutable std::mutex mutex_;
  std::vector<Submission> submissions_;
  std::int32_t stamps_ = 0;
  std::int32_t numbers_ = 0;
  std::int32_t authorisations_ = 0;
};

// Two submissions of agent A0001: "SUB000001" (two private-car notes, paid by cheque) and
// "SUB000002" (one commercial note, paid online, not confirmed by the agent yet).
std::vector<Submission> FixtureSubmissions();

}  // namespace pelmar::peers
