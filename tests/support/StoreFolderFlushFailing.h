#pragma once

#include <sqlite3.h>

#include <cerrno>

namespace testsupport {

// While it lives, stores opened get SQLite's files as usual, but the flush of
// the folder after a journal is removed (the last step of a commit) fails
// with `error`, as a failing disk's does. One at a time.
class StoreFolderFlushFailing {
public:
    explicit StoreFolderFlushFailing(int error)
    {
        error_ = error;
        real_ = sqlite3_vfs_find(nullptr);
        failing_ = *real_;
        failing_.zName = "folder-flush-failing";
        failing_.xDelete = [](sqlite3_vfs*, const char* path, int syncFolder) {
            const int removed = real_->xDelete(real_, path, 0);
            if (removed != SQLITE_OK || !syncFolder)
                return removed;
            errno = error_;
            return SQLITE_IOERR_DIR_FSYNC;
        };
        failing_.xGetLastError = [](sqlite3_vfs*, int, char*) { return error_; };
        sqlite3_vfs_register(&failing_, 1);
    }
    ~StoreFolderFlushFailing()
    {
        sqlite3_vfs_unregister(&failing_);
        sqlite3_vfs_register(real_, 1);
    }
    StoreFolderFlushFailing(const StoreFolderFlushFailing&) = delete;
    StoreFolderFlushFailing& operator=(const StoreFolderFlushFailing&) = delete;

private:
    static inline sqlite3_vfs* real_ = nullptr;
    static inline int error_ = 0;
    sqlite3_vfs failing_{};
};

} // namespace testsupport
