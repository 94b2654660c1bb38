/*
 * Reads and writes per-user text settings through a registry store, under a key built from a fixed
 * prefix, the application name and the section. GetSetting falls back to the caller's default when
 * the key, the value or its text form is missing. SaveSetting creates the key if needed and logs a
 * failure unless the store already holds a user notice. saveTogether runs a group of saves inside
 * one store transaction.
 */
#include "drawing/SettingsStore.h"

#include <iostream>

namespace vantrope {

namespace {

// For example, appName "Draw" and section "Options" give Software\Tesmark\Draw\Options.
std::string keyPath(std::string_view appName, std::string_view section)
{
    std::string path = "Software\\Tesmark\\";
    path += appName;
    path += '\\';
    path += section;
    return path;
}

} // namespace

RegistrySettingsStore::RegistrySettingsStore(registry::Store& store, Logger logger)
    : store_(store), logger_(std::move(logger))
{
}

void RegistrySettingsStore::log(const std::string& message) const
{
    if (logger_)
        logger_(message);
    else
        std::cerr << message << '\n';
}

std::string RegistrySettingsStore::GetSetting(std::string_view appName, std::string_view section,
                                              std::string_view key, std::string_view defaultValue)
{
    registry::Handle handle = 0;
    if (store_.openKey(registry::root::CurrentUser, keyPath(appName, section), registry::access::Read, handle) != 0)
        return std::string(defaultValue);
    registry::Value value;
    registry::Status status = store_.queryValue(handle, key, value);
    // The handle is closed before the status is checked, so it is released on a failed query too.
    store_.closeKey(handle);
    if (status != 0)
        return std::string(defaultValue);
    std::optional<std::string> text = value.asText();
    return text ? *text : std::string(defaultValue);
}

bool RegistrySettingsStore::SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                                        std::string_view value)
{
    registry::Handle handle = 0;
    std::string path = keyPath(appName, section);
    registry::Status status = store_.createKey(registry::root::CurrentUser, path, registry::access::All, handle);
    if (status == 0) {
        status = store_.setValue(handle, key, registry::Value::text(value));
        store_.closeKey(handle);
    }
    if (status == 0)
        return true;
    // A store that keeps nothing this run has told so once; each save would repeat it.
    if (store_.userNotice().empty())
        log("the setting " + path + "\\" + std::string(key) + " was not saved (status " + std::to_string(status) +
            ")");
    return false;
}

bool RegistrySettingsStore::saveTogether(const std::function<bool()>& saves)
{
    // A failed save rolls back the others, so another program never reads
    // half of one program's settings.
    constexpr registry::Status NotKept = 1016;
    // A false result from saves() becomes a nonzero status for the transaction, and only a
    // transaction result of 0 counts as kept.
    return store_.inTransaction([&saves] { return saves() ? registry::Status{0} : NotKept; }) == 0;
}

} // namespace vantrope
