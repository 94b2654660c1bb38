#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"

#include "support/ChildProcess.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/FolderNames.h"
#include "support/FolderSwapRace.h"
#include "support/FileText.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using testsupport::fileText;

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}


class AtomicFileTest : public testing::Test {
protected:
    TemporaryFolder folder;
    std::string target = folder.file("pair.cnd").string();
};

TEST_F(AtomicFileTest, AWriterUnwoundByAnExceptionLeavesTheOldFileAndNoTemporary)
{
    writeFile(target, "old design");
    ::chmod(target.c_str(), 0640);
    const std::string fresh = folder.file("fresh.cnd").string();
    try {
        runtime::AtomicFile file(target);
        runtime::AtomicFile newFile(fresh);
        ASSERT_TRUE(file.isOpen() && newFile.isOpen());
        file << std::string(200000, 'p') << std::flush;
        newFile << "partial" << std::flush;
        throw std::runtime_error("the writer failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fileText(target), "old design");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_FALSE(fs::exists(fresh)) << "nothing is committed without commit()";
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

TEST_F(AtomicFileTest, CommitReplacesTheFileWholeWithItsPermissions)
{
    // Larger than the buffer, in small and large pieces.
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += "record " + std::to_string(i) + "\r\n";
    content += std::string(300000, 'z');

    struct Case {
        const char* name;
        bool exists;
        unsigned mode;  // of the old file
        mode_t umask;
        unsigned expected;
    };
    for (const Case& c : {Case{"kept 0640", true, 0640, 022, 0640}, Case{"kept 0604", true, 0604, 077, 0604},
                          Case{"new, umask 022", false, 0, 022, 0644}, Case{"new, umask 077", false, 0, 077, 0600}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.file(std::string("f") + std::to_string(c.mode) + std::to_string(c.umask));
        if (c.exists) {
            writeFile(path, "old, longer than nothing at all");
            ::chmod(path.c_str(), c.mode);
        }
        const mode_t previous = ::umask(c.umask);
        runtime::AtomicFile file(path.string());
        ::umask(previous);
        ASSERT_TRUE(file.isOpen());
        file << content.substr(0, 1000);
        file.write(content.data() + 1000, static_cast<std::streamsize>(content.size() - 1000));
        EXPECT_EQ(fileText(path), c.exists ? "old, longer than nothing at all" : "") << "not before commit";
        EXPECT_EQ(file.commit(), 0);
        EXPECT_EQ(fileText(path), content);
        EXPECT_EQ(modeOf(path), c.expected);
    }
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});

    // A link is followed and kept; the helper replaces whole too.
    writeFile(target, "linked");
    fs::create_symlink(target, folder.file("link.cnd"));
    EXPECT_EQ(runtime::writeFileAtomically(folder.file("link.cnd").string(), "through the link"), 0);
    EXPECT_TRUE(fs::is_symlink(folder.file("link.cnd")));
    EXPECT_EQ(fileText(target), "through the link");
}

TEST_F(AtomicFileTest, ATargetOfTheLongestNameIsReplacedToo)
{
    const fs::path path = folder.file(std::string(255, 'n'));
    writeFile(path, "old");
    EXPECT_EQ(runtime::writeFileAtomically(path.string(), "new"), 0);
    EXPECT_EQ(fileText(path), "new");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

TEST_F(AtomicFileTest, AFailedWriteIsReportedWithItsErrorAndLeavesTheOldFile)
{
    writeFile(target, "earlier");
    // A process that may not grow a file past 100 bytes meets the limit half-way.
    const int error = testsupport::inChildProcess([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        runtime::AtomicFile file(target);
        if (!file.isOpen())
            return 0;
        file << std::string(1 << 16, 'y') << "tail";
        return file.commit();
    });
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(fileText(target), "earlier");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});

    // A full disk keeps its own error, reported as "Disk full". The writers
    // open no device, so the buffer they share is given one here.
    const int device = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(device, 0);
    runtime::FileWriteBuffer buffer;
    buffer.reset(device);
    std::ostream full(&buffer);
    full << std::string(100000, 'f') << "more";
    full.flush();
    buffer.drain();
    ::close(device);
    const int number = runtime::fileErrorNumber(buffer.firstError());
    EXPECT_EQ(number, 61);
    EXPECT_EQ(runtime::errorDescription(number), "Disk full");
}

TEST_F(AtomicFileTest, TargetsThatCannotBeReplacedAreRefusedAndLeftAsTheyWere)
{
    fs::create_directory(folder.file("folder.cnd"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.cnd").c_str(), 0600), 0);
    writeFile(folder.file("readonly.cnd"), "read only");
    ::chmod(folder.file("readonly.cnd").c_str(), 0444);
    struct Case {
        const char* name;
        int error;
    };
    std::vector<Case> cases = {{"folder.cnd", EISDIR}, {"pipe.cnd", EINVAL}, {"missing/x.cnd", ENOENT}, {"", ENOENT}};
    if (::geteuid() != 0)
        cases.push_back({"readonly.cnd", EACCES});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::AtomicFile file(c.name[0] == 0 ? std::string() : folder.file(c.name).string());
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(), c.error);
        file << "ignored";
        EXPECT_EQ(file.commit(), c.error);
    }
    EXPECT_TRUE(fs::is_directory(folder.file("folder.cnd")));
    EXPECT_TRUE(fs::is_fifo(folder.file("pipe.cnd")));
    EXPECT_EQ(fileText(folder.file("readonly.cnd")), "read only");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

// A link is written where its chain of links leads, and stays a link: the
// file it names is replaced, or made when it is not there yet. A link to
// what is no regular file, or one that leads nowhere, is refused whole.
TEST_F(AtomicFileTest, ALinkIsWrittenWhereItLeadsAndStaysALink)
{
    writeFile(target, "old");
    fs::create_directory(folder.file("sub"));
    fs::create_directory(folder.file("folder.cnd"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.cnd").c_str(), 0600), 0);
    const std::pair<const char*, std::string> links[] = {
        {"absolute.cnd", target},          {"sub/relative.cnd", "../pair.cnd"}, {"sub/chain.cnd", "relative.cnd"},
        {"dangling.cnd", "sub/new.cnd"},   {"nowhere.cnd", "missing/x.cnd"},   {"tofolder.cnd", "folder.cnd"},
        {"topipe.cnd", "pipe.cnd"},        {"todevice.cnd", "/dev/null"},      {"loop.cnd", "loop.cnd"},
    };
    for (const auto& [link, named] : links)
        fs::create_symlink(named, folder.file(link));
    struct Case {
        const char* link;
        int error;
        const char* written; // the file that holds what was written through the link
    };
    const Case cases[] = {
        {"absolute.cnd", 0, "pair.cnd"},  {"sub/relative.cnd", 0, "pair.cnd"}, {"sub/chain.cnd", 0, "pair.cnd"},
        {"dangling.cnd", 0, "sub/new.cnd"}, {"nowhere.cnd", ENOENT, ""},        {"tofolder.cnd", EISDIR, ""},
        {"topipe.cnd", EINVAL, ""},         {"todevice.cnd", EINVAL, ""},       {"loop.cnd", ELOOP, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        runtime::AtomicFile file(folder.file(c.link).string());
        EXPECT_EQ(file.isOpen(), c.error == 0);
        EXPECT_EQ(file.error(), c.error);
        file << "through " << c.link;
        EXPECT_EQ(file.commit(), c.error);
        if (c.error == 0) {
            EXPECT_EQ(fileText(folder.file(c.written)), std::string("through ") + c.link);
        }
    }
    for (const auto& [link, named] : links) {
        EXPECT_TRUE(fs::is_symlink(folder.file(link))) << link;
        EXPECT_EQ(fs::read_symlink(folder.file(link)).string(), named) << link;
    }
    EXPECT_TRUE(fs::is_empty(folder.file("folder.cnd")));
    EXPECT_TRUE(fs::is_fifo(folder.file("pipe.cnd")));
    EXPECT_FALSE(fs::exists(folder.file("missing")));
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
    EXPECT_EQ(testsupport::namesStartingWith(folder.file("sub"), "."), std::vector<std::string>{});
}

// What counts is whether the file written, and its folder, may be written:
// a file of mode 0444 is refused, and so is a link into a folder that may not
// be written, while a link in such a folder to a file in a writable one is
// written. The cases run as a user without privileges, whom permissions bind.
TEST_F(AtomicFileTest, ThePermissionsThatCountAreThoseOfTheFileWritten)
{
    using fs::perms;
    // Searchable by the user, but not open to all: links below it are followed.
    fs::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                       perms::others_exec);
    for (const char* name : {"open", "locked"})
        fs::create_directory(folder.file(name));
    writeFile(folder.file("open/readonly.cnd"), "read only");
    fs::permissions(folder.file("open/readonly.cnd"), perms::owner_read | perms::group_read | perms::others_read);
    writeFile(folder.file("locked/pair.cnd"), "locked in");
    fs::permissions(folder.file("locked/pair.cnd"), perms::all);
    writeFile(folder.file("open/pair.cnd"), "open");
    fs::permissions(folder.file("open/pair.cnd"), perms::all);
    fs::create_symlink("../locked/pair.cnd", folder.file("open/tolocked.cnd"));
    fs::create_symlink("../open/pair.cnd", folder.file("locked/toopen.cnd"));
    // The user's own (the user the child becomes), not open to all: links there are followed.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.file("open").c_str(), 65534, 65534), 0);
    }
    fs::permissions(folder.file("locked"), perms::owner_read | perms::owner_exec | perms::group_read |
                                              perms::group_exec | perms::others_read | perms::others_exec);
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        for (const char* name : {"open/readonly.cnd", "open/tolocked.cnd", "locked/toopen.cnd"})
            out << name << "|" << runtime::writeFileAtomically(folder.file(name).string(), "new") << "\n";
    });
    fs::permissions(folder.file("locked"), perms::owner_write, fs::perm_options::add);
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    EXPECT_EQ(*told, "open/readonly.cnd|" + std::to_string(EACCES) + "\nopen/tolocked.cnd|" +
                                  std::to_string(EACCES) + "\nlocked/toopen.cnd|0\n");
    EXPECT_EQ(fileText(folder.file("open/readonly.cnd")), "read only");
    EXPECT_EQ(fileText(folder.file("locked/pair.cnd")), "locked in");
    EXPECT_EQ(fileText(folder.file("open/pair.cnd")), "new");
    EXPECT_TRUE(fs::is_symlink(folder.file("locked/toopen.cnd")));
    for (const char* name : {"open", "locked"})
        EXPECT_EQ(testsupport::namesStartingWith(folder.file(name), "."), std::vector<std::string>{}) << name;
}

TEST_F(AtomicFileTest, TheNextSaveRemovesOnlyTheTemporaryOfAKilledSaveOfItsTarget)
{
    writeFile(target, "old");
    testsupport::inChildProcess([&] {
        runtime::AtomicFile file(target);
        file << std::string(1 << 16, 'k') << std::flush;
        raise(SIGKILL);
        return 0;
    });
    const std::vector<std::string> left = testsupport::namesStartingWith(folder.path(), ".pair.cnd.");
    ASSERT_EQ(left.size(), 1u) << "the killed save's temporary";
    EXPECT_EQ(fs::file_size(folder.file(left.front())), 1u << 16);
    EXPECT_EQ(fileText(target), "old");

    // What is not recognisably an abandoned temporary of this target stays:
    // the user's own files of any name, whatever is not a plain file, another
    // target's temporary and a save still writing.
    const std::string marked = left.front().substr(0, left.front().size() - 12);
    writeFile(folder.file(".pair.cnd.bak"), "b");
    writeFile(folder.file(".pair.cnd.backup"), "user's backup");
    writeFile(folder.file(".pair.cnd.2024v1"), "user's version");
    writeFile(folder.file(".pair.cnd.abcdef"), "user's six letters");
    writeFile(folder.file(".pair.cnd.ABCDEFG"), "7");
    writeFile(folder.file(".pair.cnd.AB-DEF"), "-");
    fs::create_directory(folder.file(marked + "Dir123456789"));
    fs::create_symlink(target, folder.file(marked + "Lnk123456789"));
    fs::path otherTarget = folder.file("gear.cnd");
    writeFile(otherTarget, "other");
    testsupport::inChildProcess([&] {
        runtime::AtomicFile other(otherTarget.string());
        other << "killed" << std::flush;
        raise(SIGKILL);
        return 0;
    });
    const std::vector<std::string> otherLeft = testsupport::namesStartingWith(folder.path(), ".gear.cnd.");
    ASSERT_EQ(otherLeft.size(), 1u);
    runtime::AtomicFile running(target); // another save of the same target, still writing
    ASSERT_TRUE(running.isOpen());

    runtime::AtomicFile file(target);
    ASSERT_TRUE(file.isOpen());
    file << "new";
    EXPECT_EQ(file.commit(), 0);
    EXPECT_EQ(fileText(target), "new");
    std::vector<std::string> kept = {".pair.cnd.2024v1", ".pair.cnd.AB-DEF", ".pair.cnd.ABCDEFG",
                                     ".pair.cnd.abcdef", ".pair.cnd.backup", ".pair.cnd.bak",
                                     marked + "Dir123456789", marked + "Lnk123456789",
                                     fs::path(running.temporaryPath()).filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), ".pair.cnd."), kept);
    EXPECT_EQ(fileText(folder.file(".pair.cnd.backup")), "user's backup");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), ".gear.cnd."), otherLeft);
}

// A link that another user put in a folder anyone may write, sticky or not,
// and any link in or below a folder anyone may write that is not sticky
// (where anyone may rename entries: the user's own link or folder may have
// been moved to the name the user writes), is not followed by any writer,
// whatever the system is set to: a replacing write and an appending one are
// refused with EACCES, and the file the link names (one the user may write)
// is neither made, changed nor given a temporary beside it; the folder's
// owner is no exception. The user's own link and the super-user's in a
// sticky folder, any link in a folder not everyone may write with no such
// folder above, and a plain file below such a folder are written. Run as a
// user without privileges; only the super-user makes another user's link.
TEST_F(AtomicFileTest, ALinkAnotherUserPutInAFolderAnyoneMayWriteIsNotWrittenThrough)
{
    constexpr uid_t Nobody = 65534;
    constexpr uid_t AnotherUser = 4242;
    const fs::path mine = testsupport::plantingGround(folder, "mine.cnd");
    ASSERT_EQ(::chown(mine.c_str(), Nobody, Nobody), 0);
    fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Another user's folders: one anyone may write, one only they may, and
    // "w/sub" that only they may write in "w" that anyone may; the user's
    // own folder in "w".
    for (const char* name : {"theirs", "closed", "w", "w/sub", "w/mine"}) {
        fs::create_directory(folder.file(name));
        const uid_t owner = std::string_view(name) == "w/mine" ? Nobody : AnotherUser;
        ASSERT_EQ(::chown(folder.file(name).c_str(), owner, owner), 0);
    }
    fs::permissions(folder.file("theirs"), fs::perms::all);
    fs::permissions(folder.file("w"), fs::perms::all);
    struct Case {
        const char* link;
        uid_t owner;
        const char* leadsTo; // in home; "mine.cnd" for the user's file, "." for home itself; null: no link
        bool followed;
        const char* written = nullptr; // the name written, where not the link's
    };
    const Case cases[] = {
        {"shared/planted.cnd", AnotherUser, "mine.cnd", false},
        {"shared/dangling.cnd", AnotherUser, "fresh.cnd", false},
        {"open/planted.cnd", AnotherUser, "mine.cnd", false},
        {"open/dangling.cnd", AnotherUser, "fresh.cnd", false},
        {"theirs/planted.cnd", AnotherUser, "mine.cnd", false},
        {"shared/users.cnd", Nobody, "users.cnd", true},
        {"open/roots.cnd", 0, "mine.cnd", false},
        {"closed/theirs.cnd", AnotherUser, "closed.cnd", true},
        {"w/sub/planted.cnd", AnotherUser, "mine.cnd", false},
        {"w/sub/in", AnotherUser, ".", false, "w/sub/in/mine.cnd"},
        {"shared/roots.cnd", 0, "rootsshared.cnd", true},
        // The user's own links, moved by another user to the name written:
        // into their folder anyone may write, into a folder of theirs in it,
        // and in the user's own folder there, which they renamed.
        {"theirs/users.cnd", Nobody, "mine.cnd", false},
        {"w/sub/users.log", Nobody, "mine.cnd", false},
        {"w/mine/users.cnd", Nobody, "mine.cnd", false},
        {"w/mine/folder", Nobody, ".", false, "w/mine/folder/mine.cnd"},
        // A plain file of the user's below "w".
        {"w/mine/plain.cnd", Nobody, nullptr, true},
    };
    for (const Case& c : cases) {
        if (c.leadsTo == nullptr) {
            writeFile(folder.file(c.link), "old");
            ASSERT_EQ(::chown(folder.file(c.link).c_str(), Nobody, Nobody), 0);
            continue;
        }
        if (!testsupport::plantLink(folder.file("home") / c.leadsTo, folder.file(c.link), c.owner))
            GTEST_SKIP() << "links of another user can be made by the super-user only";
        if (c.followed) {
            writeFile(folder.file("home") / c.leadsTo, "old");
            ASSERT_EQ(::chown((folder.file("home") / c.leadsTo).c_str(), Nobody, Nobody), 0);
        }
    }
    // A killed save's temporary beside the file: a refused write cleans nothing there either.
    const fs::path abandoned = folder.file("home/.mine.cnd.~saving~ABCDEFabcdef");
    writeFile(abandoned, "left");
    ASSERT_EQ(::chown(abandoned.c_str(), Nobody, Nobody), 0);
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        for (const Case& c : cases) {
            const std::string link = folder.file(c.written != nullptr ? c.written : c.link).string();
            runtime::AtomicFile file(link);
            out << c.link << "|" << file.isOpen() << "|" << file.error() << "|";
            file << "saved";
            out << file.commit() << "|";
            errno = 0;
            runtime::AppendedFile appended(link);
            out << appended.isOpen() << "|" << (appended.isOpen() ? 0 : errno) << "|";
            appended << ", appended";
            out << appended.finish() << "\n";
        }
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    std::string expected;
    const std::string denied = std::to_string(EACCES);
    for (const Case& c : cases)
        expected += std::string(c.link) + (c.followed ? "|1|0|0|1|0|0\n" : "|0|" + denied + "|" + denied + "|0|" +
                                                                               denied + "|" + denied + "\n");
    EXPECT_EQ(*told, expected);
    EXPECT_EQ(fileText(mine), "mine");
    EXPECT_FALSE(fs::exists(folder.file("home/fresh.cnd")));
    EXPECT_TRUE(fs::exists(abandoned)) << "cleaned through a link that is not followed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.leadsTo == nullptr) {
            EXPECT_EQ(fileText(folder.file(c.link)), "saved, appended");
            continue;
        }
        EXPECT_TRUE(fs::is_symlink(folder.file(c.link)));
        if (c.followed) {
            EXPECT_EQ(fileText(folder.file("home") / c.leadsTo), "saved, appended");
        }
    }
    EXPECT_EQ(testsupport::namesStartingWith(folder.file("home"), "."), std::vector<std::string>{abandoned.filename().string()});
    for (const char* name : {"shared", "open", "theirs", "closed", "w", "w/sub", "w/mine"})
        EXPECT_EQ(testsupport::namesStartingWith(folder.file(name), "."), std::vector<std::string>{}) << name;
}

// The way another user turns a save onto a file of the user's,
// with no race: the user saves into a folder `x/sub` of the user's own, in
// another user's folder `x` that anyone may write (not sticky, so the system
// follows any link there); the other user then swaps `sub` for a link to
// the user's folder `home`, or plants a link at the name the user saves as
// next. The saves and appends after that are refused, and the user's own
// files there, which the user may write, stay as they were. The refusal is
// told with its link also when the other user has put the folder back by
// the time the message is made.
TEST_F(AtomicFileTest, AFolderOfTheUsersSwappedForAnotherUsersLinkIsNotSavedThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the user and the other user are two uids only the super-user can become";
    constexpr uid_t User = 65534;
    constexpr uid_t AnotherUser = 4242;
    const fs::path x = folder.file("x");
    const fs::path home = folder.file("home");
    fs::permissions(folder.path(), fs::perms::all);
    fs::create_directory(x);
    fs::create_directory(home);
    ASSERT_EQ(::chown(x.c_str(), AnotherUser, AnotherUser), 0);
    fs::permissions(x, fs::perms::all);
    for (const char* name : {"d.cnd", "notes.log", "e.cnd"})
        writeFile(home / name, "mine");
    for (const fs::path& path : {home, home / "d.cnd", home / "notes.log", home / "e.cnd"})
        ASSERT_EQ(::chown(path.c_str(), User, User), 0);
    struct stat before {};
    ASSERT_EQ(::stat((home / "d.cnd").c_str(), &before), 0);

    testsupport::AnotherUsersStep swap(AnotherUser, [&] {
        fs::rename(x / "sub", x / "old");
        fs::create_directory_symlink(home, x / "sub");
        fs::create_symlink(home / "e.cnd", x / "e.cnd");
    });
    testsupport::AnotherUsersStep swapBack(AnotherUser, [&] {
        fs::remove(x / "sub");
        fs::rename(x / "old", x / "sub");
    });
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        const auto saveAndAppend = [&out](const fs::path& design, const fs::path& notes) {
            out << runtime::writeFileAtomically(design.string(), "saved") << "|";
            runtime::AppendedFile appended(notes.string());
            out << (appended.isOpen() ? 0 : errno) << "|";
            appended << "theirs";
            out << appended.finish() << "\n";
        };
        fs::create_directory(x / "sub");
        saveAndAppend(x / "sub/d.cnd", x / "sub/notes.log");
        out << swap.take() << "\n";
        saveAndAppend(x / "sub/d.cnd", x / "sub/notes.log");
        saveAndAppend(x / "e.cnd", x / "e.cnd");
        const int refused = runtime::writeFileAtomically((x / "sub/d.cnd").string(), "saved");
        const bool putBack = swapBack.take();
        out << refused << "|" << putBack << "|" << runtime::cannotWriteDetail((x / "sub/d.cnd").string(), refused);
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    EXPECT_EQ(swap.ended(), 0) << "the other user's step did not run";
    EXPECT_EQ(swapBack.ended(), 0) << "the other user's step back did not run";
    const std::string denied = std::to_string(EACCES);
    EXPECT_EQ(*told, "0|0|0\n1\n" + denied + "|" + denied + "|" + denied + "\n" + denied + "|" + denied + "|" +
                         denied + "\n" + denied + "|1|cannot write " + (x / "sub/d.cnd").string() +
                         ": Permission denied. The link " + (x / "sub").string() + " was put in the shared folder " +
                         x.string() + " by another user, and such a link is not followed.");
    EXPECT_EQ(fileText(x / "sub/d.cnd"), "saved") << "the first save went to the folder of the user's";
    for (const char* name : {"d.cnd", "notes.log", "e.cnd"})
        EXPECT_EQ(fileText(home / name), "mine") << name;
    struct stat after {};
    ASSERT_EQ(::stat((home / "d.cnd").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the user's file was replaced";
    EXPECT_EQ(testsupport::namesStartingWith(home, ""), (std::vector<std::string>{"d.cnd", "e.cnd", "notes.log"}));
}

// A link of another user swapped in and out at the name while the user
// appends there again and again: the check and the open are one step, so
// the file the link names is never written, whenever the swap comes.
TEST_F(AtomicFileTest, ALinkSwappedInWhileAppendingIsNeverFollowed)
{
    const fs::path mine = testsupport::plantingGround(folder, "mine.log");
    const fs::path name = folder.file("shared/run.log");
    const fs::path staged = folder.file("shared/.staged");
    {
        fs::create_symlink(mine, staged);
        const bool made = ::lchown(staged.c_str(), 4242, static_cast<gid_t>(-1)) == 0;
        fs::remove(staged);
        if (!made)
            GTEST_SKIP() << "links of another user can be made by the super-user only";
    }
    const pid_t swapper = fork();
    if (swapper == 0) {
        // Bounded: the test ends it, and it ends itself after a minute.
        for (long round = 0; round < 20'000'000; ++round) {
            ::symlink(mine.c_str(), staged.c_str());
            ::lchown(staged.c_str(), 4242, static_cast<gid_t>(-1));
            ::rename(staged.c_str(), name.c_str());
            ::unlink(name.c_str());
            if (round % 1000 == 0 && ::getppid() == 1)
                break;
        }
        _exit(0);
    }
    ASSERT_GT(swapper, 0);
    const int result = testsupport::asUnprivilegedUser([&] {
        for (int attempt = 0; attempt < 2000; ++attempt) {
            runtime::AppendedFile appended(name.string());
            appended << "theirs";
            appended.finish();
        }
        return 0;
    });
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    if (result == 77)
        GTEST_SKIP() << "no user without privileges to become";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(fileText(mine), "mine");
}

// A save made, committed or dropped after its folder was swapped for a link
// elsewhere: it stays in the folder it checked, now under another name, and
// nothing is made, replaced or left where the link leads.
TEST_F(AtomicFileTest, ASaveStaysInTheFolderItCheckedWhateverIsSwappedInSince)
{
    fs::create_directory(folder.file("elsewhere"));
    writeFile(folder.file("elsewhere/pair.cnd"), "elsewhere");
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "dropped");
        const fs::path checked = folder.file(committed ? "checked" : "dropped");
        const fs::path moved = folder.file(committed ? "moved" : "moved-dropped");
        fs::create_directory(checked);
        writeFile(checked / "pair.cnd", "old");
        {
            runtime::AtomicFile file((checked / "pair.cnd").string());
            ASSERT_TRUE(file.isOpen());
            file << "saved";
            fs::rename(checked, moved);
            fs::create_directory_symlink(folder.file("elsewhere"), checked);
            if (committed) {
                EXPECT_EQ(file.commit(), 0);
            }
        }
        EXPECT_EQ(fileText(moved / "pair.cnd"), committed ? "saved" : "old");
        EXPECT_EQ(testsupport::namesStartingWith(moved, "."), std::vector<std::string>{});
    }
    EXPECT_EQ(fileText(folder.file("elsewhere/pair.cnd")), "elsewhere");
    EXPECT_EQ(testsupport::namesStartingWith(folder.file("elsewhere"), ""), std::vector<std::string>{"pair.cnd"});
}

// Another user keeps swapping a folder of theirs on the way to the file for a
// link to the user's own folder while the user saves there again and again.
// A save writes in the folder its check walked, whatever is swapped in
// after, and a check that meets the link refuses it: the user's file, which
// the user may write, is never replaced and nothing is made beside it. The
// swapped folder's parent is not sticky, where the system follows any link.
TEST_F(AtomicFileTest, AFolderSwappedForALinkAfterTheCheckIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the user and the other user are two uids only the super-user can become";
    testsupport::FolderSwapRace race;
    ASSERT_NO_FATAL_FAILURE(race.layOut(folder.path(), 0644));
    testsupport::FolderSwapRace::Shared& shared = race.shared();
    race.start(false);
    race.awaitFirstSwap();

    using Clock = std::chrono::steady_clock;
    const int result = testsupport::asUnprivilegedUser([&] {
        // Past 500 saves only while one way was not met yet: the other
        // user's process may be held off the processor for a while.
        const auto end = Clock::now() + std::chrono::minutes(1);
        const auto bothMet = [&shared] { return shared.written > 0 && shared.refused > 0; };
        for (int save = 0; (save < 500 || !bothMet()) && save < 20000 && Clock::now() < end; ++save) {
            const int error =
                runtime::writeFileAtomically((race.sub / "r.pdf").string(), "print " + std::to_string(save));
            ++(error == 0        ? shared.written
               : error == EACCES ? shared.refused
               : error == ENOENT ? shared.missing
                                 : shared.otherwise);
        }
        return 0;
    });
    ASSERT_TRUE(race.stop()) << "the other user could not swap the folder";
    ASSERT_EQ(result, 0) << "the user's saves did not end normally";
    // Both ways were met, or the race was not run at all.
    EXPECT_GT(shared.swaps, 0);
    EXPECT_GT(shared.written, 0) << "no save went to the other user's folder";
    EXPECT_GT(shared.refused, 0) << "no save met the link";
    EXPECT_EQ(shared.otherwise, 0);
    if (shared.withoutExchange == 0) {
        EXPECT_EQ(shared.missing, 0) << "the folder or the link is always at the name";
    }
    race.expectTheUsersFileUntouched();
    EXPECT_EQ(testsupport::namesStartingWith(race.home, ""), std::vector<std::string>{"r.pdf"});
    // A save that ended leaves no temporary in the folder it wrote either.
    const fs::path folderOfTheirs = race.folderOfTheirs();
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(folderOfTheirs)));
    EXPECT_EQ(testsupport::namesStartingWith(folderOfTheirs, "."), std::vector<std::string>{});
    EXPECT_TRUE(fileText(folderOfTheirs / "r.pdf").starts_with("print ")) << "the last save that was written";
}

// What the guarded open gives a writer: the file a link of the user's own
// names, cut to nothing only when asked; never a pipe (no wait for a
// reader), a folder or a file through a link another user planted.
TEST_F(AtomicFileTest, TheGuardedOpenTakesOnlyAPlainFile)
{
    writeFile(target, "old");
    const std::string own = folder.file("own.cnd").string();
    fs::create_symlink(target, own);
    const std::string pipe = folder.file("pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int flags;
        int error;
    };
    const Case cases[] = {
        {own, O_WRONLY | O_APPEND, 0},
        {pipe, O_WRONLY | O_CREAT | O_APPEND, ENXIO}, // no reader: refused at once, not waited for
        {folder.path().string(), O_WRONLY, EISDIR},
        {folder.file("missing/a.log").string(), O_WRONLY | O_CREAT, ENOENT},
        {folder.file("made.log").string(), O_WRONLY | O_CREAT | O_EXCL, 0},
        {folder.file("made.log").string(), O_WRONLY | O_CREAT | O_EXCL, EEXIST},
        {"", O_WRONLY | O_CREAT, ENOENT},
    };
    for (const Case& c : cases) {
        errno = 0;
        const int descriptor = runtime::openForWriting(c.path, c.flags);
        EXPECT_EQ(descriptor < 0 ? errno : 0, c.error) << c.path;
        if (descriptor >= 0) {
            EXPECT_EQ(::write(descriptor, "+", 1), 1);
            ::close(descriptor);
        }
    }
    EXPECT_EQ(fileText(target), "old+");
    EXPECT_TRUE(fs::is_symlink(own));
    const int truncated = runtime::openForWriting(own, O_WRONLY | O_TRUNC);
    ASSERT_GE(truncated, 0);
    ::close(truncated);
    EXPECT_EQ(fileText(target), "");
}

// Saves of one target from many processes at once, some killed half-way:
// no save takes another's temporary (every commit that runs succeeds), the
// target is always one save whole, and a later save leaves no temporary.
TEST_F(AtomicFileTest, ManyProcessesSavingOneTargetAtOnceKeepItWhole)
{
    writeFile(target, "first");
    constexpr int Writers = 6;
    constexpr int Saves = 40;
    const auto content = [](int writer, int save) {
        const std::string line = "writer " + std::to_string(writer) + " save " + std::to_string(save) + "\n";
        std::string text;
        while (text.size() < 30000)
            text += line;
        return text;
    };
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int save = 0; save < Saves; ++save) {
                if (writer % 2 == 1 && save % 4 == 0) {
                    // A save killed once its temporary is written in part.
                    testsupport::inChildProcess([&] {
                        runtime::AtomicFile killed(target);
                        killed << content(writer, save).substr(0, 10000) << std::flush;
                        raise(SIGKILL);
                        return 0;
                    });
                    continue;
                }
                runtime::AtomicFile file(target);
                if (!file.isOpen())
                    _exit(1);
                file << content(writer, save);
                if (file.commit() != 0)
                    _exit(2);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const std::string last = fileText(target);
    ASSERT_NE(last.find('\n'), std::string::npos) << last.substr(0, 100);
    const std::string firstLine = last.substr(0, last.find('\n') + 1);
    std::string whole;
    while (whole.size() < 30000)
        whole += firstLine;
    EXPECT_EQ(last, whole);

    EXPECT_EQ(runtime::writeFileAtomically(target, "after"), 0);
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

} // namespace

namespace {

runtime::ExpectedTarget identityOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return runtime::ExpectedTarget::file(status.st_dev, status.st_ino);
}

// A write told what may stand at its target replaces only that: a new file
// only where nothing was, or the one file agreed to. Whatever else stands
// there when it commits (put there since, or swapped for a link) is left as
// it is, the write fails with EEXIST, and no temporary is left.
TEST_F(AtomicFileTest, AWriteReplacesOnlyTheFileItWasToldToExpect)
{
    enum class Expect { Any, Nothing, Agreed };
    struct Case {
        const char* name;
        const char* path; // in the case's folder: "real" holds r.pdf, "via" links to "real"
        Expect expect;
        void (*between)(const fs::path& real); // after open, before commit
        int error;         // of open when refusedAtOpen, else of commit
        bool refusedAtOpen;
        const char* left;  // what the name then holds
    };
    const auto nothing = [](const fs::path&) {};
    const auto anotherAtNewName = [](const fs::path& real) { writeFile(real / "new.pdf", "theirs"); };
    const auto anotherOverAgreed = [](const fs::path& real) {
        writeFile(real / "other", "theirs");
        fs::rename(real / "other", real / "r.pdf");
    };
    const auto linkOverAgreed = [](const fs::path& real) {
        fs::rename(real / "r.pdf", real / "kept.pdf");
        fs::create_symlink("kept.pdf", real / "r.pdf");
    };
    const auto agreedRemoved = [](const fs::path& real) { fs::remove(real / "r.pdf"); };
    const Case cases[] = {
        {"nothing expected, nothing there", "real/new.pdf", Expect::Nothing, nothing, 0, false, "printed"},
        {"nothing expected, a file made since", "real/new.pdf", Expect::Nothing, anotherAtNewName, EEXIST, false,
         "theirs"},
        {"nothing expected, a file there already", "real/r.pdf", Expect::Nothing, nothing, EEXIST, true, "agreed"},
        {"the agreed file there", "real/r.pdf", Expect::Agreed, nothing, 0, false, "printed"},
        {"another file put in its place", "real/r.pdf", Expect::Agreed, anotherOverAgreed, EEXIST, false, "theirs"},
        {"a link to it put in its place", "real/r.pdf", Expect::Agreed, linkOverAgreed, EEXIST, false, "agreed"},
        {"the agreed file removed since", "real/r.pdf", Expect::Agreed, agreedRemoved, 0, false, "printed"},
        {"through a folder link, the agreed file", "via/r.pdf", Expect::Agreed, nothing, 0, false, "printed"},
        {"through a folder link, another file", "via/r.pdf", Expect::Agreed, anotherOverAgreed, EEXIST, false,
         "theirs"},
        {"through a link at the name, the agreed file", "real/alias.pdf", Expect::Agreed, nothing, 0, false,
         "printed"},
        {"through a link at the name, another file", "real/alias.pdf", Expect::Agreed, anotherOverAgreed, EEXIST,
         false, "theirs"},
        {"anything expected, another file", "real/r.pdf", Expect::Any, anotherOverAgreed, 0, false, "printed"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = folder.file("case" + std::to_string(number++));
        const fs::path real = place / "real";
        fs::create_directories(real);
        writeFile(real / "r.pdf", "agreed");
        fs::create_directory_symlink("real", place / "via");
        fs::create_symlink("r.pdf", real / "alias.pdf");
        const fs::path target = place / c.path;
        const runtime::ExpectedTarget expected = c.expect == Expect::Agreed    ? identityOf(real / "r.pdf")
                                                 : c.expect == Expect::Nothing ? runtime::ExpectedTarget::nothing()
                                                                               : runtime::ExpectedTarget::any();
        runtime::AtomicFile file(target.string(), expected);
        if (c.refusedAtOpen) {
            EXPECT_FALSE(file.isOpen());
            EXPECT_EQ(file.error(), c.error);
        } else {
            ASSERT_TRUE(file.isOpen()) << file.error();
            file << "printed";
            c.between(real);
            EXPECT_EQ(file.commit(), c.error);
        }
        EXPECT_EQ(fileText(target), c.left);
        EXPECT_EQ(file.committed(), c.error == 0 ? identityOf(target) : runtime::ExpectedTarget::any());
        EXPECT_TRUE(fs::is_symlink(place / "via"));
        EXPECT_TRUE(fs::is_symlink(real / "alias.pdf"));
        EXPECT_EQ(testsupport::namesStartingWith(real, "."), std::vector<std::string>{});
    }
}

// Prints to one chosen file, each expecting the file the one before made:
// each replaces the last, and a file put there by someone else in between
// is kept. The identity told is the file's own, as the system states it.
TEST_F(AtomicFileTest, EachWriteTellsTheFileItMadeForTheNextToExpect)
{
    runtime::ExpectedTarget made;
    ASSERT_EQ(runtime::writeFileAtomically(target, "first", runtime::ExpectedTarget::nothing(), &made), 0);
    EXPECT_EQ(made, identityOf(target));
    runtime::ExpectedTarget next;
    ASSERT_EQ(runtime::writeFileAtomically(target, "second", made, &next), 0);
    EXPECT_EQ(fileText(target), "second");
    EXPECT_EQ(next, identityOf(target));
    EXPECT_NE(next, made);

    writeFile(folder.file("theirs"), "theirs");
    fs::rename(folder.file("theirs"), target);
    runtime::ExpectedTarget untouched = runtime::ExpectedTarget::nothing();
    EXPECT_EQ(runtime::writeFileAtomically(target, "third", next, &untouched), EEXIST);
    EXPECT_EQ(untouched, runtime::ExpectedTarget::nothing()) << "nothing was made";
    EXPECT_EQ(fileText(target), "theirs");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

// Replaces the writer's placing calls for a scope: `fails` makes the ones
// named fail as a file system without them does, and counts the calls.
class PlacingCallsFailing {
public:
    PlacingCallsFailing() : saved_(runtime::placingCalls()) {}
    ~PlacingCallsFailing()
    {
        runtime::placingCalls() = saved_;
        takenMeanwhile = false;
    }
    PlacingCallsFailing(const PlacingCallsFailing&) = delete;
    PlacingCallsFailing& operator=(const PlacingCallsFailing&) = delete;

    void withoutNoReplaceRenameOrLinks()
    {
        runtime::placingCalls().renameWithoutReplacing = [](int, const char*, const char*) {
            ++renames;
            errno = EINVAL;
            return -1;
        };
        runtime::placingCalls().link = [](int folder, const char*, const char* to) {
            ++links;
            // Another program makes the file in the moment between.
            if (takenMeanwhile) {
                const int made = ::openat(folder, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                [[maybe_unused]] const ssize_t written = ::write(made, "theirs", 6);
                ::close(made);
            }
            errno = EPERM;
            return -1;
        };
    }
    void syncOfFoldersFailingWith(int error)
    {
        syncError = error;
        runtime::placingCalls().syncFolder = [](int) {
            ++syncs;
            errno = syncError;
            return -1;
        };
    }

    static inline bool takenMeanwhile = false;
    static inline int renames = 0;
    static inline int links = 0;
    static inline int syncs = 0;
    static inline int syncError = 0;

private:
    runtime::PlacingCalls saved_;
};

// On a file system with neither a rename that replaces nothing nor hard
// links (some network and user-space mounts), a new file is still put in
// place: the name is looked at again, in the held folder, just before the
// plain rename. A file put there meanwhile is not replaced.
TEST_F(AtomicFileTest, ANewFileIsPutInPlaceWithoutANoReplaceRenameOrHardLinks)
{
    PlacingCallsFailing calls;
    calls.withoutNoReplaceRenameOrLinks();
    runtime::ExpectedTarget made;
    EXPECT_EQ(runtime::writeFileAtomically(target, "printed", runtime::ExpectedTarget::nothing(), &made), 0);
    EXPECT_EQ(fileText(target), "printed");
    EXPECT_EQ(made, identityOf(target));
    EXPECT_EQ(PlacingCallsFailing::renames, 1);
    EXPECT_EQ(PlacingCallsFailing::links, 1);

    const fs::path other = folder.file("other.pdf");
    runtime::AtomicFile file(other.string(), runtime::ExpectedTarget::nothing());
    ASSERT_TRUE(file.isOpen());
    file << "printed";
    PlacingCallsFailing::takenMeanwhile = true;
    EXPECT_EQ(file.commit(), EEXIST);
    EXPECT_EQ(fileText(other), "theirs");
    EXPECT_EQ(PlacingCallsFailing::links, 2);
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

// A folder that fails to reach the disk after the rename fails the write:
// a crash could still take the new name away. A file system that cannot
// sync a folder at all fails nothing. The file is in place either way, and
// the write tells what it put there, replaced or made, apart from a write
// that failed before and put nothing there.
TEST_F(AtomicFileTest, AFolderThatCannotBeSyncedFailsTheWriteOnlyWhereItShouldHave)
{
    const std::pair<int, int> cases[] = {{EIO, EIO}, {ENOSPC, ENOSPC}, {EINVAL, 0}, {EOPNOTSUPP, 0}};
    for (const auto& [syncError, told] : cases) {
        for (const bool replacing : {true, false}) {
            SCOPED_TRACE(std::to_string(syncError) + (replacing ? " replacing" : " new"));
            fs::remove(target);
            if (replacing)
                writeFile(target, "old");
            PlacingCallsFailing calls;
            calls.syncOfFoldersFailingWith(syncError);
            const int syncsBefore = PlacingCallsFailing::syncs;
            runtime::AtomicFile file(target);
            file << "new";
            EXPECT_EQ(file.commit(), told);
            EXPECT_EQ(file.placed(), replacing ? runtime::Placed::Replaced : runtime::Placed::Made);
            EXPECT_EQ(PlacingCallsFailing::syncs, syncsBefore + 1);
            EXPECT_EQ(fileText(target), "new");
            EXPECT_EQ(file.committed(), identityOf(target)) << "the file in place is the next write's to replace";
            EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
            runtime::Placed placed = runtime::Placed::Nothing;
            EXPECT_EQ(runtime::writeFileAtomically(target, "again", {}, nullptr, &placed), told);
            EXPECT_EQ(placed, runtime::Placed::Replaced);
        }
    }
    EXPECT_EQ(runtime::notFlushedDetail("/d/a.cnd", EIO, runtime::Placed::Replaced),
              "/d/a.cnd was written and replaced the earlier file, but its folder could not be flushed to disk "
              "(Input/output error), so a crash soon may lose it");
    EXPECT_EQ(runtime::notFlushedDetail("/d/a.cnd", ENOSPC, runtime::Placed::Made),
              "/d/a.cnd was written as a new file, but its folder could not be flushed to disk (No space left on "
              "device), so a crash soon may lose it");

    // A write that fails before the rename puts nothing there.
    writeFile(target, "old");
    runtime::AtomicFile refused(target, runtime::ExpectedTarget::nothing());
    runtime::Placed placed = runtime::Placed::Made;
    EXPECT_EQ(runtime::writeFileAtomically(target, "new", runtime::ExpectedTarget::nothing(), nullptr, &placed), EEXIST);
    EXPECT_EQ(placed, runtime::Placed::Nothing);
    EXPECT_EQ(refused.placed(), runtime::Placed::Nothing);
    EXPECT_EQ(fileText(target), "old");
}

// A long name is cut for its temporary before a character of several bytes,
// never inside it. Each name is 255 bytes; a temporary keeps at most 233 of
// them (255 less the dot, the marker's ".~saving~" and twelve letters), so
// "é" (2 bytes) keeps 116 whole ones (232 bytes), "€" (3) 77 (231), and
// "𝛼" (4) 58 (232).
TEST_F(AtomicFileTest, ALongNameIsCutForItsTemporaryBetweenCharacters)
{
    struct Case {
        std::string character;
        std::size_t count;
        std::string tail;
        std::size_t kept;
    };
    const Case cases[] = {
        {"\u00e9", 127, "a", 232},
        {"\u20ac", 85, "", 231},
        {"\U0001D6FC", 63, "abc", 232},
        {"n", 255, "", 233},
    };
    for (const Case& c : cases) {
        std::string name;
        for (std::size_t i = 0; i < c.count; ++i)
            name += c.character;
        name += c.tail;
        ASSERT_EQ(name.size(), 255u);
        SCOPED_TRACE(c.character);
        const fs::path path = folder.file(name);
        runtime::AtomicFile file(path.string());
        ASSERT_TRUE(file.isOpen()) << file.error();
        const std::string temporary = fs::path(file.temporaryPath()).filename().string();
        // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained form.
        std::string prefix(".");
        prefix += name.substr(0, c.kept);
        prefix += ".~saving~";
        EXPECT_EQ(temporary.substr(0, prefix.size()), prefix);
        EXPECT_EQ(temporary.size(), 1 + c.kept + 9 + 12);
        file << "saved";
        EXPECT_EQ(file.commit(), 0);
        EXPECT_EQ(fileText(path), "saved");
    }
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

} // namespace
