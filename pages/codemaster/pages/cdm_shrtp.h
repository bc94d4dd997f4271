#pragma once
// CDMShrtP ("CDMShrtP.htm"): the short-period rates of a class type, one CDMShort row per
// duration. "DazoRodazaded.Maintenance.ReadShortPeriod" class type -> class type U+FFFE the
// durations, units and rates (each by U+FFFD); Write and Delete send the chosen class type,
// U+FFFB, the class type read (empty for a new list), U+FFFE and the grid's detail fields.
// Removing a row rebuilds exactly the rows kept (none: an empty grid).
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/codemaster/grids/cdm_grid.h"
#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

class CDMShrtP : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  void cboClsTypeCode_onchange();
  void lnkGoBttn_onclick();
  void lnkAdd_onclick();
  void lnkDelete_onclick();

  void SetUpPage();
  void ReadRecord();
  std::int32_t ValidateEntry();
  BStr BuildRecord();
  void SaveRecord();
  void DeleteRecord();
  void ClearScreen();
  void ReloadDetailRows();

  bool RecordLoaded() const { return recordLoaded_; }
  CDMShort* Grid() const { return grid_.get(); }

 private:
  void Back();

  BStr table_;
  std::unique_ptr<CDMShort> grid_;
  bool recordLoaded_ = false;
  BStr loadedType_;
  BStr shownType_;
  std::vector<BStr> stored_;
  std::vector<std::vector<BStr>> details_ = std::vector<std::vector<BStr>>(3);
};

}  // namespace pelmar::codemaster
