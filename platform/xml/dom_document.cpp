/*
 * Loads a UTF-16 text into a libxml2 tree under fixed bounds and exposes it through Node, NodeList
 * and DomDocument. LoadXml rejects text that is too long, holds a null character or is blank
 * before any parsing. It then runs libxml2 with its element callbacks wrapped and its DOCTYPE
 * callback replaced, so that a DTD is refused, nesting is counted and the first error is kept in a
 * LoadState reached through the parser context. A loaded document is owned by a shared Tree that
 * every Node also holds, so nodes outlive later loads. Reading walks libxml2's child and sibling
 * links without recursion.
 */
#include "platform/xml/dom_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <mutex>

#include "platform/automation/error.h"

namespace pelmar::xml {

// The parsed tree; nodes hold it so it lives as long as any node read from it.
struct Tree {
  // Tree owns the document and frees it once, when its last holder goes; copying is deleted so two
  // owners never free it twice.
  explicit Tree(xmlDocPtr d) : doc(d) {}
  ~Tree() { xmlFreeDoc(doc); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  xmlDocPtr doc;
};

namespace {

// Raised by Checked for a null node; the header calls this the error of using an object variable
// set to Nothing.
constexpr long kObjectNotSet = 91;

// xmlInitParser sets up libxml2's global state; call_once makes it run once even if first loads
// happen on several threads.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Works on UTF-8 bytes with only the four XML space characters counted. Null counts as blank, so a
// text node without content is hidden like a white-space one.
bool IsBlank(const xmlChar* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  return true;
}

BStr FromXml(const xmlChar* text) {
  return text ? FromUtf8(reinterpret_cast<const char*>(text)) : BStr();
}

// Drops XML white space at both ends, so "  ab \n" gives "ab". All-space text ends with last equal
// to first, giving an empty string.
BStr Trimmed(BStr text) {
  size_t first = 0;
  while (first < text.size() && IsXmlSpace(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsXmlSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Whether a child node is part of the tree the callers see.
bool IsVisible(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return true;
    case XML_TEXT_NODE:
      return !IsBlank(node->content);
    default:
      return false;
  }
}

// Builds "prefix:local" from the namespace prefix, for example "r:Item", or the bare name when
// there is no prefix; name searches compare against this.
std::string QualifiedName(const xmlNode* node) {
  std::string name;
  if (node->ns && node->ns->prefix) {
    name = reinterpret_cast<const char*>(node->ns->prefix);
    name += ':';
  }
  if (node->name) name += reinterpret_cast<const char*>(node->name);
  return name;
}

// Calls visit for every node below `top` in document order (not `top` itself), without recursion.
template <typename Visit>
void ForEachDescendant(const xmlNode* top, Visit visit) {
  const xmlNode* node = top->children;
  while (node) {
    visit(node);
    // Only elements are descended into; the children of any other node kind are not visited.
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node && node != top && !node->next) node = node->parent;
    if (!node || node == top) break;
    node = node->next;
  }
}

std::vector<Node> ElementsByName(const std::shared_ptr<const Tree>& tree, const xmlNode* top,
                                 std::u16string_view name) {
  std::vector<Node> found;
  const std::string wanted = ToUtf8(name);
  // "*" matches every element; any other name must equal the qualified name exactly, case
  // included.
  const bool every = wanted == "*";
  ForEachDescendant(top, [&](const xmlNode* n) {
    if (n->type == XML_ELEMENT_NODE && (every || QualifiedName(n) == wanted))
      found.emplace_back(tree, const_cast<xmlNode*>(n));
  });
  return found;
}

// What a load watches while libxml2 reads: the first error, the nesting, a DTD.
struct LoadState {
  // The number of elements open right now: raised on each start before the bound is checked and
  // lowered on each end.
  int depth = 0;
  // Whether any element began; when libxml2 reports no error, this decides between malformed and
  // no document element.
  bool sawElement = false;
  bool refused = false;   // stopped by a bound of ours
  bool haveError = false; // `error` holds the first failure, ours or libxml2's
  ParseError error;
  // libxml2's own element handlers, saved so the wrappers can forward to them and the tree still
  // gets built.
  startElementNsSAX2Func start = nullptr;
  endElementNsSAX2Func end = nullptr;
};

// The context's _private points at the LoadState on LoadXml's stack, so this is valid only while
// xmlParseDocument runs.
LoadState& StateOf(void* context) {
  return *static_cast<LoadState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Marks a refusal by this layer's bounds while keeping any earlier error, records where the parser
// stood in the input, and stops the parser.
void Refuse(xmlParserCtxtPtr ctxt, std::int32_t code, std::u16string reason) {
  LoadState& state = StateOf(ctxt);
  state.refused = true;
  if (!state.haveError) {
    state.haveError = true;
    state.error.errorCode = code;
    state.error.reason = std::move(reason);
    state.error.line = ctxt->input ? ctxt->input->line : 0;
    state.error.linepos = ctxt->input ? ctxt->input->col : 0;
  }
  xmlStopParser(ctxt);
}

// Called for every DOCTYPE, even one without an internal subset, so any text with a DTD is refused
// before its entities are used.
void OnInternalSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(static_cast<xmlParserCtxtPtr>(context), kErrorDtdProhibited, u"DTD is prohibited.");
}

void OnStartElement(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                    int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                    const xmlChar** attributes) {
  LoadState& state = StateOf(context);
  state.sawElement = true;
  // The depth is counted before the element is built. With kMaxDepth at 256, 256 nested elements
  // load and the 257th is refused.
  if (++state.depth > kMaxDepth) {
    Refuse(static_cast<xmlParserCtxtPtr>(context), kErrorTooDeep,
           u"Elements are nested deeper than " + FromUtf8(std::to_string(kMaxDepth)) + u" levels.");
    // Returning without forwarding means the refused element is never added to the tree.
    return;
  }
  state.start(context, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}

void OnEndElement(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  LoadState& state = StateOf(context);
  // Lowered at each end so that siblings do not add up: 20000 sibling Records with a Date inside
  // each stay at depth 3.
  --state.depth;
  state.end(context, localname, prefix, uri);
}

void OnError(void* context, xmlErrorPtr error) {
  // Warnings are ignored, and only the first error or fatal error is kept.
  if (!error || error->level < XML_ERR_ERROR) return;
  LoadState& state = StateOf(context);
  if (state.haveError) return;
  state.haveError = true;
  // An empty document maps to the no-document-element code; every other libxml2 error counts as
  // malformed.
  state.error.errorCode = error->code == XML_ERR_DOCUMENT_EMPTY ? kErrorNoDocumentElement : kErrorMalformed;
  state.error.reason = error->code == XML_ERR_DOCUMENT_EMPTY
                           ? u"XML document must have a top level element."
                           : Trimmed(FromUtf8(error->message ? error->message : ""));
  if (state.error.reason.empty()) state.error.reason = u"The text is not well-formed XML.";
  state.error.line = error->line;
  // For parser errors, int2 of an xmlError carries the column.
  state.error.linepos = error->int2;
}

// For failures found before parsing, which have no place in the text, so line and linepos stay 0.
ParseError Failure(std::int32_t code, std::u16string reason) {
  ParseError e;
  e.errorCode = code;
  e.reason = std::move(reason);
  return e;
}

}  // namespace

// ---- Node ----------------------------------------------------------------------------------------

_xmlNode* Node::Checked() const {
  // Every reading member goes through here, so a null node raises error 91 instead of being
  // dereferenced.
  if (!node_) RaiseError(kObjectNotSet);
  return node_;
}

NodeType Node::Type() const {
  switch (Checked()->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_DOCUMENT_NODE: return NodeType::Document;
    // Text nodes, and any node type not listed, read as Text.
    default: return NodeType::Text;
  }
}

BStr Node::NodeName() const {
  const xmlNode* n = Checked();
  switch (n->type) {
    case XML_ELEMENT_NODE: return FromUtf8(QualifiedName(n));
    case XML_PI_NODE: return FromXml(n->name);
    case XML_CDATA_SECTION_NODE: return u"#cdata-section";
    case XML_COMMENT_NODE: return u"#comment";
    case XML_DOCUMENT_NODE: return u"#document";
    default: return u"#text";
  }
}

BStr Node::Text() const {
  const xmlNode* n = Checked();
  // A node that is not an element reads its own content, trimmed; for a comment that is the
  // comment's words.
  if (n->type != XML_ELEMENT_NODE) return Trimmed(FromXml(n->content));
  std::string text;
  // Joins text and CDATA below the element in document order, skipping comments, processing
  // instructions and white-space-only texts. For example, " 1,234.50 " and "9" give "1,234.50 9"
  // once the ends are trimmed.
  ForEachDescendant(n, [&](const xmlNode* d) {
    if ((d->type == XML_TEXT_NODE && !IsBlank(d->content)) || d->type == XML_CDATA_SECTION_NODE)
      if (d->content) text += reinterpret_cast<const char*>(d->content);
  });
  return Trimmed(FromUtf8(text));
}

// No data types are read, so the typed value is always a string variant of Text.
Variant Node::NodeTypedValue() const { return Variant(Text()); }

NodeList Node::ChildNodes() const {
  std::vector<Node> children;
  // Only direct children are listed, with hidden ones dropped, so white space between elements
  // adds no entries.
  for (xmlNode* c = Checked()->children; c; c = c->next)
    if (IsVisible(c)) children.emplace_back(tree_, c);
  return NodeList(std::move(children));
}

NodeList Node::GetElementsByTagName(std::u16string_view name) const {
  return NodeList(ElementsByName(tree_, Checked(), name));
}

Node NodeList::Item(long index) const {
  // An index outside 0 to Length-1 gives a null node rather than an error; the error comes only
  // when that node is used.
  if (index < 0 || index >= Length()) return Node();
  return nodes_[static_cast<size_t>(index)];
}

// ---- DomDocument ---------------------------------------------------------------------------------

bool DomDocument::LoadXml(std::u16string_view text) {
  // Clearing first means any failure below leaves no document element and a fresh error.
  tree_.reset();
  error_ = ParseError();
  // A leading byte order mark is dropped, so it neither counts toward the length nor sits before
  // the XML declaration.
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  // The bound is counted in UTF-16 units and checked before any conversion or parsing.
  if (text.size() > kMaxTextLength) {
    error_ = Failure(kErrorTooLarge, u"The text is longer than " + FromUtf8(std::to_string(kMaxTextLength)) +
                                         u" characters.");
    return false;
  }
  bool blank = true;
  for (char16_t c : text) {
    if (c == 0) {
      error_ = Failure(kErrorMalformed, u"The text holds a null character.");
      return false;
    }
    if (!IsXmlSpace(c)) blank = false;
  }
  // Empty text, or text of only white space, has no element, so it fails without reaching libxml2.
  if (blank) {
    error_ = Failure(kErrorNoDocumentElement, u"XML document must have a top level element.");
    return false;
  }

  InitialiseOnce();
  const std::string bytes = ToUtf8(text);
  // The int cast holds because each UTF-16 unit yields at most 3 UTF-8 bytes, and 3 times 8 Mi
  // units is about 25 million.
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  // A missing context is thrown as out of memory, not stored as a parse error.
  if (!ctxt) ThrowHr(E_OUTOFMEMORY);
  // The text is already characters: an encoding in its declaration names what it once was. Nothing
  // is fetched from the network; entities are never substituted and no DTD is loaded or checked.
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT);
  // Entity references are not replaced, the external subset is not loaded and nothing is
  // validated.
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  // Blank text nodes stay in the tree; IsVisible and Text leave them out when reading.
  ctxt->keepBlanks = 1;

  LoadState state;
  // The callbacks find their state through _private, so it must be set before parsing starts.
  ctxt->_private = &state;
  xmlSAXHandlerPtr sax = ctxt->sax;
  // The default handlers are saved before being replaced, so the wrappers can still forward to
  // them.
  state.start = sax->startElementNs;
  state.end = sax->endElementNs;
  sax->startElementNs = OnStartElement;
  sax->endElementNs = OnEndElement;
  sax->internalSubset = OnInternalSubset;
  // External subsets and entity resolution get no handler.
  sax->externalSubset = nullptr;
  sax->resolveEntity = nullptr;
  // Errors arrive only through OnError; the older error and warning handlers are cleared.
  sax->serror = OnError;
  sax->error = nullptr;
  sax->warning = nullptr;

  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  // Detached from the context before it is freed; from here this call owns doc and either frees it
  // or hands it to Tree.
  ctxt->myDoc = nullptr;
  const bool wellFormed = ctxt->wellFormed != 0;
  xmlFreeParserCtxt(ctxt);

  // Any one of these is a failure. A stopped or broken parse may still have left a partial
  // document, which is freed.
  if (state.refused || state.haveError || !wellFormed || !doc || !xmlDocGetRootElement(doc)) {
    if (doc) xmlFreeDoc(doc);
    // The first error, this layer's or libxml2's, wins. With none, a text that began an element is
    // malformed, and one that never did, such as only a comment, has no document element.
    if (state.haveError)
      error_ = state.error;
    else
      error_ = Failure(state.sawElement ? kErrorMalformed : kErrorNoDocumentElement,
                       state.sawElement ? u"The text is not well-formed XML."
                                        : u"XML document must have a top level element.");
    return false;
  }
  tree_ = std::make_shared<const Tree>(doc);
  return true;
}

Node DomDocument::DocumentElement() const {
  if (!tree_) return Node();
  return Node(tree_, xmlDocGetRootElement(tree_->doc));
}

NodeList DomDocument::GetElementsByTagName(std::u16string_view name) const {
  if (!tree_) return NodeList();
  // Starting at the document node lets the root element itself match, unlike
  // Node::GetElementsByTagName, which starts below its element.
  return NodeList(ElementsByName(tree_, reinterpret_cast<const xmlNode*>(tree_->doc), name));
}

}  // namespace pelmar::xml
