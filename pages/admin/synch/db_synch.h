#pragma once
// DBSynch, the "Synchronize Database" page: tests the server connection at load and shows either
// the synchronise panel with the last synchronisation date or the offline notice; its button runs
// one synchronisation of the client services (ClientSynch, created for each call).
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin {

inline const Guid CLSID_DBSynch = Guid::Of(u"{A2375DEA-F907-45AF-B89C-E6B741FDE1B3}");
inline constexpr char16_t kCheckConnectionAppId[] = u"CavrelSynchServer.ServerSynch.CheckConnection";

class DBSynch : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  // The last synchronisation date as ClientSynch gives it; empty when it answers an error.
  BStr GetLastSynchDateTime();
  // True after a completed run, False after an error.
  bool BtnSynch_onclick();
  void BtnSynch_onmouseover();

 private:
  dom::Window& PageWindow() const;
  dom::ElementPtr El(BStrView id) const;
  void SetCursors(const BStr& cursor);
};

}  // namespace pelmar::admin
