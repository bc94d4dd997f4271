#pragma once
// "TestPrint.htm": the stand-in of the front end's printer-alignment page. Its script creates
// "PelmarUITestPrintCN.TestPrintCNClass" late-bound at each click and calls the command of the
// button: "cmdTestPrintCN" TestPrintCNoteCmd, "cmdTestPrintISM" TestPrintISMCmd. A failure of the
// call is the script's error: its number and description go to "lblScriptError".
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

class TestPrintPage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;

 private:
  void RunCommand(std::u16string_view member);
};

ClassInfo TestPrintPageClass();

}  // namespace pelmar::frontend
