#include "registry/Store.h"

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/InterruptedStoreWrite.h"
#include "support/StoreFolderFlushFailing.h"
#include "support/StoreIntegrity.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace registry;

namespace fs = std::filesystem;

namespace {

using testsupport::setWidth;
using testsupport::width;

// Enough values to fill some forty pages, as a user's settings of years do.
constexpr int ValueCount = 1500;

std::string valueName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "V%04d", i);
    return name;
}

std::string payload(const std::string& version, int i)
{
    return version + "-" + std::to_string(i) + std::string(60, 'x');
}

// Every value rewritten in one change, as `version`.
Status writeAll(Store& store, const std::string& version)
{
    return store.inTransaction([&] {
        Handle key = 0;
        Status status = store.createKey(root::CurrentUser, "Software\\Values", access::All, key);
        for (int i = 0; i < ValueCount && status == status::Success; ++i)
            status = store.setValue(key, valueName(i), Value::text(payload(version, i)));
        store.closeKey(key);
        return status;
    });
}

// How many values hold their text of `version`.
int countOf(Store& store, const std::string& version)
{
    Handle key = 0;
    if (store.openKey(root::CurrentUser, "Software\\Values", access::Read, key) != status::Success)
        return 0;
    int count = 0;
    for (int i = 0; i < ValueCount; ++i) {
        Value value;
        if (store.queryValue(key, valueName(i), value) == status::Success && value.asText() == payload(version, i))
            ++count;
    }
    store.closeKey(key);
    return count;
}

// The journals moved aside in a folder.
std::vector<fs::path> journalsAside(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("-journal.aside-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

struct StoreJournal : ::testing::Test, testsupport::WatchedStore {
    TemporaryFolder folder;
};

} // namespace

// Another program was killed in the middle of a change, its journal left
// beside the store. The store's own file is rolled back with it; a backup
// put at the name instead is read as it stands, every one of its values,
// and the journal is moved aside (kept, never removed) and told once.
TEST_F(StoreJournal, AJournalIsReplayedOnlyIntoTheFileItWasWrittenFor)
{
    const struct {
        const char* name;
        bool backupMovedOver;
    } cases[] = {{"its own file", false}, {"a backup moved over it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const fs::path work = folder.file(c.name);
        fs::create_directory(work);
        const fs::path at = work / "registry.sqlite3";
        const fs::path backup = work / "backup.sqlite3";
        {
            Store store(at);
            ASSERT_EQ(writeAll(store, "backup"), status::Success);
        }
        fs::copy_file(at, backup);
        {
            Store store(at);
            ASSERT_EQ(writeAll(store, "saved"), status::Success);
        }
        ASSERT_TRUE(testsupport::interruptedStoreWrite(at, [](Store& store) { writeAll(store, "unfinished"); }));
        const std::string journal = testsupport::fileText(at.string() + "-journal");
        if (c.backupMovedOver)
            fs::rename(backup, at);
        const std::string expected = c.backupMovedOver ? "backup" : "saved";
        {
            auto store = open(at);
            EXPECT_EQ(countOf(*store, expected), ValueCount);
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(store->userNotice(), "");
        }
        EXPECT_FALSE(fs::exists(at.string() + "-journal"));
        const std::vector<fs::path> aside = journalsAside(work);
        if (c.backupMovedOver) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(testsupport::fileText(aside.front()), journal);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), "Beside the settings store " + at.string() + ", " + at.string() +
                                        "-journal held an unfinished write to another file. It was moved to " +
                                        aside.front().string() + ", and the store is read as it stands.");
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(told.empty()) << told.front();
        }
        EXPECT_EQ(testsupport::integrityOf(at), "ok");
        Store after(at);
        EXPECT_EQ(countOf(after, expected), ValueCount);
        EXPECT_EQ(width(after), 700u);
    }
}

// A program holds the store when another is killed in the middle of a
// change, and the store is then deleted, its journal left at the name. The
// program keeps what it held, the change rolled back, in the store it makes
// again; the journal meets no other file, and is kept aside.
TEST_F(StoreJournal, AStoreDeletedUnderAHolderAfterAnInterruptedWriteKeepsWhatItHeld)
{
    const fs::path at = folder.file("registry.sqlite3");
    auto holder = open(at);
    ASSERT_EQ(writeAll(*holder, "saved"), status::Success);
    ASSERT_EQ(setWidth(*holder, 640), status::Success);
    ASSERT_TRUE(testsupport::interruptedStoreWrite(at, [](Store& store) { writeAll(store, "unfinished"); }));
    const std::string journal = testsupport::fileText(at.string() + "-journal");
    fs::remove(at);

    EXPECT_EQ(countOf(*holder, "saved"), ValueCount);
    EXPECT_EQ(width(*holder), 640u);
    EXPECT_EQ(setWidth(*holder, 700), status::Success);
    EXPECT_EQ(holder->userNotice(), "");
    holder.reset();
    EXPECT_TRUE(told.empty()) << told.front();

    EXPECT_FALSE(fs::exists(at.string() + "-journal"));
    const std::vector<fs::path> aside = journalsAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testsupport::fileText(aside.front()), journal);
    EXPECT_EQ(testsupport::integrityOf(at), "ok");
    Store after(at);
    EXPECT_EQ(countOf(after, "saved"), ValueCount);
    EXPECT_EQ(width(after), 700u);
}

// Another program (not of this suite: its cache spilled pages into the file
// before its commit) was killed in the middle of a change: its journal
// replays pages into the file, none of them the first, so its first page
// cannot tell whose it is. Replayed into a private copy, it mends the file,
// damaged as it stands: it is the file's own, and the file is rolled back.
// Where the file is whole both as it stands and replayed, it cannot be told
// from another's: the journal is left where it stands, nothing is written,
// and that is told.
TEST_F(StoreJournal, AJournalWithoutTheFirstPageIsJudgedByWhatItsReplayMakesOfTheFile)
{
    const struct {
        const char* name;
        // Written before the store's values: other lengths, so other pages.
        const char* earlier;
        bool toldOwn;
    } cases[] = {{"a store written once", nullptr, true}, {"a store written twice", "an older text", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const fs::path work = folder.file(c.name);
        fs::create_directory(work);
        const fs::path at = work / "registry.sqlite3";
        {
            Store store(at);
            if (c.earlier) {
                ASSERT_EQ(writeAll(store, c.earlier), status::Success);
            }
            ASSERT_EQ(writeAll(store, "saved"), status::Success);
        }
        const int killed = testsupport::inChildProcess([&] {
            sqlite3* db = nullptr;
            sqlite3_open(at.c_str(), &db);
            // Some rows rewritten in place, each page spilled as it is done:
            // SQLite journals the first page only later (at the commit, or
            // after more pages than these).
            const int code = sqlite3_exec(
                db, "PRAGMA cache_size=1; BEGIN; UPDATE registry_values SET type = type + 1 WHERE seq <= 200",
                nullptr, nullptr, nullptr);
            _exit(code == SQLITE_OK ? 0 : 1);
            return 1;
        });
        ASSERT_EQ(killed, 0);
        const std::string journal = testsupport::fileText(at.string() + "-journal");
        ASSERT_FALSE(journal.empty());
        const std::string file = testsupport::fileText(at);
        {
            auto store = open(at);
            if (c.toldOwn) {
                EXPECT_EQ(countOf(*store, "saved"), ValueCount);
                EXPECT_EQ(setWidth(*store, 700), status::Success);
            } else {
                EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
            }
        }
        EXPECT_TRUE(journalsAside(work).empty());
        if (c.toldOwn) {
            EXPECT_FALSE(fs::exists(at.string() + "-journal"));
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(testsupport::integrityOf(at), "ok");
        } else {
            EXPECT_EQ(testsupport::fileText(at.string() + "-journal"), journal);
            EXPECT_EQ(testsupport::fileText(at), file);
            EXPECT_EQ(told, std::vector<std::string>{"Settings changes cannot be kept in " + at.string() +
                                                     ". Beside it, " + at.string() +
                                                     "-journal holds an unfinished write that cannot be told to be "
                                                     "this file's or another file's, and is left as it is. The saved "
                                                     "settings are read; changes made in this run are not kept."});
        }
        for (const std::string& name : testsupport::namesIn(work))
            EXPECT_EQ(name.find(".held-"), std::string::npos) << name;
    }
}

// A commit whose journal was removed, but whose folder could then not be
// flushed to disk: the change is in the store, and is told kept but not
// flushed, once; where the file system flushes no folders, nothing is told.
TEST_F(StoreJournal, AChangeWhoseFolderCouldNotBeFlushedIsToldKeptButNotFlushed)
{
    const struct {
        const char* name;
        int error;
        bool told;
    } cases[] = {{"a failing disk", EIO, true}, {"a file system that flushes no folders", EINVAL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const fs::path at = folder.file(c.name);
        {
            Store made(at);
            ASSERT_EQ(setWidth(made, 320), status::Success);
        }
        {
            testsupport::StoreFolderFlushFailing failing(c.error);
            auto store = open(at);
            EXPECT_EQ(setWidth(*store, 640), status::Success);
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(width(*store), 700u);
            EXPECT_EQ(store->userNotice(), "");
        }
        if (c.told)
            EXPECT_EQ(told, std::vector<std::string>{"A settings change was kept in " + at.string() +
                                                     ", but its folder could not be flushed to disk (Input/output "
                                                     "error), so a crash soon may lose it."});
        else
            EXPECT_TRUE(told.empty()) << told.front();
        Store after(at);
        EXPECT_EQ(width(after), 700u);
    }
}

namespace {

// What a program on the store in a/ met, as its exit code.
enum Outcome { Kept = 0, Refused = 1, Told = 2, Lost = 3, NoSameInode = 78 };

} // namespace

// A stale log beside a sound store, while a program holds a lock on a file
// of another file system that has the log's inode number (two fresh memory
// file systems hand out the same numbers): the store is used and the change
// kept, as with nothing locked elsewhere.
TEST(StoreBesideAnotherFilesLock, AStaleLogIsNotTakenForALogInUse)
{
    TemporaryFolder folder;
    const fs::path a = folder.file("a");
    const fs::path b = folder.file("b");
    fs::create_directory(a);
    fs::create_directory(b);
    const struct {
        const char* name;
        bool lockElsewhere;
    } cases[] = {{"a file of the same inode number locked elsewhere", true}, {"nothing locked elsewhere", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int outcome = testsupport::withOwnMounts(
            [&] {
                return ::mount("tmpfs", a.c_str(), "tmpfs", 0, "size=16m") == 0 &&
                       ::mount("tmpfs", b.c_str(), "tmpfs", 0, "size=16m") == 0;
            },
            [&] {
                const fs::path at = a / "registry.sqlite3";
                {
                    Store store(at);
                    if (setWidth(store, 640) != status::Success)
                        return static_cast<int>(Refused);
                }
                std::ofstream(at.string() + "-wal", std::ios::binary) << "left by a program that ended";
                struct stat log {};
                ::stat((at.string() + "-wal").c_str(), &log);
                int locked = -1;
                for (int i = 0; i < 10000 && c.lockElsewhere; ++i) {
                    const fs::path other = b / ("file" + std::to_string(i));
                    const int descriptor = ::open(other.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                    struct stat status {};
                    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || status.st_ino > log.st_ino)
                        return static_cast<int>(NoSameInode);
                    if (status.st_ino == log.st_ino) {
                        locked = descriptor;
                        break;
                    }
                    ::close(descriptor);
                }
                if (c.lockElsewhere) {
                    struct flock lock {};
                    lock.l_type = F_WRLCK;
                    lock.l_whence = SEEK_SET;
                    if (locked < 0 || ::fcntl(locked, F_SETLK, &lock) != 0)
                        return static_cast<int>(NoSameInode);
                }
                testsupport::WatchedStore watched;
                {
                    auto store = watched.open(at);
                    if (setWidth(*store, 700) != status::Success)
                        return static_cast<int>(Refused);
                }
                if (!watched.told.empty())
                    return static_cast<int>(Told);
                Store after(at);
                return static_cast<int>(width(after) == 700u ? Kept : Lost);
            });
        if (outcome == 77)
            GTEST_SKIP() << "no file system of its own can be mounted here, so the case cannot be measured";
        if (outcome == NoSameInode)
            GTEST_SKIP() << "the second file system handed out no file with the log's inode number";
        EXPECT_EQ(outcome, Kept);
    }
}
