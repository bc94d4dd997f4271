// The message_catalogue deliverable: carries the class Message.
#include "client/message/message.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::client::MessageClass())
