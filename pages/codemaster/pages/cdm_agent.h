#pragma once
// CDMAgent ("CDMAgent.htm"): the agent table. The page cycle of the code-table pages with the
// agent's own record (read as seventeen fields or more, written as eleven), its lists, a search by
// name, its own save messages, and Print PIN, which asks the server for a PIN when the page holds
// none for the agent in the code box and prints the PIN letter. A PIN held goes with its agent: a
// read that finds nothing, the save of a new agent and another code in the code box let it go.
// The address shows every stored line (the fourth and further joined to the third) and is written
// back line by line, each trimmed, a blank one left out. The page inserts Back and Reset only and never
// enables or disables a command button; Save, Delete and Print PIN run when the front end passes
// their ids.
//
//   read   "DazoRodazaded.Maintenance.ReadAgent"     code -> stamp, name, address (CR LF lines),
//          telephone, status, type, branch, source, GL source, group, PIN, PIN date, status date,
//          -, -, GST number, self-billing
//   write  "DazoRodazaded.Maintenance.WriteAgent"    CODE U+FFFB stamp, name, address, telephone,
//          status, type, branch, source, GL source, group, status date
//   PIN    "CavrelLoginServer.ServerLogin.GeneratePIN" CODE -> the PIN
#include <vector>

#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/address_boxes.h"

namespace pelmar::codemaster {

inline constexpr std::u16string_view kGeneratePinAppId = u"CavrelLoginServer.ServerLogin.GeneratePIN";

class CDMAgent : public CodeMasterPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override {}

  // The page state, for tests.
  const BStr& TimeStamp() const { return timeStamp_; }
  const BStr& CodeOnScreen() const { return codeOnScreen_; }
  const BStr& LastRecord() const { return lastRecord_; }
  const BStr& Pin() const { return pin_; }
  bool RecordOnScreen() const { return recordOnScreen_; }

  // The steps.
  void Go();
  void Read(const BStr& code);
  void Display(const BStr& record);
  void Reset(bool prompt);
  void Back();
  bool ChangeCheck();
  bool Save();
  void Delete();
  void Select();
  void PrintPin();
  // The eleven fields of the write as the screen gives them.
  std::vector<BStr> WrittenFields() const;
  // The address as written: every line that holds text, trimmed, joined by CR LF; a box left as
  // shown gives its stored lines, a changed one its own (toolkit::AddressBoxes).
  BStr AddressText() const;

 private:
  void SetUp();
  void Command();
  void SearchDialog(const BStr& list);
  bool EntryComplete() const;
  BStr TrimmedCode() const;
  void Today(BStrView id);
  // The PIN held belongs to the agent it was held for: another code in the code box lets it go.
  void DropPinOfAnotherAgent();

  BStr table_;
  BStr timeStamp_;
  BStr codeOnScreen_;
  BStr lastRecord_;
  BStr pin_;
  // The code whose PIN is held.
  BStr pinAgent_;
  // The address as read and its three boxes.
  toolkit::AddressBoxes address_{3};
  bool recordOnScreen_ = false;
  // Fields 1 to 10 of the write as the screen gave them right after a display or a save: an edit
  // is what differs from them.
  std::vector<BStr> shownFields_;
};

}  // namespace pelmar::codemaster
