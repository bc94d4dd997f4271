// HTML and inner HTML through gumbo.
#include <gumbo.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/dom/dom.h"

namespace pelmar::dom {

struct HtmlBuilder {
  static std::u16string TagNameOf(const GumboNode* node) {
    const GumboElement& el = node->v.element;
    if (el.tag != GUMBO_TAG_UNKNOWN) return FromUtf8(gumbo_normalized_tagname(el.tag));
    // The name of an unknown tag is in its original text. That text may begin with markup the
    // tokenizer dropped before the tag ("</>" in "</><n>"): the tag starts at the first "<"
    // followed by a letter, and its name runs to a blank, "/" or ">".
    const std::string_view text(el.original_tag.data ? el.original_tag.data : "", el.original_tag.length);
    std::size_t at = 0;
    while (at + 1 < text.size() && !(text[at] == '<' && IsAsciiLetter(text[at + 1]))) ++at;
    if (at + 1 >= text.size()) return u"";
    std::size_t end = ++at;
    while (end < text.size() && !IsTagNameEnd(text[end])) ++end;
    return FromUtf8(text.substr(at, end - at));
  }
  static bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsTagNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>';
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

// The parser keeps no parse errors: pages never read them, and recording one copies the stack of
// open elements, which makes badly nested markup cost the square of its length.
GumboOptions ParserOptions() {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  return options;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool EndsName(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>';
}

// The HTML parser drops the text just before "</form>" out of the form (it takes the form off its
// stack without placing the text it holds back first): an empty comment in front of each "</form"
// in markup places that text where it belongs, and comments are not kept. Text of elements
// whose content is not markup (script, style, ...), comments and tags are passed over as they are.
std::string PlaceTextBeforeFormEnds(std::string_view html) {
  static constexpr std::string_view kRawText[] = {"script", "style", "xmp", "iframe", "noembed", "noframes",
                                                  "textarea", "title"};
  std::string out;
  out.reserve(html.size() + 16);
  std::size_t i = 0;
  auto copyTo = [&](std::size_t end) {
    end = std::min(end, html.size());
    out.append(html.substr(i, end - i));
    i = end;
  };
  while (i < html.size()) {
    const std::size_t lt = html.find('<', i);
    if (lt == std::string_view::npos) {
      copyTo(html.size());
      break;
    }
    copyTo(lt);
    if (StartsWithNoCase(html, i, "<!--")) {
      const std::size_t close = html.find("-->", i + 4);
      copyTo(close == std::string_view::npos ? html.size() : close + 3);
      continue;
    }
    if (StartsWithNoCase(html, i, "</form") && EndsName(html, i + 6)) {
      out += "<!---->";
      copyTo(i + 6);
      continue;
    }
    if (i + 1 < html.size() && HtmlBuilder::IsAsciiLetter(html[i + 1])) {
      // A start tag: up to its ">" outside quoted attribute values.
      std::size_t at = i + 1;
      char quote = 0;
      while (at < html.size() && (quote || html[at] != '>')) {
        if (quote && html[at] == quote) quote = 0;
        else if (!quote && (html[at] == '"' || html[at] == '\'') && html[at - 1] == '=') quote = html[at];
        ++at;
      }
      for (std::string_view raw : kRawText) {
        if (StartsWithNoCase(html, i + 1, raw) && EndsName(html, i + 1 + raw.size())) {
          // Its text runs to the matching end tag.
          std::size_t end = at;
          while (end < html.size()) {
            end = html.find("</", end);
            if (end == std::string_view::npos) end = html.size();
            else if (StartsWithNoCase(html, end + 2, raw) && EndsName(html, end + 2 + raw.size())) break;
            else end += 2;
          }
          at = end;
          break;
        }
      }
      copyTo(at);
      continue;
    }
    copyTo(i + 1);
  }
  return out;
}

struct GumboOutputDeleter {
  const GumboOptions* options;
  void operator()(GumboOutput* out) const { gumbo_destroy_output(options, out); }
};
}  // namespace

DocumentPtr Document::Parse(std::u16string_view html, const WindowPtr& window) {
  auto doc = std::make_shared<Document>(window);
  const std::string utf8 = PlaceTextBeforeFormEnds(ToUtf8(html));
  const GumboOptions options = ParserOptions();
  std::unique_ptr<GumboOutput, GumboOutputDeleter> out(gumbo_parse_with_options(&options, utf8.data(), utf8.size()),
                                                       GumboOutputDeleter{&options});
  doc->root_ = HtmlBuilder::Convert(out->root, doc);
  HtmlBuilder::Settle(doc->root_);
  return doc;
}

std::vector<ElementPtr> ParseFragment(std::u16string_view html, std::u16string_view contextTag,
                                      const DocumentPtr& doc) {
  GumboOptions options = ParserOptions();
  std::string tag = ToUtf8(ToLower(contextTag));
  GumboTag context = gumbo_tag_enum(tag.c_str());
  if (context == GUMBO_TAG_UNKNOWN || context == GUMBO_TAG_HTML) context = GUMBO_TAG_DIV;
  options.fragment_context = context;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  // Inside an element whose content is text, the markup is text as it stands.
  static constexpr GumboTag kTextContexts[] = {GUMBO_TAG_SCRIPT,  GUMBO_TAG_STYLE,   GUMBO_TAG_XMP,
                                               GUMBO_TAG_IFRAME,  GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES,
                                               GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE,  GUMBO_TAG_PLAINTEXT};
  const bool textContext = std::find(std::begin(kTextContexts), std::end(kTextContexts), context) != std::end(kTextContexts);
  const std::string utf8 = textContext ? ToUtf8(html) : PlaceTextBeforeFormEnds(ToUtf8(html));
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
