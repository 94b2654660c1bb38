#include "RegularFile.h"

#include "RuntimeError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

int specialFileError(const std::string& path) noexcept
{
    struct stat status {};
    // stat only looks: it never blocks on a FIFO as an open does.
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return S_ISREG(status.st_mode) ? 0 : PathFileAccessError;
}

std::string specialFileKind(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return "a folder";
    if (S_ISFIFO(status.st_mode))
        return "a named pipe";
    if (S_ISSOCK(status.st_mode))
        return "a socket";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "a device";
    return "a special file";
}

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up.
constexpr int MostLinks = 40;

// Whether anyone may write the folder (its stat), sticky or not.
bool sharedFolder(const struct stat& folder) { return (folder.st_mode & S_IWOTH) != 0; }

// Whether anyone may write the folder and it is not sticky: anyone may then
// rename any entry aside and put a folder of their own in its place, holding
// their links, however closed that folder is.
bool openToAll(const struct stat& folder) { return sharedFolder(folder) && (folder.st_mode & S_ISVTX) == 0; }

// Whether a link (its lstat) in a folder (its stat) is followed. Never in
// or below a folder that anyone may write and is not sticky (`belowOpen`):
// anyone may rename any entry there, the user's own links and folders
// included, so who owns a link says nothing of who put it at its name. In
// a folder anyone may write that is sticky, only a link of this user or of
// the super-user is: any user can put one there to turn a write onto a file
// of the user's, and the folder's owner is no exception, as that may be
// anyone. A link in another user's folder with no such folder above is
// followed: a user who writes into another user's folder trusts that user.
bool linkFollowedIn(const struct stat& link, const struct stat& folder, bool belowOpen)
{
    if (belowOpen)
        return false;
    return !sharedFolder(folder) || link.st_uid == ::geteuid() || link.st_uid == 0;
}

// Whether a link refused in a folder (its stat) was planted there: another
// user's link in a folder anyone may write, which no change of that folder's
// mode would let be followed. Any other refused link is refused for a
// folder at or above it where anyone may rename entries.
bool plantedIn(const struct stat& link, const struct stat& folder)
{
    return sharedFolder(folder) && link.st_uid != ::geteuid() && link.st_uid != 0;
}

std::string folderPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Closes the descriptor it holds.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }
    void reset(int descriptor)
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = descriptor;
    }

private:
    int descriptor_ = -1;
};

// Folders are held only to be walked from: no read right is needed, and none is used.
constexpr int HeldFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The path guard's walk, one name at a time from the root, each opened
// relative to the folder held so far without following a link; a link is
// read from what was opened, so its owner and what it names are one link's.
struct Walk {
    Descriptor folder;
    std::string walked = "/"; // the held folder's path, every link resolved
    std::string name;         // the last name, in the held folder; empty when the path ends at a folder
    bool exists = false;      // and what is there, a link followed
    struct stat entry {};
    std::vector<std::string> pending; // when stopped: the names not walked, the next one last
    std::string refused;              // the first link that is not followed
    // The shared folder that makes it so: its own folder, for another user's
    // link planted in a folder anyone may write; else the nearest folder at
    // or above the link's that anyone may write and is not sticky.
    std::string refusedFor;
    bool refusedBelow = false; // that folder lies above the link's own
    bool renamable = false;    // refused because anyone may rename entries there
    // For the held folder and each folder on the way to it from the root:
    // the nearest folder at or above it that anyone may write and is not
    // sticky, empty for none. Walked back by "..", begun anew from the root
    // by a link that names a path from there.
    std::vector<std::string> openAbove;
    // Such a folder once the walk has entered a folder in it or below it.
    // ".." from there leads wherever anyone moved the folder held, so what
    // the walk meets after it stays below that folder.
    std::string passed;
    int error = 0;                    // why the walk stopped: EACCES for a refused link, else the system's
    // Stopped where no path can be given: a link that never ends or cannot be read, no current folder.
    bool unresolved = false;
};

// The last walk of this thread: the path walked and the link it refused
// (empty when none). A write refused for a link is told why from here when
// the link is gone again by the time the message is made: the other user
// may swap it in and out. Plain arrays, never destroyed: writes made while
// the program ends (a settings store closed by a static object's
// destructor) may come after a thread's objects with destructors are gone.
// A path too long for them is not remembered.
struct LastWalk {
    char path[PATH_MAX];
    char refused[PATH_MAX];
    char refusedFor[PATH_MAX];
    bool refusedBelow;
    bool renamable;
};

thread_local LastWalk lastWalk{};

void remember(char (&into)[PATH_MAX], const std::string& text)
{
    const std::size_t length = text.size() < PATH_MAX ? text.size() : 0;
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

// A link that is not followed, and the shared folder that makes it so.
struct Refusal {
    std::string link; // empty for none
    std::string folder;
    bool below = false;     // the folder lies above the link's own
    bool renamable = false; // anyone may rename entries there; else another user planted the link
};

// The link the last walk refused, when that walk was of `path`; none otherwise.
Refusal refusedByTheLastWalkOf(const std::string& path)
{
    if (path.empty() || path.size() >= PATH_MAX || path != lastWalk.path)
        return {};
    return {lastWalk.refused, lastWalk.refusedFor, lastWalk.refusedBelow, lastWalk.renamable};
}

void pushNames(std::vector<std::string>& pending, const std::string& text)
{
    std::vector<std::string> names;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('/', begin), text.size());
        if (end > begin)
            names.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

// A walk made only to look (`remembered` false) leaves the last walk's record as it was.
Walk walkPath(const std::string& path, bool remembered = true)
{
    if (remembered) {
        remember(lastWalk.path, path);
        lastWalk.refused[0] = '\0';
        lastWalk.refusedFor[0] = '\0';
    }
    Walk walk;
    const auto stop = [&walk](int error) {
        walk.error = error != 0 ? error : EIO;
        return std::move(walk);
    };
    if (path.empty())
        return stop(ENOENT);
    std::string start = path;
    if (path.front() != '/') {
        std::error_code error;
        const fs::path here = fs::current_path(error);
        if (error) {
            walk.unresolved = true;
            return stop(error.value());
        }
        start = (here / path).string();
    }
    pushNames(walk.pending, start);
    // The root's own entry on the way, when the walk begins there.
    const auto beginAtTheRoot = [&walk]() {
        walk.folder.reset(::open("/", HeldFolderFlags));
        if (walk.folder.get() < 0)
            return false;
        struct stat root {};
        if (::fstat(walk.folder.get(), &root) != 0)
            return false;
        walk.openAbove.assign(1, openToAll(root) ? std::string("/") : std::string());
        return true;
    };
    if (!beginAtTheRoot())
        return stop(errno);
    int links = 0;
    while (!walk.pending.empty()) {
        std::string name = std::move(walk.pending.back());
        walk.pending.pop_back();
        const bool last = walk.pending.empty();
        if (name == ".")
            continue;
        if (name == "..") {
            const int parent = ::openat(walk.folder.get(), "..", HeldFolderFlags);
            if (parent < 0) {
                walk.pending.push_back(std::move(name));
                return stop(errno);
            }
            walk.folder.reset(parent);
            walk.walked = folderPart(walk.walked);
            if (walk.openAbove.size() > 1)
                walk.openAbove.pop_back();
            if (!walk.passed.empty() && walk.openAbove.back().empty())
                walk.openAbove.back() = walk.passed;
            continue;
        }
        Descriptor entry(::openat(walk.folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (entry.get() < 0 || ::fstat(entry.get(), &status) != 0) {
            const int error = errno;
            if (error == ENOENT && last) {
                walk.name = std::move(name); // a file still to be made
                return walk;
            }
            walk.pending.push_back(std::move(name));
            return stop(error);
        }
        if (S_ISLNK(status.st_mode)) {
            // A folder that cannot be looked at is no folder a link is followed in.
            struct stat folderStatus {};
            if (::fstat(walk.folder.get(), &folderStatus) != 0)
                return stop(errno);
            if (!linkFollowedIn(status, folderStatus, !walk.openAbove.back().empty())) {
                walk.refused = joined(walk.walked, name);
                walk.renamable = !plantedIn(status, folderStatus);
                walk.refusedFor = walk.renamable ? walk.openAbove.back() : walk.walked;
                walk.refusedBelow = walk.refusedFor != walk.walked;
                if (remembered) {
                    remember(lastWalk.refused, walk.refused);
                    remember(lastWalk.refusedFor, walk.refusedFor);
                    lastWalk.refusedBelow = walk.refusedBelow;
                    lastWalk.renamable = walk.renamable;
                }
                return stop(EACCES);
            }
            walk.unresolved = true;
            if (++links > MostLinks)
                return stop(ELOOP);
            char named[PATH_MAX];
            const ssize_t length = ::readlinkat(entry.get(), "", named, sizeof named);
            if (length < 0)
                return stop(errno);
            if (static_cast<std::size_t>(length) >= sizeof named)
                return stop(ENAMETOOLONG);
            if (length == 0)
                return stop(ENOENT);
            walk.unresolved = false;
            const std::string target(named, static_cast<std::size_t>(length));
            if (target.starts_with('/')) {
                if (!beginAtTheRoot())
                    return stop(errno);
                walk.walked.assign(1, '/'); // assigned by count: g++ 12 warns falsely (-Wrestrict) on = "/"
            }
            pushNames(walk.pending, target);
            continue;
        }
        if (last) {
            walk.name = std::move(name);
            walk.exists = true;
            walk.entry = status;
            return walk;
        }
        if (!S_ISDIR(status.st_mode)) {
            walk.pending.push_back(std::move(name));
            return stop(ENOTDIR);
        }
        if (walk.passed.empty())
            walk.passed = walk.openAbove.back();
        walk.folder = std::move(entry);
        walk.walked = joined(walk.walked, name);
        walk.openAbove.push_back(openToAll(status) ? walk.walked : walk.openAbove.back());
    }
    return walk; // ended at "." or "..": the path names the folder held
}

// The link a walk of `path` refuses, and why.
Refusal refusalOf(const std::string& path)
{
    if (path.empty())
        return {};
    const Walk walk = walkPath(path);
    return {walk.refused, walk.refusedFor, walk.refusedBelow, walk.renamable};
}

// Why a link is not followed, for a message, without an ending.
std::string unfollowedReason(const Refusal& refusal)
{
    if (!refusal.renamable)
        return "The link " + refusal.link + " was put in the shared folder " + refusal.folder +
               " by another user, and such a link is not followed";
    return "The link " + refusal.link + " is " + (refusal.below ? "below" : "in") + " the shared folder " +
           refusal.folder + ", where anyone may rename entries (it is not sticky), so no link there is followed, "
           "whoever made it";
}

// What the user can do about a refused link, as a sentence of its own; empty
// for a planted link, which no change of the folder lets be followed.
std::string unfollowedCure(const Refusal& refusal)
{
    if (!refusal.renamable)
        return {};
    return " Make the folder " + refusal.folder + " sticky, or save elsewhere.";
}

// Whether a link (its lstat) in `folder`, named by a path whose links are
// not yet resolved, is followed: as the guard's walk decides there, without
// changing the record of the last walk.
bool linkFollowed(const struct stat& link, const std::string& folder)
{
    const Walk walk = walkPath(folder == "/" ? folder : folder + "/.", false);
    // A link on the way to the folder is not followed: neither is this one.
    if (!walk.refused.empty())
        return false;
    struct stat status {};
    if (walk.error == 0 && ::fstat(walk.folder.get(), &status) == 0)
        return linkFollowedIn(link, status, !walk.openAbove.back().empty());
    // A folder that cannot be walked or looked at fails the open itself.
    if (::stat(folder.c_str(), &status) != 0)
        return true;
    return linkFollowedIn(link, status, openToAll(status));
}

} // namespace

std::string fileProblemReason(const std::string& path, int systemError, std::string_view expected)
{
    if (systemError == EACCES) {
        const Refusal refused = refusedByTheLastWalkOf(path);
        Refusal refusal = refusalOf(path);
        if (refusal.link.empty())
            refusal = refused;
        if (!refusal.link.empty())
            return unfollowedReason(refusal) + "." + unfollowedCure(refusal);
        if (const std::string linked = linkedFileShown(path); !linked.empty()) {
            if (std::string folder = folderWriteProblem(path); !folder.empty())
                return folder;
            return "The file it links to, " + linked + ", may not be written.";
        }
    }
    if (systemError == EROFS) {
        if (const std::string linked = linkedFileShown(path); !linked.empty())
            return "The file it links to, " + linked + ", is on a read-only file system: nothing can be written there.";
        return "The file system is read-only: nothing can be written there.";
    }
    if (systemError == ELOOP)
        return "The name is a link whose chain of links leads round in a circle.";
    if (systemError == ENOENT) {
        if (const std::string linked = linkedFileShown(path); !linked.empty()) {
            struct stat status {};
            if (::stat(folderPart(linked).c_str(), &status) != 0)
                return "The file it links to, " + linked + ", is in a folder that does not exist.";
            return "The file it links to, " + linked + ", does not exist.";
        }
    }
    if (const std::string kind = specialFileKind(path); !kind.empty())
        return "The name is " + kind + ", not " + std::string(expected) + ".";
    return {};
}

std::string cannotWriteDetail(const std::string& path, int systemError)
{
    std::string detail = "cannot write " + path + ": " + std::strerror(systemError);
    if (const std::string reason = fileProblemReason(path, systemError); !reason.empty())
        detail.append(". ").append(reason);
    return detail;
}

std::string unfollowedLink(const std::string& path, std::string* resolved)
{
    if (resolved != nullptr)
        resolved->clear();
    if (path.empty())
        return {};
    Walk walk = walkPath(path);
    if (!walk.refused.empty())
        return walk.refused;
    // The folder walked, then the names not walked as they are.
    if (resolved != nullptr && !walk.unresolved) {
        *resolved = walk.name.empty() ? walk.walked : joined(walk.walked, walk.name);
        for (auto name = walk.pending.rbegin(); name != walk.pending.rend(); ++name)
            resolved->append(resolved->back() == '/' ? "" : "/").append(*name);
    }
    return {};
}

WriteFolder::WriteFolder(const std::string& path)
{
    Walk walk = walkPath(path);
    if (walk.error != 0) {
        error_ = walk.error;
        return;
    }
    // The path names a folder, or ends as one: no file is written there.
    if (walk.name.empty() || path.back() == '/') {
        error_ = walk.exists && !S_ISDIR(walk.entry.st_mode) ? ENOTDIR : EISDIR;
        return;
    }
    descriptor_ = walk.folder.release();
    folder_ = std::move(walk.walked);
    name_ = std::move(walk.name);
    exists_ = walk.exists;
    entry_ = walk.entry;
}

WriteFolder::~WriteFolder()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::string WriteFolder::path() const { return pathOf(name_); }

std::string WriteFolder::pathOf(const std::string& name) const { return joined(folder_, name); }

int WriteFolder::release() { return std::exchange(descriptor_, -1); }

std::string writtenPath(const std::string& path)
{
    fs::path current(path);
    for (int links = 0; links <= MostLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current.string();
        if (!linkFollowed(status, current.has_parent_path() ? current.parent_path().string() : std::string(".")))
            return current.string();
        char named[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), named, sizeof named);
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) >= sizeof named) {
            errno = ENAMETOOLONG;
            return {};
        }
        const fs::path next(std::string(named, static_cast<std::size_t>(length)));
        // Not made lexically normal: ".." after a linked folder is the
        // system's to resolve, from where that link leads.
        current = next.is_absolute() || current.parent_path().empty() ? next : current.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

std::string linkedFileShown(const std::string& path)
{
    struct stat status {};
    if (path.empty() || ::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return {};
    const std::string written = writtenPath(path);
    if (written.empty())
        return {};
    std::error_code error;
    const fs::path file = fs::absolute(written, error);
    if (error)
        return {};
    // The folder as it is, links resolved as far as it exists; the file's own name as the link gives it.
    fs::path folder = fs::weakly_canonical(file.parent_path(), error);
    if (error)
        folder = file.parent_path().lexically_normal();
    return (folder / file.filename()).string();
}

std::string folderWriteProblem(const std::string& path, int* systemError, std::string_view consequence)
{
    if (systemError != nullptr)
        *systemError = 0;
    if (const Refusal refusal = refusalOf(path); !refusal.link.empty()) {
        if (systemError != nullptr)
            *systemError = EACCES;
        return unfollowedReason(refusal) + ": " + std::string(consequence) + "." + unfollowedCure(refusal);
    }
    // The open reports a chain of links that does not end.
    const std::string written = writtenPath(path);
    if (written.empty())
        return {};
    fs::path folder = fs::path(written).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    // A new file needs both: an entry written and the folder searched.
    if (::access(folder.c_str(), W_OK | X_OK) == 0)
        return {};
    const int error = errno == EROFS ? EROFS : EACCES;
    if (systemError != nullptr)
        *systemError = error;
    if (error == EROFS) {
        if (const std::string linked = linkedFileShown(path); !linked.empty())
            return "The file it links to, " + linked + ", is on a read-only file system: " + std::string(consequence) +
                   ".";
        return "The file system is read-only: " + std::string(consequence) + ".";
    }
    std::error_code ignored;
    fs::path shown = folder.is_absolute() ? folder : fs::absolute(folder, ignored);
    shown = shown.lexically_normal();
    // The folder a link leads to is named as it is, not as the links spell it.
    if (written != path) {
        char real[PATH_MAX];
        if (::realpath(folder.c_str(), real) != nullptr)
            shown = real;
    }
    return "The folder " + shown.string() + " may not be written: " + std::string(consequence) + ".";
}

void requireRegularFile(const std::string& path)
{
    if (const int number = specialFileError(path))
        raise(number);
}

} // namespace runtime
