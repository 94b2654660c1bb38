#include "registry/Store.h"

#include "support/FileText.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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
using testsupport::setWidth;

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
// the next call, holding what the program had read from it (a key another
// program registered included), and the change is kept; so are the changes
// of a second program on the deleted store, through a key held open, and
// nothing but the store is left in its folder once both have ended.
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
            EXPECT_EQ(number(*store, "Software\\Saved", "Width"), 640u) << "read from the file made again";
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(store->setValue(held, "Height", Value::number32(480)), status::Success);
            EXPECT_EQ(setNumber(*peer, "Software\\Peer", "Zoom", 3), status::Success);
            EXPECT_EQ(number(*peer, "Software\\Saved", "Height"), 480u) << "the peer reads the new file";
            EXPECT_EQ(store->userNotice(), "");
            EXPECT_EQ(peer->userNotice(), "");
            EXPECT_TRUE(loggedWith("was deleted while the program ran")) << (logged.empty() ? "" : logged.front());
            // The peer finds the store made again from the file it had, not another's.
            EXPECT_TRUE(loggedWith("another program made it again")) << logged.back();
            EXPECT_FALSE(loggedWith("another file took the place")) << logged.back();
        }
        EXPECT_TRUE(told.empty()) << told.front();
        Store after(at);
        EXPECT_EQ(number(after, "Software\\Saved", "Width"), 700u);
        EXPECT_EQ(number(after, "Software\\Saved", "Height"), 480u);
        EXPECT_EQ(number(after, "Software\\Classes\\Exposer", "Registered"), 1u);
        EXPECT_EQ(number(after, "Software\\Peer", "Zoom"), 3u);
        EXPECT_EQ(after.userNotice(), "");
    }
    for (const auto& deletion : deletions)
        EXPECT_EQ(namesIn(folder.file(deletion.name)), std::set<std::string>{"registry.sqlite3"}) << deletion.name;
}

// Deleted as the program ends, with no call after it: the journals the
// deleted file had are not left behind for the next file at the name.
TEST_F(StoreTakenAway, AStoreDeletedAfterItsLastCallLeavesNoJournals)
{
    {
        auto store = open(file);
        ASSERT_EQ(setWidth(*store, 640), status::Success);
        ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        fs::remove(file);
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{});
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
        ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        fs::remove(file);
        fs::create_directory(file);

        EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
        const std::string notice = "Settings changes cannot be kept in " + file.string() +
                                   ". While the program ran, it was replaced by a folder." + FromNowOn;
        ASSERT_EQ(told, std::vector<std::string>{notice});
        EXPECT_EQ(store->userNotice(), notice);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"registry.sqlite3"});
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
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"registry.sqlite3"});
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
            EXPECT_TRUE(loggedWith("another file took the place")) << (logged.empty() ? "" : logged.back());
        }
        EXPECT_TRUE(told.empty()) << told.front();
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
        ASSERT_TRUE(fs::exists(c.at.string() + "-wal"));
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
