#include "sequence/StepInputs.h"

#include "model/FactorText.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"

namespace cindrel::sequence {

ControlId mainWindowControl(std::string_view name, int index)
{
    return {"frmMain", std::string(name), index};
}

std::string StepInputs::text(std::string_view name, int index) const
{
    return controls_.value(mainWindowControl(name, index));
}

double StepInputs::boxValue(std::string_view name, int index) const
{
    const std::string typed = text(name, index);
    return runtime::typedBoxValue(typed).value_or(runtime::leadingNumber(typed));
}

std::int32_t StepInputs::wholeValue(std::string_view name, int index) const
{
    return runtime::toInt32(boxValue(name, index));
}

double StepInputs::labelValue(std::string_view name, int index) const
{
    return runtime::leadingNumber(text(name, index));
}

std::int32_t StepInputs::wholeLabelValue(std::string_view name, int index) const
{
    return runtime::toInt32(labelValue(name, index));
}

double StepInputs::lengthInput(std::string_view name, int index) const
{
    return runtime::divide(boxValue(name, index), units_.LengthFactor());
}

bool StepInputs::showsUnedited(std::string_view name, int index, double shown, std::string_view pattern) const
{
    return runtime::showsNumber(text(name, index), shown, pattern);
}

void StepInputs::write(std::string_view name, int index, std::string_view text)
{
    controls_.setValue(mainWindowControl(name, index), text);
}

void StepInputs::writeNumber(std::string_view name, int index, double value)
{
    write(name, index, runtime::numberText(value));
}

bool readableNumberText(std::string_view text, bool markAllowed)
{
    if (!markAllowed)
        return runtime::typedBoxValue(text).has_value();
    // A factor's text goes on as it stands, and the rating reads it as this does.
    return model::factorNumber(text).has_value();
}

std::optional<UnreadableBox> firstUnreadableBox(const Controls& controls, const ControlId& panel,
                                                const NumberBoxes& boxes)
{
    for (const NumberBox& box : boxes) {
        const ControlId id = mainWindowControl(box.name, box.index);
        const bool hidden = !controls.reachableOn(id, panel);
        if (hidden && box.readWhileHidden.empty())
            continue;
        std::string text = controls.value(id);
        if (!readableNumberText(text, box.markAllowed))
            return UnreadableBox{box, std::move(text), hidden};
    }
    return std::nullopt;
}

std::string unreadableBoxMessage(const UnreadableBox& unreadable)
{
    std::string message = runtime::notANumberMessage(unreadable.box.caption, unreadable.text);
    if (unreadable.hidden)
        message += " " + unreadable.box.readWhileHidden;
    return message;
}

} // namespace cindrel::sequence
