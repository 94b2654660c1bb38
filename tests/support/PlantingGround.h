#pragma once

#include "support/TemporaryFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <thread>
#include <utility>

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// In `folder`, which anyone may enter but only its owner write (a folder
// anyone may write would put every link below it under suspicion): a sticky
// folder others may write ("shared"), one anyone may write that is not sticky
// ("open"), and one of the user's ("home") with a file `mine` in it that
// anyone may write, holding "mine"; open to the user without privileges the
// tests become. Gives the path of `mine`.
inline std::filesystem::path plantingGround(const TemporaryFolder& folder, const char* mine)
{
    namespace fs = std::filesystem;
    using fs::perms;
    fs::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                       perms::others_exec);
    fs::create_directory(folder.file("shared"));
    fs::create_directory(folder.file("open"));
    fs::create_directory(folder.file("home"));
    fs::permissions(folder.file("shared"), perms::all | perms::sticky_bit);
    fs::permissions(folder.file("open"), perms::all);
    fs::permissions(folder.file("home"), perms::all);
    const fs::path file = folder.file("home") / mine;
    std::ofstream(file, std::ios::binary) << "mine";
    fs::permissions(file, perms::all);
    return file;
}

// Makes `folder` the own folder of the user without privileges the tests
// become (when run as the super-user), open to others only to read and
// enter: unlike a folder anyone may write, links in and below it are
// followed. False when it could not be given to that user.
inline bool givenToTheUser(const std::filesystem::path& folder)
{
    using std::filesystem::perms;
    constexpr uid_t TheUser = 65534;
    if (::geteuid() == 0 && ::chown(folder.c_str(), TheUser, TheUser) != 0)
        return false;
    std::filesystem::permissions(folder, perms::owner_all | perms::group_read | perms::group_exec |
                                             perms::others_read | perms::others_exec);
    return true;
}

// A link at `link` to `leadsTo`, owned by `owner` as if that user had made
// it; false when it could not be given to that owner (only the super-user
// can).
inline bool plantLink(const std::filesystem::path& leadsTo, const std::filesystem::path& link, uid_t owner)
{
    std::filesystem::create_symlink(leadsTo, link);
    return ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

// Waits, up to `longest`, until this process runs no thread but this one:
// a lock another thread holds at a fork stays locked in the child for good.
// Whether it came to that; false also where the threads cannot be counted.
inline bool onlyThisThreadRuns(std::chrono::milliseconds longest = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + longest;
    for (;;) {
        std::error_code error;
        const auto tasks = std::distance(std::filesystem::directory_iterator("/proc/self/task", error),
                                         std::filesystem::directory_iterator());
        if (error)
            return false;
        if (tasks == 1 || std::chrono::steady_clock::now() > end)
            return tasks == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A step another user takes (`step`, run as `uid` in a process of theirs)
// when a process of the test calls take(), also from a child forked after
// it was made: a link planted or a folder swapped between two of the user's
// writes. Made before any child forks, while no thread runs.
class AnotherUsersStep {
public:
    AnotherUsersStep(uid_t uid, std::function<void()> step)
    {
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        shared_ = new (memory) Shared{};
        taker_ = ::fork();
        if (taker_ != 0)
            return;
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            _exit(77);
        // Bounded: a minute at the most, or until the test is gone.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (shared_->go == 0 && std::chrono::steady_clock::now() < end && ::getppid() != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (shared_->go != 0)
            step();
        shared_->done = 1;
        _exit(0);
    }
    AnotherUsersStep(const AnotherUsersStep&) = delete;
    AnotherUsersStep& operator=(const AnotherUsersStep&) = delete;
    ~AnotherUsersStep()
    {
        if (taker_ > 0 && shared_->done == 0)
            ::kill(taker_, SIGKILL);
        ended();
        if (shared_ != nullptr)
            ::munmap(shared_, sizeof(Shared));
    }

    // Has the step taken and waits for it, ten seconds at the most; whether it was.
    bool take()
    {
        if (shared_ == nullptr || taker_ <= 0)
            return false;
        shared_->go = 1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shared_->done == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return shared_->done != 0;
    }

    // Waits for the other user's process to end; its exit status (0: it ran,
    // 77: that user could not be become, -1: killed).
    int ended()
    {
        if (taker_ > 0) {
            int status = 0;
            ::waitpid(taker_, &status, 0);
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            taker_ = 0;
        }
        return status_;
    }

private:
    struct Shared {
        std::atomic<int> go;
        std::atomic<int> done;
    };
    Shared* shared_ = nullptr;
    pid_t taker_ = -1;
    int status_ = -1;
};

} // namespace testsupport
