/*
 * Binds two buttons to `RunCommand`, each naming the member to call on a freshly created
 * test-print object. The outcome is always written to "lblScriptError" when that label exists.
 */
#include "frontend/test_print_page.h"

#include "platform/automation/error.h"

namespace pelmar::frontend {

void TestPrintPage::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cmdTestPrintCN_onclick", [this] { RunCommand(u"TestPrintCNoteCmd"); });
  doc->Bind(u"cmdTestPrintISM_onclick", [this] { RunCommand(u"TestPrintISMCmd"); });
}

void TestPrintPage::RunCommand(std::u16string_view member) {
  // `error` starts empty, so a successful call clears any earlier error shown in the label.
  BStr error;
  try {
    ObjectPtr testPrint = CreateObject(u"PelmarUITestPrintCN.TestPrintCNClass");
    Invoke(testPrint, member);
  } catch (const ComError& e) {
    // Number and description are separated by a single space here, not " - ".
    error = ToText(e.Number()) + u" " + e.Description();
  }
  // A page without the label silently drops the text.
  if (auto label = GetDocument()->GetElementById(u"lblScriptError")) label->SetInnerText(error);
}

ClassInfo TestPrintPageClass() {
  return dom::PageClassInfo<TestPrintPage>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A06}", u"PelmarFrontEnd.TestPrint");
}

}  // namespace pelmar::frontend
