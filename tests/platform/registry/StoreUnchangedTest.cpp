/*
 * Checks that a store write which leaves a value exactly as it was commits nothing and does not
 * replace the file, while real changes still do. Each case gets a fresh store in its own temporary
 * folder, with the key set to the starting text. The test then records the file's committed-change
 * counter and inode, runs the case's change and compares both against the case's `writes` flag.
 * Finally it reads the value back through a second Store on the same file.
 */
#include "registry/Store.h"

#include "support/StoreChanges.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>

using namespace registry;
using testsupport::committedChanges;

namespace {

ino_t inodeOf(const std::filesystem::path& file)
{
    struct stat status {};
    // A failed stat yields inode 0, so a file that vanished still differs from a real earlier
    // inode.
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A change that leaves the store as it was writes nothing: the file keeps its
// inode (it was not replaced) and its counter (no change was committed).
TEST(StoreUnchanged, AChangeThatLeavesTheStoreAsItWasWritesNothing)
{
    struct Case {
        const char* name;
        std::function<Status(Store&, Handle)> change;
        bool writes;
        Value after;
    };
    const Value start = Value::text("blue");
    const Case cases[] = {
        {"the same text", [](Store& s, Handle k) { return s.setValue(k, "Colour", Value::text("blue")); }, false, Value::text("blue")},
        {"the same text, the name in other letters",
         [](Store& s, Handle k) { return s.setValue(k, "COLOUR", Value::text("blue")); }, false,
         Value::text("blue")},
        {"the same text among others in one change",
         [](Store& s, Handle k) {
             return s.inTransaction([&] {
                 const Status first = s.setValue(k, "Colour", Value::text("blue"));
                 // The second write runs only after the first succeeded. It names the value in
                 // lower case, so both writes inside the one transaction hit the same value.
                 return first != status::Success ? first : s.setValue(k, "colour", Value::text("blue"));
             });
         },
         false, Value::text("blue")},
        // Controls: the same bytes of another type, and another text, are changes.
        {"the same bytes as expandable text",
         [](Store& s, Handle k) { return s.setValue(k, "Colour", Value::expandableText("blue")); }, true,
         Value::expandableText("blue")},
        {"another text", [](Store& s, Handle k) { return s.setValue(k, "Colour", Value::text("blue ")); }, true,
         Value::text("blue ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.file("registry.sqlite3");
        Store store(file, [](std::string_view) {});
        Handle key = 0;
        ASSERT_EQ(store.createKey(root::CurrentUser, "Software\\Kept", access::All, key), status::Success);
        ASSERT_EQ(store.setValue(key, "Colour", start), status::Success);
        const std::optional<std::uint32_t> before = committedChanges(file);
        const ino_t inodeBefore = inodeOf(file);
        ASSERT_TRUE(before.has_value());

        EXPECT_EQ(c.change(store, key), status::Success);

        // Comparing the optionals means a counter that changed, or can no longer be read, both
        // count as a write.
        EXPECT_EQ(committedChanges(file) != before, c.writes);
        // A new inode means the file was replaced rather than left in place.
        EXPECT_EQ(inodeOf(file) != inodeBefore, c.writes);
        Store reader(file, [](std::string_view) {});
        Handle read = 0;
        ASSERT_EQ(reader.openKey(root::CurrentUser, "Software\\Kept", access::Read, read), status::Success);
        Value value;
        // The lower-case "colour" finds the value stored as "Colour", so value lookup ignores
        // letter case.
        ASSERT_EQ(reader.queryValue(read, "colour", value), status::Success);
        EXPECT_EQ(value.type, c.after.type);
        EXPECT_EQ(value.data, c.after.data);
    }
}

} // namespace
