// The program on every element format: the same sets as two-line sets, OMM
// CSV, JSON, XML and KVN give the same rows, in one run and from standard
// input; Alpha-5 numbers print as digits and select in either form; a bad
// message and a file that is no catalogue are reported once each.

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/formats/row_format.h"
#include "batch/tests/batch_test_support.h"
#include "tests/support/omm_writer.h"

namespace sgp4ecef::batch::testing {
namespace {

using sgp4ecef::testing::kEccentric12Hour;
using sgp4ecef::testing::kGeostationary;
using sgp4ecef::testing::kLowOrbit;

constexpr const char* kNoon = "2024-03-15T12:00:00Z";

// A name and its two element lines, written out in every format by two_line_text and messages.
struct NamedSet {
    const char* name;
    const char* line1;
    const char* line2;
};

// Four sets, one of them with a comma in its name and one with an Alpha-5 number.
const NamedSet kSets[] = {
    {"LOW", kLowOrbit.line1, kLowOrbit.line2},
    {"GEO", kGeostationary.line1, kGeostationary.line2},
    {"ECCENTRIC, 12 H", kEccentric12Hour.line1, kEccentric12Hour.line2},
    // Alpha-5: A5544 is 105544
    {"ALPHA", "1 A5544U 24001A   24075.50000000  .00010000  12345-6  18000-3 0  9992",
     "2 A5544  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123458"},
};

// Three-line form: each name, then its two lines.
std::string two_line_text() {
    std::string text;
    for (const NamedSet& s : kSets) text += std::string(s.name) + "\n" + s.line1 + "\n" + s.line2 + "\n";
    return text;
}

// The same sets as OMM field lists built from the two-line sets, for the OMM writers.
std::vector<sgp4ecef::testing::OmmFields> messages() {
    std::vector<sgp4ecef::testing::OmmFields> out;
    for (const NamedSet& s : kSets) {
        out.push_back(sgp4ecef::testing::omm_fields_from_lines(s.line1, s.line2, s.name, 1));
    }
    return out;
}

// Data rows, without the header.
std::vector<std::string> rows_of(const std::string& out) {
    // Splitting at '\n' leaves an empty last part after the final newline; both it and the header
    // are dropped.
    std::vector<std::string> rows = split(out, '\n');
    if (!rows.empty()) rows.erase(rows.begin());
    if (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// Four sets at two instants give 8 rows per file. The five files together must give those 8 rows
// five times over, in argument order, with nothing on standard error.
TEST(BatchElementFormats, EveryFormatGivesTheRowsOfTheTwoLineSetsInOneRun) {
    const ScratchFile tle(two_line_text());
    const ScratchFile csv(sgp4ecef::testing::as_csv(messages()));
    const ScratchFile json(sgp4ecef::testing::as_json(messages(), true));
    const ScratchFile xml(sgp4ecef::testing::as_xml(messages()));
    const ScratchFile kvn(sgp4ecef::testing::as_kvn(messages()));
    const ProgramRun alone = run_batch({"--at", kNoon, "--at", "2024-03-16T00:00:00Z", tle.path()});
    ASSERT_EQ(alone.exit_status, 0) << alone.err;
    const std::vector<std::string> want = rows_of(alone.out);
    ASSERT_EQ(want.size(), 8u);
    // Rows go set by set, with each set's instants together, so index 6 is ALPHA's first instant.
    EXPECT_EQ(want[6].substr(0, 13), "105544,ALPHA,");  // Alpha-5 as digits

    const ProgramRun mixed = run_batch({"--at", kNoon, "--at", "2024-03-16T00:00:00Z", tle.path(),
                                        csv.path(), json.path(), xml.path(), kvn.path()});
    ASSERT_EQ(mixed.exit_status, 0) << mixed.err;
    EXPECT_EQ(mixed.err, "");
    const std::vector<std::string> got = rows_of(mixed.out);
    // Five files, each giving the whole of want.
    ASSERT_EQ(got.size(), 5 * want.size());
    for (std::size_t file = 0; file < 5; ++file) {
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[file * want.size() + k], want[k]) << "file " << file << " row " << k;
        }
    }
}

TEST(BatchElementFormats, ReadsStandardInputInAnyFormatAndForcesOne) {
    const ScratchFile json(sgp4ecef::testing::as_json(messages(), false));
    const std::string program = SGP4ECEF_BATCH_EXECUTABLE;
    // The format of standard input is detected with no option; "--input-format json -" forces it
    // and must print the same bytes.
    const ProgramRun detected = sgp4ecef::testing::run_program_at(
        "/bin/sh", {"sh", "-c", program + " --at " + kNoon + " < " + json.path()});
    EXPECT_EQ(detected.exit_status, 0) << detected.err;
    EXPECT_EQ(rows_of(detected.out).size(), 4u);
    const ProgramRun forced = sgp4ecef::testing::run_program_at(
        "/bin/sh", {"sh", "-c", program + " --at " + kNoon + " --input-format json - < " + json.path()});
    EXPECT_EQ(forced.out, detected.out);
    // A forced format that does not fit the file gives one error line and status 1; a name outside
    // the list is a usage error with status 2.
    const ProgramRun wrong = run_batch({"--at", kNoon, "--input-format", "csv", json.path()});
    EXPECT_EQ(wrong.exit_status, 1);
    EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << wrong.err;
    const ProgramRun unknown = run_batch({"--at", kNoon, "--input-format", "yaml", json.path()});
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_NE(unknown.err.find("expected tle, csv, json, xml or kvn"), std::string::npos);
}

TEST(BatchElementFormats, SelectsAlpha5NumbersInEitherForm) {
    const ScratchFile tle(two_line_text());
    const ScratchFile json(sgp4ecef::testing::as_json(messages(), false));
    // The letter form, its value and the name must each select only the ALPHA set, from two-line
    // and JSON sources alike, and print it as 105544.
    for (const char* item : {"A5544", "105544", "ALPHA"}) {
        for (const ScratchFile* file : {&tle, &json}) {
            const ProgramRun run = run_batch({"--at", kNoon, "--select", item, file->path()});
            const std::vector<std::string> rows = rows_of(run.out);
            ASSERT_EQ(rows.size(), 1u) << item;
            EXPECT_EQ(rows[0].substr(0, 7), "105544,") << item;
        }
    }
}

TEST(BatchElementFormats, NamesTheFileRecordAndFieldOfABadMessageAndReadsTheRest) {
    std::vector<sgp4ecef::testing::OmmFields> bad = messages();
    for (auto& [key, value] : bad[1]) {
        // Month 13 makes the second record's EPOCH invalid.
        if (key == "EPOCH") value = "2026-13-01T00:00:00";
    }
    const ScratchFile json(sgp4ecef::testing::as_json(bad, true));
    const ProgramRun run = run_batch({"--at", kNoon, json.path()});
    EXPECT_EQ(run.exit_status, 1);
    // The other three records still give rows.
    EXPECT_EQ(rows_of(run.out).size(), 3u);
    EXPECT_EQ(run.err, json.path() +
                           ": record 2 (OBJECT_NAME \"GEO\"): EPOCH \"2026-13-01T00:00:00\" is not a "
                           "date\n");
    const ScratchFile csv(sgp4ecef::testing::as_csv(bad));
    const ProgramRun from_csv = run_batch({"--at", kNoon, csv.path()});
    EXPECT_EQ(from_csv.err, csv.path() +
                                ":3: record 2 (OBJECT_NAME \"GEO\"): EPOCH \"2026-13-01T00:00:00\" is "
                                "not a date\n");
}

TEST(BatchElementFormats, AFileThatIsNoCatalogueIsOneError) {
    std::string services;
    // 355 lines, none of them an element line, give one summary error rather than one per line.
    for (int i = 1; i <= 355; ++i) {
        services += "svc" + std::to_string(i) + "\t" + std::to_string(i) + "/tcp\t# a service\n";
    }
    const ScratchFile file(services);
    const ProgramRun run = run_batch({"--at", kNoon, file.path()});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no element sets: none of the 355 lines is an element line"),
              std::string::npos)
        << run.err;
}

TEST(BatchElementFormats, ObjectIdColumnOnlyWhenAsked) {
    RowColumns columns;
    // Setting object_id adds the extra column, placed after name.
    columns.object_id = true;
    const RowFormat& csv = *find_row_format("csv");
    const RowFormat& jsonl = *find_row_format("jsonl");
    EXPECT_EQ(csv.header(columns).substr(0, 40), "catalog_number,name,object_id,epoch_utc,");
    // Epoch 0 prints as the Unix origin.
    EXPECT_EQ(csv.set_prefix(columns, {"25544", "ISS", 0, "1998-067A"}),
              "25544,ISS,1998-067A,1970-01-01T00:00:00Z,");
    EXPECT_EQ(jsonl.set_prefix(columns, {"25544", "ISS", 0, "1998-067A"}),
              "{\"catalog_number\":\"25544\",\"name\":\"ISS\",\"object_id\":\"1998-067A\","
              "\"epoch_utc\":\"1970-01-01T00:00:00Z\",");

    const ScratchFile tle(two_line_text());
    const ScratchFile json(sgp4ecef::testing::as_json(messages(), false));
    const ProgramRun plain = run_batch({"--at", kNoon, json.path()});
    // Without --object-id, neither the rows nor the header carry the column.
    EXPECT_EQ(plain.out.find("object_id"), std::string::npos);
    const ProgramRun from_json = run_batch({"--at", kNoon, "--object-id", json.path()});
    const ProgramRun from_tle = run_batch({"--at", kNoon, "--object-id", tle.path()});
    const std::vector<std::string> json_rows = rows_of(from_json.out);
    const std::vector<std::string> tle_rows = rows_of(from_tle.out);
    ASSERT_EQ(json_rows.size(), 4u);
    ASSERT_EQ(tle_rows.size(), 4u);
    // One form whatever the source: OBJECT_ID as given, the lines' "24001A"
    // with its century.
    EXPECT_EQ(json_rows[0].substr(0, 20), "99001,LOW,2024-001A,");
    // The two-line set's designator and OMM's OBJECT_ID must give identical rows.
    EXPECT_EQ(tle_rows, json_rows);
    EXPECT_EQ(from_json.out.substr(0, 40), "catalog_number,name,object_id,epoch_utc,");
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
