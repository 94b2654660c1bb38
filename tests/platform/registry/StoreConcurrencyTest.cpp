#include "registry/Store.h"

#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace registry;

namespace {


// One writer process: its own values under a shared key, and a shared counter
// raised read-modify-write. Exits 0 only when every call succeeded.
// "w<writer>-<i>", built by appending: g++ 12 warns wrongly (-Wrestrict) on
// "w" + text + ... in optimised builds.
std::string writerValueName(int writer, int i)
{
    std::string name = "w";
    name.append(std::to_string(writer)).append("-").append(std::to_string(i));
    return name;
}

[[noreturn]] void writeFromChild(const std::filesystem::path& file, int writer, int writes)
{
    bool ok = true;
    {
        Store store(file);
        Handle key = 0;
        ok = store.createKey(root::CurrentUser, "Concurrent", access::All, key) == status::Success;
        for (int i = 0; ok && i < writes; ++i) {
            const std::string name = writerValueName(writer, i);
            ok = store.setValue(key, name, Value::number32(static_cast<std::uint32_t>(i))) == status::Success;
            ok = ok && store.inTransaction([&] {
                Value counter;
                const Status read = store.queryValue(key, "Counter", counter);
                if (read != status::Success && read != status::FileNotFound)
                    return read;
                const std::uint32_t next = counter.asNumber32().value_or(0) + 1;
                // Widens the gap between read and write, where an unguarded update would be lost.
                usleep(200);
                return store.setValue(key, "Counter", Value::number32(next));
            }) == status::Success;
        }
    }
    _exit(ok ? 0 : 1);
}

} // namespace

namespace {

// A folder in memory where the system has one: what two writers lose is
// decided by the file's locks, which work the same there, while each of the
// thousands of commits would otherwise wait for the disk several times.
struct FolderInMemory {
    std::filesystem::path path;
    FolderInMemory()
    {
        std::string pattern = "/dev/shm/gearsuite-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~FolderInMemory()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    FolderInMemory(const FolderInMemory&) = delete;
    FolderInMemory& operator=(const FolderInMemory&) = delete;
};

} // namespace

// Two and five programs changing the store at the same moment: each change
// lands on the others', so no value and no count is lost.
TEST(StoreConcurrency, ProgramsChangingAtOnceLoseNothing)
{
    const struct {
        int programs;
        int writes;
    } cases[] = {{2, 300}, {5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.programs) + " programs");
        TemporaryFolder onDisk;
        const FolderInMemory inMemory;
        const auto file = (inMemory.path.empty() ? onDisk.path() : inMemory.path) / "shared.sqlite3";
        { Store create(file); }

        std::vector<pid_t> children;
        for (int writer = 0; writer < c.programs; ++writer) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                writeFromChild(file, writer, c.writes);
            children.push_back(child);
        }
        for (pid_t child : children) {
            int exitStatus = -1;
            ASSERT_EQ(waitpid(child, &exitStatus, 0), child);
            EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
        }

        Store store(file);
        Handle key = 0;
        ASSERT_EQ(store.openKey(root::CurrentUser, "Concurrent", access::Read, key), status::Success);
        Value value;
        ASSERT_EQ(store.queryValue(key, "Counter", value), status::Success);
        EXPECT_EQ(value.asNumber32(), static_cast<std::uint32_t>(c.programs * c.writes));
        int count = 0;
        std::string name;
        while (store.enumValue(key, static_cast<std::uint32_t>(count), name, value) == status::Success)
            ++count;
        EXPECT_EQ(count, c.programs * c.writes + 1);
        for (int writer = 0; writer < c.programs; ++writer)
            for (int i = 0; i < c.writes; ++i) {
                ASSERT_EQ(store.queryValue(key, writerValueName(writer, i), value), status::Success) << writer << " " << i;
                EXPECT_EQ(value.asNumber32(), static_cast<std::uint32_t>(i));
            }
    }
}

// Another program's change is seen by the next read, however soon it comes:
// changes made within one step of the file system's clock, each a new file
// of the same size, are told apart.
TEST(StoreConcurrency, EachChangeOfAnotherProgramIsSeenByTheNextRead)
{
    TemporaryFolder folder;
    const auto file = folder.file("shared.sqlite3");
    Store writer(file);
    ASSERT_EQ(testsupport::setWidth(writer, 1), status::Success);
    Store reader(file);
    for (std::uint32_t change = 2; change < 300; ++change) {
        ASSERT_EQ(testsupport::setWidth(writer, change), status::Success);
        ASSERT_EQ(testsupport::width(reader), change);
    }
}
