#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/OptionButton.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The default pair (20/40, Pd 8), its gear's fillet cut by a hob too short to
// cut one the AGMA J routine can rate, the CSV setting off. The message gives
// two cures; a user who follows either goes on with a J for the gear.
enum class Cure { StandardHob, FullCircularFillet };

class JFailureAdvice : public WalkedProgram, public ::testing::WithParamInterface<Cure> {
protected:
    void setText(const char* name, int index, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), index).setText(QString::fromLatin1(text));
    }
    void gearFillet(int item) { main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), 1).setListIndex(item); }
};

TEST_P(JFailureAdvice, EachCureTheMessageGivesFindsAJ)
{
    ASSERT_NO_FATAL_FAILURE(walkSpurToToothProportions());
    main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), 0).setListIndex(0);
    gearFillet(1);
    next();
    ASSERT_EQ(current(), "Gear Hob");
    main().get<forms::OptionButton>(QStringLiteral("optNormedHob"), 2).setSelected(true);
    setText("txtHobAddendum", 1, "0.1");
    setText("txtHobEdgeRad", 1, "0.05");
    setText("txtHobPA", 1, "20");
    setText("txtHobProtuberance", 1, "0");
    setText("txtHobTThk", 1, "1.5708");
    // The short hob's roots are reached by the pinion's tips, and its
    // involute ends above where they reach: both told first.
    for (int box = 0; box < 3; ++box)
        dialogs.answerMessageBox(dialogs::ButtonOK);
    next();
    ASSERT_THAT(messages(), SizeIs(3));
    EXPECT_THAT(messages().front(), HasSubstr("There is no clearance between the top of the Pinion teeth and the "
                                              "roots of the Gear teeth"));
    EXPECT_THAT(messages()[1], HasSubstr("Gear Hob: contact on the fillet."));
    const std::string said = messages().back();
    EXPECT_THAT(said, HasSubstr("writes no CSV file")) << said;
    EXPECT_EQ(current(), "Tooth Thickness");

    next();
    ASSERT_EQ(current(), "Tooth Proportions");
    if (GetParam() == Cure::StandardHob) {
        ASSERT_THAT(said, HasSubstr("On the \"Gear Hob\" step press \"Standard Hob\""));
        // The short hob still stands until then, and Tooth Proportions says so again.
        dialogs.answerMessageBox(dialogs::ButtonOK);
        next();
        EXPECT_THAT(messages().back(), HasSubstr("Gear Hob: contact on the fillet."));
        ASSERT_EQ(current(), "Gear Hob");
        press(main(), "cmdDefaultHob", 1);
    } else {
        ASSERT_THAT(said, HasSubstr("choose the \"Full Circular\" fillet type for the gear on the \"Tooth "
                                    "Proportions\" step"));
        gearFillet(0);
    }
    const std::size_t before = messages().size();
    next();
    EXPECT_THAT(messages(), SizeIs(before)) << messages().back();
    EXPECT_EQ(current(), "Agma on Main");
    EXPECT_GT(navigator().JFactors[1], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cures, JFailureAdvice, ::testing::Values(Cure::StandardHob, Cure::FullCircularFillet),
                         [](const auto& info) {
                             return std::string(info.param == Cure::StandardHob ? "StandardHob" : "FullCircularFillet");
                         });

} // namespace
