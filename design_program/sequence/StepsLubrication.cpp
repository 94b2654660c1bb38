#include "sequence/StepsRating.h"

#include "sequence/StepInputs.h"
#include "sequence/StepTables.h"
#include "sequence/T_StateNavigator.h"

#include "analyses/ChartSurface.h"
#include "analyses/ContactAnalyses.h"
#include "analyses/T_Scoring.h"
#include "model/Flags.h"
#include "model/MMath.h"
#include "model/T_MiscVars.h"
#include "model/T_Set.h"
#include "results/TableRun.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cindrel::sequence {

namespace {

using analyses::DefaultPressureExponent;
using model::T_MiscVars;
using results::TableRun;

constexpr double MostViscous = 5000;                  // centipoise
constexpr double AbsoluteZeroF = -459.67;             // degrees F, -273.15 degrees C
constexpr double FinestRoughness = 3, RoughestRoughness = 200; // microinch RMS

// A metric finish box holding a number of microinches RMS: its value in
// the box's unit, which the user may type instead. Empty for any other slip.
std::string finishTypedInMicroinches(double heldMicroinches, const Units& units)
{
    const double boxed = heldMicroinches * units.RMSFactor(); // as the box shows it
    if (!(boxed >= FinestRoughness && boxed <= RoughestRoughness))
        return {};
    return ". The box's " + runtime::numberText(boxed) +
           " looks typed in microinches RMS: as Ra in micrometres it is " +
           runtime::formatNumber(boxed * units.RMSFactor(), "0.0##") + "; type that";
}

std::int16_t flagValue(bool on) { return on ? model::True : std::int16_t{0}; }

bool englishDisplay(const Units& units) { return units.LengthFactor() == 1; }

T_MiscVars& miscOf(const model::T_Set& Oset)
{
    if (!Oset.oMiscVars)
        runtime::raise(runtime::ObjectVariableNotSet);
    return *Oset.oMiscVars;
}

// The boxes readLubrication takes numbers from, in its order.
NumberBoxes lubricationBoxes()
{
    return {{"txtLubeTemp", -1, "The lube bulk temperature"},
            {"txtFrictionCoeff", -1, "The friction coefficient"},
            {"txtLubeExponent", -1, "The lubricant pressure viscosity exponent"},
            {"txtSafetyFactorSS", -1, "The sub shear safety factor"},
            {"txtSurfaceFinish", -1, "The surface finish"},
            {"txtLubeViscosity", -1, "The lubricant viscosity"}};
}

void readLubrication(T_StateNavigator& navigator)
{
    const StepInputs in(navigator.ports().controls, navigator.ports().units);
    const Units& units = navigator.ports().units;
    T_MiscVars& misc = miscOf(navigator.Oset());

    const double temperature = in.boxValue("txtLubeTemp");
    misc.aaBulkTemperatureF(englishDisplay(units) ? temperature : model::MMath::CelsiusToFahrenheit(temperature));
    // The whole caption as a number: an empty one is a type error that ends
    // the reading here, the later inputs keeping their values.
    misc.aaCalculateFrictionCoeff(flagValue(runtime::toNumber(in.text("lblSubShear")) != 0));
    misc.aaFrictCoeff(in.boxValue("txtFrictionCoeff"));
    misc.aaLubePressExponent(in.boxValue("txtLubeExponent"));
    misc.aaModifiedProfiles(flagValue(in.flag("lblModifiedProfiles")));
    misc.aaPinionDriving(flagValue(in.flag("lblPinionDriving")));
    misc.aaSafetyFactor(in.boxValue("txtSafetyFactorSS"));
    misc.aaSetRoughness(runtime::divide(in.boxValue("txtSurfaceFinish"), units.RMSFactor()));
    misc.aaViscosity(in.boxValue("txtLubeViscosity"));
}

class ButtonBinding final : public analyses::ChartButtonBinding {
public:
    explicit ButtonBinding(std::unique_ptr<Binding> binding) : binding_(std::move(binding)) {}

private:
    std::unique_ptr<Binding> binding_;
};

// The graphs' view of the program, through the navigator's ports.
class NavigatorChartHost final : public analyses::ChartHost {
public:
    explicit NavigatorChartHost(const NavigatorPorts& ports) : ports_(ports) {}

    analyses::ChartSurface& surface() override
    {
        return ports_.chart != nullptr ? *ports_.chart : analyses::ChartSurface::inert();
    }
    std::int32_t Graphfontsize() override { return ports_.settings.Graphfontsize(); }
    analyses::ChartUnits units() override
    {
        const Units& units = ports_.units;
        return {units.LengthFactor(), units.LengthUnits(), units.PressureUnits(), units.ForceUnits(),
                units.TempUnits()};
    }
    std::int32_t gearIntExt() override { return analyses::gearIntExtOf(ports_.Oset); }
    void writeRunNote(std::string_view note) override { ports_.runLog.writeRunNote(note); }
    void reportError(std::string_view routine, int number, std::string_view description) override
    {
        ports_.runLog.reportError("T_Chart", routine, std::to_string(number), description, "");
        ports_.messages.show(0, "The graph could not be drawn:\r\n" + std::string(description));
    }
    std::unique_ptr<analyses::ChartButtonBinding> bindClick(std::string_view button,
                                                            std::function<void()> handler) override
    {
        return std::make_unique<ButtonBinding>(
            ports_.controls.bindClick({"frmMain", std::string(button)}, std::move(handler)));
    }

private:
    const NavigatorPorts& ports_;
};

// The three contact analyses, in order; the chart keeps their tables and
// the navigator the extremes of the first two. An analysis that fails ends
// the Next on the step with its error, and the chart and the extremes keep
// the last complete run's, never a mix of two runs.
void runAnalyses(T_StateNavigator& navigator)
{
    const model::T_Set& Oset = navigator.Oset();
    if (!navigator.pobjChart)
        navigator.pobjChart =
            std::make_unique<analyses::T_Chart>(std::make_unique<NavigatorChartHost>(navigator.ports()));
    analyses::T_Scoring& scoring = analyses::scoringOf(Oset);
    const analyses::ScoringTable scores = scoring.GoScoring();
    const std::optional<analyses::ScoringExtremes> scoringMaxima = scoring.MaxValues();
    analyses::T_SubShear& subShear = analyses::subShearOf(Oset);
    const analyses::SubShearTable shear = subShear.GoSubShear();
    const std::optional<analyses::SubShearExtremes> subShearMaxima = subShear.MaxValues();
    // The notice tells of tips below a base circle, so the deflection
    // analysis does not box the negative start of contact they cause; one
    // that fails still has the cause told before its error.
    const analyses::TipsBelowBaseCircle tips = scoring.tipsBelowBaseCircle();
    const std::string notice = analyses::tipsBelowBaseCircleNotice(tips);
    const auto tellTips = [&] {
        if (!notice.empty())
            navigator.ports().messages.show(0, notice);
    };
    analyses::DeflectionTable deflection;
    try {
        deflection = analyses::deflectionOf(Oset).DeflectionsData(tips);
    } catch (...) {
        tellTips();
        throw;
    }

    analyses::T_Chart& chart = *navigator.pobjChart;
    chart.ScoreData(scores);
    navigator.ScoringMaxValues = scoringMaxima;
    chart.ShearData(shear);
    navigator.SubShearMaxValues = subShearMaxima;
    chart.DeflectionData(deflection);
    chart.LaunchChart();
    // Told here, once a run: the values stand, but not at that end of the path.
    tellTips();
}

// An input the analyses cannot take: its box and what the user is told.
struct Refusal {
    const char* box;
    std::string message;
};

// Every input refused is told in one message, each naming its box by the
// caption beside it, and the user is put in the first of those boxes.
bool refused(T_StateNavigator& navigator, const std::vector<Refusal>& refusals)
{
    if (refusals.empty())
        return false;
    std::string text;
    for (const Refusal& refusal : refusals)
        text += (text.empty() ? "" : "\r\n") + refusal.message;
    navigator.ports().messages.show(0, text);
    runtime::ResumeNext next(navigator.ports().runLog, "StateNavigator", "FutureState");
    next([&] { navigator.ports().controls.setFocus(mainWindowControl(refusals.front().box)); });
    return true;
}

bool checkLubrication(T_StateNavigator& navigator)
{
    const T_MiscVars& misc = miscOf(navigator.Oset());
    int message = 0;
    if (misc.VISCO() > MostViscous)
        message = 3042;
    else if (misc.VISCO() <= 0)
        message = 3043;
    else if (misc.setRMS() < FinestRoughness || misc.setRMS() > RoughestRoughness)
        message = englishDisplay(navigator.ports().units) ? 3044 : 4144;
    if (message == 4144) {
        const std::string hint = finishTypedInMicroinches(misc.setRMS(), navigator.ports().units);
        navigator.ports().messages.show(message, tables::text(message) + hint);
        return false;
    }
    if (message != 0) {
        navigator.showResourceMessage(message);
        return false;
    }
    // The film thickness raises the exponent's product with the modulus to a
    // fractional power, and a negative friction makes a negative power loss.
    // Zero is sound for both: no exponent typed takes the usual one, and no
    // friction loses no power. The required hardness is the shear stress
    // times the safety factor: one of 0 or less asks for no hardness at all.
    std::vector<Refusal> refusals;
    // No temperature lies at or below absolute zero; the held value is in
    // degrees F whatever was typed, so a typed -273.15 degrees C, a hair off
    // -459.67 F after the conversion, is refused as well.
    if (misc.BulkTemp() - AbsoluteZeroF <= 1e-9) {
        const bool english = englishDisplay(navigator.ports().units);
        const std::string unit = " " + tables::unitName(navigator.ports().units.TempUnits());
        const auto shown = [&](double fahrenheit) {
            return runtime::formatNumber(english ? fahrenheit : model::MMath::FahrenheitToCelsius(fahrenheit),
                                         "0.0#");
        };
        refusals.push_back({"txtLubeTemp", "Lube Bulk Temperature: " + shown(misc.BulkTemp()) + unit +
                                               " is not above absolute zero, " + shown(AbsoluteZeroF) + unit +
                                               ". Type the oil's temperature as it enters the mesh."});
    }
    if (misc.LPE() < 0)
        refusals.push_back({"txtLubeExponent", "Lubricant Pressure Viscosity Exponent: " +
                                                   runtime::numberText(misc.LPE()) +
                                                   " in\u00B2/lb is negative. Type 0 or more; 0 takes " +
                                                   runtime::numberText(DefaultPressureExponent) + " in\u00B2/lb."});
    if (misc.FrictCoeff() < 0)
        refusals.push_back({"txtFrictionCoeff", "Friction Coefficient: " + runtime::numberText(misc.FrictCoeff()) +
                                                    " is negative. Type 0 or more."});
    if (!(misc.SafetyFactor() > 0))
        refusals.push_back({"txtSafetyFactorSS", "Sub Shear Safety Factor: " +
                                                     runtime::numberText(misc.SafetyFactor()) +
                                                     " is not above 0. Type a number above 0; 1 gives the hardness "
                                                     "the shear stress needs."});
    if (refused(navigator, refusals))
        return false;
    runAnalyses(navigator);
    return true;
}

using tables::text;

// A cell of an extremes table as a number; nothing when the analysis has
// not run or found no value there, so that the table cell stays empty.
template <typename Extremes>
std::optional<double> extreme(const std::optional<Extremes>& table, int row, int column)
{
    if (!table)
        return std::nullopt;
    const double* value = std::get_if<double>(&(*table)(row, column));
    return value != nullptr ? std::optional<double>(*value) : std::nullopt;
}

// The formatted extreme, or an empty cell.
template <typename Format>
results::Cell shown(std::optional<double> value, Format&& format)
{
    return value ? results::Cell(format(*value)) : results::Cell();
}

void scoringTable(T_StateNavigator& navigator, TableRun& run)
{
    const model::T_Set& Oset = navigator.Oset();
    const Units& units = navigator.ports().units;
    const bool english = englishDisplay(units);
    const auto misc = [&]() -> const T_MiscVars& { return miscOf(Oset); };
    const auto& scores = navigator.ScoringMaxValues;
    const auto& shear = navigator.SubShearMaxValues;

    run.size(12);
    run.setRow(0);
    run.setValueRow("RMS", [&] { return TableRun::format(misc().setRMS() * units.RMSFactor(), "#.0"); },
                    text(english ? 4094 : 4096));
    run.nextRow();
    run.setValueRow("BulkTemp",
                    [&] {
                        return english ? TableRun::format(misc().BulkTemp(), "#.0")
                                       : run.format(model::MMath::FahrenheitToCelsius(misc().BulkTemp()));
                    },
                    units.TempUnits() + text(4097));
    run.nextRow();
    run.setValueRow("Viscosity", [&] { return TableRun::format(misc().VISCO(), "#.0"); }, text(4098));
    run.nextRow();
    // Typed and held in in²/lb whatever the display units; the one the
    // analysis worked with.
    run.setValueRow("LubeExpo",
                    [&] {
                        const double used = misc().LPE() == 0 ? DefaultPressureExponent : misc().LPE();
                        // One too small for the pattern's five decimals keeps its digits.
                        return std::abs(used) < 0.000005 ? runtime::numberText(used)
                                                         : TableRun::format(used, "0.#####");
                    },
                    "(in\u00B2/lb) " + text(4099));
    run.nextRow();
    // The friction coefficient as typed, also when the analysis works it out.
    run.setValueRow("FriCoeff", [&] { return TableRun::format(misc().FrictCoeff(), "0.000"); }, text(4150));
    run.nextRow();
    run.textRow("Mods", [&] {
        const bool modified = navigator.ports().controls.value(mainWindowControl("optModifiedProfiles", 1)) == "True";
        return text(modified ? 4148 : 4149);
    });

    const auto value = [&](int k, const char* pattern) {
        return [&, k, pattern] {
            return shown(extreme(scores, k, 0), [&](double v) {
                return pattern == nullptr ? run.format(v) : TableRun::format(v, pattern);
            });
        };
    };
    const auto angle = [&](int k, const char* pattern) {
        return [&, k, pattern] {
            return shown(extreme(scores, k, 1),
                         [&](double radians) { return TableRun::format(model::MMath::Rad2Deg(radians), pattern); });
        };
    };
    // Gear sliding first.
    run.nextRow();
    run.pairRow("G.VSS", value(1, nullptr), angle(1, "#.#"), "Gear Max." + text(4091));
    run.nextRow();
    run.pairRow("P.VSS", value(0, nullptr), angle(0, "#.#"), "Pinion Max." + text(4091));
    run.nextRow();
    run.pairRow("MaxLoad", value(2, "#.0"), angle(2, "#.#"), units.ForceUnits() + text(4092));
    run.nextRow();
    run.pairRow("MaxTemp", value(3, "#"), angle(3, "#.0"), units.TempUnits() + text(4089));
    run.nextRow();
    run.pairRow("FilmTTK", value(4, "#.##"), angle(4, "#.##"), text(4090));

    // Depths in display length units, as the analysis gives them.
    const auto shearCell = [&](int k, int c, const char* pattern) {
        return [&, k, c, pattern] {
            return shown(extreme(shear, k, c), [&](double v) { return TableRun::format(v, pattern); });
        };
    };
    run.nextRow();
    run.pairRow("MaxSSS", shearCell(0, 0, "#"), shearCell(0, 1, "#.0000"),
                units.PressureUnits() + text(4093) + units.LengthUnits());
    run.nextRow();
    run.pairRow("MinBHN", shearCell(1, 0, "#"), shearCell(1, 1, "#.0000"), text(4095) + units.LengthUnits());
}

} // namespace

StepHandler scoringInputsStep()
{
    StepHandler step;
    step.numberBoxes = [](const T_StateNavigator&, const T_State&) { return lubricationBoxes(); };
    step.read = [](T_StateNavigator& navigator, T_State&) { readLubrication(navigator); };
    step.check = [](T_StateNavigator& navigator, T_State&) { return checkLubrication(navigator); };
    step.table = [](T_StateNavigator& navigator, T_State&, TableRun& run, bool&) { scoringTable(navigator, run); };
    return step;
}

} // namespace cindrel::sequence
