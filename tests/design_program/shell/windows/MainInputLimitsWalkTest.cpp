#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "model/MMath.h"
#include "model/T_Set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using cindrel::model::MMath::Rad2Deg;

// The default design (20/40 teeth, Pd 8, 20 degrees, face 1 in) on the Main
// Inputs panel, typed in as a user types, then walked by Next and Finish.
class MainInputLimitsWalk : public WalkedProgram {
protected:
    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        next();
        ASSERT_EQ(current(), "Main Inputs");
    }

    forms::TextBox& box(const char* name, int index = -1)
    {
        return index < 0 ? main().get<forms::TextBox>(QString::fromLatin1(name))
                         : main().get<forms::TextBox>(QString::fromLatin1(name), index);
    }
    void type(const char* name, const std::string& text, int index = -1)
    {
        forms::TextBox& typed = box(name, index);
        ASSERT_TRUE(shows(typed)) << name << "(" << index << ") is hidden";
        typed.setText(QString::fromStdString(text));
    }
    void pick(const char* combo, int item)
    {
        main().get<forms::ComboBox>(QString::fromLatin1(combo)).setListIndex(item);
    }
    // Helical teeth, the helix angle typed in the way chosen (0 degrees,
    // 1 radians, 2 degrees, minutes and seconds).
    void helical(int way)
    {
        pick("cmbToothOrient", 1);
        pick("cmbHAHowMeasured", way);
    }
    // The three boxes of an angle in degrees, minutes and seconds, each
    // typed and left, as the panel packs them when the focus leaves one.
    void typeAndLeave(const char* boxes, const char* degrees, const char* minutes, const char* seconds)
    {
        const char* parts[] = {degrees, minutes, seconds};
        for (int part = 0; part < 3; ++part) {
            type(boxes, parts[part], part);
            box(boxes, part).onLostFocus();
        }
    }

    // Next refused on Main Inputs with this one message, the user put in the box.
    void expectRefused(const std::string& message, const char* name, int index = -1)
    {
        const std::size_t before = messages().size();
        next();
        EXPECT_EQ(current(), "Main Inputs");
        const std::vector<std::string> all = messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  std::vector<std::string>{message});
        EXPECT_TRUE(box(name, index).hasFocus()) << name << "(" << index << ")";
    }
    void expectAccepted()
    {
        const std::size_t before = messages().size();
        next();
        ASSERT_EQ(current(), "Center Distance") << messagesShown();
        EXPECT_EQ(messages().size(), before) << messagesShown();
        press(main(), "cmdPrevious");
        ASSERT_EQ(current(), "Main Inputs");
    }
    double helixDegrees() { return Rad2Deg(navigator().Oset().Psi()); }
    double pressureAngleDegrees() { return Rad2Deg(navigator().Oset().Phi()); }
};

// Each box of degrees, minutes and seconds holds the part typed in it, and
// the one that is negative is named: the panel packs the three as the
// digits of one number, where 20 degrees -5 minutes would be read as 20.58
// degrees and the same angle of pressure as 0.0056. A box holds two
// characters: -30 seconds typed stands there as -3.
TEST_F(MainInputLimitsWalk, ANegativePartOfAnAngleIsRefusedNamingItsBox)
{
    const std::string helixTakes = "Type an angle from 0 to 85 degrees.";
    const struct {
        bool helix;
        const char* degrees;
        const char* minutes;
        const char* seconds;
        int refused;
        std::string message;
    } rows[] = {
        {true, "20", "-5", "0", 1,
         "The minutes of the helix angle: \"-5\" is negative. Type a whole number of minutes, 0 or more."},
        {true, "20", "0", "-30", 2,
         "The seconds of the helix angle: \"-3\" is negative. Type a whole number of seconds, 0 or more."},
        {true, "-2", "0", "0", 0,
         "The degrees of the helix angle: \"-2\" is negative. Type a whole number of degrees, 0 or more."},
        {false, "20", "-5", "0", 1,
         "The minutes of the pressure angle: \"-5\" is negative. Type a whole number of minutes, 0 or more."},
        {false, "20", "0", "-30", 2,
         "The seconds of the pressure angle: \"-3\" is negative. Type a whole number of seconds, 0 or more."},
    };
    // Typed, and typed with each box left in turn: a part that cannot be
    // packed leaves the packed angle as it was, never another angle.
    for (const bool leaveEachBox : {false, true})
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message + (leaveEachBox ? " (each box left)" : ""));
        const char* boxes = row.helix ? "txtHelixAngleDMS" : "txtPADMS";
        if (row.helix)
            helical(2);
        else
            pick("cmbPAHowMeasured", 2);
        if (leaveEachBox) {
            typeAndLeave(boxes, row.degrees, row.minutes, row.seconds);
        } else {
            type(boxes, row.degrees, 0);
            type(boxes, row.minutes, 1);
            type(boxes, row.seconds, 2);
        }
        expectRefused(row.message, boxes, row.refused);
        typeAndLeave(boxes, "20", "0", "0");
        pick("cmbToothOrient", 0);
        pick("cmbPAHowMeasured", 0);
    }

    // The hand is chosen apart: a helix of -2 degrees has no meaning.
    helical(0);
    type("txtHelixAngleDEG", "-2");
    expectRefused("The helix angle: \"-2\" is negative. " + helixTakes, "txtHelixAngleDEG");
}

// Whole parts of 0 or more keep their meaning, minutes of 60 or more
// counting on: 20 30 0 is 20.5 degrees, 20 75 0 is 21.25, and 14 29 59 is
// 14 + 29 / 60 + 59 / 3600 = 14.499722 degrees.
TEST_F(MainInputLimitsWalk, WholePartsOfAnAngleAreRatedAsTheAngleTheyMake)
{
    pick("cmbPAHowMeasured", 2);
    typeAndLeave("txtPADMS", "14", "29", "59");
    next();
    ASSERT_EQ(current(), "Center Distance") << messagesShown();
    EXPECT_NEAR(pressureAngleDegrees(), 14.4997222222, 1e-9);

    press(main(), "cmdPrevious");
    pick("cmbPAHowMeasured", 0);
    type("txtPADeg", "20");
    helical(2);
    typeAndLeave("txtHelixAngleDMS", "20", "30", "00");
    next();
    ASSERT_EQ(current(), "Center Distance") << messagesShown();
    EXPECT_NEAR(helixDegrees(), 20.5, 1e-9);

    press(main(), "cmdPrevious");
    typeAndLeave("txtHelixAngleDMS", "20", "75", "00");
    next();
    ASSERT_EQ(current(), "Center Distance") << messagesShown();
    EXPECT_NEAR(helixDegrees(), 21.25, 1e-9);
}

// Numbers no later step can rate are refused where they are typed, naming
// the box and what it takes: no error number at Main Inputs or later.
TEST_F(MainInputLimitsWalk, ANumberPastWhatItsBoxTakesIsRefusedNamingTheBox)
{
    type("txtNumTeeth", "1e308", 0);
    expectRefused("The number of teeth of the pinion: \"1e308\" is more than 10000. Type a whole number from 5 to "
                  "10000.",
                  "txtNumTeeth", 0);
    type("txtNumTeeth", "3", 0);
    expectRefused("The number of teeth of the pinion: \"3\" is less than 5. Type a whole number from 5 to 10000.",
                  "txtNumTeeth", 0);
    type("txtNumTeeth", "20", 0);

    type("txtFaceWidth", "1e308", 1);
    expectRefused("The face width of the gear: \"1e308\" is more than 1000 in. Type a width from 0.001 to 1000 in.",
                  "txtFaceWidth", 1);
    type("txtFaceWidth", "1", 1);

    type("txtDP", "1e308");
    expectRefused("The diametral pitch: \"1e308\" is more than 1000. Type a diametral pitch from 0.1 to 1000.",
                  "txtDP");
    type("txtDP", "8");

    const std::string pressureTakes = " Type an angle from 10 to 45 degrees.";
    type("txtPADeg", "0.0001");
    expectRefused("The pressure angle: \"0.0001\" is less than 10 degrees." + pressureTakes, "txtPADeg");
    type("txtPADeg", "89.9");
    expectRefused("The pressure angle: \"89.9\" is more than 45 degrees." + pressureTakes, "txtPADeg");
    type("txtPADeg", "20");

    helical(0);
    type("txtHelixAngleDEG", "90");
    expectRefused("The helix angle: \"90\" is more than 85 degrees. Type an angle from 0 to 85 degrees.",
                  "txtHelixAngleDEG");

    // The limits themselves are taken.
    type("txtHelixAngleDEG", "85");
    type("txtPADeg", "45");
    expectAccepted();
    EXPECT_NEAR(helixDegrees(), 85, 1e-9);
}

// A pair at the ends of the ranges, each with inputs that suit it, rated
// through every step by Finish.
struct Extreme {
    const char* name;
    bool metric = false;
    const char* pinionTeeth = "20";
    const char* gearTeeth = "40";
    const char* face = "1";
    const char* pitch = "8";
    const char* pressureAngle = "20";
    // Typed in degrees; none for spur teeth.
    const char* helix = nullptr;
    // Typed in degrees, minutes and seconds, in place of the above.
    const char* helixParts[3] = {};
    // Backlash and tip tolerance, in the display unit, for teeth that small;
    // none keeps the design's.
    const char* minimumBacklash = nullptr;
    const char* maximumBacklash = nullptr;
    const char* tipTolerance = nullptr;
    // Both members' addendum factor at Tooth Proportions; none keeps the design's.
    const char* addendumFactor = nullptr;
};

void PrintTo(const Extreme& pair, std::ostream* out) { *out << pair.name; }

class MainInputExtremesWalk : public MainInputLimitsWalk, public ::testing::WithParamInterface<Extreme> {};

TEST_P(MainInputExtremesWalk, IsRatedToTheLastStepWithNoErrorNumber)
{
    const Extreme& pair = GetParam();
    if (pair.metric) {
        // The metric default design, its materials and tolerances in metric units.
        const auto design = folder.file("metric.cnd");
        std::filesystem::copy_file(GEARSUITE_TEST_DATA "/design_program/shell/metric_default.cnd", design);
        dialogs.answerFile(QString::fromStdString(design.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), "Startup Screen");
        next();
        ASSERT_EQ(current(), "Main Inputs");
        ASSERT_EQ(main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).checkValue(), 1);
    }
    type("txtNumTeeth", pair.pinionTeeth, 0);
    type("txtNumTeeth", pair.gearTeeth, 1);
    type("txtFaceWidth", pair.face, 0);
    type("txtFaceWidth", pair.face, 1);
    type("txtDP", pair.pitch);
    type("txtPADeg", pair.pressureAngle);
    if (pair.helix != nullptr) {
        helical(0);
        type("txtHelixAngleDEG", pair.helix);
    } else if (pair.helixParts[0] != nullptr) {
        helical(2);
        typeAndLeave("txtHelixAngleDMS", pair.helixParts[0], pair.helixParts[1], pair.helixParts[2]);
    } else {
        pick("cmbToothOrient", 0);
    }
    if (pair.minimumBacklash != nullptr || pair.addendumFactor != nullptr) {
        for (const char* step : {"Center Distance", "Tooth Thickness"}) {
            next();
            ASSERT_EQ(current(), step) << messagesShown();
        }
        if (pair.minimumBacklash != nullptr) {
            type("txtMinBL", pair.minimumBacklash);
            type("txtMaxBL", pair.maximumBacklash);
        }
        next();
        ASSERT_EQ(current(), "Tooth Proportions") << messagesShown();
        for (int member : {0, 1}) {
            if (pair.tipTolerance != nullptr)
                type("TxtAddTol", pair.tipTolerance, member);
            if (pair.addendumFactor != nullptr)
                type("txtODDim", pair.addendumFactor, member);
        }
    }
    press(main(), "cmdFinished");
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    for (const std::string& message : messages())
        EXPECT_FALSE(message.starts_with("Error ")) << message;
}

Extreme fewestTeeth()
{
    // 5/5 at 35 degrees: the fewest teeth, meeting with no interference.
    Extreme pair{"fewest_teeth"};
    pair.pinionTeeth = "5";
    pair.gearTeeth = "5";
    pair.pressureAngle = "35";
    return pair;
}
Extreme mostTeeth()
{
    Extreme pair{"most_teeth"};
    pair.gearTeeth = "10000";
    return pair;
}
Extreme coarsestPitchWidestFace()
{
    Extreme pair{"coarsest_pitch_widest_face"};
    pair.pitch = "0.1";
    pair.face = "1000";
    return pair;
}
// Pd 1000: a circular pitch of 0.00314 in, so a backlash of 0.00005 to
// 0.0001 in and a tip tolerance of 0.00003 in.
Extreme finestPitchNarrowestFace()
{
    Extreme pair{"finest_pitch_narrowest_face"};
    pair.pitch = "1000";
    pair.face = "0.001";
    pair.minimumBacklash = "0.00005";
    pair.maximumBacklash = "0.0001";
    pair.tipTolerance = "0.00003";
    return pair;
}
Extreme smallestPressureAngle()
{
    // At 10 degrees full-depth teeth either interfere or, with teeth enough
    // to clear, keep more than two pairs in mesh: 34/68 with stub addenda of
    // 0.6 / Pd clears and has a contact ratio of 1.71 (by hand).
    Extreme pair{"smallest_pressure_angle"};
    pair.pressureAngle = "10";
    pair.pinionTeeth = "34";
    pair.gearTeeth = "68";
    pair.addendumFactor = "0.6";
    return pair;
}
Extreme largestPressureAngle()
{
    Extreme pair{"largest_pressure_angle"};
    pair.pressureAngle = "45";
    return pair;
}
Extreme noHelix()
{
    Extreme pair{"helical_teeth_of_no_helix"};
    pair.helix = "0";
    return pair;
}
// The normal pressure angle of 45 degrees is 85.0 transverse at 85 of helix.
Extreme largestHelixAndPressureAngle()
{
    Extreme pair{"largest_helix_and_pressure_angle"};
    pair.helix = "85";
    pair.pressureAngle = "45";
    return pair;
}
Extreme largestHelixInParts()
{
    Extreme pair{"largest_helix_in_degrees_minutes_seconds"};
    pair.helixParts[0] = "84";
    pair.helixParts[1] = "60";
    pair.helixParts[2] = "00";
    return pair;
}
Extreme largestModuleWidestFace()
{
    Extreme pair{"largest_module_widest_face", true};
    pair.pitch = "250";
    pair.face = "25000";
    return pair;
}
// Module 0.025 mm: a circular pitch of 0.0785 mm.
Extreme smallestModuleNarrowestFace()
{
    Extreme pair{"smallest_module_narrowest_face", true};
    pair.pitch = "0.025";
    pair.face = "0.025";
    pair.minimumBacklash = "0.001";
    pair.maximumBacklash = "0.002";
    pair.tipTolerance = "0.0008";
    return pair;
}

INSTANTIATE_TEST_SUITE_P(Limits, MainInputExtremesWalk,
                         ::testing::Values(fewestTeeth(), mostTeeth(), coarsestPitchWidestFace(),
                                           finestPitchNarrowestFace(), smallestPressureAngle(),
                                           largestPressureAngle(), noHelix(), largestHelixAndPressureAngle(),
                                           largestHelixInParts(), largestModuleWidestFace(),
                                           smallestModuleNarrowestFace()),
                         [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });

} // namespace
