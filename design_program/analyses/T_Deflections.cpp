/*
 * Computes a gear pair's tooth deflection table along its path of contact, and can write the
 * intermediate results to a CSV report. DeflectionsData holds the caller's tips-below-base-circle
 * flags while the pair runs its deflection analysis. It then has Filter dump table_, smooth its
 * spikes and dump it again. DeflectionLoad builds a Run for each analysis: DefineRhos places 21
 * evenly spaced positions and five key points on the line of action, loadGeometry and
 * GearToothDeflection give each member's coefficient Q, HertzDeflection adds the contact term and
 * fills the table, and HelicalDeflection reports an averaged helical value. Steps wrapped in
 * reported log their failure and leave MissingValue behind rather than stopping the run.
 */
#include "analyses/T_Deflections.h"

#include "analyses/AnalysisMath.h"
#include "analyses/AnalysisReport.h"
#include "model/MMath.h"
#include "model/ModelShell.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/ResumeNext.h"

#include <algorithm>
#include <string>

namespace cindrel::analyses {

namespace {

// Positions are table rows 1 to 21. Stations are the seven points across a tooth's loaded height
// that Simpson's rule integrates over.
constexpr int Positions = 21;
constexpr int Stations = 7;
constexpr double Degrees = 180 / Pi;  // d: radians to degrees
constexpr double Radians = Pi / 180;  // r: degrees to radians
// Stands in for a zero that a formula would divide by or take the log of.
constexpr double Tiny = 0.0000001;
constexpr const char* Module = "Deflections";

using PositionArray = std::array<double, Positions + 1>; // index 0 unused
using StationTable = std::array<std::array<double, Stations + 1>, Positions + 1>;

// An exact comparison is enough, because every missing entry in this file is assigned MissingValue
// directly rather than computed.
bool isMissing(double value) { return value == MissingValue; }

// Runs one step of a routine that reports its errors and goes on: false
// when the step failed (it was reported).
template <typename Step>
bool reported(model::ModelShell& shell, const char* routine, Step&& step) {
    // Only runtime::RuntimeError is caught; any other exception leaves the routine and the whole
    // run.
    try {
        step();
        return true;
    } catch (const runtime::RuntimeError&) {
        runtime::reportError(shell, Module, routine, std::current_exception());
        return false;
    }
}

// The residual of an iterate of the profile search and its angle term.
double residual(double phi, double radius, double baseRadius, double beta, double& angleTerm, bool strict) {
    // x is radius·cos(phi)/baseRadius, and g = (1 − x²)/x feeds the angle term. The residual
    // tan(phi) − phi − beta + angleTerm is zero at the iterate sought.
    const double x = radius * cosine(phi) / baseRadius;
    double g = divide(1 - x * x, x);
    // Strict mode, used for the two starting points, treats g just below zero (down to −0.0002) as
    // zero, and passes lower values on as they are. The later iterates clamp every negative g to
    // zero.
    if (strict) {
        if (g > -0.0002 && g <= 0)
            angleTerm = 0;
        else
            angleTerm = arcTangent(squareRoot(g));
    } else {
        if (g < 0)
            g = 0;
        angleTerm = arcTangent(squareRoot(g));
    }
    return checkFinite(runtime::tangent(phi) - beta + angleTerm - phi);
}

} // namespace

ProfileSearch searchProfilePoint(double radius, double baseRadius, double beta) {
    ProfileSearch s;
    // c is clamped to 1, so a radius inside the base circle starts at angle 0. Otherwise phi[1] is
    // the pressure angle whose cosine is c.
    double c = divide(baseRadius, radius);
    if (c > 1)
        c = 1;
    s.phi[1] = arcTangent(divide(squareRoot(1 - c * c), c));
    // The second start lies one degree (π/180 rad) above the first.
    s.phi[2] = s.phi[1] + Pi / 180;
    double angleTerm = 0;
    s.F[1] = residual(s.phi[1], radius, baseRadius, beta, angleTerm, true);
    s.F[2] = residual(s.phi[2], radius, baseRadius, beta, angleTerm, true);
    // Five fixed steps, with no convergence test. Each step scales the span from phi[1] to the
    // latest iterate by |F1|/(|F1| + F[k−1]), which is the secant root through those two points
    // when F1 is negative. A zero denominator makes the iterate 0.
    for (int k = 3; k <= 7; ++k) {
        const double D = std::abs(s.F[1]) + s.F[k - 1];
        s.phi[k] = D != 0 ? s.phi[1] + std::abs(s.F[1]) / D * (s.phi[k - 1] - s.phi[1]) : 0;
        s.F[k] = residual(s.phi[k], radius, baseRadius, beta, angleTerm, false);
    }
    // The last iterate is taken as the profile angle, and TCNP = 2·radius·tan(beta − inv FIP) is
    // the thickness the deflection integrals use at that radius.
    s.FIP = s.phi[7];
    s.INVFIP = runtime::tangent(s.FIP) - s.FIP;
    s.TCNP = checkFinite(2 * radius * runtime::tangent(beta - s.INVFIP));
    return s;
}

// Line-contact values for the Hertz term: relative radius ρP·ρG/(ρP + ρG), half-width b = √(8(1 −
// ν²)·R·λ/π) with λ = load/modulus, and peak pressure 2w/(πb). For example, ρP = ρG = 1 gives R =
// 0.5.
LineContact deflectionLineContact(double rhoP, double rhoG, double unitLoad, double modulus, double poisson) {
    LineContact contact;
    double sum = rhoP + rhoG;
    // A zero sum, and later a zero width, become Tiny so the divisions stay finite; a negative b²
    // is first taken as 0.
    if (sum == 0)
        sum = Tiny;
    contact.relativeRadius = rhoP * rhoG / sum;
    const double lambda = divide(unitLoad, modulus);
    const double b2 = (1 - poisson * poisson) * 8 * contact.relativeRadius * lambda / Pi;
    double b = b2 < 0 ? 0 : std::sqrt(b2);
    if (b == 0)
        b = Tiny;
    contact.halfWidth = b;
    contact.maximumPressure = checkFinite(2 * unitLoad / (Pi * b));
    return contact;
}

// Two passes over rows 2 to 20. The forward pass compares each value with the row after it, the
// backward pass with the row before, and a value replaced earlier in a pass becomes the next row's
// neighbour. A value is replaced by the mean of its two neighbours when its ratio to the compared
// one exceeds 1.5 in magnitude: for example 1.0, 4.0, 1.2 gives 4.0/1.2 ≈ 3.3, so 4.0 becomes 1.1.
void smoothSpikes(DeflectionTable& A) {
    // A value is replaced only by the mean of two neighbours that both have one.
    auto spike = [](double value, double neighbour) {
        return !isMissing(value) && !isMissing(neighbour) && neighbour != 0 && std::abs(value / neighbour) > 1.5;
    };
    // Only the coefficient and deflection columns 2 to 8 are smoothed. Rows 1, 21 and the key rows
    // 22 to 26 are never changed.
    for (int c = 2; c <= 8; ++c) {
        for (int i = 2; i <= 20; ++i)
            if (spike(A(i, c), A(i + 1, c)) && !isMissing(A(i - 1, c)))
                A(i, c) = (A(i - 1, c) + A(i + 1, c)) / 2;
        for (int i = 20; i >= 2; --i)
            if (spike(A(i, c), A(i - 1, c)) && !isMissing(A(i + 1, c)))
                A(i, c) = (A(i - 1, c) + A(i + 1, c)) / 2;
    }
}

// One run of the analysis: its inputs, the new table and the report.
struct T_Deflections::Run {
    // toldByCaller is copied, so the Run keeps its flags after DeflectionsData resets its own.
    Run(model::T_Set& pair, model::ModelShell& shell, const TipsBelowBaseCircle& toldByCaller)
        : pair(pair), shell(shell), toldByCaller(toldByCaller) {}

    model::T_Set& pair;
    model::ModelShell& shell;
    const TipsBelowBaseCircle toldByCaller;
    AnalysisReport report;
    DeflectionTable table;
    // RHOP and RHOG are roll distances: indices 1 to 5 are the key points, and 6 to 26 are the 21
    // positions.
    RollDistances RHOP{}, RHOG{};

    // One member's load geometry per position.
    struct Member {
        // Per position: R is the radius shifted onto the equivalent spur gear, s the tooth
        // thickness at R, and alphaL the load angle in degrees. e and u locate the load point, Rf
        // is the radius u is measured from, and Q is the member's coefficient.
        PositionArray R{}, s{}, alphaL{}, e{}, u{}, Rf{}, Q{};
        // tb is the base thickness 2·K·RBEQ. nu is the Poisson's ratio, which must be set before
        // GearToothDeflection reads it.
        double tb = 0, RBEQ = 0, nu = 0;
    };

    void DefineRhos();
    void notEvaluated();
    void Deflection(double NP, double NG, double PinRPO, double GearRPO, double PHNC, double TNPC, double TNGC,
                    double PinRR, double GearRR, double PinRO, double GearRO, double PSIC, double CDI, double EB,
                    double TP, double FP, double FG);
    void loadGeometry(Member& m, const PositionArray& R, double RBEQ, double K, double RR);
    void GearToothDeflection(Member& m);
    void HertzDeflection(const Member& p, const Member& g, double WOP, double WOG, double wPe, double wGe,
                         double EP, double EG, double SNPHM, double phiNo, PositionArray& deltaT);
    void HelicalDeflection(const PositionArray& deltaT, const PositionArray& RP, double Zeq, double SNPHM,
                           double Pn, double phiN, double psi, double SNPSB);
    void rollAngles(double RbP, double RbG);
};

T_Deflections::T_Deflections(model::T_Set& pair, model::ModelShell& shell) : pair_(pair), shell_(shell) {}

DeflectionTable T_Deflections::DeflectionsData(const TipsBelowBaseCircle& toldByCaller) {
    // The flags live in toldByCaller_ only while the pair's analysis runs, and DeflectionLoad
    // copies them into its Run. They are reset both on success and on an exception, so a call
    // outside DeflectionsData sees the defaults.
    toldByCaller_ = toldByCaller;
    try {
        pair_.MorvetianDeflection();
    } catch (...) {
        toldByCaller_ = {};
        throw;
    }
    toldByCaller_ = {};
    // Filter runs only after the pair's analysis returns, and the table returned is the smoothed
    // one.
    Filter();
    return table_;
}

void T_Deflections::DeflectionLoad(double PN, double GN, double PinRPO, double GearRPO, double PhiNormalOperating,
                                   double PTTK_ON, double GTTK_ON, double PinRR, double GearRR, double PinRO,
                                   double GearRO, double Psi_O, double DC_O, double EdgeBreak_Max,
                                   double TorquePinion, double PinFace, double GearFace, double, double,
                                   std::int32_t) {
    Run run(pair_, shell_, toldByCaller_);
    // The CSV report is started only when the shell asks for CSV files; the run note below is
    // written only when save returns true.
    if (shell_.createCsv())
        run.report.start(shell_.activeFileName(false, true) + "_Deflection.CSV");
    if (pair_.IntExt() == -1) {
        // The routines hold for external pairs only: the table keeps this
        // pair's roll angles and nothing else.
        run.DefineRhos();
        run.notEvaluated();
        run.report.record("Deflection Routine", "Routines cannot evaluate internal gear");
    } else {
        // The pressure and helix angles arrive in radians and are passed to Deflection in degrees.
        run.Deflection(PN, GN, PinRPO, GearRPO, model::MMath::Rad2Deg(PhiNormalOperating), PTTK_ON, GTTK_ON, PinRR,
                       GearRR, PinRO, GearRO, model::MMath::Rad2Deg(Psi_O), DC_O, EdgeBreak_Max, TorquePinion,
                       PinFace, GearFace);
    }
    // Reached only when the branch above returned; an error that escapes it leaves table_, rhoP_
    // and rhoG_ as the previous run left them.
    table_ = run.table;
    rhoP_ = run.RHOP;
    rhoG_ = run.RHOG;
    if (run.report.save(shell_, Module, "DeflectionLoad"))
        shell_.writeRunNote("finished deflection routine, check \r\n" + run.report.path() + "\r\nfor output data");
}

void T_Deflections::Run::DefineRhos() {
    // The gear's tips below the pinion's base circle put the start of contact
    // (and, a base pitch on, the highest point of single tooth contact) before
    // the pinion's base tangent point; where the caller tells the user so,
    // the pair's own box would only repeat it.
    const bool startToldByCaller = toldByCaller.gearTips;
    for (std::int16_t k = 1; k <= 5; ++k)
        RHOP[k] = startToldByCaller && (k == 1 || k == 4) ? pair.lineOfActionDistance(k) : pair.C(k);
    // The positions run evenly from the start of contact to the pinion tip. For example, RHOP[1] =
    // 0.2 and RHOP[5] = 1.2 give a step of 0.05, so RHOP[6] = 0.2 and RHOP[26] = 1.2.
    const double C1 = RHOP[1];
    const double step = (RHOP[5] - C1) / 20;
    for (int m = 0; m <= 20; ++m)
        RHOP[6 + m] = C1 + m * step;
    // On an internal pair the ring's tangent point lies on the pinion's side.
    const double C6 = pair.C(6);
    // On an external pair the two distances of each point add up to C(6); on an internal pair RHOG
    // is C(6) plus RHOP.
    const int side = pair.IntExt() == -1 ? -1 : 1;
    for (int k = 0; k <= 26; ++k)
        RHOG[k] = C6 - side * RHOP[k];
}

// Roll angle in degrees is distance over base radius: ρ = 0.5 and Rb = 2 give 0.25 rad, about
// 14.32°. Rows 22 to 26 take the five key points with columns 2 to 8 missing and column 9 zero.
// T_Chart plots column 0 as x, columns 5 to 8 as its curves, and rows 22 to 26 as key marks.
void T_Deflections::Run::rollAngles(double RbP, double RbG) {
    for (int i = 1; i <= Positions; ++i) {
        table(i, 0) = divide(RHOP[i + 5], RbP) / Radians;
        table(i, 1) = divide(RHOG[i + 5], RbG) / Radians;
        table(i, 9) = MissingValue;
    }
    for (int j = 22; j <= 26; ++j) {
        table(j, 0) = divide(RHOP[j - 21], RbP) / Radians;
        table(j, 1) = divide(RHOG[j - 21], RbG) / Radians;
        for (int c = 2; c <= 8; ++c)
            table(j, c) = MissingValue;
        table(j, 9) = 0;
    }
}

void T_Deflections::Run::notEvaluated() {
    // The roll angles are still filled, while every coefficient and deflection column of the 21
    // positions is missing.
    rollAngles(pair.oPinion->Rb(), pair.oGear->Rb());
    for (int i = 1; i <= Positions; ++i)
        for (int c = 2; c <= 8; ++c)
            table(i, c) = MissingValue;
}

void T_Deflections::Run::Deflection(double NP, double NG, double PinRPO, double GearRPO, double PHNC, double TNPC,
                                    double TNGC, double PinRR, double GearRR, double PinRO, double GearRO,
                                    double PSIC, double CDI, double EB, double TP, double FP, double FG) {
    const double r = Radians, d = Degrees;
    DefineRhos();
    const model::T_Gear& pinion = *pair.oPinion;
    const model::T_Gear& gear = *pair.oGear;
    const double nuP = pinion.Mu(), nuG = gear.Mu();
    const double EP = pinion.E(), EG = gear.E();

    const double APC = PinRO - PinRPO, AGC = GearRO - GearRPO;
    const double PDPC = 2 * PinRPO, PDGC = 2 * GearRPO, RDPI = 2 * PinRR, RDGI = 2 * GearRR;
    // SNPSB = sin ψ·cos φn is the sine of the base helix angle; tanPhiT and sinPhiT give the
    // transverse pressure angle.
    const double SNPSB = sine(PSIC * r) * cosine(PHNC * r);
    const double tanPhiT = divide(sine(PHNC * r), cosine(PHNC * r) * cosine(PSIC * r));
    const double sinPhiT = divide(sine(PHNC * r), squareRoot(1 - SNPSB * SNPSB));
    const double cosPhiT = divide(sinPhiT, tanPhiT);
    const double RrP = RDPI / 2, RrG = RDGI / 2;
    const double RbP = cosPhiT * PDPC / 2, RbG = cosPhiT * PDGC / 2;
    // The operating pitch radii split the centre distance in the ratio of the base radii: RbP = 1,
    // RbG = 3 and CDI = 4.4 give RpP = 1.1 and RpG = 3.3.
    const double RpP = divide(RbP * CDI, RbP + RbG), RpG = divide(RbG * CDI, RbP + RbG);
    double psiO = 0;
    if (PSIC != 0) {
        // The lead is π·D·cos ψ/sin ψ, and psiO is the angle whose tangent is 2π·RpG over that
        // lead.
        const double lead = divide(Pi * PDGC * cosine(PSIC * r), sine(PSIC * r));
        psiO = arcTangent(divide(2 * Pi * RpG, lead)) * d;
    }
    // ratio is the cosine of the operating transverse pressure angle. phiO is its arccosine in
    // degrees, so a ratio of 0.9397 gives about 20°.
    const double ratio = divide(RbG, RpG);
    if (ratio * ratio > 1) {
        // The gear's base circle lies outside its pitch circle: not evaluated.
        notEvaluated();
        return;
    }
    const double phiO = 90 - arcTangent(divide(ratio, squareRoot(1 - ratio * ratio))) * d;
    const double Pd = divide(NG, 2 * RpG);
    const double Pdn = divide(Pd, cosine(psiO * r));
    const double cosPsi3 = std::pow(cosine(psiO * r), 3);
    // The equivalent spur gears divide the tooth counts by cos³ψ and take their radii from the
    // normal pitch; shiftP and shiftG move the real radii onto them.
    const double NEQG = divide(NG, cosPsi3), NEQP = divide(NP, cosPsi3);
    const double REQG = divide(NEQG, 2 * Pdn), REQP = divide(NEQP, 2 * Pdn);
    const double shiftG = REQG - RpG, shiftP = REQP - RpP;
    const double phiNo = arcTangent(runtime::tangent(phiO * r) * cosine(psiO * r)) * d;
    const double aoG = PDGC / 2 + AGC - RpG, aoP = PDPC / 2 + APC - RpP;
    const double CD = divide(CDI, cosine(psiO * r) * cosine(psiO * r));
    const double RBEQG = REQG * cosine(phiNo * r), RBEQP = REQP * cosine(phiNo * r);
    const double invPhiT = tanPhiT - arcTangent(tanPhiT);
    const double invPhiO = runtime::tangent(phiO * r) - phiO * r;
    const double tGn = 2 * (divide(divide(TNGC, cosine(PSIC * r)), PDGC) + invPhiT - invPhiO) * RpG * cosine(psiO * r);
    const double tPn = 2 * (divide(divide(TNPC, cosine(PSIC * r)), PDPC) + invPhiT - invPhiO) * RpP * cosine(psiO * r);
    const double BPN = divide(Pi, Pdn);
    const double SNPHM = sine(phiO * r);
    const double ROG = REQG + aoG, ROP = REQP + aoP;
    const double PB = divide(2 * Pi * RBEQG, NEQG);
    // This check is not wrapped in reported, so a face no wider than its two edge breaks ends the
    // whole analysis.
    if (FP <= 2 * EB || FG <= 2 * EB)
        runtime::raise(runtime::InvalidProcedureCall, "The face width is not wider than its two edge breaks");
    // WOP is the pinion torque over the equivalent base radius and the full face. wPe and wGe use
    // the face less both edge breaks, and each gear value scales the pinion's by the face ratio:
    // TP = 100, RBEQP = 2, FP = 1 and FG = 2 give WOP = 50 and WOG = 25.
    const double WOP = divide(TP, RBEQP * FP);
    const double WOG = divide(WOP * FP, FG);
    const double wPe = divide(TP, (FP - 2 * EB) * RBEQP);
    const double wGe = divide((FP - 2 * EB) * wPe, FG - 2 * EB);
    const double RRG = REQG - (RpG - RrG), RRP = REQP - (RpP - RrP);

    report.record("Deflection Routine");
    report.record("NEQG", "NEQP", "REQG", "REQP", "RBEQG", "RBEQP", "BPN", "SNPSB", "SNPHM", "ROG", "PB", "ROP", "WOP",
                  "WOG", "CD", "RRG", "RRP");
    report.record(NEQG, NEQP, REQG, REQP, RBEQG, RBEQP, BPN, SNPSB, SNPHM, ROG, PB, ROP, WOP, WOG, CD, RRG, RRP);

    const double invPhiNo = runtime::tangent(phiNo * r) - phiNo * r;
    // K is half the base thickness angle: the half-thickness angle at the equivalent pitch radius
    // plus inv φno, so that loadGeometry's tb = 2·K·RBEQ.
    const double KG = divide(tGn, 2 * REQG) + invPhiNo;
    const double KP = divide(tPn, 2 * REQP) + invPhiNo;
    // Zeq is the length of contact on the equivalent pair; only HelicalDeflection uses it.
    const double Zeq = squareRoot(ROG * ROG - RBEQG * RBEQG) + squareRoot(ROP * ROP - RBEQP * RBEQP) -
                       CD * sine(phiNo * r);
    PositionArray RP{}, RG{};
    for (int i = 1; i <= Positions; ++i) {
        // The real radius at each position, √(Rb² + ρ²), moved onto the equivalent gear by its
        // shift.
        RP[i] = squareRoot(RbP * RbP + RHOP[i + 5] * RHOP[i + 5]) + shiftP;
        RG[i] = squareRoot(RbG * RbG + RHOG[i + 5] * RHOG[i + 5]) + shiftG;
    }
    Member g, p;
    loadGeometry(g, RG, RBEQG, KG, RRG);
    loadGeometry(p, RP, RBEQP, KP, RRP);

    report.record("Deflection Routine");
    report.record("NG", "PDGC", "RDGI", "TNGC", "AGC", "FG", "NP", "PDPC", "RDPI", "TNPC", "APC", "FP", "TP", "PN",
                  "CDI", "PHNC", "PSIC");
    report.record(NG, PDGC, RDGI, TNGC, AGC, FG, NP, PDPC, RDPI, TNPC, APC, FP, TP, Pdn, CDI, PHNC, PSIC);

    p.nu = nuP;
    g.nu = nuG;
    GearToothDeflection(p);
    GearToothDeflection(g);
    PositionArray deltaT{};
    HertzDeflection(p, g, WOP, WOG, wPe, wGe, EP, EG, SNPHM, phiNo, deltaT);
    // psiO is in degrees; a helical pair above 0.001° also reports the helical average.
    if (psiO > 0.001)
        HelicalDeflection(deltaT, RP, Zeq, SNPHM, Pdn, phiNo, psiO, SNPSB);
}

// Rf comes from x, half a thickness over the root radius. That thickness is the base thickness
// when the base circle lies at or above the root circle, and otherwise the thickness on the root
// circle. Rf = RR·cos(arcsin x).
void T_Deflections::Run::loadGeometry(Member& m, const PositionArray& R, double RBEQ, double K, double RR) {
    m.R = R;
    m.RBEQ = RBEQ;
    m.tb = 2 * K * RBEQ;
    double x = 0;
    if (RBEQ >= RR) {
        x = divide(m.tb, 2 * RR);
    } else {
        const double cr = divide(RBEQ, RR);
        const double tanPhiR = divide(squareRoot(1 - cr * cr), cr);
        const double invPhiR = tanPhiR - arcTangent(tanPhiR);
        const double tr = 2 * (K - invPhiR) * RR;
        x = divide(tr, 2 * RR);
    }
    const double Rf = RR * cosine(arcTangent(divide(x, squareRoot(1 - x * x))));
    // At each radius, phi is the pressure angle (0 inside the base circle), s = 2(K − inv φ)R,
    // beta is half the thickness angle in degrees, and alphaL = φ − β. e = s/2·tan αL, and u is
    // the load point's height above Rf.
    for (int i = 1; i <= Positions; ++i) {
        const double c = divide(RBEQ, R[i]);
        const double tanPhi = 1 - c * c < 0 ? 0 : divide(std::sqrt(1 - c * c), c);
        const double phi = arcTangent(tanPhi);
        const double invPhi = tanPhi - phi;
        m.s[i] = 2 * (K - invPhi) * R[i];
        const double beta = divide(m.s[i] * Degrees, 2 * R[i]);
        m.alphaL[i] = phi * Degrees - beta;
        m.e[i] = checkFinite(m.s[i] / 2 * runtime::tangent(m.alphaL[i] * Radians));
        m.u[i] = cosine(beta * Radians) * R[i] - Rf - m.e[i];
        m.Rf[i] = Rf;
    }
}

// Station J lies (J − 1)·u/6 above Rf, so the seven stations span the loaded height. For example,
// u = 0.6 gives a spacing of 0.1 and stations at 0, 0.1, …, 0.6.
void T_Deflections::Run::GearToothDeflection(Member& m) {
    const char* routine = "GearToothDeflection";
    const double rb = m.RBEQ, nu = m.nu;
    StationTable YNP{}, YYP{}, YRP{}, FIP{}, INVFIP{}, TCNP{}, YHP{}, YHPT{};
    PositionArray DELTXP{};
    // Iterates and residuals of every station, for the report.
    std::array<std::array<ProfileSearch, Stations + 1>, Positions + 1> searches{};
    double beta = 0;
    // If beta fails it is reported once, and every Q becomes MissingValue with no further reports,
    // because && skips the position steps.
    const bool betaKnown = reported(shell, routine, [&] { beta = divide(m.tb, 2 * rb); });
    for (int I = 1; I <= Positions; ++I) {
        const bool done = betaKnown && reported(shell, routine, [&] {
            DELTXP[I] = m.u[I] / 6;
            for (int J = 1; J <= Stations; ++J) {
                YNP[I][J] = (J - 1) * DELTXP[I];
                YYP[I][J] = m.u[I] - YNP[I][J];
                YRP[I][J] = m.Rf[I] + YNP[I][J];
                // Above the base circle the thickness comes from the profile search; at or inside
                // it, the base chord 2·rb·sin β is used.
                if (YRP[I][J] - rb > 0) {
                    searches[I][J] = searchProfilePoint(YRP[I][J], rb, beta);
                    FIP[I][J] = searches[I][J].FIP;
                    INVFIP[I][J] = searches[I][J].INVFIP;
                    TCNP[I][J] = searches[I][J].TCNP;
                } else {
                    TCNP[I][J] = 2 * rb * std::sin(beta);
                }
                // The integrands are YY²/T³ for bending and 1/T for shear, with T the station's
                // thickness.
                YHP[I][J] = divide(YYP[I][J] * YYP[I][J], TCNP[I][J] * TCNP[I][J] * TCNP[I][J]);
                YHPT[I][J] = divide(1, TCNP[I][J]);
            }
            // Simpson's rule over six equal intervals: weights 1, 4, 2, 4, 2, 4, 1 times
            // spacing/3.
            constexpr double weights[Stations + 1] = {0, 1, 4, 2, 4, 2, 4, 1};
            double IB = 0, IS = 0;
            for (int J = 1; J <= Stations; ++J) {
                IB += weights[J] * YHP[I][J];
                IS += weights[J] * YHPT[I][J];
            }
            IB *= DELTXP[I] / 3;
            IS *= DELTXP[I] / 3;
            const double phiL = m.alphaL[I] * Pi / 180;
            const double cos2 = cosine(phiL) * cosine(phiL);
            const double tan2 = runtime::tangent(phiL) * runtime::tangent(phiL);
            // The foundation terms use the loaded height over the thickness at station 1, the one
            // at Rf.
            const double heightOverThickness = divide(m.u[I], TCNP[I][1]);
            const double bending = 12 * cos2 * IB;
            const double shear = cos2 * (2.4 * (1 + nu) + tan2) * IS;
            const double foundation1 = cos2 * (18 / Pi) * (1 - nu * nu) * heightOverThickness * heightOverThickness;
            const double foundation2 = cos2 * (1 + nu) * (1 - 2 * nu) * 2 * heightOverThickness;
            const double foundation3 = (4.8 / Pi) * (1 - nu * nu) * (tan2 / 3.1 + 1) * cos2;
            m.Q[I] = checkFinite((1 - nu * nu) * (bending + shear + foundation1 + foundation2 + foundation3));
        });
        if (!done)
            m.Q[I] = MissingValue;
    }
    if (!report.enabled())
        return;
    report.record("DELTXP(i)", "YP(i)", "YAP(i)", "TCNP(i, 1)", "TCNP(i, 2)", "TCNP(i, 3)", "TCNP(i, 4)", "TCNP(i, 5)",
                  "TCNP(i, 6)", "TCNP(i, 7)", "", "", "");
    for (int I = 1; I <= Positions; ++I) {
        report.field(I);
        report.field(DELTXP[I]);
        report.field(m.u[I]);
        report.field(m.Rf[I]);
        for (int J = 1; J <= Stations; ++J)
            report.field(TCNP[I][J]);
        // After the thicknesses, each row carries seven labelled groups of station values.
        const std::pair<const char*, const StationTable*> groups[] = {
            {"  YHP", &YHP}, {"  YHPT", &YHPT}, {"  FIP", &FIP}, {"  INVFIP", &INVFIP},
            {"  YNP", &YNP}, {"  YYP", &YYP},   {"  YRP", &YRP}};
        for (const auto& [label, values] : groups) {
            report.field(label);
            for (int J = 1; J <= Stations; ++J)
                report.field((*values)[I][J]);
        }
        report.end();
    }
    for (int I = 1; I <= Positions; ++I) {
        // The loop counters as the loops leave them.
        report.record("REMP", I, Stations + 1, 8, "", "", "", "PNP", I, Stations + 1, 8);
        for (int J = 1; J <= Stations; ++J) {
            for (int K = 1; K <= 7; ++K)
                report.field(searches[I][J].F[K]);
            for (int K = 1; K <= 7; ++K)
                report.field(searches[I][J].phi[K]);
            report.end();
        }
    }
}

void T_Deflections::Run::HertzDeflection(const Member& p, const Member& g, double WOP, double WOG, double wPe,
                                         double wGe, double EP, double EG, double SNPHM, double phiNo,
                                         PositionArray& deltaT) {
    const char* routine = "HertzDeflection";
    // The member with the larger edge-reduced unit load governs, and its load, modulus and
    // Poisson's ratio are used for the whole Hertz term; a tie takes the pinion's.
    const bool gearGoverns = wPe < wGe;
    const double w = gearGoverns ? wGe : wPe;
    const double E = gearGoverns ? EG : EP;
    const double nu = gearGoverns ? g.nu : p.nu;
    double lambda = MissingValue, kp = MissingValue;
    reported(shell, routine, [&] { lambda = divide(w, E); });
    // kp is sin φno/sin φo. On a spur pair psiO is 0, so φno equals φo and kp = 1.
    reported(shell, routine, [&] { kp = divide(sine(phiNo * Radians), SNPHM); });

    PositionArray QH{}, deltaP{}, deltaG{}, deltaH{};
    for (int i = 1; i <= Positions; ++i) {
        // Each value is missing when a value it depends on is missing or its step failed.
        deltaP[i] = deltaG[i] = QH[i] = MissingValue;
        // Past the crossover of a pointed tooth's involutes there is no tooth
        // to load: nothing deflects there, and nothing failed (Tooth
        // Proportions tells the pointed tooth).
        if (!(p.s[i] > 0) || !(g.s[i] > 0)) {
            deltaH[i] = deltaT[i] = MissingValue;
            continue;
        }
        if (!isMissing(p.Q[i]) && !isMissing(kp))
            reported(shell, routine, [&] { deltaP[i] = checkFinite(divide(WOP, EP) * p.Q[i] * kp); });
        if (!isMissing(g.Q[i]) && !isMissing(kp))
            reported(shell, routine, [&] { deltaG[i] = checkFinite(divide(WOG, EG) * g.Q[i] * kp); });
        if (!isMissing(lambda) && !isMissing(kp))
            reported(shell, routine, [&] {
                // The roll distances on the equivalent gears; a radius inside the base circle
                // gives 0.
                const double rhoP = std::sqrt(std::max(0.0, p.R[i] * p.R[i] - p.RBEQ * p.RBEQ));
                const double rhoG = std::sqrt(std::max(0.0, g.R[i] * g.R[i] - g.RBEQ * g.RBEQ));
                const LineContact contact = deflectionLineContact(rhoP, rhoG, w, E, nu);
                // h = e / sin(alpha) = (s / 2) / cos(alpha): s / 2 at a zero load angle.
                auto lever = [](const Member& m, int k) {
                    const double sinAlpha = sine(m.alphaL[k] * Radians);
                    return sinAlpha == 0 ? m.s[k] / 2 : divide(m.e[k], sinAlpha);
                };
                const double hP = lever(p, i), hG = lever(g, i);
                const double c1 = (1 - nu * nu) * 4 / Pi;
                const double num = E * squareRoot(hP * hG);
                double den = (1 - nu * nu) * 2 * contact.relativeRadius * contact.maximumPressure;
                if (den == 0)
                    den = Tiny;
                // QH = (ln(E·√(hP·hG)/(2(1 − ν²)·R·p0)) − ν/(1 − ν))·4(1 − ν²)/π·kp, with R and p0
                // from the line contact.
                QH[i] = checkFinite((runtime::naturalLog(num / den) - divide(nu, 1 - nu)) * c1 * kp);
            });
        // deltaH scales QH by lambda = w/E, and the total is missing when any of its three parts
        // is.
        deltaH[i] = isMissing(QH[i]) ? MissingValue : lambda * QH[i];
        deltaT[i] = isMissing(deltaP[i]) || isMissing(deltaG[i]) || isMissing(deltaH[i])
                        ? MissingValue
                        : deltaP[i] + deltaG[i] + deltaH[i];
    }

    double RbP = 0, RbG = 0;
    // The roll angles use the pair's own base radii; if reading them fails, columns 0 and 1 of all
    // 26 rows are marked missing.
    const bool radii = reported(shell, routine, [&] {
        RbP = pair.oPinion->Rb();
        RbG = pair.oGear->Rb();
        rollAngles(RbP, RbG);
    });
    if (!radii)
        for (int row = 1; row <= 26; ++row)
            table(row, 0) = table(row, 1) = MissingValue;

    report.record("GEAR TOOTH DEFLECTION ANALYSIS");
    report.record("i", "Curvature radius", "Deflection Coefficients (Q)", "Deflection (Plane of Rotation)");
    report.record("i", "RHOP(I + 5)", "RHOG(I + 5)", "Pinion", "Gear", "Hertzian", "Pinion", "Gear", "Hertzian",
                  "Total");
    for (int i = 1; i <= Positions; ++i) {
        report.record(i, RHOP[i + 5], RHOG[i + 5], p.Q[i], g.Q[i], QH[i], deltaP[i], deltaG[i], deltaH[i],
                      deltaT[i]);
        // Columns 2 to 4 hold the coefficients and 5 to 8 the deflections; column 9 stays missing
        // for the positions.
        table(i, 2) = p.Q[i];
        table(i, 3) = g.Q[i];
        table(i, 4) = QH[i];
        table(i, 5) = deltaP[i];
        table(i, 6) = deltaG[i];
        table(i, 7) = deltaH[i];
        table(i, 8) = deltaT[i];
        table(i, 9) = MissingValue;
    }
}

void T_Deflections::Run::HelicalDeflection(const PositionArray& deltaT, const PositionArray& RP, double Zeq,
                                           double SNPHM, double Pn, double phiN, double psi, double SNPSB) {
    // Its three results go only to the report, and the table is not changed.
    const double r = Pi / 180;
    if (psi == 0)
        return;
    const char* routine = "Hello";
    double DEFAVE = MissingValue, FHEL = MissingValue, DEFHEL = MissingValue, H = 0;
    bool complete = true;
    // DEFAVE needs all 21 totals and is their trapezoidal average over the pinion radii RP[1] to
    // RP[21]. A constant total of 0.001 gives DEFAVE = 0.001 whatever the spacing.
    for (int i = 1; i <= Positions; ++i)
        complete = complete && !isMissing(deltaT[i]);
    if (complete)
        reported(shell, routine, [&] {
            double S = 0;
            for (int i = 1; i < Positions; ++i)
                S += (RP[i + 1] - RP[i]) * (deltaT[i] + deltaT[i + 1]) / 2;
            double R = RP[Positions] - RP[1];
            if (R == 0)
                R = Tiny;
            DEFAVE = checkFinite(S / R);
        });
    // H and FHEL do not depend on DEFAVE, so they are reported even when it is missing; DEFHEL
    // needs both.
    const bool helicalFactor = reported(shell, routine, [&] {
        const double G = Zeq * SNPHM * Pn;
        const double tanPhi = runtime::tangent(phiN * r);
        const double cosPsi = cosine(psi * r);
        H = checkFinite(G / Pi * tanPhi * (1 + divide(cosPsi * cosPsi, tanPhi * tanPhi)));
        FHEL = divide(1, 1 + divide(runtime::tangent(psi * r) * (1 - SNPSB * SNPSB), Pi * H));
    });
    if (helicalFactor && !isMissing(DEFAVE))
        reported(shell, routine, [&] {
            const double cosPsi = cosine(psi * r);
            DEFHEL = divide(DEFAVE * squareRoot(1 - SNPSB * SNPSB) * FHEL, cosPsi * cosPsi * H);
        });
    report.record("Helical Deflection routine");
    report.record("DEFAVE", "FHEL", "DEFHEL");
    report.record(DEFAVE, FHEL, DEFHEL);
}

void T_Deflections::Filter() {
    // Beside the run notes, never in the current folder, where a user's own
    // file of that name may be.
    const std::string folder = shell_.runNotesFolder();
    // Each dump writes columns 1 to 9 of all 26 rows, one line per row, leaving column 0 out. save
    // is told to report a file it cannot open.
    auto dump = [&](const char* name) {
        AnalysisReport file;
        file.start(folder.empty() ? std::string(name) : folder + "/" + name);
        for (int j = 1; j <= 26; ++j) {
            for (int c = 1; c <= 9; ++c)
                file.field(table_(j, c));
            file.end();
        }
        file.save(shell_, Module, "Filter", true);
    };
    // Data.dat holds the table before smoothing and Data1.dat holds it after.
    dump("Data.dat");
    smoothSpikes(table_);
    dump("Data1.dat");
}

} // namespace cindrel::analyses
