#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/TextBox.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// The default design (20/40, Pd 8 normal, 20 degrees, addenda 1 / Pd less
// 0.003 in, standard centres) made helical, walked by Next as far as it
// goes and finished from the analyses step when it gets there.
class HelicalContactWalk : public WalkedProgram {
protected:
    static constexpr const char* AnalysesStep = "Scoring and SubShear Inputs";

    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }
    void type(const char* name, int index, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), index).setText(QString::fromLatin1(text));
    }
    void pick(const char* name, int item) { main().get<forms::ComboBox>(QString::fromLatin1(name)).setListIndex(item); }

    struct Pair {
        const char* pinionTeeth;
        const char* helixAngle;
        const char* face;
        bool transversePressureAngle;
        const char* pinionAddendum;
        const char* gearAddendum;
        const char* gearMaxEdgeBreak;
    };

    // Next until the step stays or the analyses step is reached, where
    // Finish runs the analyses.
    void walk(const Pair& pair)
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        type("txtNumTeeth", 0, pair.pinionTeeth);
        pick("cmbToothOrient", 1);
        pick("cmbHAHowMeasured", 0);
        type("txtHelixAngleDEG", -1, pair.helixAngle);
        pick("cmbPAPlane", pair.transversePressureAngle ? 1 : 0);
        for (int member : {0, 1})
            type("txtFaceWidth", member, pair.face);
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        next();
        next();
        ASSERT_EQ(current(), "Tooth Thickness") << messagesShown();
        type("txtMaxEdgeBreak", 1, pair.gearMaxEdgeBreak);
        next();
        ASSERT_EQ(current(), "Tooth Proportions") << messagesShown();
        type("txtODDim", 0, pair.pinionAddendum);
        type("txtODDim", 1, pair.gearAddendum);
        for (int step = 0; step < 12 && current() != AnalysesStep; ++step) {
            const std::string before = current();
            next();
            if (current() == before)
                return;
        }
        if (current() == AnalysesStep)
            press(main(), "cmdFinished");
    }

    // No error number and no fatal box, whatever else was said.
    void expectNoErrorBoxes()
    {
        for (const std::string& text : messages()) {
            EXPECT_EQ(text.find("Error "), std::string::npos) << text;
            EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
            EXPECT_EQ(text.find("do not continue"), std::string::npos) << text;
        }
    }
    std::vector<std::string> refusals()
    {
        std::vector<std::string> found = messages();
        std::erase_if(found, [](const std::string& text) {
            return !text.starts_with("Tooth Proportions: the contact stress of this pair cannot be rated.");
        });
        return found;
    }
};

// Worked apart from the program, in the transverse plane: phi_t = atan(tan
// 20 / cos 22.5) = 21.502384 degrees, Pd_t = 8 cos 22.5 = 7.391036, the
// pinion's pitch radius 7 / (2 Pd_t) = 0.473547 in, base radius 0.440589
// in; its least tip 0.473547 + (0.8 - 0.024) / 8 = 0.570547 in rolls
// sqrt(0.570547^2 - 0.440589^2) = 0.362498 in along the line of action,
// less than the base pitch pi cos phi_t / Pd_t = 0.395472 in: its lowest
// point of single tooth contact lies 0.032974 in past its base tangent
// point. The face ratio, 3 tan 22.5 Pd_t / pi = 2.92, does not move that
// point: the pair was once judged at its mean radius, 0.461047 in, outside
// the base circle, and the analyses failed.
TEST_F(HelicalContactWalk, ASevenToothPinionOnAWideFaceIsRefusedInTheTransversePlane)
{
    walk({"7", "22.5", "3", false, "0.8", "1", "0"});
    EXPECT_EQ(current(), "Tooth Proportions");
    ASSERT_EQ(refusals().size(), 1u) << messagesShown();
    EXPECT_THAT(refusals()[0],
                ::testing::StartsWith("Tooth Proportions: the contact stress of this pair cannot be rated. The pinion's "
                                      "lowest point of single tooth contact, one base pitch (0.3955 in) below where "
                                      "its tips leave contact, lies 0.0330 in beyond the point where the line of "
                                      "action touches the pinion's base circle"));
    expectNoErrorBoxes();
}

// The same pair on a 1 in face (face ratio 0.97) gets the same words.
TEST_F(HelicalContactWalk, TheSamePinionOnANarrowFaceGetsTheSameWords)
{
    walk({"7", "22.5", "1", false, "0.8", "1", "0"});
    EXPECT_EQ(current(), "Tooth Proportions");
    ASSERT_EQ(refusals().size(), 1u) << messagesShown();
    EXPECT_THAT(refusals()[0], ::testing::HasSubstr("(0.3955 in) below where its tips leave contact, lies 0.0330 in"));
    expectNoErrorBoxes();
}

// 9/40, helix 38 degrees, 20 degrees typed transverse: Pd_t = 8 cos 38 =
// 6.304086, base radii 0.670774 and 2.981218 in; the pinion's least tip
// 0.713823 + 0.097 = 0.810823 in rolls 0.455517 in, short of the base
// pitch 0.468289 in by 0.012771 in (the transverse ratio is 0.9487 with the
// gear's 0.01 in edge break, the face ratio 1.57). The gear's largest tip,
// 3.272546 in, rolls 1.349776 in, past C sin 20 = 1.329216 in: it reaches
// below the pinion's base circle too.
TEST_F(HelicalContactWalk, ANinePinionAtThirtyEightDegreesIsRefusedWithoutAFatalBox)
{
    walk({"9", "38", "1", true, "0.8", "0.8", "0.01"});
    EXPECT_EQ(current(), "Tooth Proportions");
    ASSERT_EQ(refusals().size(), 1u) << messagesShown();
    EXPECT_THAT(refusals()[0], ::testing::HasSubstr("one base pitch (0.4683 in) below where its tips leave contact, "
                                                    "lies 0.0128 in beyond"));
    EXPECT_THAT(refusals()[0], ::testing::HasSubstr("The gear's tips reach below the pinion's base circle"));
    expectNoErrorBoxes();
}

// A 12-tooth pinion on the 3 in face: its least tip 0.933794 in rolls
// 0.549091 in, its lowest point of single tooth contact a base pitch in,
// 0.153619 in from its tangent point; the transverse ratio 1.38. Rated, and
// the analyses run.
TEST_F(HelicalContactWalk, ATwelveToothPinionIsRatedAndAnalysed)
{
    walk({"12", "22.5", "3", false, "1", "1", "0"});
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    EXPECT_THAT(refusals(), ::testing::IsEmpty());
    EXPECT_TRUE(navigator().ScoringMaxValues.has_value());
    expectNoErrorBoxes();
}

} // namespace
