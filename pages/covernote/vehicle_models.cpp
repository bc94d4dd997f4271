/*
 * Reads the server's answers about a vehicle and builds the one windscreen query. The model check
 * reply is split into seven fields, and its capacity is kept only when it parses as a number. The
 * windscreen statement is built only after every code and the date pass the text check, and only
 * then quoted. The windscreen answer is accepted only when the call reports no error and the text
 * is a number.
 */
#include "pages/covernote/vehicle_models.h"

#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

// A code as the tables hold it: printable text, no control or separator characters.
bool IsCodeText(const BStr& code) {
  // A code must be 1 to 50 characters with no control character, no DEL and nothing from U+FFF0
  // up. That range covers the separator characters the replies use.
  if (code.empty() || code.size() > 50) return false;
  for (char16_t c : code)
    if (c < 0x20 || c == 0x7F || (c >= 0xFFF0)) return false;
  return true;
}

}  // namespace

VehicleModelCheck ReadVehicleModelCheck(const BStr& reply) {
  // FieldOrEmpty gives "" for any field the reply is too short to hold.
  std::vector<BStr> f = toolkit::modStdFunc::Split(reply, toolkit::modStdFunc::FieldSeparator());
  VehicleModelCheck m;
  m.makeCode = tabs::FieldOrEmpty(f, 0);
  m.modelCode = tabs::FieldOrEmpty(f, 1);
  m.modelName = tabs::FieldOrEmpty(f, 2);
  BStr capacity = tabs::FieldOrEmpty(f, 3);
  double number = 0;
  // The capacity is trimmed before the test and before formatting. Text that is no number leaves
  // it "" instead of failing.
  m.capacity = vb::TryParseNumber(vb::Trim(capacity), number) ? modCoverNote::AmountShown(vb::Trim(capacity), 2) : BStr();
  m.unitCode = tabs::FieldOrEmpty(f, 4);
  m.body = tabs::FieldOrEmpty(f, 5);
  m.seats = tabs::FieldOrEmpty(f, 6);
  return m;
}

bool IsWholeZero(const BStr& text) {
  double number = 0;
  // Rounding is half to even, so "0.4" and "0.5" count as zero while "1.5" rounds to 2 and does
  // not.
  return vb::TryParseNumber(vb::Trim(text), number) && vb::RoundHalfEven(number) == 0;
}

BStr SelectWindscreenSumInsured(const BStr& modelCode, const BStr& coverDate, const BStr& motorCoverCode) {
  // A check failing on any of the three values returns "", and no statement is built.
  if (!IsCodeText(modelCode) || !IsCodeText(motorCoverCode) || !IsCodeText(coverDate)) return BStr();
  double date = 0;
  // The date must parse, but the statement quotes the date text as given, not the parsed value.
  if (!vb::TryParseDate(coverDate, date)) return BStr();
  return u"SELECT SI FROM MotorWindscreenSI WHERE (VehicleModelCode = '" + toolkit::QuoteSql(modelCode) +
         u"') AND ('" + toolkit::QuoteSql(coverDate) + u"' BETWEEN EffDate AND ExpDate) AND MotorCoverCode = '" +
         toolkit::QuoteSql(motorCoverCode) + u"'";
}

BStr WindscreenSumInsuredOf(std::int32_t error, const BStr& reply) {
  // The answer is tested trimmed but returned as the server sent it.
  if (error != 0) return BStr();
  double number = 0;
  return vb::TryParseNumber(vb::Trim(reply), number) ? reply : BStr();
}

}  // namespace pelmar::covernote
