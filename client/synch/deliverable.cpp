// The synch_client deliverable: carries the class ClientSynch.
#include "client/synch/client_synch.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::client::ClientSynch::Class())
