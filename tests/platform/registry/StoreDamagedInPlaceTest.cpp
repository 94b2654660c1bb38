/*
 * Checks what a `Store` does when the settings file it has already read is damaged under it. In
 * the first test the file is emptied, cut or overwritten in place, keeping its inode. Reads still
 * answer from what the program holds and write nothing. The next change rewrites the file from
 * those settings plus the change, copies any damaged bytes aside to a `registry.sqlite3.damaged-`
 * file, and adds one entry to `WatchedStore::told`. In the second test another `Store` first
 * changes the file and it is then cut; the holder's next change must keep or re-add all 120
 * settings and report counts that add up to that.
 */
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
#include <regex>
#include <string>
#include <vector>

using namespace registry;
using testsupport::fileText;

namespace {

// 61 values are enough for the file to span at least three pages, which the assertion after
// writing them checks.
constexpr int Values = 61;
constexpr std::size_t PageSize = 4096;

// Gives names `Setting0` through `Setting60` for the value indexes used by both tests.
std::string nameOf(int i) { return "Setting" + std::to_string(i); }

// Returns the path of a matching file, or an empty string if there is none. If there were several,
// which one is returned is unspecified, because `directory_iterator` order is unspecified.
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
    // `damage` receives the file's size as measured before damaging it. `copied` says whether a
    // damaged copy should appear; it is false for the emptied file, which has no bytes to copy.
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
             // Opening with both `in` and `out` overwrites without truncating, so the file keeps
             // its size and inode.
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             // Seeks to the start of the third page (offset 8192), which lies inside the file
             // because it spans at least three pages.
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
        // Three pages at least, so that cutting the last page still leaves data and the
        // overwritten third page lies within the file.
        ASSERT_GE(static_cast<std::size_t>(before.st_size), 3 * PageSize) << "the store spans several pages";

        c.damage(file, static_cast<std::size_t>(before.st_size));
        const std::string damaged = fileText(file);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // An unchanged inode shows the damage was done in place, not by putting a new file at the
        // name as in the second test.
        ASSERT_EQ(after.st_ino, before.st_ino) << "the same file";

        // Read on from what it holds, nothing written by a read.
        EXPECT_EQ(testsupport::number(*store, "Software\\Held", nameOf(Values - 1).c_str()), 1000u + Values - 1);
        // A read must leave the damaged bytes untouched.
        EXPECT_EQ(fileText(file), damaged);
        EXPECT_TRUE(watched.told.empty());

        ASSERT_EQ(testsupport::setNumber(*store, "Software\\Held", "Changed", 7), status::Success);

        // A separate reader with a no-op notice handler sees only what is on disk now, not the
        // holder's memory.
        Store reader(file, [](std::string_view) {});
        for (int i = 0; i < Values; ++i)
            EXPECT_EQ(testsupport::number(reader, "Software\\Held", nameOf(i).c_str()), 1000u + i) << i;
        EXPECT_EQ(testsupport::number(reader, "Software\\Held", "Changed"), 7u);
        ASSERT_EQ(watched.told.size(), 1u);
        EXPECT_NE(watched.told.front().find("written again from the settings the program holds"), std::string::npos)
            << watched.told.front();
        const std::string copy = damagedCopies(folder.path());
        // A damaged copy is expected only where the damaged file still had bytes.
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

// Another program changes the store a program holds (a new file at the
// name), and that file is then emptied or cut: at its next change the
// program keeps what can be read from it, adds every setting it holds that
// the rescue lacks, makes its change, and tells the counts, which add up to
// the 120 settings the store held.
TEST(StoreDamagedInPlace, AStoreCutAfterAnotherProgramsChangeKeepsWhatTheHolderRead)
{
    constexpr int Held = 120;
    // Each text is 200 copies of a letter followed by the index; for example, `i = 27` gives 200
    // `'b'` (since `27 % 26 = 1`) then `"27"`.
    const auto textOf = [](int i) { return std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i); };
    struct Case {
        const char* name;
        // The length it is cut to, from its length.
        std::size_t (*cut)(std::size_t size);
    };
    // "Cut within a page" ends off a page boundary: a 40960-byte file becomes 20580 bytes.
    const Case cases[] = {
        {"emptied", [](std::size_t) { return std::size_t{0}; }},
        {"cut to its first page", [](std::size_t) { return PageSize; }},
        {"cut to 4 pages", [](std::size_t) { return 4 * PageSize; }},
        {"cut to 6 pages", [](std::size_t) { return 6 * PageSize; }},
        {"cut by its last page", [](std::size_t size) { return size - PageSize; }},
        {"cut within a page", [](std::size_t size) { return size / 2 + 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        testsupport::WatchedStore watched;
        auto holder = watched.open(file);
        Handle key = 0;
        // All 120 values are written in one transaction, so the holder has read every one before
        // the file changes.
        ASSERT_EQ(holder->inTransaction([&] {
            Status made = holder->createKey(root::CurrentUser, "Software\\Held", access::All, key);
            for (int i = 0; i < Held && made == status::Success; ++i)
                made = holder->setValue(key, nameOf(i), Value::text(textOf(i)));
            return made;
        }),
                  status::Success);
        holder->closeKey(key);
        {
            // The other store rewrites `Setting0`, so the holder's copy no longer matches the
            // file. The store closes at the end of this scope, before the size is measured.
            Store other(file, [](std::string_view) {});
            ASSERT_EQ(other.createKey(root::CurrentUser, "Software\\Held", access::All, key), status::Success);
            ASSERT_EQ(other.setValue(key, nameOf(0), Value::text("the other program's")), status::Success);
        }
        const std::size_t size = std::filesystem::file_size(file);
        // At least eight pages, so the fixed cuts to 4 and 6 pages really shorten the file.
        ASSERT_GE(size, 8 * PageSize) << "the store spans 8 pages";
        std::filesystem::resize_file(file, c.cut(size));

        ASSERT_EQ(testsupport::setNumber(*holder, "Software\\Held", "Changed", 7), status::Success)
            << (watched.logged.empty() ? "" : watched.logged.back());

        Store reader(file, [](std::string_view) {});
        ASSERT_EQ(reader.openKey(root::CurrentUser, "Software\\Held", access::Read, key), status::Success);
        int found = 0;
        for (int i = 0; i < Held; ++i) {
            Value value;
            ASSERT_EQ(reader.queryValue(key, nameOf(i), value), status::Success) << nameOf(i);
            ++found;
            // `Setting0` may hold either text, depending on whether the other program's change
            // survived the cut.
            if (i > 0)
                EXPECT_EQ(value.asText(), textOf(i)) << nameOf(i);
            else
                EXPECT_TRUE(value.asText() == textOf(0) || value.asText() == "the other program's");
        }
        EXPECT_EQ(found, Held);
        EXPECT_EQ(testsupport::number(reader, "Software\\Held", "Changed"), 7u);
        ASSERT_EQ(watched.told.size(), 1u);
        const std::string& told = watched.told.front();
        // An emptied file has nothing to keep, so the whole message is fixed, with all 120
        // settings added back.
        if (c.cut(size) == 0) {
            EXPECT_EQ(told, "The settings store " + file.string() +
                                " was emptied while the program ran, after another program had changed it: the 120 "
                                "settings the program had read that it lacked were added to it. What the other program "
                                "had changed could not be read. Changes are kept in it from now on.");
            continue;
        }
        // Kept from the file and added from the holder: 120 between them.
        std::smatch counts;
        ASSERT_TRUE(std::regex_search(told, counts, std::regex("kept ([0-9]+) values, lost ([0-9]+)")) ||
                    told.find("none of its values could be read") != std::string::npos)
            << told;
        // After a failed `regex_search`, `counts` is empty, which covers the "none of its values
        // could be read" wording as 0 kept.
        const int kept = counts.empty() ? 0 : std::stoi(counts[1]);
        std::smatch added;
        const int addedCount = std::regex_search(told, added, std::regex("; ([0-9]+) settings this program had read"))
                                   ? std::stoi(added[1])
                                   : 0;
        // For example, 70 kept from the file plus 50 added from the holder gives 120.
        EXPECT_EQ(kept + addedCount, Held) << told;
        EXPECT_EQ(told.find("page"), std::string::npos) << "no raw check text: " << told;
        EXPECT_FALSE(damagedCopies(folder.path()).empty());
    }
}

} // namespace
