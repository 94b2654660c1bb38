#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testsupport {

// What a PRAGMA answers of the store at `at`, read only, its rows joined.
inline std::string pragmaOf(const std::filesystem::path& at, const std::string& pragma)
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, ("PRAGMA " + pragma).c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    sqlite3_close(db);
    return result;
}

// What SQLite's own integrity check says of the store: "ok" for a whole file.
inline std::string integrityOf(const std::filesystem::path& at) { return pragmaOf(at, "integrity_check"); }

} // namespace testsupport
