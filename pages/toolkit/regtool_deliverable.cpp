// The regtool5 deliverable: the registry component "REGTool5.Registry" as a registered library.
#include "pages/toolkit/registry_component.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::toolkit::RegistryComponentClass())
