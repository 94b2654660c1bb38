/*
 * Computes the outline of one element (a tool, pinion or gear) and places its teeth. GetMain links
 * the drawing device and the cutting tool, GetSetGeom stores the screen geometry, and Inputs
 * checks the inputs and derives the radii and half-tooth angles. DrawTeeth then builds half a
 * tooth from three parts: root points (a full root radius, or a trochoid traced by the tool),
 * involute flank points, and tip points (an edge break or the tool's tip radius). It mirrors that
 * half into a whole tooth and makes the clsTooth copies. RotMatrix_ is shared: SetRotation
 * overwrites it and RotatePoint and Trochoid read it, so each step sets it just before use. Errors
 * are logged as module "clsGear".
 */
#include "geometry/clsGear.h"

#include "model/MMath.h"
#include "runtime/CheckedMath.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"

#include <cmath>
#include <sstream>
#include <string>

namespace vantrope {

namespace MMath = cindrel::model::MMath;
using runtime::checkFinite;
using runtime::divide;
using runtime::squareRoot;
using runtime::tangent;

namespace {

constexpr double Pi = MMath::Pi;
constexpr double TwoPi = 6.28318530717958;

// Largest point set a generator makes: a count read from elsewhere never
// decides how much memory a redraw takes.
constexpr std::int32_t MaximumRows = 100000;

// Length of (x, y), computed through the runtime's squareRoot.
double hypotenuse(double x, double y)
{
    return squareRoot(x * x + y * y);
}

// Splits the runtime error into its number and description and logs them, with the number as text,
// under the given module and routine, plus the extra note.
void logError(ElementServices& services, std::string_view module, std::string_view routine,
              const runtime::RuntimeError& error, std::string_view extra)
{
    const auto [number, description] = runtime::errorTextOf(error);
    services.log.reportError(module, routine, std::to_string(number), description, extra);
}

// An element as the user knows it, by its number.
std::string elementName(std::int32_t name)
{
    // The four named element numbers get words; any other number is spelled out, for example 7
    // gives "element 7".
    switch (name) {
    case element::PinionTool: return "pinion's tool";
    case element::Pinion: return "pinion";
    case element::Gear: return "gear";
    case element::GearTool: return "gear's tool";
    default: return "element " + std::to_string(name);
    }
}

// A value as a refusal quotes it.
std::string quoted(double value)
{
    std::ostringstream text;
    // Ten significant digits, so 20 degrees in radians (0.349065850398866...) is quoted as
    // 0.3490658504.
    text.precision(10);
    text << value;
    return text.str();
}

} // namespace

// Angle opposite side a in a triangle with sides a, b and c. For a = b = c = 1 the cosine is (1 +
// 1 - 1) / 2 = 0.5, giving Pi / 3. A zero side b or c gives 0 instead of a division by zero.
double LawOfCosinesAngle(double a, double b, double c)
{
    if (b * c == 0.0)
        return 0.0;
    return MMath::ArcCos(divide(b * b + c * c - a * a, 2.0 * b * c));
}

// Keeps a reference to the shared services; the element does not own them.
clsGear::clsGear(ElementServices& services) : services_(services)
{
    services_.trace.write("clsGear_Initialize");
}

// Every generated point set goes through here. A count below 1 or above MaximumRows raises
// SubscriptOutOfRange, so an IncrementsEdge of 0 stops the generator. Rows start at (0, 0).
PointArray clsGear::rowsOf(std::int32_t rows)
{
    if (rows < 1 || rows > MaximumRows)
        runtime::raise(runtime::SubscriptOutOfRange);
    return PointArray(static_cast<std::size_t>(rows), {0.0, 0.0});
}

void clsGear::SetRotation(double angle)
{
    // A value that is not finite raises before the matrix is touched, so the previous turn stays
    // in place.
    checkFinite(angle);
    RotMatrix_[0] = std::cos(angle);
    RotMatrix_[1] = -std::sin(angle);
    RotMatrix_[2] = std::sin(angle);
    RotMatrix_[3] = std::cos(angle);
}

// Applies the stored matrix, which turns clockwise by the angle given to SetRotation. For example,
// Pi / 2 takes (1, 0) to (0, -1).
void clsGear::RotatePoint(double X, double Y, double& outX, double& outY) const
{
    outX = RotMatrix_[0] * X + RotMatrix_[2] * Y;
    outY = RotMatrix_[1] * X + RotMatrix_[3] * Y;
}

void clsGear::GetMain(DrawDevice* Device, clsGear* MatingCutters, std::int32_t GearName, clsGear* MatingGears)
{
    // The cutter is kept from the first call that gives one; later calls do not replace it. The
    // device, name and mating element are replaced on every call.
    if (!MatingCutters_)
        MatingCutters_ = MatingCutters;
    Device_ = Device;
    Name = GearName;
    MatingGears_ = MatingGears;
}

// Values are checked and stored one at a time, so a value that is not finite leaves the values
// before it stored and those after it unchanged. Returns 1 when all are stored and 0 after logging
// an error.
std::int32_t clsGear::GetSetGeom(double MidX, double MidY, double ScaleFactor, double GearOffset,
                                 const double& ScreenOffsetX, const double& ScreenOffsetY)
{
    try {
        MidX_ = checkFinite(MidX);
        MidY_ = checkFinite(MidY);
        ScaleFactor_ = checkFinite(ScaleFactor);
        GearOffset_ = checkFinite(GearOffset);
        // The turn the element has made restarts at its offset; RotateGear adds to it.
        AccumulatedAngle = GearOffset;
        ScreenOffsetX_ = checkFinite(ScreenOffsetX);
        ScreenOffsetY_ = checkFinite(ScreenOffsetY);
        return 1;
    } catch (const runtime::RuntimeError& error) {
        logError(services_, "clsGear", "fn GetSet", error, "passing gear middle and set variables");
        return 0;
    }
}

std::int32_t clsGear::Inputs(std::int32_t Number, double TransPressureAngle, double ToothTHK,
                             std::int16_t InternalOrExt, double DCOFactor, double Addendum, double WholeDepth,
                             double EdgeBreak, double Protuberance, bool FRR, std::int32_t mMeshIndex,
                             double DCStandard)
{
    // N takes the new count before any check. A count of 0 is refused without logging and keeps
    // the other inputs as they were.
    N = Number;
    refusal_.clear();
    if (Number == 0) {
        refusal_ = "The " + elementName(Name) + " has no teeth.";
        return 0;
    }
    // Why the inputs cannot be drawn, naming the input as the inputs dialog
    // does and saying what it takes.
    std::string reason;
    // The message is built only when the condition fails. It is then raised as
    // InvalidProcedureCall, and the catch below uses reason as the refusal.
    auto require = [&](bool condition, auto&& why) {
        if (condition)
            return;
        reason = "The " + elementName(Name) + " cannot be drawn: " + why() + ".";
        runtime::raise(runtime::InvalidProcedureCall, reason);
    };
    try {
        // Inputs no outline can be drawn from are refused before anything is
        // kept, so the element never holds a mix of old and new values.
        for (double value : {TransPressureAngle, ToothTHK, DCOFactor, Addendum, WholeDepth, EdgeBreak, Protuberance,
                             DCStandard})
            checkFinite(value);
        require(Number > 0, [&] { return "its number of teeth, " + std::to_string(Number) + ", is not above 0"; });
        require(InternalOrExt == 1 || InternalOrExt == -1, [&] {
            return "its sign for internal or external, " + std::to_string(InternalOrExt) + ", is neither 1 nor -1";
        });
        require(TransPressureAngle > 0.0 && TransPressureAngle < MMath::HalfPi, [&] {
            return "the pressure angle, " + quoted(TransPressureAngle * 180.0 / Pi) +
                   " degrees, is not above 0 and below 90 degrees";
        });
        // A generated gear's own thickness is not used: its tool's sets it.
        if (FRR || isTool())
            require(ToothTHK > 0.0 && ToothTHK < 1.0, [&] {
                return "its tooth thickness, " + quoted(ToothTHK) +
                       ", is not above 0 and below 1 (a fraction of the circular pitch)";
            });
        // The message quotes the change in centre distance: a DCOFactor of -0.5 with a DCStandard
        // of 20 quotes -30, which is below the limit of -20.
        require(DCOFactor >= 0.0, [&] {
            return "the center distance, " + quoted((DCOFactor - 1.0) * DCStandard) +
                   ", brings the two centres past each other (it must not be below -" + quoted(DCStandard) + ")";
        });
        require(Addendum >= 0.0,
                [&] { return "its addendum, " + quoted(Addendum) + ", is negative (it must be 0 or more)"; });
        require(WholeDepth > Addendum, [&] {
            return "its whole depth, " + quoted(WholeDepth) + ", is not above its addendum, " + quoted(Addendum);
        });
        require(EdgeBreak >= 0.0,
                [&] { return "its edge break, " + quoted(EdgeBreak) + ", is negative (it must be 0 or more)"; });
        require(EdgeBreak < WholeDepth, [&] {
            return "its edge break, " + quoted(EdgeBreak) + ", is not below its whole depth, " + quoted(WholeDepth);
        });
        require(Protuberance >= 0.0, [&] {
            return "its protuberance, " + quoted(Protuberance) + ", is negative (it must be 0 or more)";
        });
        // A hob cannot cut a ring gear's teeth: the hob's trochoid, mirrored
        // inside, folds back on itself at the root. Told as a sentence of its
        // own, not followed by the element's number.
        if (InternalOrExt == -1 && !FRR && !isTool()) {
            N = 0;
            refusal_ = HobbedRingRefusal;
            services_.log.reportError("clsGear", "Inputs", std::to_string(runtime::InvalidProcedureCall),
                                      HobbedRingRefusal, "");
            return 0;
        }
        // s is +1 for an external element and -1 for an internal one. It flips which way addendum
        // and dedendum go from the pitch radius.
        const double s = InternalOrExt;
        const double pitchRadius = Number / 2.0;
        // For 20 external teeth with an addendum of 1 and a whole depth of 2.25, the root is 10 -
        // 1.25 = 8.75 and the tip is 11, both above 0. For an internal element (s -1) the root is
        // 11.25 and the tip is 9.
        require(pitchRadius + s * (Addendum - WholeDepth) > 0.0 && pitchRadius + s * Addendum > 0.0, [&] {
            return "its addendum, " + quoted(Addendum) + ", and whole depth, " + quoted(WholeDepth) +
                   ", put its tip or root at or past its centre (its pitch radius is " + quoted(pitchRadius) + ")";
        });

        mMeshIndex_ = mMeshIndex;
        InternalOrExt_ = InternalOrExt;
        FRR_ = FRR;
        TransPressureAngle_ = TransPressureAngle;
        Rp_ = pitchRadius;
        // Base radius: a pitch radius of 10 at 20 degrees gives about 9.397.
        Rb = Rp_ * std::cos(TransPressureAngle);
        EdgeBreak_ = EdgeBreak;
        R_tip = Rp_ + s * Addendum;
        R_root_ = Rp_ + s * (Addendum - WholeDepth);
        // For 20 teeth the angular pitch is about 0.31416 radians.
        AngularPitch_ = TwoPi / Number;
        Protube = Protuberance;
        R_Egb = Rp_ + s * (Addendum - EdgeBreak);
        DCStandard_ = DCStandard;
        DCO = DCOFactor;
        // Operating pitch radius, scaled by the centre distance factor.
        RP_o = DCOFactor * Rp_;
        if (DCOFactor == 0.0) {
            Phio_ = TransPressureAngle;
        } else {
            double c = std::cos(TransPressureAngle) / DCOFactor;
            // Operating pressure angle from cos(phi) / DCO. DCO 1 gives back phi; DCO 1.05 at 20
            // degrees gives 0.9397 / 1.05 = 0.895, about 26.5 degrees. A ratio above 1 gives 0,
            // and a DCO of 0 keeps the standard angle.
            Phio_ = c <= 1.0 ? MMath::ArcCos(c) : 0.0;
        }
        // Hobbed elements outside meshes 0 and 2 return here, keeping their earlier half-tooth
        // angles.
        if (!FRR && mMeshIndex != 0 && mMeshIndex != 2)
            return 1;
        const double p = AngularPitch_;
        if (isTool()) {
            double psi = ToothTHK * p / 2.0;
            // The tool's half-tooth angle at the standard pitch circle, moved to the operating
            // circle with the involute function. With DCO 1 the two involute terms cancel, so a
            // thickness of 0.5 gives p / 4 and TTKin 0.5.
            OperatingHalfTooth_ = psi + MMath::InvFunction(TransPressureAngle) - MMath::InvFunction(Phio_);
            TTKin = 2.0 * OperatingHalfTooth_ / p;
        } else {
            TTKin = ToothTHK;
            double t = ToothTHK;
            // A generated tooth fills what its tool's leaves of the pitch:
            // the tool's values of this read, as the mesh reads the tool first.
            if (!FRR) {
                if (!MatingCutters_)
                    runtime::raise(runtime::ObjectVariableNotSet);
                // The tool's Inputs must have run first. A missing tool raises
                // ObjectVariableNotSet, and a tool TTKin of 0.48 gives t = 0.52.
                t = 1.0 - MatingCutters_->TTKin;
            }
            cutByTool_ = !FRR;
            cutTeeth_ = Number;
            cutPressureAngle_ = TransPressureAngle;
            OperatingHalfTooth_ = t * p / 2.0;
        }
        // Half-tooth angle at the base circle. It is wider than at the operating circle for an
        // external tooth and narrower for an internal one. For 20 teeth, t 0.5 and 20 degrees: p /
        // 4 = 0.07854 plus inv(20 degrees) 0.014904 gives 0.093444, leaving a base half space of
        // 0.063636.
        BaseHalfTooth_ = OperatingHalfTooth_ + s * MMath::InvFunction(Phio_);
        BaseHalfSpace_ = p / 2.0 - BaseHalfTooth_;
        return 1;
    } catch (const runtime::RuntimeError& error) {
        // With N at 0, AssembleTeeth and EdgeBreakPoints do nothing for this element.
        N = 0;
        // Refused where its tool cuts it, it holds no tooth of those inputs.
        if (mMeshIndex != 1)
            cutByTool_ = false;
        refusal_ = reason.empty() ? "The " + elementName(Name) + " cannot be drawn from its inputs (" +
                                        runtime::errorTextOf(error).description + ")."
                                  : reason;
        // The element number goes to the log as the extra text.
        logError(services_, "clsGear", "Inputs", error, std::to_string(Name));
        return 0;
    }
}

// Three outline shapes: a hobbed element gets an edge-break tip and a trochoid root; a
// full-root-radius tool gets a root radius and a tip radius; a full-root-radius gear gets a root
// radius and an edge break. A limit a routine does not set stays 0, so the flank then starts or
// ends at the base circle. The trochoid reads the tool's EGB1, so the tool must be drawn first.
void clsGear::DrawTeeth()
{
    double phiTop = 0.0;
    double phiBottom = 0.0;
    if (!FRR_) {
        EdgeBreakPoints(phiTop);
        TrochoidalPoints(phiBottom);
    } else if (isTool()) {
        FullRootRadiusPoints(phiBottom);
        ToolTipRadius(phiTop);
    } else {
        FullRootRadiusPoints(phiBottom);
        EdgeBreakPoints(phiTop);
    }
    // The limits are pressure angles; their tangents are the involute roll angles.
    InvolutePoints(tangent(phiTop), tangent(phiBottom));
    PointsAllString();
    AssembleTeeth();
}

void clsGear::InvolutePoints(double RollTop, double RollBottom)
{
    const std::int32_t count = services_.run.IncrementsInvolute;
    // IncrementsInvolute points, from the bottom roll angle to the top one inclusive.
    FlankPoints_ = rowsOf(count);
    SetRotation(InternalOrExt_ * BaseHalfTooth_);
    // Radius where the flank starts: Rb / cos(atan(roll)). A roll of tan(20 degrees) gives Rb /
    // cos(20 degrees), about 1.064 Rb.
    R_Tangent_ = divide(Rb, std::cos(std::atan(RollBottom)));
    double step = divide(RollTop - RollBottom, count - 1.0);
    for (std::int32_t i = 0; i < count; ++i) {
        double t = RollBottom + i * step;
        // Involute of the base circle at roll t. It lies at radius Rb times the square root of (1
        // + t squared), turned by the base half tooth so the flank meets the tooth's centre line
        // on x.
        double x = Rb * (std::cos(t) + t * std::sin(t));
        double y = Rb * (std::sin(t) - t * std::cos(t));
        auto& row = FlankPoints_[static_cast<std::size_t>(i)];
        RotatePoint(x, y, row[0], row[1]);
    }
}

void clsGear::EdgeBreakPoints(double& PhiTop)
{
    // An element refused by Inputs keeps its old edge points and PhiTop.
    if (N == 0)
        return;
    const double s = InternalOrExt_;
    const double e = EdgeBreak_;
    // Pressure angle where the edge break begins, at radius R_Egb (the addendum less the edge
    // break).
    const double phiE = MMath::ArcCos(divide(Rb, R_Egb));
    PhiTop = phiE;
    const double beta = MMath::HalfPi - phiE;
    // Fixed-point search for the round radius rho with e = rho(1 - cos gamma), where gamma adds
    // the angle delta the round's centre subtends. It stops when rho changes by less than 1e-12 or
    // after 100000 rounds.
    double rho = divide(e, 1.0 - std::cos(beta));
    double delta = 0.0;
    for (long rounds = 1;; ++rounds) {
        double previous = rho;
        delta = divide(rho * std::sin(beta), R_Egb - s * rho * std::cos(beta));
        double gamma = s * delta + beta;
        rho = divide(e, 1.0 - std::cos(gamma));
        if (std::fabs(previous - rho) < 1e-12 || rounds > 100000)
            break;
    }
    const double t = std::tan(phiE);
    // The involute point at roll t moved by s times rho along the flank normal (-sin t, cos t).
    // This is the round's centre before the turn.
    const double cx = (t * Rb - s * rho) * std::sin(t) + Rb * std::cos(t);
    const double cy = Rb * std::sin(t) - (t * Rb - s * rho) * std::cos(t);
    const double psiB = BaseHalfTooth_;
    SetRotation(s * psiB);
    double mx = 0.0;
    double my = 0.0;
    RotatePoint(cx, cy, mx, my);

    if (!EGB1)
        EGB1 = std::make_unique<clsArc>();
    clsArc& a1 = *EGB1;
    a1.Radius = rho;
    // The arc's ends as seen from its centre: toward the element centre's ray
    // at the tip side, and back along the flank normal. An internal tooth's
    // arc sits on the other side of the x axis (turned by -ψb) with its tip
    // toward the element centre, so ψb and δ change sign with s there; for an
    // external tooth these are the plain tip and flank directions.
    a1.StartAngle = (s - 1.0) * MMath::HalfPi + MMath::InvFunction(phiE) + s * (delta - psiB);
    a1.EndAngle = t - s * psiB - s * MMath::HalfPi;
    a1.MidX = mx;
    a1.MidY = my;
    a1.EndPointX = mx + rho * std::cos(a1.EndAngle);
    a1.EndPointY = my + rho * std::sin(a1.EndAngle);
    a1.StartPointX = mx + rho * std::cos(a1.StartAngle);
    a1.StartPointY = my + rho * std::sin(a1.StartAngle);

    if (!EGB2)
        EGB2 = std::make_unique<clsArc>();
    clsArc& a2 = *EGB2;
    a2.MidX = mx;
    // EGB2 is EGB1 mirrored across the x axis, with start and end angles swapped and negated.
    a2.MidY = -my;
    a2.Radius = rho;
    a2.StartAngle = -a1.EndAngle;
    a2.EndAngle = -a1.StartAngle;
    a2.EndPointX = a2.MidX + rho * std::cos(a2.EndAngle);
    a2.EndPointY = a2.MidY + rho * std::sin(a2.EndAngle);
    a2.StartPointX = a2.MidX + rho * std::cos(a2.StartAngle);
    a2.StartPointY = a2.MidY + rho * std::sin(a2.StartAngle);

    // An internal tooth uses the mirrored arc.
    const clsArc& used = s < 0 ? a2 : a1;
    // With no edge break, rho is 0 and R_Egb equals R_tip, so the single point is the flank point
    // at the tip.
    if (e == 0.0) {
        EdgePoints_ = {{used.MidX, used.MidY}};
        return;
    }
    const std::int32_t count = services_.run.IncrementsEdge;
    EdgePoints_ = rowsOf(count);
    // Both walks run from the flank end toward the tip end, stopping one step
    // short; the internal one goes the short way round from the mirrored
    // arc's flank end.
    double span = s > 0 ? used.StartAngle - used.EndAngle : used.EndAngle - used.StartAngle;
    if (s < 0)
        span = std::remainder(span, 2.0 * Pi);
    // Dividing by count rather than count - 1 makes the last point one step short of the arc's tip
    // end.
    double step = divide(span, count);
    for (std::int32_t i = 0; i < count; ++i) {
        double angle = s > 0 ? used.EndAngle + i * step : used.StartAngle + i * step;
        EdgePoints_[static_cast<std::size_t>(i)] = {checkFinite(used.MidX + used.Radius * std::cos(angle)),
                                                    checkFinite(used.MidY + used.Radius * std::sin(angle))};
    }
}

void clsGear::PointsAllString()
{
    try {
        const double s = InternalOrExt_;
        PointArray outline;
        // The outline is root, flank and tip rows, followed by the same rows mirrored in reverse.
        // With 10 root, 20 flank and 5 edge rows it holds 70 points.
        outline.reserve(2 * (RootPoints_.size() + FlankPoints_.size() + EdgePoints_.size()));
        for (const auto& row : RootPoints_)
            outline.push_back(row);
        for (const auto& row : FlankPoints_)
            outline.push_back({row[0], s * row[1]});
        for (const auto& row : EdgePoints_)
            outline.push_back(row);
        // i starts at the first half's size, so only the first half is mirrored, from the tip back
        // to the root.
        for (std::size_t i = outline.size(); i-- > 0;)
            outline.push_back({outline[i][0], -outline[i][1]});
        ToothPoints_ = std::move(outline);
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported and leaves the previous ToothPoints_ in place.
        runtime::reportError(services_.log, "clsGear", "PointsAllString", std::current_exception());
    }
}

void clsGear::FullRootRadiusPoints(double& PhiBottom)
{
    const double s = InternalOrExt_;
    const double etaB = BaseHalfSpace_;
    const double psiB = BaseHalfTooth_;
    // D is where a circle tangent to both flanks of the space at the base circle reaches the
    // space's centre line.
    const double T = std::tan(etaB) * Rb;
    const double D = squareRoot(Rb * Rb + T * T) - T;
    double c = 0.0;
    double r = 0.0;
    double A = 0.0;
    // A root circle at or inside D gets one arc tangent to both sides, with centre c = R_root / (1
    // - sin(etaB)) and radius c sin(etaB), so c - r equals R_root. PhiBottom is left for the
    // caller.
    if (!(D < R_root_)) {
        c = divide(R_root_, 1.0 - std::sin(etaB));
        r = c * std::sin(etaB);
        A = etaB;
    } else {
        double rj = RP_o + 0.1;
        double err = 0.0;
        double phiJ = 0.0;
        // One round of the search for the radius where the fillet meets the flank.
        auto round = [&](double radius) {
            phiJ = MMath::ArcCos(divide(Rb, radius));
            A = std::tan(phiJ) + s * etaB;
            c = divide(Rb, std::cos(A));
            r = s * Rb * (tangent(A) - std::tan(phiJ));
            // How far the arc's bottom misses the root circle at the trial radius; each round
            // moves the trial radius back by this error.
            return c - s * r - R_root_;
        };
        int count = 0;
        do {
            ++count;
            rj -= err;
            err = round(rj);
        } while (count < 50 && std::fabs(err) > 1e-8);
        if (count >= 50 && std::fabs(err) > 1e-8) {
            // The fixed-point search did not settle: scan outward from the
            // base circle for the radius of least error. The scan is bounded
            // so a fillet that never meets the flank cannot hang the program.
            double previous = 1000.0;
            double k = 0.0;
            // Steps of 0.0001 from Rb until the error stops shrinking; the last step is then
            // undone.
            for (long steps = 0; steps < 1000000; ++steps) {
                k += 0.0001;
                double next = round(Rb + k);
                if (!(std::fabs(next) < std::fabs(previous)))
                    break;
                previous = next;
            }
            rj = Rb + k - 0.0001;
            round(rj);
        }
        // Pressure angle where the fillet meets the flank, which becomes the flank's lower limit.
        PhiBottom = phiJ;
    }
    checkFinite(c);
    checkFinite(r);

    if (!RootArc_)
        RootArc_ = std::make_unique<clsArc>();
    clsArc& arc = *RootArc_;
    arc.Radius = r;
    arc.MidX = c;
    arc.MidY = 0.0;
    // The arc is first built on the x axis, then turned by psiB + etaB onto the space's centre
    // line. Its angles are shifted by the same turn so they match the clockwise matrix.
    arc.StartAngle = s > 0 ? Pi : MMath::HalfPi - A;
    arc.EndAngle = s > 0 ? MMath::HalfPi + A : 0.0;
    arc.EndPointX = c - s * r * std::sin(A);
    arc.EndPointY = r * std::cos(A);
    arc.StartPointX = c - s * r;
    arc.StartPointY = 0.0;

    const double turn = psiB + etaB;
    SetRotation(turn);
    arc.StartAngle -= turn;
    arc.EndAngle -= turn;
    RotatePoint(arc.MidX, arc.MidY, arc.MidX, arc.MidY);
    double x = 0.0;
    double y = 0.0;
    RotatePoint(arc.EndPointX, arc.EndPointY, x, y);
    arc.EndPointX = x;
    arc.EndPointY = y;
    RotatePoint(arc.StartPointX, arc.StartPointY, x, y);
    arc.StartPointX = x;
    arc.StartPointY = y;

    const std::int32_t count = services_.run.IncrementsRoot;
    RootPoints_ = rowsOf(count);
    // count - 1 steps, so the first and last points land on the arc's two ends. An internal arc is
    // walked from its end angle.
    double step = divide(s * (arc.EndAngle - arc.StartAngle), count - 1.0);
    for (std::int32_t i = 0; i < count; ++i) {
        double angle = (s > 0 ? arc.StartAngle : arc.EndAngle) + i * step;
        RootPoints_[static_cast<std::size_t>(i)] = {arc.MidX + arc.Radius * std::cos(angle),
                                                    arc.MidY + arc.Radius * std::sin(angle)};
    }
}

void clsGear::debugMark(double x, double y, double radius, std::int32_t color)
{
    // Draws nothing outside debug mode or without a device. The point is scaled into screen pixels
    // from the element's centre without flipping y.
    if (!services_.run.DebugMode || !Device_)
        return;
    services_.draw.DrawPenCircle(*Device_, MidX_ + x * ScaleFactor_, MidY_ + y * ScaleFactor_, radius, color,
                                 services_.settings.pens());
}

void clsGear::ToolTipRadius(double& PhiTop)
{
    try {
        const double s = InternalOrExt_;
        const double e = EdgeBreak_;
        const double pr = Protube;
        const double psiB = BaseHalfTooth_;
        if (!EGB1)
            EGB1 = std::make_unique<clsArc>();
        clsArc& a1 = *EGB1;
        a1.Name = "EGB1";

        // Pressure angle at R_tip - e, where the tip round's centre sits so that the round touches
        // the tip circle.
        const double phi1 = MMath::ArcCos(divide(Rb, R_tip - e));
        const double t = std::tan(phi1);
        const double px = Rb * (std::cos(t) + t * std::sin(t));
        const double py = Rb * (std::sin(t) - t * std::cos(t));
        // Turns the flank by the base half tooth plus the protuberance less the round, taken as
        // arc length on the base circle.
        SetRotation(divide(pr - e, Rb) + psiB);
        a1.Radius = e;
        RotatePoint(px, py, a1.MidX, a1.MidY);
        double qx = 0.0;
        double qy = 0.0;
        // q is the involute point moved e along its normal, turned like the centre: the point e
        // from the centre toward the flank.
        RotatePoint(Rb * std::cos(t) + (t * Rb + e) * std::sin(t), Rb * std::sin(t) - (t * Rb + e) * std::cos(t), qx,
                    qy);
        debugMark(a1.MidX, a1.MidY, 4, 0xFF0000);

        // Scaling the centre's ray puts the start on the tip circle. R_tip 11.25 and e 0.3 give a
        // factor of about 1.0274.
        const double toTip = divide(R_tip, R_tip - e);
        a1.StartPointX = toTip * a1.MidX;
        a1.StartPointY = toTip * a1.MidY;
        a1.StartAngle = MMath::Atan2(a1.StartPointY - a1.MidY, a1.StartPointX - a1.MidX);
        debugMark(a1.StartPointX, a1.StartPointY, 8, 0x00FF00);

        const double L = hypotenuse(a1.MidX, a1.MidY);
        // Turns the centre by e / L radians, the angle an arc of length e spans at the centre's
        // radius.
        SetRotation(divide(e, L));
        RotatePoint(a1.MidX, a1.MidY, a1.EndPointX, a1.EndPointY);
        a1.EndAngle = MMath::Atan2(a1.MidY - a1.EndPointY, a1.EndPointX - a1.MidX);
        debugMark(a1.EndPointX, a1.EndPointY, 8, 0x0000FF);

        const double d = hypotenuse(qx - a1.EndPointX, qy - a1.EndPointY);
        const double alpha = MMath::Atan2(d, e);
        // With no protuberance, gamma is arccos(1) = 0, so the end point is q itself.
        if (pr == 0.0 || (1.0 - std::sin(alpha)) * e > pr) {
            const double gamma = a1.Radius == 0.0 ? 0.0 : MMath::ArcCos(1.0 - divide(pr, a1.Radius));
            SetRotation(gamma);
            double x = 0.0;
            double y = 0.0;
            RotatePoint(qx - a1.MidX, qy - a1.MidY, x, y);
            a1.EndPointX = a1.MidX + x;
            a1.EndPointY = a1.MidY + y;
            PhiTop = MMath::ArcCos(divide(Rb, hypotenuse(a1.EndPointX, a1.EndPointY)));
        } else {
            double x = a1.EndPointX;
            const double y = a1.EndPointY;
            SetRotation(psiB);
            double step = 0.5;
            double previousSign = 1.0;
            double fx = 0.0;
            double fy = 0.0;
            // Bounded: a flank that never crosses the line cannot hang the program.
            for (int rounds = 0; rounds < 10000; ++rounds) {
                x -= step;
                double tt = tangent(MMath::ArcCos(divide(Rb, x)));
                RotatePoint(Rb * (std::cos(tt) + tt * std::sin(tt)), Rb * (std::sin(tt) - tt * std::cos(tt)), fx, fy);
                double diff = fy - y;
                double sign = diff > 0 ? 1.0 : (diff < 0 ? -1.0 : 0.0);
                if (sign * previousSign < 0)
                    step = -step / 2.0;
                previousSign = sign;
                if (std::fabs(diff) < 1e-10 || std::fabs(tt) > 1.5)
                    break;
            }
            debugMark(fx, fy, 6, 0x00FFFF);
            PhiTop = MMath::ArcCos(divide(Rb, hypotenuse(fx, fy)));
        }
        debugMark(qx, qy, 6, 0xFF00FF);
        // The end angle is taken again, negated, from the final end point.
        a1.EndAngle = -MMath::Atan2(a1.MidY - a1.EndPointY, a1.EndPointX - a1.MidX);

        if (!EGB2)
            EGB2 = std::make_unique<clsArc>();
        clsArc& a2 = *EGB2;
        a2.Radius = a1.Radius;
        a2.MidX = a1.MidX;
        a2.MidY = -a1.MidY;
        // EGB2 mirrors EGB1 across x and swaps its ends, so it runs the other way.
        a2.StartAngle = -a1.EndAngle;
        a2.StartPointX = a1.EndPointX;
        a2.StartPointY = -a1.EndPointY;
        a2.EndAngle = -a1.StartAngle;
        a2.EndPointX = a1.StartPointX;
        a2.EndPointY = -a1.StartPointY;

        if (e == 0.0) {
            EdgePoints_ = {{a1.MidX, a1.MidY}};
            return;
        }
        debugMark(a1.MidX, a1.MidY, e * ScaleFactor_, 0x808080);
        const std::int32_t count = services_.run.IncrementsEdge;
        PointArray rows = rowsOf(count);
        // For an external tool (s 1), count - 1 steps take the walk from the end angle exactly
        // onto the start angle.
        double step = divide(a1.StartAngle - s * a1.EndAngle, count - 1.0);
        for (std::int32_t i = 0; i < count; ++i) {
            double angle = a1.EndAngle + i * step;
            rows[static_cast<std::size_t>(i)] = {a1.MidX + a1.Radius * std::cos(angle),
                                                 a1.MidY + a1.Radius * std::sin(angle)};
            debugMark(rows[static_cast<std::size_t>(i)][0], rows[static_cast<std::size_t>(i)][1], 3,
                      0x202020 * (i % 8));
        }
        EdgePoints_ = std::move(rows);
    } catch (const runtime::RuntimeError& error) {
        // On an error, EdgePoints_ and PhiTop keep whatever they held before.
        logError(services_, "clsGear", "ToolTipRadius", error, "");
    }
}

void clsGear::Trochoid(double theta, double A, double B, double C, double& outX, double& outY)
{
    try {
        const double s = InternalOrExt_;
        if (!MatingCutters_ || !MatingCutters_->EGB1)
            runtime::raise(runtime::ObjectVariableNotSet);
        const clsGear& cutter = *MatingCutters_;
        const double rho = cutter.EGB1->Radius;
        // The element's turn as the tool turns by theta, linked through the ratio of tooth counts.
        const double a = MMath::HalfPi - s * divide(cutter.N * theta, N);
        // Position of the tool's tip-round centre at tool turn theta. A is the centre distance, B
        // is the round centre's distance from the tool's centre, and C is the element's operating
        // pitch radius.
        const double tx = A - s * B * std::cos(theta);
        const double ty = s * B * std::sin(theta);
        const double dx = tx - C;
        const double dy = -ty;
        const double L = hypotenuse(dx, dy);
        // Extends the vector from (C, 0) by the round's radius rho, giving the point the round's
        // edge reaches.
        const double k = divide(rho + L, L);
        const double px = C + k * dx;
        const double py = k * dy;
        const double alpha = MMath::Atan2(py, px);
        const double psi = a - alpha;
        const double R = hypotenuse(px, py);
        const double x = R * std::sin(psi);
        const double y = R * std::cos(psi);
        // The point goes through the element's matrix with y negated, so Trochoid depends on the
        // SetRotation that TrochoidalPoints makes first.
        double rx = RotMatrix_[0] * x + RotMatrix_[2] * y;
        double ry = -(RotMatrix_[1] * x + RotMatrix_[3] * y);
        outX = checkFinite(rx);
        outY = checkFinite(ry);
    } catch (const runtime::RuntimeError& error) {
        // On an error the outputs keep what the caller passed in.
        logError(services_, "clsGear", "Trochoid", error, "");
    }
}

void clsGear::TrochoidalPoints(double& PhiBottom)
{
    try {
        const double s = InternalOrExt_;
        if (!MatingCutters_ || !MatingCutters_->EGB1)
            runtime::raise(runtime::ObjectVariableNotSet);
        const clsGear& cutter = *MatingCutters_;
        const double psiB = BaseHalfTooth_;
        const double p = AngularPitch_;
        // The flank's own turn, kept apart from the element's matrix, which
        // Trochoid uses.
        const double m0 = std::cos(s * psiB), m1 = -std::sin(s * psiB), m2 = std::sin(s * psiB),
                     m3 = std::cos(s * psiB);
        const std::int32_t count = services_.run.IncrementsRoot;
        PointArray rows = rowsOf(count);

        const double B = hypotenuse(cutter.EGB1->MidX, cutter.EGB1->MidY);
        // Operating pitch radii of the tool and the element. A 20-tooth tool and a 40-tooth gear
        // at DCO 1 give Rc 10, Rg 20 and A 30 for an external gear.
        const double Rc = cutter.N / 2.0 * cutter.DCO;
        const double Rg = N / 2.0 * cutter.DCO;
        const double A = s * Rc + Rg;
        const double C = Rg;
        double theta0 = 0.0;
        if (cutter.EGB1->StartPointX != 0.0)
            theta0 = std::atan(cutter.EGB1->StartPointY / cutter.EGB1->StartPointX) * divide(cutter.N, N);
        SetRotation(s * (-p / 2.0 - theta0));

        double theta = 0.0;
        double step0 = 0.05;
        if (s > 0) {
            // An external element starts from the tool turn where the two tip circles cross and
            // works back in fifteenths of it. An internal one starts at 0 with a step of 0.05.
            theta = LawOfCosinesAngle(R_tip, cutter.R_tip, A);
            step0 = -theta / 15.0;
        }
        double step = step0;
        double previousDiff = 1000000.0;
        double t = 0.0;
        double xt = 0.0;
        double yt = 0.0;
        for (long rounds = 1;; ++rounds) {
            Trochoid(theta, A, B, C, xt, yt);
            const double r = hypotenuse(xt, yt);
            t = std::tan(MMath::ArcCos(divide(Rb, r)));
            const double fx0 = Rb * (std::cos(t) + t * std::sin(t));
            const double fy0 = Rb * (std::sin(t) - t * std::cos(t));
            const double xf = m0 * fx0 + m2 * fy0;
            const double yf = m1 * fx0 + m3 * fy0;
            debugMark(xf, yf, 5, 0x00FF00);
            debugMark(xt, yt, 5, 0xFF0000);
            // Compares the trochoid point with the flank point at the same radius. When the gap
            // grows, the step halves and reverses. The search stops when the step is below 1/128
            // of the first step, the gap is below 1e-7, or after 10000 rounds.
            const double diff = yt - yf;
            if (std::fabs(previousDiff) < std::fabs(diff))
                step = -step / 2.0;
            previousDiff = diff;
            if (std::fabs(step) < std::fabs(step0) / 128.0 || std::fabs(diff) < 1e-7 || rounds > 10000)
                break;
            theta += step;
        }
        // t is the tangent of the pressure angle at the meeting radius, so atan(t) is that angle.
        PhiBottom = std::atan(t);

        const double rowStep = divide(theta, count - 1.0);
        double x0 = 0.0;
        double y0 = 0.0;
        Trochoid(0.0, A, B, C, x0, y0);
        // The clockwise turn by p / 2 plus the point's own angle puts row 0, for x0 above 0, on
        // the ray at -p / 2: the middle of the space.
        const double turn = p / 2.0 + std::atan(divide(y0, x0));
        rows[0] = {x0 * std::cos(turn) + y0 * std::sin(turn), -x0 * std::sin(turn) + y0 * std::cos(turn)};
        for (std::int32_t i = 1; i < count; ++i) {
            double x = 0.0;
            double y = 0.0;
            // Rows from 1 on sample the trochoid from theta 0 in steps of theta / (count - 1),
            // mirrored for an internal element.
            Trochoid((i - 1) * rowStep, A, B, C, x, y);
            rows[static_cast<std::size_t>(i)] = {x, s * y};
            debugMark(x, s * y, 5, 0xFFFFFF);
        }
        RootPoints_ = std::move(rows);
    } catch (const runtime::RuntimeError& error) {
        // On an error RootPoints_ and PhiBottom keep their earlier values.
        logError(services_, "clsGear", "TrochoidalPoints", error,
                 "Common error if tooled root specified yet tool not defined");
    }
}

double clsGear::OffsetTeeth(std::int32_t N2, double Theta) const
{
    const double s = InternalOrExt_;
    // k teeth come before the centre tooth. For 5 teeth at 0.314 rad, k is 2, so the pinion in
    // mesh 1 starts at -0.628 and its teeth span -0.628 to 0.628.
    const double k = std::floor(N2 / 2.0);
    switch (mMeshIndex_) {
    case 0:
        if (Name == element::PinionTool)
            return -k * Theta;
        // The partner element is turned to face the other, and half a pitch puts a space opposite
        // the other's tooth.
        return Pi - k * Theta + Theta / 2.0;
    case 1:
        if (Name == element::Pinion)
            return -k * Theta;
        return (s * Pi / 2.0 + Pi / 2.0) - k * Theta - Theta / 2.0;
    case 2:
        if (Name == element::Gear)
            return (Pi / 2.0 - s * Pi / 2.0) - k * Theta;
        return (s * Pi / 2.0 + Pi / 2.0) - k * Theta - Theta / 2.0;
    default:
        // An unknown mesh index adds no offset.
        return 0.0;
    }
}

void clsGear::AssembleTeeth()
{
    // With no teeth (N 0) it returns before Teeth_ is cleared.
    if (N == 0)
        return;
    Teeth_.clear();
    const double theta = TwoPi / N;
    // The settings choose how many teeth to draw; the count is capped at the element's teeth.
    std::int32_t n = services_.settings.NumbTeeth(Name);
    if (n > N)
        n = N;
    const double start = OffsetTeeth(n, theta) + GearOffset_;
    const auto m = static_cast<std::int32_t>(ToothPoints_.size());
    for (std::int32_t i = 0; i < n; ++i) {
        auto tooth = std::make_unique<clsTooth>(services_);
        tooth->PointsArray(m, ToothPoints_);
        tooth->ScreenVars(MidX_, MidY_, ScaleFactor_, Device_, Name);
        // Each tooth is set at its pitch step from the start angle, which includes the element's
        // offset.
        tooth->ToothAngle(i * theta + start);
        Teeth_.push_back(std::move(tooth));
    }
}

void clsGear::RotateGear(double RotAngle)
{
    AccumulatedAngle += RotAngle;
    // Each existing tooth is passed the increment; no tooth is rebuilt here.
    for (auto& tooth : Teeth_)
        tooth->ToothAngle(RotAngle);
    // The contact dots follow the teeth.
    VantropeCircles();
}

} // namespace vantrope
