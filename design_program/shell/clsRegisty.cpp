/*
 * Keeps the user's preferences and recent-file list in a settings store under the current user's
 * key, through the io_ reader/writer. Each getter and setter first calls UseUserSettingsKey, then
 * reads or writes one named value with a default for when none is stored. The recent-file list is
 * read once at construction and kept in memory with the most recent first. Each addition updates
 * the menu through the host and writes the list back, as does destruction. SaveTogether groups
 * several writes into one change of the store. CreateCSV also depends on the host's active design.
 */
#include "shell/clsRegisty.h"

#include "runtime/CheckedMath.h"
#include "runtime/ResumeNext.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

namespace cindrel::shell {

namespace {

constexpr const char* BasePath = "Software\\Tesmark\\Cindrel\\";
constexpr const char* Preferences = "Preferences";
constexpr const char* RecentFilesKey = "Files\\RecentFiles";
// The current-user root as the 32-bit number that io_.Root takes.
constexpr std::int32_t CurrentUser = static_cast<std::int32_t>(registry::root::CurrentUser);

std::string windowKey(std::string_view windowName)
{
    // A window's values sit under their own subkey of the base path, e.g. "frmMain" gives
    // "Windows\frmMain".
    return "Windows\\" + std::string(windowName);
}

} // namespace

std::string recentFileCaption(int position, std::string_view path)
{
    // Only the text after the last '/' is shown, and a path without one is shown whole: position 2
    // with "/home/u/gear.cnd" gives "2;   gear.cnd".
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::to_string(position) + ";   " + std::string(name);
}

clsRegisty::clsRegisty(runtime::RunLog& runLog, registry::Store& store, std::string userFilesFolder)
    : runLog_(runLog), io_(runLog, store), userFilesFolder_(std::move(userFilesFolder))
{
    // The settings key is set before CreateCSV is read, and that switch is cached in csvSwitch_
    // for CreateCSV() to test without reading the store again.
    runLog_.writeRunNote("Loading API access registry Class T_RegistryIO");
    UseUserSettingsKey();
    runLog_.writeRunNote(BasePath);
    csvSwitch_ = io_.ReadBoolean(Preferences, "CreateCSV", false);
    RUF_FromRegistry();
}

clsRegisty::~clsRegisty()
{
    // Writes the recent list back on the way out; writeRecentFiles writes nothing when the store
    // already holds the same list.
    RUF_2Registry();
}

void clsRegisty::UseUserSettingsKey()
{
    // Root and Path are settable state of io_, so each accessor sets them again and reads under
    // the user's settings key whatever they last held.
    io_.Root = CurrentUser;
    io_.Path = BasePath;
}

bool clsRegisty::AutoUpdate()
{
    UseUserSettingsKey();
    return io_.ReadBoolean(Preferences, "AutoUpdate", true);
}

void clsRegisty::AutoUpdate(bool value)
{
    UseUserSettingsKey();
    io_.WriteBoolean(Preferences, "AutoUpdate", value);
}

bool clsRegisty::UpDatePinListEveryTime()
{
    UseUserSettingsKey();
    return io_.ReadBoolean(Preferences, "UpdatePinList", false);
}

void clsRegisty::DecimalPrecision(std::string_view value)
{
    UseUserSettingsKey();
    io_.WriteString(Preferences, "DecimalPrecision2", value);
}

std::string clsRegisty::DecimalPrecision2(std::int32_t index)
{
    if (index == 0) {
        UseUserSettingsKey();
        // An index of 0 means the stored choice, default 3, which gives "#,##0.000".
        index = io_.ReadLong(Preferences, "DecimalPrecision2", 3);
    }
    static constexpr const char* patterns[] = {"#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000", "#,##0.00000",
                                               "#0.0",    "#0.00",    "#0.000",    "#0.0000",    "#0.00000"};
    // Any index outside 1 to 10, a stored one included, falls back to three decimals; 1 to 5 group
    // thousands, 6 to 10 do not (7 gives "#0.00").
    if (index < 1 || index > 10)
        return "#,##0.000";
    return patterns[index - 1];
}

std::int32_t clsRegisty::FileVersionCheck()
{
    UseUserSettingsKey();
    return io_.ReadLong(Preferences, "FileVersionCheck", 0);
}

void clsRegisty::FileVersionCheck(std::int32_t value)
{
    // Only 0 or 1 is stored; any other value is ignored without a message.
    if (value != 0 && value != 1)
        return;
    UseUserSettingsKey();
    io_.WriteLong(Preferences, "FileVersionCheck", value);
}

bool clsRegisty::ShowMensButts()
{
    UseUserSettingsKey();
    return io_.ReadBoolean(Preferences, "ShowMenusAndButtons", true);
}

void clsRegisty::ShowMensButts(bool value)
{
    UseUserSettingsKey();
    io_.WriteBoolean(Preferences, "ShowMenusAndButtons", value);
}

std::int32_t clsRegisty::DiamRad()
{
    UseUserSettingsKey();
    return io_.ReadLong(Preferences, "DiamRadius", 1);
}

void clsRegisty::DiamRad(std::int32_t value)
{
    // Only 1 or 2 is stored; anything else leaves the stored value as it was.
    if (value != 1 && value != 2)
        return;
    UseUserSettingsKey();
    io_.WriteLong(Preferences, "DiamRadius", value);
}

std::int32_t clsRegisty::Graphfontsize()
{
    UseUserSettingsKey();
    return io_.ReadLong(Preferences, "GraphSizeFont", 10);
}

void clsRegisty::Graphfontsize(std::int32_t value)
{
    // Clamped to 8..14, then halved, rounded half to even and doubled, so only even sizes are
    // stored: 11 gives 5.5, then 6, then 12; 9 gives 4.5, then 4, then 8; 13 gives 6.5, then 6,
    // then 12.
    const double limited = std::clamp(value, 8, 14);
    UseUserSettingsKey();
    io_.WriteLong(Preferences, "GraphSizeFont", static_cast<std::int32_t>(2 * runtime::roundHalfEven(limited / 2)));
}

bool clsRegisty::CreateCSV()
{
    // Tests the cached switch, not the store, so only the setter below or construction changes it.
    if (!csvSwitch_)
        return false;
    // No CSV without a host or while the default design is active; the message comes at most once
    // per object, and only when there is a host to show it.
    if (host_ == nullptr || host_->activeDesignIsDefault()) {
        if (!csvWarned_ && host_ != nullptr) {
            csvWarned_ = true;
            host_->showMessage("Won't print variables to *.CSV files until you save the run");
        }
        return false;
    }
    return true;
}

void clsRegisty::CreateCSV(bool value)
{
    UseUserSettingsKey();
    io_.WriteBoolean(Preferences, "CreateCSV", value);
    csvSwitch_ = value;
}

std::int32_t clsRegisty::SubSurfaceLongPrint()
{
    UseUserSettingsKey();
    return io_.ReadLong(Preferences, "SubSurfaceLongPrint", 0);
}

void clsRegisty::SubSurfaceLongPrint(std::int32_t value)
{
    UseUserSettingsKey();
    io_.WriteLong(Preferences, "SubSurfaceLongPrint", value);
}

bool clsRegisty::ShowEquation()
{
    UseUserSettingsKey();
    return io_.ReadBoolean(Preferences, "ShowEquation", true);
}

void clsRegisty::ShowEquation(bool value)
{
    UseUserSettingsKey();
    io_.WriteBoolean(Preferences, "ShowEquation", value);
}

std::string clsRegisty::ScrnOutFontName()
{
    UseUserSettingsKey();
    return io_.ReadString(Preferences, "ScrnOutFontName", "Arial");
}

void clsRegisty::ScrnOutFontName(std::string_view value)
{
    UseUserSettingsKey();
    io_.WriteString(Preferences, "ScrnOutFontName", value);
}

std::int32_t clsRegisty::ScrnOutFontSize()
{
    UseUserSettingsKey();
    const std::string stored = io_.ReadString(Preferences, "ScrnOutFontSize", "10");
    // Kept as text, so the number at the start of the stored text is taken and converted to a
    // 32-bit whole number.
    return runtime::toInt32(runtime::leadingNumber(stored));
}

void clsRegisty::ScrnOutFontSize(double value)
{
    // Clamped to 4..16 before it is written as text, so 20 is stored as 16 and 3.5 as 4.
    const double limited = std::clamp(runtime::checkFinite(value), 4.0, 16.0);
    UseUserSettingsKey();
    io_.WriteString(Preferences, "ScrnOutFontSize", runtime::numberText(limited));
}

std::string clsRegisty::UserFilesLocation()
{
    UseUserSettingsKey();
    // Without a stored location, the folder given at construction is returned.
    return io_.ReadString("Files", "UserFilesLocation", userFilesFolder_);
}

void clsRegisty::UserFilesLocation(std::string_view value)
{
    UseUserSettingsKey();
    io_.WriteString("Files", "UserFilesLocation", value);
}

std::int32_t clsRegisty::RecentFileNumberOf()
{
    UseUserSettingsKey();
    return io_.ReadLong(Preferences, "RecentFileNumberOf", 5);
}

void clsRegisty::RecentFileNumberOf(std::int32_t value)
{
    UseUserSettingsKey();
    io_.WriteLong(Preferences, "RecentFileNumberOf", value);
}

std::size_t clsRegisty::recentFilesKept()
{
    // The stored count is clamped to FewestRecentFiles..MostRecentFiles, so a stored value out of
    // that range still gives a usable length.
    return static_cast<std::size_t>(std::clamp(RecentFileNumberOf(), FewestRecentFiles, MostRecentFiles));
}

bool clsRegisty::ShowErrors()
{
    // Stored as a true/false text, so it is read as one (a whole-number read
    // of "True" would always give false).
    UseUserSettingsKey();
    return io_.ReadBoolean(Preferences, "ShowErrors", false);
}

void clsRegisty::ShowErrors(bool value)
{
    UseUserSettingsKey();
    io_.WriteBoolean(Preferences, "ShowErrors", value);
}

std::string clsRegisty::UserInfo(std::string_view valueName)
{
    UseUserSettingsKey();
    return io_.ReadString("UserInfo", valueName, "");
}

void clsRegisty::UserInfo(std::string_view valueName, std::string_view value)
{
    UseUserSettingsKey();
    io_.WriteString("UserInfo", valueName, value);
}

void clsRegisty::SaveWindowPosition(std::string_view windowName, const WindowPlacement& placement)
{
    UseUserSettingsKey();
    const std::string key = windowKey(windowName);
    // A window's place is one change of the store, not five.
    SaveTogether([&] {
        // With a windowState of 1, only the state is written and the bounds stored before are
        // kept.
        if (placement.windowState != 1) {
            io_.WriteLong(key, "Left", runtime::toInt32(placement.left));
            io_.WriteLong(key, "Top", runtime::toInt32(placement.top));
            io_.WriteLong(key, "Width", runtime::toInt32(placement.width));
            io_.WriteLong(key, "Height", runtime::toInt32(placement.height));
        }
        io_.WriteLong(key, "WindowState", placement.windowState);
    });
}

void clsRegisty::SaveTogether(const std::function<void()>& saves)
{
    // `ran` detects a store that did not run the function: then the saves run directly, outside
    // any transaction.
    bool ran = false;
    std::exception_ptr error;
    const registry::Status kept = io_.store().inTransaction([&] {
        ran = true;
        // What was written before an error is kept, as it would be one write at a time.
        try {
            saves();
        } catch (...) {
            error = std::current_exception();
        }
        // Success is returned even after an exception, so the transaction commits the writes made
        // so far; the caught exception is rethrown only once the transaction has ended.
        return registry::Status{registry::status::Success};
    });
    if (!ran)
        saves();
    else if (kept != registry::status::Success)
        runLog_.writeRunNote("SaveTogether, Err#" + std::to_string(kept));
    if (error)
        std::rethrow_exception(error);
}

WindowPlacement clsRegisty::GetWindowPosition(std::string_view windowName, const WindowPlacement& current)
{
    UseUserSettingsKey();
    const std::string key = windowKey(windowName);
    WindowPlacement placement;
    // Left and top default to 100, while size and state default to the window's current ones.
    placement.left = io_.ReadLong(key, "Left", 100);
    placement.top = io_.ReadLong(key, "Top", 100);
    placement.width = io_.ReadLong(key, "Width", runtime::toInt32(current.width));
    placement.height = io_.ReadLong(key, "Height", runtime::toInt32(current.height));
    placement.windowState = io_.ReadLong(key, "WindowState", current.windowState);
    return placement;
}

bool clsRegisty::HasWindowPosition(std::string_view windowName)
{
    UseUserSettingsKey();
    const std::string key = windowKey(windowName);
    // No stored place reads as this, which no window is at.
    constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
    // Both left and top must be stored for the window to count as placed.
    return io_.ReadLong(key, "Left", none) != none && io_.ReadLong(key, "Top", none) != none;
}

void clsRegisty::RUF_AddFile2Coll(const std::string& path)
{
    // An existing entry is removed first, so the path appears once and moves to the front.
    const auto listed = std::find(recentFiles_.begin(), recentFiles_.end(), path);
    if (listed != recentFiles_.end())
        recentFiles_.erase(listed);
    // A list longer than is kept (the number was lowered) loses its oldest entries.
    const std::size_t length = recentFilesKept();
    // Pops until one slot is free: with 5 kept and 5 listed, the oldest goes and the new path
    // makes 5 again.
    while (recentFiles_.size() >= length)
        recentFiles_.pop_back();
    recentFiles_.insert(recentFiles_.begin(), path);
    RUF_2Menu();
    RUF_2Registry();
}

void clsRegisty::RUF_2Registry()
{
    // The list is emptied and written again: together, so that no other
    // program reads it empty or half written.
    SaveTogether([this] { writeRecentFiles(); });
}

bool clsRegisty::recentFilesStoredAs(std::size_t length)
{
    // True only when the key lists exactly File1..FileN, in enumeration order, with the same texts
    // as the first N entries; a key that cannot be opened, an extra value or a failed read gives
    // false and a rewrite.
    const std::size_t count = std::min(recentFiles_.size(), length);
    registry::Handle key = 0;
    if (io_.store().openKey(registry::root::CurrentUser, std::string(BasePath) + RecentFilesKey, registry::access::Read,
                            key) != registry::status::Success)
        return false;
    bool same = true;
    for (std::uint32_t i = 0; same; ++i) {
        std::string name;
        registry::Value value;
        const registry::Status listed = io_.store().enumValue(key, i, name, value);
        if (listed == registry::status::NoMoreItems) {
            same = i == count;
            break;
        }
        same = listed == registry::status::Success && i < count && name == "File" + std::to_string(i + 1) &&
               value == registry::Value::text(recentFiles_[i]);
    }
    io_.store().closeKey(key);
    return same;
}

void clsRegisty::writeRecentFiles()
{
    registry::Handle key = 0;
    try {
        const std::size_t length = recentFilesKept();
        // Emptied and written again, the list would be the same: nothing is written.
        if (recentFilesStoredAs(length))
            return;
        UseUserSettingsKey();
        key = io_.OpenKey(RecentFilesKey, registry::access::Write);
        if (key != 0) {
            // Deletes File1, File2 and so on in turn, stopping at the first name that cannot be
            // deleted.
            for (int i = 1; io_.store().deleteValue(key, "File" + std::to_string(i)) == registry::status::Success; ++i) {
            }
            io_.store().closeKey(key);
            key = 0;
        }
        // File1 is the most recent; at most the kept count is written, even when the list in
        // memory is longer.
        for (std::size_t i = 1; i <= length && i <= recentFiles_.size(); ++i)
            io_.WriteString(RecentFilesKey, "File" + std::to_string(i), recentFiles_[i - 1]);
    } catch (const runtime::RuntimeError&) {
        if (key != 0)
            io_.store().closeKey(key);
        runtime::reportError(runLog_, "clsRegistry", "RUF_2Registry", std::current_exception());
    } catch (const std::bad_alloc&) {
        if (key != 0)
            io_.store().closeKey(key);
        runtime::reportError(runLog_, "clsRegistry", "RUF_2Registry", std::current_exception());
    }
}

void clsRegisty::RUF_FromRegistry()
{
    runtime::reportingNumberedOrMemoryErrors(runLog_, "clsRegistry", "RUF_FromRegistry", [&] {
        UseUserSettingsKey();
        std::vector<std::string> files;
        // Value names are ignored and the texts are kept in the order the store returns them;
        // without the key the list is empty. It is not cut to the kept count here.
        if (const auto values = io_.GetValueNames(RecentFilesKey))
            for (const NamedValue& value : *values)
                files.push_back(value.data);
        recentFiles_ = std::move(files);
    });
}

void clsRegisty::RUF_2Menu()
{
    std::vector<std::string> captions;
    // The menu shows at most the kept count, numbered from 1.
    const std::size_t listed = std::min(recentFiles_.size(), recentFilesKept());
    captions.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i)
        captions.push_back(recentFileCaption(static_cast<int>(i + 1), recentFiles_[i]));
    if (host_ != nullptr)
        host_->showRecentFiles(captions);
}

void clsRegisty::RUF_MenuClick(std::int16_t Index)
{
    // Index is 1-based like the menu captions; any other value raises SubscriptOutOfRange.
    if (Index < 1 || static_cast<std::size_t>(Index) > recentFiles_.size())
        runtime::raise(runtime::SubscriptOutOfRange);
    // A copy, so the path stays valid should the list change while the design is opened.
    const std::string path = recentFiles_[Index - 1];
    if (host_ != nullptr)
        host_->openDesignFile(path);
}

void clsRegisty::DeleteRUF_Entry(const std::string& FileName)
{
    const auto listed = std::find(recentFiles_.begin(), recentFiles_.end(), FileName);
    // Changes only the list in memory; the menu and the store are updated on the next addition or
    // on destruction.
    if (listed != recentFiles_.end())
        recentFiles_.erase(listed);
}

} // namespace cindrel::shell
