// Entry point of a fuzz target built without libFuzzer: runs the target once
// on every file named on the command line and on every file inside every
// directory named there (recursively, in name order), then reports how many
// inputs it ran. A broken invariant or a sanitizer report ends the process
// as it would end a fuzzing run.
//
//   fuzz_TARGET PATH...
//
// Exit status 0 when every path exists and at least one input ran, 1 if not.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool run_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)),
                                  std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so reads past it are seen.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    bool all_found = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                all_found = run_file(file) && all_found;
                ++inputs;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            all_found = run_file(path) && all_found;
            ++inputs;
        } else {
            std::fprintf(stderr, "no such file or directory: %s\n", argv[i]);
            all_found = false;
        }
    }
    std::printf("replayed %zu inputs\n", inputs);
    return all_found && inputs > 0 ? 0 : 1;
}
