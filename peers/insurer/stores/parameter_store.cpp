/*
 * Keeps system parameters in a map ordered by code behind a mutex, and answers each read by
 * rendering a copied parameter through a FieldView that places chosen members at reply positions.
 * Fixture parameters carry a fixed stamp. Update and the record store's Write take a fresh stamp
 * from NextParameterStamp, which uses each store's lastStamp_ to keep that store's stamps rising.
 * The record store keeps one stamp plus an item string it never interprets. A writer must echo the
 * stamp it last read, or an empty one before any record exists.
 */
#include "peers/insurer/stores/parameter_store.h"

#include <algorithm>

#include "client/text/delimited.h"
#include "peers/insurer/stores/motor_cover.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

// Each view is a function-local static, so it is built once and every caller shares the same
// instance.
const FieldView<SystemParameter>& ParameterValue() {
  static const FieldView<SystemParameter> view{1, {{0, &SystemParameter::value}}};
  return view;
}

const FieldView<SystemParameter>& ParameterRecord() {
  // Width 4 with all four positions filled, so this reply has no empty padding fields.
  static const FieldView<SystemParameter> view{4,
                                               {{0, &SystemParameter::code},
                                                {1, &SystemParameter::description},
                                                {2, &SystemParameter::value},
                                                {3, &SystemParameter::stamp}}};
  return view;
}

const FieldView<SystemParameter>& ParameterListRow() {
  static const FieldView<SystemParameter> view{2, {{0, &SystemParameter::code}, {1, &SystemParameter::value}}};
  return view;
}

// The three cover parameters come first, then the table in order. A store built from this list
// keys by code, so a repeated code would keep the later entry.
std::vector<SystemParameter> FixtureSystemParameters() {
  // Code, description and value; every fixture parameter takes the fixture's stamp.
  struct Fixture {
    const char16_t *code, *description, *value;
  };
  static constexpr Fixture kFixtures[] = {{u"1060", u"", u"#;*;,"},
          {u"1063", u"", u".;@;-"},
          // The schedule print: extended covers shown with their sum insured (1091) or value (1092),
          // the all-riders cover (1007); the unregistered vehicle's placeholder number (1031).
          {u"1007", u"", u"AR"},
          {u"1031", u"", u"NEWREG"},
          // The make and model of the trade-plate classes.
          {u"1034", u"Trade-plate vehicle make", u"TP"},
          {u"1029", u"Trade-plate vehicle model", u"TP000"},
          {u"1091", u"", u"WS;PA"},
          {u"1092", u"", u"SRCC;LLP"},
          // The sender of the renewal-notice mails.
          {u"1111", u"Sender of the renewal-notice mails", u"renewals@agency.example"},
          // The password and login rules of the security-parameter page (1112 shown only).
          {u"1112", u"Maximum password length allowed", u"20"},
          {u"1113", u"Passwords that may not be repeated", u"3"},
          {u"1114", u"Failed log-in attempts before a user is blocked", u"5"},
          {u"1115", u"Minimum password length", u"6"},
          {u"1116", u"Maximum password length", u"12"},
          {u"1117", u"Minimum numeric characters in a password", u"1"},
          {u"1118", u"Minimum alphabetic characters in a password", u"1"},
          {u"1119", u"Days before a password expires", u"90"},
          {u"1120", u"Days of inactivity before a user is blocked", u"90"},
          {u"1122", u"Roles that maintain the security parameters", u"ADMIN"},
          {u"1123", u"Seconds to wait for ISM", u"5"},
          // The menu keys of the submission screens (the enquiry's submission screen of a user).
          {u"1142", u"", u"M1302"},
          {u"1143", u"", u"M1310"},
          // The terms-and-conditions documents of the fax cover page: the English one named, the
          // Malay one left to its default name.
          {u"1146", u"English terms and conditions document", u"MOTO_TnC_E_2026.pdf"},
          {u"1147", u"Malay terms and conditions document", u""},
          // The named-driver occupation the policy enquiry shows empty.
          {u"1009", u"Occupation not shown", u"D03"},
          // The cover notes of one cover-note book (the used-cover-notes listing).
          {u"1036", u"Cover notes per book", u"50"}};
  // The motor covers: the third-party cover, the comprehensive ones, those with named drivers.
  std::vector<SystemParameter> parameters = {
      {u"1001", u"Third-party cover codes", ThirdPartyCoverCodes(), kFixtureParameterStamp},
      {u"1006", u"Comprehensive cover codes", ComprehensiveCoverCodes(), kFixtureParameterStamp},
      {u"1061", u"Covers with named drivers", NamedDriverCoverCodes(), kFixtureParameterStamp}};
  // Every table entry gets the fixture stamp here, so the table itself holds no stamps.
  for (const Fixture& f : kFixtures) parameters.push_back({f.code, f.description, f.value, kFixtureParameterStamp});
  return parameters;
}

// The parameter is taken by value, so filling an empty stamp leaves the caller's vector untouched.
// A later entry with the same code replaces an earlier one.
SystemParameterStore::SystemParameterStore(const std::vector<SystemParameter>& parameters) {
  for (SystemParameter parameter : parameters) {
    if (parameter.stamp.empty()) parameter.stamp = kFixtureParameterStamp;
    parameters_[parameter.code] = parameter;
  }
}

SystemParameterStore::SystemParameterStore(const std::map<std::u16string, std::u16string>& values,
                                           const std::map<std::u16string, std::u16string>& descriptions) {
  // Only codes in values are visited, so a description with no value is dropped; a value with no
  // description gets "".
  for (const auto& [code, value] : values) {
    auto description = descriptions.find(code);
    parameters_[code] = {code, description == descriptions.end() ? std::u16string() : description->second, value,
                         kFixtureParameterStamp};
  }
}

std::optional<SystemParameter> SystemParameterStore::Find(const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto it = parameters_.find(code);
  if (it == parameters_.end()) return std::nullopt;
  return it->second;
}

std::vector<SystemParameter> SystemParameterStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<SystemParameter> out;
  for (const auto& [code, parameter] : parameters_) out.push_back(parameter);
  return out;
}

// Replaces the whole parameter and keeps the caller's stamp. Unlike Update, it never takes a clock
// stamp.
void SystemParameterStore::Put(SystemParameter parameter) {
  std::lock_guard lock(mutex_);
  if (parameter.stamp.empty()) parameter.stamp = kFixtureParameterStamp;
  parameters_[parameter.code] = std::move(parameter);
}

void SystemParameterStore::SetValue(const std::u16string& code, const std::u16string& value) {
  std::lock_guard lock(mutex_);
  // operator[] adds an empty parameter for an unknown code, so a new code gets an empty
  // description and the fixture stamp. An existing parameter keeps its description and stamp.
  SystemParameter& parameter = parameters_[code];
  parameter.code = code;
  parameter.value = value;
  if (parameter.stamp.empty()) parameter.stamp = kFixtureParameterStamp;
}

// Only changes codes already held. Each change takes a clock stamp, so readers can tell the value
// has moved on.
bool SystemParameterStore::Update(const std::u16string& code, const std::u16string& value) {
  std::lock_guard lock(mutex_);
  auto it = parameters_.find(code);
  if (it == parameters_.end()) return false;
  it->second.value = value;
  it->second.stamp = NextParameterStamp(lastStamp_);
  return true;
}

std::vector<SystemParameter> SystemParameterStore::Matching(const std::u16string& part) const {
  std::lock_guard lock(mutex_);
  std::vector<SystemParameter> out;
  for (const auto& [code, parameter] : parameters_)
    if (code.find(part) != std::u16string::npos) out.push_back(parameter);
  return out;
}

HandlerResult SystemParameterStore::Read(const std::u16string& code, const FieldView<SystemParameter>& view,
                                         std::int32_t notFound) const {
  // The lock is taken only inside Find. Rendering works on the returned copy, with no lock held.
  std::optional<SystemParameter> parameter = Find(code);
  if (!parameter) return {notFound, u""};
  return {0, view.Render(*parameter, client::FieldSeparator)};
}

std::u16string SystemParameterStore::List(const FieldView<SystemParameter>& view) const {
  std::vector<std::u16string> rows;
  // All() copies under the lock, then the rows are rendered unlocked. For example, 1001 "C" and
  // 1123 "9" through ParameterListRow give "1001 U+FFFE C U+FFFF 1123 U+FFFE 9".
  for (const SystemParameter& parameter : All()) rows.push_back(view.Render(parameter, client::FieldSeparator));
  return JoinText(rows, client::RecordSeparator);
}

std::u16string NextParameterStamp(double& lastStamp) {
  // The clock value counts days, so one second is 1/86400 of a day. The text keeps only whole
  // seconds, so stepping a full second keeps consecutive stamps distinct as text.
  constexpr double kOneSecond = 1.0 / 86400.0;
  double now = vb::Now();
  // The first stamp takes the clock as is. After that, if the last stamp was 10:00:00 and the
  // clock still reads 10:00:00, the stamp becomes 10:00:01.
  lastStamp = lastStamp == 0 ? now : std::max(now, lastStamp + kOneSecond);
  const Variant value = Variant::Date(lastStamp);
  // Matches the layout of kFixtureParameterStamp, so fixture and clock stamps read alike.
  return vb::Format(value, u"dd-MMM-yyyy") + u" " + vb::Format(value, u"hh:mm:ss AM/PM");
}

HandlerResult SystemParameterRecordStore::Read() const {
  std::lock_guard lock(mutex_);
  // With no record written there is nothing to echo, so the reply is 1 with no text.
  if (!stamp_) return {1, u""};
  return {0, *stamp_ + std::u16string(client::FieldSeparator) + items_};
}

std::u16string SystemParameterRecordStore::Record() const {
  std::lock_guard lock(mutex_);
  return stamp_ ? *stamp_ + std::u16string(client::FieldSeparator) + items_ : std::u16string();
}

HandlerResult SystemParameterRecordStore::Write(const std::u16string& record) {
  // The stamp ends at the first field separator. A first write must still send the separator after
  // its empty stamp.
  std::size_t field = record.find(client::FieldSeparator);
  if (field == std::u16string::npos) return {99, u"The record has no items"};
  const std::u16string stamp = record.substr(0, field);
  const std::u16string items = record.substr(field + 1);
  // Exactly 63 items, and nothing that separates fields or records among them.
  if (items.find_first_of(u"\uFFFE\uFFFF") != std::u16string::npos ||
      static_cast<std::size_t>(std::count(items.begin(), items.end(), u'\uFFFD')) + 1 != kSystemParameterRecordItems)
    return {99, u"The record does not hold 63 items"};
  // The shape is checked before locking, so a malformed record is refused without touching the
  // kept one.
  std::lock_guard lock(mutex_);
  // With a record kept, the stamp must equal the kept one; with none, it must be empty. Any
  // mismatch answers 1 and changes nothing.
  if (stamp_ ? stamp != *stamp_ : !stamp.empty()) return {1, u""};
  stamp_ = NextParameterStamp(lastStamp_);
  items_ = items;
  // The reply carries the new stamp, which the caller must send with its next write.
  return {0, *stamp_ + std::u16string(client::FieldSeparator) + items_};
}

}  // namespace pelmar::peers
