#pragma once
// Which sets a run evaluates: --select LIST.

#include <string>
#include <string_view>
#include <vector>

namespace sgp4ecef::batch {

// True when the list is empty or one of its items matches: an item of digits
// matches the set whose catalogue number has the same value (25544 and
// 025544 alike), and so does an Alpha-5 number (A0000 = 100000); any other item is a shell glob (*, ?, [...]) matched
// against the name and against the catalogue number, case ignored.
bool is_selected(const std::vector<std::string>& items, std::string_view catalog_number,
                 std::string_view name);

}  // namespace sgp4ecef::batch
