#include "FactorText.h"

#include "runtime/NumberText.h"

namespace cindrel::model {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::optional<double> factorNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (text.empty())
        return 0.0;
    if (text.back() == '*')
        text.remove_suffix(1);
    // Grouping is the one form the typed reader takes that a factor never has.
    if (text.find(',') != std::string_view::npos)
        return std::nullopt;
    return runtime::typedNumber(text);
}

double factorValue(std::string_view text) { return factorNumber(text).value_or(0); }

} // namespace cindrel::model
