#include "sequence/AgmaHandOver.h"

#include "sequence/T_StateNavigator.h"

#include "agma/BoxNumber.h"
#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include "model/GearBending.h"
#include "model/ModelShell.h"
#include "resources/ResourceStrings.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace cindrel::sequence {

namespace {

constexpr std::string_view AgmaWindow = "frmAGMA";

// The pinion speed the load panel's boxes give, as its step reads them:
// none when the load is given as power and torque, the box holds no speed
// above 0 or the panel has no such box.
std::optional<double> loadPanelSpeed(const Controls& controls)
{
    const auto main = [&controls](std::string_view name) -> std::optional<std::string> {
        try {
            return controls.value(ControlId{"frmMain", std::string(name), -1});
        } catch (const runtime::RuntimeError&) {
            return std::nullopt;
        }
    };
    const std::optional<std::string> mode = main("lblPowerHowInput");
    if (!mode)
        return std::nullopt;
    std::optional<std::string> typed;
    if (runtime::leadingNumber(*mode) == 1)
        typed = main("txtPowerInput2");
    else if (runtime::leadingNumber(*mode) == 2)
        typed = main("txtPowerInput1");
    if (!typed)
        return std::nullopt;
    const std::optional<double> speed = runtime::typedBoxValue(*typed);
    if (!speed || !(*speed > 0) || !std::isfinite(*speed))
        return std::nullopt;
    return speed;
}

// The text "#.000" gives, read back as a number.
double threeDecimals(double value) { return runtime::toNumber(runtime::formatNumber(value, "#.000")); }

} // namespace

ControlId agmaWindowControl(std::string_view name, int index) { return {std::string(AgmaWindow), std::string(name), index}; }

double storedJFactor(double jay)
{
    const float single = static_cast<float>(threeDecimals(jay));
    if (!std::isfinite(single))
        runtime::raise(runtime::Overflow);
    return single;
}

double takenIFactor(double eye)
{
    return runtime::toNumber(runtime::formatNumber(eye, "#,##0.000"));
}

std::string jFactorText(double jay)
{
    if (model::T_Gear::JayFailed(jay))
        return std::string(FailedFactorMark);
    return runtime::formatNumber(jay, "0.000");
}

std::array<bool, 2> failedJFactors(const std::array<double, 2>& jFactors)
{
    return {model::T_Gear::JayFailed(jFactors[0]), model::T_Gear::JayFailed(jFactors[1])};
}

std::string failedMembersText(const std::array<bool, 2>& failed, std::string_view factor)
{
    const std::string name(factor);
    if (failed[0] && failed[1])
        return "Pinion and Gear " + name + " factors failed";
    if (failed[0] || failed[1])
        return std::string(failed[0] ? "Pinion " : "Gear ") + name + " factor failed";
    return {};
}

void T_StateNavigator::TakeIFactor()
{
    IFactor = takenIFactor(ports_.Oset.EyeAGMA());
    IFactorTaken = true;
}

bool T_StateNavigator::IFactorFailed() const
{
    // An I never taken is worked out by the contact-stress getter.
    return (IFactorTaken || IFactor != 0) && !(IFactor > SmallestIFactor);
}

std::string jFailureText(const model::T_Set& Oset, int member)
{
    const model::T_Gear& gear = Oset.member(member);
    model::ModelShell& shell = Oset.shell();
    // Named as the J routine that ran names its trace.
    std::string_view ending = model::AgmaTraceEnding;
    if (gear.FilletRadius() == 0)
        ending = model::FullCircularTraceEnding;
    else if (shell.lastKeyPressed() == model::KeyF12)
        ending = model::TrochoidalTraceEnding;
    std::string trace = "_";
    trace.append(gear.Name()).append(ending);
    const std::string path = shell.activeFileName(false, true) + trace;
    const std::string text = resources::ResourceStrings(member == 0 ? 4113 : 4114);
    // The AGMA routine writes its file only for a J it found, so no setting
    // shows why it failed: say it here, and what to change.
    if (ending == model::AgmaTraceEnding) {
        const std::string name = member == 0 ? "pinion" : "gear";
        std::string said = text + ": the AGMA J routine found no critical section in the fillet the " + name +
                           " hob cuts (there the tooth needs a thickness, a fillet radius and a load height above 0). "
                           "On the \"" + gear.Name() + " Hob\" step press \"Standard Hob\", or check the Hob Addendum, "
                           "Hob Edge Radius, Hob Protuberance and Hob Tooth Thickness against the teeth (normalized or "
                           "actual dimensions, as chosen there); or choose the \"Full Circular\" fillet type for the " +
                           name + " on the \"Tooth Proportions\" step.";
        if (!shell.createCsv())
            return said + " This routine writes no CSV file for a J it could not find.";
        said += " The J routine stopped before writing its CSV file " + path;
        std::error_code error;
        // A file of that name is another run's record.
        if (std::filesystem::is_regular_file(path, error))
            said += ", so the file of that name is from an earlier run";
        return said + ".";
    }
    // The setting reads as off while the design is unsaved.
    if (!shell.createCsv()) {
        return text + "; to see why, save the design, tick \"Create Comma Separated Value files\" under Options, "
                      "Preferences and press Next again: the J routine then writes its file ending in \"" +
               trace + "\" beside the design file";
    }
    std::error_code error;
    const bool fileThere = std::filesystem::is_regular_file(path, error);
    // The other routines write their file on every run, a failed one too.
    if (fileThere)
        return text + ", examine " + path + " for more information";
    return text + "; the J routine's CSV file " + path + " could not be written";
}

std::optional<double> typedElasticCoefficient(const Controls& controls)
{
    std::string shown;
    try {
        shown = controls.value(agmaWindowControl("txtCP"));
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
    // Read as the window reads and marks it, so the Cp shown is the one it rated with.
    if (!agma::carriesMark(shown))
        return std::nullopt;
    const std::optional<double> cp = agma::typedBoxNumber(shown);
    if (!cp || !(*cp > 0) || !std::isfinite(*cp))
        return std::nullopt;
    return cp;
}

void clearShownAllowablePowers(Controls& controls)
{
    constexpr std::string_view MainWindow = "frmMain";
    for (const std::string_view box : {"txtSAC", "txtSAT"}) {
        for (int member : {0, 1})
            controls.setValue({std::string(MainWindow), std::string(box), member}, "");
    }
    controls.setVisible({std::string(MainWindow), "fraAGMA_HPs", -1}, false);
}

void T_StateNavigator::StoreJFactors()
{
    model::T_Set& Oset = ports_.Oset;
    JFactors[0] = storedJFactor(Oset.oPinion->Jay());
    JFactors[1] = storedJFactor(Oset.oGear->Jay());
}

void T_StateNavigator::FillAgmaForm()
{
    Controls& controls = ports_.controls;
    const model::T_Set& Oset = ports_.Oset;
    // A failed factor goes over as the mark: the window works out no power from it.
    controls.setValue(agmaWindowControl("txtEye"),
                      IFactorFailed() ? std::string(FailedFactorMark) : runtime::numberText(IFactor));
    for (int i : {0, 1}) {
        const double jay = JFactors[static_cast<std::size_t>(i)];
        controls.setValue(agmaWindowControl("txtJay", i),
                          model::T_Gear::JayFailed(jay) ? std::string(FailedFactorMark)
                                                        : runtime::numberText(model::MMath::Trunc(jay, 4, ports_.runLog)));
    }
    controls.setValue(agmaWindowControl("txtInps", 1), runtime::formatNumber(Oset.Face(), "#.000"));
    // Twice the rounded radius, as the window has always shown the diameter.
    controls.setValue(agmaWindowControl("txtInps", 2), runtime::numberText(threeDecimals(Oset.oPinion->Rp_o()) * 2));
    controls.setValue(agmaWindowControl("txtInps", 3), runtime::formatNumber(Oset.pd(), "#.000"));
    controls.setValue(agmaWindowControl("txtInps", 4),
                      runtime::formatNumber(runtime::divide(Oset.oGear->N(), Oset.oPinion->N()), "#.000"));
    ports_.agmaWindow.setStopTheEvents(false);
    // The window rates at the design's speed, the one the load panel shows,
    // and its handlers work the cycles and factors that follow it; only a
    // load given as power and torque leaves the speed for the load step.
    if (const std::optional<double> speed = loadPanelSpeed(controls); speed)
        controls.setValue(agmaWindowControl("txtInps", 0), runtime::numberText(*speed));
    // Boxes written with the text they held run no handler: every unmarked
    // factor is worked again, so that none is another design's.
    ports_.agmaWindow.workFactorsAgain();
    controls.setWindowLeft(AgmaWindow, controls.windowLeft("frmMain"));
    controls.setWindowTop(AgmaWindow, controls.windowTop("frmMain"));
    ports_.agmaWindow.selectTab(0);
    state(steps::AgmaFactors).PrintVariables = true;
}

} // namespace cindrel::sequence
