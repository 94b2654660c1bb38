#pragma once

#include "sequence/StepHandlers.h"

#include <string>
#include <vector>

namespace cindrel::model {
class T_Gear;
}

namespace cindrel::sequence {

// "Pinion Hob" and "Gear Hob": the five dimensions of the member's hob; the
// checks of the hob and of the I factor; the hob tables, which also take the
// J factors, warn (or, with the gear alone hobbed, refuse) on a top land
// past the crossover or an invalid J, and rebuild "Tooth Proportions".
StepHandler pinionHobStep();
StepHandler gearHobStep();

// Where a member's root must lie: deeper (inward on an external member,
// outward on an internal gear) than its tip, less the edge break, by at least
// a quarter of the normal module, the least tip clearance a standard tooth
// leaves. A root short of that cuts no tooth at all.
struct RootLimit {
    double tip = 0;   // radius of the tip that comes nearest the root
    double depth = 0; // the least depth of a tooth below it
};
RootLimit rootLimit(const model::T_Gear& member);
bool cutsDeeperThan(const model::T_Gear& member, double root, const RootLimit& limit);
// Where the root lies against the limit, in words, all on diameters in the
// display units: "within 0.0625 in of its tip diameter of 2.7440 in: the
// root diameter must be at least 0.0625 in (2 x 0.25 / Pd) less than the tip
// diameter".
std::string rootLimitText(const model::T_Gear& member, double root, const RootLimit& limit, const Units& units);
// +1 where a member's teeth point outward, -1 on an internal gear.
double inwardOf(const model::T_Gear& member);
// A length (inches) as a message names it: display units, four decimals, the unit.
std::string lengthText(const Units& units, double inches);

// The radial clearance between the mate's tip, at radius mateTip, and a root
// of `member` at radius `root`, the pair at its operating centre distance:
// negative where the tip reaches past the root.
double tipToRootClearance(const model::T_Gear& member, double root, double mateTip);
// Those clearances over the given roots of `member` and both addendum
// limits of its mate's tip: least where the tips reach furthest against the
// shallowest root, most where they reach least against the deepest.
struct TipClearances {
    double least = 0;
    double most = 0;
};
TipClearances tipClearances(const model::T_Gear& member, const std::vector<double>& roots);
// Whether a clearance leaves the tip clear of the root.
bool clears(double clearance);
// The number of the message that tells a mate's tips reaching past the
// roots of `member`: 3011 for the pinion's roots, 3010 for the gear's.
int noClearanceMessage(const model::T_Gear& member);
// A clearance (display units) as the message names it: four decimals, or as
// many more, up to ten, as its first digit that is not zero needs, so that
// its sign shows.
std::string clearanceText(double value);
// That message with the clearances in display units: the range, or the one
// value where both ends show alike.
std::string noClearanceText(const model::T_Gear& member, const TipClearances& clearances, const Units& units);

// Whether a member's teeth are pointed: a top land of zero or less, its
// addendum past the crossover of the involutes (messages 4115 and 4116).
bool pointedTeeth(const model::T_Gear& member);

// Where the form a member's hob cuts lies past the mate's lowest point of
// contact on it, the teeth run on the fillet: told with both radii and the
// hob dimensions that cure it, each worked at the limits where it is worst
// (the thicker tooth, whose involute begins highest; the mate's largest
// tip). A member its hob undercuts is said to be undercut. Nothing for a
// member no hob cuts; no contact on the fillet where the contact lies below
// the base circle (3022 and 3023 tell that).
std::string filletContactText(T_StateNavigator& navigator, int member);
// Shows that text for each hobbed member, at the hob step for its own member.
void warnOfFilletContact(T_StateNavigator& navigator, int member);
void warnOfFilletContact(T_StateNavigator& navigator);
// The same for a member with a full circular root, whose involute begins
// where the J routine placed its fillet: told by `step` right after the J
// factors of this design were taken, with a cure on the mate's addendum
// (no hob cuts such a root), checked as typed.
void warnOfFullFilletContact(T_StateNavigator& navigator, const std::string& step);

// Message 4112 with the I taken, why it is so small (the pinion's radius of
// curvature where I is worked) and the cure: on a spur pair the pinion's
// addendum factor that lifts I clear, checked as typed; else the ways to.
std::string iFactorFailureText(T_StateNavigator& navigator);

} // namespace cindrel::sequence
