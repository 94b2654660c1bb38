#include "ShellFixture.h"

#include "support/TemporaryFolder.h"
#include "support/TextCount.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using testsupport::occurrences;
using vantropetest::settle;

// A settings store that keeps nothing this run and says why.
class StoreThatKeepsNothing : public vantropetest::MemoryStore {
public:
    std::string notKeptNotice() const override { return notice; }
    std::string notice;
};

// The drawing program started by its start routine in a folder of its own,
// where its log file is written.
struct StartNotices : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path previousFolder = std::filesystem::current_path();
    StoreThatKeepsNothing store;
    dialogs::ScriptedDialogProvider dialogProvider;
    dialogs::ScopedDialogProvider scopedProvider{dialogProvider};
    std::unique_ptr<vantrope::Startup> startup;

    StartNotices() { std::filesystem::current_path(folder.path()); }
    ~StartNotices() override
    {
        startup.reset();
        std::filesystem::current_path(previousFolder);
    }

    void start()
    {
        startup = std::make_unique<vantrope::Startup>(store, [](int) {});
        startup->shellServices.PrinterPage = [] { return std::optional<QSizeF>(); };
        startup->Main();
        settle();
    }

    vantrope::frmMessage& messages() { return startup->messages(); }
    QWidget* drawing() { return startup->gears().form().window(); }

    // The drawing window made the active one, as a click in it does.
    void workInTheDrawing()
    {
        drawing()->activateWindow();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), drawing());
    }
};

// A log file that cannot be written and a store that keeps nothing are told
// during start: after start, each is in the message window once, and the
// window is shown in front of the drawing window, which showed after it.
TEST_F(StartNotices, WhatStartHadToTellIsOnScreenInFrontOfTheDrawing)
{
    std::filesystem::create_directory(folder.file("Vantrope.log"));
    store.notice = "Settings changes cannot be kept in /home/user/.config/gearsuite/registry.sqlite3. The name is a "
                   "named pipe, not a settings file. The defaults are used, and changes made in this run are not kept.";
    start();

    EXPECT_TRUE(drawing()->isVisible());
    EXPECT_TRUE(messages().isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &messages());
    const std::string shown = messages().txtMess()->toPlainText().toStdString();
    EXPECT_EQ(occurrences(shown, "The log file cannot be written"), 1u) << shown;
    EXPECT_NE(shown.find("cannot write Vantrope.log"), std::string::npos) << shown;
    EXPECT_EQ(occurrences(shown, "Module; SettingsStore, Description; " + store.notice), 1u) << shown;
}

// With no place saved, the message window stands beside the drawing window
// the first time it shows, at start or with a later message, not over it;
// the place it then had is its own, and the next start takes it whatever
// it covers.
TEST_F(StartNotices, TheMessageWindowStandsBesideTheDrawingUnlessItHasAPlaceOfItsOwn)
{
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start" : "with a later message");
        store.values.clear();
        // The drawing at the left of the small test screen, with room to its right.
        store.values[{"Vantrope", "FormPositions", "frmGears_Left"}] = "15";
        store.values[{"Vantrope", "FormPositions", "frmGears_Top"}] = "15";
        store.notice = atStart ? "Settings changes cannot be kept." : "";
        start();
        if (!atStart)
            startup->logger().LogMessage("clsMesh", "ReadInputs", "13", "Type mismatch", "");
        settle();
        ASSERT_TRUE(messages().isVisible());
        EXPECT_FALSE(messages().frameGeometry().intersects(drawing()->frameGeometry()))
            << "messages at " << messages().frameGeometry().x() << "," << messages().frameGeometry().y()
            << ", drawing at " << drawing()->frameGeometry().x() << "," << drawing()->frameGeometry().y();
        startup->EndProgram();
        startup.reset();
    }
    using Key = std::tuple<std::string, std::string, std::string>;
    // A place stored on a screen that is gone (2000 pixels right, off the
    // 800-pixel test screen) is no place of its own.
    store.values[Key{"Vantrope", "FormPositions", "frmMessage_Left"}] = "30000";
    store.values[Key{"Vantrope", "FormPositions", "frmMessage_Top"}] = "2700";
    store.notice = "Settings changes cannot be kept.";
    start();
    settle();
    ASSERT_TRUE(messages().isVisible());
    EXPECT_FALSE(messages().frameGeometry().intersects(drawing()->frameGeometry()))
        << "messages at " << messages().frameGeometry().x() << "," << messages().frameGeometry().y();
    startup->EndProgram();
    startup.reset();
    store.notice.clear();

    store.values[Key{"Vantrope", "FormPositions", "frmMessage_Left"}] = "2550";
    store.values[Key{"Vantrope", "FormPositions", "frmMessage_Top"}] = "2700";
    start();
    EXPECT_EQ(messages().pos(), QPoint(170, 180));
    EXPECT_TRUE(messages().frameGeometry().intersects(drawing()->frameGeometry()));
}

TEST_F(StartNotices, AStartWithNothingToTellLeavesTheMessageWindowHidden)
{
    start();
    EXPECT_TRUE(drawing()->isVisible());
    EXPECT_FALSE(messages().isVisible());
    EXPECT_EQ(messages().text(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("Vantrope.log")));
}

// Offscreen there is no stacking to look at: that the window was made the
// active one is what can be seen of being brought to the front.
TEST_F(StartNotices, EachNewWarningBringsTheMessageWindowToTheFront)
{
    start();
    workInTheDrawing();
    startup->logger().LogMessage("clsMesh", "ReadInputs", "13", "Type mismatch", "");
    settle();
    EXPECT_TRUE(messages().isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &messages()) << "the first warning";

    // Shown already, behind the drawing the user went back to.
    workInTheDrawing();
    startup->logger().LogMessage("clsMesh", "ReadInputs", "11", "Division by zero", "");
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &messages()) << "a warning while the window is shown behind";

    // Closed by the user: hidden, and back in front with the next one.
    messages().close();
    settle();
    EXPECT_FALSE(messages().isVisible());
    workInTheDrawing();
    startup->logger().LogMessage("clsGear", "Inputs", "6", "Overflow", "");
    settle();
    EXPECT_TRUE(messages().isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &messages()) << "a warning after the window was closed";
    EXPECT_EQ(occurrences(messages().text(), "\r\nModule; "), 3u) << messages().text();
}

} // namespace
