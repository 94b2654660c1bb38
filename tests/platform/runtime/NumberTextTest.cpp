/*
 * Tests the runtime's number readers and writers. leadingNumber reads whatever number opens a
 * text, while toNumber and isNumeric need the whole text to be one number. typedNumber and
 * typedBoxValue accept commas only as thousands grouping. numberText, singleText and
 * numberTextWithSignSpace write the general form, and quotedTypedText and notANumberMessage build
 * the error message for a bad entry. The round-trip cases tie the readers to the writers: the
 * 15-digit text numberText writes for the largest double must read back exactly, and anything
 * above it must raise Overflow.
 */
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace runtime;
using testsupport::errorNumberOf;

// Reading stops at the first character that cannot continue the number, and a text with no number
// gives 0. An incomplete exponent is dropped ("1e+" gives 1), a second point ends the number
// ("1.2.3" gives 1.2), underflow gives 0 rather than an error, and a comma ends the number, so
// "12,345" gives 12.
TEST(LeadingNumber, TakesTheNumberAtTheStart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},      {" -1.5e3x", -1500}, {"1.0*", 1},     {"+.5", 0.5},
        {"1e", 1},        {"1e+", 1},      {"1E-2", 0.01},      {"-", 0},        {".", 0},
        {"1.2.3", 1.2},   {"  \t42 ", 42}, {"5.", 5},           {"-0", 0},       {"0.0001", 0.0001},
        {"2.5 in", 2.5},  {"x12", 0},      {"1e-400", 0},       {"007", 7},      {"12,345", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Blanks, tabs and line feeds are skipped even inside the number, after the sign and around the
// exponent mark, so "1\t2\n3" reads 123. A carriage return is not skipped: "1\r2" stops at 1 and
// "\r5" reads nothing.
TEST(LeadingNumber, SkipsBlanksTabsAndLineFeedsAnywhere) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 1615 198th Street N.E.", 1615198}, {"1 2", 12},        {"- 5", -5},       {"1 . 5", 1.5},
        {"1\t2\n3", 123},                     {"2 e 3", 2000},    {"1e -2", 0.01},   {"\n\n7", 7},
        {"+ .5", 0.5},                         {"1\r2", 1},        {"\r5", 0},        {"12 ,345", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// D in either case marks an exponent just as E does, including the rule that an incomplete
// exponent leaves the mantissa alone ("1D+" gives 1).
TEST(LeadingNumber, DMarksAnExponentAsEDoes) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1D3", 1000}, {"1d3", 1000}, {"2.5D-1", 0.25}, {"-4d+2", -400}, {"1D", 1}, {"1D+", 1}, {"3Dx", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// A value up to FFFF is taken as a signed 16-bit number, so 8000 (32768) becomes 32768 - 65536 =
// -32768. A larger value up to FFFFFFFF is taken as signed 32-bit. Leading zeros do not widen it:
// "&H0000FFFF" is still -1. A sign before "&", a missing or wrong letter, or no valid digit after
// the prefix gives 0. Reading stops at the first digit outside the base: "&O18" gives 1.
TEST(LeadingNumber, HexadecimalAndOctalWrapAtSixteenAndThirtyTwoBits) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"&HFF", 255},         {"&hff", 255},          {"&H7FFF", 32767},       {"&H8000", -32768},
        {"&HFFFF", -1},        {"&H10000", 65536},     {"&H7FFFFFFF", 2147483647}, {"&H80000000", -2147483648.0},
        {"&HFFFFFFFF", -1},    {"&H0000FFFF", -1},     {"&HFFx", 255},          {"&H F F", 255},
        {"&O17", 15},          {"&o777", 511},         {"&O177777", -1},        {"&O200000", 65536},
        {"&O37777777777", -1}, {"&O8", 0},             {"&H", 0},               {"&HG", 0},
        {"&", 0},              {"&17", 0},             {"-&H10", 0},            {"&O18", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Above 32 bits there is no wrap: 2^32 in hexadecimal or in octal raises Overflow.
TEST(LeadingNumber, HexadecimalBeyondThirtyTwoBitsIsOverflow) {
    EXPECT_EQ(errorNumberOf([] { leadingNumber("&H100000000"); }), Overflow);
    EXPECT_EQ(errorNumberOf([] { leadingNumber("&O40000000000"); }), Overflow);
    EXPECT_EQ(errorNumberOf([] { leadingNumber("&HFFFFFFFFFFFFFFFFFFFF"); }), Overflow);
}

// A negative zero is read as positive zero.
TEST(LeadingNumber, NegativeZeroIsPlainZero) {
    EXPECT_FALSE(std::signbit(leadingNumber("-0.0")));
}

// A zero mantissa stays 0 whatever the exponent, while any nonzero value past the double range
// raises Overflow, even with an exponent too long for an integer.
TEST(LeadingNumber, BeyondDoubleIsOverflow) {
    EXPECT_EQ(errorNumberOf([] { leadingNumber("1e309"); }), Overflow);
    EXPECT_EQ(errorNumberOf([] { leadingNumber("-2e99999999999999999999"); }), Overflow);
    EXPECT_EQ(leadingNumber("0e99999"), 0);
    EXPECT_EQ(leadingNumber("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

// Rounded to 15 digits, the largest double prints as 1.79769313486232E+308, which is above its
// exact value. Every reader must still map that text, in each spelling here, to the maximum rather
// than overflow. The texts in the second loop, from "...321" upward, must overflow, and isNumeric
// reports them as false instead of raising.
TEST(NumberReaders, TheLargestDoubleAsNumberTextWritesItReadsBack) {
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.79769313486232E+308", largest},  {"-1.79769313486232E+308", -largest},
        {"1.797693134862320E+308", largest}, {"179769313486232E+294", largest},
        {"0.179769313486232E+309", largest}, {"1.7976931348623158E+308", largest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
        EXPECT_EQ(toNumber(c.text), c.value) << c.text;
        EXPECT_TRUE(isNumeric(c.text)) << c.text;
    }
    for (const char* beyond : {"1.797693134862321E+308", "1.79769313486233E+308", "1.8E+308", "1E+309"}) {
        EXPECT_EQ(errorNumberOf([&] { leadingNumber(beyond); }), Overflow) << beyond;
        EXPECT_EQ(errorNumberOf([&] { toNumber(beyond); }), Overflow) << beyond;
        EXPECT_FALSE(isNumeric(beyond)) << beyond;
    }
    EXPECT_EQ(toNumber(numberText(largest)), largest);
    EXPECT_EQ(toNumber(numberText(-largest)), -largest);
}

// The whole text, apart from surrounding blanks, must be one number. Commas are allowed in the
// integer part without any check on group length ("1,5" is true). A comma that leads, follows the
// point, sits in the exponent or comes after a blank makes the text false. Hexadecimal is accepted
// up to 32 bits.
TEST(IsNumeric, TheWholeTextMustBeOneNumber) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"1", true},     {" 1.5 ", true}, {"+.5", true},  {"-1e-3", true}, {"5.", true},
        {"", false},     {" ", false},    {"abc", false}, {"1e", false},   {"1.2.3", false},
        {"-", false},    {".", false},    {"1.0*", false}, {"1 2", false}, {"1e400", false},
        {"1,500.000", true}, {"-12,345,678.5", true}, {"1,5", true},  {" 1,000 ", true}, {"1D2", true},
        {"&HFF", true},  {",5", false},   {"1.5,0", false}, {"1e1,0", false}, {"-,5", false},
        {"1 ,000", false}, {"&H", false}, {"&HFFFFFFFFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

// Surrounding blanks are allowed. Trailing junk and empty text raise TypeMismatch, and a value
// past the double range raises Overflow.
TEST(ToNumber, RaisesTypeMismatchOrOverflow) {
    EXPECT_EQ(toNumber(" 2.25 "), 2.25);
    EXPECT_EQ(errorNumberOf([] { toNumber("2.25x"); }), TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { toNumber(""); }), TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { toNumber("1e999"); }), Overflow);
}

// Commas in the integer part are dropped without checking group lengths, so "1,5" reads 15 and
// "0,001" reads 1. A comma after the point or in the exponent, a lone comma, or a blank inside the
// number raises TypeMismatch, although leadingNumber would skip the blank.
TEST(ToNumber, ReadsTheGroupingCommasThatFormatsWrite) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1,500.000", 1500},  {"-1,500.000", -1500}, {"12,345,678", 12345678}, {"1,234.5e1", 12345},
        {" 2,000 ", 2000},    {"1,5", 15},            {"0,001", 1},             {"1,", 1},
        {"2.5D1", 25},        {"&HFFFF", -1},         {"&O10", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toNumber(c.text), c.value) << '"' << c.text << '"';
    for (const char* text : {",5", "1.5,0", "1e1,0", "1,500.000x", ",", "1 000", "1,500 .0"})
        EXPECT_EQ(errorNumberOf([&] { toNumber(text); }), TypeMismatch) << '"' << text << '"';
}

// Bad text gives an empty optional instead of raising. A comma counts only as real grouping: a
// first group of one to three digits that does not start with 0, then groups of exactly three. So
// "1,5" and "0,350" are rejected even though toNumber reads "1,5" as 15. Hexadecimal and
// overflowing text are rejected as well.
TEST(TypedNumber, ReadsTheWholeTextWithCommasOnlyAsThousandsGrouping) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"14.5", 14.5},         {" 1.5 ", 1.5},          {"\t-2\r\n", -2},       {"+.5", 0.5},
        {"5.", 5},              {"-1.5e-3", -0.0015},    {"2.5D1", 25},           {"1,234", 1234},
        {"-1,234.5", -1234.5},  {"12,345,678", 12345678}, {"999,999", 999999},    {"1,234e1", 12340},
        {"14,5", {}},           {"0,004", {}},           {"1,5", {}},             {"0,350", {}},
        {"012,345", {}},        {"1234,567", {}},        {"1,234,56", {}},        {"1,2345", {}},
        {"1,234,", {}},         {",5", {}},              {"-,5", {}},             {"1.5,0", {}},
        {"1.234,5", {}},        {"1,234.5,6", {}},       {"1 ,234", {}},          {"20x", {}},
        {"12 teeth", {}},       {"1.2.3", {}},           {"1 2", {}},             {"", {}},
        {" ", {}},              {"-", {}},               {".", {}},               {"1e", {}},
        {"&H10", {}},           {"1.0*", {}},            {"1e999", {}},           {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedNumber(c.text), c.value) << '"' << c.text << '"';
}

// Each text is a first group of firstLength digits led by lead and padded with 1s, a comma, then
// laterLength 2s. For example, firstLength 2, lead '7' and laterLength 3 give "71,222", which must
// read 71222. Any other combination must give no value, including "0,222".
TEST(TypedNumber, GroupsOfEveryLengthAreGroupingOnlyAtThreeAfterAFirstOfOneToThree) {
    for (int firstLength = 1; firstLength <= 6; ++firstLength)
        for (const char lead : {'0', '7'})
            for (int laterLength = 1; laterLength <= 5; ++laterLength) {
                const std::string first = lead + std::string(static_cast<std::size_t>(firstLength - 1), '1');
                const std::string text = first + "," + std::string(static_cast<std::size_t>(laterLength), '2');
                const bool grouped = firstLength <= 3 && lead != '0' && laterLength == 3;
                EXPECT_EQ(typedNumber(text).has_value(), grouped) << text;
                if (grouped) {
                    EXPECT_EQ(*typedNumber(text), std::stod(first + std::string(3, '2'))) << text;
                }
            }
}

// Text made only of blanks and tabs gives 0; anything else follows typedNumber, so a lone sign
// with a blank gives no value.
TEST(TypedBoxValue, ABoxOfBlanksIsZeroAndAnyOtherTextAsTyped) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"", 0}, {" \t ", 0}, {" 2.5 ", 2.5}, {"1,234", 1234}, {"14,5", {}}, {"20x", {}}, {"1.0*", {}}, {"- ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedBoxValue(c.text), c.value) << '"' << c.text << '"';
}

// Up to 15 significant digits are written with trailing zeros dropped, so 0.1 + 0.2 shows "0.3".
// Fixed notation is used from 0.0001 up to below 1e15, and E notation outside that, with a sign
// and at least two exponent digits. Rounding can move a value to the next power: 9999999999999999
// becomes "1E+16".
TEST(NumberText, GeneralFormOfDoubles) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {20, "20"},
        {-3, "-3"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0.4, "0.4"},
        {7.6, "7.6"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00009, "9E-05"},
        {1e-5, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {8e-5, "8E-05"},
        {1e14, "100000000000000"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {1.5e20, "1.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {9999999999999999.0, "1E+16"},
        {1e100, "1E+100"},
        {1e-300, "1E-300"},
        {50.012001037597656, "50.0120010375977"},
        {3.14159265358979, "3.14159265358979"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// The same rules apply with 7 significant digits, so 1234567 stays fixed while 12345678, which
// needs eight, becomes "1.234568E+07".
TEST(NumberText, SinglesShowSevenDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},          {1.0f / 3, "0.3333333"}, {50.012f, "50.012"},        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"}, {1e7f, "1E+07"},  {-0.0f, "0"},               {0.0001f, "0.0001"},
        {0.00009f, "9E-05"},    {-2.5f, "-2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(singleText(c.value), c.text) << c.value;
}

// Each value has at most 15 significant digits, so the text numberText writes for it reads back to
// the same double.
TEST(NumberText, RoundTripsThroughLeadingNumberWithinFifteenDigits) {
    for (const double value : {0.1, -7.25, 1e-5, 6.02214076e23, 123456.789, 2.675})
        EXPECT_EQ(leadingNumber(numberText(value)), value) << value;
}

// A blank takes the sign's place for any value not written with "-"; that includes -0.0, which is
// written as " 0".
TEST(NumberText, SignSpaceFormLeadsANumberNotNegativeWithABlank) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"}, {-0.0, " 0"}, {2.5, " 2.5"}, {-2.5, "-2.5"}, {0.5, " 0.5"}, {1e-5, " 1E-05"}, {-1e20, "-1E+20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberTextWithSignSpace(c.value), c.text) << c.value;
    EXPECT_EQ(errorNumberOf([] { numberTextWithSignSpace(std::numeric_limits<double>::infinity()); }), Overflow);
}

TEST(NumberText, NonFiniteIsOverflow) {
    EXPECT_EQ(errorNumberOf([] { numberText(std::numeric_limits<double>::infinity()); }), Overflow);
    EXPECT_EQ(errorNumberOf([] { numberText(std::numeric_limits<double>::quiet_NaN()); }), Overflow);
    EXPECT_EQ(errorNumberOf([] { singleText(std::numeric_limits<float>::infinity()); }), Overflow);
}

// A message quotes at most 40 characters of a typed text and marks a cut
// with an ellipsis; a character of several bytes is never cut in two.
TEST(QuotedTypedText, QuotesShortTextsWholeAndCutsLongOnes) {
    // The limit is inclusive: exactly forty characters are quoted whole, and a text of ten
    // thousand keeps only its first forty.
    const std::string forty(40, '7');
    const std::string ellipsis = "\xe2\x80\xa6";
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {"14,5", "\"14,5\""},
        {forty, "\"" + forty + "\""},
        {forty + "8", "\"" + forty + ellipsis + "\""},
        {std::string(10000, '9'), "\"" + std::string(40, '9') + ellipsis + "\""},
        // 39 digits and a degree sign (two bytes) make 40 characters.
        {std::string(39, '1') + "\xc2\xb0", "\"" + std::string(39, '1') + "\xc2\xb0\""},
        {std::string(39, '1') + "\xc2\xb0" "x", "\"" + std::string(39, '1') + "\xc2\xb0" + ellipsis + "\""},
        {std::string(40, '1') + "\xc2\xb0", "\"" + std::string(40, '1') + ellipsis + "\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedTypedText(c.text), c.quoted) << c.text.size();
}

// The message is the label, a colon, the text quoted under the same forty-character cut, and "is
// not a number."; a pasted page of 10000 characters keeps "x" and 39 fives.
TEST(NotANumberMessage, QuotesAPastedPageByItsStart) {
    EXPECT_EQ(notANumberMessage("The pressure angle", "14,5"), "The pressure angle: \"14,5\" is not a number.");
    const std::string pasted = "x" + std::string(9999, '5');
    const std::string message = notANumberMessage("The pressure angle", pasted);
    EXPECT_EQ(message, "The pressure angle: \"x" + std::string(39, '5') + "\xe2\x80\xa6\" is not a number.");
}
