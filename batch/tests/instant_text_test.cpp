#include "batch/instant_text.h"

#include <gtest/gtest.h>

namespace sgp4ecef::batch {
namespace {

TEST(InstantText, Placeholder) { EXPECT_EQ(instant_text(0), "1970-01-01T00:00:00Z"); }

}  // namespace
}  // namespace sgp4ecef::batch
