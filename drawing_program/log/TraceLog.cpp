#include "log/TraceLog.h"

#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace vantrope {

TraceLog::TraceLog(const bool& logged, std::filesystem::path file, FailureSink onFailure)
    : logged_(logged), file_(std::move(file)), onFailure_(std::move(onFailure))
{
}

void TraceLog::write(std::string_view text) const
{
    if (!logged_)
        return;
    std::string record = "\"";
    record += text;
    record += "\"\r\n";
    append(record);
}

void TraceLog::writeEmptyRecord() const
{
    if (!logged_)
        return;
    append("\r\n");
}

void TraceLog::append(const std::string& record) const
{
    // A log that cannot be written must not stop the program: it goes on
    // without its file, and says so once (the sink; stderr by default).
    if (failed_)
        return;
    auto fail = [this](int error) {
        failed_ = true;
        std::string message = "The log file cannot be written, so the run goes on without it: " +
                              runtime::cannotWriteDetail(file_.string(), error);
        if (onFailure_)
            onFailure_(message);
        else
            std::cerr << message << '\n';
    };
    // Through the one guard of the program's writers: never a link another
    // user planted in a shared folder, never a pipe (it would wait for good).
    const int fd = runtime::openForWriting(file_.string(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) {
        fail(errno);
        return;
    }
    const char* data = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

} // namespace vantrope
