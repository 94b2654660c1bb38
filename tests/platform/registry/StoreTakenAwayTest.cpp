#include "registry/Store.h"

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/PlantingGround.h"
#include "support/StoreIntegrity.h"
#include "support/TemporaryFolder.h"
#include "support/TextCount.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace registry;

namespace fs = std::filesystem;

namespace {

constexpr uid_t AnotherUser = 4242;

using testsupport::namesIn;
using testsupport::number;
using testsupport::setNumber;
using testsupport::occurrences;
using testsupport::setWidth;
using testsupport::width;

const std::string FromNowOn = " Changes made from now on in this run are not kept.";

// A program's store in use: a value saved, a key held open across what
// happens to the file (as the component channel holds its keys), the log
// and the notices kept.
struct StoreTakenAway : ::testing::Test, testsupport::WatchedStore {
    TemporaryFolder folder;
    fs::path file = folder.file("registry.sqlite3");
};

} // namespace

// Deleted while the program runs, the store is made again at its name at
// the next change, holding what the program had read from it (a key another
// program registered included), and the change is kept, told once; so are
// the changes of a second program on the deleted store, through a key held
// open, and nothing but the store and its lock file is left in its folder
// once both have ended.
TEST_F(StoreTakenAway, ADeletedStoreIsMadeAgainAndKeepsTheChange)
{
    const struct {
        const char* name;
        void (*remove)(const fs::path& file);
    } deletions[] = {
        {"the file alone", [](const fs::path& file) { fs::remove(file); }},
        {"the file and its journals",
         [](const fs::path& file) {
             for (const char* suffix : {"", "-wal", "-shm"})
                 fs::remove(file.string() + suffix);
         }},
        {"its folder", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
    };
    for (const auto& deletion : deletions) {
        SCOPED_TRACE(deletion.name);
        const fs::path at = folder.file(deletion.name) / "registry.sqlite3";
        logged.clear();
        {
            auto store = open(at);
            auto peer = open(at);
            ASSERT_EQ(setWidth(*store, 640), status::Success);
            ASSERT_EQ(setNumber(*peer, "Software\\Classes\\Exposer", "Registered", 1), status::Success);
            Handle held = 0;
            ASSERT_EQ(store->createKey(root::CurrentUser, "Software\\Saved", access::All, held), status::Success);

            deletion.remove(at);
            EXPECT_EQ(number(*store, "Software\\Saved", "Width"), 640u) << "read from what the program holds";
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(store->setValue(held, "Height", Value::number32(480)), status::Success);
            EXPECT_EQ(setNumber(*peer, "Software\\Peer", "Zoom", 3), status::Success);
            EXPECT_EQ(number(*peer, "Software\\Saved", "Height"), 480u) << "the peer reads the new file";
            EXPECT_EQ(store->userNotice(), "");
            EXPECT_EQ(peer->userNotice(), "");
            EXPECT_TRUE(loggedWith("was deleted while the program ran")) << (logged.empty() ? "" : logged.front());
            // The peer finds the store made again from the file it had, not another's.
            EXPECT_FALSE(loggedWith("another file took the place")) << logged.back();
        }
        EXPECT_EQ(told, std::vector<std::string>{"The settings store " + at.string() +
                                                 " was deleted while the program ran. It was made again from the "
                                                 "settings the program had read, and changes are kept in it."});
        told.clear();
        Store after(at);
        EXPECT_EQ(number(after, "Software\\Saved", "Width"), 700u);
        EXPECT_EQ(number(after, "Software\\Saved", "Height"), 480u);
        EXPECT_EQ(number(after, "Software\\Classes\\Exposer", "Registered"), 1u);
        EXPECT_EQ(number(after, "Software\\Peer", "Zoom"), 3u);
        EXPECT_EQ(after.userNotice(), "");
    }
    for (const auto& deletion : deletions)
        EXPECT_EQ(namesIn(folder.file(deletion.name)), (std::set<std::string>{"registry.sqlite3", "registry.sqlite3.lock"}))
            << deletion.name;
}

// Deleted as the program ends, with no call after it: no journal stands at
// the name between changes, so none is left for the next file there; only
// the lock file, which is never replaced.
TEST_F(StoreTakenAway, AStoreDeletedAfterItsLastCallLeavesNoJournals)
{
    {
        auto store = open(file);
        ASSERT_EQ(setWidth(*store, 640), status::Success);
        ASSERT_EQ(namesIn(folder.path()), (std::set<std::string>{"registry.sqlite3", "registry.sqlite3.lock"}));
        fs::remove(file);
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"registry.sqlite3.lock"});
    EXPECT_TRUE(told.empty());
}

// Deleted from a folder that can no longer be written (tried as a user
// without privileges, whom the folder's mode binds): no new store can be
// made, and that is told once, with the folder; the saved settings read.
TEST_F(StoreTakenAway, ADeletedStoreThatCannotBeMadeAgainIsToldOnce)
{
    ::chmod(folder.path().c_str(), 0755);
    const fs::path work = folder.file("work");
    fs::create_directory(work);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(work.c_str(), 65534, 65534), 0);
    }
    const fs::path at = work / "registry.sqlite3";
    const std::optional<std::string> result =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
            auto store = open(at);
            const Status before = setWidth(*store, 640);
            fs::remove(at);
            ::chmod(work.c_str(), 0555);
            const Status first = setWidth(*store, 700);
            const Status second = setWidth(*store, 800);
            out << before << ' ' << first << ' ' << second << '\n'
                << told.size() << '\n'
                << (told.empty() ? std::string() : told.front()) << '\n'
                << number(*store, "Software\\Saved", "Width") << '\n';
        });
    ::chmod(work.c_str(), 0755);
    if (!result)
        GTEST_SKIP() << "no user without privileges can be become";
    std::istringstream lines(*result);
    std::string statuses, count, notice, width;
    std::getline(lines, statuses);
    std::getline(lines, count);
    std::getline(lines, notice);
    std::getline(lines, width);
    EXPECT_EQ(statuses, "0 1016 1016");
    EXPECT_EQ(count, "1");
    EXPECT_EQ(notice, "Settings changes cannot be kept in " + at.string() +
                          ". It was deleted while the program ran, and no new one could be made. The folder " +
                          work.string() + " may not be written: no settings can be kept there." + FromNowOn);
    EXPECT_EQ(width, "640");
    EXPECT_FALSE(fs::exists(at));
}

// A folder put at the name: told once, every change of the run refused at
// once from then on, the saved settings still read, nothing made in or
// beside the folder (the old journals gone with the file they served).
TEST_F(StoreTakenAway, AFolderAtTheNameEndsTheChangesOfTheRunOnce)
{
    {
        auto store = open(file);
        ASSERT_EQ(setWidth(*store, 640), status::Success);
        fs::remove(file);
        fs::create_directory(file);

        EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
        const std::string notice = "Settings changes cannot be kept in " + file.string() +
                                   ". While the program ran, it was replaced by a folder." + FromNowOn;
        ASSERT_EQ(told, std::vector<std::string>{notice});
        EXPECT_EQ(store->userNotice(), notice);
        EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"registry.sqlite3", "registry.sqlite3.lock"}));
        EXPECT_TRUE(fs::is_empty(file));

        const auto start = std::chrono::steady_clock::now();
        Handle key = 0;
        for (int change = 0; change < 200; ++change) {
            EXPECT_EQ(setWidth(*store, 800 + change), status::IoFailed);
            EXPECT_EQ(store->createKey(root::CurrentUser, "Software\\New", access::All, key), status::IoFailed);
            EXPECT_EQ(store->deleteTree(root::CurrentUser, "Software\\Saved"), status::IoFailed);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(number(*store, "Software\\Saved", "Width"), 640u);
        EXPECT_EQ(told.size(), 1u);
        ASSERT_EQ(logged.size(), 1u) << logged.back();
        EXPECT_NE(logged.front().find("replaced by a folder"), std::string::npos) << logged.front();
    }
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"registry.sqlite3", "registry.sqlite3.lock"}));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

namespace {

// A settings store of another's making, its keys made in another order, so
// that the ids of the open store's keys name other keys in it.
void otherStore(const fs::path& at)
{
    Store other(at);
    ASSERT_EQ(setNumber(other, "Software\\First\\A\\B", "Depth", 3), status::Success);
    ASSERT_EQ(setNumber(other, "Software\\Saved", "Mark", 111), status::Success);
}

} // namespace

// Another settings file put at the name, or the user's own link to one, is
// the store from then on: the change goes there, under the key of its path
// (not the key with the id the old file gave it), beside what it held.
TEST_F(StoreTakenAway, AnotherSettingsFileAtTheNameTakesTheChanges)
{
    const struct {
        const char* name;
        void (*putInPlace)(const fs::path& other, const fs::path& file);
    } replacements[] = {
        {"moved over it", [](const fs::path& other, const fs::path& file) { fs::rename(other, file); }},
        {"a link of the user's to it",
         [](const fs::path& other, const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(other, file);
         }},
    };
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.name);
        logged.clear();
        told.clear();
        const fs::path work = folder.file(replacement.name);
        fs::create_directory(work);
        const fs::path at = work / "registry.sqlite3";
        const fs::path other = work / "other.sqlite3";
        otherStore(other);
        {
            auto store = open(at);
            ASSERT_EQ(setWidth(*store, 640), status::Success);
            Handle held = 0;
            ASSERT_EQ(store->createKey(root::CurrentUser, "Software\\Saved", access::All, held), status::Success);

            replacement.putInPlace(other, at);
            EXPECT_EQ(store->setValue(held, "Height", Value::number32(480)), status::Success);
            EXPECT_EQ(number(*store, "Software\\Saved", "Width"), 0u) << "read from the file now at the name";
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(store->userNotice(), "");
            EXPECT_FALSE(loggedWith("were added to it")) << logged.back();
        }
        // Told once, as what it is: an older file, not a store made anew.
        EXPECT_EQ(told, std::vector<std::string>{"The settings store " + at.string() +
                                                 " was replaced while the program ran by an older file: its settings "
                                                 "are read from now on, and those the program had read were not added "
                                                 "to it. Changes are kept in it from now on."});
        Store after(at);
        EXPECT_EQ(number(after, "Software\\Saved", "Width"), 700u);
        EXPECT_EQ(number(after, "Software\\Saved", "Height"), 480u);
        EXPECT_EQ(number(after, "Software\\Saved", "Mark"), 111u);
        EXPECT_EQ(number(after, "Software\\First", "Height"), 0u);
        EXPECT_EQ(number(after, "Software\\First\\A\\B", "Depth"), 3u);
    }
}

// What is put at the name and is not a settings file of the user's is
// neither written nor moved: a file of other content, a link another user
// planted in a shared folder. Told once; the saved settings still read.
TEST_F(StoreTakenAway, WhatIsNoSettingsFileOfTheUsersIsNotWrittenThrough)
{
    const fs::path mine = testsupport::plantingGround(folder, "mine");
    const struct {
        const char* name;
        fs::path at;
        // Puts it in place; false when it cannot be made here.
        bool (*putInPlace)(const fs::path& at, const fs::path& mine);
        Status refused;
        // What the notice says between the path and what follows.
        std::string reason;
    } cases[] = {
        {"a file of other content", folder.file("home") / "registry.sqlite3",
         [](const fs::path& at, const fs::path& mine) {
             fs::rename(mine, at);
             return true;
         },
         status::IoFailed, "While the program ran, another file took its place, which is not a settings store."},
        {"a link another user planted", folder.file("shared") / "registry.sqlite3",
         [](const fs::path& at, const fs::path& mine) {
             fs::remove(at);
             return testsupport::plantLink(mine, at, AnotherUser);
         },
         status::AccessDenied, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        logged.clear();
        std::ofstream(mine, std::ios::binary) << "mine";
        auto store = open(c.at);
        ASSERT_EQ(setWidth(*store, 640), status::Success);
        if (!c.putInPlace(c.at, mine)) {
            store.reset();
            GTEST_SKIP() << "a link cannot be given to another user here";
        }
        const fs::path content = fs::is_symlink(c.at) ? mine : c.at;

        EXPECT_EQ(setWidth(*store, 700), c.refused);
        EXPECT_EQ(setWidth(*store, 800), c.refused);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told.front().rfind("Settings changes cannot be kept in " + c.at.string() + ". " + c.reason, 0), 0u)
            << told.front();
        EXPECT_TRUE(told.front().ends_with(FromNowOn)) << told.front();
        EXPECT_EQ(number(*store, "Software\\Saved", "Width"), 640u);
        store.reset();
        EXPECT_EQ(testsupport::fileText(content), "mine");
        for (const fs::path& beside : {c.at.parent_path(), folder.file("home")})
            for (const std::string& name : namesIn(beside)) {
                EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << beside / name;
                EXPECT_EQ(name.find(".damaged-"), std::string::npos) << beside / name;
            }
    }
}

namespace {

// A program on the store in a process of its own, told what to do through a
// pipe: "set <name> <number>" answers the status, "get <name>" the number
// (0 where missing), "quit" the notices it was told, after closing the store.
class Program {
public:
    explicit Program(const fs::path& at)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            serve(at, toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        to_ = toChild[1];
        from_ = fromChild[0];
    }
    ~Program()
    {
        if (pid_ > 0) {
            quit();
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(to_);
        ::close(from_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Sets the number; true when the store says it was kept.
    bool set(const std::string& name, std::uint32_t value)
    {
        std::string command = "set ";
        command.append(name).append(" ").append(std::to_string(value));
        const bool kept = ask(command) == "0";
        if (kept)
            kept_[name] = value;
        return kept;
    }
    std::uint32_t get(const std::string& name)
    {
        std::string command = "get ";
        command.append(name);
        const std::string answer = ask(command);
        return static_cast<std::uint32_t>(std::strtoul(answer.c_str(), nullptr, 10));
    }
    // The notices told in the run, in one line.
    std::string quit()
    {
        if (!told_)
            told_ = ask("quit");
        return *told_;
    }
    // What the store said it kept, the last number of each name.
    const std::map<std::string, std::uint32_t>& kept() const { return kept_; }

private:
    [[noreturn]] static void serve(const fs::path& at, int in, int out)
    {
        std::string told;
        {
            Store store(at, [](std::string_view) {});
            store.setNoticeHandler([&](const std::string& notice) { told += notice + "|"; });
            FILE* commands = ::fdopen(in, "r");
            char line[256];
            while (commands && std::fgets(line, sizeof line, commands)) {
                std::istringstream words(line);
                std::string command, name;
                std::uint32_t value = 0;
                words >> command >> name >> value;
                std::string answer;
                if (command == "set")
                    answer = std::to_string(setNumber(store, "Software\\Shared", name.c_str(), value));
                else if (command == "get")
                    answer = std::to_string(number(store, "Software\\Shared", name.c_str()));
                else
                    break;
                answer += '\n';
                (void)!::write(out, answer.data(), answer.size());
            }
        }
        told += '\n';
        (void)!::write(out, told.data(), told.size());
        _exit(0);
    }
    std::string ask(const std::string& command)
    {
        std::string line = command;
        line.push_back('\n');
        if (::write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "lost";
        std::string answer;
        char c = 0;
        while (::read(from_, &c, 1) == 1 && c != '\n')
            answer.push_back(c);
        return answer;
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::map<std::string, std::uint32_t> kept_;
    std::optional<std::string> told_;
};

} // namespace

// Two programs hold the store while it is taken away, and a third starts
// in the gap. Whatever happens to the file, no program writes through
// another file's journal: at the end, every change a program was told kept
// is in the store (what a deleted store held included, added to the one the
// third program started), every change refused was told, once, and the
// store is whole with no journal left beside it.
TEST_F(StoreTakenAway, ProgramsHoldingTheStoreKeepWhatTheySayTheyKeptWhenAThirdStartsInTheGap)
{
    const struct {
        const char* name;
        // Done to the file while the first two hold it, before the third starts.
        void (*takeAway)(const fs::path& at);
        // The second program's changes are kept: a folder at the name, met
        // by its change in the gap, ends them.
        bool secondKeeps;
        // The store's values before it was taken away stay in it.
        bool earlierValuesStay;
    } cases[] = {
        {"swapped for a folder and back",
         [](const fs::path& at) {
             fs::rename(at, at.string() + ".aside");
             fs::create_directory(at);
         },
         false, true},
        {"deleted", [](const fs::path& at) { fs::remove(at); }, true, true},
        {"replaced by another settings file",
         [](const fs::path& at) { fs::rename(at.parent_path() / "other.sqlite3", at); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = folder.file(c.name);
        fs::create_directory(work);
        const fs::path at = work / "registry.sqlite3";
        {
            Store other(work / "other.sqlite3");
            ASSERT_EQ(setNumber(other, "Software\\Shared", "Other", 7), status::Success);
        }
        std::map<std::string, std::uint32_t> expected;
        std::string toldA, toldB, toldC;
        {
            Program a(at), b(at);
            ASSERT_TRUE(a.set("A0", 1));
            ASSERT_TRUE(b.set("B0", 2));
            c.takeAway(at);
            if (fs::is_directory(at)) {
                EXPECT_FALSE(b.set("B1", 3));
                fs::remove(at);
                fs::rename(at.string() + ".aside", at);
            }
            Program third(at);
            EXPECT_TRUE(third.set("C1", 4));
            EXPECT_EQ(third.get("Other"), c.earlierValuesStay ? 0u : 7u);
            EXPECT_TRUE(a.set("A1", 5));
            EXPECT_EQ(b.set("B2", 6), c.secondKeeps);
            EXPECT_EQ(a.get("C1"), 4u) << "the first reads the third's change";
            toldC = third.quit();
            toldB = b.quit();
            toldA = a.quit();
            for (const Program* program : {&a, &b, &third})
                for (const auto& [name, value] : program->kept())
                    if (c.earlierValuesStay || (name != "A0" && name != "B0"))
                        expected[name] = value;
        }
        // A store made at the name since is told once to each holder, as
        // what happened: its settings were added to it.
        const std::string remade = c.secondKeeps ? "The settings store " + at.string() +
                                                       " was deleted or replaced while the program ran, by a store made "
                                                       "since: the "
                                                 : std::string();
        EXPECT_EQ(toldA.substr(0, remade.size()), remade) << toldA;
        EXPECT_EQ(occurrences(toldA, "|"), c.secondKeeps ? 1u : 0u) << toldA;
        EXPECT_EQ(toldC, "");
        if (c.secondKeeps)
            EXPECT_EQ(toldB.substr(0, remade.size()) + std::to_string(occurrences(toldB, "|")), remade + "1") << toldB;
        else
            EXPECT_EQ(occurrences(toldB, "Settings changes cannot be kept"), 1u) << toldB;
        Store after(at);
        for (const auto& [name, value] : expected)
            EXPECT_EQ(number(after, "Software\\Shared", name.c_str()), value) << name;
        EXPECT_EQ(number(after, "Software\\Shared", "Other"), c.earlierValuesStay ? 0u : 7u);
        EXPECT_EQ(testsupport::integrityOf(at), "ok");
        for (const std::string& name : namesIn(work))
            EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) << name;
    }
}

// A program holds the store when it is deleted and another starts a new one
// at its name. Where the file system keeps birth times, the new store is
// known as made after the deletion and given what the program held. Where
// it keeps none, that cannot be told: nothing is added, and the program says
// so rather than that it kept them.
TEST_F(StoreTakenAway, AStoreMadeAnewWhereNoBirthTimesAreKeptIsToldNotGivenWhatWasHeld)
{
    const struct {
        const char* fileSystem;
        bool birthTimes;
    } cases[] = {{"tmpfs", true}, {"ramfs", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileSystem);
        const fs::path mount = folder.file(c.fileSystem);
        fs::create_directory(mount);
        const fs::path report = folder.file(std::string(c.fileSystem) + ".txt");
        const int exitCode = testsupport::withOwnMounts(
            [&] { return ::mount(c.fileSystem, mount.c_str(), c.fileSystem, 0, nullptr) == 0; },
            [&] {
                const fs::path at = mount / "registry.sqlite3";
                testsupport::WatchedStore watched;
                auto holder = watched.open(at);
                const Status before = setWidth(*holder, 640);
                fs::remove(at);
                {
                    Store other(at);
                    setNumber(other, "Software\\Peer", "Zoom", 3);
                }
                const Status after = setNumber(*holder, "Software\\Peer", "Pan", 5);
                holder.reset();
                Store reopened(at);
                std::ofstream out(report);
                out << before << ' ' << after << ' ' << width(reopened) << ' '
                    << number(reopened, "Software\\Peer", "Zoom") << ' ' << number(reopened, "Software\\Peer", "Pan")
                    << '\n'
                    << watched.told.size() << '\n'
                    << (watched.told.empty() ? std::string() : watched.told.front()) << '\n';
                return 0;
            });
        if (exitCode == 77)
            GTEST_SKIP() << "no " << c.fileSystem << " of its own can be mounted here, so the case cannot be measured";
        ASSERT_EQ(exitCode, 0);
        std::istringstream lines(testsupport::fileText(report));
        std::string values, count, notice;
        std::getline(lines, values);
        std::getline(lines, count);
        std::getline(lines, notice);
        const fs::path at = mount / "registry.sqlite3";
        if (c.birthTimes) {
            EXPECT_EQ(values, "0 0 640 3 5");
            EXPECT_EQ(count, "1");
            EXPECT_EQ(notice, "The settings store " + at.string() +
                                  " was deleted or replaced while the program ran, by a store made since: the 1 "
                                  "settings the program had read that it lacked were added to it. Changes are kept in "
                                  "it from now on.");
        } else {
            EXPECT_EQ(values, "0 0 0 3 5");
            EXPECT_EQ(count, "1");
            EXPECT_EQ(notice, "The settings store " + at.string() +
                                  " was replaced while the program ran by another file. This file system keeps no "
                                  "birth times, so whether that file was made since cannot be told: the settings the "
                                  "program had read were not added to it. Changes are kept in it from now on.");
        }
    }
}
