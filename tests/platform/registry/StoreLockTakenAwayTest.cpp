#include "registry/Store.h"

#include "support/PausedAtSystemCall.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace registry;

namespace {

bool isRename(long number)
{
#ifdef SYS_rename
    if (number == SYS_rename)
        return true;
#endif
    return number == SYS_renameat || number == SYS_renameat2;
}

bool isFlush(long number) { return number == SYS_fsync || number == SYS_fdatasync; }

// Runs `work` in a child process at once; its exit code from wait().
class Running {
public:
    explicit Running(const std::function<int()>& work)
    {
        child_ = ::fork();
        if (child_ == 0)
            _exit(work());
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { wait(); }
    int wait()
    {
        if (child_ > 0) {
            int status = 0;
            ::waitpid(child_, &status, 0);
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            child_ = -1;
        }
        return code_;
    }

private:
    pid_t child_ = -1;
    int code_ = -1;
};

// Program A is held in the middle of its change (at the flush of its new
// file, or at the rename that puts it in place), its lock file is removed
// or replaced, and program B changes the store meanwhile: both changes are
// told kept and both are in the store, with what it held before.
TEST(StoreLockTakenAway, TwoChangesMadeWhileTheLockFileWasTakenAwayAreBothKept)
{
    struct Case {
        const char* name;
        std::function<bool(long)> heldAt;
        bool replaced;
    };
    const Case cases[] = {
        {"held at its rename, the lock removed", isRename, false},
        {"held at its rename, the lock replaced", isRename, true},
        {"held at its flush, the lock removed", isFlush, false},
        {"held at its flush, the lock replaced", isFlush, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        {
            Store before(file, [](std::string_view) {});
            ASSERT_EQ(testsupport::setNumber(before, "Software\\Both", "Before", 1), status::Success);
        }
        std::unique_ptr<Store> a;
        testsupport::PausedAtSystemCall programA(
            c.heldAt, [&] { a = std::make_unique<Store>(file, [](std::string_view) {}); },
            [&] { return static_cast<int>(testsupport::setNumber(*a, "Software\\Both", "A", 100)); });
        if (!programA.paused())
            GTEST_SKIP() << "no process can be traced here";

        const auto lock = testsupport::storeLockFile(file);
        if (c.replaced) {
            const auto other = folder.file("other.lock");
            std::ofstream(other) << "";
            std::filesystem::rename(other, lock);
        } else {
            std::filesystem::remove(lock);
        }
        Running programB([&] {
            Store b(file, [](std::string_view) {});
            return static_cast<int>(testsupport::setNumber(b, "Software\\Both", "B", 200));
        });
        // B meets A in the middle of its change, and A goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(programA.resume(), 0) << "A told kept";
        EXPECT_EQ(programB.wait(), 0) << "B told kept";

        Store after(file, [](std::string_view) {});
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "Before"), 1u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "A"), 100u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "B"), 200u);
    }
}

// The user's own link at the lock file's name is followed, as every writer
// of the programs follows it: the lock is taken in the file it names (made
// there where it names none yet, in a folder that exists). A link whose
// file cannot be made is told at once as what it is, never as a wait.
TEST(StoreLockTakenAway, TheUsersOwnLinkAtTheLockFilesNameIsFollowed)
{
    struct Case {
        const char* name;
        const char* leadsTo;
        bool targetThere;
        bool kept;
    };
    const Case cases[] = {
        {"to a file", "elsewhere/held.lock", true, true},
        {"to no file yet", "elsewhere/new.lock", false, true},
        {"into no folder", "nowhere/new.lock", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        std::filesystem::create_directory(folder.file("elsewhere"));
        const auto target = folder.file(c.leadsTo);
        if (c.targetThere)
            std::ofstream(target) << "";
        const auto lock = testsupport::storeLockFile(file);
        std::filesystem::create_symlink(target, lock);

        testsupport::WatchedStore watched;
        auto store = watched.open(file);
        const auto start = std::chrono::steady_clock::now();
        const Status first = testsupport::setWidth(*store, 640);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "no wait";
        EXPECT_TRUE(std::filesystem::is_symlink(lock));
        EXPECT_FALSE(watched.loggedWith("seconds"));
        for (const std::string& told : watched.told)
            EXPECT_EQ(told.find("seconds"), std::string::npos) << told;
        if (c.kept) {
            EXPECT_EQ(first, status::Success);
            EXPECT_EQ(testsupport::setWidth(*store, 700), status::Success);
            EXPECT_TRUE(std::filesystem::is_regular_file(target));
            Store after(file, [](std::string_view) {});
            EXPECT_EQ(testsupport::width(after), 700u);
            continue;
        }
        EXPECT_EQ(first, status::IoFailed);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
        ASSERT_EQ(watched.told.size(), 1u);
        EXPECT_NE(watched.told.front().find(lock.string() + " cannot be opened"), std::string::npos)
            << watched.told.front();
    }
}

} // namespace
