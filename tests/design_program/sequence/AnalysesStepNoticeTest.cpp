#include "RatingStepsFixture.h"

#include "model/T_Gear.h"

#include <gtest/gtest.h>

#include <string>

namespace cindrel::sequence {
namespace {

using namespace testing;

// 12/40, Pd 10, 20 degrees: the gear's tips reach below the pinion's base
// circle (L = 2.6 sin 20 = 0.88925 in, short of their roll length 0.93697 in).
model::testing::PairInputs twelveToForty()
{
    model::testing::PairInputs in = model::testing::spurPairInputs();
    in.pinionTeeth = 12;
    return in;
}

// The deflection analysis leaves the negative start of contact to the step's
// notice; when it then fails, the notice still comes, before its error.
TEST(AnalysesStepNotice, AFailingDeflectionStillTellsOfTheTipsBelowTheBaseCircle)
{
    RatingStepsFixture fixture(twelveToForty());
    fixture.start();
    ASSERT_TRUE(fixture.nextTo(steps::ScoringInputs)) << fixture.current();
    // A gear face no wider than the pinion's edge breaks fails the deflection
    // analysis only.
    fixture.Oset.oGear->aaFaceWidth(0.015);
    fixture.Oset.oPinion->aaEdgeBreak(1, 0.01);
    fixture.messages.shown.clear();
    fixture.next();
    EXPECT_EQ(fixture.current(), steps::ScoringInputs);
    EXPECT_TRUE(fixture.shell.boxes.empty());
    ASSERT_EQ(fixture.messages.shown.size(), 2u);
    EXPECT_EQ(fixture.messages.shown[0].second.rfind("Interference: the tips of the gear", 0), 0u)
        << fixture.messages.shown[0].second;
    EXPECT_NE(fixture.messages.shown[1].second.find("Scoring and SubShear Inputs"), std::string::npos)
        << fixture.messages.shown[1].second;
}

} // namespace
} // namespace cindrel::sequence
