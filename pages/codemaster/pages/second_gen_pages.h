#pragma once
// The second-generation code-table pages: one page cycle (RecordPage) over a member's table of
// title, code box, server operations, search mode, Back option, record, checks and blur rules.
// Each member calls its table's own "DazoRodazaded.Maintenance." operations directly and shows
// the server's messages itself; from modCodeMaster it takes the toolbar, the blank test, the page
// parameter and the way back to the menu.
//
//   CDMClass  "CDMClass.htm"  Class        txtClsCode   8 fields  BrowseClass code U+FFFB "0"
//   CDMDesig  "CDMDesig.htm"  Designation  txtDesCode   3 fields  BrowseDesignation code
//   CDMMortg  "CDMMortg.htm"  Mortgagee    txtMortCode  6 fields  BrowseMortgagee code
//   CDMPost   "CDMPost.htm"   Postal       txtPosCode   4 fields  no search
//
// Page state (the names the members share): TableName, RecordLoaded, RecordFields, RecordStamp,
// CodeRead, DataChanged. A save sends the record built from the screen; the built record becomes
// RecordFields only when the write answered 0, so a refused or failed save still leaves the
// changes for Back to offer. A designation, mortgagee or postcode delete sends the record built
// from the screen and keeps it as RecordFields whatever the answer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/address_boxes.h"

namespace pelmar::codemaster {

class RecordPage : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // The handlers every member has.
  void UIF_ID_Msg_onpropertychange();
  void lnkGoBttn_onclick();
  void lnkGoBttn_onkeydown(dom::Event& event);
  void lnkSearchBttn_onclick();
  void lnkSearchBttn_onkeydown(dom::Event& event);
  void CodeBox_onkeyup(dom::Event& event);

  // The procedures of the cycle (CDMClass.ReadRecord, CDMDesig.SaveRecord, …).
  void InitPage();
  void ClearPage();
  void ReadRecord();
  void CheckDataChanged();
  void SaveRecord();
  void DeleteRecord();
  // 0 when the screen may be saved; else the number of the check that failed (its message shown,
  // its field focused).
  virtual std::int32_t ValidateRecord() = 0;
  // The record from the screen, fields joined by U+FFFE; with `keep` its fields become
  // RecordFields.
  BStr BuildRecord(bool keep);
  void GoBack();

  // The page state, for tests.
  const BStr& TableName() const { return tableName_; }
  bool RecordLoaded() const { return recordLoaded_; }
  const std::vector<BStr>& RecordFields() const { return recordFields_; }
  const BStr& RecordStamp() const { return recordStamp_; }
  const BStr& CodeRead() const { return codeRead_; }
  bool DataChanged() const { return dataChanged_; }

 protected:
  // The member's table.
  virtual std::u16string_view CodeBoxId() const = 0;
  virtual std::u16string_view TitleDetail() const = 0;
  virtual std::u16string_view BackOption() const = 0;
  // "Class" gives ReadClass, WriteClass, DeleteClass, BrowseClass.
  virtual std::u16string_view RecordName() const = 0;
  // The dialog mode of the search; empty for a page without a Search link.
  virtual std::u16string_view SearchMode() const = 0;
  virtual BStr BrowseInput(const BStr& code) const { return code; }
  virtual std::u16string_view EmptyCodeReadText() const = 0;
  // The set-up after the table name: behaviours, lists, first values.
  virtual void InitFields() = 0;
  // The screen's boxes emptied at a clear.
  virtual void ClearFields() = 0;
  // Fields 1 onward of a record read onto the screen (RecordFields holds the record).
  virtual void ShowFields() = 0;
  // Whether the screen equals RecordFields.
  virtual bool SameAsRecord() const = 0;
  // Fields 1 onward as the screen gives them.
  virtual std::vector<BStr> ScreenFields() const = 0;
  // What a delete sends after the code and U+FFFB.
  virtual BStr DeleteParameter() { return BuildRecord(true); }
  // The read again after a save: the Go link's trapped handler (CDMPost: the read itself).
  virtual void ReadAgain() { lnkGoBttn_onclick(); }

  // Helpers for the members.
  BStr Text(std::u16string_view id) const;
  void SetText(std::u16string_view id, std::u16string_view text) const;
  // The field of RecordFields; one the record lacks raises 9.
  const BStr& Kept(std::size_t index) const;
  std::vector<BStr>& KeptFields() { return recordFields_; }
  // The blur rule of a code box: a blank inside the trimmed text shows the text and gives the
  // focus back (the text stays); else the text becomes trimmed and upper-cased.
  void CodeBlur(std::u16string_view id, std::u16string_view spaceText);
  void TrimUpperBlur(std::u16string_view id);
  // Refuses with a plain box (exclamation), focus on the field; gives number.
  std::int32_t Refuse(std::int32_t number, std::u16string_view text, std::u16string_view title,
                      std::u16string_view focus) const;
  void FillList(std::u16string_view listId, std::u16string_view appId) const;

 private:
  void Back();
  void Search();
  void ShowSearchDialog();
  BStr AppId(std::u16string_view operation) const;

  BStr tableName_;
  bool recordLoaded_ = false;
  std::vector<BStr> recordFields_;
  BStr recordStamp_;
  BStr codeRead_;
  bool dataChanged_ = false;
};

// CDMClass: the motor classes. Record: stamp, description, class group, GL class group, minimum
// policy premium, minimum endorsement premium (both as shown), commission percent, fleet
// ("True"/"False").
class CDMClass : public RecordPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  std::int32_t ValidateRecord() override;
  void txtClsCode_onblur();
  void txtClsDescription_onblur();
  void txtMinPolPrem_onblur();
  void txtMinEndtPrem_onblur();
  void txtCommPercent_onblur();
  // The stamp as the delete sends it: "dd-mmm-yyyy hh:mm:ss AM/PM"; a stamp that is no date goes
  // as it is.
  static BStr DeleteStamp(const BStr& stamp);

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtClsCode"; }
  std::u16string_view TitleDetail() const override { return u"Class"; }
  std::u16string_view BackOption() const override { return u"'Class'"; }
  std::u16string_view RecordName() const override { return u"Class"; }
  std::u16string_view SearchMode() const override { return u"SearchClassCode"; }
  BStr BrowseInput(const BStr& code) const override { return code + u"\uFFFB0"; }
  std::u16string_view EmptyCodeReadText() const override { return u"Please enter Class Code!"; }
  void InitFields() override;
  void ClearFields() override;
  void ShowFields() override;
  bool SameAsRecord() const override;
  std::vector<BStr> ScreenFields() const override;
  BStr DeleteParameter() override { return DeleteStamp(RecordStamp()); }
};

// CDMDesig: the designations. Record: stamp, description (upper-cased), type.
class CDMDesig : public RecordPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  std::int32_t ValidateRecord() override;

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtDesCode"; }
  std::u16string_view TitleDetail() const override { return u"Designation"; }
  std::u16string_view BackOption() const override { return u"Designation"; }
  std::u16string_view RecordName() const override { return u"Designation"; }
  std::u16string_view SearchMode() const override { return u"SearchDesignCode"; }
  std::u16string_view EmptyCodeReadText() const override { return u"Please enter Designation Code!"; }
  void InitFields() override;
  void ClearFields() override;
  void ShowFields() override;
  bool SameAsRecord() const override;
  std::vector<BStr> ScreenFields() const override;
};

// CDMMortg: the mortgagees. Record: stamp, name, address (lines joined by CR LF), postcode, town,
// state; town and state follow the postcode through "…ReadPostal" (fields 1 and 3). The address
// shows every stored line (the fourth and further joined to the third) and goes back line by line,
// trimmed, upper-cased, so Back right after a read asks nothing and tabbing through the boxes (which
// upper-case themselves when left) merges no line.
class CDMMortg : public RecordPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  std::int32_t ValidateRecord() override;
  void FillTownAndState();
  // Whether any address box holds another text than the kept address field shows in the boxes,
  // case and the blanks around a box aside.
  bool AddressChanged() const;
  // The address field of boxes typed for a new mortgagee: the lines trimmed, empty ones left out,
  // joined by CR LF, upper-cased.
  static BStr JoinAddress(const std::vector<BStr>& lines);

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtMortCode"; }
  std::u16string_view TitleDetail() const override { return u"Mortgagee"; }
  std::u16string_view BackOption() const override { return u"'Mortgagee'"; }
  std::u16string_view RecordName() const override { return u"Mortgagee"; }
  std::u16string_view SearchMode() const override { return u"SearchMortgageeCode"; }
  std::u16string_view EmptyCodeReadText() const override { return u"Please enter Mortgagee Code!"; }
  void InitFields() override;
  void ClearFields() override;
  void ShowFields() override;
  bool SameAsRecord() const override;
  std::vector<BStr> ScreenFields() const override;

 private:
  // A changed address box as the record takes it: trimmed, upper-cased.
  static BStr AddressLine(const BStr& box);
  std::vector<BStr> AddressBoxTexts() const;
  // The address as read and its three boxes: every stored line shown (the fourth and further
  // joined to the third), written back as stored while the boxes are left as shown.
  toolkit::AddressBoxes address_{3};
};

// CDMPost: the postcodes. Record: stamp, description, city, state. No Search link.
class CDMPost : public RecordPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  std::int32_t ValidateRecord() override;

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtPosCode"; }
  std::u16string_view TitleDetail() const override { return u"Postal"; }
  std::u16string_view BackOption() const override { return u"'Postal'"; }
  std::u16string_view RecordName() const override { return u"Postal"; }
  std::u16string_view SearchMode() const override { return u""; }
  std::u16string_view EmptyCodeReadText() const override { return u"Please enter Postal Code!"; }
  void InitFields() override;
  void ClearFields() override;
  void ShowFields() override;
  bool SameAsRecord() const override;
  std::vector<BStr> ScreenFields() const override;
  void ReadAgain() override { ReadRecord(); }
};

}  // namespace pelmar::codemaster
