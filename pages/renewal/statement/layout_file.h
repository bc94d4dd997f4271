#pragma once
// The statement layout (layouts/statement.rpt), compiled in at configure time.
#include <string_view>

namespace pelmar::statement {

std::string_view StatementLayoutFile();

}  // namespace pelmar::statement
