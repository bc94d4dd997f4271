/*
 * Writes, removes and reads class registrations under the classes root of a registry store, and
 * creates instances of registered classes by loading their shared libraries. RegisterClasses and
 * UnregisterClasses work key by key through a Store. InprocServerOf and ClsidOfProgId read back
 * the library path and the class identifier. CreateFromStore chains InprocServerOf, the cached
 * dlopen in EntryOf and the library's DllGetClassObject. InstallClassResolver hands
 * CreateFromStore and a ProgID lookup over Current() to ClassRegistry. The map of loaded entry
 * points is process-wide state, guarded by a mutex.
 */
#include "platform/registry/classes.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/registry/deliverable.h"

namespace pelmar::registry {

// Passed as the requested interface by CreateFromStore, and compared against it by each
// deliverable's DllGetClassObject.
const Guid IID_IClassFactory = Guid::Of(u"{00000001-0000-0000-C000-000000000046}");

namespace {

constexpr auto HKCR = Root::ClassesRoot;

std::u16string ClsidKey(const Guid& clsid) { return u"CLSID\\" + clsid.ToString(); }

// Single maps to nullptr, so RegisterClasses writes no ThreadingModel value for it. The final
// return covers an enum value outside the listed cases.
const char16_t* ThreadingText(ThreadingModel m) {
  switch (m) {
    case ThreadingModel::Apartment: return u"Apartment";
    case ThreadingModel::Both: return u"Both";
    case ThreadingModel::Free: return u"Free";
    case ThreadingModel::Single: return nullptr;
  }
  return nullptr;
}

// Runs the steps in order and stops at the first failure.
class Steps {
 public:
  // Once status_ is not Ok, every later call is skipped, so a chain of writes needs only one check
  // at the end. Keys written before the failure stay in the store.
  explicit Steps(Store& store) : store_(store) {}
  Steps& Key(const std::u16string& path) {
    if (status_ == Status::Ok) status_ = store_.CreateKey(HKCR, path);
    return *this;
  }
  // Creates the key before setting the value, so callers never create keys separately.
  Steps& Text(const std::u16string& path, std::u16string_view name, std::u16string_view text) {
    Key(path);
    if (status_ == Status::Ok) status_ = store_.SetString(HKCR, path, name, text);
    return *this;
  }
  Status Result() const { return status_; }

 private:
  Store& store_;
  Status status_ = Status::Ok;
};

// A key that is already gone counts as success, so unregistering works on classes that were never
// registered or were partly removed.
Status DeleteIfThere(Store& store, const std::u16string& path) {
  Status s = store.DeleteKey(HKCR, path);
  return s == Status::NotFound ? Status::Ok : s;
}

}  // namespace

// The first class whose writes fail stops the loop and returns that status; classes before it stay
// registered. With progId "A.B" and versionedProgId "A.B.1": ProgID gets "A.B.1",
// VersionIndependentProgID gets "A.B", "A.B\CurVer" gets "A.B.1", and both "A.B" and "A.B.1" get
// the description and a CLSID value.
Status RegisterClasses(Store& store, const std::vector<ClassInfo>& classes, const std::string& libraryPath) {
  for (const auto& c : classes) {
    const std::u16string key = ClsidKey(c.clsid);
    const std::u16string clsidText = c.clsid.ToString();
    Steps steps(store);
    steps.Text(key, u"", c.description).Text(key + u"\\InprocServer32", u"", FromUtf8(libraryPath));
    if (const char16_t* model = ThreadingText(c.threading)) steps.Text(key + u"\\InprocServer32", u"ThreadingModel", model);
    const std::u16string& mainProgId = c.versionedProgId.empty() ? c.progId : c.versionedProgId;
    if (!mainProgId.empty()) steps.Text(key + u"\\ProgID", u"", mainProgId);
    if (!c.versionedProgId.empty() && !c.progId.empty()) {
      steps.Text(key + u"\\VersionIndependentProgID", u"", c.progId);
      steps.Text(c.progId + u"\\CurVer", u"", c.versionedProgId);
    }
    for (const auto* progId : {&c.progId, &c.versionedProgId}) {
      if (progId->empty()) continue;
      steps.Text(*progId, u"", c.description).Text(*progId + u"\\CLSID", u"", clsidText);
    }
    if (steps.Result() != Status::Ok) return steps.Result();
  }
  return Status::Ok;
}

// A ProgID key is deleted only when its CLSID value parses to this class, so an identifier now
// pointing at another class is kept. A ProgID whose CLSID value cannot be read is skipped. The
// class's own key is always deleted.
Status UnregisterClasses(Store& store, const std::vector<ClassInfo>& classes) {
  for (const auto& c : classes) {
    for (const auto* progId : {&c.progId, &c.versionedProgId}) {
      if (progId->empty()) continue;
      std::u16string named;
      if (store.GetString(HKCR, *progId + u"\\CLSID", u"", &named) != Status::Ok) continue;
      auto id = Guid::Parse(named);
      if (id && *id == c.clsid) {
        if (Status s = DeleteIfThere(store, *progId); s != Status::Ok) return s;
      }
    }
    if (Status s = DeleteIfThere(store, ClsidKey(c.clsid)); s != Status::Ok) return s;
  }
  return Status::Ok;
}

std::string InprocServerOf(Store& store, const Guid& clsid) {
  std::u16string path;
  if (store.GetString(HKCR, ClsidKey(clsid) + u"\\InprocServer32", u"", &path) != Status::Ok) return {};
  return ToUtf8(path);
}

// Identifiers that are empty or contain a backslash are rejected, so they cannot reach into a
// subkey path. "X\CLSID" is tried first; otherwise CurVer is followed once. For "A.B" with only
// CurVer = "A.B.1", "A.B.1\CLSID" is read. Text that does not parse gives whatever Guid::Parse
// returns.
std::optional<Guid> ClsidOfProgId(Store& store, std::u16string_view progId) {
  if (progId.empty() || progId.find(u'\\') != std::u16string_view::npos) return std::nullopt;
  std::u16string text;
  if (store.GetString(HKCR, std::u16string(progId) + u"\\CLSID", u"", &text) == Status::Ok) return Guid::Parse(text);
  std::u16string current;
  if (store.GetString(HKCR, std::u16string(progId) + u"\\CurVer", u"", &current) == Status::Ok &&
      current.find(u'\\') == std::u16string::npos &&
      store.GetString(HKCR, current + u"\\CLSID", u"", &text) == Status::Ok)
    return Guid::Parse(text);
  return std::nullopt;
}

namespace {

using GetClassObjectFn = std::int32_t (*)(const Guid*, const Guid*, void**);

// Loaded libraries by path; they stay loaded for the life of the process.
GetClassObjectFn EntryOf(const std::string& path) {
  // The lookup and the load happen under one lock. A failed load caches nothing, so a later call
  // tries again. Handles are never closed.
  static std::mutex mutex;
  static std::map<std::string, GetClassObjectFn> loaded;
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    ThrowHr(CO_E_DLLNOTFOUND, u"The class's library cannot be loaded: " + FromUtf8(why ? why : path));
  }
  auto fn = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (!fn) ThrowHr(CO_E_ERRORINDLL, u"The library has no DllGetClassObject: " + FromUtf8(path));
  loaded.emplace(path, fn);
  return fn;
}

// Returns nullptr when no library is registered for the class. The object from DllGetClassObject
// is read as a ClassInfo pointer, following the deliverable contract. A failed HRESULT is thrown
// as it is; success with a null object becomes CLASS_E_CLASSNOTAVAILABLE.
ObjectPtr CreateFromStore(const Guid& clsid) {
  std::string path = InprocServerOf(Current(), clsid);
  if (path.empty()) return nullptr;
  GetClassObjectFn entry = EntryOf(path);
  void* object = nullptr;
  HRESULT hr = entry(&clsid, &IID_IClassFactory, &object);
  if (Failed(hr) || !object) ThrowHr(Failed(hr) ? hr : CLASS_E_CLASSNOTAVAILABLE, u"Class not available");
  const auto* info = static_cast<const ClassInfo*>(object);
  if (!info->create) ThrowHr(CLASS_E_CLASSNOTAVAILABLE, u"Class not available");
  return info->create();
}

}  // namespace

// Both resolvers call Current() on every lookup instead of holding a store, so they follow
// whichever store is current at that moment.
void InstallClassResolver() {
  ClassRegistry::Instance().SetResolvers(CreateFromStore,
                                         [](std::u16string_view progId) { return ClsidOfProgId(Current(), progId); });
}

}  // namespace pelmar::registry
