/*
 * Lets the batch program open an input file through the element-source reader's opener, unchanged.
 */
#include "batch/input_file.h"

#include "element_sources/catalogue.h"

namespace sgp4ecef::batch {

bool open_input_file(const std::string& path, std::ifstream& in, std::string& error) {
    return element_sources::open_text_file(path, in, error);
}

}  // namespace sgp4ecef::batch
