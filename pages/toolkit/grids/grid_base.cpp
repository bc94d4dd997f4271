/*
 * Builds a grid's tables and routes the user's actions back to the grid. Header and body tables
 * are placed inside given containers, and body rows get ids made of RowPrefix plus their number,
 * along with a parity class. Their inputs get scripts that write a command text into the command
 * element and click it; the click runs RunCommands, which splits that text and hands each command
 * to the derived ExecuteCommand. KeepCommandElement must run before any table is placed, because
 * the document is reached through the command element. Row lookups walk the table instead of
 * listing its rows.
 */
#include "pages/toolkit/grids/grid_base.h"

#include <algorithm>
#include <iterator>

#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::grids {

// Command c, source s and row 3 give c, the name separator, s, the argument separator and 3. This
// is the same text the script from GridCommandScript builds in the page.
BStr GridCommandText(BStrView command, BStrView sourceId, std::int32_t row) {
  return BStr(command) + kNameSeparator + BStr(sourceId) + kArgumentSeparator + ToText(row);
}

BStr GridCommandScript(BStrView command, std::int32_t row) {
  // Made in one string: a table of thousands of rows writes one for each.
  const BStr number = ToText(row);
  using namespace std::string_view_literals;
  const BStrView parts[] = {BStrView(kCommandElementId, std::size(kCommandElementId) - 1),
                            u".innerText='"sv,
                            command,
                            BStrView(kNameSeparator, std::size(kNameSeparator) - 1),
                            u"' + event.srcElement.id + '"sv,
                            BStrView(kArgumentSeparator, std::size(kArgumentSeparator) - 1),
                            number,
                            u"';"sv,
                            BStrView(kCommandElementId, std::size(kCommandElementId) - 1),
                            u".click();"sv};
  // The length is summed first so the string is allocated once and each part is copied into place.
  std::size_t size = 0;
  for (BStrView p : parts) size += p.size();
  BStr script(size, u'\0');
  char16_t* at = script.data();
  for (BStrView p : parts) at = std::copy(p.begin(), p.end(), at);
  return script;
}

namespace {

// Whether an element is of a tag given in upper case, ignoring case as Element::Is does. The page
// layer makes its tag names upper case, so the plain compare settles nearly every test.
bool IsTag(const dom::Element& e, BStrView upper) {
  const std::u16string& tag = e.TagName();
  // The size test rejects most other tags before any text compare.
  return tag.size() == upper.size() && (tag == upper || e.Is(upper));
}

// Walks the rows of a table or table section in the order Rows() lists them (a table: its heads'
// rows, then its bodies' and its own rows, then its feet's rows) without listing them, up to the
// row at position stopAt: row is that row, or stays empty with count the number of rows. False
// for an element that has no rows (Rows() raises for it).
bool WalkRows(const dom::Element& e, std::size_t stopAt, std::size_t& count, dom::ElementPtr& row) {
  count = 0;
  auto one = [&](const dom::ElementPtr& tr) {
    // The wanted row is reached when the count equals stopAt. A stopAt past the last row leaves
    // row empty and count holding the total.
    if (count == stopAt) {
      row = tr;
      return true;
    }
    ++count;
    return false;
  };
  auto section = [&](const dom::Element& s) {
    for (const auto& c : s.ChildNodes())
      if (IsTag(*c, u"TR") && one(c)) return true;
    return false;
  };
  if (IsTag(e, u"THEAD") || IsTag(e, u"TBODY") || IsTag(e, u"TFOOT")) {
    // A section is walked on its own; only a table has the head, body, foot order.
    section(e);
    return true;
  }
  if (!IsTag(e, u"TABLE")) return false;
  const auto& nodes = e.ChildNodes();
  for (const auto& c : nodes)
    if (IsTag(*c, u"THEAD") && section(*c)) return true;
  for (const auto& c : nodes) {
    if (IsTag(*c, u"TBODY")) {
      if (section(*c)) return true;
    } else if (IsTag(*c, u"TR") && one(c)) {
      return true;
    }
  }
  for (const auto& c : nodes)
    if (IsTag(*c, u"TFOOT") && section(*c)) return true;
  // Also true when the wanted row was never reached; the caller tells that case by the empty row.
  return true;
}

// Whether an element answers to all(key): its id or its name is the key, ignoring case.
bool AnswersTo(const dom::Element& e, BStrView key) {
  const std::u16string* id = e.StoredAttribute(u"id");
  if (id && EqualsNoCase(*id, key)) return true;
  const std::u16string* name = e.StoredAttribute(u"name");
  return name && EqualsNoCase(*name, key);
}

// The elements below e in document order, each tried against the ids not found yet; left is the
// number still missing. True once none is.
bool FindBelow(const dom::Element& e, std::span<const BStrView> ids, std::span<dom::ElementPtr> found,
               std::size_t& left) {
  for (const auto& c : e.ChildNodes()) {
    if (c->IsText()) continue;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // One element may answer to several ids, so the loop goes on after a match instead of moving
      // to the next element.
      if (found[i] || !AnswersTo(*c, ids[i])) continue;
      found[i] = c;
      if (--left == 0) return true;
    }
    // Children are searched before later siblings, which gives document order.
    if (FindBelow(*c, ids, found, left)) return true;
  }
  return false;
}

}  // namespace

// Positions count from 0, so the first row (position 0) gets the odd class, as it would if rows
// were counted from 1.
BStr RowParityClass(std::int32_t position) { return position % 2 == 0 ? kOddRowClass : kEvenRowClass; }

// LastRow starts one below the first row, so a new grid has no rows; first row 0 gives LastRow -1.
GridBase::GridBase(std::int32_t firstRow)
    : lastRow_(firstRow - 1), firstRow_(firstRow), self_(std::make_shared<GridBase*>(this)) {}

// Clearing the shared slot makes any click handler still attached to the command element do
// nothing once the grid is gone.
GridBase::~GridBase() { *self_ = nullptr; }

void GridBase::ShowCommandError(const ComError& error) { modStdUI::ShowErrorMessage(error); }

bool GridBase::RunCommands() {
  try {
    if (!eec_) return false;
    BStr text = eec_->InnerText();
    if (text.empty()) return false;  // splitting the empty text gives no command
    // Commands run in the order written. A raised error skips the remaining commands and is shown
    // once.
    for (const auto& one : SplitText(text, kCommandSeparator)) {
      auto parts = SplitText(one, kNameSeparator);
      // Only the first part after the name is passed on; a command with no separator gets empty
      // arguments.
      if (parts.size() > 1) {
        ExecuteCommand(parts[0], parts[1]);
      } else {
        ExecuteCommand(parts[0], u"");
      }
    }
  } catch (const ComError& e) {
    ShowCommandError(e);
  }
  return false;
}

void GridBase::KeepCommandElement(const dom::ElementPtr& oEEC) {
  if (!oEEC) RaiseError(424);
  eec_ = oEEC;
  // The handler is attached once per element; a repeated call with the same element only keeps it
  // as the command element.
  if (boundEec_.lock() == oEEC) return;
  boundEec_ = oEEC;
  std::weak_ptr<GridBase*> token = self_;
  dom::Element* element = oEEC.get();
  oEEC->AttachEvent(u"onclick", [token, element]() -> bool {
    auto self = token.lock();
    // A destroyed grid, or one that has since switched to another command element, ignores the
    // click and returns true.
    if (!self || !*self || (*self)->eec_.get() != element) return true;
    return (*self)->RunCommands();
  });
}

dom::ElementPtr GridBase::PlaceTable(const dom::ElementPtr& container) {
  if (!container || !eec_) RaiseError(424);
  auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
  // Emptying the container drops any table placed before, so a rebuild replaces the old table
  // instead of stacking a new one beside it.
  container->SetInnerText(u"");
  container->ApplyElement(table, u"inside");
  return table;
}

dom::ElementPtr GridBase::PlaceHeaderTable(const dom::ElementPtr& container, BStrView id) {
  auto table = PlaceTable(container);
  table->SetClassName(u"clsEmbrossBorder");
  if (!id.empty()) table->SetId(BStr(id));
  table->SetAttribute(u"cellSpacing", u"0");
  table->SetAttribute(u"width", u"100%");
  return table;
}

dom::ElementPtr GridBase::PlaceBodyTable(const dom::ElementPtr& container) {
  auto table = PlaceTable(container);
  SetBodyTableStyle(table);
  return table;
}

dom::ElementPtr GridBase::BuildHeaderRow(const dom::ElementPtr& table, const std::vector<CellSpec>& cells,
                                         bool widthAsStyle, bool noWrap) {
  auto head = table->CreateTHead();
  auto row = head->InsertRow(-1);
  row->SetClassName(u"clsNormHeader");
  row->SetId(u"Header");
  for (const auto& column : cells) {
    auto cell = row->InsertCell(-1);
    // Header cells take text, while body cells in AppendRow take HTML.
    cell->SetInnerText(column.content);
    if (widthAsStyle) {
      cell->SetStyle(u"width", column.width);
    } else {
      cell->SetAttribute(u"width", column.width);
    }
    if (noWrap) cell->SetAttribute(u"noWrap", u"true");
    if (!column.paddingLeft.empty()) cell->SetStyle(u"paddingLeft", column.paddingLeft);
    if (!column.paddingRight.empty()) cell->SetStyle(u"paddingRight", column.paddingRight);
  }
  return row;
}

void GridBase::SetBodyTableStyle(const dom::ElementPtr& table) {
  table->SetAttribute(u"rules", u"rows");
  table->SetStyle(u"borderCollapse", u"collapse");
  table->SetAttribute(u"width", u"100%");
  table->SetAttribute(u"cellSpacing", u"0");
}

dom::ElementPtr GridBase::AppendRow(std::int32_t number, const std::vector<CellSpec>& cells) {
  if (!bodyTable_) RaiseError(424);
  auto row = bodyTable_->InsertRow(-1);
  // Prefix ExtendedCover and number 3 give the id ExtendedCover3, which RowsById parses back to 3.
  row->SetId(RowPrefix() + ToText(number));
  row->SetClassName(ParityClassOf(number));
  for (const auto& column : cells) {
    auto cell = row->InsertCell(-1);
    cell->SetInnerHTML(column.content);
    cell->SetAttribute(u"width", column.width);
    if (!column.paddingLeft.empty()) cell->SetStyle(u"paddingLeft", column.paddingLeft);
    if (!column.paddingRight.empty()) cell->SetStyle(u"paddingRight", column.paddingRight);
  }
  return row;
}

void GridBase::DeleteNumberedRows() {
  if (!bodyTable_) RaiseError(424);
  // Rows are deleted from the end, one per counted row, and then the numbers are reset.
  for (std::int32_t i = RowCount(); i > 0; --i) bodyTable_->DeleteRow(-1);
  ResetRowNumbers();
}

void GridBase::AttachRowCommand(const dom::ElementPtr& row, BStrView command, std::int32_t number) {
  // The attribute name is made once and reused for every row.
  static const dom::AttributeName onClicked = dom::AttributeName::Of(u"onClicked");
  row->AddBehavior(kDataEntryBehaviour);
  row->SetAttribute(onClicked, GridCommandScript(command, number));
}

void GridBase::AttachInputCommand(const dom::ElementPtr& input, BStrView command, std::int32_t number) {
  input->AddBehavior(kDataEntryBehaviour);
  input->SetAttribute(u"onInpChanged", GridCommandScript(command, number));
}

void GridBase::AttachBlurCommand(const dom::ElementPtr& input, BStrView command, std::int32_t number) {
  input->AddBehavior(kDataEntryBehaviour);
  input->SetAttribute(u"onInpBlur", GridCommandScript(command, number));
}

dom::ElementPtr GridBase::Field(const dom::ElementPtr& row, BStrView id) {
  if (!row) RaiseError(424);
  auto element = row->All(id);
  // A missing field raises 424, while FindFields leaves missing ones empty.
  if (!element) RaiseError(424);
  return element;
}

void GridBase::FindFields(const dom::ElementPtr& row, std::span<const BStrView> ids,
                          std::span<dom::ElementPtr> found) {
  if (!row) RaiseError(424);
  // Every slot is emptied first, so an id that is not found stays empty instead of keeping an old
  // element.
  for (auto& f : found) f.reset();
  std::size_t left = ids.size();
  if (left) FindBelow(*row, ids, found, left);
}

dom::ElementPtr GridBase::RowAt(std::int32_t number) const {
  // Worked out in 64 bits so that subtracting the first row from any 32-bit number cannot wrap.
  const std::int64_t position = static_cast<std::int64_t>(number) - firstRow_;
  if (!bodyTable_ || position < 0) RaiseError(424);
  // Found by walking the table, not by listing its rows: a grid checks its rows one by one.
  std::size_t count = 0;
  dom::ElementPtr row;
  // WalkRows refuses elements that are neither a table nor a section. Those fall back to the
  // listed rows and raise 424 past the end.
  if (!WalkRows(*bodyTable_, static_cast<std::size_t>(position), count, row)) {
    auto rows = bodyTable_->Rows();
    if (static_cast<std::uint64_t>(position) >= rows.size()) RaiseError(424);
    return rows[static_cast<std::size_t>(position)];
  }
  if (!row) RaiseError(424);
  return row;
}

std::size_t GridBase::BodyRowCount() const {
  if (!bodyTable_) RaiseError(424);
  std::size_t count = 0;
  dom::ElementPtr none;
  // A stopAt of the largest size never matches, so the walk counts every row.
  if (!WalkRows(*bodyTable_, static_cast<std::size_t>(-1), count, none)) return bodyTable_->Rows().size();
  return count;
}

std::vector<dom::ElementPtr> GridBase::RowsById() const {
  if (!bodyTable_) RaiseError(424);
  const std::int32_t count = RowCount();
  // Slots are indexed by number minus the first row; a slot with no row stays empty.
  std::vector<dom::ElementPtr> byNumber(static_cast<std::size_t>(count < 0 ? 0 : count));
  const BStr prefix = RowPrefix();
  for (const auto& row : bodyTable_->Rows()) {
    BStr id = row->Id();
    if (id.size() <= prefix.size() || !EqualsNoCase(std::u16string_view(id).substr(0, prefix.size()), prefix)) continue;
    BStr digits = id.substr(prefix.size());
    // More than nine digits could overflow the 32-bit number, so such ids are skipped, as are ids
    // with non-digits.
    if (digits.size() > 9 || digits.find_first_not_of(u"0123456789") != BStr::npos) continue;
    std::int32_t number = 0;
    for (char16_t c : digits) number = number * 10 + (c - u'0');
    // Only the plain decimal form names a row ("ACCLOGROW01" is no row 1); the first row wins.
    if (ToText(number) != digits || number < firstRow_ || number > lastRow_) continue;
    auto& slot = byNumber[static_cast<std::size_t>(number - firstRow_)];
    if (!slot) slot = row;
  }
  return byNumber;
}

std::int16_t GridBase::RowIndexOf(const BStr& arguments) {
  auto parts = SplitText(arguments, kArgumentSeparator);
  // The arguments hold the source id and the row number, so the id, the separator and 4 give 4.
  // Fewer than two parts raises 9.
  if (parts.size() < 2) RaiseError(9);
  return vb::CInt(Variant(parts[1]));
}

void GridBase::MoveHighlightClasses(std::int32_t from, std::int32_t to) {
  // The old row gets its parity class back only when it differs from the new one and still exists;
  // a number below the first row resets the first row to the odd class. Moving from 2 to 5 gives
  // row 2 its parity class and row 5 the highlight.
  if (from != to && from <= lastRow_) {
    if (from < firstRow_) {
      RowAt(firstRow_)->SetClassName(kOddRowClass);
    } else {
      RowAt(from)->SetClassName(ParityClassOf(from));
    }
  }
  RowAt(to)->SetClassName(kHighlightRowClass);
}

void GridBase::Store(std::vector<BStr>& array, std::size_t position, BStr value) {
  // Raises 9 past the end of the caller's array; the array is never grown.
  if (position >= array.size()) RaiseError(9);
  array[position] = std::move(value);
}

BStr GridBase::Trimmed(const dom::ElementPtr& row, BStrView id) { return vb::Trim(Field(row, id)->Value()); }

void GridBase::ShowMessage(BStrView text, BStrView title) {
  // Shows a modal OK box with the exclamation icon over the active window.
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void GridBase::FocusAndSelect(const dom::ElementPtr& element) {
  element->Focus();
  element->Select();
}

}  // namespace pelmar::toolkit::grids
