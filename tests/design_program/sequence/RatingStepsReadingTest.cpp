/*
 * Checks how the rating steps read their panel boxes into the gear pair. It covers load modes that
 * derive whichever of power, speed and torque is not given, and conversion of metric input into
 * the stored English values. It also covers moduli left as the factors window displayed them,
 * factor texts passed through as typed, and lubrication inputs. Tests set boxes after reach has
 * walked to a step, press Next, and read the results back from Oset's pinion, gear, AGMA factors
 * and miscellaneous variables, and from the factors window's controls.
 */
#include "RatingStepsFixture.h"

#include "model/Flags.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_MiscVars.h"

#include <gtest/gtest.h>

namespace cindrel::sequence {
namespace {

using namespace testing;

// Inherits both the gtest base and the rating fixture, so test bodies call set, next, current and
// Oset directly.
struct RatingStepsReadingTest : ::testing::Test, RatingStepsFixture {
    // Stands the sequence on the step, its panel as the fixture set it.
    void reach(std::string_view step)
    {
        start();
        // An ASSERT in a void helper returns only from reach; the caller goes on, and gtest
        // records the failure.
        ASSERT_TRUE(nextTo(step)) << current();
    }
    const model::T_Gear& pinion() const { return *Oset.oPinion; }
};

// T = 63025.4 P / n: 10 hp at 1000 rpm is 630.254 lb-in on the pinion, and
// the 40-tooth gear turns at 500 rpm under 1260.508 lb-in.
struct LoadCase {
    const char* name;
    // The text put in lblPowerHowInput; per the rows below, 0 reads power and torque, 1 power and
    // speed, and 2 speed and torque.
    const char* mode;
    const char* input1;
    const char* input2;
};

TEST_F(RatingStepsReadingTest, EachLoadModeDerivesTheQuantityNotGiven)
{
    // Every row describes the same load of 10 hp, 1000 rpm and 630.254 lb-in, so all derived
    // values must match whichever two are given.
    const LoadCase cases[] = {
        {"power and torque", "0", "10", "630.254"},
        {"power and speed", "1", "10", "1000"},
        {"speed and torque", "2", "1000", "630.254"},
    };
    for (const LoadCase& c : cases) {
        reach(steps::HorsepowerAndCP);
        set("lblPowerHowInput", c.mode);
        set("txtPowerInput1", c.input1);
        set("txtPowerInput2", c.input2);
        next();
        EXPECT_EQ(current(), steps::ScoringInputs) << c.name;
        EXPECT_NEAR(pinion().Torq(), 630.254, 1e-3) << c.name;
        EXPECT_NEAR(pinion().RPM(), 1000, 1e-3) << c.name;
        EXPECT_NEAR(Oset.hp(), 10, 1e-5) << c.name;
        EXPECT_NEAR(Oset.oGear->RPM(), 500, 1e-3) << c.name;
        // The gear torque is 630.254 x 2 = 1260.508 and is checked at 2e-3 rather than 1e-3.
        EXPECT_NEAR(Oset.oGear->Torq(), 1260.508, 2e-3) << c.name;
        // The pinion speed reaches the factors window's speed box as text and is parsed back here.
        EXPECT_NEAR(std::stod(get(agmaControl("txtInps", 0))), 1000, 1e-3) << c.name;
    }
}

TEST_F(RatingStepsReadingTest, PowerAndSpeedGiveTheTorqueExactly)
{
    reach(steps::HorsepowerAndCP);
    set("txtPowerInput2", "1000");
    next();
    // Only the speed is set; the mode and power come from the panel as reached. The torque 63025.4
    // x 10 / 1000 matches to 1e-9, and the speed reaches the factors window as the exact text
    // 1000.
    EXPECT_NEAR(pinion().Torq(), 630.254, 1e-9);
    EXPECT_EQ(get(agmaControl("txtInps", 0)), "1000");
}

TEST_F(RatingStepsReadingTest, MetricDividesTorqueModuliAndPowerByTheirFactors)
{
    // Chosen before reach, so the load step reads its boxes with metric factors.
    useMetric();
    reach(steps::HorsepowerAndCP);
    // 630.254 lb-in x 0.1129848 = 71.2091 N-m; 30e6 psi x 0.00689476 = 206842.77 MPa.
    set("lblPowerHowInput", "2");
    set("txtPowerInput1", "1000");
    set("txtPowerInput2", "71.20911");
    set("txtYoungsModulus", "206842.77", 0);
    next();
    EXPECT_NEAR(pinion().RPM(), 1000, 1e-9);
    EXPECT_NEAR(pinion().Torq(), 630.254, 1e-3);
    // The modulus is stored in psi: 206842.77 / 0.00689476 is about 30e6, checked to within 1 psi.
    EXPECT_NEAR(pinion().E(), 30e6, 1);
    // Power 7.457 kW over 0.7457 is 10 hp.
    set("lblPowerHowInput", "1");
    set("txtPowerInput1", "7.457");
    set("txtPowerInput2", "1000");
    // The boxes change after the step was left, so previous and next make the load step read them
    // again in the new mode.
    previous();
    next();
    EXPECT_NEAR(Oset.hp(), 10, 1e-5);
    EXPECT_NEAR(pinion().Torq(), 630.254, 1e-3);
}

// The AGMA factors window hands the pair its material's modulus, 30e6 psi,
// and shows it on the main window in three digits: 2.07E+05 MPa in metric
// units (30e6 x 0.00689476 = 206842.77). Left as shown, the modulus stays the
// material's; typed, it is what was typed. Cp = sqrt(E / (2 pi (1 - 0.3^2)))
// = sqrt(30e6 / 5.717699) = 2290.604 psi^0.5, x sqrt(0.00689476) = 190.200
// MPa^0.5; 207000 MPa would be 30,022,804 psi and give 190.272.
TEST_F(RatingStepsReadingTest, AModulusLeftAsTheFactorsWindowShowedItKeepsItsValue)
{
    // shown is the text typed in both modulus boxes; modulus is the psi value both members must
    // hold afterwards.
    struct Case {
        const char* name;
        bool metric;
        const char* shown;
        double modulus;
    };
    const Case cases[] = {
        // English first: metric units, once chosen, stay.
        {"English, as shown", false, "3.00E+07", 30e6},
        {"English, typed", false, "2.9E+07", 29e6},
        {"metric, as shown", true, "2.07E+05", 30e6},
        {"metric, with blanks", true, " 2.07E+05 ", 30e6},
        {"metric, typed", true, "207000", 207000 / 0.00689475908677537},
        {"metric, typed in another form", true, "2.070E+05", 207000 / 0.00689475908677537},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.metric)
            useMetric();
        reach(steps::HorsepowerAndCP);
        for (int member : {0, 1}) {
            // Both members start at 30e6 psi and ratio 0.3, so a box left as displayed must give
            // back exactly 30e6.
            Oset.member(member).aaModulus_Elasticity(30e6);
            Oset.member(member).aaPoissons_Ratio(0.3);
            set("txtPoissonRatio", "0.3", member);
            set("txtYoungsModulus", c.shown, member);
        }
        next();
        ASSERT_EQ(current(), steps::ScoringInputs);
        // Exact equality: a display such as 2.07E+05 must return the stored 30e6, not 207000 MPa
        // converted back to psi.
        EXPECT_EQ(pinion().E(), c.modulus);
        EXPECT_EQ(Oset.oGear->E(), c.modulus);
        // The Cp value applies only to rows that keep 30e6.
        if (c.modulus == 30e6) {
            EXPECT_NEAR(Oset.CCP(), 2290.604, 5e-4);
        }
    }
}

TEST_F(RatingStepsReadingTest, AnUnknownLoadModeSetsNoLoadYetTellsTheFactorsWindowTheSpeed)
{
    reach(steps::HorsepowerAndCP);
    set("lblPowerHowInput", "3");
    set("txtPowerInput1", "99");
    set("txtPowerInput2", "99");
    set("txtPoissonRatio", "0.29", 1);
    next();
    // Mode 3 is none of 0, 1 or 2: the pair keeps 1750 rpm and 10 hp. The gear's Poisson's ratio
    // is still read, and 1750 still reaches the factors window.
    EXPECT_EQ(pinion().RPM(), 1750);
    EXPECT_EQ(Oset.hp(), 10);
    EXPECT_EQ(Oset.oGear->Mu(), 0.29);
    EXPECT_EQ(get(agmaControl("txtInps", 0)), "1750");
}

TEST_F(RatingStepsReadingTest, FactorTextsReachThePairAsTypedAndThePinionHardnessRatioIsOne)
{
    reach(steps::AgmaOnMain);
    // As an earlier pass through the AGMA factors window left them.
    navigator->All4Horsepowers = AllowablePowers{};
    set("txtSAC", "26.2 HP", 0);
    set("txtSAT", "52.3 HP", 1);
    // Made visible so the test can see Next hide the frame again.
    controls.setVisible(mainControl("fraAGMA_HPs"), true);
    set("txtKV", "1.0*");
    set("txtKm", "1.30");
    set("txtCh", "1.07");
    set("txtZn", "0.95*", 1);
    set("txtSf", "1.2", 0);
    next();
    const model::T_AGMA1& factors = *Oset.oAGMA1;
    EXPECT_EQ(factors.Kv(), "1.0*");
    EXPECT_EQ(factors.Km(), "1.30");
    // Ch(0) is "1" although only the gear's box was set: the pinion's hardness ratio is one.
    EXPECT_EQ(factors.Ch(0), "1");
    EXPECT_EQ(factors.Ch(1), "1.07");
    EXPECT_EQ(factors.Zn(1), "0.95*");
    EXPECT_EQ(factors.SF(0), "1.2");
    // Next clears the stored powers and blanks their boxes.
    EXPECT_FALSE(navigator->All4Horsepowers.has_value());
    EXPECT_EQ(get(mainControl("txtSAC", 0)), "") << "the window's powers no longer hold";
    EXPECT_EQ(get(mainControl("txtSAT", 1)), "");
    EXPECT_FALSE(controls.visible(mainControl("fraAGMA_HPs")));
    EXPECT_TRUE(controls.enabled(mainControl("txtSurfaceFinish")));
}

TEST_F(RatingStepsReadingTest, LubricationInputsInEitherUnitSystem)
{
    reach(steps::ScoringInputs);
    set("txtLubeTemp", "50");
    set("lblModifiedProfiles", "1");
    set("lblPinionDriving", "0");
    set("lblSubShear", "1");
    set("txtSurfaceFinish", "30");
    set("txtLubeViscosity", "300");
    set("txtFrictionCoeff", "0.05");
    set("txtSafetyFactorSS", "1.5");
    next();
    const model::T_MiscVars& misc = *Oset.oMiscVars;
    EXPECT_EQ(misc.BulkTemp(), 50);
    EXPECT_EQ(misc.Modified(), model::True);
    EXPECT_EQ(misc.PinDriv(), 0);
    EXPECT_EQ(misc.CalculateFC(), model::True);
    EXPECT_EQ(misc.setRMS(), 30);
    EXPECT_EQ(misc.VISCO(), 300);
    EXPECT_EQ(misc.FrictCoeff(), 0.05);
    EXPECT_EQ(misc.SafetyFactor(), 1.5);
    // This test never sets the exponent; 0.00008 is the value the step was reached with.
    EXPECT_EQ(misc.LPE(), 0.00008);

    // A separate fixture reads the same boxes in metric units.
    RatingStepsFixture metric;
    metric.useMetric();
    metric.start();
    ASSERT_TRUE(metric.nextTo(steps::ScoringInputs));
    metric.set("txtLubeTemp", "50");
    metric.set("txtSurfaceFinish", "1.0");
    metric.next();
    // 1.8 x 50 + 32 = 122 degrees F; 1.0 micrometre Ra over 0.023091.
    EXPECT_EQ(metric.Oset.oMiscVars->BulkTemp(), 122);
    EXPECT_NEAR(metric.Oset.oMiscVars->setRMS(), 43.30691, 1e-5);
}

TEST_F(RatingStepsReadingTest, AnEmptyFrictionModeCaptionStopsTheReadingThere)
{
    reach(steps::ScoringInputs);
    set("txtLubeTemp", "140");
    set("lblSubShear", "");
    set("txtFrictionCoeff", "0.09");
    next();
    EXPECT_EQ(current(), steps::ScoringInputs);
    EXPECT_EQ(Oset.oMiscVars->BulkTemp(), 140);
    // An empty lblSubShear caption stops the reading after the temperature: 140 is stored, but
    // friction keeps 0.06 instead of the 0.09 typed, and an Error 13 message names the step.
    EXPECT_EQ(Oset.oMiscVars->FrictCoeff(), 0.06);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].second.find("Error 13 in step \"Scoring and SubShear Inputs\""), std::string::npos)
        << messages.shown[0].second;
}

} // namespace
} // namespace cindrel::sequence
