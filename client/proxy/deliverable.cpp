// The client_proxy deliverable: carries the class ClientProxy.
#include "client/proxy/client_proxy.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::client::ClientProxy::Class())
