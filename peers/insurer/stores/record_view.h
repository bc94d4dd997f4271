#pragma once
// The stand-in's store pattern. A store keeps a domain's full records, each field by its name (a
// member of the record type); an operation's reply is a view of a record: which field goes to
// which position, and how many fields the reply has. Two operations, or two callers of one
// operation, that read a record at different widths are two views of one store, so a page family
// adds the fields and the view it needs without changing what another family's view answers.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmar::peers {

template <class Record>
struct FieldView {
  using Member = std::u16string Record::*;
  std::size_t width = 0;                               // fields in the reply
  std::vector<std::pair<std::size_t, Member>> fields;  // position -> the record's field

  // The reply's fields: every position below the width, those no field of the record fills empty.
  std::vector<std::u16string> Fields(const Record& record) const {
    std::vector<std::u16string> out(width);
    for (const auto& [position, member] : fields)
      if (position < width) out[position] = record.*member;
    return out;
  }

  std::u16string Render(const Record& record, std::u16string_view separator) const {
    std::u16string out;
    const std::vector<std::u16string> values = Fields(record);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) out += separator;
      out += values[i];
    }
    return out;
  }
};

// A record kept in the order of its widest reply (a document whose read layout is the only name its
// fields have in the stand-in) answered at a view's width: cut after the width, or padded with
// empty fields up to it.
inline std::vector<std::u16string> AtWidth(std::vector<std::u16string> fields, std::size_t width) {
  fields.resize(width);
  return fields;
}

}  // namespace pelmar::peers
