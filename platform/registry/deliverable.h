#pragma once
// Deliverables: shared libraries that carry automation classes and register them in the registry
// store, as COM in-process servers did.
//
// Build one with the CMake function (cmake/Pelmar.cmake):
//
//   pelmar_deliverable(NAME client_proxy SOURCES classes.cpp ... LIBS pelmar_client_proxy)
//
// and name its classes once, in one of its sources:
//
//   #include "platform/registry/deliverable.h"
//   PELMAR_DELIVERABLE_CLASSES(pelmar::client::ClientProxyClass(), pelmar::client::OtherClass())
//
// where each argument is a pelmar::ClassInfo (class identifier, programmatic identifiers,
// description, threading model, factory). The library <build>/lib/<NAME>.so then exports the
// entry points below (C linkage, default visibility; every other symbol of the library is its own):
//
//   int32_t DllRegisterServer(void);
//       Writes every class into the process's current registry store (see classes.h), with the
//       library's absolute path. S_OK, or SELFREG_E_CLASS (0x80040201) when a write failed.
//   int32_t DllUnregisterServer(void);
//       Removes the registration of every class. S_OK, or SELFREG_E_CLASS.
//   int32_t DllGetClassObject(const pelmar::Guid* clsid, const pelmar::Guid* iid, void** ppv);
//       The class object of one class: iid must be IID_IClassFactory
//       {00000001-0000-0000-C000-000000000046} or IID_IUnknown; *ppv receives a
//       `const pelmar::ClassInfo*` owned by the library (valid while it is loaded; libraries are
//       never unloaded), whose `create` makes instances. E_POINTER for a null argument,
//       E_NOINTERFACE for another iid, CLASS_E_CLASSNOTAVAILABLE (with *ppv = nullptr) for a class
//       the library does not carry.
//   int32_t DllCanUnloadNow(void);
//       Always S_FALSE: a loaded library stays loaded.
//
// HRESULTs are 32-bit signed; a pelmar::Guid is its 16 bytes in text order. Every platform
// library is a shared library, so the host and the deliverables it loads share one runtime: one
// class registry, one current registry store, one clock.
#include <cstdint>
#include <vector>

#include "platform/automation/com.h"

// The classes of the library being built; defined by PELMAR_DELIVERABLE_CLASSES.
[[gnu::visibility("hidden")]] std::vector<pelmar::ClassInfo> PelmarDeliverableClasses();

#define PELMAR_DELIVERABLE_CLASSES(...) \
  std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return {__VA_ARGS__}; }

namespace pelmar::registry {
extern const Guid IID_IClassFactory;
}

extern "C" {
[[gnu::visibility("default")]] std::int32_t DllRegisterServer();
[[gnu::visibility("default")]] std::int32_t DllUnregisterServer();
[[gnu::visibility("default")]] std::int32_t DllGetClassObject(const pelmar::Guid* clsid, const pelmar::Guid* iid,
                                                              void** ppv);
[[gnu::visibility("default")]] std::int32_t DllCanUnloadNow();
}
