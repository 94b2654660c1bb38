#include "registry/Database.h"
#include "registry/Store.h"

#include "support/PausedAtSystemCall.h"
#include "support/StoreIntegrity.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
    // Whether it has ended, without waiting.
    bool ended()
    {
        int status = 0;
        if (child_ > 0 && ::waitpid(child_, &status, WNOHANG) == child_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            child_ = -1;
        }
        return child_ <= 0;
    }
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

// What can befall the lock file while a program is in the middle of its
// change, the controls first.
struct LockFate {
    const char* name;
    void (*befall)(const std::filesystem::path& lock, const std::filesystem::path& folder);
};

const LockFate lockFates[] = {
    {"left alone", [](const std::filesystem::path&, const std::filesystem::path&) {}},
    {"removed", [](const std::filesystem::path& lock, const std::filesystem::path&) { std::filesystem::remove(lock); }},
    {"replaced by a file",
     [](const std::filesystem::path& lock, const std::filesystem::path& folder) {
         std::ofstream(folder / "new.lock") << "";
         std::filesystem::rename(folder / "new.lock", lock);
     }},
    {"moved aside",
     [](const std::filesystem::path& lock, const std::filesystem::path& folder) {
         std::filesystem::rename(lock, folder / "aside.lock");
     }},
    {"replaced by the user's own link to another file",
     [](const std::filesystem::path& lock, const std::filesystem::path& folder) {
         std::ofstream(folder / "target.lock") << "";
         std::filesystem::create_symlink(folder / "target.lock", folder / "link.lock");
         std::filesystem::rename(folder / "link.lock", lock);
     }},
    {"given a second name, then removed",
     [](const std::filesystem::path& lock, const std::filesystem::path& folder) {
         std::filesystem::create_hard_link(lock, folder / "second.lock");
         std::filesystem::remove(lock);
     }},
};

// Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "B" + text.
std::string nameOf(const char* prefix, int number)
{
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

std::string changeName(int program, int change)
{
    std::string name = nameOf("P", program);
    name += 'C';
    name += std::to_string(change);
    return name;
}

// The store made at `file` with Before = 1.
bool storeWithBefore(const std::filesystem::path& file)
{
    Store before(file, [](std::string_view) {});
    return testsupport::setNumber(before, "Software\\Both", "Before", 1) == status::Success;
}

// The store made with Before = 1 at `file`, and program A, opened on it as
// `a`, held at the exchange of its change A = 100; none where no process
// can be traced.
std::unique_ptr<testsupport::PausedAtSystemCall> programAHeldAtItsExchange(const std::filesystem::path& file,
                                                                          std::unique_ptr<Store>& a)
{
    if (!storeWithBefore(file)) {
        ADD_FAILURE() << "the store could not be made";
        return nullptr;
    }
    auto held = std::make_unique<testsupport::PausedAtSystemCall>(
        isRename, [&] { a = std::make_unique<Store>(file, [](std::string_view) {}); },
        [&] { return static_cast<int>(testsupport::setNumber(*a, "Software\\Both", "A", 100)); });
    if (!held->paused())
        return nullptr;
    return held;
}

bool anyTemporaryIn(const std::filesystem::path& folder)
{
    for (const std::string& name : testsupport::namesIn(folder))
        if (name.find("~saving~") != std::string::npos)
            return true;
    return false;
}

// Program A holds the store and is held at the exchange that puts its
// change in place; its lock file befalls what the row says, and 1, 4 or 7
// other programs change the store meanwhile. Every change is told kept, and
// every one is in the store after, with what it held before.
TEST(StoreLockTakenAway, NoChangeToldKeptIsLostWhateverBefallsTheLockFile)
{
    for (const LockFate& fate : lockFates) {
        for (const int others : {1, 4, 7}) {
            SCOPED_TRACE(std::string(fate.name) + ", " + std::to_string(others) + " other programs");
            TemporaryFolder folder;
            const auto file = folder.file("registry.sqlite3");
            std::unique_ptr<Store> a;
            const auto heldA = programAHeldAtItsExchange(file, a);
            if (!heldA)
                GTEST_SKIP() << "no process can be traced here";
            testsupport::PausedAtSystemCall& programA = *heldA;
            fate.befall(testsupport::storeLockFile(file), folder.path());
            std::vector<std::unique_ptr<Running>> programs;
            for (int i = 0; i < others; ++i)
                programs.push_back(std::make_unique<Running>([&file, i] {
                    Store b(file, [](std::string_view) {});
                    const std::string name = nameOf("B", i);
                    return static_cast<int>(
                        testsupport::setNumber(b, "Software\\Both", name.c_str(), 200u + static_cast<unsigned>(i)));
                }));
            // A goes on once the others are done, or are waiting for it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (std::chrono::steady_clock::now() < until &&
                   !std::all_of(programs.begin(), programs.end(), [](const auto& program) { return program->ended(); }))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(programA.resume(), 0) << "A told kept";
            for (int i = 0; i < others; ++i)
                EXPECT_EQ(programs[static_cast<std::size_t>(i)]->wait(), 0) << "B" << i << " told kept";

            Store after(file, [](std::string_view) {});
            EXPECT_EQ(testsupport::number(after, "Software\\Both", "Before"), 1u);
            EXPECT_EQ(testsupport::number(after, "Software\\Both", "A"), 100u);
            for (int i = 0; i < others; ++i)
                EXPECT_EQ(testsupport::number(after, "Software\\Both", nameOf("B", i).c_str()),
                          200u + static_cast<unsigned>(i))
                    << i;
            EXPECT_FALSE(anyTemporaryIn(folder.path()));
        }
    }
}

// With no program held, the lock file is swapped again and again while 5
// programs make 20 changes each: by new files renamed over it, and by the
// user's own links. Every change told kept is in the store, and no change
// is refused.
TEST(StoreLockTakenAway, ChangesToldKeptWhileTheLockFileIsSwappedInALoopAreAllThere)
{
    constexpr int Programs = 5;
    constexpr int Changes = 20;
    for (const bool links : {false, true}) {
        SCOPED_TRACE(links ? "the user's own links swapped at its name" : "new files renamed over it");
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        const auto lock = testsupport::storeLockFile(file);
        {
            Store before(file, [](std::string_view) {});
            ASSERT_EQ(testsupport::setNumber(before, "Software\\Loop", "Before", 1), status::Success);
        }
        // The programs are started before the swapping thread and wait for
        // it: a process forked while another thread runs may inherit a lock
        // that thread held (the sanitizers' allocator's among them).
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        int told[Programs][2];
        std::vector<std::unique_ptr<Running>> programs;
        for (int p = 0; p < Programs; ++p) {
            ASSERT_EQ(::pipe2(told[p], O_CLOEXEC), 0);
            programs.push_back(std::make_unique<Running>([&file, &told, &go, p] {
                ::close(told[p][0]);
                ::close(go[1]);
                char started = 0;
                if (::read(go[0], &started, 1) != 0)
                    return 1;
                Store store(file, [](std::string_view) {});
                for (int c = 0; c < Changes; ++c) {
                    const std::string name = changeName(p, c);
                    if (testsupport::setNumber(store, "Software\\Loop", name.c_str(), static_cast<unsigned>(c) + 1) ==
                        status::Success) {
                        const char kept = static_cast<char>(c);
                        if (::write(told[p][1], &kept, 1) != 1)
                            return 1;
                    }
                }
                return 0;
            }));
            ::close(told[p][1]);
        }
        ::close(go[0]);
        std::atomic<bool> done{false};
        std::atomic<long> swaps{0};
        std::thread swapper([&] {
            // Bounded in time and count, whatever the programs do.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (long i = 0; !done && i < 1000000 && std::chrono::steady_clock::now() < until; ++i) {
                const auto next = folder.file("next.lock");
                std::string targetName = nameOf("target", static_cast<int>(i % 3));
                targetName += ".lock";
                std::error_code ignored;
                if (links) {
                    const auto target = folder.file(targetName);
                    std::ofstream(target, std::ios::app) << "";
                    std::filesystem::create_symlink(target, next, ignored);
                } else {
                    std::ofstream(next) << "";
                }
                std::filesystem::rename(next, lock, ignored);
                ++swaps;
            }
        });
        // Closed, the pipe lets every program go at once.
        ::close(go[1]);
        std::set<std::string> toldKept;
        for (int p = 0; p < Programs; ++p) {
            char kept = 0;
            while (::read(told[p][0], &kept, 1) == 1)
                toldKept.insert(changeName(p, kept));
            ::close(told[p][0]);
            EXPECT_EQ(programs[static_cast<std::size_t>(p)]->wait(), 0);
        }
        done = true;
        swapper.join();
        EXPECT_GT(swaps.load(), 0);
        EXPECT_EQ(toldKept.size(), static_cast<std::size_t>(Programs * Changes));
        Store after(file, [](std::string_view) {});
        for (const std::string& name : toldKept) {
            const unsigned change = static_cast<unsigned>(std::stoi(name.substr(name.find('C') + 1)));
            EXPECT_EQ(testsupport::number(after, "Software\\Loop", name.c_str()), change + 1) << name;
        }
        EXPECT_EQ(testsupport::number(after, "Software\\Loop", "Before"), 1u);
    }
}

// A program of an older build takes only the lock file, and a moved one
// lets it change the store while program A is held at its exchange: each
// of its changes copies the file at the name, changes the copy and renames
// it over the name. A's exchange takes out the last of them; A makes its
// change again on it, and both programs' changes are kept.
TEST(StoreLockTakenAway, AFilePutAtTheNameDuringTheExchangeIsBuiltOn)
{
    for (const int changes : {1, 4, 7}) {
        SCOPED_TRACE(std::to_string(changes) + " changes of the older build");
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        std::unique_ptr<Store> a;
        const auto heldA = programAHeldAtItsExchange(file, a);
        if (!heldA)
            GTEST_SKIP() << "no process can be traced here";
        testsupport::PausedAtSystemCall& programA = *heldA;
        const auto copy = folder.file("older.sqlite3");
        for (int i = 0; i < changes; ++i) {
            std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
            {
                Store older(copy, [](std::string_view) {});
                const std::string name = nameOf("Older", i);
                ASSERT_EQ(testsupport::setNumber(older, "Software\\Both", name.c_str(), 300u + static_cast<unsigned>(i)),
                          status::Success);
            }
            std::filesystem::rename(copy, file);
        }
        EXPECT_EQ(programA.resume(), 0) << "A told kept";

        Store after(file, [](std::string_view) {});
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "Before"), 1u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "A"), 100u);
        for (int i = 0; i < changes; ++i)
            EXPECT_EQ(testsupport::number(after, "Software\\Both", nameOf("Older", i).c_str()),
                      300u + static_cast<unsigned>(i));
        EXPECT_FALSE(anyTemporaryIn(folder.path()));
        EXPECT_EQ(testsupport::integrityOf(file), "ok");
    }
}

// Where the file system cannot exchange two names, a change renames its
// file over the one it read, as older builds did, and only while that one
// is still at the name: a file an older build put there at that moment is
// read and the change made again on it.
TEST(StoreLockTakenAway, WhereTheFileSystemCannotExchangeTheChangeIsRenamedOverTheFileRead)
{
    static std::function<void()> atTheExchange;
    static int refusal = 0;
    static int calls = 0;
    for (const int error : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(error == EINVAL ? "EINVAL" : "ENOSYS");
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        ASSERT_TRUE(storeWithBefore(file));
        testsupport::WatchedStore watched;
        auto store = watched.open(file);
        ASSERT_EQ(testsupport::number(*store, "Software\\Both", "Before"), 1u);
        const auto copy = folder.file("older.sqlite3");
        atTheExchange = [&] {
            std::filesystem::copy_file(file, copy);
            {
                Store older(copy, [](std::string_view) {});
                testsupport::setNumber(older, "Software\\Both", "Older", 300);
            }
            std::filesystem::rename(copy, file);
        };
        refusal = error;
        calls = 0;
        const detail::ExchangeCall system = detail::exchangeCall();
        detail::exchangeCall() = [](int, const char*, const char*) {
            // The older build's change lands just as the first exchange is tried.
            if (calls++ == 0)
                atTheExchange();
            errno = refusal;
            return -1;
        };
        const Status first = testsupport::setNumber(*store, "Software\\Both", "A", 100);
        const Status second = testsupport::setNumber(*store, "Software\\Both", "A2", 101);
        detail::exchangeCall() = system;
        EXPECT_EQ(first, status::Success);
        EXPECT_EQ(second, status::Success);
        EXPECT_GE(calls, 3) << "each change tried the exchange";
        EXPECT_TRUE(watched.told.empty()) << watched.told.front();

        Store after(file, [](std::string_view) {});
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "Before"), 1u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "Older"), 300u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "A"), 100u);
        EXPECT_EQ(testsupport::number(after, "Software\\Both", "A2"), 101u);
        EXPECT_FALSE(anyTemporaryIn(folder.path()));
    }
}

// A program that takes no lock puts a file of its own (made from the store
// as it was at the start) at the name just before each exchange: after 8
// tries the change is not kept, the other program's last file is put back
// at the name, no temporary is left, and the user is told.
TEST(StoreLockTakenAway, AChangeMetByAnotherFileAtEveryExchangeIsToldNotKept)
{
    static std::function<void()> beforeEach;
    TemporaryFolder folder;
    const auto file = folder.file("registry.sqlite3");
    ASSERT_TRUE(storeWithBefore(file));
    testsupport::WatchedStore watched;
    auto store = watched.open(file);
    ASSERT_EQ(testsupport::number(*store, "Software\\Both", "Before"), 1u);
    const auto base = folder.file("base.sqlite3");
    std::filesystem::copy_file(file, base);
    const auto copy = folder.file("older.sqlite3");
    unsigned planted = 0;
    beforeEach = [&] {
        std::filesystem::copy_file(base, copy, std::filesystem::copy_options::overwrite_existing);
        {
            Store older(copy, [](std::string_view) {});
            testsupport::setNumber(older, "Software\\Both", "Older", ++planted);
        }
        std::filesystem::rename(copy, file);
    };
    const detail::ExchangeCall system = detail::exchangeCall();
    static bool planting = false;
    detail::exchangeCall() = [](int folder, const char* from, const char* to) {
        // The other program's own change goes through this call too.
        if (!planting) {
            planting = true;
            beforeEach();
            planting = false;
        }
        return ::renameat2(folder, from, folder, to, RENAME_EXCHANGE);
    };
    const Status changed = testsupport::setNumber(*store, "Software\\Both", "A", 100);
    detail::exchangeCall() = system;
    EXPECT_EQ(changed, status::IoFailed);
    EXPECT_EQ(planted, 8u);
    EXPECT_EQ(watched.told, std::vector<std::string>{"A settings change was not kept: another program put its own "
                                                     "file at " + file.string() +
                                                     " each time this program put the changed one in place."});
    EXPECT_FALSE(anyTemporaryIn(folder.path()));
    Store after(file, [](std::string_view) {});
    EXPECT_EQ(testsupport::number(after, "Software\\Both", "Older"), 8u) << "the last one put back";
    EXPECT_EQ(testsupport::number(after, "Software\\Both", "A"), 0u);
    EXPECT_EQ(testsupport::number(after, "Software\\Both", "Before"), 1u);
}

} // namespace
