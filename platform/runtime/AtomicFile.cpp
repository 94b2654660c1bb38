#include "AtomicFile.h"
#include "RegularFile.h"
#include "ScopeExit.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

namespace fs = std::filesystem;

// A temporary is ".<target>.~saving~" and twelve letters or digits. The
// marker is what no one types: the clean-up of killed saves must never take
// a file of the user's own (".gear.cnd.backup"), so it removes only names
// that carry it.
constexpr std::string_view TemporaryMarker = "~saving~";
constexpr std::size_t UniqueLength = 12;
constexpr std::string_view UniqueCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The longest name of a file in a folder (NAME_MAX of the usual file systems).
constexpr std::size_t LongestName = 255;

// Whether `c` continues a character of several bytes in UTF-8 (10xxxxxx).
bool continuesACharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string temporaryPrefix(const std::string& targetName)
{
    // A target of the longest name still gets a temporary: its name is cut,
    // before a character rather than inside one, so that the name stays text
    // for whatever lists the folder. A name that is no UTF-8 loses at most
    // the three bytes a character may continue with.
    std::string name = targetName;
    std::size_t kept = std::min(name.size(), LongestName - 2 - TemporaryMarker.size() - UniqueLength);
    for (int back = 0; back < 3 && kept > 0 && kept < name.size() && continuesACharacter(name[kept]); ++back)
        --kept;
    name.resize(kept);
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained form.
    std::string prefix(".");
    prefix += name;
    prefix += ".";
    prefix += TemporaryMarker;
    return prefix;
}

} // namespace

std::size_t temporaryNameLength(std::size_t targetNameLength)
{
    return temporaryPrefix(std::string(targetNameLength, 'x')).size() + UniqueLength;
}

namespace {

// Whether `name` is one of the target's temporaries: the marked prefix and twelve letters or digits.
bool isTemporaryName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + UniqueLength || !name.starts_with(prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (UniqueCharacters.find(name[i]) == std::string_view::npos)
            return false;
    return true;
}

std::string uniquePart()
{
    thread_local std::mt19937_64 random(std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32));
    std::uniform_int_distribution<std::size_t> pick(0, UniqueCharacters.size() - 1);
    std::string part(UniqueLength, 'X');
    for (char& c : part)
        c = UniqueCharacters[pick(random)];
    return part;
}

// Whether `name` in `folder` is still the file open as `descriptor`.
bool stillNamed(int folder, const std::string& name, int descriptor)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// Creates and locks a new temporary for the target `targetName` in the held
// `folder`; its descriptor and `name`, or -1 with errno set.
int createTemporary(int folder, const std::string& targetName, bool replacing, std::string& name,
                    int access = O_WRONLY)
{
    const std::string prefix = temporaryPrefix(targetName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + uniquePart();
        // A new file gets the usual permissions less the umask; a replaced one gets its own later.
        const int descriptor = ::openat(folder, candidate.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        replacing ? 0600 : 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        ::flock(descriptor, LOCK_EX);
        // Another save's clean-up may have taken it before the lock: then it is gone from its name.
        if (stillNamed(folder, candidate, descriptor)) {
            name = std::move(candidate);
            return descriptor;
        }
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// Whether what stands at a target (`exists`, `entry`: never a link followed)
// is what a write was told to expect there.
bool asExpected(const ExpectedTarget& expected, bool exists, const struct stat& entry)
{
    switch (expected.kind) {
    case ExpectedTarget::Kind::Any:
        return true;
    case ExpectedTarget::Kind::Nothing:
        return !exists;
    case ExpectedTarget::Kind::File:
        return !exists || (S_ISREG(entry.st_mode) && static_cast<std::uint64_t>(entry.st_dev) == expected.device &&
                           static_cast<std::uint64_t>(entry.st_ino) == expected.inode);
    }
    return false;
}

int systemRenameWithoutReplacing(int folder, const char* from, const char* to)
{
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}

int systemLink(int folder, const char* from, const char* to) { return ::linkat(folder, from, folder, to, 0); }

PlacingCalls systemCalls{systemRenameWithoutReplacing, systemLink, ::fsync};

// Whether a folder's sync failed only because its file system does not sync
// folders (some network and user-space mounts): nothing was lost by it.
bool folderSyncUnsupported(int error)
{
    return error == EINVAL || error == EROFS || error == EOPNOTSUPP || error == ENOSYS;
}

// Puts the held `folder`'s entries on disk, the new name of the file open as
// `file` among them; 0, or the errno of a sync that failed. A folder the
// user may write but not read cannot be opened for the sync: then the file's
// whole file system is synced instead, which takes the folder with it.
int syncFolder(int folder, int file)
{
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = 0;
    if (descriptor >= 0) {
        if (placingCalls().syncFolder(descriptor) != 0)
            error = errno;
        ::close(descriptor);
    } else if (::syncfs(file) != 0) {
        error = errno;
    }
    return folderSyncUnsupported(error) ? 0 : error;
}

// Removes the temporaries of the target `targetName` in the held `folder`
// (the marked names only, plain files of this user) that no running save holds.
void removeAbandonedTemporariesIn(int folder, const std::string& targetName)
{
    const std::string prefix = temporaryPrefix(targetName);
    // Listed with readdir, not a directory_iterator: its increment may throw
    // mid-listing, and running out of memory inside it ends the process.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* listing = ::fdopendir(listed);
    if (listing == nullptr) {
        ::close(listed);
        return;
    }
    const auto closeListing = onScopeExit([listing] { ::closedir(listing); });
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name, prefix))
            continue;
        // Only our own plain files are opened at all: opening a device may act on it.
        struct stat named {};
        if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        const int descriptor = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // A running save holds its temporary locked until it has its final name.
        // The name must still be the file locked: a save that was quicker may
        // have removed it, and a new save taken the name.
        struct stat held {};
        if (::fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && stillNamed(folder, name, descriptor))
            ::unlinkat(folder, name.c_str(), 0);
        ::close(descriptor);
    }
}

} // namespace

PlacingCalls& placingCalls() { return systemCalls; }

// --- FileWriteBuffer ---------------------------------------------------------

FileWriteBuffer::FileWriteBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

void FileWriteBuffer::reset(int descriptor)
{
    descriptor_ = descriptor;
    error_ = 0;
    setp(buffer_, buffer_ + sizeof buffer_);
}

void FileWriteBuffer::noteFailure(int error)
{
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
}

bool FileWriteBuffer::writeOut(const char* data, std::size_t size)
{
    if (descriptor_ < 0) {
        noteFailure(EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            noteFailure(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FileWriteBuffer::drain()
{
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    // After a failure nothing more is written: the file is lost already.
    if (error_ == 0 && pending > 0)
        writeOut(buffer_, pending);
    return error_ == 0;
}

FileWriteBuffer::int_type FileWriteBuffer::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileWriteBuffer::xsputn(const char_type* text, std::streamsize count)
{
    // Large pieces go straight to the file rather than through the buffer.
    if (count < epptr() - pptr() || count < static_cast<std::streamsize>(sizeof buffer_ / 2))
        return std::streambuf::xsputn(text, count);
    if (!drain() || !writeOut(text, static_cast<std::size_t>(count)))
        return 0;
    return count;
}

int FileWriteBuffer::sync() { return drain() ? 0 : -1; }

// --- AtomicFile --------------------------------------------------------------

AtomicFile::AtomicFile() : std::ostream(nullptr) { setstate(std::ios::badbit); }

AtomicFile::AtomicFile(const std::string& target, const ExpectedTarget& expected) : AtomicFile()
{
    open(target, expected);
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& target, const ExpectedTarget& expected)
{
    discard();
    committed_ = {};
    placed_ = Placed::Nothing;
    const auto fail = [this](int error) {
        openError_ = error != 0 ? error : EIO;
        errno = openError_;
        return false;
    };
    if (target.empty() || fs::path(target).filename().empty())
        return fail(ENOENT);
    // The folder is held from the walk on: the temporary is made, renamed
    // and removed in it, never by a path a folder swapped for a link since
    // would turn elsewhere. A link another user planted in a shared folder,
    // or any link where anyone may rename entries, is refused whatever the
    // system is set to: nothing is made, replaced or cleaned where it leads.
    // The user's other links are followed and kept.
    WriteFolder place(target);
    if (place.error() != 0)
        return fail(place.error());
    const int folder = place.descriptor();
    const bool replacing = place.exists();
    const struct stat& status = place.entry();
    if (replacing) {
        if (S_ISDIR(status.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(status.st_mode))
            return fail(EINVAL);
        if (::faccessat(folder, place.name().c_str(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    }
    // Told now rather than after the content was made; commit() checks again.
    if (!asExpected(expected, replacing, status))
        return fail(EEXIST);
    removeAbandonedTemporariesIn(folder, place.name());
    // Every name is made before the temporary: running out of memory once
    // it exists would leave it behind.
    std::string targetPath = place.path();
    std::string targetName = place.name();
    std::string temporary;
    const int descriptor = createTemporary(folder, targetName, replacing, temporary);
    if (descriptor < 0)
        return fail(errno);
    auto removeTemporary = onScopeExit([&] {
        ::unlinkat(folder, temporary.c_str(), 0);
        ::close(descriptor);
    });
    if (replacing) {
        if (::fchmod(descriptor, status.st_mode & 07777) != 0) {
            const int error = errno;
            removeTemporary.runNow();
            return fail(error);
        }
        // Ownership can only be kept by a privileged process; anyone else becomes the owner.
        [[maybe_unused]] const int ignored = ::fchown(descriptor, status.st_uid, status.st_gid);
    }
    std::string temporaryPath = place.pathOf(temporary);
    removeTemporary.release();
    buffer_.reset(descriptor);
    target_ = std::move(targetPath);
    temporary_ = std::move(temporaryPath);
    targetName_ = std::move(targetName);
    temporaryName_ = std::move(temporary);
    folder_ = place.release();
    expected_ = expected;
    openError_ = 0;
    rdbuf(&buffer_);
    clear();
    return true;
}

int AtomicFile::error() const { return openError_ != 0 ? openError_ : buffer_.firstError(); }

int AtomicFile::commit()
{
    if (!isOpen())
        return openError_ != 0 ? openError_ : EBADF;
    flush();
    buffer_.drain();
    if (buffer_.firstError() == 0 && ::fsync(buffer_.descriptor()) != 0)
        buffer_.noteFailure(errno);
    // The temporary stays open, and locked, until it has its final name.
    bool standing = false;
    if (buffer_.firstError() == 0) {
        struct stat before {};
        standing = ::fstatat(folder_, targetName_.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
        if (const int placed = putInPlace(); placed != 0)
            buffer_.noteFailure(placed);
    }
    const int failure = buffer_.firstError();
    if (failure != 0) {
        discard();
        openError_ = failure;
        return failure;
    }
    if (struct stat written {}; ::fstat(buffer_.descriptor(), &written) == 0)
        committed_ = ExpectedTarget::file(static_cast<std::uint64_t>(written.st_dev),
                                          static_cast<std::uint64_t>(written.st_ino));
    placed_ = standing ? Placed::Replaced : Placed::Made;
    // The file is in place; until its folder is on disk a crash may still
    // take the new name away, so a failed sync fails the write, which
    // placed() tells from one that wrote nothing.
    const int synced = syncFolder(folder_, buffer_.descriptor());
    ::close(buffer_.descriptor());
    buffer_.detach();
    closeFolder();
    setstate(std::ios::badbit);
    openError_ = synced;
    return synced;
}

// Renames the temporary to the target in the held folder, over what stands
// there only when that is what the write was told to expect.
int AtomicFile::putInPlace()
{
    const char* temporary = temporaryName_.c_str();
    const char* target = targetName_.c_str();
    bool exists = true;
    if (expected_.kind != ExpectedTarget::Kind::Any) {
        struct stat standing {};
        if (::fstatat(folder_, target, &standing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            exists = false;
        }
        if (!asExpected(expected_, exists, standing))
            return EEXIST;
    }
    if (exists)
        return ::renameat(folder_, temporary, folder_, target) == 0 ? 0 : errno;
    // Where nothing stood, nothing put there since is replaced.
    const PlacingCalls& calls = placingCalls();
    if (calls.renameWithoutReplacing(folder_, temporary, target) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a second name is refused where one is taken.
    if (calls.link(folder_, temporary, target) == 0) {
        ::unlinkat(folder_, temporary, 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor hard links (some network and user-space mounts): the name is
    // looked at once more in the held folder, just before the plain rename.
    struct stat standing {};
    if (::fstatat(folder_, target, &standing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(folder_, temporary, folder_, target) == 0 ? 0 : errno;
}

void AtomicFile::discard()
{
    if (buffer_.descriptor() >= 0) {
        // Only while the name is still this temporary: nothing else is ever removed.
        if (stillNamed(folder_, temporaryName_, buffer_.descriptor()))
            ::unlinkat(folder_, temporaryName_.c_str(), 0);
        ::close(buffer_.descriptor());
        buffer_.detach();
    }
    closeFolder();
    setstate(std::ios::badbit);
}

void AtomicFile::closeFolder()
{
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
    temporary_.clear();
    temporaryName_.clear();
}

// --- a temporary put in place by its writer ---------------------------------

int writeTemporaryBeside(int folder, const std::string& targetName, std::string_view content, unsigned mode,
                         std::string& name)
{
    std::string made;
    const int descriptor = createTemporary(folder, targetName, true, made, O_RDWR);
    if (descriptor < 0)
        return -1;
    int error = ::fchmod(descriptor, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errno;
    for (std::size_t done = 0; error == 0 && done < content.size();) {
        const ssize_t wrote = ::write(descriptor, content.data() + done, content.size() - done);
        if (wrote < 0 && errno != EINTR)
            error = errno;
        done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
    if (error == 0 && ::fsync(descriptor) != 0)
        error = errno;
    if (error != 0) {
        if (stillNamed(folder, made, descriptor))
            ::unlinkat(folder, made.c_str(), 0);
        ::close(descriptor);
        errno = error;
        return -1;
    }
    name = std::move(made);
    return descriptor;
}

// --- the guarded open --------------------------------------------------------

int openForWriting(const std::string& path, int flags, unsigned mode)
{
    const auto fail = [](int error) {
        errno = error != 0 ? error : EIO;
        return -1;
    };
    if (path.empty())
        return fail(ENOENT);
    // The file is opened in the folder the guard's walk holds, without
    // following a link at its name. A link put at the name since the walk
    // is walked again, and a few tries tell that from a lasting one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const WriteFolder place(path);
        if (place.error() != 0)
            return fail(place.error());
        const int folder = place.descriptor();
        const char* name = place.name().c_str();
        // Made here, not found: only then is a refused open's file ours to
        // remove. Cut to nothing only once it passed the checks.
        const int opening = (flags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int descriptor = -1;
        errno = ENOENT; // a caller's O_EXCL takes no file that is there
        if ((flags & O_EXCL) == 0)
            descriptor = ::openat(folder, name, opening);
        bool made = false;
        if (descriptor < 0 && errno == ENOENT && (flags & O_CREAT) != 0) {
            descriptor = ::openat(folder, name, opening | O_CREAT | O_EXCL, static_cast<mode_t>(mode));
            made = descriptor >= 0;
            if (descriptor < 0 && errno == EEXIST && (flags & O_EXCL) == 0)
                continue; // made by another writer since: opened as found
        }
        if (descriptor < 0) {
            if (errno == ELOOP || errno == EMLINK)
                continue; // a link took the name after the walk: walked again
            return fail(errno);
        }
        struct stat opened {};
        int error = 0;
        if (::fstat(descriptor, &opened) != 0)
            error = errno;
        else if (S_ISDIR(opened.st_mode))
            error = EISDIR;
        else if (!S_ISREG(opened.st_mode))
            error = EINVAL;
        if (error == 0 && (flags & O_TRUNC) != 0 && ::ftruncate(descriptor, 0) != 0)
            error = errno;
        if (error == 0) {
            // Writes wait for the disk as usual; only the open was not to wait.
            ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
            return descriptor;
        }
        // Removed only while the name is still the empty file this open made.
        struct stat named {};
        if (made && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev && named.st_size == 0)
            ::unlinkat(folder, name, 0);
        ::close(descriptor);
        return fail(error);
    }
    return fail(unfollowedLink(path).empty() ? ELOOP : EACCES);
}

// --- AppendedFile ------------------------------------------------------------

AppendedFile::AppendedFile(const std::string& path) : std::ostream(nullptr)
{
    const int descriptor = openForWriting(path, O_WRONLY | O_CREAT | O_APPEND);
    if (descriptor < 0) {
        buffer_.noteFailure(errno);
        setstate(std::ios::badbit); // errno stays the open's for the caller
        return;
    }
    buffer_.reset(descriptor);
    rdbuf(&buffer_);
}

AppendedFile::~AppendedFile() { finish(); }

int AppendedFile::finish()
{
    if (!isOpen())
        return buffer_.firstError();
    flush();
    buffer_.drain();
    if (::close(buffer_.descriptor()) != 0)
        buffer_.noteFailure(errno);
    buffer_.detach();
    return buffer_.firstError();
}

// --- helpers -----------------------------------------------------------------

int writeFileAtomically(const std::string& target, std::string_view content, const ExpectedTarget& expected,
                        ExpectedTarget* written, Placed* placed)
{
    if (placed != nullptr)
        *placed = Placed::Nothing;
    AtomicFile file(target, expected);
    if (!file.isOpen())
        return file.error();
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    const int error = file.commit();
    // Also when only the folder's sync failed: the file is in place.
    if (written != nullptr && file.committed().kind == ExpectedTarget::Kind::File)
        *written = file.committed();
    if (placed != nullptr)
        *placed = file.placed();
    return error;
}

std::string notFlushedDetail(const std::string& path, int systemError, Placed placed)
{
    return path + (placed == Placed::Made ? " was written as a new file" : " was written and replaced the earlier file") +
           ", but its folder could not be flushed to disk (" + std::strerror(systemError) +
           "), so a crash soon may lose it";
}

int commitOutput(std::ostream& file)
{
    if (auto* atomic = dynamic_cast<AtomicFile*>(&file))
        return atomic->commit();
    file.flush();
    return file ? 0 : EIO;
}

void removeAbandonedTemporaries(const std::string& target)
{
    // Cleaned where a save of the target writes, by the same walk.
    const WriteFolder place(target);
    if (place.error() == 0)
        removeAbandonedTemporariesIn(place.descriptor(), place.name());
}

} // namespace runtime
