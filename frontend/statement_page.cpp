/*
 * Binds one click handler that clears "lblError", creates the statement class late-bound and calls
 * `DisplayStatementAccount` with the agent code and the two date fields. A `ComError` from
 * creating the class or from the call is caught and shown in "lblError".
 */
#include "frontend/statement_page.h"

#include "platform/automation/error.h"

namespace pelmar::frontend {

void StatementPage::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  GetDocument()->Bind(u"cmdShow_onclick", [this] {
    auto document = GetDocument();
    // Assumes each named field exists, and passes its raw value.
    auto text = [&](std::u16string_view id) { return document->GetElementById(id)->Value(); };
    document->GetElementById(u"lblError")->SetInnerText(u"");
    try {
      ObjectPtr statement = CreateObject(kStatementClassProgId);
      Invoke(statement, u"DisplayStatementAccount",
             {Variant(text(u"txtAgentCode")), Variant(text(u"txtDateFrom")), Variant(text(u"txtDateTo"))});
    } catch (const ComError& e) {
      // Only `ComError` is caught; the label gets the number, " - ", then the description.
      document->GetElementById(u"lblError")->SetInnerText(ToText(e.Number()) + u" - " + e.Description());
    }
  });
}

std::vector<ClassInfo> StatementPageClasses() {
  return {dom::PageClassInfo<StatementPage>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2B01}", u"PelmarFrontEnd.StmtAcc")};
}

void AddStatementPage(FrontEnd& frontEnd) {
  for (auto& info : StatementPageClasses()) ClassRegistry::Instance().Register(std::move(info));
  frontEnd.AddPageFile(FrontEnd::PagesRoot() / "renewal" / "StmtAcc.htm");
}

}  // namespace pelmar::frontend
