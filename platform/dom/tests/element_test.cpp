// Elements, selection lists, tables and markup of the document model.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dom/dom.h"

namespace pelmar::dom {
namespace {

// Runs fn and returns the Number of a ComError it throws, or 0 when fn returns normally; other
// exception types reach the test.
int ErrNumber(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ComError& e) {
    return e.Number();
  }
  return 0;
}

// Id lookup ignores case ("cboPaymode" finds "cboPayMode") and gives null when nothing matches;
// All takes an id or a name and gives the first match in document order, AllMatching every one.
TEST(DomDocument, LookupByIdIgnoresCaseAndAllFindsNames) {
  auto doc = Document::Parse(
      u"<body><select id=cboPayMode><option value=C>Cash</option></select>"
      u"<input name=optPDPA id=optPDPAYes type=radio><input name=optPDPA id=optPDPANo type=radio></body>");
  ASSERT_NE(doc->GetElementById(u"cboPaymode"), nullptr);
  EXPECT_EQ(doc->GetElementById(u"cboPaymode")->Id(), u"cboPayMode");
  EXPECT_EQ(doc->GetElementById(u"missing"), nullptr);
  // TagName reads in capitals although the markup wrote the tag in lower case.
  EXPECT_EQ(doc->All(u"CBOPAYMODE")->TagName(), u"SELECT");
  EXPECT_EQ(doc->All(u"optpdpa")->Id(), u"optPDPAYes");
  EXPECT_EQ(doc->AllMatching(u"optPDPA").size(), 2u);
}

TEST(DomElement, GridCellMarkupParsesIntoInputsWithTheirState) {
  auto doc = Document::Parse(u"<table><tr id=row><td id=c1></td><td id=c2></td><td id=c3></td></tr></table>");
  auto c1 = doc->GetElementById(u"c1");
  // The blank in "id =" still yields an id, and the style's BEHAVIOR value keeps its backslash and
  // quotes as written.
  c1->SetInnerHTML(u"<Input id =txtACCDATE style=\"BEHAVIOR: url('Behaviors\\EntryDate.htc')\">");
  auto date = doc->GetElementById(u"txtACCDATE");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->TagName(), u"INPUT");
  EXPECT_EQ(date->GetStyle().Get(u"behavior"), u"url('Behaviors\\EntryDate.htc')");
  EXPECT_FALSE(date->ReadOnly());

  doc->GetElementById(u"c2")->SetInnerHTML(
      u"<INPUT id=txtPremium READONLY TABINDEX=-1 style=\"TEXT-ALIGN: right; BEHAVIOR: url('Behaviors\\EntryCur.htc')\">");
  // The lookup is written "txtpremium" against the markup's "txtPremium", so the markup set here
  // is found regardless of case too.
  auto premium = doc->GetElementById(u"txtpremium");
  EXPECT_TRUE(premium->ReadOnly());
  // READONLY with no value counts as set, and TABINDEX=-1 reads back negative.
  EXPECT_EQ(premium->TabIndex(), -1);
  // A style property reads the same by its camel-case and its hyphenated name.
  EXPECT_EQ(premium->GetStyle().Get(u"textAlign"), u"right");
  EXPECT_EQ(premium->GetStyle().Get(u"text-align"), u"right");

  doc->GetElementById(u"c3")->SetInnerHTML(u"<Select tabindex=1 disabled=true id =txtGender></Select>");
  auto gender = doc->GetElementById(u"txtGender");
  EXPECT_TRUE(gender->Disabled());
  EXPECT_EQ(gender->TabIndex(), 1);
  // The row reaches its elements by id.
  EXPECT_EQ(doc->GetElementById(u"row")->All(u"txtACCDATE"), date);
}

// InnerText joins the text of all descendants without tags ("a" + "b"), while InnerHTML writes tag
// names in capitals.
TEST(DomElement, TextAndMarkupRoundTrip) {
  auto doc = Document::Parse(u"<div id=d>a<b>b</b></div><span id=UIF_ID_Msg></span>");
  auto d = doc->GetElementById(u"d");
  EXPECT_EQ(d->InnerText(), u"ab");
  EXPECT_EQ(d->InnerHTML(), u"a<B>b</B>");
  // SetInnerText keeps "<" and "&" as text; only InnerHTML shows them escaped as entities.
  d->SetInnerText(u"x < y & z");
  EXPECT_EQ(d->InnerText(), u"x < y & z");
  EXPECT_EQ(d->InnerHTML(), u"x &lt; y &amp; z");
  // The value of an element that is no form control is its text.
  auto msg = doc->GetElementById(u"UIF_ID_Msg");
  // On a SPAN, value and content are one: SetValue writes the content and SetInnerHTML changes
  // what Value reads.
  msg->SetValue(u"cmdSave");
  EXPECT_EQ(msg->InnerHTML(), u"cmdSave");
  msg->SetInnerHTML(u"cmdReset");
  EXPECT_EQ(msg->Value(), u"cmdReset");
}

TEST(DomElement, FormPropertiesAndAttributes) {
  auto doc = Document::Parse(u"<input id=t maxlength=14 value=init><input id=c type=checkbox checked>");
  auto t = doc->GetElementById(u"t");
  EXPECT_EQ(t->Value(), u"init");
  EXPECT_EQ(t->MaxLength(), 14);
  t->SetValue(u"new");
  EXPECT_EQ(t->Value(), u"new");
  // SetValue also rewrites the value attribute, which reads back under any spelling of its name.
  EXPECT_EQ(t->GetAttribute(u"VALUE"), u"new");
  t->SetAttribute(u"onClicked", u"esExecuteCommand.click();");
  EXPECT_EQ(t->GetAttribute(u"onclicked"), u"esExecuteCommand.click();");
  // Disabled follows the attribute's text, not its presence: "false" leaves the control enabled.
  t->SetAttribute(u"disabled", u"true");
  EXPECT_TRUE(t->Disabled());
  t->SetAttribute(u"disabled", u"false");
  EXPECT_FALSE(t->Disabled());
  t->SetAttribute(u"className", u"clsOddRow");
  EXPECT_EQ(t->ClassName(), u"clsOddRow");
  EXPECT_TRUE(doc->GetElementById(u"c")->Checked());
  // A checkbox with no value attribute reads "on".
  EXPECT_EQ(doc->GetElementById(u"c")->Value(), u"on");

  auto fresh = doc->CreateElement(u"INPUT");
  // A fresh INPUT has no length limit, shown as the largest 32-bit number, and tab index 0.
  EXPECT_EQ(fresh->MaxLength(), 2147483647);
  EXPECT_EQ(fresh->TabIndex(), 0);
  fresh->SetStyle(u"background-color", u"buttonface");
  EXPECT_EQ(fresh->GetStyle().BackgroundColor(), u"buttonface");
  fresh->GetStyle().SetVisibility(u"hidden");
  // CssText lists properties in the order they were set, each as "name: value", joined by "; ".
  EXPECT_EQ(fresh->GetStyle().CssText(), u"background-color: buttonface; visibility: hidden");
  // A property written in capitals in the markup stays one word.
  auto marked = doc->CreateElement(u"TD");
  marked->GetStyle().SetCssText(u"BEHAVIOR: url(./Behaviors/DataEntry.htc); borderTopWidth: 1px");
  // A name written in capitals is lower-cased and a camel-case one is hyphenated: BEHAVIOR to
  // behavior, borderTopWidth to border-top-width.
  EXPECT_EQ(marked->GetStyle().CssText(), u"behavior: url(./Behaviors/DataEntry.htc); border-top-width: 1px");
}

// Radio buttons of one named group clear each other, as in the browser; option buttons without a
// shared name are independent, so a page whose markup does not group them can show both ticked.
TEST(DomElement, RadioGroupsClearTheirOtherOptions) {
  // a and outside are both ticked after parsing because outside has no form, which puts it in a
  // different group from a; the last two share no name.
  auto doc = Document::Parse(
      u"<form><input type=radio name=grp id=a checked><input type=radio name=grp id=b></form>"
      u"<input type=radio name=grp id=outside checked>"
      u"<input type=radio id=optPDPAYes><input type=radio id=optPDPANo>");
  auto a = doc->GetElementById(u"a");
  auto b = doc->GetElementById(u"b");
  auto outside = doc->GetElementById(u"outside");
  EXPECT_TRUE(a->Checked());
  // Ticking b clears a: same name and same form owner.
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(outside->Checked()) << "another form is another group";
  auto yes = doc->GetElementById(u"optPDPAYes");
  auto no = doc->GetElementById(u"optPDPANo");
  // With no name there is no group, so ticking no leaves yes ticked.
  yes->SetChecked(true);
  no->SetChecked(true);
  EXPECT_TRUE(yes->Checked());
  EXPECT_TRUE(no->Checked());
}

// An empty list chooses nothing: index -1 and an empty value.
TEST(DomSelect, OptionsValueAndSelectedIndex) {
  auto doc = Document::Parse(u"<select id=s></select>");
  auto s = doc->GetElementById(u"s");
  EXPECT_EQ(s->SelectedIndex(), -1);
  EXPECT_EQ(s->Value(), u"");
  // Text and value are set after the option joins the list, so the list reads them from the option
  // when asked.
  for (auto [value, text] : {std::pair{u"K1", u"First"}, {u"K2", u"Second"}, {u"K3", u"Third"}}) {
    auto o = doc->CreateElement(u"OPTION");
    s->AddOption(o);
    o->SetText(text);
    o->SetValue(value);
  }
  // The first option added is chosen, as a list always shows one.
  EXPECT_EQ(s->SelectedIndex(), 0);
  EXPECT_EQ(s->Value(), u"K1");
  // SetValue chooses the option holding that value: K3 is at index 2.
  s->SetValue(u"K3");
  EXPECT_EQ(s->SelectedIndex(), 2);
  EXPECT_EQ(s->Options()[2]->Text(), u"Third");
  // A value that no option has leaves nothing selected.
  s->SetValue(u"K9");
  EXPECT_EQ(s->SelectedIndex(), -1);
  EXPECT_EQ(s->Value(), u"");
  s->SetSelectedIndex(1);
  EXPECT_EQ(s->Value(), u"K2");
  // Removing index 1 with index 1 chosen leaves two options and chooses index 0.
  s->RemoveOption(1);
  EXPECT_EQ(s->Options().size(), 2u);
  EXPECT_EQ(s->SelectedIndex(), 0) << "removing the chosen option chooses the first";
  // An index past the end removes nothing and raises no error.
  s->RemoveOption(7);
  EXPECT_EQ(s->Options().size(), 2u);
  // Emptying the markup drops every option, and with none left the value is empty.
  s->SetInnerHTML(u"");
  EXPECT_TRUE(s->Options().empty());
  EXPECT_EQ(s->Value(), u"");
}

TEST(DomSelect, MarkupOptionsAndValueFallback) {
  // The selected attribute on the second option makes it the chosen one at parse time.
  auto doc = Document::Parse(
      u"<select id=s><option>  Plain   text </option><option value='' selected>Blank</option></select>");
  auto s = doc->GetElementById(u"s");
  EXPECT_EQ(s->SelectedIndex(), 1);
  // The option text is trimmed and its runs of blanks collapse to one: "  Plain   text " gives
  // "Plain text".
  EXPECT_EQ(s->Options()[0]->Value(), u"Plain text") << "an option without value gives its text";
  // The empty value matches the option whose value attribute is empty, so index 1 stays chosen.
  s->SetValue(u"");
  EXPECT_EQ(s->SelectedIndex(), 1);
  EXPECT_EQ(ErrNumber([&] { doc->GetElementById(u"s")->Rows(); }), kErrNotSupported);
}

TEST(DomTable, HeadBodyRowsCellsAndDeletion) {
  auto doc = Document::Parse(u"<div id=container>old text</div>");
  auto container = doc->GetElementById(u"container");
  auto table = doc->CreateElement(u"TABLE");
  // Clearing the text first leaves the table as the container's only child after the "inside"
  // apply.
  container->SetInnerText(u"");
  container->ApplyElement(table, u"inside");
  ASSERT_EQ(container->Children().size(), 1u);
  EXPECT_EQ(container->Children()[0], table);

  auto head = table->CreateTHead();
  // A second CreateTHead gives back the head already there instead of adding another.
  EXPECT_EQ(table->CreateTHead(), head);
  auto headRow = head->InsertRow();
  headRow->SetId(u"Header");
  // Appending with -1 places the row in a TBODY after the head's row, so Rows lists it at index 1.
  auto caption = table->InsertRow(-1);
  ASSERT_EQ(table->Rows().size(), 2u);
  EXPECT_EQ(table->Rows()[1], caption) << "a row appended after the head is row 1";
  EXPECT_EQ(caption->Parent()->TagName(), u"TBODY");
  EXPECT_EQ(caption->RowIndex(), 1);

  // Each row ends with cells [first, input]: the input cell is appended, then InsertCell(0) puts
  // the "first" cell before it.
  for (int i = 0; i < 3; ++i) {
    auto row = table->InsertRow(-1);
    row->SetId(u"ACCLOGROW" + ToText(i));
    auto cell = row->InsertCell(-1);
    cell->SetInnerHTML(u"<Input id =txtVEHNO>");
    row->InsertCell(0)->SetInnerText(u"first");
  }
  auto row2 = doc->GetElementById(u"ACCLOGROW2");
  EXPECT_EQ(row2->Cells().size(), 2u);
  EXPECT_EQ(row2->Cells()[0]->InnerText(), u"first");
  EXPECT_EQ(row2->Cells()[1]->CellIndex(), 1);
  // Lookup by id inside a row ignores case and stays within that row: each row holds its own
  // txtVEHNO.
  EXPECT_NE(row2->All(u"txtvehno"), nullptr);
  EXPECT_NE(row2->All(u"txtVEHNO"), doc->GetElementById(u"ACCLOGROW0")->All(u"txtVEHNO"));

  // Rows are Header, caption, ACCLOGROW0..2 here, so index 2 puts the new row before ACCLOGROW0;
  // deleting 2 then -1 removes it and ACCLOGROW2, leaving four rows.
  table->InsertRow(2)->SetId(u"inserted");
  EXPECT_EQ(table->Rows()[2]->Id(), u"inserted");
  table->DeleteRow(2);
  table->DeleteRow(-1);
  EXPECT_EQ(doc->GetElementById(u"ACCLOGROW2"), nullptr);
  // Indexes beyond the rows raise kErrInvalidIndex for both delete and insert; row1 has two cells,
  // so cell index 3 is out of range too.
  EXPECT_EQ(ErrNumber([&] { table->DeleteRow(9); }), kErrInvalidIndex);
  EXPECT_EQ(ErrNumber([&] { table->InsertRow(9); }), kErrInvalidIndex);
  auto row1 = doc->GetElementById(u"ACCLOGROW1");
  EXPECT_EQ(ErrNumber([&] { row1->InsertCell(3); }), kErrInvalidIndex);
  EXPECT_EQ(ErrNumber([&] { container->InsertCell(-1); }), kErrNotSupported) << "cells go into rows only";
  // An element cannot go inside itself or inside what it holds, with children or without.
  auto lone = doc->CreateElement(u"SPAN");
  // Moving an element into itself or into its own descendant raises kErrInvalidIndex.
  EXPECT_EQ(ErrNumber([&] { lone->AppendChild(lone); }), kErrInvalidIndex);
  EXPECT_EQ(ErrNumber([&] { row1->Cells()[0]->AppendChild(table); }), kErrInvalidIndex);
  EXPECT_EQ(ErrNumber([&] { row1->AppendChild(row1); }), kErrInvalidIndex);
  EXPECT_EQ(row1->Parent()->Parent(), table) << "a refused move leaves the tree as it was";
  while (!table->Rows().empty()) table->DeleteRow(-1);
  // With no rows left, deleting -1 raises nothing.
  table->DeleteRow(-1);  // nothing left: nothing happens
  EXPECT_TRUE(table->Rows().empty());
}

// Rows lists head rows, then body rows, then the row placed straight under the table, then foot
// rows, even though f1 comes first in the markup; deletion takes them from the end.
TEST(DomElement, DeleteLastRowFollowsTheRowOrderOfEverySection) {
  // Rows in a head, two bodies, a row straight under the table and two feet (one empty): the last
  // row is always the one Rows() lists last, and a section's own deleteRow(-1) keeps to it.
  auto doc = Document::Parse(
      u"<table id=t><tfoot id=f1><tr id=f1a></tr></tfoot><thead><tr id=h1></tr><tr id=h2></tr></thead>"
      u"<tbody id=b1><tr id=b1a></tr><tr id=b1b></tr></tbody><tbody id=b2></tbody><tfoot id=f2></tfoot></table>");
  auto table = doc->GetElementById(u"t");
  // AppendChild returns the appended element, so the new row is named in the same statement.
  table->AppendChild(doc->CreateElement(u"TR"))->SetId(u"loose");
  // A section's own DeleteRow(-1) removes that section's last row, b1b.
  doc->GetElementById(u"b1")->DeleteRow(-1);
  EXPECT_EQ(doc->GetElementById(u"b1b"), nullptr);
  std::vector<std::u16string> gone;
  while (!table->Rows().empty()) {
    auto last = table->Rows().back();
    table->DeleteRow(-1);
    // A deleted row is detached from the tree.
    EXPECT_EQ(last->Parent(), nullptr) << ToUtf8(last->Id());
    gone.push_back(last->Id());
  }
  EXPECT_EQ(gone, (std::vector<std::u16string>{u"f1a", u"loose", u"b1a", u"h2", u"h1"}));
  doc->GetElementById(u"b2")->DeleteRow(-1);  // an empty section: nothing happens
  // DeleteRow on an element that is no table or section raises kErrNotSupported.
  EXPECT_EQ(ErrNumber([&] { doc->CreateElement(u"DIV")->DeleteRow(-1); }), kErrNotSupported);
}

TEST(DomElement, ApplyElementOutsideWrapsTheElement) {
  auto doc = Document::Parse(u"<div id=outer><span id=s>x</span></div>");
  auto s = doc->GetElementById(u"s");
  // CreateElement accepts the tag as markup with attributes: this gives a B with id w.
  auto wrapper = doc->CreateElement(u"<B id=w>");
  // Without a place, ApplyElement wraps: the wrapper takes s's place and s moves inside it.
  s->ApplyElement(wrapper);
  // Serialised attribute values are always quoted, though the markup wrote them bare.
  EXPECT_EQ(doc->GetElementById(u"outer")->InnerHTML(), u"<B id=\"w\"><SPAN id=\"s\">x</SPAN></B>");
}

TEST(DomElement, BehavioursAreRecordedPerElement) {
  auto doc = Document::Parse(u"<table><tr id=r><td><input id=i></td></tr></table>");
  auto r = doc->GetElementById(u"r");
  auto i = doc->GetElementById(u"i");
  // Each AddBehavior returns its own cookie, used later to remove exactly that behaviour.
  int c1 = r->AddBehavior(u"./Behaviors/DataEntry.htc");
  int c2 = r->AddBehavior(u"./Behaviors/DateEntry.htc");
  EXPECT_NE(c1, c2);
  // HasBehavior matches a path written with backslashes and without "./" against
  // "./Behaviors/DataEntry.htc".
  EXPECT_TRUE(r->HasBehavior(u"Behaviors\\DataEntry.htc"));
  // Behaviours belong to the element they were added to; the input inside the row has none.
  EXPECT_FALSE(i->HasBehavior(u"./Behaviors/DataEntry.htc"));
  EXPECT_TRUE(r->RemoveBehavior(c1));
  // A cookie works once: after its behaviour is gone, removing it again returns false.
  EXPECT_FALSE(r->RemoveBehavior(c1));
  ASSERT_EQ(r->Behaviors().size(), 1u);
  EXPECT_EQ(r->Behaviors()[0].second, u"./Behaviors/DateEntry.htc");
}

TEST(DomElement, FocusSelectAndScroll) {
  auto doc = Document::Parse(
      u"<input id=a><input id=d disabled><input id=h style='visibility: hidden'><input id=n style='display:none'>");
  auto a = doc->GetElementById(u"a");
  a->Focus();
  EXPECT_EQ(doc->ActiveElement(), a);
  // Select marks the text selected; writing a new value clears that mark.
  a->Select();
  EXPECT_TRUE(a->IsTextSelected());
  a->SetValue(u"x");
  EXPECT_FALSE(a->IsTextSelected());
  a->ScrollIntoView();
  EXPECT_EQ(a->ScrollIntoViewCount(), 1);
  // Disabled, visibility hidden and display none each refuse focus with kErrCannotFocus, and the
  // active element does not change.
  for (auto id : {u"d", u"h", u"n"}) {
    EXPECT_EQ(ErrNumber([&] { doc->GetElementById(id)->Focus(); }), kErrCannotFocus) << ToUtf8(id);
  }
  EXPECT_EQ(doc->ActiveElement(), a);
}

TEST(DomElement, ElementOfAnUnloadedPageRaisesObjectRequired) {
  ElementPtr kept;
  {
    // The document lives only in this block, so the element outlives it.
    auto doc = Document::Parse(u"<input id=a>");
    kept = doc->GetElementById(u"a");
  }
  EXPECT_EQ(kept->OwnerDocument(), nullptr);
  // Focus needs the page and raises kErrObjectRequired, while value access still works on the
  // element alone.
  EXPECT_EQ(ErrNumber([&] { kept->Focus(); }), kErrObjectRequired);
  kept->SetValue(u"still usable");
  EXPECT_EQ(kept->Value(), u"still usable");
}

// Attribute names ignore case: however a name is written, the attribute is stored once under its
// lower-case name (className and htmlFor under class and for), read back by any spelling, and a
// write in another spelling replaces it.
TEST(DomElement, AttributesAreStoredOnceUnderTheirLowerCaseName) {
  // A name longer than 32 letters goes through the same case rules as a short one.
  const std::u16string longName = u"data-AVeryLongAttributeNameOfMoreThanThirtyTwoLetters";
  const struct {
    std::u16string written, readAs, stored;
  } cases[] = {
      {u"onClicked", u"ONCLICKED", u"onclicked"},
      {u"className", u"class", u"class"},
      {u"htmlFor", u"HTMLFOR", u"for"},
      {u"cellSpacing", u"cellspacing", u"cellspacing"},
      {u"noWrap", u"NOWRAP", u"nowrap"},
      {u"data-\u00C4rger", u"DATA-\u00E4RGER", u"data-\u00E4rger"},
      {u"AnAttributeNoPageUses", u"anattributenopageuses", u"anattributenopageuses"},
      {longName, ToUpper(longName), ToLower(longName)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.written));
    // A fresh page per case, so the cell starts with exactly id and width.
    auto doc = Document::Parse(u"<table><tr><td id=cell width=10%></td></tr></table>");
    auto cell = doc->GetElementById(u"cell");
    cell->SetAttribute(c.written, u"first");
    EXPECT_EQ(cell->GetAttribute(c.readAs), u"first");
    ASSERT_NE(cell->StoredAttribute(c.stored), nullptr);
    EXPECT_EQ(*cell->StoredAttribute(c.stored), u"first");
    // Writing under another spelling replaces the value in place: the list keeps one entry after
    // id and width.
    cell->SetAttribute(c.readAs, u"second");
    std::vector<std::u16string> names;
    for (const auto& a : cell->Attributes()) names.push_back(a.Name());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"id", u"width", c.stored}));
    EXPECT_EQ(cell->GetAttribute(c.written), u"second");
    // Serialised markup uses the stored lower-case name.
    EXPECT_NE(cell->OuterHTML().find(c.stored + u"=\"second\""), std::u16string::npos);
    // Removal accepts any spelling; afterwards the stored value is gone and a read gives the empty
    // string.
    EXPECT_TRUE(cell->RemoveAttribute(c.written));
    EXPECT_EQ(cell->StoredAttribute(c.stored), nullptr);
    EXPECT_EQ(cell->GetAttribute(c.readAs), u"");
  }
}

// A shared text written as an attribute reads, serialises and is replaced as a copied one would
// be; the names that mirror a property take it through the property.
TEST(DomElement, SharedTextAttributesBehaveAsWrittenOnes) {
  const SharedText href = SharedText::Of(u"javascript:void(0);");
  // Equal texts give one shared text, so both reads point at the same characters.
  EXPECT_EQ(&SharedText::Of(std::u16string(u"javascript:void(0);")).Text(), &href.Text());
  const struct {
    const char16_t* tag;
    std::u16string name, text, readBack;
    // The last two cases skip the rewrite steps: disabled reads "" after "false" is written, and
    // style is written through its property.
    bool rewritten = true;  // written again as a copied text, then as a shared one
  } cases[] = {
      {u"A", u"href", u"javascript:void(0);", u"javascript:void(0);"},
      {u"TD", u"ID", u"lblPolicyNo", u"lblPolicyNo"},
      {u"TR", u"className", u"clsOddRow", u"clsOddRow"},
      {u"INPUT", u"value", u"typed", u"typed"},
      {u"INPUT", u"disabled", u"false", u"", false},
      {u"TD", u"style", u"text-align: right", u"text-align: right", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    auto doc = Document::Parse(u"<body></body>");
    auto e = doc->CreateElement(c.tag);
    doc->Body()->AppendChild(e);
    std::vector<std::u16string> heard;
    e->AttachEvent(u"onpropertychange", [&](Event& ev) { heard.push_back(ev.propertyName); });
    e->SetAttribute(c.name, SharedText::Of(c.text));
    EXPECT_EQ(e->GetAttribute(c.name), c.readBack);
    // One write reports exactly one property change.
    ASSERT_EQ(heard.size(), 1u);
    // The same write of a copied text leaves the element as it was.
    auto copied = doc->CreateElement(c.tag);
    copied->SetAttribute(c.name, c.text);
    // The serialised element matches one written with an ordinary copied text.
    EXPECT_EQ(e->OuterHTML(), copied->OuterHTML());
    if (!c.rewritten) continue;
    e->SetAttribute(c.name, u"own");
    EXPECT_EQ(e->GetAttribute(c.name), u"own");
    e->SetAttribute(c.name, SharedText::Of(c.text));
    EXPECT_EQ(e->GetAttribute(c.name), c.readBack);
  }
  auto doc = Document::Parse(u"<table><tr><td></td></tr></table>");
  auto cell = doc->GetElementsByTagName(u"TD").front();
  cell->SetAttribute(u"id", SharedText::Of(u"lblRiskNo"));
  // An id written as shared text is found by a lookup in capitals, and the stored text keeps its
  // case.
  EXPECT_EQ(doc->GetElementById(u"LBLRISKNO"), cell);
  EXPECT_EQ(*cell->StoredAttribute(u"id"), u"lblRiskNo");
}

// A name made once writes what the same name written as text writes: the stored name, the value,
// the property a change reports, and the names that mirror a property through that property.
TEST(DomElement, AttributeNamesMadeOnceWriteAsTheirTextDoes) {
  const struct {
    const char16_t* tag;
    std::u16string name, text;
  } cases[] = {
      {u"TR", u"onClicked", u"Row_OnClicked"},
      {u"TR", u"className", u"clsEvenRow"},
      {u"TR", u"class", u"clsOddRow"},
      {u"TD", u"ID", u"lblPolicyNo"},
      {u"TD", u"width", u"15%"},
      {u"LABEL", u"htmlFor", u"txtName"},
      {u"INPUT", u"value", u"typed"},
      {u"INPUT", u"disabled", u"true"},
      {u"TD", u"style", u"text-align: right"},
      {u"TD", u"AnAttributeNoPageUses", u"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    // One name object serves both loops, so it is reused for many writes across different pages.
    const AttributeName name = AttributeName::Of(c.name);
    for (bool shared : {false, true}) {
      auto doc = Document::Parse(u"<body></body>");
      auto byName = doc->CreateElement(c.tag);
      auto byText = doc->CreateElement(c.tag);
      doc->Body()->AppendChild(byName);
      doc->Body()->AppendChild(byText);
      std::vector<std::u16string> heardByName, heardByText;
      byName->AttachEvent(u"onpropertychange", [&](Event& ev) { heardByName.push_back(ev.propertyName); });
      byText->AttachEvent(u"onpropertychange", [&](Event& ev) { heardByText.push_back(ev.propertyName); });
      // Each element is written twice, the case text and then "again", so a rewrite of an existing
      // attribute is compared too.
      for (const std::u16string& text : {c.text, std::u16string(u"again")}) {
        if (shared)
          byName->SetAttribute(name, SharedText::Of(text));
        else
          byName->SetAttribute(name, text);
        byText->SetAttribute(c.name, text);
      }
      EXPECT_EQ(byName->OuterHTML(), byText->OuterHTML());
      EXPECT_EQ(byName->GetAttribute(c.name), byText->GetAttribute(c.name));
      EXPECT_EQ(heardByName, heardByText);
      // Both must report at least one change, so equal lists cannot pass empty.
      EXPECT_FALSE(heardByText.empty());
    }
  }
  EXPECT_EQ(AttributeName::Of(u"ONCLICKED").Key(), u"onclicked");
  // className and CLASS share one key object: both map to class.
  EXPECT_EQ(&AttributeName::Of(u"className").Key(), &AttributeName::Of(u"CLASS").Key());
}

// However many attributes an element carries, they keep the order they were first written in, each
// with its last value, through removals and rewrites.
TEST(DomElement, ManyAttributesKeepTheirOrderThroughRemovalsAndRewrites) {
  auto doc = Document::Parse(u"<body></body>");
  auto e = doc->CreateElement(u"TD");
  std::vector<std::pair<std::u16string, std::u16string>> expected;
  auto write = [&](const std::u16string& name, const std::u16string& value) {
    e->SetAttribute(name, value);
    // A new name goes to the end of the expected list; a written name keeps its place and takes
    // the new value.
    auto at = std::find_if(expected.begin(), expected.end(), [&](const auto& p) { return p.first == name; });
    if (at == expected.end())
      expected.emplace_back(name, value);
    else
      at->second = value;
  };
  auto remove = [&](const std::u16string& name) {
    EXPECT_TRUE(e->RemoveAttribute(name));
    // The name must already be present: removal erases its expected entry.
    expected.erase(std::find_if(expected.begin(), expected.end(), [&](const auto& p) { return p.first == name; }));
  };
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    std::vector<std::pair<std::u16string, std::u16string>> stored;
    for (const auto& a : e->Attributes()) stored.emplace_back(a.Name(), a.Value());
    EXPECT_EQ(stored, expected);
  };
  write(u"id", u"lblPolicyNo");
  write(u"width", u"15%");
  check("two");
  // A long value goes through the same ordering as short ones.
  write(u"align", u"a value longer than a short text keeps in place");
  write(u"onclicked", u"Row_OnClicked");
  write(u"title", u"t");
  write(u"nowrap", u"");
  write(u"height", u"20");
  check("seven");
  remove(u"width");
  remove(u"title");
  check("removed");
  write(u"id", u"lblRiskNo");
  // After removing width and title the order is id, align, onclicked, nowrap, height, so align is
  // index 1.
  e->SetAttribute(AttributeName::Of(u"align"), SharedText::Of(u"right"));
  expected[1].second = u"right";
  // Width was removed, so writing it again puts it last, not back in its first place.
  write(u"width", u"10%");
  // Twelve more names bring the element to 18 attributes.
  for (int i = 0; i < 12; ++i) write(u"data-" + ToText(i), ToText(i));
  check("rewritten and grown");
  while (!expected.empty()) remove(expected.front().first);
  check("empty");
  // An element emptied of attributes takes new ones as at first.
  write(u"id", u"again");
  check("written again");
}

// A text made for the element is shown as innerText is, in place of what the element held.
TEST(DomElement, OwnedInnerTextReplacesTheContent) {
  auto doc = Document::Parse(u"<div id=d>old <b>bold</b></div><span id=s></span>");
  for (auto id : {u"d", u"s"}) {
    auto e = doc->GetElementById(id);
    // An owned text replaces every child, bold element included, with one text node whose parent
    // is the element.
    e->SetInnerTextOwned(u"01-Mar-2024");
    EXPECT_EQ(e->InnerText(), u"01-Mar-2024");
    ASSERT_EQ(e->ChildNodes().size(), 1u);
    EXPECT_TRUE(e->ChildNodes().front()->IsText());
    EXPECT_EQ(e->ChildNodes().front()->Parent(), e);
    // An empty text leaves no child at all rather than an empty text node.
    e->SetInnerTextOwned(u"");
    EXPECT_TRUE(e->ChildNodes().empty());
  }
}

// Writes to an element whose page went away are kept and reach nobody.
TEST(DomElement, WritesToAnElementOfAGonePageReachNobody) {
  ElementPtr kept;
  int heard = 0;
  {
    auto doc = Document::Parse(u"<span id=a></span>");
    kept = doc->GetElementById(u"a");
    // The handler takes no event argument; it only counts reports.
    kept->AttachEvent(u"onpropertychange", [&] { ++heard; });
    kept->SetAttribute(u"title", u"shown");
    EXPECT_EQ(heard, 1);
  }
  // The page is gone now: these writes are stored, but none raises a property change, so heard
  // stays 1.
  kept->SetAttribute(u"title", u"gone");
  kept->SetId(u"b");
  kept->SetStyle(u"visibility", u"hidden");
  kept->SetInnerTextOwned(u"text");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(kept->GetAttribute(u"title"), u"gone");
  EXPECT_EQ(kept->Id(), u"b");
  EXPECT_EQ(kept->GetStyle().Visibility(), u"hidden");
  EXPECT_EQ(kept->InnerText(), u"text");
}

TEST(DomElement, LateBoundProperties) {
  auto doc = Document::Parse(u"<input id=a>");
  ObjectPtr a = doc->GetElementById(u"a");
  // Late-bound names ignore case: written as Value and ReadOnly, read back as value and readonly.
  PutProperty(a, u"Value", Variant(u"12"));
  PutProperty(a, u"ReadOnly", Variant(true));
  PutProperty(a, u"TabIndex", Variant(static_cast<std::int16_t>(-1)));
  EXPECT_EQ(GetProperty(a, u"value").ToBStr(), u"12");
  EXPECT_TRUE(GetProperty(a, u"readonly").ToBool());
  EXPECT_EQ(GetProperty(a, u"tabIndex").ToLong(), -1);
}

// Attribute numbers outside what the browser's properties hold: tabIndex is a 16-bit number
// (outside it the attribute is ignored: 0), maxLength a 32-bit one (larger is clamped to
// 2147483647, which is also no limit; negative or unreadable is ignored).
TEST(DomElement, OutOfRangeAttributeNumbersAreIgnoredOrClamped) {
  // A fraction truncates toward zero: maxlength=12.9 gives 12 and tabindex=3.7 gives 3.
  struct Case {
    const char16_t* markup;
    int tabIndex;
    int maxLength;
  } cases[] = {
      {u"<input id=x maxlength=1e10 tabindex=2222222222>", 0, 2147483647},
      {u"<input id=x maxlength=2147483648 tabindex=32768>", 0, 2147483647},
      {u"<input id=x maxlength=2147483647 tabindex=32767>", 32767, 2147483647},
      {u"<input id=x maxlength=2147483646 tabindex=-32768>", -32768, 2147483646},
      {u"<input id=x maxlength=-1e300 tabindex=-32769>", 0, 2147483647},
      {u"<input id=x maxlength=1e400 tabindex=-1e400>", 0, 2147483647},
      {u"<input id=x maxlength=12.9 tabindex=3.7>", 3, 12},
      {u"<input id=x maxlength=abc tabindex=>", 0, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.markup));
    auto doc = Document::Parse(c.markup);
    auto x = doc->GetElementById(u"x");
    EXPECT_EQ(x->TabIndex(), c.tabIndex);
    EXPECT_EQ(x->MaxLength(), c.maxLength);
    // Late-bound reads give the same numbers as the typed getters.
    EXPECT_EQ(GetProperty(x, u"tabIndex").ToLong(), c.tabIndex);
    EXPECT_EQ(GetProperty(x, u"maxLength").ToLong(), c.maxLength);
  }
}

// What a page writes into innerHTML reads back as the browser gave it, and reading it back and
// writing it again changes nothing.
TEST(DomElement, InnerHtmlReadsBackWhatWasWritten) {
  // Script and style text stay unescaped; text before "</FORM >" stays in the form even with a
  // blank before ">"; "</form>" inside a textarea or an attribute value is left alone.
  struct Case {
    const char16_t* written;
    const char16_t* read;
  } cases[] = {
      {u"<script>if (a < b && c > d) x = \"&amp;\";</script>", u"<SCRIPT>if (a < b && c > d) x = \"&amp;\";</SCRIPT>"},
      {u"<style>td > b { color: red }</style>", u"<STYLE>td > b { color: red }</STYLE>"},
      {u"<form>a</form>", u"<FORM>a</FORM>"},
      {u"<form id=f>a<b>b</b>c</form>d", u"<FORM id=\"f\">a<B>b</B>c</FORM>d"},
      {u"<FORM>x</FORM >y", u"<FORM>x</FORM>y"},
      {u"<textarea></form></textarea>", u"<TEXTAREA>&lt;/form&gt;</TEXTAREA>"},
      {u"<b title=\"</form>\">t</b>", u"<B title=\"</form>\">t</B>"},
      {u"</><n>x</n>", u"<N>x</N>"},
      {u"<my-tag a=1>z</my-tag>", u"<MY-TAG a=\"1\">z</MY-TAG>"},
      {u"1 &lt; 2 &amp; 3", u"1 &lt; 2 &amp; 3"},
      {u"<table><tr id=r1 class=odd><td><input id=c value=\"a&quot;b\"></td></tr></table>",
       u"<TABLE><TBODY><TR id=\"r1\" class=\"odd\"><TD><INPUT id=\"c\" value=\"a&quot;b\"></TD></TR></TBODY></TABLE>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.written));
    auto doc = Document::Parse(u"<body><div id=d></div></body>");
    auto d = doc->GetElementById(u"d");
    d->SetInnerHTML(c.written);
    EXPECT_EQ(d->InnerHTML(), c.read);
    // Writing the read-back text again must read the same, so a second pass changes nothing.
    d->SetInnerHTML(d->InnerHTML());
    EXPECT_EQ(d->InnerHTML(), c.read);
  }
  // A whole page holds its forms' text too.
  auto doc = Document::Parse(u"<body><form id=f>text</form></body>");
  // Parsing a whole page also keeps the text before a form's end inside the form.
  EXPECT_EQ(doc->GetElementById(u"f")->InnerText(), u"text");
}

// Badly nested markup costs what its length does: the parser keeps no errors.
TEST(DomDocument, ManyUnclosedElementsParse) {
  std::u16string html;
  // Five thousand unclosed divs, parsed as a page and as innerHTML, must still place the span.
  for (int i = 0; i < 5000; ++i) html += u"<div>";
  html += u"<span id=deep>x</span>";
  auto doc = Document::Parse(html);
  ASSERT_NE(doc->GetElementById(u"deep"), nullptr);
  doc->Body()->SetInnerHTML(html);
  EXPECT_NE(doc->GetElementById(u"deep"), nullptr);
}

}  // namespace
}  // namespace pelmar::dom
