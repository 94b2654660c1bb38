#include "AnalysesShell.h"

#include "analyses/ContactAnalyses.h"
#include "analyses/T_Deflections.h"
#include "model/T_Gear.h"

#include <gtest/gtest.h>

namespace cindrel::analyses {
namespace {

// 7/40, Pd 10, 20 deg: the pinion's addendum 1.6 / Pd on a 0.20076 in tooth
// runs past the crossover of its involutes (top land -0.01378 in by hand);
// the gear's addendum is 0.4 / Pd on a 0.1134 in tooth.
struct PointedPair : testing::AnalysedPair {
    PointedPair()
    {
        model::testing::PairInputs in;
        in.pinionTeeth = 7;
        in.pinionAddendumFactor = 1.6;
        in.gearAddendumFactor = 0.4;
        model::testing::setUpPair(pair, in);
        pair.oPinion->aaDedendumFactor(0.65);
        pair.oGear->aaDedendumFactor(1.85);
        for (int limit : {0, 1}) {
            pair.oPinion->aaToothThickness(1, limit, 1, 1, 0, 0.20076);
            pair.oGear->aaToothThickness(1, limit, 1, 1, 0, 0.1134);
        }
    }
};

TEST(PointedToothDeflection, NoDeflectionPastTheCrossoverAndNoErrorRaised)
{
    PointedPair pointed;
    ASSERT_NEAR(pointed.pair.oPinion->TopLand(0), -0.01378, 5e-5);
    const DeflectionTable table = deflectionOf(pointed.pair).DeflectionsData();
    EXPECT_TRUE(pointed.shell.errors.empty());
    int missing = 0, loaded = 0;
    for (int i = 1; i <= 21; ++i) {
        if (table(i, 8) == MissingValue) {
            ++missing;
            EXPECT_EQ(table(i, 7), MissingValue) << i;
        } else {
            ++loaded;
            EXPECT_GT(table(i, 7), 0) << i;
            EXPECT_GT(table(i, 8), 0) << i;
        }
    }
    // Past the crossover near the pinion's tip, and only there.
    EXPECT_GT(missing, 0);
    EXPECT_GT(loaded, 15);
}

} // namespace
} // namespace cindrel::analyses
