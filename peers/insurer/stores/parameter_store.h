#pragma once
// The stand-in's system parameters: code, description, value and the stamp of the last change.
// Views:
//   ParameterValue()   "DazoRodazaded.Find.FindSystemParameter": the value
//   ParameterRecord()  "DazoRodazaded.Maintenance.ReadSystemParameterByCode" and the rows of
//                      "…BrowseSystemParameter": code, description, value, stamp
//   ParameterListRow() a row of the parameter list ("DazoRodazaded.Find.Browse" "2"): code, value
// and the one system-parameter record of the record page (SystemParameterRecordStore).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {

struct SystemParameter {
  std::u16string code, description, value, stamp;
};

// The stamp every fixture parameter starts with; a change gives a later one from the clock.
inline constexpr char16_t kFixtureParameterStamp[] = u"01-Jan-2024 09:00:00 AM";

const FieldView<SystemParameter>& ParameterValue();
const FieldView<SystemParameter>& ParameterRecord();
const FieldView<SystemParameter>& ParameterListRow();

// The stand-in's one parameter set, which the front end's list and the global dialogs' reads both
// answer from: the covers of motor_cover.h (1001 "TP" the third-party cover, 1006 "CO;TF" the
// comprehensive covers, 1061 "TF" the covers with named drivers; all three described), 1060
// "#;*;,", 1063 ".;@;-", 1120 "90", 1123 "5"; described are also 1120 and 1123.
std::vector<SystemParameter> FixtureSystemParameters();

// Thread-safe; parameters are handed out as copies, in code order.
class SystemParameterStore {
 public:
  SystemParameterStore() = default;
  explicit SystemParameterStore(const std::vector<SystemParameter>& parameters);
  // From values and descriptions by code (a description without a value is not a parameter).
  SystemParameterStore(const std::map<std::u16string, std::u16string>& values,
                       const std::map<std::u16string, std::u16string>& descriptions);

  std::optional<SystemParameter> Find(const std::u16string& code) const;
  std::vector<SystemParameter> All() const;
  void Put(SystemParameter parameter);
  // Sets the value of a parameter, adding it when there is none.
  void SetValue(const std::u16string& code, const std::u16string& value);
  // The value of a parameter the store holds, with a new stamp: false for a code it does not hold.
  bool Update(const std::u16string& code, const std::u16string& value);
  // The parameters whose code holds the text (every parameter for ""), in code order.
  std::vector<SystemParameter> Matching(const std::u16string& part) const;

  // One parameter through a view: 0 and its fields by U+FFFE; notFound and "" for a code the store
  // does not hold.
  HandlerResult Read(const std::u16string& code, const FieldView<SystemParameter>& view, std::int32_t notFound) const;
  // Every parameter through a view, records by U+FFFF.
  std::u16string List(const FieldView<SystemParameter>& view) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, SystemParameter> parameters_;
  double lastStamp_ = 0;
};

// The record of the system-parameter page: stamp U+FFFE 63 items joined by U+FFFD. Which item
// is which parameter is the server's own business; the stand-in keeps the items as written.
//   Read()       0 and the record; 1 when none was written
//   Write(text)  0 and the record with a new stamp; 1 for a stale stamp (an empty one while a
//                record is kept, or one other than the kept one); 99 for a record of other than
//                63 items (nothing kept)
inline constexpr std::size_t kSystemParameterRecordItems = 63;
class SystemParameterRecordStore {
 public:
  HandlerResult Read() const;
  HandlerResult Write(const std::u16string& record);
  // The record kept now ("" for none).
  std::u16string Record() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::u16string> stamp_;
  std::u16string items_;
  double lastStamp_ = 0;
};

// A stamp from the clock, one second after the last one given when the clock has not moved on.
std::u16string NextParameterStamp(double& lastStamp);

}  // namespace pelmar::peers
