#include "GoldenTables.h"
#include "ProportionsFixture.h"

#include "model/T_Gear.h"
#include "model/T_Hob.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace cindrel::sequence {
namespace {

using namespace testing;
using model::testing::PairInputs;

using Panel = std::vector<std::tuple<const char*, const char*, int>>;

struct Walk : ProportionsFixture {
    void start(const PairInputs& in, const Panel& panel, double pinionThickness = 0, double gearThickness = 0)
    {
        model::testing::setUpPair(Oset, in);
        for (int limit : {0, 1}) {
            if (pinionThickness > 0)
                Oset.oPinion->aaToothThickness(1, limit, 1, 1, 0, pinionThickness + 0.001 * limit);
            if (gearThickness > 0)
                Oset.oGear->aaToothThickness(1, limit, 1, 1, 0, gearThickness + 0.001 * limit);
        }
        for (const auto& [name, value, index] : panel)
            set(name, value, index);
        startSteps();
    }
    // Next until the AGMA step, a step that stays, or a step already passed.
    void walk()
    {
        std::set<std::string> passed;
        for (int presses = 0; presses < 12; ++presses) {
            const std::string before = current();
            if (before == "Agma on Main" || before == "AGMA Factors")
                return;
            passed.insert(before);
            next();
            if (current() == before || passed.count(current()) != 0)
                return;
        }
    }
    bool shown(int number) const
    {
        const std::vector<int> numbers = shownNumbers();
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    }
    // The texts of the messages of their own (number 0) that start so.
    std::vector<std::string> textsStartingWith(const std::string& start) const
    {
        std::vector<std::string> texts;
        for (const auto& [number, text] : messages.shown)
            if (number == 0 && text.rfind(start, 0) == 0)
                texts.push_back(text);
        return texts;
    }
};

// 7/40, Pd 10, 20 deg: the pinion's addendum 1.6 on a 0.20076 in tooth runs
// past the crossover of its involutes (top land -0.01378 in by hand); the
// gear's 0.4 on 0.1134 in does not.
PairInputs sevenForty()
{
    PairInputs in;
    in.pinionTeeth = 7;
    return in;
}
const Panel pointedPinion = {{"txtODDim", "1.6", 0}, {"txtODDim", "0.4", 1}};

TEST(PointedTeeth, ToldAtToothProportionsAndAtEachHobTable)
{
    struct Case {
        const char* name;
        Panel hobs;
        const char* endsOn;
    };
    const Case cases[] = {
        {"no hob", {}, "Agma on Main"},
        {"pinion hobbed", {{"lblFilletType", "1", 0}}, "Agma on Main"},
        // With the gear alone hobbed, a finding refuses the gear's hob step.
        {"gear hobbed", {{"lblFilletType", "1", 1}}, "Tooth Thickness"},
        {"both hobbed", {{"lblFilletType", "1", 0}, {"lblFilletType", "1", 1}}, "Agma on Main"},
    };
    for (const Case& c : cases) {
        Walk w;
        Panel panel = pointedPinion;
        panel.insert(panel.end(), c.hobs.begin(), c.hobs.end());
        w.start(sevenForty(), panel, 0.20076, 0.1134);
        w.walk();
        ASSERT_LT(w.Oset.oPinion->TopLand(0), -0.013) << c.name;
        EXPECT_TRUE(w.shown(4115)) << c.name;
        EXPECT_FALSE(w.shown(4116)) << c.name;
        EXPECT_EQ(w.current(), c.endsOn) << c.name;
    }
}

TEST(PointedTeeth, ToldOnARingPairsPinion)
{
    // 126/140 internal, Pd 10: the pinion's addendum 1.2 / Pd on a 0.08 in
    // tooth leaves a top land of 2 Ra (t / (2 Rp) + inv 20 - inv acos(Rb /
    // Ra)) = -0.0135 in at Ra = 6.42 in, Rb = 6.3 cos 20. The ring's addendum
    // at 0.6 / Pd keeps the contact ratio at 1.73, so the pair is rated.
    PairInputs in;
    in.pinionTeeth = 126;
    in.gearTeeth = 140;
    in.internalExternal = -1;
    Walk w;
    w.start(in, {{"txtODDim", "1.2", 0}, {"txtODDim", "0.6", 1}}, 0.08);
    w.walk();
    ASSERT_LT(w.Oset.oPinion->TopLand(0), -0.013);
    EXPECT_TRUE(w.shown(4115));
    EXPECT_FALSE(w.shown(4116));
}

TEST(PointedTeeth, ATopLandLeftIsNotTold)
{
    Walk w;
    w.start(sevenForty(), {{"txtODDim", "1.3", 0}, {"txtODDim", "0.4", 1}}, 0.20076, 0.1134);
    w.walk();
    ASSERT_GT(w.Oset.oPinion->TopLand(0), 0);
    EXPECT_FALSE(w.shown(4115));
}

// The default design, 20/40 at Pd 8, teeth 0.1933 / 0.1943 in, addenda
// 0.997 to 1 / Pd; its pinion cut by a hob of addendum 1.1, thickness 1.5708
// and edge radius 0.5499 per unit pitch. Worked in
// tests/design_program/model/hand_checks/fillet_contact.py: the thicker
// tooth's form lies at 1.18409 in, the gear's largest tips reach down to
// 1.17988 in on the pinion. An edge radius of 0.39128 per unit pitch cures
// it; the addendum (1.20437) or the thickness (1.49482) that would leave the
// full-cap edge radii meeting at a point, so they are not offered. A gear
// addendum factor of 0.8656 keeps its tips on the involute (contact ratio 1.50).
PairInputs defaultDesign()
{
    PairInputs in;
    in.normalDiametralPitch = 8;
    return in;
}
Panel filletHob(const char* addendum, const char* thickness, const char* edgeRadius)
{
    return {{"TxtAddTol", "0.003", 0}, {"TxtAddTol", "0.003", 1},     {"lblFilletType", "1", 0},
            {"txtHobAddendum", addendum, 0}, {"txtHobTThk", thickness, 0}, {"txtHobEdgeRad", edgeRadius, 0}};
}
const char* const filletContact =
    "Pinion Hob: contact on the fillet. The pinion's hob cuts its involute only down to a radius of 1.1841 in "
    "(its thicker tooth), but the gear's tips reach down to a radius of 1.1799 in on it (at their largest "
    "addendum): the teeth would run on the fillet. Any one of these cures it: a Hob Edge Radius of at most 0.3912; "
    "an Addendum Factor of at most 0.8656 for the gear at Tooth Proportions.";

TEST(FilletContact, ToldAtTheHobStepWithBothRadiiAndTheCures)
{
    Walk w;
    w.start(defaultDesign(), filletHob("1.1", "1.5708", "0.5499"), 0.1933, 0.1933);
    w.walk();
    EXPECT_EQ(w.current(), "Agma on Main");
    EXPECT_EQ(w.textsStartingWith("Pinion Hob: contact"), std::vector<std::string>{filletContact});
}

TEST(FilletContact, ToldAgainAtToothProportionsOnceTheHobIsSet)
{
    Walk w;
    w.start(defaultDesign(), filletHob("1.1", "1.5708", "0.5499"), 0.1933, 0.1933);
    w.walk();
    while (w.current() != "Tooth Proportions")
        w.previous();
    w.messages.shown.clear();
    w.next();
    EXPECT_EQ(w.current(), "Pinion Hob");
    EXPECT_EQ(w.textsStartingWith("Pinion Hob: contact"), std::vector<std::string>{filletContact});
}

TEST(FilletContact, EachCureOfferedCuresIt)
{
    // The cures offered, and the longer hob with the edge radius it needs to stay a hob.
    Panel shorterGear = filletHob("1.1", "1.5708", "0.5499");
    shorterGear.push_back({"txtODDim", "0.8656", 1});
    const Panel cures[] = {filletHob("1.1", "1.5708", "0.3912"), filletHob("1.2044", "1.5708", "0.3912"), shorterGear};
    for (const Panel& cure : cures) {
        Walk w;
        w.start(defaultDesign(), cure, 0.1933, 0.1933);
        w.walk();
        EXPECT_EQ(w.current(), "Agma on Main");
        EXPECT_TRUE(w.textsStartingWith("Pinion Hob").empty()) << std::get<1>(cure[3]) << std::get<1>(cure[4])
                                                               << std::get<1>(cure[5]);
    }
}

TEST(FilletContact, TheDefaultDesignsOwnHobTellsNothing)
{
    Walk w;
    w.start(defaultDesign(), filletHob("1.25", "1.5708", "0.3"), 0.1933, 0.1933);
    w.walk();
    EXPECT_EQ(w.current(), "Agma on Main");
    EXPECT_TRUE(w.messages.shown.empty());
    // Its form, x = -0.004189 in: L = 1.25 sin 20 - (0.15625 - 0.0375 (1 - sin 20) - x) / sin 20 = 0.030575,
    // radius 1.175014 in at the thinner tooth, lies below the contact.
    EXPECT_NEAR(w.Oset.oPinion->oHob->FormCutAt(0).radius, 1.175014, 5e-6);
    EXPECT_LT(w.Oset.oPinion->oHob->HighestFormCut().radius, w.Oset.oPinion->R_lc(1));
}

TEST(FilletContact, AnUndercutPinionIsSaidToBeUndercut)
{
    // 10/40, Pd 10, the standard proportions and hob: undercut, its involute
    // beginning at 0.47193 in (hand_checks/hob_form.py, by cutting).
    PairInputs in;
    in.pinionTeeth = 10;
    Walk w;
    w.start(in, {{"lblFilletType", "1", 0}, {"txtHobEdgeRad", "0.4719", 0}});
    w.walk();
    const std::vector<std::string> told = w.textsStartingWith("Pinion Hob: the pinion is undercut");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("at a radius of 0.4719 in"), std::string::npos) << told[0];
}

// 10/40 at Pd 8, 14.5 deg (rated with the interference notice): the gear's
// tips (2.625 in) meet the line of action 3.125 sin 14.5 - sqrt(2.625^2 -
// (2.5 cos 14.5)^2) = -0.233652 in short of the pinion's tangent point, a
// roll angle of -22.1244 deg. The even radius Rb / cos(atan(roll)) would
// show 0.6486 in, above the 0.625 in pitch circle.
TEST(LowestContact, BelowTheBaseCircleShowsNoRadius)
{
    PairInputs in;
    in.pinionTeeth = 10;
    in.normalDiametralPitch = 8;
    in.normalPressureAngleDegrees = 14.5;
    Walk w;
    w.start(in, {});
    w.walk();
    EXPECT_TRUE(w.shown(3022));
    const results::ResultTable& table = *w.navigator->state("Tooth Proportions").StateString;
    EXPECT_EQ(cellOfKey(table, "The_lc", results::ResultRow::PinionValue), "-22.124");
    EXPECT_EQ(cellOfKey(table, "R_lc", results::ResultRow::PinionValue), "below base circle, no involute");
    EXPECT_NE(cellOfKey(table, "R_lc", results::ResultRow::GearValue), "below base circle, no involute");
    // The model's radius is the base circle's, where the involute ends; the form never lies inside it.
    const model::T_Gear& pinion = *w.Oset.oPinion;
    EXPECT_TRUE(pinion.LowestContactBelowBase(0));
    EXPECT_DOUBLE_EQ(pinion.R_lc(0), pinion.Rb());
    EXPECT_GE(pinion.InvoluteFormRadius(), pinion.Rb());
}

} // namespace
} // namespace cindrel::sequence

namespace cindrel::sequence {
namespace {

// 40/80 at Pd 10, addenda 1.1 / Pd, full circular roots 1.25 / Pd deep. The
// gear's tips, 4.11 in, meet the line of action 6 sin 20 - sqrt(4.11^2 -
// 3.758770^2) in from the pinion's base tangent point, radius 1.919357 in
// on it; the pinion's, 2.11 in, reach 3.914447 in on the gear. Both lie
// below where the J routine puts each fillet's tangent point (the table's
// "Minimum involute point"). The cure offered for the pinion is the gear
// addendum whose tips stop at that point: typed back, the pinion is told
// nothing.
TEST(FilletContact, AFullCircularFilletIsToldWithACureThatClearsIt)
{
    const Panel longAddenda = {{"txtODDim", "1.1", 0}, {"txtODDim", "1.1", 1}};
    PairInputs in;
    in.pinionTeeth = 40;
    in.gearTeeth = 80;
    Walk w;
    w.start(in, longAddenda);
    w.walk();
    EXPECT_EQ(w.current(), "Agma on Main");
    const std::vector<std::string> told = w.textsStartingWith("Tooth Proportions: contact on the fillet.");
    ASSERT_EQ(told.size(), 2u);
    const std::string pinionForm = lengthText(w.units, w.Oset.oPinion->oStress.Rtangent);
    EXPECT_EQ(told[0], "Tooth Proportions: contact on the fillet. The pinion's full circular fillet meets its "
                       "involute at a radius of " + pinionForm + ", but the gear's tips reach down to a radius of "
                       "1.9194 in on it (at their largest addendum): the teeth would run on the fillet. No hob cuts "
                       "a full circular root, so no hob change cures it. It is cured by an Addendum Factor of at "
                       "most 0.9393 for the gear at Tooth Proportions.");
    EXPECT_NE(told[1].find("The gear's full circular fillet"), std::string::npos) << told[1];
    EXPECT_NE(told[1].find("a radius of 3.9144 in on it"), std::string::npos) << told[1];

    Walk cured;
    cured.start(in, {{"txtODDim", "1.1", 0}, {"txtODDim", "0.9393", 1}});
    cured.walk();
    EXPECT_EQ(cured.current(), "Agma on Main");
    for (const std::string& text : cured.textsStartingWith("Tooth Proportions: contact on the fillet."))
        EXPECT_EQ(text.find("The pinion's"), std::string::npos) << text;
}

} // namespace
} // namespace cindrel::sequence
