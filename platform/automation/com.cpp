/*
 * Implements late-bound calls through member tables and the process-wide class registry. Calls by
 * name or by dispatch id find the member in the object's table, trying a method before a property
 * get, and pass the arguments to the member's invoker. The registry maps class identifiers to
 * registrations, and programmatic identifiers (ignoring case) to class identifiers. For classes it
 * does not hold, it falls back to the resolvers set by SetResolvers. Every registry member takes
 * the same recursive mutex.
 */
#include "platform/automation/com.h"

namespace pelmar {

const Guid IID_IUnknown = Guid::Of(u"{00000000-0000-0000-C000-000000000046}");
const Guid IID_IDispatch = Guid::Of(u"{00020400-0000-0000-C000-000000000046}");

MemberTable::MemberTable(std::initializer_list<Member> members) : members_(members) {}

void MemberTable::Add(Member member) { members_.push_back(std::move(member)); }

// Linear scan where the first match in insertion order wins. A later member with the same name and
// kind as an earlier one is never found.
const Member* MemberTable::Find(std::u16string_view name, MemberKind kind) const {
  for (const auto& m : members_)
    if (m.kind == kind && EqualsNoCase(m.name, name)) return &m;
  return nullptr;
}

const Member* MemberTable::Find(std::int32_t dispid, MemberKind kind) const {
  for (const auto& m : members_)
    if (m.kind == kind && m.dispid == dispid) return &m;
  return nullptr;
}

// Ignores the kind, so a name that has both a get and a put gives the dispid of whichever was
// added first.
std::int32_t MemberTable::DispIdOf(std::u16string_view name) const {
  for (const auto& m : members_)
    if (EqualsNoCase(m.name, name)) return m.dispid;
  ThrowHr(DISP_E_UNKNOWNNAME, u"Unknown name.");
}

bool AutomationObject::Supports(const Guid& iid) const { return iid == IID_IUnknown || iid == IID_IDispatch; }

static const MemberTable& TableOf(const ObjectPtr& object) {
  // A null object raises 91, and an object whose table is nullptr raises 438.
  if (!object) RaiseError(91);
  const MemberTable* table = object->Members();
  if (!table) RaiseError(438);
  return *table;
}

Variant Invoke(const ObjectPtr& object, std::u16string_view name, Arguments& args) {
  const MemberTable& table = TableOf(object);
  // A name registered both as a method and as a property get calls the method.
  const Member* m = table.Find(name, MemberKind::Method);
  if (!m) m = table.Find(name, MemberKind::PropertyGet);
  if (!m) RaiseError(438);
  return m->invoke(*object, args);
}

Variant Invoke(const ObjectPtr& object, std::u16string_view name, Arguments&& args) {
  // Moves the temporaries into a named object so the lvalue overload can write by-reference
  // arguments back. Those write-backs are lost when this call returns.
  Arguments local = std::move(args);
  return Invoke(object, name, local);
}

Variant InvokeById(const ObjectPtr& object, std::int32_t dispid, Arguments& args) {
  const MemberTable& table = TableOf(object);
  const Member* m = table.Find(dispid, MemberKind::Method);
  if (!m) m = table.Find(dispid, MemberKind::PropertyGet);
  if (!m) ThrowHr(DISP_E_MEMBERNOTFOUND, u"Member not found.");
  return m->invoke(*object, args);
}

Variant GetProperty(const ObjectPtr& object, std::u16string_view name, Arguments&& args) {
  const MemberTable& table = TableOf(object);
  const Member* m = table.Find(name, MemberKind::PropertyGet);
  if (!m) RaiseError(438);
  Arguments local = std::move(args);
  return m->invoke(*object, local);
}

void PutProperty(const ObjectPtr& object, std::u16string_view name, Variant value) {
  const MemberTable& table = TableOf(object);
  const Member* m = table.Find(name, MemberKind::PropertyPut);
  if (!m) RaiseError(438);
  // The new value is the only argument, which puts it last, where put invokers expect it.
  Arguments args{std::move(value)};
  m->invoke(*object, args);
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Register(ClassInfo info) {
  std::lock_guard lock(mutex_);
  // A later registration with the same programmatic identifier takes it over for its own class.
  if (!info.progId.empty()) progIds_[info.progId] = info.clsid;
  if (!info.versionedProgId.empty()) progIds_[info.versionedProgId] = info.clsid;
  classes_[info.clsid] = std::move(info);
}

void ClassRegistry::Unregister(const Guid& clsid) {
  std::lock_guard lock(mutex_);
  classes_.erase(clsid);
  for (auto it = progIds_.begin(); it != progIds_.end();) {
    if (it->second == clsid) it = progIds_.erase(it);
    else ++it;
  }
}

const ClassInfo* ClassRegistry::Find(const Guid& clsid) const {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(clsid);
  // The pointer stays valid while that class stays registered, because std::map does not move
  // other nodes on insert or erase.
  return it == classes_.end() ? nullptr : &it->second;
}

std::optional<Guid> ClassRegistry::ClsidOf(std::u16string_view progId) const {
  std::lock_guard lock(mutex_);
  auto it = progIds_.find(progId);
  if (it != progIds_.end()) return it->second;
  // The resolver runs while the lock is held. The recursive mutex lets it call back into the
  // registry on this thread.
  if (resolveProgId_) return resolveProgId_(progId);
  return std::nullopt;
}

std::vector<ClassInfo> ClassRegistry::All() const {
  std::lock_guard lock(mutex_);
  std::vector<ClassInfo> out;
  for (const auto& [id, info] : classes_) out.push_back(info);
  return out;
}

void ClassRegistry::SetResolvers(ClassResolver byClsid, ProgIdResolver byProgId) {
  std::lock_guard lock(mutex_);
  resolveClsid_ = std::move(byClsid);
  resolveProgId_ = std::move(byProgId);
}

ObjectPtr ClassRegistry::Create(const Guid& clsid) const {
  std::function<ObjectPtr()> create;
  ClassResolver resolver;
  {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(clsid);
    // The factory and resolver are copied under the lock and called after it is released. Object
    // construction therefore runs without holding the registry lock.
    if (it != classes_.end()) create = it->second.create;
    resolver = resolveClsid_;
  }
  if (create) return create();
  if (resolver) {
    if (auto object = resolver(clsid)) return object;
  }
  ThrowHr(REGDB_E_CLASSNOTREG, u"Class not registered");
}

ObjectPtr ClassRegistry::Create(std::u16string_view progIdOrClsid) const {
  std::optional<Guid> clsid;
  // Text that starts with a brace is parsed as a class identifier. Anything else, including empty
  // text, goes through ClsidOf.
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == u'{') clsid = Guid::Parse(progIdOrClsid);
  else clsid = ClsidOf(progIdOrClsid);
  if (!clsid) ThrowHr(CO_E_CLASSSTRING, u"Invalid class string");
  return Create(*clsid);
}

ObjectPtr CreateObject(const Guid& clsid) { return ClassRegistry::Instance().Create(clsid); }
ObjectPtr CreateObject(std::u16string_view progIdOrClsid) { return ClassRegistry::Instance().Create(progIdOrClsid); }

}  // namespace pelmar
