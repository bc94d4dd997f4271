#pragma once
// The shared secrets of the envelope, kept as installation settings in the registry store under
// HKEY_LOCAL_MACHINE "Software\Torvane\Ulvo\Pelmar\Security". The client and the server stand-ins
// read the same values; a missing value reads as empty.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::client {

inline constexpr std::u16string_view kSecurityKeyPath = u"Software\\Torvane\\Ulvo\\Pelmar\\Security";
inline constexpr std::u16string_view kPreLoginPassPhraseValue = u"PreLogin Pass Phrase";
inline constexpr std::u16string_view kEcnPassPhraseValue = u"eCNote Pass Phrase";
inline constexpr std::u16string_view kMacPadValue = u"MAC Pad";
inline constexpr std::size_t kMacPadSize = 28;

// The pass phrase of the pre-login identity "_LOGIN", as ANSI bytes.
std::string ReadPreLoginPassPhrase();
// The pass phrase of the electronic cover-note identity, as ANSI bytes.
std::string ReadEcnPassPhrase();
// The MAC pad (binary value).
std::vector<std::uint8_t> ReadMacPad();

}  // namespace pelmar::client
