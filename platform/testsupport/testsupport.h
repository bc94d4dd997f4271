#pragma once
// Helpers shared by the project's tests.
#include <string>

#include "platform/automation/ustring.h"
