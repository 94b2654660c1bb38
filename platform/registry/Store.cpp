/*
 * Maps a handle-based registry interface (open, create and close keys, read, set and delete
 * values, list children, delete trees) onto a key table and a value table kept by
 * detail::Database. Store::Impl holds the open handles, each tied to a key id and the access mask
 * it was opened with, and the ids of the five root keys, which need no handle of their own. Most
 * reading calls first call followStoreFile, and every change runs inside database.write with a
 * lambda that looks its handle up again, as that lambda may run more than once. When the database
 * swaps files, beforeSwap records each handle's key path and afterSwap finds the key of that path
 * in the new file.
 */
#include "registry/Store.h"

#include "registry/Database.h"
#include "registry/Rescue.h"
#include "runtime/ScopeExit.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace registry {

namespace {

using detail::foldCase;
using detail::Query;
using detail::Sql;

// Limits checked before any query: each name in a key path may be at most 255 bytes, and a value
// name at most 16383 bytes.
constexpr std::size_t MaxKeyNameLength = 255;
constexpr std::size_t MaxValueNameLength = 16383;
// Handles handed out for opened keys count up from here; allocateHandle also skips 0, root handles
// and handles in use.
constexpr Handle FirstKeyHandle = 0x100;
// The id of a key no file holds: a handle to it reports the key deleted.
constexpr std::int64_t NoKey = -1;

// Pairs a root handle with the name its root key row is stored under; that name, case-folded, is
// what the RootId query is given.
struct RootKey {
    Handle handle;
    const char* name;
};

// The five roots; loadRoots compares the number of ids it has read against this array's size to
// tell whether any root is missing.
constexpr RootKey Roots[] = {
    {root::ClassesRoot, "HKEY_CLASSES_ROOT"}, {root::CurrentUser, "HKEY_CURRENT_USER"},
    {root::LocalMachine, "HKEY_LOCAL_MACHINE"}, {root::Users, "HKEY_USERS"},
    {root::CurrentConfig, "HKEY_CURRENT_CONFIG"},
};

bool isRoot(Handle handle)
{
    for (const RootKey& rootKey : Roots)
        if (rootKey.handle == handle)
            return true;
    return false;
}

// Splits a key path into its names; one leading and one trailing "\" are
// ignored, an empty name anywhere else is refused.
Status splitPath(std::string_view path, std::vector<std::string_view>& names)
{
    // The list is cleared first, so an empty path leaves no names, which walk takes to mean the
    // base key itself. The names are views into `path` and stay valid only while the caller's
    // string does. Example: "\\Software\\App\\" gives ["Software", "App"], "A\\\\B" is refused,
    // and "\\" gives no names.
    names.clear();
    if (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return status::Success;
    while (true) {
        const std::size_t separator = path.find('\\');
        const std::string_view name = path.substr(0, separator);
        // Each name is checked on its own: empty (two separators in a row), longer than the limit,
        // or holding a NUL byte.
        if (name.empty() || name.size() > MaxKeyNameLength || name.find('\0') != std::string_view::npos)
            return status::InvalidParameter;
        names.push_back(name);
        if (separator == std::string_view::npos)
            return status::Success;
        path.remove_prefix(separator + 1);
    }
}

bool validValueName(std::string_view name)
{
    // An empty value name passes, as does any name without a NUL byte that fits the limit.
    return name.size() <= MaxValueNameLength && name.find('\0') == std::string_view::npos;
}

void stripMachinePrefix(std::string_view& machine)
{
    // Any number of leading backslashes is removed, so "\\\\host" and "host" name the same
    // machine.
    while (!machine.empty() && machine.front() == '\\')
        machine.remove_prefix(1);
}

bool isThisMachine(std::string_view machine)
{
    stripMachinePrefix(machine);
    // An empty name, "." and "localhost" in any letter case all mean this machine, without asking
    // for the host name.
    if (machine.empty() || machine == "." || foldCase(machine) == "localhost")
        return true;
    // The buffer is zeroed and one byte short is passed, so the name stays NUL-terminated even
    // when gethostname truncates it; if the call fails, the name counts as another machine.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return false;
    return foldCase(machine) == foldCase(host);
}

// Hands the store's notice, when one arose during a store call, to the
// program once the call is over: its statements are done with by then.
class NoticeAfterCall {
public:
    // Each store call declares this before any Query, so it is destroyed last and tellNotice runs
    // only after that call's statements have been released.
    explicit NoticeAfterCall(detail::Database& database) : database_(database) {}
    ~NoticeAfterCall() { database_.tellNotice(); }
    NoticeAfterCall(const NoticeAfterCall&) = delete;
    NoticeAfterCall& operator=(const NoticeAfterCall&) = delete;

private:
    detail::Database& database_;
};

} // namespace

// Registered with the database as its follower, so the database calls beforeSwap and afterSwap
// around reading another program's file.
struct Store::Impl : detail::StoreFollower {
    struct OpenKey {
        // The key id, or NoKey once the key could not be found after a swap.
        std::int64_t id;
        std::uint32_t access;
    };

    detail::Database database;
    // Only non-root handles are stored here; root handles resolve through rootIds.
    std::unordered_map<Handle, OpenKey> handles;
    std::unordered_map<Handle, std::int64_t> rootIds;
    Handle nextHandle = FirstKeyHandle;
    // Scratch list of names from the last splitPath, reused by walk and by createKey's write
    // lambda; its views point into the subKey of the running call only.
    std::vector<std::string_view> names;
    // The paths of the open keys while the store swaps its database.
    std::unordered_map<Handle, std::optional<std::vector<std::string>>> swapping;

    Impl(std::filesystem::path file, Logger logger) : database(std::move(file), std::move(logger))
    {
        // The follower is set before the roots are loaded, so a swap the database makes while
        // loading already updates this Impl.
        database.setFollower(this);
        loadRoots();
    }
    ~Impl() { database.setFollower(nullptr); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // When the store reads another program's change, each open handle goes
    // on with the key of the same path in it (a key it lacks reads as
    // deleted; one deleted before stays so).
    void beforeSwap() override
    {
        // A handle to a key already gone maps to no path, so idOfPath gives it NoKey again after
        // the swap.
        swapping.clear();
        for (const auto& [handle, key] : handles)
            swapping[handle] = key.id == NoKey ? std::nullopt : pathOf(key.id);
    }
    void afterSwap() override
    {
        // Roots are read again, since the swapped-in file may hold them under other ids.
        rootIds.clear();
        loadRoots();
        for (auto& [handle, key] : handles)
            key.id = idOfPath(swapping[handle]);
        swapping.clear();
    }

    // Before each read: another program's change is read.
    void followStoreFile() { database.refresh(); }

    // The folded names from the root down to a key; none when it is gone.
    std::optional<std::vector<std::string>> pathOf(std::int64_t id)
    {
        // Climbs with KeyParent, taking column 1 as the name and column 0 as the parent id, leaf
        // first; the list is reversed at the root. Example: App under Software under the
        // current-user root yields the root name, then "software", then "app".
        std::vector<std::string> path;
        // A loop in a file would never reach a root.
        for (int depth = 0; depth < 100000; ++depth) {
            Query query(database, Sql::KeyParent);
            query.bind(1, id);
            if (query.step() != SQLITE_ROW)
                return std::nullopt;
            path.push_back(query.text(1));
            id = query.integer(0);
            if (id == 0)
                return std::vector<std::string>(path.rbegin(), path.rend());
        }
        return std::nullopt;
    }

    std::int64_t idOfPath(const std::optional<std::vector<std::string>>& path)
    {
        // No path, or an empty one, means the key is gone.
        if (!path || path->empty())
            return NoKey;
        std::int64_t id = NoKey;
        {
            // The first name must be a root; each further name is looked up as the child of the id
            // before it, and any miss gives NoKey.
            Query root(database, Sql::RootId);
            root.bind(1, path->front());
            if (root.step() != SQLITE_ROW)
                return NoKey;
            id = root.integer(0);
        }
        for (std::size_t i = 1; i < path->size(); ++i) {
            Query query(database, Sql::ChildKey);
            // The names are bound as they are, without folding, because pathOf returns them folded
            // already.
            query.bind(1, id).bind(2, (*path)[i]);
            if (query.step() != SQLITE_ROW)
                return NoKey;
            id = query.integer(0);
        }
        return id;
    }

    void loadRoots()
    {
        // Any root missing from the file leads to inserting them and reading again.
        readRoots();
        // Made in memory when missing, and written by the first change:
        // opening writes nothing.
        if (rootIds.size() == std::size(Roots))
            return;
        insertRoots();
        readRoots();
    }

    void readRoots()
    {
        for (const RootKey& rootKey : Roots) {
            Query select(database, Sql::RootId);
            // Root names are looked up case-folded, the same form insertRoots stores in its second
            // column.
            select.bind(1, foldCase(rootKey.name));
            // An unreadable root stays unknown: its handle then reports an invalid handle.
            if (select.step() == SQLITE_ROW)
                rootIds[rootKey.handle] = select.integer(0);
        }
    }

    void insertRoots()
    {
        // The roots are written through setUp, stopping at the first insert that fails and
        // reporting that failure.
        database.setUp([this] {
            for (const RootKey& rootKey : Roots) {
                Query insert(database, Sql::InsertRoot);
                insert.bind(1, std::string_view(rootKey.name)).bind(2, foldCase(rootKey.name));
                const int code = insert.step();
                if (code != SQLITE_DONE)
                    return database.failure(code, "creating the roots");
            }
            return status::Success;
        });
    }

    // The key a handle stands for, checking that it was opened with `needed` rights.
    Status keyOf(Handle handle, std::uint32_t needed, std::int64_t& id) const
    {
        // Root handles need no rights and resolve through rootIds; `needed` is checked only for
        // opened handles.
        if (isRoot(handle)) {
            const auto found = rootIds.find(handle);
            if (found == rootIds.end())
                return status::InvalidHandle;
            id = found->second;
            return status::Success;
        }
        const auto found = handles.find(handle);
        if (found == handles.end())
            return status::InvalidHandle;
        // Every needed bit must be in the mask, so a needed of 0 passes any opened handle.
        // Example: a handle opened with QueryValue alone, asked for SetValue, gets AccessDenied.
        if ((found->second.access & needed) != needed)
            return status::AccessDenied;
        id = found->second.id;
        return status::Success;
    }

    // 0 while the key exists, 1010 once it has been deleted.
    Status keyStatus(std::int64_t id)
    {
        // A handle whose id is NoKey finds no row and so reports KeyDeleted.
        Query query(database, Sql::KeyExists);
        query.bind(1, id);
        const int code = query.step();
        if (code == SQLITE_ROW)
            return status::Success;
        if (code == SQLITE_DONE)
            return status::KeyDeleted;
        return database.failure(code, "reading a key");
    }

    // The status for something missing below `id`: 2, or 1010 when `id` itself is gone.
    Status missingBelow(std::int64_t id, Status missing)
    {
        // Lets a missing value or child report KeyDeleted when the key it was sought under no
        // longer exists.
        const Status parent = keyStatus(id);
        return parent == status::Success ? missing : parent;
    }

    Status child(std::int64_t parent, std::string_view name, std::int64_t& id)
    {
        // Children are matched by folded name, so "App" and "APP" find the same key.
        Query query(database, Sql::ChildKey);
        query.bind(1, parent).bind(2, foldCase(name));
        const int code = query.step();
        if (code == SQLITE_ROW) {
            id = query.integer(0);
            return status::Success;
        }
        if (code == SQLITE_DONE)
            return status::FileNotFound;
        return database.failure(code, "reading a key");
    }

    Status walk(std::int64_t base, std::int64_t& id)
    {
        // With no names the base itself is the result, and its existence is checked, so opening ""
        // under a deleted key reports KeyDeleted.
        if (names.empty()) {
            id = base;
            return keyStatus(base);
        }
        std::int64_t current = base;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // `current` is both input and output: on success it moves one level down.
            const Status found = child(current, names[i], current);
            // Only a miss at the first level asks whether the base still exists; a miss deeper
            // down has a parent that was just found.
            if (found == status::FileNotFound && i == 0)
                return missingBelow(base, found);
            if (found != status::Success)
                return found;
        }
        id = current;
        return status::Success;
    }

    Status insertKey(std::int64_t parent, std::string_view name, std::int64_t& id)
    {
        Query insert(database, Sql::InsertKey);
        insert.bind(1, parent).bind(2, name).bind(3, foldCase(name));
        const int code = insert.step();
        if (code != SQLITE_DONE)
            return database.failure(code, "creating a key");
        // The new id is read from the connection that owns the InsertKey statement, right after
        // its step.
        id = sqlite3_last_insert_rowid(sqlite3_db_handle(database.statement(Sql::InsertKey)));
        return status::Success;
    }

    Handle allocateHandle(std::int64_t id, std::uint32_t access)
    {
        // A handle number is never 0, a root handle or one already open.
        while (handles.contains(nextHandle) || isRoot(nextHandle) || nextHandle == 0)
            ++nextHandle;
        const Handle handle = nextHandle++;
        handles[handle] = OpenKey{id, access};
        return handle;
    }

    Status run(Sql sql, std::int64_t id, std::string_view what)
    {
        // For statements that return no rows: anything but SQLITE_DONE is handed to
        // database.failure with `what`.
        Query query(database, sql);
        query.bind(1, id);
        const int code = query.step();
        return code == SQLITE_DONE ? status::Success : database.failure(code, what);
    }

    Status hasSubKeys(std::int64_t id, bool& result)
    {
        // A row means the key has at least one child; SQLITE_DONE means none.
        Query query(database, Sql::HasSubKey);
        query.bind(1, id);
        const int code = query.step();
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            return database.failure(code, "reading a key");
        result = code == SQLITE_ROW;
        return status::Success;
    }
};

Store::Store(std::filesystem::path databaseFile, Logger logger)
    : impl_(std::make_unique<Impl>(std::move(databaseFile), std::move(logger)))
{
}

Store::~Store() = default;

std::filesystem::path Store::defaultLocation()
{
    // A non-empty GEARSUITE_REGISTRY names the file outright.
    if (const char* explicitFile = std::getenv("GEARSUITE_REGISTRY"); explicitFile && *explicitFile)
        return explicitFile;
    std::filesystem::path configFolder;
    std::error_code ignored;
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME/.config, and failing that
    // the current directory. Example: HOME=/home/u with no XDG_CONFIG_HOME gives
    // /home/u/.config/gearsuite/registry.sqlite3. If current_path fails, the folder is empty and
    // the result is a relative path.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        configFolder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        configFolder = std::filesystem::path(home) / ".config";
    else
        configFolder = std::filesystem::current_path(ignored);
    return configFolder / "gearsuite" / "registry.sqlite3";
}

Store& Store::currentUser()
{
    // Built on the first call, with the default location and no logger given.
    static Store store(defaultLocation());
    return store;
}

const std::filesystem::path& Store::databaseFile() const
{
    return impl_->database.file();
}

const std::string& Store::userNotice() const
{
    return impl_->database.userNotice();
}

void Store::setNoticeHandler(NoticeHandler handler)
{
    impl_->database.setNoticeHandler(std::move(handler));
}

Status Store::openKey(Handle key, std::string_view subKey, std::uint32_t accessMask, Handle& result)
{
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    // The result is zeroed first so that every failure returns handle 0.
    result = 0;
    std::int64_t base = 0;
    // Opening a subkey needs no rights on the handle it starts from.
    if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
        return found;
    if (const Status parsed = splitPath(subKey, impl_->names); parsed != status::Success)
        return parsed;
    std::int64_t id = 0;
    if (const Status walked = impl_->walk(base, id); walked != status::Success)
        return walked;
    result = impl_->allocateHandle(id, accessMask);
    return status::Success;
}

Status Store::createKey(Handle key, std::string_view subKey, std::uint32_t accessMask, Handle& result,
                        Disposition* disposition)
{
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    result = 0;
    std::int64_t base = 0;
    if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
        return found;
    if (const Status parsed = splitPath(subKey, impl_->names); parsed != status::Success)
        return parsed;
    // Roots may always create; `at` cannot throw here because keyOf found the handle.
    const bool mayCreate = isRoot(key) || (impl_->handles.at(key).access & access::CreateSubKey);

    std::int64_t id = 0;
    // An existing key needs no write, so it opens in a store we may only read as well.
    if (impl_->walk(base, id) == status::Success) {
        if (disposition)
            *disposition = Disposition::OpenedExistingKey;
        result = impl_->allocateHandle(id, accessMask);
        return status::Success;
    }
    // The handle is taken before the change: once the key is made nothing
    // may fail for want of memory, or a key made would be told as not made.
    const Handle reserved = impl_->allocateHandle(NoKey, accessMask);
    // Unless released, the reserved handle is erased on every early return.
    auto unreserve = runtime::onScopeExit([&] { impl_->handles.erase(reserved); });
    bool created = false;
    const Status written = impl_->database.write([&] {
        // Run again when another program's change is built on.
        created = false;
        // Found again: another program's change may have been read since.
        if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
            return found;
        if (const Status parent = impl_->keyStatus(base); parent != status::Success)
            return parent;
        std::int64_t current = base;
        for (std::string_view name : impl_->names) {
            Status found = impl_->child(current, name, current);
            if (found == status::FileNotFound) {
                if (!mayCreate)
                    return status::AccessDenied;
                // Every missing level is inserted under the one before it, so a path of several
                // new names creates them all.
                found = impl_->insertKey(current, name, current);
                created = true;
            }
            if (found != status::Success)
                return found;
        }
        id = current;
        return status::Success;
    });
    if (written != status::Success)
        return written;
    unreserve.release();
    // The reserved handle is pointed at the key only once the write has succeeded.
    impl_->handles.at(reserved).id = id;
    if (disposition)
        *disposition = created ? Disposition::CreatedNewKey : Disposition::OpenedExistingKey;
    result = reserved;
    return status::Success;
}

Status Store::closeKey(Handle key)
{
    // Closing a root handle is accepted and changes nothing.
    if (isRoot(key))
        return status::Success;
    return impl_->handles.erase(key) == 1 ? status::Success : status::InvalidHandle;
}

Status Store::connectRegistry(std::string_view machineName, Handle rootKey, Handle& result)
{
    result = 0;
    // Only root handles can be connected, and connecting returns that same root handle.
    if (!isRoot(rootKey))
        return status::InvalidHandle;
    if (!isThisMachine(machineName))
        return status::BadNetPath;
    result = rootKey;
    return status::Success;
}

Status Store::queryValue(Handle key, std::string_view valueName, Value& value)
{
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    std::int64_t id = 0;
    if (const Status found = impl_->keyOf(key, access::QueryValue, id); found != status::Success)
        return found;
    if (!validValueName(valueName))
        return status::InvalidParameter;
    // The name is matched folded, as it was stored by setValue.
    Query query(impl_->database, Sql::SelectValue);
    query.bind(1, id).bind(2, foldCase(valueName));
    const int code = query.step();
    if (code == SQLITE_ROW) {
        value.type = static_cast<std::uint32_t>(query.integer(0));
        value.data = query.blob(1);
        return status::Success;
    }
    if (code == SQLITE_DONE)
        return impl_->missingBelow(id, status::FileNotFound);
    return impl_->database.failure(code, "reading a value");
}

Status Store::queryValue(Handle key, std::string_view valueName, std::uint32_t* valueType, std::uint8_t* data,
                         std::uint32_t* size)
{
    // A data buffer with no size to say how large it is is refused.
    if (data && !size)
        return status::InvalidParameter;
    Value value;
    if (const Status read = queryValue(key, valueName, value); read != status::Success)
        return read;
    if (valueType)
        *valueType = value.type;
    if (!size)
        return status::Success;
    const auto needed = static_cast<std::uint32_t>(value.data.size());
    // Too small a buffer gets the needed size and MoreData, with nothing copied. Example: *size 4
    // for a 10-byte value sets *size to 10. With no data buffer, *size just receives the size.
    if (data && *size < needed) {
        *size = needed;
        return status::MoreData;
    }
    *size = needed;
    if (data && needed > 0)
        std::memcpy(data, value.data.data(), needed);
    return status::Success;
}

Status Store::setValue(Handle key, std::string_view valueName, const Value& value)
{
    const NoticeAfterCall tell(impl_->database);
    std::int64_t id = 0;
    // Checked once before writing and again inside the write, since the lambda may run after
    // another program's change has been read.
    if (const Status found = impl_->keyOf(key, access::SetValue, id); found != status::Success)
        return found;
    if (!validValueName(valueName))
        return status::InvalidParameter;
    // Unlike reads, this call does not refresh the database first.
    return impl_->database.write([&] {
        if (const Status found = impl_->keyOf(key, access::SetValue, id); found != status::Success)
            return found;
        if (const Status exists = impl_->keyStatus(id); exists != status::Success)
            return exists;
        // A value set to what it holds changes nothing, and so writes nothing.
        {
            Query select(impl_->database, Sql::SelectValue);
            select.bind(1, id).bind(2, foldCase(valueName));
            if (select.step() == SQLITE_ROW && select.integer(0) == static_cast<std::int64_t>(value.type) &&
                select.blob(1) == value.data)
                return status::Success;
        }
        Query upsert(impl_->database, Sql::UpsertValue);
        upsert.bind(1, id).bind(2, valueName).bind(3, foldCase(valueName));
        upsert.bind(4, static_cast<std::int64_t>(value.type)).bindBlob(5, value.data);
        const int code = upsert.step();
        return code == SQLITE_DONE ? status::Success : impl_->database.failure(code, "writing a value");
    });
}

Status Store::deleteValue(Handle key, std::string_view valueName)
{
    const NoticeAfterCall tell(impl_->database);
    std::int64_t id = 0;
    if (const Status found = impl_->keyOf(key, access::SetValue, id); found != status::Success)
        return found;
    if (!validValueName(valueName))
        return status::InvalidParameter;
    return impl_->database.write([&] {
        if (const Status found = impl_->keyOf(key, access::SetValue, id); found != status::Success)
            return found;
        Query erase(impl_->database, Sql::DeleteValue);
        erase.bind(1, id).bind(2, foldCase(valueName));
        const int code = erase.step();
        if (code != SQLITE_DONE)
            return impl_->database.failure(code, "deleting a value");
        // No row deleted: the value was missing, or the key was deleted.
        if (impl_->database.changes() == 0)
            return impl_->missingBelow(id, status::FileNotFound);
        return status::Success;
    });
}

Status Store::deleteKey(Handle key, std::string_view subKey)
{
    const NoticeAfterCall tell(impl_->database);
    std::int64_t base = 0;
    if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
        return found;
    if (const Status parsed = splitPath(subKey, impl_->names); parsed != status::Success)
        return parsed;
    // A root itself cannot be deleted.
    if (impl_->names.empty() && isRoot(key))
        return status::AccessDenied;
    return impl_->database.write([&] {
        if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
            return found;
        std::int64_t id = 0;
        if (const Status walked = impl_->walk(base, id); walked != status::Success)
            return walked;
        bool hasSubKeys = false;
        if (const Status read = impl_->hasSubKeys(id, hasSubKeys); read != status::Success)
            return read;
        // Only a key without children may be deleted; its values go first, then its row.
        if (hasSubKeys)
            return status::AccessDenied;
        if (const Status erased = impl_->run(Sql::DeleteKeyValues, id, "deleting a key"); erased != status::Success)
            return erased;
        return impl_->run(Sql::DeleteKeyRow, id, "deleting a key");
    });
}

Status Store::deleteTree(Handle key, std::string_view subKey)
{
    const NoticeAfterCall tell(impl_->database);
    std::int64_t base = 0;
    if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
        return found;
    if (const Status parsed = splitPath(subKey, impl_->names); parsed != status::Success)
        return parsed;
    // With no path, the key named by the handle is kept and only everything below it is deleted; a
    // root may be cleared this way.
    const bool keepTop = impl_->names.empty();
    return impl_->database.write([&] {
        if (const Status found = impl_->keyOf(key, 0, base); found != status::Success)
            return found;
        std::int64_t id = 0;
        if (const Status walked = impl_->walk(base, id); walked != status::Success)
            return walked;
        if (keepTop) {
            if (const Status erased = impl_->run(Sql::DeleteBelowValues, id, "deleting a tree");
                erased != status::Success)
                return erased;
            return impl_->run(Sql::DeleteBelowKeys, id, "deleting a tree");
        }
        // With a path, the key found and its whole subtree go, values before keys.
        if (const Status erased = impl_->run(Sql::DeleteTreeValues, id, "deleting a tree"); erased != status::Success)
            return erased;
        return impl_->run(Sql::DeleteTreeKeys, id, "deleting a tree");
    });
}

Status Store::enumKey(Handle key, std::uint32_t index, std::string& name)
{
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    std::int64_t id = 0;
    if (const Status found = impl_->keyOf(key, access::EnumerateSubKeys, id); found != status::Success)
        return found;
    Query query(impl_->database, Sql::EnumKey);
    // The index picks the child at that position in the query's order; past the end, NoMoreItems,
    // or KeyDeleted if the key is gone.
    query.bind(1, id).bind(2, static_cast<std::int64_t>(index));
    const int code = query.step();
    if (code == SQLITE_ROW) {
        name = query.text(0);
        return status::Success;
    }
    if (code == SQLITE_DONE)
        return impl_->missingBelow(id, status::NoMoreItems);
    return impl_->database.failure(code, "listing keys");
}

Status Store::enumValue(Handle key, std::uint32_t index, std::string& name, Value& value)
{
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    std::int64_t id = 0;
    if (const Status found = impl_->keyOf(key, access::QueryValue, id); found != status::Success)
        return found;
    Query query(impl_->database, Sql::EnumValue);
    // Columns: name, type, then data, at the given position among the key's values.
    query.bind(1, id).bind(2, static_cast<std::int64_t>(index));
    const int code = query.step();
    if (code == SQLITE_ROW) {
        name = query.text(0);
        value.type = static_cast<std::uint32_t>(query.integer(1));
        value.data = query.blob(2);
        return status::Success;
    }
    if (code == SQLITE_DONE)
        return impl_->missingBelow(id, status::NoMoreItems);
    return impl_->database.failure(code, "listing values");
}

Status Store::inTransaction(const std::function<Status()>& work)
{
    // Runs caller work as one write after refreshing; a call made inside it takes its own
    // NoticeAfterCall.
    const NoticeAfterCall tell(impl_->database);
    impl_->followStoreFile();
    return impl_->database.write(work);
}

} // namespace registry
