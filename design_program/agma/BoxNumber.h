#pragma once

#include <optional>
#include <string_view>

// Reading the texts of the AGMA factors window's boxes.
namespace cindrel::agma {

// The number of a box the user types in, as the window checks it and the
// calculators read it: a text of blanks only is an empty box, 0; otherwise
// one trailing override mark is set aside and the rest is read whole by the
// one reader of typed numbers, grouping included ("125,700", "30,000,000",
// "35,990*", "1.0*", " 2 "). nullopt for anything else, so that nothing is
// worked from the first digits of "300,5", "17x000" or "0,350*". A rating
// factor's box takes no grouping and is read by model::factorNumber.
std::optional<double> typedBoxNumber(std::string_view text);

// The leading number of a text the program made, never one the user types
// (a material's key, a cell of the materials table), where the commas of a
// grouped integer count as the number ("40,000 BHN" is 40000, "7,001*" is
// 7001). An integer is grouped when its first group has one to three digits
// and does not start with 0, and each later group has exactly three; any
// other comma ends the number ("1,5" and "1234,567" read their digits before
// the comma, "0,350" is 0). Blanks are skipped before the groups are told, as
// the leading number skips them: "1.5 2,345" is 1.52, "1234 5,678" is 12345
// and "0 1,234" is 1. 0 when the text does not start with a number. Overflow
// (runtime error 6) beyond the double range.
double leadingBoxNumber(std::string_view text);

// The same where a number beyond the double range counts as no number (0).
double leadingBoxNumberOrZero(std::string_view text);

// The override mark: the text ends with "*" (a typed value, or a default the
// calculators leave alone).
bool carriesMark(std::string_view text);

} // namespace cindrel::agma
