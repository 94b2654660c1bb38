// The manufacturing window's typed values: a number as a user types it, or a
// refusal that names the box.
#include "design_program/model/ReferencePairs.h"
#include "design_program/shell/windows/MainWindowProgram.h"
#include "design_program/shell/windows/WalkedProgram.h"

#include "shell/frmMFGOutputs.h"

#include "dialogs/DialogTypes.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "outputs/T_MFGOutputs.h"

#include <QApplication>

#include <filesystem>
#include <string>

namespace {

// The shipped inch pin list in the program folder: the default pin is a
// list pin that passes the fit checks, so a sound table tells nothing.
class MfgTypedNumbers : public MainWindowProgram {
protected:
    // Copies the shipped PinsE.dat beside the program before the base SetUp, then puts the spur
    // reference pair on Oset, opens the manufacturing window from the main menu and makes it the
    // active window. Every later message box is answered OK, so a refusal is recorded as a request
    // instead of waiting; messages() and lastMessage() read those requests.
    void SetUp() override
    {
        std::filesystem::copy_file(std::filesystem::path(CINDREL_DEFAULT_DESIGN).parent_path() / "PinsE.dat",
                                   programFolder() / "PinsE.dat");
        MainWindowProgram::SetUp();
        cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
        on<forms::MenuItem>("mnuMFGOutputs").click();
        QApplication::setActiveWindow(mfg().window());
        QCoreApplication::processEvents();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }
    forms::Form& mfg() { return window("frmMFGOutputs"); }
    // Member 0 is the pinion's box and 1 the gear's, as the expected refusals name them.
    forms::TextBox& box(const char* name, int index) { return mfg().get<forms::TextBox>(QString::fromLatin1(name), index); }
    void menu(const char* name) { mfg().get<forms::MenuItem>(QString::fromLatin1(name)).click(); }
    void moveDefaults() { mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click(); }
    std::size_t messages() { return dialogs.requestsOf<dialogs::MessageBoxRequest>().size(); }
    std::string lastMessage() { return dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString(); }
    // The tests read 1 as the table shown on the grid and 3 as the state a refused build leaves
    // the window in.
    int viewState() { return startup->manufacturingWindow().ViewState(); }
};

// Ends only the range refusals ("must be ..."); a text that is no number at all is refused without
// it.
#define MoveHint "\r\n\r\n\"<---  move defaults  <---\" fills in the default values."

TEST_F(MfgTypedNumbers, ATextThatIsNoNumberOrNoPinOrSpanIsRefusedByNameAndTheTableStays)
{
    // With the defaults moved in and the grid built once, the table is copied as the reference
    // that every refused case must leave unchanged.
    moveDefaults();
    menu("mnuViewGrid");
    ASSERT_EQ(viewState(), 1);
    const auto built = *startup->gobjMFGOutputs()->MFGArray();
    struct Case {
        const char* box;
        int member;
        std::string typed;
        std::string said;
    };
    // A pasted page is quoted by its first 40 characters.
    const std::string pastedNegative = "-" + std::string(9998, '0') + "1";
    // Also 10000 characters, but no number, so it gets the "is not a number" wording.
    const std::string pastedWord = "x" + std::string(9999, '5');
    const std::string ellipsis = "\xe2\x80\xa6";
    const Case cases[] = {
        {"txtPinDiam", 0, pastedNegative,
         "The measuring pin diameter of the pinion must be a number greater than 0, not \"-" + std::string(39, '0') +
             ellipsis + "\"." MoveHint},
        {"txtTIF", 1, pastedWord,
         "The true involute form clearance of the gear: \"x" + std::string(39, '5') + ellipsis + "\" is not a number."},
        {"txtPinDiam", 0, "0,216", "The measuring pin diameter of the pinion: \"0,216\" is not a number."},
        {"txtPinDiam", 1, "0,5", "The measuring pin diameter of the gear: \"0,5\" is not a number."},
        {"txtTIF", 1, "0,0025", "The true involute form clearance of the gear: \"0,0025\" is not a number."},
        {"txtTeethSpanned", 0, "3,0", "The number of teeth for span measure of the pinion: \"3,0\" is not a number."},
        {"txtTeethSpanned", 1, "1 2", "The number of teeth for span measure of the gear: \"1 2\" is not a number."},
        // Empty is 0, which no pin and no span can be.
        {"txtPinDiam", 1, "", "The measuring pin diameter of the gear must be a number greater than 0, not \"\"." MoveHint},
        {"txtTeethSpanned", 0, " ",
         "The number of teeth for span measure of the pinion must be a whole number from 1 to 32767, not \" \"." MoveHint},
        {"txtTeethSpanned", 1, "0.4",
         "The number of teeth for span measure of the gear must be a whole number from 1 to 32767, not \"0.4\"." MoveHint},
        {"txtTIF", 0, "-0.001",
         "The true involute form clearance of the pinion must be a number of 0 or more (in), not \"-0.001\"." MoveHint},
    };
    // Each case goes back to editing, moves the defaults in so only its own box is wrong, and
    // types its text; building the grid must then add exactly one message, stay in state 3, put
    // the focus on the refused box and leave the table as built.
    for (const Case& c : cases) {
        // Only the first 40 characters, so a pasted page does not flood the failure output.
        SCOPED_TRACE(c.typed.substr(0, 40));
        menu("mnuEditValues");
        moveDefaults();
        box(c.box, c.member).setText(QString::fromStdString(c.typed));
        const std::size_t before = messages();
        menu("mnuViewGrid");
        ASSERT_EQ(messages(), before + 1);
        EXPECT_EQ(lastMessage(), c.said);
        EXPECT_EQ(viewState(), 3);
        EXPECT_TRUE(box(c.box, c.member).hasFocus());
        EXPECT_EQ(*startup->gobjMFGOutputs()->MFGArray(), built);
    }
    // Blanks around a number are no fault, nor is a grouped one.
    moveDefaults();
    // Pads the moved-in span count with blanks; with the padded clearance the grid must be built
    // with no message and a table equal to the reference.
    box("txtTeethSpanned", 0).setText(QStringLiteral(" ") + box("txtTeethSpanned", 0).text() + QStringLiteral(" "));
    box("txtTIF", 0).setText(QStringLiteral(" 0.0025 "));
    const std::size_t before = messages();
    menu("mnuViewGrid");
    EXPECT_EQ(messages(), before);
    EXPECT_EQ(viewState(), 1);
    EXPECT_EQ(*startup->gobjMFGOutputs()->MFGArray(), built);
}

// The default design leaves both clearances empty: the table is built on
// the default path, without the defaults moved in, as with a clearance of 0.
class MfgOnTheDefaultDesign : public WalkedProgram {
protected:
    forms::Form& mfg() { return window("frmMFGOutputs"); }
    void menu(const char* name) { mfg().get<forms::MenuItem>(QString::fromLatin1(name)).click(); }
    forms::TextBox& clearance(int member) { return mfg().get<forms::TextBox>(QStringLiteral("txtTIF"), member); }
};

TEST_F(MfgOnTheDefaultDesign, AnEmptyClearanceIsZeroAndTheTableIsBuilt)
{
    // Walks from the first step to the end, finishes, then opens the manufacturing window on the
    // default design with both clearance boxes empty.
    next();
    press(main(), "cmdFinished");
    main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(mfg().visible());
    ASSERT_EQ(clearance(0).text(), QString());
    ASSERT_EQ(clearance(1).text(), QString());
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    // The program folder holds no pin list: opening said so, the build says nothing.
    const std::size_t opened = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
    // Exactly one message so far, the one opening gave for the absent pin list; it is the baseline
    // the build is measured against.
    EXPECT_EQ(opened, 1u);

    menu("mnuViewGrid");
    EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().size(), opened)
        << dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString();
    ASSERT_EQ(startup->manufacturingWindow().ViewState(), 1) << "the grid shows the table";
    const auto built = *startup->gobjMFGOutputs()->MFGArray();

    // Typing 0 into both clearances must give the same table as leaving them empty.
    menu("mnuEditValues");
    clearance(0).setText(QStringLiteral("0"));
    clearance(1).setText(QStringLiteral("0"));
    menu("mnuViewGrid");
    EXPECT_EQ(startup->manufacturingWindow().ViewState(), 1);
    EXPECT_EQ(*startup->gobjMFGOutputs()->MFGArray(), built);
}

} // namespace
