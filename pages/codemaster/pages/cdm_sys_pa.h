#pragma once
// CDMSysPa ("CDMSysPa.htm"): the whole system-parameter record on one form. The load fills the 14
// option lists and the three code-row lists, then reads the record (none yet: "Record not found."
// and the next save creates it); Reload asks first; Save builds the record from the 63 fields and
// writes it with the stamp last read (a stale stamp: 1210003 and Save disabled until a reload).
// Leaving a code-list field checks its codes; leaving the postcode shows its town and state; the
// vehicle-model link searches models through "dlgSrch.htm" ("SearchVehicleModel").
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ReadSystemParameter"  ""      -> stamp U+FFFE 63 items (U+FFFD)
//   "DazoRodazaded.Maintenance.WriteSystemParameter" record  -> the record as stored (new stamp)
//   "DazoRodazaded.Maintenance.BrowseClassType", "…BrowseDesignation", "…BrowseIndustry",
//   "…BrowseState", "…BrowseClassGroup", "…BrowseVehicleModel" model text,
//   "Cavrel.Maintenance.BrowseMotorCover", "Cavrel.Maintenance.BrowseMotorExtendedCover",
//   "UlvoGIUWR.CoverNote.BrowseSeries" "1", "DazoRodazaded.Find.Browse" "7",
//   "Cavrel.Find.Browse" "6" U+FFFB "PC", "DazoRodazaded.Find.FindPostCodeDetails" postcode
#include <vector>

#include "pages/codemaster/pages/page_classes.h"
#include "pages/codemaster/system_parameter_record.h"

namespace pelmar::codemaster {

class CDMSysPa : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  bool lnkVehModelSelect_onclick();
  void txtPostalCode_onblur();
  // The blur handler of a code-list field: the trimmed value checked against the field's rows.
  void CodeListBlur(std::u16string_view field);

  // The checks of a code list: one code equal to a row's field 0, or several codes (";") each
  // equal to one; a refusal shows its message and selects and focuses the field.
  bool CheckCodeList(const BStr& text, const std::vector<BStr>& codeRows, std::u16string_view field);
  // The record into the fields (item 18 and 29 kept as the last series, the postcode's town and
  // state shown after item 21); a record of fewer than 63 items raises 9 after the items before.
  void ShowRecord(const BStr& record);
  // The checks and the record from the fields; false (after the message) when a check fails.
  bool BuildRecord(BStr& record);
  bool SaveRecord();
  void ReloadRecord();

  // The page state, for tests.
  const BStr& TableName() const { return tableName_; }
  const BStr& RecordText() const { return recordText_; }
  const BStr& RecordStamp() const { return recordStamp_; }
  bool SeriesUnavailable() const { return seriesUnavailable_; }
  const BStr& LastMotorSeries() const { return lastMotorSeries_; }
  const BStr& LastNonMotorSeries() const { return lastNonMotorSeries_; }
  const std::vector<BStr>& Rows(CodeRows rows) const;

 private:
  void InitPage();
  void FillOptionLists();
  void LoadCodeLists();
  void ShowPostcodeDetails();
  void ChooseVehicleModel(const BStr& result);
  void GoBack();

  BStr tableName_;
  BStr recordText_;
  BStr recordStamp_;
  bool reloadAsked_ = false;
  bool seriesUnavailable_ = false;
  BStr lastMotorSeries_;
  BStr lastNonMotorSeries_;
  std::vector<BStr> motorCoverRows_;
  std::vector<BStr> stateRows_;
  std::vector<BStr> extCoverRows_;
  std::vector<BStr> classGroupRows_;
  // The code-list field last refused, until it is left with codes that pass.
  BStr refusedField_;
};

}  // namespace pelmar::codemaster
