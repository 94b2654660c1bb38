#pragma once

#include <string>
#include <string_view>

#include <sys/stat.h>

namespace runtime {

// Whether a reader may open the path: 0 for a regular file (or a link to one)
// and for a path where nothing is (the open reports that as it always did);
// PathFileAccessError for a folder, a FIFO, a socket or a device, which would
// block the reader for good or feed it without end.
int specialFileError(const std::string& path) noexcept;

// What the path names when it is not a regular file, for the user: "a
// folder", "a named pipe", "a device" or "a socket"; empty for a regular file
// (or a link to one) and where nothing is.
std::string specialFileKind(const std::string& path);

// Why a file cannot be used, for a message, where the error number alone
// does not say it: that the file system is read-only (EROFS), that the name
// is a link whose links never end (ELOOP), or that it is a folder, pipe,
// socket or device, not `expected`; for a write refused because of a link
// that is not followed (EACCES), which link and why (also when the link is
// gone again since: the one the guard's last walk of this path, on this
// thread, refused), and where anyone may rename entries, the cure (make that
// folder sticky, or save elsewhere); empty otherwise. Through
// a link, a read-only file system (EROFS), a missing folder (ENOENT) and a
// file that may not be written (EACCES) name the file the link leads to.
std::string fileProblemReason(const std::string& path, int systemError, std::string_view expected = "a plain file");

// "cannot write <path>: <system text>", and the fileProblemReason as a
// sentence of its own where there is one, for a writer's failure message.
std::string cannotWriteDetail(const std::string& path, int systemError);

// The first symbolic link on the way to `path` (a folder on the way, and the
// links a link leads through, included) that a writer does not follow. Any
// link in or below a folder that anyone may write and is not sticky, whoever
// owns it: anyone may rename any entry there, the user's own links and folders
// included, and so turn a save onto a file of the user's (".." from below
// such a folder stays below it: it leads wherever the folder held was
// moved). In a folder anyone may write that is sticky (the system's
// temporary folder, a shared drop folder), one owned by neither this user
// nor the super-user: another user can plant it there; the system refuses
// to follow one only in a sticky folder, and only when it is set to. A link
// in another user's folder with no such folder above it is followed: its
// owner decides what is in it. Empty when there is none.
// When there is none and `resolved` is given, it receives the path as this
// walk found it: absolute, every link it followed resolved, the names where
// nothing is yet appended as they are. A library that refuses any link on the
// way (SQLite's no-follow open) is given that path, so that it refuses only a
// link swapped in after the walk looked, never the user's own.
std::string unfollowedLink(const std::string& path, std::string* resolved = nullptr);

// The folder where a write of `path` puts its file, found by the walk of
// unfollowedLink and held open: every link on the way, and the chain of
// links at the last name, followed as that walk decides, each folder opened
// without following a link. A writer that makes, replaces and removes its
// files relative to the held folder never follows a folder swapped for a
// link after the walk.
class WriteFolder {
public:
    explicit WriteFolder(const std::string& path);
    ~WriteFolder();
    WriteFolder(const WriteFolder&) = delete;
    WriteFolder& operator=(const WriteFolder&) = delete;

    // 0 when the folder is held; else why not: EACCES for a link that is not
    // followed (and for a folder that may not be searched), ENOENT, ENOTDIR,
    // ELOOP, ENAMETOOLONG; EISDIR when the path names a folder itself.
    int error() const { return error_; }
    // The folder, opened for use as the folder of the *at() calls only.
    int descriptor() const { return descriptor_; }
    // The file's name in the folder: the last name, links followed.
    const std::string& name() const { return name_; }
    // Where the walk found the file: absolute, links resolved.
    std::string path() const;
    std::string pathOf(const std::string& name) const;
    // What is at the name now (never a link: it was followed); false where nothing is.
    bool exists() const { return exists_; }
    const struct stat& entry() const { return entry_; }
    // Takes the folder's descriptor over: closing it is the caller's.
    int release();

private:
    int descriptor_ = -1;
    std::string folder_;
    std::string name_;
    bool exists_ = false;
    struct stat entry_ {};
    int error_ = 0;
};

// The file that a write of `path` replaces or makes: `path` itself, or for a
// symbolic link the file at the end of its chain of links, which need not
// exist yet (a relative link names a file from the link's own folder). A link
// that is not followed (unfollowedLink) ends the chain: it is given itself.
// Empty, with errno set (ELOOP), when the chain does not end.
std::string writtenPath(const std::string& path);

// The file a link leads to as the user should read it: absolute, with the
// links of the folders that exist resolved; empty when `path` is no link or
// its chain of links does not end.
std::string linkedFileShown(const std::string& path);

// Why no file can be made where a write of `path` puts it (beside the file
// a link names, for a link), for a message: that a link on the way is not
// followed (naming it), that this user may not write that folder (naming
// it), or that its file system is read-only (naming the file a link leads
// to); empty when the folder can be written or is missing (the open reports
// that). The reason ends with `consequence`, and for a link refused where
// anyone may rename entries, then with the cure as a sentence of its own.
// `systemError`, when given, receives the errno (EACCES or EROFS; 0 when
// there is no problem).
std::string folderWriteProblem(const std::string& path, int* systemError = nullptr,
                               std::string_view consequence = "nothing can be saved there");

// Raises the numbered error of specialFileError, if any.
void requireRegularFile(const std::string& path);

} // namespace runtime
