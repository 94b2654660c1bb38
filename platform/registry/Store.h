#pragma once

#include "registry/RegistryTypes.h"
#include "registry/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace registry {

// Receives the store's error messages (a database moved aside, a failed write).
using Logger = std::function<void(std::string_view message)>;
// Receives the store's notice for the user (Store::userNotice()).
using NoticeHandler = std::function<void(const std::string& notice)>;

// The per-user registry: keys below five predefined roots, typed values, and
// the status numbers callers test. It lives in one SQLite file per user,
// read whole into memory and replaced whole at each change by an exchange
// that shows which file it replaced: several programs may change it at once,
// each building on the others' changes, and a crash or kill leaves the old
// file or the new one.
//
// Key paths are separated by "\"; one leading and one trailing "\" are
// ignored. Key and value names compare without regard to ASCII letter case and
// keep the case they were created with. Keys and values enumerate in the order
// they were created; overwriting a value keeps its place.
//
// Not thread-safe: one Store per thread (and per process after a fork).
class Store {
public:
    // Reads the file whole, or starts empty where there is none yet (the
    // first change makes it); nothing is written at the opening. A file that
    // is not a database or fails its integrity check is copied aside with a
    // ".damaged-<timestamp>" suffix and replaced by a new one that holds every
    // value still readable from it; the logger (stderr when none is given) is
    // told how many values were kept and how many lost, and so is the user
    // (a notice); a file cut short keeps the values on the pages left; when no new file can
    // take them, the damaged one stays at the name for the next start, and
    // what it holds is read for this run. A journal, write-ahead log or
    // shared-memory file beside the file is never opened: the user's own is
    // moved aside, another user's left, and either told once, the file read
    // as it stands. Another program's database at the name (it has tables,
    // none of the store's) is neither changed nor moved: every key reads as
    // missing and every write fails (1016), told as a user notice. A file or
    // folder that may not be written is read, and every write fails (5).
    // Each change waits up to 5 s for another program's change; one that
    // waits longer ends the run's changes: it and each later one fail at
    // once (1016), told once. Reads never wait. When the file cannot be used
    // at all, every key reads as missing, so that the callers' defaults
    // stand, and every write fails with 1016. A write that fails is logged
    // (of a store that keeps no changes at all, the first); none is ever
    // reported as kept when it was not. A named pipe, socket, device or
    // folder at the name is never opened. The user's own links, to the file
    // or a folder on the way, are followed; a link another user planted in a
    // shared folder is not.
    // Another program's change is read before the next call. A store deleted
    // during the run is made again at the next change from what the program
    // holds, with the change, told once; one another program started anew
    // there meanwhile is given what it held where it has none of its own;
    // another settings file put there is used from then on; anything else
    // there (a folder, a planted link, a file that is no settings store,
    // another program's database included and left as it is) ends the run's
    // changes, told once as a user notice, what the program holds still read.
    // The file held, emptied, cut or damaged in place during the run, is
    // written again at the next change from what the program holds, with the
    // change, its bytes copied aside first, told once. Another user's file
    // at the name in a folder anyone may write is not used (told, with the
    // folder and the cure). A value set to what it holds writes nothing.
    explicit Store(std::filesystem::path databaseFile, Logger logger = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // $GEARSUITE_REGISTRY when set, else $XDG_CONFIG_HOME/gearsuite/registry.sqlite3,
    // else ~/.config/gearsuite/registry.sqlite3.
    static std::filesystem::path defaultLocation();
    // The store of the current user at defaultLocation(), opened on first use.
    static Store& currentUser();

    const std::filesystem::path& databaseFile() const;
    // Why this store keeps no changes this run, for the programs to tell the
    // user once: the store's path and the reason (a link another user
    // planted, something other than a file at its name, a folder or file
    // this user may not write, a lock held past the wait, the file taken from
    // under it during the run and nothing usable in its place). Empty while
    // changes are kept, and after damage a new file replaced.
    const std::string& userNotice() const;
    // Gives `handler` the user notice once, for the program to show: at once
    // when there is one already, else as soon as the call that met its
    // cause (a lock held past the wait during the run) is over. It gets as
    // well, once each, the notices that end no changes: a journal or log
    // beside the store moved aside or left, a lock file of another user's, a
    // change kept whose folder could not be flushed to disk, a store made
    // again after it was deleted, what a program holding a store taken away
    // could not add to the one at its name. An empty handler stops it; a notice handed
    // over is not handed over again. What the handler throws is logged.
    void setNoticeHandler(NoticeHandler handler);

    // Opens an existing key below `key` (a root or an open handle). An empty
    // subKey opens `key` itself again. 2 when the key does not exist.
    Status openKey(Handle key, std::string_view subKey, std::uint32_t accessMask, Handle& result);
    // Opens the key, creating it and every missing key above it.
    Status createKey(Handle key, std::string_view subKey, std::uint32_t accessMask, Handle& result,
                     Disposition* disposition = nullptr);
    // Closing a root handle does nothing and succeeds.
    Status closeKey(Handle key);
    // The root of a machine: empty, ".", "localhost" or this host's name (with
    // or without leading "\\") is this machine; any other machine is 53.
    Status connectRegistry(std::string_view machineName, Handle rootKey, Handle& result);

    // The whole value. 2 when the value does not exist.
    Status queryValue(Handle key, std::string_view valueName, Value& value);
    // Buffer form: any pointer may be null. With data null, *size receives the
    // size; when *size is smaller than the value, *size receives the size
    // needed and the status is 234 with nothing copied.
    Status queryValue(Handle key, std::string_view valueName, std::uint32_t* valueType,
                      std::uint8_t* data, std::uint32_t* size);
    Status setValue(Handle key, std::string_view valueName, const Value& value);
    Status deleteValue(Handle key, std::string_view valueName);

    // Deletes a key that has no subkeys (5 when it has some). An empty subKey
    // deletes `key` itself; roots cannot be deleted (5).
    Status deleteKey(Handle key, std::string_view subKey);
    // Deletes subKey with everything below it; with an empty subKey, deletes
    // the values and subkeys of `key` but keeps `key`.
    Status deleteTree(Handle key, std::string_view subKey);

    // The name of the subkey (or the name and value) at an index, 259 past the end.
    Status enumKey(Handle key, std::uint32_t index, std::string& name);
    Status enumValue(Handle key, std::uint32_t index, std::string& name, Value& value);

    // Runs `work` as one change: kept when it returns 0 (written only when
    // it changed anything), undone otherwise (the status is returned). Store
    // calls made inside join it.
    Status inTransaction(const std::function<Status()>& work);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace registry
