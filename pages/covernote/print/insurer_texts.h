#pragma once
// The insurer's own texts and pictures on the printed cover notes (logos, declarations, notices,
// privacy clauses, identity lines, the receipt header): one resource table, shipped with the
// component, that the layouts name with "@Name". The texts shipped are neutral placeholders of the
// lengths the layouts need; a deployment replaces the table's file.
#include "platform/automation/ustring.h"
#include "platform/report/layout.h"

namespace pelmar::covernote {

const report::ResourceTable& InsurerTexts();
// One text of the table; "" when it has none of that name.
BStr InsurerText(BStrView name);

}  // namespace pelmar::covernote
