#pragma once
// The stand-in's system parameters: code, description and value. Views:
//   ParameterValue()   "DazoRodazaded.Find.FindSystemParameter": the value
//   ParameterRecord()  "DazoRodazaded.Maintenance.ReadSystemParameterByCode": code, description, value
//   ParameterListRow() a row of the parameter list ("DazoRodazaded.Find.Browse" "2"): code, value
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
  std::u16string code, description, value;
};

const FieldView<SystemParameter>& ParameterValue();
const FieldView<SystemParameter>& ParameterRecord();
const FieldView<SystemParameter>& ParameterListRow();

// The stand-in's one parameter set, which the front end's list and the global dialogs' reads both
// answer from: 1001 "0060" (the third-party cover codes; a numeric text the parameter read
// rewrites), 1006 "T", 1060 "#;*;,", 1061 "CN;CO", 1063 ".;@;-", 1120 "90", 1123 "5"; described
// are 1001, 1120 and 1123.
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

  // One parameter through a view: 0 and its fields by U+FFFE; notFound and "" for a code the store
  // does not hold.
  HandlerResult Read(const std::u16string& code, const FieldView<SystemParameter>& view, std::int32_t notFound) const;
  // Every parameter through a view, records by U+FFFF.
  std::u16string List(const FieldView<SystemParameter>& view) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, SystemParameter> parameters_;
};

}  // namespace pelmar::peers
