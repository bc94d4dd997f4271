#pragma once
// CDMMain, the "Code Master Maintenance" menu ("CDMMain.htm"): one option per code table; Go
// opens the page of the option last clicked. At each load it refreshes the installation path and
// whether the user may maintain the security parameters (the user's field 13 among the ";"-items
// of system parameter 1122), and selects again the option of the table the page parameter names.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ReadUser"                  user id -> the user record (field 13)
//   "DazoRodazaded.Maintenance.ReadSystemParameterByCode" "1122"  -> parameter record (field 2)
#include <string_view>

#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

// One option of the menu: its element, the table name and the page that maintains it.
struct MenuOption {
  std::u16string_view element;
  std::u16string_view table;
  std::u16string_view page;
};
inline constexpr MenuOption kMenuOptions[] = {
    {u"optAgent", u"Agent", u"CDMAgent.htm"},
    {u"optBranch", u"Branch", u"CDMBrnch.htm"},
    {u"optClass", u"Class", u"CDMClass.htm"},
    {u"optClassGroup", u"ClassGroup", u"CDMCGrp.htm"},
    {u"optClassType", u"ClassType", u"CDMShare.htm"},
    {u"optDesignation", u"Designation", u"CDMDesig.htm"},
    {u"optIndustry", u"Industry", u"CDMShare.htm"},
    {u"optMortgagee", u"Mortgagee", u"CDMMortg.htm"},
    {u"optMotorCover", u"MotorCover", u"CDMShare.htm"},
    {u"optMotorExtendedCover", u"MotorExtendedCover", u"CDMCGrp.htm"},
    {u"optPostal", u"Postal", u"CDMPost.htm"},
    {u"optRegion", u"Region", u"CDMCGrp.htm"},
    {u"optShortPeriod", u"ShortPeriod", u"CDMShrtP.htm"},
    {u"optSource", u"Source", u"CDMSourz.htm"},
    {u"optSourceGroup", u"SourceGroup", u"CDMShare.htm"},
    {u"optState", u"State", u"CDMCGrp.htm"},
    {u"optSysParam", u"SystemParameterNew", u"CDMSysParamNew.htm"},
    {u"optSystemParameter", u"SystemParameter", u"CDMSysPa.htm"},
    {u"optVehicleBody", u"VehicleBody", u"CDMShare.htm"},
    {u"optVehicleMake", u"VehicleMake", u"CDMShare.htm"},
    {u"optVehicleModel", u"VehicleModel", u"CDMVhMdl.htm"},
    {u"optVehicleUOM", u"VehicleUOM", u"CDMShare.htm"},
    {u"optSysParamSec", u"SystemParameterSecurity", u"CDMSysParamSec.htm"},
    {u"optCCIssuingBank", u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm"},
};
inline constexpr std::u16string_view kSecurityParameterTable = u"SystemParameterSecurity";
inline constexpr std::u16string_view kMenuTitle = u"Code Master Maintenance";

class CDMMain : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  const MemberTable* Members() const override;

  void btnGo_onclick();
  void btnGo_onkeypress(dom::Event& event);
  // The handler of one option (by its element id): ticks it and remembers its table and page.
  bool OptionClick(std::u16string_view element);

  // The public property, kept for the front end.
  BStr m_strCacheID;
  const BStr& ChosenTable() const { return table_; }
  const BStr& ChosenPage() const { return page_; }

 private:
  void CheckAccess();
  void RestoreOption();
  BStr table_;
  BStr page_;
};

}  // namespace pelmar::codemaster
