#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace automation {

// A server program started as a child process. The child is reaped as soon
// as it ends, however it ends (by itself, closed by its user, killed), while
// the object lives on: a watcher thread waits for exactly this child and no
// other, so the caller's event loop never blocks and no zombie is left.
class ChildProcess {
public:
    // Starts the program with the arguments (argv[0] is the program),
    // handing it channelSocket as file descriptor channelTarget and no other
    // descriptor beyond the standard three. Raises error 429 with the reason
    // when the program cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 int channelSocket, int channelTarget);
    // Ends the child at once if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's process id; -1 once it has been reaped.
    pid_t id() const;
    // True once the child has ended and been reaped.
    bool hasEnded();
    // Gives the child up to grace to end by itself, then kills it; returns
    // when it has been reaped.
    void finish(std::chrono::milliseconds grace);

private:
    // Shared with the watcher; the lock keeps a signal from reaching a
    // process id that has been reaped (and may belong to another process).
    struct State {
        std::mutex lock;
        std::condition_variable ended;
        pid_t pid = -1;
    };
    static void watch(std::shared_ptr<State> state, pid_t pid);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread watcher_;
};

} // namespace automation
