/*
 * Checks where a Store keeps its file when the given path runs through the user's symlinks, and
 * how it treats a path it cannot write. The first two tests write through a link with one Store
 * and read back with a second, then confirm the links are still links and any moved-aside file
 * sits beside the real target. The last test walks the Refusals table: each row builds an
 * obstacle, runs a Store in an unprivileged child, and compares the four printed lines with the
 * row's expected notice, read value, statuses and log counts.
 */
#include "registry/Store.h"

#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "support/ToldByAnUnprivilegedChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace registry;

namespace fs = std::filesystem;

namespace {

// Returns the createKey status when it fails, so setValue is never called with an unset handle and
// a refused creation is not hidden behind another status.
Status writeValue(Store& store, const std::string& text)
{
    Handle key = 0;
    const Status created = store.createKey(root::CurrentUser, "Software\\Tesmark\\Cindrel\\Preferences", access::All, key);
    return created != status::Success ? created : store.setValue(key, "ScrnOutFontName", Value::text(text));
}

// Any failure to open the key or query the value becomes "(missing)", and a non-text value becomes
// "(not text)", so each case compares against a single string.
std::string readValue(Store& store)
{
    Handle key = 0;
    Value value;
    if (store.openKey(root::CurrentUser, "Software\\Tesmark\\Cindrel\\Preferences", access::Read, key) !=
            status::Success ||
        store.queryValue(key, "ScrnOutFontName", value) != status::Success)
        return "(missing)";
    return value.asText().value_or("(not text)");
}

} // namespace

// A ~/.config kept elsewhere, a home reached through a linked folder, a store
// named by a link of the user's: each is the user's own link, and the store
// behind it keeps what is written, for the next program to read.
TEST(StoreThroughTheUsersLinks, KeepsWhatIsWrittenWhereTheLinksLead)
{
    TemporaryFolder folder;
    const fs::path real = folder.file("real");
    fs::create_directories(real / "config");
    fs::create_directories(real / "home");
    fs::create_directories(folder.file("home"));
    fs::create_directory_symlink(real / "config", folder.file("home") / ".config");
    fs::create_directory_symlink(real / "home", folder.file("linked-home"));
    fs::create_symlink(real / "named.sqlite3", folder.file("named.sqlite3"));
    // The target "real" is relative, so it resolves against the link's own folder, not the working
    // directory.
    fs::create_directory_symlink("real", folder.file("relative"));

    // Each case pairs the path handed to Store with the real file the links must lead to.
    const struct {
        fs::path given;
        fs::path file; // where the store's file is then
    } cases[] = {
        {folder.file("home") / ".config/gearsuite/registry.sqlite3", real / "config/gearsuite/registry.sqlite3"},
        {folder.file("linked-home") / ".config/gearsuite/registry.sqlite3", real / "home/.config/gearsuite/registry.sqlite3"},
        {folder.file("named.sqlite3"), real / "named.sqlite3"},
        {folder.file("relative") / "registry.sqlite3", real / "registry.sqlite3"},
    };
    // The first Store is destroyed before the second opens, so the read must come from what
    // reached the disk.
    for (const auto& c : cases) {
        std::vector<std::string> logged;
        {
            Store store(c.given, [&](std::string_view message) { logged.emplace_back(message); });
            EXPECT_EQ(writeValue(store, "Consolas"), status::Success) << c.given;
            EXPECT_EQ(store.userNotice(), "") << c.given;
        }
        Store again(c.given, [&](std::string_view message) { logged.emplace_back(message); });
        EXPECT_EQ(readValue(again), "Consolas") << c.given;
        // The streamed message is built only when the expectation fails, so front() is reached
        // only when logged has a line.
        EXPECT_TRUE(logged.empty()) << c.given << ": " << logged.front();
        // symlink_status does not follow links, so this proves the target is a plain file and no
        // further link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file))) << c.file;
    }
    // The links are the user's, and stay links.
    EXPECT_TRUE(fs::is_symlink(folder.file("home") / ".config"));
    EXPECT_TRUE(fs::is_symlink(folder.file("named.sqlite3")));
}

// A damaged store behind the user's link is moved aside where it is; the
// link stays and leads to the new store.
TEST(StoreThroughTheUsersLinks, ADamagedFileIsMovedAsideBesideItselfAndTheLinkStays)
{
    TemporaryFolder folder;
    fs::create_directories(folder.file("real"));
    const fs::path real = folder.file("real") / "registry.sqlite3";
    // Text that is no database, so opening it must treat the file as damaged.
    std::ofstream(real) << "not a database at all, and longer than a header would be........................";
    fs::create_symlink(real, folder.file("registry.sqlite3"));

    std::vector<std::string> logged;
    {
        Store store(folder.file("registry.sqlite3"), [&](std::string_view message) { logged.emplace_back(message); });
        EXPECT_EQ(writeValue(store, "Consolas"), status::Success);
        EXPECT_EQ(store.userNotice(), "");
    }
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("was damaged"), std::string::npos) << logged.back();
    EXPECT_TRUE(fs::is_symlink(folder.file("registry.sqlite3")));
    // Each entry whose name starts with the damaged prefix adds one (a bool converts to 0 or 1);
    // exactly one means it was moved aside in the real folder, beside the target rather than the
    // link.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder.file("real")))
        aside += entry.path().filename().string().starts_with("registry.sqlite3.damaged-");
    EXPECT_EQ(aside, 1);
    Store again(folder.file("registry.sqlite3"));
    EXPECT_EQ(readValue(again), "Consolas");
}

namespace {

// One way the store can be unusable: how to build it, the notice text expected after the common
// prefix, and the value the child should read.
struct Refusal {
    const char* name;
    // Makes what stands in the way in the folder (given to a user without
    // privileges) and names the store's file.
    fs::path (*prepare)(const fs::path& folder);
    // The reason and what follows, after "Settings changes cannot be kept in <file>. ".
    std::string (*told)(const fs::path& folder);
    // The value read back: the saved one, or the default's "(missing)".
    const char* read;
};

// Owner handed to prepared paths when running as root.
constexpr uid_t Nobody = 65534;

void handToNobody(const fs::path& path)
{
    // Only root may chown; otherwise the files already belong to the running user and are left as
    // they are.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
    }
}

// A store with one saved value, as root, then made unwritable for others.
fs::path savedStore(const fs::path& file)
{
    {
        // The Store is closed before the chmod, so the saved value is on disk and 0644 leaves it
        // readable but not writable by other users.
        Store store(file);
        writeValue(store, "Saved");
    }
    ::chmod(file.c_str(), 0644);
    return file;
}

// Suffixes for the two outcomes: nothing could be read, or the saved settings are still read.
const std::string DefaultsUsed = " The defaults are used, and changes made in this run are not kept.";
const std::string SavedRead = " The saved settings are read; changes made in this run are not kept.";

const Refusal Refusals[] = {
    {"a named pipe at the name",
     [](const fs::path& folder) {
         handToNobody(folder);
         ::mkfifo((folder / "registry.sqlite3").c_str(), 0666);
         return folder / "registry.sqlite3";
     },
     [](const fs::path&) { return "The name is a named pipe, not a settings file." + DefaultsUsed; }, "(missing)"},
    {"a file far larger than a store at the name",
     [](const fs::path& folder) {
         handToNobody(folder);
         const fs::path file = folder / "registry.sqlite3";
         std::ofstream(file) << "x";
         // resize_file extends the one-byte file to 300 MiB, the size the expected notice reports.
         fs::resize_file(file, std::uintmax_t{300} * 1024 * 1024);
         handToNobody(file);
         return file;
     },
     [](const fs::path&) { return "It is 300 MB, far larger than a settings store, and is not read." + DefaultsUsed; },
     "(missing)"},
    {"a folder at the name",
     [](const fs::path& folder) {
         handToNobody(folder);
         fs::create_directory(folder / "registry.sqlite3");
         return folder / "registry.sqlite3";
     },
     [](const fs::path&) { return "The name is a folder, not a settings file." + DefaultsUsed; }, "(missing)"},
    {"a folder the user may not write",
     [](const fs::path& folder) {
         // Mode 0555 lets the child enter the folder but not create the store inside it.
         fs::create_directory(folder / "locked");
         ::chmod((folder / "locked").c_str(), 0555);
         return folder / "locked/registry.sqlite3";
     },
     [](const fs::path& folder) {
         return "The folder " + (folder / "locked").string() + " may not be written: no settings can be kept there." +
                DefaultsUsed;
     },
     "(missing)"},
    {"a store the user may not write",
     [](const fs::path& folder) {
         handToNobody(folder);
         return savedStore(folder / "registry.sqlite3");
     },
     [](const fs::path&) { return "This user may not write the file." + SavedRead; }, "Saved"},
    {"a store the user may write in a folder it may not (no journal can be made beside it)",
     [](const fs::path& folder) {
         // The store itself is 0666, but the 0555 folder blocks any journal file beside it.
         fs::create_directory(folder / "locked");
         savedStore(folder / "locked/registry.sqlite3");
         ::chmod((folder / "locked/registry.sqlite3").c_str(), 0666);
         ::chmod((folder / "locked").c_str(), 0555);
         return folder / "locked/registry.sqlite3";
     },
     [](const fs::path& folder) {
         return "The folder " + (folder / "locked").string() + " may not be written: no settings can be kept there." +
                SavedRead;
     },
     "Saved"},
    {"a store and folder the user may not write",
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         savedStore(folder / "locked/registry.sqlite3");
         ::chmod((folder / "locked").c_str(), 0555);
         return folder / "locked/registry.sqlite3";
     },
     [](const fs::path& folder) {
         return "The folder " + (folder / "locked").string() + " may not be written: no settings can be kept there." +
                SavedRead;
     },
     "Saved"},
};

} // namespace

// Whatever keeps the store from keeping changes, bar damage it replaces, is
// told once for the programs to show: the store's path and the reason. Its
// refused writes put one line in the log, not one each. The child never
// waits on a named pipe: an alarm ends it if it does.
TEST(StoreThatCannotBeUsed, IsToldOnceWithItsPathAndReason)
{
    // Each row gets its own TemporaryFolder, so no obstacle leaks into the next.
    for (const Refusal& refusal : Refusals) {
        TemporaryFolder folder;
        ::chmod(folder.path().c_str(), 0755);
        const fs::path work = folder.file("work");
        fs::create_directory(work);
        // prepare builds the obstacle inside work and returns the path handed to Store.
        const fs::path file = refusal.prepare(work);
        const std::optional<std::string> told =
            testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
                ::alarm(30);
                std::vector<std::string> logged;
                Store store(file, [&](std::string_view message) { logged.emplace_back(message); });
                // Lines logged while constructing, kept apart from those the writes add.
                const std::size_t atOpening = logged.size();
                out << store.userNotice() << '\n' << readValue(store) << '\n';
                for (const char* text : {"one", "two", "three"})
                    out << writeValue(store, text) << ' ';
                // A bool streams as 1 or 0, so "1 1" means something was logged at opening and the
                // three writes together added exactly one line.
                out << '\n' << (atOpening > 0) << ' ' << logged.size() - atOpening << '\n';
            });
        // An empty result means the child could not run as an unprivileged user, so the test is
        // skipped rather than failed.
        if (!told)
            GTEST_SKIP() << "no user without privileges can be become";
        std::istringstream lines(*told);
        std::string notice, read, statuses, logCounts;
        std::getline(lines, notice);
        std::getline(lines, read);
        std::getline(lines, statuses);
        std::getline(lines, logCounts);
        EXPECT_EQ(notice, "Settings changes cannot be kept in " + file.string() + ". " + refusal.told(work))
            << refusal.name;
        EXPECT_EQ(read, refusal.read) << refusal.name;
        // All three writes must return the same status, one of the two codes accepted.
        EXPECT_TRUE(statuses == "5 5 5 " || statuses == "1016 1016 1016 ") << refusal.name << ": " << statuses;
        EXPECT_EQ(logCounts, "1 1") << refusal.name << ": logged at opening, lines logged by the three refused writes";
        // None of these obstacles counts as damage, so nothing under work may have been renamed
        // aside.
        for (const auto& entry : fs::recursive_directory_iterator(work))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    }
}
