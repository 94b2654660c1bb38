/*
 * Computes flash temperature, film thickness, sliding and power loss at 26 points along the path
 * of contact of a gear pair, and fills a scoring table, a table of extremes and a report.
 * GoScoring builds a Run, which reads its inputs from the pair. CalcScoring then derives the pair
 * geometry, places five key points and a 21-point grid on the path, works out velocities and
 * sliding, and finally loads, temperatures and film at each point before finish sorts the table.
 * Each step reads the per-point arrays that earlier steps wrote. LoadShareFactor reads the current
 * point through the shared field point.
 */
#include "analyses/T_Scoring.h"

#include "analyses/AnalysisMath.h"
#include "analyses/AnalysisReport.h"
#include "model/Flags.h"
#include "model/MMath.h"
#include "model/ModelShell.h"
#include "model/FactorText.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_MiscVars.h"
#include "model/T_Set.h"
#include "runtime/NumberText.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace cindrel::analyses {

namespace {

// Five key points (indices 1 to 5) followed by 21 evenly spaced points (6 to 26), whose ends
// repeat points 1 and 5.
constexpr int Points = 26;
using PointArray = std::array<double, Points + 1>; // index 0 unused

// Load share over the path for contact ratios of 2 or more: position x from
// +1 (lowest point of contact) to -1 (pinion tip), and the share there.
constexpr std::array<double, 19> ShareX{0,       1.0,      0.91198,  0.8218,   0.72952,  0.63476, 0.53746,
                                        0.43723, 0.33375,  0.2267,   0.11569,  0.0,      -0.11664, -0.23925,
                                        -0.3689, -0.50703, -0.65595, -0.81857, -1.0};
// Share rises from 0 at x = 1 to its peak of 0.63368 at x = 0 and falls back to 0 at x = -1;
// LoadShareFactor interpolates linearly between neighbouring entries.
constexpr std::array<double, 19> ShareS{0,       0.0,     0.16353, 0.29026, 0.37612, 0.44153, 0.48242,
                                        0.5233,  0.56009, 0.58871, 0.61234, 0.63368, 0.60506, 0.57236,
                                        0.53556, 0.49059, 0.42518, 0.32706, 0.0};

// Report labels of the key points, seen from the pinion and from the gear.
constexpr std::array<const char*, 6> PinionLabels{"", "LC", "LS", "PD", "HS", "OD"};
// Reversed against the pinion's labels: the gear's tip meets the pinion's lowest point of contact,
// so each key point gets the gear's name for it.
constexpr std::array<const char*, 6> GearLabels{"", "OD", "HS", "PD", "LS", "LC"};

// Grid points 6 to 26 get a blank label.
const char* pinionLabel(int i) { return i <= 5 ? PinionLabels[i] : "  "; }
const char* gearLabel(int i) { return i <= 5 ? GearLabels[i] : "  "; }

bool isSet(std::int16_t flag) { return flag != 0; }

// An empty cell reads as 0, so an absolute-value comparison against an unset extreme only accepts
// a nonzero value.
double valueOf(const Cell& cell) { return hasValue(cell) ? std::get<double>(cell) : 0.0; }

// The linear velocities are in ft/min, the sliding velocity in in/s.
constexpr double InchPerSecondPerFootPerMinute = 12.0 / 60.0;

// One horsepower, in in-lb/s (550 ft-lb/s).
constexpr double InchPoundsPerSecondPerHorsepower = 6600.0;

} // namespace

// The working state of one run: inputs, working arrays, table and report.
struct T_Scoring::Run {
    Run(model::T_Set& pair, model::ModelShell& shell) : pair(pair), shell(shell) {}

    model::T_Set& pair;
    model::ModelShell& shell;
    AnalysisReport report;

    // Inputs
    double Pd = 0, psi = 0, phi = 0, Co = 0, F = 0;
    // Its sign sets how the pinion's terms combine: rG + IntExt·rP for the centre distance and ZG
    // = Lt - IntExt·ZP along the path.
    int IntExt = 0;
    double NP = 0, NG = 0, TP = 0, nP = 0;
    double S = 0, VISCO = 0, Tb = 0, alpha = 0;
    bool modified = false, pinionDriving = false;

    // Pair values
    double f = 0, nG = 0, RbP = 0, RbG = 0, phiO = 0, RoP = 0, Pdo = 0;
    // mN starts at 1 and is replaced by the pair's ratio in CalcScoring; L is Co sin phiO, and Wt
    // is the pinion torque over the operating pitch radius.
    double mp = 0, mN = 1, L = 0, Wt = 0, omegaP = 0, omegaG = 0, eta = 0;
    static constexpr double Eprime = 51800000.0;

    // Per point, computation order
    PointArray thetaP{}, ZP{}, thetaG{}, ZG{}, thetaShare{};
    // SSP and SSG hold specific sliding, rho the relative radius of curvature, and aP the pinion's
    // pressure angle at each point, arctan(ZP/RbP).
    PointArray SSP{}, SSG{}, rho{}, aP{};
    PointArray powerLoss{}; // one tooth pair's, hp
    int point = 0;     // the current point, shared with LoadShareFactor
    double share = 0;  // its load share

    // Rows are points 1 to 26 until finish sorts them by roll angle.
    ScoringTable table;
    ScoringExtremes extremes;
    TipsBelowBaseCircle tips;

    void GetScoringInputs();
    void CalcScoring();
    void LoadShareFactor();

    void pairGeometry(double& ZpMin, double& ZpMax, double& ZgMin, double& ZgMax);
    void contactPoints(double ZpMax, double ZgMax);
    void kinematics();
    void loadsAndTemperatures();
    double meshPowerLoss() const;
    void finish();
};

// Returns an empty string when neither flag is set; with both set, the gear-tips paragraph comes
// first and two CRLFs separate the two paragraphs.
std::string tipsBelowBaseCircleNotice(const TipsBelowBaseCircle& tips) {
    std::string notice;
    const auto add = [&notice](const char* tipsOf, const char* baseOf, const char* end) {
        if (!notice.empty())
            notice += "\r\n\r\n";
        notice += std::string("Interference: the tips of the ") + tipsOf + " reach below the base circle of the " +
                  baseOf + ". The scoring, sliding, film thickness and deflection values at " + end +
                  " are not meaningful.";
    };
    if (tips.gearTips)
        add("gear", "pinion", "the start of the path of contact (the pinion's lowest point of contact)");
    if (tips.pinionTips)
        add("pinion", "gear", "the end of the path of contact (the pinion's tip)");
    return notice;
}

T_Scoring::T_Scoring(model::T_Set& pair, model::ModelShell& shell) : pair_(pair), shell_(shell) {
    shell_.writeRunNote(model::ScoringCreationNote);
}

ScoringTable T_Scoring::GoScoring() {
    // Cleared before the run so that a run that throws leaves no extremes or tip flags from an
    // earlier run; the new ones are stored only after CalcScoring returns.
    maxValues_.reset();
    tips_ = {};
    Run run(pair_, shell_);
    if (shell_.createCsv())
        run.report.start(shell_.activeFileName(false, true) + "_Scoring.CSV");
    run.report.record("FLASH TEMPERATURE & FILM THICKNESS ROUTINE");
    run.report.record();
    run.GetScoringInputs();
    run.CalcScoring();
    run.report.save(shell_, "T_Scoring", "GoScoring");
    maxValues_ = run.extremes;
    tips_ = run.tips;
    return run.table;
}

void T_Scoring::Run::GetScoringInputs() {
    Pd = pair.pd();
    psi = pair.Psi();
    phi = pair.Phi();
    Co = pair.DC_O(0);
    F = pair.Face();
    IntExt = pair.IntExt();
    // Tooth counts are rounded half to even, so 24.5 becomes 24 and 25.5 becomes 26, before any
    // ratio uses them.
    NP = runtime::roundHalfEven(pair.oPinion->N());
    NG = runtime::roundHalfEven(pair.oGear->N());
    TP = pair.oPinion->Torq();
    nP = pair.oPinion->RPM();
    const model::T_MiscVars& misc = *pair.oMiscVars;
    S = misc.setRMS();
    VISCO = misc.VISCO();
    Tb = misc.BulkTemp();
    // A zero LPE selects DefaultPressureExponent.
    alpha = misc.LPE() == 0 ? DefaultPressureExponent : misc.LPE();
    modified = isSet(misc.Modified());
    pinionDriving = isSet(misc.PinDriv());
}

void T_Scoring::Run::CalcScoring() {
    extremes = ScoringExtremes{};
    double ZpMin = 0, ZpMax = 0, ZgMin = 0, ZgMax = 0;
    pairGeometry(ZpMin, ZpMax, ZgMin, ZgMax);

    // Contact below a base circle: traced, and the affected tip taken at L.
    // The largest tips in tolerance decide whether the user is told.
    double ZgMaxForContact = ZgMax;
    // For IntExt = +1 this holds when ZgMax > L, that is, when the gear's largest tip reaches past
    // where the line of action touches the pinion base circle. Example: L = 1.5 and ZgMax = 1.6
    // set gearTips.
    if ((L - ZgMax) * IntExt < 0) {
        tips.gearTips = true;
        report.record();
        report.record("Checking for contact below Pinion base circle.");
        // Only when even ZgMin passes L is the gear's end of contact pulled back to L for the
        // point placement.
        if ((L - ZgMin) * IntExt < 0) {
            ZgMaxForContact = L;
            report.record("CONTACT BELOW B. C. ON THE ", NP, " TOOTH MEMBER");
            report.record("MAX USABLE BREAK RADIUS ON THE MATING MEMBER IS ", squareRoot(RbG * RbG + L * L));
        }
    }
    if (IntExt == 1 && L - ZpMax < 0) {
        tips.pinionTips = true;
        report.record();
        report.record("Checking for contact below Gear base circle.");
        // Only ZpMin is clamped here, which shortens the path that the contact ratio below uses;
        // the point placement still uses ZpMax.
        if (L - ZpMin < 0) {
            ZpMin = L;
            report.record("CONTACT BELOW B. C. ON THE ", NG, " TOOTH MEMBER");
            report.record("MAX USABLE BREAK RADIUS ON THE MATING MEMBER IS ", squareRoot(RbP * RbP + L * L));
        }
    }

    // Contact ratio: the path of contact from the smallest tips over the base pitch, cos phiO
    // times π/Pdo. Example for IntExt = +1: ZpMin = 1.0, ZgMin = 1.2 and L = 1.5 give a path of
    // 0.7; with Pdo = 8 and phiO = 20° the base pitch is 0.3690, so mp ≈ 1.90.
    mp = divide((ZgMin - L) * IntExt + ZpMin, cosine(phiO) * divide(Pi, Pdo));
    // The pair's own load-sharing ratio, as the rating, the grid and the
    // subsurface shear take it: F / L_min holds only where the axial contact
    // ratio exceeds 1, and below that one line carries the whole face (1).
    mN = pair.Mn();

    report.record("Units in this module all English, ie. inch, pound, F");
    report.record(modified ? "Teeth MODIFIED for tooth flexure under load"
                           : "Teeth UN-MODIFIED for tooth flexure under load");
    // Placement uses the largest tips, with the gear end held at L when contact reaches below the
    // pinion base circle.
    contactPoints(ZpMax, ZgMaxForContact);
    kinematics();
    loadsAndTemperatures();
}

void T_Scoring::Run::pairGeometry(double& ZpMin, double& ZpMax, double& ZgMin, double& ZgMax) {
    // nG follows from the tooth ratio; rP and rG are pitch radii from Pd, and Cs is the centre
    // distance they give.
    nG = divide(NP * nP, NG);
    const double rP = divide(NP, 2 * Pd);
    const double rG = divide(NG, 2 * Pd);
    const double Cs = IntExt * rP + rG;
    RbP = rP * cosine(phi);
    RbG = rG * cosine(phi);
    // From Cs cos φ = Co cos φO: with Co = Cs the operating angle equals φ, and a larger Co gives
    // a larger angle.
    phiO = model::MMath::ArcCos(divide(Cs * cosine(phi), Co));
    RoP = divide(RbP, cosine(phiO));
    Pdo = divide(NP, 2 * RoP);

    const model::T_Gear& pinion = *pair.oPinion;
    const model::T_Gear& gear = *pair.oGear;
    const double RoPmin = pinion.Ro(model::True, 1, 0);
    const double RoGmin = gear.Ro(model::True, 1, 0);
    const double RoPmax = pinion.Ro(model::True, 0, 1);
    const double RoGmax = gear.Ro(model::True, 0, 1);
    // Each Z is a roll distance, the length of line of action from the member's base-circle
    // tangency point out to the given outside radius: sqrt(Ro² - Rb²).
    ZpMin = squareRoot(RoPmin * RoPmin - RbP * RbP);
    ZgMin = squareRoot(RoGmin * RoGmin - RbG * RbG);
    ZpMax = squareRoot(RoPmax * RoPmax - RbP * RbP);
    ZgMax = squareRoot(RoGmax * RoGmax - RbG * RbG);

    L = Co * sine(phiO);
    Wt = divide(TP, RoP);
    // Revolutions per minute to radians per second; the factor is close to 2π/60.
    omegaP = single(0.1047192f) * nP;
    omegaG = single(0.1047192f) * nG;
    eta = VISCO * single(1.45E-07f);
}

void T_Scoring::Run::contactPoints(double ZpMax, double ZgMax) {
    // Key points: 1 start of contact, 2 one pinion angular pitch before the tip, 3 pitch point, 4
    // one pitch after the start, 5 the pinion tip. Points 2 and 4 are clamped into [θ1, θ5], so a
    // contact ratio below 1 cannot put them outside the path.
    const double pinionPitchAngle = 6.2831853 / NP;
    ZP[1] = std::abs(L - ZgMax);
    thetaP[1] = divide(ZP[1], RbP);
    ZP[5] = ZpMax;
    thetaP[5] = divide(ZP[5], RbP);
    thetaP[2] = thetaP[5] - pinionPitchAngle;
    if (thetaP[2] < thetaP[1])
        thetaP[2] = thetaP[1];
    // At the pitch point ZP3 = RoP sin φO = RbP tan φO, so the roll angle ZP/RbP is tan φO.
    thetaP[3] = runtime::tangent(phiO);
    ZP[3] = RoP * sine(phiO);
    thetaP[4] = thetaP[1] + 2 * Pi / NP;
    if (thetaP[4] > thetaP[5])
        thetaP[4] = thetaP[5];
    ZP[2] = thetaP[2] * RbP;
    ZP[4] = thetaP[4] * RbP;
    // k = 1 gives θ1 and k = 21 gives θ5, in steps of (θ5 - θ1)/20. Example: θ1 = 0.2 and θ5 = 0.6
    // put points 6, 7, ... at 0.2, 0.22, ... up to 0.6.
    for (int k = 1; k <= 21; ++k) {
        thetaP[5 + k] = thetaP[5] - (21 - k) * (thetaP[5] - thetaP[1]) / 20;
        ZP[5 + k] = thetaP[5 + k] * RbP;
    }
    // The ends repeat the key points exactly: a last-bit difference would put
    // point 6 outside the path and give it no load.
    thetaP[6] = thetaP[1];
    ZP[6] = ZP[1];
    ZP[26] = ZP[5];

    thetaG[3] = thetaP[3];
    ZG[3] = thetaG[3] * RbG;
    // Lt = IntExt·ZP + ZG holds all along the line of action, so each gear roll distance follows
    // from the pinion's.
    const double Lt = IntExt * ZP[3] + ZG[3];
    for (int i : {1, 5}) {
        ZG[i] = Lt - IntExt * ZP[i];
        thetaG[i] = divide(ZG[i], RbG);
    }
    const double gearPitchAngle = divide(2 * Pi, NG);
    // The gear's single-tooth points sit one gear angular pitch from the opposite ends of the
    // path, with the direction set by IntExt.
    thetaG[4] = thetaG[1] - IntExt * gearPitchAngle;
    thetaG[2] = thetaG[5] + IntExt * gearPitchAngle;
    ZG[2] = thetaG[2] * RbG;
    ZG[4] = thetaG[4] * RbG;
    // Below a contact ratio of 1 the single-tooth points are held at the ends
    // of the path; the gear's side is then that end's too, so that both
    // members describe one point of contact.
    for (const auto& [single, end] : {std::pair{2, 1}, std::pair{4, 5}})
        if (thetaP[single] == thetaP[end]) {
            thetaG[single] = thetaG[end];
            ZG[single] = ZG[end];
        }
    // The gear grid is linear in its roll angle, which lines up with the pinion grid because ZG is
    // linear in ZP.
    for (int k = 1; k <= 21; ++k) {
        thetaG[5 + k] = thetaG[1] + (k - 1) * (thetaG[5] - thetaG[1]) / 20;
        ZG[5 + k] = thetaG[5 + k] * RbG;
    }
    thetaG[26] = thetaG[5];
    ZG[6] = ZG[1];
    ZG[26] = ZG[5];
    // LoadShareFactor reads this copy of the pinion roll angles.
    thetaShare = thetaP;
}

void T_Scoring::Run::kinematics() {
    PointArray VLP{}, VLG{}, VRP{}, VRG{}, VS{}, VE{};
    for (int i = 1; i <= Points; ++i) {
        // A roll distance at or below zero is raised to 0.0001 in, so the curvature, sliding and
        // pressure-angle terms work from a small positive distance.
        if (ZP[i] <= 0)
            ZP[i] = single(0.0001f);
        if (ZG[i] <= 0)
            ZG[i] = single(0.0001f);
        // Velocity at the contact radius in ft/min: the radius in inches over 12, times rad/s,
        // times 60.
        VLP[i] = checkFinite(squareRoot(RbP * RbP + ZP[i] * ZP[i]) / 12 * omegaP * 60);
        VLG[i] = checkFinite(squareRoot(RbG * RbG + ZG[i] * ZG[i]) / 12 * omegaG * 60);
        VRP[i] = std::abs(ZP[i] * omegaP);
        VRG[i] = std::abs(ZG[i] * omegaG);
        VS[i] = VRP[i] - VRG[i];
        VE[i] = VRP[i] + VRG[i];
        SSP[i] = divide(VS[i], VRP[i]);
        // Each member's own sliding, (v_member - v_mate) / v_member.
        SSG[i] = -divide(VS[i], VRG[i]);
        // Example, IntExt = +1: ZP = 0.5 and ZG = 1.0 give 1/(2 + 1) ≈ 0.333 in.
        rho[i] = divide(1, std::abs(divide(IntExt, ZP[i]) + divide(1, ZG[i])));
        aP[i] = arcTangent(divide(ZP[i], RbP));
        table(i, 1) = model::MMath::Rad2Deg(thetaP[i]);
        table(i, 2) = ZP[i];
        table(i, 3) = ZG[i];
    }
    report.record();
    report.record("roll angle, curvature radii arrays and kinematic parameters.");
    report.record("", "PINION", "PINION", "", "GEAR", "GEAR", "PINION", "GEAR", "PINION", "GEAR", "SLIDING",
                  "ENTRAINING", "RELATIVE");
    report.record("", "ROLL", "CURVATURE", "", "ROLL", "CURVATURE", "LINEAR", "LINEAR", "ROLLING", "ROLLING",
                  "VELOCITY", "VELOCITY", "RADIUS OF");
    report.record("", "ANGLE", "RADIUS", "", "ANGLE", "RADIUS", "VELOCITY", "VELOCITY", "VELOCITY", "VELOCITY",
                  "(IN/SEC)", "(IN/SEC)", "CURVATURE");
    report.record("", "(RAD)", "(IN)", "", "(RAD)", "(IN)", "(FT/MIN)", "(FT/MIN)", "(IN/SEC)", "(IN/SEC)");
    for (int i = 1; i <= Points; ++i) {
        if (i == 6)
            report.record();
        report.record(pinionLabel(i), thetaP[i], ZP[i], gearLabel(i), thetaG[i], ZG[i], VLP[i], VLG[i], VRP[i],
                      VRG[i], VS[i], VE[i], rho[i]);
    }

    for (int i = 1; i <= Points; ++i) {
        table(i, 4) = SSP[i];
        table(i, 9) = SSG[i];
        // Extremes rows 0 and 1 keep the specific sliding of largest magnitude, sign included, and
        // the pinion roll angle where it occurs in radians; table column 1 holds degrees instead.
        if (std::abs(SSP[i]) > std::abs(valueOf(extremes(0, 0)))) {
            extremes(0, 0) = SSP[i];
            extremes(0, 1) = thetaP[i];
        }
        if (std::abs(SSG[i]) > std::abs(valueOf(extremes(1, 0)))) {
            extremes(1, 0) = SSG[i];
            extremes(1, 1) = thetaP[i];
        }
    }
    report.record();
    report.record("", "PINION", "PINION", "GEAR", "PINION", "GEAR", "SLIDE");
    report.record("", "ROLL", "SPECIFIC", "SPECIFIC", "RELATIVE", "RELATIVE", "ENTRAINING");
    report.record("", "ANGLE", "SLIDING", "SLIDING", "SLIDING", "SLIDING", "RATIO");
    report.record("", "(RAD)", "(VS/VRP)", "(-VS/VRG)", "(VS/VLP)", "(VS/VLG)", "(VS/VE)");
    report.record();
    for (int i = 1; i <= Points; ++i) {
        if (i == 6)
            report.record();
        report.record(pinionLabel(i), thetaP[i], SSP[i], SSG[i],
                      divide(VS[i], InchPerSecondPerFootPerMinute * VLP[i]),
                      divide(VS[i], InchPerSecondPerFootPerMinute * VLG[i]), divide(VS[i], VE[i]));
    }
}

void T_Scoring::Run::LoadShareFactor() {
    const double theta = thetaShare[point];
    const double* t = thetaShare.data();
    // Below a contact ratio of 2 the share is piecewise linear in roll angle: 1 across
    // single-tooth contact, with ramps in the two-pair zones. If θ2 equals θ1, any θ below θ2 has
    // already returned 0, so the ramp's divisor is never reached at zero.
    if (mp < 2) {
        if (theta < t[1] || theta > t[5]) {
            share = 0;
            return;
        }
        share = 1.0;
        if (!modified) {
            if (theta < t[2])
                share = 0.33 + 0.33 * divide(theta - t[1], t[2] - t[1]);
            if (theta > t[4])
                share = 0.33 + 0.33 * divide(t[5] - theta, t[5] - t[4]);
        } else if (!pinionDriving) {
            if (theta < t[2])
                share = 0.86 * divide(theta - t[1], t[2] - t[1]);
            if (theta > t[4])
                share = 0.1396485 + 0.86 * divide(t[5] - theta, t[5] - t[4]);
        } else {
            if (theta < t[2])
                share = 0.14 + 0.86 * divide(theta - t[1], t[2] - t[1]);
            if (theta > t[4])
                share = 0.86 * divide(t[5] - theta, t[5] - t[4]);
        }
        return;
    }
    // From a contact ratio of 2 upward, x maps roll angle onto the table: 1 at θ1, 0 at the pitch
    // point θ3, and -1 at θ5, with each side scaled by its own span.
    const double d = t[3] - theta;
    double x = asSingle(d) > 0 ? divide(d, t[3] - t[1]) : divide(d, t[5] - t[3]);
    // Rounding can carry x a hair past the ends of the table.
    x = x > 1 ? 1 : (x < -1 ? -1 : x);
    // j stops at the first entry not above x, so x lies between ShareX[j] and ShareX[j - 1].
    // Example: x = 0.5 stops at j = 7 and gives 0.5233 + (0.06277/0.10023)(0.48242 - 0.5233) ≈
    // 0.498.
    int j = 2;
    while (j < 18 && x < ShareX[j])
        ++j;
    share = ShareS[j] + (x - ShareX[j]) / (ShareX[j - 1] - ShareX[j]) * (ShareS[j - 1] - ShareS[j]);
    // At x = 1 the interpolation gives exactly 0; any share not above zero in single precision
    // becomes 0.
    if (asSingle(share) <= 0)
        share = 0;
}

void T_Scoring::Run::loadsAndTemperatures() {
    f = pair.oMiscVars->FrictCoeff();
    report.record();
    report.record("CONSTANT COEFFICIENT OF FRICTION");
    report.record(modified ? "MODIFIED TOOTH PROFILES" : "UNMODIFIED TOOTH PROFILES");
    report.record("", "PINION", "PINION", "", "GEAR", "GEAR", "TAN.", "SCORNG", "FRICT.", "TEMP.", "FINAL", "FILM",
                  "INSTANTANEOUS");
    report.record("", "ROLL ANG", "RHO", "", "ROLL ANG", "RHO", "LOAD", "FACTOR", "COEFF.", "RISE", "TEMP.", "THCK.",
                  "POWER LOSS");
    report.record("", "RADIANS", "INCHES", "", "RADIANS", "INCHES", "LBS.", "", "", "F DEG", "F DEG", "MICRO", "HP",
                  "BTU / Min");
    report.record("Calculating Flash Temperature & Film Thickness parameters.");

    const double forceFactor = shell.ForceFactor();
    const bool metric = shell.MetricUnits();
    const model::T_AGMA1& factors = *pair.oAGMA1;
    const double PdoQuarter = power(Pdo, 0.25);
    for (int i = 1; i <= Points; ++i) {
        point = i;
        LoadShareFactor();
        double W = share * Wt;
        if (W < 0)
            W = 0;
        const double Ko = model::factorValue(factors.Ko());
        const double Ks = model::factorValue(factors.Ks());
        const double Km = model::factorValue(factors.Km());
        const double Cf = model::factorValue(factors.Cf());
        // Unit load: the point's share of Wt times Ko, Ks, Km, Cf and mN, over the face width F.
        const double w = divide(checkFinite(Ko * W * Ks * Km * Cf * mN), F);
        // Since the roll angle is the tangent of the pressure angle at the point, arctan(θP)
        // recovers that angle for the normal load.
        const double wn = divide(w, cosine(arcTangent(thetaP[i])));
        const double S = pair.oMiscVars->setRMS();
        const double ZT = std::abs(divide(
            f * single(0.2917f) * (squareRoot(ZP[i]) - squareRoot(divide(NP * ZG[i], NG))) * PdoQuarter,
            power(cosine(aP[i]), 0.75) * power(divide(ZP[i] * ZG[i], IntExt * ZP[i] + ZG[i]), 0.25)));
        // This local S re-reads setRMS. Above 33 CR is 3; otherwise S = 20 gives 50/30.012 ≈
        // 1.666.
        const double CR = S > 33 ? 3.0 : divide(50, single(50.012f) - S);
        const double deltaT = checkFinite(power(w, 0.75) * CR * ZT * squareRoot(nP) / PdoQuarter);
        const double Tf = Tb + deltaT;
        const double u = (ZP[i] * omegaP + ZG[i] * omegaG) / 2;
        // w already holds m_N: the pair's normal load at the point is w_n F / m_N.
        const double P = checkFinite(std::abs(ZP[i] * omegaP - ZG[i] * omegaG) * f * divide(wn * F, mN) /
                                     InchPoundsPerSecondPerHorsepower);
        powerLoss[i] = P;
        double h = 0;
        // Film thickness is computed only where the normal unit load exceeds 0.1 in single
        // precision; more lightly loaded points keep h = 0.
        if (asSingle(wn) > 0.1f) {
            // The load-sharing ratio enters once, through w_n.
            const double rE = rho[i] * Eprime;
            h = checkFinite(1600000.0 * rho[i] * power(alpha * Eprime, single(0.6f)) *
                            power(divide(eta * u, rE), single(0.7f)) /
                            power(divide(wn, rE), single(0.13f)));
        }
        // Table values are given in the shell's units: load scaled by ForceFactor, temperature in
        // Celsius when metric, and film as h over S.
        const double load = W * forceFactor;
        const double temperature = metric ? model::MMath::FahrenheitToCelsius(Tf) : Tf;
        const double film = divide(h, S);
        table(i, 5) = load;
        table(i, 6) = temperature;
        table(i, 7) = film;
        if (i == 6)
            report.record();
        report.record(pinionLabel(i), thetaP[i], ZP[i], gearLabel(i), thetaG[i], ZG[i], W, ZT, f, deltaT, Tf, h, P,
                      single(42.4f) * P);

        // An empty cell is beaten by any value: the largest even at or below 0.
        if (!hasValue(extremes(2, 0)) || load > valueOf(extremes(2, 0))) {
            extremes(2, 0) = load;
            extremes(2, 1) = thetaP[i];
        }
        if (!hasValue(extremes(3, 0)) || temperature > valueOf(extremes(3, 0))) {
            extremes(3, 0) = temperature;
            extremes(3, 1) = thetaP[i];
        }
        // The minimum film skips zero films and the rows of points 1 and 26.
        if (film != 0 && i != 1 && i != Points && (!hasValue(extremes(4, 0)) || film < valueOf(extremes(4, 0)))) {
            extremes(4, 0) = film;
            extremes(4, 1) = thetaP[i];
        }
    }
    finish();
}

// Each point's loss is one tooth pair's. Over the time the mesh turns one
// base pitch, the pairs in contact together sweep the whole path once, so
// the mesh's mean loss is one pair's loss integrated along the path the
// points span, per base pitch. The integral takes trapezoids between the
// points in roll-angle order: the key points are among them, so the corners
// of the load share and of the sliding fall on points, and points held at
// an end of the path (below a contact ratio of 1) add no weight to it.
double T_Scoring::Run::meshPowerLoss() const {
    std::array<int, Points> order{};
    for (int i = 0; i < Points; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    // The stable sort keeps equal roll angles, such as points 1 and 6 or 5 and 26, in index order;
    // their trapezoids have zero width.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return thetaP[a] < thetaP[b]; });
    double integral = 0;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const int a = order[k - 1], b = order[k];
        integral += (thetaP[b] - thetaP[a]) * (powerLoss[a] + powerLoss[b]) / 2;
    }
    // Example: one pair losing a steady 1 hp over a span of 1.2 pinion angular pitches gives 1.2
    // hp for the mesh.
    return checkFinite(divide(integral, divide(2 * Pi, NP)));
}

void T_Scoring::Run::finish() {
    const char* labels[] = {"VSSP", "VSSG", "MaxLoad", "MaxTemp", "MinFilmTTK"};
    // Column 2 names each extremes row for the caller.
    for (int row = 0; row < 5; ++row)
        extremes(row, 2) = std::string(labels[row]);
    const double average = meshPowerLoss();
    report.record();
    report.record("AVERAGE POWER LOSS = ");
    report.record("", average, " HP = ", single(42.4f) * average, " BTU/MIN");

    // Before sorting, rows 1 to 5 are the key points; column 8 tags them 1 to 5 and moves with its
    // row through the sort.
    for (int i = 1; i <= 5; ++i)
        table(i, 8) = i;
    // Selection by smallest roll angle; the first of equal angles stays first.
    for (int i = 1; i <= Points; ++i) {
        int smallest = i;
        for (int k = i + 1; k <= Points; ++k)
            if (table(k, 1) < table(smallest, 1))
                smallest = k;
        if (smallest != i)
            for (int c = 1; c <= 9; ++c)
                std::swap(table(i, c), table(smallest, c));
    }
    // Points 6 and 26 repeat points 1 and 5 exactly and sort next to them, so both rows at each
    // end of the sorted table carry that end's tag.
    table(1, 8) = 1;
    table(2, 8) = 1;
    table(25, 8) = 5;
    table(26, 8) = 5;

    // The note lists row 4, columns 1 to 8, with a space before each non-negative value so it
    // lines up with signed ones.
    std::string note = "instantiating T_Chart for T_Scoring, w/ variables in scoring array (4,1-8) ";
    for (int c = 1; c <= 8; ++c) {
        if (c > 1)
            note += ", ";
        if (table(4, c) >= 0)
            note += ' ';
        note += runtime::numberText(table(4, c));
    }
    shell.writeRunNote(note);
}

} // namespace cindrel::analyses
