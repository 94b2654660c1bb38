#include "model/T_Gear.h"

#include "RecordingShell.h"
#include "ReferencePairs.h"
#include "model/MMath.h"
#include "model/T_Hob.h"
#include "model/T_Set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

// Where a pin or a span may touch the flank: at each tooth thickness, not
// below the base circle, the true involute form, the form the hob cuts, or
// where a full-radius fillet meets the involute. Expected values worked
// apart from the model: tests/design_program/model/hand_checks/pins_form.py
// (the pin's contact found on the involute helicoid in 3-D, the hob's form by
// rolling the rack, the fillet by the circle touching root and flank).
namespace cindrel::model {
namespace {

using testing::PairInputs;
using testing::RecordingShell;
using Bound = T_Gear::FlankForm::Bound;

struct Design {
    explicit Design(const PairInputs& in) { testing::setUpPair(pair, in); }
    RecordingShell shell;
    T_Set pair{shell};
};

void typeThickness(T_Gear& member, double least, double most) {
    member.aaToothThickness(1, 0, 1, 0, 0, least);
    member.aaToothThickness(1, 1, 1, 0, 0, most);
}

void cutBy(T_Gear& member, double addendum, double thickness, double edgeRadius) {
    member.aaFilletRadius(1);
    member.oHob->Addendum(addendum);
    member.oHob->HobTTk(thickness);
    member.oHob->TipRadius(edgeRadius);
}

// 8/40, Pd 10, 14.5 deg, pinion teeth 0.1531 / 0.1571 in, cut by the
// standard hob: the gear's tips reach below its base circle, and the hob
// undercuts it, its involute beginning at 0.39412 in (Min) and 0.39266 in (Max).
std::unique_ptr<Design> undercutPinion() {
    PairInputs in;
    in.pinionTeeth = 8;
    in.normalPressureAngleDegrees = 14.5;
    auto design = std::make_unique<Design>(in);
    T_Gear& pinion = *design->pair.oPinion;
    typeThickness(pinion, 0.1531, 0.1571);
    pinion.aaFilletRadius(1);
    pinion.oHob->SetDefaultHob(1);
    return design;
}

// 20/40, Pd 8, addenda 1.6 / 0.4 per Pd, whole depths 2.25, full-radius
// roots: the pinion's fillet meets its involute at 1.23362 in, above the
// gear's lowest contact on it, 1.21008 in.
std::unique_ptr<Design> fullRadiusPinion() {
    PairInputs in;
    in.normalDiametralPitch = 8;
    in.pinionAddendumFactor = 1.6;
    in.gearAddendumFactor = 0.4;
    auto design = std::make_unique<Design>(in);
    design->pair.oPinion->aaDedendumFactor(0.65);
    design->pair.oGear->aaDedendumFactor(1.85);
    return design;
}

// 20/40 helical, Pn 8, 15 deg, pinion teeth 0.1933 / 0.1943 in normal, hob
// 1.1 / 1.5708 / 0.5499 per Pn: its form, 1.22469 in (Min) and 1.22528 in
// (Max), lies above the gear's lowest contact, 1.21975 in.
std::unique_ptr<Design> helicalHobbedPinion() {
    PairInputs in;
    in.normalDiametralPitch = 8;
    in.helixAngleDegrees = 15;
    auto design = std::make_unique<Design>(in);
    T_Gear& pinion = *design->pair.oPinion;
    typeThickness(pinion, 0.1933, 0.1943);
    cutBy(pinion, 1.1 / 8, 1.5708 / 8, 0.5499 / 8);
    return design;
}

// 20/60 internal, Pd 10, ring teeth 0.1531 / pi/20 in, ring addendum 0.8 per
// Pd, cut by a rack 0.95 / 1.5708 / 0.3 per Pd. Its flank runs outward: the
// pinion's tips reach it at 3.08616 in, the rack's form ends at 3.08870 in
// (Min) and 3.08220 in (Max). The pins sit inside.
std::unique_ptr<Design> hobbedRing() {
    auto design = std::make_unique<Design>(testing::internalPairInputs());
    T_Gear& ring = *design->pair.oGear;
    typeThickness(ring, 0.1531, MMath::Pi / 20);
    cutBy(ring, 0.095, 0.15708, 0.03);
    return design;
}

struct FormCase {
    const char* what;
    std::function<std::unique_ptr<Design>()> design;
    int member;
    std::array<double, 2> form;  // [Min, Max], inch
    std::array<Bound, 2> bound;  // [Min, Max]
    double pin;                  // touches short of the form...
    std::array<bool, 2> refused; // ...at these limits [Min, Max]
    double smallestFitting;      // the pin that touches the form at the worse limit
    bool formBindsTheRange;      // no other check needs a bigger pin
};

const FormCase formCases[] = {
    // Pin 0.165 touches at 0.39282 (Min) and 0.39541 (Max); pins of 0.16727
    // (Min) and 0.16029 (Max) touch the form. The base circle, 0.38726 in,
    // would pass it.
    {"undercut spur pinion", undercutPinion, 0, {0.39412, 0.39266}, {Bound::HobForm, Bound::HobForm}, 0.165,
     {true, false}, 0.16727, true},
    // A pin of 0.19683 touches the fillet's end; 0.195 touches at 1.23190,
    // below it, at both limits, and above the lowest contact.
    {"full-radius pinion", fullRadiusPinion, 0, {1.23362, 1.23362},
     {Bound::FullRadiusFillet, Bound::FullRadiusFillet}, 0.195, {true, true}, 0.19683, false},
    // Balls of 0.15613 (Min) and 0.15550 (Max) touch the form, in 3-D; one
    // of 0.1558 touches at 1.22412 (Min) and 1.22578 (Max).
    {"helical hobbed pinion", helicalHobbedPinion, 0, {1.22469, 1.22528}, {Bound::HobForm, Bound::HobForm}, 0.1558,
     {true, false}, 0.15613, false},
    // Pin 0.1 touches at 3.08955 (Min) and 3.08464 (Max): past the true form
    // at Min, past the rack's form at Max. Pins of 0.10306 (Min) and 0.10218
    // (Max) touch the bounds.
    {"hobbed ring", hobbedRing, 1, {3.08616, 3.08220}, {Bound::TrueInvoluteForm, Bound::HobForm}, 0.1, {true, true},
     0.10306, false},
};

TEST(PinsForm, TheFormIsTheHighestBoundAtEachThickness) {
    for (const FormCase& c : formCases) {
        const auto design = c.design();
        const T_Gear& member = design->pair.member(c.member);
        for (const std::int32_t limit : {0, 1}) {
            const auto l = static_cast<std::size_t>(limit);
            const T_Gear::FlankForm form = member.FormToTouch(limit);
            EXPECT_NEAR(form.radius, c.form[l], 2e-5) << c.what << " limit " << limit;
            EXPECT_EQ(form.bound, c.bound[l]) << c.what << " limit " << limit;
        }
    }
}

// The ring of 20/60, Pd 10, teeth pi/20, root 3.125 in: its fillet meets the
// involute at 3.09952 in, outward of the pinion's reach.
TEST(PinsForm, AFullRadiusFilletMeetsTheInvoluteWhereItsCircleTouchesTheRoot) {
    const auto pinion = fullRadiusPinion();
    EXPECT_NEAR(pinion->pair.oPinion->FullRadiusFormAt(0), 1.23362, 2e-5);
    Design internal(testing::internalPairInputs());
    T_Gear& ring = *internal.pair.oGear;
    ASSERT_NEAR(ring.RR(0), 3.125, 1e-12);
    EXPECT_NEAR(ring.FullRadiusFormAt(0), 3.09952, 2e-5);
    EXPECT_EQ(ring.FormToTouch(0).bound, Bound::TrueInvoluteForm);
}

TEST(PinsForm, APinTouchingShortOfTheFormIsRefusedAtThatThickness) {
    for (const FormCase& c : formCases) {
        const auto design = c.design();
        T_Gear& member = design->pair.member(c.member);
        for (const std::int32_t limit : {0, 1}) {
            const auto l = static_cast<std::size_t>(limit);
            const T_Gear::PinChecks checks = member.CheckPin(c.pin, limit);
            EXPECT_EQ(checks.belowForm, c.refused[l]) << c.what << " limit " << limit;
        }
        EXPECT_FALSE(member.PinFitsBothLimits(c.pin)) << c.what;
    }
}

TEST(PinsForm, EveryPinOfferedTouchesAboveTheFormAtBothThicknesses) {
    for (const FormCase& c : formCases) {
        const auto design = c.design();
        T_Gear& member = design->pair.member(c.member);
        const auto range = member.PinRangeThatFits();
        ASSERT_TRUE(range.has_value()) << c.what;
        // Rounded up to four decimals where the form binds; another check
        // (the pin's reach past the tips) may bind first.
        if (c.formBindsTheRange)
            EXPECT_NEAR(range->first, std::ceil(c.smallestFitting * 1e4) / 1e4, 1e-9) << c.what;
        else
            EXPECT_GE(range->first, c.smallestFitting) << c.what;
        // No pin list here: the offer is a size from the range.
        const double offered = member.PinDiamTested();
        EXPECT_GE(offered, c.smallestFitting) << c.what;
        EXPECT_TRUE(member.PinFitsBothLimits(offered)) << c.what;
    }
}

TEST(PinsForm, TheRunLogNamesTheFormThePinMissed) {
    const auto design = undercutPinion();
    std::string told;
    std::int32_t fit = 0;
    design->pair.oPinion->PinMeasure(0.165, told, "", 0, fit);
    EXPECT_EQ(fit, 1);
    // 2 x 0.39412 in.
    EXPECT_THAT(told, ::testing::HasSubstr("this Pin touches the flank inside the diameter of 0.7882 in at which the "
                                           "involute its hob cuts begins, try; 0.1673 to "));
}

// 20/40, Pd 8, full-radius pinion of dedendum 0.8 per Pd (root 1.15 in):
// its fillet meets the involute at 1.21332 in, above the gear's lowest
// contact (1.17988 in). A span over n teeth touches at diameter
// sqrt(Db^2 + W^2): over two teeth at radius 1.21092 in, on the fillet; over
// three at 1.26844 in.
TEST(PinsForm, ASpanIsHeldToWhereTheFilletMeetsTheInvolute) {
    PairInputs in;
    in.normalDiametralPitch = 8;
    Design design(in);
    T_Gear& pinion = *design.pair.oPinion;
    pinion.aaDedendumFactor(0.8);
    EXPECT_NEAR(pinion.FullRadiusFormAt(0), 1.21332, 2e-5);
    EXPECT_NEAR(pinion.R_lc(0), 1.17988, 2e-5);
    EXPECT_EQ(pinion.SpanMeasNumbTeethMin(), 3);
    std::string told;
    T_Gear::SpanChecks checks;
    pinion.SpanMeasurement(2, told, 0, checks);
    EXPECT_TRUE(checks.belowFewest);
    pinion.SpanMeasurement(3, told, 1, checks);
    EXPECT_FALSE(checks.failed());
}

} // namespace
} // namespace cindrel::model
