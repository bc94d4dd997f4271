// The claim_status deliverable: carries the class ClmStatusClass.
#include "platform/registry/deliverable.h"
#include "services/claim_status/clm_status.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::ClmStatusClass::Class())
