// The offline-password stand-in as a deliverable of its own, registered like the outside component.
#include "peers/offlinepassword/offline_password.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::peers::OfflinePassword::Class())
