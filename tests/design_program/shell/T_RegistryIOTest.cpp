/*
 * Tests T_RegistryIO, which reads and writes named values below a base key path in a Store kept in
 * a SQLite file, and the free functions SetRegistryValue and QueryValueEx beside it. The fixture
 * opens the store in a temporary folder and points the object at the current-user root and the
 * base path. The helpers put, get and keyExists go straight to the store, so a test can set up or
 * check stored values without going through the object under test. Failed reads and writes are
 * checked through the notes that RecordingRunLog keeps, in their exact wording.
 */
#include "shell/T_RegistryIO.h"

#include "RecordingRunLog.h"
#include "runtime/RuntimeError.h"
#include "support/StoreChanges.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace cindrel::shell;
using namespace registry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The current-user root as the plain int32 that the Root field holds; FailedWritesLeaveNotes sets
// Root to 0 to make every write fail.
constexpr std::int32_t CurrentUser = static_cast<std::int32_t>(root::CurrentUser);
// The trailing backslash lets a sub key be appended directly, as in "Software\\Tesmark\\Cindrel\\"
// + "Missing1".
constexpr const char* BasePath = "Software\\Tesmark\\Cindrel\\";

class RegistryIOTest : public ::testing::Test {
protected:
    RegistryIOTest()
    {
        // The temporary folder is declared before the store, so it is built first and the SQLite
        // file has a place to live.
        store = std::make_unique<Store>(folder.file("registry.sqlite3"));
        // The object keeps the log and the store it is given, so both must already exist here.
        io = std::make_unique<T_RegistryIO>(log, *store);
        io->Root = CurrentUser;
        io->Path = BasePath;
    }
    ~RegistryIOTest() override
    {
        // The object under test refers to *store, so it is released first and the store goes while
        // the folder still exists.
        io.reset();
        store.reset();
    }

    // Puts a raw value under the base path, bypassing the object under test.
    void put(std::string_view subKey, std::string_view name, const Value& value)
    {
        // createKey makes every missing key along the path, so a test can put a value under a
        // nested sub key such as "Gone\\Child" without first creating its parent.
        Handle key = 0;
        ASSERT_EQ(store->createKey(root::CurrentUser, std::string(BasePath) + std::string(subKey), access::All, key),
                  status::Success);
        ASSERT_EQ(store->setValue(key, name, value), status::Success);
        // Closing the handle keeps the store from holding keys open between a setup step and the
        // calls under test.
        store->closeKey(key);
    }

    // Returns nullopt both when the key is missing and when the key holds no such value. The key
    // is opened for reading only, so checking never creates it.
    std::optional<Value> get(std::string_view fullPath, std::string_view name)
    {
        Handle key = 0;
        if (store->openKey(root::CurrentUser, fullPath, access::Read, key) != status::Success)
            return std::nullopt;
        Value value;
        const Status read = store->queryValue(key, name, value);
        store->closeKey(key);
        return read == status::Success ? std::optional<Value>(value) : std::nullopt;
    }

    bool keyExists(std::string_view fullPath)
    {
        Handle key = 0;
        // Opening for reading only, so asking whether a key exists cannot create it.
        const bool exists = store->openKey(root::CurrentUser, fullPath, access::Read, key) == status::Success;
        store->closeKey(key);
        return exists;
    }

    TemporaryFolder folder; // outlives the store opened in it
    RecordingRunLog log;
    std::unique_ptr<Store> store;
    std::unique_ptr<T_RegistryIO> io;
};

} // namespace

TEST_F(RegistryIOTest, ReadingFromAMissingKey)
{
    // On a missing key, ReadBoolean and ReadLong give the default and leave the key created, while
    // ReadString leaves no key behind. Only ReadBoolean notes the failure, with error 6 and the
    // sub key and name joined with no separator ("Missing1" + "Flag").
    EXPECT_TRUE(io->ReadBoolean("Missing1", "Flag", true));
    EXPECT_TRUE(keyExists("Software\\Tesmark\\Cindrel\\Missing1"));
    EXPECT_THAT(log.notes, ElementsAre("QueryValueEx@ReadBoolean, Err#6, Missing1Flag"));
    // Cleared here, so the empty check at the end covers the ReadLong and ReadString calls alone.
    log.notes.clear();

    EXPECT_EQ(io->ReadLong("Missing2", "Count", 5), 5);
    EXPECT_TRUE(keyExists("Software\\Tesmark\\Cindrel\\Missing2"));

    EXPECT_EQ(io->ReadString("Missing3", "Name", "Arial"), "Arial");
    EXPECT_FALSE(keyExists("Software\\Tesmark\\Cindrel\\Missing3"));
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, AMissingValueGivesTheDefaultWithANote)
{
    // This time the key exists and only the value is missing, so the note says error 2 rather than
    // 6. ReadLong and ReadString write "sub key-name, " while ReadBoolean joins the two with no
    // separator.
    put("Preferences", "Other", Value::text("x"));
    EXPECT_FALSE(io->ReadBoolean("Preferences", "AutoUpdate", false));
    EXPECT_EQ(io->ReadLong("Preferences", "GraphSizeFont", 10), 10);
    EXPECT_EQ(io->ReadString("Preferences", "ScrnOutFontName", "Arial"), "Arial");
    EXPECT_THAT(log.notes, ElementsAre("QueryValueEx@ReadBoolean, Err#2, PreferencesAutoUpdate",
                                       "QueryValueEx@ReadLong, Err#2, Preferences-GraphSizeFont, ",
                                       "QueryValueEx@ReadString, Err#2, Preferences-ScrnOutFontName, "));
}

TEST_F(RegistryIOTest, EmptyTextGivesTheDefaultSilently)
{
    // Empty text counts as no value: each reader gives its default and, unlike a missing value,
    // leaves no note.
    put("Preferences", "Empty", Value::text(""));
    EXPECT_TRUE(io->ReadBoolean("Preferences", "Empty", true));
    EXPECT_EQ(io->ReadLong("Preferences", "Empty", 3), 3);
    EXPECT_EQ(io->ReadString("Preferences", "Empty", "d"), "d");
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, BooleanReadings)
{
    // Any nonzero number is true. Text is compared without regard to letter case against True and
    // False, and otherwise read as a number, so "2.5" is true. A word that is neither, such as
    // "yes", is false even when the default is true.
    const struct {
        const char* name;
        Value stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"DwordOne", Value::number32(1), false, true},
        {"DwordZero", Value::number32(0), true, false},
        {"TextZero", Value::text("0"), true, false},
        {"TextTrueUpper", Value::text("TRUE"), false, true},
        {"TextFalseMixed", Value::text("fAlSe"), true, false},
        {"TextNumber", Value::text("2.5"), false, true},
        {"TextWord", Value::text("yes"), true, false},
    };
    for (const auto& c : cases) {
        put("B", c.name, c.stored);
        EXPECT_EQ(io->ReadBoolean("B", c.name, c.defaultValue), c.expected) << c.name;
    }
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, WholeNumberReadings)
{
    // A number32 is read as signed, so 0xFFFFFFFB gives -5. Text is trimmed of blanks and rounded
    // with halves to even, so 2.5 gives 2 and 3.5 gives 4. Text that is not a whole number, or
    // does not fit in 32 bits, gives 0 rather than the default 99. None of these cases leaves a
    // note.
    const struct {
        const char* name;
        Value stored;
        std::int32_t expected;
    } cases[] = {
        {"Dword", Value::number32(static_cast<std::uint32_t>(-5)), -5},
        {"Text", Value::text("12"), 12},
        {"Blanks", Value::text(" 7 "), 7},
        {"HalfDown", Value::text("2.5"), 2},
        {"HalfUp", Value::text("3.5"), 4},
        {"NotANumber", Value::text("12abc"), 0},
        {"TooLarge", Value::text("3000000000"), 0},
    };
    for (const auto& c : cases) {
        put("L", c.name, c.stored);
        EXPECT_EQ(io->ReadLong("L", c.name, 99), c.expected) << c.name;
    }
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, TextReadings)
{
    // ReadString renders a number32 as its decimal text.
    put("S", "Dword", Value::number32(7));
    put("S", "Text", Value::text("C:\\gears\\pair one.cnd"));
    EXPECT_EQ(io->ReadString("S", "Dword", ""), "7");
    EXPECT_EQ(io->ReadString("S", "Text", ""), "C:\\gears\\pair one.cnd");
}

TEST_F(RegistryIOTest, OtherValueTypesReadAsNoValue)
{
    const std::uint8_t bytes[] = {1, 2};
    // Expandable text and binary data are neither number nor text. Each reader gives its default
    // and notes error -1.
    put("T", "Expand", Value::expandableText("%PATH%"));
    put("T", "Bin", Value::binary(bytes));
    EXPECT_TRUE(io->ReadBoolean("T", "Expand", true));
    EXPECT_EQ(io->ReadLong("T", "Expand", 4), 4);
    EXPECT_EQ(io->ReadString("T", "Bin", "d"), "d");
    EXPECT_THAT(log.notes, ElementsAre("QueryValueEx@ReadBoolean, Err#-1, TExpand",
                                       "QueryValueEx@ReadLong, Err#-1, T-Expand, ",
                                       "QueryValueEx@ReadString, Err#-1, T-Bin, "));
}

TEST_F(RegistryIOTest, WritesCreateTheWholePathAndStoreTheirKinds)
{
    // Each write creates the whole three-level path below the base. A boolean is stored as the
    // text "True", whose data holds one byte more than its four letters, while a long is stored as
    // a number32.
    io->WriteBoolean("Deep\\Er\\Key", "Flag", true);
    io->WriteLong("Deep\\Er\\Key", "Number", -42);
    io->WriteString("Deep\\Er\\Key", "Name", "Arial");

    const std::string path = std::string(BasePath) + "Deep\\Er\\Key";
    EXPECT_EQ(get(path, "Flag"), Value::text("True"));
    EXPECT_EQ(get(path, "Flag")->data.size(), 5u);
    EXPECT_EQ(get(path, "Number"), Value::number32(static_cast<std::uint32_t>(-42)));
    EXPECT_EQ(get(path, "Name"), Value::text("Arial"));

    // Rewriting one value reads back as the new false and leaves the other two values as they
    // were.
    io->WriteBoolean("Deep\\Er\\Key", "Flag", false);
    EXPECT_FALSE(io->ReadBoolean("Deep\\Er\\Key", "Flag", true));
    EXPECT_EQ(io->ReadLong("Deep\\Er\\Key", "Number", 0), -42);
    EXPECT_EQ(io->ReadString("Deep\\Er\\Key", "Name", ""), "Arial");
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, FailedWritesLeaveNotes)
{
    // Root 0 names no root, so every write fails with error 6. Each note ends with the value
    // written, as text: True, 2, Arial.
    io->Root = 0;
    io->WriteBoolean("Preferences", "AutoUpdate", true);
    io->WriteLong("Preferences", "DiamRadius", 2);
    io->WriteString("Preferences", "ScrnOutFontName", "Arial");
    EXPECT_THAT(log.notes, ElementsAre("SetRegistryValue@WriteBoolean, Err#6, Preferences-AutoUpdate, True",
                                       "SetRegistryValue@WriteLong, Err#6, Preferences-DiamRadius, 2",
                                       "SetRegistryValue@WriteString, Err#6, Preferences-ScrnOutFontName, Arial"));
}

TEST_F(RegistryIOTest, WritesTheStoreDoesNotKeepLeaveTheStoreStatusInTheirNotes)
{
    // A store whose file cannot be used at all: it reads the defaults and keeps no change.
    std::ofstream(folder.file("not-a-folder")) << "x";
    std::vector<std::string> storeLog;
    // The store's file would sit inside a plain file, so the store cannot open it. Writes then
    // fail with status 1016, and reads give their defaults.
    Store unusable(folder.file("not-a-folder") / "registry.sqlite3",
                   [&](std::string_view message) { storeLog.emplace_back(message); });
    T_RegistryIO settings(log, unusable);
    settings.Root = CurrentUser;
    settings.Path = BasePath;
    // Whatever the store logged while it was being constructed is dropped here, so the size check
    // below counts only what the three writes added.
    storeLog.clear();

    settings.WriteBoolean("Preferences", "AutoUpdate", true);
    settings.WriteLong("Preferences", "DiamRadius", 2);
    settings.WriteString("Preferences", "ScrnOutFontName", "Arial");
    EXPECT_THAT(log.notes,
                ElementsAre("SetRegistryValue@WriteBoolean, Err#1016, Preferences-AutoUpdate, True",
                            "SetRegistryValue@WriteLong, Err#1016, Preferences-DiamRadius, 2",
                            "SetRegistryValue@WriteString, Err#1016, Preferences-ScrnOutFontName, Arial"));
    // The run notes have one note a write; the store's own log one line for all.
    EXPECT_EQ(storeLog.size(), 1u);
    // The free function reports the same failure as a status, IoFailed, rather than as a note.
    EXPECT_EQ(SetRegistryValue(unusable, CurrentUser, "Software\\X", "Y", std::int32_t{1}, true), status::IoFailed);
    log.notes.clear();
    EXPECT_EQ(settings.ReadLong("Preferences", "DiamRadius", 7), 7);
    EXPECT_EQ(settings.ReadString("Preferences", "ScrnOutFontName", "Courier"), "Courier");
}

TEST_F(RegistryIOTest, DeleteKey)
{
    // Deleting a key that has a sub key is refused with code 5, and the sub key survives. A
    // missing key is noted with code 2. A key with no sub keys is deleted with no note.
    put("Gone\\Child", "V", Value::number32(1));
    io->DeleteKey("Missing");
    io->DeleteKey("Gone");
    EXPECT_THAT(log.notes, ElementsAre("RegDeleteKeyEx, 2, Missing", "RegDeleteKeyEx, 5, Gone"));
    EXPECT_TRUE(keyExists(std::string(BasePath) + "Gone\\Child"));

    log.notes.clear();
    io->DeleteKey("Gone\\Child");
    EXPECT_FALSE(keyExists(std::string(BasePath) + "Gone\\Child"));
    EXPECT_THAT(log.notes, IsEmpty());
}

TEST_F(RegistryIOTest, OpenKeyHandsTheCallerAHandle)
{
    put("Files\\RecentFiles", "File1", Value::text("a"));
    // OpenKey hands back a raw handle that the caller uses directly on the store and must close
    // itself.
    const Handle key = io->OpenKey("Files\\RecentFiles", access::Write);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(io->store().deleteValue(key, "File1"), status::Success);
    EXPECT_EQ(io->store().closeKey(key), status::Success);

    // A missing key gives handle 0 and a note that names the key and the access asked for.
    EXPECT_EQ(io->OpenKey("Files\\Nothing", access::Write), 0u);
    EXPECT_THAT(log.notes, ElementsAre("SetRegistryValue@OpenKey, Err#2, Files\\Nothing- Read or Write131078"));
}

TEST_F(RegistryIOTest, CreateKeyIgnoresTheBasePath)
{
    // CreateKey takes its path from the root itself: Path is not put in front of it.
    io->CreateKey("Software\\Elsewhere");
    EXPECT_TRUE(keyExists("Software\\Elsewhere"));
    EXPECT_FALSE(keyExists(std::string(BasePath) + "Software\\Elsewhere"));
}

TEST_F(RegistryIOTest, GetValueNamesListsDataAsTextInOrder)
{
    // Values are listed in the order they were stored, not sorted, so File2 comes before File1. A
    // number32 is listed as decimal text and the empty binary value is left out. Each listed pair
    // is also noted as " name = data".
    put("Files\\RecentFiles", "File2", Value::text("C:\\b.cnd"));
    put("Files\\RecentFiles", "File1", Value::text("C:\\a.cnd"));
    put("Files\\RecentFiles", "Count", Value::number32(2));
    put("Files\\RecentFiles", "Nothing", Value::binary({}));

    const auto values = io->GetValueNames("Files\\RecentFiles");
    ASSERT_TRUE(values.has_value());
    EXPECT_THAT(*values, ElementsAre(NamedValue{"File2", "C:\\b.cnd"}, NamedValue{"File1", "C:\\a.cnd"},
                                     NamedValue{"Count", "2"}));
    EXPECT_THAT(log.notes, ElementsAre(" File2 = C:\\b.cnd", " File1 = C:\\a.cnd", " Count = 2"));
}

TEST_F(RegistryIOTest, GetValueNamesListsLongNamesAndDataWhole)
{
    // Longer than the 255 characters a fixed listing buffer would hold.
    const std::string longName(300, 'n');
    // A 300-character name and a path of more than 400 characters come back whole.
    const std::string longPath = "C:\\" + std::string(400, 'p') + ".cnd";
    put("Files\\RecentFiles", longName, Value::text(longPath));

    const auto values = io->GetValueNames("Files\\RecentFiles");
    ASSERT_TRUE(values.has_value());
    EXPECT_THAT(*values, ElementsAre(NamedValue{longName, longPath}));
}

TEST_F(RegistryIOTest, GetValueNamesOfEmptyAndMissingKeys)
{
    // put creates the key along with its value; deleting that value leaves a key with no values at
    // all.
    put("Empty", "x", Value::text("x"));
    Handle key = 0;
    store->openKey(root::CurrentUser, std::string(BasePath) + "Empty", access::All, key);
    store->deleteValue(key, "x");
    store->closeKey(key);

    // A key with no values gives an empty list, while a missing key gives nullopt. The missing key
    // is created as a side effect, with no note and no error.
    const auto empty = io->GetValueNames("Empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_THAT(*empty, IsEmpty());

    EXPECT_EQ(io->GetValueNames("Files\\RecentFiles"), std::nullopt);
    EXPECT_TRUE(keyExists(std::string(BasePath) + "Files\\RecentFiles"));
    EXPECT_THAT(log.notes, IsEmpty());
    EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(RegistryIOTest, SetRegistryValueKinds)
{
    // true is stored as the number32 0xFFFFFFFF (-1), and false and an empty variant as 0. An
    // int16 is sign-extended, so -3 becomes 0xFFFFFFFD. A double is accepted only when it is 0 or
    // -1.
    const std::string path = "Software\\Kinds";
    const struct {
        const char* name;
        RegistryValue value;
        Value stored;
    } cases[] = {
        {"True", true, Value::number32(0xFFFFFFFFu)},
        {"False", false, Value::number32(0)},
        {"Empty", std::monostate{}, Value::number32(0)},
        {"Int16", std::int16_t{-3}, Value::number32(static_cast<std::uint32_t>(-3))},
        {"MinusOne", -1.0, Value::number32(0xFFFFFFFFu)},
        {"Zero", 0.0, Value::number32(0)},
        {"Text", std::string("abc"), Value::text("abc")},
        {"Bytes", std::vector<std::uint8_t>{0, 7, 0}, Value::binary(std::vector<std::uint8_t>{0, 7, 0})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetRegistryValue(*store, CurrentUser, path, c.name, c.value, true), status::Success) << c.name;
        EXPECT_EQ(get(path, c.name), c.stored) << c.name;
    }

    // Any other double, such as 2.5, throws UnsupportedValueType before anything is stored, so its
    // key is not even created.
    try {
        SetRegistryValue(*store, CurrentUser, "Software\\Refused", "Half", 2.5, true);
        FAIL() << "a double other than 0 or -1 was accepted";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), runtime::UnsupportedValueType);
        EXPECT_EQ(error.description(), "Unsupported value type");
    }
    EXPECT_FALSE(keyExists("Software\\Refused"));
}

// A value the key holds already, type and bytes alike, is not written again:
// the store's file records no change. Any other is written as before.
TEST_F(RegistryIOTest, AValueTheKeyHoldsAlreadyIsNotWrittenAgain)
{
    const std::string path = "Software\\Same";
    // Counts the changes committed to the store's file, so a call that skips the write shows as a
    // difference of 0.
    const auto changes = [&] { return testsupport::committedChanges(folder.file("registry.sqlite3")).value(); };
    // Seeds Width as the number 5. Each case then starts from the value the case before it left
    // behind.
    ASSERT_EQ(SetRegistryValue(*store, CurrentUser, path, "Width", std::int32_t{5}, true), status::Success);
    const struct {
        const char* what;
        RegistryValue value;
        std::uint32_t changes;
        Value stored;
    } cases[] = {
        {"the same number", std::int32_t{5}, 0, Value::number32(5)},
        {"another number", std::int32_t{6}, 1, Value::number32(6)},
        {"the same number as a text", std::string("6"), 1, Value::text("6")},
        {"the same text", std::string("6"), 0, Value::text("6")},
        {"another text", std::string("6 "), 1, Value::text("6 ")},
        {"true, stored as -1", true, 1, Value::number32(0xFFFFFFFFu)},
        {"-1 as a number", std::int32_t{-1}, 0, Value::number32(0xFFFFFFFFu)},
    };
    // Worked through in order: 5 again commits nothing, and 6 commits once. Text "6" replaces the
    // number 6 because its type differs, and the same text again commits nothing. Then true stores
    // 0xFFFFFFFF, so the int32 -1 that follows finds the same type and bytes and commits nothing.
    for (const auto& c : cases) {
        const std::uint32_t before = changes();
        EXPECT_EQ(SetRegistryValue(*store, CurrentUser, path, "Width", c.value, true), status::Success) << c.what;
        EXPECT_EQ(changes() - before, c.changes) << c.what;
        EXPECT_EQ(get(path, "Width"), c.stored) << c.what;
    }
}

TEST_F(RegistryIOTest, QueryValueExClosesTheHandleAndReadsTheTypes)
{
    put("Q", "Text", Value::text("abc"));
    // A number32 carrying 8 bytes instead of 4 reads as MoreData.
    put("Q", "Wide", Value::raw(type::Number32, std::vector<std::uint8_t>(8, 0)));
    // Each query opens its own handle. closeKey answering InvalidHandle afterwards shows that
    // QueryValueEx already closed it.
    const auto queryAt = [&](std::string_view name) {
        Handle key = 0;
        store->openKey(root::CurrentUser, std::string(BasePath) + "Q", access::Read, key);
        const QueryResult result = QueryValueEx(*store, key, name);
        EXPECT_EQ(store->closeKey(key), status::InvalidHandle) << "left open";
        return result;
    };
    EXPECT_EQ(queryAt("Text").value, QueriedValue(std::string("abc")));
    EXPECT_EQ(queryAt("Wide").status, status::MoreData);
    EXPECT_EQ(queryAt("Missing").status, status::FileNotFound);
}
