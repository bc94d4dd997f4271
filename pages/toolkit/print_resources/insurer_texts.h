#pragma once
// The insurer's own texts and pictures on the printed documents of every page family (logos,
// declarations, notices, privacy clauses, identity lines, the receipt header): one resource table,
// shipped with the components, that the layouts name with "@Name" and the printer texts read by
// name. The texts shipped are neutral placeholders of the lengths the layouts need; a deployment
// replaces the table's file.
#include "platform/automation/ustring.h"
#include "platform/report/layout.h"

namespace pelmar::print_resources {

const report::ResourceTable& InsurerTexts();
// One text of the table; "" when it has none of that name.
BStr InsurerText(BStrView name);

}  // namespace pelmar::print_resources
