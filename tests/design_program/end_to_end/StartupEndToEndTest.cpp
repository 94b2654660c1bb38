#include "CindrelRun.h"

#include "registry/Store.h"
#include "support/FileText.h"
#include "support/StoreChanges.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/TextCount.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::fileText;

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(CindrelRun, AgreeingWithRunNotesReachesTheMainWindowAndLogsEveryStep)
{
    const std::string notesCopy = folder.file("window.txt").string();
    ASSERT_EQ(run("check frmDisclaimer chkDebugMode 1\n"
                  "click frmDisclaimer cmdAgree 1\n"
                  "save-text frmMisc txtNotes " + notesCopy + "\n"
                  "close frmMain\n"),
              0)
        << errors;
    EXPECT_THAT(errors, Not(HasSubstr("test script:")));

    const std::vector<std::string> records = linesOf(fileText(programFolder() / "RunNotes.dat"));
    ASSERT_GE(records.size(), 3u);
    EXPECT_TRUE(std::regex_match(records[0], std::regex("#\\d{4}-\\d{2}-\\d{2}#,#\\d{2}:\\d{2}:\\d{2}#")));
    EXPECT_EQ(records[1], "\"1, Cindrel Version: 1.0.0\"");
    EXPECT_EQ(records[2], "\"2, Going to load clsRegistry\"");
    const auto at = [&](const std::string& text) {
        for (std::size_t i = 1; i < records.size(); ++i)
            if (records[i].ends_with(", " + text + "\""))
                return i;
        return std::size_t{0};
    };
    EXPECT_LT(at("Loading Oset"), at("Going to load AGMA Form"));
    EXPECT_LT(at("in frmAGMA_Form_Load"), at("frmMain Form_Load"));
    EXPECT_LT(at("frmMain Loaded."), at("Loading Ouputs Class"));
    EXPECT_LT(at("Loading Ouputs Form, Showing"), at("Loading StateNavigator"));
    EXPECT_LT(at("Loading StateNavigator"), at(" Loading: T-colData."));
    EXPECT_GT(at("Loading Oset"), 2u);

    // The window showed the same lines as the file holds, newest first, up to the moment it was read.
    std::vector<std::string> shown = linesOf(fileText(notesCopy));
    ASSERT_FALSE(shown.empty());
    std::reverse(shown.begin(), shown.end());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ("\"" + shown[i] + "\"", records.at(i + 1));

    registry::Store store(folder.file("registry.sqlite3"));
    registry::Handle key = 0;
    ASSERT_EQ(store.openKey(registry::root::CurrentUser, "Software\\Tesmark\\Cindrel\\Windows\\frmMain",
                            registry::access::Read, key),
              registry::status::Success)
        << "closing the main window stored its place";
    store.closeKey(key);
}

TEST_F(CindrelRun, DisagreeingEndsTheProgramCleanlyWithNothingWritten)
{
    ASSERT_EQ(run("click frmDisclaimer cmdAgree 0\n"), 0) << errors;
    EXPECT_THAT(errors, Not(HasSubstr("test script:")));
    EXPECT_FALSE(std::filesystem::exists(programFolder() / "RunNotes.dat"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(programFolder()), {}), 1)
        << "only the default design the program folder came with";
}

// A named pipe where the settings store should be: never opened (it would
// wait for good), and told in one message box at start, naming the store and
// why; its refused changes make one line on the error output, not one each.
TEST_F(CindrelRun, AStoreThatCannotBeUsedIsToldOnceAtStart)
{
    const std::filesystem::path store = folder.file("registry.sqlite3");
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    // The box is left unanswered, so that the script's failure shows its text.
    EXPECT_EQ(run("check frmDisclaimer chkDebugMode 1\n"
                  "click frmDisclaimer cmdAgree 1\n"
                  "close frmMain\n"),
              3)
        << errors;
    const auto count = [&](const std::string& part) { return testsupport::occurrences(errors, part); };
    EXPECT_EQ(count("No scripted answer for message box"), 1u) << errors;
    EXPECT_EQ(count("\": Settings changes cannot be kept in " +
                    store.string() +
                    ". The name is a named pipe, not a settings file. The defaults are used, and changes made in "
                    "this run are not kept."),
              1u)
        << errors;
    EXPECT_EQ(count("a change was not kept"), 1u) << errors;
}

// Another program holds the store's lock (a change under way; the program
// opens and reads the store without it) from before the start, or
// from when the disclaimer shows: the first change that meets it waits for
// it once, and one message box tells that no change is kept; every later
// change of the run (window places at the end among them) is refused
// without trying the store, so the run ends long before the many waits of
// 5 s each would. The box is left unanswered, so that the script's failure
// shows its text.
TEST_F(CindrelRun, AStoreLockedByAnotherProgramIsToldOnceAndWaitedForOnce)
{
    const struct {
        const char* when;
        bool beforeStart;
        const char* consequence;
        // The store's lines on the error output: the lock. The opening
        // reads without it, so a lock held from before the start is met by
        // the first change too.
        std::size_t storeLines;
    } cases[] = {
        {"before the start", true, "Changes made from now on in this run are not kept.", 1},
        {"from the disclaimer on", false, "Changes made from now on in this run are not kept.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::filesystem::path store = folder.file("registry.sqlite3");
        std::filesystem::remove(store);
        {
            // A store an earlier run made.
            registry::Store earlier(store);
            registry::Handle key = 0;
            ASSERT_EQ(earlier.createKey(registry::root::CurrentUser, "Software\\Tesmark", registry::access::All, key),
                      registry::status::Success);
        }
        const std::filesystem::path shown = folder.file("disclaimer-shown");
        const std::filesystem::path locked = folder.file("locked");
        std::filesystem::remove(shown);
        std::filesystem::remove(locked);
        if (c.beforeStart)
            std::ofstream(shown) << "";

        std::atomic<bool> ended = false;
        std::thread otherProgram([&] {
            while (!std::filesystem::exists(shown) && !ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const testsupport::StoreWriteLock lock(store);
            std::ofstream(locked) << (lock.held() ? "held" : "not held");
            while (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        if (c.beforeStart)
            while (!std::filesystem::exists(locked))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int exitCode = run("check frmDisclaimer chkDebugMode 1\n"
                                 "save-text frmDisclaimer chkDebugMode " + shown.string() + "\n"
                                 "wait-file " + locked.string() + "\n"
                                 "click frmDisclaimer cmdAgree 1\n"
                                 "close frmMain\n");
        ended = true;
        otherProgram.join();
        EXPECT_EQ(fileText(locked), "held");
        EXPECT_EQ(exitCode, 3) << errors;
        const auto count = [&](const std::string& part) { return testsupport::occurrences(errors, part); };
        EXPECT_EQ(count("No scripted answer for message box"), 1u) << errors;
        EXPECT_EQ(count("\": Settings changes cannot be kept in " + store.string() +
                        ". Another program kept it locked for more than 5 seconds. " + c.consequence),
                  1u)
            << errors;
        EXPECT_EQ(count("registry: "), c.storeLines) << errors;
        EXPECT_EQ(count("registry: " + store.string() + " stayed locked by another program"), 1u) << errors;
    }
}

// A start and a quit of the program on a store it has used before each
// write it in one change at most, counted from the store's file while the
// program waits between the two.
TEST_F(CindrelRun, AStartAndAQuitEachWriteTheStoreInOneChangeAtMost)
{
    const auto storeFile = folder.file("registry.sqlite3");
    ASSERT_EQ(run("click frmDisclaimer cmdAgree 1\nclose frmMain\n"), 0) << errors;
    const std::optional<std::uint32_t> made = testsupport::committedChanges(storeFile);
    ASSERT_TRUE(made.has_value()) << "the store's changes cannot be counted";
    ASSERT_GT(*made, 0u) << "the first run wrote the store";

    const auto started = folder.file("started.txt");
    const auto quit = folder.file("quit");
    QProcess program;
    begin(program, "check frmDisclaimer chkDebugMode 1\n"
                   "click frmDisclaimer cmdAgree 1\n"
                   "save-text frmMisc txtNotes " + started.string() + "\n"
                   "wait-file " + quit.string() + "\n"
                   "close frmMain\n");
    for (int waited = 0; !std::filesystem::exists(started) && program.state() != QProcess::NotRunning && waited < 60000;
         waited += 20)
        program.waitForFinished(20);
    ASSERT_TRUE(std::filesystem::exists(started)) << "the program ended before it was started";
    const std::optional<std::uint32_t> atStart = testsupport::committedChanges(storeFile);
    std::ofstream(quit) << "quit";
    ASSERT_EQ(end(program), 0) << errors;
    const std::optional<std::uint32_t> atEnd = testsupport::committedChanges(storeFile);
    ASSERT_TRUE(atStart && atEnd);
    EXPECT_LE(*atStart - *made, 1u) << "changes at start";
    EXPECT_LE(*atEnd - *atStart, 1u) << "changes at quit";
}

TEST_F(CindrelRun, AScriptThatCannotBeFollowedFailsTheRun)
{
    EXPECT_EQ(run("click frmDisclaimer cmdNowhere 1\nclick frmDisclaimer cmdAgree 0\n"), 3);
    EXPECT_THAT(errors, HasSubstr("no control cmdNowhere"));
}


TEST_F(CindrelRun, TheMainWindowSwitchesToMetricAndExitsFromItsMenu)
{
    const std::string pitchCaption = folder.file("pitch.txt").string();
    const std::string powerMode = folder.file("power.txt").string();
    // Ticking the box changed the design: Exit asks to save it, answered No.
    ASSERT_EQ(run("answer-message 7\n"
                  "check frmDisclaimer chkDebugMode 1\n"
                  "click frmDisclaimer cmdAgree 1\n"
                  "check frmMain chkMetricUnits 1\n"
                  "save-text frmMain lblGearPitch " + pitchCaption + "\n"
                  "save-text frmMain lblPowerHowInput " + powerMode + "\n"
                  "menu frmMain mnuFileExit\n"),
              0)
        << errors;
    EXPECT_THAT(errors, Not(HasSubstr("test script:")));
    EXPECT_EQ(fileText(pitchCaption), "module ");
    EXPECT_EQ(fileText(powerMode), "1") << "the load's default mode is written when the window loads";
    const std::string notes = fileText(programFolder() / "RunNotes.dat");
    EXPECT_THAT(notes, HasSubstr(", frmMain Loaded.\""));
    EXPECT_THAT(notes, HasSubstr(", resizing: frmMain, "));
}

} // namespace
