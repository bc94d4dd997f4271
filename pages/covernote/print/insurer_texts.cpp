/*
 * Parses the compiled-in insurer_texts.txt once into a resource table and looks up single texts in
 * it by name, giving an empty text for unknown names.
 */
#include "pages/covernote/print/insurer_texts.h"

#include "pages/covernote/print/layout_files.h"

namespace pelmar::covernote {

const report::ResourceTable& InsurerTexts() {
  static const report::ResourceTable table = report::ParseResources(LayoutFile("insurer_texts.txt"));
  return table;
}

BStr InsurerText(BStrView name) {
  const auto& table = InsurerTexts();
  auto it = table.find(BStr(name));
  return it == table.end() ? BStr() : it->second;
}

}  // namespace pelmar::covernote
