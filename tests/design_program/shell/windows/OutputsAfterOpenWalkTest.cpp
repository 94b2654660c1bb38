#include "design_program/shell/windows/DefaultDesignText.h"
#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/MenuItem.h"
#include "forms/Toolbar.h"
#include "grid/Grid.h"

#include <fstream>
#include <functional>
#include <utility>

namespace {

// The results window open beside the main window, Auto Update ticked, while
// the user walks a design and then opens another one.
class OutputsAfterOpen : public WalkedProgram {
protected:
    forms::Form& outputs() { return window("frmScreenOutput"); }
    void menu(forms::Form& form, const char* name, int index = -1)
    {
        form.get<forms::MenuItem>(QString::fromLatin1(name), index).click();
        QCoreApplication::processEvents();
    }
    bool offersUpdate()
    {
        const auto& toolbar = outputs().get<forms::Toolbar>(QStringLiteral("tbrOutputs"));
        return toolbar.buttonVisible(QStringLiteral("btnUpdateOutputs")) ||
               outputs().get<forms::MenuItem>(QStringLiteral("mnuUpdateOutputs")).enabled();
    }
    const grid::Grid& grid() { return outputs().get<grid::Grid>(QStringLiteral("grdOutputs")); }
};

// Opened from the recent-files list as from the Open dialog, the design
// finds the results window up to date: no offer to update, and the grid as
// the walk back to the start by hand leaves it, with none of the last
// design's rows.
TEST_F(OutputsAfterOpen, AnOpenedDesignLeavesTheWindowUpToDateWhicheverWayItWasOpened)
{
    const auto design = folder.file("other.cnd");
    std::ofstream(design, std::ios::binary) << designText({{"frmMain_lblRunNotes", "Other pair"}});
    ASSERT_TRUE(startup->gobjColData()->FileOpen(design.string())); // now on the recent-files list
    menu(main(), "mnuWindowRunningTotals");
    ASSERT_TRUE(outputs().visible());
    ASSERT_TRUE(outputs().get<forms::MenuItem>(QStringLiteral("mnuOptionsAutoUpdate")).checked());

    const std::vector<std::pair<const char*, std::function<void()>>> opens = {
        {"recent files", [this] { menu(main(), "mnuFileRecent", 1); }},
        {"Open dialog",
         [this, &design] {
             dialogs.answerFile(QString::fromStdString(design.string()));
             menu(main(), "mnuFileOpen");
         }},
    };
    for (const auto& [way, open] : opens) {
        SCOPED_TRACE(way);
        next();
        next();
        ASSERT_EQ(current(), "Center Distance");
        ASSERT_GT(grid().rowCount(), 3) << "the walk shows its rows";
        // Walked back by hand, the window shows the start as it should.
        press(main(), "cmdPrevious");
        press(main(), "cmdPrevious");
        ASSERT_EQ(current(), "Startup Screen");
        const std::pair<bool, int> start{grid().visible(), grid().rowCount()};
        ASSERT_FALSE(offersUpdate());
        next();
        next();
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo); // the walk's changes are not saved
        open();
        EXPECT_EQ(current(), "Startup Screen");
        EXPECT_FALSE(offersUpdate());
        EXPECT_EQ(std::make_pair(grid().visible(), grid().rowCount()), start);
    }
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
