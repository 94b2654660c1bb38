#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// Writing the program's files (designs, settings, reports, exports) so that a
// failure or a kill never leaves a partial file in place of the old one.
namespace runtime {

// A stream buffer over a file descriptor that keeps the errno of the first
// write that failed; a plain file stream only turns it into badbit, and a
// full disk must be reported as such.
class FileWriteBuffer : public std::streambuf {
public:
    FileWriteBuffer();
    FileWriteBuffer(const FileWriteBuffer&) = delete;
    FileWriteBuffer& operator=(const FileWriteBuffer&) = delete;

    // Writes to `descriptor` from here on (-1: none), a fresh buffer with no error.
    void reset(int descriptor);
    void detach() { descriptor_ = -1; }
    int descriptor() const { return descriptor_; }
    // The errno of the first failure; 0 while everything was written.
    int firstError() const { return error_; }
    void noteFailure(int error);
    // Writes out what is buffered; false when this or an earlier write failed.
    bool drain();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
    int sync() override;

private:
    bool writeOut(const char* data, std::size_t size);

    int descriptor_ = -1;
    int error_ = 0;
    char buffer_[1 << 16];
};

// What a write may find at its target when it puts its file in place: any
// file (the usual), nothing (a new file only), or the one file a user agreed
// to replace, known by its device and inode number. A write that finds
// anything else there (another file, or a link) replaces nothing and fails
// with EEXIST. A file agreed to that is gone by then is not missed: the
// write makes a new one, as for nothing.
struct ExpectedTarget {
    enum class Kind { Any, Nothing, File };
    Kind kind = Kind::Any;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    static ExpectedTarget any() { return {}; }
    static ExpectedTarget nothing() { return {Kind::Nothing}; }
    static ExpectedTarget file(std::uint64_t device, std::uint64_t inode) { return {Kind::File, device, inode}; }
    bool operator==(const ExpectedTarget&) const = default;
};

// What a write put at its target: nothing (the target is as it was), a new
// file over the one at the name, or a new file where nothing stood.
enum class Placed { Nothing, Replaced, Made };

// A file written beside its target (".name.~saving~" and twelve letters or
// digits, a name no user gives a file; a very long name is cut to fit) and
// put in its place by commit(): the data and the folder are flushed to disk,
// and the file keeps the target's permissions (a new file gets the usual
// ones, less the umask).
// Nothing is committed without commit(): destroyed before it (an exception
// unwinding included), the temporary is removed and the target left as it
// was. A symbolic link is followed and kept: the file at the end of its chain
// of links is replaced, or made when the link names no file yet. A link that
// another user put in a folder anyone may write, or any link in or below one
// that is not sticky, is not followed (unfollowedLink): such a target is
// refused with EACCES, and nothing is written. The folder the check walked to is held open until commit() or
// discard(): the temporary is made, renamed and removed there, whatever is
// swapped in on the way to it since.
//
// While it is written the temporary is locked; one of the same target that
// nobody holds was left by a save that was killed, and the next save of that
// target removes it. Nothing without the marker is ever removed.
class AtomicFile : public std::ostream {
public:
    AtomicFile();
    // Opens at once; check isOpen() and error().
    explicit AtomicFile(const std::string& target, const ExpectedTarget& expected = {});
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the temporary of `target`. False with error() set when the
    // target is a folder or another non-regular file (EISDIR, EINVAL), may
    // not be written or leads through a link that is not followed (EACCES),
    // or no file can be made beside it; EEXIST when the target is already
    // other than `expected` (which commit() checks again).
    bool open(const std::string& target, const ExpectedTarget& expected = {});
    bool isOpen() const { return buffer_.descriptor() >= 0; }
    // The file that commit() replaces: absolute, every link resolved.
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Puts the file in place. 0 on success, else the errno of the first
    // failure (a write, the flush to disk or the rename); on failure the
    // temporary is removed and the target left as it was (EEXIST: what
    // stands at the target is not what open() was told to expect). One
    // failure comes after the file is in place: the flush of its folder to
    // disk (where the file system can flush folders at all), without which a
    // crash may undo the rename. Then placed() is not Nothing and
    // committed() names the file: the caller tells that the file was
    // written, but may be lost to a crash soon (notFlushedDetail), not that
    // nothing was. Callers that report failures override it.
    virtual int commit();
    // What the last commit() put at the target; Nothing before, and after
    // a failure that left the target as it was.
    Placed placed() const { return placed_; }
    // The file the last commit() put in place (Kind::File), to be expected
    // by the next write that may replace it; Kind::Any before.
    const ExpectedTarget& committed() const { return committed_; }
    // Drops what was written; the target stays as it was.
    void discard();
    // The errno of the first failure so far, 0 when none.
    int error() const;

private:
    void closeFolder();
    int putInPlace();

    FileWriteBuffer buffer_;
    std::string target_;
    std::string temporary_;
    // The folder held from the check on, and the names in it.
    int folder_ = -1;
    std::string targetName_;
    std::string temporaryName_;
    int openError_ = 0;
    ExpectedTarget expected_;
    ExpectedTarget committed_;
    Placed placed_ = Placed::Nothing;
};

// Opens `path` for writing (`flags`: O_WRONLY or O_RDWR with O_APPEND,
// O_CREAT, O_TRUNC as wanted) through the one path guard every writer of
// the programs passes: a link that is not followed (unfollowedLink) is
// refused with EACCES; other links are followed to the file they name
// (writtenPath), which the last open reaches without following a link. What
// was opened must be a regular file (EISDIR for a folder, EINVAL for any
// other kind; a FIFO is never waited on). The file is opened in the folder
// the guard's walk holds, so a link swapped in on the way or at the name
// after the check is never written through. The descriptor (close-on-exec),
// or -1 with errno set; a file made by a refused open is removed again.
int openForWriting(const std::string& path, int flags, unsigned mode = 0666);

// An output stream appending to a file, keeping its first write error,
// opened by openForWriting: unopened with errno set when refused.
class AppendedFile : public std::ostream {
public:
    explicit AppendedFile(const std::string& path);
    ~AppendedFile() override;
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    bool isOpen() const { return buffer_.descriptor() >= 0; }
    // Flushes and closes; 0 when everything was written, else the errno of
    // the first failure (the open's, for a file that was never opened).
    int finish();

private:
    FileWriteBuffer buffer_;
};

// Replaces `target` whole with `content` through an AtomicFile, only where
// what stands there is `expected` (else EEXIST); 0 on success, else the
// errno of the first failure. `written`, when given, receives the file put
// in place, and `placed` what was put there (AtomicFile::placed): both also
// when only its folder's flush to disk failed after, the file in place.
int writeFileAtomically(const std::string& target, std::string_view content, const ExpectedTarget& expected = {},
                        ExpectedTarget* written = nullptr, Placed* placed = nullptr);

// For a write that put its file in place (`placed`, not Nothing) and then
// failed to flush the folder to disk (`systemError`): "<path> was written
// and replaced the earlier file (or: was written as a new file), but its
// folder could not be flushed to disk (<reason>), so a crash soon may lose
// it", without a full stop, for a message that says the file was written.
std::string notFlushedDetail(const std::string& path, int systemError, Placed placed);

// Commits a stream handed out as an output file: an AtomicFile is put in
// place, any other stream only flushed. 0 on success, else an errno.
int commitOutput(std::ostream& file);

// The longest name of the temporary a save of a file named with
// `targetNameLength` bytes writes first, beside it; a long name is cut, so
// that it is never longer than the usual longest name (255 bytes), and cut
// before a character of several bytes rather than inside it, which may make
// the name up to three bytes shorter than this.
std::size_t temporaryNameLength(std::size_t targetNameLength);

// Writes `content` whole to a new temporary of `targetName` in the held
// `folder` (a name the clean-up of killed saves knows), with the permission
// bits of `mode`, flushed to disk and locked for as long as the descriptor
// stays open: for a writer that puts it in place itself, by an exchange with
// the target that shows what it replaced. The descriptor (read and write,
// close-on-exec) and the temporary's `name`, or -1 with errno set and no
// temporary left.
int writeTemporaryBeside(int folder, const std::string& targetName, std::string_view content, unsigned mode,
                         std::string& name);

// The calls that put a written file in place where nothing may be replaced,
// and that flush a folder to disk: the system's own, which a test replaces
// to act out a file system that lacks one (some network and user-space
// mounts). Each returns 0, or -1 with errno set, as the system call does.
struct PlacingCalls {
    // renameat2(RENAME_NOREPLACE) within one folder.
    int (*renameWithoutReplacing)(int folder, const char* from, const char* to);
    // linkat within one folder.
    int (*link)(int folder, const char* from, const char* to);
    // fsync of a folder opened for reading.
    int (*syncFolder)(int descriptor);
};
PlacingCalls& placingCalls();

// Removes the temporaries of `target` (the marked names only, plain files of
// this user) that no running save holds, in the folder a save of it writes
// (a link followed as the save follows it); none where the save is refused.
void removeAbandonedTemporaries(const std::string& target);

} // namespace runtime
