#pragma once
// The one text form in which the local database stores dates: "YYYY-MM-DD HH:MM:SS". It sorts and
// compares as text in date order; reads turn it back into an automation date.
#include <optional>
#include <string>
#include <string_view>

namespace pelmar::db {

std::string CanonicalDateText(double oleDate);
// The date of a canonical text ("YYYY-MM-DD" alone is midnight); nothing for any other form.
std::optional<double> ParseCanonicalDate(std::string_view text);

}  // namespace pelmar::db
