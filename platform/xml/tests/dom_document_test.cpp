// The XML document object over the shapes of the server's replies, malformed texts and hostile ones.
#include "platform/xml/dom_document.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/testsupport/testsupport.h"

namespace pelmar::xml {
namespace {

// Gathers each node's name in list order, so a whole list can be compared in one assertion.
std::vector<BStr> NamesOf(const NodeList& list) {
  std::vector<BStr> names;
  for (const Node& n : list) names.push_back(n.NodeName());
  return names;
}

// Gathers each node's text in list order, for the same kind of whole-list comparison.
std::vector<BStr> TextsOf(const NodeList& list) {
  std::vector<BStr> texts;
  for (const Node& n : list) texts.push_back(n.Text());
  return texts;
}

TEST(XmlDocument, TheStatementReplyIsWalkedInDocumentOrder) {
  DomDocument doc;
  // The declared ISO-8859-1 is ignored because the text is already characters, so é stays é.
  ASSERT_TRUE(doc.LoadXml(
      u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      u"<Statement>\r\n"
      u"  <TotalOutstanding>\r\n    <Gross> 1,234.50 </Gross>\r\n    <Nett></Nett>\r\n    <Other>9</Other>\r\n"
      u"  </TotalOutstanding>\r\n"
      u"  <!-- server note -->\r\n"
      u"  <TotalReceiptUnmatched>12.5</TotalReceiptUnmatched>\r\n"
      u"  <Record><Date>01/03/2005</Date><ReceiptNo>R&amp;1</ReceiptNo><PolicyNo>P\u00e91</PolicyNo>"
      u"<Desc><![CDATA[a <b> & c]]></Desc><PaymentAmount>100</PaymentAmount><GrossAmount/>"
      u"<NettAmount>&#x39;0</NettAmount><RF>Y</RF></Record>\r\n"
      u"  <Record><Date>02/03/2005</Date></Record>\r\n"
      u"  <record>lower case is another name</record>\r\n"
      u"</Statement>"))
      << ToUtf8(doc.GetParseError().reason);
  // A successful load leaves the error code at 0.
  EXPECT_EQ(doc.GetParseError().errorCode, 0);
  const Node root = doc.DocumentElement();
  EXPECT_EQ(root.NodeName(), u"Statement");
  EXPECT_EQ(root.Type(), NodeType::Element);
  // White space between elements is no node; a comment is one, with its own name.
  const NodeList children = root.ChildNodes();
  EXPECT_EQ(NamesOf(children), (std::vector<BStr>{u"TotalOutstanding", u"#comment", u"TotalReceiptUnmatched",
                                                  u"Record", u"Record", u"record"}));
  // Gross is trimmed to its digits, the empty Nett gives an empty string, and Other gives 9.
  EXPECT_EQ(TextsOf(children.Item(0).ChildNodes()), (std::vector<BStr>{u"1,234.50", u"", u"9"}));
  // Even numeric text comes back as a string variant.
  EXPECT_EQ(children.Item(2).NodeTypedValue().ToBStr(), u"12.5");
  EXPECT_EQ(children.Item(2).NodeTypedValue().Type(), VarType::String);

  const NodeList record = children.Item(3).ChildNodes();
  EXPECT_EQ(NamesOf(record), (std::vector<BStr>{u"Date", u"ReceiptNo", u"PolicyNo", u"Desc", u"PaymentAmount",
                                                u"GrossAmount", u"NettAmount", u"RF"}));
  // References are resolved, CDATA is text, a declared encoding does not change the characters.
  EXPECT_EQ(TextsOf(record), (std::vector<BStr>{u"01/03/2005", u"R&1", u"P\u00e91", u"a <b> & c", u"100", u"",
                                                u"90", u"Y"}));
  // The CDATA in Desc is a node of its own, named #cdata-section.
  EXPECT_EQ(record.Item(3).ChildNodes().Item(0).NodeName(), u"#cdata-section");
  EXPECT_EQ(record.Item(0).ChildNodes().Item(0).NodeName(), u"#text");
  EXPECT_EQ(record.Item(0).ChildNodes().Item(0).Type(), NodeType::Text);
  EXPECT_EQ(record.Length(), 8);
  // Index 8 is one past the last of eight children and -1 is below 0; both give a null node.
  EXPECT_TRUE(record.Item(8).IsNull());
  EXPECT_TRUE(record.Item(-1).IsNull());
  // The text of an element is the text below it, in order.
  EXPECT_EQ(children.Item(4).Text(), u"02/03/2005");
  // Gross's " 1,234.50 " and Other's "9" joined and trimmed give "1,234.50 9"; the empty Nett and
  // the white space between elements add nothing.
  EXPECT_EQ(children.Item(0).Text(), u"1,234.50 9");
}

TEST(XmlDocument, TheUsedCoverNoteReplyAndTheScheduleClauses) {
  DomDocument doc;
  // A declaration naming UTF-16 loads as well, since the declared encoding is ignored.
  ASSERT_TRUE(doc.LoadXml(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><UsedCN><AgentName>Ali &amp; Sons</AgentName>"
                          u"<AgentCode>A01</AgentCode><Date>15-Mar-2005</Date><ClassIndicator>M</ClassIndicator>"
                          u"<CoverNote><CoverNoteNumber>cn-001</CoverNoteNumber><Status>C</Status></CoverNote>"
                          u"<CoverNote><CoverNoteNumber>CN-002</CoverNoteNumber><Status>I</Status>"
                          u"<IssueDate>01/01/2005</IssueDate><InsuredName>TAN \u4e2d</InsuredName></CoverNote>"
                          u"</UsedCN>"));
  const Node root = doc.DocumentElement();
  EXPECT_EQ(NamesOf(root.ChildNodes()),
            (std::vector<BStr>{u"AgentName", u"AgentCode", u"Date", u"ClassIndicator", u"CoverNote", u"CoverNote"}));
  // The search below the root finds both CoverNote elements in document order.
  const NodeList notes = root.GetElementsByTagName(u"CoverNote");
  ASSERT_EQ(notes.Length(), 2);
  EXPECT_EQ(TextsOf(notes.Item(1).ChildNodes()),
            (std::vector<BStr>{u"CN-002", u"I", u"01/01/2005", u"TAN \u4e2d"}));
  // The document-wide search reaches Status two levels down, inside each CoverNote.
  EXPECT_EQ(TextsOf(doc.GetElementsByTagName(u"Status")), (std::vector<BStr>{u"C", u"I"}));
  // The root, its 6 children, 2 elements in the first CoverNote and 4 in the second give 13. The
  // root's own search leaves the root out, giving 12.
  EXPECT_EQ(doc.GetElementsByTagName(u"*").Length(), 13);
  EXPECT_EQ(root.GetElementsByTagName(u"*").Length(), 12);  // below the element, not itself
  // Names match with case, so covernote finds nothing.
  EXPECT_EQ(doc.GetElementsByTagName(u"covernote").Length(), 0);

  // The clause reply of the schedule: the first "ENG" and "BM" wherever they are.
  ASSERT_TRUE(doc.LoadXml(u"<Rows><Row><Content><ENG>Any person^who is driving</ENG>"
                          u"<BM>Mana-mana orang</BM></Content></Row><Row><ENG>second</ENG></Row></Rows>"));
  // The ENG nested in Row and Content comes first in document order, ahead of the second Row's
  // ENG.
  EXPECT_EQ(doc.GetElementsByTagName(u"ENG").Item(0).Text(), u"Any person^who is driving");
  EXPECT_EQ(doc.GetElementsByTagName(u"BM").Item(0).Text(), u"Mana-mana orang");
  EXPECT_EQ(doc.GetElementsByTagName(u"ENG").Length(), 2);

  // Prefixed names are read as written.
  ASSERT_TRUE(doc.LoadXml(u"<r:Reply xmlns:r=\"urn:x\"><r:Item>1</r:Item><Item>2</Item></r:Reply>"));
  EXPECT_EQ(doc.DocumentElement().NodeName(), u"r:Reply");
  EXPECT_EQ(TextsOf(doc.GetElementsByTagName(u"r:Item")), (std::vector<BStr>{u"1"}));
}

TEST(XmlDocument, ANodeThatIsNotThereRaisesObjectNotSet) {
  DomDocument doc;
  // A fresh document has no tree: its root is a null node, and searches give empty lists without
  // raising.
  EXPECT_TRUE(doc.DocumentElement().IsNull());
  EXPECT_EQ(doc.GetElementsByTagName(u"ENG").Length(), 0);
  const HRESULT notSet = VbErrorHr(91);
  // The error comes only when the null node is used, here by ChildNodes.
  EXPECT_EQ(test::ErrorOf([&] { doc.DocumentElement().ChildNodes(); }), notSet);
  // The schedule's clause text without a "BM" element.
  ASSERT_TRUE(doc.LoadXml(u"<Content><ENG>x</ENG></Content>"));
  // Item(0) of an empty list is a null node, and reading its Text raises.
  EXPECT_EQ(test::ErrorOf([&] { doc.GetElementsByTagName(u"BM").Item(0).Text(); }), notSet);
  EXPECT_EQ(test::ErrorOf([&] { Node().NodeName(); }), notSet);
  EXPECT_EQ(test::ErrorOf([&] { Node().NodeTypedValue(); }), notSet);
  EXPECT_EQ(test::ErrorOf([&] { Node().GetElementsByTagName(u"*"); }), notSet);
}

TEST(XmlDocument, MalformedTextsDoNotLoadAndSayWhy) {
  struct Case {
    std::u16string text;
    std::int32_t code;
    long line;  // 0: not checked
  } cases[] = {
      {u"", kErrorNoDocumentElement, 0},
      {u" \r\n\t", kErrorNoDocumentElement, 0},
      {u"<?xml version=\"1.0\"?><!-- nothing -->", kErrorNoDocumentElement, 0},
      {u"Record not found.", kErrorNoDocumentElement, 0},
      {u"<a>", kErrorMalformed, 0},
      {u"<a>\n<b></a>", kErrorMalformed, 2},
      {u"<a/><b/>", kErrorMalformed, 1},
      {u"<a>&nbsp;</a>", kErrorMalformed, 1},
      {u"<a x='1' x='2'/>", kErrorMalformed, 1},
      {u"<a>1 < 2</a>", kErrorMalformed, 1},
      {u"<a>\xD800</a>", kErrorMalformed, 0},
      {std::u16string(u"<a>\0</a>", 8), kErrorMalformed, 0},
      {u"<a><![CDATA[x</a>", kErrorMalformed, 0},
      {u"<p:a/>", kErrorMalformed, 0},  // an undeclared prefix
  };
  // One document is reused, and each case first loads a good text, so every failure is seen
  // dropping an earlier tree.
  DomDocument doc;
  for (const auto& c : cases) {
    ASSERT_TRUE(doc.LoadXml(u"<ok/>"));
    EXPECT_FALSE(doc.LoadXml(c.text)) << ToUtf8(c.text);
    EXPECT_EQ(doc.GetParseError().errorCode, c.code) << ToUtf8(c.text) << ": " << ToUtf8(doc.GetParseError().reason);
    EXPECT_FALSE(doc.GetParseError().reason.empty());
    if (c.line) {
      EXPECT_EQ(doc.GetParseError().line, c.line) << ToUtf8(c.text);
    }
    // A failed load leaves no root and no element to find.
    EXPECT_TRUE(doc.DocumentElement().IsNull()) << ToUtf8(c.text);
    EXPECT_EQ(doc.GetElementsByTagName(u"*").Length(), 0);
  }
  // Nodes read before a failed load stay usable; the document itself has nothing any more.
  ASSERT_TRUE(doc.LoadXml(u"<a><b>kept</b></a>"));
  const Node kept = doc.DocumentElement();
  // The failed load drops the document's tree, but kept still holds the earlier one.
  EXPECT_FALSE(doc.LoadXml(u"<a>"));
  EXPECT_EQ(kept.Text(), u"kept");
  ASSERT_TRUE(doc.LoadXml(u"<a/>"));
  EXPECT_EQ(doc.GetParseError().errorCode, 0);
  // A successful load also clears the reason left by the earlier failure.
  EXPECT_TRUE(doc.GetParseError().reason.empty());
}

// A TCP listener on loopback, to see that loading never connects anywhere.
class Listener {
 public:
  // sin_port is zero in the zeroed address, so bind takes a free port, which getsockname then
  // reads back.
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), len), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  std::u16string Url() const { return u"http://127.0.0.1:" + FromUtf8(std::to_string(port_)) + u"/x"; }
  // A poll with zero timeout: the socket reads as ready only if a connection is waiting to be
  // accepted.
  bool Connected() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(XmlDocument, HostileTextsAreRefusedWithoutFetchingOrExpanding) {
  const auto secret = test::TestMachineRoot() / "secret.txt";
  std::ofstream(secret) << "TOP-SECRET";
  const std::u16string secretUrl = u"file://" + FromUtf8(secret.string());
  Listener listener;

  // Each entity repeats the one before it ten times, so lol9 would expand to 10^8 copies of lol.
  const std::u16string laughs =
      u"<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      u"<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      u"<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
      u"<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
      u"<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
      u"<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
      u"<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
      u"<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
      u"<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">"
      u"]><lolz>&lol9;</lolz>";
  // Every text carries a DOCTYPE: nested internal entities, a file entity, a network entity,
  // external subsets by SYSTEM and PUBLIC, a parameter entity and an empty DOCTYPE. All must fail
  // with the DTD code.
  const std::u16string texts[] = {
      laughs,
      u"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secretUrl + u"\">]><r><ENG>&x;</ENG></r>",
      u"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + listener.Url() + u"\">]><r>&x;</r>",
      u"<!DOCTYPE r SYSTEM \"" + listener.Url() + u"\"><r>&x;</r>",
      u"<!DOCTYPE r PUBLIC \"-//x//y\" \"" + listener.Url() + u"\"><r/>",
      u"<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + listener.Url() + u"\"> %p;]><r/>",
      u"<!DOCTYPE r><r/>",
  };
  DomDocument doc;
  for (const auto& text : texts) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(doc.LoadXml(text)) << ToUtf8(text);
    EXPECT_EQ(doc.GetParseError().errorCode, kErrorDtdProhibited) << ToUtf8(doc.GetParseError().reason);
    // The time bound shows that nothing was expanded and no fetch was waited on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  }
  // An entity used with no DTD is an undeclared name, not a file; XInclude is only markup.
  EXPECT_FALSE(doc.LoadXml(u"<r>&x;</r>"));
  // XInclude elements load as plain elements; nothing is fetched, so the root has no text and two
  // child elements.
  ASSERT_TRUE(doc.LoadXml(u"<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + listener.Url() +
                          u"\" parse=\"text\"/><xi:include href=\"" + secretUrl + u"\" parse=\"text\"/></r>"));
  EXPECT_EQ(doc.DocumentElement().Text(), u"");
  EXPECT_EQ(doc.DocumentElement().ChildNodes().Length(), 2);
  // No load above connected to the listener.
  EXPECT_FALSE(listener.Connected());
}

TEST(XmlDocument, NestingAndSizeAreBounded) {
  // Builds depth nested a elements around x; depth 2 gives <a><a>x</a></a>.
  const auto nested = [](int depth) {
    std::u16string t;
    for (int i = 0; i < depth; ++i) t += u"<a>";
    t += u"x";
    for (int i = 0; i < depth; ++i) t += u"</a>";
    return t;
  };
  DomDocument doc;
  // Exactly kMaxDepth levels load, and every one of them is found by name.
  ASSERT_TRUE(doc.LoadXml(nested(kMaxDepth)));
  EXPECT_EQ(doc.DocumentElement().Text(), u"x");
  EXPECT_EQ(doc.GetElementsByTagName(u"a").Length(), kMaxDepth);
  EXPECT_FALSE(doc.LoadXml(nested(kMaxDepth + 1)));
  EXPECT_EQ(doc.GetParseError().errorCode, kErrorTooDeep);
  // Very deep, and never closed: refused at the bound, without recursion.
  std::u16string deep;
  // 100000 opening tags that are never closed are refused once the depth passes the bound, long
  // before the end of the text.
  for (int i = 0; i < 100000; ++i) deep += u"<a>";
  EXPECT_FALSE(doc.LoadXml(deep));
  EXPECT_EQ(doc.GetParseError().errorCode, kErrorTooDeep);

  // A large text loads whole; one past the bound is refused before it is read.
  const std::u16string big = u"<ENG>" + std::u16string(kMaxTextLength - 11, u'x') + u"</ENG>";
  ASSERT_EQ(big.size(), kMaxTextLength);
  ASSERT_TRUE(doc.LoadXml(big)) << ToUtf8(doc.GetParseError().reason);
  EXPECT_EQ(doc.DocumentElement().Text().size(), kMaxTextLength - 11);
  // One more space passes the bound, so the length check refuses the text before it is parsed.
  EXPECT_FALSE(doc.LoadXml(big + u" "));
  EXPECT_EQ(doc.GetParseError().errorCode, kErrorTooLarge);
  // Many siblings are no nesting.
  std::u16string wide = u"<r>";
  // 20000 Record siblings, each holding one Date, never go deeper than 3 levels.
  for (int i = 0; i < 20000; ++i) wide += u"<Record><Date>d</Date></Record>";
  wide += u"</r>";
  ASSERT_TRUE(doc.LoadXml(wide));
  EXPECT_EQ(doc.DocumentElement().ChildNodes().Length(), 20000);
}

}  // namespace
}  // namespace pelmar::xml
