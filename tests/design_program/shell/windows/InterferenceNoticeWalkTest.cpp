#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "sequence/T_StateNavigator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The default design with other teeth and mesh, walked by Next to the
// analyses step and finished from there: what the analyses step tells the
// user of tips that reach below the mate's base circle.
class InterferenceNoticeWalk : public WalkedProgram {
protected:
    static constexpr const char* AnalysesStep = "Scoring and SubShear Inputs";

    // The warnings on the way (the proportions step's among them) are
    // answered OK; a sound pair is asked nothing.
    void finishWith(const char* pinionTeeth, const char* gearTeeth, bool internal, bool answerWarnings = true)
    {
        if (answerWarnings)
            dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 0).setText(QString::fromLatin1(pinionTeeth));
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).setText(QString::fromLatin1(gearTeeth));
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        next();
        ASSERT_EQ(current(), "Center Distance");
        main().get<forms::OptionButton>(QStringLiteral("optMesh"), internal ? 1 : 0).setSelected(true);
        main().get<forms::OptionButton>(QStringLiteral("optOCDHowInput"), 0).setSelected(true);
        for (int step = 0; step < 20 && current() != AnalysesStep; ++step)
            next();
        ASSERT_EQ(current(), AnalysesStep) << ::testing::PrintToString(messages());
        markAnalysesStep();
        press(main(), "cmdFinished");
    }

    // Every message box from here on is the analyses step's.
    void markAnalysesStep() { beforeAnalyses_ = messages().size(); }
    std::vector<std::string> analysesStepMessages()
    {
        const std::vector<std::string> all = messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(beforeAnalyses_, all.size())), all.end()};
    }

    // The messages that tell of tips below a base circle.
    std::vector<std::string> interferenceNotices()
    {
        std::vector<std::string> notices = messages();
        std::erase_if(notices, [](const std::string& text) { return !text.starts_with("Interference: "); });
        return notices;
    }

private:
    std::size_t beforeAnalyses_ = 0;
};

const std::string GearTipsBelowPinionBase = "the tips of the gear reach below the base circle of the pinion";

// 12/40, Pd 10, 20 degrees, standard proportions: L = 2.6 sin 20 = 0.88925
// in, short of the 40-tooth tips' roll length sqrt(2.1^2 - 1.87939^2) =
// 0.93697 in.
TEST_F(InterferenceNoticeWalk, TwelveToFortyIsToldOnceThatTheGearsTipsReachBelowThePinionsBaseCircle)
{
    finishWith("12", "40", false);
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messages());
    // One cause, one message: no box of the negative start of contact it
    // makes (C1 = 0.88925 - 0.93697 in) besides the notice.
    EXPECT_EQ(analysesStepMessages().size(), 1u) << ::testing::PrintToString(analysesStepMessages());
    const auto notices = interferenceNotices();
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(messages());
    EXPECT_NE(notices[0].find(GearTipsBelowPinionBase), std::string::npos) << notices[0];
    EXPECT_EQ(notices[0].find("tips of the pinion"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("not meaningful"), std::string::npos) << notices[0];
    // The sequence went on: the analyses' results are there.
    EXPECT_TRUE(navigator().ScoringMaxValues.has_value());
    EXPECT_TRUE(navigator().state("Scoring and SubShear Inputs").StateString.has_value());
}

// 20/60 internal, standard proportions: the ring's tips, roll length
// sqrt(2.9^2 - 2.81908^2) = 0.68029 in, fall short of L = 2 sin 20 =
// 0.68404 in, below the pinion's base circle.
TEST_F(InterferenceNoticeWalk, AnInternalPairIsToldOnceThatTheRingsTipsReachBelowThePinionsBaseCircle)
{
    finishWith("20", "60", true);
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messages());
    EXPECT_EQ(analysesStepMessages().size(), 1u) << ::testing::PrintToString(analysesStepMessages());
    const auto notices = interferenceNotices();
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(messages());
    EXPECT_NE(notices[0].find(GearTipsBelowPinionBase), std::string::npos) << notices[0];
}

TEST_F(InterferenceNoticeWalk, TheSoundDefaultPairIsToldNothing)
{
    finishWith("20", "40", false, false);
    EXPECT_EQ(current(), "Scoring and SubShear Graphs");
    EXPECT_THAT(messages(), ::testing::IsEmpty());
}

// Each Next through the analyses step runs them again and tells again,
// once a run.
TEST_F(InterferenceNoticeWalk, ARunAgainTellsAgainOnce)
{
    finishWith("12", "40", false);
    ASSERT_EQ(interferenceNotices().size(), 1u);
    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), AnalysesStep);
    markAnalysesStep();
    next();
    EXPECT_EQ(current(), "Scoring and SubShear Graphs");
    EXPECT_EQ(interferenceNotices().size(), 2u);
    EXPECT_EQ(analysesStepMessages().size(), 1u) << ::testing::PrintToString(analysesStepMessages());
}

} // namespace
