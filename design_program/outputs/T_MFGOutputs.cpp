/*
 * Builds the manufacturing table for a gear pair, pinion at index 0 and gear at index 1. The
 * setters store per-member inputs (pin, quality, tolerance code, span count, decimals) that must
 * be set before MakeNewArray runs. NewMFGArray refuses a pair without involute flanks, gathers
 * form, pin and span checks, fetches the tolerances and emits labelled rows. Where a check fails,
 * the cell is left empty and a notice explains why; the notices collect in leftEmpty_.
 * MakeNewArray keeps the previous table when a build raises, and Array2ClipBoard copies whichever
 * table was kept.
 */
#include "outputs/T_MFGOutputs.h"

#include "outputs/T_AGMATolerances.h"
#include "outputs/T_AGMATolsMetric.h"

#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "model/T_Set.h"

#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace cindrel::outputs {

namespace {

// Separates notices, clipboard lines and the run log's two member lines.
constexpr const char* CrLf = "\r\n";
// Stored as each row's fourth cell: TwoValues marks a row of separate member values, PairValue a
// row with one value repeated in both cells.
constexpr const char* TwoValues = "0";
constexpr const char* PairValue = "3";

// A value handed on in single precision, as the tolerance inputs are:
// Overflow where it does not fit.
double single(double value)
{
    // A non-finite value fails in checkFinite. A finite value beyond float range, such as 1e39,
    // narrows to infinity and raises Overflow.
    const float narrowed = static_cast<float>(runtime::checkFinite(value));
    if (std::isinf(narrowed))
        runtime::raise(runtime::Overflow);
    return narrowed;
}

// Grouped with no decimals, so 1234 prints as "1,234".
std::string wholeNumber(double value) { return runtime::formatNumber(value, "#,##0"); }

// "in" of the label "(in) ": the unit as a sentence names it.
std::string unitName(const std::string& label)
{
    // The closing parenthesis is searched from the opening one. A label lacking either parenthesis
    // is returned unchanged.
    const std::size_t open = label.find('(');
    const std::size_t close = label.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return label;
    return label.substr(open + 1, close - open - 1);
}

// The opening of a notice: which member's measurement is empty at which
// limits. atLimit is indexed by the limit, 1 the maximum.
std::string leftEmptyAt(const std::string& member, const std::string& measurement, const std::array<bool, 2>& atLimit)
{
    // For example, leftEmptyAt("pinion", "pin measurement", {false, true}) gives "The pinion's pin
    // measurement (Max) is left empty: ".
    const std::string rows = atLimit[1] && atLimit[0] ? "(Max) and (Min) are" : atLimit[1] ? "(Max) is" : "(Min) is";
    return "The " + member + "'s " + measurement + " " + rows + " left empty: ";
}

// Why a member has no measurement over pins. On an external member a pin
// narrower than the space at the base circle drops between the teeth; on an
// internal gear the space is widest there, so a pin wider than that never
// reaches the flanks. Where no pin fits at all, no other pin is asked for:
// the member's cure follows.
std::string unmeasuredPinText(bool noPin, const std::string& pin, bool internalGear, bool tooBig, bool anyPinFits)
{
    const auto choose = [anyPinFits](const char* which) {
        // Returns empty when no pin fits at all, so the sentence then ends without advice.
        return anyPinFits ? std::string(" Choose a ") + which + " pin." : std::string();
    };
    // The branches are checked in order: missing pin, oversized on an external member, internal
    // gear, then too small.
    if (noPin)
        return std::string("no pin diameter is given.") + (anyPinFits ? " Enter the pin diameter." : "");
    if (tooBig && !internalGear)
        return "the pin of " + pin + " is far too big for its tooth spaces and cannot rest on the flanks."
               + choose("smaller");
    if (internalGear)
        return "the pin of " + pin + " is too large for its tooth spaces and does not reach the flanks."
               + choose("smaller");
    return "the pin of " + pin + " is too small for its teeth and drops between them below the base circle."
           + choose("bigger");
}

void addNotice(std::string& notices, const std::string& notice)
{
    // A blank line separates notices after the first.
    if (!notices.empty())
        notices += std::string(CrLf) + CrLf;
    notices += notice;
}

} // namespace

// Both are held by reference and must outlive this object.
T_MFGOutputs::T_MFGOutputs(model::T_Set& pair, MfgHost& host) : pair_(pair), host_(host) {}

std::size_t T_MFGOutputs::member(int index)
{
    // Only 0 and 1 pass; any other index raises SubscriptOutOfRange.
    if (index != 0 && index != 1)
        runtime::raise(runtime::SubscriptOutOfRange);
    return static_cast<std::size_t>(index);
}

// The member keeps it: its pin and span checks read the same form.
void T_MFGOutputs::TIF(int index, double value)
{
    // Nothing is stored here. The value goes straight to the pair's member.
    pair_.member(static_cast<int>(member(index))).aaInvoluteFormAllowance(value);
}
void T_MFGOutputs::PinDiam(int index, double value) { PinDiam_[member(index)] = value; }
void T_MFGOutputs::Quality(int index, double value) { Quality_[member(index)] = value; }
void T_MFGOutputs::TTK_Code(int index, const std::string& value) { TTK_Code_[member(index)] = value; }
// The list position is zero-based, so position 2 gives 3 decimals. The addition goes through the
// checked 32-bit add.
void T_MFGOutputs::Decimals(std::int32_t listPosition) { decimals_ = runtime::add32(listPosition, 1); }
void T_MFGOutputs::TeethSpanned(int index, std::int16_t value) { TeethSpanned_[member(index)] = value; }
std::int16_t T_MFGOutputs::TeethSpanned(int index) const { return TeethSpanned_[member(index)]; }
void T_MFGOutputs::HelixHand(int index, const std::string& value) { HelixHand_[member(index)] = value; }

std::string T_MFGOutputs::withDecimals(double value, std::int32_t places) const
{
    // The configured count is validated even when `places` differs from it, as it does in
    // toldLength.
    if (decimals_ < 0 || decimals_ > MostDecimals)
        runtime::raise(runtime::InvalidProcedureCall,
                       "Decimal places must lie between 0 and " + std::to_string(MostDecimals) + ", not "
                           + std::to_string(decimals_));
    return sheetText(value, places);
}

std::string T_MFGOutputs::sheetText(double value, std::int32_t places)
{
    std::string pattern = "#,##0";
    // Places of 3 give the pattern "#,##0.000". Zero or fewer give no decimal point, and the count
    // is capped at MostDecimals.
    if (places > 0) {
        pattern += '.';
        pattern.append(static_cast<std::size_t>(std::min(places, MostDecimals)), '0');
    }
    return runtime::formatNumber(value, pattern);
}

std::string T_MFGOutputs::formatted(double value) const { return withDecimals(value, decimals_); }

// At least 4 places: with decimals_ of 2, lengths in notices still print with 4.
std::string T_MFGOutputs::toldLength(double value) const { return withDecimals(value, std::max(decimals_, 4)); }

void T_MFGOutputs::GetTolerances()
{
    std::unique_ptr<AgmaToleranceClass> tolerances;
    // The metric or inch tolerance class follows the host's units setting.
    if (host_.units().metricChecked)
        tolerances = std::make_unique<T_AGMATolsMetric>(host_.errorReporter());
    else
        tolerances = std::make_unique<T_AGMATolerances>(host_.errorReporter());

    for (int index = 0; index < 2; ++index) {
        const model::T_Gear& gear = pair_.member(index);
        const std::size_t i = member(index);
        // Every input is narrowed to single precision first, so an out-of-range value raises
        // Overflow before it reaches the tolerance class.
        tolerances->aaVariablesIn(runtime::toInt16(single(Quality_[i])), runtime::toInt16(gear.N()),
                                  single(pair_.Pd_n()), single(pair_.Psi()), single(gear.GearFace()), TTK_Code_[i]);
        // The six outputs are copied into per-member arrays, which the tolerance rows of the table
        // later read.
        RadialRunout_[i] = tolerances->RadialRunout();
        PitchVariation_[i] = tolerances->PitchVariation();
        ProfileTolerance_[i] = tolerances->ProfileTolerance();
        ToothAlignment_[i] = tolerances->ToothAlignment();
        TotalComposite_[i] = tolerances->TotalComposite();
        Tooth2ToothComposite_[i] = tolerances->Tooth2ToothComposite();
    }
}

std::string T_MFGOutputs::WhyNoSheet() const
{
    // Only the gear member is asked. An empty answer means the sheet can be made.
    const std::string why = pair_.oGear->NoInvoluteFlank();
    if (why.empty())
        return why;
    return "The manufacturing outputs cannot be made for this design: Tooth Proportions refuses it (base radius "
           "larger than addendum radius), because "
           + why
           + ". Change the addenda, the edge breaks, the numbers of teeth or the pressure angle, and calculate the "
             "design again.";
}

std::string T_MFGOutputs::flankFormText(const model::T_Gear& member, const std::array<bool, 2>& atLimit) const
{
    const double L = host_.units().LengthFactor;
    const std::string unit = unitName(host_.units().LengthUnits);
    // A member with IntExt of -1 is described with "outside "; every other member with "inside ".
    const std::string side = member.IntExt == -1 ? "outside " : "inside ";
    const auto form = [&](std::int32_t limit) { return member.FormToTouch(limit); };
    const auto words = [&](const model::T_Gear::FlankForm& at) {
        return side
               + member.FlankFormWords(at, [&](double inches) { return toldLength(inches * L) + " " + unit; }, "their");
    };
    const model::T_Gear::FlankForm atMax = form(1), atMin = form(0);
    // When both limits failed and their wordings differ, both are told. Otherwise the failed
    // limit's wording is used, preferring Max.
    if (atLimit[1] && atLimit[0] && words(atMax) != words(atMin))
        return words(atMax) + " at the Max tooth thickness and " + words(atMin)
               + " at the Min, where the flank is no involute.";
    const model::T_Gear::FlankForm& at = atLimit[1] ? atMax : atMin;
    return words(at)
           + (at.bound == model::T_Gear::FlankForm::Bound::TrueInvoluteForm ? ", where the drawing holds no involute."
                                                                            : ", where the flank is no involute.");
}

std::string T_MFGOutputs::formAtWorseLimit(const model::T_Gear& member) const
{
    const double L = host_.units().LengthFactor;
    const std::string unit = unitName(host_.units().LengthUnits);
    const model::T_Gear::FlankForm atMax = member.FormToTouch(1), atMin = member.FormToTouch(0);
    // For IntExt -1 the smaller radius counts as worse; otherwise the larger one does.
    const bool maxWorse = member.IntExt == -1 ? atMax.radius < atMin.radius : atMax.radius > atMin.radius;
    return member.FlankFormWords(
        maxWorse ? atMax : atMin, [&](double inches) { return toldLength(inches * L) + " " + unit; }, "their");
}

std::string T_MFGOutputs::formNotice(const model::T_Gear& member, double formRadius, bool noForm) const
{
    const MfgUnits units = host_.units();
    const double L = units.LengthFactor;
    const std::string unit = unitName(units.LengthUnits);
    const auto diameter = [&](double radius) { return toldLength(2 * radius * L) + " " + unit; };
    const bool pinion = member.ArrayIndex() == 0;
    const std::string name = pinion ? "pinion" : "gear", mate = pinion ? "gear" : "pinion";
    if (noForm) {
        // The smaller of the two lowest-contact roll angles is printed in degrees with three
        // decimals.
        const double rollAngle = model::MMath::Rad2Deg(std::min(member.The_lc(0), member.The_lc(1)));
        // The wording names one row or two, depending on whether lowest contact at limit 1 also
        // lies below base.
        const std::string rows = member.LowestContactBelowBase(1)
                                     ? "true involute form diameter and radius at lowest contact are"
                                     : "true involute form diameter is";
        return "The " + name + "'s " + rows + " left empty: the " + mate +
               "'s tips reach below its base circle (roll angle at lowest contact " +
               runtime::formatNumber(rollAngle, "0.000") + "\u00B0), where it has no involute, so the teeth " +
               "interfere. More teeth on the " + name + ", a larger pressure angle, a positive rack shift on the " +
               name + " or a shorter " + mate + " addendum move the contact onto the involute.";
    }
    // After the no-form case, members with IntExt -1 get no root or cut notice.
    if (member.IntExt == -1)
        return {};
    std::string notice;
    const auto tell = [&](const std::string& sentence) {
        notice += (notice.empty() ? "" : " ") + sentence;
    };
    // The larger of the two root radii is compared, with a 1e-9 margin against rounding.
    const double root = std::max(member.RR(0), member.RR(1));
    if (formRadius < root - 1e-9)
        tell("The " + name + "'s true involute form diameter, " + diameter(formRadius) +
             ", lies below its root diameter of " + diameter(root) +
             ": the tooth has no involute there, and the " + mate + "'s tips reach into its roots.");
    // Where the root form leaves the involute, at the thickness that leaves the least.
    const bool hobbed = member.HobCutsRoot();
    // A member cut without its own hob but with a nonzero fillet radius stops here and keeps only
    // the root notice.
    if (!hobbed && member.FilletRadius() != 0)
        return notice;
    // The hob's highest form cut or the higher full-radius form point sets the limit.
    const double cut = hobbed ? member.oHob->HighestFormCut().radius
                              : std::max(member.FullRadiusFormAt(0), member.FullRadiusFormAt(1));
    if (formRadius < cut - 1e-9) {
        // The cure is the step's that warned of it, which tries each change
        // against this very contact: a second cure here could contradict it.
        // A full-radius root is told at the last hob step where the mate is
        // hobbed: the gear's, when the gear is.
        const model::T_Gear& mateMember = pinion ? *pair_.oGear : *pair_.oPinion;
        const std::string step = hobbed                    ? std::string(pinion ? "Pinion" : "Gear") + " Hob"
                                 : mateMember.HobCutsRoot() ? std::string(pinion ? "Gear" : "Pinion") + " Hob"
                                                            : "Tooth Proportions";
        tell("The " + name + "'s true involute form diameter, " + diameter(formRadius) + ", lies below the diameter "
             + (hobbed ? "down to which its hob cuts the involute, " : "at which its full-radius root fillet meets "
                                                                       "the involute, ")
             + diameter(cut)
             + (member.R_lc(0) < cut || member.R_lc(1) < cut
                    ? ": the " + mate + "'s tips run on its fillet. The " + step + " step names what cures it."
                    : ": the form allowance takes it there; a smaller allowance keeps it on the involute."));
    }
    return notice;
}

T_MFGOutputs::Table T_MFGOutputs::NewMFGArray()
{
    // Every row below reads the flanks: a pair without them has no table.
    if (const std::string why = WhyNoSheet(); !why.empty())
        runtime::raise(runtime::InvalidProcedureCall, why);
    const MfgUnits units = host_.units();
    const double L = units.LengthFactor;
    const std::string& length = units.LengthUnits;
    const std::string& small = units.SmallLengthUnits;
    model::T_Gear& pinion = *pair_.oPinion;
    model::T_Gear& gear = *pair_.oGear;
    const std::array<model::T_Gear*, 2> members{&pinion, &gear};

    // The true involute form radius, the one the pin and span checks hold to.
    std::array<double, 2> formRadius{};
    for (std::size_t i = 0; i < 2; ++i)
        formRadius[i] = members[i]->InvoluteFormRadius();
    // Where the mate's tips reach below the base circle there is no form to
    // give; a form below what the hob cuts or below the root is told.
    std::array<bool, 2> noForm{};
    std::string formNotices;
    for (std::size_t i = 0; i < 2; ++i) {
        // Lowest contact below base at either limit removes the form value.
        noForm[i] = members[i]->LowestContactBelowBase(0) || members[i]->LowestContactBelowBase(1);
        if (const std::string notice = formNotice(*members[i], formRadius[i], noForm[i]); !notice.empty())
            addNotice(formNotices, notice);
    }
    const std::array<double, 2> pins = PinDiam_;
    // Must run before the tolerance rows, which read the arrays it fills.
    GetTolerances();
    // Any nonzero helix angle adds the normal-plane and helix rows.
    const bool helical = pair_.Psi() != 0.0;

    Table table;
    table.reserve(helical ? 54 : 46);
    const auto row = [&](std::string description, std::string pinionText, std::string gearText, const char* layout) {
        table.push_back({std::move(description), std::move(pinionText), std::move(gearText), layout});
    };
    // One value for the pair, in both value cells.
    const auto pairRow = [&](std::string description, double value) {
        // Formatted once and repeated in both cells.
        std::string text = formatted(value);
        row(std::move(description), text, text, PairValue);
    };
    // Each member's own value.
    const auto memberRow = [&](std::string description, auto&& valueOf) {
        // The pinion is always read with index 0 and the gear with index 1.
        std::string pinionText = formatted(valueOf(pinion, 0));
        std::string gearText = formatted(valueOf(gear, 1));
        row(std::move(description), std::move(pinionText), std::move(gearText), TwoValues);
    };
    const auto lengthRow = [&](const std::string& description, auto&& inchesOf) {
        // The unit label is appended to the description, and inches are scaled by L.
        memberRow(description + length, [&](model::T_Gear& g, std::size_t i) { return inchesOf(g, i) * L; });
    };
    const auto angleRow = [&](std::string description, auto&& radiansOf) {
        memberRow(std::move(description),
                  [&](model::T_Gear& g, std::size_t i) { return model::MMath::Rad2Deg(radiansOf(g, i)); });
    };
    const auto textRow = [&](std::string description, const std::array<std::string, 2>& texts) {
        row(std::move(description), texts[0], texts[1], TwoValues);
    };
    // Any length factor other than 1 counts as metric. Module is L / pd, so L 25.4 with pd 10
    // gives 2.54.
    const bool metricPitch = L != 1.0;

    row("Number of teeth ", runtime::numberText(pinion.N()), runtime::numberText(gear.N()), TwoValues);
    pairRow("pressure Angle (\u00B0)", model::MMath::Rad2Deg(pair_.Phi()));
    if (helical) {
        pairRow("Normal pressure Angle (\u00B0)", model::MMath::Rad2Deg(pair_.Phi_n()));
        pairRow("Helix Angle(\u00B0)", model::MMath::Rad2Deg(pair_.Psi()));
        textRow("Helix hand", HelixHand_);
    }
    if (metricPitch)
        pairRow("Module ", runtime::divide(L, pair_.pd()));
    else
        pairRow("diametral pitch ", pair_.pd());
    if (helical) {
        if (metricPitch)
            pairRow("Normal Module ", runtime::divide(L, pair_.Pd_n()));
        else
            pairRow("Normal diametral pitch ", pair_.Pd_n());
    }
    lengthRow("Tip diameter (Max) ", [](model::T_Gear& g, std::size_t) { return 2 * g.Ro(0, 1, 1); });
    lengthRow("Tip diameter (Min) ", [](model::T_Gear& g, std::size_t) { return 2 * g.Ro(0, 1, 0); });
    lengthRow("Root diameter (Max) ", [](model::T_Gear& g, std::size_t) { return 2 * g.RR(1); });
    lengthRow("Root diameter (Min) ", [](model::T_Gear& g, std::size_t) { return 2 * g.RR(0); });
    {
        std::array<std::string, 2> cells;
        for (std::size_t i = 0; i < 2; ++i)
            if (!noForm[i])
                cells[i] = formatted(2 * formRadius[i] * L);
        textRow("True involute form diameter " + length, cells);
    }

    // Each call may replace or extend the member's pin text; the Min call's text is the one shown.
    std::array<std::string, 2> pinText, spanText;
    const auto memberName = [](std::size_t i) { return std::string(i == 0 ? "pinion" : "gear"); };
    const std::string lengthUnit = unitName(length);
    // A measurement that fails its own checks leaves its cell empty and is
    // told: a number there would reach the shop as a size to make.
    std::string notices;
    // Reset on every build, so flags from an earlier table do not survive.
    pinLeftEmpty_ = {};
    spanLeftEmpty_ = {};

    // [member][limit]
    std::array<std::array<model::T_Gear::PinChecks, 2>, 2> pinChecks{};
    // Max is measured first and Min second.
    for (std::int32_t rowLimit : {1, 0}) {
        std::array<std::string, 2> cells;
        for (std::size_t i = 0; i < 2; ++i) {
            // Between a ring's pins the thinner tooth measures the larger:
            // each row holds the measurement its name says.
            const std::int32_t limit = i == 1 && pair_.IntExt() != 1 ? 1 - rowLimit : rowLimit;
            std::int32_t fit = 0;
            model::T_Gear::PinChecks& checks = pinChecks[i][static_cast<std::size_t>(limit)];
            const double measured = members[i]->PinMeasure(pins[i] * L, pinText[i], std::string(), limit, fit, checks);
            // A measurement that fails any check leaves an empty cell in place of the number.
            if (!checks.failed())
                cells[i] = formatted(measured * L);
        }
        row(std::string(rowLimit == 1 ? "Pin measurement (Max) " : "Pin measurement (Min) ") + length,
            std::move(cells[0]), std::move(cells[1]), TwoValues);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const bool internalGear = i == 1 && pair_.IntExt() != 1;
        const std::string pin = toldLength(pins[i] * L) + " " + lengthUnit;
        const auto& checks = pinChecks[i];
        // Members that pass at both limits get no notice.
        const bool failed = checks[0].failed() || checks[1].failed();
        if (!failed)
            continue;
        pinLeftEmpty_[i] = true;
        // One cure for the member, that passes every check at both
        // thicknesses: the one the run log's advice names too. Where no pin
        // fits, none is asked for.
        const model::T_Gear::PinCure cure = members[i]->PinCureFor(pins[i] * L);
        // A list pin or a fitting range means some pin fits, and only then are the "Choose a ...
        // pin" sentences added.
        const bool anyPinFits = cure.listPin != 0.0 || cure.range.has_value();
        const auto choose = [anyPinFits](const char* which) {
            return anyPinFits ? std::string(" Choose a ") + which + " pin." : std::string();
        };
        std::string told;
        // Each way of failing is told once, for the limits where it failed.
        const auto tell = [&](bool (*failedCheck)(const model::T_Gear::PinChecks&), const std::string& why) {
            const std::array<bool, 2> at{failedCheck(checks[0]), failedCheck(checks[1])};
            if (at[0] || at[1])
                addNotice(told, leftEmptyAt(memberName(i), "pin measurement", at) + why);
        };
        using Checks = model::T_Gear::PinChecks;
        tell([](const Checks& c) { return c.noPin; }, unmeasuredPinText(true, pin, internalGear, false, anyPinFits));
        // A pin with no centre is too big on an internal gear, and on an
        // external member when past any involute; else too small.
        tell([](const Checks& c) { return c.noCentre && !c.centreNeedsSmaller; },
             unmeasuredPinText(false, pin, internalGear, internalGear, anyPinFits));
        tell([](const Checks& c) { return c.noCentre && c.centreNeedsSmaller; },
             unmeasuredPinText(false, pin, internalGear, true, anyPinFits));
        tell([](const Checks& c) { return c.rootInterference; },
             "the pin of " + pin + " reaches the root circle, so it would rest on the root and not on the flanks."
                 + choose("bigger"));
        tell([](const Checks& c) { return c.belowForm; },
             "the pin of " + pin + " would touch the flanks "
                 + flankFormText(*members[i], {checks[0].belowForm, checks[1].belowForm}) + choose("bigger"));
        tell([](const Checks& c) { return c.tooBig; },
             "the pin of " + pin + " is too big to fit in the tooth space and would rest on the tips of the teeth, "
                 + "not on the flanks." + choose("smaller"));
        tell([](const Checks& c) { return c.noProtrusion; },
             "the pin of " + pin + " does not reach past the tips of the teeth, so the measuring faces would rest on "
                 + "the teeth, not on the pins." + choose("bigger"));
        const std::string both = " at both tooth thicknesses";
        // The cure sentence is the list pin if there is one, else the fitting range, else the span
        // measurement, or another method when no span count fits.
        if (cure.listPin != 0.0) {
            told += " The nearest pin in the pin list that fits the " + memberName(i) + both + " is "
                    + toldLength(cure.listPin) + " " + lengthUnit + ".";
        } else if (const auto& range = cure.range) {
            told += std::string(cure.listRead ? " No pin in the pin list fits the " + memberName(i) + both + "; a pin"
                                              : " A pin")
                    + " from " + toldLength(range->first) + " to " + toldLength(range->second) + " " + lengthUnit
                    + (cure.listRead ? " would." : " fits the " + memberName(i) + both + ".");
        } else {
            // Spans are the cure only where a count fits.
            told += " No pin diameter fits the " + memberName(i) + "'s tooth spaces" + both
                    + (members[i]->SpanCountsThatFit() ? ". Use the span measurement."
                                                       : ", and no span fits it either: check its tooth thickness "
                                                         "another way.");
        }
        // All reasons and the cure form one notice per member.
        addNotice(notices, told);
    }
    // A pin refused at both thicknesses measures nothing on the sheet: the
    // shop is not handed a size to use with no measurement beside it.
    {
        std::array<std::string, 2> cells;
        for (std::size_t i = 0; i < 2; ++i)
            if (!(pinChecks[i][0].failed() && pinChecks[i][1].failed()))
                cells[i] = formatted(pins[i] * L);
        row("Pin diameter " + length, std::move(cells[0]), std::move(cells[1]), TwoValues);
    }

    // [member][limit]
    std::array<std::array<model::T_Gear::SpanChecks, 2>, 2> spanChecks{};
    for (std::int32_t limit : {1, 0}) {
        std::array<std::string, 2> cells;
        for (std::size_t i = 0; i < 2; ++i) {
            // Spans use the limit directly, without the ring flip that the pin rows use.
            const auto l = static_cast<std::size_t>(limit);
            const double span = members[i]->SpanMeasurement(TeethSpanned(static_cast<int>(i)), spanText[i], limit,
                                                             spanChecks[i][l]);
            if (!spanChecks[i][l].failed())
                cells[i] = formatted(span * L);
        }
        row(std::string(limit == 1 ? "Span measurement (Max) " : "Span measurement (Min) ") + length,
            std::move(cells[0]), std::move(cells[1]), TwoValues);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& checks = spanChecks[i];
        const std::int16_t teeth = TeethSpanned(static_cast<int>(i));
        // "a span over 1 tooth" but "a span over 3 teeth".
        const std::string over = "a span over " + wholeNumber(teeth) + (teeth == 1 ? " tooth" : " teeth");
        // The teeth counts do not depend on the limit: both rows go together.
        const model::T_Gear::SpanChecks& counts = checks[0];
        const bool internalGear = i == 1 && pair_.IntExt() != 1;
        // A member's span is told once, with every reason it failed and one cure.
        std::vector<std::string> reasons;
        if (counts.belowFewest || counts.aboveMost) {
            // Too few teeth on an external member, or too many on an internal
            // gear, put the caliper below the involute; the other way, on the tips.
            const bool nearRoot = counts.belowFewest != internalGear;
            reasons.push_back("would touch the teeth "
                              + (counts.belowFewest && counts.aboveMost
                                     ? std::string("off their involute flanks")
                                 : nearRoot ? "toward the root, " + std::string(internalGear ? "outside " : "inside ")
                                                  + formAtWorseLimit(*members[i])
                                            : std::string("at their tips, beyond the involute flanks")));
        }
        const std::array<bool, 2> beyondFace{checks[0].beyondFace, checks[1].beyondFace};
        if (beyondFace[0] || beyondFace[1]) {
            // The longer span is the one that fails first.
            const double needed = members[i]->SpanFaceNeeded(teeth);
            reasons.push_back("needs " + toldLength(needed * L) + " " + lengthUnit + " of face width along the teeth, "
                              + "more than the face of " + toldLength(members[i]->GearFace() * L) + " " + lengthUnit
                              + ": the caliper would not rest on the flanks");
        }
        if (reasons.empty())
            continue;
        // A count outside the flanks empties both rows; the face may empty one.
        const std::array<bool, 2> rows =
            counts.belowFewest || counts.aboveMost ? std::array<bool, 2>{true, true} : beyondFace;
        // The counts advised pass every span check at both limits: on a
        // helical pair also within the face. The run log words them alike.
        const std::string advice =
            members[i]->SpanAdvice([&](double inches) { return toldLength(inches * L) + " " + lengthUnit; });
        // No span is over 0 teeth: the count was not given, as a pin of 0 is not.
        // Where no count fits, the advice says what to do instead.
        const std::string why = teeth == 0 ? std::string("no number of teeth spanned is given.")
                                                 + (members[i]->SpanCountsThatFit()
                                                        ? " Enter the number of teeth spanned."
                                                        : "")
                                           : over + " " + reasons[0]
                                                 + (reasons.size() == 2 ? ", and it " + reasons[1] : std::string())
                                                 + ".";
        addNotice(notices, leftEmptyAt(memberName(i), "span measurement", rows) + why + " " + advice);
        spanLeftEmpty_[i] = true;
    }
    // Likewise a count whose span is refused at both thicknesses.
    {
        std::array<std::string, 2> counts;
        for (std::size_t i = 0; i < 2; ++i)
            if (!(spanChecks[i][0].failed() && spanChecks[i][1].failed()))
                counts[i] = wholeNumber(TeethSpanned(static_cast<int>(i)));
        row("Number of teeth spanned ", std::move(counts[0]), std::move(counts[1]), TwoValues);
    }
    lengthRow("Minimum fillet radius ", [](model::T_Gear& g, std::size_t) { return g.oStress.rRf; });
    lengthRow("Arc tooth thickness (@operating circle)-(Max) ",
              [](model::T_Gear& g, std::size_t) { return g.TTK_o(1, 1); });
    lengthRow("Arc tooth thickness (@operating circle)-(Min) ",
              [](model::T_Gear& g, std::size_t) { return g.TTK_o(1, 0); });
    if (helical) {
        lengthRow("Arc tooth thickness (normal@operating circle)-(Max) ",
                  [](model::T_Gear& g, std::size_t) { return g.TTK_on(1); });
        lengthRow("Arc tooth thickness (normal@operating circle)-(Min) ",
                  [](model::T_Gear& g, std::size_t) { return g.TTK_on(0); });
    }
    lengthRow("Arc tooth thickness (@pitch circle)-(Max) ", [](model::T_Gear& g, std::size_t) { return g.TTK_s(1); });
    lengthRow("Arc tooth thickness (@pitch circle)-(Min) ", [](model::T_Gear& g, std::size_t) { return g.TTK_s(0); });
    if (helical) {
        lengthRow("Arc tooth thickness (normal@pitch circle)-(Max) ",
                  [](model::T_Gear& g, std::size_t) { return g.TTK_sn(1); });
        lengthRow("Arc tooth thickness (normal@pitch circle)-(Min) ",
                  [](model::T_Gear& g, std::size_t) { return g.TTK_sn(0); });
    }
    {
        // This row breaks the column rule: Max goes in the pinion cell and Min in the gear cell.
        std::string most = "Max " + formatted(pair_.BackLash(0, 1, 1) * L);
        std::string least = "Min " + formatted(pair_.BackLash(0, 1, 0) * L);
        row("Transverse operating backlash " + length, std::move(most), std::move(least), TwoValues);
    }
    lengthRow("Base diameter ", [](model::T_Gear& g, std::size_t) { return 2 * g.Rb(); });
    lengthRow("Face width (Min) ", [](model::T_Gear& g, std::size_t) { return g.GearFace(); });
    angleRow("Roll Angle @OD (Max) (\u00B0)", [](model::T_Gear& g, std::size_t) { return g.The_od(1, 0); });
    angleRow("Roll Angle @OD (Min) (\u00B0)", [](model::T_Gear& g, std::size_t) { return g.The_od(0, 0); });
    angleRow("Roll Angle @Edge Break OD (Max) (\u00B0)", [](model::T_Gear& g, std::size_t) { return g.The_od(1, -1); });
    angleRow("Roll Angle @Edge Break OD (Min) (\u00B0)", [](model::T_Gear& g, std::size_t) { return g.The_od(0, -1); });
    angleRow("Roll Angle @HPSTC (Max)(\u00B0)", [](model::T_Gear& g, std::size_t) { return g.HPSTC(1); });
    angleRow("Roll Angle @HPSTC (Min)(\u00B0)", [](model::T_Gear& g, std::size_t) { return g.HPSTC(0); });
    // The roll angle at a circle is the tangent of the pressure angle there,
    // as at every other circle of the table; the same for both members.
    angleRow("Roll Angle @Pitch Circle (Operating)(\u00B0)",
             [&](model::T_Gear&, std::size_t) { return runtime::tangent(pair_.Phi_o()); });
    angleRow("Roll Angle @Pitch Circle (Manufactured)(\u00B0)",
             [&](model::T_Gear&, std::size_t) { return runtime::tangent(pair_.Phi()); });
    angleRow("Roll Angle @LPSTC (Max)(\u00B0)", [](model::T_Gear& g, std::size_t) { return g.LPSTC(1); });
    angleRow("Roll Angle @LPSTC (Min)(\u00B0)", [](model::T_Gear& g, std::size_t) { return g.LPSTC(0); });
    angleRow("Roll Angle @Lowest Contact (\u00B0)", [](model::T_Gear& g, std::size_t) { return g.The_lc(1); });
    angleRow("Roll Angle @TIFF (\u00B0)",
             [&](model::T_Gear& g, std::size_t i) { return g.RollAngleFromRadius(formRadius[i]); });
    angleRow("Roll Angle @RTangent (\u00B0)",
             [](model::T_Gear& g, std::size_t) { return g.RollAngleFromRadius(g.oStress.Rtangent); });
    lengthRow("Radius Tangent", [](model::T_Gear& g, std::size_t) { return g.oStress.Rtangent; });
    {
        std::array<std::string, 2> cells;
        for (std::size_t i = 0; i < 2; ++i)
            if (!members[i]->LowestContactBelowBase(1))
                cells[i] = formatted(members[i]->R_lc(1) * L);
        textRow("Radius at Lowest Contact " + length, cells);
    }
    lengthRow("Break edges of teeth (Max) ", [](model::T_Gear& g, std::size_t) { return g.EGB(1); });
    lengthRow("Break edges of teeth (Min) ", [](model::T_Gear& g, std::size_t) { return g.EGB(0); });
    textRow("Radial runout tolerance " + small, RadialRunout_);
    textRow("Pitch variation tolerance " + small, PitchVariation_);
    textRow("Profile tolerance " + small, ProfileTolerance_);
    textRow("Tooth alignment(lead) tolerance " + small, ToothAlignment_);
    textRow("Total composite tolerance " + small, TotalComposite_);
    textRow("Tooth to tooth composite tolerance " + small, Tooth2ToothComposite_);
    // Quality prints grouped with no decimals.
    row("Quality number ", wholeNumber(Quality_[0]), wholeNumber(Quality_[1]), TwoValues);

    // Only a complete table reaches the clipboard and the run log.
    host_.replaceClipboardText(clipboardText(table));
    // The run log is shown only when some pin or span text was produced.
    if (!(pinText[0].empty() && spanText[0].empty() && pinText[1].empty() && spanText[1].empty()))
        host_.showRunLogText("Pinion; " + pinText[0] + spanText[0] + CrLf + "Gear; " + pinText[1] + spanText[1]);
    // Form notices follow the pin and span notices.
    if (!formNotices.empty())
        addNotice(notices, formNotices);
    // Reached only when every row was built, so a failed build leaves the previous notices.
    leftEmpty_ = std::move(notices);
    return table;
}

// All four cells, layout code included, separated by ", ", with each line ended by CrLf.
std::string T_MFGOutputs::clipboardText(const Table& table)
{
    std::string text;
    for (const Row& cells : table)
        text += cells[0] + ", " + cells[1] + ", " + cells[2] + ", " + cells[3] + CrLf;
    return text;
}

// A header line, then each row on a new line with only its three visible cells, joined by commas
// without spaces. For example: "Number of teeth ,20,40".
std::string T_MFGOutputs::copyText(const Table& table)
{
    std::string text = "Description, Pinion, Gear";
    for (const Row& cells : table)
        text += CrLf + cells[0] + "," + cells[1] + "," + cells[2];
    return text;
}

bool T_MFGOutputs::Array2ClipBoard()
{
    // Returns false without a table. A copy that raises is reported and also returns false.
    if (!MFGArray_)
        return false;
    try {
        host_.replaceClipboardText(copyText(*MFGArray_));
        return true;
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        host_.errorReporter().reportError("T_MFGOutputs", "Array2ClipBoard", std::to_string(number), description, "");
    }
    return false;
}

bool T_MFGOutputs::MakeNewArray()
{
    const auto report = [this](int number, const std::string& description) {
        // The standard description for the number is used when the error gave none.
        lastFailure_ = description.empty() ? runtime::errorDescription(number) : description;
        host_.errorReporter().reportError("T_MFGOutputs", "MakeNewArray", std::to_string(number), description,
                                          "The manufacturing table was not rebuilt.");
    };
    try {
        Table table = NewMFGArray();
        // Assigned only after the build returns, so a build that raises keeps the previous table.
        MFGArray_ = std::move(table);
        lastFailure_.clear();
        return true;
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        report(number, description);
    }
    return false;
}

} // namespace cindrel::outputs
