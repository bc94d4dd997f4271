#pragma once
// The page cycle of the first-generation code-table pages: load and set-up, the command buttons'
// dispatch, Go and read, display, the keys of the code box and the links, reset, Back with the
// change check, save, delete, select through a browse and the search dialog. A page names its
// table, its code box and its entry fields; CDMShare serves the tables of a code and a
// description, CDMSourz the sources of business.
#include <string_view>
#include <vector>

#include "pages/codemaster/pages/page_classes.h"

namespace pelmar::codemaster {

// The window features of the search dialog (the closing "';" belongs to the text).
inline constexpr std::u16string_view kSearchDialogFeatures =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";
inline constexpr std::u16string_view kSearchFile = u"\\Temp\\mySelect.txt";
// The list the search dialog shows: written to folder + kSearchFile as UTF-16LE without a mark,
// in place of any file there.
void WriteSearchFile(const BStr& folder, const BStr& list);
// "Installation Path" as the registry holds it now.
BStr InstallationPathNow();
// "dlgSrch.htm" opened in the given mode over the search file; its answer as text, "" for none.
BStr SearchDialogAnswer(dom::Window& window, const BStr& mode);

class CodeTablePage : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // The handlers.
  void UIF_ID_Msg_onpropertychange();
  void lnkGo_onclick();
  void lnkSelect_onclick();
  void lnkGo_onkeypress(dom::Event& event);
  void lnkSelect_onkeypress(dom::Event& event);
  void CodeBox_onkeyup(dom::Event& event);

  // The page state, for tests.
  const BStr& Table() const { return table_; }
  const BStr& TimeStamp() const { return timeStamp_; }
  const BStr& CodeOnScreen() const { return codeOnScreen_; }
  const BStr& LastRecord() const { return lastRecord_; }
  bool RecordOnScreen() const { return recordOnScreen_; }

  // The steps of the cycle.
  void Go();
  void Read(const BStr& code);
  void Display(const BStr& record);
  void Reset(bool prompt);
  void Back();
  bool ChangeCheck();
  bool Save();
  void Delete();
  virtual void Select();
  void SearchDialog(const BStr& list);

 protected:
  // A check after the entry check at a save, with its own message; false stops the save.
  virtual bool FieldsValid() { return true; }
  // What a page names.
  virtual std::u16string_view CodeBoxId() const = 0;
  // The table name, taken at the set-up.
  virtual BStr TakeTableName() = 0;
  virtual BStr TitleDetail() const = 0;
  virtual BStr EmptyCodeMessage() const = 0;
  virtual bool MotorTable() const { return false; }
  // Back's question names the table so.
  virtual BStr BackOption() const { return u"'" + table_ + u"'"; }
  virtual BStr SearchArgument() const { return u"Search" + table_; }
  // What a page reads at load before its set-up.
  virtual void BeforeSetUp() {}
  // The set-up after the buttons: lists, lengths, tab indexes, labels.
  virtual void SetUpFields() = 0;
  // Fields 1 onwards of a record onto the screen; a missing field raises 9.
  virtual void ShowFields(const std::vector<BStr>& fields) = 0;
  // Fields 1 onwards as the screen gives them.
  virtual std::vector<BStr> ScreenFields() const = 0;
  // The mandatory fields beyond the code are filled.
  virtual bool FieldsComplete() const = 0;
  // Empties the entry fields at a reset.
  virtual void ClearFields() = 0;

  BStr TrimmedCode() const;
  // Time stamp, U+FFFE, the screen's fields.
  BStr BuildRecordText() const;
  void EnableButtons(bool save, bool del);

  BStr table_;

 private:
  void SetUp();
  BStr timeStamp_;
  BStr codeOnScreen_;
  BStr lastRecord_;
  bool recordOnScreen_ = false;
};

// The tables the shared page serves: title detail, code label, article, motor prefix.
struct SharedTable {
  std::u16string_view table;
  std::u16string_view titleDetail;
  std::u16string_view codeLabel;
  std::u16string_view article;
  bool motorTable;
};
inline constexpr SharedTable kSharedTables[] = {
    {u"AgentType", u"Agent Type", u"Agent Type Code:", u"an", false},
    {u"ClassType", u"Class Type", u"Class Type Code:", u"a", false},
    {u"Industry", u"Industry", u"Industry Code:", u"an", false},
    {u"MotorCover", u"Motor Cover", u"Motor Cover Code:", u"a", true},
    {u"SourceGroup", u"Source Group", u"Source Group Code:", u"a", false},
    {u"VehicleBody", u"Vehicle Body", u"Vehicle Body Code:", u"a", false},
    {u"VehicleMake", u"Vehicle Make", u"Vehicle Make Code:", u"a", false},
    {u"VehicleUOM", u"Vehicle UOM", u"Vehicle UOM Code:", u"a", false},
};
const SharedTable* FindSharedTable(BStrView table);

// CDMShare ("CDMShare.htm"): the table named by the page parameter; code `txtCode`, field 1
// `txtDescription`.
class CDMShare : public CodeTablePage {
 protected:
  std::u16string_view CodeBoxId() const override { return u"txtCode"; }
  BStr TakeTableName() override;
  BStr TitleDetail() const override;
  BStr EmptyCodeMessage() const override;
  bool MotorTable() const override { return table_ == u"MotorCover"; }
  void SetUpFields() override;
  void ShowFields(const std::vector<BStr>& fields) override;
  std::vector<BStr> ScreenFields() const override;
  bool FieldsComplete() const override;
  void ClearFields() override;
};

// CDMSourz ("CDMSourz.htm"): the table "Source"; code `txtSourceCode`, fields description,
// type, source group (the list `cboSourceGroup` of the table "SourceGroup"), commission and
// rebate flags.
class CDMSourz : public CodeTablePage {
 protected:
  std::u16string_view CodeBoxId() const override { return u"txtSourceCode"; }
  BStr TakeTableName() override { return u"Source"; }
  BStr TitleDetail() const override { return u"Source"; }
  BStr EmptyCodeMessage() const override { return u"Please enter a Source Code!"; }
  BStr BackOption() const override { return u"'Source'"; }
  BStr SearchArgument() const override { return u"SearchSource"; }
  void SetUpFields() override;
  void ShowFields(const std::vector<BStr>& fields) override;
  std::vector<BStr> ScreenFields() const override;
  bool FieldsComplete() const override;
  void ClearFields() override;
};

}  // namespace pelmar::codemaster
