#pragma once
// CDMCGrp ("CDMCGrp.htm"): one page for four code tables of a code, a description and one chosen
// value, named by the page parameter: "ClassGroup" (a class type), "MotorExtendedCover" (a
// compute method, and its rate rows in the CDMExDet grid), "Region" (a motor tariff region) and
// "State" (a region). Operations: prefix + Read/Write/Delete/Browse + table; the record is the
// code as last read (field 0, empty for a new record), the description, the chosen value and,
// for the extended covers, the grid's six detail fields.
//
// Removing a detail row rebuilds exactly the rows kept (none: an empty grid). A failed delete
// shows its error and sets the status "Done". A refused or failed save leaves the stored record
// as read, so Back still offers the changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/codemaster/grids/cdm_grid.h"
#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

struct CodeGroupProfile {
  std::u16string_view table;
  std::u16string_view title;
  std::u16string_view codeCaption;
  std::u16string_view selectCaption;
  std::u16string_view prefix;
  std::u16string_view listAppId;  // empty: the compute methods
  bool upperDescription;
  std::u16string_view searchName;
};
// The profile of a table; the class group's for a table it does not know.
const CodeGroupProfile& CodeGroupProfileOf(BStrView table);

// The compute methods: code, option text, description.
struct ComputeMethod {
  std::u16string_view code, text, description;
};
extern const ComputeMethod kComputeMethods[9];

class CDMCGrp : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  void txtVarCode_onblur();
  void txtVarCode_onkeyup(dom::Event& event);
  void txtVarDesc_onblur();
  void cboVarSelect_onclick();
  void lnkGoBttn_onclick();
  void lnkSearchBttn_onclick();
  void lnkAdd_onclick();
  void lnkDelete_onclick();

  void SetUpPage();
  void ReadRecord();
  std::int32_t ValidateEntry();
  // The record text; with `keep` its first three fields become the stored record (a save keeps
  // them only when the write answered 0, so a refused save still leaves the change for Back).
  BStr BuildRecord(bool keep = true);
  void SaveRecord();
  void DeleteRecord();
  void CheckChanged();
  void ClearScreen();
  void ReloadDetailRows();

  // The page state, for tests.
  const BStr& Table() const { return table_; }
  bool RecordLoaded() const { return recordLoaded_; }
  bool Changed() const { return changed_; }
  CDMExDet* Grid() const { return grid_.get(); }
  const std::vector<std::vector<BStr>>& DetailLists() const { return details_; }

 private:
  bool Extended() const { return table_ == u"MotorExtendedCover"; }
  BStr AppId(BStrView operation) const;
  void Back();
  void Search();
  void GoBack();

  BStr table_;
  const CodeGroupProfile* profile_ = nullptr;
  std::unique_ptr<CDMExDet> grid_;
  bool recordLoaded_ = false;
  BStr loadedCode_;
  BStr shownCode_;
  std::vector<BStr> stored_;
  std::vector<std::vector<BStr>> details_ = std::vector<std::vector<BStr>>(6);
  bool changed_ = false;
};

}  // namespace pelmar::codemaster
