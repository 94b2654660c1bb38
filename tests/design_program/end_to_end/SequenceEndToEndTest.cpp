/*
 * Drives the started design program through its main window as a user would, pressing buttons and
 * menu items and pumping the event loop after each, then checks the navigator's current step, its
 * finished steps, the panels and buttons shown, the clipboard and the results grid. SetUp fixes
 * the working folder, seeds the clipboard and answers the disclaimer before any test runs;
 * TearDown restores the folder. Scripted dialog answers must be queued on the fixture's dialogs
 * recorder before the action that raises the box.
 */
#include "design_program/shell/windows/StartedProgram.h"

#include "forms/MenuItem.h"
#include "grid/Grid.h"
#include "forms/PictureBox.h"
#include "sequence/T_StateNavigator.h"
#include "shell/Clipboard.h"

#include <variant>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The real program started in this process, stepped through its main window
// by the buttons and menus a user presses.
class DesignSequenceRun : public StartedProgram {
protected:
    void SetUp() override
    {
        // The deflection analysis writes its dumps in the current folder.
        std::filesystem::current_path(folder.path());
        // A known text on the clipboard lets the startup test show that nothing was copied before
        // the first Next.
        shellservices::setClipboardText(QStringLiteral("left by another program"));
        answerDisclaimer(true, false);
        // The navigator must exist once the disclaimer is answered; every helper below
        // dereferences it, so the test stops here rather than crashing later.
        ASSERT_NE(startup->gobjStateNavigator(), nullptr);
    }

    // Restores the folder SetUp changed, so later tests in the process do not write into this
    // test's temporary folder.
    void TearDown() override { std::filesystem::current_path(startFolder); }

    forms::Form& main() { return window("frmMain"); }
    cindrel::sequence::T_StateNavigator& navigator() { return *startup->gobjStateNavigator(); }

    // A hidden button still clicks: a user can press only what shows.
    void press(const char* button)
    {
        auto& control = main().get<forms::CommandButton>(QString::fromLatin1(button));
        // Checked before clicking because the click itself works on hidden controls; the press
        // fails if the button or its window is hidden.
        ASSERT_TRUE(control.visible()) << button << " is hidden";
        ASSERT_TRUE(main().visible()) << "the main window is hidden";
        control.click();
        // Runs the work queued by the click before the test reads any state.
        QCoreApplication::processEvents();
    }
    void choose(const char* menu)
    {
        main().get<forms::MenuItem>(QString::fromLatin1(menu)).click();
        QCoreApplication::processEvents();
    }

    std::string current() { return navigator().CurrentState().Name; }
    // The names of the steps passed, in path order: two Nexts give "Startup Screen", "Main
    // Inputs".
    std::vector<std::string> done() { return navigator().StateCollection().Keys(); }
    // The control must exist, because the result of find is dereferenced without a check.
    bool shows(const char* name) { return main().find(QString::fromLatin1(name))->visible(); }

    // The step panels shown, by index.
    std::vector<int> panelsShown()
    {
        std::vector<int> shown;
        // Visits every index of the picStates control array and keeps the visible ones; expectStep
        // requires exactly one.
        for (int index : main().arrayIndexes(QStringLiteral("picStates")))
            if (main().get<forms::PictureBox>(QStringLiteral("picStates"), index).visible())
                shown.push_back(index);
        return shown;
    }

    // What a step shows: its panel alone, and the buttons and menus it offers.
    void expectStep(const std::string& name, int panel, bool previous, bool menus)
    {
        // Labels every failure below with the step being checked.
        SCOPED_TRACE(name);
        EXPECT_EQ(current(), name);
        EXPECT_THAT(panelsShown(), ElementsAre(panel));
        EXPECT_TRUE(main().visible());
        EXPECT_FALSE(window("frmAGMA").visible());
        EXPECT_EQ(shows("cmdPrevious"), previous);
        EXPECT_TRUE(shows("cmdNext"));
        EXPECT_TRUE(shows("cmdFinished"));
        // The output and draw menus show only at some steps, for example Scoring and SubShear
        // Inputs in the Finish test.
        EXPECT_EQ(main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).visible(), menus);
        EXPECT_EQ(main().get<forms::MenuItem>(QStringLiteral("mnuDraw")).visible(), menus);
    }

    std::string clipboard() { return shellservices::clipboardText().toStdString(); }

    // Read when the fixture is built, before SetUp moves the current folder.
    const std::filesystem::path startFolder = std::filesystem::current_path();

    grid::Grid& resultsGrid() { return window("frmScreenOutput").get<grid::Grid>(QStringLiteral("grdOutputs")); }
    // These are the first and last rows of the step's table in the results grid.
    int gridEnd(const char* step) { return navigator().state(step).GridEndRow; }
    int gridStart(const char* step) { return navigator().state(step).GridStartRow; }

    // The clipboard holds the tables of these steps, each under its title
    // on a line of its own, then a CR LF line per row beginning with its first key.
    void expectClipboardHolds(const std::vector<std::string>& stepNames)
    {
        const std::string text = clipboard();
        std::vector<std::string> lines;
        // Splits the text at CR LF; every line, the last included, must end in CR LF, or the
        // ASSERT stops the walk.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << "a line without its CR LF";
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        std::size_t line = 0;
        for (const std::string& name : stepNames) {
            const auto& table = navigator().state(name).StateString;
            ASSERT_TRUE(table.has_value()) << name;
            // The first row's key cell must hold a std::string, because std::get throws on any
            // other alternative.
            const auto& firstKey = std::get<std::string>(table->at(0, cindrel::results::ResultRow::Key));
            ASSERT_LT(line + 1, lines.size());
            EXPECT_EQ(lines[line], navigator().state(name).PrintHeading) << name;
            EXPECT_TRUE(lines[line + 1].starts_with(firstKey + ",")) << name << ": " << lines[line + 1];
            line += 1 + static_cast<std::size_t>(table->rowCount());
        }
        // No lines may follow the last table.
        EXPECT_EQ(line, lines.size());
    }
};

TEST_F(DesignSequenceRun, StartsOnTheStartupScreenWithTheButtonsTakenOver)
{
    expectStep("Startup Screen", 0, false, false);
    EXPECT_THAT(done(), IsEmpty());
    // Before any Next, the seeded text is still on the clipboard.
    EXPECT_EQ(clipboard(), "left by another program") << "nothing is copied before a Next";
    EXPECT_TRUE(startup->gobjOutputs()->AutoUpdate());
}

TEST_F(DesignSequenceRun, NextAndPreviousMoveThroughTheStepsOnTheMainWindow)
{
    press("cmdNext");
    expectStep("Main Inputs", 1, true, false);
    EXPECT_THAT(done(), ElementsAre("Startup Screen"));
    // The Next moves from Startup Screen into Main Inputs, and the clipboard is emptied rather
    // than left holding the seeded text.
    EXPECT_EQ(clipboard(), "") << "the first Next empties the clipboard";

    press("cmdNext");
    expectStep("Center Distance", 2, true, false);
    EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs"));
    EXPECT_EQ(clipboard(), "") << "and so does the second";

    press("cmdNext");
    expectStep("Tooth Thickness", 3, true, false);
    EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs", "Center Distance"));
    // Only after the third Next do the finished tables reach the clipboard: Main Inputs and Center
    // Distance, not Startup Screen.
    expectClipboardHolds({"Main Inputs", "Center Distance"});
    // The results grid follows: a section per table, in path order.
    EXPECT_TRUE(resultsGrid().visible());
    EXPECT_GT(gridStart("Main Inputs"), 0);
    EXPECT_GT(gridStart("Center Distance"), gridEnd("Main Inputs"));
    EXPECT_GE(resultsGrid().rowCount(), gridEnd("Center Distance"));

    press("cmdPrevious");
    expectStep("Center Distance", 2, true, false);
    EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs"));
    // Going back to Center Distance cuts the grid off where that step's section began.
    EXPECT_LE(resultsGrid().rowCount(), gridStart("Center Distance")) << "the grid lost the step gone back over";

    press("cmdPrevious");
    press("cmdPrevious");
    expectStep("Startup Screen", 0, false, false);
    EXPECT_THAT(done(), IsEmpty());
    EXPECT_THAT(dialogs.requests(), IsEmpty()) << "no step asked anything";
}

TEST_F(DesignSequenceRun, FinishTakesTheDefaultDesignToTheLastStep)
{
    press("cmdNext");
    press("cmdFinished");
    // The default design is hobless, its factors typed on the main window.
    EXPECT_THAT(done(), ElementsAre("Startup Screen", "Main Inputs", "Center Distance", "Tooth Thickness",
                                    "Tooth Proportions", "Agma on Main", "Horsepower and CP",
                                    "Scoring and SubShear Inputs"));
    EXPECT_EQ(current(), "Scoring and SubShear Graphs");
    // Compares addresses, so the finish state must be the very state object now current.
    EXPECT_EQ(navigator().LastFinishState(), &navigator().CurrentState());
    // Panel 10 belongs to the last step, which offers neither Next nor Finished.
    EXPECT_THAT(panelsShown(), ElementsAre(10));
    EXPECT_TRUE(shows("cmdPrevious"));
    EXPECT_FALSE(shows("cmdNext"));
    EXPECT_FALSE(shows("cmdFinished"));
    EXPECT_TRUE(main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).visible());
    EXPECT_TRUE(main().get<forms::MenuItem>(QStringLiteral("mnuDraw")).visible());
    EXPECT_THAT(dialogs.requests(), IsEmpty()) << "no step refused or failed";
    expectClipboardHolds({"Main Inputs", "Center Distance", "Tooth Thickness", "Tooth Proportions", "Agma on Main",
                          "Horsepower and CP", "Scoring and SubShear Inputs"});

    press("cmdPrevious");
    expectStep("Scoring and SubShear Inputs", 9, true, true);
    // Going back drops the last finished step, leaving 7 of the 8 names listed above.
    EXPECT_EQ(done().size(), 7u);
}

TEST_F(DesignSequenceRun, FileNewGoesBackToTheStartupScreenKeepingTheAutomaticUpdate)
{
    press("cmdNext");
    press("cmdNext");
    press("cmdNext");
    // Queued before the menu, because New asks whether to save the changed design.
    dialogs.answerMessageBox(dialogs::ButtonNo); // the design changed: not saved
    choose("mnuNew");
    expectStep("Startup Screen", 0, false, false);
    EXPECT_THAT(done(), IsEmpty());
    EXPECT_TRUE(startup->gobjOutputs()->AutoUpdate());
    EXPECT_FALSE(resultsGrid().visible()) << "stepping back with the automatic update off hid the grid";
    // Exactly one message box was raised, and it was the save question.
    const auto asked = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Save current data?"));

    press("cmdNext");
    expectStep("Main Inputs", 1, true, false);
    EXPECT_TRUE(resultsGrid().visible()) << "the next Next fills it again";
}

TEST_F(DesignSequenceRun, FileOpenGoesBackToTheStartupScreen)
{
    const auto design = folder.file("pair.cnd");
    // The program's default design is copied under a new name so that Open has a real file to
    // read.
    std::filesystem::copy_file(programFolder() / "Cindrel.def", design);
    press("cmdNext");
    press("cmdNext");
    // The two answers serve the save question and then the file chooser, in that order.
    dialogs.answerMessageBox(dialogs::ButtonNo);
    dialogs.answerFile(QString::fromStdString(design.string()));
    choose("mnuFileOpen");
    expectStep("Startup Screen", 0, false, false);
    EXPECT_THAT(done(), IsEmpty());
    // Both queued answers were used.
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

TEST_F(DesignSequenceRun, NothingIsAskedWhenTheDesignWasNotChanged)
{
    // With no step taken, New raises no dialog.
    choose("mnuNew");
    expectStep("Startup Screen", 0, false, false);
    EXPECT_THAT(dialogs.requests(), IsEmpty());
}

TEST_F(DesignSequenceRun, ShutDownReleasesTheNavigatorAndItsButtons)
{
    press("cmdNext");
    startup->ShutDown();
    // ShutDown clears the navigator pointer, and the program reports exit code 0.
    EXPECT_EQ(startup->gobjStateNavigator(), nullptr);
    EXPECT_THAT(exitCodes, ElementsAre(0));
    // A click after shutdown must not crash, since the button no longer reaches a navigator.
    main().get<forms::CommandButton>(QStringLiteral("cmdNext")).click(); // reaches nothing
}

} // namespace
