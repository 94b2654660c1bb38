#pragma once

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// A child process held still the moment it enters a chosen system call (the
// call not yet run), for the test to act meanwhile, then let go: a program
// caught in the middle of its work, as a slow disk or a scheduler may leave
// it. `prepare` runs first, untraced; then `work`, whose result is the
// child's exit code, until it enters a call whose number `wanted` accepts.
class PausedAtSystemCall {
public:
    PausedAtSystemCall(const std::function<bool(long number)>& wanted, const std::function<void()>& prepare,
                       const std::function<int()>& work)
    {
        child_ = ::fork();
        if (child_ < 0)
            return;
        if (child_ == 0) {
            prepare();
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(120);
            ::raise(SIGSTOP);
            _exit(work());
        }
        int status = 0;
        if (::waitpid(child_, &status, 0) != child_ || !WIFSTOPPED(status))
            return;
        ::ptrace(PTRACE_SETOPTIONS, child_, nullptr,
                 reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
        int signal = 0;
        while (::ptrace(PTRACE_SYSCALL, child_, nullptr, reinterpret_cast<void*>(static_cast<long>(signal))) == 0) {
            signal = 0;
            if (::waitpid(child_, &status, 0) != child_ || WIFEXITED(status) || WIFSIGNALED(status)) {
                ended_ = true;
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return;
            }
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                signal = WSTOPSIG(status) == SIGSTOP || WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
                continue;
            }
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, child_, reinterpret_cast<void*>(sizeof info), &info) <= 0)
                continue;
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY && wanted(static_cast<long>(info.entry.nr))) {
                paused_ = true;
                return;
            }
        }
    }
    PausedAtSystemCall(const PausedAtSystemCall&) = delete;
    PausedAtSystemCall& operator=(const PausedAtSystemCall&) = delete;
    ~PausedAtSystemCall()
    {
        if (child_ > 0 && !ended_) {
            ::kill(child_, SIGKILL);
            int status = 0;
            ::waitpid(child_, &status, 0);
        }
    }

    // Whether it is held at the call; false when it ended before making one
    // or could not be traced.
    bool paused() const { return paused_; }

    // Lets it run to its end, untraced; its exit code, -1 when it did not exit.
    int resume()
    {
        if (ended_)
            return exitCode_;
        if (child_ <= 0)
            return -1;
        ::ptrace(PTRACE_DETACH, child_, nullptr, nullptr);
        int status = 0;
        ::waitpid(child_, &status, 0);
        ended_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

private:
    pid_t child_ = -1;
    bool paused_ = false;
    bool ended_ = false;
    int exitCode_ = -1;
};

} // namespace testsupport
