#include "design_program/outputs/windows/WalkedManufacturing.h"

#include "shell/Clipboard.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "grid/Grid.h"
#include "printing/PreviewControl.h"

#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

// A pinion meshing inside a ring gear is cut with the ring gear's hand of
// helix: the teeth of both wind the same way round the common axis
// direction. An external pair has opposite hands. So a right-hand pinion
// needs a right-hand ring gear, and a left-hand external gear.
struct Hands {
    const char* pinion;
    const char* gear;
};

// The program walked as a user walks it: a helical 20/60 pair of 15 degrees
// on the default design, the mesh chosen on the centre-distance step, and
// the manufacturing window opened from the main window's menu.
class ManufacturingHelixHand : public WalkedManufacturing {
protected:
    forms::ComboBox& hand(int member) { return mfg().get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), member); }
    std::string shownHands() { return (hand(0).text() + "/" + hand(1).text()).toStdString(); }
    std::string storedHand() { return mfg().get<forms::Label>(QStringLiteral("lblHelixHandPinion")).caption().toStdString(); }

    // A mouse click on the option's round button.
    void click(const char* option, int index)
    {
        auto& button = main().get<forms::OptionButton>(QString::fromLatin1(option), index);
        ASSERT_TRUE(shows(button) && button.enabled()) << option << "(" << index << ") is out of reach on " << current();
        QTest::mouseClick(button.widget(), Qt::LeftButton, {}, QPoint(6, button.widget()->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(button.isSelected()) << option << "(" << index << ")";
    }
    void menu(forms::Form& form, const char* name)
    {
        form.get<forms::MenuItem>(QString::fromLatin1(name)).click();
        QCoreApplication::processEvents();
    }

    void designHelicalPair(bool internal)
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 0).setText(QStringLiteral("20"));
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).setText(QStringLiteral("60"));
        ASSERT_NO_FATAL_FAILURE(choose(main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")), QStringLiteral("Helical")));
        main().get<forms::TextBox>(QStringLiteral("txtHelixAngleDEG")).setText(QStringLiteral("15"));
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        next();
        ASSERT_EQ(current(), "Center Distance");
        ASSERT_NO_FATAL_FAILURE(click("optMesh", internal ? 1 : 0));
        ASSERT_NO_FATAL_FAILURE(finish());
        ASSERT_EQ(startup->Oset()->IntExt(), internal ? -1 : 1);
    }
    void finish()
    {
        press(main(), "cmdFinished");
        ASSERT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messages());
    }
    // Back on the main window, from the last step to the centre distance.
    void backToCentreDistance()
    {
        menu(mfg(), "mnuExit");
        ASSERT_TRUE(main().visible());
        for (int step = 0; step < 20 && current() != "Center Distance"; ++step)
            press(main(), "cmdPrevious");
        ASSERT_EQ(current(), "Center Distance");
    }
    void openManufacturing()
    {
        menu(main(), "mnuMFGOutputs");
        ASSERT_TRUE(mfg().visible());
        mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    }

    // The hands of the "Helix hand" row, as pinion/gear, where the sheet is
    // shown: the grid, the preview of the printout, the clipboard's copy.
    std::string gridHands()
    {
        menu(mfg(), "mnuViewGrid");
        auto& grid = mfg().get<grid::Grid>(QStringLiteral("grdMFG"));
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.cellText(row, 0) == "Helix hand")
                return (grid.cellText(row, 1) + "/" + grid.cellText(row, 2)).toStdString();
        return "no hand row";
    }
    std::string printedHands()
    {
        menu(mfg(), "mnuPrintPreview");
        const printing::ReportDocument& document = mfg().get<printing::PreviewControl>(QStringLiteral("prtMFG")).document();
        for (const printing::Page& page : document.pages)
            for (const printing::PageItem& item : page.items) {
                const auto* description = std::get_if<printing::TextItem>(&item);
                if (description == nullptr || description->text.trimmed() != "Helix hand")
                    continue;
                // The values printed on the description's line, left to right.
                std::vector<std::pair<double, QString>> values;
                for (const printing::PageItem& other : page.items)
                    if (const auto* text = std::get_if<printing::TextItem>(&other);
                        text != nullptr && text != description
                        && std::abs(text->baseline.y() - description->baseline.y()) < 1)
                        values.emplace_back(text->baseline.x(), text->text.trimmed());
                std::sort(values.begin(), values.end());
                QStringList texts;
                for (const auto& value : values)
                    texts << value.second;
                return texts.join(QLatin1Char('/')).toStdString();
            }
        return "no hand line";
    }
    std::string copiedHands()
    {
        menu(mfg(), "mnuClip");
        for (const QString& line : shellservices::clipboardText().split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("Helix hand,"))) {
                const QStringList cells = line.split(QLatin1Char(','));
                return (cells.value(1).trimmed() + "/" + cells.value(2).trimmed()).toStdString();
            }
        return "no hand line";
    }
    void expectSheetHands(const std::string& hands)
    {
        EXPECT_EQ(gridHands(), hands) << "grid";
        EXPECT_EQ(printedHands(), hands) << "printout";
        EXPECT_EQ(copiedHands(), hands) << "clipboard";
        menu(mfg(), "mnuEditValues");
    }

    // The design file's line that keeps the pinion's hand.
    std::string savedHandLine(const std::string& name)
    {
        const auto path = folder.file(name);
        dialogs.answerFile(QString::fromStdString(path.string()));
        menu(main(), "mnuFileSaveAs");
        std::ifstream file(path, std::ios::binary);
        std::string line;
        while (std::getline(file, line))
            if (line.starts_with("\"frmMFGOutputs_lblHelixHandPinion\""))
                return line;
        return "no hand line in " + name;
    }
};

// Each hand chosen for either member of an internal pair: one hand for both,
// on the lists and everywhere the sheet goes.
TEST_F(ManufacturingHelixHand, AnInternalPairShowsOneHandForBothMembersEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(designHelicalPair(true));
    ASSERT_NO_FATAL_FAILURE(openManufacturing());
    EXPECT_EQ(shownHands(), "Right/Right") << "the default design's right-hand pinion";

    struct Choice {
        int member;
        const char* item;
        Hands shown;
        const char* stored;
    };
    const Choice choices[] = {
        {0, "Left", {"Left", "Left"}, "1"},
        {0, "Right", {"Right", "Right"}, "0"},
        {1, "Left", {"Left", "Left"}, "1"},
        {1, "Right", {"Right", "Right"}, "0"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string(c.member == 0 ? "pinion " : "gear ") + c.item);
        ASSERT_NO_FATAL_FAILURE(choose(hand(c.member), QString::fromLatin1(c.item)));
        const std::string hands = std::string(c.shown.pinion) + "/" + c.shown.gear;
        EXPECT_EQ(shownHands(), hands);
        EXPECT_EQ(storedHand(), c.stored);
        expectSheetHands(hands);
    }
}

// The mesh switched on the main window with a left-hand pinion chosen: the
// gear's hand follows the mesh, the stored pinion hand and the design file's
// line stay as they were, and a design read back shows the hands it was saved with.
TEST_F(ManufacturingHelixHand, SwitchingTheMeshMovesOnlyTheGearsHand)
{
    ASSERT_NO_FATAL_FAILURE(designHelicalPair(false));
    ASSERT_NO_FATAL_FAILURE(openManufacturing());
    EXPECT_EQ(shownHands(), "Right/Left");
    ASSERT_NO_FATAL_FAILURE(choose(hand(0), QStringLiteral("Left")));
    EXPECT_EQ(shownHands(), "Left/Right");
    expectSheetHands("Left/Right");
    const std::string external = savedHandLine("external.cnd");
    EXPECT_EQ(external, "\"frmMFGOutputs_lblHelixHandPinion\",\"1\"\r");

    // To a ring gear.
    ASSERT_NO_FATAL_FAILURE(backToCentreDistance());
    ASSERT_NO_FATAL_FAILURE(click("optMesh", 1));
    EXPECT_EQ(shownHands(), "Left/Left");
    EXPECT_EQ(storedHand(), "1");
    EXPECT_EQ(savedHandLine("internal.cnd"), external);
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_NO_FATAL_FAILURE(openManufacturing());
    EXPECT_EQ(shownHands(), "Left/Left");
    expectSheetHands("Left/Left");

    // And back to an external gear.
    ASSERT_NO_FATAL_FAILURE(backToCentreDistance());
    ASSERT_NO_FATAL_FAILURE(click("optMesh", 0));
    EXPECT_EQ(shownHands(), "Left/Right");
    EXPECT_EQ(storedHand(), "1");
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_NO_FATAL_FAILURE(openManufacturing());
    expectSheetHands("Left/Right");

    // The internal design read back while the program holds the external
    // one: its file names the hand before the mesh.
    menu(mfg(), "mnuExit");
    if (startup->gobjColData()->DataChanged())
        dialogs.answerMessageBox(dialogs::ButtonNo); // not saved
    dialogs.answerFile(QString::fromStdString(folder.file("internal.cnd").string()));
    menu(main(), "mnuFileOpen");
    ASSERT_EQ(main().get<forms::Label>(QStringLiteral("lblMeshOption")).caption(), "-1");
    EXPECT_EQ(shownHands(), "Left/Left");
    next();
    ASSERT_EQ(current(), "Main Inputs");
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_NO_FATAL_FAILURE(openManufacturing());
    expectSheetHands("Left/Left");
}

} // namespace
