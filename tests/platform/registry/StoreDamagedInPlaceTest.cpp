#include "registry/Store.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace registry;
using testsupport::fileText;

namespace {

constexpr int Values = 61;
constexpr std::size_t PageSize = 4096;

std::string nameOf(int i) { return "Setting" + std::to_string(i); }

std::string damagedCopies(const std::filesystem::path& folder)
{
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("registry.sqlite3.damaged-"))
            found = entry.path().string();
    return found;
}

// The store a program holds (it read it whole) is emptied, cut or scribbled
// on in place, the same file at the same name: the program keeps reading
// what it holds, and its next change writes that and the change over the
// file, the bytes found copied aside first, told once.
TEST(StoreDamagedInPlace, TheProgramsOwnCopyIsWrittenWithItsChange)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&, std::size_t size)> damage;
        bool copied;
    };
    const Case cases[] = {
        {"emptied", [](const std::filesystem::path& file, std::size_t) { std::filesystem::resize_file(file, 0); },
         false},
        {"cut by its last page",
         [](const std::filesystem::path& file, std::size_t size) { std::filesystem::resize_file(file, size - PageSize); },
         true},
        {"a page scribbled on",
         [](const std::filesystem::path& file, std::size_t) {
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(static_cast<std::streamoff>(2 * PageSize));
             out << std::string(PageSize, '\x5a');
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        testsupport::WatchedStore watched;
        auto store = watched.open(file);
        for (int i = 0; i < Values; ++i)
            ASSERT_EQ(testsupport::setNumber(*store, "Software\\Held", nameOf(i).c_str(), 1000u + i),
                      status::Success);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        ASSERT_GE(static_cast<std::size_t>(before.st_size), 3 * PageSize) << "the store spans several pages";

        c.damage(file, static_cast<std::size_t>(before.st_size));
        const std::string damaged = fileText(file);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino) << "the same file";

        // Read on from what it holds, nothing written by a read.
        EXPECT_EQ(testsupport::number(*store, "Software\\Held", nameOf(Values - 1).c_str()), 1000u + Values - 1);
        EXPECT_EQ(fileText(file), damaged);
        EXPECT_TRUE(watched.told.empty());

        ASSERT_EQ(testsupport::setNumber(*store, "Software\\Held", "Changed", 7), status::Success);

        Store reader(file, [](std::string_view) {});
        for (int i = 0; i < Values; ++i)
            EXPECT_EQ(testsupport::number(reader, "Software\\Held", nameOf(i).c_str()), 1000u + i) << i;
        EXPECT_EQ(testsupport::number(reader, "Software\\Held", "Changed"), 7u);
        ASSERT_EQ(watched.told.size(), 1u);
        EXPECT_NE(watched.told.front().find("written again from the settings the program holds"), std::string::npos)
            << watched.told.front();
        const std::string copy = damagedCopies(folder.path());
        EXPECT_EQ(!copy.empty(), c.copied);
        if (c.copied) {
            EXPECT_EQ(fileText(copy), damaged);
            EXPECT_NE(watched.told.front().find(copy), std::string::npos) << watched.told.front();
        }
        // Told once: the next change is an ordinary one.
        ASSERT_EQ(testsupport::setNumber(*store, "Software\\Held", "Changed", 8), status::Success);
        EXPECT_EQ(watched.told.size(), 1u);
    }
}

} // namespace
