#pragma once

#include "registry/RegistryTypes.h"
#include "registry/Rescue.h"
#include "registry/Store.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct stat;

// The SQLite side of the store. Internal to the store.
//
// The store's file is read whole, through the writers' path guard, into a
// database in memory, and every read is answered from there. SQLite opens no
// file: it is given the bytes, and gives back the bytes of the changed
// database, which is written whole to a temporary beside the file, flushed,
// and put in place by an atomic exchange with the file at the name. So no
// journal, log or shared-memory file ever stands beside the store, and a
// program killed at any moment leaves the old file or the new one.
//
// A change goes: the lock file beside the store taken (the one older builds
// take, waited for up to 5 s); the file at the name opened and locked itself
// (waited for up to 5 s, and opened again when another program's change
// replaced it meanwhile), read again when it is not the one last read; the
// change applied in memory; the whole written and exchanged with the file
// at the name. What the exchange takes out is looked at through the
// descriptor held open since the read: the file the change was read from
// is removed; any other (a program that took no lock put it there) is read,
// the change made again on it, and the exchange repeated, a few times at
// most. The lock file's identity decides nothing: removed, moved or swapped,
// it can cost a wait or a redo, never a change. Where the file system cannot
// exchange, the file is renamed over the one read, as older builds did,
// under both locks. A change that leaves the file's bytes as they were
// writes nothing. The file held, emptied or damaged in place, is written
// again from what the program read, with its change. Before a read, the
// file at the name is looked at (its device, inode, size and times, and
// while those cannot yet tell, its change counter) and read again when
// another program changed it.
//
// Journals, write-ahead logs and shared-memory files found beside the store
// can only be an older build's or another program's: none is ever opened.
// The user's own are moved aside, anyone else's left; both are told once.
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

// Told when the store is about to answer from another database (another
// program's change was read): before, while the old one can still be read,
// and after, so that what refers into it (key ids) is found again.
class StoreFollower {
public:
    virtual void beforeSwap() = 0;
    virtual void afterSwap() = 0;

protected:
    ~StoreFollower() = default;
};

// The exchange of two names in one folder that puts a new store in place:
// the system's renameat2(RENAME_EXCHANGE), which a test replaces to act out
// a file system that lacks it. 0, or -1 with errno set.
using ExchangeCall = int (*)(int folder, const char* from, const char* to);
ExchangeCall& exchangeCall();

// A file descriptor owned: closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.descriptor_, -1));
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    void reset(int descriptor = -1) noexcept;

private:
    int descriptor_ = -1;
};

class Database {
public:
    Database(std::filesystem::path file, Logger logger);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // True when changes are refused this run.
    bool readOnly() const { return readOnly_; }
    // True when nothing was read from a file (the defaults stand in), every
    // change refused.
    bool temporary() const { return temporary_; }
    // Why the store keeps no changes this run, for the user, naming the file;
    // empty while changes are kept.
    const std::string& userNotice() const { return userNotice_; }
    // Gets userNotice() once: at once when there is one, else when one
    // arises; and each other notice once.
    void setNoticeHandler(NoticeHandler handler);
    // Hands notices not yet told to the handler; between store calls only,
    // as the handler may show a window whose events use the store again.
    void tellNotice() noexcept;
    void setFollower(StoreFollower* follower) { follower_ = follower; }

    sqlite3_stmt* statement(Sql sql) const { return statements_[static_cast<std::size_t>(sql)]; }
    int changes() const;
    // Logs an SQLite failure in memory and gives the status callers see.
    Status failure(int sqliteCode, std::string_view what);

    // Runs `work` as one change of the file (see the class comment) unless a
    // change is already under way, which it then joins. A store that refuses
    // changes returns its status (5 or 1016) without running it, the first
    // refusal logged. `work` finds every key again itself: the file may be
    // read again before it runs.
    Status write(const std::function<Status()>& work);
    // One try at it; `redo` set when the file at the name is to be read
    // and locked again (only while `mayRedo`).
    Status writeOnce(const std::function<Status()>& work, bool mayRedo, bool& redo);
    // Runs `work` in memory only, never written: for the store's own layout
    // (its roots), which the first change writes.
    Status setUp(const std::function<Status()>& work);
    // Before a read: reads the file again when another program changed it.
    void refresh();

    void log(std::string_view message) const;

private:
    // A file as it was read: which file it was and how it stood.
    struct Stamp {
        bool known = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        timespec modified{};
        timespec changed{};
        // The header's change counter, when the file is a database.
        std::uint32_t counter = 0;
        // Times may not yet tell this file from one put in its place within
        // the clock's step: the counter is looked at as well.
        bool recent = true;
        bool sameFile(const Stamp& other) const;
        // A file read whole as `bytes`, its status taken as it was read.
        static Stamp of(const struct ::stat& status, const std::string& bytes);
    };
    struct FileRead;
    struct Exchange;
    enum class Adopted { Store, NotASettingsStore, Damaged, Failed };

    // The file at the name read whole, its descriptor kept; with `locked`,
    // locked too, and read only once it is still the file at the name.
    FileRead readFile(bool locked = false) const;
    FileRead readOnce(bool locked, bool& moved) const;
    // Makes `bytes` the database answered from, `prepare` run on it first; the outcome.
    Adopted adopt(std::string bytes, std::string* damage, const std::function<void(sqlite3*)>& prepare = {});
    // The same for a file read, which becomes the file held; when it is
    // another store than the one held, followAnotherStore.
    Adopted adoptRead(FileRead& read, std::string* damage);
    // Another store `read` (or the file emptied) in place of the one held as
    // `previous`: what the program held added to `db`, made of it, where
    // that store was made since; what to tell.
    std::string followAnotherStore(sqlite3* db, const std::string& previous, const Stamp& previousStamp,
                                   const FileRead& read) const;
    bool openImage(std::string bytes, sqlite3*& db, std::string* damage, bool* foreign);
    bool prepare();
    void swapIn(sqlite3* db);
    void reloadIfChanged();
    // Keeps the file held open as `descriptor`, the one it was read from.
    void holdFile(Descriptor descriptor);
    // `read`, the file at the name read under the lock (or what an exchange
    // took out), made the database answered from when it is not what the
    // program holds; false when changes end here (told).
    bool catchUp(FileRead read);
    // What can be read from the damaged file's bytes, in a new database
    // answered from.
    // With `held`, what the program holds: added where the rescue lacks it
    // (`added` says how much).
    RescueResult rescueIntoMemory(const std::string& damaged, const std::string& held = {},
                                  RescueResult* added = nullptr);
    // Under the lock: the damaged file read as `read` is copied aside and a
    // new store holding what could be read from it put in its place; why
    // not, or empty.
    std::string replaceDamaged(FileRead& read, const std::string& damage);
    // Under the lock: the file held, emptied or damaged in place since it
    // was read (`damage` says how), is written again by the change under way
    // from what the program holds, its bytes copied aside first; false when
    // they could not be (told).
    bool rewriteDamagedInPlace(const FileRead& read, const std::string& damage);
    // Whether `read` is the file held, read whole before, now emptied or
    // damaged in place; `damage` says how.
    bool damagedInPlace(const FileRead& read, std::string* damage);
    // Writes the database whole in place of the file (see the class
    // comment); the failure's reason given back, nothing told.
    std::string persistQuietly();
    // 0, or the errno of the write that failed: EEXIST when the file at the
    // name is to be read again, EAGAIN when the exchange took out another
    // file than expected (exchange_->cameOut, to be built on).
    int writeImage();
    // Puts `bytes` at the name in the change under way; as writeImage. Once
    // put there: the new file open as `placed`, at `path`, and the errno of
    // its folder's flush to disk in `unflushed` (0 when flushed).
    int putInPlace(const std::string& bytes, Descriptor& placed, std::string& path, int& unflushed);
    // Puts back what the last exchange took out, when the change made on it
    // is not kept.
    void withdraw() noexcept;
    // Removes the files the change under way left at its temporary names.
    void clearAside() noexcept;
    void removeAbandonedCopies() const;
    Status writeFailed(int error);
    // No file can be used this run: the defaults stand, told.
    void cannotUse(const std::string& reason, Status refusal);
    // Back to the file as last read or written, after a change not kept.
    void restoreHeld() noexcept;
    bool takeLock(int& descriptor);
    void settleBeside();
    Status lockedPastTheWait();
    void refuseWrites(Status status, std::string reason);
    void stopWritingFromNowOn(Status status, const std::string& reason);
    void tellUser(const std::string& reason, std::string_view consequence);
    void notice(const std::string& text);
    std::string writeProblem() const;
    std::string resolvedName() const;
    void close();

    std::filesystem::path file_;
    Logger logger_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> statements_{};
    StoreFollower* follower_ = nullptr;
    // The file last read or written, and its bytes.
    Stamp held_;
    // A file found at the name by a read that could not be taken (damaged,
    // or no settings store), not read again while it stands as it was.
    Stamp passedOver_;
    // The file held, open since it was read, so that its inode number stays
    // its own.
    Descriptor heldDescriptor_;
    std::string image_;
    std::string heldPath_;
    bool readOnly_ = false;
    bool temporary_ = false;
    Status refusal_ = 0;
    std::string refusalReason_;
    std::string userNotice_;
    bool refusalLogged_ = false;
    bool lockedOut_ = false;
    NoticeHandler noticeHandler_;
    bool noticeTold_ = false;
    std::vector<std::string> notices_;
    std::set<std::string> besideTold_;
    bool unflushedTold_ = false;
    bool remadeTold_ = false;
    bool replacedTold_ = false;
    // The change under way makes the store again, deleted since it was read.
    bool remaking_ = false;
    // The change under way writes the store again from what the program
    // holds: the file it read was emptied or damaged in place since. What
    // to tell once it is kept.
    std::string rewriting_;
    // A change not kept is still in memory: restoreHeld ran out of memory.
    bool restorePending_ = false;
    int transactionDepth_ = 0;
    // The change under way, while it writes.
    Exchange* exchange_ = nullptr;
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
