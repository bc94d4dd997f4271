#pragma once
// The rating input of the last calculation an entry screen applied, the backstop behind the
// screen's recalculation flags. A screen keeps the input its calculation sent once the reply is
// applied (built again from the values the reply left, so the figures the reply itself filled in,
// such as the extended covers' premiums, are part of it), and before it writes or prints a premium
// it builds the input again from the values about to be written. An input unlike the one kept, or
// none kept, asks for the calculation exactly as a raised flag does: the flags stay the first word,
// this catches a change no flag marked.
//
// An input is the text of the server call: parameters joined by U+FFFB, fields by U+FFFE, items of
// a field by U+FFFD. A field or item that reads as a number is compared as a number ("1,650.00"
// is 1650), one that reads as a date written with "/" or "-" as a date; the fields a screen names as changing without the user (a rating date of today) are
// left out.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::covernote::premium_calc {

// The flags a calculation sets before it builds its input (the loading and the excess kept or
// typed), put back as they were when the building of an input to compare ends.
class RestoredFlags {
 public:
  RestoredFlags(bool& loading, bool& excess) : loading_(loading), excess_(excess), loadingWas_(loading), excessWas_(excess) {}
  RestoredFlags(const RestoredFlags&) = delete;
  RestoredFlags& operator=(const RestoredFlags&) = delete;
  ~RestoredFlags() {
    loading_ = loadingWas_;
    excess_ = excessWas_;
  }

 private:
  bool& loading_;
  bool& excess_;
  bool loadingWas_, excessWas_;
};

// An input followed by figures held that it sends only when they were typed (else a default or
// "-1"), each as a parameter of its own: a figure put into its box by no user's key then differs
// from the one kept, so it is rated before it is written.
BStr WithFiguresHeld(BStr input, std::initializer_list<BStr> figures);

class KeptRatingInput {
 public:
  // A field left out of the comparison: its parameter and its field position (kWhole: the whole
  // parameter).
  static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  struct Position {
    std::size_t parameter;
    std::size_t field;
  };
  // The fields left out, for each kind of input (the kind is the first parameter a screen puts in
  // front, e.g. the operation's name).
  using LeftOut = std::vector<std::pair<BStr, std::vector<Position>>>;

  KeptRatingInput() = default;
  explicit KeptRatingInput(LeftOut leftOut) : leftOut_(std::move(leftOut)) {}

  // A calculation applied (or a record read whose premium belongs to its values): its input.
  void Keep(const BStr& input);
  // The same with the input built from the values now held; an input that cannot be built keeps
  // none, so the next write or print calculates again.
  void KeepBuilt(const std::function<BStr()>& build);
  // Nothing applied since the entry was reset.
  void Forget() { kept_.reset(); }
  bool HasInput() const { return kept_.has_value(); }
  const std::optional<BStr>& Kept() const { return kept_; }
  // True when an input is kept and the one given is that input outside the fields left out.
  bool Matches(const BStr& input) const;

  // True when the premium shown may not be written: nothing kept, the input cannot be built (the
  // calculation would raise the same), or it differs from the one kept.
  bool WantsCalculation(const std::function<BStr()>& build) const;

 private:
  BStr Comparable(const BStr& input) const;

  LeftOut leftOut_;
  std::optional<BStr> kept_;
};

}  // namespace pelmar::covernote::premium_calc
