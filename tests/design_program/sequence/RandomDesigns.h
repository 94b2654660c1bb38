#pragma once

// A fixed sample of random gear pairs, drawn the same on every machine, and
// their geometry worked by hand from what the user types: shared by the sweep
// through the design steps and the sweep through the real windows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace random_designs {

inline constexpr double kPi = 3.14159265358979323846;
inline double deg(double radians) { return radians * 180 / kPi; }
inline double rad(double degrees) { return degrees * kPi / 180; }
inline double inv(double angle) { return std::tan(angle) - angle; }

// A typed number as the box holds it: what the hand checks take too.
inline std::string typed(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}
inline double asTyped(double value) { return std::strtod(typed(value).c_str(), nullptr); }

// The mt19937 sequence is fixed by the standard; the distributions are not,
// so the draws are made here.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    double uniform(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    int whole(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1)); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, std::size_t N>
    T pick(const std::array<T, N>& from)
    {
        return from[static_cast<std::size_t>(whole(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937 engine_;
};

// Tooth thickness methods, as the panel's mode label holds them.
inline constexpr int kPercentage = 0;
inline constexpr int kActual = 1;
inline constexpr int kPins = 2;
inline constexpr int kSpan = 3;
inline constexpr int kAddendumModification = 4;

inline const char* methodName(int method)
{
    switch (method) {
    case kPercentage:
        return "percentage";
    case kActual:
        return "actual";
    case kPins:
        return "pins";
    case kSpan:
        return "span";
    default:
        return "addendum modification";
    }
}

struct Member {
    int teeth = 20;
    double face = 1;
    int thicknessMode = kActual;
    // kActual: circular, in the plane and at the circle chosen.
    bool normal = false;
    bool operating = true;
    double minThickness = 0, maxThickness = 0;
    double percentage = 50;
    double addendumModification = 0;
    // kPins: over pins, or between pins on a ring.
    double pinDiameter = 0, minPins = 0, maxPins = 0;
    // The manufacturing sheet's pin: the same, or now and then a small one
    // that reaches down toward the root.
    double sheetPin = 0;
    // kSpan: over this many teeth, in the normal plane.
    int teethSpanned = 2;
    double minSpan = 0, maxSpan = 0;
    double addendumFactor = 1;
    // Taken off the addendum at its smallest, in inches.
    double tipTolerance = 0;
    double wholeDepthFactor = 2.25;
    double minEdgeBreak = 0, maxEdgeBreak = 0;
    bool hobbed = false;
    // Per unit of normal diametral pitch.
    double hobAddendum = 1.25, hobEdgeRadius = 0.3, hobThickness = kPi / 2;
};

struct Design {
    std::uint32_t seed = 0;
    int index = 0;
    std::array<Member, 2> member;
    bool internal = false;
    double normalPitch = 10;
    double normalAngleDegrees = 20;
    double helixDegrees = 0;
    int centreMode = 0; // 0 standard, 1 actual, 2 deviation
    double centreTyped = 0;
    double minBacklash = 0, maxBacklash = 0;
    // Factors worked in the AGMA window from both members' materials, each
    // member's rim thickness typed there; its Kb saved as worked, or saved
    // as an older "1.0" that no longer fits the rim.
    bool agmaFactors = false;
    std::array<double, 2> rim{};
    bool staleKb = false;

    std::string describe() const
    {
        std::ostringstream out;
        out << "design #" << index << " of seed " << seed << " (" << member[0].teeth << "/" << member[1].teeth
            << (internal ? " internal" : " external") << ", Pd_n " << normalPitch << ", phi_n " << normalAngleDegrees
            << ", psi " << helixDegrees << ", centre "
            << (centreMode == 0 ? "standard" : centreMode == 1 ? "actual " + typed(centreTyped)
                                                                : "deviation " + typed(centreTyped));
        if (member[0].face > 1e6)
            out << ", face " << typed(member[0].face);
        for (int i : {0, 1}) {
            const Member& m = member[static_cast<std::size_t>(i)];
            out << (i == 0 ? "; pinion " : "; gear ") << "addF " << m.addendumFactor << " WDF " << m.wholeDepthFactor;
            if (m.tipTolerance != 0)
                out << " tol " << m.tipTolerance;
            if (m.maxEdgeBreak != 0)
                out << " EB " << m.minEdgeBreak << "/" << m.maxEdgeBreak;
            if (m.thicknessMode == kActual)
                out << " thickness " << typed(m.minThickness) << "/" << typed(m.maxThickness)
                    << (m.normal ? " normal" : " transverse") << (m.operating ? " operating" : " standard");
            else if (m.thicknessMode == kPercentage)
                out << " " << m.percentage << "%";
            else if (m.thicknessMode == kPins)
                out << " pins " << typed(m.minPins) << "/" << typed(m.maxPins) << " pin " << typed(m.pinDiameter);
            else if (m.thicknessMode == kSpan)
                out << " span " << typed(m.minSpan) << "/" << typed(m.maxSpan) << " over " << m.teethSpanned;
            else
                out << " x " << m.addendumModification;
            if (m.sheetPin != m.pinDiameter)
                out << " sheet pin " << typed(m.sheetPin);
            if (m.hobbed)
                out << " hob " << m.hobAddendum << "/" << m.hobEdgeRadius << "/" << m.hobThickness;
        }
        if (maxBacklash != 0)
            out << "; backlash " << typed(minBacklash) << "/" << typed(maxBacklash);
        if (agmaFactors)
            out << "; AGMA factors, rims " << typed(rim[0]) << "/" << typed(rim[1]) << (staleKb ? ", Kb saved 1.0" : "");
        out << ")";
        return out.str();
    }
};

// The pair's geometry worked by hand from the typed inputs.
struct Hand {
    double pd = 0, phiT = 0, phiN = 0, psi = 0, psiB = 0;
    std::array<double, 2> rp{}, rb{};
    // The tips at the largest addendum less the least edge break, and at the
    // smallest addendum less the largest edge break.
    std::array<double, 2> tip{}, leastTip{};
    double standardCentre = 0, centre = 0;
    // cos(phi_o) = (Rb2 +- Rb1) / C; none at or inside the base circles.
    std::optional<double> phiO;
    std::array<double, 2> rpO{};
    double psiO = 0;
    int sign = 1; // +1 external, -1 ring

    explicit Hand(const Design& d)
    {
        sign = d.internal ? -1 : 1;
        psi = rad(d.helixDegrees);
        phiN = rad(d.normalAngleDegrees);
        pd = d.normalPitch * std::cos(psi);
        phiT = std::atan(std::tan(phiN) / std::cos(psi));
        psiB = std::atan(std::tan(psi) * std::cos(phiT));
        for (int i : {0, 1}) {
            const Member& m = d.member[static_cast<std::size_t>(i)];
            const auto k = static_cast<std::size_t>(i);
            rp[k] = m.teeth / (2 * pd);
            rb[k] = rp[k] * std::cos(phiT);
            // A ring's tips point inward; the edge break takes off the tip.
            const int outward = i == 1 ? sign : 1;
            tip[k] = rp[k] + outward * (m.addendumFactor / d.normalPitch - m.minEdgeBreak);
            leastTip[k] = rp[k] + outward * (m.addendumFactor / d.normalPitch - m.tipTolerance - m.maxEdgeBreak);
        }
        standardCentre = rp[1] + sign * rp[0];
        centre = d.centreMode == 0 ? standardCentre
                 : d.centreMode == 1 ? d.centreTyped
                                     : standardCentre + d.centreTyped;
        const double cosPhiO = (rb[1] + sign * rb[0]) / centre;
        if (cosPhiO > 0 && cosPhiO < 1)
            phiO = std::acos(cosPhiO);
        for (int i : {0, 1})
            rpO[static_cast<std::size_t>(i)] = rp[static_cast<std::size_t>(i)] * centre / standardCentre;
        psiO = std::atan(std::tan(psi) * centre / standardCentre);
    }
    int outward(int i) const { return i == 1 ? sign : 1; }
    bool tipAboveBase(int i) const
    {
        const auto k = static_cast<std::size_t>(i);
        // A ring's tips too: its involutes start at its base circle.
        return leastTip[k] > rb[k];
    }
    static double roll(double radius, double base) { return std::sqrt(radius * radius - base * base); }
    double tipRoll(int i, bool least = true) const
    {
        const auto k = static_cast<std::size_t>(i);
        return roll(least ? leastTip[k] : tip[k], rb[k]);
    }
    double betweenTangentPoints() const { return centre * std::sin(*phiO); }
    // Along the line of action, from the tip of one to the tip of the other.
    double lengthOfAction(bool least = true) const
    {
        if (sign == 1)
            return tipRoll(0, least) + tipRoll(1, least) - betweenTangentPoints();
        return tipRoll(0, least) - tipRoll(1, least) + betweenTangentPoints();
    }
    double basePitch(const Design& d) const { return 2 * kPi * rb[0] / d.member[0].teeth; }
    double contactRatio(const Design& d) const { return lengthOfAction() / basePitch(d); }
    // The roll length at which the mate's tip first touches member i; zero or
    // less is contact at or below its base circle. A ring's own lowest
    // contact lies toward its root, where nothing reaches below its base.
    std::optional<double> lowestContactRoll(int i) const
    {
        if (sign == 1)
            return betweenTangentPoints() - tipRoll(1 - i, false);
        if (i == 0)
            return tipRoll(1, false) - betweenTangentPoints();
        return std::nullopt;
    }
    // One base pitch below where the member's own tip leaves contact, in the
    // transverse plane: the lowest point of single tooth contact, internal
    // or external alike (its smallest tip gives the lowest). None on a ring.
    std::optional<double> lowestSingleContactRoll(const Design& d, int i) const
    {
        if (i == 1 && sign == -1)
            return std::nullopt;
        return tipRoll(i) - basePitch(d);
    }
    double circularPitch(int teeth, double radius) const { return 2 * kPi * radius / teeth; }
    // A transverse thickness at radius `from` carried along member i's involute to radius `to`.
    double carried(int i, double thickness, double from, double to) const
    {
        const auto k = static_cast<std::size_t>(i);
        const double s = outward(i);
        return 2 * to * (thickness / (2 * from) + s * (inv(std::acos(rb[k] / from)) - inv(std::acos(rb[k] / to))));
    }
};

// The transverse thickness at the standard circle that a pin measurement
// gives: the pin's centre lies where inv phi_c = s/D + inv phi + d/(Db cos
// psi_b) - pi/N over pins, and pi/N - s/D + inv phi - d/(Db cos psi_b)
// between the pins of a ring; an odd count spans the chord cos(90/N) of the
// centres' diameter. None where the pins cannot sit.
inline std::optional<double> thicknessFromPins(const Hand& hand, int i, int teeth, double measurement,
                                               double pin)
{
    const auto k = static_cast<std::size_t>(i);
    const bool between = hand.outward(i) == -1;
    const double centres = (between ? measurement + pin : measurement - pin) /
                           (teeth % 2 == 0 ? 1 : std::cos(kPi / (2 * teeth)));
    const double Db = 2 * hand.rb[k], D = 2 * hand.rp[k];
    if (!(centres > Db))
        return std::nullopt;
    const double phiC = std::acos(Db / centres);
    const double pinAngle = pin / (Db * std::cos(hand.psiB));
    const double half = between ? kPi / teeth + inv(hand.phiT) - inv(phiC) - pinAngle
                                : inv(phiC) - inv(hand.phiT) - pinAngle + kPi / teeth;
    return D * half;
}
inline double pinsFromThickness(const Hand& hand, int i, int teeth, double thickness, double pin)
{
    const auto k = static_cast<std::size_t>(i);
    const bool between = hand.outward(i) == -1;
    const double Db = 2 * hand.rb[k], D = 2 * hand.rp[k];
    const double pinAngle = pin / (Db * std::cos(hand.psiB));
    const double invC = between ? kPi / teeth - thickness / D + inv(hand.phiT) - pinAngle
                                : thickness / D + inv(hand.phiT) + pinAngle - kPi / teeth;
    // inv is increasing on (0, pi/2): halve to the angle.
    double low = 0, high = kPi / 2 - 1e-9;
    for (int step = 0; step < 200; ++step) {
        const double mid = (low + high) / 2;
        (inv(mid) < invC ? low : high) = mid;
    }
    const double centres = Db / std::cos(low) * (teeth % 2 == 0 ? 1 : std::cos(kPi / (2 * teeth)));
    return between ? centres - pin : centres + pin;
}
// Where the pin touches the flank, as a roll length in the transverse plane.
inline double pinContactRoll(const Hand& hand, int i, int teeth, double measurement, double pin)
{
    const auto k = static_cast<std::size_t>(i);
    const bool between = hand.outward(i) == -1;
    const double centres = (between ? measurement + pin : measurement - pin) /
                           (teeth % 2 == 0 ? 1 : std::cos(kPi / (2 * teeth)));
    const double centreRoll = Hand::roll(centres / 2, hand.rb[k]);
    const double reach = pin / (2 * std::cos(hand.psiB));
    return between ? centreRoll + reach : centreRoll - reach;
}

// A span over k teeth in the normal plane is k - 1 normal base pitches and one
// normal base thickness: W = (k - 1) pi cos phi_n / P_n + 2 Rb (s/D + inv phi) cos psi_b.
inline double thicknessFromSpan(const Hand& hand, int i, double normalPitch, double normalAngle, int spanned,
                                double span)
{
    const auto k = static_cast<std::size_t>(i);
    const double baseThickness = (span - (spanned - 1) * kPi * std::cos(normalAngle) / normalPitch) / std::cos(hand.psiB);
    return 2 * hand.rp[k] * (baseThickness / (2 * hand.rb[k]) - inv(hand.phiT));
}
inline double spanFromThickness(const Hand& hand, int i, double normalPitch, double normalAngle, int spanned,
                                double thickness)
{
    const auto k = static_cast<std::size_t>(i);
    const double baseThickness = 2 * hand.rb[k] * (thickness / (2 * hand.rp[k]) + inv(hand.phiT));
    return (spanned - 1) * kPi * std::cos(normalAngle) / normalPitch + baseThickness * std::cos(hand.psiB);
}

// The transverse circular thickness at the operating circle of each limit
// (0 the thinnest), worked from what was typed: none where it cannot be
// worked (no operating circle, pins that cannot sit).
inline std::optional<double> operatingThickness(const Design& d, const Hand& hand, int i, int limit)
{
    if (!hand.phiO)
        return std::nullopt;
    const auto k = static_cast<std::size_t>(i);
    const Member& m = d.member[k];
    const double R = hand.rp[k], Ro = hand.rpO[k];
    const double pitchO = hand.circularPitch(m.teeth, Ro);
    // The thinnest tooth takes the largest backlash.
    const double otherBacklash = limit == 0 ? d.maxBacklash : d.minBacklash;
    const auto fromStandard = [&](double transverse) { return hand.carried(i, transverse, R, Ro); };
    switch (m.thicknessMode) {
    case kPercentage:
        return (pitchO - otherBacklash) * m.percentage / 100;
    case kActual: {
        const double typedValue = limit == 0 ? m.minThickness : m.maxThickness;
        // Normal and transverse turn by the helix angle of the circle typed at.
        const double helix = m.operating ? hand.psiO : hand.psi;
        const double transverse = m.normal ? typedValue / std::cos(helix) : typedValue;
        return m.operating ? transverse : fromStandard(transverse);
    }
    case kAddendumModification: {
        // The rack shifted x / P_n gives the standard normal thickness; each
        // member gives up half the backlash, carried to the standard circle.
        const double normal = (kPi / 2 + 2 * m.addendumModification * std::tan(hand.phiN)) / d.normalPitch -
                              otherBacklash * (R / Ro) * std::cos(hand.psi) / 2;
        return fromStandard(normal / std::cos(hand.psi));
    }
    case kPins: {
        const auto a = thicknessFromPins(hand, i, m.teeth, m.minPins, m.pinDiameter);
        const auto b = thicknessFromPins(hand, i, m.teeth, m.maxPins, m.pinDiameter);
        if (!a || !b)
            return std::nullopt;
        return fromStandard(limit == 0 ? std::min(*a, *b) : std::max(*a, *b));
    }
    default: {
        const double a = thicknessFromSpan(hand, i, d.normalPitch, hand.phiN, m.teethSpanned, m.minSpan);
        const double b = thicknessFromSpan(hand, i, d.normalPitch, hand.phiN, m.teethSpanned, m.maxSpan);
        return fromStandard(limit == 0 ? std::min(a, b) : std::max(a, b));
    }
    }
}

// The hob's straight flank ends at a - rho (1 - sin phi_n) below its
// reference line, which stands x from the pitch line (x from the member's
// normal thickness at the standard circle): the form on the line of action
// lies Rp sin phi - (a - h - x) / sin phi from the base tangent point, in the
// transverse plane. Zero or less: the member is undercut.
inline double hobFormRoll(const Hand& hand, int i, const Member& m, double normalPitch, double normalThickness)
{
    const double shift =
        (normalThickness - (kPi / normalPitch - m.hobThickness / normalPitch)) / (2 * std::tan(hand.phiN));
    const double edgeTangent = m.hobEdgeRadius / normalPitch * (1 - std::sin(hand.phiN));
    const double belowPitch = m.hobAddendum / normalPitch - edgeTangent - shift;
    return hand.rp[static_cast<std::size_t>(i)] * std::sin(hand.phiT) - belowPitch / std::sin(hand.phiT);
}

// Where the involute of an undercut spur member begins: the hob's edge round,
// rolled with the pitch line on the pitch circle, cuts its path into the
// involute, which stands only above the highest radius where that path
// crosses it. The round's centre lies rho above the hob's tip line, rho /
// cos phi in from its flank; the cutting point lies on the round, on the
// line from the pitch point through the centre, away from the pitch point.
// None where the path never crosses the involute (a member not undercut).
inline std::optional<double> undercutFormRadius(const Hand& hand, int i, const Member& m, double pitch,
                                                double thickness)
{
    const auto k = static_cast<std::size_t>(i);
    const double R = hand.rp[k], Rb = hand.rb[k], phi = hand.phiT;
    const double shift = (thickness - (kPi / pitch - m.hobThickness / pitch)) / (2 * std::tan(phi));
    const double rho = m.hobEdgeRadius / pitch;
    const double centreDepth = m.hobAddendum / pitch - shift - rho;
    const double halfSpace = (kPi / pitch - thickness) / 2;
    const double u = halfSpace - centreDepth * std::tan(phi) - rho / std::cos(phi);
    // The path's point at roll angle t as radius and angle from the space's middle, and how far
    // past the involute's angle at that radius it lies (positive: into the tooth).
    const auto past = [&](double t) -> std::optional<std::pair<double, double>> {
        const double cx = u + R * t, cy = R - centreDepth;
        const double away = std::hypot(cx, R - cy);
        const double fx = cx + rho * cx / away, fy = cy - rho * (R - cy) / away;
        const double X = fx * std::cos(t) - fy * std::sin(t), Y = fx * std::sin(t) + fy * std::cos(t);
        const double r = std::hypot(X, Y);
        if (r <= Rb)
            return std::nullopt;
        const double involute = kPi / m.teeth - thickness / (2 * R) - inv(phi) + inv(std::acos(Rb / r));
        return std::pair{r, std::atan2(X, Y) - involute};
    };
    std::optional<double> form;
    // Two pitches either way: the round is out of the space well before.
    const double span = 4 * kPi / m.teeth;
    std::optional<std::pair<double, double>> before;
    double beforeAt = 0;
    for (int step = 0; step <= 4000; ++step) {
        const double t = -span + 2 * span * step / 4000;
        const auto now = past(t);
        // A true crossing, not the angle wrapping round.
        if (now && before && (now->second > 0) != (before->second > 0) &&
            std::abs(now->second - before->second) < 0.1) {
            double low = beforeAt, high = t;
            for (int halving = 0; halving < 60; ++halving) {
                const double mid = (low + high) / 2;
                const auto at = past(mid);
                if (!at)
                    break;
                ((at->second > 0) == (before->second > 0) ? low : high) = mid;
            }
            if (const auto crossing = past((low + high) / 2))
                form = std::max(form.value_or(0), crossing->first);
        }
        before = now;
        beforeAt = t;
    }
    return form;
}

// Teeth spanned that put the caliper near the pitch circle: the normal
// pressure angle's share of the virtual count, a half more.
inline int spannedTeeth(int teeth, double normalAngle, double helix)
{
    const double virtualTeeth = teeth / std::pow(std::cos(helix), 3);
    return std::max(2, static_cast<int>(std::lround(virtualTeeth * normalAngle / kPi + 0.5)));
}

// A pair that a user would mostly get rated: contact ratios mostly from 1 to
// 2, thicknesses typed in every form, hobs and tip tolerances varied, helical
// and ring pairs well represented, and now and then a value no box takes.
inline Design drawDesign(Draw& draw, std::uint32_t seed, int index)
{
    Design d;
    d.seed = seed;
    d.index = index;
    d.internal = draw.chance(0.3);
    d.normalPitch = draw.pick(std::array<double, 9>{2, 4, 5, 6, 8, 10, 12, 16, 24});
    d.normalAngleDegrees = draw.pick(std::array<double, 7>{14.5, 16, 17.5, 20, 22.5, 25, 27.5});
    d.helixDegrees = draw.chance(0.5) ? asTyped(draw.uniform(8, 35)) : 0;
    Member& pinion = d.member[0];
    Member& gear = d.member[1];
    pinion.teeth = draw.chance(0.15) ? draw.whole(7, 12) : draw.whole(13, 45);
    gear.teeth = d.internal ? pinion.teeth + draw.whole(8, 100) : pinion.teeth + draw.whole(0, 90);
    const double face = asTyped(draw.uniform(6, 14) / d.normalPitch);
    pinion.face = face;
    gear.face = face;

    const Hand standard(d);
    d.centreMode = draw.whole(0, 4) / 2; // 0, 1 or 2, the last the rarest
    const double spread = draw.chance(0.9) ? 1 + draw.uniform(-0.03, 0.04) : draw.uniform(0.85, 1.2);
    if (d.centreMode == 1)
        d.centreTyped = asTyped(spread * standard.standardCentre);
    else if (d.centreMode == 2)
        d.centreTyped = asTyped((spread - 1) * standard.standardCentre);

    const double pitchScale = 10 / d.normalPitch;
    d.minBacklash = asTyped(draw.uniform(0, 0.003) * pitchScale);
    d.maxBacklash = asTyped(d.minBacklash + draw.uniform(0, 0.004) * pitchScale);
    for (Member& m : d.member) {
        m.addendumFactor = asTyped(draw.chance(0.08) ? draw.uniform(1.25, 1.6) : draw.uniform(0.8, 1.15));
        m.tipTolerance = draw.chance(0.4) ? 0 : asTyped(draw.uniform(0, 0.004) * pitchScale);
    }
    // Long addenda on a ring or a fine helix give contact ratios past 2,
    // which no step rates: most such pairs are drawn again shorter.
    for (int tries = 0; tries < 3 && Hand(d).phiO && Hand(d).contactRatio(d) > 1.9 && draw.chance(0.9); ++tries)
        for (Member& m : d.member)
            m.addendumFactor = asTyped(m.addendumFactor * draw.uniform(0.75, 0.9));
    const Hand hand(d);
    for (int i : {0, 1}) {
        Member& m = d.member[static_cast<std::size_t>(i)];
        const auto k = static_cast<std::size_t>(i);
        const bool ring = i == 1 && d.internal;
        // Room below the mate's tip at the standard distance.
        m.wholeDepthFactor =
            asTyped(m.addendumFactor + d.member[static_cast<std::size_t>(1 - i)].addendumFactor + draw.uniform(0.15, 0.45));
        if (draw.chance(0.5)) {
            m.maxEdgeBreak = asTyped(draw.uniform(0, 0.015) * pitchScale);
            m.minEdgeBreak = draw.chance(0.5) ? m.maxEdgeBreak : asTyped(m.maxEdgeBreak * draw.uniform(0, 1));
        }
        // Span and addendum modification are not offered for a ring.
        const int kind = draw.whole(0, 9);
        m.thicknessMode = kind <= 2 ? kActual
                          : kind <= 4 ? kPercentage
                          : kind <= 6 ? kPins
                          : kind == 7 ? (ring ? kPins : kSpan)
                          : ring      ? kActual
                                      : draw.chance(0.5) ? kSpan : kAddendumModification;
        m.normal = d.helixDegrees != 0 && draw.chance(0.5);
        m.operating = draw.chance(0.5);
        // A share of the circular pitch at the circle and in the plane typed,
        // now and then past half of it.
        const double radius = m.operating ? hand.rpO[k] : hand.rp[k];
        const double helix = m.operating ? hand.psiO : hand.psi;
        const double pitch = hand.circularPitch(m.teeth, radius) * (m.normal ? std::cos(helix) : 1);
        const double share = draw.chance(0.06) ? draw.uniform(0.5, 0.6) : draw.uniform(0.44, 0.5);
        m.maxThickness = asTyped(share * pitch);
        m.minThickness = asTyped(m.maxThickness - draw.uniform(0, 0.02) * pitch);
        // The two shares of the pitch less the backlash make it whole.
        m.percentage = i == 0 ? asTyped(draw.uniform(40, 60)) : asTyped(100 - d.member[0].percentage);
        m.addendumModification = asTyped(i == 0 ? draw.uniform(-0.2, 0.5) : draw.uniform(-0.4, 0.3));
        // Pins and spans measure a standard transverse thickness a little
        // under half the standard pitch.
        const double standardPitch = hand.circularPitch(m.teeth, hand.rp[k]);
        const double thickest = draw.uniform(0.44, 0.5) * standardPitch;
        const double thinnest = thickest - draw.uniform(0, 0.02) * standardPitch;
        m.pinDiameter = asTyped(draw.uniform(1.55, 1.9) / d.normalPitch);
        const double pinsA = pinsFromThickness(hand, i, m.teeth, thinnest, m.pinDiameter);
        const double pinsB = pinsFromThickness(hand, i, m.teeth, thickest, m.pinDiameter);
        m.minPins = asTyped(std::min(pinsA, pinsB));
        m.maxPins = asTyped(std::max(pinsA, pinsB));
        m.teethSpanned = spannedTeeth(m.teeth, hand.phiN, hand.psi);
        m.minSpan = asTyped(spanFromThickness(hand, i, d.normalPitch, hand.phiN, m.teethSpanned, thinnest));
        m.maxSpan = asTyped(spanFromThickness(hand, i, d.normalPitch, hand.phiN, m.teethSpanned, thickest));

        // Small pinions are the ones a hob undercuts: mostly hobbed.
        m.hobbed = draw.chance(ring ? 0.05 : i == 0 && m.teeth < 13 ? 0.8 : 0.4);
        m.hobAddendum = asTyped(draw.uniform(1.15, 1.45));
        m.hobThickness = draw.chance(0.6) ? kPi / 2 : asTyped(draw.uniform(1.45, 1.65));
        // Up to the full round the hob's tip leaves room for.
        const double phi = rad(d.normalAngleDegrees);
        const double fullRound =
            (m.hobThickness / 2 - m.hobAddendum * std::tan(phi)) * std::cos(phi) / (1 - std::sin(phi));
        m.hobEdgeRadius = asTyped(draw.uniform(0.25, 0.99) * fullRound);
    }
    d.agmaFactors = draw.chance(0.35);
    for (int i : {0, 1}) {
        const Member& m = d.member[static_cast<std::size_t>(i)];
        d.rim[static_cast<std::size_t>(i)] = asTyped(draw.uniform(0.5, 2.0) * m.wholeDepthFactor / d.normalPitch);
    }
    d.staleKb = draw.chance(0.5);
    for (Member& m : d.member)
        m.sheetPin = draw.chance(0.3) ? asTyped(draw.uniform(1.1, 1.5) / d.normalPitch) : m.pinDiameter;
    // Now and then a value past what its box takes: a 3-tooth pinion, 0.0001
    // or 89.9 degrees, a face of 1e308.
    if (draw.chance(0.03)) {
        switch (draw.whole(0, 3)) {
        case 0:
            pinion.teeth = 3;
            break;
        case 1:
            d.normalAngleDegrees = 0.0001;
            break;
        case 2:
            d.normalAngleDegrees = 89.9;
            break;
        default:
            pinion.face = 1e308;
        }
    }
    return d;
}

// The rim thickness factor of a rim t on a whole depth h: the backup ratio
// mB = t / h to two decimals as the window shows it, and 1.6 ln(2.242 / mB)
// up to 1.2, 1.0 past it; to two decimals.
inline double rimThicknessFactor(double wholeDepth, double rim)
{
    // From the ratio itself, not from its two-decimal display.
    const double mB = rim / wholeDepth;
    return mB > 1.2 ? 1.0 : std::round(1.6 * std::log(2.242 / mB) * 100) / 100;
}

// The boxes and mode labels of a design file that hold the design, by record key.
inline std::map<std::string, std::string> designRecords(const Design& d)
{
    std::map<std::string, std::string> records;
    records["frmMain_chkAGMA"] = d.agmaFactors ? "1" : "0";
    if (d.agmaFactors) {
        records["frmAGMA_txtKm"] = "1.0";
        for (int i : {0, 1}) {
            const auto k = static_cast<std::size_t>(i);
            const std::string at = "#" + std::to_string(i);
            const double wholeDepth = d.member[k].wholeDepthFactor / d.normalPitch;
            records["frmAGMA_lblRecordKey" + at] = "3a";
            records["frmAGMA_txtKBin#" + std::to_string(2 * i)] = typed(wholeDepth);
            records["frmAGMA_txtKBin#" + std::to_string(2 * i + 1)] = typed(d.rim[k]);
            char kb[16];
            std::snprintf(kb, sizeof kb, "%.2f", rimThicknessFactor(wholeDepth, d.rim[k]));
            records["frmAGMA_txtKb" + at] = d.staleKb ? "1.0" : kb;
        }
    }
    const auto set = [&records](const std::string& key, const std::string& value, int index = -1) {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained form.
        std::string name = "frmMain_";
        name += key;
        if (index >= 0) {
            name += '#';
            name += std::to_string(index);
        }
        records[name] = value;
    };
    set("txtDP", typed(d.normalPitch));
    set("lblDPPlane", "0");
    set("lblPAPlane", "0");
    set("lblPAHowMeasured", "0");
    set("txtPADeg", typed(d.normalAngleDegrees));
    set("txtPARad", typed(rad(d.normalAngleDegrees)));
    set("lblToothOrient", d.helixDegrees == 0 ? "0" : "1");
    set("lblHAHowMeasured", "0");
    set("txtHelixAngleDEG", typed(d.helixDegrees));
    set("txtHelixAngleRAD", typed(rad(d.helixDegrees)));
    set("lblMeshOption", d.internal ? "-1" : "1");
    set("lblOCDHowInput", std::to_string(d.centreMode));
    if (d.centreMode != 0)
        set("txtOCD", typed(d.centreTyped));
    set("txtMinBL", typed(d.minBacklash));
    set("txtMaxBL", typed(d.maxBacklash));
    for (int i : {0, 1}) {
        const Member& m = d.member[static_cast<std::size_t>(i)];
        set("txtNumTeeth", std::to_string(m.teeth), i);
        set("txtFaceWidth", typed(m.face), i);
        set("lblTThkHowInput", std::to_string(m.thicknessMode), i);
        set("txtMinTThk", typed(m.minThickness), i);
        set("txtMaxTThk", typed(m.maxThickness), i);
        set("chkCircularTThk", "1", i);
        set("chkTThkTransverse", m.normal ? "0" : "1", i);
        set("chkTThkOperating", m.operating ? "1" : "0", i);
        set("txtTThkPercentage", typed(m.percentage), i);
        set("txtAddendumMod", typed(m.addendumModification), i);
        set("txtPinDia", typed(m.pinDiameter), i);
        set("txtMinPinMeas", typed(m.minPins), i);
        set("txtMaxPinMeas", typed(m.maxPins), i);
        set("txtNumTeethMeas", std::to_string(m.teethSpanned), i);
        set("txtMinBlockMeas", typed(m.minSpan), i);
        set("txtMaxBlockMeas", typed(m.maxSpan), i);
        set("txtMinEdgeBreak", typed(m.minEdgeBreak), i);
        set("txtMaxEdgeBreak", typed(m.maxEdgeBreak), i);
        set("lblODHowInput", "0", i);
        set("txtODDim", typed(m.addendumFactor), i);
        set("TxtAddTol", typed(m.tipTolerance), i);
        set("lblWholeDepthHowInput", "0", i);
        set("txtWholeDepth", typed(m.wholeDepthFactor), i);
        set("lblFilletType", m.hobbed ? "1" : "0", i);
        set("lblHobNormalVsActual", "0", i);
        set("txtHobAddendum", typed(m.hobAddendum), i);
        set("txtHobEdgeRad", typed(m.hobEdgeRadius), i);
        set("txtHobTThk", typed(m.hobThickness), i);
        set("txtHobPA", typed(d.normalAngleDegrees), i);
        set("txtHobProtuberance", "0", i);
        // The manufacturing sheet measures over the same pins.
        records["frmMFGOutputs_txtPinDiam#" + std::to_string(i)] = typed(m.sheetPin);
    }
    return records;
}

} // namespace random_designs
