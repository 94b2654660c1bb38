/*
 * Turns the bytes of a materials file into rows placed by their row id, or into a LeftOutFile
 * giving the file line, the reason and a runtime error number. The bytes are checked for size and
 * NUL bytes, then read as UTF-8 or else converted from Latin-1, then split into lines. The four
 * header lines are skipped, and each nonblank line after them is split at commas. Each row's id,
 * parent and relationship are checked in turn, and the first failure ends the parse.
 */
#include "MaterialFile.h"

#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <optional>

namespace cindrel::agma {

namespace {

constexpr int HeaderLines = 4;
constexpr int HighestRelationship = 4; // child; 0 to 3 place the node beside its relative

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned int lowest = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and a lead above 0xF4 would pass
        // 0x10FFFF, so those leads fail here along with stray continuation bytes 0x80 to 0xBF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        unsigned int code = c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The lowest value per length rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Each byte becomes the code point of the same value, so 0xE9 becomes C3 A9; bytes below 0x80 are
// copied.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text.push_back(byte);
        } else {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// The lines of a text; a line end is CR LF, CR or LF, and a last line end
// makes no further line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        // A line end closes the current line even when it is empty, so blank lines keep their
        // place: "a\r\n\nb" gives "a", "" and "b".
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The 1-based line on which the byte at position lies.
int lineAt(std::string_view bytes, std::size_t position) {
    int line = 1;
    for (std::size_t i = 0; i < position; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

// A whole-number field: the number the whole text is, halves to even; empty
// when it is no number or beyond any row number.
std::optional<long long> wholeNumber(const std::string& field) {
    if (!runtime::isNumeric(field))
        return std::nullopt;
    const double value = runtime::roundHalfEven(runtime::toNumber(field));
    // The bound keeps the cast to long long in range.
    if (value < -1e15 || value > 1e15)
        return std::nullopt;
    return static_cast<long long>(value);
}

// A field as the message quotes it: a long one is cut, so that the message
// stays readable.
std::string quotedField(const std::string& text) {
    std::size_t shown = 24;
    std::string result(1, '"');
    if (text.size() <= shown)
        return result.append(text).append(1, '"');
    // A cut on a continuation byte moves back to that character's lead byte, so a 30-byte text
    // shows at most its first 24 bytes and "...".
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
        --shown; // never inside a UTF-8 character
    return result.append(text, 0, shown).append("...\"");
}

struct Row {
    int line;
    std::vector<std::string> fields;
};

} // namespace

// Fields split at every comma, with no quoting: "a,,b" gives "a", "" and "b". A row without a
// comma gives one field, so fields[0] always exists.
std::vector<std::string> splitMaterialFields(std::string_view row) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = row.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.emplace_back(row.substr(start, comma - start));
    fields.emplace_back(row.substr(start));
    return fields;
}

std::variant<MaterialFileRows, LeftOutFile> parseMaterialFile(const std::string& name, std::string_view bytes,
                                                              int firstRow) {
    const auto leftOut = [&](int line, std::string reason, int number) {
        return LeftOutFile{name, line, std::move(reason), number};
    };
    if (bytes.size() >= MaterialFileByteLimit)
        return leftOut(0, "the file is 1 MiB or larger", runtime::Overflow);
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return leftOut(lineAt(bytes, nul), "the file is not text (it holds a NUL byte)", runtime::TypeMismatch);
    // converted stays empty when the bytes are already UTF-8, and text then views the bytes.
    // Otherwise the line views point into converted, which lives until the fields are copied into
    // strings.
    const std::string converted = isUtf8(bytes) ? std::string() : latin1ToUtf8(bytes);
    const std::string_view text = converted.empty() ? bytes : std::string_view(converted);
    const std::vector<std::string_view> lines = splitLines(text);
    if (static_cast<int>(lines.size()) < HeaderLines)
        return leftOut(0, "the file has fewer than its four header lines", runtime::InputPastEndOfFile);

    std::vector<Row> rows;
    // Blank lines are skipped, but i still counts them, so line is the true 1-based file line.
    for (std::size_t i = HeaderLines; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const int line = static_cast<int>(i) + 1;
        std::vector<std::string> fields = splitMaterialFields(lines[i]);
        if (fields.size() > MaterialFieldLimit)
            return leftOut(line, "the row has more than 100 fields", runtime::Overflow);
        rows.push_back({line, std::move(fields)});
    }
    if (rows.empty())
        return leftOut(0, "the file has no rows after its four header lines", runtime::InputPastEndOfFile);
    const long long count = static_cast<long long>(rows.size());
    // firstRow is the materials row these rows start at. count is long long, so the sum cannot
    // overflow int.
    if (firstRow + count - 1 > MaterialRowLimit)
        return leftOut(0, "its rows would lie beyond row 32767 of the materials", runtime::Overflow);

    MaterialFileRows result;
    result.rows.resize(rows.size());
    // With count rows, ids limited to 0 to count - 1 and no duplicates, every slot of result.rows
    // ends up filled.
    std::vector<int> lineOfId(rows.size(), 0);
    for (Row& row : rows) {
        const std::string& idField = row.fields[0];
        const std::optional<long long> id = wholeNumber(idField);
        if (!id)
            return leftOut(row.line, "the row id " + quotedField(idField) + " is not a number", runtime::TypeMismatch);
        if (*id < 0 || *id >= count)
            return leftOut(row.line,
                           "the row id " + std::to_string(*id) + " is not between 0 and " + std::to_string(count - 1),
                           runtime::SubscriptOutOfRange);
        const auto index = static_cast<std::size_t>(*id);
        if (lineOfId[index] != 0)
            return leftOut(row.line,
                           "the row id " + std::to_string(*id) + " was already given on line " +
                               std::to_string(lineOfId[index]),
                           runtime::SubscriptOutOfRange);
        lineOfId[index] = row.line;

        // A missing or empty parent field makes the row a root, and its relationship is then not
        // read.
        if (row.fields.size() > 1 && !row.fields[1].empty()) {
            const std::string& parentField = row.fields[1];
            const std::optional<long long> parent = wholeNumber(parentField);
            if (!parent)
                return leftOut(row.line, "the parent " + quotedField(parentField) + " is not a number",
                               runtime::TypeMismatch);
            // A parent must have a smaller id, which rules out cycles: row 3 may hang under rows 0
            // to 2 but not under 3 or 5.
            if (*parent < 0 || *parent >= *id)
                return leftOut(row.line,
                               "the parent " + std::to_string(*parent) + " is not a row before row " +
                                   std::to_string(*id) + " of the file",
                               runtime::SubscriptOutOfRange);
            // A missing third field is checked as empty text.
            const std::string relationshipField = row.fields.size() > 2 ? row.fields[2] : std::string();
            const std::optional<long long> relationship = wholeNumber(relationshipField);
            if (!relationship || *relationship < 0 || *relationship > HighestRelationship)
                return leftOut(row.line, "the relationship " + quotedField(relationshipField) + " is not 0 to 4",
                               runtime::InvalidProcedureCall);
            // Ids and parents are stored as plain whole numbers (2.4 as "2"), so keys built from
            // them read back exactly.
            row.fields[1] = std::to_string(*parent);
        }
        row.fields[0] = std::to_string(*id);
        // Rows land in id order, not file order.
        result.rows[index] = std::move(row.fields);
    }
    return result;
}

} // namespace cindrel::agma
