// The ecn_proxy deliverable: carries the class ClientProxyECN.
#include "client/ecn/client_proxy_ecn.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::client::ClientProxyECN::Class())
