// testprint_cn: the printer-alignment test print, with its own copies of the cover-note and
// maintenance report libraries.
#include "pages/maintenance/testprint/test_print_cn.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::maintenance::TestPrintCNClass::Class())
