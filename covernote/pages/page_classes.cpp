#include "covernote/pages/page_classes.h"

#include "covernote/mod_cover_note.h"
#include "pages/toolkit/server_calls.h"

namespace pelmar::covernote {

void CoverNoteTabPage::DHTMLPage_Load() {
  try {
    Component().Entry().CurrentPage = tabId_;
    Component().SetLoadedPage(GetDocument());
    Restore();
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void CoverNoteTabPage::DHTMLPage_Unload() {
  if (Component().LoadedPage() == GetDocument()) Component().SetLoadedPage(nullptr);
}

void CoverNoteTabPage::Restore() { modCoverNote::RestorePageState(Component(), tabId_, GetDocument()); }

COVCover::COVCover(std::shared_ptr<CoverNoteComponent> c) : CoverNoteTabPage(std::move(c), u"COVCover") {}

void COVCover::Restore() {
  CoverNoteEntryState& s = Component().Entry();
  s.CoverPageLoading = true;
  try {
    if (auto body = GetDocument()->Body()) s.PageBackgroundColour = body->GetStyle().Get(u"background-color");
    modCoverNote::RestorePageState(Component(), TabId(), GetDocument());
    modCoverNote::ApplyCoverTabRules(Component(), GetDocument());
  } catch (...) {
    s.CoverPageLoading = false;
    throw;
  }
  s.CoverPageLoading = false;
}

std::shared_ptr<CoverNotePage> CreatePageClass(const Guid& clsid, std::shared_ptr<CoverNoteComponent> component) {
  if (clsid == CLSID_COVMain) return std::make_shared<COVMain>(std::move(component));
  if (clsid == CLSID_COVCover) return std::make_shared<COVCover>(std::move(component));
  if (clsid == CLSID_COVVeh) return std::make_shared<COVVeh>(std::move(component));
  if (clsid == CLSID_COVClaims) return std::make_shared<COVClaims>(std::move(component));
  if (clsid == CLSID_COVPrem) return std::make_shared<COVPrem>(std::move(component));
  if (clsid == CLSID_COVNPrem) return std::make_shared<COVNPrem>(std::move(component));
  if (clsid == CLSID_COVOPrem) return std::make_shared<COVOPrem>(std::move(component));
  if (clsid == CLSID_COVRisk) return std::make_shared<COVRisk>(std::move(component));
  return nullptr;
}

}  // namespace pelmar::covernote
