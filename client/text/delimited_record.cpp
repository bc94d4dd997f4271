/*
 * Keeps one record as a copy cut at its first NUL, and reads or replaces its fields and items
 * through CDelimitedField references. A reference holds the owner pointer and the field and item
 * numbers. Locate derives the counts, start, length and text from the owner's current text. A read
 * builds a temporary reference and returns its text. An assignment locates again, then splices the
 * value into the owner between the text before start and the text after start plus length,
 * inserting whatever separators the numbers call for.
 */
#include "client/text/delimited_record.h"

#include <algorithm>
#include <new>

#include "client/text/delimited.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::client {

namespace {

std::u16string CopyUpToNul(std::u16string_view text) {
  try {
    return std::u16string(UpToNul(text));
  } catch (const std::bad_alloc&) {
    ThrowHr(E_OUTOFMEMORY);
  }
}

// Number of separators to add in front of field (or item) `number` when `count` of them exist:
// one for each k from (count == 0 ? 1 : 0) to number - count inclusive.
std::int32_t MissingSeparators(std::int32_t number, std::int32_t count) {
  // Field or item 0 needs no separator in front, even in the empty text, because it starts the
  // text.
  if (number <= 0) return 0;
  const std::int32_t first = count == 0 ? 1 : 0;
  // For field 3 of the two-field text "a¦b" (¦ the field separator), 3 - 2 - 0 + 1 = 2 gives
  // "a¦b¦¦X", which holds X as field 3. With no fields at all, field 2 gives 2 - 0 - 1 + 1 = 2, so
  // the text becomes "¦¦X".
  return std::max<std::int32_t>(0, number - count - first + 1);
}

}  // namespace

CDelimitedString::CDelimitedString(std::u16string_view text) : m_bstrText(CopyUpToNul(text)) {}

CDelimitedString& CDelimitedString::operator=(std::u16string_view text) {
  m_bstrText = CopyUpToNul(text);
  return *this;
}

std::u16string CDelimitedString::GetField(std::int32_t i) const {
  // The const_cast only lets the temporary reference be built: construction just locates and reads
  // the owner, and no assignment is made through it.
  return CDelimitedField(const_cast<CDelimitedString*>(this), i).Text();
}

std::u16string CDelimitedString::GetField(std::int32_t i, std::int32_t j) const {
  return CDelimitedField(const_cast<CDelimitedString*>(this), i, j).Text();
}

CDelimitedField CDelimitedString::Field(std::int32_t i) { return CDelimitedField(this, i); }

CDelimitedField CDelimitedString::Field(std::int32_t i, std::int32_t j) { return CDelimitedField(this, i, j); }

CDelimitedField::CDelimitedField(CDelimitedString* owner, std::int32_t i)
    : m_pOwner(owner), m_nField(i), m_nSubField(-1), m_bItem(false) {
  if (m_pOwner == nullptr) ThrowHr(E_POINTER);
  Locate();
}

CDelimitedField::CDelimitedField(CDelimitedString* owner, std::int32_t i, std::int32_t j)
    : m_pOwner(owner), m_nField(i), m_nSubField(j), m_bItem(true) {
  if (m_pOwner == nullptr) ThrowHr(E_POINTER);
  Locate();
}

void CDelimitedField::Locate() {
  const std::u16string& text = m_pOwner->m_bstrText;
  const auto textLength = static_cast<std::int32_t>(text.size());
  m_nFieldCount = CountFields(text, FieldSeparator);
  m_nSubFieldCount = 0;
  m_bstrText.clear();
  m_nStart = 0;
  m_nLength = 0;
  // A negative number leaves the empty text at position 0, with the field count already set.
  if (IsNegative()) return;

  if (m_nField < m_nFieldCount) {
    FoundField field = FindField(text, FieldSeparator, m_nField);
    if (!m_bItem) {
      m_bstrText = std::move(field.field);
      m_nStart = field.position;
    } else {
      // Items are counted in the field's own text, so an empty field has 0 items.
      m_nSubFieldCount = CountFields(field.field, ItemSeparator);
      if (m_nSubField < m_nSubFieldCount) {
        FoundField item = FindField(field.field, ItemSeparator, m_nSubField);
        m_bstrText = std::move(item.field);
        m_nStart = field.position + item.position;
      } else {
        // A missing item goes at the end of its field, so the added item separators and the value
        // stay inside that field.
        m_nStart = field.position + static_cast<std::int32_t>(field.field.size());
      }
    }
  } else {
    // A missing field is appended at the end of the whole text.
    m_nStart = textLength;
  }
  m_nLength = static_cast<std::int32_t>(m_bstrText.size());
}

void CDelimitedField::operator=(std::string_view value) {
  std::u16string wide;
  try {
    // The value is cut at its first NUL before it is widened with the ANSI code page.
    wide = FromAnsi(value.substr(0, value.find('\0')));
  } catch (const std::bad_alloc&) {
    ThrowHr(E_OUTOFMEMORY);
  }
  *this = std::u16string_view(wide);
}

void CDelimitedField::operator=(std::u16string_view value) {
  if (IsNegative()) ThrowHr(E_INVALIDARG, u"A field or item number must not be negative.");
  try {
    // The value is copied before Locate clears this reference's text, because value may view that
    // very text through Text().
    std::u16string assigned(UpToNul(value));
    // The owner's text may have changed since the reference was made: find the field again.
    Locate();
    const std::u16string& text = m_pOwner->m_bstrText;
    // Clamping keeps start and end inside the current text before they index it.
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(m_nStart), text.size());
    const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(m_nLength), text.size());

    std::u16string rebuilt;
    const std::int32_t fieldSeparators = MissingSeparators(m_nField, m_nFieldCount);
    const std::int32_t itemSeparators = m_bItem ? MissingSeparators(m_nSubField, m_nSubFieldCount) : 0;
    rebuilt.reserve(text.size() + assigned.size() + fieldSeparators + itemSeparators);
    // The pieces go in this order: text before start, field separators, item separators, value,
    // then text after the old span. For example, item 1 of field 3 in "a" gives "a" plus three
    // field separators, one item separator and the value.
    rebuilt.append(text, 0, start);
    rebuilt.append(static_cast<std::size_t>(fieldSeparators), kFieldSeparatorChar);
    rebuilt.append(static_cast<std::size_t>(itemSeparators), kItemSeparatorChar);
    rebuilt.append(assigned);
    rebuilt.append(text, end);

    // The owner changes only here, after every step that can fail, so a failed allocation leaves
    // it as it was.
    m_pOwner->m_bstrText = std::move(rebuilt);
    // Text() now gives the assigned value, while start, length and the counts still describe the
    // text as it was before this assignment.
    m_bstrText = std::move(assigned);
  } catch (const std::bad_alloc&) {
    ThrowHr(E_OUTOFMEMORY);
  }
}

}  // namespace pelmar::client
