#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"

#include "RecordingShell.h"
#include "ReferencePairs.h"

#include <gtest/gtest.h>

#include <cmath>

// Normal and transverse are turned at each circle by that circle's helix
// angle: psi at the standard circle, psi_o at the operating one
// (tan psi_o = tan psi Rp_o / Rp_s), psi_b at the base circle. The expected
// values are worked in tests/design_program/model/hand_checks/helical_operating.py.

namespace MMath = cindrel::model::MMath;
using cindrel::model::T_Gear;
using cindrel::model::T_Set;
using cindrel::model::testing::RecordingShell;

namespace {

constexpr std::int32_t Percentage = 0, Thickness = 1;
constexpr std::int32_t AtOperating = 0, Normal = 0, Transverse = 1, Circular = 0;

// 24/48, Pn 8, 20 deg normal, 30 deg helix, face 1.5, at centre distance C.
class HelicalAtTypedDistance : public ::testing::Test {
protected:
    void place(double centreDistance) {
        cindrel::model::testing::PairInputs in;
        in.pinionTeeth = 24;
        in.gearTeeth = 48;
        in.normalDiametralPitch = 8;
        in.helixAngleDegrees = 30;
        in.pinionFace = in.gearFace = 1.5;
        cindrel::model::testing::setUpPair(set, in);
        set.aaOperatingCenterDistance(0, centreDistance);
    }
    // Both members a 50 % split of the operating pitch less the backlash.
    void splitWithBacklash(double least, double most) {
        set.aaBackLash(0, least);
        set.aaBackLash(1, most);
        for (int i : {0, 1})
            set.member(i).aaToothThickness(Percentage, 0, AtOperating, Transverse, Circular, 50.0);
    }

    RecordingShell shell;
    T_Set set{shell};
    T_Gear& pinion = *set.oPinion;
};

} // namespace

TEST_F(HelicalAtTypedDistance, OperatingHelixAngleTurnsTheOperatingThicknessAndBacklash) {
    place(5.25);
    ASSERT_NEAR(MMath::Rad2Deg(set.Psi_O()), 30.2564, 5e-5);
    splitWithBacklash(0.004, 0.008);
    // Transverse 0.225074 / 0.227074 times cos 30.2564 deg.
    EXPECT_NEAR(pinion.TTK_on(0), 0.19441, 5e-6);
    EXPECT_NEAR(pinion.TTK_on(1), 0.19614, 5e-6);
    // The normal backlash is the transverse one times cos psi_o.
    EXPECT_NEAR(set.BackLash(0, Normal, 0), 0.00346, 5e-6);
    EXPECT_NEAR(set.BackLash(0, Normal, 1), 0.00691, 5e-6);
    EXPECT_NEAR(set.BackLash(0, Transverse, 0), 0.004, 1e-9);
    EXPECT_NEAR(set.BackLash(0, Transverse, 1), 0.008, 1e-9);
}

TEST_F(HelicalAtTypedDistance, NormalThicknessTypedAtTheOperatingCircleTurnsByItsHelixAngle) {
    place(5.25);
    for (int i : {0, 1}) {
        set.member(i).aaToothThickness(Thickness, 0, AtOperating, Normal, Circular, 0.188);
        set.member(i).aaToothThickness(Thickness, 1, AtOperating, Normal, Circular, 0.190);
    }
    EXPECT_NEAR(pinion.TTK_o(1, 0), 0.217648, 5e-7);
    EXPECT_NEAR(pinion.TTK_o(1, 1), 0.219964, 5e-7);
    // Typed normal, read back normal: the same numbers.
    EXPECT_NEAR(pinion.TTK_on(0), 0.188, 1e-12);
    EXPECT_NEAR(pinion.TTK_on(1), 0.190, 1e-12);
    EXPECT_NEAR(set.BackLash(0, Transverse, 0), 0.01822, 5e-6);
    EXPECT_NEAR(set.BackLash(0, Transverse, 1), 0.02285, 5e-6);
}

TEST_F(HelicalAtTypedDistance, AtTheStandardDistanceBothCirclesAgree) {
    place(72.0 / (2 * 8 * std::cos(MMath::Deg2Rad(30))));
    ASSERT_NEAR(set.Psi_O(), set.Psi(), 1e-12);
    splitWithBacklash(0.004, 0.008);
    const double cosPsi = std::cos(set.Psi());
    EXPECT_NEAR(pinion.TTK_on(0), pinion.TTK_o(1, 0) * cosPsi, 1e-12);
    EXPECT_NEAR(set.BackLash(0, Normal, 1), 0.008 * cosPsi, 1e-12);
    // A normal thickness typed at the operating circle is the standard one here.
    pinion.aaToothThickness(Thickness, 0, AtOperating, Normal, Circular, 0.19);
    EXPECT_NEAR(pinion.TTK_sn(0), 0.19, 1e-12);
}
