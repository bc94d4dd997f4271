#pragma once
// GLMain, the "GL Posting" page: its one command asks the server to post the premiums to the
// general ledger.
//
// Server operation used:
//   "UlvoGL.Posting.Post" ""    the posting; 0 = done
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin::agency {

inline const Guid CLSID_GLMain = Guid::Of(u"{B80C57EC-305F-4A53-A945-74CFACEED6BD}");
inline constexpr char16_t kPostAppId[] = u"UlvoGL.Posting.Post";

class GLMain : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  bool CmdPosting_onclick();

 private:
  dom::Window& PageWindow() const;
};

}  // namespace pelmar::admin::agency
