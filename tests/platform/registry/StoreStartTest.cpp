#include "registry/Store.h"

#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace registry;

namespace {

constexpr int Openers = 8;
constexpr int Rounds = 10;

// Exit bits of an opening child.
constexpr int NotWritten = 1;
constexpr int FellBack = 2;

// Waits until the parent closes the pipe, then opens the store and writes
// its own value: every opener starts at the same moment.
[[noreturn]] void openAndWrite(int startPipe, const std::filesystem::path& file, int opener)
{
    char ignored = 0;
    while (read(startPipe, &ignored, 1) < 0) {
    }
    int failures = 0;
    {
        std::vector<std::string> logged;
        Store store(file, [&](std::string_view message) { logged.emplace_back(message); });
        Handle key = 0;
        if (store.createKey(root::CurrentUser, "Software\\Opened", access::All, key) != status::Success ||
            store.setValue(key, "opener" + std::to_string(opener), Value::number32(opener)) != status::Success)
            failures |= NotWritten;
        // A store that opens as it should says nothing.
        if (!logged.empty())
            failures |= FellBack;
    }
    _exit(failures);
}

// The exit codes of `count` children that open `file` together.
std::vector<int> openAllAtOnce(const std::filesystem::path& file, int count)
{
    int startPipe[2];
    if (pipe(startPipe) != 0)
        return {};
    std::vector<pid_t> children;
    for (int opener = 0; opener < count; ++opener) {
        const pid_t child = fork();
        if (child == 0) {
            close(startPipe[1]);
            openAndWrite(startPipe[0], file, opener);
        }
        children.push_back(child);
    }
    close(startPipe[0]);
    close(startPipe[1]); // the start signal: every read returns
    std::vector<int> codes;
    for (const pid_t child : children) {
        int exitStatus = -1;
        waitpid(child, &exitStatus, 0);
        codes.push_back(WIFEXITED(exitStatus) ? WEXITSTATUS(exitStatus) : 128);
    }
    return codes;
}

int countDamagedCopies(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().find(".damaged-") != std::string::npos;
    return count;
}

} // namespace

TEST(StoreStart, ProcessesOpeningOneNewFileAtOnceAllKeepTheirWrites)
{
    TemporaryFolder folder;
    for (int round = 0; round < Rounds; ++round) {
        const auto file = folder.file("new" + std::to_string(round) + ".sqlite3");
        const std::vector<int> codes = openAllAtOnce(file, Openers);
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(Openers));
        for (int opener = 0; opener < Openers; ++opener)
            EXPECT_EQ(codes[opener], 0) << "round " << round << ", opener " << opener
                                        << " (bits: 1 not written, 2 something logged)";

        Store store(file);
        Handle key = 0;
        ASSERT_EQ(store.openKey(root::CurrentUser, "Software\\Opened", access::Read, key), status::Success);
        for (int opener = 0; opener < Openers; ++opener) {
            Value value;
            EXPECT_EQ(store.queryValue(key, "opener" + std::to_string(opener), value), status::Success)
                << "round " << round << ", opener " << opener;
        }
    }
    EXPECT_EQ(countDamagedCopies(folder.path()), 0);
}

namespace {

// How another program holds the store.
enum class Lock {
    // A change of this suite's store under way: its lock file held.
    Changing,
    // An older build's program, which wrote the file in place through
    // SQLite, holding the file whole: no one else could even read it.
    OlderBuildExclusive,
};

// In a child: takes the lock, tells the parent through `ready`, holds it
// for `holdFor`, then lets go.
[[noreturn]] void holdLock(const std::filesystem::path& file, Lock lock, int ready, std::chrono::milliseconds holdFor)
{
    int failed = 0;
    sqlite3* db = nullptr;
    std::optional<testsupport::StoreWriteLock> changing;
    if (lock == Lock::Changing) {
        changing.emplace(file);
        failed = !changing->held();
    } else {
        failed = sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
                 sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE registry_values SET type = type;",
                              nullptr, nullptr, nullptr) != SQLITE_OK;
    }
    const char signal = failed ? 'x' : 'k';
    (void)!write(ready, &signal, 1);
    if (!failed)
        usleep(static_cast<useconds_t>(holdFor.count() * 1000));
    if (db != nullptr)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(failed);
}

// Beyond the store's wait of 5 s.
constexpr std::chrono::milliseconds PastTheWait(7000);

struct LockAtStartTest : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path file = folder.file("registry.sqlite3");
    std::vector<std::string> logged;
    Logger logger = [this](std::string_view message) { logged.emplace_back(message); };
    pid_t holder = -1;

    // A store with one saved value.
    void SetUp() override
    {
        Store first(file, logger);
        Handle key = 0;
        ASSERT_EQ(first.createKey(root::CurrentUser, "Software\\Saved", access::All, key), status::Success);
        ASSERT_EQ(first.setValue(key, "Width", Value::number32(640)), status::Success);
    }

    // Starts a child that holds the lock, and returns once it holds it.
    void lock(Lock how, std::chrono::milliseconds holdFor)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            close(ready[0]);
            holdLock(file, how, ready[1], holdFor);
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        ASSERT_EQ(signal, 'k');
    }

    void waitForHolder()
    {
        if (holder <= 0)
            return;
        int exitStatus = -1;
        waitpid(holder, &exitStatus, 0);
        holder = -1;
        EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
    }

    void TearDown() override { waitForHolder(); }

    std::uint32_t savedWidth(Store& store)
    {
        Handle key = 0;
        Value value;
        if (store.openKey(root::CurrentUser, "Software\\Saved", access::Read, key) != status::Success ||
            store.queryValue(key, "Width", value) != status::Success)
            return 0;
        return value.asNumber32().value_or(0);
    }
};

} // namespace

// The opening reads without a lock; the first change waits for another
// program's change under way, and is kept after it.
TEST_F(LockAtStartTest, AChangeUnderWayElsewhereIsWaitedForByTheNextChange)
{
    lock(Lock::Changing, std::chrono::milliseconds(1500));
    auto start = std::chrono::steady_clock::now();
    Store store(file, logger);
    EXPECT_EQ(savedWidth(store), 640u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(store.setValue(root::CurrentUser, "Height", Value::number32(480)), status::Success);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(logged.empty()) << logged.front();
    waitForHolder();
}

// A lock past the wait, held by another program: the saved values read, the
// first change refused after the wait, the run's other changes at once, one
// line logged and one notice.
TEST_F(LockAtStartTest, AChangeUnderWayPastTheWaitEndsTheChangesOfTheRun)
{
    lock(Lock::Changing, PastTheWait);
    {
        Store store(file, logger);
        EXPECT_EQ(savedWidth(store), 640u);
        Handle key = 0;
        EXPECT_EQ(store.setValue(root::CurrentUser, "Width", Value::number32(800)), status::IoFailed);
        EXPECT_EQ(store.createKey(root::CurrentUser, "Software\\New", access::All, key), status::IoFailed);
        EXPECT_EQ(store.deleteTree(root::CurrentUser, "Software"), status::IoFailed);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged.front().find("not kept"), std::string::npos) << logged.front();
        EXPECT_EQ(store.userNotice(), "Settings changes cannot be kept in " + file.string() +
                                          ". Another program kept it locked for more than 5 seconds. Changes made "
                                          "from now on in this run are not kept.");
        EXPECT_EQ(savedWidth(store), 640u);
    }
    waitForHolder();
    EXPECT_EQ(countDamagedCopies(folder.path()), 0);
}

// An older build's program holding the file whole through SQLite's locks
// holds up nothing: the store is read as it stands and a change replaces it.
TEST_F(LockAtStartTest, AnOlderBuildsLockOnTheFileHoldsUpNothing)
{
    lock(Lock::OlderBuildExclusive, PastTheWait);
    const auto start = std::chrono::steady_clock::now();
    {
        Store store(file, logger);
        EXPECT_EQ(savedWidth(store), 640u);
        EXPECT_EQ(store.setValue(root::CurrentUser, "Height", Value::number32(480)), status::Success);
        EXPECT_EQ(store.userNotice(), "");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    Store after(file, logger);
    Value value;
    EXPECT_EQ(after.queryValue(root::CurrentUser, "Height", value), status::Success);
    EXPECT_EQ(savedWidth(after), 640u);
    EXPECT_TRUE(logged.empty()) << logged.front();
}
