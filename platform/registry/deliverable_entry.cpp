// The entry points of a deliverable library; compiled into each one by pelmar_deliverable().
#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include "platform/registry/classes.h"
#include "platform/registry/deliverable.h"

namespace {

const std::vector<pelmar::ClassInfo>& Classes() {
  static const std::vector<pelmar::ClassInfo> classes = PelmarDeliverableClasses();
  return classes;
}

// The absolute path of this library: the file that holds this function.
std::string LibraryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LibraryPath), &info) || !info.dli_fname) return {};
  char* real = realpath(info.dli_fname, nullptr);
  std::string path = real ? real : info.dli_fname;
  free(real);
  return path;
}

std::int32_t Guarded(pelmar::registry::Status (*body)()) {
  try {
    return body() == pelmar::registry::Status::Ok ? pelmar::S_OK : pelmar::registry::SELFREG_E_CLASS;
  } catch (const pelmar::ComError& e) {
    return e.Error();
  } catch (...) {
    return pelmar::registry::SELFREG_E_CLASS;
  }
}

}  // namespace

extern "C" std::int32_t DllRegisterServer() {
  return Guarded([] { return pelmar::registry::RegisterClasses(pelmar::registry::Current(), Classes(), LibraryPath()); });
}

extern "C" std::int32_t DllUnregisterServer() {
  return Guarded([] { return pelmar::registry::UnregisterClasses(pelmar::registry::Current(), Classes()); });
}

extern "C" std::int32_t DllGetClassObject(const pelmar::Guid* clsid, const pelmar::Guid* iid, void** ppv) {
  if (!clsid || !iid || !ppv) return pelmar::E_POINTER;
  *ppv = nullptr;
  if (*iid != pelmar::registry::IID_IClassFactory && *iid != pelmar::IID_IUnknown) return pelmar::E_NOINTERFACE;
  for (const auto& info : Classes()) {
    if (info.clsid == *clsid) {
      // Classes of this library may create further classes through the registry.
      pelmar::registry::InstallClassResolver();
      *ppv = const_cast<pelmar::ClassInfo*>(&info);
      return pelmar::S_OK;
    }
  }
  return pelmar::CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" std::int32_t DllCanUnloadNow() { return pelmar::S_FALSE; }
