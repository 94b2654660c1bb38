#pragma once

#include "sequence/Ports.h"
#include "sequence/StepHandlers.h"

#include <functional>
#include <optional>
#include <string>

namespace cindrel::model {
class T_Set;
}

namespace cindrel::sequence {

// "Main Inputs": teeth, face widths, helix angle, pitch and pressure angle
// into the pair; the check of the critical inputs and the tooth counts; the
// basic geometry table.
StepHandler mainInputsStep();

// "Center Distance": the mesh kind and the operating centre distance; the
// checks of the mesh and the spread; the operating geometry table.
StepHandler centerDistanceStep();

// A standard centre distance (inches) as the centre distance step shows it
// and offers it, in display units without the unit: "4.732".
std::string standardCentreDistanceText(double inches, double lengthFactor);

// A centre distance near `inches` as a user would type it in the display
// unit (four decimals, or the deviation from the standard distance), rounded
// up or down and stepped on until the distance it reads back as is
// `accepted`; none when a few steps do not reach one.
std::optional<std::string> typedCentreDistance(const model::T_Set& pair, double inches, bool upward, bool deviation,
                                               double lengthFactor, const std::function<bool(double)>& accepted);

// The operating centre distances (inches) that the Center Distance step
// accepts and at which the pair, with the proportions and edge breaks it
// holds, meshes with a transverse contact ratio from 1 to 2, no tip reaching
// below the mate's base circle or into a typed root, and a helical pinion's
// mean radius of contact outside its base circle: worked from the relation,
// the ends inclusive.
struct RatedDistances {
    double least = 0;
    double most = 0;
};
std::optional<RatedDistances> ratedCentreDistances(const model::T_Set& pair);
// Those conditions checked at one distance.
bool ratedAt(const model::T_Set& pair, double inches);
// A refusal's offer: that range, its ends rounded inwards, and the distance
// in its middle, as a user types them in the display unit (and as a
// deviation when `deviation`), each checked as typed; or why no distance
// rates the pair and what to change.
std::string ratedDistanceOffer(const model::T_Set& pair, const Units& units, bool deviation);

// The standard centre distance (inches) of the pair that the main window's
// boxes hold (teeth, pitch, helix, planes and mesh, read as the steps read
// them, in the display units of `units`), worked on a pair of its own that
// tells nothing, so that the pair the program holds and its run log are left
// as they are; none when the boxes hold no pair that has one.
std::optional<double> standardCentreDistanceOfBoxes(Controls& controls, const Units& units);

// Whether the centre distance box, in the way of an actual distance, shows
// the standard distance of the pair the boxes hold, as the program offers it
// ("4.271" for 4.2705142 in; "108.473" in millimetres): what the offer left
// as written looks like, in a window or in a design file.
bool boxShowsItsOwnStandard(Controls& controls, const Units& units);

// What the centre distance box (txtOCD) offers, so that it never shows a
// value typed for another pair or read in another way. Choosing "Input Actual
// Center Distance" offers the standard centre distance of the pair shown,
// choosing "Input Deviation" offers 0; but a value the user left in that way
// for this same pair (the same standard distance, in the same units) comes
// back. An actual distance the user typed stays when the pair changes: it may
// be a housing's, and the step's check judges it; the program's own offer
// that the user has not edited follows the pair.
class CentreDistanceOffers {
public:
    // The user chose way `to` (0 standard, 1 actual, 2 deviation) while the
    // box showed `shown` in way `from`, for the pair of this standard centre
    // distance (inches), shown in units of lengthFactor per inch. The box's
    // new text; none to leave it.
    std::optional<std::string> chosen(int from, int to, const std::string& shown, double standard,
                                      double lengthFactor);
    // The standard centre distance shown changed (another pair, another mesh
    // or other units): the box's new text while it holds the offer of an
    // actual distance unedited; none to leave it.
    std::optional<std::string> pairShown(int way, double standard, double lengthFactor);
    // The box changed other than by these offers (typed, or read from a file).
    void edited() { offerStands_ = false; }
    // A design file is being read: what was left for the design before it
    // does not come back, and no offer follows the pairs shown meanwhile.
    void designRead() { *this = CentreDistanceOffers(); }
    // The design read shows the program's offer for its own pair, left as
    // offered when it was saved: it is the offer again, and the pair is
    // rated at the exact standard distance, as it was before the save.
    void offerRead() { offerStands_ = true; }
    // Whether the box holds the program's offer of an actual distance, unedited.
    bool offerStands() const { return offerStands_; }

private:
    struct Left {
        std::string text;
        double standard = 0;
        double lengthFactor = 0;
    };
    std::optional<Left> left_[3];
    bool offerStands_ = false;
};

} // namespace cindrel::sequence
