#include "model/T_Hob.h"

#include "RecordingShell.h"
#include "ReferencePairs.h"
#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"

#include <gtest/gtest.h>

#include <cmath>

// Where the involute a hob cuts begins. The expected radii come from
// tests/design_program/model/hand_checks/hob_form.py, which works them two
// ways: along the line of action from the shifted reference line, and by
// rolling the rack (flanks, edge rounds, tip) on the pitch circle and
// finding where the cut flank leaves the involute.

using cindrel::model::T_Gear;
using cindrel::model::T_Hob;
using cindrel::model::T_Set;
using cindrel::model::testing::RecordingShell;
namespace MMath = cindrel::model::MMath;

namespace {

struct Pair {
    explicit Pair(int pinionTeeth, double pitch) {
        cindrel::model::testing::PairInputs in;
        in.pinionTeeth = pinionTeeth;
        in.normalDiametralPitch = pitch;
        cindrel::model::testing::setUpPair(set, in);
        set.oPinion->aaFilletRadius(1);
    }
    RecordingShell shell;
    T_Set set{shell};
    T_Gear& pinion = *set.oPinion;
    T_Hob& hob = *set.oPinion->oHob;
};

} // namespace

TEST(T_HobFormTest, FormFromTheShiftedReferenceLine) {
    // 20/40 at Pd 8, the pinion thinned to a rack shift of -0.0042 in at its
    // thinner limit; hob addendum 1.1, thickness pi/2 and full edge radius
    // 0.549881 per unit pitch.
    Pair pair(20, 8);
    const double shift = -0.0042;
    const double tanPhi = std::tan(MMath::Deg2Rad(20));
    pair.pinion.aaToothThickness(1, 0, 1, 0, 0, MMath::Pi / 16 + 2 * shift * tanPhi);
    pair.hob.Addendum(1.1 / 8);
    pair.hob.HobTTk(MMath::Pi / 16);
    pair.hob.TipRadius(0.549881 / 8);
    ASSERT_NEAR(pair.hob.RackShiftFor(pair.hob.HobTTk(), 0), shift, 1e-12);

    const T_Hob::FormCut thinner = pair.hob.FormCutAt(0);
    EXPECT_FALSE(thinner.undercut);
    EXPECT_NEAR(thinner.alongLineOfAction, 0.14546, 5e-6);
    EXPECT_NEAR(thinner.radius, 1.18359, 5e-6);
    // The thicker limit has no shift: its involute begins higher, and that is the form the hob leaves.
    const T_Hob::FormCut thicker = pair.hob.FormCutAt(1);
    EXPECT_GT(thicker.radius, thinner.radius);
    EXPECT_EQ(pair.hob.HighestFormCut().radius, thicker.radius);
}

TEST(T_HobFormTest, UndercutMemberBeginsWhereTheTrochoidCrossesTheInvolute) {
    struct Case {
        int teeth;
        double along, radius;
    };
    // Standard hob, no shift, Pd 10: the mirror sqrt(L^2 + Rb^2) would be 0.48115 and 0.36358.
    for (const Case c : {Case{10, -0.10368, 0.47193}, Case{7, -0.15498, 0.33414}}) {
        Pair pair(c.teeth, 10);
        pair.hob.SetDefaultHob(1);
        const T_Hob::FormCut form = pair.hob.FormCutAt(0);
        EXPECT_TRUE(form.undercut) << c.teeth;
        EXPECT_NEAR(form.alongLineOfAction, c.along, 5e-6) << c.teeth;
        EXPECT_NEAR(form.radius, c.radius, 2e-5) << c.teeth;
        EXPECT_GT(form.radius, pair.pinion.Rb()) << c.teeth;
    }
}

TEST(T_HobFormTest, ProtuberanceCutsBelowItsFlankAndTheFormIsWhereItsRoundCrosses) {
    // 20/40, Pd 10, thinned 0.004 in (shift -0.0054950 in); hob a 0.14,
    // T pi/20, edge radius 0.02, protuberance 0.002: the round stands outside
    // the flank and crosses the involute at 0.95132 in.
    Pair pair(20, 10);
    pair.pinion.aaToothThickness(1, 0, 1, 0, 0, MMath::Pi / 20 - 0.004);
    pair.hob.Addendum(0.14);
    pair.hob.HobTTk(MMath::Pi / 20);
    pair.hob.TipRadius(0.02);
    pair.hob.Protuberance(0.002);
    const T_Hob::FormCut form = pair.hob.FormCutAt(0);
    EXPECT_TRUE(form.undercut);
    EXPECT_NEAR(form.radius, 0.95132, 2e-5);
}

TEST(T_HobFormTest, TheDefaultDesignsHobCutsItsFormNearTheBaseCircle) {
    // 20/40, Pd 8, teeth thinned 0.004 / 0.002 in (the 50 % split of 0.008 /
    // 0.004 in backlash); hob addendum 1.25, thickness pi/2, edge radius 0.3
    // per unit pitch: h = 0.0375 (1 - sin 20), x = -thinning / (2 tan 20),
    // L = 1.25 sin 20 - (0.15625 - h - x) / sin 20.
    Pair pair(20, 8);
    pair.pinion.aaToothThickness(1, 0, 1, 0, 0, MMath::Pi / 16 - 0.004);
    pair.pinion.aaToothThickness(1, 1, 1, 0, 0, MMath::Pi / 16 - 0.002);
    pair.hob.Addendum(1.25 / 8);
    pair.hob.HobTTk(1.5708 / 8);
    pair.hob.TipRadius(0.3 / 8);
    EXPECT_NEAR(pair.hob.FormCutAt(0).alongLineOfAction, 0.026755, 5e-6);
    EXPECT_NEAR(pair.hob.FormCutAt(0).radius, 1.174920, 5e-6);
    EXPECT_NEAR(pair.hob.FormCutAt(1).radius, 1.175131, 5e-6);
}
