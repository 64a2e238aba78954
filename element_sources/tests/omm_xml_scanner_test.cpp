// The XML reader's two paths: its own scanner, which takes the common text,
// and pugixml's tree, which reads every text and gives the findings of a
// fault. Whatever the text, read_omm_xml must give what the tree path alone
// gives: the same sets to the bit, at the same lines and records, and the
// same findings word for word.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/tests/same_elements.h"
#include "element_sources/tests/three_messages.h"
#include "tests/support/omm_writer.h"

namespace sgp4ecef::element_sources {
namespace {

// Both paths on one text; `what` names it in failures.
void expect_same_reading(const std::string& what, const std::string& text) {
    // Both readers get their own SourceReading for the same text. read_omm_xml is the reader under
    // test, and read_omm_xml_tree is the tree path alone, taken as the reference.
    SourceReading scanned;
    read_omm_xml(text, scanned);
    SourceReading tree;
    read_omm_xml_tree(text, tree);
    // The trace starts before any check, so every failure below is reported with the case's name.
    SCOPED_TRACE(what);
    // A count mismatch must stop the comparison here, because the loop below indexes scanned.sets
    // by the tree's count.
    ASSERT_EQ(scanned.sets.size(), tree.sets.size());
    for (std::size_t k = 0; k < tree.sets.size(); ++k) {
        const SourcedElements& got = scanned.sets[k];
        const SourcedElements& want = tree.sets[k];
        testing::expect_same_elements(got.elements, want.elements);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.object_id, want.object_id);
        // The set index goes into the message because two sets can share a line or record value,
        // and the index says which one differs.
        EXPECT_EQ(got.line, want.line) << "set " << k;
        EXPECT_EQ(got.record, want.record) << "set " << k;
    }
    // Findings are compared by message, line, record and code, so the two paths must also agree on
    // the kind of each fault, not only on its wording.
    ASSERT_EQ(scanned.findings.size(), tree.findings.size());
    for (std::size_t k = 0; k < tree.findings.size(); ++k) {
        EXPECT_EQ(scanned.findings[k].message, tree.findings[k].message);
        EXPECT_EQ(scanned.findings[k].line, tree.findings[k].line);
        EXPECT_EQ(scanned.findings[k].record, tree.findings[k].record);
        EXPECT_EQ(scanned.findings[k].code, tree.findings[k].code);
    }
}

// Each search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. For "\n" to "\r\n" with a match at 5, the next search starts at 7, past the new "\n" at
// 6, and the loop ends.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Each call writes the three messages afresh. A case whose `from` string is absent from this text
// gets the text back unchanged.
std::string three() { return testing::as_xml(three_messages("MID")); }

// The forms at the edge of what the scanner takes, each beside the tree.
TEST(OmmXmlScanner, AgreesWithTheTreeOnEachForm) {
    const std::string xml = three();
    // The body starts at "<ndm>" and drops the declaration, so cases can put their own prolog,
    // junk or BOM in front of it.
    const std::string body = xml.substr(xml.find("<ndm>"));
    // The cut cases keep a fixed number of bytes past a marker. "cut inside a tag" ends six bytes
    // into "<MEAN_MOTION", at "<MEAN_". The NUL case gives its length, 16, so the embedded '\0'
    // stays in the string.
    const struct {
        const char* what;
        std::string text;
    } kCases[] = {
        {"as written", xml},
        {"no declaration", body},
        {"byte order mark", "\xef\xbb\xbf" + xml},
        {"lines ending CR LF", replaced(xml, "\n", "\r\n")},
        {"lines ending CR", replaced(xml, "\n", "\r")},
        {"a CR inside a name", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M\rID")},
        {"blanks around values", replaced(xml, "<NORAD_CAT_ID>", "<NORAD_CAT_ID> \n\t ")},
        {"a value of blanks only", replaced(xml, "<OBJECT_ID>", "<OBJECT_ID>   <X/>")},
        {"empty elements", replaced(xml, "<ORIGINATOR>TEST</ORIGINATOR>", "<ORIGINATOR/><A />")},
        {"namespace prefixes", replaced(replaced(xml, "<omm ", "<n:omm "), "</omm>", "</n:omm>")},
        {"prefixed leaves", replaced(replaced(xml, "<BSTAR>", "<p:BSTAR>"), "</BSTAR>", "</p:BSTAR>")},
        {"attributes in single quotes", replaced(xml, "version=\"2.0\"", "version='2.0'  x = 'a\"b' ")},
        {"attribute with a reference", replaced(xml, "version=\"2.0\"", "version=\"&lt;2\"")},
        {"attribute with '<'", replaced(xml, "version=\"2.0\"", "version=\"<2\"")},
        {"attributes with no blank between", replaced(xml, "version=\"2.0\"", "version=\"2.0\"a=\"b\"")},
        {"a reference in a name", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M&amp;I&#x44;")},
        {"an unknown reference", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M&x;")},
        {"a comment", replaced(xml, "<header>", "<header><!-- made by hand -->")},
        {"a comment inside a value", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M<!--c-->ID")},
        {"a CDATA section", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME><![CDATA[M<ID]]>")},
        {"a processing instruction", replaced(xml, "<header>", "<header><?pi x?>")},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE ndm>\n" + body},
        {"a second declaration", "<?xml version=\"1.0\"?>" + xml},
        {"a declaration with '<'", "<?xml version=\"<\"?>" + body},
        {"a declaration unclosed", "<?xml version=\"1.0\"" + body},
        {"text after the root", xml + "tail"},
        {"a second root", xml + "<ndm/>"},
        {"text before the root", "head" + body},
        {"an end tag before the root", "<?xml version=\"1.0\"?>\n</ndm>" + body},
        {"an end tag first", "</ndm>"},
        {"a NUL in a value", replaced(xml, "<OBJECT_NAME>MID", std::string("<OBJECT_NAME>M\0D", 16))},
        {"a name above ASCII", replaced(xml, "<header>", "<header><\xc3\xa9t\xc3\xa9/>")},
        {"mismatched end tag", replaced(xml, "</BSTAR>", "</BSTA>")},
        {"end tag with blanks", replaced(xml, "</BSTAR>", "</BSTAR \n>")},
        {"end tag longer", replaced(xml, "</BSTAR>", "</BSTARX>")},
        {"cut short", xml.substr(0, xml.find("GEO") + 10)},
        {"cut inside a tag", xml.substr(0, xml.rfind("<MEAN_MOTION") + 6)},
        {"no omm", "<?xml version=\"1.0\"?><ndm><x>1</x></ndm>"},
        {"one empty omm", "<omm/>"},
        {"omm holding text only", "<omm>15.5</omm>"},
        {"omm inside omm", replaced(xml, "<header>", "<header><omm><EPOCH>2020-01-01</EPOCH></omm>")},
        {"omm leaf inside omm", replaced(xml, "<header>", "<header><omm/>")},
        {"a keyword twice", replaced(xml, "<BSTAR>", "<BSTAR>1</BSTAR><BSTAR>")},
        {"mixed content", replaced(xml, "<meanElements>", "<meanElements>text")},
        {"a value with '>'", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M>ID")},
        {"'<' before a blank", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M < ID")},
        {"'</' alone", replaced(xml, "<OBJECT_NAME>MID", "<OBJECT_NAME>M</")},
        {"slash not closing", replaced(xml, "<ORIGINATOR>", "<ORIGINATOR/ >")},
        {"attribute without value", replaced(xml, "version=\"2.0\"", "version")},
        {"attribute unquoted", replaced(xml, "version=\"2.0\"", "version=2.0")},
        {"a run of '<'", "<ndm>" + std::string(2000, '<') + "</ndm>"},
        {"empty text", ""},
        {"blanks only", " \n "},
    };
    // An ASSERT failing inside the helper returns only from the helper, so the later cases are
    // still checked.
    for (const auto& c : kCases) expect_same_reading(c.what, c.text);
}

// Deep but well-formed nesting around the messages: no recursion in
// either path, and the same reading.
TEST(OmmXmlScanner, AgreesWithTheTreeUnderDeepNesting) {
    const std::string xml = three();
    const std::string body = xml.substr(xml.find("<ndm>"));
    std::string open;
    std::string close;
    // 20000 opening tags go before the body and 20000 closing tags after it. The whole stays
    // balanced, since the body itself is balanced.
    for (int k = 0; k < 20000; ++k) {
        open += "<d>";
        close += "</d>";
    }
    expect_same_reading("messages under 20 000 elements", open + body + close);
}

// Texts a byte away from good ones, every kind of edit at places drawn by
// a fixed generator: whichever path reads a mutant, the reading is the tree's.
TEST(OmmXmlScanner, AgreesWithTheTreeOnMutatedTexts) {
    // The mutants start from the single-quoted form of the attribute, so edits near it exercise
    // the scanner's quote handling.
    const std::string base = replaced(three(), "version=\"2.0\"", "version='2.0'");
    // The NUL is appended on its own because a std::string built from a char pointer stops at the
    // first '\0'.
    const std::string bytes = std::string("<>/&\"'=!?- \r\n\tx:;#A0") + '\0';
    // A fixed seed gives the same 3000 mutants on every run, so a failing mutant can be
    // reproduced.
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    // This is a xorshift step on the captured state. A non-zero state never turns to zero under
    // these shifts and xors.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int k = 0; k < 3000; ++k) {
        std::string text = base;
        // next() % 2 is 0 or 1, which gives one or two edits.
        for (int edits = 1 + static_cast<int>(next() % 2); edits > 0; --edits) {
            // At most two deletions from the long base leave the text non-empty, so the modulo
            // never divides by zero.
            const std::size_t at = next() % text.size();
            const char byte = bytes[next() % bytes.size()];
            // Case 0 deletes the byte at `at`, case 1 inserts the drawn byte before it, and case 2
            // overwrites it.
            switch (next() % 3) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, byte); break;
                default: text[at] = byte; break;
            }
        }
        expect_same_reading("mutant " + std::to_string(k), text);
        // The non-fatal check is needed because EXPECT failures do not stop the loop. The first
        // failing mutant is printed in full and the test ends, so later mutants do not bury it in
        // output.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "the text:\n" << text;
            return;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::element_sources
