#include "registry/Store.h"

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/FolderFlushFailing.h"
#include "support/InterruptedStoreWrite.h"
#include "support/StoreIntegrity.h"
#include "support/TemporaryFolder.h"
#include "support/WatchedStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace registry;

namespace fs = std::filesystem;

namespace {

using testsupport::setWidth;
using testsupport::width;

// Enough values to fill some forty pages, as a user's settings of years do.
constexpr int ValueCount = 1500;

std::string besideValueName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "V%04d", i);
    return name;
}

std::string besidePayload(const std::string& version, int i)
{
    return version + "-" + std::to_string(i) + std::string(60, 'x');
}

// Every value rewritten in one change, as `version`.
Status writeAllAs(Store& store, const std::string& version)
{
    return store.inTransaction([&] {
        Handle key = 0;
        Status status = store.createKey(root::CurrentUser, "Software\\Values", access::All, key);
        for (int i = 0; i < ValueCount && status == status::Success; ++i)
            status = store.setValue(key, besideValueName(i), Value::text(besidePayload(version, i)));
        store.closeKey(key);
        return status;
    });
}

// How many values hold their text of `version`.
int countAs(Store& store, const std::string& version)
{
    Handle key = 0;
    if (store.openKey(root::CurrentUser, "Software\\Values", access::Read, key) != status::Success)
        return 0;
    int count = 0;
    for (int i = 0; i < ValueCount; ++i) {
        Value value;
        if (store.queryValue(key, besideValueName(i), value) == status::Success &&
            value.asText() == besidePayload(version, i))
            ++count;
    }
    store.closeKey(key);
    return count;
}

// What an older build's interrupted write leaves beside `file` (as SQLite
// wrote it: every value made "unfinished"): the journal's bytes. The file
// itself is put back as it was; `unfinished`, when given, receives what the
// write left in it.
std::string hotJournalOf(const fs::path& file, std::string* unfinished = nullptr)
{
    const std::string before = testsupport::fileText(file);
    if (!testsupport::interruptedOlderBuildWrite(
            file, "UPDATE registry_values SET data = CAST('unfinished-' || CAST(substr(name, 2) AS INTEGER) || "
                  "replace(hex(zeroblob(60)), '00', 'x') AS BLOB)"))
        return {};
    if (unfinished != nullptr)
        *unfinished = testsupport::fileText(file);
    const std::string journal = testsupport::fileText(file.string() + "-journal");
    fs::remove(file.string() + "-journal");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    return journal;
}

void putFile(const fs::path& at, const std::string& bytes)
{
    std::ofstream(at, std::ios::binary | std::ios::trunc) << bytes;
}

// The header's change counter.
std::uint32_t changeCounter(const std::string& bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    return (byte(24) << 24) | (byte(25) << 16) | (byte(26) << 8) | byte(27);
}

// Files in `folder` whose names hold `part`.
std::vector<fs::path> filesWith(const fs::path& folder, const std::string& part)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    return found;
}

struct StoreFilesBeside : ::testing::Test, testsupport::WatchedStore {
    TemporaryFolder folder;
};

} // namespace

// An older build was killed in the middle of a change, its hot journal left
// at the name. Whatever stands at the name with it (the store as the write
// left it, a backup whose counter is the journal's + 1, a backup forked from
// the store with a change of its own, another program's database), the
// journal is never replayed: the file is read as it stands, every one of its
// values, the journal (the user's own) moved aside and kept, and that told
// once.
TEST_F(StoreFilesBeside, AJournalIsNeverReplayedIntoWhatStandsAtTheName)
{
    const struct {
        const char* name;
        // What is put at the name, from the store as saved and as the
        // killed write left it.
        std::string (*atTheName)(const fs::path& work, const std::string& saved, const std::string& unfinished);
        // The version every value reads as; empty: another program's
        // database, not a settings store, left as it is.
        const char* expected;
    } cases[] = {
        {"the store as the killed write left it",
         [](const fs::path&, const std::string&, const std::string& unfinished) { return unfinished; }, "unfinished"},
        {"a backup one change behind, its counter the journal's + 1",
         [](const fs::path& work, const std::string& saved, const std::string&) {
             std::string backup = testsupport::fileText(work / "backup.sqlite3");
             const std::uint32_t counter = changeCounter(saved) + 1;
             for (const std::size_t at : {std::size_t{24}, std::size_t{92}})
                 for (std::size_t i = 0; i < 4; ++i)
                     backup[at + i] = static_cast<char>((counter >> (24 - 8 * i)) & 0xff);
             return backup;
         },
         "backup"},
        {"a backup forked from the store with a change of its own",
         [](const fs::path& work, const std::string& saved, const std::string&) {
             putFile(work / "fork.sqlite3", saved);
             {
                 Store fork(work / "fork.sqlite3", [](std::string_view) {});
                 setWidth(fork, 1234);
             }
             return testsupport::fileText(work / "fork.sqlite3");
         },
         "saved"},
        {"another program's database",
         [](const fs::path& work, const std::string&, const std::string&) {
             sqlite3* db = nullptr;
             const fs::path other = work / "other.db";
             sqlite3_open(other.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE orders(id INTEGER PRIMARY KEY, item TEXT); "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO orders(item) SELECT 'item ' || i FROM n;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return testsupport::fileText(other);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const fs::path work = folder.file(std::to_string(&c - cases));
        fs::create_directory(work);
        const fs::path at = work / "registry.sqlite3";
        {
            Store store(at);
            ASSERT_EQ(writeAllAs(store, "backup"), status::Success);
        }
        fs::copy_file(at, work / "backup.sqlite3");
        {
            Store store(at);
            ASSERT_EQ(writeAllAs(store, "saved"), status::Success);
        }
        const std::string saved = testsupport::fileText(at);
        std::string unfinished;
        const std::string journal = hotJournalOf(at, &unfinished);
        ASSERT_FALSE(journal.empty());
        const std::string standing = c.atTheName(work, saved, unfinished);
        putFile(at, standing);
        putFile(at.string() + "-journal", journal);
        {
            auto store = open(at);
            if (*c.expected != '\0') {
                EXPECT_EQ(countAs(*store, c.expected), ValueCount);
                // The fork's own change stands as well.
                EXPECT_EQ(width(*store), std::string(c.name).find("forked") != std::string::npos ? 1234u : 0u);
                EXPECT_EQ(setWidth(*store, 700), status::Success);
                EXPECT_EQ(store->userNotice(), "");
            } else {
                EXPECT_EQ(countAs(*store, "saved"), 0);
                EXPECT_EQ(setWidth(*store, 700), status::IoFailed);
            }
        }
        EXPECT_FALSE(fs::exists(at.string() + "-journal"));
        const std::vector<fs::path> aside = filesWith(work, "-journal.aside-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testsupport::fileText(aside.front()), journal);
        const std::string movedTold = "Beside the settings store " + at.string() + ", " + at.string() +
                                      "-journal was left by an earlier program. It was moved to " +
                                      aside.front().string() + " and not used: the store was read as it stands.";
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), movedTold);
        if (*c.expected == '\0') {
            EXPECT_EQ(testsupport::fileText(at), standing) << "another program's database, left as it is";
            continue;
        }
        EXPECT_EQ(told.size(), 1u);
        EXPECT_EQ(testsupport::integrityOf(at), "ok");
        Store after(at);
        EXPECT_EQ(countAs(after, c.expected), ValueCount);
        EXPECT_EQ(width(after), 700u);
    }
}

// A journal or write-ahead log another user put beside the store, in a
// folder anyone may write, sticky or not: never opened, never written, left
// where it stands and told once with the folder and the cure; the store is
// read as it stands and changes are kept in it, none in the planted files.
TEST_F(StoreFilesBeside, AnotherUsersJournalOrLogIsLeftAndTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user are made by the super-user";
    constexpr uid_t Nobody = 65534;
    for (const mode_t folderMode : {mode_t{0777}, mode_t{01777}}) {
        for (const char* suffix : {"-journal", "-wal", "-journal link"}) {
            SCOPED_TRACE(std::string(suffix) + (folderMode == 0777 ? " in a folder anyone may write" : " in a sticky one"));
            const bool link = std::string(suffix).ends_with(" link");
            told.clear();
            const fs::path work = folder.file(std::to_string(folderMode) + suffix);
            fs::create_directory(work);
            ASSERT_EQ(::chmod(work.c_str(), folderMode), 0);
            const fs::path at = work / "registry.sqlite3";
            {
                Store store(at);
                ASSERT_EQ(writeAllAs(store, "saved"), status::Success);
            }
            const fs::path planted = at.string() + (link ? "-journal" : suffix);
            // A journal that would roll every value back, a log of pages, or
            // a link to a file of the user's, where a journal would be written.
            const std::string plantedBytes =
                std::string(suffix) == "-journal" ? hotJournalOf(at) : std::string(32768, '\x37');
            ASSERT_FALSE(plantedBytes.empty());
            const fs::path content = link ? folder.file("mine") : planted;
            putFile(content, plantedBytes);
            if (link) {
                fs::create_symlink(content, planted);
                ASSERT_EQ(::lchown(planted.c_str(), Nobody, Nobody), 0);
            } else {
                ASSERT_EQ(::chown(planted.c_str(), Nobody, Nobody), 0);
                ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
            }
            {
                auto store = open(at);
                EXPECT_EQ(countAs(*store, "saved"), ValueCount);
                EXPECT_EQ(setWidth(*store, 700), status::Success);
                EXPECT_EQ(setWidth(*store, 800), status::Success);
            }
            EXPECT_EQ(testsupport::fileText(content), plantedBytes);
            EXPECT_EQ(fs::is_symlink(planted), link);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), "Beside the settings store " + at.string() + ", " + planted.string() +
                                        " belongs to another user. It is left where it is and not used: the store "
                                        "was read as it stands. Whoever owns the folder " + work.string() +
                                        " can remove it.");
            Store after(at);
            EXPECT_EQ(countAs(after, "saved"), ValueCount);
            EXPECT_EQ(width(after), 800u);
            // Checked on a copy: SQLite would take the planted file for the store's.
            fs::copy_file(at, work / "copy.sqlite3");
            EXPECT_EQ(testsupport::integrityOf(work / "copy.sqlite3"), "ok");
        }
    }
}

// A journal the user cannot read is never read at all: moved aside as any
// other of the user's own, the store read as it stands, a change kept.
TEST_F(StoreFilesBeside, AnUnreadableJournalIsMovedAsideAndTheStoreReadAsItStands)
{
    ::chmod(folder.path().c_str(), 0755);
    const fs::path work = folder.file("work");
    fs::create_directory(work);
    const fs::path at = work / "registry.sqlite3";
    {
        Store store(at);
        ASSERT_EQ(writeAllAs(store, "saved"), status::Success);
    }
    const std::string journal = hotJournalOf(at);
    ASSERT_FALSE(journal.empty());
    putFile(at.string() + "-journal", journal);
    ::chmod((at.string() + "-journal").c_str(), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(work.c_str(), 65534, 65534), 0);
    }
    ::chown(at.c_str(), 65534, 65534);
    ::chown((at.string() + "-journal").c_str(), 65534, 65534);
    ::chown((at.string() + ".lock").c_str(), 65534, 65534);
    const int exitCode = testsupport::asUnprivilegedUser([&] {
        std::vector<std::string> notices;
        int failures = 0;
        {
            Store store(at, [](std::string_view) {});
            store.setNoticeHandler([&](const std::string& notice) { notices.push_back(notice); });
            if (countAs(store, "saved") != ValueCount)
                failures |= 1;
            if (setWidth(store, 700) != status::Success)
                failures |= 2;
        }
        if (notices.size() != 1 || notices.front().find("and not used: the store was read as it stands") ==
                                       std::string::npos)
            failures |= 4;
        return failures;
    });
    if (exitCode == 77)
        GTEST_SKIP() << "no user without privileges can be become";
    EXPECT_EQ(exitCode, 0) << "bits: 1 values not read, 2 change not kept, 4 not told";
    EXPECT_FALSE(fs::exists(at.string() + "-journal"));
    ASSERT_EQ(filesWith(work, "-journal.aside-").size(), 1u);
    Store after(at);
    EXPECT_EQ(countAs(after, "saved"), ValueCount);
    EXPECT_EQ(width(after), 700u);
}

// A program holds the store when an older build is killed in the middle of
// a change, and the store is then deleted, its journal left at the name. The
// program's next change makes the store anew from what it holds, with the
// change, told once; the journal meets no file, and is kept aside; the
// change after is kept too.
TEST_F(StoreFilesBeside, AHoldersChangeAfterTheStoreWasDeletedIsKeptAndTold)
{
    const fs::path at = folder.file("registry.sqlite3");
    {
        Store store(at);
        ASSERT_EQ(writeAllAs(store, "saved"), status::Success);
    }
    auto holder = open(at);
    ASSERT_EQ(countAs(*holder, "saved"), ValueCount);
    ASSERT_TRUE(testsupport::interruptedOlderBuildWrite(at, "UPDATE registry_values SET data = CAST('unfinished' AS BLOB)"));
    fs::remove(at);
    EXPECT_EQ(setWidth(*holder, 700), status::Success);
    EXPECT_EQ(setWidth(*holder, 800), status::Success);
    EXPECT_EQ(countAs(*holder, "saved"), ValueCount);
    EXPECT_EQ(holder->userNotice(), "");
    holder.reset();
    EXPECT_FALSE(fs::exists(at.string() + "-journal"));
    EXPECT_EQ(filesWith(folder.path(), "-journal.aside-").size(), 1u);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("-journal was left by an earlier program"), std::string::npos) << told[0];
    EXPECT_EQ(told[1], "The settings store " + at.string() +
                           " was deleted while the program ran. It was made again from the settings the program had "
                           "read, and changes are kept in it.");
    Store after(at);
    EXPECT_EQ(countAs(after, "saved"), ValueCount);
    EXPECT_EQ(width(after), 800u);
}

// An older build's store in WAL mode, with pages in its log that a killed
// program never copied into the file: the file is read as it stands (the
// log is never opened), the log moved aside and told; what is written next
// is a plain rollback-mode database that SQLite (an older build) reads.
TEST_F(StoreFilesBeside, AnOlderBuildsStoreInWalModeIsReadAsItStands)
{
    const fs::path at = folder.file("registry.sqlite3");
    {
        Store store(at);
        ASSERT_EQ(writeAllAs(store, "saved"), status::Success);
    }
    // The older build kept its store in WAL mode; a program of it was
    // killed with a change in the log.
    const int exitCode = testsupport::inChildProcess([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(at.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                             "UPDATE registry_values SET data = CAST('in the log' AS BLOB);",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        _exit(0);
    });
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(fs::exists(at.string() + "-wal"));
    const std::string header = testsupport::fileText(at).substr(0, 20);
    ASSERT_EQ(header[18], 2) << "in WAL mode";
    {
        auto store = open(at);
        EXPECT_EQ(countAs(*store, "saved"), ValueCount);
        EXPECT_EQ(setWidth(*store, 700), status::Success);
    }
    EXPECT_FALSE(fs::exists(at.string() + "-wal"));
    EXPECT_EQ(filesWith(folder.path(), "-wal.aside-").size(), 1u);
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.front().find("-wal was left by an earlier program"), std::string::npos) << told.front();
    const std::string written = testsupport::fileText(at);
    EXPECT_EQ(written[18], 1);
    EXPECT_EQ(written[19], 1);
    EXPECT_EQ(testsupport::pragmaOf(at, "journal_mode"), "delete");
    EXPECT_EQ(testsupport::integrityOf(at), "ok");
    EXPECT_FALSE(fs::exists(at.string() + "-wal"));
    Store after(at);
    EXPECT_EQ(width(after), 700u);
}

// A change whose file is in place but whose folder could then not be
// flushed to disk: kept, and told kept but not flushed, once; where the file
// system flushes no folders, nothing is told.
TEST_F(StoreFilesBeside, AChangeWhoseFolderCouldNotBeFlushedIsToldKeptButNotFlushed)
{
    const struct {
        const char* name;
        int error;
        bool told;
    } cases[] = {{"a failing disk", EIO, true}, {"a file system that flushes no folders", EINVAL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const fs::path at = folder.file(c.name);
        {
            Store made(at);
            ASSERT_EQ(setWidth(made, 320), status::Success);
        }
        {
            testsupport::FolderFlushFailing failing(c.error);
            auto store = open(at);
            EXPECT_EQ(setWidth(*store, 640), status::Success);
            EXPECT_EQ(setWidth(*store, 700), status::Success);
            EXPECT_EQ(width(*store), 700u);
            EXPECT_EQ(store->userNotice(), "");
        }
        if (c.told)
            EXPECT_EQ(told, std::vector<std::string>{"A settings change was kept in " + at.string() +
                                                     ", but its folder could not be flushed to disk (Input/output "
                                                     "error), so a crash soon may lose it."});
        else
            EXPECT_TRUE(told.empty()) << told.front();
        Store after(at);
        EXPECT_EQ(width(after), 700u);
    }
}

// The lock file beside the store is another user's: one anyone may open is
// used, and told once, with the folder and the cure; one this user may not
// open ends the run's changes, told the same way; the saved settings are
// read either way.
TEST_F(StoreFilesBeside, ALockFileOfAnotherUserIsTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user are made by the super-user";
    ::chmod(folder.path().c_str(), 0755);
    const struct {
        const char* name;
        mode_t mode;
        bool kept;
        const char* told;
    } cases[] = {
        {"open to all", 0666, true, " belongs to another user, who can keep this user's changes from being kept."},
        {"open to its owner only", 0600, false, " belongs to another user and may not be opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = folder.file(c.name);
        fs::create_directory(work);
        ::chmod(work.c_str(), 01777);
        const fs::path at = work / "registry.sqlite3";
        {
            Store store(at);
            ASSERT_EQ(setWidth(store, 640), status::Success);
        }
        // The store is the user's, the lock file another's.
        ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
        const fs::path lock = at.string() + ".lock";
        ASSERT_EQ(::chown(lock.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chmod(lock.c_str(), c.mode), 0);
        const int exitCode = testsupport::asUnprivilegedUser([&] {
            std::vector<std::string> notices;
            int failures = 0;
            {
                Store store(at, [](std::string_view) {});
                store.setNoticeHandler([&](const std::string& notice) { notices.push_back(notice); });
                if (width(store) != 640)
                    failures |= 1;
                if ((setWidth(store, 700) == status::Success) != c.kept || (setWidth(store, 800) == status::Success) != c.kept)
                    failures |= 2;
            }
            if (notices.size() != 1 || notices.front().find(lock.string() + c.told) == std::string::npos ||
                notices.front().find("Whoever owns the folder " + work.string() + " can remove it") == std::string::npos)
                failures |= 4;
            return failures;
        });
        if (exitCode == 77)
            GTEST_SKIP() << "no user without privileges can be become";
        EXPECT_EQ(exitCode, 0) << "bits: 1 not read, 2 kept or refused wrongly, 4 not told once";
        // Read back as its owner would: another user's store there is not used.
        ASSERT_EQ(::chown(at.c_str(), 0, 0), 0);
        Store after(at);
        EXPECT_EQ(width(after), c.kept ? 800u : 640u);
    }
}
