#include "registry/Database.h"

#include "registry/Rescue.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"
#include "runtime/ScopeExit.h"

#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace registry::detail {

namespace {

constexpr auto LockWait = std::chrono::seconds(5);
// A file's times come from a clock that steps in ticks of a few
// milliseconds: a file put in place within the same tick as the one read
// may carry the same times, and the same inode number once that was freed.
// Until its change time is this far behind, the header's counter is asked too.
constexpr auto TimesTellAfter = std::chrono::seconds(1);

// What the user's notice says follows from a store that keeps no changes.
constexpr std::string_view SavedSettingsRead = " The saved settings are read; changes made in this run are not kept.";
constexpr std::string_view DefaultsUsed = " The defaults are used, and changes made in this run are not kept.";
constexpr std::string_view ChangesFromNowOn = " Changes made from now on in this run are not kept.";

// Where a database header keeps its read and write versions (1: rollback
// journal, 2: write-ahead log) and its change counter.
constexpr std::size_t WriteVersionByte = 18;
constexpr std::size_t ReadVersionByte = 19;
constexpr std::size_t PageSizeOffset = 16;
constexpr std::size_t CounterOffset = 24;
constexpr std::size_t PageCountOffset = 28;
// The user version: the store's mark of its own (see writeImage).
constexpr std::size_t LineageOffset = 60;
constexpr std::size_t ValidForOffset = 92;
constexpr std::size_t HeaderSize = 100;
// The largest file read as a store: settings of many years take a few MB.
constexpr off_t MostBytesRead = off_t{256} * 1024 * 1024;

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

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    if (bytes.size() < at + 4)
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t number)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((number >> (24 - 8 * i)) & 0xff);
}

bool isDatabaseHeader(const std::string& bytes)
{
    return bytes.size() >= HeaderSize && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether a change time is far enough behind the clock that a file put in
// its place now would show a later one.
bool timeSettled(const timespec& changed)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto since = std::chrono::seconds(now.tv_sec - changed.tv_sec) +
                       std::chrono::nanoseconds(now.tv_nsec - changed.tv_nsec);
    return since >= TimesTellAfter;
}

int readWhole(int descriptor, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<off_t>(bytes.size()) > MostBytesRead)
            return EFBIG;
    }
}

// Takes the lock of the file open as `descriptor`, waiting for another
// program's change in short steps; false past the wait.
bool lockWaiting(int descriptor)
{
    const auto start = std::chrono::steady_clock::now();
    for (int tries = 0;; ++tries) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() - start >= LockWait)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(tries < 20 ? 50 : 1000));
    }
}

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in `folder` is the file open as `descriptor`.
bool named(int folder, const std::string& name, int descriptor)
{
    struct stat open {};
    struct stat there {};
    return ::fstat(descriptor, &open) == 0 && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameInode(open, there);
}

// A user's name for a message; the number where the system knows no name.
std::string userName(uid_t user)
{
    char buffer[1024];
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    return "user number " + std::to_string(user);
}

// The counter in the header of the file open as `descriptor`; none when it
// cannot be read.
std::optional<std::uint32_t> counterOf(int descriptor)
{
    unsigned char bytes[4];
    if (::pread(descriptor, bytes, sizeof bytes, CounterOffset) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

std::string rescueText(const RescueResult& rescued)
{
    if (!rescued.readable)
        return "none of its values could be read";
    if (!rescued.writeFailure.empty())
        return "kept no values, lost " + std::to_string(rescued.lostValues) + ": they could not be written (" +
               rescued.writeFailure + ")";
    return "kept " + std::to_string(rescued.keptValues) + " values, lost " + std::to_string(rescued.lostValues);
}

std::string collectRows(sqlite3* db, const char* sql, int* code)
{
    std::string rows;
    *code = sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
            static_cast<std::string*>(out)->append(values[0] ? values[0] : "");
            return 0;
        },
        &rows, nullptr);
    return rows;
}

// An empty database in memory, opened through no file.
sqlite3* emptyDatabase()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// A database in memory holding `bytes` as its file; null when SQLite cannot take them.
sqlite3* databaseOf(const std::string& bytes)
{
    sqlite3* db = emptyDatabase();
    if (db == nullptr || bytes.empty())
        return db;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Whether two images of the store differ in nothing but the change counter
// each write moves.
bool sameBesideTheCounter(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a.size() < HeaderSize)
        return false;
    const auto equalRange = [&](std::size_t from, std::size_t to) {
        return std::memcmp(a.data() + from, b.data() + from, to - from) == 0;
    };
    return equalRange(0, CounterOffset) && equalRange(CounterOffset + 4, ValidForOffset) &&
           equalRange(ValidForOffset + 4, a.size());
}

// A file cut short (a page boundary, or within a page) as SQLite can read
// it: the cut page filled up with zeros, and the header's page count, which
// SQLite trusts over the file's length, brought down to the pages present,
// so that every row on them can still be read.
void wholePages(std::string& bytes)
{
    const std::uint32_t sizeField = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[PageSizeOffset])) << 8) |
                                    static_cast<unsigned char>(bytes[PageSizeOffset + 1]);
    const std::size_t pageSize = sizeField == 1 ? 65536 : sizeField;
    // Not a power of two from 512 up: the header is damaged, nothing to mend.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return;
    if (const std::size_t part = bytes.size() % pageSize; part != 0)
        bytes.append(pageSize - part, '\0');
    const auto present = static_cast<std::uint32_t>(bytes.size() / pageSize);
    if (bigEndian(bytes, PageCountOffset) > present)
        putBigEndian(bytes, PageCountOffset, present);
}

} // namespace

struct Database::FileRead {
    // Locked: another program kept the file locked past the wait.
    enum class Kind { Read, Missing, Refused, Special, Unreadable, Locked } kind = Kind::Missing;
    std::string bytes;
    Stamp stamp;
    // The file read, open (and locked, for a read that locks).
    Descriptor descriptor;
    // The file as the guard walked to it.
    std::string path;
    // Why it was not read, for the user; for something other than a file
    // at the name, what it is ("a folder").
    std::string reason;
    std::string what;
    int error = 0;
};

// One change's files: the one that must come out when its new file goes in,
// and what its exchanges left at its temporary names.
struct Database::Exchange {
    // The file the change was read from, then its own last file put in place.
    Descriptor expected;
    // Files at the change's temporary names: what an exchange took out.
    std::vector<std::pair<std::string, Descriptor>> aside;
    // What the last exchange took out when it was not `expected`, read; and
    // its temporary name, where it is put back from when no change is kept.
    std::optional<FileRead> cameOut;
    std::string cameOutName;
};

ExchangeCall& exchangeCall()
{
    static ExchangeCall call = [](int folder, const char* from, const char* to) {
        return ::renameat2(folder, from, folder, to, RENAME_EXCHANGE);
    };
    return call;
}

void Descriptor::reset(int descriptor) noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
}

Database::Stamp Database::Stamp::of(const struct ::stat& status, const std::string& bytes)
{
    Stamp stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(bytes.size());
    stamp.modified = status.st_mtim;
    stamp.changed = status.st_ctim;
    stamp.counter = bigEndian(bytes, CounterOffset);
    stamp.recent = !timeSettled(status.st_ctim);
    return stamp;
}

bool Database::Stamp::sameFile(const Stamp& other) const
{
    return known && other.known && device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

Database::Database(std::filesystem::path file, Logger logger)
    : file_(std::move(file)), logger_(std::move(logger))
{
    // Asked before any folder is made: no folder is made where a planted link leads.
    if (!runtime::unfollowedLink(file_.string()).empty()) {
        cannotUse(runtime::fileProblemReason(file_.string(), EACCES), status::AccessDenied);
        return;
    }
    std::error_code error;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), error);
    FileRead read = readFile();
    if (read.kind == FileRead::Kind::Refused || read.kind == FileRead::Kind::Special ||
        read.kind == FileRead::Kind::Unreadable) {
        cannotUse(read.reason, read.kind == FileRead::Kind::Refused ? status::AccessDenied : status::IoFailed);
        return;
    }
    heldPath_ = read.path;
    settleBeside();
    if (read.kind == FileRead::Kind::Missing) {
        swapIn(emptyDatabase());
        if (std::string problem = writeProblem(); !problem.empty()) {
            tellUser(problem, DefaultsUsed);
            log("registry: cannot use " + file_.string() + "; defaults are read and changes are not kept");
            refuseWrites(status::AccessDenied, userNotice_);
        }
        return;
    }
    std::string damage;
    const std::string bytes = read.bytes;
    switch (adopt(std::move(read.bytes), &damage)) {
    case Adopted::Store:
        held_ = read.stamp;
        image_ = bytes;
        holdFile(std::move(read.descriptor));
        if (std::string problem = writeProblem(); !problem.empty()) {
            tellUser(problem, SavedSettingsRead);
            log("registry: " + file_.string() + " is read-only; saved settings are read, changes are not kept");
            refuseWrites(status::AccessDenied, userNotice_);
        }
        return;
    case Adopted::NotASettingsStore:
        // Another program's database: neither changed nor moved aside, nor
        // read, as it holds no settings.
        cannotUse("It is a database of another program, not a settings store, and is left as it is.",
                  status::IoFailed);
        return;
    case Adopted::Failed:
        cannotUse("It cannot be read (out of memory).", status::IoFailed);
        return;
    case Adopted::Damaged:
        break;
    }
    read.bytes = bytes;
    std::string failed = writeProblem();
    if (failed.empty()) {
        // Replaced under the lock, as another program may be doing the same.
        int lock = -1;
        const bool locked = takeLock(lock);
        const auto release = runtime::onScopeExit([lock] {
            if (lock >= 0)
                ::close(lock);
        });
        if (readOnly_) {
            // The lock file stood in the way, and that is told.
            rescueIntoMemory(read.bytes);
            return;
        }
        FileRead again = locked ? readFile(true) : FileRead{};
        if (!locked || again.kind == FileRead::Kind::Locked)
            failed = "another program kept its lock past the wait";
        Adopted againAdopted = Adopted::Damaged;
        if (again.kind == FileRead::Kind::Read && again.bytes != read.bytes) {
            // Another program replaced it meanwhile.
            std::string damageAgain;
            const std::string againBytes = again.bytes;
            againAdopted = adopt(std::move(again.bytes), &damageAgain);
            if (againAdopted == Adopted::Store) {
                held_ = again.stamp;
                image_ = againBytes;
                heldPath_ = again.path;
                holdFile(std::move(again.descriptor));
                ::flock(heldDescriptor_.get(), LOCK_UN);
                return;
            }
            again.bytes = againBytes;
            if (!damageAgain.empty())
                damage = damageAgain;
        }
        if (again.kind == FileRead::Kind::Read && againAdopted == Adopted::Damaged) {
            Exchange change;
            change.expected = Descriptor(::dup(again.descriptor.get()));
            exchange_ = &change;
            const auto ended = runtime::onScopeExit([this] {
                clearAside();
                if (heldDescriptor_.valid())
                    ::flock(heldDescriptor_.get(), LOCK_UN);
                exchange_ = nullptr;
            });
            failed = replaceDamaged(again, damage);
            if (failed.empty())
                return;
        } else if (failed.empty()) {
            failed = againAdopted == Adopted::NotASettingsStore
                         ? "another program's database took its place meanwhile, and is left as it is"
                         : "it could not be read again";
        }
    }
    const RescueResult rescued = rescueIntoMemory(read.bytes);
    held_ = Stamp{};
    log("registry: cannot use " + file_.string() + ": it is damaged (" + damage + "), and the new one started in its "
        "place could not take its values (" + failed + "); what could be read from it is used for this run (" +
        rescueText(rescued) + "), and changes are not kept");
    tellUser("The file is damaged, and no new one could be made in its place (" + failed + ").",
             " What could still be read from it is used; changes made in this run are not kept.");
    temporary_ = true;
    refuseWrites(status::IoFailed, userNotice_);
}

void Database::cannotUse(const std::string& reason, Status refusal)
{
    swapIn(emptyDatabase());
    tellUser(reason, DefaultsUsed);
    log("registry: cannot use " + file_.string() + "; defaults are read and changes are not kept: " + reason);
    temporary_ = true;
    refuseWrites(refusal, userNotice_);
}

Database::~Database() { close(); }

void Database::holdFile(Descriptor descriptor)
{
    heldDescriptor_ = held_.known ? std::move(descriptor) : Descriptor();
}

Database::FileRead Database::readFile(bool locked) const
{
    // A file replaced between its open and its lock is met again at the
    // name: each time only when another change put one there meanwhile.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool moved = false;
        FileRead read = readOnce(locked, moved);
        if (!moved)
            return read;
    }
    FileRead read;
    read.kind = FileRead::Kind::Locked;
    return read;
}

Database::FileRead Database::readOnce(bool locked, bool& moved) const
{
    FileRead read;
    const runtime::WriteFolder place(file_.string());
    if (place.error() != 0) {
        if (place.error() == ENOENT) {
            read.kind = FileRead::Kind::Missing;
            return read;
        }
        if (place.error() == ENOTDIR) {
            read.kind = FileRead::Kind::Unreadable;
            read.error = ENOTDIR;
            read.reason = writeProblem();
            if (read.reason.empty())
                read.reason = "A name on its way is not a folder.";
            return read;
        }
        read.kind = place.error() == EACCES && !runtime::unfollowedLink(file_.string()).empty()
                        ? FileRead::Kind::Refused
                        : place.error() == EISDIR ? FileRead::Kind::Special : FileRead::Kind::Unreadable;
        if (read.kind == FileRead::Kind::Special)
            read.what = "a folder";
        read.reason = read.kind == FileRead::Kind::Refused ? runtime::fileProblemReason(file_.string(), EACCES)
                      : read.kind == FileRead::Kind::Special
                          ? std::string("The name is a folder, not a settings file.")
                          : "It cannot be read (" + std::string(std::strerror(place.error())) + ").";
        read.error = place.error();
        return read;
    }
    read.path = place.path();
    if (!place.exists()) {
        read.kind = FileRead::Kind::Missing;
        return read;
    }
    if (!S_ISREG(place.entry().st_mode)) {
        // Never opened: a named pipe would block the reader.
        std::string kind = S_ISLNK(place.entry().st_mode) ? std::string("a link") : runtime::specialFileKind(read.path);
        read.kind = FileRead::Kind::Special;
        read.what = kind.empty() ? std::string("something other than a file") : kind;
        read.reason = "The name is " + read.what + ", not a settings file.";
        return read;
    }
    const int descriptor =
        ::openat(place.descriptor(), place.name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        read.error = errno;
        read.kind = read.error == ENOENT ? FileRead::Kind::Missing : FileRead::Kind::Unreadable;
        read.reason = "It cannot be read (" + std::string(std::strerror(read.error)) + ").";
        if (read.error == EACCES) {
            const std::string folder = std::filesystem::path(read.path).parent_path().string();
            const uid_t owner = place.entry().st_uid;
            read.reason = owner != ::geteuid()
                              ? "It belongs to another user (" + userName(owner) +
                                    "), who has not let this user read it, and is not used. Set GEARSUITE_REGISTRY to a "
                                    "file in a folder of your own, or have the file removed by its owner or by whoever "
                                    "owns " + folder + "."
                              : std::string("This user may not read the file: give it read permission again (chmod "
                                            "u+r), or set GEARSUITE_REGISTRY to another file.");
        }
        return read;
    }
    read.descriptor = Descriptor(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        read.kind = FileRead::Kind::Special;
        read.what = "something other than a file";
        read.reason = "The name is not a settings file.";
        return read;
    }
    // Another user's file in a folder anyone may write may have been put
    // there for this user to read and change: not used, as a link planted
    // there is not followed.
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        const std::string folder = std::filesystem::path(read.path).parent_path().string();
        struct stat folderStatus {};
        if (::fstat(place.descriptor(), &folderStatus) == 0 && (folderStatus.st_mode & S_IWOTH) != 0) {
            read.kind = FileRead::Kind::Refused;
            read.error = EACCES;
            read.reason = "It belongs to another user, in the folder " + folder +
                          ", which anyone may write, and is not used. Set GEARSUITE_REGISTRY to a file in a folder "
                          "of your own, or have the file removed by its owner or by whoever owns " + folder + ".";
            return read;
        }
    }
    if (locked) {
        // Another program's change of this file is waited for; a file it put
        // in place meanwhile is read instead, locked in turn.
        if (!lockWaiting(descriptor)) {
            read.kind = FileRead::Kind::Locked;
            return read;
        }
        moved = !named(place.descriptor(), place.name(), descriptor) || ::fstat(descriptor, &status) != 0 ||
                status.st_nlink == 0;
        if (moved)
            return read;
    }
    // Read whole into memory: a file far larger than any settings store
    // (someone else's file at the name) is not.
    if (status.st_size > MostBytesRead) {
        read.kind = FileRead::Kind::Unreadable;
        read.error = EFBIG;
        read.reason = "It is " + std::to_string(status.st_size / (1024 * 1024)) +
                      " MB, far larger than a settings store, and is not read.";
        return read;
    }
    if (const int error = readWhole(descriptor, read.bytes); error != 0) {
        read.kind = FileRead::Kind::Unreadable;
        read.error = error;
        read.reason = "It cannot be read (" + std::string(std::strerror(error)) + ").";
        return read;
    }
    read.kind = FileRead::Kind::Read;
    read.stamp = Stamp::of(status, read.bytes);
    // Grown or cut while it was read: its times moved too, and the next
    // look reads it again.
    if (static_cast<std::int64_t>(status.st_size) != read.stamp.size)
        read.stamp.size = -1;
    return read;
}

Database::Adopted Database::adopt(std::string bytes, std::string* damage, const std::function<void(sqlite3*)>& prepare)
{
    sqlite3* db = nullptr;
    bool foreign = false;
    if (!openImage(std::move(bytes), db, damage, &foreign)) {
        sqlite3_close_v2(db);
        if (foreign)
            return Adopted::NotASettingsStore;
        return damage->empty() ? Adopted::Failed : Adopted::Damaged;
    }
    if (prepare)
        prepare(db);
    swapIn(db);
    return statements_[0] != nullptr ? Adopted::Store : Adopted::Failed;
}

bool Database::openImage(std::string bytes, sqlite3*& db, std::string* damage, bool* foreign)
{
    if (!bytes.empty() && !isDatabaseHeader(bytes)) {
        *damage = "not a database";
        return false;
    }
    // An older build's store in WAL mode: its log is never read, so the file
    // is read as it stands, as a rollback one.
    if (!bytes.empty() && (bytes[WriteVersionByte] == 2 || bytes[ReadVersionByte] == 2)) {
        bytes[WriteVersionByte] = 1;
        bytes[ReadVersionByte] = 1;
    }
    db = databaseOf(bytes);
    if (db == nullptr)
        return false;
    // Another program's database (its tables, none of ours) is never made
    // ours: looked at first, so that nothing is read from it nor put in it.
    int code = SQLITE_OK;
    const std::string othersOnly = collectRows(
        db,
        "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\') AND NOT EXISTS(SELECT 1 FROM sqlite_master "
        "WHERE type = 'table' AND lower(name) IN ('registry_keys', 'registry_values'))",
        &code);
    if (code == SQLITE_OK && othersOnly == "1") {
        *foreign = true;
        return false;
    }
    // The full check: indexes against their tables and every record.
    const std::string checked = collectRows(db, "PRAGMA integrity_check", &code);
    if (code != SQLITE_OK || checked != "ok") {
        // In words: the check's own text names pages and cells.
        *damage = code != SQLITE_OK ? std::string("it cannot be opened as a database")
                                    : std::string("its records and their index do not agree");
        return false;
    }
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {
        {"registry_keys", "SELECT id, parent, name, folded FROM registry_keys LIMIT 0"},
        {"registry_values", "SELECT seq, key_id, name, folded, type, data FROM registry_values LIMIT 0"},
    };
    for (const auto& [table, columns] : tables) {
        const std::string exists = collectRows(
            db, (std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '") + table + "'").c_str(),
            &code);
        if (code == SQLITE_OK && exists != "0" && sqlite3_exec(db, columns, nullptr, nullptr, nullptr) != SQLITE_OK)
            code = SQLITE_CORRUPT;
        if (code != SQLITE_OK) {
            *damage = "its tables are not a settings store's";
            return false;
        }
    }
    // Sorting and temporary tables stay in memory too: SQLite opens no file.
    if (sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    return true;
}

bool Database::prepare()
{
    for (std::size_t i = 0; i < statements_.size(); ++i) {
        const std::string text = statementText(static_cast<Sql>(i));
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                               &statements_[i], nullptr) != SQLITE_OK) {
            log(std::string("registry: cannot prepare the statements: ") + sqlite3_errmsg(db_));
            for (sqlite3_stmt*& statement : statements_) {
                sqlite3_finalize(statement);
                statement = nullptr;
            }
            return false;
        }
    }
    return true;
}

void Database::swapIn(sqlite3* db)
{
    if (db == nullptr)
        return;
    if (db_ != nullptr && follower_)
        follower_->beforeSwap();
    close();
    db_ = db;
    // A database made empty has no tables yet.
    sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, Schema, nullptr, nullptr, nullptr);
    prepare();
    if (follower_)
        follower_->afterSwap();
}

void Database::close()
{
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::refresh()
{
    if (transactionDepth_ > 0)
        return;
    // A change not kept whose undoing ran out of memory: undone before
    // anything is read.
    if (restorePending_)
        restoreHeld();
    if (temporary_ || heldPath_.empty())
        return;
    reloadIfChanged();
}

void Database::reloadIfChanged()
{
    // One look at the name, never a wait: a file gone, or something else
    // there, leaves what the program holds to be read.
    struct stat now {};
    if (::lstat(heldPath_.c_str(), &now) != 0)
        return;
    if (!S_ISREG(now.st_mode)) {
        // What the program holds is still read; no change can be kept there.
        if (readOnly_)
            return;
        const FileRead read = readFile();
        if (read.kind == FileRead::Kind::Special)
            stopWritingFromNowOn(status::IoFailed, "While the program ran, it was replaced by " + read.what + ".");
        else if (read.kind == FileRead::Kind::Refused)
            stopWritingFromNowOn(status::AccessDenied, read.reason);
        return;
    }
    Stamp looked = held_;
    looked.known = true;
    looked.device = static_cast<std::uint64_t>(now.st_dev);
    looked.inode = static_cast<std::uint64_t>(now.st_ino);
    looked.size = static_cast<std::int64_t>(now.st_size);
    looked.modified = now.st_mtim;
    looked.changed = now.st_ctim;
    // A file at the name that could not be taken is read again only once it changes.
    if (looked.sameFile(passedOver_))
        return;
    // Else a store made at the name since, by another program, or another
    // program's change: read.
    bool same = held_.known && looked.sameFile(held_);
    // While the file held stays open here its inode number is given to no
    // other file: the same number at the name is the same file, and the
    // times and size tell a change made in it. Without it, a file put in
    // place within the clock's step could pass for it: the counter is read.
    if (same && held_.recent && !heldDescriptor_.valid()) {
        const int descriptor = ::open(heldPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened {};
        const std::optional<std::uint32_t> counter =
            descriptor >= 0 && ::fstat(descriptor, &opened) == 0 && opened.st_ino == now.st_ino ? counterOf(descriptor)
                                                                                               : std::nullopt;
        if (descriptor >= 0)
            ::close(descriptor);
        same = counter == held_.counter;
        if (same && timeSettled(now.st_ctim))
            held_.recent = false;
    }
    if (same)
        return;
    FileRead read = readFile();
    if (read.kind != FileRead::Kind::Read)
        return;
    // Damage, or another program's database, is met by the next change; the
    // file held emptied or damaged in place too, what the program holds
    // read meanwhile.
    std::string damage;
    if (damagedInPlace(read, &damage) || adoptRead(read, &damage) != Adopted::Store)
        passedOver_ = read.stamp;
}

Database::Adopted Database::adoptRead(FileRead& read, std::string* damage)
{
    // Another store than the one held, not this one changed: marked apart,
    // or emptied (no mark).
    const std::string previous = image_;
    const Stamp previousStamp = held_;
    const std::uint32_t before = bigEndian(previous, LineageOffset);
    const bool another = before != 0 && bigEndian(read.bytes, LineageOffset) != before && previousStamp.known;
    std::string told;
    const Adopted adopted = adopt(read.bytes, damage, [&](sqlite3* db) {
        if (another)
            told = followAnotherStore(db, previous, previousStamp, read);
    });
    if (adopted != Adopted::Store)
        return adopted;
    held_ = read.stamp;
    image_ = read.bytes;
    heldPath_ = read.path;
    holdFile(std::move(read.descriptor));
    if (!told.empty()) {
        log("registry: " + told);
        // Once a run: a store swapped again and again says the same each time.
        if (!replacedTold_)
            notice(told);
        replacedTold_ = true;
    }
    return adopted;
}

std::string Database::followAnotherStore(sqlite3* db, const std::string& previous, const Stamp& previousStamp,
                                         const FileRead& read) const
{
    const bool emptied = read.bytes.empty();
    // Another store than the one this program held, changed by another
    // program: one made since (or the file emptied) is to hold what this one
    // held as well; an older file put back is taken as it is. Told apart by
    // the new file's birth, which the file system may not keep.
    struct statx born {};
    const bool known = read.descriptor.valid() &&
                       ::statx(read.descriptor.get(), "", AT_EMPTY_PATH, STATX_BTIME, &born) == 0 &&
                       (born.stx_mask & STATX_BTIME) != 0;
    const bool madeAfter = known && (born.stx_btime.tv_sec > previousStamp.changed.tv_sec ||
                                     (born.stx_btime.tv_sec == previousStamp.changed.tv_sec &&
                                      born.stx_btime.tv_nsec >= static_cast<std::uint32_t>(previousStamp.changed.tv_nsec)));
    const std::string store = "The settings store " + file_.string();
    std::string told;
    if (emptied || madeAfter) {
        sqlite3* held = databaseOf(previous);
        const RescueResult added = held != nullptr ? rescueInto(db, held, true) : RescueResult{};
        sqlite3_close_v2(held);
        const std::string outcome =
            !added.readable         ? "the settings the program had read could not be added to it"
            : added.lostValues == 0 ? "the " + std::to_string(added.keptValues) +
                                          " settings the program had read that it lacked were added to it"
                                    : std::to_string(added.keptValues) +
                                          " settings the program had read that it lacked were added to it, " +
                                          std::to_string(added.lostValues) + " could not be";
        told = emptied ? store + " was emptied while the program ran, after another program had changed it: " +
                             outcome + ". What the other program had changed could not be read. Changes are kept "
                             "in it from now on."
                       : store + " was deleted or replaced while the program ran, by a store made since: " + outcome +
                             ". Changes are kept in it from now on.";
    } else if (known) {
        told = store + " was replaced while the program ran by an older file: its settings are read from now on, "
                       "and those the program had read were not added to it. Changes are kept in it from now on.";
    } else {
        told = store + " was replaced while the program ran by another file. This file system keeps no birth times, "
                       "so whether that file was made since cannot be told: the settings the program had read were "
                       "not added to it. Changes are kept in it from now on.";
    }
    return told;
}

std::string Database::resolvedName() const
{
    const std::string written = runtime::writtenPath(file_.string());
    return written.empty() ? file_.string() : written;
}

Status Database::write(const std::function<Status()>& work)
{
    if (transactionDepth_ > 0)
        return work();
    // What the program holds is put back first to what the file holds: a
    // change would otherwise be written on top of one that was not kept.
    if (restorePending_) {
        restoreHeld();
        if (restorePending_)
            throw std::bad_alloc();
    }
    if (readOnly_) {
        // Once: a program saves many settings, and each would say the same.
        if (!refusalLogged_)
            log("registry: a change was not kept, nor will any later one be: " +
                (refusalReason_.empty() ? file_.string() + " is open for reading only" : refusalReason_));
        refusalLogged_ = true;
        return refusal_ != status::Success ? refusal_ : status::AccessDenied;
    }
    // A folder taken away with the store is made again, as at the start.
    if (std::error_code error; file_.has_parent_path() && !std::filesystem::exists(file_.parent_path(), error))
        std::filesystem::create_directories(file_.parent_path(), error);
    constexpr int MostTries = 4;
    for (int attempt = 1;; ++attempt) {
        bool redo = false;
        const Status written = writeOnce(work, attempt < MostTries, redo);
        if (!redo)
            return written;
    }
}

Status Database::writeOnce(const std::function<Status()>& work, bool mayRedo, bool& redo)
{
    int lock = -1;
    const bool locked = takeLock(lock);
    const auto release = runtime::onScopeExit([lock] {
        if (lock >= 0)
            ::close(lock);
    });
    // What the try found out about the file is for this try alone: a change
    // cut short (an error raised, memory) leaves none of it to the next.
    const auto forget = runtime::onScopeExit([this] {
        remaking_ = false;
        rewriting_.clear();
    });
    if (!locked)
        return readOnly_ ? refusal_ : lockedPastTheWait();
    FileRead read = readFile(true);
    if (read.kind == FileRead::Kind::Locked)
        return lockedPastTheWait();
    Exchange change;
    change.expected = Descriptor(read.descriptor.valid() ? ::dup(read.descriptor.get()) : -1);
    exchange_ = &change;
    const auto ended = runtime::onScopeExit([this] {
        // Whatever the change put in place stands, and the next program's is its to make.
        withdraw();
        clearAside();
        if (heldDescriptor_.valid())
            ::flock(heldDescriptor_.get(), LOCK_UN);
        exchange_ = nullptr;
    });
    settleBeside();
    // Another program that took no lock may put its file at the name while
    // this change is made: each such file is built on in turn, a few at most.
    constexpr int MostExchanges = 8;
    for (int exchanges = 1;; ++exchanges) {
        if (!catchUp(std::move(read)))
            return refusal_ != status::Success ? refusal_ : status::IoFailed;
        {
            Query begin(*this, Sql::Begin);
            if (const int code = begin.step(); code != SQLITE_DONE)
                return failure(code, "starting a change");
        }
        ++transactionDepth_;
        const sqlite3_int64 rowsBefore = sqlite3_total_changes64(db_);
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
        // A change that changed nothing writes nothing, unless the file is to
        // be written again in any case. Made again on another program's file
        // and changing nothing there, it leaves that file at the name (put
        // back as the change ends).
        if (result != status::Success || (sqlite3_total_changes64(db_) == rowsBefore && rewriting_.empty())) {
            rewriting_.clear();
            Query rollback(*this, Sql::Rollback);
            rollback.step();
            return result;
        }
        {
            Query commit(*this, Sql::Commit);
            if (const int code = commit.step(); code != SQLITE_DONE) {
                const Status failed = failure(code, "committing a change");
                Query rollback(*this, Sql::Rollback);
                rollback.step();
                return failed;
            }
        }
        int error = 0;
        try {
            error = writeImage();
        } catch (...) {
            // Nothing was put at the name (the write raises nothing once it is
            // there): the change is not kept, in the file nor in memory.
            restoreHeld();
            throw;
        }
        if (error == EAGAIN && exchanges < MostExchanges) {
            read = std::move(*change.cameOut);
            change.cameOut.reset();
            continue;
        }
        if (error == EAGAIN)
            break;
        if (error == EEXIST && mayRedo) {
            // The file at the name is not the one read (a link or a folder
            // put there, or the file removed): met again from the start.
            restoreHeld();
            redo = true;
            return status::IoFailed;
        }
        const Status persisted = error == 0 ? status::Success : writeFailed(error);
        if (persisted == status::Success && !rewriting_.empty()) {
            try {
                log("registry: " + rewriting_);
                notice(rewriting_);
            } catch (const std::bad_alloc&) {
                // Kept all the same.
            }
        }
        rewriting_.clear();
        if (persisted != status::Success)
            restoreHeld();
        else if (remaking_ && !remadeTold_) {
            try {
                const std::string told = "The settings store " + file_.string() +
                                         " was deleted while the program ran. It was made again from the settings "
                                         "the program had read, and changes are kept in it.";
                log("registry: " + told);
                notice(told);
                remadeTold_ = true;
            } catch (const std::bad_alloc&) {
                // Kept all the same: told at the next change that can say it.
            }
        }
        remaking_ = false;
        return persisted;
    }
    // Another program put its file at the name each time this one put its
    // own: what was there last is put back, and this change is not kept.
    withdraw();
    restoreHeld();
    const std::string told = "A settings change was not kept: another program put its own file at " +
                             file_.string() + " each time this program put the changed one in place.";
    log("registry: " + told);
    notice(told);
    return status::IoFailed;
}

Status Database::setUp(const std::function<Status()>& work)
{
    if (transactionDepth_ > 0)
        return work();
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return status::IoFailed;
    ++transactionDepth_;
    Status result = status::IoFailed;
    {
        auto undo = runtime::onScopeExit([this] {
            --transactionDepth_;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        result = work();
        undo.release();
    }
    --transactionDepth_;
    sqlite3_exec(db_, result == status::Success ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

void Database::restoreHeld() noexcept
{
    // Never an empty database in place of one that could not be made again
    // now (memory): the next change would write it over the file. Until it
    // is done, each look tries again.
    restorePending_ = true;
    try {
        sqlite3* db = nullptr;
        if (image_.empty()) {
            db = emptyDatabase();
        } else {
            std::string damage;
            bool foreign = false;
            if (!openImage(image_, db, &damage, &foreign)) {
                sqlite3_close_v2(db);
                db = nullptr;
            }
        }
        if (db == nullptr)
            return;
        swapIn(db);
        restorePending_ = statements_[0] == nullptr;
    } catch (...) {
        // Tried again at the next look.
    }
}

bool Database::catchUp(FileRead read)
{
    switch (read.kind) {
    case FileRead::Kind::Refused:
        stopWritingFromNowOn(status::AccessDenied, read.reason);
        return false;
    case FileRead::Kind::Special:
        stopWritingFromNowOn(status::IoFailed, "While the program ran, it was replaced by " + read.what + ".");
        return false;
    case FileRead::Kind::Unreadable:
        stopWritingFromNowOn(status::IoFailed, "While the program ran, " + read.reason);
        return false;
    case FileRead::Kind::Missing:
        // Made anew from what this program holds, with the change: told once written.
        remaking_ = held_.known;
        // What the program holds stays its to fall back on.
        held_ = Stamp{};
        if (!read.path.empty())
            heldPath_ = read.path;
        return true;
    case FileRead::Kind::Locked:
        lockedPastTheWait();
        return false;
    case FileRead::Kind::Read:
        break;
    }
    heldPath_ = read.path;
    // Byte for byte: no stamp can pass for a look that could not measure.
    if (held_.known && read.bytes == image_) {
        held_ = read.stamp;
        holdFile(std::move(read.descriptor));
        return true;
    }
    std::string damage;
    if (damagedInPlace(read, &damage))
        return rewriteDamagedInPlace(read, damage);
    const bool sameFile = held_.known && read.stamp.device == held_.device && read.stamp.inode == held_.inode;
    switch (adoptRead(read, &damage)) {
    case Adopted::Store:
        return true;
    case Adopted::NotASettingsStore:
        stopWritingFromNowOn(status::IoFailed, "While the program ran, another file took its place, which is not a "
                                               "settings store: a database of another program, left as it is.");
        return false;
    case Adopted::Failed:
        stopWritingFromNowOn(status::IoFailed, "While the program ran, another file took its place, which cannot "
                                               "be read.");
        return false;
    case Adopted::Damaged:
        break;
    }
    // Another file that is no database at all is not this store damaged.
    if (!sameFile && !isDatabaseHeader(read.bytes) && held_.known) {
        stopWritingFromNowOn(status::IoFailed,
                             "While the program ran, another file took its place, which is not a settings store.");
        return false;
    }
    if (const std::string failed = replaceDamaged(read, damage); !failed.empty()) {
        stopWritingFromNowOn(status::IoFailed, "While the program ran, it was damaged, and no new one could be made in "
                                               "its place (" + failed + ").");
        return false;
    }
    return true;
}

RescueResult Database::rescueIntoMemory(const std::string& damaged, const std::string& held, RescueResult* added)
{
    std::string bytes = damaged;
    if (isDatabaseHeader(bytes)) {
        bytes[WriteVersionByte] = 1;
        bytes[ReadVersionByte] = 1;
        wholePages(bytes);
    }
    sqlite3* source = isDatabaseHeader(bytes) ? databaseOf(bytes) : nullptr;
    sqlite3* fresh = emptyDatabase();
    RescueResult rescued;
    if (fresh == nullptr) {
        sqlite3_close_v2(source);
        return rescued;
    }
    sqlite3_exec(fresh, Schema, nullptr, nullptr, nullptr);
    if (source != nullptr)
        rescued = rescueInto(fresh, source);
    sqlite3_close_v2(source);
    // Added before the swap, so that the program's open keys are found in it.
    if (sqlite3* heldDb = held.empty() ? nullptr : databaseOf(held); heldDb != nullptr) {
        *added = rescueInto(fresh, heldDb, true);
        sqlite3_close_v2(heldDb);
    }
    swapIn(fresh);
    return rescued;
}

bool Database::damagedInPlace(const FileRead& read, std::string* damage)
{
    // The same file, known by its device and inode: while the program holds
    // it open, its inode number is given to no other file.
    if (!held_.known || image_.empty() || !heldDescriptor_.valid() || read.stamp.device != held_.device ||
        read.stamp.inode != held_.inode)
        return false;
    if (read.bytes.empty()) {
        *damage = "it was emptied";
        return true;
    }
    if (read.bytes.size() < image_.size() && image_.compare(0, read.bytes.size(), read.bytes) == 0) {
        *damage = "it was cut short";
        return true;
    }
    sqlite3* db = nullptr;
    bool foreign = false;
    std::string found;
    const bool opened = openImage(read.bytes, db, &found, &foreign);
    sqlite3_close_v2(db);
    if (opened || foreign || found.empty())
        return false;
    *damage = "it was damaged: " + found;
    return true;
}

bool Database::rewriteDamagedInPlace(const FileRead& read, const std::string& damage)
{
    std::string copied;
    if (!read.bytes.empty()) {
        std::string aside = read.path + ".damaged-" + timestamp();
        std::error_code error;
        for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt)
            aside = read.path + ".damaged-" + timestamp() + "-" + std::to_string(attempt);
        runtime::Placed placed = runtime::Placed::Nothing;
        if (const int failed =
                runtime::writeFileAtomically(aside, read.bytes, runtime::ExpectedTarget::nothing(), nullptr, &placed);
            failed != 0) {
            if (placed != runtime::Placed::Nothing)
                ::unlink(aside.c_str());
            // Its bytes are not written over while no copy of them is kept.
            stopWritingFromNowOn(status::IoFailed,
                                 "While the program ran, " + damage + ", and its bytes could not be copied aside (" +
                                     std::strerror(failed) + ").");
            return false;
        }
        copied = " Its bytes were copied to " + aside + ".";
    }
    // What the program read whole is the best copy there is: the change is
    // made on it and written over the file.
    held_ = read.stamp;
    rewriting_ = "The settings store " + file_.string() + " was the file this program had read, but while it ran " +
                 damage + ". It was written again from the settings the program holds, with its change." + copied;
    return true;
}

std::string Database::replaceDamaged(FileRead& read, const std::string& damage)
{
    // What the program holds (nothing at its start) and the rescue lacks is
    // added: a store cut just after another program's change keeps the
    // settings this program read.
    RescueResult added;
    const RescueResult rescued = rescueIntoMemory(read.bytes, image_, &added);

    // Moved aside as it was read: a copy made first, and the name replaced
    // by the new store only once the copy is on disk, so that a failure
    // anywhere leaves the damaged file at the name for the next start.
    std::string aside = read.path + ".damaged-" + timestamp();
    std::error_code error;
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt)
        aside = read.path + ".damaged-" + timestamp() + "-" + std::to_string(attempt);
    runtime::Placed copyPlaced = runtime::Placed::Nothing;
    if (const int copied =
            runtime::writeFileAtomically(aside, read.bytes, runtime::ExpectedTarget::nothing(), nullptr, &copyPlaced);
        copied != 0) {
        if (copyPlaced != runtime::Placed::Nothing)
            ::unlink(aside.c_str());
        return copied == ENOSPC || copied == EDQUOT || copied == EFBIG ? std::string("the disk is full")
                                                                         : std::string(std::strerror(copied));
    }
    held_ = read.stamp;
    image_ = read.bytes;
    holdFile(std::move(read.descriptor));
    std::string written = persistQuietly();
    if (!written.empty()) {
        // The damaged file stays at the name, for the next start.
        ::unlink(aside.c_str());
        return written;
    }
    std::string counts = rescueText(rescued);
    if (added.keptValues > 0)
        counts += "; " + std::to_string(added.keptValues) + " settings this program had read that it lacked were "
                  "added" + (added.lostValues > 0 ? ", " + std::to_string(added.lostValues) + " could not be" : "");
    const std::string told = "The settings store " + file_.string() + " was damaged (" + damage +
                             "). It was moved to " + aside + ", and a new one was started in its place: " + counts +
                             ".";
    log("registry: " + told);
    notice(told);
    return {};
}

std::string Database::persistQuietly()
{
    const int error = writeImage();
    if (error == 0)
        return {};
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? std::string("the disk is full")
                                                                : std::string(std::strerror(error));
}

int Database::writeImage()
{
    // Each store carries a mark of its own from its first write on, so that
    // another store put at the name is known from this one changed.
    if (bigEndian(image_, LineageOffset) == 0) {
        int code = SQLITE_OK;
        if (collectRows(db_, "PRAGMA user_version", &code) == "0" && code == SQLITE_OK) {
            std::uint32_t mark = 0;
            while (mark == 0 && ::getrandom(&mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark)) {
            }
            if (mark == 0)
                mark = static_cast<std::uint32_t>(::getpid()) | 1u;
            // Kept within the range a signed 32-bit user version reads back.
            mark &= 0x7fffffffu;
            if (mark == 0)
                mark = 1;
            sqlite3_exec(db_, ("PRAGMA user_version = " + std::to_string(mark)).c_str(), nullptr, nullptr, nullptr);
        }
    }
    sqlite3_int64 size = 0;
    std::string bytes;
    if (unsigned char* data = sqlite3_serialize(db_, "main", &size, SQLITE_SERIALIZE_NOCOPY); data != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    } else if (data = sqlite3_serialize(db_, "main", &size, 0); data != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        sqlite3_free(data);
    }
    if (!isDatabaseHeader(bytes))
        return ENOMEM;
    // A plain rollback-mode file, which every build reads; its counter moves
    // with each change, for other programs' looks.
    bytes[WriteVersionByte] = 1;
    bytes[ReadVersionByte] = 1;
    const std::uint32_t counter = std::max(bigEndian(bytes, CounterOffset), held_.counter + 1);
    putBigEndian(bytes, CounterOffset, counter);
    putBigEndian(bytes, ValidForOffset, counter);
    // A change that leaves the file's bytes as they were is kept as it
    // stands: nothing is written or flushed.
    if (held_.known && !remaking_ && rewriting_.empty() && sameBesideTheCounter(bytes, image_))
        return 0;

    Descriptor placed;
    std::string target;
    int unflushed = 0;
    if (const int error = putInPlace(bytes, placed, target, unflushed); error != 0)
        return error;
    if (unflushed != 0 && !unflushedTold_) {
        try {
            const std::string told = "A settings change was kept in " + file_.string() +
                                     ", but its folder could not be flushed to disk (" + std::strerror(unflushed) +
                                     "), so a crash soon may lose it.";
            log("registry: " + told);
            notice(told);
            unflushedTold_ = true;
        } catch (const std::bad_alloc&) {
            // Kept all the same; told by the next change whose flush fails.
        }
    }
    held_ = Stamp{};
    if (struct stat written {}; placed.valid() && ::fstat(placed.get(), &written) == 0)
        held_ = Stamp::of(written, bytes);
    image_ = std::move(bytes);
    heldPath_ = std::move(target);
    holdFile(std::move(placed));
    return 0;
}

int Database::putInPlace(const std::string& bytes, Descriptor& placed, std::string& path, int& unflushed)
{
    Exchange local;
    Exchange& change = exchange_ != nullptr ? *exchange_ : local;
    // Under the lock of the file at the name: no change of this library is
    // between its exchange and its look at what came out.
    runtime::removeAbandonedTemporaries(file_.string());
    removeAbandonedCopies();
    const runtime::WriteFolder place(file_.string());
    if (place.error() != 0)
        return place.error();
    path = place.path();
    const int folder = place.descriptor();
    const std::string& name = place.name();
    // Opens the file a plain write put at the name, to hold it.
    const auto holdWritten = [&](const runtime::ExpectedTarget& written) {
        Descriptor opened(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (opened.valid() && ::fstat(opened.get(), &status) == 0 &&
            static_cast<std::uint64_t>(status.st_dev) == written.device &&
            static_cast<std::uint64_t>(status.st_ino) == written.inode)
            placed = std::move(opened);
    };
    if (!change.expected.valid() || !place.exists()) {
        // Nothing was read, or the file read is gone since: made where
        // nothing is, never over a file another program made meanwhile.
        remaking_ = remaking_ || change.expected.valid();
        runtime::ExpectedTarget written;
        runtime::Placed was = runtime::Placed::Nothing;
        const int error =
            runtime::writeFileAtomically(path, bytes, runtime::ExpectedTarget::nothing(), &written, &was);
        if (was == runtime::Placed::Nothing)
            return error;
        holdWritten(written);
        unflushed = error;
        return 0;
    }
    if (!S_ISREG(place.entry().st_mode))
        return EEXIST;

    // Locked until the change ends: another program that finds it at the
    // name waits until this one has looked at what came out.
    std::string temporary;
    Descriptor file(runtime::writeTemporaryBeside(folder, name, bytes, place.entry().st_mode, temporary));
    if (!file.valid())
        return errno;
    auto removeTemporary = runtime::onScopeExit([&] {
        if (named(folder, temporary, file.get()))
            ::unlinkat(folder, temporary.c_str(), 0);
    });
    // Ownership can only be kept by a privileged process.
    [[maybe_unused]] const int ignored = ::fchown(file.get(), place.entry().st_uid, place.entry().st_gid);

    if (exchangeCall()(folder, temporary.c_str(), name.c_str()) != 0) {
        const int error = errno;
        // Gone since it was looked at: met again from the start.
        if (error == ENOENT)
            return EEXIST;
        if (error != EINVAL && error != ENOSYS)
            return error;
        // A file system that cannot exchange: renamed over the file read,
        // only while it is still at the name, under both locks.
        removeTemporary.runNow();
        struct stat read {};
        if (::fstat(change.expected.get(), &read) != 0)
            return errno;
        runtime::ExpectedTarget written;
        runtime::Placed was = runtime::Placed::Nothing;
        const int placedError = runtime::writeFileAtomically(
            path, bytes,
            runtime::ExpectedTarget::file(static_cast<std::uint64_t>(read.st_dev), static_cast<std::uint64_t>(read.st_ino)),
            &written, &was);
        if (was == runtime::Placed::Nothing)
            return placedError;
        holdWritten(written);
        unflushed = placedError;
        change.expected = Descriptor(placed.valid() ? ::dup(placed.get()) : -1);
        return 0;
    }
    removeTemporary.release();
    struct stat out {};
    struct stat expected {};
    const bool cameOut = ::fstatat(folder, temporary.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0;
    const bool asRead = cameOut && ::fstat(change.expected.get(), &expected) == 0 && sameInode(out, expected);
    if (cameOut && !asRead) {
        // Another program's file, put at the name since this change read
        // it: read, for the change to be made again on it.
        FileRead other;
        if (S_ISREG(out.st_mode))
            other.descriptor.reset(::openat(folder, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (other.descriptor.valid() && ::fstat(other.descriptor.get(), &opened) == 0 && sameInode(opened, out) &&
            readWhole(other.descriptor.get(), other.bytes) == 0) {
            other.kind = FileRead::Kind::Read;
            other.path = path;
            other.stamp = Stamp::of(opened, other.bytes);
            change.aside.emplace_back(temporary, Descriptor(::dup(other.descriptor.get())));
            change.cameOutName = temporary;
            change.expected = std::move(file);
            change.cameOut = std::move(other);
            return EAGAIN;
        }
        // Something that is no file (a link, a folder), or a file that
        // cannot be read: put back as it stood, the name met again.
        if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0 &&
            named(folder, temporary, file.get()))
            ::unlinkat(folder, temporary.c_str(), 0);
        return EEXIST;
    }
    if (asRead)
        ::unlinkat(folder, temporary.c_str(), 0);
    else
        try {
            log("registry: what the exchange took out of " + path + " was gone before it could be looked at "
                "(another program removed it); the change is kept");
        } catch (const std::bad_alloc&) {
            // Kept all the same: the new file is in place.
        }
    change.cameOutName.clear();
    if (const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); listed >= 0) {
        // A file system that cannot flush folders loses nothing by it.
        if (runtime::placingCalls().syncFolder(listed) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP && errno != ENOSYS)
            unflushed = errno;
        ::close(listed);
    }
    change.expected = Descriptor(::dup(file.get()));
    placed = std::move(file);
    return 0;
}

void Database::withdraw() noexcept
{
    if (exchange_ == nullptr || exchange_->cameOutName.empty())
        return;
    const std::string came = std::exchange(exchange_->cameOutName, std::string());
    const runtime::WriteFolder place(file_.string());
    // Only while this change's own file is still at the name.
    if (place.error() != 0 || !named(place.descriptor(), place.name(), exchange_->expected.get()))
        return;
    if (::renameat2(place.descriptor(), came.c_str(), place.descriptor(), place.name().c_str(), RENAME_EXCHANGE) == 0 &&
        named(place.descriptor(), came, exchange_->expected.get()))
        ::unlinkat(place.descriptor(), came.c_str(), 0);
}

void Database::clearAside() noexcept
{
    if (exchange_ == nullptr || exchange_->aside.empty())
        return;
    const runtime::WriteFolder place(file_.string());
    for (const auto& [name, descriptor] : exchange_->aside)
        if (place.error() == 0 && named(place.descriptor(), name, descriptor.get()))
            ::unlinkat(place.descriptor(), name.c_str(), 0);
    exchange_->aside.clear();
}

void Database::removeAbandonedCopies() const
{
    // A copy of a damaged store is written through a temporary of its own
    // name (".<store>.damaged-<time>.~saving~…"), which a kill leaves: the
    // writers' clean-up removes those no save holds, asked for each.
    const runtime::WriteFolder place(file_.string());
    if (place.error() != 0)
        return;
    const std::string prefix = "." + place.name() + ".damaged-";
    constexpr std::string_view Marker = ".~saving~";
    const int listed = ::openat(place.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    std::vector<std::string> targets;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view found = entry->d_name;
        if (const std::size_t marker = found.rfind(Marker); found.starts_with(prefix) && marker != std::string_view::npos)
            targets.emplace_back(found.substr(1, marker - 1));
    }
    ::closedir(listing);
    for (const std::string& target : targets)
        runtime::removeAbandonedTemporaries(place.pathOf(target));
}

Status Database::writeFailed(int error)
{
    const std::string gone = remaking_ ? "It was deleted while the program ran, and no new one could be made. " : "";
    remaking_ = false;
    switch (error) {
    case EEXIST: {
        // Something was put at the name, again and again, by a program that
        // takes no lock: told, as a change not kept.
        const std::string told = "A settings change was not kept: another file was put at " + file_.string() +
                                 " each time it was written.";
        log("registry: " + told);
        notice(told);
        return status::IoFailed;
    }
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        stopWritingFromNowOn(status::IoFailed, gone + "It can no longer be written: the disk is full.");
        return status::IoFailed;
    case EACCES:
    case EPERM:
    case EROFS: {
        std::string reason = writeProblem();
        if (reason.empty())
            reason = runtime::fileProblemReason(file_.string(), error);
        if (reason.empty())
            reason = "It can no longer be written (" + std::string(std::strerror(error)) + ").";
        stopWritingFromNowOn(status::IoFailed, gone + reason);
        return status::IoFailed;
    }
    default:
        stopWritingFromNowOn(status::IoFailed,
                             gone + "It can no longer be written (" + std::string(std::strerror(error)) + ").");
        return status::IoFailed;
    }
}

bool Database::takeLock(int& descriptor)
{
    descriptor = -1;
    // Memory may run out with the lock taken (a notice): a descriptor left
    // open would keep its lock, and this program would then wait on itself
    // at each later change.
    auto unheld = runtime::onScopeExit([&descriptor] {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    });
    const std::string name = resolvedName() + ".lock";
    // Made and opened through the guard: a link another user planted
    // there is refused.
    descriptor = runtime::openForWriting(name, O_RDWR | O_CREAT, 0600);
    if (descriptor < 0 && errno == EACCES && !runtime::unfollowedLink(name).empty()) {
        stopWritingFromNowOn(status::AccessDenied, runtime::fileProblemReason(name, EACCES));
        return false;
    }
    // Another user's lock file, which this user may only read: a read
    // is all a lock needs.
    if (descriptor < 0 && errno == EACCES)
        descriptor = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        struct stat standing {};
        if (error == EACCES && ::lstat(name.c_str(), &standing) == 0 && standing.st_uid != ::geteuid()) {
            stopWritingFromNowOn(status::IoFailed,
                                 "Beside it, its lock file " + name + " belongs to another user and may not be "
                                 "opened. Whoever owns the folder " +
                                     std::filesystem::path(name).parent_path().string() +
                                     " can remove it once no program uses the store, which then makes a new one; or "
                                     "set GEARSUITE_REGISTRY to a file in a folder of your own.");
            return false;
        }
        const std::string kind = runtime::specialFileKind(name);
        stopWritingFromNowOn(status::IoFailed, kind.empty() ? "Its lock file " + name + " cannot be opened (" +
                                                                  std::strerror(error) + ")."
                                                            : "Beside it, " + name + " is " + kind +
                                                                  ", where the settings store keeps its lock file.");
        return false;
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) == 0 && opened.st_uid != ::geteuid() && besideTold_.insert(name).second) {
        const std::string folder = std::filesystem::path(name).parent_path().string();
        const std::string told = "Beside the settings store " + file_.string() + ", its lock file " + name +
                                 " belongs to another user, who can keep this user's changes from being kept. "
                                 "Whoever owns the folder " + folder + " can remove it once no program uses the store, "
                                 "which then makes a new one; or set GEARSUITE_REGISTRY to a file in a folder of "
                                 "your own.";
        log("registry: " + told);
        notice(told);
    }
    // Another program's change is waited for. Which file this is decides
    // nothing: removed, moved or replaced, it costs a wait or a redo,
    // as the file at the name is locked and exchanged on its own.
    if (!lockWaiting(descriptor)) {
        ::close(descriptor);
        descriptor = -1;
        return false;
    }
    unheld.release();
    return true;
}

void Database::settleBeside()
{
    const std::string base = heldPath_.empty() ? resolvedName() : heldPath_;
    const std::string folder = std::filesystem::path(base).parent_path().string();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string path = base + suffix;
        struct stat standing {};
        if (::lstat(path.c_str(), &standing) != 0)
            continue;
        const std::string key = path + "@" + std::to_string(standing.st_ino);
        if (besideTold_.contains(key))
            continue;
        besideTold_.insert(key);
        if (S_ISREG(standing.st_mode) && standing.st_uid == ::geteuid()) {
            // Never opened, never removed: moved where no database's name pairs with it.
            std::string aside = path + ".aside-" + timestamp();
            std::error_code error;
            for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt)
                aside = path + ".aside-" + timestamp() + "-" + std::to_string(attempt);
            if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
                const std::string told = "Beside the settings store " + file_.string() + ", " + path +
                                         " was left by an earlier program. It was moved to " + aside +
                                         " and not used: the store was read as it stands.";
                log("registry: " + told);
                notice(told);
                continue;
            }
            const std::string told = "Beside the settings store " + file_.string() + ", " + path +
                                     " was left by an earlier program and could not be moved aside (" +
                                     std::strerror(errno) + "). It is not used: the store was read as it stands.";
            log("registry: " + told);
            notice(told);
            continue;
        }
        const std::string kind = S_ISREG(standing.st_mode) ? std::string() : runtime::specialFileKind(path);
        const std::string what = standing.st_uid != ::geteuid() ? std::string(" belongs to another user")
                                 : kind.empty()                 ? std::string(" is not a file")
                                                                : " is " + kind;
        const std::string told = "Beside the settings store " + file_.string() + ", " + path + what +
                                 ". It is left where it is and not used: the store was read as it stands. Whoever "
                                 "owns the folder " + folder + " can remove it.";
        log("registry: " + told);
        notice(told);
    }
}

Status Database::lockedPastTheWait()
{
    if (lockedOut_)
        return status::IoFailed;
    lockedOut_ = true;
    const std::string reason = file_.string() + " stayed locked by another program for more than " +
                               std::to_string(LockWait.count()) + " seconds";
    log("registry: " + reason + "; this change and every later one are not kept");
    refuseWrites(status::IoFailed, reason);
    // The line above said it for every later change.
    refusalLogged_ = true;
    if (userNotice_.empty())
        tellUser("Another program kept it locked for more than " + std::to_string(LockWait.count()) + " seconds.",
                 ChangesFromNowOn);
    return status::IoFailed;
}

std::string Database::writeProblem() const
{
    const std::string consequence = "no settings can be kept there";
    if (std::string folder = runtime::folderWriteProblem(file_.string(), nullptr, consequence); !folder.empty())
        return folder;
    if (const std::filesystem::path folder = std::filesystem::path(resolvedName()).parent_path(); !folder.empty()) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0)
            return "Its folder " + folder.string() + " cannot be made.";
        if (!S_ISDIR(status.st_mode))
            return folder.string() + " is not a folder.";
    }
    const std::string path = heldPath_.empty() ? resolvedName() : heldPath_;
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        if (errno == EROFS)
            return "The file system is read-only: " + consequence + ".";
        return "This user may not write the file.";
    }
    return {};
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

void Database::stopWritingFromNowOn(Status status, const std::string& reason)
{
    log("registry: " + file_.string() + ": " + reason + " No change is kept from now on in this run.");
    refuseWrites(status, file_.string() + ": " + reason);
    // The line above said it for every later change.
    refusalLogged_ = true;
    if (userNotice_.empty())
        tellUser(reason, ChangesFromNowOn);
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

void Database::notice(const std::string& text) { notices_.push_back(text); }

void Database::log(std::string_view message) const
{
    if (logger_) {
        logger_(message);
        return;
    }
    std::cerr << message << '\n';
}

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

Status Database::failure(int sqliteCode, std::string_view what)
{
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(sqliteCode);
    log("registry: " + std::string(what) + " failed in " + file_.string() + ": " + message);
    switch (sqliteCode) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return status::AccessDenied;
    default:
        return status::IoFailed;
    }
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
