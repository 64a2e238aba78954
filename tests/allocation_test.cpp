// No heap allocation per instant: a counting replacement of the global
// allocation functions around long loops of the per-instant work of both
// faces (evaluation, report entry, the exported functions' slot loops).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "cli/report_writer.h"
#include "earth_fixed/earth_fixed_state.h"
#include "propagation/propagator.h"
#include "sgp4ecef.h"
#include "tests/support/element_sets.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Every allocation of the test program passes through here and is counted.
// The replacements pair malloc with free on purpose; GCC, seeing both inlined
// at one call site, would otherwise warn of a mismatched new and delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace sgp4ecef {
namespace {

using testing::ElementSet;
using testing::LineBuffers;

// Allocations made while `work` runs.
template <typename Work>
long allocations_during(Work work) {
    const long before = g_allocations.load();
    work();
    return g_allocations.load() - before;
}

const ElementSet kEveryKind[] = {testing::kLowOrbit, testing::kGeostationary,
                                 testing::kEccentric12Hour, testing::kNavigation12Hour,
                                 testing::kDecayingLowPerigee, testing::kEpoch1965};

TEST(Allocation, CountsAnAllocationWhenOneIsMade) {
    // The counter works: a direct call of the allocation function counts once.
    const long made = allocations_during([] {
        void* volatile block = ::operator new(16);
        ::operator delete(block);
    });
    EXPECT_EQ(made, 1);
}

TEST(Allocation, NoneWhileReadingOrEvaluatingAnyKindOfOrbit) {
    for (const ElementSet& set : kEveryKind) {
        std::int64_t successes = 0;
        LineBuffers lines(set);  // built through std::string: outside the count
        const long made = allocations_during([&] {
            SatelliteRecord record;
            read_elements(lines.line1, lines.line2, record);
            // Forward, backward and far instants, failures included.
            for (std::int64_t i = -5000; i < 5000; ++i) {
                successes += earth_fixed_state_at(record, record.epoch_unix + 617 * i).success;
            }
            successes += earth_fixed_state_at(record, 2147483647).success;
        });
        EXPECT_EQ(made, 0) << set.name;
        EXPECT_GT(successes, 0) << set.name;
    }
}

// The slot loops of the exported functions: a call over many instants
// makes no more allocations than a call over one, for every kind of orbit,
// failed instants included. The instants, slots and line copies are made
// before the count starts.
TEST(Allocation, NonePerSlotInTheExportedFunctions) {
    constexpr std::int32_t kMany = 20000;
    for (const ElementSet& set : kEveryKind) {
        std::vector<std::int64_t> times(kMany);
        for (std::int32_t i = 0; i < kMany; ++i) {
            times[static_cast<std::size_t>(i)] = set.epoch + 613 * (std::int64_t{i} - kMany / 2);
        }
        std::vector<double> slots(static_cast<std::size_t>(kMany) * 6);
        std::vector<std::int32_t> status(kMany);
        LineBuffers lines(set);
        const auto by_times = [&](std::int32_t count) {
            return allocations_during([&] {
                LineBuffers copy = lines;
                GenerateXYZByTimes(copy.line1, copy.line2, times.data(), count, slots.data());
            });
        };
        const auto by_period = [&](std::int32_t count) {
            return allocations_during([&] {
                LineBuffers copy = lines;
                GenerateXYZByPeriod(copy.line1, copy.line2, times.front(), 613, count,
                                    slots.data());
            });
        };
        const auto states_at = [&](std::int32_t count) {
            return allocations_during([&] {
                sgp4ecef_states_at(set.line1, set.line2, times.data(), count, slots.data(),
                                   status.data());
            });
        };
        sgp4ecef_mean_elements elements{};
        sgp4ecef_elements_from_lines(set.line1, set.line2, &elements, nullptr, 0);
        std::vector<double> fractions(kMany, 0.5);
        const auto elements_states_at = [&](std::int32_t count) {
            return allocations_during([&] {
                sgp4ecef_elements_states_at(&elements, times.data(), fractions.data(), count,
                                            slots.data(), status.data());
            });
        };
        EXPECT_EQ(by_times(kMany), by_times(1)) << set.name;
        EXPECT_EQ(by_period(kMany), by_period(1)) << set.name;
        EXPECT_EQ(states_at(kMany), states_at(1)) << set.name;
        EXPECT_EQ(elements_states_at(kMany), elements_states_at(1)) << set.name;
#if SGP4ECEF_TEST_FRAME_EXPORTS
        // teme: a frame of its own orientation, no Earth orientation data.
        const auto in_frame = [&](std::int32_t count) {
            return allocations_during([&] {
                sgp4ecef_elements_states_in_frame(&elements, times.data(), fractions.data(), count,
                                                  SGP4ECEF_FRAME_TEME, nullptr, 0, slots.data(),
                                                  status.data());
            });
        };
        EXPECT_EQ(in_frame(kMany), in_frame(1)) << set.name;
#endif
    }
}

TEST(Allocation, NoneWhileWritingReportEntries) {
    std::FILE* const null_stream = std::fopen("/dev/null", "wb");
    ASSERT_NE(null_stream, nullptr);
    {
        ReportSink sink(null_stream);
        const EarthFixedState state{-4510023.123456, 2131234.5, 4823456.25, -1234.5, -6543.25,
                                    3210.125, true};
        // Warm-up: the stream may allocate its own buffer on its first write.
        for (int i = 0; i < 5000; ++i) {
            sink.write_entry("99001", 1710504000, 1710504000 + i, state, EntryForm::series);
        }
        sink.flush();
        const long made = allocations_during([&] {
            for (int i = 0; i < 100000; ++i) {
                sink.write_entry("99001", 1710504000, 1710504000 + 60 * i, state,
                                 i % 2 == 0 ? EntryForm::series : EntryForm::single_instant);
            }
            sink.flush();
        });
        EXPECT_EQ(made, 0);
        char buffer[kReportEntryCapacity];
        const long made_by_format = allocations_during([&] {
            format_report_entry(buffer, sizeof buffer, "99001", 1, 2, state, EntryForm::series);
        });
        EXPECT_EQ(made_by_format, 0);
    }
    std::fclose(null_stream);
}

}  // namespace
}  // namespace sgp4ecef
