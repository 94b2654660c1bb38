#pragma once

#include "registry/Store.h"
#include "support/ChildProcess.h"

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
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

// Another program's change to the store, killed in the moment its commit has
// reached the file and its journal is about to be removed: the journal stands
// hot at the name, the file holds the unfinished change. True when it ended so.
inline bool interruptedStoreWrite(const std::filesystem::path& file, const std::function<void(registry::Store&)>& change)
{
    const int exitCode = inChildProcess([&] {
        registry::Store store(file, [](std::string_view) {});
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (system == nullptr || system->iVersion < 3 ||
            system->xSetSystemCall(system, "unlink",
                                   reinterpret_cast<sqlite3_syscall_ptr>(&detail::unlinkThatKillsAtTheJournal)) !=
                SQLITE_OK)
            return 1;
        change(store);
        return 2;
    });
    std::error_code error;
    return exitCode == detail::KilledAtTheJournal &&
           std::filesystem::exists(file.string() + "-journal", error);
}

} // namespace testsupport
