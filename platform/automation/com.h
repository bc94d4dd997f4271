#pragma once
// Automation objects, member tables for late-bound calls, and creation of classes by
// class identifier or programmatic identifier.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/guid.h"
#include "platform/automation/variant.h"

namespace pelmar {

class AutomationObject;

enum class MemberKind { Method, PropertyGet, PropertyPut };

// One entry of a class's dispatch table. The invoker gets the arguments in the caller's order
// (by-reference arguments are written back into them); for a property put the new value is last.
struct Member {
  std::u16string name;
  std::int32_t dispid = 0;
  MemberKind kind = MemberKind::Method;
  std::function<Variant(AutomationObject& self, Arguments& args)> invoke;
};

// A script-facing class's members: found by name (ignoring case) or by dispatch id.
class MemberTable {
 public:
  MemberTable() = default;
  MemberTable(std::initializer_list<Member> members);
  void Add(Member member);
  const Member* Find(std::u16string_view name, MemberKind kind) const;
  const Member* Find(std::int32_t dispid, MemberKind kind) const;
  // The dispatch id of a name, as GetIDsOfNames gives it; DISP_E_UNKNOWNNAME when absent.
  std::int32_t DispIdOf(std::u16string_view name) const;
  const std::vector<Member>& Members() const { return members_; }

  // Builds a member that calls a method of T.
  template <class T>
  static Member Method(std::u16string name, std::int32_t dispid, std::function<Variant(T&, Arguments&)> fn) {
    return Member{std::move(name), dispid, MemberKind::Method,
                  [fn = std::move(fn)](AutomationObject& self, Arguments& a) { return fn(static_cast<T&>(self), a); }};
  }
  template <class T>
  static Member Get(std::u16string name, std::int32_t dispid, std::function<Variant(T&, Arguments&)> fn) {
    Member m = Method<T>(std::move(name), dispid, std::move(fn));
    m.kind = MemberKind::PropertyGet;
    return m;
  }
  template <class T>
  static Member Put(std::u16string name, std::int32_t dispid, std::function<Variant(T&, Arguments&)> fn) {
    Member m = Method<T>(std::move(name), dispid, std::move(fn));
    m.kind = MemberKind::PropertyPut;
    return m;
  }

 private:
  std::vector<Member> members_;
};

// Base of every automation class. Typed callers use the C++ interface (dynamic_pointer_cast);
// script callers go through the member table.
class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
 public:
  virtual ~AutomationObject() = default;
  // The interfaces the object answers for (QueryInterface). IUnknown and IDispatch always.
  virtual bool Supports(const Guid& iid) const;
  // The dispatch table; nullptr for a class without late binding.
  virtual const MemberTable* Members() const { return nullptr; }
};

extern const Guid IID_IUnknown;
extern const Guid IID_IDispatch;

// Late-bound calls. Raise DISP_E_UNKNOWNNAME / DISP_E_MEMBERNOTFOUND for a missing member and
// 91 for a call on no object.
Variant Invoke(const ObjectPtr& object, std::u16string_view name, Arguments& args);
Variant Invoke(const ObjectPtr& object, std::u16string_view name, Arguments&& args = {});
Variant InvokeById(const ObjectPtr& object, std::int32_t dispid, Arguments& args);
Variant GetProperty(const ObjectPtr& object, std::u16string_view name, Arguments&& args = {});
void PutProperty(const ObjectPtr& object, std::u16string_view name, Variant value);

enum class ThreadingModel { Apartment, Both, Free, Single };

// What a class registration carries.
struct ClassInfo {
  Guid clsid;
  std::u16string progId;                // "Module.Class"; may be empty
  std::u16string versionedProgId;       // "Module.Class.1"; may be empty
  std::u16string description;
  ThreadingModel threading = ThreadingModel::Apartment;
  std::vector<Guid> interfaces;         // interface identifiers the class answers for
  std::function<ObjectPtr()> create;
};

// Looks a class up elsewhere (the registry store with shared-library deliverables) when it is not
// registered in-process. Returns nullptr when it does not know the class.
using ClassResolver = std::function<ObjectPtr(const Guid& clsid)>;
using ProgIdResolver = std::function<std::optional<Guid>(std::u16string_view progId)>;

class ClassRegistry {
 public:
  static ClassRegistry& Instance();

  // In-process registration (tests and libraries already loaded).
  void Register(ClassInfo info);
  void Unregister(const Guid& clsid);
  const ClassInfo* Find(const Guid& clsid) const;
  std::optional<Guid> ClsidOf(std::u16string_view progId) const;
  std::vector<ClassInfo> All() const;

  // The outside resolvers (the registry store); set once at start-up.
  void SetResolvers(ClassResolver byClsid, ProgIdResolver byProgId);

  // CoCreateInstance: REGDB_E_CLASSNOTREG when nobody knows the class.
  ObjectPtr Create(const Guid& clsid) const;
  // CreateObject("Prog.Id") or a brace-form class identifier text; CO_E_CLASSSTRING for an unknown name.
  ObjectPtr Create(std::u16string_view progIdOrClsid) const;

 private:
  mutable std::recursive_mutex mutex_;
  std::map<Guid, ClassInfo> classes_;
  std::map<std::u16string, Guid, LessNoCase> progIds_;
  ClassResolver resolveClsid_;
  ProgIdResolver resolveProgId_;
};

// Shorthands for ClassRegistry::Instance().Create(...).
ObjectPtr CreateObject(const Guid& clsid);
ObjectPtr CreateObject(std::u16string_view progIdOrClsid);

// Creates a class and asks it for a C++ interface; nullptr (no throw) when it does not have it.
template <class I>
std::shared_ptr<I> CreateAs(const Guid& clsid) {
  return std::dynamic_pointer_cast<I>(CreateObject(clsid));
}

}  // namespace pelmar
