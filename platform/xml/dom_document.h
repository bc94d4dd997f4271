#pragma once
// The XML document object the page code reads the server's XML replies with: load a text, its
// document element, the child nodes of a node in order, elements by tag name, and a node's name,
// text and typed value. Over libxml2.
//
// A reply is outside input, so loading is strict and closed:
//  - nothing is fetched: no network, no external entity, no external or internal DTD (a text with
//    a DOCTYPE is refused, so no entity of its own is ever expanded);
//  - a text longer than kMaxTextLength units, or with elements nested deeper than kMaxDepth, is
//    refused;
//  - the text is taken as the characters it is: an encoding named in its XML declaration is ignored.
// A text that does not load leaves the document without a document element and fills ParseError()
// (errorCode nonzero, reason); LoadXml gives false. A loaded text gives true and errorCode 0.
//
// White space is not preserved: text nodes made only of white space are not part of the tree, and
// Text() drops the white space at both ends. Nodes keep the tree they were read from alive, also
// after the document loads another text.
//
// Calling a member of a null node (no document element, an item past the end of a list, an element
// that is missing) raises error 91, as using an object variable set to Nothing did.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"

struct _xmlNode;

namespace pelmar::xml {

inline constexpr std::size_t kMaxTextLength = 8 * 1024 * 1024;  // UTF-16 units
inline constexpr int kMaxDepth = 256;                            // elements nested in one another

// Node types as the DOM numbers them.
enum class NodeType { Element = 1, Text = 3, CData = 4, ProcessingInstruction = 7, Comment = 8, Document = 9 };

// Why a text did not load. errorCode is nonzero for every failure.
struct ParseError {
  std::int32_t errorCode = 0;
  BStr reason;       // one line
  long line = 0;     // 1-based; 0 when the failure is not at a place in the text
  long linepos = 0;  // 1-based column
};

// The codes of ParseError::errorCode: a text with no element at all has the code the Windows
// document object gave it; the others are this layer's own.
inline constexpr std::int32_t kErrorNoDocumentElement = static_cast<std::int32_t>(0xC00CE558);
inline constexpr std::int32_t kErrorMalformed = static_cast<std::int32_t>(0xC00CE501);
inline constexpr std::int32_t kErrorDtdProhibited = static_cast<std::int32_t>(0xC00CE5A0);
inline constexpr std::int32_t kErrorTooDeep = static_cast<std::int32_t>(0xC00CE5A1);
inline constexpr std::int32_t kErrorTooLarge = static_cast<std::int32_t>(0xC00CE5A2);

struct Tree;
class NodeList;

class Node {
 public:
  Node() = default;
  Node(std::shared_ptr<const Tree> tree, _xmlNode* node) : tree_(std::move(tree)), node_(node) {}

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  NodeType Type() const;
  // The qualified name of an element ("Record", "dt:Record"); "#text", "#cdata-section",
  // "#comment", the target of a processing instruction.
  BStr NodeName() const;
  // The text of the node and of everything below it, in document order (comments and processing
  // instructions left out), white space at both ends dropped.
  BStr Text() const;
  // The value of the node as a variant: a string of its text (the nodes carry no data types).
  Variant NodeTypedValue() const;
  // The children in document order (elements, texts, CDATA sections, comments, processing
  // instructions; white-space-only texts left out).
  NodeList ChildNodes() const;
  // The elements below this one with the qualified name (exactly, case-sensitive; "*" every
  // element), in document order.
  NodeList GetElementsByTagName(std::u16string_view name) const;

  friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }

 private:
  _xmlNode* Checked() const;

  std::shared_ptr<const Tree> tree_;
  _xmlNode* node_ = nullptr;
};

class NodeList {
 public:
  NodeList() = default;
  explicit NodeList(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}

  long Length() const { return static_cast<long>(nodes_.size()); }
  // The node at a 0-based index; a null node outside the list.
  Node Item(long index) const;

  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

 private:
  std::vector<Node> nodes_;
};

class DomDocument {
 public:
  DomDocument() = default;

  // Loads the text (see above); false when it does not load.
  bool LoadXml(std::u16string_view text);
  // The root element; a null node when no text has loaded.
  Node DocumentElement() const;
  // Every element of the document with the name, in document order.
  NodeList GetElementsByTagName(std::u16string_view name) const;
  const ParseError& GetParseError() const { return error_; }

 private:
  std::shared_ptr<const Tree> tree_;
  ParseError error_;
};

}  // namespace pelmar::xml
