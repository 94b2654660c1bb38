#pragma once

#include "sequence/StepHandlers.h"

#include <optional>
#include <string>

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
    // A design file is being read: its distance stands whatever its text, and
    // what was left for the design before it does not come back.
    void designRead() { *this = CentreDistanceOffers(); }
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
