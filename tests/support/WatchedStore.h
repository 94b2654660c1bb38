/*
 * Test helpers over a registry::Store: setNumber and number write and read a 32-bit number under
 * the current user, setWidth and width apply them to one fixed key and name, namesIn lists a
 * folder, and WatchedStore opens stores whose log messages and notices it collects. Each key
 * opened or created successfully is closed before the helper returns. A WatchedStore must outlive
 * each store it opens, as both handlers write into its vectors through this.
 */
#pragma once

#include "registry/Store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A number set in the store under the current user; the key is made where missing.
inline registry::Status setNumber(registry::Store& store, const char* key, const char* name, std::uint32_t number)
{
    registry::Handle handle = 0;
    const registry::Status created =
        store.createKey(registry::root::CurrentUser, key, registry::access::All, handle);
    if (created != registry::status::Success)
        return created;
    // The key is closed even when setting fails; the caller gets the status of the set, not of the
    // close.
    const registry::Status set = store.setValue(handle, name, registry::Value::number32(number));
    store.closeKey(handle);
    return set;
}

// The number, or 0 where it is missing.
inline std::uint32_t number(registry::Store& store, const char* key, const char* name)
{
    registry::Handle handle = 0;
    registry::Value value;
    if (store.openKey(registry::root::CurrentUser, key, registry::access::Read, handle) != registry::status::Success)
        return 0;
    const registry::Status read = store.queryValue(handle, name, value);
    store.closeKey(handle);
    // A failed read, or a value asNumber32 cannot give, also yields 0, so a stored 0 reads the
    // same as a missing one.
    return read == registry::status::Success ? value.asNumber32().value_or(0) : 0;
}

inline registry::Status setWidth(registry::Store& store, std::uint32_t width)
{
    return setNumber(store, "Software\\Saved", "Width", width);
}

inline std::uint32_t width(registry::Store& store) { return number(store, "Software\\Saved", "Width"); }

inline std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    // Only direct entries, by file name; the iterator throws when the folder cannot be read.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Stores opened with what they log and what they tell the user kept.
struct WatchedStore {
    std::vector<std::string> logged;
    std::vector<std::string> told;

    std::unique_ptr<registry::Store> open(const std::filesystem::path& at)
    {
        auto store = std::make_unique<registry::Store>(
            at, [this](std::string_view message) { logged.emplace_back(message); });
        store->setNoticeHandler([this](const std::string& notice) { told.push_back(notice); });
        return store;
    }
    bool loggedWith(const std::string& text) const
    {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace testsupport
