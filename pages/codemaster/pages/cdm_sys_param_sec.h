#pragma once
// CDMSysParamSec ("CDMSysParamSec.htm"): the eight password and login parameters 1113 to 1120 on
// one form, and 1112 shown only. The whole parameter list is read at load, after Reload and after
// a successful Update; Update sends the eight values one call each, in the order 1115, 1116, 1117,
// 1118, 1113, 1114, 1119, 1120, and stops at the first call not answered 0.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.BrowseSystemParameter" ""  -> rows: code, description, value, stamp
//   "DazoRodazaded.Maintenance.UpdateSystemParameter" code U+FFFB value (0 saved, 1 refused)
#include <string_view>

#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

struct SecurityParameterField {
  std::u16string_view element;
  std::u16string_view code;
};
// In the order of the updates.
inline constexpr SecurityParameterField kSecurityParameterFields[] = {
    {u"txtMinPswdLen", u"1115"},   {u"txtMaxPswdLen", u"1116"},      {u"txtMinNumChar", u"1117"},
    {u"txtMinAlpaChar", u"1118"},  {u"txtRepeatedPswd", u"1113"},    {u"txtNoFailedAttmpts", u"1114"},
    {u"txtPswdExpiry", u"1119"},   {u"txtUserIDInactivity", u"1120"},
};
inline constexpr std::u16string_view kMaxPasswordCode = u"1112";

class CDMSysParamSec : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  void LoadParameters();
  bool UpdateParameters();

  const BStr& TableName() const { return tableName_; }
  const BStr& ParameterList() const { return list_; }

 private:
  void ShowParameters(const BStr& list);

  BStr tableName_;
  BStr list_;
};

}  // namespace pelmar::codemaster
