// The two faces of the program agree: the console prints, with "%f", exactly
// the numbers that the exported functions write into their slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/exported_slots.h"

namespace {

using namespace sgp4ecef::testing;

// Runs the console program and returns what it printed.
std::string run_console(const std::string& arguments) {
    // The executable path is wrapped in single quotes so it stays one shell word. The arguments go
    // to the shell as given, so callers quote the element lines themselves.
    const std::string command = std::string("'") + SGP4ECEF_EXECUTABLE + "' " + arguments;
    std::string printed;
    // popen runs the command through the shell and reads its standard output. If it fails, an
    // empty string comes back, and the entry counts in the tests then fail.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return printed;
    }
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        printed.append(chunk, n);
    }
    // pclose waits for the program to end; its exit status is not checked.
    pclose(pipe);
    return printed;
}

// Empty pieces are kept. For example, "a;b;" splits into "a", "b" and "", which the series test
// relies on to see that nothing follows the last ";".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    for (std::string::size_type end; (end = text.find(separator, begin)) != std::string::npos;
         begin = end + 1) {
        parts.push_back(text.substr(begin, end - begin));
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// This uses the console's "%f" format, so numbers are compared as printed text at six decimals,
// not bit for bit.
std::string fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

struct AgreementCase {
    ElementSet set;
    const char* catalog_number;
    std::int64_t start;
};

// The cases cover instants after and before the low orbit's epoch, and a deep-space orbit ten days
// after its epoch. catalog_number is the expected first field of each entry.
const AgreementCase kAgreementCases[] = {
    {kLowOrbit, "99001", kLowOrbit.epoch + 2 * 3600},
    {kLowOrbit, "99001", kLowOrbit.epoch - 3 * 86400},
    {kGeostationary, "99002", kGeostationary.epoch + 10 * 86400},
};

TEST(ConsoleAgreement, SeriesEntriesPrintTheSlotsOfBothFunctions) {
    for (const AgreementCase& c : kAgreementCases) {
        SCOPED_TRACE(std::string(c.set.name) + " from " + std::to_string(c.start));
        const std::string printed =
            run_console(std::string("-a '") + c.set.line1 + "' -b '" + c.set.line2 + "' -t " +
                        std::to_string(c.start) + " -p 60 -c 3");
        // Both exported functions are asked for the same three instants, 60 s apart, so each must
        // agree with the console and, through it, with the other.
        const std::vector<double> by_period = period_slots(c.set, c.start, 60, 3);
        const std::vector<double> by_times =
            times_slots(c.set, {c.start, c.start + 60, c.start + 120});

        // Three entries, each closed by ";", nothing after the last.
        const std::vector<std::string> entries = split(printed, ';');
        ASSERT_EQ(entries.size(), 4u) << printed;
        EXPECT_EQ(entries[3], "");
        for (int i = 0; i < 3; ++i) {
            // Field 0 is the catalogue number and field 2 the instant. The numbers compared with
            // the slots start at field 3.
            const std::vector<std::string> fields = split(entries[static_cast<std::size_t>(i)], ',');
            ASSERT_EQ(fields.size(), 9u) << entries[static_cast<std::size_t>(i)];
            EXPECT_EQ(fields[0], c.catalog_number);
            EXPECT_EQ(fields[2], std::to_string(c.start + 60 * i));
            for (int j = 0; j < kSlotDoubles; ++j) {
                // The slots hold kSlotDoubles numbers per instant, so entry i begins at i *
                // kSlotDoubles.
                const std::size_t k = static_cast<std::size_t>(i * kSlotDoubles + j);
                EXPECT_EQ(fixed(by_period[k]), fields[static_cast<std::size_t>(3 + j)])
                    << "entry " << i << ", number " << j;
                EXPECT_EQ(fixed(by_times[k]), fields[static_cast<std::size_t>(3 + j)])
                    << "entry " << i << ", number " << j;
            }
        }
    }
}

TEST(ConsoleAgreement, FailedInstantsAreMissingFromBothFaces) {
    // A decaying orbit sampled every 20 days: the console prints an entry for
    // exactly the instants whose slots the exported function writes.
    constexpr std::int32_t kStep = 20 * 86400;
    constexpr std::int32_t kCount = 8;
    const std::int64_t start = kDecaying.epoch;
    const std::string printed = run_console(std::string("-a '") + kDecaying.line1 + "' -b '" +
                                            kDecaying.line2 + "' -t " + std::to_string(start) +
                                            " -p " + std::to_string(kStep) + " -c " +
                                            std::to_string(kCount));
    const std::vector<double> slots = period_slots(kDecaying, start, kStep, kCount);

    std::vector<std::string> printed_instants;
    for (const std::string& entry : split(printed, ';')) {
        // Field 2 is the instant. at() throws if an entry has fewer than three fields.
        if (!entry.empty()) printed_instants.push_back(split(entry, ',').at(2));
    }
    std::vector<std::string> written_instants;
    for (int i = 0; i < kCount; ++i) {
        // An instant counts as written when its slot lost the mark. It is built the same way the
        // console steps, as start plus step times i.
        if (!slot_is_marked(slots, i)) written_instants.push_back(std::to_string(start + std::int64_t{kStep} * i));
    }
    EXPECT_EQ(printed_instants, written_instants);
    // Both a written and a failed instant are among them.
    EXPECT_FALSE(slot_is_marked(slots, 0));
    EXPECT_TRUE(slot_is_marked(slots, kCount - 1));
}

}  // namespace
