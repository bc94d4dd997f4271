#pragma once
// The policy enquiry: the frame page POLMain ("POLMain.htm", also reached as "PolMain.htm") with
// its Cover, Vehicle, Premium and History Enquiry tabs (POLCover, POLVeh, POLPrem, POLHistEnq).
// The frame loads the code lists and carries the Reset and Enquiry commands; the Cover tab is
// where every read happens; the other tabs show what it read. Everything they share lives in the
// window's enquiry values (EnquiryState, PolicyEnquiryState); the pages keep only their loaded
// flag, and the tabs that draw a table their Enquiry object.
//
// Server operations used:
//   "DazoRodazaded.Find.Browse" "3", "0", "7", "13", "14"       states, occupations, security
//                                                                 devices, towns, risk locations
//   "Cavrel.Find.Browse" "3" / "2" / "0" / "6" U+FFFB class      scopes of cover / units / makes /
//                                                                 the class's uses
//   "Cavrel.Policy.ReadByCoverNote", "…Read"  number U+FFFB agent U+FFFB "0"
//   "Cavrel.Policy.ReadEx"   number U+FFFB risk U+FFFB agent U+FFFB "0"
//   "Cavrel.Policy.ReadEH"   policy U+FFFB risk U+FFFB endorsement date U+FFFB agent U+FFFB "0"
//   "Cavrel.Policy.FindEH"   policy (as it stands) U+FFFB agent U+FFFB "0"
//   "Cavrel.Find.FindExtendedCoverDetails"  class U+FFFB cover
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"
#include "platform/registry/deliverable.h"

namespace pelmar::enquiry {

inline const Guid CLSID_POLMain = Guid::Of(u"{5B0F3C61-7A2E-4D8B-9E47-1C2D3A4B5E01}");
inline const Guid CLSID_POLCover = Guid::Of(u"{5B0F3C61-7A2E-4D8B-9E47-1C2D3A4B5E02}");
inline const Guid CLSID_POLVeh = Guid::Of(u"{5B0F3C61-7A2E-4D8B-9E47-1C2D3A4B5E03}");
inline const Guid CLSID_POLPrem = Guid::Of(u"{5B0F3C61-7A2E-4D8B-9E47-1C2D3A4B5E04}");
inline const Guid CLSID_POLHistEnq = Guid::Of(u"{16327BB1-9C3A-4EBC-9D6A-634884B27336}");
inline const Guid IID__POLHistEnq = Guid::Of(u"{CAB728E1-3842-4B04-9370-B11D75C67275}");

// The tab ids, which are also the page names the pages give CurrentPageName.
inline constexpr char16_t kPolMainPage[] = u"POLMain";
inline constexpr char16_t kCoverTab[] = u"POLCover";
inline constexpr char16_t kVehicleTab[] = u"POLVeh";
inline constexpr char16_t kPremiumTab[] = u"POLPrem";
inline constexpr char16_t kHistoryTab[] = u"POLHistEnq";

// What every page of the policy enquiry shares: the component "enquiry_pages" (made by the frame,
// found by its tabs), the window's enquiry values, element access and the loaded flag.
class PolicyEnquiryPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return kComponentName; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override;
  void Attach(const dom::WindowPtr& window) override;

  // True from load to unload.
  bool PageLoaded = false;

 protected:
  EnquiryComponent& Cx() const { return ContextAs<EnquiryComponent>(); }
  EnquiryState& Shared() const { return Cx().Shared(); }
  PolicyEnquiryState& Pe() const { return Shared().PolicyEnquiry; }
  toolkit::ToolkitState& Toolkit() const { return Cx().Toolkit(); }
  dom::Window& PageWindow() const;
  // The page's element; 424 when the page has none of that id.
  dom::ElementPtr El(BStrView id) const;
  void NoScroll() const;
  int KeyCode() const;
};

class POLMain : public PolicyEnquiryPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Initialize() override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override { MarkPageUnloaded(); }
  void UIF_ID_Msg_onpropertychange();

 private:
  void InitPage();
  void InsertCommands();
  void InsertTabs();
  void OpenPolicySearch();
  void ResetEnquiry();
  void MarkPageUnloaded() { PageLoaded = false; }
  dom::DocumentPtr TabDocument();

  std::vector<BStr> m_sCmdIds, m_sTabIds;
};

class POLCover : public PolicyEnquiryPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override { MarkPageUnloaded(); }
  void cmdGo_onclick();

 private:
  void InitFields();
  void ReadPolicy(const BStr& number);
  void ReadEndorsement(const BStr& policyNo, const BStr& endorsementDate);
  void ChooseRisk(const BStr& list);
  void LoadClassUses();
  void ShowCover();
  void MarkPageUnloaded() { PageLoaded = false; }
  // Status 0 or 4 of a policy read: the title, the data and the labels.
  void ShowReadPolicy(std::int32_t status);
};

class POLVeh : public PolicyEnquiryPage {
 public:
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  std::vector<BStr> UOMList, MakeList;

 private:
  void LoadCodeLists();
  void ShowVehicle();

  std::unique_ptr<Enquiry> EnquiryGrid;
};

class POLPrem : public PolicyEnquiryPage {
 public:
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  BStr ExtCoverResult;
  std::vector<BStr> ExtCoverList;
  BStr ExtCoverKeyClass, ExtCoverKeyCover;

 private:
  void ShowPremium();

  std::unique_ptr<Enquiry> EnquiryGrid;
};

class POLHistEnq : public PolicyEnquiryPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID__POLHistEnq || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // Rows added by the last search: the history rows and the current policy's row.
  std::int32_t g_RecCount = 0;
  // The page's table (nullptr once unloaded).
  Enquiry* Table() const { return m_oEnquiry.get(); }

 private:
  void MarkPageUnloaded() { PageLoaded = false; }
  void BuildHistoryTable();
  bool RunHistorySearch();
  void FindEndorsementHistory();
  void FillHistoryRows(const BStr& result);
  void ShowHistoryResult();

  std::unique_ptr<Enquiry> m_oEnquiry;
};

// The registrations of the five pages ("PelmarEnquiry.<class>").
std::vector<ClassInfo> PolicyPageClassInfos();

}  // namespace pelmar::enquiry
