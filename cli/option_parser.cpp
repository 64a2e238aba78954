/*
 * Parses a command line against a table of options, each defined under a short name, a long name
 * or both. add_option fills definitions and links each short and long pair in aliases. parse walks
 * the arguments, looks each name up, rejects a second occurrence through a seen set, and stores
 * every value under both names of a pair. has_value and get_value then read the stored values.
 * parse reports errors by throwing std::runtime_error and returns the arguments that are not
 * options.
 */
#include "cli/option_parser.h"

#include <stdexcept>

namespace sgp4ecef {

// Either name may be empty; if a given name is already defined, nothing is added and false is
// returned.
bool OptionParser::add_option(const std::string& short_name, const std::string& long_name) {
    if ((!short_name.empty() && definitions.count(short_name) != 0) ||
        (!long_name.empty() && definitions.count(long_name) != 0)) {
        return false;
    }
    if (!short_name.empty()) {
        definitions[short_name] = OptionDefinition{0, 0, 1, false};
    }
    if (!long_name.empty()) {
        definitions[long_name] = OptionDefinition{1, 0, 1, false};
    }
    if (!short_name.empty() && !long_name.empty()) {
        // Links the pair in both directions, so mark_seen and store_value can reach the partner
        // from whichever name was written.
        aliases[short_name] = long_name;
        aliases[long_name] = short_name;
    }
    return true;
}

// long_form: the name was written after "--"; it only changes the message,
// since any defined name is accepted in either form.
const OptionDefinition& OptionParser::find_definition(const std::string& name,
                                                      bool long_form) const {
    const auto found = definitions.find(name);
    if (found == definitions.end()) {
        throw std::runtime_error(std::string("invalid option: `-") + (long_form ? "-" : "") + name +
                                 "'");
    }
    return found->second;
}

// Marks the name and its partner as given, so that a second occurrence under
// either name is caught.
void OptionParser::mark_seen(const std::string& name, bool long_form,
                             std::set<std::string>& seen) const {
    // Only definitions whose single is 1 are guarded; other options may repeat, and the later
    // value overwrites the earlier one.
    if (definitions.at(name).single != 1) {
        return;
    }
    if (seen.count(name) != 0) {
        throw std::runtime_error(std::string(long_form ? "`--" : "`-") + name +
                                 ":' option cannot be repeated");
    }
    seen.insert(name);
    const auto partner = aliases.find(name);
    if (partner != aliases.end()) {
        seen.insert(partner->second);
    }
}

void OptionParser::store_value(const std::string& name, const std::string& value) {
    values[name] = value;
    const auto partner = aliases.find(name);
    if (partner != aliases.end()) {
        values[partner->second] = value;
    }
}

namespace {

// The missing-value message picks one or two dashes by the length of the
// name, not by how the option was written: --a at the end gives "`-a'".
std::runtime_error missing_value_error(const std::string& name) {
    return std::runtime_error(std::string("`-") + (name.size() > 1 ? "-" : "") + name +
                              "' option requires an argument");
}

}  // namespace

// Element 0, the program name, is skipped; a null argv entry becomes an empty string.
std::vector<std::string> OptionParser::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int k = 0; k < argc; ++k) {
        args.emplace_back(argv[k] != nullptr ? argv[k] : "");
    }

    std::vector<std::string> plain;
    std::set<std::string> seen;
    std::size_t i = 1;
    while (i < args.size()) {
        const std::string& a = args[i];
        // A lone "-" or "--" ends option scanning, and every argument after it is returned as a
        // plain argument.
        if (a == "-" || a == "--") {
            ++i;
            break;
        }
        if (a.compare(0, 2, "--") == 0) {
            // --name=value or --name value; the value may itself contain "="
            // or begin with "-".
            const std::size_t equals = a.find('=', 2);
            // For "--start=5" the '=' is at index 7, so the name is "start" and the value is "5".
            const std::string name =
                a.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            // Called only for its throw on an unknown name; the definition it returns is not used.
            find_definition(name, true);
            mark_seen(name, true, seen);
            if (equals != std::string::npos) {
                store_value(name, a.substr(equals + 1));
            } else if (i + 1 >= args.size()) {
                throw missing_value_error(name);
            } else {
                ++i;
                store_value(name, args[i]);
            }
        } else if (!a.empty() && a[0] == '-') {
            // -nVALUE or -n VALUE
            const std::string name = a.substr(1, 1);
            find_definition(name, false);
            mark_seen(name, false, seen);
            // Only one character after the dash is the name: "-abc" gives option "a" with value
            // "bc".
            if (a.size() > 2) {
                store_value(name, a.substr(2));
            } else if (i + 1 >= args.size()) {
                throw missing_value_error(name);
            } else {
                ++i;
                store_value(name, args[i]);
            }
        } else {
            // Non-option arguments may sit between options, and they are kept in their order.
            plain.push_back(a);
        }
        ++i;
    }
    for (; i < args.size(); ++i) {
        plain.push_back(args[i]);
    }
    return plain;
}

// Only a defined name reports a value.
bool OptionParser::has_value(const std::string& name) const {
    return definitions.count(name) != 0 && values.count(name) != 0;
}

// Returns an empty string both for an unknown or unset name and for a value given as empty;
// has_value tells these cases apart.
std::string OptionParser::get_value(const std::string& name) const {
    if (definitions.count(name) == 0) {
        return std::string();
    }
    const auto found = values.find(name);
    return found != values.end() ? found->second : std::string();
}

}  // namespace sgp4ecef
