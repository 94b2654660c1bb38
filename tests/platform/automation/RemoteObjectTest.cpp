/*
 * Tests RemoteObject against a probe server program: each test starts its own server through
 * startProbe, calls its members by name with Value arguments, and checks the values returned or
 * written back, the numbered runtime errors raised, and what became of the server process. The
 * process is checked from outside, by kill with signal 0 or by reading /proc, so that being reaped
 * can be told apart from merely having ended. Every wait polls against a deadline in 5 ms sleeps
 * instead of blocking, so a server that misbehaves fails the test rather than hanging it.
 */
#include "ProbeInterface.h"

#include "automation/AutomationError.h"
#include "automation/RemoteObject.h"
#include "support/ErrorCapture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace automation;
using namespace std::chrono_literals;
using testsupport::errorNumberOf;

namespace {

// Short, so that the tests of silent servers stay fast; long enough for a
// sanitizer build to start a server.
Timeouts quick() {
    // All three limits are 10 s; a test that needs one of them short copies these and lowers only
    // that field, as the hang and mute cases do with 300 ms.
    Timeouts timeouts;
    timeouts.start = 10s;
    timeouts.call = 10s;
    timeouts.end = 10s;
    return timeouts;
}

// Starts PROBE_SERVER with the given options and asks for the probe's class and interface ids;
// create raises a numbered error when the server cannot serve, as the table in
// ServersThatCannotServeAreNotCreated lists.
std::unique_ptr<RemoteObject> startProbe(std::vector<std::string> options = {}, Timeouts timeouts = quick()) {
    return RemoteObject::create({PROBE_SERVER, std::move(options)}, {probe::ClassId, probe::InterfaceId},
                                timeouts);
}

// The error a call raises, with its description.
struct Raised {
    int number = 0;
    std::string description;
};
// If the call returns normally the result is {0, ""}, so a test that expects an error sees number
// 0; exceptions other than RuntimeError pass through.
Raised raisedBy(auto&& call) {
    try {
        call();
    } catch (const runtime::RuntimeError& error) {
        return {error.number(), error.description()};
    }
    return {};
}

// Returns false at the first check after the deadline, so the wait can run over the bound by one 5
// ms sleep.
bool endsWithin(RemoteObject& object, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!object.hasEnded()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Signal 0 sends nothing and only checks the id; any errno but ESRCH, such as EPERM, still counts
// as existing, and so does a zombie, so false means the process was reaped.
bool processExists(int pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The process's state letter as the system lists it ('Z' a zombie); 0 once
// no process has the id.
char processState(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // The name in parentheses may itself hold spaces or ')', so the state is taken two characters
    // after the last ')': in "123 (probe) S 1" that is 'S'; '?' if the line ends too soon.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Waits, without asking the object anything, until the process is gone.
bool goneWithin(int pid, std::chrono::milliseconds bound) {
    // Uses processState, not processExists, so a zombie ('Z') still counts as present and true
    // means the process was reaped.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (processState(pid) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string echo(RemoteObject& object, std::vector<Value> arguments) {
    // std::get throws bad_variant_access if Echo's result is not a string.
    return std::get<std::string>(object.call("Echo", arguments));
}

// These fill Echo's five required parameters; its expected text shows two more, a double that
// defaults to 2.5 and one reported as missing.
const std::vector<Value> fiveArguments{std::int16_t{7}, std::int32_t{70000}, 0.5, true, std::string("gear")};

} // namespace

TEST(RemoteObject, CreatesTheServerAndPassesEachTypeAsItIs) {
    auto object = startProbe();
    EXPECT_TRUE(object->isConnected());
    EXPECT_GT(object->processId(), 0);
    EXPECT_EQ(echo(*object, fiveArguments), "i16:7|i32:70000|d:0.5|b:True|t:\"gear\"|d:2.5|missing");
}

TEST(RemoteObject, TellsAnOmittedArgumentApartFromZero) {
    auto object = startProbe();
    std::vector<Value> omitted = fiveArguments;
    // The two appended default Values give the same text as five arguments, while an explicit 0.0
    // and int32 0 read back as d:0 and i32:0.
    omitted.resize(7);
    EXPECT_EQ(echo(*object, omitted), "i16:7|i32:70000|d:0.5|b:True|t:\"gear\"|d:2.5|missing");
    std::vector<Value> zeros = fiveArguments;
    zeros.push_back(0.0);
    zeros.push_back(std::int32_t{0});
    EXPECT_EQ(echo(*object, zeros), "i16:7|i32:70000|d:0.5|b:True|t:\"gear\"|d:0|i32:0");
}

TEST(RemoteObject, ConvertsArgumentsToTheParameterTypes) {
    auto object = startProbe();
    // Halves round to even; true is -1; a nonzero number is true.
    EXPECT_EQ(echo(*object, {7.5, 8.5, std::int16_t{3}, 2.0, std::string("")}),
              "i16:8|i32:8|d:3|b:True|t:\"\"|d:2.5|missing");
    // true converts to -1 for the integer and double parameters, and int32 0 converts to False.
    EXPECT_EQ(echo(*object, {true, false, true, std::int32_t{0}, std::string("x")}),
              "i16:-1|i32:0|d:-1|b:False|t:\"x\"|d:2.5|missing");
}

TEST(RemoteObject, BadCallsGetNumberedErrorsAndTheServerGoesOn) {
    auto object = startProbe();
    auto withArguments = [](std::vector<Value> arguments) { return arguments; };
    // 40000 exceeds the int16 range (32767) and 3e9 the int32 range (2147483647), hence the two
    // Overflow cases.
    const struct {
        const char* member;
        std::vector<Value> arguments;
        int number;
    } cases[] = {
        {"Spin", {}, MemberNotFound},
        {"Echo", withArguments({std::int16_t{1}, 1, 1.0, true, std::string("x"), 1.0, 1, 1}), WrongNumberOfArguments},
        {"Echo", withArguments({std::int16_t{1}, 1, 1.0}), ArgumentNotOptional},
        {"Echo", withArguments({std::int16_t{1}, Missing{}, 1.0, true, std::string("x")}), ArgumentNotOptional},
        {"Echo", withArguments({std::string("7"), 1, 1.0, true, std::string("x")}), TypeMismatch},
        {"Echo", withArguments({std::int16_t{1}, 1, 1.0, true, 5.0}), TypeMismatch},
        {"Echo", withArguments({40000, 1, 1.0, true, std::string("x")}), Overflow},
        {"Echo", withArguments({std::int16_t{1}, 3e9, 1.0, true, std::string("x")}), Overflow},
    };
    for (const auto& c : cases) {
        std::vector<Value> arguments = c.arguments;
        EXPECT_EQ(errorNumberOf([&] { object->call(c.member, arguments); }), c.number) << c.member;
    }
    // Fail reaches its member and raises the number and description it is given; with Calls itself
    // it makes the count of 2 below, the eight rejected calls adding nothing.
    const Raised failure = raisedBy([&] { object->call("Fail", {std::int32_t{1234}, std::string("no teeth")}); });
    EXPECT_EQ(failure.number, 1234);
    EXPECT_EQ(failure.description, "no teeth");
    // Only the call that reached the member counts; the server is still there.
    EXPECT_EQ(std::get<std::int32_t>(object->call("Calls", {})), 2);
}

TEST(RemoteObject, FindsMembersWhateverTheCase) {
    auto object = startProbe();
    // Calls counts itself, so the first call on a new server returns 1.
    EXPECT_EQ(std::get<std::int32_t>(object->call("cALLS", {})), 1);
}

TEST(RemoteObject, ReturnsByReferenceValuesInPlace) {
    auto object = startProbe();
    std::vector<Value> arguments{std::int32_t{21}, std::string("ab")};
    // Twice writes its by-reference arguments back doubled, 21 to 42 and "ab" to "abab", and
    // returns true.
    EXPECT_EQ(object->call("Twice", arguments), Value(true));
    EXPECT_EQ(arguments[0], Value(std::int32_t{42}));
    EXPECT_EQ(arguments[1], Value(std::string("abab")));
}

TEST(RemoteObject, AServerThatDiesDuringACallIsReportedAndReaped) {
    auto object = startProbe();
    // Taken before the call, since processId reads 0 once the server is gone.
    const int pid = object->processId();
    const Raised died = raisedBy([&] { object->call("Die", {}); });
    EXPECT_EQ(died.number, ServerUnavailable);
    EXPECT_NE(died.description.find("ended during Die"), std::string::npos) << died.description;
    EXPECT_FALSE(object->isConnected());
    EXPECT_EQ(object->processId(), 0);
    EXPECT_FALSE(processExists(pid));
    EXPECT_EQ(errorNumberOf([&] { object->call("Calls", {}); }), ServerUnavailable);
    // The client goes on: a new server serves.
    EXPECT_EQ(std::get<std::int32_t>(startProbe()->call("Calls", {})), 1);
}

TEST(RemoteObject, AServerKilledFromOutsideDuringACallIsReported) {
    auto object = startProbe();
    const int pid = object->processId();
    // The 100 ms sleep lets the Hang call be under way when SIGKILL arrives; the thread is joined
    // before the checks.
    std::thread killer([pid] {
        std::this_thread::sleep_for(100ms);
        ::kill(pid, SIGKILL);
    });
    const int number = errorNumberOf([&] { object->call("Hang", {}); });
    killer.join();
    EXPECT_EQ(number, ServerUnavailable);
    EXPECT_FALSE(processExists(pid));
}

TEST(RemoteObject, AServerThatNeverAnswersTimesOutAndIsKilled) {
    Timeouts timeouts = quick();
    // 300 ms makes the description read "within 0.3 seconds".
    timeouts.call = 300ms;
    auto object = startProbe({}, timeouts);
    const int pid = object->processId();
    const Raised hung = raisedBy([&] { object->call("Hang", {}); });
    EXPECT_EQ(hung.number, ServerNotResponding);
    EXPECT_NE(hung.description.find("did not answer Hang within 0.3 seconds"), std::string::npos)
        << hung.description;
    EXPECT_FALSE(processExists(pid));
    EXPECT_EQ(errorNumberOf([&] { object->call("Calls", {}); }), ServerUnavailable);
}

TEST(RemoteObject, GarbageOnTheChannelIsAProtocolError) {
    auto object = startProbe();
    const int pid = object->processId();
    // A protocol violation ends the server too, not only the call.
    EXPECT_EQ(errorNumberOf([&] { object->call("Garbage", {}); }), ProtocolViolation);
    EXPECT_FALSE(processExists(pid));
}

TEST(RemoteObject, CallingAServerThatHasQuitRaisesNoSignal) {
    auto object = startProbe();
    object->call("Quit", {});
    // Waits until the object has seen the end, so the next call writes to a closed channel;
    // reaching the check at all shows that no SIGPIPE ended the test process.
    ASSERT_TRUE(endsWithin(*object, 20s));
    // Writing to a channel whose far end has closed.
    EXPECT_EQ(errorNumberOf([&] { object->call("Calls", {}); }), ServerUnavailable);
}

TEST(RemoteObject, ServersThatCannotServeAreNotCreated) {
    TemporaryFolder folder;
    const std::string plain = folder.file("plain").string();
    // A script file that is never made executable, so starting it fails with "may not be run".
    std::ofstream(plain) << "#!/bin/sh\n";
    Timeouts silent = quick();
    // A short start limit so that the --mute case fails quickly.
    silent.start = 300ms;
    const struct {
        std::string program;
        std::vector<std::string> options;
        Timeouts timeouts;
        int number;
        const char* says;
    } cases[] = {
        {(folder.path() / "missing").string(), {}, quick(), CannotCreateObject, "does not exist"},
        {folder.path().string(), {}, quick(), CannotCreateObject, "is a folder"},
        {plain, {}, quick(), CannotCreateObject, "may not be run"},
        {PROBE_SERVER, {"--exit"}, quick(), CannotCreateObject, "ended before answering"},
        {PROBE_SERVER, {"--mute"}, silent, CannotCreateObject, "did not answer within 0.3 seconds"},
        {PROBE_SERVER, {"--babble"}, quick(), InterfaceNotSupported, "does not speak this automation protocol"},
        {PROBE_SERVER, {"--serve-class={00000000-0000-0000-0000-000000000000}"}, quick(), InterfaceNotSupported,
         "serves class {00000000-0000-0000-0000-000000000000}"},
    };
    for (const auto& c : cases) {
        const Raised refused = raisedBy(
            [&] { RemoteObject::create({c.program, c.options}, {probe::ClassId, probe::InterfaceId}, c.timeouts); });
        EXPECT_EQ(refused.number, c.number) << c.program << " " << (c.options.empty() ? "" : c.options[0]);
        EXPECT_NE(refused.description.find(c.says), std::string::npos) << refused.description;
    }
}

TEST(RemoteObject, ReleaseLetsTheServerEndAndReapsIt) {
    auto object = startProbe();
    const int pid = object->processId();
    object->release();
    EXPECT_FALSE(processExists(pid));
    EXPECT_TRUE(object->hasEnded());
    EXPECT_EQ(errorNumberOf([&] { object->call("Calls", {}); }), ServerUnavailable);
    // A second release on an ended object must not raise.
    object->release();
}

TEST(RemoteObject, AServerThatEndsByItselfIsReapedAtOnceAndNoOtherChild) {
    // A child of the caller's own, ended before the server starts: it is
    // the caller's to reap, not the object's.
    const pid_t own = ::fork();
    ASSERT_GE(own, 0);
    if (own == 0)
        ::_exit(7);
    auto object = startProbe();
    const int pid = object->processId();
    ASSERT_GT(pid, 0);
    object->call("Quit", {});
    // Not a call of the object: it has to be reaped while nobody asks.
    EXPECT_TRUE(goneWithin(pid, 20s)) << "state " << processState(pid);
    EXPECT_EQ(object->processId(), 0);
    EXPECT_TRUE(object->hasEnded());

    // Still a zombie: the object left this child alone, and waitpid below collects its exit status
    // of 7.
    EXPECT_EQ(processState(own), 'Z');
    int status = 0;
    ASSERT_EQ(::waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}
