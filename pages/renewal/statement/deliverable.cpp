// The statement_print deliverable: carries the class Statement.
#include "pages/renewal/statement/statement.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::statement::Statement::Class())
