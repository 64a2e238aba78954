#pragma once
// A progress bar on standard error, drawn only when standard error is a
// terminal and the run has lasted about a second, with the time left at the
// rate so far.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sgp4ecef::batch {

// A duration for the bar, rounded to its two largest units:
// "42 s", "3 min 05 s", "2 h 07 min", "3 d 04 h".
// seconds  not negative
std::string time_left_text(double seconds);

class Progress {
public:
    // stream   where the bar is drawn; enabled  whether to draw at all
    // total    rows (sets x instants) the run will evaluate at most
    Progress(std::FILE* stream, bool enabled, std::uint64_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // done  evaluations finished so far
    void update(std::uint64_t done);
    // Takes the bar off the line, so that a message can be written.
    void clear();

    // Whether the stream is a terminal.
    static bool is_terminal(std::FILE* stream);

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    std::uint64_t total_;
    Clock::time_point start_;
    Clock::time_point last_draw_;
};

}  // namespace sgp4ecef::batch
