#pragma once
// What the tab saves and restores share: the grid of the page now loaded, the one-element lists
// of an empty list, and the numbered items of the state's fixed lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::covernote::tabs {

// The grid object the entry state holds for the page; none raises "Object variable not set" (91).
template <class Grid>
Grid& GridOf(const std::shared_ptr<Grid>& grid) {
  if (!grid) RaiseError(91);
  return *grid;
}

// Every list becomes one empty element (an empty list of the record).
template <class... Lists>
void OneEmptyElement(Lists&... lists) {
  (lists.assign(1, typename Lists::value_type()), ...);
}

// Every list becomes n empty elements, as a re-dimension without keeping the values.
template <class... Lists>
void Redim(std::size_t n, Lists&... lists) {
  (lists.assign(n, typename Lists::value_type()), ...);
}

// Item i of a fixed list of the state; past its end raises "Subscript out of range" (9).
inline const BStr& Item(const std::vector<BStr>& list, std::size_t i) {
  if (i >= list.size()) RaiseError(9);
  return list[i];
}
// Item i of a record received from outside (a reply split into its fields); "" past its end, as
// for a field the sender left out.
inline BStr FieldOrEmpty(const std::vector<BStr>& record, std::size_t i) {
  return i < record.size() ? record[i] : BStr();
}
inline BStr& Item(std::vector<BStr>& list, std::size_t i) {
  if (i >= list.size()) RaiseError(9);
  return list[i];
}

}  // namespace pelmar::covernote::tabs
