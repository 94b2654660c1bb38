/*
 * Keeps the three life boxes (pinion cycles, gear cycles, hours) in step, and works the stress
 * cycle factors Yn and Zn from the cycles. deriveLife reads the changed life box together with the
 * speed, ratio and contacts, and writes the other two boxes. stressCycleFactors takes each member
 * that has a material record and picks the curve above or below the knee from the record's
 * columns. It formats the factor with its equation parts, and any runtime error from a cell turns
 * that factor into FactorError.
 */
#include "StressCycles.h"

#include "BoxNumber.h"

#include "model/MMath.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <cmath>

namespace cindrel::agma {

namespace {

namespace Col = MaterialColumn;

// A below-knee coefficient cell equal to this, compared exactly, chooses the curve from
// bendingCurveForHardness instead.
constexpr double ByHardness = 666; // a bending curve chosen from the hardness

struct Curve {
    double coefficient = 0;
    double exponent = 0;
};

// The bending curves of through-hardened steels, by hardness (HB).
std::optional<Curve> bendingCurveForHardness(double hb) {
    // Thresholds are lower bounds tried from the top: HB 300 takes the middle curve, and HB 160
    // the lowest.
    if (hb >= 400)
        return Curve{9.4518, -0.148};
    if (hb >= 250)
        return Curve{4.9404, -0.1045};
    if (hb >= 160)
        return Curve{2.3194, -0.0538};
    return std::nullopt;
}

// Coefficient and exponent from two cells, each of which must be a number as
// a whole.
Curve curveAt(const MaterialRecord& material, int column) {
    // The exponent comes from the column after the coefficient. A raised error reaches the catch
    // in the factor functions.
    return {runtime::toNumber(material.text(column)), runtime::toNumber(material.text(column + 1))};
}

CycleFactor factorOf(const Curve& curve, double cycles, std::string_view cyclesText) {
    // The factor is coefficient × cycles^exponent with three decimals. The equation quotes the
    // cycles box text as it stands.
    const double value = curve.coefficient * runtime::power(cycles, curve.exponent);
    return {runtime::formatNumber(runtime::checkFinite(value), "#.000"),
            runtime::numberText(curve.coefficient) + " * " + std::string(cyclesText),
            runtime::numberText(curve.exponent)};
}

CycleFactor failed() { return {std::string(FactorError), {}, {}}; }

CycleFactor bendingFactor(const StressCycleMember& member, double n, bool& conservativeShown) {
    const MaterialRecord& m = *member.material;
    try {
        // An empty knee cell reads 0, so every cycle count then takes the above-knee curve.
        if (n >= m.leadingNumber(Col::YnKnee)) {
            conservativeShown = true;
            return factorOf(curveAt(m, member.conservative ? Col::YnAboveKneeConservative : Col::YnAboveKnee), n,
                            member.cycles);
        }
        conservativeShown = false;
        // Below the knee, counts under the lowest cycles are raised to it: with a lowest of 1000,
        // 500 cycles are worked as 1000.
        n = std::max(n, m.leadingNumber(Col::YnLowestCycles));
        if (runtime::toNumber(m.text(Col::YnBelowKnee)) != ByHardness)
            return factorOf(curveAt(m, Col::YnBelowKnee), n, member.cycles);
        const std::optional<double> hardness = typedBoxNumber(member.hardness);
        if (!hardness)
            return failed(); // no curve from the first digits of "300,5"
        const std::optional<Curve> curve = bendingCurveForHardness(*hardness);
        // Below HB 160 the factor fails, and the NoCurveBelow160 text goes into the equation slot.
        if (!curve)
            return {std::string(FactorError), std::string(NoCurveBelow160), {}};
        return factorOf(*curve, n, member.cycles);
    } catch (const runtime::RuntimeError&) {
        return failed();
    }
}

CycleFactor pittingFactor(const StressCycleMember& member, double n) {
    const MaterialRecord& m = *member.material;
    try {
        if (n >= m.leadingNumber(Col::ZnKnee))
            return factorOf(curveAt(m, member.conservative ? Col::ZnAboveKneeConservative : Col::ZnAboveKnee), n,
                            member.cycles);
        // Pitting follows the bending path, without the hardness choice or the conservativeShown
        // flag.
        return factorOf(curveAt(m, Col::ZnBelowKnee), std::max(n, m.leadingNumber(Col::ZnLowestCycles)), member.cycles);
    } catch (const runtime::RuntimeError&) {
        return failed();
    }
}

} // namespace

std::string lifeText(double value) {
    // Whole values print with no decimals; others keep up to six, so 12.5 prints as "12.5".
    if (value == std::trunc(value))
        return runtime::formatNumber(value, "0");
    return runtime::formatNumber(value, "0.0#####");
}

std::optional<double> lifeNumber(std::string_view text) {
    const std::optional<double> value = typedBoxNumber(text);
    // A negative reading counts as no number.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

LifeOutcome deriveLife(int changed, const LifeInputs& inputs, runtime::ErrorReporter& errors) {
    LifeOutcome outcome;
    // A speed or ratio that is not a number is asked for as a missing one.
    const float np = static_cast<float>(typedBoxNumber(inputs.speed).value_or(0));
    const float mG = static_cast<float>(typedBoxNumber(inputs.ratio).value_or(0));
    if (np == 0) {
        outcome.message = CalculatorMessage{"Set RPM of pinion", ""};
        outcome.focus = SetInputsBox::Speed;
        return outcome;
    }
    if (mG == 0) {
        outcome.message = CalculatorMessage{"Set gear ratio", ""};
        outcome.focus = SetInputsBox::Ratio;
        return outcome;
    }
    const std::optional<double> contacts0 = lifeNumber(inputs.contacts[0]);
    const std::optional<double> contacts1 = lifeNumber(inputs.contacts[1]);
    // Contacts that are below 1 or no number end the call with no message and no change.
    if (!contacts0 || !contacts1 || *contacts0 < 1 || *contacts1 < 1)
        return outcome;
    const float q0 = static_cast<float>(*contacts0);
    const float q1 = static_cast<float>(*contacts1);
    // Only the changed box is read; a text that is no number leaves the
    // others as they stand, as a missing speed does.
    if (changed < PinionCycles || changed > Hours)
        return outcome;
    const std::optional<double> given = lifeNumber(inputs.life[static_cast<std::size_t>(changed)]);
    if (!given)
        return outcome;
    const float typed = static_cast<float>(*given);

    // A non-finite result is reported as Overflow for txtLife_Change, and that box is left out of
    // outcome.life.
    const auto write = [&](int box, float value, int places) {
        if (std::isfinite(value))
            outcome.life[static_cast<std::size_t>(box)] = lifeText(model::MMath::Trunc(value, places, errors));
        else
            errors.reportError("frmAGMA", "txtLife_Change", std::to_string(runtime::Overflow),
                               runtime::errorDescription(runtime::Overflow), "life box " + std::to_string(box));
    };
    switch (changed) {
    case PinionCycles:
        // 108,000,000 pinion cycles, one contact each, ratio 3 and 1800 rpm give 36,000,000 gear
        // cycles and 1000 hours.
        write(GearCycles, typed / q0 / mG * q1, 0);
        write(Hours, typed / 60 / np / q0, 1);
        break;
    case GearCycles:
        write(PinionCycles, typed / q1 * mG * q0, 0);
        // 36,000,000 gear cycles with the same inputs give 108,000,000 pinion cycles and 1000
        // hours.
        write(Hours, typed / 60 / np / q1 * mG, 1);
        break;
    case Hours:
        write(PinionCycles, typed * 60 * np * q0, 0);
        // 1000 hours give 108,000,000 pinion and 36,000,000 gear cycles.
        write(GearCycles, typed * 60 * np * q1 / mG, 0);
        break;
    default:
        return outcome;
    }
    // This is set once a derivation ran, even when a write overflowed.
    outcome.stressCyclesFollow = true;
    return outcome;
}

std::optional<std::string> pinionCyclesFromSpeed(std::string_view hours, std::string_view contacts, std::string_view speed) {
    const std::optional<double> h = lifeNumber(hours);
    const std::optional<double> q = lifeNumber(contacts);
    const std::optional<double> np = typedBoxNumber(speed);
    if (!h || !q || !np)
        return std::nullopt;
    // The product is worked in float, and a non-finite result keeps the box.
    const float cycles = static_cast<float>(*h) * 60 * static_cast<float>(*q) * static_cast<float>(*np);
    if (!std::isfinite(cycles))
        return std::nullopt;
    return lifeText(cycles);
}

std::optional<std::string> gearCyclesFromRatio(std::string_view pinionCycles, std::string_view ratio) {
    const float mG = static_cast<float>(typedBoxNumber(ratio).value_or(0));
    // The negated test also rejects NaN. Ratio 3 turns 108,000,000 pinion cycles into 36,000,000.
    if (!(mG > 1))
        return std::nullopt;
    const std::optional<double> pinion = lifeNumber(pinionCycles);
    if (!pinion)
        return std::nullopt;
    const float cycles = static_cast<float>(*pinion) / mG;
    if (!std::isfinite(cycles))
        return std::nullopt;
    return lifeText(cycles);
}

StressCycleOutcome stressCycleFactors(const std::array<StressCycleMember, 2>& members) {
    StressCycleOutcome outcome;
    const std::array<std::optional<double>, 2> cycles = {lifeNumber(members[0].cycles), lifeNumber(members[1].cycles)};
    // Cycles that are no number stop everything with no message. A zero count sets noCycles
    // instead.
    if (!cycles[0] || !cycles[1])
        return outcome;
    if (*cycles[0] * *cycles[1] == 0) {
        outcome.noCycles = true;
        return outcome;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        // A member without a material keeps its default slot in outcome.members.
        if (members[i].material == nullptr)
            continue;
        MemberCycleFactors factors;
        factors.yn = bendingFactor(members[i], *cycles[i], factors.conservativeShown);
        factors.zn = pittingFactor(members[i], *cycles[i]);
        outcome.members[i] = std::move(factors);
    }
    return outcome;
}

} // namespace cindrel::agma
