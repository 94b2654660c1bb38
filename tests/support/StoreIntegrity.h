#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testsupport {

// What SQLite's own integrity check says of the store at `at`, read only:
// "ok" for a whole file.
inline std::string integrityOf(const std::filesystem::path& at)
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    sqlite3_close(db);
    return result;
}

} // namespace testsupport
