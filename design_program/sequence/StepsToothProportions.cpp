#include "sequence/StepsToothProportions.h"

#include "sequence/AgmaHandOver.h"
#include "sequence/StepInputs.h"
#include "sequence/StepsMainInputs.h"
#include "sequence/StepsHobs.h"
#include "sequence/StepTables.h"
#include "sequence/T_StateNavigator.h"

#include "model/Flags.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "results/TableRun.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace cindrel::sequence {

namespace {

using model::T_Gear;
using model::T_Set;
using results::TableRun;
using runtime::checkFinite;
using runtime::divide;
using namespace results::ResultRow;

using tables::text;

// Holds the AGMA factors window's handlers off for a scope, and lets them
// react again on every way out, a failed write included.
class EventsStopped {
public:
    explicit EventsStopped(AgmaFactorsWindow& window) : window_(window) { window_.setStopTheEvents(true); }
    ~EventsStopped()
    {
        try {
            window_.setStopTheEvents(false);
        } catch (...) {
            // A window that cannot take the flag back has nothing left to react.
        }
    }
    EventsStopped(const EventsStopped&) = delete;
    EventsStopped& operator=(const EventsStopped&) = delete;

private:
    AgmaFactorsWindow& window_;
};

// The addendum limits: the maximum by the form it was typed in, then the
// minimum from the maximum stored, less the tolerance as a factor (half of
// it from a tip diameter). An unknown form sets neither.
void readAddendum(const StepInputs& in, const T_Set& Oset, T_Gear& gear, int i)
{
    const double pitch = Oset.Pd_n();
    const double tolerance = checkFinite(in.lengthInput("TxtAddTol", i) * pitch);
    const double form = in.modeValue("lblODHowInput", i);
    double minimumOff = tolerance;
    if (form == 0)
        gear.aaAddendumFactor(1, in.boxValue("txtODDim", i));
    else if (form == 1)
        gear.aaAddendumFactor(1, checkFinite(in.lengthInput("txtODDim", i) * pitch));
    else if (form == 2)
        gear.aaAddendumRadius(1, in.lengthInput("txtODDim", i));
    else if (form == 3) {
        gear.aaAddendumRadius(1, in.lengthInput("txtODDim", i) / 2);
        minimumOff = tolerance / 2;
    } else
        return;
    gear.aaAddendumFactor(0, checkFinite(gear.AddF(1) - minimumOff));
}

// The depth by its form; the whole depth is kept from the maximum addendum,
// which is therefore set first.
void readDepth(const StepInputs& in, const T_Set& Oset, T_Gear& gear, int i)
{
    const double typed = in.boxValue("txtWholeDepth", i);
    const double lengthFactor = in.units().LengthFactor();
    const auto asFactor = [&] { return checkFinite(divide(typed, lengthFactor) * Oset.Pd_n()); };
    const double form = in.modeValue("lblWholeDepthHowInput", i);
    if (form == 0)
        gear.aaWholeDepthFactor(typed);
    else if (form == 1)
        gear.aaDedendumFactor(typed);
    else if (form == 2)
        gear.aaWholeDepthFactor(asFactor());
    else if (form == 3)
        gear.aaDedendumFactor(asFactor());
    else if (form == 4)
        gear.aaRootRadius(divide(typed, lengthFactor));
    else if (form == 5)
        gear.aaRootRadius(divide(typed, lengthFactor) / 2);
}

// The boxes readToothProportions takes numbers from, member by member in its
// order, each named by the form its mode label gives it.
NumberBoxes toothProportionsBoxes(const T_StateNavigator& navigator, const T_State&)
{
    static const char* const addendumForms[] = {"The addendum factor", "The actual addendum", "The tip radius",
                                                "The tip diameter"};
    static const char* const depthForms[] = {"The whole depth factor", "The dedendum factor", "The whole depth",
                                             "The dedendum",           "The root radius",     "The root diameter"};
    // The form of a mode value, or none for a value that reads no box.
    const auto formOf = [](double mode, const auto& forms) -> const char* {
        for (std::size_t form = 0; form < std::size(forms); ++form)
            if (mode == static_cast<double>(form))
                return forms[form];
        return nullptr;
    };
    const StepInputs in(navigator.ports().controls, navigator.ports().units);
    NumberBoxes boxes;
    for (const int i : {0, 1}) {
        const std::string member = i == 0 ? " of the pinion" : " of the gear";
        boxes.push_back({"TxtAddTol", i, "The addendum tolerance" + member});
        if (const char* form = formOf(in.modeValue("lblODHowInput", i), addendumForms))
            boxes.push_back({"txtODDim", i, form + member});
        if (const char* form = formOf(in.modeValue("lblWholeDepthHowInput", i), depthForms))
            boxes.push_back({"txtWholeDepth", i, form + member});
    }
    return boxes;
}

void readToothProportions(T_StateNavigator& navigator, T_State&)
{
    const NavigatorPorts& ports = navigator.ports();
    const StepInputs in(ports.controls, ports.units);
    T_Set& Oset = navigator.Oset();
    for (int i : {0, 1}) {
        T_Gear& gear = Oset.member(i);
        readAddendum(in, Oset, gear, i);
        readDepth(in, Oset, gear, i);
        gear.aaFilletRadius(in.wholeLabelValue("lblFilletType", i));
        // The rim-thickness input starts from the whole depth; the window
        // must not take the write for the user's.
        const EventsStopped stopped(ports.agmaWindow);
        ports.controls.setValue({"frmAGMA", "txtKBin", 2 * i},
                                runtime::numberText(checkFinite(gear.WD() * ports.units.LengthFactor())));
    }
    // Any fillet kind but the full circular one is cut by a hob, as the J
    // routines take it.
    navigator.HobMode = (Oset.oPinion->FilletRadius() != 0 ? 1 : 0) + (Oset.oGear->FilletRadius() != 0 ? 2 : 0);
    navigator.AgmaInputMode = in.labelValue("chkAGMA") == 1 ? 8 : 5;
}

// A typed root that the mate's tips reach past, at the limits of addendum
// that bring them nearest, is told with the clearance in display units.
// A hobbed root is the hob's, told on its step.
void warnOfTipsPastTheTypedRoot(T_StateNavigator& navigator, const T_Gear& member)
{
    if (member.FilletRadius() != 0)
        return;
    const TipClearances clearances = tipClearances(member, {member.RR(0), member.RR(1)});
    if (clears(clearances.least))
        return;
    navigator.ports().messages.show(noClearanceMessage(member),
                                    noClearanceText(member, clearances, navigator.ports().units));
}

// A ring gear is cut by a shaping cutter, not a hob: the refusal names the
// box and what to choose instead, and puts the user in it.
void refuseHobbedRing(T_StateNavigator& navigator)
{
    const NavigatorPorts& ports = navigator.ports();
    ports.messages.show(3040, text(3040) + ": the gear's Root Form box holds \"Hobbed (Trochoidal)\", and a hob "
                                           "cannot cut the teeth of an internal gear. Choose \"Full Circular\" in "
                                           "the gear's Root Form box and give its root in the Dedendum box above it "
                                           "(as a whole depth, a dedendum, a root radius or a root diameter).");
    runtime::ResumeNext next(ports.runLog, "StateNavigator", "FutureState");
    next([&] { ports.controls.setFocus(mainWindowControl("cmbFilletType", 1)); });
}

// The tip radius of least addendum less the greatest edge break, or, on an
// internal gear, whose tips point inwards, of greatest addendum less the
// least edge break: the tip that comes nearest its base circle.
double smallestTipRadius(const T_Gear& member)
{
    return std::min(member.Ro(model::True, 1, 0), member.Ro(model::True, 0, 1));
}

// Either limit of the mate's tip may reach below this member's base circle:
// an external mate's largest tip, or an internal mate's smallest one.
bool contactBelowBase(const T_Gear& member)
{
    return member.The_lc(0) < 0 || member.The_lc(1) < 0;
}

// Told when fewer than one pair of teeth is in mesh at all times: one pair
// leaves contact before the next takes up the load, and the pair runs with
// impact at each tooth. A helical pair overlaps along its face as well, so
// it is judged by its total contact ratio. The ratios are the model's, at
// the least addenda less the greatest edge breaks, as the table shows them.
void warnOfContactBelowOne(T_StateNavigator& navigator, const T_Set& Oset)
{
    const bool helical = Oset.Psi() != 0;
    const double transverse = Oset.MP();
    // 0 on a spur pair; an angle typed negative overlaps the face all the same.
    const double face = std::abs(Oset.Mf());
    const double total = checkFinite(transverse + face);
    if (total >= 1)
        return;
    const auto shown = [](double ratio) { return runtime::formatNumber(ratio, "0.0000"); };
    std::string text;
    if (helical)
        text = "The total contact ratio is " + shown(total) + " (transverse " + shown(transverse) + " + face " +
               shown(face) + "), less than 1";
    else
        text = "The contact ratio is " + shown(transverse) + ", less than 1";
    text += ": one pair of teeth leaves contact before the next pair takes up the load, and the gears will not "
            "run smoothly. Lengthen the addenda or shorten the edge breaks";
    text += helical ? ", or widen the face or increase the helix angle." : ".";
    navigator.ports().messages.show(0, text);
}

// A length of action of zero or less: the tip circles do not overlap along
// the line of action, and no tooth ever touches the mate's. Told with the
// distances at which the pair would be rated, as the Center Distance step
// would take them typed.
bool refusedTeethThatDoNotMeet(T_StateNavigator& navigator, const T_Set& Oset)
{
    const double lengthOfAction = Oset.Z();
    if (lengthOfAction > 0)
        return false;
    const NavigatorPorts& ports = navigator.ports();
    const auto length = [&ports](double inches) { return lengthText(ports.units, inches); };
    const bool deviation = StepInputs(ports.controls, ports.units).modeValue("lblOCDHowInput") == 2;
    ports.messages.show(0, "Tooth Proportions: the teeth do not meet at this center distance, " +
                               length(Oset.DC_O(0)) + ". The length of action is " + length(lengthOfAction) +
                               ": the tip circles of the two members do not overlap along the line of action, so no "
                               "tooth ever touches a tooth of the mate, and nothing can be rated. " +
                               ratedDistanceOffer(Oset, ports.units, deviation));
    return true;
}

// Above a contact ratio of 2 at least two pairs of teeth always share the
// load: there is no point of single tooth contact, where the I and J factors
// and every stress rated from them put the whole load on one tooth. The
// scoring's load share would hold, but the rest would not: the pair stops.
bool refusedHighContactRatio(T_StateNavigator& navigator, const T_Set& Oset)
{
    const double ratio = Oset.MP();
    if (!(ratio > 2))
        return false;
    const NavigatorPorts& ports = navigator.ports();
    const auto length = [&ports](double inches) { return lengthText(ports.units, inches); };
    const std::string plane = Oset.Psi() != 0 ? "transverse " : "";
    const bool deviation = StepInputs(ports.controls, ports.units).modeValue("lblOCDHowInput") == 2;
    ports.messages.show(3039, text(3039) + "This pair's " + plane + "contact ratio is " +
                                  runtime::formatNumber(ratio, "0.0000") + " (length of action " + length(Oset.Z()) +
                                  " over base pitch " + length(Oset.PB()) +
                                  "): two or more pairs of teeth always share the load, so there is no point of "
                                  "single tooth contact, where the I and J factors and the stresses rated from them "
                                  "put the whole load on one tooth. Nothing is rated past this step. " +
                                  ratedDistanceOffer(Oset, ports.units, deviation));
    return true;
}

// The radii of curvature at the points of contact that are rated must be
// positive: a point at or beyond where the line of action touches a member's
// base circle lies where that member's flank has no involute, and its
// contact stress cannot be rated. The points are the transverse ones, where
// the involute and the line of action lie, whatever the face overlap: the
// analyses load each member at its lowest point of single tooth contact, one
// base pitch in from where the mate's tips leave it. A helical pair's I
// factor takes the mean radius of contact besides. Most often the mate's
// tips reach below the member's base circle (interference), as on a 7-tooth
// pinion at 14.5 degrees.
bool refusedContactPastABaseCircle(T_StateNavigator& navigator, const T_Set& Oset)
{
    const NavigatorPorts& ports = navigator.ports();
    const auto length = [&ports](double inches) { return lengthText(ports.units, inches); };
    const T_Gear& pinion = *Oset.oPinion;
    const double betweenTangentPoints = Oset.lineOfActionDistance(6);
    const double basePitch = Oset.PB();
    const auto refuse = [&](const std::string& reason) {
        std::string words = "Tooth Proportions: the contact stress of this pair cannot be rated. " + reason;
        if (contactBelowBase(pinion))
            words += " The gear's tips reach below the pinion's base circle: the pair interferes, and the gear's "
                     "tips would cut into the pinion's flanks.";
        if (contactBelowBase(*Oset.oGear))
            words += " The pinion's tips reach below the gear's base circle: the pair interferes.";
        ports.messages.show(0, words);
        return true;
    };
    // A member's lowest point of single tooth contact, `lowest` from its base tangent point.
    const auto lowestPastBase = [&](const std::string& name, double lowest, const std::string& cure) {
        return refuse("The " + name + "'s lowest point of single tooth contact, one base pitch (" + length(basePitch) +
                      ") below where its tips leave contact, lies " + length(-lowest) +
                      " beyond the point where the line of action touches the " + name + "'s base circle: the " +
                      name + "'s flank has no involute there to carry the load. " + cure);
    };
    const double pinionCurvature = Oset.lineOfActionDistance(2);
    if (!(pinionCurvature > 0))
        return lowestPastBase("pinion", pinionCurvature,
                              "Give the pinion more teeth, a larger pressure angle, or a longer addendum (shortening "
                              "the gear's to match).");
    const double gearCurvature = checkFinite(betweenTangentPoints - Oset.IntExt() * pinionCurvature);
    if (!(gearCurvature > 0))
        return refuse("At the pinion's lowest point of single tooth contact the gear's flank lies " +
                      length(-gearCurvature) +
                      " beyond the point where the line of action touches the gear's base circle, where it has no "
                      "involute to carry the load. Give the pinion a shorter addendum, or the pair a larger pressure "
                      "angle.");
    // The gear's own lowest point of single tooth contact, one base pitch in
    // from where the pinion's tips leave it; a ring's lies beyond the
    // pinion's side, always on its involute.
    const T_Gear& gear = *Oset.oGear;
    const double gearLowest = Oset.IntExt() == 1 ? checkFinite(gear.Rb() * gear.The_od(0, model::True) - basePitch) : 1;
    if (!(gearLowest > 0))
        return lowestPastBase("gear", gearLowest,
                              "Give the gear a longer addendum (shortening the pinion's to match), or the pair a "
                              "larger pressure angle.");
    if (Oset.Mf() == 0)
        return false;
    if (!(Oset.RM() > pinion.Rb()))
        return refuse("The pinion's mean radius of contact, " + length(Oset.RM()) +
                      ", lies inside its base circle, " + length(pinion.Rb()) +
                      ". Give the pinion a longer addendum, or the gear a shorter one.");
    if (Oset.Mf() <= 1)
        return false;
    const double mean = Oset.RM();
    const double base = pinion.Rb();
    const double meanCurvature =
        checkFinite(betweenTangentPoints - Oset.IntExt() * runtime::squareRoot(checkFinite(mean * mean - base * base)));
    if (!(meanCurvature > 0))
        return refuse("At the pinion's mean radius of contact, " + length(mean) + ", the gear's flank lies " +
                      length(-meanCurvature) +
                      " beyond the point where the line of action touches the gear's base circle, where it has no "
                      "involute to carry the load. Give the pinion a shorter addendum, or the pair a larger pressure "
                      "angle.");
    return false;
}

// A full circular root as typed that does not lie below the tip, or that
// lies past the centre, makes no tooth, and the sheet would show it. Both
// members' are told in one message; the user is put in the first one's box.
bool refusedTypedRoots(T_StateNavigator& navigator, const T_Set& Oset)
{
    static const char* const depthCaptions[] = {"Whole Depth Factor", "Dedendum factor", "Actual Whole Depth",
                                                "Dedendum",           "Root Radius",     "Root Diameter"};
    const NavigatorPorts& ports = navigator.ports();
    const StepInputs in(ports.controls, ports.units);
    const auto length = [&ports](double inches) { return lengthText(ports.units, inches); };
    std::string text;
    int first = -1;
    for (const int i : {0, 1}) {
        const T_Gear& member = Oset.member(i);
        // A hobbed root is the hob's, checked on its step.
        if (member.FilletRadius() != 0)
            continue;
        const double inward = inwardOf(member);
        const double root = checkFinite(member.Rp_s() - inward * member.Dedendum());
        const RootLimit limit = rootLimit(member);
        const bool pastCentre = inward == 1 && root <= 0;
        if (!pastCentre && cutsDeeperThan(member, root, limit))
            continue;
        const double form = in.modeValue("lblWholeDepthHowInput", i);
        text.append("\r\nThe ").append(i == 0 ? "pinion" : "gear").append("'s ");
        std::string box = "whole depth";
        for (std::size_t k = 0; k < std::size(depthCaptions); ++k) {
            if (form != static_cast<double>(k))
                continue;
            box = depthCaptions[k];
            box.append(" ").append(runtime::numberText(in.boxValue("txtWholeDepth", i)));
            // The factors are per unit of pitch; the others are lengths.
            if (k >= 2)
                box.append(" ").append(tables::unitName(ports.units.LengthUnits()));
        }
        text.append(box);
        if (pastCentre)
            text += " puts its root past its centre (root radius " + length(root) + ").";
        else
            text += " puts its root at a diameter of " + length(checkFinite(2 * root)) + ", " +
                    rootLimitText(member, root, limit, ports.units) + ".";
        if (first < 0)
            first = i;
    }
    if (first < 0)
        return false;
    ports.messages.show(0, "Tooth Proportions: a root cannot be cut there." + text);
    runtime::ResumeNext next(ports.runLog, "StateNavigator", "FutureState");
    next([&] { ports.controls.setFocus(mainWindowControl("txtWholeDepth", first)); });
    return true;
}

bool checkToothProportions(T_StateNavigator& navigator, T_State&)
{
    const T_Set& Oset = navigator.Oset();
    T_Gear& pinion = *Oset.oPinion;
    T_Gear& gear = *Oset.oGear;
    const auto stop = [&navigator](int number) {
        navigator.showResourceMessage(number);
        return false;
    };
    if (pinion.AddF(0) > pinion.AddF(1))
        return stop(3045);
    if (gear.AddF(0) > gear.AddF(1))
        return stop(3046);
    if (gear.FilletRadius() != 0 && Oset.IntExt() == -1) {
        refuseHobbedRing(navigator);
        return false;
    }
    if (gear.Rb() > smallestTipRadius(gear))
        return stop(3006);
    if (pinion.Rb() > smallestTipRadius(pinion))
        return stop(3007);
    if (refusedTypedRoots(navigator, Oset))
        return false;
    if (refusedTeethThatDoNotMeet(navigator, Oset) || refusedHighContactRatio(navigator, Oset) ||
        refusedContactPastABaseCircle(navigator, Oset))
        return false;
    warnOfTipsPastTheTypedRoot(navigator, gear);
    warnOfTipsPastTheTypedRoot(navigator, pinion);
    if (contactBelowBase(pinion))
        navigator.showResourceMessage(3022);
    if (contactBelowBase(gear))
        navigator.showResourceMessage(3023);
    warnOfContactBelowOne(navigator, Oset);

    if (navigator.HobMode == 0) {
        // No hob step follows: the geometry factors are known now. An I that
        // fails stops the pair as the hob steps stop it; the rest only warn.
        navigator.TakeIFactor();
        if (navigator.IFactorFailed()) {
            navigator.ports().messages.show(4112, iFactorFailureText(navigator));
            return false;
        }
        navigator.StoreJFactors();
        if (pointedTeeth(pinion))
            navigator.showResourceMessage(4115);
        if (pointedTeeth(gear))
            navigator.showResourceMessage(4116);
        for (int member : {0, 1})
            if (navigator.JFactors[member] <= 0)
                navigator.ports().messages.show(4113 + member, jFailureText(Oset, member));
        warnOfFullFilletContact(navigator, "Tooth Proportions");
    }
    warnOfFilletContact(navigator);
    return true;
}

void toothProportionsTable(T_StateNavigator& navigator, T_State&, TableRun& run, bool&)
{
    const T_Set& Oset = navigator.Oset();
    const T_Gear& pinion = *Oset.oPinion;
    const T_Gear& gear = *Oset.oGear;
    const Units& units = navigator.ports().units;
    const double lf = units.LengthFactor();
    const bool factorRows = navigator.HobMode == 0;

    // Lengths in display units, radii in the chosen form, angles in degrees.
    const auto length = [&](double inches) { return run.format(checkFinite(inches * lf)); };
    const auto radius = [&](double inches) { return run.format(run.radius(inches, lf)); };
    const auto degrees = [&](double radians) { return tables::degrees(run, radians); };
    const auto lengthText = [&](int number) { return tables::lengthText(units, number); };
    const auto pairRow = [&](const char* key, auto value, auto description) {
        run.nextRow();
        run.pairRow(key, [&] { return value(pinion); }, [&] { return value(gear); }, description);
    };

    int lastRow = 20;
    if (run.helical())
        lastRow += 2;
    if (factorRows)
        lastRow += 5;
    if (run.condition([&] { return pinion.EGB(1) == 0 && gear.EGB(1) == 0; })) {
        run.size(lastRow - 1);
        run.setRow(-1);
    } else {
        run.size(lastRow);
        run.setRow(0);
        run.pairRow(
            "RO-EGB", [&] { return length(pinion.Ro(model::True, 1, 0)); },
            [&] { return length(gear.Ro(model::True, 1, 0)); }, [&] { return lengthText(4025); });
    }
    pairRow("RO", [&](const T_Gear& g) { return radius(g.Ro(0, 1, 0)); },
            [&] { return lengthText(4026) + run.radiusSuffix(); });
    pairRow("RR", [&](const T_Gear& g) { return radius(g.RR(1)); }, [&] { return lengthText(4027) + run.radiusSuffix(); });
    pairRow("AddF", [&](const T_Gear& g) { return run.format(g.AddF(1)); }, [] { return text(4032); });
    pairRow("Add", [&](const T_Gear& g) { return length(g.Addendum(1)); }, [&] { return lengthText(4076); });
    // The depths to the root of the "RR" row: a hob's root as it cuts it, a
    // typed one as typed.
    pairRow("DedF", [&](const T_Gear& g) { return run.format(g.DedFAsCut(1)); }, [] { return text(4227); });
    pairRow("Ded", [&](const T_Gear& g) { return length(g.DedendumAsCut(1)); }, [&] { return lengthText(4228); });
    pairRow("WDF", [&](const T_Gear& g) { return run.format(g.WDFAsCut(1)); }, [] { return text(4033); });
    pairRow("WD", [&](const T_Gear& g) { return length(g.WDAsCut(1)); }, [&] { return lengthText(4077); });

    // The clearances mark their rows when either member's is negative; one
    // that cannot be worked out marks them too. A tip's clearance is the
    // least at any limit, the one the notice of the mate's roots names, and
    // it is marked where that notice is told.
    const auto signedLength = [&](double inches) {
        // A clearance within the arithmetic's noise is none, as the notice takes it.
        const double shown = clears(inches) ? std::max(inches, 0.0) : inches;
        return tables::signedText(run, checkFinite(shown * lf));
    };
    run.nextRow();
    run.cell(Key, "Clearance");
    run.cell(PinionValue, [&] { return signedLength(pinion.Clearance()); });
    run.cell(GearValue, [&] { return signedLength(gear.Clearance()); });
    run.cell(Description, [&] { return lengthText(4029); });
    run.cell(RowKind, results::RowKindPair);
    const bool noClearance =
        run.condition([&] { return !clears(pinion.Clearance()) || !clears(gear.Clearance()); });
    run.cell(RedMask, noClearance ? results::ColumnBitDescription : std::int16_t{0});
    run.cell(BoldMask, std::int16_t{0});
    run.cell(ItalicMask, std::int16_t{0});

    run.nextRow();
    run.cell(Key, "BaseClear");
    run.cell(PinionValue, [&] { return length(pinion.ClearanceRoRb(0)); });
    run.cell(GearValue, [&] { return length(gear.ClearanceRoRb(0)); });
    run.cell(Description, [&] { return lengthText(4030); });
    run.cell(RowKind, results::RowKindPair);
    const bool noBaseClearance =
        run.condition([&] { return pinion.ClearanceRoRb(0) < 0 || gear.ClearanceRoRb(0) < 0; });
    const std::int16_t baseMark = noBaseClearance ? results::ColumnBitAll : std::int16_t{0};
    run.cell(RedMask, baseMark);
    run.cell(BoldMask, std::int16_t{0});
    run.cell(ItalicMask, baseMark);

    pairRow("TopLand", [&](const T_Gear& g) { return length(g.TopLand(0)); }, [&] { return lengthText(4073); });
    pairRow("The_od", [&](const T_Gear& g) { return degrees(g.The_od(1, 0)); }, [] { return text(4034); });
    pairRow("HPSTC", [&](const T_Gear& g) { return degrees(g.HPSTC(T_Gear::LoadedLimit)); }, [] { return text(4035); });
    pairRow("The_p", [&](const T_Gear& g) { return degrees(g.The_p()); }, [] { return text(4036); });
    pairRow("LPSTC", [&](const T_Gear& g) { return degrees(g.LPSTC(0)); }, [] { return text(4037); });
    pairRow("The_lc", [&](const T_Gear& g) { return degrees(g.The_lc(1)); }, [] { return text(4038); });
    // Below the base circle there is no involute: the radius of the roll
    // angle's mirror above it would be no point of contact at all.
    pairRow("R_lc", [&](const T_Gear& g) {
        return g.LowestContactBelowBase(0) ? std::string("below base circle, no involute") : radius(g.R_lc(0));
    },
            [&] { return units.LengthUnits() + run.radiusSuffix() + text(4087); });

    run.nextRow();
    run.setValueRow("Z", [&] { return length(Oset.Z()); }, [&] { return lengthText(4040); });
    run.nextRow();
    run.setValueRow("Mp", [&] { return run.format(Oset.MP()); }, [] { return text(4078); });
    run.nextRow();
    // A metric table shows no inch value.
    if (lf == 1)
        run.setValueRow("Lmin", [&] { return run.format(Oset.Lmin()); }, [] { return text(4041); });
    else
        run.setValueRow("Lmin", [&] { return length(Oset.Lmin()); }, [&] { return lengthText(4041); });
    if (run.helical()) {
        run.nextRow();
        run.setValueRow("Mn", [&] { return run.format(Oset.Mn()); }, [] { return text(4053); });
        run.nextRow();
        run.setValueRow("Ch", [&] { return run.format(Oset.Ch()); }, [] { return text(4042); });
    }
    if (!factorRows)
        return;
    const std::array<bool, 2> jFailed = failedJFactors(navigator.JFactors);
    const auto unlessFailed = [&](const T_Gear& g, auto value) {
        return unlessJFailed(jFailed[g.ArrayIndex() == 0 ? 0 : 1], value);
    };
    run.nextRow();
    run.pairRow(
        "Jay", [&] { return jFactorText(navigator.JFactors[0]); }, [&] { return jFactorText(navigator.JFactors[1]); },
        [&] { return tables::withFailure(text(4052), failedMembersText(jFailed, "J")); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("Jay*KF", [&](const T_Gear& g) {
        return unlessFailed(g, [&] { return TableRun::format(checkFinite(g.oStress.XJ * g.oStress.XKF), "0.000"); });
    }, [] { return text(4216); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("minRF", [&](const T_Gear& g) { return unlessFailed(g, [&] { return length(g.oStress.rRf); }); },
            [&] { return lengthText(4217); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("RTan", [&](const T_Gear& g) { return radius(g.oStress.Rtangent); },
            [&] { return lengthText(4218) + run.radiusSuffix(); });
    run.nextRow();
    const bool iFailed = navigator.IFactorFailed();
    run.setValueRow(
        "Eye", [&] { return iFailed ? std::string(FailedFactorMark) : TableRun::format(navigator.IFactor, "0.000"); },
        [&] { return tables::withFailure(text(4054), iFailed ? "I factor failed" : ""); });
    run.cell(RedMask, tables::failedMask({iFailed, iFailed}));
}

} // namespace

void readProportionsInto(const StepInputs& in, T_Set& pair)
{
    for (const int i : {0, 1}) {
        T_Gear& member = pair.member(i);
        readAddendum(in, pair, member, i);
        readDepth(in, pair, member, i);
        member.aaFilletRadius(in.wholeLabelValue("lblFilletType", i));
    }
}

StepHandler toothProportionsStep()
{
    return {toothProportionsBoxes, readToothProportions, checkToothProportions, toothProportionsTable};
}

} // namespace cindrel::sequence
