#pragma once
// Command-line option parser of the console program.
//
// Every option has a one-character short name and a longer long name that are
// aliases of each other: a value given under either name is found under both.
// Every option takes a value and may be given once. Accepted forms:
//   -a VALUE   -aVALUE   --aa VALUE   --aa=VALUE
// (any defined name may also be written after "--", so --a VALUE is -a VALUE).
// A lone "-" or "--" ends option scanning; the words after it are plain words.
//
// Malformed command lines are reported by throwing std::runtime_error whose
// text names the offending option; the parser itself prints nothing.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sgp4ecef {

// How one name of an option is defined; there is one entry per name.
struct OptionDefinition {
    std::int32_t name_kind;  // 0 entry made under the short name, 1 under the long name
    std::int32_t no_value;   // 1 would mark a switch that takes no value; always 0 here
    std::int32_t single;     // 1 the option may be given once only; always 1 here
    bool has_default;        // a default value was registered; always false here
};

class OptionParser {
public:
    // Defines an option under a short name (one character, neither "-" nor
    // white space) and a long name (no white space, not beginning with "-").
    // An empty name is not entered. Returns false and changes nothing when
    // either non-empty name already has a definition; otherwise enters both
    // names, records each as the other's alias when both are given, and
    // returns true.
    bool add_option(const std::string& short_name, const std::string& long_name);

    // Parses an argument list whose element 0 is the program name (skipped).
    // Stores option values and returns the non-option arguments in their
    // order, including every argument after a "-" or "--" terminator.
    // Throws std::runtime_error on an undefined option, an option given a
    // second time under either name, or an option left without its value at
    // the end of the list. A parse that throws keeps the values stored before
    // the failing option; the parser is then meant to be discarded.
    std::vector<std::string> parse(int argc, const char* const* argv);

    // True when the name is defined and a value is stored under it.
    bool has_value(const std::string& name) const;

    // The value stored under the name; empty when the name is undefined or
    // has no value.
    std::string get_value(const std::string& name) const;

    // The parser's tables, keyed by the exact option name (byte comparison).
    // They are open for inspection; only the members above fill them.
    std::map<std::string, OptionDefinition> definitions;
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> value_lists;  // for repeatable options; none exist
    std::map<std::string, std::string> aliases;                   // each name to its partner

private:
    const OptionDefinition& find_definition(const std::string& name, bool long_form) const;
    void mark_seen(const std::string& name, bool long_form, std::set<std::string>& seen) const;
    void store_value(const std::string& name, const std::string& value);
};

}  // namespace sgp4ecef
