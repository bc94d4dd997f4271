// Page markup and innerHTML as the page runtime parses them: a page loaded from the input, its
// elements' numbers and styles read, and markup written into innerHTML and read back.
#include <cstdint>
#include <string>

#include "platform/automation/error.h"
#include "platform/dom/dom.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;
using namespace pelmar::dom;

namespace {

// Walks an element and all its descendants depth first, calling each getter on whatever the parser
// built and discarding the results.
void Touch(const ElementPtr& e) {
  // Text nodes carry none of these properties and have no children, so the walk stops there.
  if (e->IsText()) return;
  (void)e->TabIndex();
  (void)e->MaxLength();
  (void)e->Value();
  (void)e->GetStyle().CssText();
  // SelectedIndex, Rows and Cells are read only on the tags that hold them; the tests show Rows on
  // a SELECT raises kErrNotSupported.
  if (e->Is(u"select")) (void)e->SelectedIndex();
  if (e->Is(u"table")) (void)e->Rows();
  if (e->Is(u"tr")) (void)e->Cells();
  for (const auto& child : e->ChildNodes()) Touch(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once per process and shared by every input; each input gets its own window.
  static RuntimePtr runtime = Runtime::Create();
  test::FuzzInput in(data, size);
  // The low bit of this byte chooses body or another element as target; the whole byte then
  // indexes the elements, e.g. mode 5 with 3 elements picks all[5 % 3] = all[2].
  const std::uint8_t mode = in.Byte();
  const std::u16string page = in.Text();
  const std::u16string inner = in.Text();
  WindowPtr window = runtime->CreateWindow();
  try {
    window->LoadPage(page, nullptr);
    DocumentPtr doc = window->GetDocument();
    Touch(doc->DocumentElement());
    if (ElementPtr body = doc->Body()) {
      ElementPtr target = body;
      if (mode & 1) {
        const auto all = body->GetElementsByTagName(u"*");
        if (!all.empty()) target = all[mode % all.size()];
      }
      // Writing the markup, reading it back and writing that text again runs the round trip the
      // element tests check by value.
      target->SetInnerHTML(inner);
      const std::u16string once = target->InnerHTML();
      target->SetInnerHTML(once);
      (void)target->InnerHTML();
      (void)target->InnerText();
      (void)doc->DocumentElement()->OuterHTML();
      Touch(target);
    }
    window->UnloadPage();
  } catch (const ComError&) {
  }
  return 0;
}
