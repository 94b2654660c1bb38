#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace testsupport {

// Another program's write lock on the settings store: a transaction begun
// with an update and held open until this goes out of scope. Its change
// stays in its cache until the commit, so the lock keeps no one from opening
// or reading the store.
class StoreWriteLock {
public:
    explicit StoreWriteLock(const std::filesystem::path& file)
    {
        held_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
                sqlite3_exec(db_, "BEGIN IMMEDIATE; UPDATE registry_values SET type = type;", nullptr, nullptr,
                             nullptr) == SQLITE_OK;
    }
    ~StoreWriteLock()
    {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;

    bool held() const { return held_; }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

} // namespace testsupport
