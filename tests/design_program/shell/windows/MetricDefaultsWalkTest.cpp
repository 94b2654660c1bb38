#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/MenuItem.h"

#include <gmock/gmock.h>

// Named: the test programs are built as one unit with the other walks.
namespace metric_defaults_walk {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The default design holds a modulus of 30,000,000 psi and a finish of 32
// microinches RMS. Switched to metric units by the user they are shown as the
// same quantities (to six figures): 30e6 · 0.00689475908677537 = 206,842.8
// MPa, 32 · 0.023091 = 0.738912 µm Ra.
class MetricDefaultsWalk : public WalkedProgram {
protected:
    std::string mainText(const char* name, int index = -1)
    {
        return main().get<forms::TextBox>(QString::fromLatin1(name), index).text().toStdString();
    }
    void setMain(const char* name, int index, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), index).setText(QString::fromLatin1(text));
    }
    void metric(bool on)
    {
        main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).setCheckValue(on ? 1 : 0);
        QCoreApplication::processEvents();
    }
    void finish()
    {
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        press(main(), "cmdFinished");
    }
};

TEST_F(MetricDefaultsWalk, ANewMetricDesignShowsTheDefaultsConvertedAndIsRatedOnThem)
{
    metric(true);
    EXPECT_EQ(mainText("txtYoungsModulus", 0), "206843");
    EXPECT_EQ(mainText("txtYoungsModulus", 1), "206843");
    EXPECT_EQ(mainText("txtSurfaceFinish"), "0.738912");
    finish();
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    EXPECT_THAT(messagesShown(), Not(HasSubstr("modulus of elasticity is out of bounds")));
    EXPECT_THAT(messagesShown(), Not(HasSubstr("The set Ra must be")));

    // Back to English units, the numbers the design had.
    metric(false);
    EXPECT_EQ(mainText("txtYoungsModulus", 0), "30000000");
    EXPECT_EQ(mainText("txtSurfaceFinish"), "32");
}

// Saved in metric and read again, from a design in other units: a design
// read brings its own numbers, never converted again.
TEST_F(MetricDefaultsWalk, AMetricDesignReadKeepsItsNumbers)
{
    metric(true);
    setMain("txtYoungsModulus", 1, "113000");
    const auto design = folder.file("metric.cnd");
    dialogs.answerFile(QString::fromStdString(design.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
    ASSERT_TRUE(std::filesystem::exists(design)) << messagesShown();
    main().get<forms::MenuItem>(QStringLiteral("mnuNew")).click();
    ASSERT_EQ(mainText("txtYoungsModulus", 1), "30000000");
    dialogs.answerFile(QString::fromStdString(design.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
    EXPECT_EQ(mainText("txtYoungsModulus", 0), "206843");
    EXPECT_EQ(mainText("txtYoungsModulus", 1), "113000");
    EXPECT_EQ(mainText("txtSurfaceFinish"), "0.738912");
}

// Numbers of the English units typed into metric boxes are still refused,
// and the refusal gives them in the box's unit.
TEST_F(MetricDefaultsWalk, ANumberTypedInEnglishUnitsIsRefusedWithItsMetricValue)
{
    metric(true);
    setMain("txtYoungsModulus", 0, "30000000");
    finish();
    EXPECT_EQ(current(), "Horsepower and CP") << messagesShown();
    EXPECT_THAT(messagesShown(), HasSubstr("The pinion modulus of elasticity is out of bounds"));
    EXPECT_THAT(messagesShown(),
                HasSubstr("The box's 30,000,000 MPa looks typed in psi: in MPa it is 206,842.8; type that"));

    setMain("txtYoungsModulus", 0, "206843");
    setMain("txtSurfaceFinish", -1, "32");
    finish();
    EXPECT_EQ(current(), "Scoring and SubShear Inputs") << messagesShown();
    EXPECT_THAT(messagesShown(), HasSubstr("The set Ra must be between 0.07 and 4.6"));
    EXPECT_THAT(messagesShown(),
                HasSubstr("The box's 32 looks typed in microinches RMS: as Ra in micrometres it is 0.739"));
}

} // namespace
} // namespace metric_defaults_walk
