/*
 * Writes and reads the comma-separated record form that the header describes. RecordWriter sends
 * each formatted field to the stream and puts a comma before it when the record already has a
 * field, and endRecord clears that flag. RecordReader reads the stream in chunks into buffer_ and
 * looks ahead from position_ with peek. It decides a field's kind from its first character: a
 * quote, a '#' whose content parses as a typed value, or otherwise bare text. The typed readers
 * then convert the RecordField by its kind, and fieldAfterComma_ carries from one field to the
 * next whether a comma was just consumed.
 */
#include "SequentialFile.h"

#include "NumberText.h"
#include "RuntimeError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace runtime {

namespace {

// The sizes are compared first because std::equal with three iterators assumes b is at least as
// long as a. Each char is cast to unsigned char because std::toupper is undefined for negative
// values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Digits of a fixed width, e.g. the "2024" of "2024-01-05".
std::optional<int> fixedDigits(std::string_view text, std::size_t start, std::size_t width) {
    // A field that is too short fails instead of being read past its end; for example, width 4
    // from 0 in "202" gives nullopt.
    if (start + width > text.size())
        return std::nullopt;
    int value = 0;
    // Only ASCII digits are accepted, with no sign or blank; "2024" builds 2, 20, 202, 2024.
    for (std::size_t i = start; i < start + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Only the exact "yyyy-mm-dd" shape is accepted, so "2024-1-5" fails on size. "2023-02-29" has the
// right shape but is refused by isValidDate.
std::optional<CalendarDate> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = fixedDigits(text, 0, 4), month = fixedDigits(text, 5, 2), day = fixedDigits(text, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    return isValidDate(date) ? std::optional(date) : std::nullopt;
}

std::optional<ClockTime> parseTime(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const auto hour = fixedDigits(text, 0, 2), minute = fixedDigits(text, 3, 2), second = fixedDigits(text, 6, 2);
    if (!hour || !minute || !second)
        return std::nullopt;
    const ClockTime time{*hour, *minute, *second};
    return isValidTime(time) ? std::optional(time) : std::nullopt;
}

// The 16-byte buffer holds the 10 characters of a date; every caller passes a date that has
// already passed isValidDate, so the year has at most four digits.
std::string dateText(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string timeText(const ClockTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

// The content between number signs as a typed field, when it is one.
std::optional<RecordField> parseHashContent(std::string_view content) {
    // The checks run in this order: booleans, NULL, date, time, then date and time. A text
    // matching none gives nullopt, and the caller then reads the whole field, '#' included, as
    // bare text. Case is normalised, so "#true#" gives the text "True".
    RecordField field;
    if (equalsIgnoringCase(content, "TRUE") || equalsIgnoringCase(content, "FALSE")) {
        field.kind = RecordField::Kind::Boolean;
        field.boolean = equalsIgnoringCase(content, "TRUE");
        field.text = field.boolean ? "True" : "False";
        return field;
    }
    if (equalsIgnoringCase(content, "NULL")) {
        field.kind = RecordField::Kind::Null;
        return field;
    }
    if (const auto date = parseDate(content)) {
        field.kind = RecordField::Kind::Date;
        field.date = *date;
        field.text = dateText(*date);
        return field;
    }
    if (const auto time = parseTime(content)) {
        field.kind = RecordField::Kind::Time;
        field.time = *time;
        field.text = timeText(*time);
        return field;
    }
    // For example, "2024-01-05 13:45:00" is 19 characters with the blank at index 10, and the time
    // starts at 11.
    if (content.size() == 19 && content[10] == ' ') {
        const auto date = parseDate(content.substr(0, 10));
        const auto time = parseTime(content.substr(11));
        if (date && time) {
            field.kind = RecordField::Kind::DateAndTime;
            field.date = *date;
            field.time = *time;
            field.text = dateText(*date) + " " + timeText(*time);
            return field;
        }
    }
    return std::nullopt;
}

// peek returns bytes as unsigned char values, 0 to 255, so -1 cannot be mistaken for a byte.
constexpr int endOfInput = -1;

} // namespace

bool isValidDate(const CalendarDate& date) {
    if (date.year < 100 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    static constexpr int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is not a leap year (divisible by 100 but not by 400) and 2000 is; for 2024, February
    // has 28 + 1 days, so the 29th is valid.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = daysInMonth[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= days;
}

bool isValidTime(const ClockTime& time) {
    return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
           time.second <= 59;
}

// ---- RecordWriter

void RecordWriter::put(std::string_view characters) {
    out_.write(characters.data(), static_cast<std::streamsize>(characters.size()));
    // Checking after each write makes a full disk or closed stream fail at the first field it
    // affects, not at the end of the record.
    if (!out_)
        raise(DeviceIOError);
}

void RecordWriter::field(std::string_view formatted) {
    if (recordHasFields_)
        put(",");
    put(formatted);
    recordHasFields_ = true;
}

RecordWriter& RecordWriter::text(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append("\"").append(value).append("\"");
    field(quoted);
    return *this;
}

RecordWriter& RecordWriter::number(double value) {
    field(numberText(value));
    return *this;
}

RecordWriter& RecordWriter::singleNumber(float value) {
    field(singleText(value));
    return *this;
}

RecordWriter& RecordWriter::boolean(bool value) {
    // These read back as Kind::Boolean through parseHashContent.
    field(value ? "#TRUE#" : "#FALSE#");
    return *this;
}

namespace {
// Built by appending: g++ 12 warns wrongly (-Wrestrict) on "#" + text + "#".
std::string hashDelimited(const std::string& text) {
    std::string delimited(1, '#');
    delimited.append(text).push_back('#');
    return delimited;
}
} // namespace

RecordWriter& RecordWriter::date(const CalendarDate& value) {
    // An invalid date raises before anything of this field is written; fields already written for
    // the record stay in the stream.
    if (!isValidDate(value))
        raise(InvalidProcedureCall);
    field(hashDelimited(dateText(value)));
    return *this;
}

RecordWriter& RecordWriter::time(const ClockTime& value) {
    if (!isValidTime(value))
        raise(InvalidProcedureCall);
    field(hashDelimited(timeText(value)));
    return *this;
}

void RecordWriter::endRecord() {
    put("\r\n");
    // Clearing the flag keeps the next record's first field from getting a leading comma.
    recordHasFields_ = false;
}

// ---- RecordReader

int RecordReader::peek(std::size_t offset) {
    // The mark is checked on the very first peek, whatever its offset. The inner peeks see
    // startSeen_ already set, so they do not recurse again.
    if (!startSeen_) {
        startSeen_ = true;
        // A byte-order mark that some editors put first is no part of the first field.
        if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF)
            advance(3);
    }
    // Chunks are read until the buffer holds the wanted byte. A stream that is only at its end, or
    // has failed, gives endOfInput, and only a bad stream raises.
    while (position_ + offset >= buffer_.size()) {
        if (!in_.good()) {
            if (in_.bad())
                raise(DeviceIOError);
            return endOfInput;
        }
        // Consumed bytes are dropped only past 64 KiB, so a long file does not stay whole in
        // memory. Lookahead offsets stay valid because they count from position_.
        if (position_ > 65536) { // drop what has been read, keep the buffer small
            buffer_.erase(0, position_);
            position_ = 0;
        }
        char chunk[4096];
        in_.read(chunk, sizeof chunk);
        if (in_.bad())
            raise(DeviceIOError);
        // A short last chunk sets eof and fail on the stream, so the next pass of the loop returns
        // endOfInput.
        buffer_.append(chunk, static_cast<std::size_t>(in_.gcount()));
    }
    return static_cast<unsigned char>(buffer_[position_ + offset]);
}

// Clamping lets readLine advance over a line end that is not there at the end of input.
void RecordReader::advance(std::size_t count) { position_ = std::min(position_ + count, buffer_.size()); }

bool RecordReader::atEnd() { return peek() == endOfInput; }

void RecordReader::skipBlanks() {
    for (int c = peek(); c == ' ' || c == '\t'; c = peek())
        advance();
}

// The comma sets fieldAfterComma_, so that a field asked for at the end of input is empty instead
// of raising. CR LF, a lone CR and a lone LF each count as one line end. At end of input nothing
// is consumed.
void RecordReader::consumeDelimiter() {
    const int c = peek();
    if (c == ',') {
        advance();
        fieldAfterComma_ = true;
    } else if (c == '\r') {
        advance();
        if (peek() == '\n')
            advance();
    } else if (c == '\n') {
        advance();
    }
}

void RecordReader::skipToDelimiter() {
    // The text between a closing quote or '#' and the delimiter is dropped; `"ab"xy,` gives "ab".
    for (int c = peek(); c != endOfInput && c != ',' && !isLineEnd(c); c = peek())
        advance();
    consumeDelimiter();
}

std::string RecordReader::readQuoted() {
    advance(); // opening quote
    std::string text;
    // A quote cannot be escaped inside a field. A field with no closing quote runs to the end of
    // input.
    for (int c = peek(); c != endOfInput && c != '"'; c = peek()) {
        text += static_cast<char>(c);
        advance();
    }
    if (peek() == '"')
        advance();
    skipToDelimiter();
    return text;
}

std::string RecordReader::readBare() {
    std::string text;
    for (int c = peek(); c != endOfInput && c != ',' && !isLineEnd(c); c = peek()) {
        text += static_cast<char>(c);
        advance();
    }
    // Leading blanks were already skipped by readField, so only trailing ones are left to trim
    // here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    consumeDelimiter();
    return text;
}

bool RecordReader::readHashField(RecordField& field) {
    // The longest typed field is "#yyyy-mm-dd hh:mm:ss#".
    constexpr std::size_t longest = 21;
    std::string content;
    // This only looks ahead, starting at offset 1 after the opening '#'. Offsets run to 20, where
    // the closing '#' of the 21-character form falls. A failed parse consumes nothing, so readBare
    // then takes the field with its '#'. For "#2024-01-05#", the closing '#' is at offset 11 and
    // 12 bytes are advanced.
    for (std::size_t offset = 1; offset < longest; ++offset) {
        const int c = peek(offset);
        if (c == endOfInput || c == ',' || isLineEnd(c))
            return false;
        if (c == '#') {
            const auto parsed = parseHashContent(content);
            if (!parsed)
                return false;
            field = *parsed;
            advance(offset + 1);
            skipToDelimiter();
            return true;
        }
        content += static_cast<char>(c);
    }
    return false;
}

RecordField RecordReader::readField() {
    skipBlanks();
    const int c = peek();
    // The flag is read and cleared before anything else, so it only applies to the field right
    // after a comma. A comma at the end of the file thus yields one empty Bare field, and the next
    // read raises.
    const bool afterComma = fieldAfterComma_;
    fieldAfterComma_ = false;
    if (c == endOfInput) {
        if (afterComma)
            return {};
        raise(InputPastEndOfFile);
    }
    RecordField field;
    if (c == '"') {
        field.kind = RecordField::Kind::Quoted;
        field.text = readQuoted();
        return field;
    }
    if (c == '#' && readHashField(field))
        return field;
    field.text = readBare();
    return field;
}

std::string RecordReader::readText() { return readField().text; }

double RecordReader::readNumber() {
    const RecordField field = readField();
    switch (field.kind) {
    case RecordField::Kind::Bare:
        return field.text.empty() ? 0.0 : toNumber(field.text);
    case RecordField::Kind::Quoted:
        // Unlike a bare field, an empty quoted field is not turned into 0 here; it goes to
        // toNumber as it is.
        return toNumber(field.text);
    case RecordField::Kind::Boolean:
        return field.boolean ? -1.0 : 0.0;
    default:
        raise(TypeMismatch);
    }
}

bool RecordReader::readBoolean() {
    const RecordField field = readField();
    switch (field.kind) {
    case RecordField::Kind::Boolean:
        return field.boolean;
    case RecordField::Kind::Bare:
    case RecordField::Kind::Quoted:
        // The words "True" and "False" are tested before the number, so "false" is read as a word,
        // not passed to toNumber. Only an empty bare field is false without conversion.
        if (field.kind == RecordField::Kind::Bare && field.text.empty())
            return false;
        if (equalsIgnoringCase(field.text, "True"))
            return true;
        if (equalsIgnoringCase(field.text, "False"))
            return false;
        return toNumber(field.text) != 0.0;
    default:
        raise(TypeMismatch);
    }
}

CalendarDate RecordReader::readDate() {
    const RecordField field = readField();
    // A DateAndTime field satisfies both readDate and readTime, and each takes its own part.
    if (field.kind != RecordField::Kind::Date && field.kind != RecordField::Kind::DateAndTime)
        raise(TypeMismatch);
    return field.date;
}

ClockTime RecordReader::readTime() {
    const RecordField field = readField();
    if (field.kind != RecordField::Kind::Time && field.kind != RecordField::Kind::DateAndTime)
        raise(TypeMismatch);
    return field.time;
}

std::string RecordReader::readLine() {
    // The flag is cleared so that a comma before this line does not make a later readField at end
    // of input return an empty field. The line is taken raw, with quotes and commas kept.
    fieldAfterComma_ = false;
    if (peek() == endOfInput)
        raise(InputPastEndOfFile);
    std::string line;
    for (int c = peek(); c != endOfInput && !isLineEnd(c); c = peek()) {
        line += static_cast<char>(c);
        advance();
    }
    const int end = peek();
    advance();
    if (end == '\r' && peek() == '\n')
        advance();
    return line;
}

} // namespace runtime
