/*
 * Fills the material page from a chosen materials row. The modulus and Poisson's ratio are
 * formatted from their cells. The hardness comes from the row's lowest bound unless the same
 * material is kept with a nonzero typed hardness. sac and sat are then worked as hardness times
 * the row's slope plus its intercept, and sat is reduced by reducedSat for fully reversing
 * loading. materialSourceLine builds the one-line text naming the source, both stresses and the
 * hardness.
 */
#include "MaterialChoice.h"

#include "AllowableStresses.h"
#include "BoxNumber.h"

#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <cctype>

namespace cindrel::agma {

namespace {

namespace Col = MaterialColumn;

// A cell in a pattern; an empty cell stays empty.
std::string formatted(const MaterialRecord& material, int column, const char* pattern) {
    // An empty cell stays empty. A cell whose number the formatter rejects is kept as its own
    // text.
    const std::string& cell = material.text(column);
    if (cell.empty())
        return {};
    try {
        return runtime::formatNumber(material.leadingNumber(column), pattern);
    } catch (const runtime::RuntimeError&) {
        return cell;
    }
}

// True for a key ending in "tbl" in any case, such as "steels.TBL". A key shorter than three
// characters is false.
bool isUserTable(const std::string& key) {
    if (key.size() < 3)
        return false;
    std::string last = key.substr(key.size() - 3);
    std::transform(last.begin(), last.end(), last.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return last == "tbl";
}

} // namespace

MaterialChoice chooseMaterial(const MaterialRecord& material, bool sameMaterial, std::string_view typedHardness,
                              bool fullyReversing) {
    MaterialChoice choice;
    choice.modulus = formatted(material, Col::Modulus, "###,###,###");
    choice.poisson = formatted(material, Col::Poisson, "0.000");
    // A typed hardness that is no number ("300,5") stays as typed, and no
    // stress is worked from its first digits.
    const std::optional<double> typed = typedBoxNumber(typedHardness);
    // When the same material is kept and the typed box is nonzero or unreadable, hardness stays
    // nullopt and the box keeps its text. A nullopt typed value never equals 0.0.
    if (!sameMaterial || typed == 0.0)
        choice.hardness = formatted(material, Col::HardnessLowest, "###,###");
    // The row's hardness text is read with its grouping ("1,250" is 1250). A value beyond the
    // double range reads as 0.
    const std::optional<double> h =
        choice.hardness ? std::optional<double>(leadingBoxNumberOrZero(*choice.hardness)) : typed;
    try {
        // Raising here sends an unreadable typed hardness down the same path that empties both
        // stresses.
        if (!h)
            runtime::raise(runtime::TypeMismatch);
        // Example: hardness 300, slope 2, intercept 10000 give 10600, shown as "10,600".
        choice.sac = runtime::formatNumber(*h * material.leadingNumber(Col::SacSlope) + material.leadingNumber(Col::SacIntercept),
                                           "###,###");
        choice.satUnreduced = runtime::formatNumber(
            *h * material.leadingNumber(Col::SatSlope) + material.leadingNumber(Col::SatIntercept), "###,###");
    } catch (const runtime::RuntimeError&) {
        choice.sac.clear();
        choice.satUnreduced.clear();
    }
    // satUnreduced is kept next to the reduced sat.
    choice.sat = fullyReversing ? reducedSat(choice.satUnreduced) : choice.satUnreduced;
    choice.note = material.text(Col::Note);
    choice.surfaceHardness = material.text(Col::SurfaceHardness);
    choice.hardnessUnit = material.text(Col::HardnessUnit);
    // True for a unit of five characters or fewer, such as "BHN" or "HRC".
    choice.shortUnit = choice.hardnessUnit.size() < 6;
    // An empty SatBest cell, or one beyond range, reads as 0 and shows no best materials.
    choice.bestMaterialsShown = leadingBoxNumberOrZero(material.text(Col::SatBest)) != 0;
    const std::string& key = material.text(Col::SourceKey);
    choice.sourceType = isUserTable(key) ? "User defined material table; " + key : "Internal material table";
    return choice;
}

// Example: "x: 10,600 psi-SAC 9,000 psi-SAT @300 BHN fully reversing". With no hardness the "@"
// part is left out.
std::string materialSourceLine(std::string_view path, std::string_view sac, std::string_view sat,
                               std::optional<double> hardness, std::string_view unit, bool fullyReversing) {
    std::string line(path);
    line.append(": ").append(sac).append(" psi-SAC ").append(sat).append(" psi-SAT");
    if (hardness)
        line.append(" @").append(runtime::numberText(*hardness)).append(" ").append(unit);
    if (fullyReversing)
        line.append(" fully reversing");
    return line;
}

} // namespace cindrel::agma
