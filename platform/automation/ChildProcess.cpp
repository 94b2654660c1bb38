#include "automation/ChildProcess.h"

#include "automation/AutomationError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace automation {

namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           int channelSocket, int channelTarget) {
    SpawnSetup setup;
    // dup2 onto the target clears close-on-exec, so the child keeps exactly
    // this end of the channel; every other descriptor of ours is closed.
    posix_spawn_file_actions_adddup2(&setup.actions, channelSocket, channelTarget);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, channelTarget + 1);
    // The child starts with no blocked signals and default handlers, whatever
    // the calling thread has set up.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failure = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                      argv.data(), environ);
    if (failure != 0)
        raiseAutomationError(CannotCreateObject,
                             program + " could not be started (" + std::strerror(failure) + ")");
    state_->pid = pid;
    try {
        watcher_ = std::thread(&ChildProcess::watch, state_, pid);
    } catch (const std::system_error& error) {
        // Without a watcher the child could not be reaped when it ends.
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        state_->pid = -1;
        raiseAutomationError(CannotCreateObject,
                             program + " could not be watched (" + error.what() + ")");
    }
}

ChildProcess::~ChildProcess() { finish(std::chrono::milliseconds(0)); }

void ChildProcess::watch(std::shared_ptr<State> state, pid_t pid) {
    // Waits for the end without taking the child's status, so that the
    // child stays a zombie, and its id ours, until it is reaped under the lock.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    const std::lock_guard guard(state->lock);
    // ECHILD here too when the program ignores its children: nothing to reap.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    state->pid = -1;
    state->ended.notify_all();
}

pid_t ChildProcess::id() const {
    const std::lock_guard guard(state_->lock);
    return state_->pid;
}

bool ChildProcess::hasEnded() {
    const std::lock_guard guard(state_->lock);
    return state_->pid <= 0;
}

void ChildProcess::finish(std::chrono::milliseconds grace) {
    {
        std::unique_lock guard(state_->lock);
        if (!state_->ended.wait_for(guard, grace, [this] { return state_->pid <= 0; }))
            ::kill(state_->pid, SIGKILL);
    }
    if (watcher_.joinable())
        watcher_.join();
}

} // namespace automation
