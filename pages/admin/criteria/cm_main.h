#pragma once
// The page classes of the criteria screen (type library PelmarUIAdminServices): what they share
// and the frame page CMMain; the tab pages CMClsGrp, CMFactor and CMScores are in cm_tabs.h. They
// keep nothing but their loaded flag; what they share is modCriteriaMtn's state.
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin {

inline const Guid CLSID_CMFactor = Guid::Of(u"{4F7FBC4B-D107-494F-8BC8-AF6BE26982D5}");
inline const Guid CLSID_CMClsGrp = Guid::Of(u"{5CB8E449-9563-4A35-91D9-1C8F5201CD67}");
inline const Guid CLSID_CMMain = Guid::Of(u"{C42A8405-6829-4B26-83B5-66BE2AE48B72}");
inline const Guid CLSID_CMScores = Guid::Of(u"{77C94B4E-F278-43A6-8074-1121CF40C134}");

class CriteriaPage : public AutomationObject, public dom::PageClass {
 public:
  bool PageLoaded = false;

 protected:
  dom::Window& PageWindow() const;
  // Sets the body's scroll property to "no".
  void NoScroll() const;
};

class CMMain : public CriteriaPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override { PageLoaded = false; }
  void UIF_ID_Msg_onpropertychange();

 private:
  void ResetCriteriaState();
  void SaveCurrentTab();
};

// The registrations: CMFactor, CMClsGrp, CMMain, CMScores ("PelmarUIAdminServices.<class>").
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::admin
