#include "registry/Store.h"
#include "support/StoreChanges.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/TextCount.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Runs of the real program, each in a folder of its own (current folder,
// settings store, per-user folders), all sharing one settings store.
class VantropeRun : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start(const std::filesystem::path& folder, const QStringList& arguments = {})
    {
        std::filesystem::create_directories(folder);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString root = QString::fromStdString(store.path().string());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("GEARSUITE_REGISTRY"), root + QStringLiteral("/registry.sqlite3"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(folder.string()));
        process->start(QStringLiteral(VANTROPE_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted(20000));
        return process;
    }

    static std::string logOf(const std::filesystem::path& folder)
    {
        std::ifstream in(folder / "Vantrope.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Waits until the trace file shows the program up and its windows made.
    static bool waitUntilUp(const std::filesystem::path& folder)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            if (logOf(folder).find("\"clsMeshMaster_Initialize\"") != std::string::npos)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static int endWithSignal(QProcess& process, int signal)
    {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    TemporaryFolder store;
};

constexpr char EndRecords[] = "\"Ending program......\"\r\n\r\n";

TEST_F(VantropeRun, StartsStandaloneAndEndsCleanlyWhenAskedTo)
{
    for (int signal : {SIGTERM, SIGINT}) {
        const auto folder = store.path() / ("run" + std::to_string(signal));
        auto process = start(folder);
        ASSERT_TRUE(waitUntilUp(folder)) << logOf(folder);
        EXPECT_EQ(endWithSignal(*process, signal), 0);
        const std::string log = logOf(folder);
        EXPECT_EQ(log.rfind("\"Sub Main ", 0), 0u) << log;
        ASSERT_GE(log.size(), sizeof EndRecords - 1);
        EXPECT_EQ(log.substr(log.size() - (sizeof EndRecords - 1)), EndRecords);
        EXPECT_EQ(process->readAllStandardError().indexOf("Sanitizer"), -1);
    }
}

// A start and a quit that change no setting leave the store as it was: no
// change committed (its counter) and no file put in its place (its inode), so
// nothing flushed; counted after a first run made the store.
TEST_F(VantropeRun, AStartAndAQuitThatChangeNothingWriteTheStoreNotAtAll)
{
    const auto storeFile = store.path() / "registry.sqlite3";
    const auto inode = [&] {
        struct stat status {};
        return ::stat(storeFile.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    auto first = start(store.path() / "first");
    ASSERT_TRUE(waitUntilUp(store.path() / "first"));
    ASSERT_EQ(endWithSignal(*first, SIGTERM), 0);
    const std::optional<std::uint32_t> made = testsupport::committedChanges(storeFile);
    ASSERT_TRUE(made.has_value()) << "the first run wrote the store";
    const ino_t madeInode = inode();

    auto second = start(store.path() / "second");
    ASSERT_TRUE(waitUntilUp(store.path() / "second"));
    EXPECT_EQ(testsupport::committedChanges(storeFile), made) << "changes at start";
    EXPECT_EQ(inode(), madeInode);
    ASSERT_EQ(endWithSignal(*second, SIGTERM), 0);
    EXPECT_EQ(testsupport::committedChanges(storeFile), made) << "changes at quit";
    EXPECT_EQ(inode(), madeInode);
}

TEST_F(VantropeRun, AnAutomationArgumentWithoutAChannelLeavesItStandalone)
{
    const auto folder = store.path() / "argument";
    auto process = start(folder, {QStringLiteral("--automation-channel=abc"), QStringLiteral("stray")});
    ASSERT_TRUE(waitUntilUp(folder));
    EXPECT_EQ(endWithSignal(*process, SIGTERM), 0);
}

TEST_F(VantropeRun, SeveralProgramsOnOneSettingsStore)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 4; ++i)
        processes.push_back(start(store.path() / ("many" + std::to_string(i))));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(waitUntilUp(store.path() / ("many" + std::to_string(i))));
    // A killed program loses nothing of the store: the others still end cleanly.
    processes[0]->kill();
    processes[0]->waitForFinished();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(endWithSignal(*processes[i], SIGTERM), 0) << i;
    // And the store still serves the next program.
    auto next = start(store.path() / "after");
    ASSERT_TRUE(waitUntilUp(store.path() / "after"));
    EXPECT_EQ(endWithSignal(*next, SIGTERM), 0);
}

// Another program holds the store's lock (a change under way) through the
// whole run: the drawing program meets it once, at its first change (the
// opening reads without it), and tries the store no more; the many saves at
// its end (settings, zooms, window places) are refused at once, so it ends
// long before their waits of 5 s each would let it.
TEST_F(VantropeRun, AStoreLockedByAnotherProgramIsWaitedForOnce)
{
    const std::filesystem::path file = store.path() / "registry.sqlite3";
    {
        // A store an earlier run made.
        registry::Store earlier(file);
        registry::Handle key = 0;
        ASSERT_EQ(earlier.createKey(registry::root::CurrentUser, "Software\\Tesmark", registry::access::All, key),
                  registry::status::Success);
    }
    auto other = std::make_unique<testsupport::StoreWriteLock>(file);
    ASSERT_TRUE(other->held()) << other->error();
    const auto folder = store.path() / "locked";
    auto process = start(folder);
    const bool up = waitUntilUp(folder);
    const int exitCode = endWithSignal(*process, SIGTERM);
    other.reset();
    ASSERT_TRUE(up) << logOf(folder);
    EXPECT_EQ(exitCode, 0);
    const std::string errors = process->readAllStandardError().toStdString();
    EXPECT_EQ(testsupport::occurrences(errors, "registry: " + file.string() + " stayed locked by another program"), 1u)
        << errors;
    EXPECT_EQ(testsupport::occurrences(errors, "registry: "), 1u)
        << "the lock, met by the first change (the opening reads without it): " << errors;
}

// The settings store deleted while the program runs, as a user or a tidying
// tool would: the window places the program saves as it ends are kept in
// the store made again at its name, beside what an earlier run saved.
TEST_F(VantropeRun, AStoreDeletedWhileItRunsKeepsTheWindowPlacesSavedAtTheEnd)
{
    const std::filesystem::path file = store.path() / "registry.sqlite3";
    const auto text = [](registry::Store& from, const char* key, const char* name) {
        registry::Handle handle = 0;
        registry::Value value;
        if (from.openKey(registry::root::CurrentUser, key, registry::access::Read, handle) != registry::status::Success)
            return std::string("(no key)");
        const registry::Status read = from.queryValue(handle, name, value);
        from.closeKey(handle);
        return read == registry::status::Success ? value.asText().value_or("(not text)") : std::string("(missing)");
    };
    {
        registry::Store earlier(file);
        registry::Handle key = 0;
        ASSERT_EQ(earlier.createKey(registry::root::CurrentUser, "Software\\Tesmark\\Earlier", registry::access::All, key),
                  registry::status::Success);
        ASSERT_EQ(earlier.setValue(key, "Kept", registry::Value::text("yes")), registry::status::Success);
    }
    const auto folder = store.path() / "deleted";
    auto process = start(folder);
    ASSERT_TRUE(waitUntilUp(folder)) << logOf(folder);
    std::filesystem::remove(file);
    EXPECT_EQ(endWithSignal(*process, SIGTERM), 0);

    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    registry::Store after(file);
    for (const char* side : {"frmGears_Left", "frmGears_Top", "frmGears_Width", "frmGears_Height"}) {
        const std::string saved = text(after, "Software\\Tesmark\\Vantrope\\FormPositions", side);
        EXPECT_FALSE(saved.empty() || saved.front() == '(') << side << ": " << saved;
    }
    EXPECT_EQ(text(after, "Software\\Tesmark\\Earlier", "Kept"), "yes");
    const std::string errors = process->readAllStandardError().toStdString();
    EXPECT_EQ(testsupport::occurrences(errors, "was deleted while the program ran"), 1u) << errors;
    EXPECT_EQ(testsupport::occurrences(errors, "was not saved"), 0u) << errors;
}

} // namespace
