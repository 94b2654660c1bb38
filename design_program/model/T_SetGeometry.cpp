/*
 * Works out the pair's geometry: centre distances, circular pitches, backlash, base and axial
 * pitch, contact compliance, the points along the line of action, length of action, contact ratios
 * and the minimum contact length. Every getter recomputes from the stored inputs and the members'
 * getters (Rp_s, Rb, Ro, TTK), and checkFinite refuses any non-finite result. The line-of-action
 * points C(1) to C(6) build on each other through lineOfActionDistance, and only C adds the fatal
 * notice. Z feeds MP and Lmin, and Mn divides the face by Lmin, so a failure in Z surfaces in all
 * of them.
 */
#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/CheckedMath.h"
#include "runtime/RuntimeError.h"

#include <cmath>
#include <string>

namespace cindrel::model {

using runtime::checkFinite;
using runtime::divide;
using runtime::squareRoot;

namespace {

// Only 0 and 1 name a backlash limit; any other index raises before backLash_ is read or written.
std::size_t limitSlot(std::int32_t index) {
    if (index != 0 && index != 1)
        runtime::raise(runtime::SubscriptOutOfRange);
    return static_cast<std::size_t>(index);
}

} // namespace

double T_Set::effectiveOutsideRadius(const T_Gear& gear) { return gear.Ro(-1, 1, 0); }

// Roll length from the base tangent point to the effective tip circle, sqrt(Ro² − Rb²); for
// example Ro 2.2 and Rb 1.8 give sqrt(1.6) ≈ 1.265.
double T_Set::tipRollLength(const T_Gear& gear) {
    const double outside = effectiveOutsideRadius(gear);
    const double base = gear.Rb();
    return squareRoot(checkFinite(outside * outside - base * base));
}

double T_Set::DC_s() const {
    const double pinionPitch = oPinion->Rp_s();
    return standardCentreDistance(pinionPitch, oGear->Rp_s());
}

double T_Set::standardCentreDistance(double pinionPitch, double gearPitch) const {
    // Rp_s gives 0 rather than fail, so only the sum can fail: it then counts
    // as 0, and 0 is kept off zero so that ratios to it stay defined.
    const double sum = IntExt() * pinionPitch + gearPitch;
    return std::isfinite(sum) && sum != 0 ? sum : 1e-07;
}

double T_Set::DC_O(std::int16_t Percent) const {
    // A nonzero Percent returns the stored ratio itself, not a distance.
    if (Percent != 0)
        return centerDistanceRatio_;
    const double pinionPitch = oPinion->Rp_s();
    return operatingCentreDistance(pinionPitch, oGear->Rp_s());
}

double T_Set::operatingCentreDistance(double pinionPitch, double gearPitch) const {
    // The stored ratio scales the standard distance: 1.02 on a DC_s of 4.0 gives 4.08.
    return checkFinite(standardCentreDistance(pinionPitch, gearPitch) * centerDistanceRatio_);
}

double T_Set::PC_s() const { return checkFinite(divide(MMath::Pi, pd())); }

double T_Set::PC_sn() const { return checkFinite(divide(MMath::Pi, Pd_n())); }

double T_Set::PC_o() const { return checkFinite(divide(MMath::Pi, Pd_o())); }

double T_Set::PC_on() const { return checkFinite(divide(MMath::Pi, Pd_on())); }

void T_Set::aaBackLash(std::int32_t MinMaxDels, double vdata) {
    // The value is checked before the index, so a non-finite value with a bad index raises the
    // non-finite error.
    checkFinite(vdata);
    backLash_[limitSlot(MinMaxDels)] = vdata;
}

void T_Set::aaTTKHowEntered(std::int32_t vdata) { ttkHowEntered_ = vdata; }

double T_Set::BackLash(std::int16_t FromPercent, std::int32_t NormTrans, std::int32_t MinMaxDels) const {
    if (FromPercent != 0)
        return backLash_[limitSlot(MinMaxDels)];
    // The largest backlash comes with the thinnest teeth.
    const std::int32_t thickness = MinMaxDels == 1 ? 0 : 1;
    // NormTrans 1 measures in the transverse plane from PC_o and TTK_o; any other value measures
    // in the normal plane.
    if (NormTrans == 1)
        return checkFinite(PC_o() - oPinion->TTK_o(1, thickness) - oGear->TTK_o(1, thickness));
    return checkFinite(PC_on() - oPinion->TTK_on(thickness) - oGear->TTK_on(thickness));
}

double T_Set::AddModCoeffSum(std::int16_t /*Normalized*/) const {
    // Same involute difference as SumX, here also scaled by Pd_n.
    const double involutes = MMath::InvFunction(Phi_o()) - MMath::InvFunction(Phi());
    return checkFinite(divide(involutes * Pd_n() * DC_s(), runtime::tangent(Phi())));
}

double T_Set::SumX() const {
    const double involutes = MMath::InvFunction(Phi_o()) - MMath::InvFunction(Phi());
    return checkFinite(divide(involutes * DC_s(), runtime::tangent(Phi())));
}

double T_Set::PB() const { return checkFinite(oPinion->Rb() * oPinion->Pang()); }

double T_Set::PN() const { return checkFinite(std::cos(Phi_n()) * divide(MMath::Pi, Pd_n())); }

double T_Set::Px() const {
    // A spur pair has no axial pitch, and returning 0 keeps the tangent of 0 out of the divisor.
    if (Psi() == 0)
        return 0;
    return checkFinite(divide(MMath::Pi, runtime::tangent(Psi()) * pd()));
}

double T_Set::Mf() const {
    if (Psi() == 0)
        return 0;
    return checkFinite(runtime::tangent(Psi()) * pd() * Face() / MMath::Pi);
}

double T_Set::CCP() const {
    const T_Gear& pinion = *oPinion;
    const T_Gear& gear = *oGear;
    // With steel on steel (Mu 0.3, E 30e6) each term is 3.033e-8, and CCP = sqrt(1 / (π ·
    // 6.067e-8)) ≈ 2291.
    const double compliance = divide(1 - pinion.Mu() * pinion.Mu(), pinion.E()) +
                              divide(1 - gear.Mu() * gear.Mu(), gear.E());
    return squareRoot(checkFinite(divide(1, MMath::Pi * compliance)));
}

double T_Set::C(std::int16_t Index) const {
    const double distance = lineOfActionDistance(Index);
    if (distance < 0)
        shell_.showFatalError("FATAL ERROR", "length of line of action, C(" + std::to_string(Index) +
                                                 ") is negative do not continue");
    return distance;
}

double T_Set::lineOfActionDistance(std::int16_t Index) const {
    // The points built on others take them quietly: a negative start of
    // contact is told once, by the caller that asks for it, not again inside
    // the highest point of single tooth contact.
    double distance = 0;
    switch (Index) {
    case 1:
        // C(1) is C(6) less the gear's tip roll; IntExt flips the difference on a ring pair.
        distance = (lineOfActionDistance(6) - tipRollLength(*oGear)) * IntExt();
        break;
    case 2:
        distance = lineOfActionDistance(5) - PB();
        break;
    case 3:
        // The pitch point divides C(6) by the ratio plus IntExt: with 40 gear and 20 pinion teeth
        // on an external pair, C(3) = C(6) / 3.
        distance = divide(lineOfActionDistance(6), divide(oGear->N(), oPinion->N()) + IntExt());
        break;
    case 4:
        // C(4) lies one base pitch past C(1), just as C(2) lies one base pitch short of C(5).
        distance = lineOfActionDistance(1) + PB();
        break;
    case 5:
        distance = tipRollLength(*oPinion);
        break;
    case 6:
        distance = operatingLineOfAction();
        break;
    default:
        // Indices outside 1 to 6 give 0, and no check is made.
        return 0;
    }
    return checkFinite(distance);
}

double T_Set::operatingLineOfAction() const {
    const OperatingGeometry geometry = operatingGeometry();
    // C(6) is DC_O(0) · sin(Phi_o), both from one operatingGeometry call.
    return geometry.centreDistance * std::sin(geometry.pressureAngle);
}

double T_Set::Z() const {
    const double pinionLength = tipRollLength(*oPinion);
    const double gearLength = tipRollLength(*oGear);
    const OperatingGeometry geometry = operatingGeometry();
    return checkFinite(pinionLength + IntExt() * gearLength -
                       IntExt() * geometry.centreDistance * std::sin(geometry.pressureAngle));
}

double T_Set::BaseRadiiSpan() const {
    const double cosPressureAngle = std::cos(Phi());
    return checkFinite(IntExt() * baseRadius(oPinion->Rp_s(), cosPressureAngle) +
                       baseRadius(oGear->Rp_s(), cosPressureAngle));
}

// Z = Lp + s Lg - s sqrt(C^2 - B^2), with s the pair's kind and B the span
// of the base radii: the distance between the tangent points grows with C,
// which shortens the contact of an external pair and lengthens a ring pair's.
double T_Set::LengthOfActionAt(double centreDistance) const {
    const double span = BaseRadiiSpan();
    const double betweenTangentPoints = squareRoot(checkFinite(centreDistance * centreDistance - span * span));
    return checkFinite(tipRollLength(*oPinion) + IntExt() * tipRollLength(*oGear) -
                       IntExt() * betweenTangentPoints);
}

double T_Set::MeshingLimitDistance() const {
    // Z is 0 where the tangent points lie s Lp + Lg apart.
    const double apart = checkFinite(IntExt() * tipRollLength(*oPinion) + tipRollLength(*oGear));
    // A ring pair whose tip roll lengths give no positive separation meets at every distance,
    // hence 0.
    if (!(apart > 0))
        return 0;
    const double span = BaseRadiiSpan();
    // For example, apart 0.5 and span 3.0 give sqrt(9.25) ≈ 3.041.
    return squareRoot(checkFinite(apart * apart + span * span));
}

double T_Set::transverseContactRatio(double lengthOfAction, double basePitch) {
    return checkFinite(divide(lengthOfAction, basePitch));
}

double T_Set::MP() const {
    const double basePitch = PB();
    return transverseContactRatio(Z(), basePitch);
}

double T_Set::Lmin() const {
    const double face = Face();
    // MP's steps in MP's order, keeping Z and PB for the length below.
    const double basePitch = PB();
    const double lengthOfAction = Z();
    const double transverseRatio = transverseContactRatio(lengthOfAction, basePitch);
    if (Psi() == 0) {
        // Spur pair: a ratio under 2 contacts over one face width, and one under 3 over two.
        if (transverseRatio < 2)
            return face;
        if (transverseRatio < 3)
            return checkFinite(2 * face);
        return 0; // no value is defined from a ratio of 3 on
    }
    const double axialRatio = Mf();
    // na and nr are the fractional parts: MP 1.6 gives roundHalfEven(1.1) = 1 and so na = 0.6, and
    // Mf 2.3 gives nr = 0.3. Since 1 − 0.6 is not under 0.3, k is 0, and the length loses 0.18 ·
    // Px.
    const double na = transverseRatio - runtime::roundHalfEven(transverseRatio - 0.5);
    const double nr = axialRatio - runtime::roundHalfEven(axialRatio - 0.5);
    const double k = (1 - na < nr) ? 1 : 0;
    const double length = divide(lengthOfAction * face, basePitch) - (k - na) * (k - nr) * Px();
    return checkFinite(divide(length, cosineNotZero(Psi_b())));
}

double T_Set::Mn() const {
    // Mn stays 1 on a spur pair or where the axial ratio is at most 1.
    if (Psi() != 0 && Mf() > 1)
        return checkFinite(divide(Face(), Lmin()));
    return 1;
}

double T_Set::Ch() const {
    const double inclination = MMath::Rad2Deg(std::atan(runtime::tangent(Psi()) * std::sin(Phi_on())));
    // The inclination in degrees is taken as a fraction of 100: 20 degrees gives 1 / (1 − sqrt(0.8
    // · 0.2)) = 1 / 0.6 ≈ 1.667.
    const double fraction = inclination / 100;
    return checkFinite(divide(1, 1 - squareRoot((1 - fraction) * fraction)));
}

double T_Set::RM() const {
    // Mean of the pinion's effective tip radius and the gear tip's distance from the pinion
    // centre, the latter signed by IntExt.
    return checkFinite(((DC_O(0) - effectiveOutsideRadius(*oGear)) * IntExt() +
                        effectiveOutsideRadius(*oPinion)) / 2);
}

void T_Set::aaVirtual_OrReal(std::int16_t Virtual) { virtualOrReal_ = Virtual; }

} // namespace cindrel::model
