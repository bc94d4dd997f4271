#pragma once
// The stand-in's submission operations, over the submission store (inputs joined by U+FFFB):
//   "UlvoGIUWR.CoverNote.ReadSubmissionBE"  user, number, own agent, agent -> 0 and 33 fields:
//        0 stamp, 1 agent, 2 date, the lists (items by U+FFFD, one per cover note) 3 dates,
//        4 numbers, 5 vehicles, 6 total premiums, 7 commissions, 8 amounts, 31 GST on premium,
//        28 OTC, 32 GST on commission, (one per payment) 9 modes, 10 banks, 11 cheque numbers,
//        12 cheque dates, 13 amounts, 14 remarks; 24 authorisation number, 25 by, 26 date.
//        1 unknown; 2 authorised and 3 uploaded (each with the record); 4 a logged-in user without
//        the administrator's role, or a user in the input who is not the logged-in one (nothing read)
//   "UlvoGIUWR.CoverNote.ConfirmSubmission" user, number, stamp, agent -> 0, the submission
//        authorised by the user now; 1 a stale stamp or unknown, 2 authorised, 3 uploaded, 4 a
//        logged-in user without the administrator's role, or a user in the input who is not the
//        logged-in one
//   "UlvoGIUWR.CoverNote.ReadSubmissionEx"  user, number, agent -> 0 and the 38 fields of the
//        submission list: 1 date, lists 3-8 (dates, numbers, vehicles, gross, commission, nett),
//        payment lists 9-13, 14 remark lines, lists 15 status, 16 service tax, 17 stamp duty,
//        18 and 19 the approval ids, list 24 payable, 29-31 the authorisation, lists 32 OTC,
//        33 class codes, 34 transaction types, 35 and 36 the GST amounts, 37 the GST number;
//        1 unknown
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"  "SELECT PayMode FROM SubmissionPayment WHERE
//        SubmissionCode = '…'" (one row per payment, in payment order, rows by U+FFFB) and
//        "SELECT ConfirmationStatus FROM Submission WHERE SubmissionCode = '…'" (one row, none for
//        an unknown submission) from the store; every other statement goes to the global dialogs'
//        operation
//   "UlvoGIUWR.CoverNote.BrowseSubmissionAuth"  the global dialogs' authorisation search over the
//        store: user, "text;agent;kind", own agent, criterion (0 number, 1 agent, 2 authorisation
//        number, 3 every date, 4 authorised by) -> number, agent, date, authorisation number, by
//   "UlvoGIUWR.CoverNote.ExportTransaction"  user, number, field, agent -> one line per cover note
//        (number, date, vehicle, nett amount); 1 unknown
//   "UlvoGIUWR.CoverNote.BrowseOSSubmission"  agent -> the agent's cover notes written and in no
//        submission (number, issue date, vehicle, total premium; records by U+FFFF, by number); 1 none
//   "UlvoGIUWR.CoverNote.WriteSubmission"  agent, cover-note numbers (by U+FFFD), the payment (mode,
//        bank, cheque number, cheque date, amount by U+FFFD), remark lines (by U+FFFD) -> 0 and the new
//        submission's number, dated today; 1 a note that is not outstanding for the agent
//   "UlvoGIUWR.CoverNote.ReadSubmission"  agent, number -> number, agent, date, the cover-note numbers
//        (by U+FFFD); 1 unknown
//   "UlvoGIUWR.CoverNote.BrowseSubmission"  agent ("" every agent) -> the authorised submissions not
//        uploaded (agent, number, date by U+FFFE, records by U+FFFF); 1 none
//   "UlvoGIUWR.CoverNote.UploadSubmission"  agent, number, folder -> 0, the files
//        "[agent]-[number]-MTCNOTE.TXT" (one line per cover note) and "…-MTCNEXT.TXT" written into the
//        folder (a Windows path of the machine) and the submission marked uploaded; 1 an unknown,
//        unauthorised or uploaded submission, a folder that does not exist or lies outside the
//        machine root; `uploadErrors` answers a submission with its error without acting
// 99 for a malformed input. Fail modes: QueueError answers the next request of an AppID with an
// error without acting; `fieldCount` cuts the two reads' records; `unequalLists` drops the last
// item of the vehicle list.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "peers/insurer/cncontrol/submission_store.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

class GlbDlgsHandlers;

struct SubmissionState {
  std::shared_ptr<SubmissionStore> store;
  std::shared_ptr<AgentStore> agents;       // the users' roles
  std::shared_ptr<GlbDlgsHandlers> dialogs; // the other SQL statements (none: refused)
  std::shared_ptr<CoverNoteStore> coverNotes; // the notes written (none: no outstanding notes)
  std::size_t fieldCount = 0;               // 0: whole records
  bool unequalLists = false;
  std::map<std::u16string, std::int32_t> uploadErrors;  // by upper-case submission number

  void QueueError(const std::u16string& appId, std::int32_t error);
  std::optional<std::int32_t> TakeQueued(const std::u16string& appId);

 private:
  std::mutex mutex_;
  std::map<std::u16string, std::deque<std::int32_t>> queued_;
};

// The 33 fields of the confirmation page's read and the 38 of the submission list.
std::u16string SubmissionReadRecord(const Submission& submission);
std::u16string SubmissionListRecord(const Submission& submission);

// One request of the user the envelope names (`userId`, the logged-in user).
HandlerResult RunSubmission(SubmissionState& state, const std::u16string& userId, const std::u16string& appId,
                            const std::u16string& input);

// Installs the operations over a store of the fixture submissions (or the one given).
std::shared_ptr<SubmissionState> InstallSubmissionHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents,
                                                           std::shared_ptr<GlbDlgsHandlers> dialogs = nullptr,
                                                           std::shared_ptr<SubmissionStore> store = nullptr,
                                                           std::shared_ptr<CoverNoteStore> coverNotes = nullptr);

}  // namespace pelmar::peers
