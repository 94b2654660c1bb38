/*
 * Tests how the number boxes of the design and rating steps are checked and read.
 * readableNumberText decides which typed texts count as numbers, and StepInputs reads boxes and
 * mode labels. At Next or Finish, a box the user can reach whose text is no number is refused with
 * one message and the focus placed in it; the step stays put and its read handler is never called.
 * Boxes the user cannot reach keep their old leading-number reading, hidden backlash boxes are
 * checked with a message that names the method reading them, and a final test requires every text
 * box a step reads to be listed with a caption. counted() wraps read handlers so that a test can
 * prove a step was not read.
 */
#include "FirstStepsFixture.h"
#include "RatingStepsFixture.h"
#include "StepModes.h"

#include "sequence/StepInputs.h"

#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_MiscVars.h"
#include "model/T_Set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cindrel::sequence {
namespace {

using namespace testing;

// Converts degrees to radians, so that expected angles can be compared with Phi().
constexpr double Degree = 3.14159265358979 / 180;

// The twelve steps in sequence order; counted() looks up handlers only for these names.
constexpr std::array<std::string_view, 12> AllSteps = {
    steps::StartupScreen, steps::MainInputs,      steps::CenterDistance, steps::ToothThickness,
    steps::ToothProportions, steps::PinionHob,    steps::GearHob,        steps::HorsepowerAndCP,
    steps::AgmaOnMain,    steps::AgmaFactors,     steps::ScoringInputs,  steps::ScoringGraphs,
};

// The handlers given, each step's readings counted.
StepHandlers counted(std::map<std::string, int, std::less<>>& reads, const StepHandlers& handlers)
{
    // Steps with no handler are skipped, and handlers without a read function are copied
    // unchanged.
    StepHandlers result;
    for (const std::string_view step : AllSteps) {
        const StepHandler* found = handlers.find(step);
        if (found == nullptr)
            continue;
        StepHandler handler = *found;
        if (handler.read)
            handler.read = [&reads, read = handler.read](T_StateNavigator& navigator, T_State& state) {
                ++reads[state.Name];
                read(navigator, state);
            };
        result.set(step, handler);
    }
    return result;
}

TEST(NumberBoxText, ANumberAsTypedBlanksOnlyOrAMarkedFactor)
{
    const struct {
        const char* text;
        bool markAllowed;
        bool readable;
    } cases[] = {
        {"14.5", false, true},   {" 1.5 ", false, true},  {"1,234.5", false, true}, {"-2e3", false, true},
        {"", false, true},       {"   ", false, true},     {"14,5", false, false},   {"0,004", false, false},
        {"20x", false, false},   {"12 teeth", false, false}, {"1.2.3", false, false}, {"1 2", false, false},
        {"&H10", false, false},  {"1.0*", false, false},  {"1.0*", true, true},     {" 1.3* ", true, true},
        {"1.3 *", true, true},   {"*", true, false},      {"1.3**", true, false},   {"1,5*", true, false},
        {",5*", true, false},    {"*1.3", true, false},   {"1.3 measured", true, false}, {"1.25", true, true},
        {"1,000", true, false},  {"1,000*", true, false}, {"1,000", false, true},  {"", true, true},
    };
    // Plain numbers, numbers with surrounding spaces, thousands grouping, exponents and blanks are
    // all readable. Decimal commas, misplaced groups, trailing words, inner spaces and "&H10" are
    // not. With the mark allowed, a single trailing "*" (spaces before it are allowed) is
    // accepted. A bare or doubled "*", a leading "*", or any grouping comma is then refused, so
    // "1,000" passes only without the mark.
    for (const auto& c : cases)
        EXPECT_EQ(readableNumberText(c.text, c.markAllowed), c.readable)
            << '"' << c.text << "\" mark " << c.markAllowed;
}

// A box reads as the number typed; only a text that is no number, which a
// step meets only in a box the user cannot reach, keeps its leading number.
TEST(NumberBoxText, BoxValueReadsTheWholeTypedNumber)
{
    // Readable texts give their whole value, so "12,345,678" reads 12345678 and a blank reads 0.
    // Unreadable texts keep their leading number: "14,5" gives 14, "1 2" gives 12 and "&H10" gives
    // 16.
    const std::pair<const char*, double> cases[] = {
        {"14.5", 14.5}, {" 1.5 ", 1.5}, {"1,234.5", 1234.5}, {"12,345,678", 12345678}, {"", 0}, {"  ", 0},
        {"14,5", 14},   {"20x", 20},    {"1 2", 12},         {"&H10", 16},
    };
    FakeControls controls;
    FakeUnits units;
    controls.add(mainControl("txtFaceWidth", 0));
    const StepInputs in(controls, units);
    for (const auto& [text, value] : cases) {
        controls.setValue(mainControl("txtFaceWidth", 0), text);
        EXPECT_EQ(in.boxValue("txtFaceWidth", 0), value) << '"' << text << '"';
    }
}

// A hidden mode label is read as the panel built from it reads it, by its
// leading number: a caption of "1,000" is the choice 1 on both.
TEST(NumberBoxText, ModeLabelsKeepTheirLeadingNumber)
{
    // Both readers must agree: "1,000" gives 1, and a non-numeric or empty caption gives 0.
    const std::pair<const char*, double> cases[] = {{"1,000", 1}, {"2", 2}, {"-1", -1}, {"lblMeshOption", 0}, {"", 0}};
    FakeControls controls;
    FakeUnits units;
    controls.add(mainControl("lblMeshOption"));
    const StepInputs in(controls, units);
    for (const auto& [text, value] : cases) {
        controls.setValue(mainControl("lblMeshOption"), text);
        EXPECT_EQ(in.modeValue("lblMeshOption"), value) << '"' << text << '"';
        EXPECT_EQ(in.wholeLabelValue("lblMeshOption"), value) << '"' << text << '"';
    }
}

// A box the user can reach on the step's panel whose text is no number: one
// message naming it, the focus in it, nothing of the step read, the step as
// it was.
struct Refusal {
    const char* name;
    std::string_view step;
    // Runs after the step is reached and before the box text is set, so that the mode shows the
    // box being tested.
    std::function<void(FirstStepsFixture&)> atStep; // modes chosen on the step's panel
    const char* box;
    // 0 is the pinion's copy of the box and 1 the gear's, as the messages name them; -1 stands for
    // a box with no member copy.
    int index;
    const char* text;
    const char* message;
    // Only the module case sets it; metric turns the message for txtDP from the diametral pitch
    // into the module.
    bool metric = false;
};

// Sets the label to the same mode for each index given; the default {-1} sets the single label.
void modes(FirstStepsFixture& f, const char* label, const char* mode, std::initializer_list<int> indexes = {-1})
{
    for (const int index : indexes)
        f.set(label, mode, index);
}

TEST(NumberBoxesRefused, AtNextOnEveryDesignStep)
{
    const auto none = [](FirstStepsFixture&) {};
    const Refusal cases[] = {
        {"decimal comma", steps::MainInputs, none, "txtPADeg", -1, "14,5",
         "The pressure angle: \"14,5\" is not a number."},
        {"letters after the teeth", steps::MainInputs, none, "txtNumTeeth", 0, "20x",
         "The number of teeth of the pinion: \"20x\" is not a number."},
        {"letters alone", steps::MainInputs, none, "txtNumTeeth", 1, "abc",
         "The number of teeth of the gear: \"abc\" is not a number."},
        // Read as 0 it would be refused as no face at all.
        {"face that would read 0", steps::MainInputs, none, "txtFaceWidth", 1, "0,500",
         "The face width of the gear: \"0,500\" is not a number."},
        {"diametral pitch", steps::MainInputs, none, "txtDP", -1, "8,5",
         "The diametral pitch: \"8,5\" is not a number."},
        {"module", steps::MainInputs, none, "txtDP", -1, "2,5", "The module: \"2,5\" is not a number.", true},
        {"helix in radians", steps::MainInputs,
         [](FirstStepsFixture& f) {
             modes(f, "lblToothOrient", "1");
             modes(f, "lblHAHowMeasured", "1");
         },
         "txtHelixAngleRAD", -1, "0,26", "The helix angle: \"0,26\" is not a number."},
        {"pressure angle minutes", steps::MainInputs, [](FirstStepsFixture& f) { modes(f, "lblPAHowMeasured", "2"); },
         "txtPADMS", 1, "3,", "The minutes of the pressure angle: \"3,\" is not a number."},
        {"actual centre distance", steps::CenterDistance,
         [](FirstStepsFixture& f) { modes(f, "lblOCDHowInput", "1"); }, "txtOCD", -1, "3,8",
         "The actual center distance: \"3,8\" is not a number."},
        {"deviation", steps::CenterDistance, [](FirstStepsFixture& f) { modes(f, "lblOCDHowInput", "2"); }, "txtOCD",
         -1, "-0,1", "The deviation from the standard center distance: \"-0,1\" is not a number."},
        {"backlash", steps::ToothThickness, [](FirstStepsFixture& f) { modes(f, "lblTThkHowInput", "0", {0, 1}); },
         "txtMaxBL", -1, "0,008", "The maximum backlash: \"0,008\" is not a number."},
        {"thickness share", steps::ToothThickness,
         [](FirstStepsFixture& f) { modes(f, "lblTThkHowInput", "0", {0, 1}); }, "txtTThkPercentage", 1, "50,5",
         "The tooth thickness percentage of the gear: \"50,5\" is not a number."},
        {"actual thickness", steps::ToothThickness, none, "txtMaxTThk", 0, "0,155",
         "The maximum tooth thickness of the pinion: \"0,155\" is not a number."},
        {"pin diameter", steps::ToothThickness, [](FirstStepsFixture& f) { modes(f, "lblTThkHowInput", "2", {1}); },
         "txtPinDia", 1, "0,2", "The pin diameter of the gear: \"0,2\" is not a number."},
        {"teeth spanned", steps::ToothThickness, [](FirstStepsFixture& f) { modes(f, "lblTThkHowInput", "3", {0}); },
         "txtNumTeethMeas", 0, "3 teeth",
         "The number of teeth in the span measurement of the pinion: \"3 teeth\" is not a number."},
        {"addendum modification", steps::ToothThickness,
         [](FirstStepsFixture& f) { modes(f, "lblTThkHowInput", "4", {0, 1}); }, "txtAddendumMod", 1, "0,25",
         "The addendum modification coefficient of the gear: \"0,25\" is not a number."},
        {"edge break", steps::ToothThickness, none, "txtMaxEdgeBreak", 1, "0,01",
         "The maximum edge break of the gear: \"0,01\" is not a number."},
        {"addendum", steps::ToothProportions, none, "txtODDim", 0, "1,25",
         "The addendum factor of the pinion: \"1,25\" is not a number."},
        {"tip diameter", steps::ToothProportions, [](FirstStepsFixture& f) { modes(f, "lblODHowInput", "3", {1}); },
         "txtODDim", 1, "52,5", "The tip diameter of the gear: \"52,5\" is not a number."},
        {"tolerance", steps::ToothProportions, none, "TxtAddTol", 0, "0,002",
         "The addendum tolerance of the pinion: \"0,002\" is not a number."},
        {"root radius", steps::ToothProportions,
         [](FirstStepsFixture& f) { modes(f, "lblWholeDepthHowInput", "4", {0}); }, "txtWholeDepth", 0, "1,1",
         "The root radius of the pinion: \"1,1\" is not a number."},
        {"hob pressure angle", steps::PinionHob, none, "txtHobPA", 0, "20,5",
         "The hob pressure angle of the pinion: \"20,5\" is not a number."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        f.metric = c.metric;
        f.set("lblFilletType", "1", 0); // a pinion hob step
        std::map<std::string, int, std::less<>> reads;
        // Counts the reads of every design step, so that the refused step can be shown to have
        // read nothing.
        f.startSteps(counted(reads, designSteps()));
        f.nextUntil(c.step);
        ASSERT_EQ(f.current(), c.step);
        ASSERT_TRUE(f.messages.shown.empty()) << f.messages.shown.front().second;
        c.atStep(f);
        f.set(c.box, c.text, c.index);
        // A snapshot of the done steps, which must be unchanged after the refusal.
        const std::vector<std::string> done = f.done();

        f.next();
        EXPECT_EQ(f.messages.shown, (std::vector<std::pair<int, std::string>>{{0, c.message}}));
        // The focus log holds exactly one entry: the refused box.
        EXPECT_EQ(f.controls.focusLog, std::vector<ControlId>{mainControl(c.box, c.index)});
        EXPECT_EQ(f.current(), c.step);
        EXPECT_EQ(f.done(), done);
        EXPECT_EQ(reads[std::string(c.step)], 0) << "nothing of the step is read";
        EXPECT_EQ(f.get(c.box, c.index), c.text) << "the box keeps what was typed";
        EXPECT_TRUE(f.runLog.errors.empty());
    }
}

// The rating steps' boxes, the factors with their override mark.
TEST(NumberBoxesRefused, AtNextOnTheRatingSteps)
{
    // The mode set on lblPowerHowInput decides what the two power boxes hold. In mode 1 the first
    // box is power and the second is speed, mode 2 makes the first box speed, and mode 0 makes the
    // second box torque, as the messages show.
    const struct {
        const char* name;
        std::string_view step;
        const char* mode; // of the load boxes
        const char* box;
        int index;
        const char* text;
        const char* message;
    } cases[] = {
        {"power", steps::HorsepowerAndCP, "1", "txtPowerInput1", -1, "7,5", "The power: \"7,5\" is not a number."},
        {"speed", steps::HorsepowerAndCP, "1", "txtPowerInput2", -1, "1.750,0",
         "The pinion speed: \"1.750,0\" is not a number."},
        {"speed first", steps::HorsepowerAndCP, "2", "txtPowerInput1", -1, "1750 rpm",
         "The pinion speed: \"1750 rpm\" is not a number."},
        {"torque", steps::HorsepowerAndCP, "0", "txtPowerInput2", -1, "360,1",
         "The pinion torque: \"360,1\" is not a number."},
        {"modulus", steps::HorsepowerAndCP, "1", "txtYoungsModulus", 1, "30.000.000",
         "The Young's modulus of the gear: \"30.000.000\" is not a number."},
        {"Poisson", steps::HorsepowerAndCP, "1", "txtPoissonRatio", 0, "0,3",
         "The Poisson ratio of the pinion: \"0,3\" is not a number."},
        {"overload factor", steps::AgmaOnMain, "1", "txtKo", -1, "1,5",
         "Ko, the overload factor: \"1,5\" is not a number."},
        {"marked factor with a comma", steps::AgmaOnMain, "1", "txtZn", 1, "0,95*",
         "Zn, the pitting stress cycle factor of the gear: \"0,95*\" is not a number."},
        {"factor with a word", steps::AgmaOnMain, "1", "txtCf", -1, "n/a",
         "Cf, the surface condition factor: \"n/a\" is not a number."},
        {"friction", steps::ScoringInputs, "1", "txtFrictionCoeff", -1, "0,05",
         "The friction coefficient: \"0,05\" is not a number."},
        {"viscosity", steps::ScoringInputs, "1", "txtLubeViscosity", -1, "50 SUS",
         "The lubricant viscosity: \"50 SUS\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RatingStepsFixture f;
        std::map<std::string, int, std::less<>> reads;
        f.start(5, counted(reads, RatingStepsFixture::laterSteps()));
        ASSERT_TRUE(f.nextTo(c.step)) << f.current();
        f.set("lblPowerHowInput", c.mode);
        f.set(c.box, c.text, c.index);
        // Counts from here, so that reads from passes made while reaching the step do not count;
        // only the refused Next must add none.
        const int before = reads[std::string(c.step)];
        f.next();
        EXPECT_EQ(f.messages.shown, (std::vector<std::pair<int, std::string>>{{0, c.message}}));
        EXPECT_EQ(f.controls.focusLog, std::vector<ControlId>{mainControl(c.box, c.index)});
        EXPECT_EQ(f.current(), c.step);
        EXPECT_EQ(reads[std::string(c.step)], before);
    }
}

TEST(NumberBoxesRefused, MarkedFactorsAndTypedNumbersPass)
{
    RatingStepsFixture f;
    f.start();
    ASSERT_TRUE(f.nextTo(steps::AgmaOnMain));
    // Padding around a marked factor passes and is stored as typed; the stored text keeps its
    // spaces and the "*".
    f.set("txtKo", " 1.25* ");
    f.set("txtKm", "1.3");
    f.next();
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.current(), steps::HorsepowerAndCP);
    EXPECT_EQ(f.Oset.oAGMA1->Ko(), " 1.25* ") << "the factor text as typed";
    f.set("txtPowerInput1", " 7.5 ");
    // The grouping comma reads as thousands, so the speed is 1750.
    f.set("txtPowerInput2", "1,750");
    f.next();
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.current(), steps::ScoringInputs);
    EXPECT_NEAR(f.Oset.hp(), 7.5, 1e-9);
    EXPECT_NEAR(f.Oset.oPinion->RPM(), 1750, 1e-9);
}

TEST(NumberBoxesRefused, TypedNumbersReachThePairWhole)
{
    FirstStepsFixture f;
    f.startSteps();
    f.nextUntil(steps::MainInputs);
    f.set("txtPADeg", "14.5");
    f.set("txtFaceWidth", " 1.5 ", 0);
    // "1,000" is one thousand, not one, which is why the gear face comes out as 1000.
    f.set("txtFaceWidth", "1,000", 1);
    f.next();
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.current(), steps::CenterDistance);
    EXPECT_NEAR(f.Oset.Phi(), 14.5 * Degree, 1e-12);
    EXPECT_EQ(f.Oset.oPinion->GearFace(), 1.5);
    EXPECT_EQ(f.Oset.oGear->GearFace(), 1000);
}

// What a user cannot reach on the panel, hidden or disabled or in a hidden
// frame, is read as the step always read it.
TEST(NumberBoxesRefused, ABoxTheUserCannotReachKeepsItsReading)
{
    FirstStepsFixture f;
    f.startSteps();
    f.nextUntil(steps::MainInputs);
    f.controls.add(mainControl("fraPA", 0));
    // The box sits in a frame on panel 1, and hiding the frame makes the box unreachable, so
    // "22,5" falls back to its leading 22 degrees.
    f.controls.placeIn(mainControl("txtPADeg"), mainControl("fraPA", 0));
    f.controls.placeIn(mainControl("fraPA", 0), panel(1));
    f.controls.setVisible(mainControl("fraPA", 0), false);
    f.set("txtPADeg", "22,5");
    // A disabled box is also unreachable, so "1.2 in" reads 1.2.
    f.controls.setEnabled(mainControl("txtFaceWidth", 1), false);
    f.set("txtFaceWidth", "1.2 in", 1);
    f.next();
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.current(), steps::CenterDistance);
    EXPECT_NEAR(f.Oset.Phi(), 22 * Degree, 1e-12);
    EXPECT_EQ(f.Oset.oGear->GearFace(), 1.2);

    // Shown again in its frame on the panel, the box is refused.
    f.previous();
    // Showing the frame again makes the same text refusable at the next Next.
    f.controls.setVisible(mainControl("fraPA", 0), true);
    f.next();
    EXPECT_EQ(f.messages.shown,
              (std::vector<std::pair<int, std::string>>{{0, "The pressure angle: \"22,5\" is not a number."}}));
    EXPECT_EQ(f.current(), steps::MainInputs);
}

TEST(NumberBoxesRefused, FinishStopsAtTheStepWithTheBox)
{
    FirstStepsFixture f;
    f.startSteps();
    f.nextUntil(steps::MainInputs);
    f.set("txtMinTThk", "0,150", 1);
    // Finish walks through the steps and must stop at Tooth Thickness, the step that holds the bad
    // gear box, with the focus in it.
    f.finish();
    EXPECT_EQ(f.current(), steps::ToothThickness);
    EXPECT_EQ(f.messages.shown,
              (std::vector<std::pair<int, std::string>>{
                  {0, "The minimum tooth thickness of the gear: \"0,150\" is not a number."}}));
    EXPECT_EQ(f.controls.focusLog, std::vector<ControlId>{mainControl("txtMinTThk", 1)});
}

// The backlash boxes are hidden by the panel's own rule while both methods
// that keep a backlash read them: checked hidden, named with the method that
// reads them, and left without the focus they cannot take. The cure names the
// member whose choice of "Percentage Split" shows the boxes: the panel shows
// them only while both members use it, and choosing it again where it is
// already chosen changes nothing. Where no method reads them, they are not
// checked.
TEST(NumberBoxesRefused, AHiddenBacklashIsCheckedWhereAMethodReadsIt)
{
    // Builds the second sentence: which member's method reads the hidden box, and which members to
    // switch to "Percentage Split" so the box shows.
    const auto said = [](const std::string& reader, const std::string& toChange) {
        return reader + " reads this hidden box; choose \"Percentage Split\" for " + toChange +
               " to show it and put it right.";
    };
    // Mode 0 is "Percentage Split" and mode 4 "Addendum Modification"; either one reads the
    // backlash. The pinion is named as reader where both members read it, and the gear only where
    // the pinion does not. The cure names each member not already on mode 0: for 4/4 it names both
    // members, for 0/4 the gear. With 1/1 nothing reads the boxes, so bad text passes.
    const struct {
        const char* pinion;
        const char* gear;
        const char* box;
        const char* text;
        std::string message; // none: the step moves on
    } cases[] = {
        {"4", "4", "txtMaxBL", "0,008",
         "The maximum backlash: \"0,008\" is not a number. " + said("The pinion's \"Addendum Modification\"", "both members")},
        {"0", "4", "txtMinBL", "4 thou",
         "The minimum backlash: \"4 thou\" is not a number. " + said("The pinion's \"Percentage Split\"", "the gear")},
        {"4", "0", "txtMinBL", "4 thou",
         "The minimum backlash: \"4 thou\" is not a number. " + said("The pinion's \"Addendum Modification\"", "the pinion")},
        {"0", "1", "txtMaxBL", "0,008",
         "The maximum backlash: \"0,008\" is not a number. " + said("The pinion's \"Percentage Split\"", "the gear")},
        {"2", "0", "txtMaxBL", "0,008",
         "The maximum backlash: \"0,008\" is not a number. " + said("The gear's \"Percentage Split\"", "the pinion")},
        {"1", "4", "txtMaxBL", "0,008",
         "The maximum backlash: \"0,008\" is not a number. " + said("The gear's \"Addendum Modification\"", "both members")},
        {"4", "4", "txtMaxBL", "0.008", ""},
        {"1", "1", "txtMaxBL", "0,008", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pinion) + "/" + c.gear + " " + c.text);
        FirstStepsFixture f;
        f.startSteps();
        f.nextUntil(steps::ToothThickness);
        f.set("lblTThkHowInput", c.pinion, 0);
        f.set("lblTThkHowInput", c.gear, 1);
        f.set("txtMinBL", "0.004");
        f.set("txtMaxBL", "0.008");
        f.set(c.box, c.text);
        // Both backlash boxes are put on panel 3 and hidden, in the way the panel's own rule hides
        // them.
        f.controls.placeIn(mainControl("txtMinBL"), panel(3));
        f.controls.placeIn(mainControl("txtMaxBL"), panel(3));
        f.controls.setVisible(mainControl("txtMinBL"), false);
        f.controls.setVisible(mainControl("txtMaxBL"), false);
        f.next();
        if (c.message.empty()) {
            EXPECT_TRUE(f.messages.shown.empty()) << f.messages.shown.front().second;
            EXPECT_NE(f.current(), steps::ToothThickness);
            continue;
        }
        EXPECT_EQ(f.messages.shown, (std::vector<std::pair<int, std::string>>{{0, c.message}}));
        // A hidden box cannot take the focus, so the refusal leaves the focus log empty.
        EXPECT_TRUE(f.controls.focusLog.empty());
        EXPECT_EQ(f.current(), steps::ToothThickness);
        EXPECT_TRUE(f.runLog.errors.empty());
    }
}

// Every text box a step's reading takes its text from, in every mode the
// panel offers, is among the step's number boxes, with a caption: a box added
// to a reading cannot be left unchecked.
TEST(NumberBoxesListed, EveryBoxAStepReadsIsListedWithACaption)
{
    const StepHandlers handlers = designSteps();
    // Runs for each unit system and each step and mode combination, building a fresh fixture for
    // each so that no state leaks between cases.
    for (const bool metric : {false, true}) {
        for (const testing::StepModes& c : testing::everyStepInEveryMode()) {
            RatingStepsFixture f;
            if (metric)
                f.useMetric();
            f.fillFirstStepPanels(model::testing::spurPairInputs());
            f.start(5, designSteps());
            for (const auto& [label, index, mode] : c.labels)
                f.set(label, mode, index);
            // Handlers are looked up in a separate designSteps() set, while the fixture runs its
            // own copy; the step's numberBoxes are gathered as name and index pairs.
            const StepHandler& handler = *handlers.find(c.step);
            T_State& state = f.navigator->state(c.step);
            std::set<std::pair<std::string, int>> listed;
            for (const NumberBox& box : handler.numberBoxes(*f.navigator, state)) {
                EXPECT_FALSE(box.caption.empty()) << box.name;
                listed.insert({box.name, box.index});
            }
            // Clearing the log first means that only the boxes read by this call are checked.
            f.controls.readLog.clear();
            try {
                handler.read(*f.navigator, state);
            } catch (const std::exception&) {
                // A reading that ends early has read fewer boxes.
            }
            for (const ControlId& read : f.controls.readLog) {
                const bool textBox = read.name.starts_with("txt") || read.name.starts_with("Txt");
                // Only text boxes on the main window are checked; other controls, such as mode
                // labels, are ignored.
                if (read.window != "frmMain" || !textBox)
                    continue;
                // The mode labels in force are spelled out in the failure message, so that the
                // mode missing a listing can be found.
                std::string modesText;
                for (const auto& [label, index, mode] : c.labels)
                    modesText += std::string(label) + "(" + std::to_string(index) + ")=" + mode + " ";
                EXPECT_TRUE(listed.count({read.name, read.index}) != 0)
                    << c.step << " reads " << read.name << "(" << read.index << ") unlisted; " << modesText
                    << (metric ? "metric" : "English");
            }
        }
    }
}

} // namespace
} // namespace cindrel::sequence
