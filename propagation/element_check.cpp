// Placeholder: the element-set check finds nothing yet.
#include "propagation/element_check.h"

namespace sgp4ecef {

std::vector<ElementFinding> check_element_set(std::string_view, std::string_view) {
    return {};
}

}  // namespace sgp4ecef
