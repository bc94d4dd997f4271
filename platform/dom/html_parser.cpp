// HTML and inner HTML through gumbo.
#include <gumbo.h>

#include <string>

#include "platform/dom/dom.h"

namespace pelmar::dom {

struct HtmlBuilder {
  static std::u16string TagNameOf(const GumboNode* node) {
    const GumboElement& el = node->v.element;
    if (el.tag != GUMBO_TAG_UNKNOWN) return FromUtf8(gumbo_normalized_tagname(el.tag));
    GumboStringPiece piece = el.original_tag;
    gumbo_tag_from_original_text(&piece);
    return FromUtf8(std::string_view(piece.data, piece.length));
  }

  static ElementPtr Convert(const GumboNode* node, const DocumentPtr& doc) {
    switch (node->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        return Element::MakeText(FromUtf8(node->v.text.text), doc);
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        auto e = std::make_shared<Element>(TagNameOf(node), doc);
        const GumboVector& attrs = node->v.element.attributes;
        for (unsigned i = 0; i < attrs.length; ++i) {
          auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
          e->SetAttributeRaw(FromUtf8(a->name), FromUtf8(a->value));
        }
        // Markup state: a ticked box, a chosen option.
        if (e->Is(u"INPUT")) e->checked_ = e->HasAttribute(u"checked");
        if (e->Is(u"OPTION")) e->selected_ = e->HasAttribute(u"selected");
        const GumboVector& kids = node->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i) {
          if (ElementPtr c = Convert(static_cast<const GumboNode*>(kids.data[i]), doc)) {
            c->parent_ = e;
            e->children_.push_back(std::move(c));
          }
        }
        return e;
      }
      default:
        return nullptr;
    }
  }

  // What the browser settles after parsing: one chosen option per list, one ticked radio button
  // per group (the last one marked).
  static void Settle(const ElementPtr& root) {
    for (auto& s : root->GetElementsByTagName(u"SELECT")) s->ResetSelectedness();
    auto inputs = root->GetElementsByTagName(u"INPUT");
    for (auto& i : inputs) {
      if (i->checked_ && i->Type() == u"radio" && !i->Name().empty()) {
        for (auto& o : inputs)
          if (o != i && o->Type() == u"radio" && o->Name() == i->Name() && o->FormOwner() == i->FormOwner())
            o->checked_ = false;
      }
    }
  }
};

void SettleFormState(const ElementPtr& root) { HtmlBuilder::Settle(root); }

namespace {
struct GumboOutputDeleter {
  const GumboOptions* options;
  void operator()(GumboOutput* out) const { gumbo_destroy_output(options, out); }
};
}  // namespace

DocumentPtr Document::Parse(std::u16string_view html, const WindowPtr& window) {
  auto doc = std::make_shared<Document>(window);
  std::string utf8 = ToUtf8(html);
  std::unique_ptr<GumboOutput, GumboOutputDeleter> out(
      gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size()),
      GumboOutputDeleter{&kGumboDefaultOptions});
  doc->root_ = HtmlBuilder::Convert(out->root, doc);
  HtmlBuilder::Settle(doc->root_);
  return doc;
}

std::vector<ElementPtr> ParseFragment(std::u16string_view html, std::u16string_view contextTag,
                                      const DocumentPtr& doc) {
  GumboOptions options = kGumboDefaultOptions;
  std::string tag = ToUtf8(ToLower(contextTag));
  GumboTag context = gumbo_tag_enum(tag.c_str());
  if (context == GUMBO_TAG_UNKNOWN || context == GUMBO_TAG_HTML) context = GUMBO_TAG_DIV;
  options.fragment_context = context;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  std::string utf8 = ToUtf8(html);
  std::unique_ptr<GumboOutput, GumboOutputDeleter> out(gumbo_parse_with_options(&options, utf8.data(), utf8.size()),
                                                       GumboOutputDeleter{&options});
  std::vector<ElementPtr> nodes;
  const GumboVector& kids = out->root->v.element.children;
  for (unsigned i = 0; i < kids.length; ++i) {
    if (ElementPtr c = HtmlBuilder::Convert(static_cast<const GumboNode*>(kids.data[i]), doc)) nodes.push_back(c);
  }
  return nodes;
}

}  // namespace pelmar::dom
