#pragma once
// The module state of the toolkit's page services (modStdUI): one object per page component,
// created empty when the component loads and kept until it unloads. Nothing here is a process
// global: each component holds its own copy and passes it to the procedures that use it.
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/ustring.h"

namespace pelmar::toolkit {

struct ToolkitState {
  // "Use Local Table" as read from the registry; empty until first read. Readers convert it to a
  // number; pages also compare it with "1" as text.
  BStr UseLocalTable;
  // The whole system-parameter list (records by U+FFFF, fields by U+FFFE: code, value); empty
  // until first needed.
  BStr SystemParameterList;
  // The values of system parameters 1065 (class use proposed for a private person) and 1066 (for
  // a company) once read.
  BStr SysParam1065;
  BStr SysParam1066;
  // One line per class whose class-use list was fetched: the class code, "|~|" and the answer;
  // empty lines may follow. It does not exist (no line) until the cover-note frame page prepares it.
  std::vector<BStr> ClassUseCache;
  // The class-use records of the class loaded last (code U+FFFE description).
  std::vector<BStr> ClassUseList;
  // The component's one Formatting, one Validation and one Find object, created by the first
  // procedure that needs them and released with the component.
  ObjectPtr Formatting;
  ObjectPtr Validation;
  ObjectPtr Find;
};

}  // namespace pelmar::toolkit
