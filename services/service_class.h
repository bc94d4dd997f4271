#pragma once
// The registration of a front-end service class: its identifiers and interfaces, apartment
// threading, each object made new by creation.
#include <memory>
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

}  // namespace pelmar::services
