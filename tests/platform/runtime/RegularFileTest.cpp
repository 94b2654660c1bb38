#include "runtime/RegularFile.h"

#include "support/ChildProcess.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/ErrorCapture.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cerrno>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a reader may open: a regular file or a link to one, and a missing
// path (the open reports it). A folder, a FIFO, a socket and a device are
// refused with 75, Path/File access error, without blocking on the FIFO, and
// named for the user.
TEST(RegularFile, OnlyRegularFilesPassAndTheOthersAreNamed)
{
    TemporaryFolder folder;
    const auto file = folder.file("pair.cnd");
    std::ofstream(file) << "x";
    std::filesystem::create_symlink(file, folder.file("link.cnd"));
    std::filesystem::create_directory(folder.file("folder.cnd"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.cnd").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("pipe.cnd"), folder.file("pipelink.cnd"));
    const int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.file("socket.cnd").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        int number;
        std::string kind;
    };
    const Case cases[] = {
        {file.string(), 0, ""},
        {folder.file("link.cnd").string(), 0, ""},
        {folder.file("missing.cnd").string(), 0, ""},
        {folder.file("folder.cnd").string(), 75, "a folder"},
        {folder.file("pipe.cnd").string(), 75, "a named pipe"},
        {folder.file("pipelink.cnd").string(), 75, "a named pipe"},
        {socketPath, 75, "a socket"},
        {"/dev/zero", 75, "a device"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::specialFileError(c.path), c.number) << c.path;
        EXPECT_EQ(testsupport::errorNumberOf([&] { runtime::requireRegularFile(c.path); }), c.number) << c.path;
        EXPECT_EQ(runtime::specialFileKind(c.path), c.kind) << c.path;
    }
    ::close(socketDescriptor);
}

// A write of a link goes to the file at the end of its chain of links; a
// relative link names its file from the link's own folder, and a link may
// name a file that is not there yet.
TEST(RegularFile, AWriteOfALinkGoesToTheFileAtTheEndOfItsChain)
{
    TemporaryFolder folder;
    namespace fs = std::filesystem;
    const std::string root = folder.path().string();
    fs::create_directory(folder.file("sub"));
    std::ofstream(folder.file("pair.cnd")) << "x";
    fs::create_symlink(root + "/pair.cnd", folder.file("absolute.cnd"));
    fs::create_symlink("pair.cnd", folder.file("relative.cnd"));
    fs::create_symlink("../relative.cnd", folder.file("sub/up.cnd"));
    fs::create_symlink("sub/new.cnd", folder.file("dangling.cnd"));
    fs::create_symlink("sub", folder.file("linkedfolder"));
    fs::create_symlink("loop2.cnd", folder.file("loop1.cnd"));
    fs::create_symlink("loop1.cnd", folder.file("loop2.cnd"));
    struct Case {
        const char* given;
        std::string written;
    };
    const Case cases[] = {
        {"pair.cnd", root + "/pair.cnd"},
        {"missing.cnd", root + "/missing.cnd"},
        {"absolute.cnd", root + "/pair.cnd"},
        {"relative.cnd", root + "/pair.cnd"},
        // Two links, each read from its own folder.
        {"sub/up.cnd", root + "/sub/../pair.cnd"},
        {"dangling.cnd", root + "/sub/new.cnd"},
        // A linked folder on the way is the system's to follow: the name itself is no link.
        {"linkedfolder/x.cnd", root + "/linkedfolder/x.cnd"},
        {"loop1.cnd", ""},
    };
    for (const Case& c : cases) {
        errno = 0;
        const std::string written = runtime::writtenPath(folder.file(c.given).string());
        const int error = errno;
        EXPECT_EQ(written, c.written) << c.given;
        if (c.written.empty()) {
            EXPECT_EQ(error, ELOOP) << c.given;
        }
    }
}

// The guard's walk gives the path as the system resolves it: absolute, every
// link on the way and at the end resolved, ".." taken from where a linked
// folder leads, the names where nothing is (or past a file) kept as given.
TEST(RegularFile, TheGuardsWalkResolvesEveryLinkAsTheSystemDoes)
{
    TemporaryFolder folder;
    namespace fs = std::filesystem;
    const std::string root = fs::canonical(folder.path()).string();
    fs::create_directories(folder.file("a/b"));
    std::ofstream(folder.file("pair.cnd")) << "x";
    fs::create_symlink("pair.cnd", folder.file("relative.cnd"));
    fs::create_symlink("../relative.cnd", folder.file("a/up.cnd"));
    fs::create_symlink("a/b", folder.file("deep"));
    fs::create_symlink("a/new.cnd", folder.file("dangling.cnd"));
    fs::create_symlink("loop2.cnd", folder.file("loop1.cnd"));
    fs::create_symlink("loop1.cnd", folder.file("loop2.cnd"));
    struct Case {
        const char* given;
        std::string resolved;
    };
    const Case cases[] = {
        {"pair.cnd", root + "/pair.cnd"},
        {"a/up.cnd", root + "/pair.cnd"},
        {"deep/x.cnd", root + "/a/b/x.cnd"},
        // The system's "..": a/b's parent, not the folder that holds the link.
        {"deep/../x.cnd", root + "/a/x.cnd"},
        {"./a/./b/../../pair.cnd", root + "/pair.cnd"},
        {"dangling.cnd", root + "/a/new.cnd"},
        {"missing/deeper/x.cnd", root + "/missing/deeper/x.cnd"},
        {"pair.cnd/x", root + "/pair.cnd/x"},
        {"loop1.cnd", ""},
    };
    for (const Case& c : cases) {
        std::string resolved = "not given";
        EXPECT_EQ(runtime::unfollowedLink(folder.file(c.given).string(), &resolved), "") << c.given;
        EXPECT_EQ(resolved, c.resolved) << c.given;
    }
}

// A file made anew needs its folder written and searched: a folder that
// lacks either is named; a missing one is left to the open to report. For a
// link that is the folder of the file the link names, not the link's own.
// The cases run as a user without privileges, whom permissions bind.
TEST(RegularFile, AFolderThatTakesNoNewFileIsNamed)
{
    TemporaryFolder folder;
    namespace fs = std::filesystem;
    using fs::perms;
    const perms searchable = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                             perms::others_read | perms::others_exec;
    fs::permissions(folder.path(), searchable | perms::owner_write);
    for (const char* name : {"open", "readonly", "unsearchable"})
        fs::create_directory(folder.file(name));
    fs::create_symlink("../readonly/a.cnd", folder.file("open/toreadonly.cnd"));
    fs::create_symlink(folder.file("open/a.cnd"), folder.file("readonly/toopen.cnd"));
    fs::create_symlink("../missing/a.cnd", folder.file("open/tomissing.cnd"));
    fs::create_symlink("loop.cnd", folder.file("open/loop.cnd"));
    // The user's own (the user the child becomes), not open to all: links there are followed.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.file("open").c_str(), 65534, 65534), 0);
    }
    fs::permissions(folder.file("readonly"), searchable);
    fs::permissions(folder.file("unsearchable"), perms::owner_write | perms::group_write | perms::others_write);
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        for (const char* path : {"open/a.cnd", "missing/a.cnd", "readonly/a.cnd", "unsearchable/a.cnd",
                                 "open/toreadonly.cnd", "readonly/toopen.cnd", "open/tomissing.cnd", "open/loop.cnd"}) {
            int error = -1;
            out << runtime::folderWriteProblem(folder.file(path).string(), &error) << "|" << error << "\n";
        }
        out << runtime::folderWriteProblem(folder.file("readonly/a.cnd").string(), nullptr, "the design was not saved")
            << "\n";
    });
    fs::permissions(folder.file("readonly"), perms::owner_write, fs::perm_options::add);
    fs::permissions(folder.file("unsearchable"), perms::owner_all);
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    const auto named = [&](const char* name) {
        return "The folder " + folder.file(name).string() + " may not be written: nothing can be saved there.|" +
               std::to_string(EACCES) + "\n";
    };
    EXPECT_EQ(*told, "|0\n|0\n" + named("readonly") + named("unsearchable") +
                                               named("readonly") + "|0\n|0\n|0\n" + "The folder " +
                                               folder.file("readonly").string() +
                                               " may not be written: the design was not saved.\n");
}

namespace fs = std::filesystem;

constexpr uid_t AnotherUser = 4242;

// Gives a link (not what it names) to another owner; false where this
// process may not (it is no super-user).
bool ownLinkBy(const fs::path& link, uid_t owner)
{
    return ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

// A link in a folder that anyone may write and is sticky is followed only
// when it belongs to the user who follows it or to the super-user; one of
// another user is not, also of the one who owns the folder, wherever it
// stands on the way: the name itself, a folder on the way, or a link further
// down a chain. In or below a folder anyone may write that is not sticky
// ("open", another user's "w"), no link is followed, whoever owns it: anyone
// may rename entries there, so the user's own link, or the user's folder
// holding one, may have been moved to the name written ("w/mine" stands for
// one). Once the walk has gone below such a folder, ".." leads wherever that
// was moved, so it stays below; from the folder itself ".." leads out. Such
// a link ends a write's chain of links. The reason names it and the folder:
// another user's link planted in a folder anyone may write, which no mode of
// the folder makes safe; else the folder where anyone may rename entries,
// and the cure. A link in a folder that not everyone may write, with no such
// folder above, is followed whoever made it, and a plain file below "w" is
// no link. The system's own setting for such links does not matter. Run as a
// user without privileges, with links of another user that only the
// super-user can make.
TEST(RegularFile, ALinkIsNotFollowedWhereAnotherUserMayHavePutIt)
{
    TemporaryFolder folder;
    using fs::perms;
    constexpr uid_t Nobody = 65534;
    const perms closed =
        perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
    fs::permissions(folder.path(), closed);
    const std::string root = folder.path().string();
    const auto at = [&](const char* name) { return root + "/" + name; };
    for (const char* name : {"shared", "home", "open", "stickyonly", "theirs", "kept", "w", "w/sub", "w/sub/deep",
                             "w/mine"})
        fs::create_directory(at(name));
    fs::permissions(at("shared"), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(at("open"), fs::perms::all);
    fs::permissions(at("theirs"), fs::perms::all);
    fs::permissions(at("stickyonly"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec | fs::perms::sticky_bit);
    // The super-user's, so that this user may not write it: the reason for a followed link says so.
    std::ofstream(at("home/mine.cnd")) << "mine";
    std::ofstream(at("w/mine/plain.cnd")) << "mine";
    struct Planted {
        const char* link;
        std::string named;
        uid_t owner; // 0: the folders' owner; 1: the user who saves
    };
    const Planted planted[] = {
        {"shared/planted.cnd", at("home/mine.cnd"), AnotherUser},
        {"shared/dangling.cnd", at("home/fresh.cnd"), AnotherUser},
        {"shared/folder", at("home"), AnotherUser},
        {"shared/users.cnd", at("home/mine.cnd"), 1},
        {"shared/owners.cnd", at("home/mine.cnd"), 0},
        {"home/chain.cnd", at("shared/planted.cnd"), 1},
        {"home/up.cnd", "../shared/folder/../shared/planted.cnd", 1},
        {"open/planted.cnd", at("home/mine.cnd"), AnotherUser},
        {"open/owners.cnd", at("home/mine.cnd"), 0},
        {"open/users.cnd", at("home/mine.cnd"), 1},
        {"theirs/planted.cnd", at("home/mine.cnd"), AnotherUser},
        {"stickyonly/planted.cnd", at("home/mine.cnd"), AnotherUser},
        {"kept/planted.cnd", at("home/mine.cnd"), AnotherUser},
        {"w/sub/d.cnd", at("home/mine.cnd"), AnotherUser},
        {"w/sub/in", at("home"), AnotherUser},
        {"w/sub/deep/d.cnd", at("home/mine.cnd"), AnotherUser},
        {"w/sub/users.log", at("home/mine.cnd"), 1},
        {"home/into.cnd", at("w/sub/d.cnd"), 1},
        {"w/mine/own.cnd", at("home/mine.cnd"), 1},
        {"w/mine/home", at("home"), 1},
        {"w/mine/up.cnd", "../../kept/planted.cnd", 1},
        {"w/mine/out.cnd", at("kept/planted.cnd"), 1},
    };
    for (const Planted& p : planted) {
        fs::create_symlink(p.named, at(p.link));
        if (!ownLinkBy(at(p.link), p.owner == 1 ? Nobody : p.owner))
            GTEST_SKIP() << "links of another user can be made by the super-user only";
    }
    // Anyone may write it, and it is another user's own: its owner's links are theirs to plant.
    ASSERT_EQ(::chown(at("theirs").c_str(), AnotherUser, AnotherUser), 0);
    // Another user's folders anyone may enter: one on its own, and below their "w" that anyone may write.
    for (const char* name : {"kept", "w", "w/sub", "w/sub/deep"})
        ASSERT_EQ(::chown(at(name).c_str(), AnotherUser, AnotherUser), 0);
    for (const char* name : {"home", "w/mine"})
        ASSERT_EQ(::chown(at(name).c_str(), Nobody, Nobody), 0);
    fs::permissions(at("w"), perms::all);
    const char* const paths[] = {
        "shared/planted.cnd", "shared/dangling.cnd", "shared/folder/mine.cnd", "home/chain.cnd",
        "home/up.cnd", "open/planted.cnd", "theirs/planted.cnd", "open/owners.cnd", "open/users.cnd",
        "w/sub/d.cnd", "w/sub/in/mine.cnd", "w/sub/deep/d.cnd", "w/sub/users.log", "home/into.cnd",
        "w/mine/own.cnd", "w/mine/home/mine.cnd", "w/mine/up.cnd", "w/mine/out.cnd",
        "w/mine/../../kept/planted.cnd", "shared/users.cnd", "shared/owners.cnd", "stickyonly/planted.cnd",
        "kept/planted.cnd", "w/../kept/planted.cnd", "w/mine/plain.cnd"};
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        for (const char* path : paths) {
            int error = -1;
            const std::string problem = runtime::folderWriteProblem(at(path), &error);
            out << path << "|" << runtime::unfollowedLink(at(path)) << "|" << runtime::writtenPath(at(path)) << "|"
                << problem << "|" << error << "|" << runtime::fileProblemReason(at(path), EACCES) << "\n";
        }
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    const auto line = [&](const char* path, const char* link, const std::string& written, const std::string& reason,
                          const std::string& cure) {
        return std::string(path) + "|" + at(link) + "|" + written + "|" + reason + ": nothing can be saved there." +
               cure + "|" + std::to_string(EACCES) + "|" + reason + "." + cure + "\n";
    };
    // Another user's link in a folder anyone may write.
    const auto planted_ = [&](const char* path, const char* link, const std::string& written) {
        return line(path, link, written,
                    "The link " + at(link) + " was put in the shared folder " +
                        fs::path(at(link)).parent_path().string() + " by another user, and such a link is not followed",
                    "");
    };
    // Any link in or below `open`, a folder anyone may write that is not sticky.
    const auto renamable = [&](const char* path, const char* link, const std::string& written, const char* open) {
        const bool in = fs::path(at(link)).parent_path() == fs::path(at(open));
        return line(path, link, written,
                    "The link " + at(link) + " is " + (in ? "in" : "below") + " the shared folder " + at(open) +
                        ", where anyone may rename entries (it is not sticky), so no link there is followed, whoever "
                        "made it",
                    " Make the folder " + at(open) + " sticky, or save elsewhere.");
    };
    const auto followed = [&](const char* path) {
        return std::string(path) + "||" + at("home/mine.cnd") + "||0|The file it links to, " + at("home/mine.cnd") +
               ", may not be written.\n";
    };
    EXPECT_EQ(*told,
              planted_("shared/planted.cnd", "shared/planted.cnd", at("shared/planted.cnd")) +
                  planted_("shared/dangling.cnd", "shared/dangling.cnd", at("shared/dangling.cnd")) +
                  // The name itself is no link: the system follows the folder, were it let.
                  planted_("shared/folder/mine.cnd", "shared/folder", at("shared/folder/mine.cnd")) +
                  planted_("home/chain.cnd", "shared/planted.cnd", at("shared/planted.cnd")) +
                  planted_("home/up.cnd", "shared/folder", root + "/home/../shared/folder/../shared/planted.cnd") +
                  planted_("open/planted.cnd", "open/planted.cnd", at("open/planted.cnd")) +
                  planted_("theirs/planted.cnd", "theirs/planted.cnd", at("theirs/planted.cnd")) +
                  renamable("open/owners.cnd", "open/owners.cnd", at("open/owners.cnd"), "open") +
                  renamable("open/users.cnd", "open/users.cnd", at("open/users.cnd"), "open") +
                  renamable("w/sub/d.cnd", "w/sub/d.cnd", at("w/sub/d.cnd"), "w") +
                  // The system follows the folder's link to the user's file, were it let.
                  renamable("w/sub/in/mine.cnd", "w/sub/in", at("w/sub/in/mine.cnd"), "w") +
                  renamable("w/sub/deep/d.cnd", "w/sub/deep/d.cnd", at("w/sub/deep/d.cnd"), "w") +
                  renamable("w/sub/users.log", "w/sub/users.log", at("w/sub/users.log"), "w") +
                  renamable("home/into.cnd", "w/sub/d.cnd", at("w/sub/d.cnd"), "w") +
                  renamable("w/mine/own.cnd", "w/mine/own.cnd", at("w/mine/own.cnd"), "w") +
                  renamable("w/mine/home/mine.cnd", "w/mine/home", at("w/mine/home/mine.cnd"), "w") +
                  // Links that would lead out of "w", up and from the root: met below it all the same.
                  renamable("w/mine/up.cnd", "w/mine/up.cnd", at("w/mine/up.cnd"), "w") +
                  renamable("w/mine/out.cnd", "w/mine/out.cnd", at("w/mine/out.cnd"), "w") +
                  renamable("w/mine/../../kept/planted.cnd", "kept/planted.cnd", at("w/mine/../../kept/planted.cnd"),
                            "w") +
                  followed("shared/users.cnd") + followed("shared/owners.cnd") + followed("stickyonly/planted.cnd") +
                  followed("kept/planted.cnd") + followed("w/../kept/planted.cnd") + "w/mine/plain.cnd||" +
                  at("w/mine/plain.cnd") + "||0|\n");
}

// Through a link, a save that fails names the file the link leads to: on a
// read-only file system and where the link leads into a folder that does
// not exist, as where that file or its folder may not be written.
TEST(RegularFile, AFailedWriteThroughALinkNamesTheFileItLeadsTo)
{
    TemporaryFolder folder;
    const std::string root = folder.path().string();
    fs::create_directory(folder.file("ro"));
    fs::create_symlink("ro/x.cnd", folder.file("l.cnd"));
    fs::create_symlink("missing/x.cnd", folder.file("nowhere.cnd"));
    fs::create_symlink("gone.cnd", folder.file("dangling.cnd"));
    const std::string link = folder.file("l.cnd").string();
    EXPECT_EQ(runtime::fileProblemReason(folder.file("nowhere.cnd").string(), ENOENT),
              "The file it links to, " + root + "/missing/x.cnd, is in a folder that does not exist.");
    EXPECT_EQ(runtime::fileProblemReason(folder.file("dangling.cnd").string(), ENOENT),
              "The file it links to, " + root + "/gone.cnd, does not exist.");
    EXPECT_EQ(runtime::fileProblemReason(folder.file("ro/x.cnd").string(), ENOENT), "") << "no link, no reason";

    const std::string ro = folder.file("ro").string();
    const auto told = folder.file("told.txt");
    const int result = testsupport::withOwnMounts(
        [&] {
            return ::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        },
        [&] {
            std::ofstream out(told, std::ios::binary);
            int error = -1;
            out << runtime::folderWriteProblem(link, &error, "the design was not saved") << "|" << error << "\n"
                << runtime::fileProblemReason(link, EROFS) << "\n"
                << runtime::fileProblemReason(folder.file("ro/x.cnd").string(), EROFS) << "\n";
            return 0;
        });
    if (result == 77)
        GTEST_SKIP() << "no read-only mount can be made here";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(testsupport::fileText(told),
              "The file it links to, " + root + "/ro/x.cnd, is on a read-only file system: the design was not saved.|" +
                  std::to_string(EROFS) + "\nThe file it links to, " + root +
                  "/ro/x.cnd, is on a read-only file system: nothing can be written there.\n"
                  "The file system is read-only: nothing can be written there.\n");
}

} // namespace
