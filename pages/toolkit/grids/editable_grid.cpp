#include "pages/toolkit/grids/editable_grid.h"

#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::grids {

BStr GridCommandText(BStrView command, BStrView sourceId, std::int32_t row) {
  return BStr(command) + kNameSeparator + BStr(sourceId) + kArgumentSeparator + ToText(row);
}

BStr GridCommandScript(BStrView command, std::int32_t row) {
  return BStr(kCommandElementId) + u".innerText='" + BStr(command) + kNameSeparator + u"' + event.srcElement.id + '" +
         kArgumentSeparator + ToText(row) + u"';" + kCommandElementId + u".click();";
}

BStr RowParityClass(std::int32_t row) { return row % 2 == 0 ? kOddRowClass : kEvenRowClass; }

BStr AmountText(const BStr& value, int decimals) { return vb::FormatNumber(Variant(value), decimals, -1, 0, -1); }

EditableGrid::EditableGrid(GridHost& host, GridKind kind)
    : host_(host), kind_(kind), self_(std::make_shared<EditableGrid*>(this)) {}

EditableGrid::~EditableGrid() { *self_ = nullptr; }

void EditableGrid::KeepCommandElement(const dom::ElementPtr& oEEC) {
  if (!oEEC) RaiseError(424);
  eec_ = oEEC;
  if (boundEec_.lock() == oEEC) return;
  boundEec_ = oEEC;
  std::weak_ptr<EditableGrid*> token = self_;
  dom::Element* element = oEEC.get();
  oEEC->AttachEvent(u"onclick", [token, element]() -> bool {
    auto self = token.lock();
    if (!self || !*self || (*self)->eec_.get() != element) return true;
    return (*self)->EEC_onclick();
  });
}

dom::ElementPtr EditableGrid::PlaceTable(const dom::ElementPtr& container) {
  if (!container || !eec_) RaiseError(424);
  auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
  container->SetInnerText(u"");
  container->ApplyElement(table, u"inside");
  return table;
}

dom::ElementPtr EditableGrid::PlaceHeaderTable(const dom::ElementPtr& container, BStrView id) {
  auto table = PlaceTable(container);
  table->SetClassName(u"clsEmbrossBorder");
  table->SetId(BStr(id));
  table->SetAttribute(u"cellSpacing", u"0");
  table->SetAttribute(u"width", u"100%");
  return table;
}

dom::ElementPtr EditableGrid::PlaceBodyTable(const dom::ElementPtr& container) {
  auto table = PlaceTable(container);
  SetBodyTableStyle(table);
  return table;
}

void EditableGrid::BuildHeaderRow(const dom::ElementPtr& table, const std::vector<CellSpec>& cells, bool widthAsStyle,
                                  bool noWrap) {
  auto head = table->CreateTHead();
  auto row = head->InsertRow(-1);
  row->SetClassName(u"clsNormHeader");
  row->SetId(u"Header");
  for (const auto& spec : cells) {
    auto cell = row->InsertCell(-1);
    cell->SetInnerText(spec.content);
    if (widthAsStyle) {
      cell->SetStyle(u"width", spec.width);
    } else {
      cell->SetAttribute(u"width", spec.width);
    }
    if (noWrap) cell->SetAttribute(u"noWrap", u"true");
    if (!spec.paddingLeft.empty()) cell->SetStyle(u"paddingLeft", spec.paddingLeft);
    if (!spec.paddingRight.empty()) cell->SetStyle(u"paddingRight", spec.paddingRight);
  }
}

void EditableGrid::SetBodyTableStyle(const dom::ElementPtr& table) {
  table->SetAttribute(u"rules", u"rows");
  table->SetStyle(u"borderCollapse", u"collapse");
  table->SetAttribute(u"width", u"100%");
  table->SetAttribute(u"cellSpacing", u"0");
}

dom::ElementPtr EditableGrid::AppendRow(std::int32_t index, const std::vector<CellSpec>& cells) {
  if (!bodyTable_) RaiseError(424);
  auto row = bodyTable_->InsertRow(-1);
  row->SetId(RowPrefix() + ToText(index));
  row->SetClassName(RowParityClass(index));
  for (const auto& spec : cells) {
    auto cell = row->InsertCell(-1);
    cell->SetInnerHTML(spec.content);
    cell->SetAttribute(u"width", spec.width);
    if (!spec.paddingLeft.empty()) cell->SetStyle(u"paddingLeft", spec.paddingLeft);
    if (!spec.paddingRight.empty()) cell->SetStyle(u"paddingRight", spec.paddingRight);
  }
  return row;
}

void EditableGrid::AttachRowCommand(const dom::ElementPtr& row, BStrView command, std::int32_t index) {
  row->AddBehavior(kDataEntryBehaviour);
  row->SetAttribute(u"onClicked", GridCommandScript(command, index));
}

void EditableGrid::AttachInputCommand(const dom::ElementPtr& input, BStrView command, std::int32_t index) {
  input->AddBehavior(kDataEntryBehaviour);
  input->SetAttribute(u"onInpChanged", GridCommandScript(command, index));
}

dom::ElementPtr EditableGrid::Field(const dom::ElementPtr& row, BStrView id) {
  if (!row) RaiseError(424);
  auto element = row->All(id);
  if (!element) RaiseError(424);
  return element;
}

dom::ElementPtr EditableGrid::RowAt(std::int32_t index) const {
  if (!bodyTable_ || index < 0) RaiseError(424);
  auto rows = bodyTable_->Rows();
  if (static_cast<std::size_t>(index) >= rows.size()) RaiseError(424);
  return rows[static_cast<std::size_t>(index)];
}

std::vector<dom::ElementPtr> EditableGrid::RowsById() const {
  if (!bodyTable_) RaiseError(424);
  std::vector<dom::ElementPtr> byIndex(static_cast<std::size_t>(lastRow_ < 0 ? 0 : lastRow_ + 1));
  const BStr prefix = RowPrefix();
  for (const auto& row : bodyTable_->Rows()) {
    BStr id = row->Id();
    if (id.size() <= prefix.size() || !EqualsNoCase(std::u16string_view(id).substr(0, prefix.size()), prefix)) continue;
    BStr digits = id.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of(u"0123456789") != BStr::npos) continue;
    std::int32_t index = 0;
    for (char16_t c : digits) index = index * 10 + (c - u'0');
    // Only the plain decimal form names an index ("ACCLOGROW01" is no row 1); the first row wins.
    if (ToText(index) != digits || index > lastRow_) continue;
    auto& slot = byIndex[static_cast<std::size_t>(index)];
    if (!slot) slot = row;
  }
  return byIndex;
}

std::int16_t EditableGrid::RowIndexOf(const BStr& arguments) {
  auto parts = SplitText(arguments, kArgumentSeparator);
  if (parts.size() < 2) RaiseError(9);
  return vb::CInt(Variant(parts[1]));
}

void EditableGrid::MoveHighlight(std::int32_t row) {
  if (highlightedRow_ != row && highlightedRow_ <= lastRow_) {
    RowAt(highlightedRow_)->SetClassName(RowParityClass(highlightedRow_));
  }
  RowAt(row)->SetClassName(kHighlightRowClass);
}

void EditableGrid::HighlightKeyedRow(std::int16_t row) {
  try {
    MoveHighlight(row);
    ShowDeleteLink(!Field(RowAt(row), KeyField())->ReadOnly());
    SetHighlighted(row);
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void EditableGrid::ShowDeleteLink(bool visible) {
  auto link = host_.Elements(kind_).deleteLink;
  if (!link) RaiseError(424);
  link->SetStyle(u"visibility", visible ? u"visible" : u"hidden");
}

bool EditableGrid::EEC_onclick() {
  try {
    if (!eec_) return false;
    BStr text = eec_->InnerText();
    for (const auto& piece : SplitText(text, kCommandSeparator)) {
      auto parts = SplitText(piece, kNameSeparator);
      if (parts.size() > 1) {
        ExecuteCommand(parts[0], parts[1]);
      } else {
        ExecuteCommand(parts[0], u"");
      }
    }
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
  return false;
}

void EditableGrid::ClearTable() {
  if (!isUIBuilt_ || lastRow_ == -1) return;
  for (std::int32_t i = 0; i <= lastRow_; ++i) bodyTable_->DeleteRow(-1);
  ResetRows();
}

void EditableGrid::RemoveRow() {
  if (!isUIBuilt_) return;
  std::int32_t count = lastRow_ + 1;
  std::vector<KeptRow> kept(static_cast<std::size_t>(count < 0 ? 0 : count));
  std::int32_t removed = 0;
  for (std::int32_t i = 0; i <= lastRow_; ++i) {
    auto row = RowAt(i);
    if (row->ClassName() == kHighlightRowClass) {
      removed = i;
    } else {
      kept[static_cast<std::size_t>(i)] = KeepRow(row, i);
    }
  }
  ClearTable();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i != removed) AddKeptRow(kept[static_cast<std::size_t>(i)]);
  }
}

std::vector<dom::ElementPtr> EditableGrid::KeyedRows() const {
  std::vector<dom::ElementPtr> rows;
  for (const auto& row : RowsById()) {
    if (!row) continue;
    if (Trimmed(row, KeyField()).empty()) continue;
    rows.push_back(row);
  }
  return rows;
}

std::int32_t EditableGrid::CountKeyedRows() const { return static_cast<std::int32_t>(KeyedRows().size()); }

void EditableGrid::Store(std::vector<BStr>& array, std::size_t position, BStr value) {
  if (position >= array.size()) RaiseError(9);
  array[position] = std::move(value);
}

BStr EditableGrid::Trimmed(const dom::ElementPtr& row, BStrView id) { return vb::Trim(Field(row, id)->Value()); }

void EditableGrid::ShowMessage(BStrView text, BStrView title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void EditableGrid::FocusAndSelect(const dom::ElementPtr& element) {
  element->Focus();
  element->Select();
}

BStr EditableGrid::SysParameter(std::int32_t code) { return modStdUI::GetSysParameterValue(host_.Toolkit(), code); }

}  // namespace pelmar::toolkit::grids
