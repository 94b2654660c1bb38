#pragma once

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// How a run of `work` under killedAtSystemCall ended.
enum class Killed {
    // Killed with SIGKILL as it entered its system call number n.
    AtTheCall,
    // It ended before making n system calls: it did all its work.
    NotReached,
    // No process could be traced here.
    CannotTrace,
};

// Runs `prepare` and then `work` in a child process, and kills the child
// with SIGKILL (as kill -9 does) the moment it enters its n-th system call
// (from 1) after `prepare`, the child stopped there by the tracer so that
// the call never runs. `prepare` and `work` give the child's exit code; the
// child's own output channels are its to use.
inline Killed killedAtSystemCall(int n, const std::function<void()>& prepare, const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return Killed::CannotTrace;
    if (child == 0) {
        prepare();
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(120);
        ::raise(SIGSTOP);
        _exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 120)
            return Killed::CannotTrace;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return Killed::CannotTrace;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int entered = 0;
    bool inCall = false;
    int signal = 0;
    while (true) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal))) != 0)
            break;
        signal = 0;
        if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
            return Killed::NotReached;
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // A signal of its own, handed on.
            signal = WSTOPSIG(status) == SIGSTOP || WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            continue;
        }
        inCall = !inCall;
        if (inCall && ++entered == n) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Killed::AtTheCall;
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return Killed::NotReached;
}

} // namespace testsupport
