#include "peers/insurer/amendment/amendment_handlers.h"

namespace pelmar::peers {

std::vector<std::pair<std::u16string, Handler>> AmendmentHandlers(std::shared_ptr<CoverNoteState> coverNotes) {
  return {{u"CavrelBS.Find.FindExtendedCoverDetails",
           [coverNotes](const std::u16string&, const std::u16string& input) {
             return FindExtendedCoverDetails(coverNotes->data, input);
           }}};
}

void InstallAmendmentHandlers(InsurerServer& server, std::shared_ptr<CoverNoteState> coverNotes) {
  for (auto& [appId, handler] : AmendmentHandlers(std::move(coverNotes))) server.SetHandler(appId, std::move(handler));
}

}  // namespace pelmar::peers
