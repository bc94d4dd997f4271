#pragma once
// Class registration in the registry store, and creation of registered classes from their
// shared libraries.
//
// A class registered by its library (see deliverable.h) appears under HKEY_CLASSES_ROOT:
//
//   CLSID\{clsid}                       @ = description
//   CLSID\{clsid}\InprocServer32        @ = absolute path of the library, "ThreadingModel" =
//                                       "Apartment" | "Both" | "Free" (absent for single-threaded)
//   CLSID\{clsid}\ProgID                @ = versioned programmatic identifier (or the plain one)
//   CLSID\{clsid}\VersionIndependentProgID  @ = plain programmatic identifier (with a versioned one)
//   <ProgID>\CLSID                      @ = {clsid}      (<ProgID>\CurVer @ = versioned identifier)
//   <ProgID.1>\CLSID                    @ = {clsid}
//
// InstallClassResolver() connects the automation class registry to these keys: a class that is
// not registered in-process is looked up here, its library is loaded with dlopen (once; it stays
// loaded) and asked for the class through DllGetClassObject. Failures come back as COM gives them:
// REGDB_E_CLASSNOTREG for an unknown class identifier, CO_E_CLASSSTRING for an unknown
// programmatic identifier, CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL
// when it has no DllGetClassObject, CLASS_E_CLASSNOTAVAILABLE when it does not serve the class.
#include <string>
#include <vector>

#include "platform/automation/com.h"
#include "platform/registry/store.h"

namespace pelmar::registry {

constexpr HRESULT CO_E_ERRORINDLL = Hr(0x800401F9);
constexpr HRESULT SELFREG_E_CLASS = Hr(0x80040201);

// Writes the registration of each class, pointing at the library file. Ok, or the first failure.
Status RegisterClasses(Store& store, const std::vector<ClassInfo>& classes, const std::string& libraryPath);
// Removes what RegisterClasses wrote; programmatic identifier keys are removed only while they
// still name the class. Ok also when nothing was registered.
Status UnregisterClasses(Store& store, const std::vector<ClassInfo>& classes);

// The library registered for a class, or "" when the class is not registered.
std::string InprocServerOf(Store& store, const Guid& clsid);
// The class identifier registered for a programmatic identifier (following CurVer once).
std::optional<Guid> ClsidOfProgId(Store& store, std::u16string_view progId);

// Makes ClassRegistry look classes up in the current registry store (Current()). Programs call it
// once at start-up; calling it again does no harm.
void InstallClassResolver();

}  // namespace pelmar::registry
