// The security_rights deliverable: carries the class Security.
#include "platform/registry/deliverable.h"
#include "services/security_rights/security.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::Security::Class())
