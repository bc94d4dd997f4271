#pragma once
// The tab pages of the criteria screen: CMClsGrp (class groups), CMFactor (the factors of the
// chosen class group) and CMScores (the scores of the chosen factor, with its add and delete
// links). Each hosts one grid, kept in modCriteriaMtn's state while the page is loaded.
#include "pages/admin/criteria/cm_main.h"

namespace pelmar::admin {

// What the three tab pages share: the send-back check at the start of the load.
class CriteriaTabPage : public CriteriaPage {
 protected:
  // True when a cancelled switch away from another tab is pending: the user is sent back there
  // and this load goes no further.
  bool SendBack(BStrView ownTabId);
};

class CMClsGrp : public CriteriaTabPage {
 public:
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
};

class CMFactor : public CriteriaTabPage {
 public:
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
};

class CMScores : public CriteriaTabPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  bool lnkAdd_onclick();
  bool lnkDelete_onclick();
};

}  // namespace pelmar::admin
