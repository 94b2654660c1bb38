#include "registry/Store.h"

#include "support/KilledAtSystemCall.h"
#include "support/StoreIntegrity.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace registry;

namespace {

constexpr int BaseValues = 200;

std::string baseName(int i) { return "Base" + std::to_string(i); }

// The round's number the store holds, or none when the store is not whole:
// every base value there, nothing logged (no damage found, no fallback).
std::optional<std::uint32_t> roundInWholeStore(const std::filesystem::path& at, std::string& problem)
{
    std::vector<std::string> logged;
    Store store(at, [&](std::string_view message) { logged.emplace_back(message); });
    Handle key = 0;
    if (store.openKey(root::CurrentUser, "Software\\Killed", access::Read, key) != status::Success) {
        problem = "the key is gone";
        return std::nullopt;
    }
    for (int i = 0; i < BaseValues; ++i) {
        Value value;
        if (store.queryValue(key, baseName(i), value) != status::Success || value.asNumber32() != std::uint32_t(i)) {
            problem = "lost " + baseName(i);
            return std::nullopt;
        }
    }
    if (!logged.empty()) {
        problem = logged.front();
        return std::nullopt;
    }
    Value round;
    store.queryValue(key, "Round", round);
    return round.asNumber32().value_or(0);
}

} // namespace

// A program killed (SIGKILL, as kill -9) at each system call of one change,
// in turn, from the first to past the last: the file at the name is always
// the old store or the new one, whole; a change the program was told kept is
// always there; a temporary a kill left is gone once a change is made.
TEST(StoreKilledInAChange, EveryChangeToldKeptIsThereWhereverTheKillFalls)
{
    TemporaryFolder folder;
    const std::filesystem::path at = folder.file("registry.sqlite3");
    {
        Store store(at);
        ASSERT_EQ(store.inTransaction([&] {
            Handle key = 0;
            Status made = store.createKey(root::CurrentUser, "Software\\Killed", access::All, key);
            for (int i = 0; i < BaseValues && made == status::Success; ++i)
                made = store.setValue(key, baseName(i), Value::number32(static_cast<std::uint32_t>(i)));
            return made;
        }),
                  status::Success);
    }
    std::uint32_t kept = 0;
    int killedAt = 0;
    bool finished = false;
    for (int call = 1; call < 5000 && !finished; ++call) {
        int told[2];
        ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
        std::unique_ptr<Store> store;
        Handle key = 0;
        const testsupport::Killed killed = testsupport::killedAtSystemCall(
            call,
            [&] {
                ::close(told[0]);
                store = std::make_unique<Store>(at, [](std::string_view) {});
                store->openKey(root::CurrentUser, "Software\\Killed", access::All, key);
            },
            [&] {
                if (store->setValue(key, "Round", Value::number32(static_cast<std::uint32_t>(call))) !=
                    status::Success)
                    return 1;
                const char keptByte = 'k';
                return ::write(told[1], &keptByte, 1) == 1 ? 0 : 1;
            });
        ::close(told[1]);
        char byte = 0;
        const bool toldKept = ::read(told[0], &byte, 1) == 1;
        ::close(told[0]);
        if (killed == testsupport::Killed::CannotTrace)
            GTEST_SKIP() << "no process can be traced here";
        finished = killed == testsupport::Killed::NotReached;
        if (!finished)
            killedAt = call;
        std::string problem;
        const std::optional<std::uint32_t> round = roundInWholeStore(at, problem);
        ASSERT_TRUE(round) << "killed at call " << call << ": " << problem;
        if (toldKept)
            EXPECT_EQ(*round, static_cast<std::uint32_t>(call)) << "killed at call " << call << " after it was told kept";
        else
            EXPECT_TRUE(*round == kept || *round == static_cast<std::uint32_t>(call))
                << "killed at call " << call << ": " << *round << ", last kept " << kept;
        kept = *round;
        EXPECT_EQ(testsupport::integrityOf(at), "ok") << "killed at call " << call;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killedAt, 10) << "a change makes more calls than that";
    {
        Store last(at);
        ASSERT_EQ(testsupport::setNumber(last, "Software\\Killed", "Round", 1), status::Success);
    }
    EXPECT_EQ(testsupport::namesIn(folder.path()),
              (std::set<std::string>{"registry.sqlite3", "registry.sqlite3.lock"}));
}

// A kill while a damaged store's bytes are copied aside leaves the copy's
// temporary (".<store>.damaged-<time>.~saving~" and twelve letters or
// digits); the next change removes it. One a save still holds, and a file
// of the user's without the marker, stay.
TEST(StoreKilledInAChange, ACopyOfADamagedStoreLeftByAKillIsRemovedByTheNextChange)
{
    TemporaryFolder folder;
    const std::filesystem::path at = folder.file("registry.sqlite3");
    const std::string left = ".registry.sqlite3.damaged-20261214-070000.~saving~AbCdEfGhIjK0";
    const std::string held = ".registry.sqlite3.damaged-20261214-070001.~saving~AbCdEfGhIjK1";
    const std::string users = ".registry.sqlite3.damaged-20261214-070002.kept";
    for (const std::string& name : {left, held, users})
        std::ofstream(folder.file(name)) << "SQLite format 3";
    const int holder = ::open(folder.file(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    {
        Store store(at, [](std::string_view) {});
        ASSERT_EQ(testsupport::setNumber(store, "Software\\Killed", "Round", 1), status::Success);
    }
    ::close(holder);
    const std::set<std::string> names = testsupport::namesIn(folder.path());
    EXPECT_FALSE(names.contains(left));
    EXPECT_TRUE(names.contains(held));
    EXPECT_TRUE(names.contains(users));
}
