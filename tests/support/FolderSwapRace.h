#pragma once

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>

#include <grp.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The way another user turns a user's writes onto a file of the user's: a
// folder `x/sub` of theirs on the way to the file written, whose parent `x`
// anyone may write (not sticky, so the system follows any link there), kept
// swapped for their link `x/.link` to the user's own folder `home`, which
// holds the user's `r.pdf`. The user and the other user are two uids only
// the super-user can become: the caller skips when it is not root.
class FolderSwapRace {
public:
    static constexpr uid_t User = 65534;
    static constexpr uid_t Other = 4242;

    // What the processes of the race share: the go to swap, how often the
    // folder was swapped, and how the user's writes went.
    struct Shared {
        std::atomic<int> go;
        std::atomic<long> swaps;
        std::atomic<int> stop;
        std::atomic<int> withoutExchange;
        std::atomic<int> written;
        std::atomic<int> refused;
        std::atomic<int> missing;
        std::atomic<int> otherwise;
        char firstOther[512];
    };

    FolderSwapRace() = default;
    FolderSwapRace(const FolderSwapRace&) = delete;
    FolderSwapRace& operator=(const FolderSwapRace&) = delete;
    ~FolderSwapRace()
    {
        stop();
        if (shared_ != nullptr)
            ::munmap(shared_, sizeof(Shared));
    }

    // Lays the folders out under `root`: the user's `home/r.pdf` holding
    // "mine" with `fileMode`, and the other user's `x`, `x/sub` and `x/.link`.
    void layOut(const std::filesystem::path& root, unsigned fileMode)
    {
        namespace fs = std::filesystem;
        own(root, 0, 0755);
        home = root / "home";
        mine = home / "r.pdf";
        fs::create_directory(home);
        std::ofstream(mine, std::ios::binary) << "mine";
        own(home, User, 0755);
        own(mine, User, fileMode);
        ASSERT_EQ(::stat(mine.c_str(), &before), 0);
        const fs::path theirs = root / "x";
        sub = theirs / "sub";
        link = theirs / ".link";
        fs::create_directories(sub);
        fs::create_symlink(home, link);
        own(theirs, Other, 0777);
        own(sub, Other, 0777);
        own(link, Other, 0);
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        shared_ = new (memory) Shared{};
    }

    Shared& shared() { return *shared_; }

    // Starts the other user's process, which swaps the folder for the link
    // and back until stop(); with `waitForGo`, only once `go` is set. No
    // thread may run at the fork: a lock held then stays locked in the child.
    void start(bool waitForGo)
    {
        using Clock = std::chrono::steady_clock;
        Shared& race = *shared_;
        swapper_ = ::fork();
        if (swapper_ != 0)
            return;
        if (::setgroups(0, nullptr) != 0 || ::setgid(Other) != 0 || ::setuid(Other) != 0)
            _exit(77);
        // Bounded: stopped by the test, else after two minutes or when orphaned.
        const auto end = Clock::now() + std::chrono::minutes(2);
        while (waitForGo && race.go == 0 && race.stop == 0 && Clock::now() < end && ::getppid() != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::filesystem::path aside = sub.parent_path() / ".aside";
        for (long round = 0; race.stop == 0 && round < 100'000'000; ++round) {
            if (::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) != 0) {
                // A file system without the exchange: the link stands at the
                // name for a moment, and for another nothing does.
                race.withoutExchange = 1;
                ::rename(sub.c_str(), aside.c_str());
                ::rename(link.c_str(), sub.c_str());
                ::rename(sub.c_str(), link.c_str());
                ::rename(aside.c_str(), sub.c_str());
            }
            ++race.swaps;
            if (round % 1024 == 0 && (::getppid() == 1 || Clock::now() > end))
                break;
        }
        _exit(0);
    }

    // Waits for the first swap, ten seconds at the most.
    void awaitFirstSwap()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shared_->swaps == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }

    // Stops the other user's process; whether it ran and ended normally.
    bool stop()
    {
        if (swapper_ <= 0)
            return false;
        shared_->stop = 1;
        int status = 0;
        ::waitpid(swapper_, &status, 0);
        swapper_ = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The other user's folder, at whichever of its two names the swaps left it.
    std::filesystem::path folderOfTheirs() const { return std::filesystem::is_symlink(sub) ? link : sub; }

    // Whether the user's file is as it was: its text, and not replaced.
    void expectTheUsersFileUntouched() const
    {
        EXPECT_EQ(fileText(mine), "mine") << "the user's file was written";
        struct stat after {};
        ASSERT_EQ(::stat(mine.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the user's file was replaced";
    }

    std::filesystem::path home, mine, sub, link;
    struct stat before {};

private:
    static void own(const std::filesystem::path& path, uid_t owner, unsigned mode)
    {
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
        if (!std::filesystem::is_symlink(path)) {
            ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
        }
    }

    Shared* shared_ = nullptr;
    pid_t swapper_ = 0;
};

} // namespace testsupport
