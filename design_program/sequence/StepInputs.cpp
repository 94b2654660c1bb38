/*
 * Turns the main window's step panel controls into numbers and writes text back into them. It also
 * checks a step's number boxes before the step reads them. firstUnreadableBox walks the boxes in
 * order and stops at the first one whose text cannot be read or whose number falls outside its
 * range. unreadableBoxMessage turns that finding into the sentence the user is shown. Every
 * control is reached through the Controls port by mainWindowControl's id.
 */
#include "sequence/StepInputs.h"

#include "model/FactorText.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"

#include <cmath>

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
    // A text typed as a user types a number gives that number; any other text falls back to its
    // leading number, so "12abc" reads as 12.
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
    // Display units go back to inches: 25.4 typed with a length factor of 25.4 gives 1.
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

std::optional<std::string> outsideRange(const NumberRange& range, double value)
{
    // A limit is written as plain text with the range's unit after it, so 85 with " degrees" gives
    // "85 degrees".
    const auto limit = [&range](double number) { return runtime::numberText(number) + range.unit; };
    // With a least of 0, only negative numbers fall below it, so the message says that rather than
    // "is less than 0".
    if (value < range.least)
        return range.least == 0 ? std::string("is negative") : "is less than " + limit(range.least);
    if (value > range.most)
        return "is more than " + limit(range.most);
    // The whole-number rule is tested only once the value is inside the limits: 7.5 in a whole
    // range from 5 to 10000 gives "is not a whole number".
    if (range.whole && std::trunc(value) != value)
        return std::string("is not a whole number");
    return std::nullopt;
}

std::optional<UnreadableBox> firstUnreadableBox(const Controls& controls, const ControlId& panel,
                                                const NumberBoxes& boxes)
{
    for (const NumberBox& box : boxes) {
        const ControlId id = mainWindowControl(box.name, box.index);
        // A box the user cannot reach is skipped unless it carries readWhileHidden, because the
        // step reads such a box anyway.
        const bool hidden = !controls.reachableOn(id, panel);
        if (hidden && box.readWhileHidden.empty())
            continue;
        std::string text = controls.value(id);
        if (!readableNumberText(text, box.markAllowed))
            return UnreadableBox{box, std::move(text), hidden};
        if (!box.range)
            continue;
        // The text is read the same way readableNumberText accepted it. A blank text gives no
        // value and is then ranged as 0.
        const std::optional<double> value =
            box.markAllowed ? model::factorNumber(text) : runtime::typedBoxValue(text);
        if (std::optional<std::string> outside = outsideRange(*box.range, value.value_or(0)))
            return UnreadableBox{box, std::move(text), hidden, std::move(outside)};
    }
    return std::nullopt;
}

namespace {

// A typed text as a message quotes it: trimmed, and cut short past what a
// message line can show.
std::string quotedTyped(std::string_view text)
{
    constexpr std::size_t Longest = 40;
    // Only blanks and tabs are trimmed, from both ends; a text of nothing else is quoted as "".
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return "\"\"";
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    if (text.size() <= Longest)
        return "\"" + std::string(text) + "\"";
    // Texts longer than 40 characters keep their first 40 and end in an ellipsis inside the
    // quotes.
    return "\"" + std::string(text.substr(0, Longest)) + "\u2026\"";
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

} // namespace

std::string unreadableBoxMessage(const UnreadableBox& unreadable)
{
    const NumberBox& box = unreadable.box;
    std::string message;
    // No range finding means the text itself is no number, so the program's common not-a-number
    // message is used.
    if (!unreadable.outside)
        message = runtime::notANumberMessage(box.caption, unreadable.text);
    else if (blank(unreadable.text))
        message = box.caption + ": the box is empty. Type " + box.range->takes + ".";
    else
        message = box.caption + ": " + quotedTyped(unreadable.text) + " " + *unreadable.outside + ". Type " +
                  box.range->takes + ".";
    // For a hidden box, the sentence telling which choice reads it and how to show it follows.
    if (unreadable.hidden)
        message += " " + box.readWhileHidden;
    return message;
}

} // namespace cindrel::sequence
