/*
 * Draws a one-line bar that redraws itself in place with a carriage return and the ANSI
 * erase-to-end-of-line sequence, and estimates the time left from the average time per unit done
 * so far. update draws nothing until the run has lasted kQuietStart, then redraws at most once per
 * kRedrawPeriod. clear erases the line only if a bar was drawn, and the destructor calls it, so a
 * short run leaves nothing on the stream.
 */
#include "batch/progress.h"

#include <unistd.h>

#include <string>

namespace sgp4ecef::batch {

namespace {

constexpr std::chrono::milliseconds kQuietStart{1000};   // no bar for shorter runs
constexpr std::chrono::milliseconds kRedrawPeriod{100};  // at most ten redraws a second
constexpr int kBarWidth = 30;                             // characters

}  // namespace

// Rounds to whole seconds first, then keeps the two largest units: 3725.4 rounds to 3725, which is
// below 86400, so it gives "1 h 02 min" (3725 / 3600 = 1 and 3725 / 60 % 60 = 2).
std::string time_left_text(double seconds) {
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[48];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%lld s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    } else if (whole < 86400) {
        std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld d %02lld h", whole / 86400, whole / 3600 % 24);
    }
    return text;
}

Progress::Progress(std::FILE* stream, bool enabled, std::uint64_t total)
    : stream_(stream), enabled_(enabled), total_(total), start_(Clock::now()), last_draw_(start_) {}

Progress::~Progress() { clear(); }

bool Progress::is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void Progress::update(std::uint64_t done) {
    if (!enabled_ || total_ == 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // shown_ lets the first draw after the quiet start through at once, and later draws wait out
    // the redraw period, so callers can call update after every unit without flooding the stream.
    if (now - start_ < kQuietStart || (shown_ && now - last_draw_ < kRedrawPeriod)) {
        return;
    }
    last_draw_ = now;
    shown_ = true;
    // A done count at or past total is clamped to a full bar, so filled never exceeds kBarWidth.
    const double fraction = done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '.';
    }
    bar[kBarWidth] = '\0';
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // The time left at the rate so far: the units are alike, so the rate
    // holds well once a few of them are done.
    std::string left = "";
    // At the rate so far: with 10 s elapsed and 25 of 100 done, it is 10 * 75 / 25 = 30 s. It is
    // skipped when nothing is done, since there is no rate yet, and at the end.
    if (done > 0 && done < total_) {
        left = ", about " + time_left_text(seconds * static_cast<double>(total_ - done) /
                                           static_cast<double>(done)) + " left";
    }
    // The \r goes back to the start of the line, and \033[K erases whatever a longer earlier draw
    // left after the new text.
    std::fprintf(stream_, "\r[%s] %3d%%  %llu/%llu  %.1f s%s\033[K", bar,
                 static_cast<int>(fraction * 100.0), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total_), seconds, left.c_str());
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
