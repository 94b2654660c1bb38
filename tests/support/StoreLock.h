#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testsupport {

// The lock file the settings store keeps beside its file.
inline std::filesystem::path storeLockFile(const std::filesystem::path& file)
{
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

// Another program's change to the settings store under way: the lock beside
// the store held, as the store holds it while it changes the file, until
// this goes out of scope. Reading the store needs no lock.
class StoreWriteLock {
public:
    explicit StoreWriteLock(const std::filesystem::path& file)
    {
        descriptor_ = ::open(storeLockFile(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        held_ = descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
        if (!held_)
            error_ = std::strerror(errno);
    }
    ~StoreWriteLock()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;

    bool held() const { return held_; }
    const char* error() const { return error_.c_str(); }

private:
    int descriptor_ = -1;
    bool held_ = false;
    std::string error_;
};

} // namespace testsupport
