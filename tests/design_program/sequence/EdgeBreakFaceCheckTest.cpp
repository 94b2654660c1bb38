#include "FirstStepsFixture.h"
#include "RatingStepsFixture.h"

#include "model/T_Gear.h"

#include <gtest/gtest.h>

#include <string>

namespace cindrel::sequence {
namespace {

using namespace testing;

// The tooth deflection of an external pair loads each face less the larger
// of the two members' maximum edge breaks at either end (F - 2 EB, EB = max
// of both), so each face must be wider than twice either member's maximum
// break. Tooth
// Thickness refuses a break that leaves no face, naming its box, rather than
// the analyses stopping on an error after everything else was rated.
struct EdgeBreakCase {
    const char* name;
    const char* faces[2];
    const char* maxBreaks[2];
    bool metric;
    // Empty when the step passes.
    std::string told;
    int focused;
    bool internal = false;
};

TEST(EdgeBreakFaceCheck, ABreakThatLeavesNoFaceIsRefusedAtToothThicknessNamingItsBox)
{
    const std::string why = "\r\nThe tooth deflection is worked on the face width less the larger maximum edge break "
                            "at each end, and the narrower face is ";
    const EdgeBreakCase cases[] = {
        // Faces of 0.1 in, breaks 0.04 / 0.05 in; 2 x 0.05 is not below 0.1.
        {"the gear's break, half the face", {"0.1", "0.1"}, {"0.04", "0.05"}, false,
         "Edge Break, Max of the gear: 0.05 in leaves no face to carry the load." + why +
             "0.1 in: make each maximum edge break less than 0.05 in, or widen the faces at Main Inputs.",
         1},
        {"just under half the face passes", {"0.1", "0.1"}, {"0.04", "0.0499"}, false, "", -1},
        // Each member's own break fits its own face (0.2 > 0.1, 0.09 > 0.02),
        // but the pinion's larger break is the one the gear's face loses too.
        {"the larger break against the narrower face", {"0.2", "0.09"}, {"0.05", "0.01"}, false,
         "Edge Break, Max of the pinion: 0.05 in leaves no face to carry the load." + why +
             "0.09 in: make each maximum edge break less than 0.045 in, or widen the faces at Main Inputs.",
         0},
        {"both named, the pinion's box first", {"0.1", "0.12"}, {"0.06", "0.05"}, false,
         "Edge Break, Max of the pinion: 0.06 in leaves no face to carry the load.\r\n"
         "Edge Break, Max of the gear: 0.05 in leaves no face to carry the load." +
             why + "0.1 in: make each maximum edge break less than 0.05 in, or widen the faces at Main Inputs.",
         0},
        // Typed in millimetres: faces 2.54 mm (0.1 in), a break of 1.3 mm.
        {"metric", {"2.54", "2.54"}, {"0", "1.3"}, true,
         "Edge Break, Max of the gear: 1.3 mm leaves no face to carry the load." + why +
             "2.54 mm: make each maximum edge break less than 1.27 mm, or widen the faces at Main Inputs.",
         1},
        {"metric, just under", {"2.54", "2.54"}, {"0", "1.26"}, true, "", -1},
        // No deflection is worked for a ring and its pinion: nothing to refuse.
        {"an internal pair", {"0.1", "0.1"}, {"0.04", "0.05"}, false, "", -1, true},
    };
    for (const EdgeBreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        f.metric = c.metric;
        for (int i : {0, 1}) {
            f.set("txtFaceWidth", c.faces[i], i);
            f.set("txtMinEdgeBreak", "0", i);
            f.set("txtMaxEdgeBreak", c.maxBreaks[i], i);
        }
        if (c.internal) {
            f.set("lblMeshOption", "-1");
            f.Oset.aaInternal_External(-1);
        }
        if (c.metric) {
            // 20/40 at module 2.54 is Pd 10; thicknesses 0.150 / 0.155 in.
            f.set("txtDP", "2.54");
            for (int i : {0, 1}) {
                f.set("txtMinTThk", "3.81", i);
                f.set("txtMaxTThk", "3.937", i);
            }
        }
        f.startSteps();
        f.nextUntil("Tooth Proportions");
        if (c.told.empty()) {
            EXPECT_EQ(f.current(), "Tooth Proportions");
            EXPECT_TRUE(f.messages.shown.empty()) << f.messages.shown.front().second;
            continue;
        }
        EXPECT_EQ(f.current(), "Tooth Thickness");
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].first, 0);
        EXPECT_EQ(f.messages.shown[0].second, c.told);
        ASSERT_FALSE(f.controls.focusLog.empty());
        EXPECT_EQ(f.controls.focusLog.back(), mainControl("txtMaxEdgeBreak", c.focused));
    }
}

// A pair whose faces are barely wider than twice the larger break is rated
// to the end, its deflection included.
TEST(EdgeBreakFaceCheck, AFaceJustWiderThanItsBreaksIsRatedWithItsDeflection)
{
    RatingStepsFixture f;
    for (int i : {0, 1}) {
        f.Oset.member(i).aaFaceWidth(0.1);
        f.Oset.member(i).aaEdgeBreak(0, 0.01);
        f.Oset.member(i).aaEdgeBreak(1, 0.0499);
    }
    f.start();
    ASSERT_TRUE(f.nextTo(steps::ScoringGraphs)) << f.current();
    EXPECT_TRUE(f.runLog.errors.empty()) << f.runLog.errors.front().description;
}

} // namespace
} // namespace cindrel::sequence
