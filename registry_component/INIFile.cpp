/*
 * Exposes an in-memory INI document as a dispatchable component. Open reads and parses a file into
 * content_, the Get members look values up and convert them, the Set and Delete members change
 * content_ and set dirty_, and Save writes content_.text() back. Each member wraps its body in
 * guard() and builds every new value in locals first, then commits by moves and flag stores, so a
 * failure leaves the object unchanged. The line-break marker ties SetString to GetString: a stored
 * value holds the marker wherever the caller's value had a line break, and GetString turns the
 * marker back into CR LF.
 */
#include "INIFile.h"

#include "IniFileAccess.h"
#include "ValueText.h"

#include "component/ErrorInfo.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace brimlock {

namespace {

using component::invokeMember;
using component::InvokeKind;

// Dispatch table: each entry maps a name and an id to an invokeMember wrapper for one IINIFile
// member. LineBreakMarker appears twice under id 6, told apart only by PropertyGet versus
// PropertyPut.
constexpr component::DispatchMember<IINIFile> Members[] = {
    {"Dirty", 1, InvokeKind::PropertyGet, invokeMember<&IINIFile::get_Dirty>},
    {"IsNew", 2, InvokeKind::PropertyGet, invokeMember<&IINIFile::get_IsNew>},
    {"FileName", 3, InvokeKind::PropertyGet, invokeMember<&IINIFile::get_FileName>},
    {"Open", 4, InvokeKind::Method, invokeMember<&IINIFile::Open>},
    {"Save", 5, InvokeKind::Method, invokeMember<&IINIFile::Save>},
    {"LineBreakMarker", 6, InvokeKind::PropertyGet, invokeMember<&IINIFile::get_LineBreakMarker>},
    {"LineBreakMarker", 6, InvokeKind::PropertyPut, invokeMember<&IINIFile::put_LineBreakMarker>},
    {"Clear", 7, InvokeKind::Method, invokeMember<&IINIFile::Clear>},
    {"GetString", 8, InvokeKind::Method, invokeMember<&IINIFile::GetString>},
    {"GetBoolean", 9, InvokeKind::Method, invokeMember<&IINIFile::GetBoolean>},
    {"GetLong", 10, InvokeKind::Method, invokeMember<&IINIFile::GetLong>},
    {"GetDouble", 11, InvokeKind::Method, invokeMember<&IINIFile::GetDouble>},
    {"GetCurrency", 12, InvokeKind::Method, invokeMember<&IINIFile::GetCurrency>},
    {"GetDate", 13, InvokeKind::Method, invokeMember<&IINIFile::GetDate>},
    {"SetString", 14, InvokeKind::Method, invokeMember<&IINIFile::SetString>},
    {"SetBoolean", 15, InvokeKind::Method, invokeMember<&IINIFile::SetBoolean>},
    {"SetLong", 16, InvokeKind::Method, invokeMember<&IINIFile::SetLong>},
    {"SetDouble", 17, InvokeKind::Method, invokeMember<&IINIFile::SetDouble>},
    {"SetCurrency", 18, InvokeKind::Method, invokeMember<&IINIFile::SetCurrency>},
    {"SetDate", 19, InvokeKind::Method, invokeMember<&IINIFile::SetDate>},
    {"DeleteSection", 20, InvokeKind::Method, invokeMember<&IINIFile::DeleteSection>},
    {"DeleteKey", 21, InvokeKind::Method, invokeMember<&IINIFile::DeleteKey>},
    {"KeyExists", 22, InvokeKind::Method, invokeMember<&IINIFile::KeyExists>},
    {"SectionExists", 23, InvokeKind::Method, invokeMember<&IINIFile::SectionExists>},
    {"SectionNames", 24, InvokeKind::Method, invokeMember<&IINIFile::SectionNames>},
    {"KeyNames", 25, InvokeKind::Method, invokeMember<&IINIFile::KeyNames>},
    {"ValueLength", 26, InvokeKind::Method, invokeMember<&IINIFile::ValueLength>},
};

// The interface id, versioned prog id and member table go to ComponentObject through the
// constructor; Save also reads versionedProgId from here as the error source.
const ComponentObject<IINIFile>::Identity INIFileIdentity{IID_IINIFile, "BrimlockRegistry.INIFile.1", Members};

// Returns text with each occurrence of from replaced, scanning left to right. For example, "a|b|c"
// with "|" to "--" appends "a--", then "b--", then the tail "c", giving "a--b--c". from must not
// be empty, because find would then match at start forever; the callers pass "\n" or a marker
// already checked to be non-empty.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    // Scanning resumes past each match, so replaced text is never rescanned and overlapping
    // matches count once: "aa" is found once in "aaa".
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size())
        result.append(text, start, found - start).append(to);
    // Appends the tail after the last match, or the whole text when there was no match.
    result.append(text, start);
    return result;
}

// True when the text opens with the UTF-16 byte order mark in either byte order.
bool startsWithUtf16ByteOrderMark(std::string_view text)
{
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

} // namespace

INIFile::INIFile(component::ModuleLocks& module, component::IUnknown* outer) noexcept
    : ComponentObject(module, outer, INIFileIdentity)
{
}

// Every member runs inside guard(), so no exception reaches the caller, and
// changes the object only in steps that cannot fail, after everything that
// can: a member that fails, out of memory too, leaves the object as it was.
static_assert(std::is_nothrow_move_assignable_v<IniContent>);

HResult INIFile::get_Dirty(bool* dirty)
{
    return guard([&] { return copyOut(dirty_, dirty); });
}

HResult INIFile::get_IsNew(bool* isNew)
{
    return guard([&] { return copyOut(isNew_, isNew); });
}

HResult INIFile::get_FileName(std::string* fileName)
{
    return guard([&] { return copyOut(fileName_, fileName); });
}

HResult INIFile::Open(const std::string& fileName)
{
    return guard([&] {
        std::string text;
        // The file is read whole into a local string, capped at IniFileSizeLimit. A missing file
        // or folder comes back as NotFound; anything else that goes wrong comes back as Failed.
        const FileOutcome read = readRegularFile(fileName, IniFileSizeLimit, text);
        if (read == FileOutcome::NotFound)
            return report(message::IniFileNotFound);
        // A UTF-16 file would read as garbage, and a Save would ruin it.
        if (read == FileOutcome::Failed || startsWithUtf16ByteOrderMark(text))
            return report(message::IniFileError);
        // Parsing and copying the name may throw, and both happen before any member changes, so a
        // throw keeps the old content, name and flags.
        IniContent content = IniContent::parse(text);
        std::string name = fileName;
        // From here on only nothrow moves and bool stores run, which is why the static_assert
        // requires a nothrow move for IniContent.
        content_ = std::move(content);
        fileName_ = std::move(name);
        dirty_ = false;
        // An opened document matches its file, so Dirty is cleared, and it is no longer new.
        isNew_ = false;
        return component::S_OK;
    });
}

HResult INIFile::Save(const std::string& fileName)
{
    return guard([&] {
        // Refused before anything is made: what Save writes, Open must read.
        if (content_.textSize() > static_cast<std::uint64_t>(IniFileSizeLimit))
            return report(message::IniFileError);
        // The name is copied before the write, so no allocation can fail after the file has been
        // replaced; a failure there would leave the object out of step with the disk.
        std::string name = fileName;
        std::string notFlushed;
        // content_.text() renders the document. notFlushed is filled only when the outcome is
        // WrittenNotFlushed.
        const FileOutcome written = replaceFile(fileName, content_.text(), &notFlushed);
        if (written == FileOutcome::NotFound)
            return report(message::IniFileNotFound);
        if (written == FileOutcome::Failed)
            return report(message::IniFileError);
        // Saved, only not yet on disk: a success the caller can tell apart,
        // its error object saying why.
        if (written == FileOutcome::WrittenNotFlushed) {
            // The error object is set only on this path. The member still goes on to record the
            // name and clear Dirty, because the file is in place.
            component::ErrorInfo told;
            told.description = "The INI file was written: " + notFlushed + ".";
            told.source = std::string(INIFileIdentity.versionedProgId);
            told.interfaceId = IID_IINIFile;
            component::setErrorInfo(std::move(told));
        }
        // Saving under another name makes that name the current one, just as Open does.
        fileName_ = std::move(name);
        dirty_ = false;
        isNew_ = false;
        // S_FALSE is still a success code, yet callers can tell it apart from a save that was
        // fully flushed.
        return written == FileOutcome::WrittenNotFlushed ? component::S_FALSE : component::S_OK;
    });
}

HResult INIFile::get_LineBreakMarker(std::string* marker)
{
    return guard([&] { return copyOut(lineBreakMarker_, marker); });
}

HResult INIFile::put_LineBreakMarker(const std::string& marker)
{
    return guard([&] {
        // A marker is written inside a line, so it may not hold a line end itself.
        if (marker.find_first_of("\r\n") != std::string::npos)
            return component::E_INVALIDARG;
        // An empty marker is accepted; it turns off the substitution in both SetString and
        // GetString.
        lineBreakMarker_ = marker;
        return component::S_OK;
    });
}

HResult INIFile::Clear()
{
    return guard([&] {
        // A default IniContent is an empty document; the line-break marker is kept.
        content_ = IniContent();
        fileName_.clear();
        isNew_ = true;
        return component::S_OK;
    });
}

std::string INIFile::withLineBreaks(std::string text) const
{
    // With no marker the stored text is returned unchanged, which also keeps replaceAll from
    // getting an empty pattern.
    if (lineBreakMarker_.empty())
        return text;
    return replaceAll(text, lineBreakMarker_, "\r\n");
}

HResult INIFile::GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                           std::string* value)
{
    return guard([&] {
        if (!value)
            return component::E_POINTER;
        // A missing section or key yields the default, and the default also passes through
        // withLineBreaks, so a default that holds the marker comes back with CR LF in its place.
        const std::string* found = content_.findValue(section, key);
        *value = withLineBreaks(found ? *found : defaultValue);
        return component::S_OK;
    });
}

// Shared body of the typed getters. convert runs only on a found text, and an absent key gives the
// caller's default untouched. The lambdas below fall back to that same default when the text does
// not parse, so an unreadable value looks the same as a missing key.
template <class T, class Convert>
HResult INIFile::lookUpAs(const std::string& section, const std::string& key, const T& defaultValue, T* value,
                          Convert convert) const
{
    return guard([&] {
        if (!value)
            return component::E_POINTER;
        const std::string* found = content_.findValue(section, key);
        *value = found ? convert(*found) : defaultValue;
        return component::S_OK;
    });
}

HResult INIFile::GetBoolean(const std::string& section, const std::string& key, bool defaultValue, bool* value)
{
    // The stored text goes straight to leadingIntegerIsNonZero; unlike the getters below, no
    // default is handed to the conversion.
    return lookUpAs(section, key, defaultValue, value, leadingIntegerIsNonZero);
}

HResult INIFile::GetLong(const std::string& section, const std::string& key, std::int32_t defaultValue,
                         std::int32_t* value)
{
    // Text that leadingLong cannot read yields the caller's default, the same as a missing key.
    return lookUpAs(section, key, defaultValue, value,
                    [&](const std::string& text) { return leadingLong(text).value_or(defaultValue); });
}

HResult INIFile::GetDouble(const std::string& section, const std::string& key, double defaultValue, double* value)
{
    return lookUpAs(section, key, defaultValue, value,
                    [&](const std::string& text) { return leadingDouble(text).value_or(defaultValue); });
}

HResult INIFile::GetCurrency(const std::string& section, const std::string& key, std::int64_t defaultValue,
                             std::int64_t* value)
{
    return lookUpAs(section, key, defaultValue, value,
                    [&](const std::string& text) { return parseCurrency(text).value_or(defaultValue); });
}

HResult INIFile::GetDate(const std::string& section, const std::string& key, double defaultValue, double* value)
{
    return lookUpAs(section, key, defaultValue, value,
                    [&](const std::string& text) { return parseDate(text).value_or(defaultValue); });
}

HResult INIFile::store(const std::string& section, const std::string& key, std::string text)
{
    return guard([&] {
        // dirty_ is set only after set returns, so a throw from set leaves Dirty as it was.
        // Storing the same value again still marks the document dirty.
        content_.set(section, key, std::move(text));
        dirty_ = true;
        return component::S_OK;
    });
}

HResult INIFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    return guard([&] {
        // Trailing white space would be trimmed off the line when the file is read.
        std::string_view kept = value;
        // Trailing characters that isWhiteSpace accepts are dropped before anything else, so "a  "
        // is stored as "a".
        while (!kept.empty() && isWhiteSpace(kept.back()))
            kept.remove_suffix(1);
        // Without a marker, a value cannot hold any line break, because a break would end the INI
        // line.
        if (lineBreakMarker_.empty()) {
            if (kept.find_first_of("\r\n") != std::string_view::npos)
                return component::E_INVALIDARG;
            return store(section, key, std::string(kept));
        }
        // Each LF becomes the marker, and then every CR is removed. With the marker "<br>",
        // "a\r\nb" becomes "a\r<br>b" and then "a<br>b". A lone CR is dropped as well.
        std::string text = replaceAll(kept, "\n", lineBreakMarker_);
        std::erase(text, '\r');
        // Refused unless GetString will give back exactly these line breaks: a
        // marker already in the value, or one formed across a line break, would
        // come back as a line break that was not there.
        std::string expected(kept);
        std::erase(expected, '\r');
        // Checks the value against what GetString would return. For "a\r\nb" both sides give
        // "a\r\nb". With the marker "aa", the value "a\n" would be stored as "aaa", which reads
        // back as "\r\na" rather than "a\r\n", so it is refused. Any value that already contains
        // the marker fails the same way.
        if (withLineBreaks(text) != replaceAll(expected, "\n", "\r\n"))
            return component::E_INVALIDARG;
        return store(section, key, std::move(text));
    });
}

HResult INIFile::SetBoolean(const std::string& section, const std::string& key, bool value)
{
    return guard([&] { return store(section, key, value ? "1" : "0"); });
}

HResult INIFile::SetLong(const std::string& section, const std::string& key, std::int32_t value)
{
    // to_string gives plain decimal text, such as "-42".
    return guard([&] { return store(section, key, std::to_string(value)); });
}

HResult INIFile::SetDouble(const std::string& section, const std::string& key, double value)
{
    return guard([&] {
        // doubleText returns no text for some values; those values are refused with E_INVALIDARG
        // and nothing is stored.
        auto text = doubleText(value);
        if (!text)
            return component::E_INVALIDARG;
        return store(section, key, std::move(*text));
    });
}

HResult INIFile::SetCurrency(const std::string& section, const std::string& key, std::int64_t value)
{
    return guard([&] { return store(section, key, currencyText(value)); });
}

HResult INIFile::SetDate(const std::string& section, const std::string& key, double value)
{
    return guard([&] {
        // As with SetDouble, a value dateText cannot render is refused before store runs.
        auto text = dateText(value);
        if (!text)
            return component::E_INVALIDARG;
        return store(section, key, std::move(*text));
    });
}

HResult INIFile::DeleteSection(const std::string& section)
{
    return guard([&] {
        // Dirty changes only when a section was actually removed; deleting a missing section still
        // returns S_OK.
        if (content_.eraseSection(section))
            dirty_ = true;
        return component::S_OK;
    });
}

HResult INIFile::DeleteKey(const std::string& section, const std::string& key)
{
    return guard([&] {
        // A missing key is not an error, and it leaves Dirty unchanged.
        if (content_.eraseKey(section, key))
            dirty_ = true;
        return component::S_OK;
    });
}

HResult INIFile::KeyExists(const std::string& section, const std::string& key, bool* exists)
{
    return guard([&] {
        if (!exists)
            return component::E_POINTER;
        *exists = content_.findValue(section, key) != nullptr;
        return component::S_OK;
    });
}

HResult INIFile::SectionExists(const std::string& section, bool* exists)
{
    return guard([&] {
        if (!exists)
            return component::E_POINTER;
        *exists = content_.findSection(section) != nullptr;
        return component::S_OK;
    });
}

HResult INIFile::SectionNames(std::vector<std::string>* names)
{
    return guard([&] {
        if (!names)
            return component::E_POINTER;
        *names = content_.sectionNames();
        return component::S_OK;
    });
}

HResult INIFile::KeyNames(const std::string& section, std::vector<std::string>* names)
{
    return guard([&] {
        if (!names)
            return component::E_POINTER;
        *names = content_.keyNames(section);
        return component::S_OK;
    });
}

HResult INIFile::ValueLength(const std::string& section, const std::string& key, std::int32_t* length)
{
    return guard([&] {
        if (!length)
            return component::E_POINTER;
        // The length is that of the stored text, with the marker not expanded, and capped at
        // INT32_MAX. -1 marks a missing key, so it differs from the 0 of an empty value.
        const std::string* found = content_.findValue(section, key);
        *length = found ? static_cast<std::int32_t>(std::min<std::size_t>(found->size(), INT32_MAX)) : -1;
        return component::S_OK;
    });
}

} // namespace brimlock
