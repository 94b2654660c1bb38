#include "sequence/StepsHobs.h"

#include "sequence/AgmaHandOver.h"
#include "sequence/StepInputs.h"
#include "sequence/StepTables.h"
#include "sequence/T_StateNavigator.h"

#include "model/Flags.h"
#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "model/T_Set.h"
#include "results/TableRun.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cindrel::sequence {

namespace {

using model::T_Gear;
using model::T_Hob;
using model::T_Set;
using results::TableRun;
using runtime::checkFinite;
using runtime::divide;
using namespace results::ResultRow;

// The column of a member with a full circular root, which has no hob.
constexpr const char* FullRootRadius = "FRR";

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// ---- Reading ----

// The hob's dimensions, typed for a normal diametral pitch of 1 (a module of
// 1 in metric units) or as they are; the pressure angle in degrees either way.
// The member whose hob a step names: 0 the pinion, 1 the gear, -1 neither.
int hobMember(const T_State& state)
{
    if (containsIgnoringCase(state.Name, "Pinion"))
        return 0;
    if (containsIgnoringCase(state.Name, "Gear"))
        return 1;
    return -1;
}

// The boxes readHob takes numbers from, in its order.
NumberBoxes hobBoxes(const T_StateNavigator&, const T_State& state)
{
    const int i = hobMember(state);
    if (i < 0)
        return {};
    const std::string member = i == 0 ? " of the pinion" : " of the gear";
    return {{"txtHobAddendum", i, "The hob addendum" + member},
            {"txtHobEdgeRad", i, "The hob edge radius" + member},
            {"txtHobPA", i, "The hob pressure angle" + member},
            {"txtHobTThk", i, "The hob tooth thickness" + member},
            {"txtHobProtuberance", i, "The hob protuberance" + member}};
}

void readHob(T_StateNavigator& navigator, T_State& state)
{
    const int i = hobMember(state);
    if (i < 0)
        return;
    const NavigatorPorts& ports = navigator.ports();
    const StepInputs in(ports.controls, ports.units);
    T_Set& Oset = navigator.Oset();
    T_Hob& hob = *Oset.member(i).oHob;

    double scale = 1;
    if (in.modeValue("lblHobNormalVsActual", i) == 0) {
        scale = Oset.Pd_n();
        if (ports.units.MetricUnits())
            scale /= 25.4;
    }
    // A box still showing what the standard-hob button wrote keeps
    // the value it was written from: its four decimals are only its display.
    const double shownPerInch = ports.units.LengthFactor() * scale;
    const auto dimension = [&](std::string_view box, double held) {
        if (in.showsUnedited(box, i, shownPerInch * held, "0.0000"))
            return held;
        return divide(in.lengthInput(box, i), scale);
    };
    hob.Addendum(dimension("txtHobAddendum", hob.Addendum()));
    hob.TipRadius(dimension("txtHobEdgeRad", hob.TipRadius()));
    hob.PhiHob(model::MMath::Deg2Rad(in.boxValue("txtHobPA", i)));
    hob.HobTTk(dimension("txtHobTThk", hob.HobTTk()));
    hob.Protuberance(dimension("txtHobProtuberance", hob.Protuberance()));
}

// ---- Checks ----

std::string memberName(int i) { return i == 0 ? "pinion" : "gear"; }

// A hob's dimensions in inches, as the step holds them.
struct HobSize {
    double addendum = 0, thickness = 0, edgeRadius = 0, protuberance = 0;
};

struct HobFault {
    const char* box;
    std::string sentence;
};

// How the hob's boxes and the member's sizes are named in a message: each
// box by its caption and the value it was read as, a size in display units.
class HobWording {
public:
    HobWording(const Units& units, double shownPerInch, bool actual)
        : units_(units), shownPerInch_(shownPerInch), actual_(actual)
    {
    }
    std::string length(double inches) const { return lengthText(units_, inches); }
    const Units& units() const { return units_; }
    // The box's value as the user typed it: a length, or per unit of pitch.
    std::string box(const char* caption, double inches) const
    {
        const std::string value = runtime::numberText(checkFinite(inches * shownPerInch_));
        return std::string(caption) + " " + (actual_ ? value + " " + unit() : value);
    }
    std::string unit() const { return tables::unitName(units_.LengthUnits()); }
    // The box's value of one inch of length.
    double shownPerInch() const { return shownPerInch_; }
    bool actual() const { return actual_; }

private:
    const Units& units_;
    double shownPerInch_;
    bool actual_;
};

std::string diameter(const HobWording& say, double radius) { return say.length(checkFinite(2 * radius)); }

// What keeps a hob of this addendum and thickness from cutting the member's
// teeth; none when it can: a root that is no root, or teeth that leave no
// space between them.
std::vector<HobFault> hobFaults(const T_Gear& member, const T_Hob& hob, const HobSize& size, const HobWording& say)
{
    std::vector<HobFault> faults;
    const std::string name = memberName(member.ArrayIndex() == 0 ? 0 : 1);
    // Fed in to the thinner tooth the hob cuts deepest, to the thicker
    // shallowest: each end is held to its own limit.
    const double deepest = hob.RootRadiusCutBy(size.addendum, size.thickness, 0);
    const double shallowest = hob.RootRadiusCutBy(size.addendum, size.thickness, 1);
    const RootLimit limit = rootLimit(member);
    const std::string cutBy =
        say.box("Hob Addendum", size.addendum) + " with " + say.box("Hob Tooth Thickness", size.thickness);
    if (member.IntExt != -1 && deepest <= 0)
        faults.push_back({"txtHobAddendum", cutBy + " cuts the " + name + "'s root past its centre (root radius " +
                                                say.length(deepest) + ")."});
    else if (!cutsDeeperThan(member, shallowest, limit))
        faults.push_back({"txtHobAddendum", cutBy + " cuts the " + name + "'s shallowest root at a diameter of " +
                                                diameter(say, shallowest) + ", " +
                                                rootLimitText(member, shallowest, limit, say.units()) + "."});
    const double pitch = member.pair().PC_sn();
    if (!(size.thickness < pitch))
        faults.push_back({"txtHobTThk", say.box("Hob Tooth Thickness", size.thickness) +
                                            " is not less than the normal circular pitch, " + say.length(pitch) +
                                            ": the hob's teeth leave no space between them."});
    return faults;
}

// The normalised form's factor from inches to the typed value: the normal
// diametral pitch, or one over the normal module in millimetres.
double normalisedScale(const Units& units, const T_Set& Oset)
{
    return units.MetricUnits() ? Oset.Pd_n() / 25.4 : Oset.Pd_n();
}

// How the hob step of member i takes lengths: actual dimensions, or per unit
// of pitch, as its option says.
HobWording hobStepWording(const NavigatorPorts& ports, const T_Set& Oset, int i)
{
    const Units& units = ports.units;
    const bool actual = StepInputs(ports.controls, units).modeValue("lblHobNormalVsActual", i) != 0;
    return HobWording(units, units.LengthFactor() * (actual ? 1.0 : normalisedScale(units, Oset)), actual);
}

// A hob that cannot cut the member is refused in one message naming the
// member, each box at fault and what the values likely are, and the user is
// put in the first such box.
bool refusedHobCut(T_StateNavigator& navigator, int i)
{
    const NavigatorPorts& ports = navigator.ports();
    const Units& units = ports.units;
    const T_Set& Oset = navigator.Oset();
    const T_Gear& member = Oset.member(i);
    const T_Hob& hob = *member.oHob;
    const HobWording say = hobStepWording(ports, Oset, i);
    const bool actual = say.actual();
    const double lengthFactor = units.LengthFactor();
    const double scale = normalisedScale(units, Oset);
    const HobSize typed{hob.Addendum(), hob.HobTTk(), hob.TipRadius(), hob.Protuberance()};
    const std::vector<HobFault> faults = hobFaults(member, hob, typed, say);
    if (faults.empty())
        return false;

    std::string text = std::string(i == 0 ? "Pinion Hob" : "Gear Hob") + ": this hob cannot cut the " +
                       memberName(i) + "'s teeth.";
    for (const HobFault& fault : faults)
        text += "\r\n" + fault.sentence;
    // Actual dimensions that hold the values per unit of pitch: a thickness
    // wider than the pitch that, read so with the others, makes a hob that
    // cuts the teeth. The advice gives that hob in actual dimensions, to be
    // typed as they stand.
    const double k = divide(1.0, scale);
    const bool tooThick = std::any_of(faults.begin(), faults.end(),
                                      [](const HobFault& fault) { return std::string_view(fault.box) == "txtHobTThk"; });
    if (actual && k != 1 && tooThick) {
        const HobSize perPitch{typed.addendum * k, typed.thickness * k, typed.edgeRadius * k, typed.protuberance * k};
        if (hobFaults(member, hob, perPitch, say).empty()) {
            const bool metric = units.MetricUnits();
            const auto shown = [&](double inches) {
                return runtime::numberText(checkFinite(inches * lengthFactor)) + " " + say.unit();
            };
            text += "\r\nThese look like the values per unit of pitch (the Normalized form, for " +
                    std::string(metric ? "a module of 1" : "a diametral pitch of 1") +
                    ") typed as actual dimensions. For this pair's normal " +
                    (metric ? "module of " + runtime::numberText(checkFinite(25.4 / Oset.Pd_n())) + " mm"
                            : "diametral pitch of " + runtime::numberText(Oset.Pd_n())) +
                    " that hob is: Hob Addendum " + shown(perPitch.addendum) + ", Hob Tooth Thickness " +
                    shown(perPitch.thickness) + ", Hob Edge Radius " + shown(perPitch.edgeRadius) +
                    ", Hob Protuberance " + shown(perPitch.protuberance) + ".";
        }
    }
    ports.messages.show(0, text);
    runtime::ResumeNext next(ports.runLog, "StateNavigator", "FutureState");
    next([&] { ports.controls.setFocus(mainWindowControl(faults.front().box, i)); });
    return true;
}

// The clearances of the mate's tips against the roots this hob cuts, the
// member cut to either limit of its thickness.
TipClearances clearancesOfCut(const T_Gear& member, const T_Hob& hob, double addendum)
{
    const double thickness = hob.HobTTk();
    return tipClearances(member, {hob.RootRadiusCutBy(addendum, thickness, 0),
                                  hob.RootRadiusCutBy(addendum, thickness, 1)});
}

// The hob addendum, as the box takes it, that cuts the member's roots clear
// of the mate's tips: the one typed deepened by the clearance missing,
// rounded up to the four decimals shown, so that typed as shown it clears.
// None when so deep a cut leaves no tooth.
std::optional<double> clearingAddendum(const T_Gear& member, const T_Hob& hob, double least, const HobWording& say)
{
    const double shownPerInch = say.shownPerInch();
    const double needed = checkFinite((hob.Addendum() - least) * shownPerInch);
    if (!std::isfinite(needed * 1e4))
        return std::nullopt;
    // A hair of float noise above a round value does not round it up.
    double typed = std::ceil(needed * 1e4 - 1e-6) / 1e4;
    // The rounding may fall a hair short once read back; a step up clears.
    for (int tries = 0; tries < 3 && !clears(clearancesOfCut(member, hob, divide(typed, shownPerInch)).least); ++tries)
        typed += 1e-4;
    const double addendum = divide(typed, shownPerInch);
    if (!clears(clearancesOfCut(member, hob, addendum).least))
        return std::nullopt;
    const HobSize cure{addendum, hob.HobTTk(), hob.TipRadius(), hob.Protuberance()};
    if (!hobFaults(member, hob, cure, say).empty())
        return std::nullopt;
    return typed;
}

// A cut root that the mate's tips reach past is told as a typed one is, with
// the hob addendum that cuts it clear; the step goes on.
void warnOfTipsPastTheCutRoot(T_StateNavigator& navigator, int i)
{
    const NavigatorPorts& ports = navigator.ports();
    const T_Set& Oset = navigator.Oset();
    const T_Gear& member = Oset.member(i);
    const T_Hob& hob = *member.oHob;
    const TipClearances clearances = clearancesOfCut(member, hob, hob.Addendum());
    if (clears(clearances.least))
        return;
    std::string text = noClearanceText(member, clearances, ports.units);

    const HobWording say = hobStepWording(ports, Oset, i);
    const bool actual = say.actual();
    const double shownPerInch = say.shownPerInch();
    const std::string step = i == 0 ? "Pinion Hob" : "Gear Hob";
    const std::string name = memberName(i);
    if (const std::optional<double> cure = clearingAddendum(member, hob, clearances.least, say)) {
        text += ". " + step + ": a Hob Addendum of " + runtime::numberText(*cure) +
                (actual ? " " + say.unit() : std::string()) + " or more cuts the " + name + "'s roots clear of the " +
                memberName(1 - i) + "'s tips.";
        // The longer tooth is narrower at its tip: say so where the edge radii would meet.
        if (hob.HobHalfFlatFor(divide(*cure, shownPerInch)) < divide(-0.003, Oset.pd()))
            text += " With it the hob's edge radii meet at a point: lower the Hob Edge Radius as well.";
    } else
        text += ". " + step + ": no hob addendum cuts the " + name + "'s roots clear of the " + memberName(1 - i) +
                "'s tips and leaves a tooth; choose \"Full Circular\" in the " + name +
                "'s Root Form box and give its root in the Dedendum box.";
    ports.messages.show(noClearanceMessage(member), text);
}

// Stops when a hob dimension that cuts the tooth is missing or negative, or
// when the hob cannot cut the member's teeth; warns when the tip radii
// overlap, and when the mate's tips reach past the roots it cuts.
bool checkHobDimensions(T_StateNavigator& navigator, const T_Hob& hob, int missing, int member)
{
    if (!(hob.Addendum() > 0) || !(hob.PhiHob() > 0) || !(hob.HobTTk() > 0)) {
        navigator.showResourceMessage(missing);
        return false;
    }
    if (refusedHobCut(navigator, member))
        return false;
    if (hob.HobHalfFlat_calculated() < divide(-0.003, navigator.Oset().pd()))
        navigator.showResourceMessage(3015);
    warnOfTipsPastTheCutRoot(navigator, member);
    warnOfFilletContact(navigator, member);
    return true;
}

bool checkPinionHob(T_StateNavigator& navigator, T_State&)
{
    if (!checkHobDimensions(navigator, *navigator.Oset().oPinion->oHob, 3009, 0))
        return false;
    if (navigator.HobMode == 3)
        return true;
    navigator.TakeIFactor();
    if (navigator.IFactorFailed()) {
        navigator.ports().messages.show(4112, iFactorFailureText(navigator));
        return false;
    }
    return true;
}

bool checkGearHob(T_StateNavigator& navigator, T_State&)
{
    if (!checkHobDimensions(navigator, *navigator.Oset().oGear->oHob, 3008, 1))
        return false;
    navigator.TakeIFactor();
    if (navigator.IFactorFailed()) {
        navigator.ports().messages.show(4112, iFactorFailureText(navigator));
        return false;
    }
    return true;
}

// ---- Tables ----

struct HobRow {
    const char* key;
    double (*value)(const T_Hob&); // in inches, or radians for the angle
    const char* description;       // after the unit label; none for the angle
};

const HobRow hobRows[] = {
    {"HobTTK", [](const T_Hob& h) { return h.HobTTk(); }, "Hob thickness (at the standard pitch radius = generating radius)"},
    {"HobAdd", [](const T_Hob& h) { return h.Addendum(); }, "Hob addendum (= gear dedendum)"},
    {"HobPhi", [](const T_Hob& h) { return h.PhiHob(); }, nullptr},
    {"R_tip", [](const T_Hob& h) { return h.TipRadius(); }, "Hob edge radius (defaults to full cap)"},
    {"Protube", [](const T_Hob& h) { return h.Protuberance(); }, "Hob protuberance  (defaults to zero)"},
    {"Tip2Flank", [](const T_Hob& h) { return h.Tip2Flank(); },
     "Hob tip-to-flank  (distance from highest point of flank to tip)"},
    {"HalfFlat", [](const T_Hob& h) { return h.HobHalfFlat(); }, "Hob half-flat (half of the flat distance at the tip)"},
    {"RackShift", [](const T_Hob& h) { return h.RackShift(true); }, "Rack shift"},
};
constexpr int HobRowCount = 8;

// One hob row's value cell: a length in display units, the angle in degrees.
std::string hobValue(const TableRun& run, const HobRow& row, const T_Hob& hob, double lengthFactor)
{
    if (row.description == nullptr)
        return tables::degrees(run, row.value(hob));
    return run.format(checkFinite(row.value(hob) * lengthFactor));
}

std::string hobDescription(const HobRow& row, const Units& units)
{
    return row.description == nullptr ? std::string("Hob pressure angle \xC2\xB0") : units.LengthUnits() + row.description;
}

// Rows 0 to 7, the row counter starting at 0; each value cell from its
// column's function of the row.
void writeHobRows(TableRun& run, const Units& units, const std::function<results::Cell(int)>& pinion,
                  const std::function<results::Cell(int)>& gear)
{
    run.setRow(0);
    for (int r = 0; r < HobRowCount; ++r) {
        if (r > 0)
            run.nextRow();
        run.pairRow(
            hobRows[r].key, [&] { return pinion(r); }, [&] { return gear(r); },
            [&] { return hobDescription(hobRows[r], units); });
    }
}

// The four findings on the geometry with the hobs, in order; a finding whose
// value cannot be worked out counts as found. stopAtFirst ends at the first
// finding shown; true when one was shown.
bool showHobFindings(T_StateNavigator& navigator, TableRun& run, bool stopAtFirst)
{
    const T_Set& Oset = navigator.Oset();
    const std::pair<int, std::function<bool()>> findings[] = {
        {4115, [&] { return pointedTeeth(*Oset.oPinion); }},
        {4116, [&] { return pointedTeeth(*Oset.oGear); }},
        {4113, [&] { return navigator.JFactors[0] <= 0; }},
        {4114, [&] { return navigator.JFactors[1] <= 0; }},
    };
    const auto show = [&](int number) {
        if (number == 4113 || number == 4114)
            navigator.ports().messages.show(number, jFailureText(Oset, number - 4113));
        else
            navigator.showResourceMessage(number);
    };
    bool shown = false;
    for (const auto& [number, found] : findings) {
        if (!run.condition(found))
            continue;
        run.statement([&] { show(number); });
        shown = true;
        if (stopAtFirst)
            break;
    }
    return shown;
}

// "Tooth Proportions" again, from the model as the hob step leaves it. Its
// own run; an error before that run's trap is this statement's.
void rebuildToothProportions(T_StateNavigator& navigator, TableRun& run)
{
    run.statement([&] {
        bool ignored = true;
        navigator.GetString(navigator.state(steps::ToothProportions), ignored);
    });
}

void fillAgmaFormWhenNext(T_StateNavigator& navigator, TableRun& run)
{
    if (run.condition([&] { return navigator.PendingNextState() == &navigator.state(steps::AgmaFactors); }))
        run.statement([&] { navigator.FillAgmaForm(); });
}

// Rows 8 to 11: the J factors and what their runs left in the stress records.
void bendingRows(T_StateNavigator& navigator, TableRun& run)
{
    const T_Set& Oset = navigator.Oset();
    const Units& units = navigator.ports().units;
    const double lf = units.LengthFactor();
    const auto pairRow = [&](const char* key, auto value, auto description) {
        run.nextRow();
        run.pairRow(key, [&] { return value(*Oset.oPinion); }, [&] { return value(*Oset.oGear); }, description);
    };
    const std::array<bool, 2> jFailed = failedJFactors(navigator.JFactors);
    const auto unlessFailed = [&](const T_Gear& g, auto value) {
        return unlessJFailed(jFailed[g.ArrayIndex() == 0 ? 0 : 1], value);
    };
    run.nextRow();
    run.pairRow(
        "Jay", [&] { return jFactorText(navigator.JFactors[0]); }, [&] { return jFactorText(navigator.JFactors[1]); },
        [&] { return tables::withFailure("'J' factor for bending durability", failedMembersText(jFailed, "J")); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("Jay*KF", [&](const T_Gear& g) {
        return unlessFailed(g, [&] { return TableRun::format(checkFinite(g.oStress.XJ * g.oStress.XKF), "0.000"); });
    }, [] { return tables::text(4216); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("minRF", [&](const T_Gear& g) { return unlessFailed(g, [&] { return run.format(checkFinite(g.oStress.rRf * lf)); }); },
            [&] { return tables::lengthText(units, 4217); });
    run.cell(RedMask, tables::failedMask(jFailed));
    pairRow("RTan", [&](const T_Gear& g) { return run.format(run.radius(g.oStress.Rtangent, lf)); },
            [&] { return tables::lengthText(units, 4218) + run.radiusSuffix(); });
}

// The I row: its value, or the mark when I failed.
template <typename Value>
void eyeRow(T_StateNavigator& navigator, TableRun& run, Value value)
{
    const bool failed = navigator.IFactorFailed();
    run.nextRow();
    run.setValueRow(
        "Eye", [&] { return failed ? results::Cell(std::string(FailedFactorMark)) : results::Cell(value()); },
        [&] { return tables::withFailure(tables::text(4054), failed ? "I factor failed" : ""); });
    run.cell(RedMask, tables::failedMask({failed, failed}));
}

void pinionHobTable(T_StateNavigator& navigator, T_State&, TableRun& run, bool&)
{
    const T_Hob& hob = *navigator.Oset().oPinion->oHob;
    const Units& units = navigator.ports().units;
    const bool lastHobStep = navigator.HobMode == 1;

    run.size(lastHobStep ? 13 : 7);
    writeHobRows(
        run, units, [&](int r) -> results::Cell { return hobValue(run, hobRows[r], hob, units.LengthFactor()); },
        [](int) -> results::Cell { return std::string(FullRootRadius); });
    if (lastHobStep) {
        run.statement([&] { navigator.StoreJFactors(); });
        showHobFindings(navigator, run, false);
        run.statement([&] { warnOfFullFilletContact(navigator, "Pinion Hob"); });
        fillAgmaFormWhenNext(navigator, run);
        bendingRows(navigator, run);
        eyeRow(navigator, run, [&] { return TableRun::format(navigator.IFactor, "0.000"); });
    }
    rebuildToothProportions(navigator, run);
    if (lastHobStep && navigator.AgmaInputMode == 8)
        run.statement([&] { navigator.FillAgmaForm(); });
}

void gearHobTable(T_StateNavigator& navigator, T_State& state, TableRun& run, bool& Fail)
{
    const T_Set& Oset = navigator.Oset();
    const T_Hob& gearHob = *Oset.oGear->oHob;
    const T_Hob& pinionHob = *Oset.oPinion->oHob;
    const Units& units = navigator.ports().units;
    const double lf = units.LengthFactor();
    const bool bothHobbed = navigator.HobMode == 3;

    // Both hobbed: the pinion's hob as the "Pinion Hob" table shows it, the
    // rack shift worked out anew.
    const auto pinionCell = [&](int r) -> results::Cell {
        if (!bothHobbed)
            return std::string(FullRootRadius);
        if (r == HobRowCount - 1)
            return hobValue(run, hobRows[r], pinionHob, lf);
        const auto& table = navigator.state(steps::PinionHob).StateString;
        if (!table)
            runtime::raise(runtime::SubscriptOutOfRange);
        return table->at(r, PinionValue);
    };

    run.size(13);
    writeHobRows(run, units, pinionCell,
                 [&](int r) -> results::Cell { return hobValue(run, hobRows[r], gearHob, lf); });
    run.statement([&] { navigator.StoreJFactors(); });
    // With the gear alone hobbed, a finding refuses the step.
    if (showHobFindings(navigator, run, !bothHobbed) && !bothHobbed) {
        Fail = true;
        return;
    }
    run.statement([&] { warnOfFullFilletContact(navigator, "Gear Hob"); });
    rebuildToothProportions(navigator, run);
    fillAgmaFormWhenNext(navigator, run);
    bendingRows(navigator, run);
    eyeRow(navigator, run, [&] { return results::Cell(navigator.IFactor); });
    // This table shows both hobs: the pinion's own leaves the grid and the report.
    if (bothHobbed) {
        run.statement([&] {
            if (state.PreviousState == nullptr)
                runtime::raise(runtime::ObjectVariableNotSet);
            state.PreviousState->PrintVariables = false;
        });
    }
}

} // namespace

RootLimit rootLimit(const T_Gear& member)
{
    return {member.Ro(model::True, 1, 0), divide(0.25, member.pair().Pd_n())};
}

bool cutsDeeperThan(const T_Gear& member, double root, const RootLimit& limit)
{
    return inwardOf(member) * (limit.tip - root) >= limit.depth;
}

double inwardOf(const T_Gear& member) { return member.IntExt == -1 ? -1 : 1; }

std::string lengthText(const Units& units, double inches)
{
    return runtime::formatNumber(checkFinite(inches * units.LengthFactor()), "0.0000") + " " +
           tables::unitName(units.LengthUnits());
}

std::string rootLimitText(const T_Gear& member, double root, const RootLimit& limit, const Units& units)
{
    const auto length = [&units](double inches) { return lengthText(units, inches); };
    const bool metric = units.MetricUnits();
    const double inward = inwardOf(member);
    const bool beyond = inward * (limit.tip - root) <= 0;
    // Told on diameters, as the root and the tip are: the radial depth the
    // check holds the root to, doubled.
    const double diametralDepth = checkFinite(2 * limit.depth);
    std::string text = beyond ? "at or beyond" : "within " + length(diametralDepth) + " of";
    text += " its tip diameter of " + length(checkFinite(2 * limit.tip));
    if (member.EGB(1) != 0)
        text += " less the edge break";
    return text + ": the root diameter must be at least " + length(diametralDepth) +
           (metric ? " (2 x 0.25 x module)" : " (2 x 0.25 / Pd)") + (inward == 1 ? " less" : " more") +
           " than the tip diameter";
}

double tipToRootClearance(const T_Gear& member, double root, double mateTip)
{
    const T_Set& Oset = member.pair();
    const double centreDistance = Oset.DC_O(0);
    if (Oset.IntExt() == 1)
        return checkFinite(centreDistance - root - mateTip);
    // Internal: the ring's roots lie outside the pinion's tips, the pinion's
    // roots inside the ring's.
    if (member.IntExt == -1)
        return checkFinite(root - centreDistance - mateTip);
    return checkFinite(mateTip - centreDistance - root);
}

TipClearances tipClearances(const T_Gear& member, const std::vector<double>& roots)
{
    const T_Gear& mate = member.pair().member(member.ArrayIndex() == 0 ? 1 : 0);
    std::optional<TipClearances> range;
    for (const int limit : {0, 1}) {
        const double tip = mate.Ro(0, 1, limit);
        for (const double root : roots) {
            const double clearance = tipToRootClearance(member, root, tip);
            if (!range)
                range = TipClearances{clearance, clearance};
            range->least = std::min(range->least, clearance);
            range->most = std::max(range->most, clearance);
        }
    }
    return range.value_or(TipClearances{});
}

bool clears(double clearance)
{
    // A tip that meets the root to within the noise of the arithmetic clears it.
    return clearance >= -1e-9;
}

int noClearanceMessage(const T_Gear& member) { return member.ArrayIndex() == 0 ? 3011 : 3010; }

std::string clearanceText(double value)
{
    // A clearance a hair either side of zero tells whether the tips reach the
    // root: more decimals, up to the first that is not zero, rather than a
    // "-0.0000" that reads as no clearance and no interference at once.
    constexpr int FewestDecimals = 4, MostDecimals = 10;
    const auto withDecimals = [value](int decimals) {
        return runtime::formatNumber(value, "#,##0." + std::string(static_cast<std::size_t>(decimals), '0'));
    };
    const auto showsZero = [](const std::string& text) {
        return text.find_first_of("123456789") == std::string::npos;
    };
    std::string text = withDecimals(FewestDecimals);
    for (int decimals = FewestDecimals + 1; value != 0 && showsZero(text) && decimals <= MostDecimals; ++decimals)
        text = withDecimals(decimals);
    // Within the arithmetic's noise a clearance is none either way.
    if (showsZero(text))
        return withDecimals(FewestDecimals);
    return tables::keepSign(value, text);
}

std::string noClearanceText(const T_Gear& member, const TipClearances& clearances, const Units& units)
{
    const auto shown = [&units](double inches) {
        return clearanceText(checkFinite(inches * units.LengthFactor())) + " " + tables::unitName(units.LengthUnits());
    };
    const int own = member.ArrayIndex() == 0 ? 0 : 1;
    std::string text = tables::text(noClearanceMessage(member)) + " (clearance " + shown(clearances.least);
    if (shown(clearances.least) != shown(clearances.most))
        text += " where the " + memberName(1 - own) + "'s tips reach furthest against the " + memberName(own) +
                "'s shallowest roots, " + shown(clearances.most) + " where they reach least against its deepest";
    return text + ")";
}

bool pointedTeeth(const T_Gear& member) { return !(member.TopLand(0) > 0); }

namespace {

// A hob dimension changed for as long as the scope lasts: the cures are
// tried on the member's own hob, which is put back whatever happens.
class TriedHob {
public:
    explicit TriedHob(T_Hob& hob)
        : hob_(hob), addendum_(hob.Addendum()), thickness_(hob.HobTTk()), edgeRadius_(hob.TipRadius())
    {
    }
    ~TriedHob()
    {
        hob_.Addendum(addendum_);
        hob_.HobTTk(thickness_);
        hob_.TipRadius(edgeRadius_);
    }
    TriedHob(const TriedHob&) = delete;
    TriedHob& operator=(const TriedHob&) = delete;

private:
    T_Hob& hob_;
    double addendum_, thickness_, edgeRadius_;
};

// Whether the hob as it now stands leaves the involute down to the radius
// `contact`, cuts the member and keeps its edge radii apart.
bool hobClearsContact(const T_Gear& member, const T_Hob& hob, double contact, const HobWording& say)
{
    if (!(hob.Addendum() > 0) || !(hob.HobTTk() > 0) || !(hob.TipRadius() >= 0))
        return false;
    const HobSize size{hob.Addendum(), hob.HobTTk(), hob.TipRadius(), hob.Protuberance()};
    if (!hobFaults(member, hob, size, say).empty())
        return false;
    if (hob.HobHalfFlat_calculated() < divide(-0.003, member.pair().pd()))
        return false;
    return hob.HighestFormCut().radius <= contact + 1e-9;
}

// A value in the box's units, rounded to four decimals in the direction
// that cures (up or down), as the box would be typed.
double roundedForBox(double inches, double shownPerInch, bool up)
{
    const double shown = checkFinite(inches * shownPerInch * 1e4);
    return (up ? std::ceil(shown - 1e-6) : std::floor(shown + 1e-6)) / 1e4;
}

// The hob dimensions that move the form down to the lowest contact, each
// alone, as the hob step's boxes take them: tried on the hob and kept only
// where they cure it.
std::string filletContactCures(T_Gear& member, double contact, std::int32_t worstLimit, const HobWording& say)
{
    T_Hob& hob = *member.oHob;
    const model::T_Set& Oset = member.pair();
    const double phi = Oset.Phi();
    const double phiN = Oset.Phi_n();
    const double base = member.Rb();
    // The depth below the pitch line at which the hob's flank must begin: d = a - h - x.
    const double along = std::sqrt(std::max(0.0, contact * contact - base * base));
    const double depth = checkFinite((member.Rp_s() * std::sin(phi) - along) * std::sin(phi));
    const double shift = hob.RackShiftFor(hob.HobTTk(), worstLimit);
    const double tipToFlank = hob.BAHFromProtuberance();
    const double shownPerInch = say.shownPerInch();
    const std::string unit = say.actual() ? " " + say.unit() : std::string();
    std::vector<std::string> cures;
    const auto tryCure = [&](const char* caption, double inches, bool up, void (T_Hob::*set)(double)) {
        if (!std::isfinite(inches) || !(inches > 0))
            return;
        const double typed = roundedForBox(inches, shownPerInch, up);
        TriedHob kept(hob);
        (hob.*set)(divide(typed, shownPerInch));
        if (hobClearsContact(member, hob, contact, say))
            cures.push_back(std::string(caption) + (up ? " of at least " : " of at most ") +
                            runtime::numberText(typed) + unit);
    };
    tryCure("a Hob Addendum", depth + tipToFlank + shift, true, &T_Hob::Addendum);
    if (hob.Protuberance() == 0)
        tryCure("a Hob Edge Radius", (hob.Addendum() - shift - depth) / (1 - std::sin(phiN)), false, &T_Hob::TipRadius);
    // A thinner hob tooth is fed deeper for the same tooth: a more negative rack shift.
    const double shiftNeeded = hob.Addendum() - tipToFlank - depth;
    tryCure("a Hob Tooth Thickness", hob.HobTTk() + 2 * (shiftNeeded - shift) * std::tan(phiN), false,
            &T_Hob::HobTTk);
    if (!cures.empty() && cures.back().rfind("a Hob Tooth Thickness", 0) == 0)
        cures.back() += " (the hob is then fed deeper for the same tooth)";
    std::string text;
    for (const std::string& cure : cures)
        text += cure + "; ";
    return text;
}

} // namespace

namespace {

// The mate's tip roll length along the line of action at which its tips
// reach this member exactly at the roll length `form`, from the geometry of
// the line of action: an external pair's contact lies L - Lm from the
// member's tangent point, a ring's on the pinion Lm - L, a pinion's on the
// ring L + Lm.
double mateRollReaching(const T_Gear& member, double form)
{
    const double between = member.pair().lineOfActionDistance(6);
    if (member.pair().IntExt() == 1)
        return between - form;
    return member.IntExt == -1 ? form - between : between + form;
}

// Whether the member's contact at the mate's roll length `mateRoll` lies on
// the involute of roll length `form` or above it (towards the tip).
bool contactClearsForm(const T_Gear& member, double mateRoll, double form)
{
    const double between = member.pair().lineOfActionDistance(6);
    if (member.pair().IntExt() == 1)
        return between - mateRoll >= form - 1e-9;
    if (member.IntExt == -1)
        return between + mateRoll <= form + 1e-9;
    return mateRoll - between >= form - 1e-9;
}

// The mate's largest addendum as its box takes it (factor, addendum, tip
// radius or tip diameter) that keeps its tips on this member's involute,
// rounded towards the cure and checked as typed: the contact stays on the
// involute and the contact ratio at least 1. None where no such box value exists.
std::optional<std::string> shorterMateAddendum(const T_StateNavigator& navigator, const T_Gear& member,
                                               double formRadius)
{
    const T_Set& Oset = member.pair();
    const T_Gear& mate = Oset.member(member.ArrayIndex() == 0 ? 1 : 0);
    const int m = mate.ArrayIndex() == 0 ? 0 : 1;
    const double form = std::sqrt(std::max(0.0, formRadius * formRadius - member.Rb() * member.Rb()));
    const double mateRoll = mateRollReaching(member, form);
    if (!(mateRoll > 0))
        return std::nullopt;
    const double s = mate.IntExt;
    // The tip that reaches furthest: greatest addendum less the least edge break.
    const double tip = std::sqrt(mateRoll * mateRoll + mate.Rb() * mate.Rb());
    const double addendum = s * (tip - mate.Rp_s()) + mate.EGB(0);
    const double tolerance = mate.Addendum(1) - mate.Addendum(0);
    const NavigatorPorts& ports = navigator.ports();
    const double lf = ports.units.LengthFactor();
    const double boxForm = StepInputs(ports.controls, ports.units).modeValue("lblODHowInput", m);
    // Per inch of addendum, the box's number; whether a larger number is a longer addendum.
    double perInch = 0, offset = 0;
    bool longerUp = true;
    const char* caption = nullptr;
    if (boxForm == 0) {
        perInch = Oset.Pd_n();
        caption = "an Addendum Factor";
    } else if (boxForm == 1) {
        perInch = lf;
        caption = "an Actual Addendum";
    } else if (boxForm == 2 || boxForm == 3) {
        const double across = boxForm == 3 ? 2 : 1;
        perInch = s * across * lf;
        offset = across * mate.Rp_s() * lf;
        longerUp = s == 1;
        caption = boxForm == 3 ? "a Tip Diameter" : "a Tip Radius";
    } else {
        return std::nullopt;
    }
    const double shown = checkFinite(offset + addendum * perInch) * 1e4;
    // Rounded to a shorter addendum.
    const double typed = (longerUp ? std::floor(shown + 1e-6) : std::ceil(shown - 1e-6)) / 1e4;
    const double typedAddendum = (typed - offset) / perInch;
    if (!(typedAddendum > -mate.Rp_s()))
        return std::nullopt;
    const auto rollAt = [&](double addendumLength, double edgeBreak) {
        const double radius = mate.Rp_s() + s * (addendumLength - edgeBreak);
        return std::sqrt(std::max(0.0, radius * radius - mate.Rb() * mate.Rb()));
    };
    if (!contactClearsForm(member, rollAt(typedAddendum, mate.EGB(0)), form))
        return std::nullopt;
    // The contact ratio from the least tips, the mate's then shorter.
    const double mateLeast = rollAt(typedAddendum - tolerance, mate.EGB(1));
    const double ownLeast = member.Rb() * member.The_od(0, model::True);
    const double pinionRoll = m == 0 ? mateLeast : ownLeast;
    const double gearRoll = m == 0 ? ownLeast : mateLeast;
    const double between = Oset.lineOfActionDistance(6);
    const double pairKind = Oset.IntExt();
    if (!((pinionRoll + pairKind * gearRoll - pairKind * between) / Oset.PB() >= 1))
        return std::nullopt;
    std::string unit;
    if (boxForm != 0)
        unit = " " + tables::unitName(ports.units.LengthUnits());
    return std::string(caption) + (longerUp ? " of at most " : " of at least ") + runtime::numberText(typed) + unit +
           " for the " + memberName(m) + " at Tooth Proportions";
}

// A full circular root has no hob to change: its fillet meets the involute
// where the J routine placed it, and only a mate whose tips stop short of
// that radius keeps the contact on the involute. Worked after the J factors
// were taken for this design; nothing where they failed (4113 and 4114 say so).
std::string fullFilletContactText(const T_StateNavigator& navigator, int i, const std::string& step)
{
    const T_Set& Oset = navigator.Oset();
    const T_Gear& member = Oset.member(i);
    if (member.FilletRadius() != 0 || !(navigator.JFactors[static_cast<std::size_t>(i)] > 0))
        return {};
    if (member.LowestContactBelowBase(0) || member.LowestContactBelowBase(1))
        return {};
    const bool ring = member.IntExt == -1;
    const double formRadius = member.oStress.Rtangent;
    const double contact = ring ? std::max(member.R_lc(0), member.R_lc(1)) : std::min(member.R_lc(0), member.R_lc(1));
    if (!(ring ? contact > formRadius + 1e-9 : contact < formRadius - 1e-9))
        return {};
    const Units& units = navigator.ports().units;
    const std::string name = memberName(i), mate = memberName(1 - i);
    std::string text = step + ": contact on the fillet. The " + name + "'s full circular fillet meets its involute " +
                       "at a radius of " + lengthText(units, formRadius) + ", but the " + mate +
                       "'s tips reach " + (ring ? "up" : "down") + " to a radius of " + lengthText(units, contact) +
                       " on it (at their largest addendum): the teeth would run on the fillet. No hob cuts a full "
                       "circular root, so no hob change cures it. ";
    if (const auto cure = shorterMateAddendum(navigator, member, formRadius))
        text += "It is cured by " + *cure + ".";
    else
        text += "No shorter addendum on the " + mate + " cures it with the contact ratio kept at 1 or more: change the " +
                name + "'s depth or tooth number or the pair's pressure angle, and check again.";
    return text;
}

} // namespace

std::string filletContactText(T_StateNavigator& navigator, int i)
{
    const NavigatorPorts& ports = navigator.ports();
    T_Set& Oset = navigator.Oset();
    T_Gear& member = Oset.member(i);
    if (!member.HobCutsRoot() || member.IntExt == -1)
        return {};
    const T_Hob& hob = *member.oHob;
    const T_Hob::FormCut thinner = hob.FormCutAt(0), thicker = hob.FormCutAt(1);
    const std::int32_t worstLimit = thicker.radius > thinner.radius ? 1 : 0;
    const T_Hob::FormCut& form = worstLimit == 1 ? thicker : thinner;
    // R_lc(0) is the contact of the mate's largest addendum, the lowest.
    const std::int32_t contactLimit = member.R_lc(1) < member.R_lc(0) ? 1 : 0;
    const double contact = member.R_lc(contactLimit);
    const HobWording say = hobStepWording(ports, Oset, i);
    const std::string name = memberName(i), mate = memberName(1 - i);
    const std::string step = i == 0 ? "Pinion Hob" : "Gear Hob";
    const auto radius = [&](double inches) { return "a radius of " + say.length(inches); };
    const auto limitName = [](std::int32_t limit) { return limit == 1 ? "thicker" : "thinner"; };

    std::string text;
    if (thinner.undercut || thicker.undercut) {
        const T_Hob::FormCut& undercut = thinner.undercut ? thinner : thicker;
        text = step + ": the " + name + " is undercut by its hob" +
               (thinner.undercut && thicker.undercut ? std::string()
                                                     : std::string(" at its ") + limitName(thinner.undercut ? 0 : 1) +
                                                           " tooth") +
               ": the path of the hob's edge round cuts into the involute, which begins where that path crosses "
               "it, at " +
               radius(undercut.radius) + ".";
    }
    // Contact below the base circle is told by 3022 and 3023.
    const bool contactOnInvolute = !member.LowestContactBelowBase(0) && !member.LowestContactBelowBase(1);
    if (contactOnInvolute && form.radius > contact + 1e-9) {
        if (!text.empty())
            text += "\r\n";
        const bool limitsDiffer = std::abs(thicker.radius - thinner.radius) > 1e-12;
        text += step + ": contact on the fillet. The " + name + "'s hob cuts its involute only down to " +
                radius(form.radius) + (limitsDiffer ? std::string(" (its ") + limitName(worstLimit) + " tooth)" : "") +
                ", but the " + mate +
                "'s tips reach down to " + radius(contact) + " on it (at their " +
                (contactLimit == 0 ? "largest" : "smallest") + " addendum): the teeth would run on the fillet.";
        // Each cure offered is checked as typed; a full circular root is not
        // offered, as where its fillet meets the involute is the J routine's.
        std::string cures = filletContactCures(member, contact, worstLimit, say);
        if (const auto shorter = shorterMateAddendum(navigator, member, form.radius))
            cures += *shorter + "; ";
        if (cures.empty())
            text += " No single change of the hob's addendum, edge radius or thickness cures it, nor a shorter "
                    "addendum on the " + mate + " that keeps the contact ratio at 1 or more: change the " + name +
                    "'s tooth number or the pair's pressure angle, and check again.";
        else
            text += " Any one of these cures it: " + cures.substr(0, cures.size() - 2) + ".";
    }
    return text;
}

void warnOfFilletContact(T_StateNavigator& navigator, int member)
{
    const std::string text = filletContactText(navigator, member);
    if (!text.empty())
        navigator.ports().messages.show(0, text);
}

namespace {

// The pinion's addenda tried for as long as the scope lasts, put back
// whatever happens.
class TriedAddenda {
public:
    explicit TriedAddenda(T_Gear& member) : member_(member), least_(member.AddF(0)), most_(member.AddF(1)) {}
    ~TriedAddenda()
    {
        member_.aaAddendumFactor(0, least_);
        member_.aaAddendumFactor(1, most_);
    }
    TriedAddenda(const TriedAddenda&) = delete;
    TriedAddenda& operator=(const TriedAddenda&) = delete;

private:
    T_Gear& member_;
    double least_, most_;
};

// I of a spur pair from the pinion's radius of curvature at its lowest point
// of single tooth contact: with the gear's L - s rho1, 1/rho1 + s/rho2 is
// L / (rho1 rho2), and I = cos phi_o rho1 (L - s rho1) / (L d).
double spurEye(const T_Set& Oset, double pinionRho)
{
    const double between = Oset.lineOfActionDistance(6);
    const double diameter = 2 * Oset.oPinion->Rp_o();
    return std::cos(Oset.Phi_o()) * pinionRho * (between - Oset.IntExt() * pinionRho) / (between * diameter);
}

// The pinion's maximum addendum factor (the tolerance kept) at which a spur
// pair's I rounds above the least accepted, solved from spurEye, rounded up
// and checked as typed: I, a contact ratio of at most 2, the pinion's tips
// clear of the gear's base circle, and a top land left. None where it fails.
std::optional<double> pinionAddendumForI(T_StateNavigator& navigator)
{
    const T_Set& Oset = navigator.Oset();
    T_Gear& pinion = *Oset.oPinion;
    const T_Gear& gear = *Oset.oGear;
    if (Oset.Psi() != 0)
        return std::nullopt;
    constexpr double Wanted = 0.0016; // shown to three decimals as 0.002
    const double s = Oset.IntExt();
    const double between = Oset.lineOfActionDistance(6);
    const double k = Wanted * between * 2 * pinion.Rp_o() / std::cos(Oset.Phi_o());
    const double discriminant = s == 1 ? between * between - 4 * k : between * between + 4 * k;
    if (!(discriminant >= 0))
        return std::nullopt;
    const double rho = s == 1 ? (between - std::sqrt(discriminant)) / 2 : (std::sqrt(discriminant) - between) / 2;
    const double roll = rho + Oset.PB();
    const double tip = std::sqrt(roll * roll + pinion.Rb() * pinion.Rb());
    const double tolerance = pinion.AddF(1) - pinion.AddF(0);
    const double factor = std::ceil(((tip - pinion.Rp_s() + pinion.EGB(1)) * Oset.Pd_n() + tolerance) * 1e4) / 1e4;
    const TriedAddenda kept(pinion);
    pinion.aaAddendumFactor(1, factor);
    pinion.aaAddendumFactor(0, factor - tolerance);
    const double lowest = Oset.lineOfActionDistance(2);
    if (!(lowest > 0) || !(takenIFactor(spurEye(Oset, lowest)) > SmallestIFactor))
        return std::nullopt;
    if (Oset.MP() > 2 || pointedTeeth(pinion))
        return std::nullopt;
    if (s == 1 && (gear.The_lc(0) < 0 || gear.The_lc(1) < 0))
        return std::nullopt;
    return factor;
}

} // namespace

std::string iFactorFailureText(T_StateNavigator& navigator)
{
    const T_Set& Oset = navigator.Oset();
    const T_Gear& pinion = *Oset.oPinion;
    const Units& units = navigator.ports().units;
    std::string text = tables::text(4112) + "\r\nI = " + runtime::numberText(navigator.IFactor) + ": ";
    const bool mean = Oset.Mf() > 1;
    double rho = Oset.lineOfActionDistance(2);
    if (mean) {
        const double radius = Oset.RM();
        rho = std::sqrt(std::max(0.0, radius * radius - pinion.Rb() * pinion.Rb()));
    }
    text += std::string("I is worked from the radii of curvature of the flanks at the pinion's ") +
            (mean ? "mean radius of contact" : "lowest point of single tooth contact") + ", where the pinion's is " +
            lengthText(units, rho) +
            ": so near its base circle the contact stress rated from it would be out of all measure, and the pair "
            "is not rated. ";
    std::optional<double> factor;
    try {
        factor = pinionAddendumForI(navigator);
    } catch (const std::exception&) {
        // A trial the model cannot work offers nothing; the ways below still hold.
    }
    if (factor)
        text += "A pinion addendum factor of at least " + runtime::numberText(*factor) + " (an addendum of " +
                lengthText(units, *factor / Oset.Pd_n()) +
                ", the tolerance kept) raises that point enough; so would more pinion teeth or a larger pressure "
                "angle.";
    else
        text += "Give the pinion a longer addendum, more teeth, or the pair a larger pressure angle.";
    return text;
}

void warnOfFullFilletContact(T_StateNavigator& navigator, const std::string& step)
{
    for (const int member : {0, 1})
        if (const std::string text = fullFilletContactText(navigator, member, step); !text.empty())
            navigator.ports().messages.show(0, text);
}

void warnOfFilletContact(T_StateNavigator& navigator)
{
    for (const int member : {0, 1})
        warnOfFilletContact(navigator, member);
}

StepHandler pinionHobStep()
{
    return {hobBoxes, readHob, checkPinionHob, pinionHobTable};
}

StepHandler gearHobStep()
{
    return {hobBoxes, readHob, checkGearHob, gearHobTable};
}

} // namespace cindrel::sequence
