#include "registry/Store.h"

#include "support/FileText.h"
#include "support/StoreIntegrity.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace registry;

namespace fs = std::filesystem;

namespace {

// Another program's database: a table of its own with rows, in the journal
// mode SQLite gives a new file.
void makeOthersDatabase(const fs::path& at)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE bookmarks(id INTEGER PRIMARY KEY, url TEXT);"
                           "INSERT INTO bookmarks(url) VALUES ('a'), ('b');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

std::string journalMode(const fs::path& at) { return testsupport::pragmaOf(at, "journal_mode"); }

using testsupport::namesIn;
using testsupport::setWidth;
using testsupport::width;

struct StoreOfAnotherProgram : ::testing::Test, testsupport::WatchedStore {
    TemporaryFolder folder;
    fs::path home = folder.file("home");
    fs::path elsewhere = folder.file("elsewhere");
    fs::path at = home / "registry.sqlite3";

    StoreOfAnotherProgram() { startAfresh(); }

    // Empty folders and nothing logged or told, for each case.
    void startAfresh()
    {
        logged.clear();
        told.clear();
        fs::remove_all(home);
        fs::remove_all(elsewhere);
        fs::create_directory(home);
        fs::create_directory(elsewhere);
    }
    std::unique_ptr<Store> open() { return WatchedStore::open(at); }
};

// The others' database at the name, or the user's own link to it: left as it
// is, byte for byte and in its journal mode, nothing made beside it; told
// once as no settings store, the defaults read, every change refused.
TEST_F(StoreOfAnotherProgram, AtTheStartItIsLeftAsItIsAndToldOnce)
{
    const struct {
        const char* name;
        bool linked;
    } cases[] = {{"at the name", false}, {"a link of the user's to it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        const fs::path others = c.linked ? elsewhere / "bookmarks.db" : at;
        makeOthersDatabase(others);
        if (c.linked)
            fs::create_symlink(others, at);
        const std::string before = testsupport::fileText(others);
        ASSERT_FALSE(before.empty());
        {
            auto store = open();
            EXPECT_EQ(width(*store), 0u);
            EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
            EXPECT_EQ(setWidth(*store, 800), status::IoFailed);
            EXPECT_EQ(width(*store), 0u);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), "Settings changes cannot be kept in " + at.string() +
                                        ". It is a database of another program, not a settings store, and is left "
                                        "as it is. The defaults are used, and changes made in this run are not kept.");
        }
        EXPECT_EQ(testsupport::fileText(others), before);
        EXPECT_EQ(journalMode(others), "delete");
        EXPECT_EQ(namesIn(home), std::set<std::string>{"registry.sqlite3"});
        if (c.linked) {
            EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"bookmarks.db"});
        }
        EXPECT_FALSE(loggedWith("damaged"));
    }
}

// Put at the name while the program runs (moved over the store, or the
// user's link to it): not taken for the store. A key held open keeps
// reading what the store held, and its change is refused as every other
// (not reported as a deleted key); told once; the database unchanged.
TEST_F(StoreOfAnotherProgram, PutAtTheNameDuringTheRunItIsLeftAsItIsAndToldOnce)
{
    const struct {
        const char* name;
        bool linked;
    } cases[] = {{"moved over the store", false}, {"a link of the user's to it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        const fs::path others = elsewhere / "bookmarks.db";
        makeOthersDatabase(others);
        const std::string before = testsupport::fileText(others);
        {
            auto store = open();
            ASSERT_EQ(setWidth(*store, 640), status::Success);
            Handle held = 0;
            ASSERT_EQ(store->createKey(root::CurrentUser, "Software\\Saved", access::All, held), status::Success);

            if (c.linked) {
                fs::remove(at);
                fs::create_symlink(others, at);
            } else {
                fs::rename(others, at);
            }
            const fs::path content = c.linked ? others : at;

            EXPECT_EQ(store->setValue(held, "Height", Value::number32(480)), status::IoFailed);
            Value value;
            ASSERT_EQ(store->queryValue(held, "Width", value), status::Success);
            EXPECT_EQ(value.asNumber32(), 640u);
            EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
            EXPECT_EQ(width(*store), 640u);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), "Settings changes cannot be kept in " + at.string() +
                                        ". While the program ran, another file took its place, which is not a "
                                        "settings store: a database of another program, left as it is. Changes "
                                        "made from now on in this run are not kept.");
            EXPECT_FALSE(loggedWith("changes kept there")) << logged.back();
            store.reset();
            EXPECT_EQ(testsupport::fileText(content), before);
            EXPECT_EQ(journalMode(content), "delete");
        }
        for (const fs::path& beside : {home, elsewhere})
            for (const std::string& name : namesIn(beside)) {
                EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << beside / name;
                EXPECT_EQ(name.find(".damaged-"), std::string::npos) << beside / name;
            }
    }
}

} // namespace
