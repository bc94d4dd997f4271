/*
 * Registers the registry component, which is both an automation object callable by member name and
 * a native IRegistryComponent. Its two methods write a value as a string, or read any value and
 * turn it into text. Every failure raises with the component's ProgID as its source.
 * CreateRegistryComponent makes an instance by class id and checks that it has the interface.
 */
#include "pages/toolkit/registry_component.h"

#include <cstdio>

#include "platform/automation/error.h"
#include "platform/registry/store.h"

namespace pelmar::toolkit {
namespace {

using registry::Status;

// Used as the source of every error this component raises; it equals the ProgID registered below.
constexpr const char16_t* kSource = u"REGTool5.Registry";

class RegistryComponent : public AutomationObject, public IRegistryComponent {
 public:
  // Answers for its own interface and leaves every other id to the base object.
  bool Supports(const Guid& iid) const override {
    return iid == IID_IRegistryComponent || AutomationObject::Supports(iid);
  }

  // The table is built once and shared by all instances. Through GetKeyValue by name, the value is
  // returned in the fourth argument only when the caller passes one; otherwise it is dropped.
  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Method<RegistryComponent>(u"SetKeyValue", 1,
                                               [](RegistryComponent& self, Arguments& a) {
                                                 self.SetKeyValue(a.at(0).ToLong(), a.at(1).ToBStr(), a.at(2).ToBStr(),
                                                                  a.at(3).ToBStr());
                                                 return Variant();
                                               }),
        MemberTable::Method<RegistryComponent>(u"GetKeyValue", 2,
                                               [](RegistryComponent& self, Arguments& a) {
                                                 BStr value;
                                                 self.GetKeyValue(a.at(0).ToLong(), a.at(1).ToBStr(), a.at(2).ToBStr(),
                                                                  value);
                                                 if (a.size() > 3) a[3] = Variant(value);
                                                 return Variant();
                                               }),
    };
    return &table;
  }

  // An unknown root or a failed create raises the create error before anything is written; the
  // value is always stored as a string.
  void SetKeyValue(std::int32_t root, const BStr& keyPath, const BStr& valueName, const BStr& value) override {
    auto r = registry::RootOfHandle(root);
    auto& store = registry::Current();
    if (!r || store.CreateKey(*r, keyPath) != Status::Ok) ThrowHr(kRegCreateFailed, u"RegCreateKeyEx failed!", kSource);
    if (store.SetString(*r, keyPath, valueName, value) != Status::Ok)
      ThrowHr(kRegSetFailed, u"RegSetValueEx failed!", kSource);
  }

  // Any failure, including an unknown root or a missing key or value, raises the query error and
  // leaves value unchanged.
  void GetKeyValue(std::int32_t root, const BStr& keyPath, const BStr& valueName, BStr& value) override {
    auto r = registry::RootOfHandle(root);
    registry::Value v;
    if (!r || registry::Current().GetValue(*r, keyPath, valueName, &v) != Status::Ok)
      ThrowHr(kRegQueryFailed, u"RegQueryValueEx failed!", kSource);
    value = AsText(v);
  }

 private:
  // String types are returned as text, a 4-byte DWord and an 8-byte QWord as signed decimal, and a
  // multi-string as its items joined with ";". Anything else, including a number of the wrong
  // size, becomes uppercase hex of its bytes; for example 0x0A 0xFF gives "0AFF".
  static BStr AsText(const registry::Value& v) {
    using registry::ValueType;
    switch (v.type) {
      case ValueType::String:
      case ValueType::ExpandString:
        return registry::TextOfBytes(v.data);
      case ValueType::DWord:
        if (v.data.size() == 4)
          return ToText(static_cast<std::int32_t>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                                                  (static_cast<std::uint32_t>(v.data[3]) << 24)));
        break;
      case ValueType::QWord:
        if (v.data.size() == 8) {
          std::uint64_t n = 0;
          // Starting at the highest byte makes the value little-endian.
          for (int i = 7; i >= 0; --i) n = (n << 8) | v.data[i];
          return ToText(static_cast<long long>(n));
        }
        break;
      case ValueType::MultiString: {
        // Items end at each zero; the list ends at an empty item.
        BStr all;
        // Each pair of bytes is one little-endian UTF-16 unit; a final odd byte is ignored.
        for (size_t i = 0; i + 1 < v.data.size(); i += 2) all.push_back(static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8)));
        std::vector<BStr> items;
        for (auto& item : SplitText(all, std::u16string_view(u"\0", 1))) {
          if (item.empty()) break;
          items.push_back(std::move(item));
        }
        return JoinText(items, u";");
      }
      default:
        break;
    }
    BStr hex;
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    for (auto b : v.data) {
      hex.push_back(kDigits[b >> 4]);
      hex.push_back(kDigits[b & 15]);
    }
    return hex;
  }
};

}  // namespace

// Every create call makes a new instance in an apartment-threaded class.
ClassInfo RegistryComponentClass() {
  ClassInfo c;
  c.clsid = CLSID_RegistryComponent;
  c.progId = u"REGTool5.Registry";
  c.description = u"Registry Class";
  c.threading = ThreadingModel::Apartment;
  c.interfaces = {IID_IRegistryComponent};
  c.create = [] { return std::make_shared<RegistryComponent>(); };
  return c;
}

// An object without IRegistryComponent raises E_NOINTERFACE rather than returning null.
std::shared_ptr<IRegistryComponent> CreateRegistryComponent() {
  auto object = CreateObject(CLSID_RegistryComponent);
  auto component = std::dynamic_pointer_cast<IRegistryComponent>(object);
  if (!component) ThrowHr(E_NOINTERFACE, u"No such interface supported");
  return component;
}

}  // namespace pelmar::toolkit
