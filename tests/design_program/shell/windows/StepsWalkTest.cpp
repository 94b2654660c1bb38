#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "sequence/T_StateNavigator.h"
#include "model/T_AGMA1.h"
#include "shell/Clipboard.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pair walked: its units and its teeth.
struct Pair {
    bool metric;
    bool helical;
};

// A user's walk through the design steps of the real main window: every
// value typed into the panel's own boxes, every press on a button that shows.
class StepsWalk : public WalkedProgram {
protected:
    // A hidden or disabled control still takes a value or a click: a user
    // reaches only what shows and is enabled.
    template <typename Control>
    Control& reach(const char* name, int index)
    {
        Control& control = index < 0 ? main().get<Control>(QString::fromLatin1(name))
                                     : main().get<Control>(QString::fromLatin1(name), index);
        EXPECT_TRUE(shows(control)) << name << "(" << index << ") is hidden on " << current();
        EXPECT_TRUE(control.enabled()) << name << "(" << index << ") is disabled on " << current();
        return control;
    }
    void type(const char* box, const char* text, int index = -1)
    {
        reach<forms::TextBox>(box, index).setText(QString::fromLatin1(text));
    }
    void pick(const char* combo, int item, int index = -1) { reach<forms::ComboBox>(combo, index).setListIndex(item); }
    void tick(const char* check, bool on, int index = -1)
    {
        reach<forms::CheckBox>(check, index).setCheckValue(on ? 1 : 0);
    }
    void select(const char* option, int index) { reach<forms::OptionButton>(option, index).setSelected(true); }

    std::vector<int> panelsShown()
    {
        std::vector<int> shown;
        for (int index : main().arrayIndexes(QStringLiteral("picStates")))
            if (main().get<forms::PictureBox>(QStringLiteral("picStates"), index).visible())
                shown.push_back(index);
        return shown;
    }

    // The step is current, its panel alone shows, and nothing was asked on the way.
    void expectOn(const std::string& step, int panel)
    {
        EXPECT_EQ(current(), step);
        EXPECT_THAT(panelsShown(), ElementsAre(panel)) << step;
        EXPECT_THAT(messages(), IsEmpty()) << "on the way to " << step;
    }

    // The message boxes shown since the last acknowledge.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        const auto asked = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        for (std::size_t i = acknowledged; i < asked.size(); ++i)
            texts.push_back(asked[i].text.toStdString());
        return texts;
    }
    // A gear hob too short to cut a fillet the bending routines can use.
    void typeGearHobWithoutAFillet()
    {
        select("optNormedHob", 2);
        type("txtHobAddendum", "0.1", 1);
        type("txtHobEdgeRad", "0.05", 1);
        type("txtHobPA", "20", 1);
        type("txtHobProtuberance", "0", 1);
        type("txtHobTThk", "1.5708", 1);
    }
    // That hob is told first for the pinion's tips it leaves the gear's roots
    // open to. 21/43 at Pd 8, C 4 in, teeth pi/16 - 0.004 and pi/16 - 0.002
    // in thick: the hob, 1.5708 / 8 thick, is fed in by (0.19635 + t - pi/8)
    // / (2 tan 20) = -0.0054944 and -0.0027469 in, and its 0.0125 in
    // addendum cuts the gear's roots at 2.6875 + x - 0.0125 = 2.6695056 and
    // 2.6722531 in. The pinion's tips at 1.4355 and 1.4375 in reach past
    // them: 4 - 2.6695056 - 1.4355 = -0.1050 in, 4 - 2.6722531 - 1.4375 =
    // -0.1098 in; (0.0125 + 0.1097531) x 8 = 0.97802, 0.9781 as typed, clears.
    static constexpr const char* GearRootsOpenToThePinionsTips =
        "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance -0.1098 "
        "in where the pinion's tips reach furthest against the gear's shallowest roots, -0.1050 in where they reach "
        "least against its deepest). Gear Hob: a Hob Addendum of 0.9781 or more cuts the gear's roots clear of the "
        "pinion's tips.";
    // So short a hob also leaves the gear's involute ending above where the
    // pinion's tips reach on it (the warning's radii are worked by hand in
    // the sequence's tests). No shorter pinion cures it: its tips would have
    // to stop 4 sin 20 - sqrt(2.6765^2 - 2.525408^2) = 0.4814 in from its
    // tangent point, a tip of 1.3240 in, and the contact ratio would fall to 0.92.
    static constexpr const char* GearRunsOnItsFillet =
        "Gear Hob: contact on the fillet. The gear's hob cuts its involute only down to a radius of 2.6765 in (its "
        "thicker tooth), but the pinion's tips reach down to a radius of 2.6027 in on it (at their largest "
        "addendum): the teeth would run on the fillet. Any one of these cures it: a Hob Addendum of at least "
        "0.8031; a Hob Tooth Thickness of at most 1.0589 (the hob is then fed deeper for the same tooth).";
    void acknowledgeMessages() { acknowledged = dialogs.requestsOf<dialogs::MessageBoxRequest>().size(); }
    std::size_t acknowledged = 0;

    // From the start to "Tooth Proportions", the pair typed in on the way;
    // diametral pitch 8 or module 3 unless another pitch is given.
    void walkToToothProportions(const Pair& pair, const char* pitch = nullptr)
    {
        expectOn("Startup Screen", 0);
        next();
        expectOn("Main Inputs", 1);
        fillMainInputs(pair, pitch);
        next();
        expectOn("Center Distance", 2);
        walkOnToToothProportions(pair);
    }

    void fillMainInputs(const Pair& pair, const char* pitch = nullptr)
    {
        tick("chkMetricUnits", pair.metric);
        type("txtNumTeeth", "21", 0);
        type("txtNumTeeth", "43", 1);
        type("txtFaceWidth", pair.metric ? "25" : "1.0", 0);
        type("txtFaceWidth", pair.metric ? "25" : "1.0", 1);
        pick("cmbToothOrient", pair.helical ? 1 : 0);
        if (pair.helical) {
            pick("cmbHAHowMeasured", 0);
            type("txtHelixAngleDEG", "15");
        }
        pick("cmbPAHowMeasured", 0);
        pick("cmbPAPlane", 0);
        type("txtPADeg", "20");
        pick("cmbDPPlane", 0);
        type("txtDP", pitch != nullptr ? pitch : pair.metric ? "3" : "8");
    }

    // From "Center Distance" on: an external pair at its standard distance.
    void walkOnToToothThickness()
    {
        select("optMesh", 0);
        select("optOCDHowInput", 0);
        next();
        expectOn("Tooth Thickness", 3);
    }
    // From the start, the spur pair of diametral pitch 8.
    void walkToToothThickness()
    {
        next();
        fillMainInputs({false, false});
        next();
        walkOnToToothThickness();
    }

    void walkOnToToothProportions(const Pair& pair)
    {
        walkOnToToothThickness();

        // Each member's thickness as its share of the backlash.
        pick("cmbTThkHowInput", 0, 0);
        pick("cmbTThkHowInput", 0, 1);
        type("txtTThkPercentage", "50", 0);
        type("txtTThkPercentage", "50", 1);
        type("txtMinBL", pair.metric ? "0.1" : "0.004");
        type("txtMaxBL", pair.metric ? "0.2" : "0.008");
        next();
        expectOn("Tooth Proportions", 4);
        EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs", "Center Distance", "Tooth Thickness"));
    }

    // Standard proportions, each member's fillet kind (hobbed or full), and the AGMA choice.
    void fillToothProportions(const Pair& pair, bool pinionHobbed, bool gearHobbed, bool agma)
    {
        for (int member = 0; member < 2; ++member) {
            pick("cmbODHowInput", 0, member);
            type("txtODDim", "1", member);
            type("TxtAddTol", pair.metric ? "0.05" : "0.002", member);
            pick("cmbWholeDepth", 0, member);
            type("txtWholeDepth", "2.25", member);
        }
        pick("cmbFilletType", pinionHobbed ? 1 : 0, 0);
        pick("cmbFilletType", gearHobbed ? 1 : 0, 1);
        tick("chkAGMA", agma);
    }

    // A standard hob for the member, in normalised units.
    void fillHob(int member)
    {
        const int panelOption = member * 2;
        select("optNormedHob", panelOption);
        type("txtHobAddendum", "1.25", member);
        type("txtHobEdgeRad", "0.3", member);
        type("txtHobPA", "20", member);
        type("txtHobProtuberance", "0", member);
        type("txtHobTThk", "1.5708", member);
    }

    // The hand-over: the factors window over the main window, or the
    // factors typed on the main window itself.
    void expectAgmaStep(bool agma)
    {
        if (agma) {
            EXPECT_TRUE(window("frmAGMA").visible()) << "the factors window is not shown";
            EXPECT_EQ(current(), "AGMA Factors");
        } else {
            EXPECT_FALSE(window("frmAGMA").visible());
            expectOn("Agma on Main", 8);
        }
        EXPECT_THAT(messages(), IsEmpty());
    }
};

class WalkToProportions : public StepsWalk, public ::testing::WithParamInterface<Pair> {};

TEST_P(WalkToProportions, ReachesToothProportionsFromTheTypedInputs)
{
    walkToToothProportions(GetParam());
    const Pair& pair = GetParam();
    EXPECT_EQ(main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).checkValue(), pair.metric ? 1 : 0);
    // What was typed reached the pair: module 3 is 25.4 / 3 teeth per inch, 15 degrees 0.261799 rad.
    const auto& set = navigator().Oset();
    EXPECT_EQ(set.oPinion->N(), 21);
    EXPECT_EQ(set.oGear->N(), 43);
    EXPECT_NEAR(set.Pd_n(), pair.metric ? 25.4 / 3 : 8.0, 1e-9);
    EXPECT_NEAR(set.Psi(), pair.helical ? 0.2617994 : 0.0, 1e-7);
    // The standard centre distance with its unit from its first showing:
    // 64 / 16 = 4 in, 64 / (16 cos 15) = 4.1411047 in; 3 x 64 / 2 = 96 mm,
    // 3 x 64 / (2 cos 15) = 99.3865133 mm.
    const char* const standard[2][2] = {{"4.000 (in) ", "4.141 (in) "}, {"96.000 (mm) ", "99.387 (mm) "}};
    EXPECT_EQ(main().get<forms::Label>(QStringLiteral("lblStandardOCD")).caption().toStdString(),
              standard[pair.metric][pair.helical]);
}

INSTANTIATE_TEST_SUITE_P(Pairs, WalkToProportions,
                         ::testing::Values(Pair{false, false}, Pair{false, true},
                                           Pair{true, false}, Pair{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.metric ? "Metric" : "English") +
                                    (info.param.helical ? "Helical" : "Spur");
                         });

struct HobWalk {
    const char* name;
    Pair pair;
    bool pinionHobbed;
    bool gearHobbed;
    bool agma;
};

class WalkThroughHobs : public StepsWalk, public ::testing::WithParamInterface<HobWalk> {};

TEST_P(WalkThroughHobs, ReachesTheAgmaStepThroughTheHobPanelsTheFilletsAsk)
{
    const HobWalk& walk = GetParam();
    walkToToothProportions(walk.pair);
    fillToothProportions(walk.pair, walk.pinionHobbed, walk.gearHobbed, walk.agma);
    next();
    EXPECT_EQ(navigator().HobMode, (walk.pinionHobbed ? 1 : 0) + (walk.gearHobbed ? 2 : 0));
    if (walk.pinionHobbed) {
        expectOn("Pinion Hob", 5);
        fillHob(0);
        next();
    }
    if (walk.gearHobbed) {
        expectOn("Gear Hob", 6);
        fillHob(1);
        next();
    }
    expectAgmaStep(walk.agma);
}

INSTANTIATE_TEST_SUITE_P(
    HobModes, WalkThroughHobs,
    ::testing::Values(HobWalk{"NoneHobbedEnglishSpur", {false, false}, false, false, true},
                      HobWalk{"NoneHobbedMetricHelicalNoAgma", {true, true}, false, false, false},
                      HobWalk{"PinionHobbedEnglishHelical", {false, true}, true, false, true},
                      HobWalk{"PinionHobbedMetricSpurNoAgma", {true, false}, true, false, false},
                      HobWalk{"GearHobbedEnglishSpur", {false, false}, false, true, true},
                      HobWalk{"GearHobbedMetricHelical", {true, true}, false, true, false},
                      HobWalk{"BothHobbedEnglishSpur", {false, false}, true, true, true},
                      HobWalk{"BothHobbedMetricHelicalNoAgma", {true, true}, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A gear hob too short to cut a fillet the bending routines can use leaves
// the gear without a J factor: with the gear alone hobbed the step is
// refused and the user is taken back to the thickness of the teeth.
TEST_F(StepsWalk, GearAloneHobbedWithoutAJFactorTakesTheUserBackToToothThickness)
{
    walkToToothProportions({false, false});
    fillToothProportions({false, false}, false, true, true);
    next();
    expectOn("Gear Hob", 6);
    typeGearHobWithoutAFillet();
    shellservices::setClipboardText(QStringLiteral("before the refusal"));
    for (int box = 0; box < 3; ++box)
        dialogs.answerMessageBox(dialogs::ButtonOK);
    next();

    // The CSV setting is off, and the AGMA routine writes no file for a J it
    // could not find: the message says why and what to change, and promises
    // no file.
    EXPECT_THAT(messages(),
                ElementsAre(GearRootsOpenToThePinionsTips, GearRunsOnItsFillet,
                            "Gear - Invalid J geometry factor: the AGMA J routine found no critical section in the "
                            "fillet the gear hob cuts (there the tooth needs a thickness, a fillet radius and a load "
                            "height above 0). On the \"Gear Hob\" step press \"Standard Hob\", or check the Hob "
                            "Addendum, Hob Edge Radius, Hob Protuberance and Hob Tooth Thickness against the teeth "
                            "(normalized or actual dimensions, as chosen there); or choose the \"Full Circular\" "
                            "fillet type for the gear on the \"Tooth Proportions\" step. This routine writes no CSV "
                            "file for a J it could not find."))
        << "the first finding alone";
    EXPECT_LE(navigator().JFactors[1], 0.0);
    EXPECT_EQ(current(), "Tooth Thickness");
    EXPECT_THAT(panelsShown(), ElementsAre(3));
    EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs", "Center Distance"));
    EXPECT_FALSE(window("frmAGMA").visible());
    EXPECT_EQ(shellservices::clipboardText(), QStringLiteral("before the refusal"));
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);

    // The user goes on from there, to a hob that cuts a usable fillet.
    acknowledgeMessages();
    next();
    expectOn("Tooth Proportions", 4);
    // The short hob still stands, and Tooth Proportions says so again.
    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    EXPECT_THAT(messages(), ElementsAre(GearRunsOnItsFillet));
    acknowledgeMessages();
    expectOn("Gear Hob", 6);
    fillHob(1);
    next();
    expectAgmaStep(true);
    EXPECT_GT(navigator().JFactors[1], 0.0);
}

// With the CSV files on and the design saved in a folder it may write, a
// gear hob whose fillet the AGMA routine cannot work out stops that routine
// before it writes its file: the message says so, and not that the writing
// failed; a file of that name left from an earlier run is said to be one.
TEST_F(StepsWalk, AJRoutineThatStoppedBeforeItsFileSaysSo)
{
    const auto design = folder.file("pair.cnd");
    dialogs.answerFile(QString::fromStdString(design.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(std::filesystem::is_regular_file(design));
    startup->gobjRegisty()->CreateCSV(true);
    const std::string trace = folder.file("pair_Gear_AGMA-Hobbed_Stress.csv").string();
    // With the setting on, the same reason and cures as with it off.
    const std::string said =
        "Gear - Invalid J geometry factor: the AGMA J routine found no critical section in the fillet the gear hob "
        "cuts (there the tooth needs a thickness, a fillet radius and a load height above 0). On the \"Gear Hob\" "
        "step press \"Standard Hob\", or check the Hob Addendum, Hob Edge Radius, Hob Protuberance and Hob Tooth "
        "Thickness against the teeth (normalized or actual dimensions, as chosen there); or choose the \"Full "
        "Circular\" fillet type for the gear on the \"Tooth Proportions\" step. The J routine stopped before "
        "writing its CSV file " +
        trace;

    for (const bool earlierFile : {false, true}) {
        if (earlierFile) {
            std::ofstream(trace) << "an earlier run\r\n";
            acknowledgeMessages();
            next();
            expectOn("Tooth Proportions", 4);
            // The short hob still stands, and Tooth Proportions says so again.
            dialogs.answerMessageBox(dialogs::ButtonOK);
            next();
            EXPECT_THAT(messages(), ElementsAre(GearRunsOnItsFillet));
            acknowledgeMessages();
            expectOn("Gear Hob", 6);
        } else {
            walkToToothProportions({false, false});
            fillToothProportions({false, false}, false, true, true);
            next();
            expectOn("Gear Hob", 6);
        }
        typeGearHobWithoutAFillet();
        for (int box = 0; box < 3; ++box)
            dialogs.answerMessageBox(dialogs::ButtonOK);
        next();
        EXPECT_THAT(messages(),
                    ElementsAre(GearRootsOpenToThePinionsTips, GearRunsOnItsFillet, earlierFile ? said + ", so the file of that name is from an earlier run." : said + "."));
        EXPECT_EQ(current(), "Tooth Thickness");
        EXPECT_EQ(std::filesystem::exists(trace), earlierFile) << "the routine wrote no file";
    }
}

// The shipped design keeps its hobs normalised, so they fit the pitch of
// whatever design is made from it: at diametral pitch 10 the standard hob
// 1.25 / 0.3 / 1.5708 (per unit pitch) is 0.125 / 0.03 / 0.15708 in, at
// module 3 (Pd_n 25.4 / 3) it is 1.25 x 3 = 3.75 mm = 0.147638 in, 0.9 mm =
// 0.035433 in and 4.7124 mm = 0.185527 in.
struct FittedHob {
    Pair pair;
    const char* pitch;
    double addendum, edgeRadius, thickness; // inches
};

class DefaultHobPanel : public StepsWalk, public ::testing::WithParamInterface<FittedHob> {};

TEST_P(DefaultHobPanel, FitsThePitchOfTheDesign)
{
    const FittedHob& c = GetParam();
    walkToToothProportions(c.pair, c.pitch);
    fillToothProportions(c.pair, true, false, false);
    next();
    expectOn("Pinion Hob", 5);
    EXPECT_TRUE(main().get<forms::OptionButton>(QStringLiteral("optNormedHob"), 0).isSelected());
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobAddendum"), 0).text(), QStringLiteral("1.25"));
    next();
    expectAgmaStep(false);
    const auto& hob = *navigator().Oset().oPinion->oHob;
    EXPECT_NEAR(hob.Addendum(), c.addendum, 1e-6);
    EXPECT_NEAR(hob.TipRadius(), c.edgeRadius, 1e-6);
    EXPECT_NEAR(hob.HobTTk(), c.thickness, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pitches, DefaultHobPanel,
                         ::testing::Values(FittedHob{{false, true}, "10", 0.125, 0.03, 0.15708},
                                           FittedHob{{true, false}, "3", 0.1476378, 0.0354331, 0.1855276}),
                         [](const auto& info) { return std::string(info.param.pair.metric ? "Module3" : "Pitch10"); });

// Switching a hob panel between normalised and actual dimensions converts
// what it shows, so the hob the step reads stays the same hob: at Pd 10 an
// actual value is the normalised one / 10 (in), at module 3 it is x 3 (mm).
struct HobSwitch {
    Pair pair;
    const char* pitch;
    std::vector<const char*> actual; // addendum, edge radius, thickness, protuberance
};

class HobPanelSwitch : public StepsWalk, public ::testing::WithParamInterface<HobSwitch> {};

TEST_P(HobPanelSwitch, ConvertsTheShownDimensions)
{
    const HobSwitch& c = GetParam();
    walkToToothProportions(c.pair, c.pitch);
    fillToothProportions(c.pair, true, false, false);
    next();
    expectOn("Pinion Hob", 5);
    const char* boxes[] = {"txtHobAddendum", "txtHobEdgeRad", "txtHobTThk", "txtHobProtuberance"};
    const char* normalised[] = {"1.25", "0.3", "1.5708", "0"};
    for (int k = 0; k < 4; ++k)
        type(boxes[k], normalised[k], 0);
    type("txtHobPA", "20", 0);

    select("optNormedHob", 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(main().get<forms::TextBox>(QString::fromLatin1(boxes[k]), 0).text().toStdString(), c.actual[k])
            << boxes[k];
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobPA"), 0).text(), QStringLiteral("20")) << "an angle";
    // Choosing the mode already chosen changes nothing.
    select("optNormedHob", 1);
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobAddendum"), 0).text().toStdString(), c.actual[0]);
    next();
    expectAgmaStep(false);
    const double addendum = navigator().Oset().oPinion->oHob->Addendum();
    EXPECT_NEAR(addendum, 1.25 / navigator().Oset().Pd_n(), 1e-9) << "the same hob in actual dimensions";

    // And back: the normalised values as typed.
    press(main(), "cmdPrevious");
    expectOn("Pinion Hob", 5);
    type("txtHobTThk", "not a number", 0);
    // The actual edge radius with a decimal comma: "0,03" or "0,9".
    std::string withComma = c.actual[1];
    withComma[withComma.find('.')] = ',';
    type("txtHobEdgeRad", withComma.c_str(), 0);
    select("optNormedHob", 0);
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobAddendum"), 0).text(), QStringLiteral("1.25"));
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobEdgeRad"), 0).text().toStdString(), withComma)
        << "a decimal comma is not converted as a number";
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobTThk"), 0).text(), QStringLiteral("not a number"))
        << "a text that is no number is left as typed";
}

INSTANTIATE_TEST_SUITE_P(Units, HobPanelSwitch,
                         ::testing::Values(HobSwitch{{false, false}, "10", {"0.125", "0.03", "0.15708", "0"}},
                                           HobSwitch{{true, true}, "3", {"3.75", "0.9", "4.7124", "0"}}),
                         [](const auto& info) { return std::string(info.param.pair.metric ? "Module3" : "Pitch10"); });

// The standard hob's thickness is half the normal circular pitch: pi / 2 at a
// unit pitch, shown "1.5708"; pi / 20 = 0.15708 in at Pd 10, shown "0.1571";
// pi x 3 / 2 = 4.71239 mm at module 3, shown "4.7124". Switching the panel
// re-shows the hob the button made, and the step reads that hob itself, not
// its four rounded decimals (1.5708 / 10 or 4.7124 / 25.4 in).
struct StandardHob {
    Pair pair;
    const char* pitch;
    int startMode; // 0 normalised, 1 actual
    const char* shown;
    const char* switched;
    double thickness; // inches
};

class StandardHobPanel : public StepsWalk, public ::testing::WithParamInterface<StandardHob> {};

TEST_P(StandardHobPanel, KeepsItsSizeWhenShownAndRead)
{
    const StandardHob& c = GetParam();
    walkToToothProportions(c.pair, c.pitch);
    fillToothProportions(c.pair, true, false, false);
    next();
    expectOn("Pinion Hob", 5);
    select("optNormedHob", c.startMode);
    press(main(), "cmdDefaultHob", 0);
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobTThk"), 0).text().toStdString(), c.shown);
    select("optNormedHob", 1 - c.startMode);
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobTThk"), 0).text().toStdString(), c.switched);
    next();
    expectAgmaStep(false);
    EXPECT_NEAR(navigator().Oset().oPinion->oHob->HobTTk(), c.thickness, 1e-12);
    // Back and on again, the panel as it stands: the same hob.
    press(main(), "cmdPrevious");
    expectOn("Pinion Hob", 5);
    next();
    EXPECT_NEAR(navigator().Oset().oPinion->oHob->HobTTk(), c.thickness, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Units, StandardHobPanel,
                         ::testing::Values(StandardHob{{false, true}, "10", 0, "1.5708", "0.1571", M_PI / 20},
                                           StandardHob{{true, false}, "3", 1, "4.7124", "1.5708", M_PI * 3 / 2 / 25.4}),
                         [](const auto& info) { return std::string(info.param.pair.metric ? "Module3" : "Pitch10"); });

// A hob typed in normalised dimensions and switched to actual ones keeps
// every digit typed: 0.3 at Pd 10 is 0.03 in, however few digits it has.
TEST_F(StepsWalk, ATypedHobConvertsAsTyped)
{
    walkToToothProportions({false, true}, "10");
    fillToothProportions({false, true}, true, false, false);
    next();
    expectOn("Pinion Hob", 5);
    type("txtHobEdgeRad", "0.3", 0);
    type("txtHobTThk", "1.57", 0);
    select("optNormedHob", 1);
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobEdgeRad"), 0).text(), QStringLiteral("0.03"));
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtHobTThk"), 0).text(), QStringLiteral("0.157"));
}

// A number box holding a decimal comma, or anything after its number, is
// refused at Next: one message names the box and quotes it, the focus goes
// into it, the step stays and nothing of it reaches the pair; the box keeps
// what was typed.
struct Slip {
    const char* name;
    Pair pair;
    const char* box;
    int index;
    const char* text;
    const char* message;
};

class SlipOnMainInputs : public StepsWalk, public ::testing::WithParamInterface<Slip> {};

TEST_P(SlipOnMainInputs, IsRefusedAtNextWithTheFocusInTheBox)
{
    const Slip& c = GetParam();
    next();
    fillMainInputs(c.pair);
    next();
    expectOn("Center Distance", 2);
    press(main(), "cmdPrevious");
    expectOn("Main Inputs", 1);
    const auto& set = navigator().Oset();
    const double teeth = set.oGear->N(), face = set.oPinion->GearFace(), pitch = set.pd(), angle = set.Phi();

    type(c.box, c.text, c.index);
    QApplication::setActiveWindow(main().window());
    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();

    EXPECT_THAT(messages(), ElementsAre(c.message));
    acknowledgeMessages();
    auto& box = main().get<forms::TextBox>(QString::fromLatin1(c.box), c.index);
    EXPECT_EQ(QApplication::focusWidget(), box.keyTarget()) << "the focus is in the box refused";
    EXPECT_EQ(box.text().toStdString(), c.text);
    expectOn("Main Inputs", 1);
    EXPECT_THAT(done(), ElementsAre("Startup Screen"));
    EXPECT_EQ(set.oGear->N(), teeth);
    EXPECT_EQ(set.oPinion->GearFace(), face);
    EXPECT_EQ(set.pd(), pitch);
    EXPECT_EQ(set.Phi(), angle);
    // Finish stops there too, with the same word.
    dialogs.answerMessageBox(dialogs::ButtonOK);
    press(main(), "cmdFinished");
    EXPECT_THAT(messages(), ElementsAre(c.message));
    acknowledgeMessages();
    expectOn("Main Inputs", 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SlipOnMainInputs,
    ::testing::Values(
        Slip{"PressureAngle", {false, false}, "txtPADeg", -1, "14,5", "The pressure angle: \"14,5\" is not a number."},
        // Read as 1 it would have been designed at 1 inch without a word.
        Slip{"Face", {false, true}, "txtFaceWidth", 0, "1,5", "The face width of the pinion: \"1,5\" is not a number."},
        Slip{"Teeth", {false, false}, "txtNumTeeth", 1, "20x",
             "The number of teeth of the gear: \"20x\" is not a number."},
        Slip{"Module", {true, false}, "txtDP", -1, "2,5", "The module: \"2,5\" is not a number."},
        Slip{"DiametralPitch", {false, false}, "txtDP", -1, "8,5", "The diametral pitch: \"8,5\" is not a number."}),
    [](const auto& info) { return std::string(info.param.name); });

// "Input Actual Center Distance" offers the standard distance of the pair
// shown, not the default design's 3.75 in. The offer follows the mesh until
// the user types; a value the user left in one way comes back only for the
// pair it was typed for; a typed distance stays when the pair changes, and a
// distance far too small is told as such, with the numbers.
TEST_F(StepsWalk, TheCentreDistanceBoxOffersTheStandardOfThePairShown)
{
    // 21/43 at Pd 8 (normal plane), 15 degrees: outside 64 / (16 cos 15) =
    // 4.1411047 in, inside 22 / (16 cos 15) = 1.4235047 in. The smallest
    // distance outside: 0.8 x 4.1411047 = 3.3128838 in. 21/45 outside:
    // 66 / (16 cos 15) = 4.2705142 in.
    const auto standard = [&] { return main().get<forms::Label>(QStringLiteral("lblStandardOCD")).caption(); };
    const auto box = [&] { return main().get<forms::TextBox>(QStringLiteral("txtOCD")).text(); };
    next();
    fillMainInputs({false, true});
    next();
    expectOn("Center Distance", 2);
    ASSERT_EQ(box(), QStringLiteral("3.75")) << "the default design's distance waits in the hidden box";

    select("optOCDHowInput", 1);
    EXPECT_EQ(box(), QStringLiteral("4.141"));
    const auto gearTeeth = [&](const char* teeth) {
        press(main(), "cmdPrevious");
        expectOn("Main Inputs", 1);
        type("txtNumTeeth", teeth, 1);
        next();
        expectOn("Center Distance", 2);
    };
    gearTeeth("45");
    EXPECT_EQ(standard(), QStringLiteral("4.271 (in) "));
    EXPECT_EQ(box(), QStringLiteral("4.271")) << "the untouched offer follows the pair";
    gearTeeth("43");
    EXPECT_EQ(box(), QStringLiteral("4.141"));
    select("optMesh", 1);
    EXPECT_EQ(standard(), QStringLiteral("1.424 (in) "));
    EXPECT_EQ(box(), QStringLiteral("1.424")) << "the untouched offer follows the pair";

    type("txtOCD", "1.5");
    select("optOCDHowInput", 2);
    EXPECT_EQ(box(), QStringLiteral("0"));
    type("txtOCD", "0.01");
    select("optOCDHowInput", 1);
    EXPECT_EQ(box(), QStringLiteral("1.5"));
    select("optOCDHowInput", 2);
    EXPECT_EQ(box(), QStringLiteral("0.01"));

    // Outside, neither typed value belongs to the pair.
    select("optOCDHowInput", 0);
    select("optMesh", 0);
    EXPECT_EQ(standard(), QStringLiteral("4.141 (in) "));
    select("optOCDHowInput", 2);
    EXPECT_EQ(box(), QStringLiteral("0"));
    select("optOCDHowInput", 1);
    EXPECT_EQ(box(), QStringLiteral("4.141"));

    type("txtOCD", "1.5");
    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    // Inside the base circles: 4.1411 cos 20.6469 (the transverse angle of
    // 20 degrees normal at a 15 degree helix) = 3.8751 in. With the default
    // proportions the pair is rated from 4.109855 in (the pinion's largest
    // tip reaches the gear's root, 0.03125 in short of standard) to 4.217860
    // in (a contact ratio of 1), the middle 4.163857 in (worked apart from
    // the program, as in MeshingPairWalkTest).
    EXPECT_THAT(messages(), ElementsAre("The center distance you have input is too small: 1.5000 in, at or inside "
                                        "the sum of the base radii, 3.8751 in (pinion 1.2715 in + gear 2.6036 in). "
                                        "There the line of action has no length, the pair has no operating pressure "
                                        "angle and its teeth cannot mesh. The center distance must exceed it. The "
                                        "pair meshes with a contact ratio from 1 to 2, no tip reaching below the "
                                        "mate's base circle or into its root, at center distances from 4.1099 in to "
                                        "4.2178 in; the middle of that range is 4.1639 in."));
    acknowledgeMessages();
    expectOn("Center Distance", 2);

    // A typed distance (a housing's, say) stays as the pair changes.
    select("optMesh", 1);
    EXPECT_EQ(box(), QStringLiteral("1.5"));
    next();
    expectOn("Tooth Thickness", 3);
    EXPECT_DOUBLE_EQ(navigator().Oset().DC_O(0), 1.5);
}

// A design opened while the box shows the program's offer keeps its own
// distance: the offer ends with the reading, and another pair's offer is
// never taken for this one's. Its own pair's offer, as the box shows it, is
// the offer again, unless the file marks it typed. 21/43 at Pd 8 normal, 15
// degrees, offers 4.141 in; 21/45 stands at 66 / (16 cos 15) = 4.2705142 in,
// shown as 4.271.
TEST_F(StepsWalk, ADesignsCentreDistanceStandsAsReadUnlessItIsItsOwnOffer)
{
    const auto box = [&] { return main().get<forms::TextBox>(QStringLiteral("txtOCD")).text(); };
    next();
    fillMainInputs({false, true});
    next();
    expectOn("Center Distance", 2);
    select("optOCDHowInput", 1);
    ASSERT_EQ(box(), QStringLiteral("4.141"));

    const auto saved = folder.file("offered.cnd");
    dialogs.answerFile(QString::fromStdString(saved.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
    QCoreApplication::processEvents();
    const std::string design = fileText(saved);
    ASSERT_NE(design.find("\"frmMain_txtOCD\",\"4.141\"\r\n"), std::string::npos);
    ASSERT_NE(design.find("\"frmMain_lblOCDHowInput\",\"1\"\r\n"), std::string::npos);
    EXPECT_EQ(design.find("frmMain_txtOCDTyped"), std::string::npos) << "the offer is no typed distance";
    const auto housing = [&](const char* name, const char* distance, bool typed) {
        std::string text = design;
        const std::string teeth = "\"frmMain_txtNumTeeth#1\",\"43\"";
        text.replace(text.find(teeth), teeth.size(), "\"frmMain_txtNumTeeth#1\",\"45\"");
        const std::string ocd = "\"frmMain_txtOCD\",\"4.141\"";
        text.replace(text.find(ocd), ocd.size(), std::string("\"frmMain_txtOCD\",\"") + distance + "\"");
        if (typed)
            text += "\"frmMain_txtOCDTyped\",\"1\"\r\n";
        std::ofstream(folder.file(name), std::ios::binary) << text;
        return folder.file(name);
    };
    const double standard = 66 / (16 * std::cos(15 * M_PI / 180));
    const struct {
        const char* distance;
        bool typed;
        double inches;
    } designs[] = {{"4.141", false, 4.141}, {"4.271", false, standard}, {"4.271", true, 4.271}};
    for (const auto& d : designs) {
        SCOPED_TRACE(std::string(d.distance) + (d.typed ? ", marked typed" : ""));
        dialogs.answerFile(QString::fromStdString(housing("housing.cnd", d.distance, d.typed).string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), "Startup Screen") << "the design was read";
        next();
        expectOn("Main Inputs", 1);
        next();
        expectOn("Center Distance", 2);
        EXPECT_EQ(main().get<forms::Label>(QStringLiteral("lblStandardOCD")).caption(), QStringLiteral("4.271 (in) "));
        EXPECT_EQ(box(), QString::fromLatin1(d.distance));
        next();
        expectOn("Tooth Thickness", 3);
        EXPECT_DOUBLE_EQ(navigator().Oset().DC_O(0), d.inches);
    }
}

// A design saved and opened again through the File menu is rated as it was:
// every number of the steps' tables comes back, whether the box held the
// offer (the exact standard) or a typed distance, including one whose text is
// the offer of this pair (its file marks it typed) or of another pair. The
// pair shown before the opening is another one, the default design's.
// 21/45 helical, 15 degrees: at Pd 8 normal 66 / (16 cos 15) = 4.2705142 in
// ("4.271"); at module 3, 3 x 66 / (2 cos 15) = 102.4922 mm ("102.492").
// 21/43 at Pd 8 offers "4.141".
TEST_F(StepsWalk, ADesignReopensAtTheDistanceItWasRatedAt)
{
    const auto box = [&] { return main().get<forms::TextBox>(QStringLiteral("txtOCD")).text(); };
    const double standardInches = 66 / (16 * std::cos(15 * M_PI / 180));
    const double standardMm = 3 * 66 / (2 * std::cos(15 * M_PI / 180));
    // The steps write boxes of the design (the hob's pressure angles): a
    // design walked since it was read or saved is asked about first.
    const auto notSaved = [&] {
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo);
    };
    const struct Case {
        const char* name;
        bool metric;
        const char* typed; // none: the offer left as it is
        double inches;
        bool marked;
    } cases[] = {
        {"offer", false, nullptr, standardInches, false},
        {"metric offer", true, nullptr, standardMm / 25.4, false},
        {"typed, this pair's offer", false, "4.271", 4.271, true},
        {"typed, this pair's offer in mm", true, "102.492", 102.492 / 25.4, true},
        {"typed, another pair's offer", false, "4.141", 4.141, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(current(), "Startup Screen");
        next();
        expectOn("Main Inputs", 1);
        fillMainInputs({c.metric, true});
        type("txtNumTeeth", "45", 1);
        next();
        expectOn("Center Distance", 2);
        select("optMesh", 0);
        select("optOCDHowInput", 0);
        select("optOCDHowInput", 1);
        ASSERT_EQ(box(), QString::fromLatin1(c.metric ? "102.492" : "4.271"));
        // Typed over the offer, as a user does: the box is emptied first.
        if (c.typed != nullptr) {
            type("txtOCD", "");
            type("txtOCD", c.typed);
        }
        next();
        expectOn("Tooth Thickness", 3);
        ASSERT_DOUBLE_EQ(navigator().Oset().DC_O(0), c.inches);
        const cindrel::results::ResultTable mainTable = *navigator().state("Main Inputs").StateString;
        const cindrel::results::ResultTable centreTable = *navigator().state("Center Distance").StateString;

        const auto saved = folder.file("rated.cnd");
        std::filesystem::remove(saved);
        dialogs.answerFile(QString::fromStdString(saved.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
        QCoreApplication::processEvents();
        EXPECT_EQ(fileText(saved).find("\"frmMain_txtOCDTyped\",\"1\"\r\n") != std::string::npos, c.marked);

        // The default design's pair is read and rated before the file comes back.
        notSaved();
        main().get<forms::MenuItem>(QStringLiteral("mnuNew")).click();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), "Startup Screen");
        next();
        next();
        acknowledgeMessages();
        expectOn("Center Distance", 2);
        ASSERT_NE(main().get<forms::Label>(QStringLiteral("lblStandardOCD")).caption().left(3), QStringLiteral("4.2"));
        notSaved();
        dialogs.answerFile(QString::fromStdString(saved.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        acknowledgeMessages();
        ASSERT_EQ(current(), "Startup Screen");
        next();
        next();
        expectOn("Center Distance", 2);
        EXPECT_EQ(box(), QString::fromLatin1(c.typed != nullptr ? c.typed : c.metric ? "102.492" : "4.271"));
        next();
        expectOn("Tooth Thickness", 3);
        EXPECT_DOUBLE_EQ(navigator().Oset().DC_O(0), c.inches);
        EXPECT_TRUE(*navigator().state("Main Inputs").StateString == mainTable);
        EXPECT_TRUE(*navigator().state("Center Distance").StateString == centreTable);

        // Saved again as opened, it marks the same.
        main().get<forms::MenuItem>(QStringLiteral("mnuFileSave")).click();
        QCoreApplication::processEvents();
        EXPECT_EQ(fileText(saved).find("\"frmMain_txtOCDTyped\",\"1\"\r\n") != std::string::npos, c.marked);

        notSaved();
        main().get<forms::MenuItem>(QStringLiteral("mnuNew")).click();
        QCoreApplication::processEvents();
        acknowledgeMessages();
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }
}

// Blanks round a number and a period as its point read as the number typed.
TEST_F(StepsWalk, TypedNumbersReadWhole)
{
    next();
    fillMainInputs({false, false});
    type("txtPADeg", "14.5");
    type("txtFaceWidth", " 1.5 ", 0);
    next();
    expectOn("Center Distance", 2);
    const auto& set = navigator().Oset();
    EXPECT_NEAR(set.Phi(), 14.5 * M_PI / 180, 1e-12);
    EXPECT_EQ(set.oPinion->GearFace(), 1.5);
}

// Leaving a thickness share fills the other member's with the rest of 100;
// a share that is no number fills nothing, and Next names it.
TEST_F(StepsWalk, AShareThatIsNoNumberFillsNothing)
{
    walkToToothThickness();
    pick("cmbTThkHowInput", 0, 0);
    pick("cmbTThkHowInput", 0, 1);
    type("txtMinBL", "0.004");
    type("txtMaxBL", "0.008");
    QApplication::setActiveWindow(main().window());
    auto& pinion = main().get<forms::TextBox>(QStringLiteral("txtTThkPercentage"), 0);
    auto& gear = main().get<forms::TextBox>(QStringLiteral("txtTThkPercentage"), 1);
    const auto leave = [&](const char* text) {
        pinion.setFocus();
        QCoreApplication::processEvents();
        pinion.setText(QString::fromLatin1(text));
        gear.setFocus();
        QCoreApplication::processEvents();
    };
    leave("45");
    EXPECT_EQ(gear.text(), QStringLiteral("55"));
    leave("50,5");
    EXPECT_EQ(gear.text(), QStringLiteral("55")) << "the gear's share is left as it was";

    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    EXPECT_THAT(messages(),
                ElementsAre("The tooth thickness percentage of the pinion: \"50,5\" is not a number."));
    acknowledgeMessages();
    EXPECT_EQ(QApplication::focusWidget(), pinion.keyTarget());
    expectOn("Tooth Thickness", 3);
}

// Under the panel rule the backlash shows only while "Percentage Split" is
// chosen last, yet "Addendum Modification" reads it: a hidden text that is no
// number is refused at Next and Finish, naming the box and the method that
// reads it and how to show it; a hidden number is read as it stands.
TEST_F(StepsWalk, AHiddenBacklashIsCheckedWhereAddendumModificationReadsIt)
{
    walkToToothThickness();
    const auto addendumModification = [&] {
        pick("cmbTThkHowInput", 4, 0);
        pick("cmbTThkHowInput", 4, 1);
        type("txtAddendumMod", "0", 0);
        type("txtAddendumMod", "0", 1);
    };
    pick("cmbTThkHowInput", 0, 0);
    type("txtMinBL", "0.004");
    type("txtMaxBL", "0,008");
    addendumModification();
    ASSERT_FALSE(shows(main().get<forms::TextBox>(QStringLiteral("txtMaxBL"))));

    const std::string said = "The maximum backlash: \"0,008\" is not a number. The pinion's \"Addendum Modification\" "
                             "reads this hidden box; choose \"Percentage Split\" for both members to show it and put "
                             "it right.";
    QApplication::setActiveWindow(main().window());
    for (const char* button : {"cmdNext", "cmdFinished"}) {
        dialogs.answerMessageBox(dialogs::ButtonOK);
        press(main(), button);
        EXPECT_THAT(messages(), ElementsAre(said)) << button;
        acknowledgeMessages();
        expectOn("Tooth Thickness", 3);
        EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs", "Center Distance"));
    }

    // Shown as the message says, put right, hidden again.
    pick("cmbTThkHowInput", 0, 0);
    type("txtMaxBL", "0.008");
    addendumModification();
    next();
    expectOn("Tooth Proportions", 4);
    // With no modification the standard thickness is pi / (2 Pd) = pi / 16;
    // each limit loses half the backlash of the other: 0.008 / 2 from the
    // minimum, 0.004 / 2 from the maximum.
    const auto& set = navigator().Oset();
    for (const auto* member : {set.oPinion.get(), set.oGear.get()}) {
        EXPECT_NEAR(member->TTK_s(0), 0.196349540849362 - 0.004, 1e-9);
        EXPECT_NEAR(member->TTK_s(1), 0.196349540849362 - 0.002, 1e-9);
    }
}

// The hidden-backlash message names the member whose choice of "Percentage
// Split" shows the boxes, and following it shows them: the panel shows the
// backlash only while both members use that method, and choosing it again
// where it is already chosen changes nothing.
TEST_F(StepsWalk, TheHiddenBacklashMessageNamesTheMemberWhoseChoiceShowsTheBoxes)
{
    walkToToothThickness();
    const forms::TextBox& maxBacklash = main().get<forms::TextBox>(QStringLiteral("txtMaxBL"));
    constexpr int Split = 0, Modification = 4;
    const struct {
        int pinion, gear; // list positions of the methods
        const char* reader;
        const char* toChange;
    } cases[] = {
        {Split, Modification, "The pinion's \"Percentage Split\"", "the gear"},
        {Modification, Split, "The pinion's \"Addendum Modification\"", "the pinion"},
        {Modification, Modification, "The pinion's \"Addendum Modification\"", "both members"},
    };
    QApplication::setActiveWindow(main().window());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pinion) + "/" + std::to_string(c.gear));
        // Both on "Percentage Split" (choosing it for one sets the other), then each member's own method.
        pick("cmbTThkHowInput", Split, 0);
        ASSERT_TRUE(shows(maxBacklash));
        type("txtMaxBL", "0,008");
        for (int member : {0, 1}) {
            const int method = member == 0 ? c.pinion : c.gear;
            if (method == Split)
                continue;
            pick("cmbTThkHowInput", method, member);
            type("txtAddendumMod", "0", member);
        }
        ASSERT_FALSE(shows(maxBacklash));

        dialogs.answerMessageBox(dialogs::ButtonOK);
        next();
        EXPECT_THAT(messages(), ElementsAre("The maximum backlash: \"0,008\" is not a number. " + std::string(c.reader) +
                                            " reads this hidden box; choose \"Percentage Split\" for " + c.toChange +
                                            " to show it and put it right."));
        acknowledgeMessages();
        expectOn("Tooth Thickness", 3);

        // Choosing it again where it is chosen leaves the boxes hidden.
        for (int member : {0, 1})
            if ((member == 0 ? c.pinion : c.gear) == Split)
                pick("cmbTThkHowInput", Split, member);
        EXPECT_FALSE(shows(maxBacklash));
        // As the message says.
        for (int member : {0, 1})
            if ((member == 0 ? c.pinion : c.gear) != Split)
                pick("cmbTThkHowInput", Split, member);
        EXPECT_TRUE(shows(maxBacklash));
        type("txtMaxBL", "0.008");
    }
}

// The factors typed on the main window: a decimal comma is refused, not
// rated as its leading digit; a factor marked as typed by hand passes.
TEST_F(StepsWalk, AFactorWithADecimalCommaIsRefused)
{
    walkToToothProportions({false, false});
    fillToothProportions({false, false}, false, false, false);
    next();
    expectAgmaStep(false);
    const std::string before = navigator().Oset().oAGMA1->Ko();
    type("txtKo", "1,5");
    QApplication::setActiveWindow(main().window());
    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    EXPECT_THAT(messages(), ElementsAre("Ko, the overload factor: \"1,5\" is not a number."));
    acknowledgeMessages();
    EXPECT_EQ(QApplication::focusWidget(), main().get<forms::TextBox>(QStringLiteral("txtKo")).keyTarget());
    expectOn("Agma on Main", 8);
    EXPECT_EQ(navigator().Oset().oAGMA1->Ko(), before);

    type("txtKo", "1.5*");
    next();
    expectOn("Horsepower and CP", 7);
    EXPECT_EQ(navigator().Oset().oAGMA1->Ko(), "1.5*");
}

// A design file keeps the texts it holds: one with a decimal comma opens as
// it is, shows the text, and the step that reads it refuses it.
TEST_F(StepsWalk, ADesignWithADecimalCommaOpensAndIsRefusedWhenRead)
{
    std::string design = fileText(programFolder() / "Cindrel.def");
    const std::string record = "\"frmMain_txtPADeg\",\"20\"";
    ASSERT_NE(design.find(record), std::string::npos);
    design.replace(design.find(record), record.size(), "\"frmMain_txtPADeg\",\"14,5\"");
    const auto path = folder.file("comma.cnd");
    std::ofstream(path, std::ios::binary) << design;

    dialogs.answerFile(QString::fromStdString(path.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
    QCoreApplication::processEvents();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(main().get<forms::TextBox>(QStringLiteral("txtPADeg")).text(), QStringLiteral("14,5"));
    expectOn("Startup Screen", 0);

    next();
    expectOn("Main Inputs", 1);
    QApplication::setActiveWindow(main().window());
    dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    EXPECT_THAT(messages(), ElementsAre("The pressure angle: \"14,5\" is not a number."));
    acknowledgeMessages();
    expectOn("Main Inputs", 1);
}

} // namespace
