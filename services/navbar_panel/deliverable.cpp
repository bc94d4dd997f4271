// The navbar_panel deliverable: carries the class clsFirstPage.
#include "platform/registry/deliverable.h"
#include "services/navbar_panel/first_page.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::clsFirstPage::Class())
