#pragma once
// The front end's statement page (frontend/pages/renewal/StmtAcc.htm), as a stand-in: the user
// types the agent code and the two dates and chooses Show; the page's script creates the
// statement class by its programmatic identifier ("PelmarStatement.Statement") and calls
// DisplayStatementAccount late-bound, which returns when the preview has closed. An error of the
// call reaches the script: the page shows it in "lblError" as "<number> - <description>".
#include <vector>

#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

inline constexpr char16_t kStatementClassProgId[] = u"PelmarStatement.Statement";

class StatementPage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;
};

// The page's class (registered in-process by AddStatementPage).
std::vector<ClassInfo> StatementPageClasses();
// Registers the page's class and adds the page file.
void AddStatementPage(FrontEnd& frontEnd);

}  // namespace pelmar::frontend
