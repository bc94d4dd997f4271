// covernote_maint: the cover-note maintenance and reprint class, with its own copies of the
// cover-note print library and of the maintenance reports.
#include "pages/maintenance/cn_maint_class.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::maintenance::CNMaintClass::Class())
