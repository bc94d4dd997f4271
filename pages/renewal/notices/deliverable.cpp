// The renewal_notices deliverable: carries the class clsRenNotice.
#include "pages/renewal/notices/cls_ren_notice.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::renewal::clsRenNotice::Class())
