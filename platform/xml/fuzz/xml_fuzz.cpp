// Fuzz target of the XML loader: any text either loads into a tree that can be walked whole (names,
// texts, typed values, children, elements by name), or fails with a nonzero code, a reason and no
// document element. The input is read as UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/xml/dom_document.h"

namespace {

using pelmar::xml::Node;

void Walk(const Node& node, int depth) {
  if (depth > pelmar::xml::kMaxDepth + 1) std::abort();
  (void)node.NodeName();
  (void)node.Text();
  (void)node.NodeTypedValue();
  (void)node.Type();
  for (const Node& child : node.ChildNodes()) {
    if (child.IsNull()) std::abort();
    Walk(child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = pelmar::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  pelmar::xml::DomDocument doc;
  const bool loaded = doc.LoadXml(text);
  const auto& error = doc.GetParseError();
  if (!loaded) {
    if (error.errorCode == 0 || error.reason.empty() || !doc.DocumentElement().IsNull()) std::abort();
    if (doc.GetElementsByTagName(u"*").Length() != 0) std::abort();
    return 0;
  }
  if (error.errorCode != 0 || doc.DocumentElement().IsNull()) std::abort();
  Walk(doc.DocumentElement(), 1);
  const auto all = doc.GetElementsByTagName(u"*");
  if (all.Length() < 1 || !(all.Item(0) == doc.DocumentElement())) std::abort();
  for (const Node& element : all) {
    const auto named = doc.GetElementsByTagName(element.NodeName());
    if (named.Length() < 1) std::abort();
  }
  return 0;
}
