#pragma once

#include <optional>
#include <string_view>

// How a rating factor's text (Ko, Kv, Ks, Km, Kt, Kr, Cf, Kb, Ch, SF, Sh, Yn,
// Zn) is read: by the windows that check a typed factor, and by the rating
// that uses it, so that the number checked is the number used.
namespace cindrel::model {

// The factor a text holds: blanks around it, then one number as
// runtime::typedNumber reads it, with no comma (a factor is never a
// thousand: "1,250" is no factor, nor read as 1), then optionally the
// override mark "*" ("1.25*", " 1.25 * "). A text of blanks only is an empty
// box, 0. nullopt for anything else: "1,250", "1,25*", "*", "1.25**", "x".
std::optional<double> factorNumber(std::string_view text);

// The factor the rating computes with: factorNumber, and 0 for a text that is
// none, so that the rating's checks of a factor not above 0 speak of it.
double factorValue(std::string_view text);

} // namespace cindrel::model
