// The sqldmo deliverable: the SQL Server administration object as a registered library.
#include "platform/db/sql_server.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::db::SQLServer::Class())
