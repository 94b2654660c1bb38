#pragma once

#include "registry/Journal.h"
#include "registry/RegistryTypes.h"
#include "registry/Rescue.h"
#include "registry/Store.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite side of the store: opening with recovery from a damaged file,
// the schema, cached statements and write transactions. Internal to the store.
//
// Opening waits for other programs within one busy wait (5 s), whatever the
// step that meets their lock. What it ends with, in order of preference:
// - the file, read and written;
// - a damaged file moved aside and a new one in its place, holding every
//   value that could still be read from the damaged one;
// - the file read only (it may not be written, or stayed locked past the
//   wait, its write lock included): saved settings are read, every write
//   fails;
// - an empty store in memory, holding what could be read from a damaged
//   file that could not be moved, or nothing when the file is another
//   program's database (left as it is): its defaults are read, every write
//   fails.
// A write that fails is logged and reported, never taken for kept. A lock
// met past the wait later in the run ends the writes of the run the same
// way, at once: one wait, one line in the log and one notice, not one each.
//
// The file can be taken from under the open store during the run: deleted,
// or something else put at its name. Every store call outside a transaction
// first asks whether the name still names the open file (fileAtNameChanged)
// and, when not, follows it (followFileAtName): a deleted store is made
// again at its name, holding what the open one held, and marked as made
// from it so that other programs on the same store know it again; a store
// another program started anew at the name after the deletion is opened and
// given what the open one held, where it has none of its own; another
// settings file there (one older than the deletion) is opened in its
// place; anything else (a folder, a link the guard refuses, a file that is
// no settings store, another program's database included, or may not be
// written) ends the run's changes, with one notice and one line in the log,
// the open file still read. A full disk met by a write ends them alike. No
// journal is ever removed by the store (SQLite removes its own when the last
// program closes the file), and none at the name is ever paired with a file
// it does not belong to (see useRollbackJournal, foreignJournals and
// rollbackJournalSettled): another file's is moved aside and told. While a
// journal stands at the name of a file taken away, what the program held is
// read from a private copy of that file (copyHeldBesideJournal). Locks are
// asked of the files themselves, never found by inode number.
namespace registry::detail {

enum class Sql : std::size_t {
    RootId,
    InsertRoot,
    ChildKey,
    KeyExists,
    InsertKey,
    HasSubKey,
    SelectValue,
    UpsertValue,
    DeleteValue,
    DeleteKeyValues,
    DeleteKeyRow,
    EnumKey,
    EnumValue,
    DeleteTreeValues,
    DeleteTreeKeys,
    DeleteBelowKeys,
    DeleteBelowValues,
    KeyParent,
    Begin,
    Commit,
    Rollback,
    Count
};

class Database {
public:
    Database(std::filesystem::path file, Logger logger);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // True when writes are refused: the file could only be opened for
    // reading, or not at all (temporary()).
    bool readOnly() const { return readOnly_; }
    // True when the store lives in memory for this run, every write refused.
    bool temporary() const { return temporary_; }
    // Why the store keeps no changes this run, for the user, naming the
    // file: for every cause but damage it could replace (a link another user
    // planted, something other than a file at its name, a folder or file
    // that may not be written, a lock held past the wait, at the opening or
    // later); empty otherwise.
    const std::string& userNotice() const { return userNotice_; }
    // Gets userNotice() once: at once when there is one, else when one
    // arises. Called by tellNotice(), never in the middle of a statement.
    void setNoticeHandler(NoticeHandler handler);
    // Hands a notice not yet told to the handler; between store calls only,
    // as the handler may show a window whose events use the store again.
    // What the handler throws is logged.
    void tellNotice() noexcept;
    // A notice for the user that does not end the run's changes (what was
    // kept, or moved aside): handed over once by tellNotice().
    void notice(const std::string& text);
    sqlite3_stmt* statement(Sql sql) const { return statements_[static_cast<std::size_t>(sql)]; }
    int changes() const;

    // Logs an SQLite failure and gives the status callers see. A read that
    // met another program's lock past the wait ends the run's writes and
    // its waits (lockedPastTheWait).
    Status failure(int sqliteCode, std::string_view what);

    // Runs `work` inside one write transaction unless one is already open.
    // A store that refuses writes returns its status (5 for a file that may
    // only be read, 1016 otherwise) without running it; the first refusal is
    // logged.
    Status write(const std::function<Status()>& work);
    // Runs `work` in one transaction even in a temporary store: for laying
    // out the store itself (its roots), never for what callers write.
    Status setUp(const std::function<Status()>& work);

    void log(std::string_view message) const;

    // Whether the store's name no longer names the file that is open for
    // writing. Before a write the name is walked by the path guard (a
    // user's link on the way may have been turned elsewhere); before a
    // read one stat of the file's own path does. False inside a
    // transaction and while writes are refused.
    bool fileAtNameChanged(bool beforeWrite = true) const;
    // Makes the store the file now at its name, as the class comment says.
    // True when the store now is another file (every key id is then to be
    // found again); false when the changes of the run end here instead.
    bool followFileAtName();

    // How long one statement waits for another program's lock, and until
    // when (while opening, one wait covers every step).
    struct BusyWait {
        std::chrono::steady_clock::time_point start;
        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
        // Set once a read met a lock past the wait: no statement waits again.
        bool giveUp = false;
    };

private:
    enum class Mode { ReadWrite, ReadOnly, Immutable, Temporary };

    bool open(const std::filesystem::path& target, Mode mode = Mode::ReadWrite);
    bool openForReading();
    // Runs SQL while opening, again and again while another program's lock
    // stands in the way (some lock conflicts fail at once, without the busy
    // wait), until the opening's wait is over; the first column of the rows
    // it returns is appended to `rows`.
    int runWhileOpening(const char* sql, std::string* rows = nullptr);
    // SQLITE_OK when the tables that exist have our columns, SQLITE_CORRUPT
    // when they have others, or the error that kept them from being read.
    int checkShape();
    bool looksDamaged(int sqliteCode) const;
    bool isLocked(int sqliteCode) const;
    // The path the damaged file now has, or none when it could not be moved.
    std::optional<std::filesystem::path> moveAside();
    // Copies what can be read from `damaged` into the open store; the text
    // for the log ("kept 3 values, lost 1").
    std::string rescueFrom(const std::filesystem::path& damaged);
    static std::string rescueText(const RescueResult& rescued);
    // Puts the damaged file moved `aside` back at the name, in place of a
    // new store no value was written to; false when it stays aside.
    bool putBack(const std::filesystem::path& aside);
    // Adds what the copy `held` of the deleted store has to the open one,
    // keeping what it has; the text for the log.
    // `addedAll` is false when any could not be added.
    std::string mergeFrom(const std::filesystem::path& held, bool& addedAll);
    // Copies the open store whole to `target` (VACUUM INTO); the error, or empty.
    std::string copyInto(const std::filesystem::path& target);
    // Whether the open file was deleted and the file at `resolved` made
    // after that: a store another program started anew meanwhile.
    // CannotTell when the open file was deleted but the file system keeps
    // no birth times.
    enum class Anew { No, Yes, CannotTell };
    Anew madeAnewAfterDeletion(const std::string& resolved) const;
    void refuseWrites(Status status, std::string reason);
    // True when a commit that failed is in the file all the same, only its
    // folder not flushed to disk after it: told once a run.
    bool committedUnflushed(int stepError);
    // True when another program held the write lock past the opening's
    // wait: a store in WAL mode opens and reads beside a writer, so without
    // asking, each write of the run would wait for it in turn.
    bool writeLockHeldPastTheWait();
    // Another program's lock outlasted the wait at a statement of the run:
    // no change is kept from now on, nor waited for; when `readsBlocked`
    // (a read met it, not a write) neither is any statement. Logged and
    // noticed once; the status for the caller.
    Status lockedPastTheWait(bool readsBlocked);
    // Removes the copies of the store (".held-", ".new-") that programs
    // left beside it when they ended in the middle: those no program holds
    // a lock on any longer.
    void removeCopiesOfEndedPrograms() const;
    // Why the path guard refuses the store or one of its journals (a link
    // another user planted in a shared folder); empty when it passes.
    std::string guardRefusal() const;
    // Why the store cannot be opened at all: a folder, named pipe, socket or
    // device at its name or a journal's; empty when there is none.
    std::string specialFileRefusal() const;
    // The store's name and its journals' beside the file a link names.
    std::vector<std::string> storeFiles() const;
    // The file SQLite opens: the store as the path guard walked to it.
    std::filesystem::path openedFile() const;
    // Why a store that is no link, no special file and not damaged keeps no
    // changes, for the user, from the SQLite error that stopped it.
    std::string unusableReason(int sqliteCode) const;
    void tellUser(const std::string& reason, std::string_view consequence);
    void close();

    // An open database with its statements, held aside while another opens.
    struct Connection {
        sqlite3* db = nullptr;
        std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> statements{};
    };
    Connection detach();
    static void closeConnection(Connection& connection);
    // The file as it stands, found by device and inode.
    struct FileId {
        bool known = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        unsigned mode = 0;
    };
    static FileId idOf(const std::string& path);
    // The mark a store made again from `file` carries (its user version).
    static std::uint32_t remakeMark(const FileId& file);
    // Whether the open store was made again from `file` by another program.
    bool madeAgainFrom(const FileId& file);
    // Notes the file just opened for writing.
    void watch(const std::filesystem::path& opened);
    // Leaves WAL mode for a rollback journal, where no other program has
    // the file open; why, in the definition.
    int useRollbackJournal();
    // The write-ahead log or index at the name `opened` when it is another
    // file's that a program still has open (the file at the name is then
    // not to be opened through SQLite); empty otherwise. Such journals that
    // no program holds and no file at the name owns are moved aside.
    std::string foreignJournals(const std::filesystem::path& opened) const;
    // Whether the rollback journal at the name `opened`, if any, may meet
    // the file there: none, its own (SQLite replays it), or another file's
    // moved aside (logged, and told when it held changes). False, with
    // journalInTheWay_ set, when it is neither and was left where it is.
    bool rollbackJournalSettled(const std::filesystem::path& opened);
    // Whose a journal without the first page is, by replaying it into a
    // private copy of the file: Own when that mends a damaged file, Another
    // when it damages a sound one, else Undecided.
    JournalOwner judgeByReplay(const std::string& path, const std::string& journal);
    // A private copy of the file the program holds, read in its place.
    struct PrivateCopy {
        std::filesystem::path path;
        sqlite3* db = nullptr;
        // Holds the copy while it stands (other programs leave it be).
        int lock = -1;
        PrivateCopy() = default;
        ~PrivateCopy();
        PrivateCopy(const PrivateCopy&) = delete;
        PrivateCopy& operator=(const PrivateCopy&) = delete;
    };
    // When a journal stands at the name of the file taken away: copies the
    // open file privately, with the journal replayed into the copy when it is
    // that file's own (then moved aside), so that SQLite never pairs it with
    // the open file. The reason, for the user, when no copy could be made.
    std::string copyHeldBesideJournal(const std::string& resolved, bool gone, PrivateCopy& copy);
    // A free name beside `resolved` for a copy of what this program holds,
    // made unique by this process's id (see removeCopiesOfEndedPrograms).
    static std::filesystem::path heldCopyName(const std::string& resolved);
    // The notice's reason for foreign journals found at the opening.
    std::string foreignJournalsReason(bool replaced) const;
    // Copies the open store to a new file at its name, while the name is
    // free; the open store is left as it was. Failed is logged.
    enum class Remade { Copied, NameTaken, Failed };
    Remade recreateAtName(const std::filesystem::path& resolved, std::string& failure);
    // Opens the file at the name in place of the open one; on failure the
    // open one stays and `failureCode` says why.
    bool switchTo(int& failureCode);
    // The changes of the run end here: logged, noticed, refused from now on.
    void stopWritingFromNowOn(Status status, const std::string& reason);

    std::filesystem::path file_;
    Logger logger_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> statements_{};
    bool readOnly_ = false;
    bool temporary_ = false;
    Status refusal_ = 0;
    std::string refusalReason_;
    std::string userNotice_;
    bool refusalLogged_ = false;
    bool lockedOut_ = false;
    NoticeHandler noticeHandler_;
    bool noticeTold_ = false;
    int transactionDepth_ = 0;
    // Inside setUp(): a failure to write met there ends the run's changes.
    bool writing_ = false;
    int openFailureCode_ = 0;
    // The file open for writing and its journals, as they were at the opening.
    std::filesystem::path watchedPath_;
    FileId watchedFile_;
    // The file open for writing, held by a path descriptor (its link count
    // and change time tell whether it was deleted, and when).
    int watchedDescriptor_ = -1;
    std::string foreignJournals_;
    std::string journalInTheWay_;
    // Where copyInto reads from instead of the open file, when set.
    sqlite3* heldSource_ = nullptr;
    std::vector<std::string> notices_;
    bool unflushedTold_ = false;
    BusyWait busyWait_;
};

// A cached statement in use: bound, stepped, and reset when it goes out of scope.
class Query {
public:
    Query(Database& database, Sql sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, std::int64_t number);
    Query& bind(int index, std::string_view text);
    Query& bindBlob(int index, std::span<const std::uint8_t> bytes);

    // SQLITE_ROW, SQLITE_DONE or an SQLite error code.
    int step();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<std::uint8_t> blob(int column) const;

private:
    sqlite3_stmt* statement_;
};

} // namespace registry::detail
