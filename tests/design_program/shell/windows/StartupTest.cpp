/*
 * Drives the program's start from the disclaimer onward through the StartedProgram fixture and
 * checks what it shows, logs and stores. Most tests answer the disclaimer with answerDisclaimer,
 * then read windows by name with window(), the message boxes the dialogs double recorded, the run
 * log through runLogLines() and files through fileText(). Settings are checked by opening a fresh
 * clsRegisty over the same store beside a quiet RunNotes, and store writes are counted with
 * storeChanges. Cases that need their own mounts or an unprivileged user run this same test binary
 * again with one disabled test selected, passing folders and result paths through environment
 * variables.
 */
#include "StartedProgram.h"

#include "analyses/AnalysisReport.h"
#include "analyses/ContactAnalyses.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/PictureBox.h"
#include "forms/Timer.h"
#include "runtime/RuntimeError.h"
#include "support/ChildProcess.h"
#include "support/FifoWatchdog.h"
#include "support/FolderFlushFailing.h"
#include "support/FolderNames.h"
#include "support/StoreChanges.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Whether `expected` appear in `lines` in this order (other lines between them allowed).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    // Each search starts just past the previous match, so the texts must come in the given order.
    // A line matches when the part after its first ", " equals the text, which skips the note
    // number. Example: lines {"1, a", "2, x", "3, b"} with expected {"a", "b"} match at index 0,
    // then at index 2, and the result is true.
    auto at = lines.begin();
    for (const std::string& text : expected) {
        at = std::find_if(at, lines.end(), [&](const std::string& line) {
            // A line with no ", " never matches.
            const std::size_t comma = line.find(", ");
            return comma != std::string::npos && line.substr(comma + 2) == text;
        });
        if (at == lines.end())
            return false;
        // Moving past the match means a text listed twice must appear twice.
        ++at;
    }
    // An empty expected list is always in order.
    return true;
}

// Main() alone shows the disclaimer and nothing answers it, so the test only reads its controls.
// The debug box is shown unchecked, while the run-notes box is hidden yet checked.
TEST_F(StartedProgram, TheDisclaimerShowsTheVersionAndOnlyTheRunNotesChoice)
{
    startup->Main();
    forms::Form& disclaimer = window("frmDisclaimer");
    EXPECT_TRUE(disclaimer.visible());
    EXPECT_EQ(disclaimer.caption(), "Cindrel Disclaimer:");
    EXPECT_EQ(disclaimer.get<forms::Label>(QStringLiteral("Label2")).caption(), "Cindrel Version: 1.0.0");
    EXPECT_TRUE(disclaimer.get<forms::CheckBox>(QStringLiteral("chkDebugMode")).visible());
    EXPECT_EQ(disclaimer.get<forms::CheckBox>(QStringLiteral("chkDebugMode")).checkValue(), 0);
    EXPECT_FALSE(disclaimer.get<forms::CheckBox>(QStringLiteral("chkWriteRunNotes2File")).visible());
    EXPECT_EQ(disclaimer.get<forms::CheckBox>(QStringLiteral("chkWriteRunNotes2File")).checkValue(), 1);
}

TEST_F(StartedProgram, AgreeingWithRunNotesStartsEverythingInOrderAndLogsIt)
{
    // Agreeing with run notes on. An empty exitCodes shows the exit callback was never called.
    answerDisclaimer(true, true);
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_FALSE(startup->windows().isLoaded(QStringLiteral("frmDisclaimer")));
    EXPECT_TRUE(window("frmMisc").visible());
    EXPECT_TRUE(window("frmMain").visible());
    EXPECT_TRUE(window("frmScreenOutput").visible());
    EXPECT_FALSE(window("frmAGMA").visible());
    EXPECT_FALSE(window("frmMFGOutputs").visible());
    EXPECT_FALSE(window("frmMain").get<forms::CommandButton>(QStringLiteral("cmdPrevious")).visible());
    // The units labels are control arrays, and index 0 is read. Inch labels go with a LengthFactor
    // of 1.0.
    EXPECT_EQ(window("frmMain").get<forms::Label>(QStringLiteral("lblLengthUnits"), 0).caption(), "(in) ");
    EXPECT_EQ(window("frmMain").get<forms::Label>(QStringLiteral("lblTempUnits"), 0).caption(), "(\u00B0F) ");
    EXPECT_EQ(startup->units().LengthFactor, 1.0);
    ASSERT_NE(startup->gobjRegisty(), nullptr);
    ASSERT_NE(startup->Oset(), nullptr);
    ASSERT_NE(startup->gobjColData(), nullptr);

    const std::vector<std::string> lines = runLogLines();
    ASSERT_GE(lines.size(), 2u);
    // Only the first two notes are fixed. The rest are checked for order only, so other notes may
    // come between them.
    EXPECT_EQ(lines[0], "1, Cindrel Version: 1.0.0");
    EXPECT_EQ(lines[1], "2, Going to load clsRegistry");
    EXPECT_TRUE(inOrder(lines, {"Going to load clsRegistry", "Loading API access registry Class T_RegistryIO",
                                "Software\\Tesmark\\Cindrel\\", "Loading Oset", "T_scoring initializing",
                                "Going to load AGMA Form", "in frmAGMA_Form_Load",
                                // The AGMA window opens where the main window stands: it loads it first.
                                "frmMain Form_Load", "frmMain Loaded.", "Going to fill Tree-View with materials",
                                "Loaded AGMA form, Going to load Main Form, MSCOMCTL.OCX, olch2x32.ocx ",
                                "Going to load Manufacturing Outputs Form, VSPrint7.OCX, MSHFLXGD.OCX",
                                "Loading Ouputs Class", "Loading Ouputs Form, Showing", "Loading StateNavigator",
                                " Loading: T-colData."}));
    // The text before each line's first comma must equal its index plus one: index 0 reads "1",
    // index 1 reads "2", so no note was skipped or numbered twice.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), std::to_string(i + 1)) << "numbered without gaps";

    // The file opens with a #date#,#time# line, then each note in double quotes, all with CRLF
    // endings. The search is not anchored at the end, so later notes may follow.
    const std::string file = fileText(programFolder() / "RunNotes.dat");
    EXPECT_TRUE(std::regex_search(file, std::regex("^#\\d{4}-\\d{2}-\\d{2}#,#\\d{2}:\\d{2}:\\d{2}#\r\n"
                                                   "\"1, Cindrel Version: 1.0.0\"\r\n"
                                                   "\"2, Going to load clsRegistry\"\r\n")));
    // Two spaces after the comma, because that note's own text begins with a space.
    EXPECT_NE(file.find(",  Loading: T-colData.\"\r\n"), std::string::npos);
}

TEST_F(StartedProgram, WithoutRunNotesNothingIsLoggedAndTheFileHoldsOnlyItsDate)
{
    // Run notes off: the misc window stays hidden and no note is counted. RunNotes.dat is still
    // made, and regex_match checks that its whole text is the single date line.
    answerDisclaimer(true, false);
    EXPECT_TRUE(window("frmMain").visible());
    EXPECT_FALSE(window("frmMisc").visible());
    EXPECT_EQ(startup->runLog().RunNoteCount(), 0);
    EXPECT_TRUE(runLogLines().empty());
    EXPECT_TRUE(std::regex_match(fileText(programFolder() / "RunNotes.dat"),
                                 std::regex("#\\d{4}-\\d{2}-\\d{2}#,#\\d{2}:\\d{2}:\\d{2}#\r\n")));
}

// What escapes a menu, a button or a timer of the running program is shown
// to the user, run notes or not, is kept in the run log when there is one,
// and the program serves the next event.
TEST_F(StartedProgram, ErrorsEscapingHandlersAreShownAndTheProgramGoesOn)
{
    // Two rounds, each with a fresh Startup: first without run notes, then with them.
    for (const bool runNotes : {false, true}) {
        SCOPED_TRACE(runNotes ? "with run notes" : "without run notes");
        if (runNotes) {
            // The same error again within a second is shown once: let the
            // first round's boxes age out.
            QTest::qWait(1100);
            // The old Startup is destroyed before the new one is made on the same store. The new
            // callback still appends to this fixture's exitCodes.
            startup.reset();
            startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
        }
        answerDisclaimer(true, runNotes);
        // Every box gets OK, so none of the three error boxes waits for an answer.
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        forms::Form& main = window("frmMain");
        // Handlers are added to the main window at run time: a menu item that raises a runtime
        // error, a button that throws a plain int, and a timer that raises another error.
        auto& item = main.add<forms::MenuItem>({QStringLiteral("mnuFailing")});
        auto& button = main.add<forms::CommandButton>({QStringLiteral("cmdFailing")});
        auto& timer = main.add<forms::Timer>({QStringLiteral("tmrFailing")});
        int runs = 0;
        item.onClick.connect([&] {
            ++runs;
            runtime::raise(runtime::Overflow);
        });
        button.onClick.connect([&] {
            ++runs;
            throw 7;
        });
        timer.onTimer.connect([&] {
            // The timer disables itself before anything else, so it fires once and runs cannot
            // climb past 3.
            timer.setEnabled(false);
            ++runs;
            runtime::raise(runtime::FileNotFound);
        });
        // Boxes are counted from here, which leaves out those from the start and from the first
        // round.
        const std::size_t boxesBefore = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();

        item.action()->trigger();
        static_cast<QAbstractButton*>(button.widget())->click();
        // An interval of 1 sets the timer going. qWaitFor then runs the event loop until all three
        // handlers have run, or fails after two seconds.
        timer.setInterval(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 3; }, 2000));
        // One more pass of the event loop lets work queued after the third run finish before the
        // boxes are read.
        QCoreApplication::processEvents();

        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        // One box per error, in the order they were triggered: menu, button, timer.
        ASSERT_EQ(boxes.size(), boxesBefore + 3);
        EXPECT_TRUE(boxes[boxesBefore].text.startsWith(QStringLiteral("Error 6: Overflow")));
        // For the thrown int only the error number at the start of the text is checked.
        EXPECT_TRUE(boxes[boxesBefore + 1].text.startsWith(QStringLiteral("Error 5: ")));
        EXPECT_TRUE(boxes[boxesBefore + 2].text.startsWith(QStringLiteral("Error 53: File not found")));
        const std::vector<std::string> lines = runLogLines();
        // Only the menu's error is looked for in the log. It must be there exactly when run notes
        // are on.
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.ends_with("Error in module; Startup, routine; Click, Error#; 6, Description; Overflow");
        });
        EXPECT_EQ(logged, runNotes);

        // A second trigger runs the handler once more. This shows the program still serves events,
        // did not call the exit callback and kept its main window.
        item.action()->trigger();
        EXPECT_EQ(runs, 4);
        EXPECT_TRUE(exitCodes.empty());
        EXPECT_TRUE(main.visible());
    }
}

TEST_F(StartedProgram, DisagreeingEndsTheProgramWithNothingStarted)
{
    // Disagreeing calls the exit callback with 0, leaves the registry unloaded and creates no
    // RunNotes.dat, even though run notes were chosen.
    answerDisclaimer(false, true);
    EXPECT_THAT(exitCodes, ElementsAre(0));
    EXPECT_EQ(startup->gobjRegisty(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(programFolder() / "RunNotes.dat"));
}

TEST_F(StartedProgram, ClosingTheDisclaimerEndsTheProgram)
{
    startup->Main();
    // Closing the disclaimer from its control menu ends the program with the same code 0 as
    // disagreeing, and nothing is loaded.
    window("frmDisclaimer").unload(forms::UnloadReason::FormControlMenu);
    EXPECT_THAT(exitCodes, ElementsAre(0));
    EXPECT_EQ(startup->gobjRegisty(), nullptr);
}

// Run notes that can be written in neither place do not stop the start:
// the program runs without the file, says once where the notes could not
// go, and keeps them in its window.
TEST_F(StartedProgram, RunNotesThatCanGoNowhereLeaveTheProgramRunning)
{
    // Both places the notes could go are taken: by folders in the first round and by FIFOs in the
    // second.
    const auto inProgram = programFolder() / "RunNotes.dat";
    const auto inUser = folder.file("user") / "RunNotes.dat";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFOs" : "folders");
        // Each round starts from a removed program entry and a new, empty user folder.
        std::filesystem::remove_all(inProgram);
        std::filesystem::remove_all(folder.file("user"));
        std::filesystem::create_directories(folder.file("user"));
        for (const auto& path : {inProgram, inUser}) {
            if (fifo)
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(path);
        }
        // The watchdogs report through fired() whether a FIFO was opened. Under POSIX, opening a
        // FIFO for writing blocks while there is no reader.
        testsupport::FifoWatchdog programWatchdog(inProgram), userWatchdog(inUser);
        exitCodes.clear();
        startup.reset();
        // The Startup is made after the paths exist, so it meets them from its first note.
        startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
        const std::size_t boxesBefore = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        // A single OK is queued for the one box expected about the notes.
        dialogs.answerMessageBox(dialogs::ButtonOK);
        answerDisclaimer(true, true);

        EXPECT_THAT(exitCodes, IsEmpty());
        EXPECT_TRUE(window("frmMain").visible());
        EXPECT_NE(startup->gobjColData(), nullptr);
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        // Exactly one box, with the exclamation icon, naming both paths.
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        const std::string told = boxes.back().text.toStdString();
        EXPECT_EQ(boxes.back().icon, dialogs::IconExclamation);
        EXPECT_NE(told.find("Cannot write the file " + inProgram.string()), std::string::npos) << told;
        EXPECT_NE(told.find("Cannot write the file " + inUser.string()), std::string::npos) << told;
        const std::vector<std::string> lines = runLogLines();
        ASSERT_GE(lines.size(), 2u);
        // The second note says where the notes failed to go. The first is still the version line.
        EXPECT_EQ(lines[1], "2, Run notes cannot be written to " + inProgram.string() + " nor to " + inUser.string() +
                                "; they are kept in this window only");

        // Later errors go to the window without another word about the file.
        startup->MainErrHandler("T_Set", "C", "6", "Overflow", "");
        // No new box. The window's log grows by exactly one line.
        EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().size(), boxesBefore + 1);
        EXPECT_EQ(lines.size() + 1, runLogLines().size());
        // Neither path was replaced or removed: each keeps its FIFO or folder type.
        for (const auto& path : {inProgram, inUser})
            EXPECT_EQ(std::filesystem::status(path).type(),
                      fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        // No name beginning with .RunNotes is left in the program folder.
        EXPECT_THAT(testsupport::namesStartingWith(programFolder(), ".RunNotes"), IsEmpty());
        EXPECT_FALSE(programWatchdog.fired() || userWatchdog.fired()) << "a FIFO was opened";
        // Reset at the end of each round, before the next round removes the paths.
        startup.reset();
    }
}

namespace {

// The earlier log is written into both folders before the start. Each copy must come through byte
// for byte.
const std::string EarlierLog = "#2026-01-01#,#00:00:00#\r\n\"1, Cindrel Version: 1.0.0\"\r\n";

// What the start in prepared folders is told, through its environment.
constexpr const char* PreparedProgram = "CINDREL_TEST_PREPARED_PROGRAM";
constexpr const char* PreparedUser = "CINDREL_TEST_PREPARED_USER";
constexpr const char* PreparedReason = "CINDREL_TEST_PREPARED_REASON";
// The child writes "started" here only if it ends without failures. The parent reads it to tell a
// start that reached its end from one that stopped early.
constexpr const char* PreparedDone = "CINDREL_TEST_PREPARED_DONE";

} // namespace

// A read-only program folder and a per-user folder that cannot be written,
// and a file system with no room left: the program starts, says once that
// the notes could not be written and why, and the earlier log keeps every
// byte. The start runs in a fresh process of this test program inside the
// mounts (a forked copy of a process that painted may wait for good on its
// painting threads).
TEST_F(StartedProgram, RunNotesThatCannotBeWrittenKeepTheEarlierLog)
{
    // One way for writes to fail, with the reason text the message must give after the path.
    struct Case {
        const char* what;
        bool full; // a full file system, else a read-only one
        const char* reason;
    };
    // Two cases: a read-only bind mount, and a 64k tmpfs filled until no block is left.
    for (const Case c : {Case{"read-only", false, "Permission denied"}, Case{"full", true, "Disk full"}}) {
        SCOPED_TRACE(c.what);
        const auto place = folder.file(c.what);
        std::filesystem::create_directories(place);
        const std::string where = place.string();
        const auto program = place / "program";
        const auto user = place / "user";
        const auto done = folder.file(std::string(c.what) + ".done");
        // prepare makes both folders, copies the default design in as Cindrel.def and writes
        // EarlierLog into both RunNotes.dat. It must run after the tmpfs is mounted but before the
        // read-only remount: the mount would hide earlier files, and the remount forbids writing
        // them.
        const auto prepare = [&] {
            std::filesystem::create_directories(program);
            std::filesystem::create_directories(user);
            std::filesystem::copy_file(CINDREL_DEFAULT_DESIGN, program / "Cindrel.def");
            for (const auto& log : {program / "RunNotes.dat", user / "RunNotes.dat"})
                std::ofstream(log, std::ios::binary) << EarlierLog;
        };
        const auto mounts = [&] {
            if (c.full) {
                // A failed mount returns false from mounts.
                if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0)
                    return false;
                prepare();
                // Every block taken.
                std::ofstream filler(place / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                // Writes 4096-byte blocks until a write or a flush fails, which is when the file
                // system is full.
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
                }
                return true;
            }
            prepare();
            // The folder is bind-mounted on itself and that bind is remounted read-only, so only
            // this place becomes read-only.
            return ::mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        };
        // The body sets the environment, then replaces the process with this test binary running
        // one test. The int returned is checked below: 77 means skip, 0 means success.
        const int result = testsupport::withOwnMounts(mounts, [&] {
            ::setenv(PreparedProgram, program.c_str(), 1);
            ::setenv(PreparedUser, user.c_str(), 1);
            ::setenv(PreparedReason, c.reason, 1);
            ::setenv(PreparedDone, done.c_str(), 1);
            // /proc/self/exe is this same binary. The filter together with
            // --gtest_also_run_disabled_tests selects the DISABLED_ test alone.
            const char* arguments[] = {"/proc/self/exe",
                                       "--gtest_filter=StartedProgram.DISABLED_StartsInPreparedFolders",
                                       "--gtest_also_run_disabled_tests", nullptr};
            ::execv(arguments[0], const_cast<char* const*>(arguments));
            // execv returns only when it fails, and 127 is then the result.
            return 127;
        });
        if (result == 77)
            GTEST_SKIP() << "this system allows no mount namespace of a test's own";
        EXPECT_EQ(result, 0) << "see the start's failures above";
        // Exit code 0 is not enough: the done file must also hold "started".
        EXPECT_EQ(fileText(done), "started") << "the start in the prepared folders ran to its end";
    }
}

// Run only by the test above, in the folders it prepared.
TEST_F(StartedProgram, DISABLED_StartsInPreparedFolders)
{
    const char* programText = std::getenv(PreparedProgram);
    // Without the environment the parent did not start this test, so it stops here.
    ASSERT_NE(programText, nullptr) << "run by RunNotesThatCannotBeWrittenKeepTheEarlierLog only";
    const std::filesystem::path program = programText;
    const std::filesystem::path user = std::getenv(PreparedUser);
    const std::string reason = std::getenv(PreparedReason);
    // The overrides point the program and user folders at the prepared ones before the start.
    shellservices::setProgramFolderOverride(QString::fromStdString(program.string()));
    shellservices::setUserDataFolderOverride(QString::fromStdString(user.string()));
    dialogs.answerMessageBox(dialogs::ButtonOK);
    answerDisclaimer(true, true);
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_TRUE(window("frmMain").visible());
    EXPECT_NE(startup->gobjColData(), nullptr);
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    // A single box covers both failures.
    ASSERT_EQ(boxes.size(), 1u);
    const std::string told = boxes[0].text.toStdString();
    for (const auto& log : {program / "RunNotes.dat", user / "RunNotes.dat"}) {
        // Each path is named together with its reason, and each earlier log is still exactly
        // EarlierLog.
        EXPECT_NE(told.find("Cannot write the file " + log.string() + ": " + reason), std::string::npos) << told;
        EXPECT_EQ(fileText(log), EarlierLog);
    }
    EXPECT_THAT(testsupport::namesStartingWith(program, ".RunNotes"), IsEmpty());
    EXPECT_THAT(testsupport::namesStartingWith(user, ".RunNotes"), IsEmpty());
    // Written last, and only when nothing failed, for the parent to read.
    if (!HasFailure())
        std::ofstream(std::getenv(PreparedDone)) << "started";
}

TEST_F(StartedProgram, ShutDownStoresEveryLoadedWindowAndReleasesEverything)
{
    answerDisclaimer(true, false);
    // A move and a recent file give the shut-down something to store.
    window("frmMain").move(1500, 900);
    startup->gobjRegisty()->RUF_AddFile2Coll("/d/pair.cnd");
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    EXPECT_THAT(exitCodes, ElementsAre(0));
    EXPECT_EQ(startup->gobjRegisty(), nullptr);
    EXPECT_EQ(startup->Oset(), nullptr);

    // A fresh clsRegisty over the same store, with a quiet RunNotes and an empty last argument,
    // reads back what the shut-down wrote.
    cindrel::shell::RunNotes quiet;
    cindrel::shell::clsRegisty settings(quiet, *store, "");
    const cindrel::shell::WindowPlacement main = settings.GetWindowPosition("frmMain", {});
    EXPECT_EQ(main.left, 1500);
    EXPECT_EQ(main.top, 900);
    // The default's width of 1 comes back only if nothing was stored. Any other width shows the
    // window's place was stored.
    for (const char* name : {"frmMisc", "frmAGMA", "frmMFGOutputs", "frmScreenOutput"})
        EXPECT_NE(settings.GetWindowPosition(name, {0, 0, 1, 1, 0}).width, 1) << name << " stored at shut-down";
    EXPECT_THAT(settings.RecentFiles(), ElementsAre("/d/pair.cnd"));
}

// The changes committed to the store so far, counted from its file.
std::uint32_t storeChanges(const std::filesystem::path& storeFile)
{
    // A count that cannot be made fails the test and is read as 0, so the caller's comparison
    // still runs.
    const std::optional<std::uint32_t> counted = testsupport::committedChanges(storeFile);
    EXPECT_TRUE(counted.has_value()) << "the store's changes cannot be counted";
    return counted.value_or(0);
}

// All that a quit writes (every window's place, the places of the windows
// that close with the main window, the recent files) is one change of the
// store; the next start reads it back and, changing no setting, writes nothing.
TEST_F(StartedProgram, AQuitWritesTheStoreInOneChangeThatTheNextStartReads)
{
    // The store's file in the fixture folder. Its commit count is compared around each step.
    const auto storeFile = folder.file("registry.sqlite3");
    answerDisclaimer(true, false);
    const std::uint32_t beforeOpening = storeChanges(storeFile);
    startup->gobjRegisty()->RUF_AddFile2Coll("/d/first.cnd");
    startup->gobjRegisty()->RUF_AddFile2Coll("/d/second.cnd");
    // Each RUF_AddFile2Coll commits on its own: two adds, two changes.
    ASSERT_EQ(storeChanges(storeFile), beforeOpening + 2) << "each file opened is a change of its own";
    // Dropped from the list in memory only: the quit writes the list.
    startup->gobjRegisty()->DeleteRUF_Entry("/d/first.cnd");
    window("frmMain").move(1500, 900);
    window("frmScreenOutput").move(600, 450);
    window("frmRunNotes").show();
    window("frmRunNotes").move(600, 750);

    // Counted just before the quit, so the single change checked after it belongs to the quit
    // alone.
    const std::uint32_t beforeQuit = storeChanges(storeFile);
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    ASSERT_THAT(exitCodes, ElementsAre(0));
    EXPECT_EQ(storeChanges(storeFile), beforeQuit + 1);

    // A second Startup on the same store, with run notes on this time. Its start must commit
    // nothing.
    startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
    const std::uint32_t beforeStart = storeChanges(storeFile);
    answerDisclaimer(true, true);
    EXPECT_EQ(storeChanges(storeFile), beforeStart);
    EXPECT_EQ(window("frmMain").left(), 1500);
    EXPECT_EQ(window("frmMain").top(), 900);
    EXPECT_EQ(window("frmScreenOutput").left(), 600);
    EXPECT_EQ(window("frmScreenOutput").top(), 450);
    // frmRunNotes's place is read from the store, not from the window.
    const cindrel::shell::WindowPlacement notes = startup->gobjRegisty()->GetWindowPosition("frmRunNotes", {});
    EXPECT_EQ(notes.left, 600);
    EXPECT_EQ(notes.top, 750);
    // Only the second file is left: the quit wrote the list that had been shortened in memory.
    EXPECT_THAT(startup->gobjRegisty()->RecentFiles(), ElementsAre("/d/second.cnd"));
}

// A start and a quit that change no setting write nothing: no value equal
// to the stored one is written again, the recent files included.
TEST_F(StartedProgram, AStartAndAQuitThatChangeNoSettingWriteNothing)
{
    const auto storeFile = folder.file("registry.sqlite3");
    answerDisclaimer(true, false);
    startup->gobjRegisty()->RUF_AddFile2Coll("/d/pair.cnd");
    // The first start and quit store the settings and the recent file.
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);

    startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
    const std::uint32_t beforeStart = storeChanges(storeFile);
    answerDisclaimer(true, false);
    // A second start over the same settings commits nothing.
    EXPECT_EQ(storeChanges(storeFile), beforeStart) << "at start";
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    // Both quits called the exit callback with 0.
    EXPECT_THAT(exitCodes, ElementsAre(0, 0));
    EXPECT_EQ(storeChanges(storeFile), beforeStart) << "at quit";
    cindrel::shell::RunNotes quiet;
    // The recent list is still there after the quit that did not write it again.
    EXPECT_THAT(cindrel::shell::clsRegisty(quiet, *store, "").RecentFiles(), ElementsAre("/d/pair.cnd"));
}

// A changed design asks before the quit; the main window's place, as it was
// before the question, is stored whatever the answer, one change each time.
TEST_F(StartedProgram, ClosingAChangedDesignStoresTheMainWindowsPlaceWhateverTheAnswer)
{
    const auto storeFile = folder.file("registry.sqlite3");
    answerDisclaimer(true, false);
    // Changing a main window label marks the design as changed, as DataChanged confirms, so the
    // close asks first.
    window("frmMain").get<forms::Label>(QStringLiteral("lblRunNotes")).setCaption(QStringLiteral("changed"));
    ASSERT_TRUE(startup->gobjColData()->DataChanged());

    window("frmMain").move(1500, 900);
    const std::uint32_t beforeCancel = storeChanges(storeFile);
    // Cancel keeps the program running, yet the window's place is stored in one change.
    dialogs.answerMessageBox(dialogs::ButtonCancel);
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_EQ(storeChanges(storeFile), beforeCancel + 1);
    cindrel::shell::WindowPlacement stored = startup->gobjRegisty()->GetWindowPosition("frmMain", {});
    EXPECT_EQ(stored.left, 1500);
    EXPECT_EQ(stored.top, 900);

    window("frmMain").move(2100, 1200);
    // No closes without saving the design and the program exits. The place from just before the
    // question is stored, as the second change.
    dialogs.answerMessageBox(dialogs::ButtonNo);
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    EXPECT_THAT(exitCodes, ElementsAre(0));
    EXPECT_EQ(storeChanges(storeFile), beforeCancel + 2);
    cindrel::shell::RunNotes quiet;
    // Read back through a fresh clsRegisty, after the old one was released at shut-down.
    stored = cindrel::shell::clsRegisty(quiet, *store, "").GetWindowPosition("frmMain", {});
    EXPECT_EQ(stored.left, 2100);
    EXPECT_EQ(stored.top, 1200);
}

// The factors window outlives the other windows, so its place is kept by the
// shut-down while it is still loaded: where the user left it, shown or not.
TEST_F(StartedProgram, ShutDownKeepsTheFactorsWindowWhereTheUserLeftIt)
{
    answerDisclaimer(true, false);
    // Shown, moved and hidden before the quit. The stored place is the moved one, with a width and
    // height above zero.
    window("frmAGMA").show();
    window("frmAGMA").move(1200, 1335);
    window("frmAGMA").hide();
    window("frmMain").unload(forms::UnloadReason::FormControlMenu);
    EXPECT_THAT(exitCodes, ElementsAre(0));

    cindrel::shell::RunNotes quiet;
    cindrel::shell::clsRegisty settings(quiet, *store, "");
    const cindrel::shell::WindowPlacement agma = settings.GetWindowPosition("frmAGMA", {});
    EXPECT_EQ(agma.left, 1200);
    EXPECT_EQ(agma.top, 1335);
    EXPECT_GT(agma.width, 0);
    EXPECT_GT(agma.height, 0);
}

TEST_F(StartedProgram, MetricUnitsRelabelTheMainWindowAndReachTheModel)
{
    answerDisclaimer(true, false);
    // Metric switches the labels to mm, MPa and Ra, and the model's length factor to 25.4 mm per
    // inch.
    startup->SetUnitSystem(true);
    EXPECT_EQ(window("frmMain").get<forms::Label>(QStringLiteral("lblLengthUnits"), 0).caption(), "(mm) ");
    EXPECT_EQ(window("frmMain").get<forms::Label>(QStringLiteral("lblPressureUnits"), 0).caption(), "(MPa) ");
    EXPECT_EQ(window("frmMain").get<forms::Label>(QStringLiteral("lblRMSUnits"), 0).caption(), "(Ra) ");
    EXPECT_EQ(startup->modelShell().LengthFactor(), 25.4);
    EXPECT_TRUE(startup->modelShell().MetricUnits());
    // Switching back to inches sets the pressure factor back to 1.0.
    startup->SetUnitSystem(false);
    EXPECT_EQ(startup->modelShell().PressureFactor(), 1.0);
}

TEST_F(StartedProgram, TheModelReadsTheMainWindowAndWritesFilesWhole)
{
    answerDisclaimer(true, false);
    auto& shell = startup->modelShell();
    // The model reads the tooth orientation from this label's caption, so "1" is read as 1.0.
    window("frmMain").get<forms::Label>(QStringLiteral("lblToothOrient")).setCaption(QStringLiteral("1"));
    EXPECT_EQ(shell.toothOrientation(), 1.0);
    // With no design file opened, the active file name is the program's own name.
    EXPECT_EQ(shell.activeFileName(false, false), "Cindrel");
    EXPECT_EQ(shell.programFolder(), programFolder().string());

    const auto report = programFolder() / "pair_Scoring.CSV";
    { std::ofstream(report) << "old report\r\n"; }
    {
        // Text sent to this stream reaches the report only at commitOutput. Even after a flush,
        // the file still holds the old text.
        auto out = shell.openOutputFile(report.string());
        ASSERT_NE(out, nullptr);
        *out << "\"new\",1\r\n";
        out->flush();
        EXPECT_EQ(fileText(report), "old report\r\n") << "the old file stays until the new one is complete";
        // commitOutput returns 0, and after it the file holds just the new text.
        EXPECT_EQ(runtime::commitOutput(*out), 0);
    }
    EXPECT_EQ(fileText(report), "\"new\",1\r\n");
    // Exactly three entries remain in the program folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(programFolder()), {}), 3)
        << "no temporary file is left beside RunNotes.dat, the default design and the report";

    dialogs.answerMessageBox(dialogs::ButtonOK);
    // A path in a missing folder gives nullptr and one box, answered by the queued OK.
    EXPECT_EQ(shell.openOutputFile((programFolder() / "missing" / "x.csv").string()), nullptr);
    EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().size(), 1u);
}

TEST_F(StartedProgram, AReportThatCannotBeWrittenIsToldAsAFailedOpenIs)
{
    answerDisclaimer(true, false);
    const auto report = programFolder() / "pair_Scoring.CSV";
    { std::ofstream(report) << "old report\r\n"; }
    // A process that may not grow a file past 100 bytes meets a full disk at the report's write.
    const int told = testsupport::inChildProcess([&] {
        // Ignoring SIGXFSZ makes a write past the 100-byte limit fail with an error instead of
        // killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        cindrel::analyses::AnalysisReport file;
        file.start(report.string());
        // Twenty rows are more than 100 bytes, so the save meets the limit.
        for (int row = 0; row < 20; ++row)
            file.record("scoring row", row);
        // A save that reports success returns 1. Otherwise the result is 0 only when exactly one
        // box names the file with "Device I/O error", and 2 for anything else.
        if (file.save(startup->modelShell(), "T_Scoring", "Report"))
            return 1;
        const auto messages = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        return messages.size() == 1 && messages[0].text.toStdString() == "Cannot write the file " + report.string() + ": Device I/O error"
                   ? 0
                   : 2;
    });
    EXPECT_EQ(told, 0);
    // The report keeps its old text after the failed save.
    EXPECT_EQ(fileText(report), "old report\r\n");
}

TEST_F(StartedProgram, RecentFilesAppearOnTheFileMenuAndOpenFromIt)
{
    answerDisclaimer(true, true);
    startup->gobjRegisty()->RUF_AddFile2Coll("/designs/pair one.cnd");
    startup->gobjRegisty()->RUF_AddFile2Coll("/designs/pair two.cnd");
    forms::Form& main = window("frmMain");
    // Two files give the indexes 0, 1 and 2. Index 2 holds the first file added, so the newer file
    // stands at 1.
    EXPECT_EQ(main.arrayIndexes(QStringLiteral("mnuFileRecent")), (std::vector<int>{0, 1, 2}));
    auto& second = main.get<forms::MenuItem>(QStringLiteral("mnuFileRecent"), 2);
    EXPECT_EQ(second.caption(), "2;   pair one.cnd");
    dialogs.answerMessageBox(dialogs::ButtonOK);
    // Clicking opens that path. No such file exists, so one box says the path was not found.
    second.click();
    const auto messages = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "/designs/pair one.cnd path not found") << "the design file object opened it";
}

} // namespace

namespace {

TEST_F(StartedProgram, AProgramFolderThatMayNotBeWrittenSendsRunNotesToTheUsersFolder)
{
    // An empty plain file is given as the program folder, so nothing can be created in it.
    const auto readOnly = folder.file("not-a-folder");
    std::ofstream(readOnly) << "";
    shellservices::setProgramFolderOverride(QString::fromStdString(readOnly.string()));
    dialogs.answerMessageBox(dialogs::ButtonOK); // no default design there
    answerDisclaimer(true, true);
    const auto notesFile = folder.file("user") / "RunNotes.dat";
    // The notes go to RunNotes.dat in the user folder.
    EXPECT_EQ(startup->runLog().RunNotesPath, notesFile.string());
    const std::string moved = "The run notes go to " + notesFile.string() + ", not to " +
                              (readOnly / "RunNotes.dat").string() + ". The program folder " + readOnly.string() +
                              " may not be written: the run notes cannot go there. To keep the run notes beside "
                              "the program, let this user write that folder.";
    // The move is told as the second note, in full.
    EXPECT_NE(fileText(notesFile).find("\"2, " + moved + "\""), std::string::npos) << fileText(notesFile);
    // The usual install: said in the run log, with no box at every start.
    for (const auto& box : dialogs.requestsOf<dialogs::MessageBoxRequest>())
        EXPECT_EQ(box.text.toStdString().find("The run notes go to"), std::string::npos) << box.text.toStdString();
    // User files then go to an outputs folder under the user folder, with a trailing slash.
    EXPECT_EQ(startup->gobjRegisty()->UserFilesLocation(), (folder.file("user") / "outputs").string() + "/");
}

TEST_F(StartedProgram, ARunNotesNameTakenByAFifoOrFolderSendsRunNotesToTheUsersFolder)
{
    struct Case {
        const char* what;
        bool fifo;
        bool showRunNotes;
    };
    // Every mix of FIFO or folder with run notes off or on.
    for (const Case c : {Case{"a FIFO, notes off", true, false}, Case{"a FIFO, notes on", true, true},
                         Case{"a folder, notes off", false, false}, Case{"a folder, notes on", false, true}}) {
        const auto taken = programFolder() / "RunNotes.dat";
        // Both notes files are removed each round. remove takes a FIFO or an empty folder alike.
        std::filesystem::remove(taken);
        std::filesystem::remove(folder.file("user") / "RunNotes.dat");
        if (c.fifo)
            ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(taken);
        exitCodes.clear();
        startup.reset();
        startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
        answerDisclaimer(true, c.showRunNotes);
        EXPECT_THAT(exitCodes, IsEmpty()) << c.what;
        // No box in any case: the move is only told in the notes.
        EXPECT_TRUE(dialogs.requestsOf<dialogs::MessageBoxRequest>().empty()) << c.what;
        const auto notesFile = folder.file("user") / "RunNotes.dat";
        EXPECT_EQ(startup->runLog().RunNotesPath, notesFile.string()) << c.what;
        const std::string where =
            taken.string() + " is not a plain file that may be written; run notes go to " + notesFile.string();
        // Where the notes went is written in the file only when run notes are on.
        EXPECT_EQ(fileText(notesFile).find(where) != std::string::npos, c.showRunNotes) << c.what;
        startup.reset();
    }
}

// Run notes whose file is in place but whose folder could not be flushed to
// disk after (a failing disk: EIO) are written there: the one message says
// so, and why, in place of "goes on without writing its run notes"; the
// run log says it too, and later notes go to that file.
TEST_F(StartedProgram, RunNotesWhoseFolderCannotBeFlushedAreWrittenAndToldSo)
{
    const auto notesFile = programFolder() / "RunNotes.dat";
    std::ofstream(notesFile) << "\"earlier run\"\r\n";
    {
        // While it lives, folder flushes fail with EIO. It is scoped to the start only.
        const testsupport::FolderFlushFailing failing(EIO);
        dialogs.answerMessageBox(dialogs::ButtonOK);
        answerDisclaimer(true, true);
    }
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_EQ(startup->runLog().RunNotesPath, notesFile.string());
    const std::string told = "The run notes were started: " + notesFile.string() +
                             " was written and replaced the earlier file, but its folder could not be flushed to "
                             "disk (Input/output error), so a crash soon may lose it";
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    // The box ends with a period that the note does not have.
    EXPECT_EQ(boxes[0].text.toStdString(), told + ".");
    EXPECT_EQ(boxes[0].icon, dialogs::IconExclamation);
    const std::string written = fileText(notesFile);
    EXPECT_NE(written.find("\"2, " + told + "\""), std::string::npos) << written;
    // The earlier text is gone, because the new file replaced it.
    EXPECT_EQ(written.find("earlier run"), std::string::npos) << written;
    // The notes did not also go to the user folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("user") / "RunNotes.dat"));
}

} // namespace

namespace {

TEST_F(StartedProgram, WindowsComeBackInTheStateTheyWereSavedIn)
{
    {
        cindrel::shell::RunNotes quiet;
        cindrel::shell::clsRegisty settings(quiet, *store, "");
        // Stored before the start: left 300, top 450, width 6000, height 4000, state 2. The window
        // comes back Maximized.
        settings.SaveWindowPosition("frmScreenOutput", {300, 450, 6000, 4000, 2});
    }
    answerDisclaimer(true, false);
    EXPECT_EQ(window("frmScreenOutput").windowState(), forms::WindowState::Maximized);
    // Back to Normal, so the stored normal bounds can be read.
    window("frmScreenOutput").setWindowState(forms::WindowState::Normal);
    EXPECT_EQ(window("frmScreenOutput").left(), 300);
    EXPECT_EQ(window("frmScreenOutput").width(), 6000);
}

} // namespace

namespace {

TEST_F(StartedProgram, ThePairHoldsTheRealContactAnalyses)
{
    answerDisclaimer(true, false);
    // Both analyses accept the pair the start built, without throwing.
    EXPECT_NO_THROW(cindrel::analyses::deflectionOf(*startup->Oset()));
    EXPECT_NO_THROW(cindrel::analyses::scoringOf(*startup->Oset()));
}

} // namespace

namespace {

// What the start as a user without privileges is told, through its environment.
constexpr const char* LockedProgram = "CINDREL_TEST_LOCKED_PROGRAM";
constexpr const char* LockedUser = "CINDREL_TEST_LOCKED_USER";
constexpr const char* LockedTold = "CINDREL_TEST_LOCKED_TOLD";

// A per-user folder that may not be written, or is missing in a folder that
// may not be written, after a program folder that takes no file: the one
// message says the folder may not be written, not that a path was not found.
// The start runs as a user without privileges (the super-user writes any
// folder), in a fresh process of this test program.
TEST_F(StartedProgram, ALockedDataFolderIsToldAsAFolderThatMayNotBeWritten)
{
    using std::filesystem::perms;
    // Read and execute for everyone and write for no one.
    const perms locked = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                         perms::others_read | perms::others_exec;
    struct Case {
        const char* what;
        const char* user;      // the per-user folder, under the place
        const char* lockedOne; // the folder made read-only
    };
    // "locked": the user folder exists but may not be written. "missing": its parent data may not
    // be written and the user folder under it does not exist.
    for (const Case c : {Case{"locked", "data/Cindrel", "data/Cindrel"}, Case{"missing", "data/Cindrel", "data"}}) {
        SCOPED_TRACE(c.what);
        const auto place = folder.file(c.what);
        const auto program = place / "program";
        const auto user = place / c.user;
        std::filesystem::create_directories(program);
        // Only the read-only folder is made. In the missing case that is data, with no Cindrel
        // under it.
        std::filesystem::create_directories(place / c.lockedOne);
        std::filesystem::copy_file(CINDREL_DEFAULT_DESIGN, program / "Cindrel.def");
        // The folders on the way keep the owner's write, plus read and execute for others, so the
        // unprivileged child can reach the place.
        for (const auto& opened : {folder.path(), place, place / "data"})
            std::filesystem::permissions(opened, perms::owner_all | locked);
        // Then the program folder and the chosen folder lose write for everyone.
        for (const auto& closed : {program, place / c.lockedOne})
            std::filesystem::permissions(closed, locked);
        const auto told = folder.file(std::string(c.what) + ".told");
        std::ofstream(told).close();
        // The told file is made writable by anyone, so the unprivileged child can write the
        // message into it.
        std::filesystem::permissions(told, perms::all & ~perms::owner_exec & ~perms::group_exec & ~perms::others_exec);
        // The body sets the environment and runs this binary again with only the disabled test.
        // 127 is returned only if execv fails, and 77 means skip.
        const int result = testsupport::asUnprivilegedUser([&] {
            ::setenv(LockedProgram, program.c_str(), 1);
            ::setenv(LockedUser, user.c_str(), 1);
            ::setenv(LockedTold, told.c_str(), 1);
            const char* arguments[] = {"/proc/self/exe", "--gtest_filter=StartedProgram.DISABLED_StartsWithLockedFolders",
                                       "--gtest_also_run_disabled_tests", nullptr};
            ::execv(arguments[0], const_cast<char* const*>(arguments));
            return 127;
        });
        if (result == 77)
            GTEST_SKIP() << "no user without privileges to become";
        EXPECT_EQ(result, 0) << "see the start's failures above";
        const std::string message = fileText(told);
        const std::string notes = (user / "RunNotes.dat").string();
        // The expected reason depends on the case: an existing folder that may not be written, or
        // a missing folder whose parent may not be written.
        const std::string reason =
            c.lockedOne == std::string(c.user)
                ? "The folder " + user.string() + " may not be written: the run notes cannot go there."
                : "The folder " + user.string() + " is missing and cannot be made: the folder " +
                      (place / c.lockedOne).string() + " may not be written.";
        EXPECT_NE(message.find("Cannot write the file " + notes + ": Permission denied. " + reason), std::string::npos)
            << message;
        EXPECT_EQ(message.find("Path not found"), std::string::npos) << message;
        // The user folder exists only in the locked case. In the missing case it was not made.
        EXPECT_EQ(std::filesystem::exists(user), c.lockedOne == std::string(c.user));
    }
}

// Run only by the test above, in the folders it prepared.
TEST_F(StartedProgram, DISABLED_StartsWithLockedFolders)
{
    const char* programText = std::getenv(LockedProgram);
    ASSERT_NE(programText, nullptr) << "run by ALockedDataFolderIsToldAsAFolderThatMayNotBeWritten only";
    shellservices::setProgramFolderOverride(QString::fromStdString(programText));
    shellservices::setUserDataFolderOverride(QString::fromStdString(std::getenv(LockedUser)));
    dialogs.answerMessageBox(dialogs::ButtonOK);
    answerDisclaimer(true, true);
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_TRUE(window("frmMain").visible());
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    // The text of the single box goes to the told file for the parent to check.
    std::ofstream(std::getenv(LockedTold), std::ios::binary) << boxes[0].text.toStdString();
}

} // namespace
