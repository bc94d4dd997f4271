#pragma once
// COVOPrem, the Premium tab of transaction type "O" ("COVOPrem.htm"): nothing is rated; the user
// keys the gross premium, the service tax amount and the total, a remark and the payment details.
// The page has a load only; the frame saves its fields into the entry state when the tab is left.
#include "pages/covernote/pages/page_classes.h"

namespace pelmar::covernote {

class COVOPrem : public CoverNoteTabPage {
 public:
  COVOPrem() : CoverNoteTabPage(kTabOtherPremium) {}

  void DHTMLPage_Load() override;

 private:
  void Load();
};

}  // namespace pelmar::covernote
