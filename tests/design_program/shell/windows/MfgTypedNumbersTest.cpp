// The manufacturing window's typed values: a number as a user types it, or a
// refusal that names the box.
#include "design_program/model/ReferencePairs.h"
#include "design_program/shell/windows/MainWindowProgram.h"

#include "shell/frmMFGOutputs.h"

#include "dialogs/DialogTypes.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "outputs/T_MFGOutputs.h"

#include <QApplication>

namespace {

class MfgTypedNumbers : public MainWindowProgram {
protected:
    void SetUp() override
    {
        MainWindowProgram::SetUp();
        cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
        on<forms::MenuItem>("mnuMFGOutputs").click();
        QApplication::setActiveWindow(mfg().window());
        QCoreApplication::processEvents();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }
    forms::Form& mfg() { return window("frmMFGOutputs"); }
    forms::TextBox& box(const char* name, int index) { return mfg().get<forms::TextBox>(QString::fromLatin1(name), index); }
    void menu(const char* name) { mfg().get<forms::MenuItem>(QString::fromLatin1(name)).click(); }
    void moveDefaults() { mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click(); }
    std::size_t messages() { return dialogs.requestsOf<dialogs::MessageBoxRequest>().size(); }
    std::string lastMessage() { return dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString(); }
    int viewState() { return startup->manufacturingWindow().ViewState(); }
};

TEST_F(MfgTypedNumbers, ADecimalCommaIsRefusedByNameAndTheTableStays)
{
    moveDefaults();
    menu("mnuViewGrid");
    ASSERT_EQ(viewState(), 1);
    const auto built = *startup->gobjMFGOutputs()->MFGArray();
    struct Case {
        const char* box;
        int member;
        const char* typed;
        const char* said;
    };
    const Case cases[] = {
        {"txtPinDiam", 0, "0,216", "The measuring pin diameter of the pinion: \"0,216\" is not a number."},
        {"txtPinDiam", 1, "0,5", "The measuring pin diameter of the gear: \"0,5\" is not a number."},
        {"txtTIF", 1, "0,0025", "The true involute form clearance of the gear: \"0,0025\" is not a number."},
        {"txtTeethSpanned", 0, "3,0", "The number of teeth for span measure of the pinion: \"3,0\" is not a number."},
        {"txtTeethSpanned", 1, "1 2", "The number of teeth for span measure of the gear: \"1 2\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        menu("mnuEditValues");
        moveDefaults();
        box(c.box, c.member).setText(QString::fromLatin1(c.typed));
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
    box("txtTeethSpanned", 0).setText(QStringLiteral(" ") + box("txtTeethSpanned", 0).text() + QStringLiteral(" "));
    box("txtTIF", 0).setText(QStringLiteral(" 0.0025 "));
    const std::size_t before = messages();
    menu("mnuViewGrid");
    EXPECT_EQ(messages(), before);
    EXPECT_EQ(viewState(), 1);
    EXPECT_EQ(*startup->gobjMFGOutputs()->MFGArray(), built);
}

} // namespace
