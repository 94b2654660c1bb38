/*
 * Works out Km for the Km tab, by the empirical method. loadDistributionFactor reads the face
 * width and pitch diameter whole. It turns a bad box into a message and the box to go back to. It
 * then adds together Cpf from pinionProportionFactor, Cma from meshAlignmentFactor, the Cpm read
 * from the lblCpm caption, and the Cmc and Ce modifiers. pinionProportionModifier writes that Cpm
 * caption from the bearing offset and span. BearingSpanChecks keeps counts of failures in a row
 * across calls, so only a repeated lost-focus failure produces a message.
 */
#include "LoadDistribution.h"

#include "BoxNumber.h"

#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <cmath>

namespace cindrel::agma {

namespace {

// The A, B and C of Cma = A + B F + C F², one row per kind of gearing in option-index order.
struct CmaConstants {
    double a, b, c;
};
// Open, commercial enclosed, precision enclosed, extra precision enclosed.
constexpr std::array<CmaConstants, 4> CmaByGearStyle = {{
    {0.247, 0.0167, -0.0000765},
    {0.127, 0.0158, -0.0001093},
    {0.0675, 0.0128, -0.0000926},
    {0.038, 0.0102, -0.0000822},
}};

constexpr double SmallestFaceRatio = 0.05; // F/(10d) is never taken smaller
constexpr double CpfLimit = 40;            // face widths the Cpf curves cover
constexpr double WarningLimit = 60;        // beyond it no Km is worked out
constexpr double OverhangRatio = 0.175;    // S1/S from which Cpm is 1.1
// Cmc and Ce are 0.8 when their box is ticked and 1.0 when it is cleared.
constexpr double ModifierTicked = 0.8;
constexpr double ModifierCleared = 1.0;

const char* const KmTitle = "Km message";
const char* const BeyondCpfText = "You are exceeding the AGMA limits for the facewidth.  You may continue,\n"
                                  "however, the calculated Km factor will tend to be optimistic.";
const char* const FarOutText = "The facewidth is far out of bounds and a calculated\n"
                               "Km value is outside the scope of this program.  Use\n"
                               "a Km value based on experience";

std::string threeDecimals(double x) { return runtime::formatNumber(x, "0.000"); }

} // namespace

// Example: F 2, d 4 gives F/(10d) 0.05, and the middle branch gives 0.05 - 0.0375 + 0.025 =
// 0.0375. F 0.5, d 4 gives 0.0125, which is raised to 0.05, so Cpf is 0.025. Each branch's result
// is narrowed to float.
double pinionProportionFactor(double faceWidth, double pitchDiameter) {
    const double f = faceWidth;
    // Between 40 and 60 inch, loadDistributionFactor still works Km, but the Cpf·Cpm term then
    // drops out.
    if (f > CpfLimit)
        return 0;
    // loadDistributionFactor calls this only after it has checked that d is above 0.
    const double ratio = std::max(runtime::divide(f, 10 * pitchDiameter), SmallestFaceRatio);
    if (f <= 1)
        return static_cast<float>(ratio - 0.025);
    if (f <= 17)
        return static_cast<float>(ratio - 0.0375 + 0.0125 * f);
    return static_cast<float>(ratio - 0.1109 + 0.0207 * f - 0.000228 * f * f);
}

double meshAlignmentFactor(std::optional<int> gearStyle, double faceWidth) {
    // Example: open gearing at F 2 gives 0.247 + 0.0334 - 0.000306 = 0.280094.
    const int style = gearStyle && *gearStyle >= 0 && *gearStyle < 4 ? *gearStyle : 0;
    const CmaConstants& k = CmaByGearStyle[static_cast<std::size_t>(style)];
    return runtime::checkFinite(k.a + k.b * faceWidth + k.c * faceWidth * faceWidth);
}

// Example: "3" with four options is 3. "2.5", "4", "-1" and "" are nullopt.
std::optional<int> optionNamed(std::string_view labelText, int optionCount) {
    if (!runtime::isNumeric(labelText))
        return std::nullopt;
    const double index = runtime::toNumber(labelText);
    if (index < 0 || index >= optionCount || index != std::floor(index))
        return std::nullopt;
    return static_cast<int>(index);
}

std::string_view cmcCaption(bool leadsModified) { return leadsModified ? "Cmc=0.8" : "Cmc=1.0"; }
std::string_view ceCaption(bool adjustedAtAssembly) { return adjustedAtAssembly ? "Ce=0.8" : "Ce=1.0"; }

KmOutcome loadDistributionFactor(const KmInputs& inputs) {
    KmOutcome outcome;
    // Leaves km as nullopt so txtKm keeps its text. The empty title means the program's own.
    const auto sendBack = [&](const char* text, SetInputsBox box) {
        outcome.message = CalculatorMessage{text, ""};
        outcome.focus = box;
        return outcome;
    };
    try {
        // Face and diameter count only as whole numbers: "1,5" is no face of 1.
        const double d = typedBoxNumber(inputs.pitchDiameter).value_or(0);
        // An unreadable diameter has become 0 here, so it gets this message rather than a "not a
        // number" one. The negated test also rejects NaN.
        if (!(d > 0))
            return sendBack("Operating pitch diameter not valid", SetInputsBox::PitchDiameter);
        const double ce = inputs.adjustedAtAssembly ? ModifierTicked : ModifierCleared;
        const double cmc = inputs.leadsModified ? ModifierTicked : ModifierCleared;
        const std::optional<double> face = typedBoxNumber(inputs.faceWidth);
        if (!face)
            return sendBack("Face width is not a number", SetInputsBox::FaceWidth);
        const double f = *face;
        if (f < 0)
            return sendBack("Face width is negative, can't be", SetInputsBox::FaceWidth);
        if (f == 0)
            return sendBack("Face width not filled in", SetInputsBox::FaceWidth);
        // Past 60 inch, txtKm is emptied and the equation stays empty.
        if (f > WarningLimit) {
            outcome.message = CalculatorMessage{FarOutText, KmTitle};
            outcome.km = "";
            return outcome;
        }
        // The warning is kept in the outcome and the calculation goes on.
        if (f > CpfLimit)
            outcome.message = CalculatorMessage{BeyondCpfText, KmTitle};
        const double cpf = pinionProportionFactor(f, d);
        const double cma = meshAlignmentFactor(inputs.gearStyle, f);
        const std::string_view caption = inputs.cpmCaption;
        // Cpm comes from the caption's last three characters: "Cpm= 1.1" reads as 1.1. A caption
        // of three characters or fewer is read whole.
        const double cpm = runtime::leadingNumber(caption.size() > 3 ? caption.substr(caption.size() - 3) : caption);
        // Example: Cmc 1, Cpf 0.0375, Cpm 1.0, Cma 0.280094, Ce 1 gives 1.317594, shown as
        // "1.318".
        const float km = static_cast<float>(1 + cmc * (cpf * cpm + cma * ce));
        outcome.km = runtime::formatNumber(runtime::checkFinite(km), "#.000");
        outcome.equation = "Km = (1 + Cmc*(Cpf*Cpm + Cma*Ce)): " + *outcome.km + " = (1 + " +
                           runtime::numberText(cmc) + "*(" + threeDecimals(cpf) + "*" + threeDecimals(cpm) + " + " +
                           threeDecimals(cma) + "*" + runtime::numberText(ce) + "))";
        return outcome;
    } catch (const runtime::RuntimeError&) {
        // A number beyond the double range in a box: nothing is written.
        outcome.km.reset();
        outcome.equation.clear();
        return outcome;
    }
}

// An offset of 0 sets the straddle caption without asking for Km again. An unreadable offset, or a
// span that is unreadable or 0, changes nothing. Example: S1 2, S 10 gives 0.2, so "Cpm= 1.1". S1
// 1 gives 0.1, so 1.0.
CpmOutcome pinionProportionModifier(std::string_view offset, std::string_view span) {
    const std::optional<double> s1 = typedBoxNumber(offset);
    if (!s1)
        return {};
    if (*s1 == 0)
        return {std::string(CpmStraddleCaption), false};
    const std::optional<double> s = typedBoxNumber(span);
    if (!s || *s == 0)
        return {};
    return {*s1 / *s >= OverhangRatio ? "Cpm= 1.1" : std::string(CpmStraddleCaption), true};
}

// A pass resets the count. A failure that reaches toldAt also resets it, so with toldAt 3 the 3rd,
// 6th and 9th failures in a row each carry the message.
BearingSpanChecks::Outcome BearingSpanChecks::count(bool passed, int& failures, int toldAt, const char* why) {
    if (passed) {
        failures = 0;
        return {};
    }
    if (++failures < toldAt)
        return {false, {}};
    failures = 0;
    return {false, why};
}

// A length that is no number passes: leaving the Km tab names it, and
// only as no number.
BearingSpanChecks::Outcome BearingSpanChecks::offsetLeft(std::string_view offset, std::string_view span) {
    // Example: offset 6, span 10 fails, since 6 > 5. Offset 5 passes.
    const std::optional<double> s1 = typedBoxNumber(offset), s = typedBoxNumber(span);
    return count(!s1 || !s || !(*s1 > *s / 2), offsetFailures_, 3,
                 "The offset must be less than half of the span between bearings");
}

// This tests the same inequality as offsetLeft, but keeps its own count and limit.
BearingSpanChecks::Outcome BearingSpanChecks::spanLeft(std::string_view offset, std::string_view span) {
    const std::optional<double> s1 = typedBoxNumber(offset), s = typedBoxNumber(span);
    return count(!s1 || !s || !(2 * *s1 > *s), spanFailures_, 2,
                 "The span between bearings must be at least twice the offset");
}

} // namespace cindrel::agma
