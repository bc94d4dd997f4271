#pragma once
// The stand-in's operations behind the cover-note amendment screen. The frame's option lists and
// system parameters are the front end's and the cover-note lookups' (common/, covernote/); what is
// the amendment's own is answered here:
//   "CavrelBS.Find.FindExtendedCoverDetails"  class U+FFFB motor cover -> the extended covers, the
//                                             same data as "Cavrel.Find.FindExtendedCoverDetails"
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

// The handlers by AppID over the cover-note stand-in's state (its data is read when a request
// comes, so a test's changes to it are seen).
std::vector<std::pair<std::u16string, Handler>> AmendmentHandlers(std::shared_ptr<CoverNoteState> coverNotes);
void InstallAmendmentHandlers(InsurerServer& server, std::shared_ptr<CoverNoteState> coverNotes);

}  // namespace pelmar::peers
