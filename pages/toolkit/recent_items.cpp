/*
 * Keeps a most-recent-first list of items per kind in the registry through the registry component.
 * Each call first reads the kind's Head prefix and Max count. Items are then read or written as
 * values named by Head and position. AddRecentItem reads the current list through GetRecentList,
 * builds the new order and writes it back over positions 1 to Max.
 */
#include "pages/toolkit/recent_items.h"

#include "pages/toolkit/registry_component.h"
#include "platform/automation/error.h"

namespace pelmar::toolkit::modMIDCache {
namespace {

// Kinds 0 to 4 map to their keys; any other kind gives an empty key.
BStr KeyOf(std::int32_t kind) {
  static const char16_t* const kKeys[] = {
      u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Proposal List",
      u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Policy List",
      u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Renewal List",
      u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Cover Note List",
      u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List",
  };
  // An unknown kind names no key: its reads fail as a missing value does.
  return kind >= 0 && kind < 5 ? BStr(kKeys[kind]) : BStr();
}

// What one call needs about a list: its key, the prefix of its item names and how many positions
// it keeps.
struct ListKey {
  BStr key;
  BStr head;
  std::int32_t max = 0;
};

// Max is stored as text and turned into a number through Variant. A failing read raises out of
// GetKeyValue, so a missing Head or Max ends the call there.
ListKey ReadHeadAndMax(IRegistryComponent& component, std::int32_t kind) {
  ListKey k{KeyOf(kind), {}, 0};
  BStr max;
  component.GetKeyValue(HKEY_LOCAL_MACHINE, k.key, u"Head", k.head);
  component.GetKeyValue(HKEY_LOCAL_MACHINE, k.key, u"Max", max);
  k.max = Variant(max).ToLong();
  return k;
}

// For example, a Head of "P" and position 3 give the value name "P 3".
BStr ItemName(const ListKey& k, std::int32_t position) { return k.head + u" " + ToText(position); }

VariantArray AsArray(const std::vector<BStr>& items) {
  VariantArray out;
  for (const auto& item : items) out.emplace_back(item);
  return out;
}

}  // namespace

// An empty position is skipped, but a later non-empty item resizes the vector, so gaps stay "" and
// trailing empties are dropped. For example, with Max 3, "A", "", "C" gives {"A","","C"}, while
// "A","B","" gives {"A","B"}.
std::vector<BStr> ReadRecentItems(std::int32_t kind) {
  std::vector<BStr> items;
  try {
    auto component = CreateRegistryComponent();
    ListKey k = ReadHeadAndMax(*component, kind);
    for (std::int32_t i = 1; i <= k.max; ++i) {
      BStr item;
      component->GetKeyValue(HKEY_LOCAL_MACHINE, k.key, ItemName(k, i), item);
      if (item.empty()) continue;
      items.resize(static_cast<size_t>(i));
      items[static_cast<size_t>(i - 1)] = std::move(item);
    }
  } catch (const ComError& e) {
    // Only a query failure ends the reading, keeping what was read so far; any other error is
    // rethrown.
    if (e.Error() != kRegQueryFailed) throw;
  }
  // An empty result becomes one "" so callers always get at least one element.
  if (items.empty()) items.emplace_back();
  return items;
}

Variant GetRecentList(std::int32_t kind) {
  try {
    return Variant(AsArray(ReadRecentItems(kind)));
  } catch (const ComError&) {
    return Variant();
  }
}

// Head and Max are read first, so their failures reach the caller before the list is read.
void AddRecentItem(const BStr& item, std::int32_t kind) {
  auto component = CreateRegistryComponent();
  ListKey k = ReadHeadAndMax(*component, kind);
  std::vector<BStr> current;
  const Variant read = GetRecentList(kind);
  for (const auto& v : read.Items()) current.push_back(v.ToBStr());

  std::vector<BStr> list{item};
  // Example: current {"", "", "B"} plus "A" gives {"A","B"}, padded to {"A","B",""}. Writing "" at
  // position 3 then clears the old "B" stored there.
  if (!current.empty() && current.front().empty()) {
    // The first position is empty: keep every item behind it rather than wiping the list, and
    // empty the positions the list no longer fills.
    for (size_t i = 1; i < current.size(); ++i)
      if (!current[i].empty() && current[i] != item) list.push_back(current[i]);
    list.resize(std::max(list.size(), current.size()));
  } else {
    // Example: {"A","B","C"} plus "B" gives {"B","A","C"}, because the item is dropped wherever it
    // was.
    for (const auto& c : current)
      if (c != item) list.push_back(c);
  }

  // Only positions up to Max are written, so on a full list the last item is not rewritten and
  // falls off. Positions past the new list's length keep their old values.
  for (std::int32_t pos = 1; pos <= k.max && pos <= static_cast<std::int32_t>(list.size()); ++pos)
    component->SetKeyValue(HKEY_LOCAL_MACHINE, k.key, ItemName(k, pos), list[static_cast<size_t>(pos - 1)]);
}

}  // namespace pelmar::toolkit::modMIDCache
