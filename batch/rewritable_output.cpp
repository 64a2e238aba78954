/*
 * Records and rewrites a stream position through 64-bit tell and seek calls chosen per platform.
 * rewritable_position flushes before it tells, so the position counts only bytes already handed to
 * the file. rewrite_at flushes, seeks, overwrites and flushes again, then returns to the end so
 * that later writes continue after the last row.
 */
#include "batch/rewritable_output.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sgp4ecef::batch {

namespace {

std::int64_t tell(std::FILE* out) {
#ifdef _WIN32
    return _ftelli64(out);
#else
    return static_cast<std::int64_t>(ftello(out));
#endif
}

bool seek(std::FILE* out, std::int64_t position, int whence) {
#ifdef _WIN32
    return _fseeki64(out, position, whence) == 0;
#else
    return fseeko(out, static_cast<off_t>(position), whence) == 0;
#endif
}

}  // namespace

std::optional<std::int64_t> rewritable_position(std::FILE* out) {
    const int descriptor = fileno(out);
    struct stat status {};
    // Only a regular file qualifies, because pipes, terminals and devices cannot seek back.
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG) {
        return std::nullopt;
    }
#ifndef _WIN32
    const int flags = fcntl(descriptor, F_GETFL);
    // With O_APPEND every write lands at the end whatever the seek, so a rewrite would add bytes
    // instead of replacing them.
    if (flags < 0 || (flags & O_APPEND) != 0) {
        return std::nullopt;
    }
#endif
    if (std::fflush(out) != 0) {
        return std::nullopt;
    }
    const std::int64_t position = tell(out);
    if (position < 0) {
        return std::nullopt;
    }
    return position;
}

bool rewrite_at(std::FILE* out, std::int64_t position, std::string_view bytes) {
    // The && chain stops at the first failing step and returns false.
    return std::fflush(out) == 0 && seek(out, position, SEEK_SET) &&
           std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
           std::fflush(out) == 0 && seek(out, 0, SEEK_END);
}

}  // namespace sgp4ecef::batch
