#include "registry/Store.h"

#include "support/FileText.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

using namespace registry;

namespace {

constexpr uid_t OwnerOfPlantedStore = 4242;
constexpr uid_t UserOfTheStore = 65534;

// What a user without privileges got from the store at `at`: the width read
// and the status of a change ("<width> <status>"), how many notices, the first.
struct Told {
    std::string statuses, count, notice;
};

std::optional<Told> widthReadAndSetByAnotherUser(const TemporaryFolder& folder, const std::filesystem::path& at)
{
    const std::optional<std::string> result =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
            testsupport::WatchedStore watched;
            auto store = watched.open(at);
            const std::uint32_t read = testsupport::width(*store);
            const Status changed = testsupport::setWidth(*store, 640);
            out << read << ' ' << changed << '\n'
                << watched.told.size() << '\n'
                << (watched.told.empty() ? std::string() : watched.told.front()) << '\n';
        });
    if (!result)
        return std::nullopt;
    std::istringstream lines(*result);
    Told told;
    std::getline(lines, told.statuses);
    std::getline(lines, told.count);
    std::getline(lines, told.notice);
    return told;
}

// A store file at the name in a folder anyone may write (sticky or not) that
// another user owns may have been put there for this user: it is neither
// read nor changed, and the user is told whose it is, the folder and the
// cure. The user's own file there, the control, is used.
TEST(StoreOfAnotherUser, InAFolderAnyoneMayWriteItIsNotUsedAndTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user are made by the super-user";
    struct Case {
        const char* folder;
        uid_t owner;
        bool used;
    };
    const Case cases[] = {
        {"shared", OwnerOfPlantedStore, false},
        {"open", OwnerOfPlantedStore, false},
        {"shared", UserOfTheStore, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(c.owner));
        TemporaryFolder folder;
        testsupport::plantingGround(folder, "mine");
        const std::filesystem::path at = folder.file(c.folder) / "registry.sqlite3";
        {
            Store planted(at, [](std::string_view) {});
            ASSERT_EQ(testsupport::setWidth(planted, 1234), status::Success);
        }
        ASSERT_EQ(::chown(at.c_str(), c.owner, c.owner), 0);
        const std::filesystem::path lock = at.string() + ".lock";
        ASSERT_EQ(::chown(lock.c_str(), c.owner, c.owner), 0);
        const std::string plantedBytes = testsupport::fileText(at);

        const std::optional<Told> told = widthReadAndSetByAnotherUser(folder, at);
        if (!told)
            GTEST_SKIP() << "no user without privileges can be become";
        const auto& [statuses, count, notice] = *told;
        if (c.used) {
            EXPECT_EQ(statuses, "1234 0");
            EXPECT_EQ(count, "0") << notice;
            continue;
        }
        EXPECT_EQ(statuses, "0 5");
        EXPECT_EQ(count, "1");
        const std::string shared = folder.file(c.folder).string();
        EXPECT_EQ(notice, "Settings changes cannot be kept in " + at.string() +
                              ". It belongs to another user, in the folder " + shared +
                              ", which anyone may write, and is not used. Set GEARSUITE_REGISTRY to a file in a "
                              "folder of your own, or have the file removed by its owner or by whoever owns " +
                              shared + ". The defaults are used, and changes made in this run are not kept.");
        EXPECT_EQ(testsupport::fileText(at), plantedBytes);
    }
}

// Another user's store this user may not read, in the user's reach or in a
// folder anyone may write: told with whose it is and the cure, as for one
// that can be read; nothing written.
TEST(StoreOfAnotherUser, OneThisUserMayNotReadIsToldWithItsOwnerAndTheCure)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user are made by the super-user";
    for (const char* place : {"home", "shared"}) {
        SCOPED_TRACE(place);
        TemporaryFolder folder;
        testsupport::plantingGround(folder, "mine");
        const std::filesystem::path at = folder.file(place) / "registry.sqlite3";
        {
            Store planted(at, [](std::string_view) {});
            ASSERT_EQ(testsupport::setWidth(planted, 1234), status::Success);
        }
        std::filesystem::remove(at.string() + ".lock");
        ASSERT_EQ(::chown(at.c_str(), OwnerOfPlantedStore, OwnerOfPlantedStore), 0);
        ASSERT_EQ(::chmod(at.c_str(), 0600), 0);
        const std::string plantedBytes = testsupport::fileText(at);

        const std::optional<Told> told = widthReadAndSetByAnotherUser(folder, at);
        if (!told)
            GTEST_SKIP() << "no user without privileges can be become";
        const auto& [statuses, count, notice] = *told;
        EXPECT_EQ(statuses, "0 1016");
        EXPECT_EQ(count, "1");
        EXPECT_EQ(notice, "Settings changes cannot be kept in " + at.string() +
                              ". It belongs to another user (user number 4242), who has not let this user read it, "
                              "and is not used. Set GEARSUITE_REGISTRY to a file in a folder of your own, or have the "
                              "file removed by its owner or by whoever owns " +
                              folder.file(place).string() +
                              ". The defaults are used, and changes made in this run are not kept.");
        EXPECT_EQ(testsupport::fileText(at), plantedBytes);
    }
}

} // namespace
