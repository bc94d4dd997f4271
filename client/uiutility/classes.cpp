// The registrations of the library's four classes.
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/syncronise.h"
#include "client/uiutility/validation.h"

namespace pelmar::uiutility {
namespace {

// Builds one class registration holding the identifiers, description, threading model and the
// single interface the class answers to. Its factory makes a new T, held by shared_ptr, on each
// call.
template <class T>
ClassInfo ClassOf(const Guid& clsid, std::u16string_view progId, std::u16string_view versionedProgId,
                  std::u16string description, ThreadingModel threading, const Guid& iid) {
  ClassInfo info;
  info.clsid = clsid;
  info.progId = std::u16string(progId);
  info.versionedProgId = std::u16string(versionedProgId);
  info.description = std::move(description);
  info.threading = threading;
  info.interfaces = {iid};
  // The factory captures nothing, so T must be default-constructible.
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

ClassInfo Formatting::Class() {
  return ClassOf<Formatting>(CLSID_Formatting, kFormattingProgId, kFormattingVersionedProgId, u"Formatting Class",
                             ThreadingModel::Both, IID_IFormatting);
}

ClassInfo Validation::Class() {
  return ClassOf<Validation>(CLSID_Validation, kValidationProgId, kValidationVersionedProgId, u"Validation Class",
                             ThreadingModel::Both, IID_IValidation);
}

// Find and Syncronise register with the apartment threading model, while Formatting and Validation
// use Both.
ClassInfo Find::Class() {
  return ClassOf<Find>(CLSID_Find, kFindProgId, kFindVersionedProgId, u"Find Class", ThreadingModel::Apartment,
                       IID_IFind);
}

ClassInfo Syncronise::Class() {
  return ClassOf<Syncronise>(CLSID_Syncronise, kSyncroniseProgId, kSyncroniseVersionedProgId, u"Syncronise Class",
                             ThreadingModel::Apartment, IID_ISyncronise);
}

}  // namespace pelmar::uiutility
