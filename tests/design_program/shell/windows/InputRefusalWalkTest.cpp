#include "design_program/shell/windows/WalkedProgram.h"
#include "design_program/shell/windows/DefaultDesignText.h"

#include "forms/ComboBox.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "results/ResultTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <variant>
#include <vector>

namespace {

// The default design (20/40 teeth, Pd 8, 20 degrees, standard centre
// distance 3.75 in, tips 0.003 in under the standard addendum at their
// least, 0.008 in backlash shared equally) walked by its buttons; typed
// inputs the steps must refuse rather than work with.
class InputRefusalWalk : public WalkedProgram {
protected:
    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }

    template <typename Control>
    Control& reach(const char* name, int index)
    {
        Control& control = index < 0 ? main().get<Control>(QString::fromLatin1(name))
                                     : main().get<Control>(QString::fromLatin1(name), index);
        EXPECT_TRUE(shows(control)) << name << "(" << index << ") is hidden on " << current();
        return control;
    }
    forms::TextBox& box(const char* name, int index = -1) { return reach<forms::TextBox>(name, index); }
    void type(const char* name, const std::string& text, int index = -1)
    {
        box(name, index).setText(QString::fromStdString(text));
    }

    void nextTo(const std::string& step)
    {
        for (int presses = 0; presses < 12 && current() != step; ++presses)
            next();
        ASSERT_EQ(current(), step) << ::testing::PrintToString(messages());
        shownBefore = messages().size();
    }
    // The messages since the walk reached its step.
    std::vector<std::string> messagesAtTheStep()
    {
        const std::vector<std::string> all = messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(shownBefore), all.end()};
    }
    bool stepDone(const std::string& step)
    {
        const std::vector<std::string> keys = done();
        return std::find(keys.begin(), keys.end(), step) != keys.end();
    }

    // A design file of the default design with these keys changed, opened
    // from the File menu and finished.
    void openAndFinish(const char* name, const std::map<std::string, std::string>& changed)
    {
        const auto design = folder.file(name);
        std::ofstream(design, std::ios::binary) << designText(changed);
        dialogs.answerFile(QString::fromStdString(design.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), "Startup Screen");
        shownBefore = messages().size();
        press(main(), "cmdFinished");
    }
    // The default pair made 20/60 internal, at its standard centre distance.
    void toAnInternalPair()
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        type("txtNumTeeth", "60", 1);
        next();
        ASSERT_EQ(current(), "Center Distance");
        reach<forms::OptionButton>("optMesh", 1).setSelected(true);
        reach<forms::OptionButton>("optOCDHowInput", 0).setSelected(true);
    }
    // The member's root cut by a hob (Hobbed fillet), on the step of its hob.
    void toTheHobStepOf(int member)
    {
        ASSERT_NO_FATAL_FAILURE(nextTo("Tooth Proportions"));
        reach<forms::ComboBox>("cmbFilletType", member).setListIndex(1);
        ASSERT_NO_FATAL_FAILURE(nextTo(member == 0 ? "Pinion Hob" : "Gear Hob"));
    }
    // The hob typed as actual dimensions: the option switched, then each box.
    void typeActualHob(int member, const char* addendum, const char* thickness, const char* edgeRadius)
    {
        reach<forms::OptionButton>("optNormedHob", 2 * member + 1).setSelected(true);
        type("txtHobAddendum", addendum, member);
        type("txtHobTThk", thickness, member);
        type("txtHobEdgeRad", edgeRadius, member);
        type("txtHobPA", "20", member);
        type("txtHobProtuberance", "0", member);
    }

    std::size_t shownBefore = 0;
};

// Hardness = shear stress x safety factor / 155: a factor of 0 or less asks
// for none, or a negative one. Each is refused naming its box, and told
// with any other refusal of the step in the same message.
TEST_F(InputRefusalWalk, ASubShearSafetyFactorOfZeroOrLessIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(nextTo("Scoring and SubShear Inputs"));
    const struct {
        const char* typed;
        const char* friction;
        std::string message;
    } cases[] = {
        {"-1.3", "0.05",
         "Sub Shear Safety Factor: -1.3 is not above 0. Type a number above 0; 1 gives the hardness the shear "
         "stress needs."},
        {"0", "0.05",
         "Sub Shear Safety Factor: 0 is not above 0. Type a number above 0; 1 gives the hardness the shear "
         "stress needs."},
        {"0", "-0.05",
         "Friction Coefficient: -0.05 is negative. Type 0 or more.\r\nSub Shear Safety Factor: 0 is not above 0. "
         "Type a number above 0; 1 gives the hardness the shear stress needs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " with friction " + c.friction);
        type("txtSafetyFactorSS", c.typed);
        type("txtFrictionCoeff", c.friction);
        next();
        EXPECT_EQ(current(), "Scoring and SubShear Inputs");
        EXPECT_EQ(messagesAtTheStep(), std::vector<std::string>{c.message});
        EXPECT_TRUE(box(c.friction[0] == '-' ? "txtFrictionCoeff" : "txtSafetyFactorSS").hasFocus());
        EXPECT_FALSE(navigator().SubShearMaxValues.has_value());
        shownBefore = messages().size();
    }

    // A factor above 0, even below 1, is a factor: the hardness goes with it.
    type("txtFrictionCoeff", "0.05");
    type("txtSafetyFactorSS", "0.5");
    next();
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messagesAtTheStep());
    ASSERT_TRUE(navigator().SubShearMaxValues.has_value());
    const auto cell = [&](int row, int column) { return std::get<double>((*navigator().SubShearMaxValues)(row, column)); };
    EXPECT_GT(cell(0, 0), 0);
    EXPECT_NEAR(cell(1, 0), 0.5 * cell(0, 0) / 155, 1e-9 * cell(0, 0));
}

// Hob values per unit of pitch typed as actual dimensions (1.25 / 1.5708 /
// 0.3 in on a Pd 8 pair), worked by hand: the greatest standard normal
// thickness is pi/16 - 0.004/2 = 0.1943495 in, the rack shift
// (1.5708 + 0.1943495 - pi/8) / (2 tan 20) = 1.8853883 in, so the shallowest
// root is Rp + 1.8853883 - 1.25: 1.8853883 in on the pinion (diameter
// 3.7708) and 3.1353883 in on the gear (6.2708), beyond the tips (less the
// 0.003 in tolerance) of 2.7440 and 5.2440 in; and 1.5708 in is wider than
// the normal circular pitch pi/8 = 0.3927 in. Divided by 8 the values make a
// hob that cuts roots of Rp - 0.0054944 - 0.15625 and Rp - 0.0027468 -
// 0.15625 in.
struct PerPitchHob {
    int member;
    const char* step;
    const char* name;
    const char* rootDiameter;
    const char* tipDiameter;
    double soundRoot;
};

class PerPitchHobWalk : public InputRefusalWalk, public ::testing::WithParamInterface<PerPitchHob> {};

TEST_P(PerPitchHobWalk, IsRefusedNamingTheMemberTheBoxesAndTheLikelyCause)
{
    const PerPitchHob& hob = GetParam();
    ASSERT_NO_FATAL_FAILURE(toTheHobStepOf(hob.member));
    typeActualHob(hob.member, "1.25", "1.5708", "0.3");
    next();

    EXPECT_EQ(current(), hob.step);
    EXPECT_FALSE(stepDone(hob.step));
    EXPECT_EQ(messagesAtTheStep(),
              std::vector<std::string>{
                  std::string(hob.step) + ": this hob cannot cut the " + hob.name +
                  "'s teeth.\r\nHob Addendum 1.25 in with Hob Tooth Thickness 1.5708 in cuts the " + hob.name +
                  "'s shallowest root at a diameter of " + hob.rootDiameter + " in, at or beyond its tip diameter of " +
                  hob.tipDiameter +
                  " in: the root diameter must be at least 0.0625 in (2 x 0.25 / Pd) less than the tip "
                  "diameter.\r\nHob Tooth "
                  "Thickness 1.5708 in is not less than the normal circular pitch, 0.3927 in: the hob's teeth "
                  "leave no space between them.\r\nThese look like the values per unit of pitch (the Normalized "
                  "form, for a diametral pitch of 1) typed as actual dimensions. For this pair's normal "
                  "diametral pitch of 8 that hob is: Hob Addendum 0.15625 in, Hob Tooth Thickness 0.19635 in, "
                  "Hob Edge Radius 0.0375 in, Hob Protuberance 0 in."});
    EXPECT_TRUE(box("txtHobAddendum", hob.member).hasFocus());
    EXPECT_FALSE(main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).visible());

    // The advice, typed, passes; the member's larger root is the one its
    // thicker tooth leaves.
    shownBefore = messages().size();
    type("txtHobAddendum", "0.15625", hob.member);
    type("txtHobTThk", "0.19635", hob.member);
    type("txtHobEdgeRad", "0.0375", hob.member);
    next();
    EXPECT_TRUE(stepDone(hob.step)) << ::testing::PrintToString(messagesAtTheStep());
    EXPECT_TRUE(messagesAtTheStep().empty()) << ::testing::PrintToString(messagesAtTheStep());
    EXPECT_NEAR(navigator().Oset().member(hob.member).RR(1), hob.soundRoot, 1e-6);
    EXPECT_TRUE(main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).visible());
}

INSTANTIATE_TEST_SUITE_P(Members, PerPitchHobWalk,
                         ::testing::Values(PerPitchHob{0, "Pinion Hob", "pinion", "3.7708", "2.7440", 1.0910032},
                                           PerPitchHob{1, "Gear Hob", "gear", "6.2708", "5.2440", 2.3410032}),
                         [](const auto& info) { return std::string(info.param.name); });

// The root must lie at least 0.25 / 8 = 0.03125 in inside the smallest tip,
// 1.25 + (1 - 0.024) / 8 = 1.372 in, at both tooth thicknesses. With a
// 0.15625 in addendum a hob T thick cuts the root at 1.09375 + (T + t -
// pi/8) / (2 tan 20), t = 0.1923495 and 0.1943495 in: the thicker tooth
// leaves the shallower root. A 0.3815 in hob cuts it at 1.3453509 in there
// (0.02665 in deep), a 0.38 in one at 1.3432903 (0.02871 in, though 0.03146
// in at the thinner tooth), a 0.378 in one at 1.3405428 (0.03146 in).
TEST_F(InputRefusalWalk, TheRootMustLieAQuarterModuleInsideTheSmallestTip)
{
    ASSERT_NO_FATAL_FAILURE(toTheHobStepOf(0));
    typeActualHob(0, "0.15625", "0.3815", "0.0375");
    for (const auto& [thickness, diameter] : {std::pair{"0.3815", "2.6907"}, std::pair{"0.38", "2.6866"}}) {
        SCOPED_TRACE(thickness);
        shownBefore = messages().size();
        type("txtHobTThk", thickness, 0);
        next();
        EXPECT_EQ(current(), "Pinion Hob");
        EXPECT_EQ(messagesAtTheStep(),
                  std::vector<std::string>{
                      "Pinion Hob: this hob cannot cut the pinion's teeth.\r\nHob Addendum 0.15625 in with Hob Tooth "
                      "Thickness " + std::string(thickness) + " in cuts the pinion's shallowest root at a diameter of " +
                      diameter + " in, within 0.0625 in of its tip diameter of 2.7440 in: the root diameter must be at "
                      "least 0.0625 in (2 x 0.25 / Pd) less than the tip diameter."});
    }

    shownBefore = messages().size();
    type("txtHobTThk", "0.378", 0);
    next();
    EXPECT_TRUE(stepDone("Pinion Hob")) << ::testing::PrintToString(messagesAtTheStep());
    EXPECT_NEAR(navigator().Oset().oPinion->RR(1), 1.3405428, 1e-6);
}


// A design file holding the per-pitch hob as actual dimensions, opened and
// finished: Finish stops on the hob step with the same refusal, and the
// sheet stays out of reach.
TEST_F(InputRefusalWalk, AnOpenedDesignWithSuchAHobStopsFinishOnItsStep)
{
    ASSERT_NO_FATAL_FAILURE(openAndFinish("perpitch.cnd", {{"frmMain_lblFilletType#0", "1"},
                                                          {"frmMain_lblHobNormalVsActual#0", "1"}}));
    EXPECT_EQ(current(), "Pinion Hob");
    EXPECT_FALSE(stepDone("Pinion Hob"));
    const std::vector<std::string> told = messagesAtTheStep();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("Pinion Hob: this hob cannot cut the pinion's teeth.\r\nHob Addendum 1.25 in", 0), 0u)
        << told[0];
    EXPECT_NE(told[0].find("shallowest root at a diameter of 3.7708 in"), std::string::npos) << told[0];
    EXPECT_FALSE(main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).visible());
}

// A full circular root typed short of the tip: a dedendum factor of -0.9
// puts the pinion's root at 1.25 + 0.9 / 8 = 1.3625 in (diameter 2.7250),
// 0.0095 in inside its 1.372 in tip; -1.1 puts the gear's at 2.5 + 1.1 / 8
// = 2.6375 in (5.2750), beyond its 2.622 in tip. Both are told at once.
TEST_F(InputRefusalWalk, ATypedRootShortOfTheTipIsRefusedForEachMember)
{
    ASSERT_NO_FATAL_FAILURE(nextTo("Tooth Proportions"));
    for (const int member : {0, 1})
        reach<forms::ComboBox>("cmbWholeDepth", member).setListIndex(1);
    type("txtWholeDepth", "-0.9", 0);
    type("txtWholeDepth", "-1.1", 1);
    next();
    EXPECT_EQ(current(), "Tooth Proportions");
    EXPECT_EQ(messagesAtTheStep(),
              std::vector<std::string>{
                  "Tooth Proportions: a root cannot be cut there.\r\nThe pinion's Dedendum factor -0.9 puts "
                  "its root at a diameter of 2.7250 in, within 0.0625 in of its tip diameter of 2.7440 in: the root "
                  "diameter must be at least 0.0625 in (2 x 0.25 / Pd) less than the tip diameter.\r\nThe gear's "
                  "Dedendum factor -1.1 puts its root at a diameter of 5.2750 in, at or beyond its tip diameter of "
                  "5.2440 in: the root diameter must be at least 0.0625 in (2 x 0.25 / Pd) less than the tip "
                  "diameter."});
    EXPECT_TRUE(box("txtWholeDepth", 0).hasFocus());

    // A shallow root, 1.25 - 0.2 / 8 = 1.225 in, is a root: on to the next step.
    shownBefore = messages().size();
    type("txtWholeDepth", "0.2", 0);
    type("txtWholeDepth", "1.25", 1);
    next();
    EXPECT_TRUE(stepDone("Tooth Proportions")) << ::testing::PrintToString(messagesAtTheStep());
}

// The default design with both roots hobbed, worked by hand: the least and
// greatest standard normal thickness are pi/16 - 0.004 and pi/16 - 0.002 in,
// and a hob 1.5708 / 8 in thick is fed in to them by (0.19635 + t - pi/8) /
// (2 tan 20) = -0.0054944 and -0.0027469 in. A hob addendum of 0.9 / 8 =
// 0.1125 in cuts the pinion's roots at 1.25 + x - 0.1125 = 1.1320057 and
// 1.1347532 in; the gear's tips, at 2.622 and 2.625 in, reach past them:
// 3.75 - 1.1320057 - 2.622 = -0.0040 in at the least tip and thickness, and
// 3.75 - 1.1347532 - 2.625 = -0.0098 in at worst, as the table shows. The
// gear's roots mirror them. (0.1125 + 0.0097532) x 8 = 0.97803: 0.9781 as
// typed clears both; the standard 1.25 leaves 0.0340 in.
const std::string PinionRootsReached =
    "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth (clearance -0.0098 in "
    "where the gear's tips reach furthest against the pinion's shallowest roots, -0.0040 in where they reach least "
    "against its deepest). Pinion Hob: a Hob Addendum of 0.9781 or more cuts the pinion's roots clear of the gear's tips.";
const std::string GearRootsReached =
    "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance -0.0098 in "
    "where the pinion's tips reach furthest against the gear's shallowest roots, -0.0040 in where they reach least "
    "against its deepest). Gear Hob: a Hob Addendum of 0.9781 or more cuts the gear's roots clear of the pinion's tips.";

class HobbedRootClearanceWalk : public InputRefusalWalk {
protected:
    // The messages since the step that tell of tips past a root.
    std::vector<std::string> clearanceMessages()
    {
        std::vector<std::string> told = messagesAtTheStep();
        std::erase_if(told, [](const std::string& text) { return !text.starts_with("There is no clearance"); });
        return told;
    }
    double tabledClearance(int column)
    {
        const auto& table = navigator().state("Tooth Proportions").StateString;
        EXPECT_TRUE(table.has_value());
        if (!table)
            return 0;
        const auto& cell = table->at(rowOf(*table, "Clearance"), column);
        EXPECT_TRUE(std::holds_alternative<std::string>(cell));
        return std::holds_alternative<std::string>(cell) ? std::stod(std::get<std::string>(cell)) : 0;
    }
};

TEST_F(HobbedRootClearanceWalk, IsToldOnEachHobStepWithTheAddendumThatClears)
{
    ASSERT_NO_FATAL_FAILURE(nextTo("Tooth Proportions"));
    for (const int member : {0, 1})
        reach<forms::ComboBox>("cmbFilletType", member).setListIndex(1);
    ASSERT_NO_FATAL_FAILURE(nextTo("Pinion Hob"));
    const struct {
        const char* addendum;
        std::vector<std::string> pinionStep, gearStep;
    } cases[] = {
        {"0.9", {PinionRootsReached}, {GearRootsReached}},
        {"0.9781", {}, {}},
        {"1.25", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addendum);
        ASSERT_EQ(current(), "Pinion Hob");
        shownBefore = messages().size();
        type("txtHobAddendum", c.addendum, 0);
        next();
        ASSERT_EQ(current(), "Gear Hob") << messagesShown();
        EXPECT_EQ(clearanceMessages(), c.pinionStep);

        shownBefore = messages().size();
        type("txtHobAddendum", c.addendum, 1);
        next();
        EXPECT_TRUE(stepDone("Gear Hob")) << messagesShown();
        EXPECT_EQ(clearanceMessages(), c.gearStep);
        if (!c.gearStep.empty()) {
            // The message and the table give one worst clearance.
            EXPECT_NEAR(tabledClearance(cindrel::results::ResultRow::PinionValue), -0.0097532, 5e-4);
            EXPECT_NEAR(tabledClearance(cindrel::results::ResultRow::GearValue), -0.0097532, 5e-4);
        }
        for (int presses = 0; presses < 3 && current() != "Pinion Hob"; ++presses)
            press(main(), "cmdPrevious");
    }
}

// A ring gear's tips reach outward past the pinion's roots: on 20/60
// internal at Pd 8, C = 2.5 in, the ring's tips at 3.75 - 0.125 = 3.625
// and 3.628 in against the pinion's roots above leave 3.625 - 2.5 -
// 1.1347532 = -0.0098 and 3.628 - 2.5 - 1.1320057 = -0.0040 in, the
// external pair's numbers mirrored. Worked as an external pair the roots
// would be 0.0098 in clear, and the standard hob short of the tips.
TEST_F(HobbedRootClearanceWalk, OnAnInternalPairTheRingsTipsReachOutward)
{
    ASSERT_NO_FATAL_FAILURE(toAnInternalPair());
    ASSERT_NO_FATAL_FAILURE(toTheHobStepOf(0));
    for (const char* addendum : {"0.9", "1.25"}) {
        SCOPED_TRACE(addendum);
        shownBefore = messages().size();
        type("txtHobAddendum", addendum, 0);
        next();
        EXPECT_TRUE(stepDone("Pinion Hob")) << messagesShown();
        EXPECT_EQ(clearanceMessages(),
                  addendum == std::string("0.9") ? std::vector<std::string>{PinionRootsReached}
                                                 : std::vector<std::string>{});
        for (int presses = 0; presses < 3 && current() != "Pinion Hob"; ++presses)
            press(main(), "cmdPrevious");
    }
}

// A hob typed as actual inches, 0.16 in long and 0.30 in thick: fed in by
// (0.30 + t - pi/8) / (2 tan 20) = 0.1368937 and 0.1396412 in, it cuts the
// pinion's roots at 1.2268937 and 1.2296412 in; the gear's tips leave 3.75
// - 1.2296412 - 2.625 = -0.1046 and 3.75 - 1.2268937 - 2.622 = -0.0989 in.
// 0.16 + 0.1046412 = 0.26464 in: 0.2647 in, typed, clears.
TEST_F(HobbedRootClearanceWalk, AnActualHobIsToldAndCuredInInches)
{
    ASSERT_NO_FATAL_FAILURE(toTheHobStepOf(0));
    typeActualHob(0, "0.16", "0.30", "0.01");
    next();
    EXPECT_TRUE(stepDone("Pinion Hob")) << messagesShown();
    EXPECT_EQ(clearanceMessages(),
              std::vector<std::string>{
                  "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth "
                  "(clearance -0.1046 in where the gear's tips reach furthest against the pinion's shallowest roots, "
                  "-0.0989 in where they reach least against its deepest). Pinion Hob: a Hob Addendum of 0.2647 in "
                  "or more cuts the pinion's roots clear of the gear's tips."});

    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), "Pinion Hob");
    shownBefore = messages().size();
    type("txtHobAddendum", "0.2647", 0);
    next();
    EXPECT_TRUE(stepDone("Pinion Hob")) << messagesShown();
    EXPECT_TRUE(clearanceMessages().empty()) << messagesShown();
}

// A design file with both roots hobbed at 0.9 per pitch, opened and
// finished: each hob step tells its member, and Finish goes on.
TEST_F(HobbedRootClearanceWalk, AnOpenedDesignIsToldAsItIsFinished)
{
    ASSERT_NO_FATAL_FAILURE(openAndFinish("shallow.cnd", {{"frmMain_lblFilletType#0", "1"},
                                                          {"frmMain_lblFilletType#1", "1"},
                                                          {"frmMain_txtHobAddendum#0", "0.9"},
                                                          {"frmMain_txtHobAddendum#1", "0.9"}}));
    EXPECT_TRUE(stepDone("Gear Hob")) << messagesShown();
    EXPECT_EQ(clearanceMessages(), (std::vector<std::string>{PinionRootsReached, GearRootsReached}));
}

// At a centre distance of 3.745 in the teeth, half the operating circular
// pitch less 0.002 and 0.004 in, are 0.1931398 and 0.1911371 in thick at the
// standard pitch circle (t_s = 2 Rp (t_o / (2 Rp_o) + inv phi_o - inv 20),
// phi_o = 19.78876 deg). A hob 1.5708 / 8 thick is fed in to them by
// -0.0044094 and -0.0071605 in; with a 1.0 / 8 in addendum it cuts the
// pinion's roots at 1.1205906 and 1.1178395 in. The gear's tips at 2.625 and
// 2.622 in leave 3.745 - 1.1205906 - 2.625 = -0.0006 in at worst and 3.745 -
// 1.1178395 - 2.622 = 0.0052 in at best; (0.125 + 0.0005906) x 8 = 1.0047
// clears, typed as 1.0048. The table's gear tip row gives the worst, marked.
TEST_F(HobbedRootClearanceWalk, TheTableGivesTheWorstClearanceTheNoticeNamesAndMarksIt)
{
    ASSERT_NO_FATAL_FAILURE(openAndFinish("close.cnd", {{"frmMain_lblOCDHowInput", "1"},
                                                        {"frmMain_txtOCD", "3.745"},
                                                        {"frmMain_lblFilletType#0", "1"},
                                                        {"frmMain_txtHobAddendum#0", "1"}}));
    EXPECT_TRUE(stepDone("Pinion Hob")) << messagesShown();
    EXPECT_EQ(clearanceMessages(),
              std::vector<std::string>{
                  "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth "
                  "(clearance -0.0006 in where the gear's tips reach furthest against the pinion's shallowest roots, "
                  "0.0052 in where they reach least against its deepest). Pinion Hob: a Hob Addendum of 1.0048 or "
                  "more cuts the pinion's roots clear of the gear's tips."});
    const auto& table = navigator().state("Tooth Proportions").StateString;
    ASSERT_TRUE(table.has_value());
    const int row = rowOf(*table, "Clearance");
    EXPECT_NEAR(tabledClearance(cindrel::results::ResultRow::GearValue), -0.0005906, 5e-4);
    EXPECT_EQ(table->at(row, cindrel::results::ResultRow::RedMask), cindrel::results::Cell(cindrel::results::ColumnBitDescription));
    // The pinion's larger root, the one its thicker tooth leaves.
    EXPECT_NEAR(std::stod(std::get<std::string>(table->at(rowOf(*table, "RR"), cindrel::results::ResultRow::PinionValue))),
                1.1205906, 5e-4);
}

// The ring gear's root cannot be hobbed: the refusal names the box and
// what to choose, and puts the user in it; "Full Circular" passes.
TEST_F(InputRefusalWalk, AHobbedRingGearIsRefusedNamingTheBoxAndTheCure)
{
    ASSERT_NO_FATAL_FAILURE(toAnInternalPair());
    ASSERT_NO_FATAL_FAILURE(nextTo("Tooth Proportions"));
    auto& rootForm = reach<forms::ComboBox>("cmbFilletType", 1);
    rootForm.setListIndex(1);
    next();
    EXPECT_EQ(current(), "Tooth Proportions");
    EXPECT_EQ(messagesAtTheStep(),
              std::vector<std::string>{
                  "Cannot hob internal gear: the gear's Root Form box holds \"Hobbed (Trochoidal)\", and a hob cannot "
                  "cut the teeth of an internal gear. Choose \"Full Circular\" in the gear's Root Form box and give "
                  "its root in the Dedendum box above it (as a whole depth, a dedendum, a root radius or a root "
                  "diameter)."});
    EXPECT_TRUE(rootForm.hasFocus());

    rootForm.setListIndex(0);
    next();
    EXPECT_TRUE(stepDone("Tooth Proportions")) << messagesShown();
}

} // namespace
