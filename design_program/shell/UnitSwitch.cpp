#include "shell/UnitSwitch.h"

#include "forms/Form.h"
#include "forms/TextBox.h"
#include "model/MMath.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <cmath>

namespace cindrel::shell {

namespace {

// Six figures bring a switch there and back to the number typed (30000000
// psi, 206843 MPa, 30000000 psi).
constexpr double KeptFigures = 6;

void convertBox(forms::Form& main, const char* name, int index, double from, double to)
{
    auto* box = dynamic_cast<forms::TextBox*>(main.find(QString::fromLatin1(name), index));
    if (box == nullptr || !(from > 0) || !(to > 0) || from == to)
        return;
    const std::optional<double> typed = runtime::typedBoxValue(box->text().toStdString());
    if (!typed || !(*typed > 0))
        return;
    const double converted = *typed / from * to;
    if (!std::isfinite(converted) || !(converted > 0))
        return;
    try {
        const double shown = model::MMath::RoundSignificant(converted, KeptFigures);
        box->setText(QString::fromStdString(runtime::numberText(shown)));
    } catch (const runtime::RuntimeError&) {
        // Beyond the range of a number: the box keeps its text.
    }
}

} // namespace

void keepQuantitiesInSwitchedUnits(forms::Form& main, const UnitSystem& before, const UnitSystem& after)
{
    for (int member : {0, 1})
        convertBox(main, "txtYoungsModulus", member, before.PressureFactor, after.PressureFactor);
    convertBox(main, "txtSurfaceFinish", -1, before.RMSFactor, after.RMSFactor);
}

} // namespace cindrel::shell
