// Fuzz target: page markup as the front end reads a page file: the page class its OBJECT names,
// the behaviours each element's style names and whether each element is shown.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/entry_aids.h"
#include "frontend/frontend.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string html = pelmar::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  (void)pelmar::frontend::FrontEnd::PageClassOf(html);
  auto doc = pelmar::dom::Document::Parse(html);
  for (const auto& element : doc->GetElementsByTagName(u"*")) {
    (void)pelmar::frontend::EntryAidsOf(*element);
    (void)element->Shown();
  }
  return 0;
}
