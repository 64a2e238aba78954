#include "batch/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sgp4ecef::batch {

bool open_input_file(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code status_error;
    if (std::filesystem::is_directory(path, status_error)) {
        error = path + ": cannot open: " + std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        const int reason = errno != 0 ? errno : EIO;
        error = path + ": cannot open: " + std::strerror(reason);
        return false;
    }
    return true;
}

}  // namespace sgp4ecef::batch
