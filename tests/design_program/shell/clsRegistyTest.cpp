/*
 * Tests clsRegisty, the program's settings object, which keeps its preferences, window places and
 * recent-file list in a Store below the Cindrel base key. Anything the object shows, asks about or
 * opens in the user interface goes through RecordingHost, which stands in for the UI and records
 * each such call. The fixture builds the store, then the settings object with the log, the store
 * and a default outputs folder, and attaches the host. reopen releases the object and builds a new
 * one on the same store, so tests can check both what the release writes back and what a fresh
 * object reads at creation.
 */
#include "shell/clsRegisty.h"

#include "RecordingRunLog.h"
#include "runtime/RuntimeError.h"
#include "support/StoreChanges.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace cindrel::shell;
using namespace registry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* Base = "Software\\Tesmark\\Cindrel\\";

// designIsDefault answers whether the active design is still the default one, which decides
// whether CSV reports are allowed. The three vectors record each message shown, each file opened
// and the last set of menu captions.
class RecordingHost : public SettingsHost {
public:
    bool activeDesignIsDefault() const override { return designIsDefault; }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void openDesignFile(const std::string& path) override { opened.push_back(path); }
    void showRecentFiles(const std::vector<std::string>& captions) override { menu = captions; }

    bool designIsDefault = true;
    std::vector<std::string> messages;
    std::vector<std::string> opened;
    std::vector<std::string> menu;
};

class SettingsTest : public ::testing::Test {
protected:
    // The folder member is declared first, so it exists before the store file is created in it.
    SettingsTest() : store(std::make_unique<Store>(folder.file("registry.sqlite3"))) { open(); }

    void open()
    {
        // The third argument is the folder that UserFilesLocation gives on a first run.
        settings = std::make_unique<clsRegisty>(log, *store, "/opt/cindrel/outputs/");
        // The host is attached only after construction; nothing in these tests needs it earlier.
        settings->setHost(&host);
    }
    void reopen()
    {
        // Releasing the old object first lets it write the recent files back before the new object
        // reads them.
        settings.reset();
        open();
    }

    std::optional<Value> stored(std::string_view subKey, std::string_view name)
    {
        Handle key = 0;
        if (store->openKey(root::CurrentUser, std::string(Base) + std::string(subKey), access::Read, key) !=
            status::Success)
            return std::nullopt;
        Value value;
        const Status read = store->queryValue(key, name, value);
        store->closeKey(key);
        if (read != status::Success)
            return std::nullopt;
        return value;
    }
    // Lists value names in the store's enumeration order, stopping at the first index that
    // enumValue does not find.
    std::vector<std::string> storedNames(std::string_view subKey)
    {
        std::vector<std::string> names;
        Handle key = 0;
        if (store->openKey(root::CurrentUser, std::string(Base) + std::string(subKey), access::Read, key) !=
            status::Success)
            return names;
        std::string name;
        Value value;
        for (std::uint32_t i = 0; store->enumValue(key, i, name, value) == status::Success; ++i)
            names.push_back(name);
        store->closeKey(key);
        return names;
    }
    // Changes committed to the store so far, counted from its file.
    std::uint32_t changes() { return testsupport::committedChanges(folder.file("registry.sqlite3")).value(); }
    void put(std::string_view subKey, std::string_view name, const Value& value)
    {
        Handle key = 0;
        ASSERT_EQ(store->createKey(root::CurrentUser, std::string(Base) + std::string(subKey), access::All, key),
                  status::Success);
        ASSERT_EQ(store->setValue(key, name, value), status::Success);
        store->closeKey(key);
    }
    // Adds the paths in the order given, so the last one ends up at the top of the list.
    void addFiles(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            settings->RUF_AddFile2Coll(path);
    }

    TemporaryFolder folder;
    RecordingRunLog log;
    RecordingHost host;
    std::unique_ptr<Store> store;
    std::unique_ptr<clsRegisty> settings;
};

TEST_F(SettingsTest, FirstRunGivesEveryDefaultAndCreatesTheKeys)
{
    // Index 0 asks for the stored precision choice, and with none stored it gives "#,##0.000". The
    // empty RecentFiles key is created all the same, and the first two notes are the loading
    // message and the base path.
    EXPECT_TRUE(settings->AutoUpdate());
    EXPECT_FALSE(settings->UpDatePinListEveryTime());
    EXPECT_EQ(settings->DecimalPrecision2(0), "#,##0.000");
    EXPECT_EQ(settings->FileVersionCheck(), 0);
    EXPECT_TRUE(settings->ShowMensButts());
    EXPECT_EQ(settings->DiamRad(), 1);
    EXPECT_EQ(settings->Graphfontsize(), 10);
    EXPECT_FALSE(settings->CreateCSV());
    EXPECT_EQ(settings->SubSurfaceLongPrint(), 0);
    EXPECT_TRUE(settings->ShowEquation());
    EXPECT_EQ(settings->ScrnOutFontName(), "Arial");
    EXPECT_EQ(settings->ScrnOutFontSize(), 10);
    EXPECT_EQ(settings->UserFilesLocation(), "/opt/cindrel/outputs/");
    EXPECT_EQ(settings->RecentFileNumberOf(), 5);
    EXPECT_FALSE(settings->ShowErrors());
    EXPECT_EQ(settings->UserInfo("CompanyName"), "");
    EXPECT_THAT(settings->RecentFiles(), IsEmpty());
    Handle key = 0;
    EXPECT_EQ(store->openKey(root::CurrentUser, std::string(Base) + "Files\\RecentFiles", access::Read, key),
              status::Success);
    store->closeKey(key);
    EXPECT_EQ(log.notes.at(0), "Loading API access registry Class T_RegistryIO");
    EXPECT_EQ(log.notes.at(1), Base);
}

TEST_F(SettingsTest, NumberFormats)
{
    // Indices 1 to 5 give one to five decimals with a thousands separator, and 6 to 10 the same
    // without one. Anything else, such as 11 or -1, falls back to "#,##0.000".
    const std::pair<int, const char*> cases[] = {
        {1, "#,##0.0"}, {2, "#,##0.00"}, {3, "#,##0.000"}, {4, "#,##0.0000"}, {5, "#,##0.00000"},
        {6, "#0.0"},    {7, "#0.00"},    {8, "#0.000"},    {9, "#0.0000"},    {10, "#0.00000"},
        {11, "#,##0.000"}, {-1, "#,##0.000"}};
    for (const auto& [index, pattern] : cases)
        EXPECT_EQ(settings->DecimalPrecision2(index), pattern) << index;
    // A stored choice of "7" makes index 0 give "#0.00", while "0" counts as no choice and gives
    // the default.
    settings->DecimalPrecision("7");
    EXPECT_EQ(settings->DecimalPrecision2(0), "#0.00");
    settings->DecimalPrecision("0");
    EXPECT_EQ(settings->DecimalPrecision2(0), "#,##0.000") << "0: no choice made";
}

TEST_F(SettingsTest, SettersLimitOrIgnoreWhatIsOutOfRange)
{
    // Sizes are held to 8 through 14 and odd sizes become an even neighbour: 20 gives 14, 3 gives
    // 8, 9 gives 8, 11 gives 12 and 13 gives 12.
    const std::pair<int, int> fontSizes[] = {{20, 14}, {3, 8}, {13, 12}, {9, 8}, {11, 12}, {10, 10}};
    for (const auto& [set, kept] : fontSizes) {
        settings->Graphfontsize(set);
        EXPECT_EQ(settings->Graphfontsize(), kept) << set;
    }
    // The screen font size is stored as text and held to 4 through 16. 12.5 is read back as 12.
    settings->ScrnOutFontSize(2);
    EXPECT_EQ(stored("Preferences", "ScrnOutFontSize")->asText().value_or("?"), "4");
    settings->ScrnOutFontSize(30);
    EXPECT_EQ(stored("Preferences", "ScrnOutFontSize")->asText().value_or("?"), "16");
    settings->ScrnOutFontSize(12.5);
    EXPECT_EQ(settings->ScrnOutFontSize(), 12) << "read back rounded, halves to even";

    // An unaccepted value is ignored rather than clamped: FileVersionCheck keeps 1 when given 2,
    // and DiamRad keeps 2 when given 0.
    settings->FileVersionCheck(1);
    settings->FileVersionCheck(2);
    EXPECT_EQ(settings->FileVersionCheck(), 1);
    settings->DiamRad(2);
    settings->DiamRad(0);
    EXPECT_EQ(settings->DiamRad(), 2);
}

TEST_F(SettingsTest, TrueFalseSettingsAreStoredAsTextsAndReadBack)
{
    settings->AutoUpdate(false);
    settings->ShowErrors(true);
    EXPECT_EQ(stored("Preferences", "AutoUpdate")->asText().value_or("?"), "False");
    EXPECT_EQ(stored("Preferences", "ShowErrors")->asText().value_or("?"), "True");
    EXPECT_FALSE(settings->AutoUpdate());
    EXPECT_TRUE(settings->ShowErrors());
}

TEST_F(SettingsTest, CsvReportsWaitUntilTheDesignIsSavedAndWarnOnce)
{
    // While the active design is the default one, the switch reads false and the message appears
    // once, though it is read twice. Once the design is saved it reads true. A new object sees
    // true too, since the switch is read from the store at creation.
    settings->CreateCSV(true);
    EXPECT_FALSE(settings->CreateCSV());
    EXPECT_FALSE(settings->CreateCSV());
    EXPECT_THAT(host.messages, ElementsAre("Won't print variables to *.CSV files until you save the run"));
    host.designIsDefault = false;
    EXPECT_TRUE(settings->CreateCSV());
    reopen();
    host.designIsDefault = false;
    EXPECT_TRUE(settings->CreateCSV()) << "the switch is read at creation";
    settings->CreateCSV(false);
    EXPECT_FALSE(settings->CreateCSV());
}

TEST_F(SettingsTest, WindowPositions)
{
    // With no saved place, the designed place comes back moved to 100, 100. A saved place is
    // rounded with halves to even, so 1200.5 gives 1200 and 5000.4 gives 5000.
    const WindowPlacement designed{0, 0, 4800, 3600, 0};
    EXPECT_EQ(settings->GetWindowPosition("frmMisc", designed), (WindowPlacement{100, 100, 4800, 3600, 0}));

    const std::uint32_t before = changes();
    settings->SaveWindowPosition("frmMisc", {1200.5, 300, 5000.4, 4500, 0});
    EXPECT_EQ(changes(), before + 1) << "a window's place is one change of the store";
    // A save with state 1 keeps the coordinates of the last normal save and records only the
    // state.
    settings->SaveWindowPosition("frmMisc", {-32000, -32000, 2000, 500, 1});
    EXPECT_EQ(settings->GetWindowPosition("frmMisc", designed), (WindowPlacement{1200, 300, 5000, 4500, 1}))
        << "a minimised window keeps the place of its last normal save";
}

TEST_F(SettingsTest, AddingRecentFiles)
{
    // The newest file is listed first, and adding one that is already listed moves it to the top.
    // Paths are compared with letter case, so "/d/A.cnd" is a fifth entry. A sixth file drops the
    // oldest, and each menu caption is its number and the file name alone.
    addFiles({"/d/a.cnd", "/d/b.cnd", "/d/c.cnd"});
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/c.cnd", "/d/b.cnd", "/d/a.cnd"));
    settings->RUF_AddFile2Coll("/d/a.cnd");
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/a.cnd", "/d/c.cnd", "/d/b.cnd")) << "moved to the top";
    settings->RUF_AddFile2Coll("/d/A.cnd");
    EXPECT_EQ(settings->RecentFiles().size(), 4u) << "letter case counts";
    addFiles({"/d/e.cnd", "/d/f.cnd"});
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/f.cnd", "/d/e.cnd", "/d/A.cnd", "/d/a.cnd", "/d/c.cnd"))
        << "a full list of five drops its last entry";
    EXPECT_THAT(host.menu, ElementsAre("1;   f.cnd", "2;   e.cnd", "3;   A.cnd", "4;   a.cnd", "5;   c.cnd"));
    EXPECT_THAT(storedNames("Files\\RecentFiles"), ElementsAre("File1", "File2", "File3", "File4", "File5"));

    reopen();
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/f.cnd", "/d/e.cnd", "/d/A.cnd", "/d/a.cnd", "/d/c.cnd"));
}

// A lowered count drops the oldest entries at the next file, from the menu
// and the store alike; a count stored outside 1 to 20 (by hand, or pasted
// into an older build's options) is taken as the nearest of the two.
TEST_F(SettingsTest, ALoweredCountTrimsTheListAndACountOutsideIsClamped)
{
    // Lowering the count to 3 trims nothing until the next file is added, and then both the list
    // and the store drop to three entries.
    addFiles({"/d/1.cnd", "/d/2.cnd", "/d/3.cnd", "/d/4.cnd", "/d/5.cnd"});
    settings->RecentFileNumberOf(3);
    settings->RUF_AddFile2Coll("/d/6.cnd");
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/6.cnd", "/d/5.cnd", "/d/4.cnd"));
    EXPECT_EQ(host.menu.size(), 3u);
    EXPECT_THAT(storedNames("Files\\RecentFiles"), ElementsAre("File1", "File2", "File3"));

    // Stored counts of 0 and -3 are both taken as 1, so only the newest file is kept.
    for (const std::int32_t stored : {0, -3}) {
        settings->RecentFileNumberOf(stored);
        settings->RUF_AddFile2Coll("/d/7.cnd");
        EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/7.cnd")) << stored;
        EXPECT_THAT(storedNames("Files\\RecentFiles"), ElementsAre("File1")) << stored;
    }
}

TEST_F(SettingsTest, LongPathsAreKeptWhole)
{
    // A 600-character folder name is kept whole. A new object leaves the menu alone until
    // RUF_2Menu is called.
    const std::string path = "/designs/" + std::string(600, 'x') + "/pair one.cnd";
    settings->RUF_AddFile2Coll(path);
    host.menu.clear();
    reopen();
    EXPECT_THAT(settings->RecentFiles(), ElementsAre(path));
    EXPECT_THAT(host.menu, IsEmpty()) << "the menu is rebuilt by the design-file object, not at creation";
    settings->RUF_2Menu();
    EXPECT_THAT(host.menu, ElementsAre("1;   pair one.cnd"));
}

TEST_F(SettingsTest, MenuClickOpensThatEntryAndDeletingLeavesTheRegistryUntilRelease)
{
    addFiles({"/d/a.cnd", "/d/b.cnd"});
    // Entry 2 is "/d/a.cnd", since "/d/b.cnd" was added last. Deleting an entry leaves the store
    // as it was until the release writes the shortened list back.
    settings->RUF_MenuClick(2);
    EXPECT_THAT(host.opened, ElementsAre("/d/a.cnd"));
    settings->DeleteRUF_Entry("/d/b.cnd");
    EXPECT_THAT(storedNames("Files\\RecentFiles"), ElementsAre("File1", "File2"));
    reopen();
    EXPECT_THAT(settings->RecentFiles(), ElementsAre("/d/a.cnd")) << "written back at release";
}

// Written back at each release, the list is rewritten only where the store
// holds anything but File1, File2, ... with its entries, in order.
TEST_F(SettingsTest, TheRecentFilesAreRewrittenOnlyWhenTheStoredListDiffers)
{
    // After these two adds the store holds File1 = /d/b.cnd and File2 = /d/a.cnd.
    addFiles({"/d/a.cnd", "/d/b.cnd"});
    const struct {
        const char* what;
        std::function<void()> stored;
        std::uint32_t changes;
    } cases[] = {
        {"the same list", [] {}, 0},
        {"an entry changed", [&] { put("Files\\RecentFiles", "File2", Value::text("/d/x.cnd")); }, 1},
        {"an entry stored as a number", [&] { put("Files\\RecentFiles", "File1", Value::number32(1)); }, 1},
        {"a third entry", [&] { put("Files\\RecentFiles", "File3", Value::text("/d/c.cnd")); }, 1},
        {"a name in other letter case", [&] {
             ASSERT_EQ(store->deleteTree(root::CurrentUser, std::string(Base) + "Files\\RecentFiles"), status::Success);
             put("Files\\RecentFiles", "file1", Value::text("/d/b.cnd"));
             put("Files\\RecentFiles", "File2", Value::text("/d/a.cnd"));
         }, 1},
    };
    for (const auto& c : cases) {
        // The cases run in order, each one altering the list that the previous rewrite left. Any
        // difference, including a value stored as a number or a name written as "file1", costs
        // exactly one commit, and the list comes back as File1, File2.
        c.stored();
        const std::uint32_t before = changes();
        settings->RUF_2Registry();
        EXPECT_EQ(changes() - before, c.changes) << c.what;
        EXPECT_THAT(storedNames("Files\\RecentFiles"), ElementsAre("File1", "File2")) << c.what;
        EXPECT_EQ(stored("Files\\RecentFiles", "File1"), Value::text("/d/b.cnd")) << c.what;
        EXPECT_EQ(stored("Files\\RecentFiles", "File2"), Value::text("/d/a.cnd")) << c.what;
    }
}

// Saves made together are one change; an error among them keeps what was
// written before it, as the saves one at a time would, and passes on.
TEST_F(SettingsTest, SavingTogetherKeepsWhatCameBeforeAnError)
{
    // The saves made before the raised error are committed together as one change. ShowErrors is
    // never reached, and the error still reaches the caller.
    const std::uint32_t before = changes();
    EXPECT_THROW(settings->SaveTogether([&] {
        settings->AutoUpdate(false);
        settings->ShowEquation(false);
        runtime::raise(runtime::Overflow);
        settings->ShowErrors(true);
    }),
                 runtime::RuntimeError);
    EXPECT_EQ(changes(), before + 1);
    EXPECT_EQ(stored("Preferences", "AutoUpdate"), Value::text("False"));
    EXPECT_EQ(stored("Preferences", "ShowEquation"), Value::text("False"));
    EXPECT_EQ(stored("Preferences", "ShowErrors"), std::nullopt);
}

// 40000 and 70000 overflow a 16-bit count: the list is written all the
// same, twenty entries at most, and nothing is reported.
TEST_F(SettingsTest, ACountBeyondTwentyStillKeepsTheList)
{
    // However large the stored count, at most 20 entries are kept and no error is logged. After a
    // reopen, the oldest of 25 files still held is the sixth: 25 - 20 + 1 = 6.
    for (const std::int32_t stored : {40000, 70000, 100000}) {
        settings->RecentFileNumberOf(stored);
        for (int file = 1; file <= 25; ++file)
            settings->RUF_AddFile2Coll("/d/" + std::to_string(file) + ".cnd");
        EXPECT_EQ(settings->RecentFiles().size(), 20u) << stored;
        EXPECT_EQ(settings->RecentFiles().front(), "/d/25.cnd");
        EXPECT_EQ(storedNames("Files\\RecentFiles").size(), 20u) << stored;
    }
    EXPECT_THAT(log.errors, IsEmpty());
    reopen();
    EXPECT_EQ(settings->RecentFiles().size(), 20u);
    EXPECT_EQ(settings->RecentFiles().back(), "/d/6.cnd");
}

} // namespace
