#include "RatingStepsFixture.h"

#include "model/T_MiscVars.h"

#include <gtest/gtest.h>

#include <string>

namespace cindrel::sequence {
namespace {

using namespace testing;

// The bulk temperature of the oil lies above absolute zero, -459.67 deg F =
// -273.15 deg C: one at or below it is refused in the unit typed, naming its
// box, and no analysis runs on it. Just above it the step passes.
TEST(LubeTemperatureCheck, ATemperatureNotAboveAbsoluteZeroIsRefusedInEitherUnit)
{
    const struct {
        const char* typed;
        bool metric;
        // Empty when the step passes.
        const char* told;
    } cases[] = {
        {"-600", false,
         "Lube Bulk Temperature: -600.0 \u00B0F is not above absolute zero, -459.67 \u00B0F. Type the oil's "
         "temperature as it enters the mesh."},
        {"-459.67", false,
         "Lube Bulk Temperature: -459.67 \u00B0F is not above absolute zero, -459.67 \u00B0F. Type the oil's "
         "temperature as it enters the mesh."},
        {"-459.6", false, ""},
        {"-300", true,
         "Lube Bulk Temperature: -300.0 \u00B0C is not above absolute zero, -273.15 \u00B0C. Type the oil's "
         "temperature as it enters the mesh."},
        // -273.15 C held as F is a hair either side of -459.67: refused all the same.
        {"-273.15", true,
         "Lube Bulk Temperature: -273.15 \u00B0C is not above absolute zero, -273.15 \u00B0C. Type the oil's "
         "temperature as it enters the mesh."},
        {"-273.1", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RatingStepsFixture f;
        if (c.metric)
            f.useMetric();
        f.start();
        ASSERT_TRUE(f.nextTo(steps::ScoringInputs)) << f.current();
        f.set("txtLubeTemp", c.typed);
        f.next();
        EXPECT_TRUE(f.runLog.errors.empty()) << f.runLog.errors.front().description;
        if (std::string(c.told).empty()) {
            EXPECT_EQ(f.current(), steps::ScoringGraphs);
            EXPECT_TRUE(f.messages.shown.empty()) << f.messages.shown.front().second;
            continue;
        }
        EXPECT_EQ(f.current(), steps::ScoringInputs);
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].first, 0);
        EXPECT_EQ(f.messages.shown[0].second, c.told);
        ASSERT_FALSE(f.controls.focusLog.empty());
        EXPECT_EQ(f.controls.focusLog.back(), mainControl("txtLubeTemp"));
        EXPECT_FALSE(f.navigator->ScoringMaxValues.has_value()) << "no analysis ran";
    }
}

} // namespace
} // namespace cindrel::sequence
