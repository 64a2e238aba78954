// Bad input: every message that cannot be read is one finding naming the
// record (or line) and the field, and the messages around it are still read;
// a text that is no format is one finding; hostile texts (entity bombs, deep
// nesting, huge lines) end quickly with a finding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/tests/three_messages.h"
#include "tests/support/omm_writer.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::element_sources {
namespace {

using testing::OmmFields;

// Three good messages; the tests spoil the second, named "BAD".
std::vector<OmmFields> three_messages() { return element_sources::three_messages("BAD"); }

// The first field with the key takes the new value, and a key not present is appended at the end.
void set_field(OmmFields& m, const std::string& key, const std::string& value) {
    for (auto& [k, v] : m) {
        if (k == key) {
            v = value;
            return;
        }
    }
    m.emplace_back(key, value);
}

// Only the first field with the key is removed, and a missing key leaves the message as it was.
void erase_field(OmmFields& m, const std::string& key) {
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it->first == key) {
            m.erase(it);
            return;
        }
    }
}

struct FieldCase {
    const char* what;
    const char* key;
    const char* value;  // nullptr: the key is left out
    const char* finding;
};

// Each case spoils message 2, and the finding must contain the case's text, so a short text checks
// only the fault's own words.
const FieldCase kFieldCases[] = {
    {"missing mandatory field", "MEAN_MOTION", nullptr, "MEAN_MOTION is missing"},
    {"missing epoch", "EPOCH", nullptr, "EPOCH is missing"},
    {"missing catalogue number", "NORAD_CAT_ID", nullptr, "NORAD_CAT_ID is missing"},
    {"non-number", "ECCENTRICITY", "0.0O05", "ECCENTRICITY \"0.0O05\" is not a number"},
    {"NaN text", "MEAN_MOTION", "NaN", "MEAN_MOTION \"NaN\" is not a finite number"},
    {"infinity text", "BSTAR", "-Infinity", "BSTAR \"-Infinity\" is not a finite number"},
    {"overflowing number", "INCLINATION", "1e999", "INCLINATION \"1e999\" is out of range"},
    {"hexadecimal", "RA_OF_ASC_NODE", "0x1p4", "RA_OF_ASC_NODE \"0x1p4\" is not a number"},
    {"malformed epoch", "EPOCH", "2026-13-01T00:00:00",
     "record 2 (OBJECT_NAME \"BAD\"): EPOCH \"2026-13-01T00:00:00\" is not a date"},
    {"epoch with a comma", "EPOCH", "2026-05-13T10:11:17,5", "is not a date"},
    {"epoch in another time zone", "EPOCH", "2026-05-13T10:11:17+02:00",
     "EPOCH \"2026-05-13T10:11:17+02:00\" is not UTC"},
    {"leap second", "EPOCH", "2016-12-31T23:59:60", "is a leap second"},
    {"another time system", "TIME_SYSTEM", "TAI", "TIME_SYSTEM is \"TAI\""},
    {"eccentricity 1", "ECCENTRICITY", "1.0", "ECCENTRICITY \"1.0\" is outside 0 .. 1"},
    {"negative eccentricity", "ECCENTRICITY", "-0.001", "is outside 0 .. 1"},
    {"mean motion 0", "MEAN_MOTION", "0.0", "MEAN_MOTION \"0.0\" is not above 0"},
    {"negative mean motion", "MEAN_MOTION", "-15.5", "is not above 0"},
    {"catalogue number 10^9", "NORAD_CAT_ID", "1000000000",
     "NORAD_CAT_ID \"1000000000\" is outside 0 .. 999999999"},
    {"negative catalogue number", "NORAD_CAT_ID", "-5", "is outside 0 .. 999999999"},
    {"fractional catalogue number", "NORAD_CAT_ID", "25544.5", "is not a whole number"},
    {"SGP4-XP", "EPHEMERIS_TYPE", "4", "EPHEMERIS_TYPE is \"4\" (SGP4-XP"},
    {"another theory", "MEAN_ELEMENT_THEORY", "DSST", "MEAN_ELEMENT_THEORY is \"DSST\""},
    {"another frame", "REF_FRAME", "GCRF", "REF_FRAME is \"GCRF\""},
    {"another centre", "CENTER_NAME", "MOON", "CENTER_NAME is \"MOON\""},
    {"two-letter classification", "CLASSIFICATION_TYPE", "UC", "is not one letter"},
};

TEST(OmmBadInput, EachFieldFaultRefusesItsMessageAloneInEveryFormat) {
    for (const FieldCase& c : kFieldCases) {
        std::vector<OmmFields> messages = three_messages();
        // A metadata column in CSV: the good messages carry their good value.
        const std::pair<const char*, const char*> kGood[] = {
            {"TIME_SYSTEM", "UTC"}, {"MEAN_ELEMENT_THEORY", "SGP4"}, {"REF_FRAME", "TEME"},
            {"CENTER_NAME", "EARTH"}, {"EPHEMERIS_TYPE", "0"}};
        for (const auto& [key, good] : kGood) {
            if (std::string(c.key) == key) {
                for (OmmFields& m : messages) set_field(m, key, good);
            }
        }
        // A null value drops the key from message 2 and anything else replaces it.
        if (c.value == nullptr) {
            erase_field(messages[1], c.key);
        } else {
            set_field(messages[1], c.key, c.value);
        }
        // CSV needs the same columns in every row: only where a value is given.
        std::vector<std::pair<std::string, std::string>> texts = {
            {"json", testing::as_json(messages, true)}, {"kvn", testing::as_kvn(messages)}};
        // A CSV row cannot leave out a column that the other rows have, so cases with a missing
        // key are not written as CSV.
        if (c.value != nullptr) texts.emplace_back("csv", testing::as_csv(messages));
        texts.emplace_back("xml", testing::as_xml(messages));
        for (const auto& [format, text] : texts) {
            // The JSON, KVN and XML writers write the metadata themselves
            // (so a second value would be a duplicate): CSV carries these
            // cases, and the next test KVN.
            const std::string key = c.key;
            if (format != "csv" && (key == "TIME_SYSTEM" || key == "MEAN_ELEMENT_THEORY" ||
                                    key == "REF_FRAME" || key == "CENTER_NAME")) {
                continue;
            }
            SCOPED_TRACE(std::string(c.what) + " in " + format);
            const SourceReading reading = read_element_source(text, InputFormat::automatic);
            // Whatever the fault, messages 1 and 3 must still be read, in order.
            ASSERT_EQ(reading.sets.size(), 2u);
            EXPECT_STREQ(reading.sets[0].elements.name, "LOW");
            EXPECT_STREQ(reading.sets[1].elements.name, "GEO");
            ASSERT_EQ(reading.findings.size(), 1u);
            const SourceFinding& finding = reading.findings[0];
            EXPECT_NE(finding.message.find("record 2 (OBJECT_NAME \"BAD\"): "), std::string::npos)
                << finding.message;
            EXPECT_NE(finding.message.find(c.finding), std::string::npos) << finding.message;
            EXPECT_EQ(finding.record, 2u);
            // Line-based formats name the line where the message begins.
            if (format == "csv") {
                EXPECT_EQ(finding.line, 3u);
            }
            if (format == "json") {
                EXPECT_EQ(finding.line, 0u);
            }
            if (format == "kvn" || format == "xml") {
                // In KVN and XML the second message starts after the whole first one, so its line
                // is only bounded from below.
                EXPECT_GT(finding.line, 10u);
            }
        }
    }
}

// The metadata that makes elements not SGP4's, given once in each format
// whose writer leaves it out.
TEST(OmmBadInput, MetadataOfAnotherTheoryIsRefusedPerMessage) {
    const std::string kvn = testing::as_kvn(three_messages());
    std::string text = kvn;
    // The second message's frame.
    const std::size_t second = text.find("REF_FRAME = TEME", text.find("CCSDS_OMM_VERS", 1));
    // 16 is the length of "REF_FRAME = TEME", so the line keeps its length.
    text.replace(second, 16, "REF_FRAME = ITRF");
    const SourceReading reading = read_element_source(text, InputFormat::automatic);
    ASSERT_EQ(reading.sets.size(), 2u);
    ASSERT_EQ(reading.findings.size(), 1u);
    EXPECT_NE(reading.findings[0].message.find(
                  "record 2 (OBJECT_NAME \"BAD\"): not SGP4 elements: REF_FRAME is \"ITRF\""),
              std::string::npos)
        << reading.findings[0].message;
}

TEST(OmmBadInput, DuplicatedKeysRefuseTheMessage) {
    std::vector<OmmFields> messages = three_messages();
    messages[1].emplace_back("MEAN_MOTION", "15.0");
    // The XML writer writes each element once: the second goes in by hand.
    std::string xml = testing::as_xml(three_messages());
    // The extra element goes in before the first MEAN_MOTION after "BAD", that is inside message
    // 2.
    xml.insert(xml.find("<MEAN_MOTION>", xml.find("BAD")), "<MEAN_MOTION>15.0</MEAN_MOTION>");
    for (const std::string& text :
         {testing::as_json(messages, false), testing::as_kvn(messages), xml}) {
        const SourceReading reading = read_element_source(text, InputFormat::automatic);
        EXPECT_EQ(reading.sets.size(), 2u);
        ASSERT_EQ(reading.findings.size(), 1u);
        EXPECT_NE(reading.findings[0].message.find("MEAN_MOTION is given more than once"),
                  std::string::npos)
            << reading.findings[0].message;
    }
    // In CSV a repeated column is the header's fault: one finding, no row.
    std::string csv = testing::as_csv(three_messages());
    // Both names have 11 characters, and the first INCLINATION is in the header, which then names
    // MEAN_MOTION twice, so no row is read.
    csv.replace(csv.find("INCLINATION"), 11, "MEAN_MOTION");
    const SourceReading reading = read_element_source(csv, InputFormat::automatic);
    EXPECT_TRUE(reading.sets.empty());
    ASSERT_EQ(reading.findings.size(), 1u);
    EXPECT_NE(reading.findings[0].message.find("the CSV header names \"MEAN_MOTION\" twice"),
              std::string::npos);
}

struct TextCase {
    const char* what;
    std::string text;
    std::size_t sets;     // read
    // An empty finding text means the text must read with no findings at all.
    const char* finding;  // part of the first finding; "" for none
    std::size_t line;     // of the first finding
};

std::vector<TextCase> text_cases() {
    const std::vector<OmmFields> messages = three_messages();
    const std::string json = testing::as_json(messages, false);
    const std::string xml = testing::as_xml(messages);
    const std::string csv = testing::as_csv(messages);
    const std::string kvn = testing::as_kvn(messages);
    std::string services;
    // A text of 355 tab-separated lines, none of them an element line, must come out as one
    // finding with the line count, not one finding a line.
    for (int i = 0; i < 355; ++i) services += "service" + std::to_string(i) + "\t" + std::to_string(i) + "/tcp\n";
    std::string csv_wrong_count = csv;
    // ",extra" goes before the CRLF that ends BAD's row, making 18 fields against 17.
    csv_wrong_count.insert(csv_wrong_count.find("\r\n", csv_wrong_count.find("BAD")), ",extra");
    std::string csv_quoted = csv;
    // A quoted name holding a comma, a doubled quote and a CRLF must still read as one field of
    // one record, so all three sets come through.
    csv_quoted.replace(csv_quoted.find("BAD"), 3, "\"BAD, \"\"QUOTED\"\"\r\nNAME\"");
    std::string kvn_bad_line = kvn;
    // A line with ':' for '=' is put in front of BAD's name, so message 2 is refused and the other
    // two are read.
    kvn_bad_line.insert(kvn_bad_line.find("OBJECT_NAME = BAD"), "MEAN_MOTION: 15\n");
    // Each entity is ten of the one before, so &lol9; would grow to 10000 copies of "lol"; the
    // test wants it left unexpanded and all three sets read.
    const std::string entity_bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
        " <!ENTITY lol9 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n]>\n" +
        xml.substr(xml.find("<ndm>"));
    std::string bomb = entity_bomb;
    // 16 is the length of "<OBJECT_NAME>LOW", so the first name becomes the entity reference.
    bomb.replace(bomb.find("<OBJECT_NAME>LOW"), 16, "<OBJECT_NAME>&lol9;");
    // JSON cut short keeps the two records before the cut, and XML cut short names the broken
    // record and says none follows.
    return {
        {"JSON cut short in the third record", json.substr(0, json.find("GEO") + 10), 2,
         "the JSON text is malformed or cut short at byte", 0},
        {"XML cut short in the third message", xml.substr(0, xml.find("GEO") + 10), 2,
         "record 3 (OBJECT_NAME \"GEO\"), where it is, is not read; no record after it", 0},
        {"JSON with a byte order mark", "\xef\xbb\xbf" + json, 3, "", 0},
        {"CSV with a byte order mark", "\xef\xbb\xbf" + csv, 3, "", 0},
        {"XML with a byte order mark", "\xef\xbb\xbf" + xml, 3, "", 0},
        {"UTF-16 text", std::string("\xff\xfe[\0{\0", 6), 0, "UTF-16", 0},
        {"100 MB of one line", std::string(100u << 20, 'A'), 0, "at the end of the input", 1},
        {"deeply nested JSON", std::string(100000, '[') + std::string(100000, ']'), 0,
         "nests arrays and objects deeper than 64 levels", 0},
        {"nested value in a record", "[{\"NORAD_CAT_ID\": {\"a\": [1]}}]", 0,
         "record 1: \"NORAD_CAT_ID\" holds an object or array, not a value", 0},
        {"JSON array of numbers", "[1, 2]", 0, "record 1 is a value, not an object of keywords", 0},
        {"XML entity bomb: nothing expanded", bomb, 3, "", 0},
        {"XML that is no OMM", "<html><body>no</body></html>", 0,
         "the XML text holds no <omm> message", 0},
        {"CSV row with a field too many", csv_wrong_count, 2,
         "record 2 (OBJECT_NAME \"BAD\"): 18 fields, the header has 17", 3},
        {"CSV name with a comma, a quote and a line break", csv_quoted, 3, "", 0},
        {"CSV quote not closed", csv.substr(0, csv.find("GEO")) + "\"GEO", 2,
         "record 3 (OBJECT_NAME \"GEO\"): a quoted field is not closed", 4},
        {"KVN line without =", kvn_bad_line, 2, "is not KEYWORD = value", 0},
        {"a file that is no catalogue", services, 0,
         "no element sets: none of the 355 lines is an element line", 0},
    };
}

TEST(OmmBadInput, TextsThatAreBrokenOrHostileGiveClearFindings) {
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.what);
        const SourceReading reading = read_element_source(c.text, InputFormat::automatic);
        EXPECT_EQ(reading.sets.size(), c.sets);
        if (std::string(c.finding).empty()) {
            EXPECT_TRUE(reading.findings.empty()) << reading.findings.front().message;
            continue;
        }
        ASSERT_FALSE(reading.findings.empty());
        // Up to two findings are allowed, and any one of them may carry the expected text.
        EXPECT_LE(reading.findings.size(), 2u);
        bool said = false;
        for (const SourceFinding& f : reading.findings) {
            said = said || f.message.find(c.finding) != std::string::npos;
        }
        EXPECT_TRUE(said) << reading.findings[0].message;
        if (c.line != 0) {
            EXPECT_EQ(reading.findings[0].line, c.line);
        }
        for (const SourceFinding& f : reading.findings) {
            // Findings stay under 400 bytes and hold only printable ASCII, so input bytes such as
            // a byte order mark or zeros never show up in a message.
            EXPECT_LT(f.message.size(), 400u);
            for (const char ch : f.message) {
                EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7f)
                    << f.message;
            }
        }
    }
}

// A fault in XML stops the parse: the message it breaks is never read
// from its first half, and the finding names it and counts the messages
// after it that were not read.
TEST(OmmBadInput, BrokenXmlMessageIsNotReadAndTheRestIsCounted) {
    const std::string xml = testing::as_xml(three_messages());
    const auto without = [&xml](const std::string& tag, std::size_t after) {
        std::string text = xml;
        // The tag removed is the first one after "BAD" when after is 2, and otherwise the first
        // one after "LOW".
        text.erase(text.find(tag, xml.find(after == 2 ? "BAD" : "LOW")), tag.size());
        return text;
    };
    struct XmlCase {
        const char* what;
        std::string text;
        std::vector<std::string> names;  // of the sets read
        const char* finding;
    };
    const XmlCase kCases[] = {
        {"</meanElements> missing in the second", without("</meanElements>", 2), {"LOW"},
         "record 2 (OBJECT_NAME \"BAD\"), where it is, is not read; 1 record after it not read"},
        {"</omm> missing in the second", without("</omm>", 2), {"LOW"},
         "record 2 (OBJECT_NAME \"BAD\"), where it is, is not read; 1 record after it not read"},
        {"</EPOCH> missing in the first", without("</EPOCH>", 1), {},
         "record 1 (OBJECT_NAME \"LOW\"), where it is, is not read; 2 records after it not read"},
        {"cut short in the third", xml.substr(0, xml.find("GEO") + 10), {"LOW", "BAD"},
         "record 3 (OBJECT_NAME \"GEO\"), where it is, is not read; no record after it"},
    };
    for (const XmlCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const SourceReading reading = read_element_source(c.text, InputFormat::automatic);
        std::vector<std::string> names;
        for (const SourcedElements& set : reading.sets) names.push_back(set.name);
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(reading.findings.size(), 1u) << reading.findings.front().message;
        EXPECT_NE(reading.findings[0].message.find(c.finding), std::string::npos)
            << reading.findings[0].message;
        EXPECT_NE(reading.findings[0].message.find("the XML text is malformed or cut short ("),
                  std::string::npos);
        // The broken message is the first one not read, so its record is the number read plus one.
        EXPECT_EQ(reading.findings[0].record, names.size() + 1);
    }
}

TEST(OmmBadInput, EntityBombNameStaysUnexpanded) {
    const std::string xml = testing::as_xml(three_messages());
    // Entity b holds ten references to a, and the reader must leave the reference itself as the
    // name.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE ndm [\n <!ENTITY a \"aaaaaaaaaa\">\n"
                       " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n" +
                       xml.substr(xml.find("<ndm>"));
    bomb.replace(bomb.find("<OBJECT_NAME>LOW"), 16, "<OBJECT_NAME>&b;");
    const SourceReading reading = read_element_source(bomb, InputFormat::automatic);
    ASSERT_EQ(reading.sets.size(), 3u);
    EXPECT_EQ(reading.sets[0].name, "&b;");
}

TEST(OmmBadInput, ForcedFormatReadsWhatDetectionWouldNot) {
    // A CSV file whose header does not come first is not detected; forced,
    // it is read as CSV and the header fault is said.
    const std::string csv = testing::as_csv(three_messages());
    // Forced to CSV, the same text reads all three sets.
    EXPECT_EQ(read_element_source(csv, InputFormat::csv).sets.size(), 3u);
    const SourceReading as_two_line = read_element_source(csv, InputFormat::two_line);
    EXPECT_TRUE(as_two_line.sets.empty());
    // Read as two-line text, the whole CSV gives one finding and no sets.
    ASSERT_EQ(as_two_line.findings.size(), 1u);  // one finding, not one a line
    // A forced CSV with no NORAD_CAT_ID column is refused with one finding naming that column.
    const SourceReading wrong = read_element_source("a,b\n1,2\n", InputFormat::csv);
    ASSERT_EQ(wrong.findings.size(), 1u);
    EXPECT_NE(wrong.findings[0].message.find("names no NORAD_CAT_ID column"), std::string::npos);
}

TEST(OmmBadInput, DetectionLooksAtTheFirstNonBlankBytes) {
    struct DetectCase {
        const char* text;
        InputFormat format;
    };
    const DetectCase kCases[] = {
        {"  \n [ ]", InputFormat::json},
        {"{\"EPOCH\": 1}", InputFormat::json},
        {"\xef\xbb\xbf<?xml version=\"1.0\"?><ndm/>", InputFormat::xml},
        {"OBJECT_NAME,NORAD_CAT_ID\r\nX,1\r\n", InputFormat::csv},
        {"\"OBJECT_NAME\",\"NORAD_CAT_ID\"\n", InputFormat::csv},
        {"CCSDS_OMM_VERS = 2.0\n", InputFormat::kvn},
        {"COMMENT hello\nOBJECT_NAME = X\n", InputFormat::kvn},
        {"OBJECT_NAME = ISS\n", InputFormat::kvn},
        {"ISS (ZARYA)\n1 25544U", InputFormat::two_line},
        {"NORAD_CAT_ID ISS\n", InputFormat::two_line},  // a name, not a header
        {"", InputFormat::two_line},
    };
    for (const DetectCase& c : kCases) {
        EXPECT_EQ(detect_input_format(c.text), c.format) << c.text;
    }
}

}  // namespace
}  // namespace sgp4ecef::element_sources
