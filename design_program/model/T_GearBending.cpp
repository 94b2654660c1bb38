/*
 * Computes a gear's bending stress and the values behind it. SB combines the AGMA load factors,
 * the transmitted load and a J factor into a stress, and Jay picks one of three J methods.
 * LoadStressVars fills oStress with the real gear's geometry for a spur set, or with the virtual
 * spur gear's for a helical one. closeFromCriticalSection turns that geometry into XKF, YK and XJ
 * once the section radii rTC, rRf and rH are set. BendingTrace writes one record per call to a
 * per-gear file, opened only when the shell's createCsv is set and kept only after close.
 */
#include "model/GearBending.h"
#include "model/Flags.h"
#include "model/MMath.h"
#include "model/ModelShell.h"
#include "model/FactorText.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/AtomicFile.h"
#include "runtime/CheckedMath.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "runtime/SequentialFile.h"

#include <cmath>

namespace cindrel::model {

using runtime::checkFinite;
using runtime::divide;
using runtime::tangent;

// ---------------------------------------------------------------- trace file

BendingTrace::BendingTrace(T_Gear& gear, std::string_view routine, std::string_view ending)
    : gear_(gear), routine_(routine) {
    // With createCsv off, out_ is never opened, so close has nothing to commit.
    ModelShell& shell = gear.shell();
    if (!shell.createCsv())
        return;
    // The path is the active file name, an underscore, the gear's name and the caller's ending, so
    // each gear and ending gets its own file.
    const std::string path =
        shell.activeFileName(false, true) + "_" + gear.Name() + std::string(ending);
    out_ = shell.openOutputFile(path);
}

BendingTrace::~BendingTrace() = default; // uncommitted: an earlier trace stays

void BendingTrace::record(const std::vector<TraceField>& fields) {
    if (!active())
        return;
    try {
        // One writer per call, so each call yields one record, ended after all its fields.
        runtime::RecordWriter writer(*out_);
        for (const TraceField& field : fields) {
            // A field holds text, a double or a 64-bit integer; the integer goes through number as
            // a double.
            if (const auto* textField = std::get_if<TraceText>(&field))
                writer.text(textField->value);
            else if (const auto* number = std::get_if<double>(&field))
                writer.number(*number);
            else
                writer.number(static_cast<double>(std::get<std::int64_t>(field)));
        }
        writer.endRecord();
    } catch (const runtime::RuntimeError&) {
        runtime::reportError(gear_.shell(), "T_Gear", routine_, std::current_exception(), "trace file");
        // A failed write is committed too: the commit fails, keeps the earlier
        // trace, and the shell's file tells the user why.
        if (!*out_)
            runtime::commitOutput(*out_);
        // Dropping the stream ends this trace, and a later close finds out_ null and commits
        // nothing.
        out_.reset();
    }
}

// Only this commits what was recorded.
void BendingTrace::close() {
    if (out_ != nullptr)
        runtime::commitOutput(*out_); // the shell reports a failure
    out_.reset();
}

// ------------------------------------------------------------- shared helpers

GearBending::StressConcentrationExponents GearBending::lewisExponents(double degrees) {
    // Linear between the exponents' values at 14.5 and 20 degrees.
    const double d = degrees - 14.5;
    // At 20 degrees d is 5.5 and the three come to 0.18, 0.15 and 0.45, the same values the AGMA
    // routine rounds H, l and M to at that angle.
    return {0.22 - 0.0072727 * d, 0.2 - 0.0090909 * d, 0.4 + 0.0090909 * d};
}

double GearBending::closeFromCriticalSection(T_Gear& gear, runtime::ResumeNext& next) {
    T_StressVars& s = gear.oStress;
    const T_Set& pair = gear.pair();
    StressConcentrationExponents e;
    // Each step runs inside next, as in SB, so a step that raises leaves what it would write at
    // its earlier value.
    next([&] { e = lewisExponents(MMath::Rad2Deg(pair.Phi_n())); });
    // The product is not positive when any of the three radii is zero, as LoadStressVars leaves
    // them; J is then 0.
    const bool validSection = s.rTC * s.rRf * s.rH > 0;
    if (!validSection) {
        s.XKF = 0;
        s.YK = 0;
        s.XJ = 0;
        return s.XJ;
    }
    next([&] {
        // Same form as Kf in the AGMA routine, with rTC in the place of the section thickness and
        // rRf, rH in the places of the fillet radius and parabola height.
        s.XKF = checkFinite(e.H + runtime::power(s.rTC / s.rRf, e.L) * runtime::power(s.rTC / s.rH, e.M));
    });
    next([&] {
        const double loadRatio = divide(std::cos(s.sPhi_lp), std::cos(pair.Phi_n()));
        const double lewis =
            divide(1.5, pair.Ch() * s.rXBAR) - tangent(s.sPhi_lp) / s.rTC;
        s.YK = divide(pair.Pd_n(), checkFinite(loadRatio * lewis));
    });
    next([&] {
        const double cosPsi = std::cos(pair.Psi());
        // For a spur set ψ is 0, so the cosine factor is 1 and XJ is YK / (Mn·XKF).
        s.XJ = divide(cosPsi * cosPsi * s.YK, pair.Mn() * s.XKF);
    });
    return s.XJ;
}

// ------------------------------------------------------- members of T_Gear

double T_Gear::SB(double JayTemp) {
    // 0 or -999 would divide into a stress that looks like a number.
    if (JayFailed(JayTemp))
        runtime::raise(runtime::InvalidProcedureCall, Name() + " J geometry factor failed: no bending stress");
    // Errors are ignored: a failing step leaves the stress at what it was.
    runtime::ResumeNext ignore;
    // Both stay 0 unless their step finishes, so a failing factor step makes the method return 0.
    double stress = 0;
    double factors = 0;
    double ko = 0, ks = 0, km = 0, kv = 0, kb = 0;
    ignore([&] {
        const T_AGMA1& agma = *pair_.oAGMA1;
        ko = factorValue(agma.Ko());
        ks = factorValue(agma.Ks());
        km = factorValue(agma.Km());
        kv = factorValue(agma.Kv());
        kb = factorValue(agma.Kb(ArrayIndex()));
        factors = checkFinite(ko * ks * km * kv * kb);
    });
    // This also turns a zero, negative or NaN product into a 0 stress.
    if (!(factors > 0))
        return 0;
    ignore([&] {
        const double load = checkFinite(WT() * ko * kv * ks * pair_.pd() * km * kb);
        // Example: all factors 1, WT 1000, pd 10, Face 2 and J 0.4 give 1000·10 / 2 / 0.4 = 12500.
        stress = divide(divide(load, pair_.Face()), JayTemp);
    });
    return stress;
}

// Rtangent is written by the AGMA J routine, so this uses the form radius from this gear's last
// AGMA run.
double T_Gear::TIFF() { return checkFinite((R_lc(0) - oStress.Rtangent) * IntExt); }

double T_Gear::LewisHeighHCR() {
    // Solves a triangle: b and c are two of its angles, d is π minus both, and LawOfSines works
    // from the outside radius with b and d.
    const double tipPressureAngle = std::atan(The_od(0, True));
    const double b = MMath::HalfPi - tipPressureAngle;
    const double c = checkFinite(divide(TTK_b(0), Rb()) + Pang() - MMath::InvFunction(tipPressureAngle));
    const double d = MMath::Pi - b - c;
    return MMath::LawOfSines(Ro(True, 1, 0), b, d);
}

// Order matters: a zero fillet radius always takes the full circular fillet method, even with F12
// pressed; F12 picks the trochoidal one otherwise, and the AGMA method runs with TipLoaded 0.
double T_Gear::Jay() {
    if (FilletRadius() == 0)
        return FullCircularFilletJFactor();
    if (shell_.lastKeyPressed() == KeyF12)
        return ZRK_Trochoidal_JFactor();
    return AGMA_JFactor(0);
}

double T_Gear::FullCircularFilletJFactor() { return GearBending::fullCircularFillet(*this); }

double T_Gear::ZRK_Trochoidal_JFactor() { return GearBending::trochoidalFillet(*this); }

double T_Gear::AGMA_JFactor(std::int16_t TipLoaded) { return GearBending::agmaFactor(*this, TipLoaded); }

// The section results are cleared first, so closeFromCriticalSection yields J 0 until rTC, rRf and
// rH are set again.
void T_Gear::LoadStressVars() {
    T_StressVars& s = oStress;
    s.Done = 0;
    s.rH = 0;
    s.rRf = 0;
    s.rTC = 0;
    s.rXBAR = 0;
    s.XJ = 0;
    s.XKF = 0;
    s.YK = 0;

    const double psi = pair_.Psi();
    const double intExt = IntExt;
    if (psi == 0) {
        s.VoR = "Real";
        s.Sn = N();
        s.sRp = Rp_s();
        s.sRb = Rb();
        s.sRo = Ro(True, 1, 0);
        s.sPhi_o = pair_.Phi_o();
        s.sInvPhi = MMath::InvFunction(s.sPhi_o);
        s.sPang = Pang();
        s.sRLC = RLC();
        s.sTTo = TTK_o(1, 0);
        s.sRR = RR(1);
        s.sHPSTC = HPSTC(LoadedLimit);
        s.sRL = RL();
        // Loaded at the highest point of single tooth contact.
        const double loadPressureAngle = std::atan(s.sHPSTC);
        // alpha is half the tooth's angular thickness at the load radius: half the pitch thickness
        // angle plus the involute difference from the pitch to the load point, signed by IntExt.
        const double alpha = checkFinite(divide(s.sTTo, 2 * s.sRp) +
                                         intExt * (s.sInvPhi - MMath::InvFunction(loadPressureAngle)));
        s.sPhi_lp = loadPressureAngle - intExt * alpha;
        return;
    }

    const double cosPsi = std::cos(psi);
    s.VoR = "Virtual";
    // Virtual tooth number N / cos³ψ; e.g. N 20 at ψ 30 degrees (cos³ψ ≈ 0.6495) gives Sn ≈ 30.8
    // and sRp ≈ 15.4 / Pd_n.
    s.Sn = divide(N(), cosPsi * cosPsi * cosPsi);
    s.sRp = divide(s.Sn, 2 * pair_.Pd_n());
    s.sRb = s.sRp * std::cos(pair_.Phi_n());
    s.sRo = checkFinite(s.sRp + intExt * (divide(AddF(1), pair_.Pd_n()) - EGB(1)));
    s.sPhi_o = MMath::ArcCos(divide(s.sRb, s.sRo));
    s.sInvPhi = MMath::InvFunction(pair_.Phi_on());
    s.sPang = divide(2 * MMath::Pi, s.Sn);
    // The real limit radius keeps its offset from the pitch radius, moved onto the virtual pitch
    // radius.
    s.sRLC = checkFinite(RLC() + s.sRp - Rp_s());
    s.sTTo = TTK_on(0);
    s.sRR = checkFinite(s.sRp - intExt * divide(DedF(), pair_.Pd_n()));
    // Loaded at the tip of the virtual gear.
    const double tipThickness = checkFinite(
        intExt * 2 * s.sRo * (divide(s.sTTo, 2 * s.sRp) + s.sInvPhi - MMath::InvFunction(s.sPhi_o)));
    const double alpha = divide(tipThickness, 2 * s.sRo);
    s.sPhi_lp = MMath::ArcCos(divide(s.sRb, s.sRo)) - intExt * alpha;
    s.sRL = checkFinite(s.sRo * (std::cos(alpha) - tangent(s.sPhi_lp) * std::sin(alpha)));
}

} // namespace cindrel::model
