/*
 * Entry points for an automation client that stands in for the inputs dialog. LoadLocals stores
 * one element's values in per-element arrays and in the settings. GetInputs hands them back to the
 * mesh code in the dialog's shape, and LaunchDrawings draws the three meshes. Every public entry
 * first calls Initialize, which registers this object as the program's input source once and hides
 * the File menu. Most stores run through step, which swallows a RuntimeError so that one bad value
 * does not stop the others; LoadLocals reports whether all of them succeeded.
 */
#include "shell/clsExposeVantrope.h"

#include "shell/Startup.h"
#include "shell/frmGears.h"

#include "forms/MenuItem.h"
#include "runtime/RuntimeError.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

namespace vantrope {

namespace {

// A value handed over that is not a finite number would only turn into a
// broken drawing later: the step that takes it fails instead.
void requireFinite(std::initializer_list<double> values)
{
    // The first value that is NaN or infinite raises Overflow. The callers check before assigning,
    // so a raise leaves that step's fields as they were.
    for (double value : values)
        if (!std::isfinite(value))
            runtime::raise(runtime::Overflow);
}

// Runs one step, ignoring its failure; false when it failed.
template <typename Step>
bool step(Step&& body)
{
    // Only runtime::RuntimeError is swallowed here; any other exception still reaches the caller.
    try {
        body();
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

std::string numberText(double value)
{
    std::ostringstream text;
    // Twelve significant digits keep a refusal readable, e.g. 0.1 prints as "0.1" and not as its
    // full binary expansion.
    text.precision(12);
    text << value;
    return text.str();
}

// An element whose outline cannot be drawn would otherwise be taken with
// success and leave the drawing empty: the client is told instead. Values
// that are not numbers at all fail their own step, as before.
void requireDrawable(const exposevantrope::LoadLocalsArguments& a)
{
    std::string problem;
    // The checks run in order and only the first problem found is reported. A thickness or
    // addendum that is not finite is left to requireFinite in its own step. With 20 teeth the
    // pitch radius here is 10, so an addendum of 10 or -10 is refused.
    if (a.NumberOfTeeth < 2)
        problem = "number of teeth " + std::to_string(a.NumberOfTeeth) + " (at least 2 are needed)";
    else if (std::isfinite(a.ToothThickness) && !(a.ToothThickness > 0 && a.ToothThickness < 1))
        problem = "tooth thickness " + numberText(a.ToothThickness) + " (a fraction of the circular pitch, above 0 and below 1)";
    else if (std::isfinite(a.Addendum) && std::abs(a.Addendum) >= a.NumberOfTeeth / 2.0)
        problem = "addendum " + numberText(a.Addendum) + " (not below the pitch radius " +
                  numberText(a.NumberOfTeeth / 2.0) + ")";
    // The raise is not inside step, so it reaches the client and nothing of this call is stored.
    if (!problem.empty())
        runtime::raise(runtime::InvalidProcedureCall,
                       "element " + std::to_string(a.GearElement) + " cannot be drawn: " + problem);
}

void checkIndex(std::int32_t index)
{
    // Accepts 0 through 4; anything else raises SubscriptOutOfRange to the caller.
    if (index < 0 || index > 4)
        runtime::raise(runtime::SubscriptOutOfRange);
}

} // namespace

clsExposeVantrope::clsExposeVantrope(Startup& startup) : startup_(startup) {}

// Clears the program's pointer only when it still points at this object; another source set later
// is left alone.
clsExposeVantrope::~clsExposeVantrope()
{
    // The program must not read from an object that is gone.
    if (startup_.OinputSource == this)
        startup_.OinputSource = nullptr;
}

void clsExposeVantrope::Initialize()
{
    // Runs once per object. Whichever entry the client calls first registers the exposer.
    if (initialized_)
        return;
    initialized_ = true;
    step([&] { startup_.trace().write("clsExposeVantrope_Initialize"); });
    // Not wrapped in step: from here on the program reads its inputs from this object.
    startup_.SetExposer(this);
    step([&] {
        // The File menu is only touched while the program has not ended.
        if (!startup_.hasEnded())
            startup_.gears().menu("mnuFile").setVisible(false);
    });
}

std::int32_t clsExposeVantrope::LoadLocals(const exposevantrope::LoadLocalsArguments& a)
{
    Initialize();
    // Elements are 1 pinion tool, 2 pinion, 3 gear, 4 gear tool. Any other number returns 0
    // without raising and stores nothing.
    const std::int32_t e = a.GearElement;
    if (e < 1 || e > 4)
        return 0;
    requireDrawable(a);
    // The &= does not short-circuit, so all eight steps run even after one fails. The result is 1
    // only if every step succeeded.
    bool ok = true;
    ok &= step([&] { teeth_[e] = a.NumberOfTeeth; });
    ok &= step([&] {
        // One pressure angle serves all elements and is kept in degrees; GetInputs converts it.
        requireFinite({a.PressureAngleDegrees});
        pressureAngleDegrees_ = a.PressureAngleDegrees;
    });
    ok &= step([&] {
        // An absent protuberance is stored as 0.
        const double protuberance = a.Protuberance.value_or(0.0);
        requireFinite({a.Addendum, a.WholeDepthFactor, a.EdgeBreak, a.ToothThickness, protuberance});
        addendum_[e] = a.Addendum;
        wholeDepth_[e] = a.WholeDepthFactor;
        edgeBreak_[e] = a.EdgeBreak;
        toothThickness_[e] = a.ToothThickness;
        protuberance_[e] = protuberance;
    });
    ok &= step([&] {
        // One backlash serves the whole pinion and gear mesh; when absent it is 0.
        const double backlash = a.BackaLasha.value_or(0.0);
        requireFinite({backlash});
        backlash_ = backlash;
    });
    ok &= step([&] { startup_.DialogFileName = a.FileName.value_or(std::string()); });
    ok &= step([&] {
        requireFinite({a.CenterDistance});
        // Mesh m joins elements m+1 and m+2. Element 1 sets mesh 0's distance, elements 2 and 3
        // both set mesh 1's (the later call wins), and element 4 sets mesh 2's. Only element 3
        // sets whether the gear is internal or external.
        if (e == 2 || e == 3) {
            fullRootRadius_[e] = a.FullRootRadius;
            centerDistance_[1] = a.CenterDistance;
            if (e == 3)
                gearIntExt_ = a.InternalExternal;
        } else if (e == 1) {
            centerDistance_[0] = a.CenterDistance;
        } else {
            centerDistance_[2] = a.CenterDistance;
        }
    });
    ok &= step([&] {
        // An absent pitch counts as 1, giving a sizer of 1; a pitch of 4 gives 0.25. Zero raises
        // DivisionByZero, and a pitch small enough for its reciprocal to become infinite fails
        // requireFinite.
        const double pitch = a.OperatingTransDP.value_or(1.0);
        if (pitch == 0.0)
            runtime::raise(runtime::DivisionByZero);
        const double sizer = 1.0 / pitch;
        requireFinite({pitch, sizer});
        if (!startup_.Osettings)
            runtime::raise(runtime::ObjectVariableNotSet);
        startup_.Osettings->GearSizer = sizer;
    });
    ok &= step([&] {
        // The range check comes before the narrowing cast, so for example 40000 raises Overflow
        // instead of wrapping.
        const std::int32_t unit = a.DP0Module1.value_or(0);
        if (unit < std::numeric_limits<std::int16_t>::min() || unit > std::numeric_limits<std::int16_t>::max())
            runtime::raise(runtime::Overflow);
        if (!startup_.Osettings)
            runtime::raise(runtime::ObjectVariableNotSet);
        startup_.Osettings->GearSizerOPT = static_cast<std::int16_t>(unit);
    });
    return ok ? 1 : 0;
}

// Index and MeshIndex are checked before anything is written. A raise here is not caught and
// reaches the caller.
std::int32_t clsExposeVantrope::GetInputs(std::int16_t Index, ElementInputs& v, std::int16_t MeshIndex)
{
    checkIndex(Index);
    checkIndex(MeshIndex);
    const int i = Index;
    v.NumbTeeth = teeth_[i];
    // Degrees to radians: 20 gives about 0.349.
    v.PressAng = pressureAngleDegrees_ * std::numbers::pi / 180.0;
    v.CenterDist = centerDistance_[MeshIndex];
    v.Addendum = addendum_[i];
    v.Dedendum = wholeDepth_[i];
    v.EdgeBreak = edgeBreak_[i];
    v.ToothThickness = toothThickness_[i];
    // Tools are always external, have no backlash and have a full root radius. For Index 0 neither
    // branch runs, so Protube, IntExt, BackLash and FRR keep what v held.
    if (i == 1 || i == 4) {
        v.Protube = protuberance_[i];
        v.IntExt = 1;
        v.BackLash = 0;
        v.FRR = true;
    } else if (i == 2 || i == 3) {
        v.Protube = 0;
        // The pinion is always external; the gear takes the flag stored from element 3.
        v.IntExt = i == 2 ? std::int16_t{1} : gearIntExt_;
        // Backlash is reported only for reads of the pinion and gear mesh.
        v.BackLash = MeshIndex == 1 ? backlash_ : 0.0;
        v.FRR = fullRootRadius_[i];
    }
    return 1;
}

// Copies the client's fields in, reads, and copies them back. Any field the typed overload leaves
// unset returns as the client sent it.
std::int32_t clsExposeVantrope::GetInputs(exposevantrope::GetInputsArguments& a)
{
    Initialize();
    ElementInputs v;
    v.NumbTeeth = a.NumbTeeth;
    v.PressAng = a.PressAng;
    v.CenterDist = a.CenterDist;
    v.Addendum = a.Addendum;
    v.Dedendum = a.Dedendum;
    v.EdgeBreak = a.EdgeBreak;
    v.ToothThickness = a.ToothThickness;
    v.IntExt = a.INTEXTo;
    v.Protube = a.Protuberance;
    v.BackLash = a.BackLash;
    v.FRR = a.FullRR;
    const std::int32_t result = GetInputs(a.Index, v, a.MeshIndex);
    a.NumbTeeth = v.NumbTeeth;
    a.PressAng = v.PressAng;
    a.CenterDist = v.CenterDist;
    a.Addendum = v.Addendum;
    a.Dedendum = v.Dedendum;
    a.EdgeBreak = v.EdgeBreak;
    a.ToothThickness = v.ToothThickness;
    a.INTEXTo = v.IntExt;
    a.Protuberance = v.Protube;
    a.BackLash = v.BackLash;
    a.FullRR = v.FRR;
    return result;
}

void clsExposeVantrope::LaunchDrawings()
{
    // The typed overload does not call Initialize, so this overload does.
    Initialize();
    // After the end of the program there is nothing left to draw on.
    if (startup_.hasEnded() || !startup_.OmeshMaster)
        return;
    clsMeshMaster& master = *startup_.OmeshMaster;
    // A failure to show the menu does not stop the drawing.
    step([&] { startup_.gears().ShowMenu(true); });
    // Each generated element takes its tooth from its tool in that tool's
    // mesh, which the pinion and gear mesh then draws.
    for (std::int16_t mesh : {0, 2})
        master.LoadAndDraw(mesh);
    // The pinion and gear mesh becomes active and is drawn last. None of the LoadAndDraw calls is
    // wrapped in step, so their failures reach the client.
    master.SetActiveMesh(1);
    master.LoadAndDraw(1);
    // What the elements took, for a look in the log file.
    step([&] {
        std::ostringstream line;
        line.precision(12);
        line << "LaunchDrawings";
        for (const clsGear* element : {master.OpiniTool.get(), master.Opini.get(), master.Ogear.get(),
                                       master.OgearTool.get()})
            if (element)
                line << ", element " << element->Name << " N " << element->N << " Rb " << element->Rb;
        startup_.trace().write(line.str());
    });
}

void clsExposeVantrope::ExternalEndProgram(bool& UsingResumeNextOnError)
{
    Initialize();
    // The program ends only when the client passes true; the flag itself is never changed here.
    if (UsingResumeNextOnError)
        startup_.EndProgram();
}

} // namespace vantrope
