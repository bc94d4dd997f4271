#pragma once
// The registry component "REGTool5.Registry": the automation object through which page components
// and front-end service objects read and write registry values as text. Our stand-in works on the
// current registry store (pelmar::registry::Current()).
//
// - SetKeyValue (root, key path, value name, text): stores the text as a text value, creating the
//   key when missing. A failure raises &H80041772 "RegSetValueEx failed!" (&H80041773
//   "RegCreateKeyEx failed!" when the key cannot be made).
// - GetKeyValue (root, key path, value name, value out): the value as text: text values as they
//   are, 32-bit numbers as signed decimal text, 64-bit numbers as decimal text, binary data as
//   upper-case hexadecimal pairs, multi-texts with their items joined by ";". A missing key or value
//   (or a bad root) raises &H80041771 "RegQueryValueEx failed!".
//
// Callers create one object for one procedure call (CreateRegistryComponent) and release it.
#include <memory>
#include <string>

#include "platform/automation/com.h"

namespace pelmar::toolkit {

inline const Guid CLSID_RegistryComponent = Guid::Of(u"{1BCD446C-7095-11D0-9C4E-00AA00BDD685}");
inline const Guid IID_IRegistryComponent = Guid::Of(u"{1BCD446B-7095-11D0-9C4E-00AA00BDD685}");
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = static_cast<std::int32_t>(0x80000002u);

constexpr HRESULT kRegQueryFailed = Hr(0x80041771);
constexpr HRESULT kRegSetFailed = Hr(0x80041772);
constexpr HRESULT kRegCreateFailed = Hr(0x80041773);

class IRegistryComponent {
 public:
  virtual ~IRegistryComponent() = default;
  virtual void SetKeyValue(std::int32_t root, const BStr& keyPath, const BStr& valueName, const BStr& value) = 0;
  virtual void GetKeyValue(std::int32_t root, const BStr& keyPath, const BStr& valueName, BStr& value) = 0;
};

// The class registration (ProgID "REGTool5.Registry", threading model Apartment). Late-bound
// members: SetKeyValue (dispatch id 1), GetKeyValue (2; its fourth argument is written back).
ClassInfo RegistryComponentClass();

// Creates the component by its class identifier (REGDB_E_CLASSNOTREG when it is not registered).
std::shared_ptr<IRegistryComponent> CreateRegistryComponent();

}  // namespace pelmar::toolkit
