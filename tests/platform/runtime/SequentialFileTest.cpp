/*
 * Tests a comma-separated record format. RecordWriter writes quoted texts, numbers, #-wrapped
 * booleans, dates and times, and ends each record with CR LF. RecordReader reads the fields back
 * and converts each by its kind, reporting failures as runtime error numbers that errorNumberOf
 * captures. The written helper gives reading tests the writer's own output, so the two sides are
 * checked against each other. Further cases cover field kinds, separators, whole-line reads mixed
 * with field reads, a leading byte-order mark, long input and random bytes.
 */
#include "runtime/RuntimeError.h"
#include "runtime/SequentialFile.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace runtime;
using testsupport::errorNumberOf;

namespace {

// Runs the given writes on a RecordWriter over a string stream and returns the bytes produced; the
// auto parameter lets any callable taking the writer be passed.
std::string written(auto&& writeRecords) {
    std::ostringstream out;
    RecordWriter writer(out);
    writeRecords(writer);
    return out.str();
}

} // namespace

TEST(RecordWriter, WritesFieldsByteForByte) {
    const std::string bytes = written([](RecordWriter& w) {
        // A quote inside a text is written as it stands, not doubled, so "1,5 \"x" comes out as
        // "1,5 "x" between the outer quotes.
        w.text("frmMain_txtNumTeeth#0").text("1,5 \"x").endRecord();
        w.endRecord();
        // 1e-5 is written as 1E-05, and singleNumber(0.1f) as 0.1 rather than the float's longer
        // double expansion; booleans are wrapped in # marks.
        w.number(0.5).number(-2).number(1e-5).singleNumber(0.1f).boolean(true).boolean(false).endRecord();
        w.date({2024, 3, 5}).time({7, 4, 9}).endRecord();
        // An empty text still writes a pair of quotes, while an empty record is only its line end.
        w.text("").endRecord();
    });
    EXPECT_EQ(bytes, "\"frmMain_txtNumTeeth#0\",\"1,5 \"x\"\r\n"
                     "\r\n"
                     "0.5,-2,1E-05,0.1,#TRUE#,#FALSE#\r\n"
                     "#2024-03-05#,#07:04:09#\r\n"
                     "\"\"\r\n");
}

TEST(RecordWriter, RefusesInvalidDatesAndTimes) {
    std::ostringstream out;
    RecordWriter writer(out);
    // 2023 has no February 29 and 24:00:00 is out of range; the empty output below shows that a
    // refused value writes nothing.
    EXPECT_EQ(errorNumberOf([&] { writer.date({2023, 2, 29}); }), InvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([&] { writer.time({24, 0, 0}); }), InvalidProcedureCall);
    EXPECT_EQ(out.str(), "");
    EXPECT_NO_THROW(writer.date({2024, 2, 29}));
}

TEST(RecordWriter, FailingStreamIsDeviceError) {
    std::ostringstream out;
    // The stream is bad before any write, so each write, endRecord included, reports
    // DeviceIOError.
    out.setstate(std::ios::badbit);
    RecordWriter writer(out);
    EXPECT_EQ(errorNumberOf([&] { writer.text("lost"); }), DeviceIOError);
    EXPECT_EQ(errorNumberOf([&] { writer.endRecord(); }), DeviceIOError);
}

TEST(RecordReader, ReadsBackWhatWasWritten) {
    std::istringstream in(written([](RecordWriter& w) {
        w.text("key, with comma").text("").number(-0.25).number(1.5e20).endRecord();
        w.boolean(true).boolean(false).date({1999, 12, 31}).time({23, 59, 58}).endRecord();
        w.endRecord();
        w.text("last").endRecord();
    }));
    RecordReader reader(in);
    EXPECT_EQ(reader.readText(), "key, with comma");
    EXPECT_EQ(reader.readText(), "");
    EXPECT_EQ(reader.readNumber(), -0.25);
    EXPECT_EQ(reader.readNumber(), 1.5e20);
    EXPECT_TRUE(reader.readBoolean());
    // The #FALSE# field read as text gives its kind's text, "False"; readBoolean just consumed the
    // #TRUE# field.
    EXPECT_EQ(reader.readText(), "False");
    EXPECT_EQ(reader.readDate(), (CalendarDate{1999, 12, 31}));
    EXPECT_EQ(reader.readTime(), (ClockTime{23, 59, 58}));
    EXPECT_EQ(reader.readText(), ""); // the empty record
    // The reader is not at its end while "last" remains; after that record's line end it is, and
    // any further read is InputPastEndOfFile.
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readText(), "last");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(errorNumberOf([&] { reader.readText(); }), InputPastEndOfFile);
}

TEST(RecordReader, EveryWrittenNumberReadsBack) {
    // 15 significant digits round the largest doubles past the double range.
    const double largest = std::numeric_limits<double>::max();
    // The largest double, its neighbour, the smallest normal, the smallest denormal and negative
    // zero. For the denormal and for zero the tolerance fabs(value) * 1e-14 is 0, so they must
    // read back exactly.
    const double values[] = {largest, -largest, std::nextafter(largest, 0.0), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), -0.0, 1e-300};
    for (const double value : values) {
        std::istringstream in(written([&](RecordWriter& w) { w.number(value).endRecord(); }));
        RecordReader reader(in);
        double read = 0.0;
        // A written number rounded past the double range would read back as Overflow, so the error
        // must be 0.
        EXPECT_EQ(errorNumberOf([&] { read = reader.readNumber(); }), 0) << value;
        EXPECT_NEAR(read, value, std::fabs(value) * 1e-14) << value;
    }
}

TEST(RecordReader, FieldKindsAndTheirTexts) {
    // Leading blanks before a quote are skipped and text after the closing quote is dropped up to
    // the comma. Bare text is trimmed of spaces and tabs. A #...# field takes a typed kind only
    // when its content is a valid boolean, null, date or time; otherwise it stays bare with its #
    // marks. A quoted text may span a line end, and "a""b" gives only "a".
    const struct {
        const char* input;
        RecordField::Kind kind;
        const char* text;
    } cases[] = {
        {"  \"quoted\"  trailing,next", RecordField::Kind::Quoted, "quoted"},
        {"  bare text \t,next", RecordField::Kind::Bare, "bare text"},
        {"#true#", RecordField::Kind::Boolean, "True"},
        {"#NULL#", RecordField::Kind::Null, ""},
        {"#2024-01-05#", RecordField::Kind::Date, "2024-01-05"},
        {"#13:07:00#", RecordField::Kind::Time, "13:07:00"},
        {"#2024-01-05 13:07:00#", RecordField::Kind::DateAndTime, "2024-01-05 13:07:00"},
        {"#2024-13-05#", RecordField::Kind::Bare, "#2024-13-05#"},
        {"#5,next", RecordField::Kind::Bare, "#5"},
        {"#", RecordField::Kind::Bare, "#"},
        {"\"unterminated", RecordField::Kind::Quoted, "unterminated"},
        {"\"two\r\nlines\"", RecordField::Kind::Quoted, "two\r\nlines"},
        {"\"a\"\"b\"", RecordField::Kind::Quoted, "a"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        RecordReader reader(in);
        const RecordField field = reader.readField();
        EXPECT_EQ(field.kind, c.kind) << c.input;
        EXPECT_EQ(field.text, c.text) << c.input;
    }
}

TEST(RecordReader, CommasAndLineEndsSeparateFields) {
    // A comma, CR LF, a lone LF and a lone CR each end a field. Traced: "a", then "" between the
    // commas, "b", then "" before CR LF, "c", "d", "e", and a last "" after the final comma.
    std::istringstream in("a,,b,\r\nc\nd\re,");
    RecordReader reader(in);
    for (const char* expected : {"a", "", "b", "", "c", "d", "e", ""})
        EXPECT_EQ(reader.readText(), expected);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(errorNumberOf([&] { reader.readText(); }), InputPastEndOfFile);
}

TEST(RecordReader, RecordCutShortAtTheEndIsInputPastEnd) {
    std::istringstream in("\"frmMain_txtFace\"\r\n");
    RecordReader reader(in);
    EXPECT_EQ(reader.readText(), "frmMain_txtFace");
    // Once the line end after the only field is read, nothing is left: a further read fails rather
    // than giving an empty field.
    EXPECT_EQ(errorNumberOf([&] { reader.readText(); }), InputPastEndOfFile);
    std::istringstream empty("");
    RecordReader emptyReader(empty);
    EXPECT_TRUE(emptyReader.atEnd());
    // readLine on empty input fails the same way instead of returning "".
    EXPECT_EQ(errorNumberOf([&] { emptyReader.readLine(); }), InputPastEndOfFile);
}

// An empty field reads as 0, #TRUE# as -1, quoted digits and " .5 " convert. Empty quoted text,
// trailing letters and dates are TypeMismatch, and 1e999 is Overflow. On an error the assignment
// is skipped, so the value stays 0.
TEST(RecordReader, NumbersOfFields) {
    const struct {
        const char* input;
        double value;
        int error;
    } cases[] = {
        {"12.5", 12.5, 0}, {"\"1\"", 1, 0},          {",", 0, 0},             {"#TRUE#", -1, 0},
        {"#FALSE#", 0, 0}, {" .5 ", 0.5, 0},         {"abc", 0, TypeMismatch}, {"\"\"", 0, TypeMismatch},
        {"1.5x", 0, TypeMismatch}, {"#2024-01-05#", 0, TypeMismatch}, {"1e999", 0, Overflow},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        RecordReader reader(in);
        double value = 0;
        EXPECT_EQ(errorNumberOf([&] { value = reader.readNumber(); }), c.error) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
    }
}

// An empty field is false, "1" and "0" convert, and case does not matter in "true"; "yes" and
// #NULL# are TypeMismatch.
TEST(RecordReader, BooleansOfFields) {
    const struct {
        const char* input;
        bool value;
        int error;
    } cases[] = {
        {"#TRUE#", true, 0}, {"\"true\"", true, 0}, {"False", false, 0}, {"1", true, 0},
        {"0", false, 0},     {",", false, 0},       {"yes", false, TypeMismatch}, {"#NULL#", false, TypeMismatch},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        RecordReader reader(in);
        bool value = false;
        EXPECT_EQ(errorNumberOf([&] { value = reader.readBoolean(); }), c.error) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
    }
}

TEST(RecordReader, DatesAndTimesMustBeTyped) {
    std::istringstream in("#2024-01-05#,\"2024-01-05\",#2024-01-05 08:30:00#");
    RecordReader reader(in);
    EXPECT_EQ(reader.readDate(), (CalendarDate{2024, 1, 5}));
    // A quoted date is text, since only # marks type a field, so readDate refuses it; readTime
    // then takes the time part of the date-and-time field.
    EXPECT_EQ(errorNumberOf([&] { reader.readDate(); }), TypeMismatch);
    EXPECT_EQ(reader.readTime(), (ClockTime{8, 30, 0}));
}

TEST(RecordReader, LinesMixWithFields) {
    std::istringstream in("PinsE header 1\r\n\"quoted, kept\"\r\n\r\n0.0625,\"x\"\r\nlast line");
    RecordReader reader(in);
    // readLine returns the raw line without its ending, with quotes and commas kept; field reads
    // then go on from the next line.
    EXPECT_EQ(reader.readLine(), "PinsE header 1");
    EXPECT_EQ(reader.readLine(), "\"quoted, kept\"");
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_EQ(reader.readNumber(), 0.0625);
    EXPECT_EQ(reader.readText(), "x");
    EXPECT_EQ(reader.readLine(), "last line");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(errorNumberOf([&] { reader.readLine(); }), InputPastEndOfFile);
}

// A byte-order mark leads only the stream; elsewhere its bytes are text.
TEST(RecordReader, AByteOrderMarkFirstIsNoPartOfTheFirstField) {
    struct Case {
        std::string input;
        std::vector<std::string> fields;
    };
    // The UTF-8 byte-order mark is skipped only as the stream's first three bytes. After a comma
    // it is text, a partial mark is text, and the byte E9 passes through unchanged.
    const std::string mark = "\xEF\xBB\xBF";
    const Case cases[] = {
        {mark + "0.0625,\"Caf\xE9\"\r\n", {"0.0625", "Caf\xE9"}},
        {mark + "\"x\"", {"x"}},
        {"\"a\"," + mark + "b", {"a", mark + "b"}},
        {"\xEF\xBB" "1", {"\xEF\xBB" "1"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        RecordReader reader(in);
        std::vector<std::string> fields;
        while (!reader.atEnd())
            fields.push_back(reader.readText());
        EXPECT_EQ(fields, c.fields) << c.input;
    }
    std::istringstream onlyMark(mark);
    // A stream holding only the mark counts as already at its end.
    EXPECT_TRUE(RecordReader(onlyMark).atEnd());
    std::istringstream number(mark + "42\r\n");
    EXPECT_EQ(RecordReader(number).readNumber(), 42);
}

TEST(RecordReader, LongInputIsReadInPieces) {
    std::string input;
    // 20000 records make the input large enough that the reader must refill its input many times,
    // so fields that cross a refill must come out whole.
    for (int i = 0; i < 20000; ++i)
        input += "\"field " + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
    std::istringstream in(input);
    RecordReader reader(in);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(reader.readText(), "field " + std::to_string(i));
        ASSERT_EQ(reader.readNumber(), i);
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, ArbitraryBytesNeverCrashOrHang) {
    std::string input;
    unsigned state = 12345;
    for (int i = 0; i < 5000; ++i) {
        // A linear congruential generator with a fixed seed gives the same input on every run; the
        // alphabet includes NUL and 0xFF bytes.
        state = state * 1103515245u + 12345u;
        const char alphabet[] = {'"', ',', '#', '\r', '\n', ' ', 'a', '1', '.', '-', 'e', '\0', '\xff', ':', 'T'};
        input += alphabet[(state >> 16) % sizeof alphabet];
    }
    std::istringstream in(input);
    RecordReader reader(in);
    int fields = 0;
    // The cap of 10000 reads ends the loop if the reader stops advancing; the atEnd check below
    // then fails instead of the test hanging.
    while (!reader.atEnd() && fields < 10000) {
        const int error = errorNumberOf([&] { (void)reader.readNumber(); });
        EXPECT_TRUE(error == 0 || error == TypeMismatch || error == Overflow) << error;
        ++fields;
    }
    EXPECT_TRUE(reader.atEnd());
}
