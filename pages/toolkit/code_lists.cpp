/*
 * Looks up codes in the pages' record lists, where each record is split into fields and field 0
 * holds the code, and passes duplicate checks of a cover note to the server. The motor-class list
 * comes either from the local find object or from the server, as "Use Local Table" decides. That
 * list is then searched by `GetMotorClassPIAMCodes`. The look-ups index fields through
 * `RecordFields`, so a short record raises error 9 rather than reading past the end.
 */
#include "pages/toolkit/code_lists.h"

#include "pages/toolkit/shared_objects.h"

#include "client/uiutility/find.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::modStdUI {

namespace {

// The fields of a record; reading past the last one is error 9.
class RecordFields {
 public:
  explicit RecordFields(const BStr& record) : fields_(modStdFunc::Split(record, modStdFunc::FieldSeparator())) {}
  // Raises error 9 for any index past the last field, so callers need no size check of their own.
  const BStr& operator[](std::size_t i) const {
    if (i >= fields_.size()) RaiseError(9, {}, u"modStdUI");
    return fields_[i];
  }

 private:
  std::vector<BStr> fields_;
};

}  // namespace

std::optional<std::vector<BStr>> GetMotorClassList(ToolkitState& state, std::int16_t& classGroup) {
  // Reads the setting only while the cached value is empty, then keeps it in the state for later
  // calls.
  if (state.UseLocalTable.empty()) GetKeyUseLocalTable(state.UseLocalTable);
  const bool validGroup = classGroup >= 0 && classGroup <= 2;
  BStr result;
  if (vb::CLng(Variant(state.UseLocalTable)) != 1) {
    // A class group outside 0 to 2 returns nullopt before any server or local call is made.
    if (!validGroup) return std::nullopt;
    CallClientProxy(u"Cavrel.Find.FindMotorClass", ToText(classGroup), result);
  } else {
    if (!validGroup) return std::nullopt;
    uiutility::IFind* find = &SharedFind(state);
    NullableBStr list;
    uiutility::MotorUIFindResultConstants found{};
    HRESULT hr = find->FindMotorClass(list, static_cast<uiutility::MotorUIFindClassConstants>(classGroup), found);
    if (Failed(hr)) ThrowHr(hr, u"Find.FindMotorClass failed", u"GetMotorClassList");
    // A null list from the local find is read as "", so the split gives a single empty record.
    result = list.value_or(BStr());
  }
  return modStdFunc::Split(result, modStdFunc::RecordSeparator());
}

void GetMotorClassPIAMCodes(const std::vector<BStr>& motorClasses, const BStr& classCode, BStr& piamClassCode,
                            BStr& piamUseCode) {
  // The loop does not stop at a match, so each later record with the same code overwrites both
  // outputs.
  for (const BStr& record : motorClasses) {
    RecordFields fields(record);
    if (fields[0] == classCode) {
      piamClassCode = fields[2];
      piamUseCode = fields[3];
    }
  }
}

void GetVehicleModelDetails(BStr& modelList, const BStr& modelCode, BStr& modelName, BStr& capacity, BStr& unitCode,
                            BStr& body, BStr& seats) {
  for (const BStr& record : modStdFunc::Split(modelList, modStdFunc::RecordSeparator())) {
    RecordFields fields(record);
    // The first record with the code fills every output and returns; later duplicates are never
    // read.
    if (fields[0] != modelCode) continue;
    modelName = fields[1];
    capacity = vb::FormatNumber(Variant(fields[2]), 2);
    unitCode = fields[3];
    body = fields[4];
    seats = fields[5];
    return;
  }
}

Variant FindCodeInList(const std::vector<BStr>& records, const BStr& code) {
  Variant result;
  for (const BStr& record : records) {
    RecordFields fields(record);
    // Keeps searching after a match, but the value stored is the code itself, so repeats give the
    // same result.
    if (fields[0] == code) result = Variant(fields[0]);
  }
  return result;
}

BStr GetDescriptionByCode(const BStr& code, const std::vector<BStr>& records) {
  for (const BStr& record : records) {
    RecordFields fields(record);
    if (fields[0] == code) return fields[1];
  }
  return u"";
}

bool GetCodeFlag(const BStr& code, const std::vector<BStr>& records) {
  for (const BStr& record : records) {
    RecordFields fields(record);
    if (fields[0] == code) return vb::CBool(Variant(fields[2]));
  }
  return false;
}

std::vector<BStr> SplitList(const BStr& text) { return modStdFunc::Split(text, modStdFunc::ListSeparator()); }

std::int32_t CheckDuplicateEx(BStr& vehicleNumber, BStr& effectiveDate, BStr& newIc, BStr& oldIc,
                              BStr& businessRegistrationNumber) {
  const BStr input = JoinText({vehicleNumber, effectiveDate, newIc, oldIc, businessRegistrationNumber},
                              modStdFunc::ParamSeparator());
  BStr ignored;
  return CallClientProxy(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", input, ignored);
}

std::int32_t CheckOpenCoverDuplicate(BStr& engineNumber, BStr& chassisNumber, BStr& trailerChassisNumber,
                                     BStr& classCode) {
  const BStr input =
      JoinText({engineNumber, chassisNumber, trailerChassisNumber, classCode}, modStdFunc::ParamSeparator());
  BStr ignored;
  return CallClientProxy(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", input, ignored);
}

BStr CheckNamedDriverCount(ToolkitState& state, const std::vector<BStr>& namedDrivers,
                           const std::vector<BStr>& extCoverCodes, const std::vector<BStr>& extCoverPremiums) {
  // An empty parameter value stops the search below at once, so `cover` stays empty.
  const BStr driverCover = GetSysParameterValue(state, 1008);
  std::optional<std::size_t> cover;
  // An installation without the cover's code has no such cover: an empty row is not it.
  for (std::size_t i = 0; i < extCoverCodes.size() && !cover && !driverCover.empty(); ++i)
    if (extCoverCodes[i] == driverCover) cover = i;

  // The first two named drivers come with the cover.
  const long extraDrivers = static_cast<long>(namedDrivers.size()) - 2;
  // Without the cover, three or more named drivers give "M" and anything fewer gives "".
  if (!cover) return namedDrivers.size() > 2 ? u"M" : u"";

  if (*cover >= extCoverPremiums.size()) RaiseError(9, {}, u"CheckNamedDriverCount");
  const std::int32_t premium = vb::CLng(Variant(extCoverPremiums[*cover]));
  // Each 10 of premium pays for one extra driver, rounded half to even. A premium of 25 gives 2.5,
  // which rounds to 2 paid drivers. With 5 named drivers, 3 are extra, so the result is "M".
  const long paid = static_cast<long>(vb::RoundHalfEven(premium / 10.0));
  if (extraDrivers > paid) return u"M";
  if (extraDrivers < paid) return u"L";
  return u"";
}

}  // namespace pelmar::toolkit::modStdUI
