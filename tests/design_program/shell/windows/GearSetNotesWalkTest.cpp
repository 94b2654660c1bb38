#include "design_program/shell/windows/DefaultDesignText.h"
#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "outputs/clsQXOutputs.h"
#include "printing/ReportDocument.h"

#include <QApplication>
#include <QTest>

#include <fstream>

namespace {

// The gear-set notes as a user writes them: typed in the notes window, then
// the main window clicked, the design saved, printed and reopened.
class GearSetNotes : public WalkedProgram {
protected:
    forms::Form& notes() { return window("frmRunNotes"); }
    forms::TextBox& box() { return notes().get<forms::TextBox>(QStringLiteral("txtRunNotes")); }
    QString stored() { return main().get<forms::Label>(QStringLiteral("lblRunNotes")).caption(); }
    void menu(const char* name)
    {
        main().get<forms::MenuItem>(QString::fromLatin1(name)).click();
        QCoreApplication::processEvents();
    }
    void activate(forms::Form& form)
    {
        form.window()->activateWindow();
        QCoreApplication::processEvents();
    }
    void type(const QString& text)
    {
        activate(notes());
        box().keyTarget()->setFocus();
        // After what is there, unless the placeholder is selected to be typed over.
        if (box().selLength() == 0)
            QTest::keyClick(box().keyTarget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box().keyTarget(), text);
        QCoreApplication::processEvents();
    }
    std::filesystem::path designWithNotes(const char* name, const std::string& notes)
    {
        const auto path = folder.file(name);
        std::ofstream(path, std::ios::binary) << designText({{"frmMain_lblRunNotes", notes}});
        return path;
    }
    // The texts of the report's first page.
    QStringList reportTexts()
    {
        startup->gobjOutputs()->PrintDocument(true);
        return startup->gobjOutputs()->reportPrinter().document().pageTexts(0);
    }
};

// What is typed is the design's notes at once: a switch of windows, a save
// and a print take it, and coming back to the notes window keeps it.
TEST_F(GearSetNotes, TypedNotesAreSavedPrintedAndKeptWhenTheWindowIsActivatedAgain)
{
    menu("mnuWindowNotes");
    ASSERT_TRUE(notes().visible());
    EXPECT_EQ(box().text(), "Nothing");
    EXPECT_EQ(box().selLength(), 7) << "the placeholder is selected, so typing replaces it";
    type(QStringLiteral("Hardened \"B\" pair"));
    activate(main());
    EXPECT_EQ(stored(), "Hardened ~dblquotesB~dblquotes pair");
    EXPECT_TRUE(startup->gobjColData()->DataChanged());

    const auto saved = folder.file("typed.cnd");
    dialogs.answerFile(QString::fromStdString(saved.string()));
    menu("mnuFileSaveAs");
    EXPECT_NE(fileText(saved).find("\"frmMain_lblRunNotes\",\"Hardened ~dblquotesB~dblquotes pair\"\r\n"),
              std::string::npos);
    EXPECT_TRUE(reportTexts().contains(QStringLiteral("Hardened \"B\" pair")));

    activate(notes());
    notes().show();
    EXPECT_EQ(box().text(), "Hardened \"B\" pair");
    type(QStringLiteral(", ground"));
    activate(main());
    EXPECT_EQ(stored(), "Hardened ~dblquotesB~dblquotes pair, ground");
    EXPECT_TRUE(reportTexts().contains(QStringLiteral("Hardened \"B\" pair, ground")));

    // Closed and opened again, the window shows what was typed.
    notes().unload();
    menu("mnuWindowNotes");
    EXPECT_EQ(box().text(), "Hardened \"B\" pair, ground");
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

// The notes belong to the design: a design opened, or File New, shows its
// own notes in the open window, never mixed with what was typed before.
TEST_F(GearSetNotes, ADesignOpenedOrNewShowsItsOwnNotes)
{
    const auto cut = designWithNotes("cut.cnd", "Cut pair ~dblquotes7~dblquotes");
    const auto ground = designWithNotes("ground.cnd", "Ground pair");
    menu("mnuWindowNotes");
    type(QStringLiteral("Typed first"));
    dialogs.answerMessageBox(dialogs::ButtonNo); // the typed notes are not saved
    ASSERT_TRUE(startup->gobjColData()->FileOpen(cut.string()));
    EXPECT_EQ(box().text(), "Cut pair \"7\"");
    EXPECT_EQ(stored(), "Cut pair ~dblquotes7~dblquotes");
    EXPECT_FALSE(startup->gobjColData()->DataChanged()) << "showing the notes read changes nothing";

    ASSERT_TRUE(startup->gobjColData()->FileOpen(ground.string()));
    EXPECT_EQ(box().text(), "Ground pair");

    type(QStringLiteral(" to AGMA 10"));
    EXPECT_EQ(stored(), "Ground pair to AGMA 10");
    dialogs.answerMessageBox(dialogs::ButtonNo);
    menu("mnuNew");
    EXPECT_EQ(box().text(), "Nothing");
    EXPECT_EQ(stored(), "Nothing");
    EXPECT_FALSE(startup->gobjColData()->DataChanged());
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().size(), 2u) << "asked to save before each change of design";
}

} // namespace
