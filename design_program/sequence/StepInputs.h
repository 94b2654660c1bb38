#pragma once

#include "sequence/Ports.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cindrel::sequence {

// Reads the inputs of the main window's step panels as every step reads them,
// and writes corrected values back. A control that does not exist raises
// ControlMissing; a number that cannot be held raises the run-time error, so
// that a step's reading ends at the statement that failed.
class StepInputs {
public:
    StepInputs(Controls& controls, const Units& units) : controls_(controls), units_(units) {}

    // The control's text (a text box's text, a label's caption, a check box's value).
    std::string text(std::string_view name, int index = -1) const;
    // The number the text is, as a user types one; 0 for a text of blanks
    // only. A text that is neither (only a box the user cannot reach still
    // holds one when its step reads it) gives its leading number, 0 when it
    // does not begin with one.
    double boxValue(std::string_view name, int index = -1) const;
    // The box value rounded to a whole number, halves to even; Overflow
    // outside the 32-bit range.
    std::int32_t wholeValue(std::string_view name, int index = -1) const;
    // A hidden label's or a check box's caption read by its leading number, 0
    // when it does not begin with one: no user types it, and the panel
    // rebuilt from it takes it the same way.
    double labelValue(std::string_view name, int index = -1) const;
    // The label value rounded to a whole number, halves to even; Overflow
    // outside the 32-bit range.
    std::int32_t wholeLabelValue(std::string_view name, int index = -1) const;
    // A hidden mode label's value, compared by the caller with exact whole numbers.
    double modeValue(std::string_view name, int index = -1) const { return labelValue(name, index); }
    // A mode label or check box read as true when its value is not 0.
    bool flag(std::string_view name, int index = -1) const { return labelValue(name, index) != 0; }
    // A typed length in inches: the box value over the display length factor.
    double lengthInput(std::string_view name, int index = -1) const;
    // True while the box shows `shown` as the program writes it, in `pattern`:
    // the user did not edit it, so the value it stands for is the one it was
    // written from, unrounded, not its rounded text read back. False for a
    // value the pattern cannot show.
    bool showsUnedited(std::string_view name, int index, double shown, std::string_view pattern) const;

    // Sets a control's text as it stands.
    void write(std::string_view name, int index, std::string_view text);
    // Writes a number back as plain text with up to 15 significant digits.
    void writeNumber(std::string_view name, int index, double value);

    const Units& units() const { return units_; }

private:
    Controls& controls_;
    const Units& units_;
};

// The main window's control of a name and array index.
ControlId mainWindowControl(std::string_view name, int index = -1);

// The numbers a box takes where the steps can rate only some of those that
// may be typed: from `least` to `most`, both taken, whole numbers only where
// `whole`. `unit` follows a limit where the message names it (" in",
// " degrees"); `takes` tells the whole range in words, to end the message
// ("a whole number from 5 to 10000").
struct NumberRange {
    double least = 0;
    double most = 0;
    bool whole = false;
    std::string unit;
    std::string takes;

    friend bool operator==(const NumberRange&, const NumberRange&) = default;
};

// What is wrong with a number for a range, in words that follow the number
// ("is negative", "is more than 85 degrees", "is not a whole number"); none
// when the range takes it. A range with no upper limit has `most` infinite.
std::optional<std::string> outsideRange(const NumberRange& range, double value);

// A box of a step's panel that the step reads a number from, named as the
// panel and the step's checks name it ("The pressure angle"). A factor's
// override mark, a trailing "*", is part of a number only where markAllowed.
// A box the panel's own rule may hide while the step reads it carries
// readWhileHidden, the sentence that tells which choice reads it and how to
// show it: it is checked hidden too, since the user could not see what it
// would be read as. A box with a range refuses, at the same time, a number
// outside it (an empty box being 0).
struct NumberBox {
    std::string name;
    int index = -1;
    std::string caption;
    bool markAllowed = false;
    std::string readWhileHidden = {};
    std::optional<NumberRange> range = {};

    friend bool operator==(const NumberBox&, const NumberBox&) = default;
};
using NumberBoxes = std::vector<NumberBox>;

// Whether a box's text may be read: blanks only (the step's own meaning of
// an empty box), or a number as a user types one. Where the override mark is
// allowed (a factor, handed on as text and read by its leading number) it
// may end the number, and the number must be one that reading takes whole:
// "1,000" there is no factor of a thousand.
bool readableNumberText(std::string_view text, bool markAllowed);

// The first of the boxes that a user can reach on the panel, or that is read
// while hidden, whose text cannot be read or holds a number outside the box's
// range, with that text and, for the latter, what is wrong with the number;
// none when every such box can be read.
struct UnreadableBox {
    NumberBox box;
    std::string text;
    bool hidden = false;
    std::optional<std::string> outside = {};
};
// What the user is told of such a box: the one message for a text that is no
// number, or the number and what the box takes; for a hidden box, then the
// box's readWhileHidden.
std::string unreadableBoxMessage(const UnreadableBox& unreadable);
std::optional<UnreadableBox> firstUnreadableBox(const Controls& controls, const ControlId& panel,
                                                const NumberBoxes& boxes);

} // namespace cindrel::sequence
