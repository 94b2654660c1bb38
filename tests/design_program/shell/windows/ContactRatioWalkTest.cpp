#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/ComboBox.h"
#include "forms/TextBox.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// The default design (20/40, Pd 8, 20 degrees, standard centres, addendum
// tolerance 0.003 in, no edge break) walked to the proportions step, its
// addenda typed there and its Next pressed.
class ContactRatioWalk : public WalkedProgram {
protected:
    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        next();
        ASSERT_EQ(current(), "Main Inputs");
    }
    void type(const char* name, int index, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), index).setText(QString::fromLatin1(text));
    }
    void helical(const char* faceWidth)
    {
        main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(1);
        main().get<forms::ComboBox>(QStringLiteral("cmbHAHowMeasured")).setListIndex(0);
        type("txtHelixAngleDEG", -1, "15");
        for (int member : {0, 1})
            type("txtFaceWidth", member, faceWidth);
    }
    // From the main inputs to the proportions, the addendum factors typed,
    // and one Next there.
    void proportionsWithAddenda(const char* factor)
    {
        for (int step = 0; step < 3; ++step)
            next();
        ASSERT_EQ(current(), "Tooth Proportions") << ::testing::PrintToString(messages());
        for (int member : {0, 1})
            type("txtODDim", member, factor);
        next();
    }
    std::vector<std::string> contactRatioWarnings()
    {
        std::vector<std::string> warnings = messages();
        std::erase_if(warnings, [](const std::string& text) { return text.find("less than 1") == std::string::npos; });
        return warnings;
    }
};

// Addendum factor 0.3 less the tolerance 0.003 x 8: least addenda 0.0345 in.
// Tip roll lengths sqrt(1.2845^2 - 1.174616^2) = 0.519825 in and
// sqrt(2.5345^2 - 2.349232^2) = 0.951210 in, less C sin 20 = 1.282576 in:
// Z = 0.188460 in over the base pitch pi cos 20 / 8 = 0.369016 in.
TEST_F(ContactRatioWalk, ShortAddendaAreToldTheirContactRatioAndTheStepGoesOn)
{
    proportionsWithAddenda("0.3");
    EXPECT_THAT(contactRatioWarnings(),
                ::testing::ElementsAre("The contact ratio is 0.5107, less than 1: one pair of teeth leaves contact "
                                       "before the next pair takes up the load, and the gears will not run smoothly. "
                                       "Lengthen the addenda or shorten the edge breaks."));
    EXPECT_EQ(current(), "Agma on Main") << ::testing::PrintToString(messages());
}

TEST_F(ContactRatioWalk, TheDefaultProportionsAreToldNothing)
{
    proportionsWithAddenda("1");
    EXPECT_THAT(messages(), ::testing::IsEmpty());
    EXPECT_EQ(current(), "Agma on Main");
}

// Helical at 15 degrees, Pd_n 8: phi_t = atan(tan 20 / cos 15) = 20.6469
// degrees, Pd_t = 7.727407; the transverse ratio falls to 0.4834 (Z =
// 0.183912 in, pb = 0.380440 in). The face ratio F tan 15 Pd_t / pi is
// 0.3295 on a 0.5 in face, and 0.6591 on a 1 in face, where the total
// 1.1425 keeps a pair in mesh.
TEST_F(ContactRatioWalk, AHelicalPairIsJudgedByItsTotalContactRatio)
{
    helical("0.5");
    proportionsWithAddenda("0.3");
    EXPECT_THAT(contactRatioWarnings(),
                ::testing::ElementsAre(
                    "The total contact ratio is 0.8130 (transverse 0.4834 + face 0.3295), less than 1: one pair of "
                    "teeth leaves contact before the next pair takes up the load, and the gears will not run "
                    "smoothly. Lengthen the addenda or shorten the edge breaks, or widen the face or increase the "
                    "helix angle."));
    EXPECT_EQ(current(), "Agma on Main") << ::testing::PrintToString(messages());
}

TEST_F(ContactRatioWalk, AHelicalFaceOverlapMakesUpForAShortTransverseRatio)
{
    helical("1");
    proportionsWithAddenda("0.3");
    EXPECT_THAT(contactRatioWarnings(), ::testing::IsEmpty());
    EXPECT_EQ(current(), "Agma on Main") << ::testing::PrintToString(messages());
}

} // namespace
