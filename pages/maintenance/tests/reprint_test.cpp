#include "pages/maintenance/tests/cn_maint_testkit.h"
