// Columns the program derives, against references built from its plainer
// per-instant rows: the Doppler shift against the change of range_m over a
// second, -f (range(t + 0.5) - range(t - 0.5)) / c; each pass row's AOS,
// culmination and LOS look angles against the per-instant --observer rows at
// those instants; the CZML sample offsets against the CSV rows' time_unix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch {
namespace {

using namespace sgp4ecef::batch::testing;

constexpr double kSpeedOfLight = 299792458.0;  // m/s
constexpr double kFrequency = 145.8e6;          // Hz
const std::string kStation = "48.21,16.37,200";

// Per-instant rows from the station at each instant and half a second either
// side, keyed by the instant's Unix seconds as the program writes them.
class Neighbourhoods {
public:
    Neighbourhoods(const std::string& catalogue, const std::vector<std::string>& instants) {
        std::string times;
        for (const std::string& t : instants) {
            const double seconds = std::stod(t);
            for (const double side : {-0.5, 0.0, 0.5}) {
                char line[64];
                std::snprintf(line, sizeof line, "@%.3f\n", seconds + side);
                times += line;
            }
        }
        const ScratchFile file(times);
        const ProgramRun run = run_batch({"--times", file.path(), "--observer", kStation, "--frequency",
                                          "145.8e6", "--threads", "2", catalogue});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const Table table(run.out);
        for (std::size_t i = 0; i < table.size(); ++i) {
            Sample& s = samples_[std::llround(table.at(i, "time_unix") * 1000.0)];
            s.azimuth = table.at(i, "azimuth_deg");
            s.elevation = table.at(i, "elevation_deg");
            s.range = table.at(i, "range_m");
            s.doppler = table.at(i, "doppler_hz");
        }
    }

    struct Sample {
        double azimuth = NAN, elevation = NAN, range = NAN, doppler = NAN;
    };
    struct Around {
        Sample before, now, after;
        // -f dr/dt / c with dr/dt the centred difference of the ranges.
        double doppler() const { return -kFrequency * ((after.range - before.range) / kSpeedOfLight); }
    };
    Around around(const std::string& instant) const {
        const long long ms = std::llround(std::stod(instant) * 1000.0);
        return {find(ms - 500), find(ms), find(ms + 500)};
    }

private:
    Sample find(long long ms) const {
        const auto it = samples_.find(ms);
        EXPECT_NE(it, samples_.end()) << ms;
        return it == samples_.end() ? Sample{} : it->second;
    }
    std::map<long long, Sample> samples_;
};

// An angle's difference folded into -180 .. 180.
double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

// How far the shift may be from the reference. The instants reach the
// theory as minutes from a Julian date, whose doubles are 4e-5 s apart: each
// range may be that of an instant 2e-5 s off, so the difference of two is
// 4e-5 |rdot| off the rate. The centred difference's own error, r''' h^2 / 6
// with h = 0.5 s, is under 0.02 m/s here. The faults this guards against are
// shifts of the wrong sign or size: hundreds of hertz.
double doppler_tolerance(double shift_hz) { return 5e-5 * std::fabs(shift_hz) + 0.02; }

TEST(BatchReferences, DopplerIsMinusTheFrequencyTimesTheChangeOfRangeOverC) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    std::vector<std::string> instants;
    for (int k = 0; k < 60; ++k) {
        instants.push_back(std::to_string(1710504000 + 397 * k) + ".25");
    }
    const Neighbourhoods rows(catalogue.path(), instants);
    int approaching = 0;
    int receding = 0;
    for (const std::string& t : instants) {
        const Neighbourhoods::Around a = rows.around(t);
        EXPECT_NEAR(a.now.doppler, a.doppler(), doppler_tolerance(a.doppler())) << t;
        (a.doppler() > 0.0 ? approaching : receding) += 1;
    }
    EXPECT_GT(approaching, 10);  // both signs are seen
    EXPECT_GT(receding, 10);
}

TEST(BatchReferences, PassEventsAreThePerInstantLookAnglesAtTheirInstants) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    const ProgramRun run = run_batch({"--passes", "--observer", kStation, "--from", "2024-03-15T12:00Z", "--to",
                                      "2024-03-17T12:00Z", "--min-elevation", "5", "--frequency", "145.8e6",
                                      catalogue.path()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const Table passes(run.out);
    ASSERT_GE(passes.size(), 6u);
    const char* events[] = {"aos", "culmination", "los"};
    std::vector<std::string> instants;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        for (const char* event : events) instants.push_back(passes.text(i, (std::string(event) + "_unix").c_str()));
    }
    const Neighbourhoods rows(catalogue.path(), instants);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        for (const char* event : events) {
            const std::string e(event);
            const std::string t = passes.text(i, (e + "_unix").c_str());
            SCOPED_TRACE(e + " at " + t);
            const Neighbourhoods::Around a = rows.around(t);
            // The pass row's event is at its own instant, printed to the
            // millisecond: the per-instant rows are up to 0.5 ms off it, so
            // each quantity may differ by its change over 0.5 ms, and by the
            // pass row's last decimal.
            const auto allowed = [](double before, double after, double decimal) {
                return std::fabs(after - before) * 0.0005 + decimal + 1e-9;
            };
            EXPECT_NEAR(angle_difference(passes.at(i, (e + "_azimuth_deg").c_str()), a.now.azimuth), 0.0,
                        allowed(0.0, angle_difference(a.after.azimuth, a.before.azimuth), 0.0005));
            if (e == "culmination") {
                EXPECT_NEAR(passes.at(i, "culmination_elevation_deg"), a.now.elevation,
                            allowed(a.before.elevation, a.after.elevation, 0.0005));
                EXPECT_GT(a.now.elevation, a.before.elevation);  // a maximum
                EXPECT_GT(a.now.elevation, a.after.elevation);
            } else {
                EXPECT_NEAR(a.now.elevation, 5.0, allowed(a.before.elevation, a.after.elevation, 1e-3));
                EXPECT_GT(e == "aos" ? a.after.elevation : a.before.elevation, 5.0) << "above while in the pass";
            }
            EXPECT_NEAR(passes.at(i, (e + "_range_m").c_str()), a.now.range,
                        allowed(a.before.range, a.after.range, 0.05));
            EXPECT_NEAR(passes.at(i, (e + "_doppler_hz").c_str()), a.doppler(),
                        doppler_tolerance(a.doppler()) + allowed(a.before.doppler, a.after.doppler, 0.05));
            EXPECT_NEAR(passes.at(i, (e + "_frequency_hz").c_str()), kFrequency + a.doppler(),
                        doppler_tolerance(a.doppler()) + allowed(a.before.doppler, a.after.doppler, 0.05));
        }
        EXPECT_GT(passes.at(i, "aos_doppler_hz"), 0.0) << "approaching at rise";
        EXPECT_LT(passes.at(i, "los_doppler_hz"), 0.0) << "receding at set";
    }
}

// The numbers of a CZML packet's "cartesian" array: t, x, y, z, t, ...
std::vector<double> czml_samples(const std::string& out, std::string& epoch) {
    const std::size_t e = out.find("\"epoch\":\"");
    const std::size_t c = out.find("\"cartesian\":[", e);
    if (e == std::string::npos || c == std::string::npos) return {};
    epoch = out.substr(e + 9, out.find('"', e + 9) - (e + 9));
    std::vector<double> numbers;
    for (const std::string& n : split(out.substr(c + 13, out.find(']', c) - (c + 13)), ',')) {
        numbers.push_back(number(n));
    }
    return numbers;
}

TEST(BatchReferences, CzmlOffsetsAreTheRowsTimesFromTheFirstInstant) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    // A series on .75 of a second, listed instants on other fractions (a
    // borrow from the seconds), one before the series.
    const struct {
        std::vector<std::string> schedule;
        const char* epoch;
    } cases[] = {
        {{"--from", "@1710504000.75", "--to", "@1710504300", "--step", "60", "--at", "@1710504030.25", "--at",
          "@1710504100.999999999"},
         "2024-03-15T12:00:00.75Z"},
        {{"--from", "@1710504000.5", "--to", "@1710504200", "--step", "30", "--at", "@1710503990.875"},
         "2024-03-15T11:59:50.875Z"},
        {{"--at", "@1710504000.000000001", "--at", "@1710504001", "--at", "@1710504002.5"},
         "2024-03-15T12:00:00.000000001Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        std::vector<std::string> arguments = c.schedule;
        arguments.push_back(catalogue.path());
        const Table rows(run_batch(arguments).out);
        arguments.insert(arguments.begin(), {"--format", "czml"});
        const ProgramRun czml = run_batch(arguments);
        ASSERT_EQ(czml.exit_status, 0) << czml.err;
        std::string epoch;
        const std::vector<double> samples = czml_samples(czml.out, epoch);
        EXPECT_EQ(epoch, c.epoch);
        ASSERT_EQ(samples.size(), 4 * rows.size());
        // Offsets from the whole seconds and the nanoseconds apart, so that
        // a nanosecond shows.
        const auto nanoseconds_from_first = [&](std::size_t i) {
            const std::string& text = rows.text(i, "time_unix");
            const std::string& first = rows.text(0, "time_unix");
            const auto parts = [](const std::string& t) {
                const std::size_t point = t.find('.');
                std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
                fraction.resize(9, '0');
                return std::pair{std::stoll(t.substr(0, point)), std::stoll(fraction)};
            };
            const auto [s, ns] = parts(text);
            const auto [s0, ns0] = parts(first);
            return (s - s0) * 1000000000LL + (ns - ns0);
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::llround(samples[4 * i] * 1e9), nanoseconds_from_first(i)) << rows.text(i, "time_unix");
            EXPECT_EQ(samples[4 * i + 1], rows.at(i, "x_m"));
            EXPECT_EQ(samples[4 * i + 3], rows.at(i, "z_m"));
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
