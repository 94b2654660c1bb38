#include "BoxNumber.h"

#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <string>

namespace cindrel::agma {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A run of digits with commas inside ("12,345,678", "0,350", "1234,567") is
// a grouped integer when its first group has one to three digits, does not
// start with 0, and every later group has exactly three. A run that follows
// a point, an exponent or a hexadecimal prefix is never grouped: its commas
// stand among decimals or other digits.
bool isGroupedRun(std::string_view text, std::size_t start, std::size_t end) {
    if (start > 0 && (text[start - 1] == '.' || isLetter(text[start - 1])))
        return false;
    const std::size_t first = text.find(',', start);
    if (first >= end || first - start > 3 || text[start] == '0')
        return false;
    for (std::size_t comma = first; comma < end; comma += 4)
        if (text[comma] != ',' || comma + 3 >= end || !isDigit(text[comma + 2]) || !isDigit(text[comma + 3]))
            return false;
    return true;
}

// The text with the commas of grouped integers taken out, in one pass; other
// commas stay where they are.
std::string withoutGroupingCommas(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            joined.push_back(text[i++]);
            continue;
        }
        // The run: digits, and commas each followed by a digit.
        const std::size_t start = i;
        while (i < text.size() && (isDigit(text[i]) || (text[i] == ',' && i + 1 < text.size() && isDigit(text[i + 1]))))
            ++i;
        const bool grouped = isGroupedRun(text, start, i);
        for (std::size_t k = start; k < i; ++k) {
            if (text[k] != ',')
                joined.push_back(text[k]);
            else if (!grouped)
                joined.push_back(',');
        }
    }
    return joined;
}

} // namespace

double leadingBoxNumber(std::string_view text) {
    if (text.find(',') == std::string_view::npos)
        return runtime::leadingNumber(text);
    // The leading number skips blanks wherever they stand: skip them first,
    // so that the grouping rule sees the digits the number is read from.
    std::string kept(text);
    std::erase_if(kept, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    return runtime::leadingNumber(withoutGroupingCommas(kept));
}

double leadingBoxNumberOrZero(std::string_view text) {
    try {
        return leadingBoxNumber(text);
    } catch (const runtime::RuntimeError&) {
        return 0;
    }
}

std::optional<double> typedBoxNumber(std::string_view text) {
    if (const std::optional<double> plain = runtime::typedBoxValue(text))
        return plain;
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (end == 0 || text[end - 1] != '*')
        return std::nullopt;
    return runtime::typedNumber(text.substr(0, end - 1));
}

bool carriesMark(std::string_view text) { return !text.empty() && text.back() == '*'; }

} // namespace cindrel::agma
