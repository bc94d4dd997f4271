#include "covernote/tests/tabs_testkit.h"
