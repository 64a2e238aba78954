#include "batch/progress.h"

#include <unistd.h>

namespace sgp4ecef::batch {

namespace {

constexpr std::chrono::milliseconds kQuietStart{1000};   // no bar for shorter runs
constexpr std::chrono::milliseconds kRedrawPeriod{100};  // at most ten redraws a second
constexpr int kBarWidth = 30;                             // characters

}  // namespace

Progress::Progress(std::FILE* stream, bool enabled, std::uint64_t total)
    : stream_(stream), enabled_(enabled), total_(total), start_(Clock::now()), last_draw_(start_) {}

Progress::~Progress() { clear(); }

bool Progress::is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void Progress::update(std::uint64_t done) {
    if (!enabled_ || total_ == 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - start_ < kQuietStart || (shown_ && now - last_draw_ < kRedrawPeriod)) {
        return;
    }
    last_draw_ = now;
    shown_ = true;
    const double fraction = done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '.';
    }
    bar[kBarWidth] = '\0';
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stream_, "\r[%s] %3d%%  %llu/%llu  %.1f s", bar, static_cast<int>(fraction * 100.0),
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
                 seconds);
    std::fflush(stream_);
}

void Progress::clear() {
    if (shown_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
        shown_ = false;
    }
}

}  // namespace sgp4ecef::batch
