// The kept rating input of an entry screen: the comparison of an input built again with the one
// the last applied calculation sent.
#include "pages/entry/rating_input.h"

#include <cstdio>
#include <exception>
#include <string>

#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::premium_calc {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;

// A text that reads as a plain number (digits with an optional sign, grouping commas and one
// decimal point) in one form: "1,650.00", "1650" and "1650.0000" alike. Anything else as it is.
BStr NumberForm(const BStr& text) {
  std::string digits;
  bool seenDigit = false, seenPoint = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      digits += static_cast<char>(c);
      seenDigit = true;
    } else if (c == u',' && seenDigit && !seenPoint) {
      continue;
    } else if (c == u'.' && !seenPoint) {
      digits += '.';
      seenPoint = true;
    } else if (c == u'-' && i == 0) {
      digits += '-';
    } else {
      return text;
    }
  }
  if (!seenDigit) return text;
  char out[64];
  std::snprintf(out, sizeof out, "%.4f", std::stod(digits));
  std::string shown = out;
  if (shown == "-0.0000") shown = "0.0000";
  return BStr(shown.begin(), shown.end());
}

// A text that reads as a date written with "/" or "-" ("05/03/2024", "05-Mar-2024") in one form;
// anything else goes to NumberForm.
BStr ItemForm(const BStr& text) {
  bool dateLike = text.size() >= 6 && (text.find(u'/') != BStr::npos || text.find(u'-') != BStr::npos);
  if (dateLike && vb::IsDate(Variant(text))) return u"D" + vb::Format(Variant(text), u"yyyymmdd");
  return NumberForm(text);
}

BStr Join(const std::vector<BStr>& parts, const BStr& separator) {
  BStr out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

BStr WithFiguresHeld(BStr input, std::initializer_list<BStr> figures) {
  for (const BStr& figure : figures) input += ParamSeparator() + figure;
  return input;
}

BStr KeptRatingInput::Comparable(const BStr& input) const {
  std::vector<BStr> parameters = Split(input, ParamSeparator());
  const std::vector<Position>* leftOut = nullptr;
  for (const auto& [kind, positions] : leftOut_)
    if (!parameters.empty() && parameters[0] == kind) leftOut = &positions;
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    std::vector<BStr> fields = Split(parameters[p], FieldSeparator());
    for (std::size_t f = 0; f < fields.size(); ++f) {
      bool out = false;
      if (leftOut)
        for (const Position& position : *leftOut)
          out = out || (position.parameter == p && (position.field == f || position.field == KeptRatingInput::kWhole));
      if (out) {
        fields[f] = BStr();
        continue;
      }
      std::vector<BStr> items = Split(fields[f], ItemSeparator());
      for (BStr& item : items) item = ItemForm(item);
      fields[f] = Join(items, ItemSeparator());
    }
    parameters[p] = Join(fields, FieldSeparator());
  }
  return Join(parameters, ParamSeparator());
}

void KeptRatingInput::Keep(const BStr& input) { kept_ = Comparable(input); }

bool KeptRatingInput::Matches(const BStr& input) const { return kept_ && *kept_ == Comparable(input); }

void KeptRatingInput::KeepBuilt(const std::function<BStr()>& build) {
  try {
    Keep(build());
  } catch (const std::exception&) {
    Forget();
  }
}

bool KeptRatingInput::WantsCalculation(const std::function<BStr()>& build) const {
  if (!kept_) return true;
  try {
    return !Matches(build());
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace pelmar::covernote::premium_calc
