/*
 * Works out the contact-stress (pitting) figures of a gear set from its pinion, gear and AGMA
 * factor objects. The pinion values of Rho and Rho_m come from the pinion's mean and base radii.
 * The gear's values are the length C(6) less IntExt() times the pinion's, so every gear value
 * depends on the pinion one. The four Eye methods each give a geometry factor by a different
 * route, and SCP, SCLPS, SHelical and SAGMA pass the chosen one to contactStress, which combines
 * it with the pinion's WT() and the load factors. Geometry that cannot hold is reported through
 * the shell as a fatal error, and the method returns 0 rather than stopping.
 */
#include "model/FactorText.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/CheckedMath.h"

#include <cmath>

namespace cindrel::model {

using runtime::checkFinite;
using runtime::divide;
using runtime::squareRoot;

namespace {

// Shared start of the fatal text for the pinion radius check; pinionRadiusOfCurvature appends its
// own instruction line.
constexpr const char* PinionMeanRadiusInsideBase = "Rho(1), Mean radius of pinion smaller than base radius";

} // namespace

double T_Set::pinionRadiusOfCurvature() const {
    // At an Mf() of 1 or less the pinion value is taken as it stands from C(2); only above 1 is it
    // worked out from the radii.
    if (Mf() <= 1)
        return C(2);
    return pinionMeanRollLength(std::string(PinionMeanRadiusInsideBase) +
                                "\nReturn to previous state and change change gearset");
}

// Returns the root of RM() squared less the pinion base radius squared; for example, a mean radius
// of 5 and a base radius of 4 give 3. A mean radius inside the base radius shows the given fatal
// text and returns 0, which callers then use as the value.
double T_Set::pinionMeanRollLength(const std::string& fatalText) const {
    const double meanRadius = RM();
    const double baseRadius = oPinion->Rb();
    if (meanRadius >= baseRadius)
        return squareRoot(checkFinite(meanRadius * meanRadius - baseRadius * baseRadius));
    shell_.showFatalError("FATAL ERROR", fatalText);
    return 0;
}

// A PoG of 1 means the pinion, and any other value means the gear. For example, C(6) = 10,
// IntExt() = 1 and Rho(1) = 3 give the gear 7.
double T_Set::Rho(std::int32_t PoG) const {
    if (PoG == 1)
        return pinionRadiusOfCurvature();
    const double lineOfAction = C(6);
    return checkFinite(lineOfAction - IntExt() * Rho(1));
}

double T_Set::Rho_m(std::int32_t PoG) const {
    if (PoG != 1) {
        const double lineOfAction = C(6);
        return checkFinite(lineOfAction - IntExt() * Rho_m(1));
    }
    // Unlike Rho(1), the pinion's mean value always comes from the roll length, whatever Mf() is.
    return pinionMeanRollLength("Rho_m(1), Mean radius of pinion smaller than base radius");
}

// Gives 1 when Mf() is 0 or above 1. Otherwise it returns the root of 1 - Mf·(1 - meanRatio); for
// example, Mf 0.5 and meanRatio 0.5 give √0.75 ≈ 0.866. A negative Rho stops it with a fatal
// message and 0.
double T_Set::C_Psi() const {
    const double axialRatio = Mf();
    if (axialRatio == 0 || axialRatio > 1)
        return 1;
    const double pinionRho = Rho(1);
    if (pinionRho < 0) {
        shell_.showFatalError("Fatal Error",
                              "Radius of Curvature of Pinion is negative\nGo to previous state and change gearset");
        return 0;
    }
    const double gearRho = Rho(2);
    if (gearRho < 0) {
        shell_.showFatalError("Fatal Error",
                              "Radius of Curvature of gear is negative\nGo to previous state and change gearset");
        return 0;
    }
    const double meanRatio = divide(Rho_m(1) * Rho_m(2) * Z(), pinionRho * gearRho * PN());
    return squareRoot(checkFinite(1 - axialRatio * (1 - meanRatio)));
}

double T_Set::EyeP() const {
    const double pinionBase = oPinion->Rb();
    const double gearBase = oGear->Rb();
    const double pitchDiameter = 2 * oPinion->Rp_o();
    const double rollLength = pinionBase * oPinion->The_p();
    // Combines the pinion roll length and the gear base radius as their product over
    // IntExt()·pinion base plus gear base.
    const double curvature = divide(rollLength * gearBase, IntExt() * pinionBase + gearBase);
    return checkFinite(divide(curvature * std::cos(Phi_o()), pitchDiameter));
}

double T_Set::EyeLPS() const {
    const double pinionRho = oPinion->Rb() * oPinion->LPSTC(0);
    const double gearRho = oGear->Rb() * oGear->HPSTC(T_Gear::LoadedLimit);
    const double pitchDiameter = 2 * oPinion->Rp_o();
    const double curvature = divide(pinionRho * gearRho, IntExt() * pinionRho + gearRho);
    return checkFinite(divide(curvature * std::cos(Phi_o()), pitchDiameter));
}

double T_Set::EyeHel() const {
    const double operatingAngle = Phi_o();
    const double ratio = divide(oGear->N(), oPinion->N());
    // With 60 gear and 20 pinion teeth and IntExt() of 1, the ratio is 3 and this term is 3/4 =
    // 0.75.
    const double ratioTerm = divide(ratio, ratio + IntExt());
    return checkFinite(divide(std::cos(operatingAngle) * std::sin(operatingAngle) / 2 * ratioTerm, Mn()));
}

double T_Set::EyeAGMA() const {
    const double pinionRho = Rho(1);
    const double gearRho = Rho(2);
    if (pinionRho == 0 || gearRho == 0) {
        shell_.showFatalError("FATAL ERROR",
                              "Rho(1) or Rho(2) or both are zero, fatal error in the I 'EyeAGMA' factor routine");
        return 0;
    }
    const double overlap = C_Psi();
    const double pitchDiameter = 2 * oPinion->Rp_o();
    const double curvature = IntExt() / gearRho + 1 / pinionRho;
    // The C_Psi overlap factor enters squared, so its value of 1 outside 0 < Mf() ≤ 1 leaves the
    // factor unchanged.
    return checkFinite(divide(std::cos(Phi_o()) * overlap * overlap, curvature * pitchDiameter * Mn()));
}

double T_Set::contactStress(double eye) const {
    // Each factor as the windows checked it; a text that is none counts 0.
    const T_AGMA1& factors = *oAGMA1;
    const double load = factorValue(factors.Ko()) * oPinion->WT() * factorValue(factors.Kv()) *
                        factorValue(factors.Ks()) * factorValue(factors.Km()) * factorValue(factors.Cf());
    const double pitchDiameter = 2 * oPinion->Rp_o();
    return checkFinite(CCP() * squareRoot(checkFinite(divide(load, pitchDiameter * Face() * eye))));
}

double T_Set::SCP(double& Eye) const {
    // A zero Eye means not yet known: it is worked out and written back through the reference, so
    // the caller can pass it again without recomputing.
    if (Eye == 0)
        Eye = EyeP();
    return contactStress(Eye);
}

double T_Set::SCLPS(double& Eye) const {
    if (Eye == 0)
        Eye = EyeLPS();
    return contactStress(Eye);
}

double T_Set::SHelical(double& Eye) const {
    if (Eye == 0)
        Eye = EyeHel();
    return contactStress(Eye);
}

double T_Set::SAGMA(double& Eye) const {
    if (Eye == 0)
        Eye = EyeAGMA();
    return contactStress(Eye);
}

double T_Set::RadialForce() const { return checkFinite(oPinion->WT() * runtime::tangent(Phi_o())); }

double T_Set::AxialThrust() const {
    constexpr double Herringbone = 2;
    // A herringbone set returns no axial thrust; every other orientation gives WT() times the
    // tangent of Psi_O().
    if (shell_.toothOrientation() == Herringbone)
        return 0;
    return checkFinite(oPinion->WT() * runtime::tangent(Psi_O()));
}

} // namespace cindrel::model
