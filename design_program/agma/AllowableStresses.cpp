/*
 * Turns a material record and a typed hardness into the SAC and SAT texts the window's boxes show,
 * and lowers or restores SAT for fully reversing loading. stressesForHardness works each stress as
 * a straight line in hardness within the record's range, while rangeStresses takes them directly
 * from columns. SatReversal keeps the text it replaced, so that clearing gives back exactly what
 * was there. A calculation that raises a RuntimeError leaves the boxes as they were.
 */
#include "AllowableStresses.h"

#include "BoxNumber.h"

#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

namespace cindrel::agma {

namespace {

namespace Col = MaterialColumn;

// The share of the unreversed SAT that a fully reversing load keeps. Restoring divides by it, so
// 10,000 becomes 7,000 and then 10,000 again.
constexpr double ReversingShare = 0.7;
const char* const StressPattern = "###,###";

std::string stressText(double psi) { return runtime::formatNumber(runtime::checkFinite(psi), StressPattern); }

// Cells are narrowed to single precision, so the range check and the stress lines work in the same
// precision as the hardness.
float cellSingle(const MaterialRecord& material, int column) { return static_cast<float>(material.leadingNumber(column)); }

// A text that is not a stress is left as typed, for the commit to name it.
std::string scaledSat(std::string_view sat, double factor) {
    const std::optional<double> value = typedBoxNumber(sat);
    // An empty box comes back empty rather than as a formatted 0.
    if (!value || sat.empty())
        return std::string(sat);
    try {
        std::string text = stressText(*value * factor);
        // The override mark survives the scaling, so a set value still shows as set.
        if (carriesMark(sat))
            text += '*';
        return text;
    } catch (const runtime::RuntimeError&) {
        return std::string(sat);
    }
}

} // namespace

std::string hardnessRangeMessage(double lowest, double highest) {
    std::string text = "Hardness must be between ";
    text.append(runtime::numberText(lowest)).append(" and ").append(runtime::numberText(highest));
    return text.append(" for the AGMA 2001");
}

std::optional<HardnessStresses> stressesForHardness(const MaterialRecord& material, std::string_view hardness,
                                                    bool fullyReversing) {
    try {
        const float lowest = cellSingle(material, Col::HardnessLowest);
        const float highest = cellSingle(material, Col::HardnessHighest);
        // A record whose highest hardness reads 0 gives no stresses, so the caller's boxes stay.
        if (highest == 0)
            return std::nullopt;
        HardnessStresses result;
        // A hardness that is no number ("300,5") gives no stresses: the boxes stay.
        const std::optional<double> typed = typedBoxNumber(hardness);
        if (!typed)
            return std::nullopt;
        const float h = static_cast<float>(*typed);
        // Written negated, so a hardness that compares false both ways also counts as out of
        // range; this case yields the message and "0" in every stress box.
        if (!(h >= lowest && h <= highest)) {
            result.note = hardnessRangeMessage(lowest, highest);
            const std::string zero(1, '0');
            result.sac = zero;
            result.sat = zero;
            result.satUnreversed = zero;
            return result;
        }
        result.withinRange = true;
        result.hardness = h;
        result.note = material.text(Col::Note);
        // For example, a hardness of 300 with a slope of 102 and an intercept of 16,400 gives
        // 30,600 + 16,400 = 47,000, shown as "47,000".
        result.sac = stressText(h * cellSingle(material, Col::SacSlope) + cellSingle(material, Col::SacIntercept));
        result.satUnreversed =
            stressText(h * cellSingle(material, Col::SatSlope) + cellSingle(material, Col::SatIntercept));
        // satUnreversed is held alongside the reduced text, as the unreduced text that
        // SatReversal::remember can take.
        result.sat = fullyReversing ? reducedSat(result.satUnreversed) : result.satUnreversed;
        return result;
    } catch (const runtime::RuntimeError&) {
        return std::nullopt; // a cell or hardness beyond any number: the boxes stay
    }
}

RangeStresses rangeStresses(const MaterialRecord& material, bool bestMaterials, bool fullyReversing) {
    try {
        const double sat = material.leadingNumber(bestMaterials ? Col::SatBest : Col::SatIntercept);
        const double sac = material.leadingNumber(bestMaterials ? Col::SacBest : Col::SacIntercept);
        return {stressText(sac), stressText(fullyReversing ? sat * ReversingShare : sat)};
    } catch (const runtime::RuntimeError&) {
        return {};
    }
}

std::string reducedSat(std::string_view sat) { return scaledSat(sat, ReversingShare); }
std::string restoredSat(std::string_view sat) { return scaledSat(sat, 1 / ReversingShare); }

std::string SatReversal::tick(std::string_view sat) {
    unreduced_ = std::string(sat);
    reduced_ = reducedSat(sat);
    return *reduced_;
}

std::string SatReversal::clear(std::string_view sat) {
    // While the box still shows the text that tick produced, the remembered text returns verbatim,
    // because dividing the rounded reduced text by 0.7 could differ from what was typed. After any
    // edit, clear restores by division instead.
    const bool untouched = reduced_ && *reduced_ == sat;
    reduced_.reset();
    return untouched ? unreduced_ : restoredSat(sat);
}

void SatReversal::remember(std::string reduced, std::string unreduced) {
    reduced_ = std::move(reduced);
    unreduced_ = std::move(unreduced);
}

} // namespace cindrel::agma
