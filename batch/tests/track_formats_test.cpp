// The track formats (GeoJSON, KML, CZML): a set's record is the same text
// however its instants are cut into stretches (chunks of a long schedule on
// different threads), and the parts of a ground track break where they must:
// at instants without a row and at the antimeridian, on the boundary itself.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "batch/formats/row_format.h"
#include "batch/formats/track_parts.h"
#include "batch/parallel_run.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::batch {
namespace {

SetToRun set_from(const sgp4ecef::testing::ElementSet& elements, const char* name) {
    SetToRun set{{}, std::string(elements.line1).substr(2, 5), name, "test:1", name, ""};
    std::string line1 = elements.line1;
    std::string line2 = elements.line2;
    read_mean_elements(line1.data(), line2.data(), set.elements);
    return set;
}

// A set's record written in stretches cut at `cuts` (ascending indices into
// instants), put together as the run's writer does: a stretch's separator
// is dropped when the set has written no element before it.
std::string in_stretches(const SetToRun& set, const std::vector<UnixTime>& instants,
                         const RunSettings& settings, const std::vector<std::size_t>& cuts) {
    std::vector<std::size_t> bounds = {0};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(instants.size());
    std::string out;
    bool has_element = false;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const std::size_t from = bounds[k];
        const std::size_t to = bounds[k + 1];
        StretchPlace place;
        place.begins_set = from == 0;
        place.ends_set = to == instants.size();
        if (!place.begins_set) place.before = instants[from - 1];
        if (!place.ends_set) place.after = instants[to];
        std::string rows;
        std::string messages;
        RunTotals totals;
        const StretchOutcome outcome =
            evaluate_set(set, instants.data() + from, to - from, settings, false, instants.front(),
                         instants.back(), rows, messages, totals, nullptr, place);
        if (outcome.separator_at != std::string::npos && !has_element) {
            rows.erase(outcome.separator_at, outcome.separator_size);
        }
        has_element = has_element || outcome.wrote_element;
        out += rows;
    }
    return out;
}

// Instants a minute apart over the given span from 2024-03-15T12:00Z.
std::vector<UnixTime> minutes(std::int64_t start_offset_s, std::size_t count) {
    std::vector<UnixTime> instants;
    for (std::size_t i = 0; i < count; ++i) {
        instants.push_back({1710504000 + start_offset_s + 60 * static_cast<std::int64_t>(i), 0});
    }
    return instants;
}

// Cut anywhere, once or twice (a stretch of one, two or three instants in
// the middle too), each record is the one written in one piece. The cases
// cross the antimeridian, break at instants below a station's horizon, at
// decay (every instant after it, from 2 h 16 min on, fails), and end a set
// with a failure.
TEST(TrackFormats, RecordIsTheSameTextHoweverTheInstantsAreCut) {
    struct Case {
        const char* what;
        SetToRun set;
        std::vector<UnixTime> instants;
        bool below_horizon_breaks;
    };
    const Case cases[] = {
        {"low orbit, gaps below -10 deg elevation (three parts)", set_from(sgp4ecef::testing::kLowOrbit, "LOW"),
         minutes(0, 240), true},
        {"low orbit, unbroken", set_from(sgp4ecef::testing::kLowOrbit, "LOW"), minutes(0, 240),
         false},
        {"decaying: fails from some instant on",
         set_from(sgp4ecef::testing::kDecaying, "DECAYING"), minutes(0, 240), false},
    };
    for (const std::string_view name : {"geojson", "kml", "czml"}) {
        for (const Case& c : cases) {
            RunSettings settings;
            settings.format = find_row_format(name);
            ASSERT_NE(settings.format, nullptr);
            if (c.below_horizon_breaks) {
                settings.observer.emplace(10.0, 100.0, 0.0);
                settings.min_elevation_deg = -10.0;
                settings.columns.observer = true;
            }
            const std::string whole = in_stretches(c.set, c.instants, settings, {});
            ASSERT_GT(whole.size(), 200u) << name << ": " << c.what;
            for (std::size_t cut = 1; cut < c.instants.size(); ++cut) {
                ASSERT_EQ(in_stretches(c.set, c.instants, settings, {cut}), whole)
                    << name << ": " << c.what << ", cut at " << cut;
                for (const std::size_t length : {1, 2, 3}) {
                    if (cut + length < c.instants.size()) {
                        ASSERT_EQ(in_stretches(c.set, c.instants, settings, {cut, cut + length}),
                                  whole)
                            << name << ": " << c.what << ", cut at " << cut << " and "
                            << cut + length;
                    }
                }
            }
        }
    }
}

// GeoJSON-like text of the parts of a track of given points (lon, lat, h;
// a NaN longitude is an instant without a row).
std::string parts_of(const std::vector<GeodeticPosition>& points) {
    constexpr TrackSyntax kSyntax{"|", "(", ")", "", " ", "", ","};
    SetStretch stretch;
    TrackParts parts(kSyntax, stretch);
    std::string out;
    for (const GeodeticPosition& p : points) {
        if (p.lon_deg != p.lon_deg) {
            parts.gap(out);
        } else {
            parts.point(out, p);
        }
    }
    parts.finish(out);
    return out;
}

TEST(TrackFormats, PartsBreakAtGapsAndOnTheAntimeridian) {
    const double gap = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<GeodeticPosition> points;  // {lat, lon, h}
        const char* parts;
    };
    const Case cases[] = {
        {"a plain line", {{0, 10, 1}, {1, 20, 2}, {2, 30, 3}},
         "(10.00000000 0.00000000 1.000,20.00000000 1.00000000 2.000,30.00000000 2.00000000 3.000)"},
        // 170 to -170 eastward: halfway in longitude, so halfway in lat and h.
        {"eastward across +180", {{0, 170, 100}, {10, -170, 200}},
         "(170.00000000 0.00000000 100.000,180.00000000 5.00000000 150.000)|"
         "(-180.00000000 5.00000000 150.000,-170.00000000 10.00000000 200.000)"},
        // -175 to 165 westward: a quarter of the way to -180.
        {"westward across -180", {{0, -175, 0}, {-8, 165, 400}},
         "(-175.00000000 0.00000000 0.000,-180.00000000 -2.00000000 100.000)|"
         "(180.00000000 -2.00000000 100.000,165.00000000 -8.00000000 400.000)"},
        {"a gap breaks the line; a lone point between gaps is left out",
         {{0, 10, 0}, {0, 11, 0}, {0, gap, 0}, {0, 12, 0}, {0, gap, 0}, {0, 13, 0}, {0, 14, 0}},
         "(10.00000000 0.00000000 0.000,11.00000000 0.00000000 0.000)|"
         "(13.00000000 0.00000000 0.000,14.00000000 0.00000000 0.000)"},
        {"a lone point at the end", {{0, 10, 0}, {0, gap, 0}, {0, 12, 0}}, ""},
        // A point on the boundary itself: no zero-length part on either side.
        {"from exactly -180 westward", {{0, -180, 0}, {0, 170, 0}, {0, 160, 0}},
         "(180.00000000 0.00000000 0.000,170.00000000 0.00000000 0.000,160.00000000 0.00000000 0.000)"},
        {"to exactly -180 eastward", {{0, 170, 0}, {0, -180, 0}, {0, -170, 0}},
         "(170.00000000 0.00000000 0.000,180.00000000 0.00000000 0.000)|"
         "(-180.00000000 0.00000000 0.000,-170.00000000 0.00000000 0.000)"},
        {"a jump of exactly 180 degrees is no crossing", {{0, -90, 0}, {0, 90, 0}},
         "(-90.00000000 0.00000000 0.000,90.00000000 0.00000000 0.000)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parts_of(c.points), c.parts) << c.what;
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
