#pragma once
// CDMCCIssuingBank ("CDMCCIssuingBank.htm"): the card-issuing banks. The server makes the code
// of a new bank (the page starts on "NEW"); banks are never removed, a delete writes the bank
// again marked deleted. One operation serves save and delete:
//   "DazoRodazaded.Maintenance.WriteIssuingBank"  code U+FFFE description U+FFFE deleted flag
//       save: code trimmed and upper-cased, description as typed, "0"
//       delete: code trimmed, description trimmed, "1"
//   -> 0 the bank as stored; 1 no such bank; 2 deleted before; 3 incomplete; 4 no new code;
//      5 the write failed; 99 a server failure; any other number nothing is shown.
//   "DazoRodazaded.Maintenance.BrowseIssuingBank" "" -> every bank (code, description, deleted
//       flag, stamp) by U+FFFF; a bank is read again through modCodeMaster::ReadTable
//       ("IssuingBank").
// Back and Reset never ask.
#include <cstdint>

#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

class CDMCCIssuingBank : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void UIF_ID_Msg_onpropertychange();
  void lnkSearchBttn_onclick();
  void txtDesc_onblur();

  void InitPage();
  void GoBack();
  void SaveRecord();
  void LoadChosenRecord();
  void ShowRecord(const BStr& record);
  void DeleteRecord();
  void ResetPage();

  // The members, for tests.
  const BStr& TableName() const { return tableName_; }
  const BStr& ChosenCode() const { return chosenCode_; }
  const BStr& ReadResult() const { return readResult_; }
  bool Deleted() const { return deleted_; }

 private:
  void Search();
  void AnswerWrite(std::int32_t status, const BStr& result, bool save);
  BStr Text(BStrView id) const;
  void SetText(BStrView id, BStrView text) const;

  BStr tableName_;
  BStr chosenCode_;
  BStr readResult_;
  bool deleted_ = false;
};

}  // namespace pelmar::codemaster
