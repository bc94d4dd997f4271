#pragma once
// The system-parameter record: the general settings the server hands to the system-parameter page
// (CDMSysPa) and takes back as one text, stamp U+FFFE and 63 items joined by U+FFFD. Each item is
// shown in one page field; the table gives the field, its kind, whether a save trims it and, for a
// code list, the code rows its codes are checked against.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::codemaster {

enum class ParameterFieldKind { CodeList, List, Amount, Digits, Text };
// The code rows a code-list field is checked against (None for every other kind).
enum class CodeRows { None, MotorCover, ExtCover, ClassGroup };

struct SystemParameterItem {
  std::u16string_view field;
  ParameterFieldKind kind;
  bool trimmed;         // the save takes the value without leading and trailing blanks
  bool trimmedForCheck; // the completeness check removes blanks first (text boxes and four lists)
  CodeRows codes;
};

inline constexpr std::size_t kSystemParameterItems = 63;
inline constexpr std::size_t kMotorSeriesItem = 18;
inline constexpr std::size_t kNonMotorSeriesItem = 29;
inline constexpr std::size_t kPostalCodeItem = 21;

const std::array<SystemParameterItem, kSystemParameterItems>& SystemParameterItems();

// Stamp and items of a record text: field 0 the stamp, field 1 split at U+FFFD. A record without
// field 1 gives no items.
struct SystemParameterRecord {
  BStr stamp;
  std::vector<BStr> items;
};
SystemParameterRecord SplitSystemParameterRecord(BStrView text);
// stamp U+FFFE items joined by U+FFFD.
BStr JoinSystemParameterRecord(BStrView stamp, const std::vector<BStr>& items);

// True when the text holds a character that separates parameters, items, fields or records
// (U+FFFB, U+FFFD, U+FFFE, U+FFFF): such an item would shift or cut the items after it.
bool HoldsSeparator(BStrView text);

}  // namespace pelmar::codemaster
