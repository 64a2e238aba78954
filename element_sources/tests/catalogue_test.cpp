// The catalogue layer's rules (identity, selection, designators) from the
// case table every face runs (tests/data/catalogue_cases.tsv), and the
// entries' place and findings.

#include "element_sources/catalogue.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sgp4ecef.h"
#include "tests/support/catalogue_cases.h"

namespace {

using namespace sgp4ecef::element_sources;

using namespace sgp4ecef::testing;

// Each identity row has four cells: a label, the catalogue text (escapes resolved against the
// table's named sets), the expected entries and the expected refusals, each list joined by " | ".
TEST(CatalogueRules, IdentityOfEverySourceFromTheCaseTable) {
    const CaseTable table = read_cases();
    // A floor on the row count makes a table that is empty or cut short fail, instead of passing
    // with no checks.
    ASSERT_GE(table.identity.size(), 8u);
    for (const std::vector<std::string>& c : table.identity) {
        ASSERT_EQ(c.size(), 4u) << c[0];
        // Each entry becomes "catalog_number catalogue_number object_id", with "-" for an empty
        // designator, so a whole reading compares as one list of strings.
        const CatalogueReading reading = read_catalogue_entries(unescaped(c[1], table.sets), {});
        std::vector<std::string> entries;
        for (const CatalogueSet& set : reading.sets) {
            entries.push_back(std::to_string(set.identity.catalog_number) + " " +
                              set.identity.catalogue_number + " " +
                              (set.identity.object_id.empty() ? "-" : set.identity.object_id));
        }
        EXPECT_EQ(entries, split(c[2], " | ")) << c[0];
        std::vector<std::string> refused;
        for (const CatalogueFinding& finding : reading.findings) {
            // At the reading level every finding is a refusal, written as "line code" with the
            // enum's number, so the table can name codes without their words.
            EXPECT_TRUE(finding.skipped) << c[0];
            refused.push_back(std::to_string(finding.line) + " " +
                              std::to_string(static_cast<int>(finding.code)));
        }
        EXPECT_EQ(refused, split(c[3], " | ")) << c[0];
    }
}

TEST(CatalogueRules, SelectionFromTheCaseTableInCppAndThroughTheExport) {
    const CaseTable table = read_cases();
    // Each selection row has five cells: a label, the items, the catalog number, the name and
    // "yes" or "no".
    ASSERT_GE(table.selection.size(), 15u);
    for (const std::vector<std::string>& c : table.selection) {
        ASSERT_EQ(c.size(), 5u) << c[0];
        std::vector<std::string> items;
        // Items are unescaped with no named sets, since a selection item is never a two-line set.
        for (const std::string& item : split(c[1], " | ")) items.push_back(unescaped(item, {}));
        const std::int64_t number = std::stoll(c[2]);
        const bool expected = c[4] == "yes";
        EXPECT_EQ(selects(items, number, c[3]), expected) << c[0];
        std::vector<const char*> pointers;
        for (const std::string& item : items) pointers.push_back(item.c_str());
        // The exported function takes C strings and a 32-bit count and answers 1 or 0, so each row
        // is checked in both faces against the same verdict.
        EXPECT_EQ(sgp4ecef_selects(pointers.data(), static_cast<std::int32_t>(pointers.size()),
                                   number, c[3].c_str()),
                  expected ? 1 : 0)
            << c[0];
    }
    // A null item in the array and a negative count are both refused with SGP4ECEF_REFUSED, not
    // read as "no match".
    const char* null_item = nullptr;
    EXPECT_EQ(sgp4ecef_selects(&null_item, 1, 1, "X"), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_selects(nullptr, -1, 1, "X"), SGP4ECEF_REFUSED);
}

TEST(CatalogueRules, DesignatorsFromTheCaseTable) {
    const CaseTable table = read_cases();
    ASSERT_GE(table.designator.size(), 5u);
    for (const std::vector<std::string>& c : table.designator) {
        // Column 0 is the designator as given and column 1 is the object_id text it must become.
        EXPECT_EQ(object_id_text(c[0]), c[1]) << c[0];
    }
}

// The place of each set and of each element line, and the check's
// warnings as coded findings on the entry they concern.
TEST(Catalogue, EntriesCarryTheirPlaceAndTheirFindings) {
    const CaseTable table = read_cases();
    std::string text = "\nISS\n" + table.sets.at("ISSa") + "\n\n" + table.sets.at("ISSb") + "\n" +
                       table.sets.at("N666a") + "\n" + table.sets.at("N666b") + "\n";
    text[text.find("ISS\n") + 4 + 68] = '0';  // a wrong checksum on line 1 of ISS
    const CatalogueReading reading = read_catalogue_entries(text, {});
    ASSERT_EQ(reading.sets.size(), 2u);
    const CatalogueSet& iss = reading.sets[0];
    EXPECT_EQ(iss.identity.name, "ISS");
    // A named set's label is its name in quotes, while an unnamed one is labelled by its
    // five-digit catalogue number, as the second set shows.
    EXPECT_EQ(iss.label, "\"ISS\"");
    EXPECT_EQ(iss.line, 2u);
    EXPECT_EQ(iss.line1_number, 3u);
    EXPECT_EQ(iss.line2_number, 5u);
    // Record is 0 for two-line text, which has lines but no records.
    EXPECT_EQ(iss.record, 0u);
    ASSERT_EQ(iss.findings.size(), 1u);
    // Element-check warnings are coded as 100 plus the check's own code, so one field tells reader
    // faults and check warnings apart.
    EXPECT_EQ(iss.findings[0].code, static_cast<FindingCode>(100 + SGP4ECEF_CHECK_CHECKSUM));
    EXPECT_FALSE(iss.findings[0].skipped);
    EXPECT_EQ(iss.findings[0].line, 3u);
    // Columns count from 1, so index 68 of the line is column 69.
    EXPECT_EQ(iss.findings[0].column, 69);
    EXPECT_EQ(iss.findings[0].text.rfind("line 1 column 69 of \"ISS\": checksum", 0), 0u)
        << iss.findings[0].text;
    EXPECT_EQ(reading.sets[1].label, "00666");
    EXPECT_EQ(reading.sets[1].line, 6u);
    EXPECT_TRUE(reading.sets[1].findings.empty());

    // With the check turned off, the broken checksum raises no finding, so the finding above comes
    // only from the check.
    CatalogueOptions unchecked;
    unchecked.check = false;
    EXPECT_TRUE(read_catalogue_entries(text, unchecked).sets[0].findings.empty());
}

// The reader's findings keep their codes: each way a two-line set goes
// wrong is told apart without reading its words.
TEST(Catalogue, ReaderFindingsHaveCodes) {
    const CaseTable table = read_cases();
    const std::string l1 = table.sets.at("ISSa");
    const std::string l2 = table.sets.at("ISSb");
    struct Case {
        std::string text;
        FindingCode code;
        std::size_t line;
    };
    // Each text breaks one rule of two-line sets, and only the first finding's code and line are
    // compared, since one fault may lead to more.
    const Case cases[] = {
        {"1 NAME\n" + l1 + "\n" + l2 + "\n", FindingCode::name_line_like_element_line, 1},
        {l2 + "\n", FindingCode::line2_without_line1, 1},
        {l1 + "\n" + l2 + "\nLAST\n", FindingCode::name_line_at_end, 3},
        {"NAME\nOTHER\n" + l1 + "\n" + l2 + "\n", FindingCode::name_line_without_line1, 1},
        {l1 + "\n", FindingCode::line1_at_end, 1},
        {l1 + "\nNAME\n", FindingCode::line1_without_line2, 1},
        {l1 + "\n" + l2.substr(0, 68) + "\n", FindingCode::line_length, 2},
        {"[1, 2]", FindingCode::record_refused, 0},
        {"hello\nworld\n", FindingCode::text_not_read, 0},
    };
    for (const Case& c : cases) {
        const CatalogueReading reading = read_catalogue_entries(c.text, {});
        ASSERT_FALSE(reading.findings.empty()) << c.text;
        EXPECT_EQ(reading.findings[0].code, c.code) << c.text << reading.findings[0].text;
        EXPECT_EQ(reading.findings[0].line, c.line) << c.text;
    }
}

// The exported catalogue gives what the layer gives: the entries with their
// texts, the refusals first, then each entry's warnings.
TEST(CatalogueExport, EntriesAndFindingsThroughTheCAbi) {
    const CaseTable table = read_cases();
    std::string text = "EYE\n" + table.sets.at("IOa") + "\n" + table.sets.at("IOb") + "\nISS\n" +
                       table.sets.at("ISSa") + "\n" + table.sets.at("ISSb") + "\n";
    text[text.find("ISS\n") + 4 + 68] = '0';
    sgp4ecef_catalogue_counts counts{};
    sgp4ecef_catalogue* catalogue = sgp4ecef_read_catalogue(
        text.data(), static_cast<std::int64_t>(text.size()), SGP4ECEF_FORMAT_AUTOMATIC, 1, &counts);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(counts.format, SGP4ECEF_FORMAT_TLE);
    ASSERT_EQ(counts.entries, 1);
    ASSERT_EQ(counts.findings, 2);
    sgp4ecef_catalogue_entry entry;
    ASSERT_EQ(sgp4ecef_catalogue_entry_at(catalogue, 0, &entry), 0);
    EXPECT_EQ(entry.identity.catalog_number, 25544);
    EXPECT_STREQ(entry.identity.catalogue_number, "25544");
    EXPECT_STREQ(entry.identity.object_id, "1998-067A");
    EXPECT_STREQ(entry.name, "ISS");
    EXPECT_STREQ(entry.label, "\"ISS\"");
    EXPECT_EQ(std::string(entry.line2), table.sets.at("ISSb"));
    EXPECT_EQ(entry.line, 4);
    EXPECT_EQ(entry.line1_number, 5);
    EXPECT_EQ(entry.line2_number, 6);
    // Findings are numbered refusals first, so the refusal is finding 0 and the one entry's own
    // warning is finding 1.
    EXPECT_EQ(entry.first_finding, 1);
    EXPECT_EQ(entry.finding_count, 1);
    sgp4ecef_catalogue_finding finding;
    ASSERT_EQ(sgp4ecef_catalogue_finding_at(catalogue, 0, &finding), 0);
    EXPECT_EQ(finding.code, SGP4ECEF_FINDING_CATALOGUE_NUMBER_I_OR_O);
    EXPECT_EQ(finding.skipped, 1);
    // A refusal belongs to no entry, so its entry index is -1, and its line is the refused set's
    // first line, 2.
    EXPECT_EQ(finding.entry, -1);
    EXPECT_EQ(finding.line, 2);
    ASSERT_EQ(sgp4ecef_catalogue_finding_at(catalogue, 1, &finding), 0);
    EXPECT_EQ(finding.code, static_cast<int>(SGP4ECEF_FINDING_ELEMENT_CHECK) + static_cast<int>(SGP4ECEF_CHECK_CHECKSUM));
    EXPECT_EQ(finding.skipped, 0);
    EXPECT_EQ(finding.entry, 0);
    // element_line is 1 for the set's first element line, and column 69 is the checksum column.
    EXPECT_EQ(finding.element_line, 1);
    EXPECT_EQ(finding.column, 69);
    // Indexes past the last entry or finding, and negative ones, are refused instead of read.
    EXPECT_EQ(sgp4ecef_catalogue_entry_at(catalogue, 1, &entry), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_catalogue_finding_at(catalogue, 2, &finding), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_catalogue_finding_at(catalogue, -1, &finding), SGP4ECEF_REFUSED);
    sgp4ecef_catalogue_free(catalogue);
    // Freeing a null catalogue is allowed, as a cleanup path may meet one.
    sgp4ecef_catalogue_free(nullptr);

    // Null text with a nonzero length and format code 6 each give no catalogue, but null text of
    // length 0 reads as an empty catalogue.
    EXPECT_EQ(sgp4ecef_read_catalogue(nullptr, 1, 0, 1, nullptr), nullptr);
    EXPECT_EQ(sgp4ecef_read_catalogue("x", 1, 6, 1, nullptr), nullptr);
    catalogue = sgp4ecef_read_catalogue(nullptr, 0, 0, 1, &counts);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(counts.entries, 0);
    sgp4ecef_catalogue_free(catalogue);
}

// A set made from its lines gets the same identity as when it is read
// from a catalogue.
TEST(CatalogueExport, IdentityOfMeanElementsIsTheCataloguesOne) {
    const CaseTable table = read_cases();
    sgp4ecef_mean_elements elements;
    // A return of 0 or more counts as success, and the last two arguments pass no finding buffer.
    ASSERT_GE(sgp4ecef_elements_from_lines(table.sets.at("N666a").c_str(),
                                           table.sets.at("N666b").c_str(), &elements, nullptr, 0),
              0);
    sgp4ecef_identity identity;
    ASSERT_EQ(sgp4ecef_identity_of(&elements, &identity), 0);
    EXPECT_EQ(identity.catalog_number, 666);
    EXPECT_STREQ(identity.catalogue_number, "00666");
    EXPECT_STREQ(identity.object_id, "1998-067A");
    EXPECT_EQ(sgp4ecef_identity_of(nullptr, &identity), SGP4ECEF_REFUSED);
}

}  // namespace

namespace {

// The selection's globs are the project's own matcher (the same on every
// platform); the C library's fnmatch with FNM_CASEFOLD, which the program
// used before, is an independent reference on random patterns and names.
TEST(CatalogueRules, GlobsAgreeWithTheCLibrarysFnmatch) {
    // The pattern alphabet holds every glob metacharacter, a backslash, digits, '-' and a blank,
    // and names draw from overlapping bytes so that matches and misses both occur.
    const std::string pattern_bytes = "aB*?[]!^-\\0 1";
    const std::string name_bytes = "abAB01-[]! \\";
    std::uint32_t state = 12345;
    // A fixed-seed linear congruential step: from 12345 the first call to next(7) gives 0, so
    // round 0's pattern has one byte, and every run draws the same cases.
    const auto next = [&state](std::size_t n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::size_t>((state >> 8) % n);
    };
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string pattern;
        std::string name;
        // Patterns run 1 to 7 bytes, so none is empty, while names run 0 to 6, which includes the
        // empty name.
        for (std::size_t k = next(7) + 1; k > 0; --k) pattern += pattern_bytes[next(pattern_bytes.size())];
        for (std::size_t k = next(7); k > 0; --k) name += name_bytes[next(name_bytes.size())];
        // Items that read as numbers or ranges are not globs.
        if (selects({pattern}, 123456789, "") != selects({pattern}, 123456789, "\x01")) continue;
        if (pattern.find_first_not_of("0123456789-") == std::string::npos) continue;
        // A glob item selects when it matches the name or the number's decimal text, case-folded,
        // so the reference asks fnmatch both.
        const bool expected = fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0 ||
                              fnmatch(pattern.c_str(), "123456789", FNM_CASEFOLD) == 0;
        EXPECT_EQ(selects({pattern}, 123456789, name), expected)
            << "pattern \"" << pattern << "\" name \"" << name << "\"";
        ++compared;
    }
    // Most of the 20000 rounds must be compared, so the skips above cannot quietly shrink the
    // check.
    EXPECT_GT(compared, 15000);
}

}  // namespace
