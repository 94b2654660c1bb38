/*
 * Checks how the main window's mode labels, captions holding a number that says how a value is
 * given, drive the controls around them, and how those controls write the labels back. setMode
 * sets a label as a design read would, while choosing a combo item or option writes it as a user
 * would. The tests then check list indexes, selected options, shown frames, unit captions and the
 * pair itself. Label text is read as by modeNumber, tested on its own first, and values no control
 * offers fall back to 0.
 */
#include "MainWindowProgram.h"

#include "forms/TextBox.h"

#include "design_program/model/ReferencePairs.h"
#include "shell/ModeLabels.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

using ::testing::ElementsAre;

using ModeLabels = MainWindowProgram;

// Reads members 0 to count - 1 of an indexed control array in index order, so ElementsAre can say
// which single frame of a mode's frames is showing.
std::vector<bool> frameVisibility(forms::Form& form, const char* frames, int count)
{
    std::vector<bool> shown;
    for (int index = 0; index < count; ++index)
        shown.push_back(form.get<forms::Control>(QString::fromLatin1(frames), index).visible());
    return shown;
}

// The four backlash boxes and labels plus length-unit captions 29 and 30. A mix of shown and
// hidden records a failure and returns false, so true means all six are shown.
bool backlashShown(forms::Form& form)
{
    bool all = true, none = true;
    for (const char* name : {"lblMaxBL", "txtMaxBL", "lblMinBL", "txtMinBL"}) {
        const bool visible = form.get<forms::Control>(QString::fromLatin1(name)).visible();
        all = all && visible;
        none = none && !visible;
    }
    for (int unit : {29, 30}) {
        const bool visible = form.get<forms::Control>(QStringLiteral("lblLengthUnits"), unit).visible();
        all = all && visible;
        none = none && !visible;
    }
    EXPECT_TRUE(all || none) << "the six backlash controls go together";
    return all;
}

TEST(ModeNumber, ReadsTheLeadingNumberRoundedHalfToEven)
{
    // Worked values: "1.5" and "2.5" both give 2 (ties go to the even number), "3abc" gives its
    // leading 3, a caption that starts with no number or is empty gives 0, and 1e300 or 1e999,
    // beyond any int, give ModeOutOfRange.
    const std::pair<const char*, int> cases[] = {{"2", 2},    {"-1", -1},  {"1.5", 2}, {"2.5", 2}, {"0.4", 0},
                                                 {"3abc", 3}, {"lblDPPlane", 0}, {"", 0},  {"1e300", cindrel::shell::ModeOutOfRange},
                                                 {"1e999", cindrel::shell::ModeOutOfRange}};
    for (const auto& [caption, number] : cases)
        EXPECT_EQ(cindrel::shell::modeNumber(QString::fromLatin1(caption)), number) << caption;
}

TEST_F(ModeLabels, LoadingSelectsTheDefaultsAndWritesEveryModeLabel)
{
    // Defaults as loaded: every mode 0 except the mesh option 1, which selects the outside pair,
    // power mode 1 (power with pinion speed), and pinion driving 1.
    const std::pair<const char*, int> singles[] = {
        {"lblToothOrient", 0}, {"lblHAHowMeasured", 0}, {"lblPAHowMeasured", 0}, {"lblPAPlane", 0},
        {"lblDPPlane", 0},     {"lblMeshOption", 1},    {"lblOCDHowInput", 0},   {"lblPowerHowInput", 1},
        {"lblSubShear", 0},    {"lblPinionDriving", 1}, {"lblModifiedProfiles", 0}};
    for (const auto& [name, value] : singles)
        EXPECT_EQ(caption(name), std::to_string(value)) << name;
    for (const char* name : {"lblTThkHowInput", "lblODHowInput", "lblWholeDepthHowInput", "lblFilletType"})
        for (int member : {0, 1})
            EXPECT_EQ(caption(name, member), "0") << name << member;
    // The default design's hobs are normalised, to fit any pitch.
    EXPECT_EQ(caption("lblHobNormalVsActual", 0), "0");
    EXPECT_EQ(caption("lblHobNormalVsActual", 1), "0");
    // Options 0 and 2 are the normalised choices of the pinion's and the gear's hob panels; 1 and
    // 3 are their actual-dimension choices.
    EXPECT_TRUE(selected("optNormedHob", 0));
    EXPECT_TRUE(selected("optNormedHob", 2));

    // Spur teeth: no helix angle, no helix hands; percentage split for both, backlash shown.
    EXPECT_FALSE(shown("fraMainHelixAngle"));
    forms::Form& manufacturing = window("frmMFGOutputs");
    // The helix hands live on the manufacturing window: disabled and empty for spur teeth, while
    // each member's thickness list offers all five methods.
    for (int member : {0, 1}) {
        EXPECT_FALSE(manufacturing.get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), member).enabled());
        EXPECT_EQ(manufacturing.get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), member).listIndex(), -1);
        EXPECT_EQ(combo("cmbTThkHowInput", member).listCount(), 5);
    }
    // Method 0, percentage split, shows only the first of the five thickness frames for each
    // member.
    EXPECT_THAT(frameVisibility(main(), "fraTThkPinion", 5), ElementsAre(true, false, false, false, false));
    EXPECT_THAT(frameVisibility(main(), "fraTThkGear", 5), ElementsAre(true, false, false, false, false));
    EXPECT_TRUE(backlashShown(main()));
    // Centre-distance mode 0 keeps its frame hidden; modes 1 and 2 show it.
    EXPECT_FALSE(shown("fraOCDHowInput"));
    EXPECT_EQ(caption("lblPowerTitle", 0), "Power (hp)");
    EXPECT_EQ(caption("lblPowerTitle", 1), "Pinion Speed (rpm)");
}

TEST_F(ModeLabels, SelectionControlsWriteTheirLabels)
{
    // User choices write the label: a combo writes its list index, optMesh 1 writes -1 for the
    // inside pair, and the gear's actual option (3) writes 1 to member 1 only.
    combo("cmbToothOrient").setListIndex(1);
    EXPECT_EQ(caption("lblToothOrient"), "1");
    combo("cmbWholeDepth", 1).setListIndex(5);
    EXPECT_EQ(caption("lblWholeDepthHowInput", 1), "5");
    on<forms::OptionButton>("optMesh", 1).setSelected(true);
    EXPECT_EQ(caption("lblMeshOption"), "-1");
    on<forms::OptionButton>("optNormedHob", 3).setSelected(true);
    EXPECT_EQ(caption("lblHobNormalVsActual", 1), "1");
    EXPECT_EQ(caption("lblHobNormalVsActual", 0), "0") << "the gear's options leave the pinion's hob alone";
    on<forms::OptionButton>("optPower", 0).setSelected(true);
    EXPECT_EQ(caption("lblPowerHowInput"), "0");
    on<forms::OptionButton>("optPinionDriving", 0).setSelected(true);
    EXPECT_EQ(caption("lblPinionDriving"), "0");
}

TEST_F(ModeLabels, ToothOrientationShowsTheHelixFrameAndTheHelixHands)
{
    forms::Form& manufacturing = window("frmMFGOutputs");
    auto& pinionHand = manufacturing.get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), 0);
    // Mode 1 selects the helical item, shows the helix-angle frame and enables the pinion's hand,
    // which is then set to item 1.
    setMode("lblToothOrient", "1");
    EXPECT_EQ(combo("cmbToothOrient").listIndex(), 1);
    EXPECT_TRUE(shown("fraMainHelixAngle"));
    EXPECT_TRUE(pinionHand.enabled());
    pinionHand.setListIndex(1);

    setMode("lblToothOrient", "2"); // herringbone: no item of its own
    // With no list item for 2 the combo is cleared while the label keeps 2; the helix frame stays,
    // but the hand is disabled and emptied.
    EXPECT_EQ(combo("cmbToothOrient").listIndex(), -1);
    EXPECT_EQ(caption("lblToothOrient"), "2");
    EXPECT_TRUE(shown("fraMainHelixAngle"));
    EXPECT_FALSE(pinionHand.enabled());
    EXPECT_EQ(pinionHand.listIndex(), -1);

    // A ring gear chosen meanwhile puts no hand on the cleared lists; back on
    // helical teeth, the ring gear shows the left-hand pinion's own hand.
    auto& gearHand = manufacturing.get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), 1);
    on<forms::OptionButton>("optMesh", 1).setSelected(true);
    EXPECT_EQ(pinionHand.listIndex(), -1);
    EXPECT_EQ(gearHand.listIndex(), -1);
    setMode("lblToothOrient", "1");
    EXPECT_EQ(pinionHand.text(), "Left");
    EXPECT_EQ(gearHand.text(), "Left");

    setMode("lblToothOrient", "0");
    EXPECT_FALSE(shown("fraMainHelixAngle"));
    EXPECT_EQ(combo("cmbToothOrient").listIndex(), 0);
}

TEST_F(ModeLabels, AngleUnitsShowTheirFrame)
{
    // Mode n selects list item n and shows frame n of the three angle frames, here the packed
    // degrees-minutes-seconds frame for the helix angle.
    setMode("lblHAHowMeasured", "2");
    EXPECT_EQ(combo("cmbHAHowMeasured").listIndex(), 2);
    EXPECT_THAT(frameVisibility(main(), "fraHelixAngle", 3), ElementsAre(false, false, true));
    setMode("lblPAHowMeasured", "1");
    EXPECT_EQ(combo("cmbPAHowMeasured").listIndex(), 1);
    EXPECT_THAT(frameVisibility(main(), "fraPA", 3), ElementsAre(false, true, false));
    setMode("lblPAPlane", "1");
    setMode("lblDPPlane", "1");
    // The fillet type is set for the gear (member 1) only; the pinion's combo stays on 0.
    setMode("lblFilletType", "1", 1);
    EXPECT_EQ(combo("cmbPAPlane").listIndex(), 1);
    EXPECT_EQ(combo("cmbDPPlane").listIndex(), 1);
    EXPECT_EQ(combo("cmbFilletType", 1).listIndex(), 1);
    EXPECT_EQ(combo("cmbFilletType", 0).listIndex(), 0);
}

TEST_F(ModeLabels, ValuesOnlyAnEditedFileBringsFallBackToZero)
{
    // Index -1 names a label with no member. The pairs cover single labels, one member of the
    // two-member thickness and tip labels, and the centre-distance mode.
    const std::pair<const char*, int> labels[] = {{"lblPAHowMeasured", -1}, {"lblToothOrient", -1}, {"lblTThkHowInput", 1},
                                                  {"lblODHowInput", 0},     {"lblPowerHowInput", -1}, {"lblPinionDriving", -1},
                                                  {"lblOCDHowInput", -1}};
    // The thickness method is told: no box offers a method 7.
    dialogs.answerMessageBox(dialogs::ButtonOK);
    // Each label gets 7, which no control offers, and must read 0 after; the selected controls
    // follow the fallback.
    for (const auto& [name, index] : labels) {
        setMode(name, "7", index);
        EXPECT_EQ(caption(name, index), "0") << name;
    }
    EXPECT_EQ(combo("cmbPAHowMeasured").listIndex(), 0);
    EXPECT_TRUE(selected("optPower", 0));
    EXPECT_TRUE(selected("optPinionDriving", 0));
    // A word instead of a number also reads as 0 and selects option 0.
    setMode("lblSubShear", "Kelley");
    EXPECT_EQ(caption("lblSubShear"), "0");
    EXPECT_TRUE(selected("optSubShear", 0));
}

TEST_F(ModeLabels, CentreDistanceModeTakesItsMagnitude)
{
    // The option follows the magnitude: -1 selects option 1 as 1 would, shows the frame and titles
    // it Actual OCD; 2 titles it Deviation; 0 hides the frame.
    setMode("lblOCDHowInput", "-1");
    EXPECT_TRUE(selected("optOCDHowInput", 1));
    EXPECT_TRUE(shown("fraOCDHowInput"));
    EXPECT_EQ(caption("lblOCDTitle"), "Actual OCD");
    setMode("lblOCDHowInput", "2");
    EXPECT_TRUE(selected("optOCDHowInput", 2));
    EXPECT_EQ(caption("lblOCDTitle"), "Deviation");
    setMode("lblOCDHowInput", "0");
    EXPECT_TRUE(selected("optOCDHowInput", 0));
    EXPECT_FALSE(shown("fraOCDHowInput"));
}

// A design read over the program's offer keeps its own distance: its way
// selects the option with the label already set (no offer), and its box is
// no longer an offer that follows the pair.
TEST_F(ModeLabels, ADesignsCentreDistanceIsNotReplacedByAnOffer)
{
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
    auto& box = on<forms::TextBox>("txtOCD");
    // 20/40 at Pd 10: (20 + 40) / 20 = 3 in outside.
    on<forms::OptionButton>("optOCDHowInput", 1).setSelected(true);
    // The offer fills the box with the pair's standard outside distance, 3.000 in.
    ASSERT_EQ(box.text(), QStringLiteral("3.000"));

    // Two designs read, each box first, then its way and its mesh.
    box.setValue(QStringLiteral("3.1"));
    setMode("lblOCDHowInput", "1");
    setMode("lblMeshOption", "-1");
    EXPECT_EQ(box.text(), QStringLiteral("3.1"));
    box.setValue(QStringLiteral("0.05"));
    setMode("lblOCDHowInput", "2");
    setMode("lblMeshOption", "1");
    EXPECT_EQ(box.text(), QStringLiteral("0.05"));
    EXPECT_TRUE(selected("optOCDHowInput", 2));
}

TEST_F(ModeLabels, MeshOptionTellsThePairAndShowsItsStandardCentreDistance)
{
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
    // 20 and 40 teeth at 10 diametral pitch: (40 - 20) / 20 inside, (40 + 20) / 20 outside.
    setMode("lblMeshOption", "-1");
    EXPECT_TRUE(selected("optMesh", 1));
    EXPECT_EQ(startup->Oset()->IntExt(), -1);
    EXPECT_EQ(caption("lblStandardOCD"), "1.000 (in) ");
    setMode("lblMeshOption", "1");
    EXPECT_TRUE(selected("optMesh", 0));
    EXPECT_EQ(startup->Oset()->IntExt(), 1);
    EXPECT_EQ(caption("lblStandardOCD"), "3.000 (in) ");

    // Metric: the inside distance of 1.000 in times 25.4 reads 25.400 mm.
    on<forms::CheckBox>("chkMetricUnits").setCheckValue(1);
    setMode("lblMeshOption", "-1");
    EXPECT_EQ(caption("lblStandardOCD"), "25.400 (mm) ");
}

TEST_F(ModeLabels, AMeshOptionThePairCannotTakeIsTracedNotDropped)
{
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
    // 5 is neither outside nor inside: the pair's message about it gets no
    // scripted answer, so telling the pair fails, and the log must say so.
    dialogs.setRaiseOnFailure(true);
    setMode("lblMeshOption", "5");
    const std::vector<std::string> lines = runLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return std::regex_search(line, std::regex("Error in module; frmMain, routine; MeshChanged, Error#; 5, "
                                                  "Description; No scripted answer for"));
    })) << "the failure reaches the run log";
}

TEST_F(ModeLabels, PercentageSplitIsChosenForBothMembersTogether)
{
    // The gear alone moves to method 1: its label and second frame follow, the pinion keeps 0, and
    // the backlash hides because the methods now differ.
    combo("cmbTThkHowInput", 1).setListIndex(1);
    EXPECT_EQ(caption("lblTThkHowInput", 1), "1");
    EXPECT_EQ(caption("lblTThkHowInput", 0), "0") << "the other member stays on percentage split";
    EXPECT_THAT(frameVisibility(main(), "fraTThkGear", 5), ElementsAre(false, true, false, false, false));
    EXPECT_FALSE(backlashShown(main()));

    combo("cmbTThkHowInput", 0).setListIndex(2);
    EXPECT_THAT(frameVisibility(main(), "fraTThkPinion", 5), ElementsAre(false, false, true, false, false));
    EXPECT_FALSE(backlashShown(main()));

    // The pinion back on percentage split takes the gear with it: both labels 0, the gear's first
    // frame, and the backlash controls shown again.
    combo("cmbTThkHowInput", 0).setListIndex(0);
    EXPECT_EQ(caption("lblTThkHowInput", 1), "0");
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listIndex(), 0);
    EXPECT_THAT(frameVisibility(main(), "fraTThkGear", 5), ElementsAre(true, false, false, false, false));
    EXPECT_TRUE(backlashShown(main()));
}

// Switching to an internal pair puts a gear on a method its list lacks on
// percentage split, told once naming its box; the pinion keeps its method,
// and the backlash stays hidden, as for any pair of mixed methods.
TEST_F(ModeLabels, AnInternalPairOffersItsGearOnlyThreeMethods)
{
    // Pinion on method 1, gear on method 4, set as a design read would set them.
    setMode("lblTThkHowInput", "1", 0);
    setMode("lblTThkHowInput", "4", 1);
    EXPECT_FALSE(backlashShown(main()));
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    // Collects only the thickness-method messages, so other boxes answered OK do not count.
    const auto toldOfMethods = [this] {
        std::vector<std::string> texts;
        for (const auto& request : dialogs.requestsOf<dialogs::MessageBoxRequest>())
            if (request.title == QStringLiteral("Tooth thickness method"))
                texts.push_back(request.text.toStdString());
        return texts;
    };
    // Going inside: the gear's list shrinks to three items and method 4, which it lacks, falls
    // back to 0 with exactly one message; the pinion stays on 1 with its five items.
    on<forms::OptionButton>("optMesh", 1).setSelected(true);
    EXPECT_EQ(caption("lblTThkHowInput", 1), "0");
    EXPECT_EQ(caption("lblTThkHowInput", 0), "1");
    EXPECT_EQ(combo("cmbTThkHowInput", 0).listIndex(), 1);
    EXPECT_THAT(frameVisibility(main(), "fraTThkGear", 5), ElementsAre(true, false, false, false, false));
    EXPECT_FALSE(backlashShown(main()));
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listCount(), 3);
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listIndex(), 0);
    EXPECT_EQ(combo("cmbTThkHowInput", 0).listCount(), 5);
    const auto told = toldOfMethods();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "\"Addendum Modification\" is not offered for the gear of an internal pair: the gear's method (its box "
              "in the GEAR column of the Tooth Thickness step) is now \"Percentage Split\"; enter its percentage "
              "there. The pinion keeps \"Actual Thickness\".");

    // The user's choice of percentage split for the pinion is the gear's too:
    // the backlash boxes come back.
    combo("cmbTThkHowInput", 1).setListIndex(2);
    combo("cmbTThkHowInput", 0).setListIndex(0);
    EXPECT_EQ(caption("lblTThkHowInput", 1), "0");
    EXPECT_TRUE(backlashShown(main()));

    // A value no method has, set outside a design read, falls back and is told.
    setMode("lblTThkHowInput", "3", 1);
    EXPECT_EQ(caption("lblTThkHowInput", 1), "0");
    EXPECT_EQ(toldOfMethods().size(), 2u);

    // Outside again, the gear's list is back to five methods.
    on<forms::OptionButton>("optMesh", 0).setSelected(true);
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listCount(), 5);
}

TEST_F(ModeLabels, TheTipOfAnInternalGearSwapsItsLimitCaptions)
{
    struct Case {
        const char* mesh;
        int member;
        const char* mode;
        const char* sizeCaption;
        const char* toleranceCaption;
        const char* frameCaption;
        bool unitShown;
    };
    // Only the inside pair's gear (member 1) with tip diameter (3) or tip radius (2) swaps to
    // (min)/(max); its actual addendum, the pinion, and an outside gear keep (max)/(min). The unit
    // caption hides only for the addendum factor, mode 0.
    const Case cases[] = {
        {"-1", 1, "3", "(min)", "(max)", "Tip Diameter", true},   {"-1", 1, "2", "(min)", "(max)", "Tip Radius", true},
        {"-1", 1, "1", "(max)", "(min)", "Actual Addendum", true}, {"-1", 0, "3", "(max)", "(min)", "Tip Diameter", true},
        {"1", 1, "3", "(max)", "(min)", "Tip Diameter", true},    {"1", 1, "0", "(max)", "(min)", "Addendum Factor", false},
    };
    for (const Case& c : cases) {
        setMode("lblMeshOption", c.mesh);
        // Each case resets its member to 0 first, so it starts from the same mode whatever the
        // case before left.
        setMode("lblODHowInput", "0", c.member);
        setMode("lblODHowInput", c.mode, c.member);
        EXPECT_EQ(combo("cmbODHowInput", c.member).listIndex(), std::atoi(c.mode));
        // The captions are indexed member + 1 and the unit caption 25 + member: the pinion's at 1
        // and 25, the gear's at 2 and 26.
        EXPECT_EQ(caption("lblMaxMin", c.member + 1), c.sizeCaption) << c.mesh << " " << c.member << " " << c.mode;
        EXPECT_EQ(caption("lblMinMax", c.member + 1), c.toleranceCaption) << c.mesh << " " << c.member << " " << c.mode;
        EXPECT_EQ(on<forms::Frame>("fraAddendum", c.member).caption(), c.frameCaption);
        EXPECT_EQ(shown("lblLengthUnits", 25 + c.member), c.unitShown);
    }
}

TEST_F(ModeLabels, WholeDepthShowsItsUnitOnlyForLengths)
{
    for (int mode = 0; mode < 6; ++mode) {
        setMode("lblWholeDepthHowInput", std::to_string(mode).c_str(), 0);
        EXPECT_EQ(combo("cmbWholeDepth", 0).listIndex(), mode);
        // Length-unit caption 27 shows for the pinion's modes 2 to 5 and hides for 0 and 1.
        EXPECT_EQ(shown("lblLengthUnits", 27), mode >= 2) << mode;
    }
    EXPECT_FALSE(shown("lblLengthUnits", 28)) << "the gear's unit follows only the gear's mode";
}

TEST_F(ModeLabels, HobDimensionModeSelectsItsOption)
{
    // 5 is no hob mode: it selects the normalised option and rewrites the label as 0. On the gear,
    // -1 also selects normalised (option 2), while 1 selects actual (option 3).
    setMode("lblHobNormalVsActual", "5", 0);
    EXPECT_TRUE(selected("optNormedHob", 0));
    EXPECT_EQ(caption("lblHobNormalVsActual", 0), "0");
    setMode("lblHobNormalVsActual", "-1", 1);
    EXPECT_TRUE(selected("optNormedHob", 2));
    setMode("lblHobNormalVsActual", "1", 1);
    EXPECT_TRUE(selected("optNormedHob", 3));
    EXPECT_TRUE(selected("optNormedHob", 0)) << "each hob panel has its own pair of options";
}

TEST_F(ModeLabels, HobUnitsShowOnlyForActualDimensions)
{
    // The length units beside the addendum, edge radius, thickness and protuberance boxes.
    const std::vector<int> units[] = {{13, 15, 19, 23}, {14, 16, 20, 24}};
    // Visibility of one panel's four unit captions, in the order of units[hob].
    const auto unitsShown = [&](int hob) {
        std::vector<bool> states;
        for (int unit : units[hob])
            states.push_back(shown("lblLengthUnits", unit));
        return states;
    };
    // As loaded, both panels normalised.
    EXPECT_THAT(unitsShown(0), ::testing::Each(false));
    EXPECT_THAT(unitsShown(1), ::testing::Each(false));
    // Each panel in turn: mode 1 shows its units, its normalised option hides them, 7 falls back
    // to hidden, and its actual option shows them again, leaving that panel in actual dimensions.
    for (int hob : {0, 1}) {
        SCOPED_TRACE(hob);
        setMode("lblHobNormalVsActual", "1", hob);
        EXPECT_THAT(unitsShown(hob), ::testing::Each(true));
        on<forms::OptionButton>("optNormedHob", 2 * hob).setSelected(true);
        EXPECT_THAT(unitsShown(hob), ::testing::Each(false));
        // The gear starts normalised; the pinion was left in actual dimensions.
        EXPECT_THAT(unitsShown(1 - hob), ::testing::Each(hob == 1)) << "the other panel keeps its own";
        setMode("lblHobNormalVsActual", "7", hob);
        EXPECT_THAT(unitsShown(hob), ::testing::Each(false)) << "an unknown mode falls back to normalised";
        on<forms::OptionButton>("optNormedHob", 2 * hob + 1).setSelected(true);
        EXPECT_THAT(unitsShown(hob), ::testing::Each(true));
    }
    EXPECT_FALSE(shown("lblLengthUnits", 17)) << "the hidden rack shift keeps its unit hidden";
}

TEST_F(ModeLabels, LoadCaptionsFollowTheModeAndTheMetricBox)
{
    // Mode n selects optPower n; 0 pairs power with torque, 1 power with pinion speed, 2 speed
    // with torque.
    const std::tuple<const char*, const char*, const char*> english[] = {
        {"0", "Power (hp)", "Pinion Torque (in-lb)"},
        {"1", "Power (hp)", "Pinion Speed (rpm)"},
        {"2", "Pinion Speed (rpm)", "Pinion Torque (in-lb)"}};
    for (const auto& [mode, first, second] : english) {
        setMode("lblPowerHowInput", mode);
        EXPECT_TRUE(selected("optPower", std::atoi(mode)));
        EXPECT_EQ(caption("lblPowerTitle", 0), first);
        EXPECT_EQ(caption("lblPowerTitle", 1), second);
    }
    setMode("lblPowerHowInput", "0");
    // Ticking metric leaves the mode but rewrites the captions in metric units and sets the length
    // factor to 25.4; unticking restores the English captions and a factor of 1.
    on<forms::CheckBox>("chkMetricUnits").setCheckValue(1);
    EXPECT_EQ(caption("lblPowerHowInput"), "0") << "the mode stays";
    EXPECT_EQ(caption("lblPowerTitle", 0), "Power (kW)");
    EXPECT_EQ(caption("lblPowerTitle", 1), "Pinion Torque (N-m)");
    EXPECT_EQ(caption("lblGearPitch"), "module ");
    EXPECT_EQ(caption("lblLengthUnits", 0), "(mm) ");
    EXPECT_EQ(caption("lblPressureUnits", 1), "(MPa) ");
    EXPECT_DOUBLE_EQ(startup->units().LengthFactor, 25.4);

    on<forms::CheckBox>("chkMetricUnits").setCheckValue(0);
    EXPECT_EQ(caption("lblPowerTitle", 0), "Power (hp)");
    EXPECT_EQ(caption("lblGearPitch"), "diametral pitch ");
    EXPECT_EQ(startup->units().LengthFactor, 1.0);
}

TEST_F(ModeLabels, ScoringOptionsFollowTheirLabels)
{
    // Word captions as a design file may hold them: True selects option 1 and False option 0; -3
    // selects option 1 like True.
    setMode("lblSubShear", "True");
    EXPECT_TRUE(selected("optSubShear", 1));
    setMode("lblSubShear", "False");
    EXPECT_TRUE(selected("optSubShear", 0));
    setMode("lblSubShear", "-3");
    EXPECT_TRUE(selected("optSubShear", 1));
    setMode("lblPinionDriving", "0");
    EXPECT_TRUE(selected("optPinionDriving", 0));
    setMode("lblModifiedProfiles", "-1");
    EXPECT_TRUE(selected("optModifiedProfiles", 1));
}

TEST_F(ModeLabels, ADesignFileRebuildsThePanelsFromItsLabels)
{
    const auto design = folder.file("rebuilt.cnd");
    // Each line is "frmMain_<control>[#member]",value ending in CRLF; the metric box's value is
    // unquoted. Packed angles give degrees, minutes and seconds two digits each, so 201530 is 20,
    // 15 and 30.
    std::ofstream(design, std::ios::binary) << "\"frmMain_lblToothOrient\",\"1\"\r\n"
                                               "\"frmMain_lblHAHowMeasured\",\"2\"\r\n"
                                               "\"frmMain_lblHelixAngleDMS\",\"201530\"\r\n"
                                               "\"frmMain_lblPAHowMeasured\",\"2\"\r\n"
                                               "\"frmMain_lblPADMS\",\"143000\"\r\n"
                                               "\"frmMain_chkMetricUnits\",1\r\n"
                                               "\"frmMain_lblMeshOption\",\"-1\"\r\n"
                                               "\"frmMain_lblOCDHowInput\",\"2\"\r\n"
                                               "\"frmMain_lblTThkHowInput#0\",\"1\"\r\n"
                                               "\"frmMain_lblTThkHowInput#1\",\"2\"\r\n"
                                               "\"frmMain_lblODHowInput#1\",\"3\"\r\n"
                                               "\"frmMain_lblHobNormalVsActual#0\",\"0\"\r\n"
                                               "\"frmMain_lblPowerHowInput\",\"2\"\r\n"
                                               "\"frmMain_lblSubShear\",\"1\"\r\n";
    std::string name = design.string();
    dialogs.answerMessageBox(dialogs::ButtonOK); // the labels alone: the file lacks the rest
    ASSERT_TRUE(startup->gobjColData()->ReadFile(name));

    EXPECT_EQ(combo("cmbToothOrient").listIndex(), 1);
    EXPECT_TRUE(shown("fraMainHelixAngle"));
    EXPECT_THAT(frameVisibility(main(), "fraHelixAngle", 3), ElementsAre(false, false, true));
    // The packed label splits into the three DMS boxes, 20, 15 and 30.
    EXPECT_EQ(box("txtHelixAngleDMS", 0).text() + box("txtHelixAngleDMS", 1).text() + box("txtHelixAngleDMS", 2).text(), "201530");
    EXPECT_THAT(frameVisibility(main(), "fraPA", 3), ElementsAre(false, false, true));
    EXPECT_EQ(box("txtPADMS", 0).text() + box("txtPADMS", 1).text() + box("txtPADMS", 2).text(), "143000");

    EXPECT_DOUBLE_EQ(startup->units().LengthFactor, 25.4);
    EXPECT_EQ(caption("lblLengthUnits", 13), "(mm) ");
    EXPECT_EQ(caption("lblTempUnits", 0), "(\u00B0C) ");
    EXPECT_EQ(caption("lblGearPitch"), "module ");

    // Read as inside, the gear's thickness list has three items and keeps method 2, the pinion
    // shows frame 1, and the mixed methods hide the backlash; the gear's tip diameter (3) gives
    // (min) at caption index 2.
    EXPECT_TRUE(selected("optMesh", 1));
    EXPECT_EQ(startup->Oset()->IntExt(), -1);
    EXPECT_TRUE(selected("optOCDHowInput", 2));
    EXPECT_EQ(caption("lblOCDTitle"), "Deviation");
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listCount(), 3);
    EXPECT_EQ(combo("cmbTThkHowInput", 1).listIndex(), 2);
    EXPECT_THAT(frameVisibility(main(), "fraTThkPinion", 5), ElementsAre(false, true, false, false, false));
    EXPECT_THAT(frameVisibility(main(), "fraTThkGear", 5), ElementsAre(false, false, true, false, false));
    EXPECT_FALSE(backlashShown(main()));
    EXPECT_EQ(caption("lblMaxMin", 2), "(min)");
    EXPECT_TRUE(selected("optNormedHob", 0));
    // Power mode 2 in metric: pinion speed with torque in N-m.
    EXPECT_EQ(caption("lblPowerTitle", 0), "Pinion Speed (rpm)");
    EXPECT_EQ(caption("lblPowerTitle", 1), "Pinion Torque (N-m)");
    EXPECT_TRUE(selected("optSubShear", 1));
}

} // namespace

// Switching how an angle is given shows the angle just typed in the boxes of
// the way chosen (in whole seconds, as the packed label is read); a mode
// label set as a design file sets it converts nothing.
TEST_F(ModeLabels, SwitchingHowAnAngleIsGivenKeepsTheAngleTyped)
{
    // Helical teeth, the angle typed in the DMS boxes as 20, 15 and 30, then switched to decimal
    // degrees.
    combo("cmbToothOrient").setListIndex(1);
    combo("cmbHAHowMeasured").setListIndex(2);
    box("txtHelixAngleDMS", 0).setText(QStringLiteral("20"));
    box("txtHelixAngleDMS", 1).setText(QStringLiteral("15"));
    box("txtHelixAngleDMS", 2).setText(QStringLiteral("30"));
    combo("cmbHAHowMeasured").setListIndex(0);
    // 20 + 15/60 + 30/3600
    EXPECT_NEAR(box("txtHelixAngleDEG").text().toDouble(), 20.258333333333333, 1e-12);

    box("txtHelixAngleDEG").setText(QStringLiteral("22.5"));
    combo("cmbHAHowMeasured").setListIndex(1);
    EXPECT_NEAR(box("txtHelixAngleRAD").text().toDouble(), 0.39269908169872414, 1e-14) << "pi / 8";
    // Back to DMS: 22.5 degrees packs as 22, 30, 00, and the label holds the packed 223000 too.
    combo("cmbHAHowMeasured").setListIndex(2);
    EXPECT_EQ(box("txtHelixAngleDMS", 0).text() + box("txtHelixAngleDMS", 1).text() + box("txtHelixAngleDMS", 2).text(),
              "223000");
    EXPECT_EQ(caption("lblHelixAngleDMS"), "223000");

    // 14.2 degrees is 14 degrees 12 minutes; the pressure angle packs two digits a part.
    combo("cmbPAHowMeasured").setListIndex(0);
    box("txtPADeg").setText(QStringLiteral("14.2"));
    combo("cmbPAHowMeasured").setListIndex(2);
    EXPECT_EQ(caption("lblPADMS"), "141200");
    EXPECT_EQ(box("txtPADMS", 0).text() + box("txtPADMS", 1).text() + box("txtPADMS", 2).text(), "141200");

    // 14.2 degrees, through 14 degrees 12 minutes, comes back to 14.2 within 1e-12.
    combo("cmbPAHowMeasured").setListIndex(0);
    EXPECT_NEAR(box("txtPADeg").text().toDouble(), 14.2, 1e-12);

    // Boxes holding no angle leave the other way's boxes as they were.
    box("txtPARad").setText(QStringLiteral("0.25"));
    // "14,5" is no number, so switching to radians leaves the radian box at 0.25.
    box("txtPADeg").setText(QStringLiteral("14,5"));
    combo("cmbPAHowMeasured").setListIndex(1);
    EXPECT_EQ(box("txtPARad").text(), "0.25");

    // As a design file sets it: the boxes keep what the file holds.
    box("txtHelixAngleDEG").setText(QStringLiteral("30"));
    // Setting the label converts nothing: the degree box keeps 30 and the packed label keeps
    // 223000.
    setMode("lblHAHowMeasured", "0");
    EXPECT_EQ(box("txtHelixAngleDEG").text(), "30");
    EXPECT_EQ(caption("lblHelixAngleDMS"), "223000");
}
