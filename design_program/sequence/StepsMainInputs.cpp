#include "sequence/StepsMainInputs.h"

#include "sequence/StepInputs.h"
#include "sequence/StepsHobs.h"
#include "sequence/StepsToothProportions.h"
#include "sequence/StepTables.h"
#include "sequence/T_StateNavigator.h"

#include "resources/ResourceStrings.h"

#include "model/Flags.h"
#include "model/MMath.h"
#include "model/ModelShell.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace cindrel::sequence {

namespace {

using model::T_Gear;
using model::T_Set;
using runtime::checkFinite;
using results::TableRun;
using tables::lengthText;
using tables::text;

StepInputs inputsOf(const T_StateNavigator& navigator)
{
    return StepInputs(navigator.ports().controls, navigator.ports().units);
}

std::int16_t transverseFlag(bool transverse) { return transverse ? model::True : std::int16_t{0}; }

// ---- What the Main Inputs boxes take ----
// Each range spans what gear engineers design, and the whole sequence rates
// a pair at either end of it, given other inputs that suit that end (a
// pitch of 1000 wants a backlash and a tip tolerance scaled to its teeth).
// Past them a number ends in a run-time error at some later step, or stands
// for no pair: a helix of 90 degrees divides by zero and past about 88 the
// I and J factors fail; a pressure angle of 2 or of 85 degrees stops the
// analyses; no pinion of fewer than 5 teeth was rated with any mate or
// pressure angle tried; a face width of 1e-300 in overflows the stresses,
// a count of 2^31 the reading.

struct AngleLimits {
    double least;
    double most;
};
constexpr AngleLimits HelixAngleDegrees{0, 85};
constexpr AngleLimits PressureAngleDegrees{10, 45};

NumberRange teethRange() { return {5, 10000, true, "", "a whole number from 5 to 10000"}; }

NumberRange faceWidthRange(bool metric)
{
    if (metric)
        return {0.025, 25000, false, " mm", "a width from 0.025 to 25000 mm"};
    return {0.001, 1000, false, " in", "a width from 0.001 to 1000 in"};
}

NumberRange pitchRange(bool metric)
{
    if (metric)
        return {0.025, 250, false, " mm", "a module from 0.025 to 250 mm"};
    return {0.1, 1000, false, "", "a diametral pitch from 0.1 to 1000"};
}

std::string degreesText(double degrees) { return runtime::numberText(degrees); }

NumberRange degreesRange(AngleLimits limits)
{
    return {limits.least, limits.most, false, " degrees",
            "an angle from " + degreesText(limits.least) + " to " + degreesText(limits.most) + " degrees"};
}

// In radians the limits are rounded inward to the four decimals shown, so
// that each, typed as shown, is taken.
NumberRange radiansRange(AngleLimits limits)
{
    constexpr double PerUnit = 1e4;
    const double least = std::ceil(model::MMath::Deg2Rad(limits.least) * PerUnit) / PerUnit;
    const double most = std::floor(model::MMath::Deg2Rad(limits.most) * PerUnit) / PerUnit;
    return {least, most, false, " radians",
            "an angle from " + runtime::numberText(least) + " to " + runtime::numberText(most) + " radians (" +
                degreesText(limits.least) + " to " + degreesText(limits.most) + " degrees)"};
}

// Each of the three boxes of an angle in degrees, minutes and seconds takes
// a whole number, 0 or more: the panel packs them as the digits of one
// number, where a negative or broken part stands for another angle. Minutes
// and seconds of 60 or more count on into the next unit (20 degrees 75
// minutes is 21.25 degrees); the angle they make is checked after reading.
NumberRange packedPartRange(const char* unit)
{
    return {0, std::numeric_limits<double>::infinity(), true, "",
            std::string("a whole number of ") + unit + ", 0 or more"};
}

// An angle typed in one of three ways, by its mode: 0 degrees, 1 radians,
// 2 degrees, minutes and seconds packed into a hidden label. Any other mode
// gives nothing, and the angle is not set.
std::optional<double> angleInput(const StepInputs& in, double mode, std::string_view degreesBox,
                                 std::string_view radiansBox, std::string_view packedLabel)
{
    if (mode == 0)
        return model::MMath::Deg2Rad(in.boxValue(degreesBox));
    if (mode == 1)
        return in.boxValue(radiansBox);
    if (mode == 2)
        return model::MMath::Deg2Rad(model::MMath::DMSToDegrees(in.wholeLabelValue(packedLabel)));
    return std::nullopt;
}

// ---- Main Inputs ----

// The first input, in the panel's order, that no gear can have: a negative
// count, width, pitch or angle is as unusable as zero (and two negative
// counts would pass a test of their product). Named as the panel names it.
std::optional<std::string> firstUnusableMainInput(const T_Set& Oset, bool metric)
{
    const auto unusable = [](double value) { return !(value > 0); };
    if (unusable(Oset.oPinion->N()))
        return "number of teeth of the pinion";
    if (unusable(Oset.oGear->N()))
        return "number of teeth of the gear";
    if (unusable(Oset.oPinion->GearFace()))
        return "face width of the pinion";
    if (unusable(Oset.oGear->GearFace()))
        return "face width of the gear";
    if (unusable(Oset.pd()))
        return metric ? "module" : "diametral pitch";
    if (unusable(Oset.Phi()))
        return "pressure angle";
    return std::nullopt;
}

// The helix angle comes first: the pitch and the pressure angle are converted
// between the planes with it.
void readHelixAngle(const StepInputs& in, T_Set& Oset)
{
    if (in.modeValue("lblToothOrient") == 0) {
        Oset.aaHelixAngle(0);
        return;
    }
    const double mode = in.modeValue("lblHAHowMeasured");
    if (const auto angle = angleInput(in, mode, "txtHelixAngleDEG", "txtHelixAngleRAD", "lblHelixAngleDMS"))
        Oset.aaHelixAngle(*angle);
}

void readPitch(const StepInputs& in, T_Set& Oset)
{
    const std::int16_t transverse = transverseFlag(in.flag("lblDPPlane"));
    const double lengthFactor = in.units().LengthFactor();
    const double typed = in.boxValue("txtDP");
    if (lengthFactor == 1) {
        Oset.aaDiametralPitch(transverse, typed);
        return;
    }
    // A module; none typed keeps the pitch the pair has.
    if (typed != 0)
        Oset.aaDiametralPitch(transverse, runtime::divide(lengthFactor, typed));
}

void readPressureAngle(const StepInputs& in, T_Set& Oset)
{
    const std::int16_t transverse = transverseFlag(in.flag("lblPAPlane"));
    const double mode = in.modeValue("lblPAHowMeasured");
    if (const auto angle = angleInput(in, mode, "txtPADeg", "txtPARad", "lblPADMS"))
        Oset.aaPressureAngle(transverse, *angle);
}

// The three boxes of an angle typed in degrees, minutes and seconds, which
// the panel packs into the hidden label that the step reads.
void addPackedAngleBoxes(NumberBoxes& boxes, std::string_view name, const std::string& angle)
{
    const char* const parts[] = {"degrees", "minutes", "seconds"};
    for (int part = 0; part < 3; ++part)
        boxes.push_back({std::string(name), part, std::string("The ") + parts[part] + " of the " + angle, false, {},
                         packedPartRange(parts[part])});
}

void addAngleBoxes(NumberBoxes& boxes, double mode, std::string_view degreesBox, std::string_view radiansBox,
                   std::string_view packedBoxes, const std::string& angle, AngleLimits limits)
{
    const std::string caption = "The " + angle;
    if (mode == 0)
        boxes.push_back({std::string(degreesBox), -1, caption, false, {}, degreesRange(limits)});
    else if (mode == 1)
        boxes.push_back({std::string(radiansBox), -1, caption, false, {}, radiansRange(limits)});
    else if (mode == 2)
        addPackedAngleBoxes(boxes, packedBoxes, angle);
}

// The boxes readMainInputs takes numbers from, in its order, each with what it takes.
NumberBoxes mainInputsBoxes(const T_StateNavigator& navigator, const T_State&)
{
    const StepInputs in = inputsOf(navigator);
    const bool metric = in.units().MetricUnits();
    NumberBoxes boxes = {
        {"txtNumTeeth", 0, "The number of teeth of the pinion", false, {}, teethRange()},
        {"txtNumTeeth", 1, "The number of teeth of the gear", false, {}, teethRange()},
        {"txtFaceWidth", 0, "The face width of the pinion", false, {}, faceWidthRange(metric)},
        {"txtFaceWidth", 1, "The face width of the gear", false, {}, faceWidthRange(metric)},
    };
    if (in.modeValue("lblToothOrient") != 0)
        addAngleBoxes(boxes, in.modeValue("lblHAHowMeasured"), "txtHelixAngleDEG", "txtHelixAngleRAD",
                      "txtHelixAngleDMS", "helix angle", HelixAngleDegrees);
    boxes.push_back({"txtDP", -1, metric ? "The module" : "The diametral pitch", false, {}, pitchRange(metric)});
    addAngleBoxes(boxes, in.modeValue("lblPAHowMeasured"), "txtPADeg", "txtPARad", "txtPADMS", "pressure angle",
                  PressureAngleDegrees);
    return boxes;
}

// An angle typed in degrees, minutes and seconds outside its limits, as the
// step read it from the packed label: what the user is told; none when it is
// within them, or typed another way. The parts were each checked before.
std::optional<std::string> packedAngleOutside(const StepInputs& in, std::string_view modeLabel,
                                              std::string_view packedLabel, const std::string& angle,
                                              AngleLimits limits)
{
    if (in.modeValue(modeLabel) != 2)
        return std::nullopt;
    const double degrees = model::MMath::DMSToDegrees(in.wholeLabelValue(packedLabel));
    const NumberRange range = degreesRange(limits);
    const std::optional<std::string> outside = outsideRange(range, degrees);
    if (!outside)
        return std::nullopt;
    // To the fourth decimal: a second is 0.00028 degrees, so an angle a
    // second past a limit never shows as the limit.
    const double shown = std::round(degrees * 1e4) / 1e4;
    return "The " + angle + ": its degrees, minutes and seconds make " + degreesText(shown) + " degrees, which " +
           *outside + ". Type " + range.takes + ".";
}

// The pair's inputs of the step, into the pair, in the step's order.
void readPairInputs(const StepInputs& in, T_Set& Oset)
{
    Oset.oPinion->aaNumberOfTeeth(in.wholeValue("txtNumTeeth", 0));
    Oset.oGear->aaNumberOfTeeth(in.wholeValue("txtNumTeeth", 1));
    Oset.oPinion->aaFaceWidth(in.lengthInput("txtFaceWidth", 0));
    Oset.oGear->aaFaceWidth(in.lengthInput("txtFaceWidth", 1));
    readHelixAngle(in, Oset);
    readPitch(in, Oset);
    readPressureAngle(in, Oset);
}

void readMainInputs(T_StateNavigator& navigator, T_State&)
{
    StepInputs in = inputsOf(navigator);
    T_Set& Oset = navigator.Oset();
    readPairInputs(in, Oset);
    // The hob steps start from the pair's normal pressure angle.
    for (const int hob : {0, 1})
        in.write("txtHobPA", hob, runtime::formatNumber(model::MMath::Rad2Deg(Oset.Phi_n()), "##.####"));
    if (navigator.ports().pairInputsRead)
        navigator.ports().pairInputsRead();
}

bool checkMainInputs(T_StateNavigator& navigator, T_State&)
{
    const T_Set& Oset = navigator.Oset();
    const StepInputs in = inputsOf(navigator);
    const bool helical = in.modeValue("lblToothOrient") != 0;
    const struct {
        bool read;
        const char* mode;
        const char* label;
        const char* boxes;
        const char* angle;
        AngleLimits limits;
    } packedAngles[] = {
        {helical, "lblHAHowMeasured", "lblHelixAngleDMS", "txtHelixAngleDMS", "helix angle", HelixAngleDegrees},
        {true, "lblPAHowMeasured", "lblPADMS", "txtPADMS", "pressure angle", PressureAngleDegrees},
    };
    for (const auto& packed : packedAngles) {
        if (!packed.read)
            continue;
        if (const std::optional<std::string> message =
                packedAngleOutside(in, packed.mode, packed.label, packed.angle, packed.limits)) {
            navigator.ports().messages.show(0, *message);
            runtime::ResumeNext next(navigator.ports().runLog, "StateNavigator", "FutureState");
            next([&] { navigator.ports().controls.setFocus(mainWindowControl(packed.boxes, 0)); });
            return false;
        }
    }
    if (const std::optional<std::string> input = firstUnusableMainInput(Oset, navigator.ports().units.MetricUnits())) {
        navigator.ports().messages.show(3002, "The " + *input + " must be greater than zero.");
        return false;
    }
    if (Oset.oPinion->N() > Oset.oGear->N()) {
        navigator.showResourceMessage(2028);
        return false;
    }
    // With its unit, as the mesh choice writes it.
    const Units& units = navigator.ports().units;
    navigator.ports().controls.setValue(mainWindowControl("lblStandardOCD"),
                                        standardCentreDistanceText(Oset.DC_s(), units.LengthFactor()) + " " +
                                            units.LengthUnits());
    return true;
}

void mainInputsTable(T_StateNavigator& navigator, T_State&, TableRun& run, bool&)
{
    const T_Set& Oset = navigator.Oset();
    const T_Gear& pinion = *Oset.oPinion;
    const T_Gear& gear = *Oset.oGear;
    const Units& units = navigator.ports().units;
    const double lf = units.LengthFactor();

    run.size(8);
    if (run.helical())
        run.size(15);
    run.setRow(0);
    run.pairRow("N", [&] { return pinion.N(); }, [&] { return gear.N(); }, [] { return text(4067); });
    run.nextRow();
    run.pairRow(
        "Face", [&] { return run.format(pinion.GearFace() * lf); }, [&] { return run.format(gear.GearFace() * lf); },
        [&] { return lengthText(units, 4068); });
    run.nextRow();
    run.pairRow(
        "Rb", [&] { return run.format(run.radius(pinion.Rb(), lf)); },
        [&] { return run.format(run.radius(gear.Rb(), lf)); },
        [&] { return lengthText(units, 4000) + run.radiusSuffix(); });
    run.nextRow();
    run.pairRow(
        "Rp_s", [&] { return run.format(run.radius(pinion.Rp_s(), lf)); },
        [&] { return run.format(run.radius(gear.Rp_s(), lf)); },
        [&] { return lengthText(units, 4001) + run.radiusSuffix(); });
    run.nextRow();
    run.setValueRow(
        "Ratio", [&] { return run.format(runtime::divide(gear.N(), pinion.N())); }, [] { return text(4079); });
    run.nextRow();
    run.setValueRow("PHI", [&] { return tables::degrees(run, Oset.Phi()); }, [] { return text(4003); });
    if (run.helical()) {
        run.nextRow();
        run.setValueRow("Phi_n", [&] { return tables::degrees(run, Oset.Phi_n()); }, [] { return text(4004); });
        run.nextRow();
        run.setValueRow("PSI", [&] { return tables::degrees(run, Oset.Psi()); }, [] { return text(4005); });
        run.nextRow();
        run.setValueRow("Psi_b", [&] { return tables::degrees(run, Oset.Psi_b()); }, [] { return text(4006); });
        run.nextRow();
        run.setValueRow("Mf", [&] { return run.format(Oset.Mf()); }, [] { return text(4010); });
        run.nextRow();
        // The axial pitch in display units, so that a metric table never
        // shows an inch value; in inches it stands without a label.
        run.setValueRow(
            "Px", [&] { return run.format(Oset.Px() * lf); },
            [&] { return tables::diametralPitchForm(units) ? text(4009) : lengthText(units, 4009); });
        run.nextRow();
        run.setValueRow("PN", [&] { return run.format(Oset.PN() * lf); }, [&] { return lengthText(units, 4008); });
    }
    run.nextRow();
    run.setValueRow("PB", [&] { return run.format(Oset.PB() * lf); }, [&] { return lengthText(units, 4007); });
    run.nextRow();
    run.setValueRow("PC_s", [&] { return run.format(Oset.PC_s() * lf); }, [&] { return lengthText(units, 4011); });
    run.nextRow();
    if (tables::diametralPitchForm(units))
        run.setValueRow("Pd", [&] { return run.format(Oset.pd()); }, [] { return text(4012); });
    else
        run.setValueRow(
            "Mod", [&] { return run.format(runtime::divide(lf, Oset.pd())); }, "Transverse standard module");
    if (run.helical()) {
        run.nextRow();
        if (tables::diametralPitchForm(units))
            run.setValueRow("Pd_n", [&] { return run.format(Oset.Pd_n()); }, [] { return text(4015); });
        else
            run.setValueRow(
                "Mod_n", [&] { return run.format(runtime::divide(lf, Oset.Pd_n())); }, "Normal standard module");
    }
}

// ---- Center Distance ----

constexpr std::string_view StandardCentreDistancePattern = "0.000";
// The operating centre distance as a share of the standard one.
constexpr double LargestSpread = 1.25;
constexpr double SmallestSpread = 0.8;
constexpr std::string_view SpreadPattern = "0.0000";

// A distance past the base radii and within the spread: what the step accepts.
bool acceptedDistance(const T_Set& Oset, double inches)
{
    const double ratio = runtime::divide(inches, Oset.DC_s());
    return !(ratio > LargestSpread || ratio < SmallestSpread) && Oset.DC_s() * ratio > Oset.BaseRadiiSpan();
}

// The shell of a pair worked aside: it tells nothing and shows nothing, as
// nothing the user asked for happens to the program's pair. An error ends the
// working by its raise, not by a message.
class QuietShell : public model::ModelShell {
public:
    void writeRunNote(std::string_view) override {}
    void reportError(std::string_view, std::string_view, std::string_view, std::string_view,
                     std::string_view) override
    {
    }
    void showFatalError(std::string_view, std::string_view) override {}
    void showMessage(std::string_view) override {}
    double toothOrientation() const override { return 0; }
    int lastKeyPressed() const override { return 0; }
    bool createCsv() const override { return false; }
    std::string activeFileName(bool, bool) const override { return {}; }
    std::unique_ptr<std::ostream> openOutputFile(const std::string&) override { return nullptr; }
};

// ---- The centre distances at which the pair is rated ----

// Each condition below bounds the distance between the base tangent points,
// L = sqrt(C^2 - B^2), which grows with C: the range is worked from those
// bounds exactly, and each end is then checked on its own by ratedAt.
struct LineOfActionBounds {
    double least = 0;
    double most = std::numeric_limits<double>::infinity();
    void atLeast(double length) { least = std::max(least, length); }
    void atMost(double length) { most = std::min(most, length); }
};

// How far a member's tip at these limits rolls along the line of action from
// its base tangent point.
double tipRoll(const T_Gear& member, std::int16_t minusEdgeBreak, std::int32_t edgeBreakLimit, std::int32_t addendumLimit)
{
    const double tip = member.Ro(minusEdgeBreak, edgeBreakLimit, addendumLimit);
    const double base = member.Rb();
    return runtime::squareRoot(checkFinite(tip * tip - base * base));
}

// The tips the contact ratio is worked from: least addendum, greatest edge break.
double leastTipRoll(const T_Gear& member) { return tipRoll(member, model::True, 1, 0); }

// The tip that reaches furthest along the line of action at either limit.
double furthestTipRoll(const T_Gear& member, bool furthestIsLongest)
{
    const double first = tipRoll(member, model::True, 1, 0);
    const double second = tipRoll(member, model::True, 0, 1);
    return furthestIsLongest ? std::max(first, second) : std::min(first, second);
}

// Z / pb at a centre distance, Z = Lp + s Lg - s L: the model's relation at
// a distance the pair does not hold yet.
double contactRatioAt(const T_Set& Oset, double centreDistance)
{
    const double s = Oset.IntExt();
    const double span = Oset.BaseRadiiSpan();
    const double between = std::sqrt(std::max(centreDistance * centreDistance - span * span, 0.0));
    return (leastTipRoll(*Oset.oPinion) + s * leastTipRoll(*Oset.oGear) - s * between) / Oset.PB();
}

double centreDistanceOf(double betweenTangentPoints, double span)
{
    return std::sqrt(betweenTangentPoints * betweenTangentPoints + span * span);
}

// A typed root that the mate's tips reach into is interference as well; the
// least clearance moves one for one with the distance (up on an external
// pair, down on a ring pair). A hob's root is judged on its own step.
void clearanceBounds(const T_Set& Oset, double& least, double& most)
{
    for (const int i : {0, 1}) {
        const T_Gear& member = Oset.member(i);
        if (member.FilletRadius() != 0)
            continue;
        const double clearance = tipClearances(member, {member.RR(0), member.RR(1)}).least;
        if (Oset.IntExt() == 1)
            least = std::max(least, Oset.DC_O(0) - clearance);
        else
            most = std::min(most, Oset.DC_O(0) + clearance);
    }
}

} // namespace

// The centre distances the Center Distance step accepts and at which the
// pair then meshes with a contact ratio from 1 to 2, no tip reaching below
// the mate's base circle or into a typed root, and the pinion's mean radius
// of contact outside its base circle.
std::optional<RatedDistances> ratedCentreDistances(const T_Set& Oset)
{
    const double s = Oset.IntExt();
    const T_Gear& pinion = *Oset.oPinion;
    const T_Gear& gear = *Oset.oGear;
    const double span = Oset.BaseRadiiSpan();
    const double pitch = Oset.PB();
    const double pinionRoll = leastTipRoll(pinion);
    const double gearRoll = leastTipRoll(gear);
    LineOfActionBounds bounds;
    // Z = Lp + s Lg - s L from one base pitch to two.
    if (s == 1) {
        bounds.atLeast(pinionRoll + gearRoll - 2 * pitch);
        bounds.atMost(pinionRoll + gearRoll - pitch);
        // Neither member's tips past the mate's base tangent point.
        bounds.atLeast(furthestTipRoll(gear, true));
        bounds.atLeast(furthestTipRoll(pinion, true));
    } else {
        bounds.atLeast(pitch - pinionRoll + gearRoll);
        bounds.atMost(2 * pitch - pinionRoll + gearRoll);
        // The ring's innermost tip stays short of the pinion's base tangent point.
        bounds.atMost(furthestTipRoll(gear, false));
    }
    if (!(bounds.least <= bounds.most))
        return std::nullopt;
    const double standard = Oset.DC_s();
    double least = std::max(centreDistanceOf(bounds.least, span), SmallestSpread * standard);
    double most = std::min(centreDistanceOf(bounds.most, span), LargestSpread * standard);
    clearanceBounds(Oset, least, most);
    // RM = ((C - Rog) s + Rop) / 2 above the pinion's base radius, where a
    // helical pair's I factor takes its curvature.
    if (Oset.Psi() != 0) {
        const double meanLimit = gear.Ro(model::True, 1, 0) + s * (2 * pinion.Rb() - pinion.Ro(model::True, 1, 0));
        if (s == 1)
            least = std::max(least, meanLimit);
        else
            most = std::min(most, meanLimit);
    }
    if (!(least <= most) || !(most > span))
        return std::nullopt;
    return RatedDistances{least, most};
}

// The same conditions worked straight at one distance, so that a rounded
// offer is checked as typed and not from the bounds it was rounded from.
bool ratedAt(const T_Set& Oset, double centreDistance)
{
    if (!acceptedDistance(Oset, centreDistance))
        return false;
    const double s = Oset.IntExt();
    const T_Gear& pinion = *Oset.oPinion;
    const T_Gear& gear = *Oset.oGear;
    const double span = Oset.BaseRadiiSpan();
    const double between = std::sqrt(centreDistance * centreDistance - span * span);
    const double ratio = contactRatioAt(Oset, centreDistance);
    if (!(ratio >= 1 && ratio <= 2))
        return false;
    if (s == 1 && (furthestTipRoll(gear, true) > between || furthestTipRoll(pinion, true) > between))
        return false;
    if (s == -1 && furthestTipRoll(gear, false) < between)
        return false;
    double least = 0, most = std::numeric_limits<double>::infinity();
    clearanceBounds(Oset, least, most);
    if (centreDistance < least || centreDistance > most)
        return false;
    if (Oset.Psi() != 0 &&
        !(((centreDistance - gear.Ro(model::True, 1, 0)) * s + pinion.Ro(model::True, 1, 0)) / 2 > pinion.Rb()))
        return false;
    return true;
}

namespace {

// Why no distance rates the pair, and what to change: the contact ratio at
// the ends of the accepted spread tells which way the teeth are wrong.
std::string noRatedDistanceText(const T_Set& Oset)
{
    const double standard = Oset.DC_s();
    const double span = Oset.BaseRadiiSpan();
    const double first = contactRatioAt(Oset, std::max(SmallestSpread * standard, span));
    const double last = contactRatioAt(Oset, LargestSpread * standard);
    const std::string prefix = "No center distance gives this pair a contact ratio from 1 to 2 with no tip reaching "
                               "below the mate's base circle or into its root: ";
    if (std::max(first, last) < 1)
        return prefix + "its teeth are too short to stay in mesh at any distance; lengthen the addenda.";
    if (std::min(first, last) > 2)
        return prefix + "its teeth are too long at every distance; shorten the addenda.";
    return prefix + "where they mesh enough, the tips reach too far. Give the pinion more teeth or the pair a larger "
                    "pressure angle, or shorten the addendum that reaches past the mate's base circle.";
}

std::string offerWithin(const T_Set& Oset, const Units& units, bool deviation)
{
    // A tip inside its own base circle has no involute to mesh with at any distance.
    for (const int i : {0, 1}) {
        const T_Gear& member = Oset.member(i);
        if (!(std::min(member.Ro(model::True, 1, 0), member.Ro(model::True, 0, 1)) > member.Rb()))
            return std::string("No center distance makes the teeth mesh: the ") + (i == 0 ? "pinion" : "gear") +
                   "'s tips lie inside its base circle. Give it a " + (member.IntExt == -1 ? "shorter" : "longer") +
                   " addendum (less its edge break) at Tooth Proportions.";
    }
    const std::optional<RatedDistances> range = ratedCentreDistances(Oset);
    if (!range)
        return noRatedDistanceText(Oset);
    const double lf = units.LengthFactor();
    const std::string unit = " " + tables::unitName(units.LengthUnits());
    const auto rated = [&Oset](double inches) { return ratedAt(Oset, inches); };
    // Rounded inwards to the four decimals shown, each end checked as typed.
    const std::optional<std::string> least = typedCentreDistance(Oset, range->least, true, false, lf, rated);
    const std::optional<std::string> most = typedCentreDistance(Oset, range->most, false, false, lf, rated);
    if (!least || !most)
        return noRatedDistanceText(Oset);
    // The middle leaves room both ways for what the range does not hold (a
    // fillet's form, the backlash): at an end the ratio is 1 or 2 exactly, or
    // a tip just grazes the mate.
    const double middle = (range->least + range->most) / 2;
    const std::optional<std::string> offer = typedCentreDistance(Oset, middle, true, false, lf, rated);
    std::string text = "The pair meshes with a contact ratio from 1 to 2, no tip reaching below the mate's base "
                       "circle or into its root, at center distances from " +
                       *least + unit + " to " + *most + unit;
    if (offer) {
        text += "; the middle of that range is " + *offer + unit;
        if (deviation)
            if (const auto shift = typedCentreDistance(Oset, middle, true, true, lf, rated))
                text += " (a deviation of " + *shift + unit + ")";
    }
    return text + ".";
}

} // namespace

// The rated range and the distance in its middle, as a user types them in
// the display unit (and as a deviation where the box takes one); or why
// there is none.
std::string ratedDistanceOffer(const T_Set& Oset, const Units& units, bool deviation)
{
    try {
        return offerWithin(Oset, units, deviation);
    } catch (const std::exception&) {
        // Tips inside their base circles, say: nothing to work a range from.
        return "The tooth proportions give no center distance to offer: correct them at Tooth Proportions.";
    }
}

namespace {

// At Center Distance this walk has not read the proportions and edge breaks
// yet: the pair the offer is worked on is read from the boxes, aside, with
// the mesh and distance the step just read.
std::string offerForTheBoxes(const T_Set& Oset, const StepInputs& in, bool deviation)
{
    try {
        QuietShell shell;
        T_Set pair(shell);
        readPairInputs(in, pair);
        pair.aaInternal_External(Oset.IntExt());
        pair.aaOperatingCenterDistance(0, Oset.DC_O(0));
        readProportionsInto(in, pair);
        const auto edgeBreak = [&in](std::string_view box, std::string_view other, int i) {
            return in.text(box, i).empty() ? in.lengthInput(other, i) : in.lengthInput(box, i);
        };
        for (const int i : {0, 1}) {
            pair.member(i).aaEdgeBreak(0, edgeBreak("txtMinEdgeBreak", "txtMaxEdgeBreak", i));
            pair.member(i).aaEdgeBreak(1, edgeBreak("txtMaxEdgeBreak", "txtMinEdgeBreak", i));
        }
        return ratedDistanceOffer(pair, in.units(), deviation);
    } catch (const std::exception&) {
        return "The proportions and edge breaks the boxes hold give no center distance to offer: correct them at "
               "Tooth Thickness and Tooth Proportions.";
    }
}

// The distance the check refused, the pair's standard one and the limit, in
// the display unit and in the way the distance was typed.
std::string spreadDetails(const T_Set& Oset, const StepInputs& in, bool deviation)
{
    const Units& units = in.units();
    const double lf = units.LengthFactor();
    std::string unit = tables::unitName(units.LengthUnits());
    unit.insert(unit.begin(), ' ');
    const double standard = Oset.DC_s();
    const double distance = Oset.DC_O(0);
    const bool largest = Oset.DC_O(-1) > LargestSpread;
    const double share = largest ? LargestSpread : SmallestSpread;
    const auto length = [&](double inches) { return runtime::formatNumber(inches * lf, SpreadPattern) + unit; };

    std::string text = ": ";
    if (deviation)
        text += "the deviation of " + length(distance - standard) + " gives ";
    text += length(distance) + ", where the standard center distance of this pair is " + length(standard) + ". The " +
            (largest ? "largest" : "smallest") + " accepted is " + runtime::numberText(share) + " times the standard, " +
            length(share * standard) + ". ";
    return text + offerForTheBoxes(Oset, in, deviation);
}

// The operating distance at or inside the base radii, the span it must
// exceed, and the least distance the step takes, in the way it was typed.
std::string insideBaseRadiiText(const T_Set& Oset, const StepInputs& in, bool deviation)
{
    const Units& units = in.units();
    const double lf = units.LengthFactor();
    std::string unit = tables::unitName(units.LengthUnits());
    unit.insert(unit.begin(), ' ');
    const auto length = [&](double inches) { return runtime::formatNumber(inches * lf, SpreadPattern) + unit; };
    const double standard = Oset.DC_s();
    const double distance = Oset.DC_O(0);
    const bool ring = Oset.IntExt() == -1;
    std::string text = ": ";
    if (deviation)
        text += "the deviation of " + length(distance - standard) + " gives ";
    text += length(distance) + ", at or inside the " + (ring ? "difference" : "sum") + " of the base radii, " +
            length(Oset.BaseRadiiSpan()) + " (" +
            (ring ? "gear " + length(Oset.oGear->Rb()) + " less pinion " + length(Oset.oPinion->Rb())
                  : "pinion " + length(Oset.oPinion->Rb()) + " + gear " + length(Oset.oGear->Rb())) +
            "). There the line of action has no length, the pair has no operating pressure angle and its teeth "
            "cannot mesh. The center distance must exceed it";
    return text + ". " + offerForTheBoxes(Oset, in, deviation);
}

NumberBoxes centerDistanceBoxes(const T_StateNavigator& navigator, const T_State&)
{
    const double mode = inputsOf(navigator).modeValue("lblOCDHowInput");
    if (mode == 1)
        return {{"txtOCD", -1, "The actual center distance"}};
    if (mode == 2)
        return {{"txtOCD", -1, "The deviation from the standard center distance"}};
    return {};
}

// The mesh kind first: the standard centre distance depends on it.
void readCenterDistance(T_StateNavigator& navigator, T_State&)
{
    StepInputs in = inputsOf(navigator);
    T_Set& Oset = navigator.Oset();
    Oset.aaInternal_External(in.wholeLabelValue("lblMeshOption"));
    const double mode = in.modeValue("lblOCDHowInput");
    if (mode == 0) {
        Oset.aaOperatingCenterDistance(0, Oset.DC_s());
    } else if (mode == 1) {
        // The offer left as written stands for the standard distance itself,
        // not its rounded text: the pair then runs unshifted. Only the offer
        // does: a typed or read distance of the same text stands as it is.
        const double standard = Oset.DC_s();
        const CentreDistanceOffers* offers = navigator.ports().centreDistanceOffers;
        const bool offerLeft = offers != nullptr && offers->offerStands() &&
                               in.showsUnedited("txtOCD", -1, standard * in.units().LengthFactor(),
                                                StandardCentreDistancePattern);
        Oset.aaOperatingCenterDistance(0, offerLeft ? standard : in.lengthInput("txtOCD"));
    } else if (mode == 2) {
        const double standard = Oset.DC_s();
        Oset.aaOperatingCenterDistance(0, standard + in.lengthInput("txtOCD"));
    }
}

bool checkCenterDistance(T_StateNavigator& navigator, T_State&)
{
    const T_Set& Oset = navigator.Oset();
    const auto stop = [&navigator](int message) {
        navigator.showResourceMessage(message);
        return false;
    };
    if (Oset.IntExt() != 1 && Oset.IntExt() != -1)
        return stop(3003);
    if (Oset.oPinion->N() == Oset.oGear->N() && Oset.IntExt() == -1)
        return stop(2027);
    if (Oset.DC_O(0) == 0)
        return stop(3017);
    if (!(Oset.DC_O(0) > Oset.BaseRadiiSpan())) {
        const bool deviation = inputsOf(navigator).modeValue("lblOCDHowInput") == 2;
        navigator.ports().messages.show(3005, resources::ResourceStrings(3005) +
                                                  insideBaseRadiiText(Oset, inputsOf(navigator), deviation));
        return false;
    }
    const double ratio = Oset.DC_O(-1);
    if (ratio > LargestSpread || ratio < SmallestSpread) {
        const bool deviation = inputsOf(navigator).modeValue("lblOCDHowInput") == 2;
        const int message = ratio > LargestSpread ? 3004 : 3005;
        navigator.ports().messages.show(message, resources::ResourceStrings(message) +
                                                     spreadDetails(Oset, inputsOf(navigator), deviation));
        return false;
    }
    // Every pair at its standard centre distance sums to 0, shown as "0", not ".".
    navigator.ports().controls.setValue(mainWindowControl("lblAddShiftTotal"),
                                        runtime::formatNumberShowingZero(Oset.AddModCoeffSum(0), "#.####"));
    return true;
}

void centerDistanceTable(T_StateNavigator& navigator, T_State&, TableRun& run, bool&)
{
    const T_Set& Oset = navigator.Oset();
    const Units& units = navigator.ports().units;
    const double lf = units.LengthFactor();
    const bool diametralPitch = tables::diametralPitchForm(units);

    run.size(5);
    if (run.helical())
        run.size(10);
    run.setRow(0);
    run.setValueRow("DC_s", [&] { return run.format(Oset.DC_s() * lf); }, [&] { return lengthText(units, 4002); });
    run.nextRow();
    run.setValueRow("DC_o", [&] { return run.format(Oset.DC_O(0) * lf); }, [&] { return lengthText(units, 4016); });
    run.nextRow();
    if (diametralPitch)
        run.setValueRow("Pd_o", [&] { return run.format(Oset.Pd_o()); }, [] { return text(4013); });
    else
        run.setValueRow("Mod_o", [&] { return run.format(runtime::divide(lf, Oset.Pd_o())); }, "Operating module");
    if (run.helical()) {
        run.nextRow();
        if (diametralPitch)
            run.setValueRow("Pd_on", [&] { return run.format(Oset.Pd_on()); }, [] { return text(4014); });
        else
            run.setValueRow(
                "Mod_on", [&] { return run.format(runtime::divide(lf, Oset.Pd_on())); }, "Normal operating module");
        run.nextRow();
        run.setValueRow("Psi_o", [&] { return tables::degrees(run, Oset.Psi_O()); }, [] { return text(4024); });
    }
    run.nextRow();
    run.pairRow(
        "Rp_o", [&] { return run.format(run.radius(Oset.oPinion->Rp_o(), lf)); },
        [&] { return run.format(run.radius(Oset.oGear->Rp_o(), lf)); },
        [&] { return lengthText(units, 4017) + run.radiusSuffix(); });
    run.nextRow();
    run.setValueRow("PC_o", [&] { return run.format(Oset.PC_o() * lf); }, [&] { return lengthText(units, 4018); });
    if (run.helical()) {
        run.nextRow();
        run.setValueRow(
            "PC_on", [&] { return run.format(Oset.PC_on() * lf); }, [&] { return lengthText(units, 4019); });
        run.nextRow();
        run.setValueRow(
            "PC_sn", [&] { return run.format(Oset.PC_sn() * lf); }, [&] { return lengthText(units, 4020); });
    }
    run.nextRow();
    run.setValueRow("Phi_o", [&] { return tables::degrees(run, Oset.Phi_o()); }, [] { return text(4022); });
    if (run.helical()) {
        run.nextRow();
        run.setValueRow("Phi_on", [&] { return tables::degrees(run, Oset.Phi_on()); }, [] { return text(4023); });
    }
}

} // namespace

StepHandler mainInputsStep()
{
    return {mainInputsBoxes, readMainInputs, checkMainInputs, mainInputsTable};
}

StepHandler centerDistanceStep()
{
    return {centerDistanceBoxes, readCenterDistance, checkCenterDistance, centerDistanceTable};
}

std::string standardCentreDistanceText(double inches, double lengthFactor)
{
    return runtime::formatNumber(inches * lengthFactor, StandardCentreDistancePattern);
}

std::optional<std::string> typedCentreDistance(const model::T_Set& pair, double inches, bool upward, bool deviation,
                                               double lengthFactor, const std::function<bool(double)>& accepted)
{
    const double standard = pair.DC_s();
    // In ten-thousandths, the messages' last digit, rounded toward the side
    // that is accepted and stepped on while the text reads back refused.
    const double perUnit = 1e4;
    const double shown = runtime::checkFinite((deviation ? inches - standard : inches) * lengthFactor * perUnit);
    double steps = upward ? std::ceil(shown) : std::floor(shown);
    for (int tries = 0; tries < 4; ++tries, steps += upward ? 1 : -1) {
        const std::string text = runtime::formatNumber(steps / perUnit, SpreadPattern);
        const double typed = runtime::divide(runtime::toNumber(text), lengthFactor);
        // Read back as the step reads it: a ratio to the standard distance.
        const double ratio = runtime::divide(deviation ? standard + typed : typed, standard);
        if (accepted(standard * ratio))
            return text;
    }
    return std::nullopt;
}

namespace {


} // namespace

std::optional<double> standardCentreDistanceOfBoxes(Controls& controls, const Units& units)
{
    try {
        const StepInputs in(controls, units);
        QuietShell shell;
        T_Set pair(shell);
        readPairInputs(in, pair);
        if (firstUnusableMainInput(pair, units.MetricUnits()))
            return std::nullopt;
        pair.aaInternal_External(in.wholeLabelValue("lblMeshOption"));
        if (pair.IntExt() != 1 && pair.IntExt() != -1)
            return std::nullopt;
        const double standard = pair.DC_s();
        return std::isfinite(standard) && standard > 0 ? std::optional<double>(standard) : std::nullopt;
    } catch (const std::exception&) {
        // Boxes that hold no pair have no standard distance to offer.
        return std::nullopt;
    }
}

bool boxShowsItsOwnStandard(Controls& controls, const Units& units)
{
    const StepInputs in(controls, units);
    if (in.modeValue("lblOCDHowInput") != 1)
        return false;
    const std::optional<double> standard = standardCentreDistanceOfBoxes(controls, units);
    return standard && in.showsUnedited("txtOCD", -1, *standard * units.LengthFactor(), StandardCentreDistancePattern);
}

std::optional<std::string> CentreDistanceOffers::chosen(int from, int to, const std::string& shown, double standard,
                                                        double lengthFactor)
{
    if (from == to)
        return std::nullopt;
    if (from == 1 || from == 2)
        left_[from] = Left{shown, standard, lengthFactor};
    offerStands_ = false;
    if (to != 1 && to != 2)
        return std::nullopt;
    if (to == 2) {
        const std::optional<Left>& earlier = left_[to];
        return earlier && earlier->standard == standard && earlier->lengthFactor == lengthFactor ? earlier->text
                                                                                               : std::string("0");
    }
    const std::string offer = standardCentreDistanceText(standard, lengthFactor);
    const std::optional<Left>& earlier = left_[to];
    const bool kept = earlier && earlier->standard == standard && earlier->lengthFactor == lengthFactor;
    // Left as offered, it is still the offer, and follows the pair.
    offerStands_ = !kept || earlier->text == offer;
    return kept ? earlier->text : offer;
}

std::optional<std::string> CentreDistanceOffers::pairShown(int way, double standard, double lengthFactor)
{
    // A deviation of 0 follows the pair by itself.
    if (way != 1 || !offerStands_)
        return std::nullopt;
    return standardCentreDistanceText(standard, lengthFactor);
}

} // namespace cindrel::sequence
