#pragma once

#include "sequence/Ports.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cindrel::model {
class T_Set;
}

// The AGMA factors window's controls the sequence writes, and the rounding of the geometry factors that the sequence hands to the AGMA
// factors window and shows in its tables.
namespace cindrel::sequence {

// The AGMA factors window's control of a name and array index.
ControlId agmaWindowControl(std::string_view name, int index = -1);

// J as the navigator keeps it: shown with three decimals ("#.000", ".387")
// and read back in single precision, so 0.38712 is kept as 0.387f and the
// failure value -999 as -999. Overflow beyond single precision.
double storedJFactor(double jay);

// I as the checks take it: shown with three decimals and digit grouping,
// read back as a number.
double takenIFactor(double eye);

// What a failed geometry factor shows in a table cell and in the AGMA
// factors window's boxes, in place of a number: no stress, power or service
// factor is ever worked out from it.
inline constexpr std::string_view FailedFactorMark = "failed";
// The I factor the checks took, at or below this, failed.
inline constexpr double SmallestIFactor = 0.001;

// "0.000", or the mark for a failed J.
std::string jFactorText(double jay);
// Which of the stored J factors failed, pinion first.
std::array<bool, 2> failedJFactors(const std::array<double, 2>& jFactors);
// A member's J-dependent cell: its value, or the J failure mark, since the
// failed routine leaves the record of an earlier run.
template <class Value>
std::string unlessJFailed(bool failed, Value value)
{
    if (failed)
        return "J " + std::string(FailedFactorMark);
    return value();
}
// Names the members whose factor failed, "Pinion J factor failed" or
// "Pinion and Gear J factors failed"; "" when none did.
std::string failedMembersText(const std::array<bool, 2>& failed, std::string_view factor);

// Message 4113 (member 0, the pinion) or 4114 (the gear), an invalid J
// factor, with where to learn why: the J routine's CSV trace when the CSV
// setting is on and the routine wrote it; that the routine stopped before
// writing it, or that the writing failed; with the setting off, how to have
// it written, except for the AGMA routine, which writes none for a failed J:
// then what it found missing and what to change.
std::string jFailureText(const model::T_Set& Oset, int member);

// The elastic coefficient (√psi) the user typed on the AGMA factors window as
// their own, marked "*": the window rated the powers with it, so the load
// step's table shows and works its stresses with it. nullopt when the box
// holds the materials' own Cp, no number above 0, or is missing.
std::optional<double> typedElasticCoefficient(const Controls& controls);

// Empties and hides the allowable powers that the AGMA factors window last
// wrote onto the main window's load panel: they belong to the design and the
// factors of that commit only.
void clearShownAllowablePowers(Controls& controls);

} // namespace cindrel::sequence
