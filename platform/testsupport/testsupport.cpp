#include "platform/testsupport/testsupport.h"
