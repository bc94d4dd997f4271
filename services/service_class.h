#pragma once
// The registration of a front-end service class: its identifiers and interfaces, apartment
// threading, each object made new by creation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/com.h"

namespace pelmar::services {

template <class T>
ClassInfo ServiceClassInfo(const Guid& clsid, std::u16string_view progId, std::u16string_view versionedProgId,
                           std::u16string_view description, std::vector<Guid> interfaces) {
  ClassInfo info;
  info.clsid = clsid;
  info.progId = BStr(progId);
  info.versionedProgId = BStr(versionedProgId);
  info.description = BStr(description);
  info.threading = ThreadingModel::Apartment;
  info.interfaces = std::move(interfaces);
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

// The members of a class numbered from 1 in their fixed order: member n has the dispatch id
// first + n - 1. Used as m(u"Name", n, invoker) inside a member table.
template <class T>
struct NumberedMembers {
  std::int32_t first;
  Member operator()(std::u16string name, int n, std::function<Variant(T&, Arguments&)> fn) const {
    return MemberTable::Method<T>(std::move(name), first + n - 1, std::move(fn));
  }
};

}  // namespace pelmar::services
