#pragma once

#include "runtime/AtomicFile.h"

#include <cerrno>

namespace testsupport {

// While it lives, the atomic writer's flush of a folder to disk fails with
// `error` after the rename, as a failing disk's does (EIO); the system's
// call comes back after. One at a time.
class FolderFlushFailing {
public:
    explicit FolderFlushFailing(int error) : saved_(runtime::placingCalls())
    {
        error_ = error;
        runtime::placingCalls().syncFolder = [](int) {
            errno = error_;
            return -1;
        };
    }
    ~FolderFlushFailing() { runtime::placingCalls() = saved_; }
    FolderFlushFailing(const FolderFlushFailing&) = delete;
    FolderFlushFailing& operator=(const FolderFlushFailing&) = delete;

private:
    runtime::PlacingCalls saved_;
    static inline int error_ = 0;
};

} // namespace testsupport
