// Option parser: definitions, the accepted spellings and the exact error texts.

#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using sgp4ecef::OptionParser;

// A parser with the two options used throughout: a/aa and b/bb.
OptionParser make_parser() {
    // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion cannot return from a helper
    // that yields a value; a failed add_option is recorded against the calling test, and the
    // parser is still returned.
    OptionParser parser;
    EXPECT_TRUE(parser.add_option("a", "aa"));
    EXPECT_TRUE(parser.add_option("b", "bb"));
    return parser;
}

// Runs parse over "prog" followed by the given words.
std::vector<std::string> parse_words(OptionParser& parser, std::vector<std::string> words) {
    // Prepends "prog" as argv[0], so every case below lists only the words after the program name.
    // It is counted in argc but is never an option or a plain word.
    words.insert(words.begin(), "prog");
    // argv points into the strings of the local words vector, which lives until parse returns, so
    // no pointer outlives its text.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // Adds a trailing null like a real argv; argc is taken from words.size() and so does not count
    // it.
    argv.push_back(nullptr);
    return parser.parse(static_cast<int>(words.size()), argv.data());
}

// The message of the runtime_error that parse throws, or "<no error>".
std::string parse_error(OptionParser& parser, const std::vector<std::string>& words) {
    // Only std::runtime_error is caught, so any other exception type still fails the calling test
    // instead of becoming a message.
    try {
        parse_words(parser, words);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<no error>";
}

// One malformed command line and the exact text parse must throw for it; what is streamed with a
// failing expectation to name the row.
struct ErrorCase {
    const char* what;
    std::vector<std::string> words;
    const char* message;
};

// The quoting differs by error kind: a repeat puts a colon inside the quotes after the name as
// written, for example "`--aa:'". A missing value uses the name without it, and an undefined
// option gives "invalid option" with only the name part, so "-zvalue" reports "`-z'" and "--zz=1"
// reports "`--zz'". The last three rows fix the order of checks: an undefined name or a repeat is
// reported before a missing value.
const ErrorCase kErrorCases[] = {
    {"undefined short option", {"-z", "1"}, "invalid option: `-z'"},
    {"undefined short option with attached value", {"-zvalue"}, "invalid option: `-z'"},
    {"undefined long option", {"--zz", "1"}, "invalid option: `--zz'"},
    {"undefined long option with =", {"--zz=1"}, "invalid option: `--zz'"},
    {"empty long name", {"--=x"}, "invalid option: `--'"},
    {"long name is case-sensitive", {"--AA", "x"}, "invalid option: `--AA'"},
    {"short name is case-sensitive", {"-A", "x"}, "invalid option: `-A'"},
    {"a prefix of a long name is not the name", {"--aaa", "x"}, "invalid option: `--aaa'"},
    {"short repeated as short", {"-a", "X", "-a", "Y"}, "`-a:' option cannot be repeated"},
    {"short then long", {"-a", "X", "--aa", "Y"}, "`--aa:' option cannot be repeated"},
    {"long then short", {"--aa=X", "-aY"}, "`-a:' option cannot be repeated"},
    {"long repeated as long", {"--aa=X", "--aa=Y"}, "`--aa:' option cannot be repeated"},
    {"short name written after --", {"-a", "X", "--a", "Y"}, "`--a:' option cannot be repeated"},
    {"repeat after another option", {"-aX", "-bY", "-bZ"}, "`-b:' option cannot be repeated"},
    {"short option last", {"-a"}, "`-a' option requires an argument"},
    {"long option last", {"--aa"}, "`--aa' option requires an argument"},
    {"short name after -- last: dashes follow the name length", {"--a"},
     "`-a' option requires an argument"},
    {"a repeat is found before the missing value", {"-bY", "--bb"}, "`--bb:' option cannot be repeated"},
    {"long option last after a value", {"-bY", "--aa"}, "`--aa' option requires an argument"},
    {"undefined option is found before the missing value", {"-x"}, "invalid option: `-x'"},
};

TEST(OptionParser, ThrowsRuntimeErrorWithExactTextForEveryMalformedLine) {
    // A fresh parser per row, since values stored by one parse would turn the next row's first
    // option into a repeat.
    for (const ErrorCase& row : kErrorCases) {
        OptionParser parser = make_parser();
        EXPECT_EQ(parse_error(parser, row.words), row.message) << row.what;
    }
}

// Parsing stops at the first error without rolling back. Values stored by earlier words stay, and
// the failing option stores nothing under either of its names.
TEST(OptionParser, KeepsValuesStoredBeforeTheFailingOptionAndNoneForIt) {
    OptionParser parser = make_parser();
    EXPECT_EQ(parse_error(parser, {"-aX", "--zz", "Y"}), "invalid option: `--zz'");
    EXPECT_EQ(parser.get_value("a"), "X");
    EXPECT_EQ(parser.get_value("aa"), "X");

    OptionParser repeated = make_parser();
    EXPECT_EQ(parse_error(repeated, {"-aX", "--aa=Y"}), "`--aa:' option cannot be repeated");
    EXPECT_EQ(repeated.get_value("aa"), "X");

    OptionParser missing = make_parser();
    EXPECT_EQ(parse_error(missing, {"-aX", "-b"}), "`-b' option requires an argument");
    EXPECT_FALSE(missing.has_value("b"));
    EXPECT_FALSE(missing.has_value("bb"));
}

// One accepted command line, the value expected under each pair of names, and the plain words
// parse must return in order.
struct ValueCase {
    const char* what;
    std::vector<std::string> words;
    // Both names of an option share one stored value, so a single expectation covers each pair.
    const char* a_value;  // expected value of a and of aa; nullptr when none
    const char* b_value;  // expected value of b and of bb; nullptr when none
    std::vector<std::string> plain;
};

// A value given as a separate word is taken verbatim even when it starts with dashes. Text after
// the short name is always the value, so "-aa" gives a the value "a". A lone "-" or "--" ends
// scanning, and every later word, including another terminator or an undefined option, comes back
// as a plain word.
const ValueCase kValueCases[] = {
    {"separate value after short name", {"-a", "X"}, "X", nullptr, {}},
    {"value attached to short name", {"-aX"}, "X", nullptr, {}},
    {"separate value after long name", {"--aa", "X"}, "X", nullptr, {}},
    {"value after = of long name", {"--aa=X"}, "X", nullptr, {}},
    {"short name written after --", {"--a", "X"}, "X", nullptr, {}},
    {"short name written after -- with =", {"--a=X"}, "X", nullptr, {}},
    {"-aa gives a the value a", {"-aa"}, "a", nullptr, {}},
    {"a separate value may begin with -", {"-a", "-b"}, "-b", nullptr, {}},
    {"a separate long value may begin with --", {"--aa", "--bb"}, "--bb", nullptr, {}},
    {"empty value after =", {"--aa="}, "", nullptr, {}},
    {"empty separate value", {"-a", ""}, "", nullptr, {}},
    {"later = belong to the value", {"--aa=x=y"}, "x=y", nullptr, {}},
    {"value with spaces", {"-a", "1 25544U 98067A"}, "1 25544U 98067A", nullptr, {}},
    {"both options in mixed forms", {"-bY", "--aa=X"}, "X", "Y", {}},
    {"plain words kept in order", {"one", "-aX", "two", "-b", "Y", "three"}, "X", "Y",
     {"one", "two", "three"}},
    {"empty argument is a plain word", {"", "-aX"}, "X", nullptr, {""}},
    {"-- ends scanning", {"-a", "X", "--", "-b", "Y"}, "X", nullptr, {"-b", "Y"}},
    {"- ends scanning", {"-a", "X", "-", "-b", "Y"}, "X", nullptr, {"-b", "Y"}},
    {"terminator alone", {"--"}, nullptr, nullptr, {}},
    {"words after a terminator include another terminator", {"-", "--", "-aX"}, nullptr, nullptr,
     {"--", "-aX"}},
    {"undefined option after terminator is a plain word", {"--", "-z"}, nullptr, nullptr, {"-z"}},
    {"only the program name", {}, nullptr, nullptr, {}},
};

TEST(OptionParser, StoresValuesUnderBothNamesForEveryAcceptedSpelling) {
    for (const ValueCase& row : kValueCases) {
        OptionParser parser = make_parser();
        std::vector<std::string> plain;
        // ASSERT stops the rest of this test at the first row that throws, because nothing after
        // it could be checked.
        ASSERT_NO_THROW(plain = parse_words(parser, row.words)) << row.what;
        EXPECT_EQ(plain, row.plain) << row.what;
        // Pairs each of the four names with the value expected for its option. A null entry means
        // has_value must be false and get_value must give the empty string.
        const std::pair<const char*, const char*> names[] = {{"a", row.a_value},
                                                             {"aa", row.a_value},
                                                             {"b", row.b_value},
                                                             {"bb", row.b_value}};
        for (const auto& [name, expected] : names) {
            EXPECT_EQ(parser.has_value(name), expected != nullptr) << row.what << ": " << name;
            EXPECT_EQ(parser.get_value(name), expected != nullptr ? expected : "")
                << row.what << ": " << name;
        }
        // These options take one value each, so nothing may ever reach value_lists.
        EXPECT_TRUE(parser.value_lists.empty()) << row.what;
    }
}

TEST(OptionParser, ToleratesAnEmptyArgumentList) {
    OptionParser parser = make_parser();
    // With argc zero, parse must not read argv, so a null pointer is allowed here; the result is
    // empty and no value is stored.
    EXPECT_TRUE(parser.parse(0, nullptr).empty());
    EXPECT_TRUE(parser.values.empty());
}

TEST(OptionParser, AnswersNoValueForUndefinedNames) {
    OptionParser parser = make_parser();
    // "zz" has no leading dash, so it is a plain word, not an undefined option, and parse does not
    // throw.
    parse_words(parser, {"-aX", "zz"});
    EXPECT_FALSE(parser.has_value("zz"));
    EXPECT_EQ(parser.get_value("zz"), "");
    EXPECT_FALSE(parser.has_value(""));
    EXPECT_EQ(parser.get_value(""), "");
}

// One add_option call enters a definition under each name: name_kind 0 for the short one and 1 for
// the long. Each gets no_value 0, single 1 and no default, and aliases maps each name to the other
// in both directions.
TEST(OptionParser, EntersOneDefinitionPerNameAndLinksTheAliases) {
    OptionParser parser;
    ASSERT_TRUE(parser.add_option("a", "aa"));
    ASSERT_EQ(parser.definitions.size(), 2u);
    const sgp4ecef::OptionDefinition& short_entry = parser.definitions.at("a");
    const sgp4ecef::OptionDefinition& long_entry = parser.definitions.at("aa");
    EXPECT_EQ(short_entry.name_kind, 0);
    EXPECT_EQ(long_entry.name_kind, 1);
    for (const sgp4ecef::OptionDefinition* entry : {&short_entry, &long_entry}) {
        EXPECT_EQ(entry->no_value, 0);
        EXPECT_EQ(entry->single, 1);
        EXPECT_FALSE(entry->has_default);
    }
    EXPECT_EQ(parser.aliases.at("a"), "aa");
    EXPECT_EQ(parser.aliases.at("aa"), "a");
    EXPECT_TRUE(parser.values.empty());
    EXPECT_TRUE(parser.value_lists.empty());
}

TEST(OptionParser, RefusesANameThatIsAlreadyDefinedAndChangesNothing) {
    struct Case {
        const char* short_name;
        const char* long_name;
    };
    // A name is refused when it is already taken under either kind, even if the other name offered
    // is empty.
    const Case kClashes[] = {
        {"a", "xx"},  // short name taken
        {"x", "aa"},  // long name taken
        {"aa", "x"},  // an existing long name offered as the short one
        {"", "a"},    // an existing short name offered as the long one
        {"a", ""},
    };
    for (const Case& row : kClashes) {
        OptionParser parser;
        ASSERT_TRUE(parser.add_option("a", "aa"));
        // A refused call leaves definitions and aliases exactly as they were, with two entries
        // each and "a" still linked to "aa".
        EXPECT_FALSE(parser.add_option(row.short_name, row.long_name))
            << row.short_name << "/" << row.long_name;
        EXPECT_EQ(parser.definitions.size(), 2u) << row.short_name << "/" << row.long_name;
        EXPECT_EQ(parser.aliases.size(), 2u) << row.short_name << "/" << row.long_name;
        EXPECT_EQ(parser.aliases.at("a"), "aa");
    }
}

// An empty name is skipped: it gets no definition and no alias entry, and the other name works on
// its own.
TEST(OptionParser, EntersAnOptionWithOneEmptyNameWithoutAlias) {
    OptionParser parser;
    ASSERT_TRUE(parser.add_option("", "only"));
    ASSERT_TRUE(parser.add_option("s", ""));
    EXPECT_EQ(parser.definitions.size(), 2u);
    EXPECT_EQ(parser.definitions.count(""), 0u);
    EXPECT_TRUE(parser.aliases.empty());

    parse_words(parser, {"--only=1", "-s2"});
    EXPECT_EQ(parser.get_value("only"), "1");
    EXPECT_EQ(parser.get_value("s"), "2");
    // Without a partner, a repeat is still caught under the one name.
    OptionParser again;
    ASSERT_TRUE(again.add_option("", "only"));
    EXPECT_EQ(parse_error(again, {"--only=1", "--only", "2"}),
              "`--only:' option cannot be repeated");
}

// Distinct options mixed in short and long form parse cleanly; only the same option given twice
// throws.
TEST(OptionParser, RejectsRepeatedOptionUnderEitherNameButAcceptsDistinctOptions) {
    OptionParser parser = make_parser();
    EXPECT_NO_THROW(parse_words(parser, {"-aX", "--bb", "Y"}));
    EXPECT_EQ(parser.get_value("a"), "X");
    EXPECT_EQ(parser.get_value("bb"), "Y");
    // The value of an option given twice is the first one.
    OptionParser twice = make_parser();
    EXPECT_THROW(parse_words(twice, {"--aa", "first", "-a", "second"}), std::runtime_error);
    // The first value stays stored after the repeat throws, because the repeat check comes before
    // any store.
    EXPECT_EQ(twice.get_value("a"), "first");
}

}  // namespace
