#pragma once

#include <optional>

namespace cindrel::shell {

class Startup;

// What follows the design that is open, kept beside the windows that hold it.

// Whether the main window's centre distance box shows, in the way of an
// actual distance, the standard distance of the pair its own boxes hold as
// the program offers it. False when the boxes hold no such pair.
bool centreDistanceShowsItsOwnOffer(Startup& startup);

// The true involute form allowance (inches) the manufacturing sheet takes
// for a member: its clearance box as the sheet reads it (an empty box 0); for
// a box that holds no allowance the sheet could take, the default of 0.025 /
// Pd_n of the pair held, which "move defaults" offers. None without a pair.
std::optional<double> designFormAllowance(Startup& startup, int member);

// Puts each member's designFormAllowance in the pair: the one value the
// sheet, its checks and the pair's span and pin counts all read.
void followDesignFormAllowance(Startup& startup);

// Keeps the pair's allowance with the sheet's clearance boxes from now on,
// however they change (typed, moved, read from a design file).
void connectDesignFormAllowance(Startup& startup);

} // namespace cindrel::shell
