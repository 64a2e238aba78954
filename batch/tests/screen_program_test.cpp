// sgp4ecef-batch --screen: the rows against the screening layer they come
// from, CSV and JSON Lines alike, the same bytes for any thread count,
// one-vs-all, the finding of a set that decays, and the command lines it
// refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>
#include <map>

#include "batch/tests/batch_test_support.h"
#include "tests/frames/eop_fixtures.h"

namespace sgp4ecef::batch {
namespace {

using namespace sgp4ecef::batch::testing;

// Two low orbits crossing at the ascending node at the epoch, a
// geostationary set far from both, and a set that decays within hours.
const char* const kCatalogue =
    "OBJECT_NAME,OBJECT_ID,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
    "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
    "CROSSER A,2024-001A,90001,2024-03-15T12:00:00.000000,15.05,0.0001,53.0,10.0,0.0,0.0,0,0,0\n"
    "CROSSER B,2024-001B,90002,2024-03-15T12:00:00.000000,15.05,0.0001,97.6,10.0,0.0,0.02,0,0,0\n"
    "FAR AWAY,2024-001C,90003,2024-03-15T12:00:00.000000,1.0027,0.0001,0.1,10.0,0.0,0.02,0,0,0\n";

// No header line: this row is only appended after kCatalogue and shares its header.
const char* const kDecaying =
    "FALLING,2024-001D,90004,2024-03-15T12:00:00.000000,16.3,0.0001,51.6,0.0,0.0,0.0,0.5,0,0\n";

// 11:50 to 14:00 spans the epoch crossing and the one half an orbit later. At 15.05 rev/day the
// period is 1440/15.05 ≈ 95.7 min, so that crossing falls near 12:48.
const std::vector<std::string> kWindow = {"--screen", "--from", "2024-03-15T11:50Z", "--to",
                                          "2024-03-15T14:00Z"};

// `a` is taken by value, so kWindow itself is never changed.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BatchScreen, OneRowPerEventWithUnitsInTheHeader) {
    const ScratchFile catalogue(kCatalogue);
    // 15 km keeps both crossings, at 2.2 and 13.6 km, and leaves out every pair with the
    // geostationary set.
    const ProgramRun run = run_batch(with(kWindow, {"--threshold", "15km", catalogue.path()}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> header = split(run.out.substr(0, run.out.find('\n')), ',');
    EXPECT_EQ(header[0], "tca_utc");
    EXPECT_EQ(header[6], "miss_distance_m");
    EXPECT_EQ(header.back(), "window_edge");
    const auto rows = csv_rows(run.out);
    // The crossings at the ascending node (2.2 km) and half an orbit later
    // at the descending one (13.6 km).
    ASSERT_EQ(rows.size(), 2u);
    // Column 0 is the TCA text, to the millisecond; column 2 is the first object's number and
    // column 5 the second object's name. Column 1 is read as a number for the ordering check.
    EXPECT_EQ(rows[0][0], "2024-03-15T12:00:01.603Z");
    EXPECT_EQ(rows[0][2], "90001");
    EXPECT_EQ(rows[0][5], "CROSSER B");
    EXPECT_NEAR(number(rows[0][6]), 2234.95, 0.01);
    EXPECT_LT(number(rows[0][1]), number(rows[1][1]));  // sorted by TCA
    // Each row has as many fields as the header, so quoted names did not split into extra fields.
    for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
}

TEST(BatchScreen, JsonLinesHoldTheCsvNumbers) {
    const ScratchFile catalogue(kCatalogue);
    const ProgramRun csv = run_batch(with(kWindow, {"--threshold", "15km", catalogue.path()}));
    const ProgramRun jsonl =
        run_batch(with(kWindow, {"--threshold", "15km", "--format", "jsonl", catalogue.path()}));
    ASSERT_EQ(jsonl.exit_status, 0) << jsonl.err;
    const auto rows = csv_rows(csv.out);
    const std::vector<std::string> lines = split(jsonl.out, '\n');
    ASSERT_GE(lines.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The trailing comma checks that the JSON value is the same unquoted text as the CSV
        // field, and that it is not the last key.
        EXPECT_NE(lines[r].find("\"miss_distance_m\":" + rows[r][6] + ","), std::string::npos);
        EXPECT_NE(lines[r].find("\"vz_2_km_s\":" + rows[r][25] + ","), std::string::npos);
    }
}

TEST(BatchScreen, SameBytesForAnyThreadCount) {
    // Appending the decaying set brings a failing set into the run. With a 3000 km threshold, more
    // than four events arise.
    const ScratchFile catalogue(std::string(kCatalogue) + kDecaying);
    const ProgramRun one =
        run_batch(with(kWindow, {"--threshold", "3000km", "--threads", "1", catalogue.path()}));
    const ProgramRun many =
        run_batch(with(kWindow, {"--threshold", "3000km", "--threads", "7", catalogue.path()}));
    EXPECT_GT(csv_rows(one.out).size(), 4u);
    // Both outputs must match byte for byte, rows and their order alike.
    EXPECT_EQ(one.out, many.out);
}

TEST(BatchScreen, PrimaryComesFirstAndOthersAreLeftOut) {
    const ScratchFile catalogue(kCatalogue);
    const ProgramRun run =
        run_batch(with(kWindow, {"--threshold", "50000km", "--primary", "FAR*", catalogue.path()}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const auto rows = csv_rows(run.out);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) EXPECT_EQ(row[2], "90003");
}

TEST(BatchScreen, NamesASetThatFailsInTheWindow) {
    const ScratchFile catalogue(std::string(kCatalogue) + kDecaying);
    // A two-day window with the default threshold. The decaying set fails inside the window, so
    // the run ends with status 1.
    const ProgramRun run = run_batch({"--screen", "--from", "2024-03-15T12:00Z", "--to",
                                      "2024-03-17T12:00Z", catalogue.path()});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("\"FALLING\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("screened up to then"), std::string::npos) << run.err;
}

// A C04 series of 2024-03-10 .. 2024-03-20 with every value zero.
std::string c04_zeros() {
    // Eleven daily lines, 2024-03-10 to 2024-03-20, with all orientation values zero. This gives
    // --cdm an Earth orientation file that covers the window.
    std::string text = frames::fixtures::kC04Header;
    for (int d = 0; d <= 10; ++d) {
        text += frames::fixtures::c04_line(2024, 3, 10 + d, 60379 + d, 0.0, 0.0, 0.0);
    }
    return text;
}

struct KvnValue {
    std::string value;
    std::string unit;  // "" when none
};

// The messages of a KVN text: blank lines between them, "KEY = value [unit]".
std::vector<std::vector<std::pair<std::string, KvnValue>>> read_messages(const std::string& text) {
    // Starts with one empty message. A blank line opens a new message only when the current one
    // has entries, so runs of blank lines make no empty messages. A trailing empty message is
    // popped at the end.
    std::vector<std::vector<std::pair<std::string, KvnValue>>> messages(1);
    for (const std::string& line : split(text, '\n')) {
        if (line.empty()) {
            if (!messages.back().empty()) messages.emplace_back();
            continue;
        }
        // rfind with position 0 is a starts-with test, so COMMENT lines are skipped whatever
        // follows.
        if (line.rfind("COMMENT", 0) == 0) continue;
        const std::size_t equals = line.find('=');
        std::string key = line.substr(0, equals);
        key.erase(key.find_last_not_of(' ') + 1);
        // The value starts two characters after '=', which relies on the "KEY = value" spacing.
        std::string value = line.substr(equals + 2);
        std::string unit;
        // The unit is taken only when the text ends in ']'. For "12.5 [km]", bracket is 4, so unit
        // = substr(6, 9 - 4 - 3) = "km" and value = "12.5".
        const std::size_t bracket = value.rfind(" [");
        if (bracket != std::string::npos && value.back() == ']') {
            unit = value.substr(bracket + 2, value.size() - bracket - 3);
            value = value.substr(0, bracket);
        }
        messages.back().emplace_back(key, KvnValue{value, unit});
    }
    if (messages.back().empty()) messages.pop_back();
    return messages;
}

TEST(BatchScreen, ConjunctionDataMessagesReadBackAgainstTheRows) {
    const ScratchFile catalogue(kCatalogue);
    const ScratchFile eop(c04_zeros());
    // The CSV run gives the reference numbers. The CDM run adds --eop because --cdm is refused
    // without it.
    const ProgramRun csv = run_batch(with(kWindow, {"--threshold", "15km", "--covariance",
                                                    "1000,2000,500", "--hard-body-radius", "20",
                                                    catalogue.path()}));
    const ProgramRun cdm = run_batch(with(kWindow, {"--threshold", "15km", "--cdm", "--covariance",
                                                    "1000,2000,500", "--hard-body-radius", "20",
                                                    "--eop", eop.path(), catalogue.path()}));
    ASSERT_EQ(cdm.exit_status, 0) << cdm.err;
    const auto rows = csv_rows(csv.out);
    const std::vector<std::string> header = split(csv.out.substr(0, csv.out.find('\n')), ',');
    // Looks up a column by header name. An absent name yields "?", which fails the comparison
    // instead of indexing out of range.
    const auto column = [&](const std::vector<std::string>& row, const char* name) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) return row[i];
        }
        return std::string("?");
    };
    const auto messages = read_messages(cdm.out);
    // One message per CSV event row, in the same order.
    ASSERT_EQ(messages.size(), rows.size());
    // Mandatory keywords, in order of appearance, with the standard's units.
    const std::vector<std::pair<std::string, std::string>> relative = {
        {"CCSDS_CDM_VERS", ""}, {"CREATION_DATE", ""}, {"ORIGINATOR", ""}, {"MESSAGE_ID", ""},
        {"TCA", ""}, {"MISS_DISTANCE", "m"}};
    const std::vector<std::pair<std::string, std::string>> per_object = {
        {"OBJECT", ""}, {"OBJECT_DESIGNATOR", ""}, {"CATALOG_NAME", ""}, {"OBJECT_NAME", ""},
        {"INTERNATIONAL_DESIGNATOR", ""}, {"EPHEMERIS_NAME", ""}, {"COVARIANCE_METHOD", ""},
        {"MANEUVERABLE", ""}, {"REF_FRAME", ""}, {"X", "km"}, {"Y", "km"}, {"Z", "km"},
        {"X_DOT", "km/s"}, {"Y_DOT", "km/s"}, {"Z_DOT", "km/s"}, {"CR_R", "m**2"},
        {"CT_R", "m**2"}, {"CT_T", "m**2"}, {"CN_R", "m**2"}, {"CN_T", "m**2"}, {"CN_N", "m**2"},
        {"CRDOT_R", "m**2/s"}, {"CRDOT_RDOT", "m**2/s**2"}, {"CTDOT_TDOT", "m**2/s**2"},
        {"CNDOT_R", "m**2/s"}, {"CNDOT_NDOT", "m**2/s**2"}};
    for (std::size_t m = 0; m < messages.size(); ++m) {
        const auto& message = messages[m];
        const auto& row = rows[m];
        // The first occurrence of a key from position `from` on.
        const auto find = [&](const std::string& key, std::size_t from) {
            for (std::size_t i = from; i < message.size(); ++i) {
                if (message[i].first == key) return i;
            }
            return message.size();
        };
        for (const auto& [key, unit] : relative) {
            const std::size_t at = find(key, 0);
            ASSERT_LT(at, message.size()) << key;
            EXPECT_EQ(message[at].second.unit, unit) << key;
        }
        // The second object's section starts at the next OBJECT key after the first one.
        const std::size_t object2 = find("OBJECT", find("OBJECT", 0) + 1);
        ASSERT_LT(object2, message.size());
        for (const std::size_t start : {find("OBJECT", 0), object2}) {
            for (const auto& [key, unit] : per_object) {
                const std::size_t at = find(key, start);
                ASSERT_LT(at, message.size()) << key;
                EXPECT_EQ(message[at].second.unit, unit) << key;
            }
            EXPECT_EQ(message[find("REF_FRAME", start)].second.value, "GCRF");
            // The covariance sigmas 1000, 2000 and 500 are squared into the diagonal: 1000² =
            // 1000000, 2000² = 4000000, 500² = 250000. Each is printed with 6 decimals.
            EXPECT_EQ(message[find("CR_R", start)].second.value, "1000000.000000");
            EXPECT_EQ(message[find("CT_T", start)].second.value, "4000000.000000");
            EXPECT_EQ(message[find("CN_N", start)].second.value, "250000.000000");
        }
        const auto value = [&](const std::string& key, std::size_t from = 0) {
            return message[find(key, from)].second.value;
        };
        // The CDM's TCA has no trailing Z; the CSV's does.
        EXPECT_EQ(value("TCA") + "Z", column(row, "tca_utc"));
        EXPECT_EQ(value("MISS_DISTANCE"), column(row, "miss_distance_m"));
        EXPECT_EQ(value("RELATIVE_SPEED"), column(row, "relative_speed_m_s"));
        EXPECT_EQ(value("RELATIVE_POSITION_T"), column(row, "relative_t_m"));
        EXPECT_EQ(value("RELATIVE_VELOCITY_N"), column(row, "relative_vn_m_s"));
        EXPECT_EQ(value("OBJECT_DESIGNATOR"), column(row, "catalog_number_1"));
        EXPECT_EQ(value("OBJECT_DESIGNATOR", object2), column(row, "catalog_number_2"));
        // The first object is CROSSER A, whose designator is 2024-001A.
        EXPECT_EQ(value("INTERNATIONAL_DESIGNATOR"), "2024-001A");
        EXPECT_EQ(value("COLLISION_PROBABILITY"), column(row, "collision_probability"));
        EXPECT_EQ(value("COLLISION_PROBABILITY_METHOD"), "FOSTER-1992");
        // A hard-body radius of 20 with nonzero covariance must give a probability strictly
        // between 0 and 1.
        EXPECT_GT(number(column(row, "collision_probability")), 0.0);
        EXPECT_LT(number(column(row, "collision_probability")), 1.0);
        // GCRF and TEME differ by a rotation about the Earth's centre: the
        // same radius and speed.
        for (const auto& [start, n] : {std::pair<std::size_t, const char*>{0, "1"}, {object2, "2"}}) {
            // "1" or "2" builds the CSV column names of each object, such as x_1_km.
            const std::string s(n);
            const double gx = number(value("X", start)), gy = number(value("Y", start)),
                         gz = number(value("Z", start));
            const double tx = number(column(row, ("x_" + s + "_km").c_str())),
                         ty = number(column(row, ("y_" + s + "_km").c_str())),
                         tz = number(column(row, ("z_" + s + "_km").c_str()));
            EXPECT_NEAR(std::sqrt(gx * gx + gy * gy + gz * gz), std::sqrt(tx * tx + ty * ty + tz * tz),
                        1e-8);
            const double gvx = number(value("X_DOT", start)), gvy = number(value("Y_DOT", start)),
                         gvz = number(value("Z_DOT", start));
            const double tvx = number(column(row, ("vx_" + s + "_km_s").c_str())),
                         tvy = number(column(row, ("vy_" + s + "_km_s").c_str())),
                         tvz = number(column(row, ("vz_" + s + "_km_s").c_str()));
            EXPECT_NEAR(std::sqrt(gvx * gvx + gvy * gvy + gvz * gvz),
                        std::sqrt(tvx * tvx + tvy * tvy + tvz * tvz), 1e-8);
        }
    }
}

TEST(BatchScreen, RefusesWhatDoesNotGoWithIt) {
    const ScratchFile catalogue(kCatalogue);
    // Each command line is a combination the screen mode refuses. In the first --cdm case, the
    // catalogue path is passed as the --eop value, so only the covariance is missing.
    const std::vector<std::vector<std::string>> refused = {
        {"--screen", "--from", "2024-03-15T12:00Z", catalogue.path()},
        with(kWindow, {"--step", "60", catalogue.path()}),
        with(kWindow, {"--threshold", "5", catalogue.path()}),
        with(kWindow, {"--threshold", "-5km", catalogue.path()}),
        with(kWindow, {"--format", "npy", catalogue.path()}),
        with(kWindow, {"--geodetic", catalogue.path()}),
        with(kWindow, {"--passes", "--observer", "1,2,3", catalogue.path()}),
        {"--at", "2024-03-15T12:00Z", "--threshold", "5km", catalogue.path()},
        {"--at", "2024-03-15T12:00Z", "--primary", "90001", catalogue.path()},
        with(kWindow, {"--cdm", "--eop", catalogue.path(), catalogue.path()}),  // no covariance
        with(kWindow, {"--cdm", "--covariance", "1,2,3", catalogue.path()}),   // no --eop
        with(kWindow, {"--covariance", "1,2", catalogue.path()}),
        with(kWindow, {"--hard-body-radius", "20", catalogue.path()}),  // no covariance
        with(kWindow, {"--covariance", "1,2,3", "--hard-body-radius", "-1", catalogue.path()}),
    };
    for (const auto& arguments : refused) {
        const ProgramRun run = run_batch(arguments);
        // Each refusal exits with status 2 and writes nothing to stdout. The failure message shows
        // the argument just before the catalogue path, which tells the cases apart.
        EXPECT_EQ(run.exit_status, 2) << arguments[arguments.size() - 2];
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
