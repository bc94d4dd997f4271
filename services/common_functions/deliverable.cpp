// The common_functions deliverable: carries the class ComFuncClass.
#include "platform/registry/deliverable.h"
#include "services/common_functions/com_func.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::ComFuncClass::Class())
