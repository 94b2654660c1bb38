#pragma once

#include "support/ChildProcess.h"

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

namespace detail {

constexpr int KilledAtTheJournal = 42;

inline int unlinkThatKillsAtTheJournal(const char* path)
{
    if (std::string_view(path).ends_with("-journal"))
        _exit(KilledAtTheJournal);
    return ::unlink(path);
}

} // namespace detail

// A write of an older build, which changed the database file in place
// through SQLite with a rollback journal, killed in the moment its commit
// has reached the file and its journal is about to be removed: the journal
// stands hot at the name, the file holds the unfinished change. `sql` is run
// as one transaction. True when it ended so.
inline bool interruptedOlderBuildWrite(const std::filesystem::path& file, const std::string& sql)
{
    const int exitCode = inChildProcess([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (system == nullptr || system->iVersion < 3 ||
            system->xSetSystemCall(system, "unlink",
                                   reinterpret_cast<sqlite3_syscall_ptr>(&detail::unlinkThatKillsAtTheJournal)) !=
                SQLITE_OK)
            return 1;
        sqlite3_exec(db, ("BEGIN; " + sql + "; COMMIT;").c_str(), nullptr, nullptr, nullptr);
        return 2;
    });
    std::error_code error;
    return exitCode == detail::KilledAtTheJournal && std::filesystem::exists(file.string() + "-journal", error);
}

} // namespace testsupport
