// The format of a catalogue from its first line, in the C++ reader and in
// the C function that reads catalogues: a table of first lines, and the
// whole texts users have (the public catalogues' full CSV, whose header
// starts with CCSDS_OMM_VERS, the word that also starts a KVN message).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/tests/three_messages.h"
#include "sgp4ecef.h"
#include "tests/support/element_sets.h"
#include "tests/support/omm_writer.h"

namespace sgp4ecef::element_sources {
namespace {

using testing::OmmFields;

// The second of the three messages is named "DECAYING", and the tests below find its row by that
// name.
std::vector<OmmFields> three_messages() { return element_sources::three_messages("DECAYING"); }

// The full "general perturbations" CSV of a public catalogue: header data
// and columns that are no OMM keyword around the elements, CCSDS_OMM_VERS
// where `place` says ("first", "last").
std::string full_csv(const std::string& place) {
    // Each message gets metadata columns before its elements and catalogue columns after them, one
    // with an empty value, as a public export has them.
    std::vector<OmmFields> messages = three_messages();
    for (OmmFields& m : messages) {
        const OmmFields before = {{"COMMENT", "GENERATED, BY HAND"},
                                  {"CREATION_DATE", "2026-12-15T06:26:11"},
                                  {"ORIGINATOR", "TEST"},
                                  {"CENTER_NAME", "EARTH"},
                                  {"REF_FRAME", "TEME"},
                                  {"TIME_SYSTEM", "UTC"},
                                  {"MEAN_ELEMENT_THEORY", "SGP4"}};
        const OmmFields after = {{"SEMIMAJOR_AXIS", "6790.1"}, {"PERIOD", "92.9"},
                                 {"OBJECT_TYPE", "PAYLOAD"},   {"DECAY_DATE", ""},
                                 {"FILE", "4711"},             {"GP_ID", "271828"},
                                 {"TLE_LINE0", "0 X"},         {"TLE_LINE1", "1 ..."},
                                 {"TLE_LINE2", "2 ..."}};
        m.insert(m.begin(), before.begin(), before.end());
        m.insert(m.end(), after.begin(), after.end());
        // "first" and "last" place the version column, and any other place, such as "none", leaves
        // it out.
        if (place == "first") m.insert(m.begin(), {"CCSDS_OMM_VERS", "3.0"});
        if (place == "last") m.emplace_back("CCSDS_OMM_VERS", "3.0");
    }
    return testing::as_csv(messages);
}

// A quote toggles the quoted state, so commas inside quoted fields stay, and a doubled quote
// toggles twice and changes nothing: a,"b,c",d with ';' becomes a;"b,c";d.
std::string with_separator(std::string csv, char separator) {
    bool quoted = false;
    for (char& c : csv) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) c = separator;
    }
    return csv;
}

struct FirstLine {
    const char* what;
    std::string text;
    InputFormat format;
};

std::vector<FirstLine> first_lines() {
    // CCSDS_OMM_VERS followed by a comma, an end of line, a tab or ';' makes CSV, and followed by
    // '=' makes KVN; a first line that only names a header word is a two-line name.
    return {
        {"OMM_VERS first in a CSV header", "CCSDS_OMM_VERS,OBJECT_NAME,NORAD_CAT_ID\n3.0,X,1\n",
         InputFormat::csv},
        {"OMM_VERS last", "OBJECT_NAME,NORAD_CAT_ID,CCSDS_OMM_VERS\r\nX,1,3.0\r\n", InputFormat::csv},
        {"OMM_VERS without NORAD_CAT_ID", "OBJECT_NAME,CCSDS_OMM_VERS\n", InputFormat::csv},
        {"OMM_VERS alone: a header of one column", "CCSDS_OMM_VERS\n3.0\n", InputFormat::csv},
        {"quoted header", "\"CCSDS_OMM_VERS\",\"NORAD_CAT_ID\"\n", InputFormat::csv},
        {"blanks around the words", " NORAD_CAT_ID , OBJECT_NAME \n", InputFormat::csv},
        {"byte order mark before the header", "\xef\xbb\xbf" "CCSDS_OMM_VERS,NORAD_CAT_ID\n",
         InputFormat::csv},
        {"';'-separated (refused by the CSV reader)", "CCSDS_OMM_VERS;OBJECT_NAME;NORAD_CAT_ID\n",
         InputFormat::csv},
        {"tab-separated", "OBJECT_NAME\tNORAD_CAT_ID\n", InputFormat::csv},
        {"KVN version line", "CCSDS_OMM_VERS = 3.0\n", InputFormat::kvn},
        {"KVN version line, byte order mark", "\xef\xbb\xbf" "CCSDS_OMM_VERS = 2.0\r\n", InputFormat::kvn},
        {"KVN version line, no blanks", "CCSDS_OMM_VERS=2.0\n", InputFormat::kvn},
        {"KVN comment with commas", "COMMENT NORAD_CAT_ID, OBJECT_NAME\n", InputFormat::kvn},
        {"KVN keyword line", "OBJECT_NAME = ISS\n", InputFormat::kvn},
        {"a name naming the word", "NORAD_CAT_ID ISS\n1 25544U", InputFormat::two_line},
        {"a name with ';'", "SAT; NORAD_CAT_ID 5\n", InputFormat::two_line},
        {"three-line set", "ISS (ZARYA)\n1 25544U", InputFormat::two_line},
        {"JSON array", " [ {", InputFormat::json},
        {"JSON Lines", "{\"NORAD_CAT_ID\": 1}\n{\"NORAD_CAT_ID\": 2}\n", InputFormat::json},
        {"XML", "<?xml version=\"1.0\"?>", InputFormat::xml},
        {"empty", "", InputFormat::two_line},
    };
}

// InputFormat::automatic has no code of its own and falls through to SGP4ECEF_FORMAT_AUTOMATIC.
int32_t code_of(InputFormat format) {
    switch (format) {
        case InputFormat::two_line: return SGP4ECEF_FORMAT_TLE;
        case InputFormat::csv: return SGP4ECEF_FORMAT_CSV;
        case InputFormat::json: return SGP4ECEF_FORMAT_JSON;
        case InputFormat::xml: return SGP4ECEF_FORMAT_XML;
        case InputFormat::kvn: return SGP4ECEF_FORMAT_KVN;
        case InputFormat::automatic: break;
    }
    return SGP4ECEF_FORMAT_AUTOMATIC;
}

TEST(FormatDetection, TableOfFirstLinesInTheReaderAndTheCFunction) {
    for (const FirstLine& c : first_lines()) {
        SCOPED_TRACE(c.what);
        // The C++ detector and the exported one must agree on every first line.
        EXPECT_EQ(detect_input_format(c.text), c.format);
        EXPECT_EQ(sgp4ecef_detect_format(c.text.data(), static_cast<int64_t>(c.text.size())),
                  code_of(c.format));
    }
}

// The sets read through the C function, and its findings' messages.
std::vector<sgp4ecef_mean_elements> read_through_c(const std::string& text,
                                                   std::vector<std::string>& messages) {
    // Both buffers hold 8, which is more than the tests read, so a longer result shows up as a
    // wrong count, not an overflow.
    std::vector<sgp4ecef_mean_elements> sets(8);
    std::vector<sgp4ecef_source_finding> findings(8);
    int32_t finding_count = 0;
    const int32_t count = sgp4ecef_read_elements(
        text.data(), static_cast<int64_t>(text.size()), SGP4ECEF_FORMAT_AUTOMATIC, sets.data(),
        static_cast<int32_t>(sets.size()), findings.data(), static_cast<int32_t>(findings.size()),
        &finding_count);
    // A negative count returned by the C function reads as no sets.
    sets.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    messages.clear();
    // finding_count may be larger than the buffer, so at most the 8 written messages are copied.
    for (int32_t i = 0; i < finding_count && i < 8; ++i) messages.emplace_back(findings[i].message);
    return sets;
}

TEST(FormatDetection, FullCatalogueCsvReadsEverySet) {
    // Three places times two beginnings make six texts, each read by the C++ reader and by the C
    // function.
    for (const std::string place : {"first", "last", "none"}) {
        for (const std::string mark : {"", "\xef\xbb\xbf"}) {
            SCOPED_TRACE("CCSDS_OMM_VERS " + place + (mark.empty() ? "" : ", byte order mark"));
            const std::string text = mark + full_csv(place);
            const SourceReading reading = read_element_source(text, InputFormat::automatic);
            EXPECT_EQ(reading.format, InputFormat::csv);
            ASSERT_EQ(reading.sets.size(), 3u);
            // gtest evaluates the streamed message only when the check fails, so front() is
            // reached only when findings is not empty.
            EXPECT_TRUE(reading.findings.empty()) << reading.findings.front().message;
            EXPECT_EQ(reading.sets[2].name, "GEO");
            std::vector<std::string> messages;
            const std::vector<sgp4ecef_mean_elements> sets = read_through_c(text, messages);
            ASSERT_EQ(sets.size(), 3u);
            EXPECT_TRUE(messages.empty());
            EXPECT_STREQ(sets[0].name, "LOW");
        }
    }
}

TEST(FormatDetection, OtherSeparatorsAreRefusedByName) {
    const struct {
        char separator;
        const char* named;
    } kCases[] = {{';', "separates its columns by \";\""}, {'\t', "separates its columns by a tab"},
                  {'|', "separates its columns by \"|\""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.named);
        // The separator swap starts from the version-first CSV, whose header is still detected as
        // CSV, so the CSV reader is the one that refuses it and names the separator.
        const std::string text = with_separator(full_csv("first"), c.separator);
        const SourceReading reading = read_element_source(text, InputFormat::automatic);
        EXPECT_TRUE(reading.sets.empty());
        ASSERT_EQ(reading.findings.size(), 1u);
        EXPECT_NE(reading.findings[0].message.find(c.named), std::string::npos)
            << reading.findings[0].message;
        std::vector<std::string> messages;
        // The C function refuses the same way, with a single finding naming the separator.
        EXPECT_TRUE(read_through_c(text, messages).empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
    }
}

TEST(FormatDetection, RowsOfBareCommasAreNoRecords) {
    std::string text = testing::as_csv(three_messages());
    // Sixteen commas are seventeen empty fields, a row as wide as the header.
    const std::string bare = std::string(16, ',') + "\r\n";
    // Between the rows and below them, as a spreadsheet leaves them.
    text.insert(text.find("\r\n", text.find("DECAYING")) + 2, bare + " , ,\r\n");
    text += bare + bare;
    const SourceReading reading = read_element_source(text, InputFormat::automatic);
    ASSERT_EQ(reading.sets.size(), 3u);
    EXPECT_TRUE(reading.findings.empty()) << reading.findings.front().message;
    // Records count messages; lines stay those of the file.
    EXPECT_EQ(reading.sets[2].record, 3u);
    EXPECT_EQ(reading.sets[2].line, 6u);
}

TEST(FormatDetection, JsonLinesAreReadOneRecordALine) {
    std::vector<OmmFields> messages = three_messages();
    const std::string plain = testing::as_json_lines(messages, false);
    const SourceReading reading = read_element_source(plain, InputFormat::automatic);
    EXPECT_EQ(reading.format, InputFormat::json);
    ASSERT_EQ(reading.sets.size(), 3u);
    EXPECT_TRUE(reading.findings.empty()) << reading.findings.front().message;
    const SourceReading array = read_element_source(testing::as_json(messages, false), InputFormat::automatic);
    ASSERT_EQ(array.sets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reading.sets[i].record, i + 1);
        EXPECT_EQ(reading.sets[i].line, i + 1);
        // JSON Lines and a JSON array of the same messages must give byte-identical elements.
        EXPECT_EQ(std::memcmp(&reading.sets[i].elements, &array.sets[i].elements,
                              sizeof array.sets[i].elements),
                  0);
    }
    std::vector<std::string> c_messages;
    EXPECT_EQ(read_through_c(plain, c_messages).size(), 3u);

    // CR LF and blank lines; the second record refused for its field, by
    // its number and line; a line cut short in the third.
    messages[1].emplace_back("MEAN_MOTION", "15.0");
    // Lines: 1 empty, 2 LOW, 3 blank, 4 DECAYING, 5 blank, 6 GEO, and cutting from the last '}'
    // leaves GEO's record unclosed.
    std::string text = "\r\n" + testing::as_json_lines(messages, false, "\r\n\r\n");
    text.erase(text.rfind('}'));
    const SourceReading bad = read_element_source(text, InputFormat::automatic);
    ASSERT_EQ(bad.sets.size(), 1u);
    EXPECT_EQ(bad.sets[0].name, "LOW");
    EXPECT_EQ(bad.sets[0].line, 2u);
    ASSERT_EQ(bad.findings.size(), 2u);
    // A refused record gets both its record number and the line it starts on, even though blank
    // lines push the two apart.
    EXPECT_EQ(bad.findings[0].line, 4u);
    EXPECT_EQ(bad.findings[0].record, 2u);
    EXPECT_NE(bad.findings[0].message.find("record 2 (OBJECT_NAME \"DECAYING\"): MEAN_MOTION is given more than once"),
              std::string::npos)
        << bad.findings[0].message;
    EXPECT_EQ(bad.findings[1].line, 6u);
    EXPECT_EQ(bad.findings[1].record, 3u);
    EXPECT_NE(bad.findings[1].message.find("record 3 is incomplete and not read"), std::string::npos)
        << bad.findings[1].message;
}

}  // namespace
}  // namespace sgp4ecef::element_sources
