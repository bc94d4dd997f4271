// The login_client deliverable: carries the class UserLogin.
#include "client/login/user_login.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::client::UserLogin::Class())
