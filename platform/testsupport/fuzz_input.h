#pragma once
// Reading a fuzz input piece by piece: small numbers that choose what a target does, then texts.
// Header only, so every fuzz target can use it without linking the test support.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmar::test {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  // The next byte (0 when the input is used up).
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A number from 0 to count - 1.
  std::size_t Choose(std::size_t count) { return count ? Byte() % count : 0; }
  // The next text: up to a 0xFF byte or the end, bytes as UTF-16 units below 0x100, except that
  // 0xFE and 0xFD followed by a byte b give the unit 0xFF00 + b (the separators) and 0xFB b gives
  // b * 256 + next (any unit).
  std::u16string Text() {
    std::u16string text;
    while (at_ < size_) {
      const std::uint8_t b = data_[at_++];
      if (b == 0xFF) break;
      if ((b == 0xFE || b == 0xFD) && at_ < size_) {
        text.push_back(static_cast<char16_t>(0xFF00 | data_[at_++]));
      } else if (b == 0xFB && at_ + 1 < size_) {
        text.push_back(static_cast<char16_t>(data_[at_] << 8 | data_[at_ + 1]));
        at_ += 2;
      } else {
        text.push_back(static_cast<char16_t>(b));
      }
    }
    return text;
  }
  // The rest of the input as bytes.
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace pelmar::test
