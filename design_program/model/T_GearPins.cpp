#include "model/T_Gear.h"

#include "model/Flags.h"
#include "model/MMath.h"
#include "model/ModelShell.h"
#include "model/T_Hob.h"
#include "model/T_Set.h"

#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/SequentialFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

// Measurement over pins and span. Geometry in inch and radians; the pin
// diameters that cross the interface are in display units.

namespace cindrel::model {

namespace {

using runtime::divide;

double inv(double angle) { return MMath::InvFunction(angle); }

double roundToPlaces(double value, int places) {
    const double scale = std::pow(10.0, places);
    return runtime::checkFinite(runtime::roundHalfEven(runtime::checkFinite(value * scale)) / scale);
}

std::string limitName(std::int32_t MinMax) { return MinMax == 1 ? "Max" : "Min"; }

// ---- pin list file ----

[[noreturn]] void badPinLine(int number, int line, const std::string& fileName) {
    runtime::raise(number, runtime::errorDescription(number) + " in line " + std::to_string(line) + " of " +
                               fileName + ": a pin diameter is a number above 0");
}

float pinDiameter(const std::string& item, int line, const std::string& fileName) {
    if (!runtime::isNumeric(item))
        badPinLine(runtime::TypeMismatch, line, fileName);
    const double value = runtime::toNumber(item);
    if (std::fabs(value) > std::numeric_limits<float>::max())
        badPinLine(runtime::Overflow, line, fileName);
    const auto single = static_cast<float>(value);
    // A pin of 0 or less would pass every fit check and be offered as tested.
    if (!(single > 0.0f))
        badPinLine(runtime::TypeMismatch, line, fileName);
    return single;
}

// Two header lines, then diameters separated by line ends or commas, in
// double quotes or not. Blank lines and empty items carry no pin and are
// passed over.
std::vector<float> readPinList(std::istream& in, const std::string& fileName) {
    runtime::RecordReader lines(in);
    lines.readLine();
    lines.readLine();
    std::vector<float> pins;
    for (int line = 3; !lines.atEnd(); ++line) {
        std::istringstream text(lines.readLine());
        runtime::RecordReader items(text);
        while (!items.atEnd()) {
            const std::string item = items.readText();
            if (!item.empty())
                pins.push_back(pinDiameter(item, line, fileName));
        }
    }
    return pins;
}

// A list pin as the decimal the file gave (0.1728, not the single's
// 0.172800004482269), so that texts and comparisons show what was written.
double pinValue(float pin) { return runtime::toNumber(runtime::singleText(pin)); }

// The searches look at every pin, so a list out of order still yields the
// nearest pin in the wanted direction.
double smallestPinAbove(const std::vector<float>& pins, double current) {
    double found = 0.0;
    for (const float pin : pins) {
        const double value = pinValue(pin);
        if (value > current && (found == 0.0 || value < found))
            found = value;
    }
    return found;
}

double largestPinBelow(const std::vector<float>& pins, double current) {
    double found = 0.0;
    bool any = false;
    for (const float pin : pins) {
        const double value = pinValue(pin);
        if (value < current && (!any || value > found)) {
            found = value;
            any = true;
        }
    }
    return found;
}

// ---- span ----

// The transverse roll length from the base circle to a diameter, sqrt(D² − Db²);
// none when the diameter lies inside the base circle.
std::optional<double> rollLength(double diameter, double baseDiameter) {
    const double squares = runtime::checkFinite(diameter * diameter - baseDiameter * baseDiameter);
    if (squares < 0.0)
        return std::nullopt;
    return runtime::squareRoot(squares);
}

} // namespace

// ---- pins ----

double T_Gear::PinFirstGuess(bool SimpleGuess) const {
    const double e = IntExt;
    double pin = 0.0;
    if (SimpleGuess) {
        pin = divide(IntExt == 1 ? 1.728 : 1.44, pair_.pd());
    } else {
        const double Db = 2.0 * Rb();
        // Halfway between root and tip, moved out past the base circle in
        // steps of 0.0001 in. The steps are counted rather than walked, so
        // that a root far inside the base circle costs no time.
        constexpr double step = 0.0001;
        double Dm = RR(1) + Ro(True, 1, 0);
        if (Db >= Dm)
            Dm += (std::floor((Db - Dm) / step) + 1.0) * step;
        if (Db >= Dm)
            Dm = std::nextafter(Db, std::numeric_limits<double>::infinity());
        const double phiM = MMath::ArcCos(divide(Db, Dm));
        const double toothAtDm = Dm * (divide(TTK_b(0), Db) - e * inv(phiM));
        const double spaceAtDm = MMath::Pi * divide(Dm, N()) - toothAtDm;
        const double halfSpaceAngle = divide(spaceAtDm, Dm);
        // The pin centre lies on the space's centre line, half a space angle
        // from the contact point: outward of it on an external gear, inward
        // on an internal one. That is the pin exactly where the pin's section
        // is a circle (a spur gear).
        pin = runtime::checkFinite(std::cos(pair_.Psi_b()) * Dm * std::sin(halfSpaceAngle) /
                                   std::cos(phiM + e * halfSpaceAngle));
        // A helical member's pin is a ball, whose contact lies nearer its
        // centre than the circle's: halving on the ball's own contact finds it
        // (the contact moves one way only as the ball grows).
        if (pair_.Psi_b() != 0.0)
            pin = ballTouchingAt(Dm / 2.0, pin);
    }
    return runtime::checkFinite(roundToPlaces(pin, 4) * shell_.LengthFactor());
}

double T_Gear::ballTouchingAt(double radius, double near) const {
    const auto above = [&](double d) {
        // A ball without a centre is too big or too small, as its check says;
        // one past what the geometry holds is too big.
        try {
            const PinPlace place = pinPlace(d, 0);
            if (place.checks.noCentre)
                return place.checks.centreNeedsSmaller;
            return IntExt == -1 ? place.contactRadius < radius : place.contactRadius > radius;
        } catch (const runtime::RuntimeError&) {
            return true;
        }
    };
    double low = near / 2.0, high = near * 2.0;
    if (above(low) == above(high))
        return near;
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2.0;
        (above(middle) == above(high) ? high : low) = middle;
    }
    return (low + high) / 2.0;
}

std::vector<float> T_Gear::PinList(bool& succeeded, bool RenewList) {
    const double lengthFactor = shell_.LengthFactor();
    // Another unit system reads the other file: the list at hand no longer applies.
    if (lengthFactor != PinListLengthFactor)
        PinListCache.clear();
    PinListLengthFactor = lengthFactor;
    if (!RenewList && PinListCache.size() > 1 && PinListCache[1] != 0.0f) {
        succeeded = true;
        return PinListCache;
    }

    const std::string fileName = lengthFactor == 1.0 ? "PinsE.dat" : "PinsM.dat";
    const std::string folder = shell_.programFolder();
    // The stream closes when it goes out of scope, also when a line fails.
    const std::string path = folder.empty() ? fileName : folder + "/" + fileName;
    errno = 0;
    const std::unique_ptr<std::istream> file = shell_.openInputFile(path);
    const int openError = errno;
    succeeded = file != nullptr;
    if (!file) {
        const std::string kind = runtime::specialFileKind(path);
        PinListProblem_ = "The pin list " + path + " could not be read: " +
                          (!kind.empty()      ? "it is " + kind + ", not a plain file"
                           : openError != 0 ? std::string(std::strerror(openError))
                                            : std::string("it could not be opened")) +
                          ".";
        return {};
    }
    PinListProblem_.clear();
    // Read whole before it replaces the cache: a bad line leaves the last
    // good list, not half of a new one.
    std::vector<float> pins = readPinList(*file, fileName);
    if (!pins.empty())
        PinListCache = std::move(pins);
    return PinListCache;
}

double T_Gear::PinDiameterFromList(double& CurrentPin, std::int32_t PinFit) {
    if (NoPinList)
        return 0.0;
    bool listOpened = false;
    const std::vector<float> pins = PinList(listOpened, shell_.UpDatePinListEveryTime());
    if (!listOpened) {
        NoPinList = true;
        return PinFirstGuess(false);
    }
    if (CurrentPin == 0.0)
        CurrentPin = PinFirstGuess(false);
    if (PinFit == -1)
        return largestPinBelow(pins, CurrentPin);
    if (PinFit == 1)
        return smallestPinAbove(pins, CurrentPin);
    return 0.0;
}

std::string T_Gear::NoInvoluteFlank() const {
    // A member without an involute leaves its mate's flank without a lowest
    // contact too, so the pair is judged whole: the gear first, as Tooth
    // Proportions judges it.
    const T_Gear& mate = otherGear();
    for (const T_Gear* member : {arrayIndex_ == 1 ? this : &mate, arrayIndex_ == 1 ? &mate : this}) {
        const double tip = std::min(member->Ro(True, 1, 0), member->Ro(True, 0, 1));
        const double base = member->Rb();
        if (base > tip) {
            std::string name = member->Name();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return "the " + name + "'s base circle, of " + toldLength(2.0 * base) +
                   " diameter, lies beyond its tip circle less the edge break, of " + toldLength(2.0 * tip) +
                   ": its teeth have no involute flank to make or to measure";
        }
    }
    return {};
}

double T_Gear::PinDiamTested() {
    // A pair without involute flanks has no pin to offer, and no form to work one from.
    if (!NoInvoluteFlank().empty())
        return 0.0;
    // The first offer is what the cure would name for the first guess, so
    // that the sheet never opens with a pin its own checks refuse.
    const double guess = PinFirstGuess(false);
    const PinCure cure = PinCureFor(guess);
    if (cure.listPin != 0.0)
        return cure.listPin;
    // Where no diameter fits at both thicknesses there is no pin to offer:
    // the cure is the span, or another way of checking the tooth.
    if (!cure.range)
        return 0.0;
    const double rounded = roundToPlaces(guess, 3);
    const auto [from, to] = *cure.range;
    if (rounded >= from && rounded <= to && PinFitsBothLimits(rounded))
        return rounded;
    // The end of the range nearest the guess, at three decimals when one lies inside.
    const double toward = guess < from ? std::ceil(runtime::checkFinite(from * 1e3)) / 1e3
                                       : std::floor(runtime::checkFinite(to * 1e3)) / 1e3;
    if (toward >= from && toward <= to && PinFitsBothLimits(toward))
        return toward;
    return guess < from ? from : to;
}

double T_Gear::PinMeasure(double PinDiam, std::string& ErrMess, const std::string& PinMess,
                          std::int32_t MinMax, std::int32_t& PinFit) {
    PinChecks checks;
    return PinMeasure(PinDiam, ErrMess, PinMess, MinMax, PinFit, checks);
}

std::string T_Gear::lengthUnit() const { return shell_.LengthFactor() == 1.0 ? " in" : " mm"; }

std::string T_Gear::toldLength(double inches) const {
    return runtime::formatNumber(runtime::checkFinite(inches * shell_.LengthFactor()), "0.0000") + lengthUnit();
}

std::string T_Gear::pinText(double PinDiam) const {
    // As typed, less the digits a trip through inch adds.
    return runtime::numberText(roundToPlaces(PinDiam, 6)) + lengthUnit();
}

double T_Gear::rootRadiusToClear() const { return RR(IntExt == -1 ? 0 : 1); }

double T_Gear::rootRadiusToClear(std::int32_t MinMax) const {
    if (HobCutsRoot())
        return oHob->RootRadiusCutAt(MinMax);
    return rootRadiusToClear();
}

T_Gear::PinPlace T_Gear::pinPlace(double d, std::int32_t MinMax) const {
    PinPlace place;
    const double e = IntExt;
    const double Db = 2.0 * Rb();
    const double cosPsiB = std::cos(pair_.Psi_b());
    // The ball's centre: its width across the transverse plane is d / cos ψb.
    const double transversePin = divide(d, cosPsiB);
    const double involute =
        runtime::checkFinite(e * (divide(transversePin, Db) + divide(TTK_b(MinMax), Db) - divide(MMath::Pi, N())));
    place.phiC = MMath::InverseInvolute(involute);
    if (place.phiC == 0.0) {
        place.checks.noCentre = true;
        // Below any involute an external pin drops between the teeth and an
        // internal one is wider than the space; past them it is the other way.
        place.checks.centreNeedsSmaller = IntExt == -1 ? involute <= 0.0 : involute > 0.0;
        return place;
    }
    place.Rc = divide(Db, 2.0 * std::cos(place.phiC));
    const double Rc = place.Rc;
    // The ball touches the helicoid on the surface normal through its centre.
    // That normal lies in the plane tangent to the base cylinder, at ψb to the
    // transverse plane: the contact lies a half pin times cos ψb from the
    // centre along the transverse base tangent (toward the tangent point on
    // an external gear, away from it on an internal one), and a half pin
    // times sin ψb along the axis, which leaves its radius alone.
    const double Rbase = Rb();
    const double rollToContact =
        runtime::checkFinite(Rbase * std::tan(place.phiC) - e * d / 2.0 * cosPsiB);
    place.contactRadius = std::hypot(Rbase, rollToContact);
    const double root = rootRadiusToClear(MinMax);
    if (root != 0.0)
        place.checks.rootInterference = IntExt == -1 ? Rc + d / 2.0 > root : Rc - d / 2.0 < root;
    // Only the involute is measured: not what lies below the true form, the
    // hob's form or a full-radius fillet at this thickness.
    const double form = FormToTouch(MinMax).radius;
    place.checks.belowForm = IntExt == -1 ? place.contactRadius > form : place.contactRadius < form;
    // The flank ends at the smallest tip less the largest edge break; the pin
    // must stand past the largest tip (a ring's smallest), where the
    // measuring faces rest.
    const double flankEnd = Ro(True, 1, 0);
    if (flankEnd != 0.0) {
        place.checks.tooBig =
            IntExt == -1 ? place.contactRadius < flankEnd : place.contactRadius > flankEnd;
        // Whichever addendum limit is the larger: the tip that reaches
        // farthest toward the measuring faces.
        const double tipMax = Ro(0, 1, 1), tipMin = Ro(0, 1, 0);
        const double tip = IntExt == -1 ? std::min(tipMax, tipMin) : std::max(tipMax, tipMin);
        // Along the measuring line: with an odd count the pins lie on a chord,
        // cos(90°/N) of the centre's radius from the axis.
        const double centreAlongLine =
            MMath::IsEven(N()) ? Rc : runtime::checkFinite(Rc * std::cos(divide(MMath::Pi, 2.0 * N())));
        place.checks.noProtrusion =
            IntExt == -1 ? centreAlongLine - d / 2.0 > tip : centreAlongLine + d / 2.0 < tip;
    }
    return place;
}

T_Gear::PinChecks T_Gear::CheckPin(double PinDiam, std::int32_t MinMax) const {
    if (PinDiam == 0.0) {
        PinChecks none;
        none.noPin = true;
        return none;
    }
    return pinPlace(divide(PinDiam, shell_.LengthFactor()), MinMax).checks;
}

bool T_Gear::PinFitsBothLimits(double PinDiam) const {
    if (!(PinDiam > 0.0) || !std::isfinite(PinDiam))
        return false;
    try {
        for (const std::int32_t limit : {1, 0})
            if (CheckPin(PinDiam, limit).failed())
                return false;
    } catch (const runtime::RuntimeError&) {
        // A pin whose place cannot be worked out is no pin to offer.
        return false;
    }
    return true;
}

double T_Gear::NearestListPinThatFits(double PinDiam, bool& listRead) {
    listRead = false;
    if (NoPinList)
        return 0.0;
    const std::vector<float> pins = PinList(listRead, shell_.UpDatePinListEveryTime());
    if (!listRead) {
        NoPinList = true;
        return 0.0;
    }
    std::vector<double> nearestFirst;
    nearestFirst.reserve(pins.size());
    for (const float pin : pins)
        nearestFirst.push_back(pinValue(pin));
    std::sort(nearestFirst.begin(), nearestFirst.end(), [PinDiam](double a, double b) {
        const double da = std::fabs(a - PinDiam), db = std::fabs(b - PinDiam);
        return da != db ? da < db : a < b;
    });
    for (const double pin : nearestFirst)
        if (PinFitsBothLimits(pin))
            return pin;
    return 0.0;
}

T_Gear::PinCure T_Gear::PinCureFor(double PinDiam) {
    PinCure cure;
    cure.listPin = NearestListPinThatFits(PinDiam, cure.listRead);
    if (cure.listPin == 0.0)
        cure.range = PinRangeThatFits();
    return cure;
}

std::optional<std::pair<double, double>> T_Gear::PinRangeThatFits() const {
    // Each check fails on one side only: a pin too small for the root, the
    // tips or a centre fits once it is big enough, one that rides on the
    // tips once it is small enough. The bounds are found by halving, on the
    // checks themselves at both limits.
    const auto fails = [this](double d, bool smallSide) {
        for (const std::int32_t limit : {1, 0}) {
            PinChecks checks;
            try {
                checks = pinPlace(d, limit).checks;
            } catch (const runtime::RuntimeError&) {
                // Only a pin far too big overflows the geometry.
                if (!smallSide)
                    return true;
                continue;
            }
            if (smallSide ? checks.needsBigger() : checks.needsSmaller())
                return true;
        }
        return false;
    };
    double big = divide(1.0, pair_.pd());
    for (int doubling = 0; !fails(big, false); ++doubling) {
        if (doubling > 60)
            return std::nullopt;
        big *= 2.0;
    }
    if (fails(big, true) || fails(0.0, false))
        return std::nullopt;
    // Halving keeps `fitting` on the side that passes.
    const auto bound = [&](double failing, double fitting, bool smallSide) {
        for (int step = 0; step < 200 && failing != fitting; ++step) {
            const double middle = (failing + fitting) / 2.0;
            if (middle == failing || middle == fitting)
                break;
            (fails(middle, smallSide) ? failing : fitting) = middle;
        }
        return fitting;
    };
    const double smallest = fails(0.0, true) ? bound(0.0, big, true) : 0.0;
    const double largest = bound(big, 0.0, false);
    const double lengthFactor = shell_.LengthFactor();
    // Rounded inward, so that both ends shown fit.
    const double from = std::ceil(runtime::checkFinite(smallest * lengthFactor * 1e4)) / 1e4;
    const double to = std::floor(runtime::checkFinite(largest * lengthFactor * 1e4)) / 1e4;
    if (!(from > 0.0) || from > to || !PinFitsBothLimits(from) || !PinFitsBothLimits(to))
        return std::nullopt;
    return std::make_pair(from, to);
}

double T_Gear::PinMeasure(double PinDiam, std::string& ErrMess, const std::string& /*PinMess*/,
                          std::int32_t MinMax, std::int32_t& PinFit, PinChecks& checks) {
    checks = PinChecks();
    const std::string limit = limitName(MinMax);
    const std::string name = Name();
    if (PinDiam == 0.0) {
        checks.noPin = true;
        PinFit = 1;
        ErrMess += "\r\nPinDiameterFromList = 0, error in PinMeasure of " + name + " at " + limit + " tooth thickness";
        return 0.0;
    }
    const double d = divide(PinDiam, shell_.LengthFactor());
    PinFit = 0;

    const double e = IntExt;
    const PinPlace place = pinPlace(d, MinMax);
    checks = place.checks;

    // The advice names the cure the sheet names: one that passes every check
    // at both tooth thicknesses, worked once for all the checks that fail.
    std::optional<PinCure> cure;
    const auto advice = [&](const std::string& problem) {
        if (!cure)
            cure = PinCureFor(PinDiam);
        const std::string where = limit + " tooth thickness on " + name + ")";
        const auto places = [](double value) { return runtime::formatNumber(value, "0.0000"); };
        if (cure->listPin != 0.0)
            ErrMess += "\r\n" + problem + ", try; " + places(cure->listPin) + lengthUnit() +
                       " (nearest list pin that fits both tooth thicknesses, " + where;
        else if (cure->range)
            ErrMess += "\r\n" + problem + ", try; " + places(cure->range->first) + " to " +
                       places(cure->range->second) + lengthUnit() + " (pins that fit both tooth thicknesses, " + where;
        else
            ErrMess += "\r\n" + problem + " (no pin fits both tooth thicknesses, " + where;
    };

    if (checks.noCentre) {
        PinFit = 1;
        advice("Phi(Pin) = 0, error in PinMeasure of " + name + " at " + limit + " tooth thickness");
        return 0.0;
    }
    const double Rc = place.Rc;
    ErrMess = "Pin " + pinText(PinDiam) + ", contact radius " + toldLength(place.contactRadius);

    // The checks in this order; the last that fails sets PinFit.
    if (checks.rootInterference) {
        PinFit = 1;
        advice("this Pin interferes with Root of tooth");
    }
    if (checks.belowForm) {
        PinFit = 1;
        advice(std::string("this Pin touches the flank ") + (IntExt == -1 ? "outside" : "inside") + " " +
               FlankFormWords(FormToTouch(MinMax), [this](double inches) { return toldLength(inches); }));
    }
    if (checks.tooBig) {
        PinFit = -1;
        advice("this Pin too big to fit in tooth");
    }
    if (checks.noProtrusion) {
        PinFit = 1;
        advice("this Pin won't protrude past addendum");
    }

    // With an odd count the two pins do not lie on one diameter.
    if (MMath::IsEven(N()))
        return runtime::checkFinite(2.0 * (Rc + e * d / 2.0));
    return runtime::checkFinite(2.0 * Rc * std::cos(divide(MMath::Pi, 2.0 * N())) + e * d);
}

// ---- span ----

// Kept as typed: the form radius that reads it refuses a value that is no number.
void T_Gear::aaInvoluteFormAllowance(double inches) { involuteFormAllowance_ = inches; }

double T_Gear::InvoluteFormRadius() const {
    const double atMax = R_lc(1), atMin = R_lc(0);
    if (IntExt == -1)
        return runtime::checkFinite(std::max(atMax, atMin) + involuteFormAllowance_);
    return std::max(Rb(), runtime::checkFinite(std::min(atMax, atMin) - involuteFormAllowance_));
}

T_Gear::FlankForm T_Gear::FormToTouch(std::int32_t MinMax) const {
    using Bound = FlankForm::Bound;
    const bool ring = IntExt == -1;
    // A ring's flank runs outward from its tips: its bounds toward the root
    // are the lowest, an external member's the highest.
    FlankForm form{InvoluteFormRadius(), Bound::TrueInvoluteForm};
    if (!ring && !(form.radius > Rb()))
        form = {Rb(), Bound::BaseCircle};
    const auto take = [&](double radius, Bound bound) {
        if (ring ? radius < form.radius : radius > form.radius)
            form = {radius, bound};
    };
    if (HobCutsRoot())
        take(oHob->FormCutAt(MinMax).radius, Bound::HobForm);
    else if (FilletRadius() == 0)
        take(FullRadiusFormAt(MinMax), Bound::FullRadiusFillet);
    return form;
}

double T_Gear::FullRadiusFormAt(std::int32_t MinMax) const {
    const double e = IntExt == -1 ? -1.0 : 1.0;
    // A helical member's fillet is worked in its normal section, on the
    // virtual spur gear there, as its J factor works it; the depth below the
    // pitch circle it finds is the same in the transverse section.
    const double psi = pair_.Psi();
    const double cosPsi = std::cos(psi);
    const double pitchRadius = Rp_s();
    const double sectionPitch = psi == 0.0 ? pitchRadius : divide(N(), 2.0 * pair_.Pd_n() * cosPsi * cosPsi * cosPsi);
    const double sectionTeeth = psi == 0.0 ? N() : divide(N(), cosPsi * cosPsi * cosPsi);
    const double phi = psi == 0.0 ? pair_.Phi() : pair_.Phi_n();
    const double toSection = sectionPitch - pitchRadius;
    const double base = sectionPitch * std::cos(phi);
    const double root = rootRadiusToClear(MinMax) + toSection;
    const double thickness = psi == 0.0 ? TTK_s(MinMax) : TTK_sn(MinMax);
    const double halfBaseTooth = divide(thickness, 2.0 * sectionPitch) + e * inv(phi);
    const double halfPitch = divide(MMath::Pi, sectionTeeth);
    // The circle centred on the space's centre line that touches the flank
    // at radius r: the flank's normal there touches the base circle at beta
    // from the centre line and meets the centre line at Rb / cos(beta), the
    // circle's centre, Rb (tan(beta) - tan(phi_r)) from the flank. Whether
    // that circle reaches past the root circle: in on an external member,
    // out on a ring. A normal that never meets the centre line is a circle
    // past any root.
    const auto pastRoot = [&](double r) {
        const double phiR = MMath::ArcCos(divide(base, r));
        const double halfSpace = halfPitch - halfBaseTooth + e * inv(phiR);
        const double beta = e * halfSpace + phiR;
        if (!(std::fabs(beta) < MMath::HalfPi))
            return true;
        const double centre = base / std::cos(beta);
        const double fillet = e * base * (std::tan(beta) - std::tan(phiR));
        return runtime::checkFinite(e * (root - (centre - e * fillet))) > 0.0;
    };
    const double tipMax = Ro(0, 1, 1) + toSection, tipMin = Ro(0, 1, 0) + toSection;
    // The ends of the flank: toward the root the base circle (a ring's
    // root), toward the tips the largest tip (a ring's smallest radius).
    double rootSide = e > 0 ? base : root;
    double tipSide = e > 0 ? std::max(tipMax, tipMin) : std::max(base, std::min(tipMax, tipMin));
    // Back from the section to the member.
    const auto member = [&](double radius) { return std::max(Rb(), radius - toSection); };
    if (!(e * (tipSide - rootSide) > 0.0))
        return member(tipSide);
    // A circle touching the flank on its root side reaches past the root, one
    // touching it on its tip side falls short: the fillet meets the involute
    // in between. Where even the root end falls short, the fillet stands
    // below the base circle on the radial sides of the space, and all the
    // involute is left; where even the tip end reaches past, none is.
    if (!pastRoot(rootSide))
        return member(rootSide);
    if (pastRoot(tipSide))
        return member(tipSide);
    for (int step = 0; step < 100; ++step) {
        const double middle = (rootSide + tipSide) / 2.0;
        if (middle == rootSide || middle == tipSide)
            break;
        (pastRoot(middle) ? rootSide : tipSide) = middle;
    }
    return member(tipSide);
}

std::string T_Gear::FlankFormWords(const FlankForm& form, const std::function<std::string(double)>& toldLength,
                                   const std::string& whose) const {
    const std::string diameter = toldLength(2.0 * form.radius);
    switch (form.bound) {
    case FlankForm::Bound::BaseCircle:
        return whose + " base diameter of " + diameter;
    case FlankForm::Bound::TrueInvoluteForm:
        return whose + " true involute form diameter of " + diameter;
    case FlankForm::Bound::HobForm:
        return "the diameter of " + diameter + " at which the involute " + whose + " hob cuts begins";
    case FlankForm::Bound::FullRadiusFillet:
        break;
    }
    return "the diameter of " + diameter + " at which " + whose + " full-radius root fillet meets the involute";
}

std::pair<double, double> T_Gear::involuteFlank(std::int32_t MinMax) const {
    const double form = FormToTouch(MinMax).radius;
    const double root = rootRadiusToClear(MinMax);
    const double tip = Ro(True, 1, 0);
    if (IntExt == -1)
        return {tip, root != 0.0 ? std::min(form, root) : form};
    return {std::max(form, root), tip};
}

// The jaws are two parallel planes, each touching its flank along a straight
// line of the helicoid. Both lines lie in one plane tangent to the base
// cylinder, and the planes' normal, the caliper's axis, lies in it too at ψb
// to the transverse plane. Centred anvils on that normal touch the two flanks
// W·cos ψb apart across the axis (and W·sin ψb along it), equally far from
// the tangent line, so Dc² = Db² + (W·cos ψb)²: external members and rings
// alike, W itself on a spur member.
double T_Gear::SpanContactDiameter(std::int16_t NumberOfTeeth, std::int32_t MinMax) const {
    const double acrossAxis = spanLength(NumberOfTeeth, MinMax) * std::cos(pair_.Psi_b());
    return std::hypot(2.0 * Rb(), runtime::checkFinite(acrossAxis));
}

// The count, fractional, whose span touches at a diameter at one limit: the
// inverse of SpanContactDiameter, W = L / cos ψb = (n − e)·PN + e·tbn with
// L² = D² − Db² (a ring spans n + 1 base pitches less a base thickness).
// None inside the base circle.
std::optional<double> T_Gear::spanTeethTouchingAt(double diameter, std::int32_t MinMax) const {
    const std::optional<double> roll = rollLength(diameter, 2.0 * Rb());
    if (!roll)
        return std::nullopt;
    const double e = IntExt == -1 ? -1.0 : 1.0;
    const double normalSpan = divide(*roll, std::cos(pair_.Psi_b()));
    return runtime::checkFinite(e + divide(normalSpan - e * TTK_bn(MinMax), pair_.PN()));
}

std::optional<std::pair<double, double>> T_Gear::spanTeethTouchingAtBothLimits(double diameter) const {
    const std::optional<double> least = spanTeethTouchingAt(diameter, 0);
    const std::optional<double> most = spanTeethTouchingAt(diameter, 1);
    if (!least || !most)
        return std::nullopt;
    return std::minmax(*least, *most);
}

namespace {
// No span covers more than N / 2.5 teeth; a count beyond 16 bits is none a
// caliper spans either.
std::int16_t mostTeethSpanned(double teeth) {
    return static_cast<std::int16_t>(std::min(runtime::intPart(teeth / 2.5), 32766.0));
}
} // namespace

// The contact grows with the count on external and internal members alike:
// the fewest count is the first whose jaws reach the lower end of the
// involute flank at both limits, the most the last that stays below its top.
std::int16_t T_Gear::SpanMeasNumbTeethMin() const {
    const std::int16_t cap = mostTeethSpanned(N());
    const std::array<double, 2> lowest{2.0 * involuteFlank(0).first, 2.0 * involuteFlank(1).first};
    for (std::int16_t n = 1; n <= cap; ++n)
        if (SpanContactDiameter(n, 0) >= lowest[0] && SpanContactDiameter(n, 1) >= lowest[1])
            return n;
    return static_cast<std::int16_t>(cap + 1);
}

std::int16_t T_Gear::SpanMeasNumbTeethMax() const {
    const std::int16_t cap = mostTeethSpanned(N());
    const std::array<double, 2> highest{2.0 * involuteFlank(0).second, 2.0 * involuteFlank(1).second};
    std::int16_t most = 0;
    for (std::int16_t n = 1; n <= cap; ++n) {
        if (SpanContactDiameter(n, 0) > highest[0] || SpanContactDiameter(n, 1) > highest[1])
            break;
        most = n;
    }
    return most;
}

double T_Gear::spanLength(std::int16_t NumberOfTeeth, std::int32_t MinMax) const {
    const double e = IntExt;
    return runtime::checkFinite(((NumberOfTeeth - e) * pair_.PB() + e * TTK_b(MinMax)) * std::cos(pair_.Psi_b()));
}

double T_Gear::SpanFaceNeeded(std::int16_t NumberOfTeeth) const {
    // The jaws touch the two flanks on their common normal, which leans ψb
    // to the transverse plane: the contacts lie W·sin ψb apart along the axis.
    const double helix = pair_.Psi_b();
    if (helix == 0.0)
        return 0.0;
    return runtime::checkFinite(std::max(spanLength(NumberOfTeeth, 0), spanLength(NumberOfTeeth, 1)) *
                                std::sin(helix));
}

std::optional<std::pair<std::int16_t, std::int16_t>> T_Gear::SpanCountsThatFit() const {
    const std::int16_t fewest = std::max<std::int16_t>(SpanMeasNumbTeethMin(), 1);
    std::int16_t most = SpanMeasNumbTeethMax();
    // The span grows with the count: the face cuts the longest first.
    if (pair_.Psi() != 0.0)
        while (most >= fewest && SpanFaceNeeded(most) > GearFace())
            --most;
    if (most < fewest)
        return std::nullopt;
    return std::make_pair(fewest, most);
}

std::int16_t T_Gear::SpanMeasNumbTeethBest() const {
    if (!NoInvoluteFlank().empty())
        return 0;
    const auto counts = SpanCountsThatFit();
    if (!counts)
        return 0;
    // Mid involute flank, between the two thicknesses' counts there.
    const double form0 = FormToTouch(0).radius, form1 = FormToTouch(1).radius;
    const double form = IntExt == -1 ? std::min(form0, form1) : std::max(form0, form1);
    const auto middle = spanTeethTouchingAtBothLimits(form + Ro(True, 1, 0));
    const double nearest = middle ? runtime::roundHalfEven((middle->first + middle->second) / 2.0) : counts->first;
    return runtime::toInt16(std::clamp<double>(nearest, counts->first, counts->second));
}

double T_Gear::SpanMeasurement(std::int16_t NumberOfTeeth, std::string& ErrStr, std::int32_t MinMax) const {
    SpanChecks checks;
    return SpanMeasurement(NumberOfTeeth, ErrStr, MinMax, checks);
}

double T_Gear::SpanMeasurement(std::int16_t NumberOfTeeth, std::string& ErrStr, std::int32_t MinMax,
                               SpanChecks& checks) const {
    checks = SpanChecks();
    const std::string forMember = " for the " + Name() + " at " + limitName(MinMax) + " tooth thickness";
    const std::int16_t most = SpanMeasNumbTeethMax();
    checks.most = most;
    const std::int16_t fewest = SpanMeasNumbTeethMin();
    checks.fewest = fewest;
    // The advice names the counts that pass every check, as the sheet does;
    // where none does, the sheet's own advice.
    const auto counts = SpanCountsThatFit();
    const auto told = [&](const std::string& fault, const std::string& limitCount) {
        const auto length = [this](double inches) { return toldLength(inches); };
        ErrStr += "\r\n" + fault +
                  (counts ? " (" + limitCount + ")" + forMember : forMember + ". " + SpanAdvice(length));
    };
    if (NumberOfTeeth > most) {
        checks.aboveMost = true;
        told(shell_.messageText(4212), counts ? std::to_string(counts->second) + " teeth max." : std::string());
    }
    if (NumberOfTeeth < fewest) {
        checks.belowFewest = true;
        told(shell_.messageText(4211), counts ? std::to_string(counts->first) + " teeth min." : std::string());
    }
    if (NumberOfTeeth == 0)
        return 0.0;

    const double span = spanLength(NumberOfTeeth, MinMax);
    const double helix = pair_.Psi_b();
    if (helix != 0.0 && span * std::sin(helix) > GearFace()) {
        checks.beyondFace = true;
        // "select fewer teeth" only where fewer fit.
        if (counts)
            told(shell_.messageText(4210), std::to_string(counts->second) + " teeth max.");
        else
            told("The span over " + std::to_string(NumberOfTeeth) + " teeth needs " +
                     toldLength(span * std::sin(helix)) + " of face width, more than the face of " +
                     toldLength(GearFace()),
                 std::string());
    }
    return span;
}

std::string T_Gear::SpanAdvice(const std::function<std::string(double)>& toldLength) const {
    const auto teeth = [](std::int16_t count) {
        return std::to_string(count) + (count == 1 ? " tooth" : " teeth");
    };
    if (const auto counts = SpanCountsThatFit()) {
        const auto [fewest, most] = *counts;
        if (fewest == most)
            return "Span " + teeth(fewest) + ".";
        return "Span " + std::to_string(fewest) + " to " + std::to_string(most) + " teeth.";
    }
    std::string member = Name();
    std::transform(member.begin(), member.end(), member.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Pins are the cure only where one fits.
    const std::string cure = PinRangeThatFits() ? " Use the pin measurement."
                                                : " No pin fits it either: check its tooth thickness another way.";
    const std::int16_t fewest = std::max<std::int16_t>(SpanMeasNumbTeethMin(), 1);
    if (fewest > SpanMeasNumbTeethMax())
        return "No number of teeth spans this " + member +
               " on its involute flanks: a span that clears the fillet reaches past the tips." + cure;
    // The face cuts every count the flanks allow; the fewest needs the least face.
    return "No number of teeth spans this " + member + " on its involute flanks within its face: a span over " +
           teeth(fewest) + ", the fewest, needs " + toldLength(SpanFaceNeeded(fewest)) + " of face width." + cure;
}

} // namespace cindrel::model
