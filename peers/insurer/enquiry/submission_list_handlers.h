#pragma once
// The enquiry's two submission lists, views of the submission store the submission operations
// keep (peers/insurer/cncontrol), so a submission written or authorised there is listed here:
//   "UlvoGIUWR.CoverNote.BrowseSubmissionList"  user, text or date range, agent, criterion (by
//        U+FFFB): 0 a cover note whose number holds the text, 1 one whose vehicle holds it (blanks
//        ignored), 2 a payment whose cheque number holds it, 3 the date range
//        "dd-MMM-yyyy;dd-MMM-yyyy" -> number, kind ("M"/"N"), date, amount paid (the payments
//        summed, "0.00")
//   "UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList"  the same four joined by U+FFFE, over the
//        submissions paid online (a payment of mode "W"): 0 the agent code holds the text, 1 the
//        number holds it, 2 the date range -> number, kind, date, payment id (the approval id),
//        amount paid online, "", "", status ("SUBMITTED", "AUTHORISED", "UPLOADED"), payment
//        status ("CONFIRMED" once the agent confirmed it, else "PENDING"), agent
// Both keep the agent's submissions (an empty agent: every agent's), by number; records by U+FFFF;
// apostrophes doubled in the text are undone. Another criterion, or a range that is not two dates,
// lists nothing; an input of another number of parameters is answered 99. An error queued on the
// submission state (`QueueError`) answers the next request of its AppID without acting.
#include <memory>
#include <string>

#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

HandlerResult BrowseSubmissionList(const SubmissionStore& store, const std::u16string& input);
HandlerResult BrowseSubmissionOnlineList(const SubmissionStore& store, const std::u16string& input);

void InstallSubmissionListHandlers(InsurerServer& server, std::shared_ptr<SubmissionState> submissions);

}  // namespace pelmar::peers
