// The global_dialogs deliverable: carries the class clsGlbDlgs.
#include "platform/registry/deliverable.h"
#include "services/global_dialogs/glb_dlgs.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::clsGlbDlgs::Class())
