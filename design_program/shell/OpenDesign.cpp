/*
 * Keeps each member's involute form allowance in the held pair in step with the manufacturing
 * window's clearance boxes. It also answers whether the centre distance box shows its own standard
 * offer. designFormAllowance reads a member's box through clearanceBox, or else derives a default
 * from the pair; followDesignFormAllowance stores both members' values, and
 * connectDesignFormAllowance reruns it on each box change.
 */
#include "shell/OpenDesign.h"

#include "shell/SequencePorts.h"
#include "shell/Startup.h"

#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "sequence/StepsMainInputs.h"

#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/TextBox.h"
#include "runtime/NumberText.h"

#include <cmath>
#include <exception>

namespace cindrel::shell {

namespace open_design {

const QString ManufacturingWindow = QStringLiteral("frmMFGOutputs");

forms::TextBox* clearanceBox(Startup& startup, int member)
{
    forms::Form* window = startup.windows().find(ManufacturingWindow);
    if (window == nullptr || !window->isLoaded())
        return nullptr;
    return dynamic_cast<forms::TextBox*>(
        startup.windows().findControl(ManufacturingWindow, QStringLiteral("txtTIF"), member));
}

} // namespace open_design

bool centreDistanceShowsItsOwnOffer(Startup& startup)
{
    try {
        FormControls controls(startup.windows());
        DisplayUnits units(startup.units());
        return sequence::boxShowsItsOwnStandard(controls, units);
    } catch (const std::exception&) {
        // A window without the boxes shows no offer.
        return false;
    }
}

std::optional<double> designFormAllowance(Startup& startup, int member)
{
    const model::T_Set* pair = startup.Oset();
    if (pair == nullptr)
        return std::nullopt;
    if (const forms::TextBox* box = open_design::clearanceBox(startup, member)) {
        const std::optional<double> typed = runtime::typedBoxValue(box->text().toStdString());
        // A typed value counts only when it is finite and not negative; text that does not read,
        // NaN or -0.1 falls through to the default.
        if (typed && std::isfinite(*typed) && *typed >= 0)
            return typed;
    }
    // For example, a Pd_n of 10 gives 0.025 / 10 = 0.0025; a pitch that is 0, negative, NaN or
    // infinite gives none, and that member's allowance is left unchanged.
    const double pitch = pair->Pd_n();
    if (!(pitch > 0) || !std::isfinite(pitch))
        return std::nullopt;
    return 0.025 / pitch;
}

void followDesignFormAllowance(Startup& startup)
{
    model::T_Set* pair = startup.Oset();
    if (pair == nullptr)
        return;
    for (int member : {0, 1})
        if (const std::optional<double> allowance = designFormAllowance(startup, member))
            pair->member(member).aaInvoluteFormAllowance(*allowance);
}

void connectDesignFormAllowance(Startup& startup)
{
    // Only the boxes present now are connected, and startup is held by reference, so it must
    // outlive them; a change in either box refreshes both members.
    for (int member : {0, 1})
        if (forms::TextBox* box = open_design::clearanceBox(startup, member))
            box->onChange.connect([&startup] { followDesignFormAllowance(startup); });
}

} // namespace cindrel::shell
