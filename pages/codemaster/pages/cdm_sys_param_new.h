#pragma once
// CDMSysParamNew ("CDMSysParamNew.htm"): one system parameter by its code. Search lists the
// parameters whose code holds the text typed (one row is read at once, several go to "dlgSrch.htm"
// in the mode "SearchSysParamNew"); the parameter read shows its description, value and stamp;
// Update sends the code and the value. The password and login parameters 1112 to 1120 are only for
// users with SecurityParameterAccess: without it Update is disabled after such a code is loaded,
// and a code of that range typed over a loaded one is not sent either.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.BrowseSystemParameter"     code or part of one -> rows (code first)
//   "DazoRodazaded.Maintenance.ReadSystemParameterByCode" code  -> code, description, value, stamp
//   "DazoRodazaded.Maintenance.UpdateSystemParameter"     code U+FFFB value (0 saved, 1 refused)
#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

inline constexpr std::u16string_view kUpdateSystemParameter = u"DazoRodazaded.Maintenance.UpdateSystemParameter";
inline constexpr std::u16string_view kBrowseSystemParameter = u"DazoRodazaded.Maintenance.BrowseSystemParameter";

// Whether a parameter code may be updated: with SecurityParameterAccess every code, else every code
// outside 1112 to 1120 and other than 1122 (the roles that may change them). A code that is no
// number raises 13.
bool MayUpdateParameter(const BStr& code, bool securityParameterAccess);

// The answer to "UpdateSystemParameter" on the screen: 0 shows 1010003 and gives True; 1 shows
// 1210003 and disables Update; other answers show nothing (the call has shown its error).
bool ShowParameterSaveAnswer(dom::Window& window, std::int32_t status);

class CDMSysParamNew : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  void lnkSearchBttn_onclick();
  void LoadParameter();
  bool UpdateParameter();

  const BStr& TableName() const { return tableName_; }

 private:
  void ShowParameter(const BStr& record);
  void ApplyUpdateRule();

  BStr tableName_;
  BStr parameter_;
};

}  // namespace pelmar::codemaster
