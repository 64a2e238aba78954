#pragma once
// The options of sgp4ecef-batch described once: the name of each, the name
// of its value, the line --help prints for it and what the manual page says
// after that line. The command line (options.cpp) gives CLI11 the first
// three; manual_options_section() writes the OPTIONS section of
// man/sgp4ecef-batch.1 from the options CLI11 was given and this table, and
// a test keeps the page equal to it (the test writes it
// again: batch/tests/manual_options_test.cpp says how). An option is added
// by one row here and one add_option there.

#include <string>
#include <string_view>
#include <vector>

namespace sgp4ecef::batch {

inline constexpr const char* kProgram = "sgp4ecef-batch";
inline constexpr unsigned kMostThreads = 1024;  // --threads

struct OptionDescription {
    std::string_view names;   // as CLI11 takes them: "--at", "-h,--help"
    std::string value;        // the value's name, "T" or "csv|jsonl|..."; empty for a flag
    std::string help;         // the line of --help, plain text without a final full stop
    std::string manual;       // roff that follows the help line in the manual page, or ""
};

// Every option in the order --help and the manual page list them.
const std::vector<OptionDescription>& option_descriptions();

// The row of an option, by its names as in the table; a name missing from
// the table is a programming error (std::out_of_range).
const OptionDescription& option_description(std::string_view names);

// Names of a table as a list: "a|b|c" for the separator "|", or in words,
// "a, b or c", for " or ".
std::string choices(const std::vector<std::string_view>& names, const char* separator);
std::string format_choices(const char* separator);
std::string frame_choices(const char* separator);
std::string input_format_choices(const char* separator);

// An option as CLI11 holds it after the command line declared it.
struct DeclaredOption {
    std::string names;  // "-h,--help"
    std::string value;  // the value's name; empty for a flag
    std::string help;   // the line of --help
};

// The manual page's OPTIONS section (".SH OPTIONS" and its entries, up to the
// next section) of the declared options, each entry the option's names, its
// value, its help line and its table row's manual text. An option without a
// row, or a row without an option, is named in `error` and nothing is
// returned.
std::string render_manual_options(const std::vector<DeclaredOption>& declared, std::string& error);

}  // namespace sgp4ecef::batch
