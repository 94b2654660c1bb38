/*
 * Formats a double by a pattern of "0" and "#" digit places, a point, "," for thousands grouping
 * and an optional exponent such as "E+00", keeping other text before and after as prefix and
 * suffix. formatNumber maps a few named patterns to pattern text, parses it into a Pattern, then
 * rounds the value's DecimalDigits and builds fixed or scientific text from them; an empty or
 * "General Number" pattern goes to numberText instead.
 */
#include "NumberFormat.h"

#include "DecimalDigits.h"
#include "NumberText.h"
#include "RuntimeError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace runtime {

namespace {

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

// A digit section of a pattern (integer part, decimals or exponent).
struct DigitPlaces {
    int count = 0;
    int zeroPlaces = 0; // integer part: places from the leftmost "0" on; decimals: up to the last "0"
};

struct Pattern {
    std::string prefix;
    std::string suffix;
    DigitPlaces integer;
    DigitPlaces decimals;
    bool hasPoint = false;
    bool grouping = false;
    bool scientific = false;
    bool exponentSignAlways = false;
    std::string exponentLetter;
    int exponentDigits = 0;
};

// Splits the pattern in one pass; a "." ends the integer places, and text met before any digit
// place or point becomes the prefix, text after it the suffix.
Pattern parsePattern(std::string_view text) {
    Pattern pattern;
    bool numberStarted = false;
    bool inDecimals = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An "E" or "e" starts the exponent only when a sign follows, a digit place or point came
        // before, and no exponent was found yet; otherwise it is literal text.
        const bool exponentHere = (c == 'E' || c == 'e') && i + 1 < text.size() &&
                                  (text[i + 1] == '+' || text[i + 1] == '-') && numberStarted &&
                                  !pattern.scientific;
        if (exponentHere) {
            pattern.scientific = true;
            pattern.exponentLetter = std::string(1, c);
            pattern.exponentSignAlways = text[i + 1] == '+';
            for (i += 2; i < text.size() && isPlaceholder(text[i]); ++i)
                ++pattern.exponentDigits;
            // Everything after the exponent's digit places is suffix, so the scan stops here.
            pattern.suffix.append(text.substr(i));
            break;
        }
        if (isPlaceholder(c) && !inDecimals) {
            numberStarted = true;
            ++pattern.integer.count;
            // For "#,##0" this gives count 4 and zeroPlaces 1; for "0#0", count 3 and zeroPlaces
            // 3.
            if (c == '0' && pattern.integer.zeroPlaces == 0)
                pattern.integer.zeroPlaces = 1;
            else if (pattern.integer.zeroPlaces > 0)
                ++pattern.integer.zeroPlaces;
        } else if (isPlaceholder(c)) {
            ++pattern.decimals.count;
            if (c == '0')
                pattern.decimals.zeroPlaces = pattern.decimals.count;
        } else if (c == '.' && !inDecimals) {
            numberStarted = true;
            inDecimals = true;
            pattern.hasPoint = true;
        } else if (c == ',' && !inDecimals) {
            pattern.grouping = true;
        } else if (numberStarted) {
            pattern.suffix += c;
        } else {
            pattern.prefix += c;
        }
    }
    return pattern;
}

std::string groupByThousands(const std::string& digits) {
    std::string grouped;
    const std::size_t size = digits.size();
    for (std::size_t i = 0; i < size; ++i) {
        // A comma goes before each digit with a multiple of three digits after it: "1234567"
        // becomes "1,234,567".
        if (i > 0 && (size - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string integerText(std::string digits, const Pattern& pattern) {
    const auto least = static_cast<std::size_t>(pattern.integer.zeroPlaces);
    // Pads with leading zeros to the "0" places: "5" with "000" gives "005".
    if (digits.size() < least)
        digits.insert(0, least - digits.size(), '0');
    return pattern.grouping ? groupByThousands(digits) : digits;
}

// The decimals of the pattern: trailing zeros dropped down to the last "0" place.
std::string decimalsText(const DecimalDigits& number, const Pattern& pattern) {
    std::string decimals;
    for (int k = 0; k < pattern.decimals.count; ++k)
        decimals += number.digitAfterPoint(k);
    // With "0.0#", 1.5 gives "50" and then "5", while 1.25 keeps "25".
    while (static_cast<int>(decimals.size()) > pattern.decimals.zeroPlaces && decimals.back() == '0')
        decimals.pop_back();
    return decimals;
}

std::string numberPart(const DecimalDigits& number, const Pattern& pattern) {
    std::string text = integerText(number.integerDigits(), pattern);
    // The point is written even when every decimal was dropped, so "0." shows 3 as "3.".
    if (pattern.hasPoint)
        text += '.';
    return text + decimalsText(number, pattern);
}

std::string fixedText(double value, const Pattern& pattern) {
    DecimalDigits number = DecimalDigits::of(value);
    number.roundToDecimals(pattern.decimals.count);
    // The sign is judged after rounding, so -0.001 with "0.00" gives "0.00", not "-0.00"; the
    // minus goes before the prefix.
    const bool negative = number.negative && !number.isZero();
    return (negative ? "-" : "") + pattern.prefix + numberPart(number, pattern) + pattern.suffix;
}

std::string scientificText(double value, const Pattern& pattern) {
    DecimalDigits number = DecimalDigits::of(value);
    // A pattern with no integer places still gets one digit before the point.
    const int integerPlaces = std::max(pattern.integer.count, 1);
    number.roundToSignificant(integerPlaces + pattern.decimals.count);
    int exponent = 0;
    if (!number.isZero()) {
        // Moves the point so that integerPlaces digits stand before it; the exponent counts the
        // places moved, and zero keeps exponent 0.
        exponent = number.pointPosition - integerPlaces;
        number.pointPosition = integerPlaces;
    }
    const bool negative = number.negative && !number.isZero();

    Pattern mantissa = pattern;
    // Forces at least one integer digit in the mantissa, even for a pattern of "#" places.
    mantissa.integer.zeroPlaces = std::max(pattern.integer.zeroPlaces, 1);
    std::string text = (negative ? "-" : "") + pattern.prefix + numberPart(number, mantissa);
    text += pattern.exponentLetter;
    // A negative exponent always shows "-"; "+" appears only for a pattern written with "E+".
    if (exponent < 0)
        text += '-';
    else if (pattern.exponentSignAlways)
        text += '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // Pads the exponent with zeros: 4 with "00" gives "04".
    if (static_cast<int>(digits.size()) < pattern.exponentDigits)
        digits.insert(0, static_cast<std::size_t>(pattern.exponentDigits) - digits.size(), '0');
    return text + digits + pattern.suffix;
}

std::string_view namedPattern(std::string_view pattern) {
    if (pattern == "Scientific")
        return "0.00E+00";
    if (pattern == "Fixed")
        return "0.00";
    if (pattern == "Standard")
        return "#,##0.00";
    return pattern;
}

} // namespace

std::string formatNumber(double value, std::string_view patternText) {
    // Non-finite values raise Overflow before any pattern is read.
    if (!std::isfinite(value))
        raise(Overflow);
    if (patternText.empty() || patternText == "General Number")
        return numberText(value);
    const Pattern pattern = parsePattern(namedPattern(patternText));
    return pattern.scientific ? scientificText(value, pattern) : fixedText(value, pattern);
}

std::string formatNumberShowingZero(double value, std::string_view pattern) {
    std::string text = formatNumber(value, pattern);
    // The whole text, prefix and suffix included, becomes "0" when the pattern left no digit in
    // it.
    if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return "0";
    return text;
}

bool showsNumber(std::string_view text, double value, std::string_view pattern) {
    if (!std::isfinite(value))
        return false;
    // Spaces and tabs at either end are ignored; a blank text never matches.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    // Anything else must equal the formatted value exactly, case and grouping commas included.
    return text.substr(first, last - first + 1) == formatNumber(value, pattern);
}

} // namespace runtime
