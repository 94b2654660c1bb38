#include "RecordingShell.h"
#include "ReferencePairs.h"

#include "model/T_Gear.h"
#include "model/T_Set.h"

#include <gtest/gtest.h>

namespace cindrel::model {
namespace {

using testing::PairInputs;
using testing::RecordingShell;

// Worked by hand at Pd 10, 20 degrees, no edge breaks. The tip roll lengths
// sqrt(Ro^2 - Rb^2): pinion 20 teeth, tip 1.1 in, 0.571820 in; gear 40
// teeth, tip 2.1 in, 0.936969 in; ring 60 teeth at addendum 0.8 / Pd, tip
// 2.92 in, 0.761052 in, at 1.3 / Pd, tip 2.87 in, 0.538238 in.
//   external: span 3 cos 20 = 2.819078 in; Z = 0 where the tangent points
//     lie 0.571820 + 0.936969 in apart, at sqrt(1.508789^2 + 2.819078^2)
//     = 3.197443 in; at 3.2 in Z = 1.508789 - sqrt(3.2^2 - 2.819078^2).
//   ring: span 2 cos 20 = 1.879385 in; Z = 0 at sqrt((0.761052 -
//     0.571820)^2 + 1.879385^2) = 1.888888 in; at 2.1 in Z = 0.571820 -
//     0.761052 + sqrt(2.1^2 - 1.879385^2) = 0.747737 in.
struct LimitCase {
    const char* name;
    PairInputs inputs;
    double span, limit, distance, lengthOfAction;
};

PairInputs ringAtAddendum(double factor)
{
    PairInputs in = testing::internalPairInputs();
    in.gearAddendumFactor = factor;
    return in;
}

TEST(MeshingLimits, SpanLimitAndLengthOfActionAtAnotherDistance)
{
    const LimitCase cases[] = {
        {"external", testing::spurPairInputs(), 2.8190779, 3.1974433, 3.2, -0.0054106},
        {"ring", ringAtAddendum(0.8), 1.8793852, 1.8888880, 2.1, 0.7477369},
        // The ring's tips lie nearer its base circle than the pinion's roll:
        // its teeth meet the pinion's at every distance past the span.
        {"ring meeting everywhere", ringAtAddendum(1.3), 1.8793852, 0, 2.1, 0.5718197 - 0.5382379 + 0.9369691},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShell shell;
        T_Set pair(shell);
        testing::setUpPair(pair, c.inputs);
        EXPECT_NEAR(pair.BaseRadiiSpan(), c.span, 1e-7);
        EXPECT_NEAR(pair.MeshingLimitDistance(), c.limit, 1e-7);
        EXPECT_NEAR(pair.LengthOfActionAt(c.distance), c.lengthOfAction, 1e-7);
        // At the operating distance it is the pair's own length of action.
        EXPECT_NEAR(pair.LengthOfActionAt(pair.DC_O(0)), pair.Z(), 1e-12);
        if (c.limit > 0) {
            EXPECT_NEAR(pair.LengthOfActionAt(pair.MeshingLimitDistance()), 0, 1e-12);
        }
    }
}

} // namespace
} // namespace cindrel::model
