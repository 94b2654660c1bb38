/*
 * Reads and replaces whole files with POSIX calls for the INI component, mapping each ending onto
 * FileOutcome. readRegularFile opens the file without blocking and rejects anything that is not a
 * regular file within the limit. It then reads until end of file or one byte past the limit.
 * replaceFile hands the write to runtime::writeFileAtomically and turns its error and placement
 * into an outcome.
 */
#include "IniFileAccess.h"

#include "runtime/AtomicFile.h"
#include "runtime/ScopeExit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brimlock {

namespace {

FileOutcome outcomeOf(int error)
{
    // ENOTDIR counts as missing too: a path that runs through a regular file names nothing that
    // exists.
    return error == ENOENT || error == ENOTDIR ? FileOutcome::NotFound : FileOutcome::Failed;
}

} // namespace

FileOutcome readRegularFile(const std::string& path, std::int64_t limit, std::string& contents)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type check after fstat
    // then rejects the FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return outcomeOf(errno);
    const auto closeFile = runtime::onScopeExit([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return FileOutcome::Failed;
    // The size is only a hint: a file may grow while it is read, and some
    // report none. One byte past the limit is read to tell it is exceeded.
    const auto wanted = static_cast<std::size_t>(limit) + 1;
    std::string read;
    read.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    while (read.size() < wanted) {
        const ssize_t count = ::read(fd, buffer, std::min(sizeof buffer, wanted - read.size()));
        if (count < 0) {
            // A read cut short by a signal is retried rather than failed.
            if (errno == EINTR)
                continue;
            return FileOutcome::Failed;
        }
        if (count == 0)
            break;
        read.append(buffer, static_cast<std::size_t>(count));
    }
    if (read.size() > static_cast<std::size_t>(limit))
        return FileOutcome::Failed;
    contents = std::move(read);
    return FileOutcome::Done;
}

FileOutcome replaceFile(const std::string& path, std::string_view contents, std::string* detail)
{
    // An empty path is reported as NotFound, without calling the writer.
    if (path.empty())
        return FileOutcome::NotFound;
    runtime::Placed placed = runtime::Placed::Nothing;
    const int error = runtime::writeFileAtomically(path, contents, {}, nullptr, &placed);
    // A nonzero error with something already placed means the new contents are in place but not
    // fully flushed. Only an error with nothing placed maps to NotFound or Failed.
    if (error != 0 && placed != runtime::Placed::Nothing) {
        if (detail != nullptr)
            *detail = runtime::notFlushedDetail(path, error, placed);
        return FileOutcome::WrittenNotFlushed;
    }
    return error == 0 ? FileOutcome::Done : outcomeOf(error);
}

} // namespace brimlock
