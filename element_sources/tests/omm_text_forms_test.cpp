// Forms of the message texts that the readers must see through: JSON texts
// read by the fast path and by the event reader give the same sets and the
// same findings (and text after the top value is a finding, never ignored);
// XML character references in names are decoded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/omm_json_events.h"
#include "element_sources/tests/same_elements.h"
#include "tests/support/element_sets.h"
#include "tests/support/omm_writer.h"

namespace sgp4ecef::element_sources {
namespace {

// One flat JSON record of a test set, without the array around it.
std::string json_record(const sgp4ecef::testing::ElementSet& set, const std::string& name) {
    std::string array = sgp4ecef::testing::as_json(
        {sgp4ecef::testing::omm_fields_from_lines(set.line1, set.line2, name, 0)}, false);
    const std::size_t open = array.find('{');
    return array.substr(open, array.rfind('}') + 1 - open);
}

std::string low() { return json_record(sgp4ecef::testing::kLowOrbit, "LOW"); }
std::string geo() { return json_record(sgp4ecef::testing::kGeostationary, "GEO"); }

// The record with its first key written with an escape: the key is the same
// once decoded.
std::string with_escaped_key(std::string record, const std::string& key, const std::string& escaped) {
    const std::size_t at = record.find("\"" + key + "\"");
    return record.replace(at + 1, key.size(), escaped);
}

struct JsonCase {
    const char* what;
    std::string text;
    std::size_t sets;  // sets read (those before the fault of a malformed text)
                       // and findings when it is malformed
    bool malformed;
};

std::vector<JsonCase> json_cases() {
    return {
        {"array of two", "[" + low() + ",\n" + geo() + "]", 2, false},
        {"one object", low(), 1, false},
        {"blanks after the array", "\n [" + low() + "] \r\n\t", 1, false},
        {"empty array", "[]", 0, false},
        {"two arrays one after the other", "[" + low() + "][" + geo() + "]", 1, true},
        {"two arrays with a line between", "[" + low() + "]\n[" + geo() + "]\n", 1, true},
        {"an object then junk", low() + " x", 1, true},
        {"an object then a second brace", low() + "}", 1, true},
        {"an array then null", "[" + low() + "] null", 1, true},
        {"two objects", low() + "\n" + geo(), 1, true},
        {"trailing comma in the array", "[" + low() + ",]", 1, true},
        {"trailing comma in a record", "[" + low().substr(0, low().size() - 1) + ",}]", 0, true},
        {"escaped key, \\u005f", "[" + with_escaped_key(low(), "OBJECT_NAME", "OBJECT\\u005fNAME") + "]", 1, false},
        {"escaped key, \\u0045 first", "[" + with_escaped_key(low(), "EPOCH", "\\u0045POCH") + "," + geo() + "]", 2,
         false},
        {"escaped name", "[" + with_escaped_key(low(), "LOW", "L\\\"O\\u00e9W\\\\") + "]", 1, false},
        {"cut short", "[" + low().substr(0, 40), 0, true},
    };
}

void expect_same_set(const SourcedElements& a, const SourcedElements& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.object_id, b.object_id);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.record, b.record);
    sgp4ecef::testing::expect_same_elements(a.elements, b.elements);
    EXPECT_STREQ(a.elements.name, b.elements.name);
    EXPECT_STREQ(a.elements.international_designator, b.elements.international_designator);
}

TEST(OmmJsonPaths, BothReadersGiveTheSameSetsAndFindings) {
    for (const JsonCase& c : json_cases()) {
        SCOPED_TRACE(c.what);
        SourceReading fast;
        read_omm_json(c.text, fast);
        SourceReading events;
        read_omm_json_events(c.text, events);
        ASSERT_EQ(fast.sets.size(), events.sets.size());
        for (std::size_t i = 0; i < fast.sets.size(); ++i) expect_same_set(fast.sets[i], events.sets[i]);
        ASSERT_EQ(fast.findings.size(), events.findings.size());
        for (std::size_t i = 0; i < fast.findings.size(); ++i) {
            EXPECT_EQ(fast.findings[i].message, events.findings[i].message);
            EXPECT_EQ(fast.findings[i].line, events.findings[i].line);
            EXPECT_EQ(fast.findings[i].record, events.findings[i].record);
        }
        // And what each case is: a malformed text is never read in silence.
        EXPECT_EQ(fast.sets.size(), c.sets);
        EXPECT_EQ(fast.findings.empty(), !c.malformed);
    }
}

TEST(OmmJsonPaths, EscapedTextIsDecoded) {
    const std::string text = "[" + with_escaped_key(with_escaped_key(low(), "OBJECT_NAME", "OBJECT\\u005fNAME"),
                                                    "LOW", "L\\\"O\\u00e9W\\\\") + "]";
    SourceReading fast;
    read_omm_json(text, fast);
    ASSERT_EQ(fast.sets.size(), 1u);
    EXPECT_EQ(fast.sets[0].name, "L\"O\xc3\xa9W\\");
}

// XML names: the predefined entities and character references, decimal and
// hexadecimal, are the characters they stand for.
TEST(OmmXmlText, CharacterReferencesInNamesAreDecoded) {
    const struct {
        const char* written;
        const char* name;
    } cases[] = {
        {"A &amp; B", "A & B"},
        {"&lt;SAT&gt;", "<SAT>"},
        {"&#x41;&#x4F;S", "AOS"},
        {"&#65;&#66;&#x2d;1", "AB-1"},
        {"&quot;Q&apos;", "\"Q'"},
        {"CAF&#xE9;", "CAF\xc3\xa9"},
        {"&amp;amp;", "&amp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        sgp4ecef::testing::OmmFields fields = sgp4ecef::testing::omm_fields_from_lines(
            sgp4ecef::testing::kLowOrbit.line1, sgp4ecef::testing::kLowOrbit.line2, "@NAME@", 0);
        std::string text = sgp4ecef::testing::as_xml({fields});
        text.replace(text.find("@NAME@"), 6, c.written);
        const SourceReading reading = read_element_source(text, InputFormat::automatic);
        ASSERT_EQ(reading.format, InputFormat::xml);
        ASSERT_TRUE(reading.findings.empty()) << reading.findings.front().message;
        ASSERT_EQ(reading.sets.size(), 1u);
        EXPECT_EQ(reading.sets[0].name, c.name);
        EXPECT_STREQ(reading.sets[0].elements.name, c.name);
    }
}

}  // namespace
}  // namespace sgp4ecef::element_sources
