#include "FirstStepsFixture.h"

#include "sequence/StepsToothThickness.h"

#include "resources/ResourceStrings.h"
#include "results/ResultTable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>

namespace cindrel::sequence {
namespace {

using namespace testing;

const char* const InterferenceWarning = "Your gears are interfering, backlash < 0, --continuing--";

// The shortest text that reads back as exactly this number.
std::string exact(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Both limits of both members' thickness, typed at the operating circle.
void thicknesses(FirstStepsFixture& f, const std::string& pinionMin, const std::string& pinionMax,
                 const std::string& gearMin, const std::string& gearMax)
{
    f.set("txtMinTThk", pinionMin, 0);
    f.set("txtMaxTThk", pinionMax, 0);
    f.set("txtMinTThk", gearMin, 1);
    f.set("txtMaxTThk", gearMax, 1);
}

// The thickness step reading as the program's, then a limit stored as the
// reading never leaves it (maximum under minimum).
StepHandlers withThicknessAfterReading(int member, int limit, double value)
{
    StepHandlers handlers = designSteps();
    StepHandler thickness = toothThicknessStep();
    thickness.read = [read = thickness.read, member, limit, value](T_StateNavigator& navigator, T_State& state) {
        read(navigator, state);
        navigator.Oset().member(member).aaToothThickness(1, limit, 0, 1, 0, value);
    };
    handlers.set(steps::ToothThickness, thickness);
    return handlers;
}

struct Case {
    const char* name;
    // Changes the 20/30 design before the sequence starts.
    std::function<void(FirstStepsFixture&)> setup;
    // Changes the thickness panel once the operating pitch is known.
    std::function<void(FirstStepsFixture&, double PCo)> atThickness;
    std::function<StepHandlers()> handlers;
    std::vector<int> shown;
    const char* reached;
};

TEST(FirstStepsChecksTest, MessagesInOrderAndTheStepReached)
{
    // 20/30 teeth at Pd 10: standard centre distance 50 / 20 = 2.5 in; the
    // spread limits are 1.25 * 2.5 = 3.125 and 0.8 * 2.5 = 2.0 in.
    // At the standard distance PC_o = pi / 10 = 0.3141593 in.
    const auto teeth = [](const char* pinion, const char* gear) {
        return [=](FirstStepsFixture& f) {
            f.set("txtNumTeeth", pinion, 0);
            f.set("txtNumTeeth", gear, 1);
        };
    };
    const auto typedCentreDistance = [](const char* inches) {
        return [=](FirstStepsFixture& f) {
            f.set("lblOCDHowInput", "1");
            f.set("txtOCD", inches);
        };
    };
    const auto set = [](const char* name, const char* value, int index = -1) {
        return [=](FirstStepsFixture& f) { f.set(name, value, index); };
    };
    // Pd 1: PC_o = pi; both members' maximum thickness (PC_o - backlash) / 2.
    const auto minimumBacklash = [](double backlash) {
        return [=](FirstStepsFixture& f, double PCo) {
            const std::string t = exact((PCo - backlash) / 2);
            thicknesses(f, t, t, t, t);
        };
    };
    const auto interfering = [](FirstStepsFixture& f, double PCo) {
        const std::string t = exact((PCo + 0.01) / 2);
        thicknesses(f, t, t, t, t);
    };

    const Case cases[] = {
        {"gear has fewer teeth", teeth("18", "17"), {}, {}, {2028}, "Main Inputs"},
        {"equal teeth, external", teeth("20", "20"), {}, {}, {}, "Tooth Proportions"},
        {"1:1 internal",
         [](FirstStepsFixture& f) {
             f.set("txtNumTeeth", "30", 0);
             f.set("lblMeshOption", "-1");
         },
         {}, {}, {2027}, "Center Distance"},
        {"mesh kind not chosen", set("lblMeshOption", "0"), {}, {}, {3003}, "Center Distance"},
        {"zero centre distance", typedCentreDistance("0"), {}, {}, {3017}, "Center Distance"},
        {"no such centre-distance mode", set("lblOCDHowInput", "4"), {}, {}, {3017}, "Center Distance"},
        {"largest spread", typedCentreDistance("3.125"), {}, {}, {}, "Tooth Proportions"},
        // At 0.8 of the distance PC_o = pi / (20 / (2 * 0.8)) = 0.2513 in, less
        // than the two maximum thicknesses 0.310 in: the teeth interfere. At
        // 40 degrees the base radii sum to 2.5 cos 40 = 1.9151 in, inside 2.0.
        {"smallest compression",
         [=](FirstStepsFixture& f) {
             typedCentreDistance("2.0")(f);
             f.set("txtPADeg", "40");
         },
         {}, {}, {0}, "Tooth Proportions"},
        {"spread too large", typedCentreDistance("3.12525"), {}, {}, {3004}, "Center Distance"},
        {"compression too small",
         [=](FirstStepsFixture& f) {
             typedCentreDistance("1.99975")(f);
             f.set("txtPADeg", "40");
         },
         {}, {}, {3005}, "Center Distance"},
        // At 20 degrees the base radii sum to 2.5 cos 20 = 2.34923155 in: a
        // distance a hair inside has no operating pressure angle; past it has.
        {"just inside the base radii", typedCentreDistance("2.3492315"), {}, {}, {3005}, "Center Distance"},
        {"past the base radii", typedCentreDistance("2.3493"), {}, {}, {0}, "Tooth Proportions"},
        {"no pinion thickness", {}, [](FirstStepsFixture& f, double) { thicknesses(f, "", "", "0.15", "0.155"); },
         {}, {4230}, "Tooth Thickness"},
        {"no gear thickness", {}, [](FirstStepsFixture& f, double) { thicknesses(f, "0.15", "0.155", "0", "0"); },
         {}, {4200}, "Tooth Thickness"},
        {"only the pinion maximum", {},
         [](FirstStepsFixture& f, double) { thicknesses(f, "0", "0.155", "0.15", "0.155"); }, {}, {},
         "Tooth Proportions"},
        {"a tenth and a whole pitch pass", {},
         [](FirstStepsFixture& f, double PCo) { thicknesses(f, exact(PCo / 10), exact(PCo), "0.15", "0.155"); },
         {}, {0}, "Tooth Proportions"},
        {"pinion under a tenth", {},
         [](FirstStepsFixture& f, double PCo) {
             thicknesses(f, exact(std::nextafter(PCo / 10, 0.0)), "0.155", "0.15", "0.155");
         },
         {}, {4201}, "Tooth Thickness"},
        {"gear under a tenth", {},
         [](FirstStepsFixture& f, double PCo) {
             const std::string under = exact(std::nextafter(PCo / 10, 0.0));
             thicknesses(f, "0.15", "0.155", under, under);
         },
         {}, {4202}, "Tooth Thickness"},
        {"pinion over a pitch", {},
         [](FirstStepsFixture& f, double PCo) {
             thicknesses(f, "0.15", exact(std::nextafter(PCo, 1.0)), "0.15", "0.155");
         },
         {}, {4207}, "Tooth Thickness"},
        {"gear over a pitch", {},
         [](FirstStepsFixture& f, double PCo) { thicknesses(f, "0.15", "0.155", "0.15", exact(PCo * 1.5)); }, {},
         {4207}, "Tooth Thickness"},
        {"pinion maximum under its minimum", {}, {}, [] { return withThicknessAfterReading(0, 1, 0.14); }, {4203},
         "Tooth Thickness"},
        {"gear maximum under its minimum", {}, {}, [] { return withThicknessAfterReading(1, 1, 0.14); }, {4204},
         "Tooth Thickness"},
        {"backlash -0.0005 at Pd 1", set("txtDP", "1"), minimumBacklash(-0.0005), {}, {}, "Tooth Proportions"},
        {"backlash -0.002 at Pd 1", set("txtDP", "1"), minimumBacklash(-0.002), {}, {0}, "Tooth Proportions"},
        {"pinion edge breaks reversed",
         [](FirstStepsFixture& f) {
             f.set("txtMinEdgeBreak", "0.02", 0);
             f.set("txtMaxEdgeBreak", "0.01", 0);
         },
         {}, {}, {4145}, "Tooth Thickness"},
        {"gear edge breaks reversed after the warning",
         [](FirstStepsFixture& f) {
             f.set("txtMinEdgeBreak", "0.02", 1);
             f.set("txtMaxEdgeBreak", "0.01", 1);
         },
         interfering, {}, {0, 4146}, "Tooth Thickness"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        f.set("txtNumTeeth", "30", 1);
        if (c.setup)
            c.setup(f);
        f.startSteps(c.handlers ? c.handlers() : designSteps());
        f.nextUntil("Tooth Thickness");
        if (f.current() == "Tooth Thickness") {
            if (c.atThickness)
                c.atThickness(f, f.Oset.PC_o());
            f.next();
        }

        EXPECT_EQ(f.shownNumbers(), c.shown);
        EXPECT_EQ(f.current(), c.reached);
        for (const auto& [number, text] : f.messages.shown) {
            // 3004 and 3005 name the distances, the thickness refusals their
            // values after their text: checked below.
            if (number == 4201 || number == 4202 || number == 4207) {
                EXPECT_EQ(text.rfind(resources::ResourceStrings(number) + "\r\n", 0), 0u) << text;
            } else if (number != 3004 && number != 3005) {
                EXPECT_EQ(text, number == 0 ? std::string(InterferenceWarning) : resources::ResourceStrings(number));
            }
        }
    }
}

// A thickness refusal names the member and the values it compares, and a
// member measured over pins or across a span is asked for the boxes it lacks.
// 20/40 at Pd 10 on the standard distance: PC_o = pi / 10 = 0.3141593 in.
TEST(FirstStepsChecksTest, AThicknessRefusalNamesTheMemberAndItsValues)
{
    using Setup = std::function<void(FirstStepsFixture&)>;
    const auto typed = [](const char* pinionMin, const char* pinionMax, const char* gearMin,
                          const char* gearMax) -> Setup {
        return [=](FirstStepsFixture& f) { thicknesses(f, pinionMin, pinionMax, gearMin, gearMax); };
    };
    const auto method = [](int member, const char* mode, std::vector<std::pair<const char*, const char*>> boxes) {
        return Setup([=](FirstStepsFixture& f) {
            f.set("lblTThkHowInput", mode, member);
            for (const auto& [name, text] : boxes)
                f.set(name, text, member);
        });
    };
    const std::string pitch = "10% of the operating circular pitch 0.3142 in is 0.0314 in.";
    const struct {
        const char* name;
        Setup setup;
        bool internal;
        int number;
        std::string told;
    } cases[] = {
        {"thin pinion", typed("0.02", "0.03", "0.15", "0.155"), false, 4201,
         "The pinion tooth thickness is less than 10% of the operating circular pitch\r\nTransverse tooth "
         "thickness at the operating circle (min / max): 0.0200 in / 0.0300 in; " + pitch},
        {"thin gear", typed("0.15", "0.155", "0.031", "0.155"), false, 4202,
         "The gear tooth thickness is less than 10% of the operating circular pitch\r\nTransverse tooth "
         "thickness at the operating circle (min / max): 0.0310 in / 0.1550 in; " + pitch},
        {"thick gear", typed("0.15", "0.155", "0.15", "0.4"), false, 4207,
         "A maximum tooth thickness is greater than the operating circular pitch\r\nThe gear's maximum, 0.4000 "
         "in, is more than the operating circular pitch, 0.3142 in."},
        {"both thick", typed("0.15", "0.32", "0.15", "0.5"), false, 4207,
         "A maximum tooth thickness is greater than the operating circular pitch\r\nThe pinion's maximum, 0.3200 "
         "in, is more than the operating circular pitch, 0.3142 in.\r\nThe gear's maximum, 0.5000 in, is more "
         "than the operating circular pitch, 0.3142 in."},
        {"gear on pins, empty boxes", method(1, "2", {}), false, 4200,
         "The gear is measured over pins, and its boxes lack a measurement over pins (Min or Max*) and the Pin "
         "Diameter: enter them to give its tooth thickness."},
        {"ring gear on pins, no pin", method(1, "2", {{"txtMinPinMeas", "3.9"}}), true, 4200,
         "The gear is measured between pins, and its boxes lack the Pin Diameter: enter it to give its tooth "
         "thickness."},
        {"pinion span, no teeth spanned", method(0, "3", {{"txtMaxBlockMeas", "1.2"}}), false, 4230,
         "The pinion is measured across a span, and its boxes lack the number of teeth spanned (# Teeth In "
         "Meas.): enter it to give its tooth thickness."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        if (c.internal) {
            f.set("txtNumTeeth", "80", 1);
            f.set("lblMeshOption", "-1");
            f.Oset.aaInternal_External(-1);
        }
        f.startSteps();
        f.nextUntil("Tooth Thickness");
        ASSERT_EQ(f.current(), "Tooth Thickness");
        c.setup(f);
        f.next();
        EXPECT_EQ(f.current(), "Tooth Thickness");
        ASSERT_EQ(f.shownNumbers(), std::vector<int>{c.number});
        EXPECT_EQ(f.messages.shown.back().second, c.told);
    }
}

// Each Main Inputs box takes what the later steps rate: a number past it is
// refused at Next naming the box and what it takes, before anything is
// read, and the user is put in the box. Each limit itself is taken.
TEST(FirstStepsChecksTest, AMainInputPastWhatItsBoxTakesIsNamedWithWhatItTakes)
{
    using Setup = std::function<void(FirstStepsFixture&)>;
    const auto typed = [](const char* box, const char* text, int index = -1) -> Setup {
        return [=](FirstStepsFixture& f) { f.set(box, text, index); };
    };
    const auto helix = [](const char* mode, const char* box, const char* text) -> Setup {
        return [=](FirstStepsFixture& f) {
            f.set("lblToothOrient", "1");
            f.set("lblHAHowMeasured", mode);
            f.set(box, text);
        };
    };
    const auto radians = [](const char* text) -> Setup {
        return [=](FirstStepsFixture& f) {
            f.set("lblPAHowMeasured", "1");
            f.set("txtPARad", text);
        };
    };
    // The three boxes and the label the panel packs them into when they
    // hold whole numbers, 0 or more.
    const auto packed = [](bool helixAngle, const char* degrees, const char* minutes, const char* seconds,
                           const char* label) -> Setup {
        return [=](FirstStepsFixture& f) {
            if (helixAngle)
                f.set("lblToothOrient", "1");
            f.set(helixAngle ? "lblHAHowMeasured" : "lblPAHowMeasured", "2");
            const char* boxes = helixAngle ? "txtHelixAngleDMS" : "txtPADMS";
            f.set(boxes, degrees, 0);
            f.set(boxes, minutes, 1);
            f.set(boxes, seconds, 2);
            f.set(helixAngle ? "lblHelixAngleDMS" : "lblPADMS", label);
        };
    };
    const std::string teeth = ". Type a whole number from 5 to 10000.";
    const std::string helixTakes = ". Type an angle from 0 to 85 degrees.";
    const std::string pressureTakes = ". Type an angle from 10 to 45 degrees.";
    const struct {
        const char* name;
        Setup setup;
        bool metric;
        std::string message;
        const char* focus;
        int index;
    } cases[] = {
        {"no pinion teeth", typed("txtNumTeeth", "", 0), false,
         "The number of teeth of the pinion: the box is empty" + teeth, "txtNumTeeth", 0},
        {"4 pinion teeth", typed("txtNumTeeth", "4", 0), false,
         "The number of teeth of the pinion: \"4\" is less than 5" + teeth, "txtNumTeeth", 0},
        {"half a tooth", typed("txtNumTeeth", "20.5", 0), false,
         "The number of teeth of the pinion: \"20.5\" is not a whole number" + teeth, "txtNumTeeth", 0},
        {"negative gear teeth", typed("txtNumTeeth", "-40", 1), false,
         "The number of teeth of the gear: \"-40\" is less than 5" + teeth, "txtNumTeeth", 1},
        {"gear teeth past 32 bits", typed("txtNumTeeth", "1e308", 1), false,
         "The number of teeth of the gear: \"1e308\" is more than 10000" + teeth, "txtNumTeeth", 1},
        // A long text is quoted by its first 40 characters.
        {"fifty nines of gear teeth", typed("txtNumTeeth", "99999999999999999999999999999999999999999999999999", 1),
         false,
         "The number of teeth of the gear: \"9999999999999999999999999999999999999999\u2026\" is more than 10000" +
             teeth,
         "txtNumTeeth", 1},
        {"10001 gear teeth", typed("txtNumTeeth", "10001", 1), false,
         "The number of teeth of the gear: \"10001\" is more than 10000" + teeth, "txtNumTeeth", 1},
        {"no pinion face", typed("txtFaceWidth", "0", 0), false,
         "The face width of the pinion: \"0\" is less than 0.001 in. Type a width from 0.001 to 1000 in.",
         "txtFaceWidth", 0},
        {"gear face past 1000 in", typed("txtFaceWidth", "1e308", 1), false,
         "The face width of the gear: \"1e308\" is more than 1000 in. Type a width from 0.001 to 1000 in.",
         "txtFaceWidth", 1},
        {"negative gear face in mm", typed("txtFaceWidth", "-25.4", 1), true,
         "The face width of the gear: \"-25.4\" is less than 0.025 mm. Type a width from 0.025 to 25000 mm.",
         "txtFaceWidth", 1},
        {"no pitch", typed("txtDP", "0"), false,
         "The diametral pitch: \"0\" is less than 0.1. Type a diametral pitch from 0.1 to 1000.", "txtDP", -1},
        {"pitch past 1000", typed("txtDP", "1000.5"), false,
         "The diametral pitch: \"1000.5\" is more than 1000. Type a diametral pitch from 0.1 to 1000.", "txtDP", -1},
        {"module under 0.025 mm", typed("txtDP", "0.02"), true,
         "The module: \"0.02\" is less than 0.025 mm. Type a module from 0.025 to 250 mm.", "txtDP", -1},
        {"module past 250 mm", typed("txtDP", "251"), true,
         "The module: \"251\" is more than 250 mm. Type a module from 0.025 to 250 mm.", "txtDP", -1},
        {"pressure angle 0.0001", typed("txtPADeg", "0.0001"), false,
         "The pressure angle: \"0.0001\" is less than 10 degrees" + pressureTakes, "txtPADeg", -1},
        {"pressure angle 89.9", typed("txtPADeg", "89.9"), false,
         "The pressure angle: \"89.9\" is more than 45 degrees" + pressureTakes, "txtPADeg", -1},
        {"negative pressure angle", typed("txtPADeg", "-20"), false,
         "The pressure angle: \"-20\" is less than 10 degrees" + pressureTakes, "txtPADeg", -1},
        {"pressure angle under 0.1746 rad", radians("0.1745"), false,
         "The pressure angle: \"0.1745\" is less than 0.1746 radians. Type an angle from 0.1746 to 0.7853 radians "
         "(10 to 45 degrees).",
         "txtPARad", -1},
        {"helix of 90 degrees", helix("0", "txtHelixAngleDEG", "90"), false,
         "The helix angle: \"90\" is more than 85 degrees" + helixTakes, "txtHelixAngleDEG", -1},
        {"negative helix", helix("0", "txtHelixAngleDEG", "-2"), false,
         "The helix angle: \"-2\" is negative" + helixTakes, "txtHelixAngleDEG", -1},
        {"helix past 1.4835 rad", helix("1", "txtHelixAngleRAD", "1.4836"), false,
         "The helix angle: \"1.4836\" is more than 1.4835 radians. Type an angle from 0 to 1.4835 radians (0 to 85 "
         "degrees).",
         "txtHelixAngleRAD", -1},
        {"negative minutes of helix", packed(true, "20", "-5", "0", "200000"), false,
         "The minutes of the helix angle: \"-5\" is negative. Type a whole number of minutes, 0 or more.",
         "txtHelixAngleDMS", 1},
        {"negative seconds of pressure angle", packed(false, "20", "0", "-30", "200000"), false,
         "The seconds of the pressure angle: \"-30\" is negative. Type a whole number of seconds, 0 or more.",
         "txtPADMS", 2},
        {"half a degree of pressure angle", packed(false, ".5", "0", "0", "200000"), false,
         "The degrees of the pressure angle: \".5\" is not a whole number. Type a whole number of degrees, 0 or "
         "more.",
         "txtPADMS", 0},
        // 84 degrees 60 minutes 1 second is 85.000278 degrees.
        {"a second past 85 degrees of helix", packed(true, "84", "60", "01", "846001"), false,
         "The helix angle: its degrees, minutes and seconds make 85.0003 degrees, which is more than 85 degrees" +
             helixTakes,
         "txtHelixAngleDMS", 0},
        // 9 degrees 59 minutes 59 seconds is 9.999722 degrees.
        {"a second short of 10 degrees of pressure angle", packed(false, "09", "59", "59", "095959"), false,
         "The pressure angle: its degrees, minutes and seconds make 9.9997 degrees, which is less than 10 degrees" +
             pressureTakes,
         "txtPADMS", 0},
        // Every limit is taken.
        {"5 and 10000 teeth",
         [](FirstStepsFixture& f) {
             f.set("txtNumTeeth", "5", 0);
             f.set("txtNumTeeth", "10000", 1);
         },
         false, "", nullptr, 0},
        {"faces of 0.001 and 1000 in",
         [](FirstStepsFixture& f) {
             f.set("txtFaceWidth", "0.001", 0);
             f.set("txtFaceWidth", "1000", 1);
         },
         false, "", nullptr, 0},
        {"faces of 0.025 and 25000 mm",
         [](FirstStepsFixture& f) {
             f.set("txtFaceWidth", "0.025", 0);
             f.set("txtFaceWidth", "25000", 1);
         },
         true, "", nullptr, 0},
        {"pitch 0.1", typed("txtDP", "0.1"), false, "", nullptr, 0},
        {"pitch 1000", typed("txtDP", "1000"), false, "", nullptr, 0},
        {"module 0.025 mm", typed("txtDP", "0.025"), true, "", nullptr, 0},
        {"module 250 mm", typed("txtDP", "250"), true, "", nullptr, 0},
        {"pressure angle 10", typed("txtPADeg", "10"), false, "", nullptr, 0},
        {"pressure angle 45", typed("txtPADeg", "45"), false, "", nullptr, 0},
        {"pressure angle 0.1746 rad", radians("0.1746"), false, "", nullptr, 0},
        {"pressure angle 0.7853 rad", radians("0.7853"), false, "", nullptr, 0},
        {"helix 0", helix("0", "txtHelixAngleDEG", "0"), false, "", nullptr, 0},
        {"helix 85", helix("0", "txtHelixAngleDEG", "85"), false, "", nullptr, 0},
        {"helix 1.4835 rad", helix("1", "txtHelixAngleRAD", "1.4835"), false, "", nullptr, 0},
        {"helix 84 degrees 60 minutes", packed(true, "84", "60", "00", "846000"), false, "", nullptr, 0},
        {"pressure angle 9 degrees 60 minutes", packed(false, "09", "60", "00", "096000"), false, "", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        f.metric = c.metric;
        c.setup(f);
        f.startSteps();
        f.nextUntil("Center Distance");
        if (c.message.empty()) {
            EXPECT_TRUE(f.messages.shown.empty()) << f.messages.shown.front().second;
            EXPECT_EQ(f.current(), "Center Distance");
            continue;
        }
        EXPECT_EQ(f.messages.shown, (std::vector<std::pair<int, std::string>>{{0, c.message}}));
        EXPECT_EQ(f.controls.focusLog, std::vector<ControlId>{mainControl(c.focus, c.index)});
        EXPECT_EQ(f.current(), "Main Inputs");
    }
}

TEST(FirstStepsChecksTest, MissingThicknessMessageNamesTheMemberWithout)
{
    const struct {
        const char* pinionMin;
        const char* pinionMax;
        const char* gearMin;
        const char* gearMax;
        const char* text;
    } cases[] = {
        {"", "", "0.15", "0.155", "Must fill in at least maximum or minimum pinion tooth thickness"},
        {"0.15", "0.155", "", "", "Must fill in at least maximum or minimum gear tooth thickness"},
        // Both missing: the pinion is named first and the step stops there.
        {"", "", "", "", "Must fill in at least maximum or minimum pinion tooth thickness"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FirstStepsFixture f;
        f.startSteps();
        f.nextUntil("Tooth Thickness");
        thicknesses(f, c.pinionMin, c.pinionMax, c.gearMin, c.gearMax);
        f.next();
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].second, c.text);
        EXPECT_EQ(f.current(), "Tooth Thickness");
    }
}

TEST(FirstStepsChecksTest, UnchosenMeshShowsTheModelsBoxFirst)
{
    FirstStepsFixture f;
    f.set("lblMeshOption", "0");
    f.startSteps();
    f.nextUntil("Tooth Thickness");
    EXPECT_EQ(f.shell.messages, std::vector<std::string>{"error in IntExt, (intext=0)"});
    EXPECT_EQ(f.shownNumbers(), std::vector<int>{3003});
}

TEST(FirstStepsChecksTest, SingleLimitStandsForBothInTheModelAndTheTable)
{
    FirstStepsFixture f;
    f.startSteps();
    f.nextUntil("Tooth Thickness");
    thicknesses(f, "0", "0.155", "0.15", "0");
    f.next();
    ASSERT_EQ(f.current(), "Tooth Proportions");
    EXPECT_EQ(f.Oset.oPinion->TTK_o(1, 0), 0.155);
    EXPECT_EQ(f.Oset.oGear->TTK_o(1, 1), 0.15);
    // The panel keeps what was typed.
    EXPECT_EQ(f.get("txtMinTThk", 0), "0");
    const results::ResultTable& table = *f.navigator->state("Tooth Thickness").StateString;
    EXPECT_EQ(results::cellText(table.at(2, results::ResultRow::Key), nullptr), "TTK_o");
    EXPECT_EQ(results::cellText(table.at(2, results::ResultRow::PinionValue), nullptr), "0.155 / 0.155");
    EXPECT_EQ(results::cellText(table.at(2, results::ResultRow::GearValue), nullptr), "0.150 / 0.150");
}

TEST(FirstStepsChecksTest, ACentreDistanceOutsideItsLimitsIsToldWithTheDistancesAndADistanceThatIsRated)
{
    // 20/30 teeth at Pd 10 (module 2.54 mm) unless a case changes them, the
    // proportion boxes at addendum factor 1 (no tolerance, no edge break) and
    // whole depth 2.25. External: standard (30 + 20) / 20 = 2.5 in = 63.5 mm,
    // limits 0.8 and 1.25 times it: 2.0 and 3.125 in, 50.8 mm. Internal: (30
    // - 20) / 20 = 0.5 in, largest 0.625 in. Helical at 30 degrees with Pd 10
    // in the normal plane: 50 / (20 cos 30) = 2.8867513 in, limits 2.3094011
    // and 3.6084392 in.
    //
    // The rated range, worked apart from the program from the tips' roll
    // lengths along the line of action (a contact ratio from 1 to 2, no tip
    // past the mate's base tangent point, no tip into the mate's root): at 20
    // degrees tips 1.1 and 1.6 in against base radii 0.939693 and 1.409539
    // in roll 0.571782 and 0.757405 in, the base pitch 0.295213 in; a ratio
    // of 1 where the tangent points lie 1.033973 in apart, C = 2.566600 in;
    // the tips reach the mate's 1.475 and 0.975 in roots below C = 2.475 in.
    // At 40 degrees the ratio is 1 at C = 2.535821 in. Helical at 30
    // degrees, 20 normal: 2.861751 (the roots, 0.025 in short of standard)
    // to 2.930897 in; at 40 normal, to 2.898813 in. Internal, the ring's
    // addendum 0.6 / Pd: its tip 1.44 in rolls 0.294618 in, so the ratio is
    // 1 where the tangent points lie 0.295213 - 0.571782 + 0.294618 =
    // 0.018012 in apart, C = 0.470191 in, and its tip stays short of the
    // pinion's base tangent point below C = 0.554577 in. Each end is shown
    // inward to four decimals, and the middle of the range offered, rounded
    // up: 2.520800, 2.505411, 0.512384 and (helical) 2.896324 and 2.880282
    // in, deviations +0.009573 and -0.006469 in.
    const auto internal = [](FirstStepsFixture& f) {
        f.set("lblMeshOption", "-1");
        f.Oset.aaInternal_External(-1);
        f.set("txtODDim", "0.6", 1);
    };
    const auto helical = [](FirstStepsFixture& f) {
        f.set("lblToothOrient", "1");
        f.set("txtHelixAngleDEG", "30");
        f.set("lblDPPlane", "0");
    };
    const std::string tooSmall = "The center distance you have input is too small: ";
    const std::string noMesh = "There the line of action has no length, the pair has no operating pressure angle and "
                               "its teeth cannot mesh. The center distance must exceed it. ";
    const std::string rated = "The pair meshes with a contact ratio from 1 to 2, no tip reaching below the mate's "
                              "base circle or into its root, at center distances from ";
    const auto pressureAngle40 = [](FirstStepsFixture& f) { f.set("txtPADeg", "40"); };
    const std::string tooLarge = "The center distance spread you have input is too large: ";
    const struct {
        const char* name;
        std::function<void(FirstStepsFixture&)> setup;
        bool metric;
        const char* way;
        const char* typed;
        int number;
        std::string text;
        const char* limit;
        // A deviation's message gives the offer as a distance too.
        const char* distanceLimit = nullptr;
    } cases[] = {
        // At 20 degrees the base radii sum to 2.5 cos 20 = 2.3492316 in.
        {"external, inside the base radii", {}, false, "1", "1.9", 3005,
         tooSmall + "1.9000 in, at or inside the sum of the base radii, 2.3492 in (pinion 0.9397 in + gear 1.4095 "
                    "in). " + noMesh + rated + "2.4750 in to 2.5666 in; the middle of that range is 2.5209 in.",
         "2.5209"},
        // At 40 degrees they sum to 2.5 cos 40 = 1.9151111 in, inside 2.0.
        {"external, too small", pressureAngle40, false, "1", "1.95", 3005,
         tooSmall + "1.9500 in, where the standard center distance of this pair is 2.5000 in. The smallest accepted "
                    "is 0.8 times the standard, 2.0000 in. " + rated + "2.4750 in to 2.5358 in; the middle of that range "
                    "is 2.5055 in.",
         "2.5055"},
        {"external, too large", {}, false, "1", "3.2", 3004,
         tooLarge + "3.2000 in, where the standard center distance of this pair is 2.5000 in. The largest accepted "
                    "is 1.25 times the standard, 3.1250 in. " + rated + "2.4750 in to 2.5666 in; the middle of that range "
                    "is 2.5209 in.",
         "2.5209"},
        // 2.3492316 in is 59.670481 mm; 2.475 in 62.865 mm, 2.566600 in
        // 65.191650 mm, the middle 64.028325 mm.
        {"metric, inside the base radii", {}, true, "1", "40", 3005,
         tooSmall + "40.0000 mm, at or inside the sum of the base radii, 59.6705 mm (pinion 23.8682 mm + gear "
                    "35.8023 mm). " + noMesh + rated + "62.8650 mm to 65.1916 mm; the middle of that range is 64.0284 mm.",
         "64.0284"},
        // 2.535821 in is 64.409858 mm, the middle 63.637429 mm.
        {"metric, too small", pressureAngle40, true, "1", "49.5", 3005,
         tooSmall + "49.5000 mm, where the standard center distance of this pair is 63.5000 mm. The smallest "
                    "accepted is 0.8 times the standard, 50.8000 mm. " + rated + "62.8650 mm to 64.4098 mm; the "
                    "middle of that range is 63.6375 mm.",
         "63.6375"},
        // Internal: the base radii differ by 0.5 cos 20 = 0.4698463 in.
        {"internal, inside the base radii", internal, false, "1", "0.46", 3005,
         tooSmall + "0.4600 in, at or inside the difference of the base radii, 0.4698 in (gear 1.4095 in less pinion "
                    "0.9397 in). " + noMesh + rated + "0.4702 in to 0.5545 in; the middle of that range is 0.5124 in.",
         "0.5124"},
        // Read as an external pair, 0.7 in would be too small against 2.5 in.
        {"internal, too large", internal, false, "1", "0.7", 3004,
         tooLarge + "0.7000 in, where the standard center distance of this pair is 0.5000 in. The largest accepted "
                    "is 1.25 times the standard, 0.6250 in. " + rated + "0.4702 in to 0.5545 in; the middle of that range "
                    "is 0.5124 in.",
         "0.5124"},
        // Transverse pressure angle atan(tan 20 / cos 30) = 22.795877 degrees:
        // base radii 1.0645081 and 1.5967621 in, sum 2.6612702 in.
        {"helical deviation, inside the base radii", helical, false, "2", "-0.6", 3005,
         tooSmall + "the deviation of -0.6000 in gives 2.2868 in, at or inside the sum of the base radii, 2.6613 in "
                    "(pinion 1.0645 in + gear 1.5968 in). " + noMesh + rated + "2.8618 in to 2.9308 in; the middle "
                    "of that range is 2.8964 in (a deviation of 0.0096 in).",
         "0.0096", "2.8964"},
        {"helical deviation, too small", [=](FirstStepsFixture& f) {
             helical(f);
             f.set("txtPADeg", "40");
         }, false, "2", "-0.6", 3005,
         tooSmall + "the deviation of -0.6000 in gives 2.2868 in, where the standard center distance of this pair is "
                    "2.8868 in. The smallest accepted is 0.8 times the standard, 2.3094 in. " + rated + "2.8618 in to "
                    "2.8988 in; the middle of that range is 2.8803 in (a deviation of -0.0064 in).",
         "-0.0064", "2.8803"},
        {"helical deviation, too large", helical, false, "2", "0.8", 3004,
         tooLarge + "the deviation of 0.8000 in gives 3.6868 in, where the standard center distance of this pair is "
                    "2.8868 in. The largest accepted is 1.25 times the standard, 3.6084 in. " + rated + "2.8618 in to "
                    "2.9308 in; the middle of that range is 2.8964 in (a deviation of 0.0096 in).",
         "0.0096", "2.8964"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto walk = [&](const char* typed, const char* way) {
            auto f = std::make_unique<FirstStepsFixture>();
            f->metric = c.metric;
            f->set("txtNumTeeth", "30", 1);
            f->set("txtDP", c.metric ? "2.54" : "10");
            if (c.setup)
                c.setup(*f);
            f->set("lblOCDHowInput", way);
            f->set("txtOCD", typed);
            f->startSteps();
            f->nextUntil("Tooth Thickness");
            return f;
        };
        const auto refused = walk(c.typed, c.way);
        ASSERT_EQ(refused->messages.shown.size(), 1u);
        EXPECT_EQ(refused->messages.shown[0].first, c.number);
        EXPECT_EQ(refused->messages.shown[0].second, c.text);
        EXPECT_EQ(refused->current(), "Center Distance");

        for (const auto& [typed, way] : {std::pair{c.limit, c.way}, std::pair{c.distanceLimit, "1"}}) {
            if (typed == nullptr)
                continue;
            const auto atTheLimit = walk(typed, way);
            EXPECT_EQ(atTheLimit->shownNumbers(), std::vector<int>{}) << typed;
            EXPECT_EQ(atTheLimit->current(), "Tooth Thickness") << typed;
        }
    }
}

TEST(FirstStepsChecksTest, CentreDistanceCaptions)
{
    // 20/30 at Pd 10: standard centre distance 2.5 in, 63.5 mm.
    // At 2.6 in: cos(phi_o) = 2.5 cos 20 / 2.6 = 0.9035510, phi_o = 25.37123
    // degrees; the sum of the addendum modifications
    // (inv 25.37123 - inv 20) * (20 + 30) / (2 tan 20)
    // = (0.0314082 - 0.0149044) * 50 / 0.7279404 = 1.1336. At 2.4 in:
    // cos(phi_o) = 0.9788465, phi_o = 11.80586 degrees, inv 0.0029665, the sum
    // (0.0029665 - 0.0149044) * 50 / 0.7279404 = -0.8200, shown as "#.####"
    // writes it. At the standard 2.5 in the sum is 0: "0", not a lone point.
    // The standard shows with its unit from its first showing, as the mesh
    // choice writes it. Internal: (30 - 20) / 20 = 0.5 in. Helical at 30
    // degrees, Pd 10 normal: 50 / (20 cos 30) = 2.8867513 in, offered as
    // "2.887" (73.323 mm); the offer left so stands for the standard itself
    // and the pair runs unshifted. The same text typed stands as it is (a
    // design file marks it typed, or it is read as the offer): transverse pressure angle atan(tan 20 / cos 30) =
    // 22.79588 degrees, at 2.887 in cos(phi_o) = 2.8867513 cos 22.79588 /
    // 2.887, the sum (inv phi_o - inv 22.79588) * 50 / (2 tan 20) = +0.0024871;
    // at 73.323 mm = 2.8867323 in, -0.0001906.
    struct Case {
        bool metric;
        const char* dp;
        const char* typed;
        const char* standard;
        const char* shiftTotal;
        bool internal = false;
        const char* helix = nullptr;
        bool offered = false;
    };
    const Case cases[] = {
        {false, "10", "2.6", "2.500 (in) ", "1.1336"},
        {true, "2.54", "66.04", "63.500 (mm) ", "1.1336"}, // module 2.54 mm is Pd 10
        {false, "10", "2.4", "2.500 (in) ", "-.82"},
        {false, "10", "2.5", "2.500 (in) ", "0"},
        {true, "2.54", "63.5", "63.500 (mm) ", "0"},
        {false, "10", "0.5", "0.500 (in) ", "0", true},
        {false, "10", "2.887", "2.887 (in) ", "0", false, "30", true},
        {true, "2.54", "73.323", "73.323 (mm) ", "0", false, "30", true},
        {false, "10", "2.887", "2.887 (in) ", ".0025", false, "30"},
        {true, "2.54", "73.323", "73.323 (mm) ", "-.0002", false, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FirstStepsFixture f;
        f.metric = c.metric;
        f.set("txtNumTeeth", "30", 1);
        f.set("txtDP", c.dp);
        if (c.internal) {
            f.set("lblMeshOption", "-1");
            f.Oset.aaInternal_External(-1);
        }
        if (c.helix != nullptr) {
            f.set("lblToothOrient", "1");
            f.set("txtHelixAngleDEG", c.helix);
            f.set("lblDPPlane", "0");
        }
        f.set("lblOCDHowInput", "1");
        f.set("txtOCD", c.typed);
        if (c.offered) {
            const double standard = 50 / (20 * std::cos(30 * M_PI / 180));
            const std::optional<std::string> offer = f.offers.chosen(0, 1, "", standard, c.metric ? 25.4 : 1);
            ASSERT_EQ(offer, std::optional<std::string>(c.typed));
        }
        f.startSteps();
        f.nextUntil("Tooth Thickness");
        EXPECT_EQ(f.get("lblStandardOCD"), c.standard);
        EXPECT_EQ(f.get("lblAddShiftTotal"), c.shiftTotal);
    }
}

// Whether the centre distance box shows its own pair's standard distance as
// the program offers it, in the display unit and the offer's format, worked
// from the boxes alone. 20/30 at Pd 10 transverse: 2.5 in ("2.500"), 63.5 mm
// with module 2.54 ("63.500"); internal (30 - 20) / 20 = 0.5 in ("0.500");
// helical 30 degrees at Pd 10 normal: 50 / (20 cos 30) = 2.8867513 in
// ("2.887"); Pd 10 transverse keeps 2.5 in whatever the helix.
TEST(FirstStepsChecksTest, TheBoxShowsItsOwnStandardAsOfferedWorkedFromTheBoxesAlone)
{
    struct Case {
        const char* name;
        const char* text;
        bool shows;
        bool metric = false;
        const char* mode = "1";
        const char* mesh = "1";
        const char* helix = nullptr;
        const char* dpPlane = "1";
        const char* gearTeeth = "30";
    };
    const Case cases[] = {
        {"offer", "2.500", true},
        {"blanks round it", " 2.500 ", true},
        {"the number, not the offer's text", "2.5", false},
        {"rounded the other way", "2.501", false},
        {"standard way", "2.500", false, false, "0"},
        {"deviation", "2.500", false, false, "2"},
        {"metric offer", "63.500", true, true},
        {"inches in metric", "2.500", false, true},
        {"internal", "0.500", true, false, "1", "-1"},
        {"internal, the external's text", "2.500", false, false, "1", "-1"},
        {"mesh neither", "2.500", false, false, "1", "0"},
        {"helical, normal pitch", "2.887", true, false, "1", "1", "30", "0"},
        {"helical, transverse pitch", "2.500", true, false, "1", "1", "30", "1"},
        {"no gear teeth", "0.000", false, false, "1", "1", nullptr, "1", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStepsFixture f;
        f.set("txtNumTeeth", c.gearTeeth, 1);
        f.set("txtDP", c.metric ? "2.54" : "10");
        f.set("lblDPPlane", c.dpPlane);
        if (c.helix != nullptr) {
            f.set("lblToothOrient", "1");
            f.set("txtHelixAngleDEG", c.helix);
        }
        f.set("lblMeshOption", c.mesh);
        f.set("lblOCDHowInput", c.mode);
        f.set("txtOCD", c.text);
        // The pair the program holds is another, and stays as it is.
        f.Oset.oPinion->aaNumberOfTeeth(17);
        f.Oset.oGear->aaNumberOfTeeth(53);
        const Units& units = c.metric ? static_cast<const Units&>(f.metricUnits) : f.units;
        EXPECT_EQ(boxShowsItsOwnStandard(f.controls, units), c.shows);
        EXPECT_EQ(f.Oset.oGear->N(), 53);
    }
}

} // namespace
} // namespace cindrel::sequence
