#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

// The files SQLite keeps beside a store, judged on the files themselves:
// whose a rollback journal is, and whether a program holds a lock on a file.
// Internal to the store.
namespace registry::detail {

// Where SQLite's locks on a database file lie: a writer holds the reserved byte.
constexpr off_t ReservedLockByte = 0x40000001;

// Whether a program, this one included, holds a lock on `path` anywhere in
// [start, start + length) (length 0: to the end of any file); none when it
// cannot be told (the file cannot be opened). Asked of the open file itself
// (an open file description's lock test), never of its inode number: two
// file systems hand out the same numbers. The descriptor opened to ask is
// kept while any lock stands on the file, as closing it would drop this
// process's own locks there.
std::optional<bool> lockedByAProgram(const std::string& path, off_t start = 0, off_t length = 0);
// The same for the whole of the regular file at `path` itself, a link at the
// name not followed: none when there is no such file or it cannot be read.
std::optional<bool> lockedFileAtName(const std::string& path);

enum class JournalOwner {
    // It replays nothing into any file: no record a replay would write (its
    // writer stopped before the database itself was written), or no journal
    // SQLite would replay at all.
    ReplaysNothing,
    // Its first page is this file's, as it was before an unfinished write.
    Own,
    // It was written for another file.
    Another,
    // It holds pages that a replay would write, none of them the first: whose
    // it is cannot be told from the file.
    Undecided,
};

// Judges the rollback journal open at `journal` against the database open
// at `file` (-1 when there is none at the name). Reads both; changes nothing.
JournalOwner judgeJournal(int journal, int file);
// The same for the journal and database at these paths; the database is
// read through a descriptor kept as lockedByAProgram keeps one.
JournalOwner judgeJournalOf(const std::string& journal, const std::string& file);

// The name of a journal moved aside: free at the moment it is chosen.
std::string asideName(const std::string& journal, const std::string& why);

} // namespace registry::detail
