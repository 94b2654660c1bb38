#include "registry/Store.h"

#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace registry;

namespace {

// Far more changes than a run of either program makes: each would wait the
// full 5 s were the lock waited for again, which no test timeout allows.
constexpr int ManyChanges = 100;

const char* const LockedFor = ". Another program kept it locked for more than 5 seconds.";

using testsupport::setWidth;
using testsupport::width;

// Every kind of change, each refused.
void expectEveryChangeRefused(Store& store)
{
    Handle key = 0;
    for (int change = 0; change < ManyChanges; ++change) {
        EXPECT_EQ(setWidth(store, 1000 + change), status::IoFailed);
        EXPECT_EQ(store.createKey(root::CurrentUser, "Software\\New" + std::to_string(change), access::All, key),
                  status::IoFailed);
        EXPECT_EQ(store.deleteTree(root::CurrentUser, "Software\\Saved"), status::IoFailed);
        EXPECT_EQ(store.inTransaction([] { return status::Success; }), status::IoFailed);
    }
}

struct StoreLockedDuringRun : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path file = folder.file("registry.sqlite3");
    std::vector<std::string> logged;
    std::vector<std::string> told;

    Logger logger() { return [this](std::string_view message) { logged.emplace_back(message); }; }
    NoticeHandler noticeHandler() { return [this](const std::string& notice) { told.push_back(notice); }; }

    void SetUp() override
    {
        Store first(file);
        ASSERT_EQ(setWidth(first, 640), status::Success);
    }
};

} // namespace

// The lock comes after the opening: the first change waits for it and is
// refused; the rest are refused at once, the saved values still read. One
// line in the log, one notice, given to the program once that call is over.
TEST_F(StoreLockedDuringRun, TheFirstChangeMetByTheLockEndsTheChangesOfTheRunOnceAndForAll)
{
    {
        Store store(file, logger());
        store.setNoticeHandler(noticeHandler());
        ASSERT_EQ(setWidth(store, 700), status::Success);
        EXPECT_TRUE(told.empty());
        {
            const testsupport::StoreWriteLock other(file);
            ASSERT_TRUE(other.held()) << other.error();
            EXPECT_EQ(setWidth(store, 800), status::IoFailed);
            const std::string notice = "Settings changes cannot be kept in " + file.string() + LockedFor +
                                       " Changes made from now on in this run are not kept.";
            ASSERT_EQ(told, std::vector<std::string>{notice});
            EXPECT_EQ(store.userNotice(), notice);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged.front().find("stayed locked by another program"), std::string::npos) << logged.front();

            expectEveryChangeRefused(store);
            EXPECT_EQ(width(store), 700u);
        }
        // Let go of by the other program, the store still keeps nothing this run, as told.
        EXPECT_EQ(setWidth(store, 900), status::IoFailed);
        EXPECT_EQ(width(store), 700u);
        // A handler set later is not told again.
        store.setNoticeHandler(noticeHandler());
        EXPECT_EQ(told.size(), 1u);
        EXPECT_EQ(logged.size(), 1u) << logged.back();
    }
    Store after(file);
    EXPECT_EQ(width(after), 700u);
    EXPECT_EQ(after.userNotice(), "");
}

// Reading needs no lock: a change under way in another program when the
// store opens costs the opening and every read nothing, and the first change
// meets it, waits its 5 s once and ends the changes of the run.
TEST_F(StoreLockedDuringRun, ALockHeldAtTheOpeningHoldsUpNoReadAndIsMetByTheFirstChange)
{
    const testsupport::StoreWriteLock other(file);
    ASSERT_TRUE(other.held()) << other.error();
    const auto start = std::chrono::steady_clock::now();
    Store store(file, logger());
    for (int read = 0; read < ManyChanges; ++read)
        EXPECT_EQ(width(store), 640u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(store.userNotice(), "");

    store.setNoticeHandler(noticeHandler());
    expectEveryChangeRefused(store);
    const std::string notice = "Settings changes cannot be kept in " + file.string() + LockedFor +
                               " Changes made from now on in this run are not kept.";
    EXPECT_EQ(told, std::vector<std::string>{notice});
    EXPECT_EQ(width(store), 640u);
    EXPECT_EQ(logged.size(), 1u) << "one line for every refused change";
}

// A handler that fails (a window that cannot be shown) costs the store
// nothing: the failure is logged and the call's status stands.
TEST_F(StoreLockedDuringRun, AHandlerThatThrowsIsLogged)
{
    Store store(file, logger());
    store.setNoticeHandler([](const std::string&) { throw std::runtime_error("no window"); });
    const testsupport::StoreWriteLock other(file);
    ASSERT_TRUE(other.held()) << other.error();
    EXPECT_EQ(setWidth(store, 800), status::IoFailed);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged.back().find("no window"), std::string::npos) << logged.back();
    EXPECT_EQ(width(store), 640u);
}
