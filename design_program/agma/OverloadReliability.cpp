/*
 * Maps a typed Ko or Kr to the index of the option whose threshold it reaches, testing the
 * thresholds from the highest down.
 */
#include "OverloadReliability.h"

#include "model/FactorText.h"

namespace cindrel::agma {

std::optional<int> overloadOptionFor(std::string_view typedKo) {
    const double x = model::factorNumber(typedKo).value_or(0);
    // Of two options sharing a factor, the later is chosen: 1.25 and 1.3 give 2, and 1.75 gives 5.
    if (x >= 2)
        return 6;
    if (x >= 1.75)
        return 5;
    if (x >= 1.5)
        return 3;
    if (x >= 1.25)
        return 2;
    if (x >= 1)
        return 0;
    return std::nullopt;
}

std::optional<int> reliabilityOptionFor(std::string_view typedKr) {
    // A text that is no factor chooses nothing: "0,85*" is no Kr of 0.
    const std::optional<double> typed = model::factorNumber(typedKr);
    if (!typed)
        return std::nullopt;
    const double x = *typed;
    // 0.9 gives 3, and 0.5 gives 4 although that option's factor is 0.7.
    if (x >= 1.5)
        return 0;
    if (x >= 1.25)
        return 1;
    if (x >= 1)
        return 2;
    if (x >= 0.85)
        return 3;
    return 4;
}

} // namespace cindrel::agma
