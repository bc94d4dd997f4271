#pragma once
// Readable delimited texts for the tests: '|' stands for the field separator, '^' for the item
// separator, '#' for the record separator, '~' for the parameter separator and '0' for NUL.
#include <string>
#include <string_view>

#include "client/text/delimited.h"

namespace pelmar::client::testing {

inline std::u16string D(std::string_view pattern) {
  std::u16string text;
  for (const char c : pattern) {
    switch (c) {
      case '|': text += kFieldSeparatorChar; break;
      case '^': text += kItemSeparatorChar; break;
      case '#': text += kRecordSeparatorChar; break;
      case '~': text += kParamSeparatorChar; break;
      case '0': text += u'\0'; break;
      default: text += static_cast<char16_t>(static_cast<unsigned char>(c)); break;
    }
  }
  return text;
}

}  // namespace pelmar::client::testing
