#include "registry/Database.h"

#include "registry/Journal.h"
#include "registry/Rescue.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"
#include "runtime/ScopeExit.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

namespace registry::detail {

namespace {

constexpr auto BusyTimeout = std::chrono::seconds(5);

// What the user's notice says follows from a store that keeps no changes.
constexpr std::string_view SavedSettingsRead = " The saved settings are read; changes made in this run are not kept.";
constexpr std::string_view DefaultsUsed = " The defaults are used, and changes made in this run are not kept.";
constexpr std::string_view ChangesFromNowOn = " Changes made from now on in this run are not kept.";

// Why opening stopped at a database that holds another program's tables and
// none of ours: outside SQLite's codes, so that no SQLite failure is taken for it.
constexpr int NotASettingsStore = -1;
// Why opening stopped before SQLite saw the file: a write-ahead log at the
// name that belongs to another file, which a program still has open.
constexpr int ForeignJournals = -2;
// Why opening stopped before SQLite saw the file: a rollback journal at the
// name that could not be told to be its own, or not be moved aside.
constexpr int JournalInTheWay = -3;
// How long a journal that is not the file's own is given to go (a program
// still writing the file it belongs to, elsewhere) before it is moved aside.
constexpr auto LiveWriteWait = std::chrono::seconds(1);

// Waits for another program's write in short steps (SQLite's own timeout
// sleeps in steps of up to 100 ms, which makes two busy writers crawl).
int waitWhileBusy(void* context, int attempt)
{
    auto& wait = *static_cast<Database::BusyWait*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        wait.start = now;
    if (wait.giveUp || now - wait.start >= BusyTimeout || now >= wait.deadline)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 20 ? 50 : 1000));
    return 1;
}

constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS registry_values(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    key_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key_id, folded));
)sql";

// Ids are never reused (AUTOINCREMENT), so a handle to a deleted key can never
// reach a key created later under the same path.
constexpr const char* SubtreeOf = "WITH RECURSIVE subtree(id) AS (SELECT ?1 UNION ALL "
                                  "SELECT k.id FROM registry_keys k JOIN subtree s ON k.parent = s.id) ";
constexpr const char* BelowOf = "WITH RECURSIVE subtree(id) AS (SELECT id FROM registry_keys WHERE parent = ?1 "
                                "UNION ALL SELECT k.id FROM registry_keys k JOIN subtree s ON k.parent = s.id) ";

std::string statementText(Sql sql)
{
    switch (sql) {
    case Sql::RootId: return "SELECT id FROM registry_keys WHERE parent = 0 AND folded = ?1";
    case Sql::InsertRoot: return "INSERT OR IGNORE INTO registry_keys(parent, name, folded) VALUES (0, ?1, ?2)";
    case Sql::ChildKey: return "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2";
    case Sql::KeyExists: return "SELECT 1 FROM registry_keys WHERE id = ?1";
    case Sql::InsertKey: return "INSERT INTO registry_keys(parent, name, folded) VALUES (?1, ?2, ?3)";
    case Sql::HasSubKey: return "SELECT 1 FROM registry_keys WHERE parent = ?1 LIMIT 1";
    case Sql::SelectValue: return "SELECT type, data FROM registry_values WHERE key_id = ?1 AND folded = ?2";
    case Sql::UpsertValue:
        return "INSERT INTO registry_values(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
               "ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data";
    case Sql::DeleteValue: return "DELETE FROM registry_values WHERE key_id = ?1 AND folded = ?2";
    case Sql::DeleteKeyValues: return "DELETE FROM registry_values WHERE key_id = ?1";
    case Sql::DeleteKeyRow: return "DELETE FROM registry_keys WHERE id = ?1";
    case Sql::EnumKey: return "SELECT name FROM registry_keys WHERE parent = ?1 ORDER BY id LIMIT 1 OFFSET ?2";
    case Sql::EnumValue:
        return "SELECT name, type, data FROM registry_values WHERE key_id = ?1 ORDER BY seq LIMIT 1 OFFSET ?2";
    case Sql::DeleteTreeValues:
        return std::string(SubtreeOf) + "DELETE FROM registry_values WHERE key_id IN subtree";
    case Sql::DeleteTreeKeys: return std::string(SubtreeOf) + "DELETE FROM registry_keys WHERE id IN subtree";
    case Sql::DeleteBelowKeys: return std::string(BelowOf) + "DELETE FROM registry_keys WHERE id IN subtree";
    case Sql::DeleteBelowValues:
        return std::string(BelowOf) + "DELETE FROM registry_values WHERE key_id IN subtree OR key_id = ?1";
    case Sql::KeyParent: return "SELECT parent, folded FROM registry_keys WHERE id = ?1";
    case Sql::Begin: return "BEGIN IMMEDIATE";
    case Sql::Commit: return "COMMIT";
    case Sql::Rollback: return "ROLLBACK";
    case Sql::Count: break;
    }
    return {};
}

std::string timestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Where a database file's header keeps its user version (4 bytes, most
// significant first); the store uses it for nothing else.
constexpr off_t UserVersionOffset = 60;

// A copy of the settings beside the store is in use while its maker holds an
// open-file-description lock on its first byte, a byte SQLite never locks
// (its locks lie at 0x40000000 and above), so the lock meets none of
// SQLite's own on the copy.
constexpr off_t CopyInUseByte = 0;

// Makes the empty file `name` for a copy of the settings, held for as long
// as the returned descriptor stays open; -1 with errno set when it cannot
// be. The lock is taken before the file gets its name: no other program
// finds it there unheld and takes it for left behind, and one that removes
// it before that makes the naming fail, not the copy vanish.
int makeHeldFile(const std::filesystem::path& name, unsigned mode)
{
    const std::string making = name.string() + ".making";
    // Made again when another program removed it before it was held.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor = runtime::openForWriting(making, O_RDWR | O_CREAT | O_EXCL, mode);
        if (descriptor < 0)
            return -1;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = CopyInUseByte;
        lock.l_len = 1;
        const auto named = [&] {
            if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0)
                return false;
            if (::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
                return true;
            // A file system that cannot rename without replacing links instead.
            if ((errno != EINVAL && errno != ENOSYS) || ::link(making.c_str(), name.c_str()) != 0)
                return false;
            ::unlink(making.c_str());
            return true;
        };
        if (named())
            return descriptor;
        const int error = errno;
        ::unlink(making.c_str());
        ::close(descriptor);
        errno = error;
        if (error != ENOENT)
            return -1;
    }
    return -1;
}

bool refusesWriting(int sqliteCode)
{
    return sqliteCode == SQLITE_READONLY || sqliteCode == SQLITE_CANTOPEN || sqliteCode == SQLITE_PERM ||
           sqliteCode == SQLITE_AUTH;
}

std::string writeFailureText(int sqliteCode)
{
    return sqliteCode == SQLITE_FULL ? std::string("the disk is full") : std::string(sqlite3_errstr(sqliteCode));
}

} // namespace

Database::Database(std::filesystem::path file, Logger logger)
    : file_(std::move(file)), logger_(std::move(logger))
{
    // Asked before any folder is made: no folder is made where a planted link leads.
    std::string refused = guardRefusal();
    const bool linkRefused = !refused.empty();
    std::error_code error;
    if (!linkRefused && file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), error);
    // Looked at before SQLite opens anything: it would wait for good on a named pipe.
    if (!linkRefused)
        refused = specialFileRefusal();
    busyWait_.deadline = std::chrono::steady_clock::now() + BusyTimeout;
    auto endOfOpening = runtime::onScopeExit([this] { busyWait_.deadline = std::chrono::steady_clock::time_point::max(); });

    if (!refused.empty()) {
        // A link another user planted at the store is never followed, so the
        // file it leads to is not read either; one at a journal's name, or
        // something other than a file there, leaves the store itself
        // readable as it stands.
        const bool readable = runtime::unfollowedLink(file_.string()).empty() &&
                              runtime::specialFileKind(file_.string()).empty() && open(file_, Mode::Immutable);
        if (!readable)
            open(":memory:", Mode::Temporary);
        tellUser(refused, readable ? SavedSettingsRead : DefaultsUsed);
        log("registry: " + userNotice_);
        refuseWrites(linkRefused ? status::AccessDenied : status::IoFailed, userNotice_);
        return;
    }
    removeCopiesOfEndedPrograms();
    const bool opened = open(file_);
    if (!opened && (openFailureCode_ == ForeignJournals || openFailureCode_ == JournalInTheWay)) {
        const std::string reason =
            openFailureCode_ == ForeignJournals ? foreignJournalsReason(false) : journalInTheWay_;
        // Read as it stands, without the journals.
        const bool readable = open(file_, Mode::Immutable);
        if (!readable)
            open(":memory:", Mode::Temporary);
        tellUser(reason, readable ? SavedSettingsRead : DefaultsUsed);
        log("registry: " + userNotice_);
        refuseWrites(status::IoFailed, userNotice_);
        return;
    }
    if (!opened && openFailureCode_ == NotASettingsStore) {
        // Another program's database: neither changed nor moved aside, nor
        // read, as it holds no settings.
        open(":memory:", Mode::Temporary);
        tellUser("It is a database of another program, not a settings store, and is left as it is.", DefaultsUsed);
        log("registry: " + userNotice_);
        refuseWrites(status::IoFailed, file_.string() + " is not a settings store");
        return;
    }
    if (opened) {
        if (writeLockHeldPastTheWait()) {
            log("registry: " + file_.string() + " stayed locked by another program; saved settings are read, "
                "changes are not kept");
            refuseWrites(status::IoFailed, file_.string() + " stayed locked by another program");
            lockedOut_ = true;
            tellUser(unusableReason(SQLITE_BUSY), SavedSettingsRead);
        }
        return;
    }
    const int cause = openFailureCode_;
    // Where the values of a damaged file can still be read from, when no new file could take them.
    std::optional<std::filesystem::path> rescueSource;
    // Why no new store took what a damaged file holds, for the user.
    std::string notReplaced;
    if (looksDamaged(cause)) {
        const std::optional<std::filesystem::path> aside = moveAside();
        if (aside && open(file_)) {
            const RescueResult rescued = rescueInto(db_, *aside);
            if (rescued.writeFailure.empty()) {
                log("registry: the database " + file_.string() + " was damaged; moved it to " + aside->string() +
                    ", started a new one and " + rescueText(rescued));
                return;
            }
            log("registry: the database " + file_.string() + " was damaged, and the new one started in its place " +
                "could not take its values (" + rescued.writeFailure + ")");
            notReplaced = rescued.writeFailure;
        } else if (aside) {
            notReplaced = openFailureCode_ == SQLITE_FULL ? std::string("the disk is full")
                                                          : std::string(sqlite3_errstr(openFailureCode_));
        }
        close();
        // A new store left at the name with none of the values would be
        // used from the next start on, the values forgotten: the damaged
        // file goes back, so that the next start rescues again.
        rescueSource = aside && putBack(*aside) ? openedFile() : aside ? *aside : openedFile();
    } else if (openForReading()) {
        // The saved settings still count; only changes cannot be kept.
        if (refusesWriting(cause)) {
            log("registry: " + file_.string() + " is read-only; saved settings are read, changes are not kept");
            refuseWrites(status::AccessDenied, file_.string() + " is read-only");
        } else if (isLocked(cause)) {
            log("registry: " + file_.string() + " stayed locked by another program; saved settings are read, "
                "changes are not kept");
            refuseWrites(status::IoFailed, file_.string() + " stayed locked by another program");
            lockedOut_ = true;
        } else {
            // A full disk (or another write error) must not cost the settings already saved.
            const std::string reason = file_.string() + " cannot be written (" + writeFailureText(cause) + ")";
            log("registry: " + reason + "; saved settings are read, changes are not kept");
            refuseWrites(status::IoFailed, reason);
        }
        tellUser(unusableReason(cause), SavedSettingsRead);
        return;
    }
    // Damage found only when reading the file as it stands.
    if (!rescueSource && looksDamaged(openFailureCode_))
        rescueSource = openedFile();
    // Settings must not stop the program: go on with the defaults, and with
    // what a damaged file that could not be replaced still holds.
    open(":memory:", Mode::Temporary);
    const std::string rescued = rescueSource ? "; " + rescueFrom(*rescueSource) : std::string();
    log("registry: cannot use " + file_.string() + "; defaults are read and changes are not kept" + rescued);
    refuseWrites(status::IoFailed, file_.string() + " cannot be used");
    if (rescueSource)
        tellUser("The file is damaged, and no new one could be made in its place" +
                     (notReplaced.empty() ? std::string() : " (" + notReplaced + ")") + ".",
                 " What could still be read from it is used; changes made in this run are not kept.");
    else
        tellUser(unusableReason(cause), DefaultsUsed);
}

void Database::removeCopiesOfEndedPrograms() const
{
    const std::filesystem::path resolved = openedFile();
    const std::string stem = "." + resolved.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(resolved.parent_path().empty() ? "." : resolved.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::string_view rest;
        for (const char* kind : {".held-", ".new-"})
            if (name.starts_with(stem + kind))
                rest = std::string_view(name).substr(stem.size() + std::strlen(kind));
        if (rest.empty())
            continue;
        // "<process id>-<count>", with "-journal" after a copy's own journal.
        char* end = nullptr;
        const std::string digits(rest);
        const long process = std::strtol(digits.c_str(), &end, 10);
        if (process <= 0 || end == nullptr || *end != '-')
            continue;
        // Its maker holds a copy locked until it removes it (makeHeldFile):
        // one no program holds was left by a program that ended in the
        // middle. The process id in the name tells nothing of that (ids are
        // given again, and differ between the namespaces sharing a folder),
        // nor does the copy's age (its program may be stopped).
        const auto unheld = [](const std::string& path) { return lockedFileAtName(path) == std::optional(false); };
        const std::string path = entries->path().string();
        bool left = false;
        if (path.ends_with("-journal")) {
            // Goes with its copy, and never while a program holds it itself.
            const std::string copy = path.substr(0, path.size() - std::strlen("-journal"));
            struct stat status {};
            const bool copyGone = ::lstat(copy.c_str(), &status) != 0 && errno == ENOENT;
            left = (copyGone || unheld(copy)) && unheld(path);
        } else {
            left = unheld(path);
        }
        if (left && ::unlink(path.c_str()) == 0)
            log("registry: removed " + entries->path().string() + ", a copy of the settings left by a program that "
                "ended");
    }
}

std::string Database::guardRefusal() const
{
    // The store and the files SQLite keeps beside it while it writes.
    for (const std::string& name : storeFiles())
        if (!runtime::unfollowedLink(name).empty())
            return runtime::fileProblemReason(name, EACCES);
    return {};
}

std::string Database::specialFileRefusal() const
{
    for (const std::string& name : storeFiles()) {
        const std::string kind = runtime::specialFileKind(name);
        if (kind.empty())
            continue;
        if (name == file_.string())
            return "The name is " + kind + ", not a settings file.";
        return "Beside it, " + name + " is " + kind + ", where the settings store keeps its journal.";
    }
    return {};
}

std::vector<std::string> Database::storeFiles() const
{
    const std::string written = runtime::writtenPath(file_.string());
    return {file_.string(), written + "-journal", written + "-wal", written + "-shm"};
}

std::filesystem::path Database::openedFile() const
{
    std::string resolved;
    if (!runtime::unfollowedLink(file_.string(), &resolved).empty() || resolved.empty())
        return file_;
    return resolved;
}

std::string Database::unusableReason(int sqliteCode) const
{
    if (isLocked(sqliteCode))
        return "Another program kept it locked for more than " + std::to_string(BusyTimeout.count()) +
               " seconds.";
    const std::string consequence = "no settings can be kept there";
    if (std::string folder = runtime::folderWriteProblem(file_.string(), nullptr, consequence); !folder.empty())
        return folder;
    const std::string opened = openedFile().string();
    if (::access(opened.c_str(), F_OK) == 0 && ::access(opened.c_str(), W_OK) != 0) {
        if (errno == EROFS)
            return "The file system is read-only: " + consequence + ".";
        return "This user may not write the file.";
    }
    if (const std::filesystem::path folder = std::filesystem::path(opened).parent_path(); !folder.empty()) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0)
            return "Its folder " + folder.string() + " cannot be made.";
        if (!S_ISDIR(status.st_mode))
            return folder.string() + " is not a folder.";
    }
    return "It cannot be opened for writing (" + writeFailureText(sqliteCode) + ").";
}

void Database::tellUser(const std::string& reason, std::string_view consequence)
{
    userNotice_ = "Settings changes cannot be kept in " + file_.string() + ". " + reason + std::string(consequence);
}

void Database::refuseWrites(Status status, std::string reason)
{
    readOnly_ = true;
    refusal_ = status;
    refusalReason_ = std::move(reason);
}

bool Database::writeLockHeldPastTheWait()
{
    if (readOnly_)
        return false;
    const int code = runWhileOpening("BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Any other failure is met, and reported, by the write it stops.
    return isLocked(code);
}

Status Database::lockedPastTheWait(bool readsBlocked)
{
    if (readsBlocked)
        busyWait_.giveUp = true;
    if (lockedOut_)
        return status::IoFailed;
    lockedOut_ = true;
    const std::string reason = file_.string() + " stayed locked by another program for more than " +
                               std::to_string(BusyTimeout.count()) + " seconds";
    log("registry: " + reason +
        (readsBlocked ? "; what cannot be read gives the defaults, and no change is kept from now on"
                      : "; this change and every later one are not kept"));
    if (!readOnly_) {
        refuseWrites(status::IoFailed, reason);
        // The line above said it for every later change.
        refusalLogged_ = true;
    }
    if (userNotice_.empty())
        tellUser(unusableReason(SQLITE_BUSY), ChangesFromNowOn);
    return status::IoFailed;
}

void Database::setNoticeHandler(NoticeHandler handler)
{
    noticeHandler_ = std::move(handler);
    tellNotice();
}

void Database::tellNotice() noexcept
{
    if (!noticeHandler_ || transactionDepth_ > 0)
        return;
    std::vector<std::string> due;
    due.swap(notices_);
    if (!noticeTold_ && !userNotice_.empty()) {
        noticeTold_ = true;
        due.push_back(userNotice_);
    }
    // A copy: the handler may set another.
    const NoticeHandler handler = noticeHandler_;
    for (const std::string& notice : due) {
        try {
            handler(notice);
        } catch (const std::exception& error) {
            try {
                log(std::string("registry: the notice could not be shown: ") + error.what());
            } catch (...) {
            }
        } catch (...) {
            try {
                log("registry: the notice could not be shown");
            } catch (...) {
            }
        }
    }
}

void Database::notice(const std::string& text)
{
    notices_.push_back(text);
}

bool Database::openForReading()
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error))
        return false;
    // A database in a folder we cannot write has no shared-memory file to read
    // through; as nobody can change it from here, it is read as it stands.
    return open(file_, Mode::ReadOnly) || (!isLocked(openFailureCode_) && open(file_, Mode::Immutable));
}

std::string Database::mergeFrom(const std::filesystem::path& held, bool& addedAll)
{
    const RescueResult added = rescueInto(db_, held, true);
    addedAll = added.writeFailure.empty() && added.lostValues == 0 && added.readable;
    if (!added.writeFailure.empty())
        return "the settings the program had read could not be added to it (" + added.writeFailure + ")";
    if (!added.readable)
        return "the settings the program had read could not be read back from their copy";
    const std::string kept = "the " + std::to_string(added.keptValues) +
                             " settings the program had read were added to it where it had none of its own";
    if (added.lostValues == 0)
        return kept + "; changes are kept there";
    return kept + ", and " + std::to_string(added.lostValues) + " could not be. Changes are kept there";
}

std::string Database::rescueFrom(const std::filesystem::path& damaged)
{
    return rescueText(rescueInto(db_, damaged));
}

std::string Database::rescueText(const RescueResult& rescued)
{
    if (!rescued.readable)
        return "no values could be read from it";
    if (!rescued.writeFailure.empty())
        return "kept no values, lost " + std::to_string(rescued.lostValues) + ": they could not be written (" +
               rescued.writeFailure + ")";
    return "kept " + std::to_string(rescued.keptValues) + " values, lost " + std::to_string(rescued.lostValues);
}

Database::~Database()
{
    // SQLite removes the journals when the last program closes the file.
    close();
    if (watchedDescriptor_ >= 0)
        ::close(watchedDescriptor_);
}

Database::Anew Database::madeAnewAfterDeletion(const std::string& resolved) const
{
    struct stat old {};
    if (watchedDescriptor_ < 0 || ::fstat(watchedDescriptor_, &old) != 0 || old.st_nlink != 0)
        return Anew::No;
    // Deleting the file set its change time; the file at the name was born
    // after it, not moved there from elsewhere. Without birth times, no one
    // can tell.
    struct statx now {};
    if (::statx(AT_FDCWD, resolved.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &now) != 0 ||
        (now.stx_mask & STATX_BTIME) == 0)
        return Anew::CannotTell;
    return now.stx_btime.tv_sec > old.st_ctim.tv_sec ||
                   (now.stx_btime.tv_sec == old.st_ctim.tv_sec && now.stx_btime.tv_nsec >= old.st_ctim.tv_nsec)
               ? Anew::Yes
               : Anew::No;
}

std::string Database::copyInto(const std::filesystem::path& target)
{
    sqlite3* source = heldSource_ ? heldSource_ : db_;
    sqlite3_stmt* copy = nullptr;
    int code = sqlite3_prepare_v2(source, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (code == SQLITE_OK) {
        const std::string name = target.string();
        sqlite3_bind_text(copy, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        code = sqlite3_step(copy);
        if (code == SQLITE_DONE)
            code = SQLITE_OK;
    }
    std::string error = code == SQLITE_OK ? std::string() : sqlite3_errmsg(source);
    sqlite3_finalize(copy);
    return error;
}

void Database::close()
{
    Connection current = detach();
    closeConnection(current);
}

Database::Connection Database::detach()
{
    Connection connection{db_, statements_};
    db_ = nullptr;
    statements_.fill(nullptr);
    return connection;
}

void Database::closeConnection(Connection& connection)
{
    for (sqlite3_stmt*& statement : connection.statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close_v2(connection.db);
    connection.db = nullptr;
}

std::uint32_t Database::remakeMark(const FileId& file)
{
    // FNV-1a over the device and inode; never 0, which every store made
    // afresh has.
    std::uint32_t hash = 2166136261u;
    for (const unsigned long long part : {file.device, file.inode})
        for (int shift = 0; shift < 64; shift += 8) {
            hash ^= static_cast<std::uint32_t>((part >> shift) & 0xff);
            hash *= 16777619u;
        }
    return hash != 0 ? hash : 1;
}

bool Database::madeAgainFrom(const FileId& file)
{
    std::string version;
    if (runWhileOpening("PRAGMA user_version", &version) != SQLITE_OK || version.empty())
        return false;
    return static_cast<std::uint32_t>(std::strtoll(version.c_str(), nullptr, 10)) == remakeMark(file);
}

Database::FileId Database::idOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return {true, static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
            static_cast<unsigned>(status.st_mode & 07777)};
}

void Database::watch(const std::filesystem::path& opened)
{
    watchedPath_ = opened;
    watchedFile_ = idOf(opened.string());
    // A path descriptor: closing it drops none of SQLite's locks on the file.
    if (watchedDescriptor_ >= 0)
        ::close(watchedDescriptor_);
    watchedDescriptor_ = ::open(opened.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

bool Database::fileAtNameChanged(bool beforeWrite) const
{
    if (readOnly_ || transactionDepth_ > 0 || !watchedFile_.known)
        return false;
    if (!beforeWrite) {
        const FileId now = idOf(watchedPath_.string());
        return !now.known || now.device != watchedFile_.device || now.inode != watchedFile_.inode;
    }
    std::string resolved;
    if (!runtime::unfollowedLink(file_.string(), &resolved).empty() || resolved.empty())
        return true;
    const FileId now = idOf(resolved);
    return !now.known || now.device != watchedFile_.device || now.inode != watchedFile_.inode;
}

bool Database::followFileAtName()
{
    busyWait_.deadline = std::chrono::steady_clock::now() + BusyTimeout;
    auto endOfOpening = runtime::onScopeExit([this] { busyWait_.deadline = std::chrono::steady_clock::time_point::max(); });

    std::string resolved;
    const bool planted = !runtime::unfollowedLink(file_.string(), &resolved).empty() || resolved.empty();
    struct stat now {};
    errno = 0;
    const int statResult = planted ? -1 : ::lstat(resolved.c_str(), &now);
    const int statError = statResult == 0 ? 0 : (errno != 0 ? errno : ENOENT);
    if (statResult == 0 && S_ISREG(now.st_mode) && static_cast<unsigned long long>(now.st_dev) == watchedFile_.device &&
        static_cast<unsigned long long>(now.st_ino) == watchedFile_.inode)
        return false;
    // A link another user planted at the name or a journal's is not followed.
    if (std::string refusal = guardRefusal(); !refusal.empty()) {
        stopWritingFromNowOn(status::AccessDenied, refusal);
        return false;
    }
    if (planted) {
        // The guard found no end to the name's links.
        stopWritingFromNowOn(status::IoFailed, runtime::fileProblemReason(file_.string(), ELOOP));
        return false;
    }
    if (statResult != 0 && statError != ENOENT) {
        stopWritingFromNowOn(status::IoFailed, "While the program ran, its name could no longer be looked at (" +
                                                   std::string(std::strerror(statError)) + ").");
        return false;
    }
    if (statResult == 0 && !S_ISREG(now.st_mode)) {
        std::string kind = S_ISLNK(now.st_mode) ? std::string("a link") : runtime::specialFileKind(resolved);
        if (kind.empty())
            kind = "something other than a file";
        stopWritingFromNowOn(status::IoFailed, "While the program ran, it was replaced by " + kind + ".");
        return false;
    }

    const bool gone = statResult != 0;
    // While a journal stands at the name, what the open file held is read
    // from a private copy: SQLite would pair the journal with the open file.
    PrivateCopy privateCopy;
    std::string heldLost;
    if (std::string reason = copyHeldBesideJournal(resolved, gone, privateCopy); !reason.empty())
        heldLost = reason;
    heldSource_ = privateCopy.db;
    auto endOfSource = runtime::onScopeExit([this] { heldSource_ = nullptr; });
    const Remade remade = !gone ? Remade::NameTaken : heldLost.empty() ? recreateAtName(resolved, heldLost) : Remade::Failed;
    const FileId previous = watchedFile_;
    // Another program started a store anew at the name after this one's was
    // deleted: it is to hold what this one held as well. Copied out first,
    // while the deleted file is still open.
    std::optional<std::filesystem::path> held;
    // Open, holding the copy, until the copy is removed.
    int heldLock = -1;
    const Anew anew = gone ? Anew::No : madeAnewAfterDeletion(resolved);
    if (anew == Anew::Yes && heldLost.empty()) {
        held = heldCopyName(resolved);
        heldLock = makeHeldFile(*held, 0600);
        const std::string error = heldLock < 0 ? std::string(std::strerror(errno)) : copyInto(*held);
        if (!error.empty()) {
            if (heldLock >= 0)
                ::unlink(held->c_str());
            held.reset();
            heldLost = "a copy of it could not be made (" + error + ")";
        }
    }
    auto removeHeld = runtime::onScopeExit([&held, heldLock] {
        if (held)
            ::unlink(held->c_str());
        if (heldLock >= 0)
            ::close(heldLock);
    });
    int failureCode = SQLITE_OK;
    if (switchTo(failureCode)) {
        // What was not kept of what the program held is told on screen, as
        // well as logged; changes are kept in the file now at the name.
        const auto tell = [this](const std::string& what) {
            log("registry: " + file_.string() + " " + what);
            notice("The settings store " + file_.string() + " " + what + ".");
        };
        if (!gone && madeAgainFrom(previous)) {
            log("registry: " + file_.string() + " was deleted while the program ran; another program made it again, "
                "holding the settings, and changes are kept there");
        } else if (held) {
            bool addedAll = false;
            const std::string added = mergeFrom(*held, addedAll);
            if (addedAll)
                log("registry: " + file_.string() + " was deleted while the program ran; another program started a "
                    "new one meanwhile, and " + added);
            else
                tell("was deleted while the program ran, and another program started a new one meanwhile: " + added);
        } else if (anew == Anew::Yes) {
            tell("was deleted while the program ran, and another program started a new one meanwhile. The settings "
                 "the program had read were not added to it: " + heldLost + ". Changes are kept in the new one");
        } else if (gone && remade == Remade::Failed) {
            tell("was deleted while the program ran. A new one was made, without the settings the program had read "
                 "from it: " + (heldLost.empty() ? std::string("they could not be copied to it") : heldLost) +
                 ". Changes are kept in the new one");
        } else if (gone) {
            log("registry: " + file_.string() + " was deleted while the program ran; " +
                (remade == Remade::Copied ? "made it again, holding the settings the program had read from it"
                                          : "another program made it again, and changes are kept there"));
        } else if (anew == Anew::CannotTell) {
            tell("was deleted while the program ran, and another file is now at its name. This file system keeps no "
                 "birth times, so whether that file was made anew since cannot be told: the settings the program "
                 "had read were not added to it. Changes are kept in it from now on");
        } else {
            log("registry: another file took the place of " + file_.string() +
                " while the program ran; the settings are read from it and changes kept there from now on");
        }
        return true;
    }
    if (failureCode == JournalInTheWay)
        stopWritingFromNowOn(status::IoFailed, std::string(gone ? "It was deleted while the program ran. "
                                                                : "While the program ran, another file took its place. ") +
                                                   journalInTheWay_);
    else if (gone && failureCode == ForeignJournals)
        stopWritingFromNowOn(status::IoFailed, "It was deleted while the program ran. " + foreignJournalsReason(false));
    else if (gone)
        stopWritingFromNowOn(status::IoFailed, "It was deleted while the program ran, and no new one could be made. " +
                                                   unusableReason(failureCode));
    else if (failureCode == ForeignJournals)
        stopWritingFromNowOn(status::IoFailed, foreignJournalsReason(true));
    else if (failureCode == NotASettingsStore)
        stopWritingFromNowOn(status::IoFailed, "While the program ran, another file took its place, which is not a "
                                               "settings store: a database of another program, left as it is.");
    else if (looksDamaged(failureCode))
        stopWritingFromNowOn(status::IoFailed,
                             "While the program ran, another file took its place, which is not a settings store.");
    else
        stopWritingFromNowOn(status::IoFailed,
                             "While the program ran, another file took its place. " + unusableReason(failureCode));
    return false;
}

Database::PrivateCopy::~PrivateCopy()
{
    if (db)
        sqlite3_close_v2(db);
    if (!path.empty()) {
        ::unlink(path.c_str());
        ::unlink((path.string() + "-journal").c_str());
    }
    // Closed last: closing a descriptor of the copy drops SQLite's locks on it.
    if (lock >= 0)
        ::close(lock);
}

std::filesystem::path Database::heldCopyName(const std::string& resolved)
{
    static std::atomic<unsigned> copies{0};
    const std::filesystem::path name(resolved);
    return name.parent_path() / ("." + name.filename().string() + ".held-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++copies));
}

namespace {

// Copies what `from` holds to the end of the file open at `target`; the error, or 0.
int copyBytesTo(const std::string& from, int target)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return errno;
    int error = 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            error = errno == EINTR ? 0 : errno;
            continue;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(target, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
    }
    ::close(source);
    return error;
}

// Copies what `from` holds into the new file `to`; the error, or 0.
int copyBytes(const std::string& from, const std::string& to)
{
    const int target = runtime::openForWriting(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (target < 0)
        return errno;
    int error = copyBytesTo(from, target);
    if (::close(target) != 0 && error == 0)
        error = errno;
    return error;
}

// Makes `path` a held copy of what `from` holds, held through `lock` (see
// makeHeldFile); the error, or 0.
int copyHeld(const std::string& from, std::filesystem::path& path, int& lock)
{
    lock = makeHeldFile(path, 0600);
    if (lock < 0) {
        const int error = errno;
        // Another file, or none, is at the name: not the copy's to remove.
        path.clear();
        return error;
    }
    return copyBytesTo(from, lock);
}

} // namespace

std::string Database::copyHeldBesideJournal(const std::string& resolved, bool gone, PrivateCopy& copy)
{
    const std::string journal = resolved + "-journal";
    struct stat standing {};
    if (::lstat(journal.c_str(), &standing) != 0 || !S_ISREG(standing.st_mode) || watchedDescriptor_ < 0)
        return {};
    // The open file itself, whatever its name now.
    const std::string held = "/proc/self/fd/" + std::to_string(watchedDescriptor_);
    // A program still writing it removes its journal within a moment.
    const auto until = std::chrono::steady_clock::now() + LiveWriteWait;
    while (lockedByAProgram(held, ReservedLockByte, 1).value_or(false) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool replay = judgeJournalOf(journal, held) == JournalOwner::Own;

    copy.path = heldCopyName(resolved);
    int error = copyHeld(held, copy.path, copy.lock);
    if (copy.path.empty())
        return std::string("a copy of it could not be made (") + std::strerror(error) + ")";
    if (error == 0 && replay)
        error = copyBytes(journal, copy.path.string() + "-journal");
    if (error != 0)
        return std::string("a copy of it could not be made (") + std::strerror(error) + ")";
    std::string checked;
    int code = sqlite3_open_v2(copy.path.c_str(), &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(
            copy.db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                static_cast<std::string*>(out)->append(values[0] ? values[0] : "");
                return 0;
            },
            &checked, nullptr);
    if (code != SQLITE_OK)
        return std::string("its copy could not be read (") +
               (copy.db ? sqlite3_errmsg(copy.db) : sqlite3_errstr(code)) + ")";
    if (checked != "ok")
        return "its copy is damaged";
    if (!replay)
        return {};
    // Replayed where it belongs; at the name it would meet another file. Left
    // there only when it is as well the journal of the file now at the name.
    if (!gone && judgeJournalOf(journal, resolved) == JournalOwner::Own)
        return {};
    const std::string aside = asideName(journal, "aside");
    if (::rename(journal.c_str(), aside.c_str()) == 0)
        log("registry: " + journal + " held an unfinished write to " + file_.string() + " as the program held it; " +
            "replayed it into a copy of what the program held and moved it to " + aside);
    return {};
}

Database::Remade Database::recreateAtName(const std::filesystem::path& resolved, std::string& failure)
{
    std::error_code error;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), error);
    // Made whole beside the name, then put there only while the name is
    // free: another program may have made the store again meanwhile.
    static std::atomic<unsigned> made{0};
    std::filesystem::path temporary = resolved.parent_path() / ("." + resolved.filename().string() + ".new-" +
                                                                std::to_string(::getpid()) + "-" +
                                                                std::to_string(++made));
    const unsigned mode = (watchedFile_.mode & 0777) != 0 ? watchedFile_.mode & 0777 : 0600;
    // Made new through the path guard; SQLite then fills it, refusing a link
    // at its name (the store's connection follows none).
    // Held while it stands beside the store (see makeHeldFile).
    const int descriptor = makeHeldFile(temporary, mode);
    if (descriptor < 0) {
        failure = std::string("no new file could be made beside it (") + std::strerror(errno) + ")";
        log("registry: cannot make a new " + file_.string() + ": " + std::strerror(errno));
        return Remade::Failed;
    }
    auto closeDescriptor = runtime::onScopeExit([descriptor] { ::close(descriptor); });
    // The user's mask would narrow the mode the settings file had.
    ::fchmod(descriptor, static_cast<mode_t>(mode));
    auto removeTemporary = runtime::onScopeExit([&temporary] { ::unlink(temporary.c_str()); });

    // The open file is still readable, its journal included.
    std::string copyError = copyInto(temporary);
    // Marked as made from the deleted file, so that another program that had
    // that file open knows the new one for the same store, not another's.
    if (copyError.empty()) {
        const std::uint32_t mark = remakeMark(watchedFile_);
        const unsigned char bytes[4] = {static_cast<unsigned char>(mark >> 24), static_cast<unsigned char>(mark >> 16),
                                        static_cast<unsigned char>(mark >> 8), static_cast<unsigned char>(mark)};
        if (::pwrite(descriptor, bytes, sizeof bytes, UserVersionOffset) != static_cast<ssize_t>(sizeof bytes))
            copyError = std::strerror(errno);
    }
    if (copyError.empty() && ::fsync(descriptor) != 0)
        copyError = std::strerror(errno);
    if (!copyError.empty()) {
        failure = "they could not be copied to a new file (" + copyError + ")";
        log("registry: the settings of " + file_.string() + " could not be copied to a new file: " + copyError);
        return Remade::Failed;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, resolved.c_str(), RENAME_NOREPLACE) == 0) {
        removeTemporary.release();
    } else {
        // A file system that cannot rename without replacing can still link;
        // one without hard links either (some network and user-space mounts)
        // has the name looked at once more, just before a plain rename.
        const auto placed = [&] {
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            if (::link(temporary.c_str(), resolved.c_str()) == 0)
                return true;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
                return false;
            struct stat standing {};
            if (::lstat(resolved.c_str(), &standing) == 0) {
                errno = EEXIST;
                return false;
            }
            if (errno != ENOENT)
                return false;
            if (::rename(temporary.c_str(), resolved.c_str()) != 0)
                return false;
            removeTemporary.release();
            return true;
        };
        if (!placed()) {
            if (errno == EEXIST)
                return Remade::NameTaken;
            failure = std::string("the new file could not be put at its name (") + std::strerror(errno) + ")";
            log("registry: cannot put a new " + file_.string() + " in place: " + std::strerror(errno));
            return Remade::Failed;
        }
    }
    // Once at the name, the folder is synced so that it stays there; a file
    // system that syncs no folders loses nothing by it.
    if (const int folder = ::open(resolved.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        if (::fsync(folder) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP && errno != ENOSYS)
            log("registry: " + file_.string() + " was made again, but its folder could not be flushed to disk (" +
                std::strerror(errno) + "): a crash now may lose it");
        ::close(folder);
    }
    return Remade::Copied;
}

bool Database::switchTo(int& failureCode)
{
    const bool wasReadOnly = readOnly_;
    const bool wasTemporary = temporary_;
    Connection previous = detach();
    const auto restore = [&] {
        close();
        db_ = previous.db;
        statements_ = previous.statements;
        readOnly_ = wasReadOnly;
        temporary_ = wasTemporary;
    };
    bool opened = false;
    try {
        opened = open(file_);
    } catch (...) {
        restore();
        throw;
    }
    if (opened) {
        closeConnection(previous);
        return true;
    }
    failureCode = openFailureCode_;
    restore();
    return false;
}

void Database::stopWritingFromNowOn(Status status, const std::string& reason)
{
    log("registry: " + file_.string() + ": " + reason + " No change is kept from now on in this run.");
    refuseWrites(status, file_.string() + ": " + reason);
    // The line above said it for every later change.
    refusalLogged_ = true;
    if (userNotice_.empty())
        tellUser(reason, ChangesFromNowOn);
}

bool Database::looksDamaged(int sqliteCode) const
{
    return sqliteCode == SQLITE_NOTADB || sqliteCode == SQLITE_CORRUPT;
}

bool Database::isLocked(int sqliteCode) const
{
    return sqliteCode == SQLITE_BUSY || sqliteCode == SQLITE_LOCKED;
}

int Database::runWhileOpening(const char* sql, std::string* rows)
{
    const auto collect = [](void* context, int, char** values, char**) {
        if (context && values[0])
            static_cast<std::string*>(context)->append(values[0]);
        return 0;
    };
    while (true) {
        if (rows)
            rows->clear();
        const int code = sqlite3_exec(db_, sql, collect, rows, nullptr);
        if (!isLocked(code) || std::chrono::steady_clock::now() >= busyWait_.deadline)
            return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Database::open(const std::filesystem::path& target, Mode mode)
{
    close();
    openFailureCode_ = SQLITE_OK;
    readOnly_ = mode != Mode::ReadWrite;
    temporary_ = mode == Mode::Temporary;
    auto fail = [this](int code, std::string_view what) {
        openFailureCode_ = code;
        // Its callers tell it, once.
        if (code == NotASettingsStore || code == ForeignJournals || code == JournalInTheWay) {
            close();
            return false;
        }
        const char* message = db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        log("registry: " + std::string(what) + " " + file_.string() + ": " + message);
        close();
        return false;
    };

    const bool creates = mode == Mode::ReadWrite || mode == Mode::Temporary;
    // SQLite refuses a link anywhere on the way: it is given the path as the
    // guard walked it, the user's own links resolved, so that it refuses only
    // a link swapped in after the guard looked, never writing through one.
    std::filesystem::path opened = target;
    if (mode != Mode::Temporary) {
        std::string resolved;
        if (!runtime::unfollowedLink(target.string(), &resolved).empty() || resolved.empty())
            return fail(SQLITE_CANTOPEN, "cannot open");
        opened = resolved;
    }
    // SQLite takes any write-ahead log at the name for the file's own (and
    // deletes one beside an empty file): one that belongs to another file is
    // never let near it.
    if (mode == Mode::ReadWrite || mode == Mode::ReadOnly) {
        foreignJournals_ = foreignJournals(opened);
        if (!foreignJournals_.empty())
            return fail(ForeignJournals, "");
        if (!rollbackJournalSettled(opened))
            return fail(JournalInTheWay, "");
    }
    const std::string name = mode == Mode::Immutable ? immutableUri(opened) : opened.string();
    const int flags = creates ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const int nofollow = mode == Mode::Temporary ? 0 : SQLITE_OPEN_NOFOLLOW;
    int code = sqlite3_open_v2(name.c_str(), &db_, flags | nofollow | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot open");
    sqlite3_busy_handler(db_, waitWhileBusy, &busyWait_);
    sqlite3_extended_result_codes(db_, 0);

    // Another program's database (its tables, none of ours) is never made
    // ours: looked at first, so that neither a journal mode nor our tables
    // are put in it, nor is it moved aside when it is damaged.
    std::string othersOnly;
    code = runWhileOpening(
        "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\') AND NOT EXISTS(SELECT 1 FROM sqlite_master "
        "WHERE type = 'table' AND lower(name) IN ('registry_keys', 'registry_values'))",
        &othersOnly);
    if (code == SQLITE_OK && othersOnly == "1")
        return fail(NotASettingsStore, "");

    // The full check first, before anything is written to the file, so that
    // a damaged file is moved aside as it was found: indexes against their
    // tables and every record, not only the structure of the pages (the
    // store is small: see the benchmark of its opening).
    std::string checkResult;
    code = runWhileOpening("PRAGMA integrity_check", &checkResult);
    if (code != SQLITE_OK)
        return fail(code, "cannot check");
    if (checkResult != "ok")
        return fail(SQLITE_CORRUPT, "damaged database (" + checkResult.substr(0, 200) + ")");
    // A database whose tables do not have our shape is of no use to us.
    code = checkShape();
    if (code != SQLITE_OK)
        return fail(code, "unexpected tables in");

    // SQLite quietly opens a file it may not write for reading only; checked
    // only now, so that a damaged file we may not write is still moved aside.
    const bool writable = mode == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") == 0;
    if (mode == Mode::ReadWrite && !writable)
        return fail(SQLITE_READONLY, "cannot write");
    // Every write makes its journal beside the file: a folder that may not be
    // written keeps all of them, told at the opening rather than by each.
    if (int error = 0; writable && !runtime::folderWriteProblem(opened.string(), &error).empty())
        return fail(error == EROFS ? SQLITE_READONLY : SQLITE_CANTOPEN, "cannot make a journal beside");
    if (writable) {
        code = useRollbackJournal();
        if (code == SQLITE_OK)
            code = runWhileOpening("PRAGMA synchronous=EXTRA");
        // No page reaches the file before the commit: a journal of this
        // store's writing that replays anything then holds the first page,
        // by which it is known for the file's own (rollbackJournalSettled).
        if (code == SQLITE_OK)
            code = runWhileOpening("PRAGMA cache_spill=OFF");
        if (code != SQLITE_OK)
            return fail(code, "cannot open");
    }
    if (creates) {
        code = runWhileOpening(Schema);
        if (code != SQLITE_OK)
            return fail(code, "cannot prepare the tables of");
    }

    for (std::size_t i = 0; i < statements_.size(); ++i) {
        const std::string text = statementText(static_cast<Sql>(i));
        code = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statements_[i], nullptr);
        if (code != SQLITE_OK)
            return fail(code, "cannot prepare the statements of");
    }
    if (mode == Mode::ReadWrite)
        watch(opened);
    return true;
}

// The store keeps a rollback journal (journal mode DELETE), not a
// write-ahead log. A rollback journal stands at the name only while a write
// is under way; a write-ahead log and its index stand there as long as any
// program has the file open, and SQLite pairs them with whatever file has
// the name next: a store made anew after a deletion, or a file moved there,
// would be read and written through another file's journal. (Only a file
// taken away in the very moment of another program's write can still meet
// that write's journal.) Programs are kept apart by locks on the file
// itself: a write waits for readers, and a reader for a write's commit,
// within the same five seconds. Synchronous EXTRA keeps every commit through
// a crash, the power's included (with FULL, the journal of a commit just made
// could come back and undo it); each write costs a few more flushes to disk
// than the log took. A store of an earlier build is in WAL mode: SQLite
// switches it back, its log's committed pages copied in, only when no other
// program has it open; while one has (an earlier build's program still
// running), it stays in WAL mode for this run.
int Database::useRollbackJournal()
{
    std::string mode;
    int code = runWhileOpening("PRAGMA journal_mode", &mode);
    if (code != SQLITE_OK)
        return code;
    if (mode != "wal")
        return runWhileOpening("PRAGMA journal_mode=DELETE");
    // Leaving WAL mode waits for no one: it is tried for a moment, as another
    // program of this build may be opening the file too.
    const auto until = std::min(busyWait_.deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    while (true) {
        code = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (!isLocked(code) || std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (isLocked(code)) {
        log("registry: " + file_.string() + " is open in another program in write-ahead log mode (as an earlier "
            "version kept it); it stays in that mode until no program has it open");
        return SQLITE_OK;
    }
    return code;
}

namespace {

// Whether the file at `path` is a database in WAL mode, by its header.
// Closing the descriptor drops this process's locks on the file: called only
// where no program holds the file's journals, so no connection here holds one.
bool inWalMode(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    unsigned char header[20] = {};
    const ssize_t read = ::pread(descriptor, header, sizeof header, 0);
    ::close(descriptor);
    return read == static_cast<ssize_t>(sizeof header) && header[18] == 2 && header[19] == 2;
}

} // namespace

bool Database::rollbackJournalSettled(const std::filesystem::path& opened)
{
    const std::string path = opened.string();
    const std::string journal = path + "-journal";
    struct stat standing {};
    if (::lstat(journal.c_str(), &standing) != 0 || !S_ISREG(standing.st_mode))
        return true;
    // A program writing this very file holds its reserved lock: its journal.
    if (lockedByAProgram(path, ReservedLockByte, 1).value_or(false))
        return true;
    struct stat file {};
    const bool fileHasPages = ::stat(path.c_str(), &file) == 0 && file.st_size > 0;
    JournalOwner owner = judgeJournalOf(journal, path);
    // Beside no file, or an empty one, there is nothing a replay could spare.
    if (!fileHasPages && owner != JournalOwner::ReplaysNothing)
        owner = JournalOwner::Another;
    // No first page to tell by: the replay is tried on private copies. A
    // journal that mends the file is its own; one that damages a sound
    // file is another's.
    if (owner == JournalOwner::Undecided)
        owner = judgeByReplay(path, journal);
    if (owner == JournalOwner::Own)
        return true;
    // Not this file's: a program may still be writing the file it belongs
    // to, elsewhere by now, and remove it within a moment.
    const auto until = std::min(busyWait_.deadline, std::chrono::steady_clock::now() + LiveWriteWait);
    struct stat now {};
    while (::lstat(journal.c_str(), &now) == 0 && now.st_ino == standing.st_ino &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (::lstat(journal.c_str(), &now) != 0 || now.st_ino != standing.st_ino)
        return rollbackJournalSettled(opened);
    if (owner == JournalOwner::Undecided) {
        journalInTheWay_ = "Beside it, " + journal + " holds an unfinished write that cannot be told to be this "
                           "file's or another file's, and is left as it is.";
        return false;
    }
    // Moved, never removed: it may be all that is left of another file's
    // last write.
    const std::string aside = asideName(journal, "aside");
    int moved = ::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
        moved = ::rename(journal.c_str(), aside.c_str());
    if (moved != 0) {
        const int error = errno;
        if (error == ENOENT)
            return rollbackJournalSettled(opened);
        journalInTheWay_ = "Beside it, " + journal + " is the journal of an unfinished write to another file, and it "
                           "could not be moved aside (" + std::strerror(error) + ").";
        return false;
    }
    if (owner == JournalOwner::ReplaysNothing) {
        log("registry: " + journal + " held no change to replay into " + file_.string() + "; moved it to " + aside);
        return true;
    }
    const std::string told = "Beside the settings store " + file_.string() + ", " + journal +
                             " held an unfinished write to another file. It was moved to " + aside +
                             ", and the store is read as it stands.";
    log("registry: " + told);
    notice(told);
    return true;
}

namespace {

int copyBytes(const std::string& from, const std::string& to);
int copyHeld(const std::string& from, std::filesystem::path& path, int& lock);

// The first column of every row a statement gives on the database opened
// at `name`, run together; empty when it cannot be opened or read.
std::string answerAt(const std::string& name, int flags, const char* statement)
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, statement,
            [](void* out, int, char** values, char**) {
                static_cast<std::string*>(out)->append(values[0] ? values[0] : "");
                return 0;
            },
            &result, nullptr);
    sqlite3_close_v2(db);
    return result;
}

// "ok" when SQLite finds the database it opens at `name` whole.
std::string integrityAt(const std::string& name, int flags)
{
    return answerAt(name, flags, "PRAGMA integrity_check");
}

} // namespace

JournalOwner Database::judgeByReplay(const std::string& path, const std::string& journal)
{
    PrivateCopy copy;
    copy.path = heldCopyName(path);
    if (copyHeld(path, copy.path, copy.lock) != 0 || copyBytes(journal, copy.path.string() + "-journal") != 0)
        return JournalOwner::Undecided;
    const bool standsWhole =
        integrityAt(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == "ok";
    const bool replayedWhole = integrityAt(copy.path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW) == "ok";
    if (replayedWhole && !standsWhole)
        return JournalOwner::Own;
    if (standsWhole && !replayedWhole)
        return JournalOwner::Another;
    return JournalOwner::Undecided;
}

std::string Database::foreignJournalsReason(bool replaced) const
{
    return std::string(replaced ? "While the program ran, another file took its place. " : "") + "Beside it, " +
           foreignJournals_ + " is the journal of an earlier file of that name, which a program still has open; "
           "the settings store can be written again once no program has that file open.";
}

std::string Database::foreignJournals(const std::filesystem::path& opened) const
{
    const std::string path = opened.string();
    struct Journal {
        std::string name;
        FileId id;
    } journals[] = {{path + "-wal", idOf(path + "-wal")}, {path + "-shm", idOf(path + "-shm")}};
    if (!journals[0].id.known && !journals[1].id.known)
        return {};
    // Asked of the files themselves: what cannot be asked counts as held.
    const auto inUse = [](const std::string& name) {
        return idOf(name).known && lockedByAProgram(name).value_or(true);
    };
    // A program with a file open in WAL mode holds locks on its log's index
    // and on the file itself: an index in use beside a file no program holds
    // belongs to another file (one deleted or moved away from the name).
    if (inUse(journals[1].name))
        return inUse(path) ? std::string() : journals[0].id.known ? journals[0].name : journals[1].name;
    // A WAL file's own log, left by a program that ended without closing it:
    // SQLite takes its committed pages in.
    if (inWalMode(path))
        return {};
    // An index alone is rebuilt by SQLite and pairs no pages with the file.
    if (!journals[0].id.known)
        return {};
    // Left by a program that ended without closing the file they belonged
    // to, and no file's now: put aside, not taken for this file's.
    const std::string stamp = ".orphan-" + timestamp();
    for (const Journal& journal : journals)
        if (journal.id.known && ::rename(journal.name.c_str(), (journal.name + stamp).c_str()) == 0)
            log("registry: " + journal.name + " belonged to no file at the name; moved it to " + journal.name + stamp);
    return {};
}

int Database::checkShape()
{
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {
        {"registry_keys", "SELECT id, parent, name, folded FROM registry_keys LIMIT 0"},
        {"registry_values", "SELECT seq, key_id, name, folded, type, data FROM registry_values LIMIT 0"},
    };
    for (const auto& [table, columns] : tables) {
        std::string found;
        const std::string exists =
            std::string("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '") + table + "'";
        int code = runWhileOpening(exists.c_str(), &found);
        if (code == SQLITE_OK && !found.empty())
            code = runWhileOpening(columns);
        if (code != SQLITE_OK)
            return code == SQLITE_ERROR ? SQLITE_CORRUPT : code;
    }
    return SQLITE_OK;
}

std::optional<std::filesystem::path> Database::moveAside()
{
    // The file itself, where the user's own links lead; the links stay.
    const std::filesystem::path damaged = openedFile();
    std::filesystem::path aside = damaged;
    aside += ".damaged-" + timestamp();
    std::error_code error;
    for (int attempt = 1; std::filesystem::exists(aside, error); ++attempt) {
        aside = damaged;
        aside += ".damaged-" + timestamp() + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(damaged, aside, error);
    if (error) {
        log("registry: cannot move the damaged database " + file_.string() + " aside: " + error.message());
        return std::nullopt;
    }
    // The journal files belong to the damaged database, not to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path journal = damaged;
        journal += suffix;
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        if (std::filesystem::exists(journal, error))
            std::filesystem::rename(journal, journalAside, error);
    }
    return aside;
}

bool Database::putBack(const std::filesystem::path& aside)
{
    const std::filesystem::path name = openedFile();
    struct stat standing {};
    if (::lstat(name.c_str(), &standing) == 0) {
        // Only a store no one has written a value to yet is taken away.
        bool empty = S_ISREG(standing.st_mode) && standing.st_size == 0;
        if (!empty && S_ISREG(standing.st_mode)) {
            empty = answerAt(immutableUri(name), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             "SELECT count(*) FROM registry_values") == "0";
        }
        if (!empty || ::unlink(name.c_str()) != 0) {
            log("registry: the damaged database stays at " + aside.string() + "; a new store stands at " +
                name.string());
            return false;
        }
    }
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0 &&
        ((errno != EINVAL && errno != ENOSYS) || ::rename(aside.c_str(), name.c_str()) != 0)) {
        log("registry: the damaged database could not be put back from " + aside.string() + ": " +
            std::strerror(errno));
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string from = aside.string() + suffix;
        const std::string to = name.string() + suffix;
        struct stat journal {};
        if (::lstat(from.c_str(), &journal) == 0 && ::lstat(to.c_str(), &journal) != 0)
            ::rename(from.c_str(), to.c_str());
    }
    log("registry: put the damaged database back at " + name.string() + ", so that the next start rescues it again");
    return true;
}

void Database::log(std::string_view message) const
{
    if (logger_) {
        logger_(message);
        return;
    }
    std::cerr << message << '\n';
}

int Database::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

Status Database::failure(int sqliteCode, std::string_view what)
{
    // A write's own lock is met at its start (setUp); here it was a read.
    if (isLocked(sqliteCode))
        return lockedPastTheWait(true);
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(sqliteCode);
    log("registry: " + std::string(what) + " failed in " + file_.string() + ": " + message);
    // A rollback journal is made at a write, not at the opening: a full disk
    // (or another failure to write) is met there, and ends the changes of the
    // run as it would have at the opening, told once.
    if (writing_ && !readOnly_ && (sqliteCode == SQLITE_FULL || sqliteCode == SQLITE_IOERR)) {
        const int error = db_ ? sqlite3_system_errno(db_) : 0;
        const bool full = sqliteCode == SQLITE_FULL || error == ENOSPC || error == EDQUOT || error == EFBIG;
        stopWritingFromNowOn(status::IoFailed, full ? std::string("It can no longer be written: the disk is full.")
                                                    : "It can no longer be written (" +
                                                          std::string(error ? std::strerror(error) : message) + ").");
        return status::IoFailed;
    }
    switch (sqliteCode) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return status::AccessDenied;
    default:
        return status::IoFailed;
    }
}

Status Database::write(const std::function<Status()>& work)
{
    if (readOnly_) {
        // Once: a program saves many settings, and each would say the same.
        if (!refusalLogged_)
            log("registry: a change was not kept, nor will any later one be: " +
                (refusalReason_.empty() ? file_.string() + " is open for reading only" : refusalReason_));
        refusalLogged_ = true;
        return refusal_ != status::Success ? refusal_ : status::AccessDenied;
    }
    return setUp(work);
}

Status Database::setUp(const std::function<Status()>& work)
{
    if (transactionDepth_ > 0)
        return work();

    writing_ = true;
    auto endOfWrite = runtime::onScopeExit([this] { writing_ = false; });
    {
        Query begin(*this, Sql::Begin);
        const int code = begin.step();
        if (code != SQLITE_DONE)
            return isLocked(code) ? lockedPastTheWait(false) : failure(code, "starting a write");
    }
    ++transactionDepth_;
    Status result = status::IoFailed;
    {
        // An error raised by the work undoes it before it passes on.
        auto undo = runtime::onScopeExit([this] {
            --transactionDepth_;
            Query rollback(*this, Sql::Rollback);
            rollback.step();
        });
        result = work();
        undo.release();
    }
    --transactionDepth_;

    if (result != status::Success) {
        Query rollback(*this, Sql::Rollback);
        rollback.step();
        return result;
    }
    Query commit(*this, Sql::Commit);
    errno = 0;
    const int code = commit.step();
    // What the failed flush left, where SQLite keeps no error number of its own.
    const int stepError = errno;
    if (code == SQLITE_DONE || committedUnflushed(stepError))
        return status::Success;
    const Status failed = isLocked(code) ? lockedPastTheWait(false) : failure(code, "committing a write");
    Query rollback(*this, Sql::Rollback);
    rollback.step();
    return failed;
}

bool Database::committedUnflushed(int stepError)
{
    // The journal's removal is the commit: only the flush of the folder
    // after it failed, and the change is in the file.
    if (sqlite3_extended_errcode(db_) != SQLITE_IOERR_DIR_FSYNC || sqlite3_get_autocommit(db_) == 0)
        return false;
    const int error = sqlite3_system_errno(db_) != 0 ? sqlite3_system_errno(db_) : stepError;
    // A file system that flushes no folders loses nothing by it.
    if (error == EINVAL || error == EROFS || error == EOPNOTSUPP || error == ENOSYS || unflushedTold_)
        return true;
    unflushedTold_ = true;
    const std::string told = "A settings change was kept in " + file_.string() +
                             ", but its folder could not be flushed to disk (" +
                             (error != 0 ? std::strerror(error) : std::string("disk I/O error")) +
                             "), so a crash soon may lose it.";
    log("registry: " + told);
    notice(told);
    return true;
}

Query::Query(Database& database, Sql sql) : statement_(database.statement(sql))
{
}

Query::~Query()
{
    if (!statement_)
        return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t number)
{
    sqlite3_bind_int64(statement_, index, number);
    return *this;
}

Query& Query::bind(int index, std::string_view text)
{
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Query& Query::bindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A zero-length blob must still be a blob, not NULL.
    static const std::uint8_t nothing = 0;
    sqlite3_bind_blob64(statement_, index, bytes.empty() ? &nothing : bytes.data(), bytes.size(),
                        SQLITE_TRANSIENT);
    return *this;
}

int Query::step()
{
    if (!statement_)
        return SQLITE_ERROR;
    return sqlite3_step(statement_);
}

std::int64_t Query::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string Query::text(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::vector<std::uint8_t> Query::blob(int column) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

} // namespace registry::detail
