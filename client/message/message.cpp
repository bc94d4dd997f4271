/*
 * Shows catalogue messages in a box over the active window. A message number selects one of four
 * id blocks, that block's compiled-in entries are copied into tables_, the entry is found by
 * binary search, and up to five option strings replace its %1–%5 placeholders. tables_ is refilled
 * on every call, so nothing carries over between boxes. MessageBox always returns S_OK. The button
 * pressed comes back through lngReturn, and the member table also returns it and writes it to the
 * eighth argument.
 */
#include "client/message/message.h"

#include <algorithm>
#include <iterator>

#include "platform/automation/codepage.h"
#include "platform/ui/msgbox.h"

namespace pelmar::client {

namespace {

#include "client/message/catalogue_table.inc"

// An inclusive id range together with the compiled-in entries for that range.
struct TableSource {
  std::int32_t blockFirst;
  std::int32_t blockLast;
  const CatalogueEntry* entries;
  std::size_t count;
};

// Ids between blocks, such as 2150000, belong to no table, so TableOf gives -1 and no box is
// shown.
const TableSource kTables[4] = {
    {1000000, 1999999, kTable1, std::size(kTable1)},
    {2000000, 2099999, kTable2, std::size(kTable2)},
    {2200000, 2299999, kTable3, std::size(kTable3)},
    {2300000, 2399999, kTable4, std::size(kTable4)},
};

// An argument that is missing, Empty, Null or Error (an omitted optional) gives an empty view.
// Otherwise the text is held in keep, which must outlive the returned view.
BStrView OptionAt(const Arguments& a, std::size_t i, std::u16string& keep) {
  if (i >= a.size()) return {};
  const Variant& v = a[i];
  if (v.IsEmpty() || v.IsNull() || v.Type() == VarType::Error) return {};
  keep = v.ToBStr();
  return keep;
}

}  // namespace

Message::Message() = default;

Message::~Message() {
  // The texts of all four tables go, the last table first.
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) it->clear();
}

int Message::TableOf(std::int32_t id) {
  for (int t = 0; t < 4; ++t)
    if (id >= kTables[t].blockFirst && id <= kTables[t].blockLast) return t;
  return -1;
}

// The table is resized and every entry overwritten, so each call shows the compiled-in text.
void Message::FillTable(int table) {
  const TableSource& src = kTables[table];
  std::vector<Entry>& dst = tables_[table];
  dst.resize(src.count);
  for (std::size_t i = 0; i < src.count; ++i) {
    dst[i].id = src.entries[i].id;
    dst[i].text.assign(src.entries[i].text);  // the earlier text is freed by the assignment
    dst[i].style = src.entries[i].style;
  }
}

std::size_t Message::FindMessageIndex(const std::vector<std::int32_t>& ids, std::int32_t id) {
  // Binary search over the ascending ids. A number the table does not hold, whether outside its
  // first and last id or in a gap between two held ids, gives the first entry.
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  // With ids {10, 20, 30} and id 25, lower_bound stops at 30, which is not equal, so the result is
  // 0.
  if (it == ids.end() || *it != id) return 0;
  return static_cast<std::size_t>(it - ids.begin());
}

// Only the first occurrence of each placeholder is replaced, and option text is never rescanned.
// "%1 and %1" with "A" becomes "A and %1", and %0 and %6 stay as written.
std::u16string Message::SubstituteOptions(std::u16string text, const std::array<BStrView, 5>& options) {
  // Where each placeholder first stands in the catalogue's own text.
  std::array<std::size_t, 5> first;
  for (int n = 0; n < 5; ++n) {
    const char16_t placeholder[2] = {u'%', static_cast<char16_t>(u'1' + n)};
    first[n] = text.find(std::u16string_view(placeholder, 2));
  }
  std::u16string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == u'%' && at + 1 < text.size() && text[at + 1] >= u'1' && text[at + 1] <= u'5') {
      const int n = text[at + 1] - u'1';
      if (first[n] == at) {
        shown += options[n];
        ++at;
        continue;
      }
    }
    shown += text[at];
  }
  return shown;
}

HRESULT Message::MessageBox(std::int32_t lngID, BStrView strTitle, BStrView strOption1, BStrView strOption2,
                            BStrView strOption3, BStrView strOption4, BStrView strOption5,
                            std::int32_t& lngReturn) {
  try {
    ui::WindowHandle owner = ui::GetActiveWindow();
    // With no active window, or with an id outside every block, nothing is shown and lngReturn
    // keeps its incoming value.
    if (owner == 0) return S_OK;
    int table = TableOf(lngID);
    if (table < 0) return S_OK;
    FillTable(table);

    const std::vector<Entry>& entries = tables_[table];
    std::vector<std::int32_t> ids;
    ids.reserve(entries.size());
    for (const Entry& e : entries) ids.push_back(e.id);
    // Through FindMessageIndex's fallback, an unheld id inside a block shows that block's first
    // entry.
    const Entry& entry = entries[FindMessageIndex(ids, lngID)];

    std::u16string text = SubstituteOptions(FromAnsi(entry.text),
                                            {strOption1, strOption2, strOption3, strOption4, strOption5});
    // The box shows text and caption as the ANSI code page holds them.
    std::u16string shownText = FromAnsi(ToAnsi(text));
    std::u16string shownCaption = FromAnsi(ToAnsi(strTitle));
    lngReturn = ui::MessageBox(owner, shownText, shownCaption, entry.style);
  } catch (...) {
    // The catalogue never fails its caller.
  }
  return S_OK;
}

bool Message::Supports(const Guid& iid) const {
  return iid == IID_IMessage || iid == IID_ISupportErrorInfo || AutomationObject::Supports(iid);
}

const MemberTable* Message::Members() const {
  static const MemberTable table{
      MemberTable::Method<Message>(u"MessageBox", DISPID_Message_MessageBox, [](Message& self, Arguments& a) {
        // (lngID, strTitle, [strOption1 … strOption5], [lngReturn]); the result is also the return value.
        std::int32_t id = a.size() > 0 ? a[0].ToLong() : 0;
        std::u16string title = a.size() > 1 ? a[1].ToBStr() : std::u16string();
        std::array<std::u16string, 5> keep;
        std::array<BStrView, 5> opts;
        for (std::size_t i = 0; i < 5; ++i) opts[i] = OptionAt(a, i + 2, keep[i]);
        std::int32_t result = 0;
        if (a.size() > 7 && !a[7].IsEmpty() && a[7].Type() != VarType::Error) result = a[7].ToLong();
        self.MessageBox(id, title, opts[0], opts[1], opts[2], opts[3], opts[4], result);
        if (a.size() > 7) a[7] = Variant(result);
        return Variant(result);
      }),
  };
  return &table;
}

ClassInfo MessageClass() {
  // Registered apartment-threaded, without a versioned ProgId.
  return ClassInfo{CLSID_Message,
                   kMessageProgId,
                   {},
                   u"Message Class",
                   ThreadingModel::Apartment,
                   {IID_IMessage, IID_ISupportErrorInfo},
                   [] { return std::make_shared<Message>(); }};
}

}  // namespace pelmar::client
