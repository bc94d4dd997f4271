#pragma once
// NCDMain ("NCDMain.htm", "Online NCD Confirmation"): a vehicle's no-claim-discount record read
// from the server and shown; Renew hands the policy and the vehicle it was found under over to
// the cover-note screen to issue a renewal. A barred agent (cookie "AgentBarred" = "1") gets no
// Renew link.
//
// Server operation used:
//   "Cavrel.NCD.ReadNCD" vehicle as typed U+FFFB agent   0 found (policy, insured, effective,
//                                                        expiry, NCD), 1 none, 2 found as well
#include "pages/enquiry/component.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::enquiry {

inline const Guid CLSID_NCDMain = Guid::Of(u"{5B0E2C63-7A4D-4F1E-9C3B-2E8D6A1F4C01}");
inline const Guid IID_NCDMain = Guid::Of(u"{5B0E2C64-7A4D-4F1E-9C3B-2E8D6A1F4C01}");

class NCDMain : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_NCDMain || AutomationObject::Supports(iid); }

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void lnkGo_onclick();
  bool lnkRenew_onclick();

  bool PageLoaded() const { return pageLoaded_; }
  const BStr& AgentCode() const { return agentCode_; }
  // The vehicle number the record shown was found under.
  const BStr& ShownVehicleNo() const { return shownVehicleNo_; }

 private:
  dom::ElementPtr El(std::u16string_view id) const;
  dom::Window& Win() const;
  int KeyCode() const;
  BStr ReadAgentBarred();
  void MarkPageUnloaded();
  void ShowNCDRecord(const BStr& policyNo, const BStr& insured, const BStr& effDate, const BStr& expDate,
                     const BStr& ncd, const BStr& vehicleNo);
  static void RecordNotFound();

  bool pageLoaded_ = false;
  BStr agentCode_;
  BStr barredValue_;
  BStr shownVehicleNo_;
};

}  // namespace pelmar::enquiry
