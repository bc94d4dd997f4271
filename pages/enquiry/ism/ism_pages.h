#pragma once
// The "Motor ISM Enquiry" screen: the frame ISMMain ("ISMMain.htm": tabs "ENQMain" = the search
// page in its ISM mode and "ISMDetails"; the Reset command) and its Details tab ISMDetails
// ("ISMDetails.htm": one NCD request as sent to ISM and as answered, in 26 labels).
//
// Server operation used:
//   "UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo" reference U+FFFE "0"   one record of at least
//                                                                     44 fields; 1 none
#include <cstdint>

#include "pages/enquiry/component.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::enquiry {

inline const Guid CLSID_ISMMain = Guid::Of(u"{BFB35997-98A4-47D5-8125-7620FDFD9F9D}");
inline const Guid IID_ISMMain = Guid::Of(u"{BA46B492-5B24-4676-8244-B6F286670B56}");
inline const Guid CLSID_ISMDetails = Guid::Of(u"{16DE7AAB-0E49-46B3-9FB7-C7D0D1ABFDA8}");
inline const Guid IID_ISMDetails = Guid::Of(u"{C2FFD3E8-2A87-4291-B851-41037CA26E50}");

class ISMMain : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_ISMMain || AutomationObject::Supports(iid); }

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Initialize() override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  bool PageLoaded() const { return m_bPageLoaded; }

 private:
  EnquiryState& S() const;
  dom::Window& Win() const;
  void UIF_ID_Msg_onpropertychange();
  void ShowISMHeader();
  void InsertISMTabs();
  void InsertISMCommands();
  void MarkPageUnloaded();

  bool m_bPageLoaded = false;
  BStr m_sTabIds[2];
  BStr m_sCmdIds[1];
};

// The labels of the Details tab and the record field each shows; the dates are fields 29, 33, 34.
struct ISMDetailLabel {
  const char16_t* id;
  std::size_t field;
};
inline constexpr ISMDetailLabel kISMDetailLabels[] = {
    {u"lblSequenceNo", 0},      {u"lblReferenceNo", 5},     {u"lblInsurer", 2},         {u"lblPreInsurer", 4},
    {u"lblVehicleNo", 18},      {u"lblPreVehicleNo", 9},    {u"lblChassisNo", 19},      {u"lblID1", 10},
    {u"lblID2", 11},            {u"lblCoverType", 13},      {u"lblVehicleClass", 15},   {u"lblVehicleUse", 17},
    {u"lblPrePolicyNo", 20},    {u"lblPreReferenceNo", 22}, {u"lblPreAppCode", 21},     {u"lblRequestDateTime", 23},
    {u"lblRespInsurer", 42},    {u"lblRespPreInsurer", 43}, {u"lblRespCode", 24},       {u"lblNxtNCDLevel", 27},
    {u"lblNxtNCDEffDate", 29},  {u"lblAppCode", 30},        {u"lblCurNCDlevel", 31},    {u"lblCurNCDEffDate", 33},
    {u"lblCurNCDExpDate", 34},  {u"lblRespDateTime", 38},
};

// An NCD date field as shown: "" for "", "dd-MMM-yyyy" of a date, else of the eight digits
// ddmmyyyy read as day/month/year (13 when that is no date either).
BStr ISMDateText(const BStr& field);

class ISMDetails : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_ISMDetails || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  bool PageLoaded() const { return m_bPageLoaded; }
  std::int32_t LastError() const { return m_lError; }

 private:
  EnquiryState& S() const;
  void MarkPageUnloaded();
  void ReadNCDRequest();
  void ShowNCDRequest(BStr& returnValue);

  bool m_bPageLoaded = false;
  BStr m_sReturnValue;
  std::int32_t m_lError = 0;
};

}  // namespace pelmar::enquiry
