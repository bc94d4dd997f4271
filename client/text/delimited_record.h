#pragma once
// One record of delimited text, read and rebuilt field by field and item by item: fields are
// separated by the field separator (U+FFFE), the items of a field by the item separator (U+FFFD).
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmar::client {

class CDelimitedField;

class CDelimitedString {
 public:
  CDelimitedString() = default;
  // A copy of text; the record ends at the text's first NUL.
  CDelimitedString(std::u16string_view text);

  // The record's text.
  std::u16string GetText() const { return m_bstrText; }
  // Replaces the text with a copy of text (up to its first NUL).
  CDelimitedString& operator=(std::u16string_view text);

  // Field i, or item j of field i; the empty text when there is no such field or item (negative
  // numbers included).
  std::u16string GetField(std::int32_t i) const;
  std::u16string GetField(std::int32_t i, std::int32_t j) const;

  // A reference through which field i, or item j of field i, is replaced in place.
  CDelimitedField Field(std::int32_t i);
  CDelimitedField Field(std::int32_t i, std::int32_t j);

 private:
  friend class CDelimitedField;
  std::u16string m_bstrText;
};

// A reference to one field, or one item of one field, of a CDelimitedString. Assigning to it
// splices the new text into the owner, adding the separators that are missing when the field or
// item lies beyond the end.
//
// Each assignment finds the field again in the owner's current text, so a second assignment
// through the same reference, or one after the owner's text changed, replaces the same field
// number and never reaches outside the text. A reference with a negative field or item number
// reads as the empty text and refuses assignment (E_INVALIDARG), leaving the owner unchanged.
class CDelimitedField {
 public:
  // owner is borrowed and must outlive the reference; a null owner raises E_POINTER.
  CDelimitedField(CDelimitedString* owner, std::int32_t i);
  CDelimitedField(CDelimitedString* owner, std::int32_t i, std::int32_t j);
  CDelimitedField(const CDelimitedField&) = delete;
  CDelimitedField& operator=(const CDelimitedField&) = delete;

  // Replaces the referenced text in the owner: an ANSI text, widened with the ANSI code page, or
  // an automation string. Either is taken up to its first NUL.
  void operator=(std::string_view value);
  void operator=(std::u16string_view value);
  void operator=(const char* value) { *this = std::string_view(value); }
  void operator=(const char16_t* value) { *this = std::u16string_view(value); }

  // The referenced text: as found when the reference was made, after an assignment the value.
  const std::u16string& Text() const { return m_bstrText; }
  std::int32_t Start() const { return m_nStart; }
  std::int32_t Length() const { return m_nLength; }
  std::int32_t FieldCount() const { return m_nFieldCount; }
  std::int32_t SubFieldCount() const { return m_nSubFieldCount; }

 private:
  // Finds the field (or item) in the owner's current text and sets the counts and positions.
  void Locate();
  bool IsNegative() const { return m_nField < 0 || (m_bItem && m_nSubField < 0); }

  CDelimitedString* m_pOwner;
  std::int32_t m_nField;
  std::int32_t m_nSubField;
  std::int32_t m_nFieldCount = 0;
  std::int32_t m_nSubFieldCount = 0;
  std::u16string m_bstrText;
  std::int32_t m_nStart = 0;
  std::int32_t m_nLength = 0;
  bool m_bItem;  // made for an item rather than a whole field
};

}  // namespace pelmar::client
