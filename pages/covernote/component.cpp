#include "pages/covernote/component.h"

#include "pages/toolkit/shared_objects.h"

namespace pelmar::covernote {

uiutility::IValidation& CoverNoteComponent::SharedValidation() {
  return toolkit::modStdUI::SharedValidation(toolkit_);
}

toolkit::grids::GridElements CoverNoteComponent::Elements(toolkit::grids::GridKind kind) {
  auto page = LoadedPage();
  if (!page) return {};
  switch (kind) {
    case toolkit::grids::GridKind::Claim:
      return {page->GetElementById(u"AccHeaderTbl"), page->GetElementById(u"AccTbl"),
              page->GetElementById(u"lnkAccDelete")};
    case toolkit::grids::GridKind::ExtCover:
      return {page->GetElementById(u"divExtCoverHeader"), page->GetElementById(u"divExtCover"),
              page->GetElementById(u"lnkExtDelete")};
    case toolkit::grids::GridKind::Driver:
      return {page->GetElementById(u"divNPersonHeader"), page->GetElementById(u"divNPerson"),
              page->GetElementById(u"lnkDeleteNPerson")};
  }
  return {};
}

}  // namespace pelmar::covernote
