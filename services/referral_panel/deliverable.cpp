// The referral_panel deliverable: carries the class clsReferredRisk.
#include "platform/registry/deliverable.h"
#include "services/referral_panel/referred_risk.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::clsReferredRisk::Class())
