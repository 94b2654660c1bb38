#include "model/T_Gear.h"

#include "RecordingShell.h"
#include "ReferencePairs.h"
#include "model/MGearMath.h"
#include "model/T_Set.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorCapture.h"
#include "support/FifoWatchdog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace cindrel::model {
namespace {

using testing::PairInputs;
using testing::RecordingShell;
using testsupport::errorNumberOf;

constexpr double Pi = 3.14159265358979;

PairInputs withTeeth(PairInputs in, std::int32_t pinion, std::int32_t gear) {
    in.pinionTeeth = pinion;
    in.gearTeeth = gear;
    return in;
}

PairInputs withHelix(PairInputs in, double degrees) {
    in.helixAngleDegrees = degrees;
    return in;
}

// The flank a ball rests on, worked in three dimensions from the pair's
// inputs alone: the involute helicoid of one flank of the space that the
// ball sits in, and the point of it nearest a ball centre, found by search.
// Standard centre distance, no backlash, thickness t_n at both limits.
struct Helicoid {
    Helicoid(const PairInputs& in, bool gearMember, double normalThickness) {
        const double helix = in.helixAngleDegrees * Pi / 180;
        const double pitch = in.normalDiametralPitch * std::cos(helix);
        const double pressure = std::atan(std::tan(in.normalPressureAngleDegrees * Pi / 180) / std::cos(helix));
        teeth = gearMember ? in.gearTeeth : in.pinionTeeth;
        internal = gearMember && in.internalExternal == -1;
        const double Rp = teeth / (2 * pitch);
        Rb = Rp * std::cos(pressure);
        // The flank turns about the axis by tan(psi_b) / Rb per unit of axial length.
        twist = std::tan(helix) / Rp;
        const double halfThickness = normalThickness / std::cos(helix) / (2 * Rp);
        const double involute = std::tan(pressure) - pressure;
        // Half the space's angle at the base circle, from the ball's centre
        // line: the space widens outward on an external member and narrows
        // outward on a ring (its space is shaped as an external tooth).
        baseAngle = internal ? Pi / teeth - halfThickness + involute : Pi / teeth - halfThickness - involute;
    }
    // The flank point at roll u in the transverse plane z, in the frame whose
    // x axis is the space's centre line.
    std::array<double, 3> point(double u, double z) const {
        const double r = Rb * std::hypot(1.0, u);
        const double rolled = u - std::atan(u);
        const double angle = (internal ? baseAngle - rolled : baseAngle + rolled) + twist * z;
        return {r * std::cos(angle), r * std::sin(angle), z};
    }
    struct Nearest {
        double distance, contactRadius;
    };
    // Golden-section search on the roll for each axial place, and on the
    // axial place after a coarse scan: the distance has one minimum near the
    // ball once the roll is kept to radii from the base circle to Rc + d.
    Nearest nearestTo(double Rc, double d) const {
        const auto distance = [Rc](const std::array<double, 3>& p) {
            return std::sqrt((p[0] - Rc) * (p[0] - Rc) + p[1] * p[1] + p[2] * p[2]);
        };
        const double rollMost = std::sqrt(std::pow((Rc + d) / Rb, 2) - 1);
        const auto golden = [](auto&& f, double a, double b) {
            const double g = (std::sqrt(5.0) - 1) / 2;
            double c = b - g * (b - a), e = a + g * (b - a), fc = f(c), fe = f(e);
            for (int i = 0; i < 70; ++i) {
                if (fc < fe) {
                    b = e, e = c, fe = fc, c = b - g * (b - a), fc = f(c);
                } else {
                    a = c, c = e, fc = fe, e = a + g * (b - a), fe = f(e);
                }
            }
            return (a + b) / 2;
        };
        const auto rollAt = [&](double z) { return golden([&](double u) { return distance(point(u, z)); }, 0.0, rollMost); };
        const auto leastAt = [&](double z) { return distance(point(rollAt(z), z)); };
        constexpr int Steps = 20;
        int best = 0;
        for (int i = 1; i <= Steps; ++i)
            if (leastAt(-d + 2 * d * i / Steps) < leastAt(-d + 2 * d * best / Steps))
                best = i;
        const double z = golden(leastAt, -d + 2 * d * std::max(best - 1, 0) / Steps,
                                -d + 2 * d * std::min(best + 1, Steps) / Steps);
        const std::array<double, 3> p = point(rollAt(z), z);
        return {distance(p), std::hypot(p[0], p[1])};
    }
    std::int32_t teeth = 0;
    bool internal = false;
    double Rb = 0, twist = 0, baseAngle = 0;
};

// The ball centre's radius from the model's measurement (limit Min).
double centreFromMeasurement(T_Gear& member, double pin) {
    std::string message;
    std::int32_t fit = 0;
    const double measurement = member.PinMeasure(pin, message, "", 0, fit);
    const double over = std::fmod(member.N(), 2.0) == 0.0 ? 1.0 : std::cos(Pi / (2 * member.N()));
    return (measurement - member.IntExt * pin) / (2 * over);
}

// The pair in each test, with the list files in a folder of their own.
class PinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.folder = folder.path().string();
        testing::setUpSpurPair(spur);
        testing::setUpInternalPair(internal);
        for (int number : {4210, 4211, 4212})
            shell.texts[number] = "text " + std::to_string(number);
    }

    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream(folder.file(name), std::ios::binary) << content;
    }
    void writeInchPins(const std::string& items) { writeFile("PinsE.dat", "Pins on hand\r\ninch\r\n" + items); }

    std::vector<float> pinList(T_Gear& gear, bool renew) {
        bool ok = false;
        std::vector<float> list = gear.PinList(ok, renew);
        EXPECT_TRUE(ok);
        return list;
    }

    RecordingShell shell;
    TemporaryFolder folder;
    T_Set spur{shell};
    T_Set internal{shell};
    T_Gear& pinion = *spur.oPinion; // 20 teeth, Pd 10, 20°
    T_Gear& gear = *spur.oGear;     // 40 teeth
    T_Gear& ring = *internal.oGear; // 60 teeth internal, addendum 0.08
};

// ---- measurement ----

// Expected values from the textbook relations, worked apart from the model:
// inv φc = t/D + inv φt + d/(Db cos ψb) − π/N (external; internal
// inv φc = π/N − t/D + inv φt − d/(Db cos ψb)), M = Db/cos φc ± d, the
// first term times cos(90°/N) for an odd count. Two of them by hand:
//  20 teeth, Pd 10, 20°, t = π/20, d = 0.1728: D = 2, Db = 1.879385,
//  inv φc = 0.078540 + 0.014904 + 0.091945 − 0.157080 = 0.028310,
//  φc = 24.552°, Rc = 1.033101, M = 2 Rc + d = 2.239002.
//  25 teeth, Pd_n 8, 20° normal, 15° helix, t_n = π/16, d = 0.216:
//  Pd 7.727407, φt 20.6469°, ψb 14.0761°, D 3.235238, Db 3.027443,
//  t = 0.203276, inv φc = 0.062832 + 0.016453 + 0.073556 − 0.125664
//  = 0.027178, φc = 24.2366°, Rc = 1.660041, M = 2 Rc cos 3.6° + d = 3.529531.
TEST_F(PinsTest, MeasurementOverAndBetweenPinsGivesTheThicknessBack) {
    const PairInputs helical = testing::helicalPairInputs();
    const PairInputs internalGear = testing::internalPairInputs();
    const struct {
        const char* what;
        PairInputs inputs;
        int member;
        double pin, measurement;
    } cases[] = {
        {"spur, even", testing::spurPairInputs(), 0, 0.1728, 2.2390018215},
        {"spur, odd", withTeeth(testing::spurPairInputs(), 21, 40), 0, 0.1728, 2.3332122048},
        {"helical, odd", helical, 0, 0.216, 3.5295305537},
        {"helical, even", helical, 1, 0.216, 6.7745127353},
        {"internal, even", internalGear, 1, 0.144, 5.8664762896},
        {"internal, odd", withTeeth(internalGear, 20, 61), 1, 0.144, 5.9644515718},
        {"internal helical, even", withHelix(internalGear, 15), 1, 0.144, 6.0781400416},
        {"internal helical, odd", withHelix(withTeeth(internalGear, 20, 61), 15), 1, 0.144, 6.1795714935},
    };
    for (const auto& c : cases) {
        T_Set pair(shell);
        testing::setUpPair(pair, c.inputs);
        T_Gear& member = pair.member(c.member);
        std::string message;
        std::int32_t fit = 9;
        const double measurement = member.PinMeasure(c.pin, message, "", 0, fit);
        EXPECT_NEAR(measurement, c.measurement, 1e-9) << c.what;
        const double thickness =
            MGearMath::TThkFromPins(member.N(), pair.pd(), pair.Phi(), pair.Psi(), measurement, c.pin, member.IntExt == -1);
        EXPECT_NEAR(thickness, Pi / (2 * c.inputs.normalDiametralPitch), 1e-9) << c.what;
    }
}

TEST_F(PinsTest, TheMaximumThicknessMeasuresOverMore) {
    pinion.aaToothThickness(1, 1, 1, 0, 0, 0.16);
    std::string message;
    std::int32_t fit = 0;
    const double least = pinion.PinMeasure(0.1728, message, "", 0, fit);
    const double most = pinion.PinMeasure(0.1728, message, "", 1, fit);
    EXPECT_GT(most, least);
    EXPECT_NEAR(MGearMath::TThkFromPins(20, 10, spur.Phi(), 0, most, 0.1728, false), 0.16, 1e-9);
}

// Contact radii: the nearest point of the sampled involute to the pin centre.
// A contact short of the true involute form, here the lowest point of contact
// (diameters 1.8878, 3.8670 and, on the ring, 6.1723 in, from the line of
// action: r² = r_b² + (a sin α − √(r_a,mate² − r_b,mate²))²), is refused.
// The advice names the nearest list pin that fits both limits (the ranges
// below: pinion 0.1617 to 0.3519 in, gear 0.1614 to 0.2927 in, ring 0.1508 to
// 0.2086 in), not the next list pin, which may fail as well (0.12 in on the gear).
TEST_F(PinsTest, ContactRadiusAndWhyAPinDoesNotFit) {
    writeInchPins("0.05\r\n0.1\r\n0.12\r\n0.1728\r\n0.25\r\n0.4\r\n");
    const std::string why = "\r\nthis Pin ";
    const std::string cure = " in (nearest list pin that fits both tooth thicknesses, ";
    const struct {
        T_Gear* member;
        double pin;
        std::int32_t limit;
        std::int32_t fit;
        std::string message;
    } cases[] = {
        {&pinion, 0.1728, 0, 0, "Pin 0.1728 in, contact radius 1.0003 in"},
        {&pinion, 0.35, 0, 0, "Pin 0.35 in, contact radius 1.0992 in"},
        {&pinion, 0.12, 0, 1,
         "Pin 0.12 in, contact radius 0.9399 in" + why +
             "touches the flank inside its true involute form diameter of 1.8878 in, try; 0.1728" + cure +
             "Min tooth thickness on Pinion)" + why + "won't protrude past addendum, try; 0.1728 in (nearest list pin that fits both tooth thicknesses, Min tooth "
             "thickness on Pinion)"},
        {&pinion, 0.4, 1, -1,
         "Pin 0.4 in, contact radius 1.1187 in" + why +
             "too big to fit in tooth, try; 0.2500 in (nearest list pin that fits both tooth thicknesses, Max tooth "
             "thickness on Pinion)"},
        {&gear, 0.1, 0, 1,
         "Pin 0.1 in, contact radius 1.9043 in" + why +
             "interferes with Root of tooth, try; 0.1728" + cure + "Min tooth thickness on Gear)" + why +
             "touches the flank inside its true involute form diameter of 3.8670 in, try; 0.1728" + cure +
             "Min tooth thickness on Gear)" + why + "won't protrude past addendum, try; 0.1728" + cure + "Min tooth thickness on Gear)"},
        // Internal: a small pin sinks toward the root, a big one rides on the tips.
        {&ring, 0.1728, 0, 0, "Pin 0.1728 in, contact radius 2.9888 in"},
        {&ring, 0.2, 0, 0, "Pin 0.2 in, contact radius 2.9393 in"}, // centre inside the tips, contact outside
        {&ring, 0.05, 1, 1,
         "Pin 0.05 in, contact radius 3.1362 in" + why +
             "interferes with Root of tooth, try; 0.1728" + cure + "Max tooth thickness on Gear)" + why +
             "touches the flank outside its true involute form diameter of 6.1723 in, try; 0.1728" + cure +
             "Max tooth thickness on Gear)" + why + "won't protrude past addendum, try; 0.1728" + cure + "Max tooth thickness on Gear)"},
        {&ring, 0.22, 0, -1,
         "Pin 0.22 in, contact radius 2.8889 in" + why +
             "too big to fit in tooth, try; 0.1728" + cure + "Min tooth thickness on Gear)"},
    };
    for (const auto& c : cases) {
        std::string message = "earlier text";
        std::int32_t fit = 9;
        c.member->PinMeasure(c.pin, message, "", c.limit, fit);
        EXPECT_EQ(message, c.message) << c.member->Name() << " " << c.pin;
        EXPECT_EQ(fit, c.fit) << c.member->Name() << " " << c.pin;
    }
}

// The advice names the cure the sheet names: without a list, or with no
// list pin that fits, the range that fits both limits; where no diameter
// fits, it says so. The checks themselves and the measurement stay.
TEST_F(PinsTest, AdviceWithoutAListPinNamesTheRangeThatFits) {
    std::string message;
    std::int32_t fit = 0;
    T_Gear::PinChecks checks;
    const std::string range = ", try; 0.1617 to 0.3519 in (pins that fit both tooth thicknesses, Min tooth thickness on "
                              "Pinion)";
    const std::string noList = "Pin 0.12 in, contact radius 0.9399 in\r\nthis Pin touches the flank inside its true "
                               "involute form diameter of 1.8878 in" + range + "\r\nthis Pin won't protrude past addendum" +
                               range;
    // No list file: the first search gives the list up for the run.
    EXPECT_GT(pinion.PinMeasure(0.12, message, "", 0, fit, checks), 0.0);
    EXPECT_EQ(message, noList);
    EXPECT_EQ(fit, 1);
    EXPECT_TRUE(checks.noProtrusion && checks.belowForm);
    EXPECT_FALSE(checks.rootInterference || checks.tooBig || checks.noPin || checks.noCentre);
    pinion.PinMeasure(0.12, message, "", 0, fit, checks);
    EXPECT_EQ(message, noList);

    // A list with nothing that fits a pin too big for the gear's spaces.
    writeInchPins("0.45\r\n0.5\r\n");
    message.clear();
    gear.PinMeasure(0.4, message, "", 1, fit, checks);
    EXPECT_EQ(fit, -1);
    EXPECT_TRUE(checks.tooBig);
    EXPECT_NE(message.find("\r\nthis Pin too big to fit in tooth, try; 0.1614 to 0.2927 in (pins that fit both tooth "
                           "thicknesses, Max tooth thickness on Gear)"),
              std::string::npos)
        << message;

    // Stub teeth (tip radius 1.02, root radius 0.99): no diameter fits.
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.2);
    pinion.aaDedendumFactor(0.1);
    message.clear();
    pinion.PinMeasure(0.4, message, "", 1, fit);
    EXPECT_NE(message.find("\r\nthis Pin too big to fit in tooth (no pin fits both tooth thicknesses, Max tooth "
                           "thickness on Pinion)"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("try;"), std::string::npos) << message;
}

// The pins that fit a member at both limits, from the checks worked apart
// from the model on the ring (60 teeth internal, Pd 10, t = pi/20, tip radius
// 2.92, root radius 3.125, Db = 5.638156): with inv phi_c as above, a pin
// under 0.150752 in stays beyond the tips (Rc - d/2 > 2.92), one over
// 0.208621 in touches the tip corner (the contact point, half a pin outward of
// the centre on the base tangent, r_c^2 = Rb^2 + (Rc sin phi_c + d/2)^2, lies
// inside 2.92), and one over
// Db (pi/N - t/D + inv phi) = 0.231640 in has no centre: too big, not too
// small. Past Db (pi + pi/N - t/D - inv phi) = 6.0239 in an external
// pinion's pin has no centre either, and is too big as well.
TEST_F(PinsTest, ThePinsThatFitBothLimitsAreFoundFromTheChecks) {
    const auto range = ring.PinRangeThatFits();
    ASSERT_TRUE(range.has_value());
    EXPECT_DOUBLE_EQ(range->first, 0.1508);
    EXPECT_DOUBLE_EQ(range->second, 0.2086);
    EXPECT_TRUE(ring.PinFitsBothLimits(0.1508));
    EXPECT_TRUE(ring.PinFitsBothLimits(0.2086));
    EXPECT_FALSE(ring.PinFitsBothLimits(0.1507));
    EXPECT_FALSE(ring.PinFitsBothLimits(0.2087));

    const struct {
        T_Gear* member;
        double pin;
        bool noCentre, needsBigger, needsSmaller;
    } cases[] = {
        {&ring, 0.1, false, true, false},  {&ring, 0.18, false, false, false}, {&ring, 0.22, false, false, true},
        {&ring, 0.25, true, false, true},  {&pinion, 0.1, true, true, false},  {&pinion, 7.0, true, false, true},
    };
    for (const auto& c : cases) {
        for (const std::int32_t limit : {0, 1}) {
            const T_Gear::PinChecks checks = c.member->CheckPin(c.pin, limit);
            EXPECT_EQ(checks.noCentre, c.noCentre) << c.pin;
            EXPECT_EQ(checks.needsBigger(), c.needsBigger) << c.pin;
            EXPECT_EQ(checks.needsSmaller(), c.needsSmaller) << c.pin;
        }
    }

    // Stub teeth on the spur pinion (tip radius 1.03, root radius 0.965):
    // pins from 0.202138 to 0.213809 in fit, by a scan of the same relations.
    // Stubbier still (tip 1.02, root 0.99) none does.
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.3);
    pinion.aaDedendumFactor(0.35);
    const auto stub = pinion.PinRangeThatFits();
    ASSERT_TRUE(stub.has_value());
    EXPECT_DOUBLE_EQ(stub->first, 0.2022);
    EXPECT_DOUBLE_EQ(stub->second, 0.2138);
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.2);
    pinion.aaDedendumFactor(0.1);
    EXPECT_FALSE(pinion.PinRangeThatFits().has_value());
    testing::setUpSpurPair(spur);

    // The nearest list pin that fits, either way; none, with the list read.
    writeInchPins("0.144\r\n0.1571\r\n0.2057\r\n0.216\r\n");
    bool listRead = false;
    EXPECT_DOUBLE_EQ(ring.NearestListPinThatFits(0.3, listRead), 0.2057);
    EXPECT_TRUE(listRead);
    EXPECT_DOUBLE_EQ(ring.NearestListPinThatFits(0.05, listRead), 0.1571);
    shell.updatePinListEveryTime = true;
    writeInchPins("0.144\r\n0.216\r\n");
    EXPECT_EQ(ring.NearestListPinThatFits(0.3, listRead), 0.0);
    EXPECT_TRUE(listRead);
}

// The shipped default design: 20/40 spur, Pd 8, addendum factor 1 (Max) and
// 0.976 (Min), so tip radii 1.375 / 1.372 in (pinion) and 2.625 / 2.622 in
// (gear), larger root radius 1.09375 / 2.34375 in, transverse thickness
// 0.19435 (Max) and 0.19235 in (Min). Worked apart from the model: the pin
// centre from inv phi_c = d/Db + t/D + inv 20 deg - pi/N; the contact point
// on the base tangent through it, half a pin toward the tangent point,
// r_c^2 = Rb^2 + (Rc sin phi_c - d/2)^2. A 0.45 in pin touches the pinion at
// r_c = 1.37786 (Max) and 1.37661 in (Min): past the smallest tip, on the tip
// corner. Bisection on the same relations gives the spur ranges (exact, then
// rounded inward to 0.0001 in). The helical rows (25-tooth pinion, Pd_n 8;
// 60-tooth ring, Pd_n 10; 15 and 30 deg) come from a separate calculation:
// the ball's centre found by halving until the nearest point of the involute
// helicoid lies half a pin from it, that nearest point found by search, the
// tips checked along the measuring line (the pinion's count is odd), and the
// ends found by halving. A 0.40 in ball touches the 15 deg pinion at 1.7450
// in, past its 1.7426 in tip.
TEST_F(PinsTest, APinOnTheTipCornerIsRefusedAndTheRangesAreExact) {
    PairInputs in = testing::spurPairInputs();
    in.normalDiametralPitch = 8;
    T_Set design(shell);
    testing::setUpPair(design, in);
    for (int member : {0, 1}) {
        T_Gear& each = design.member(member);
        each.aaAddendumFactor(0, 0.976);
        each.aaToothThickness(1, 1, 1, 0, 0, 0.19435);
        each.aaToothThickness(1, 0, 1, 0, 0, 0.19235);
    }
    T_Gear& small = *design.oPinion;
    for (const auto& [limit, contact] : {std::pair{1, "1.3779"}, std::pair{0, "1.3766"}}) {
        std::string message;
        std::int32_t fit = 0;
        T_Gear::PinChecks checks;
        small.PinMeasure(0.45, message, "", limit, fit, checks);
        EXPECT_EQ(message.substr(0, 37), std::string("Pin 0.45 in, contact radius ") + contact + " in") << limit;
        EXPECT_TRUE(checks.tooBig) << limit;
        EXPECT_EQ(fit, -1) << limit;
    }
    // 0.204 in stands past the smallest tip (Rc + d/2 = 1.37366 in at Min)
    // but not past the largest.
    EXPECT_TRUE(small.CheckPin(0.204, 0).noProtrusion);

    // A ring whose addenda differ: 0.08 (Max) and 0.07 in (Min). Its flank
    // ends inside the largest tip radius, 2.93 in; a pin must stand inward of
    // the smallest, 2.92 in, and clear the smaller root radius, 3.125 in.
    PairInputs ringInputs = testing::internalPairInputs();
    T_Set ringPair(shell);
    testing::setUpPair(ringPair, ringInputs);
    ringPair.oGear->aaAddendumFactor(0, 0.7);
    T_Set helicalPair(shell);
    testing::setUpPair(helicalPair, withHelix(testing::helicalPairInputs(), 15));
    T_Set ringHelicalPair(shell);
    testing::setUpPair(ringHelicalPair, withHelix(ringInputs, 15));
    T_Set steepPair(shell);
    testing::setUpPair(steepPair, withHelix(testing::helicalPairInputs(), 30));
    T_Set steepRingPair(shell);
    testing::setUpPair(steepRingPair, withHelix(ringInputs, 30));
    const struct {
        const char* what;
        const T_Gear* member;
        double exactFrom, exactTo, from, to;
    } cases[] = {
        {"default pinion", &small, 0.204742, 0.435677, 0.2048, 0.4356},
        {"default gear", design.oGear.get(), 0.204388, 0.364009, 0.2044, 0.3640},
        {"ring of two addenda", ringPair.oGear.get(), 0.150751, 0.204301, 0.1508, 0.2043},
        {"helical pinion", helicalPair.oPinion.get(), 0.203590, 0.395530, 0.2036, 0.3955},
        {"helical ring", ringHelicalPair.oGear.get(), 0.150753, 0.210529, 0.1508, 0.2105},
        {"pinion at 30 deg", steepPair.oPinion.get(), 0.203593, 0.366460, 0.2036, 0.3664},
        {"ring at 30 deg", steepRingPair.oGear.get(), 0.150756, 0.215498, 0.1508, 0.2154},
    };
    for (const std::int32_t limit : {0, 1}) {
        std::string message;
        std::int32_t fit = 0;
        T_Gear::PinChecks checks;
        helicalPair.oPinion->PinMeasure(0.4, message, "", limit, fit, checks);
        EXPECT_EQ(message.substr(0, 36), "Pin 0.4 in, contact radius 1.7450 in") << limit;
        EXPECT_TRUE(checks.tooBig) << limit;
    }
    for (const auto& c : cases) {
        const auto range = c.member->PinRangeThatFits();
        ASSERT_TRUE(range.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(range->first, c.from) << c.what;
        EXPECT_DOUBLE_EQ(range->second, c.to) << c.what;
        EXPECT_TRUE(c.member->PinFitsBothLimits(c.exactFrom + 2e-6)) << c.what;
        EXPECT_TRUE(c.member->PinFitsBothLimits(c.exactTo - 2e-6)) << c.what;
        EXPECT_FALSE(c.member->PinFitsBothLimits(c.exactFrom - 2e-6)) << c.what;
        EXPECT_FALSE(c.member->PinFitsBothLimits(c.exactTo + 2e-6)) << c.what;
    }
}

// The ball's contact, found as the nearest point of the involute helicoid to
// its centre, against the model's contact radius and its tip check: on
// external and internal members at 0, 15 and 30 degrees of helix. The centre
// comes from the measurement (checked against the textbook relations above)
// and must lie half a pin from the helicoid. The largest pin whose contact
// stays inside the tip is found by halving on the searched contact.
TEST_F(PinsTest, ABallTouchesTheHelicoidOnItsNormal) {
    const PairInputs pinions = testing::helicalPairInputs(); // 25 teeth, Pd_n 8, tip Rp + 0.125
    const PairInputs rings = testing::internalPairInputs();  // 60 teeth, Pd_n 10, tip Rp - 0.08
    const struct {
        PairInputs inputs;
        int member;
        double pin;
    } cases[] = {
        {withHelix(pinions, 0), 0, 0.3},  {withHelix(pinions, 15), 0, 0.3}, {withHelix(pinions, 30), 0, 0.3},
        {withHelix(rings, 0), 1, 0.18},   {withHelix(rings, 15), 1, 0.18},  {withHelix(rings, 30), 1, 0.18},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.member == 1 ? "ring" : "pinion") + " at " +
                                 std::to_string(c.inputs.helixAngleDegrees);
        T_Set pair(shell);
        testing::setUpPair(pair, c.inputs);
        T_Gear& member = pair.member(c.member);
        const Helicoid flank(c.inputs, c.member == 1, Pi / (2 * c.inputs.normalDiametralPitch));
        const double helix = c.inputs.helixAngleDegrees * Pi / 180;
        const double Rp = flank.teeth / (2 * c.inputs.normalDiametralPitch * std::cos(helix));
        const double addendum = (c.member == 1 ? c.inputs.gearAddendumFactor : c.inputs.pinionAddendumFactor) /
                                c.inputs.normalDiametralPitch;
        const double tip = flank.internal ? Rp - addendum : Rp + addendum;

        const Helicoid::Nearest nearest = flank.nearestTo(centreFromMeasurement(member, c.pin), c.pin);
        EXPECT_NEAR(nearest.distance, c.pin / 2, 1e-8) << what;
        std::string message;
        std::int32_t fit = 0;
        member.PinMeasure(c.pin, message, "", 0, fit);
        const std::string shown = "contact radius ";
        ASSERT_NE(message.find(shown), std::string::npos) << what;
        EXPECT_NEAR(std::stod(message.substr(message.find(shown) + shown.size())), nearest.contactRadius, 0.50001e-4)
            << what << ": " << message;

        // Past the tip: outward of it on the pinion, inward on the ring.
        const auto pastTip = [&](double d) {
            if (!member.PinFitsBothLimits(d) && member.CheckPin(d, 0).noCentre)
                return true;
            const double radius = flank.nearestTo(centreFromMeasurement(member, d), d).contactRadius;
            return flank.internal ? radius < tip : radius > tip;
        };
        double fits = c.pin, rides = c.pin * 1.2;
        while (!pastTip(rides))
            rides *= 1.1;
        ASSERT_FALSE(pastTip(fits)) << what;
        for (int step = 0; step < 26; ++step)
            (pastTip((fits + rides) / 2) ? rides : fits) = (fits + rides) / 2;
        EXPECT_FALSE(member.CheckPin(fits - 1e-6, 0).tooBig) << what << " " << fits;
        EXPECT_TRUE(member.CheckPin(rides + 1e-6, 0).tooBig) << what << " " << rides;
    }
}

// With an odd count the pins lie on a chord: the measurement over them is
// 2 Rc cos(90 deg / N) + d (less d between a ring's pins), and the pins stand
// past the tips along it only where it reaches the largest tip diameter (a
// ring's smallest), at whichever thickness is measured. Just short of that a
// pinion's pin still stands past the tips across a diameter (Rc + d/2) and is
// refused all the same; just past it a ring's pin passes, though across a
// diameter it would not. The pinion's tips are 2 Rp + 0.25 and + 0.244 in; the
// ring's 2 Rp - 0.16 and - 0.14 in.
TEST_F(PinsTest, AnOddCountsPinsStandPastTheTipsAlongTheMeasuringLine) {
    PairInputs pinions = withHelix(testing::helicalPairInputs(), 15);
    PairInputs rings = withHelix(withTeeth(testing::internalPairInputs(), 20, 61), 15);
    for (const auto& [inputs, index] : {std::pair{pinions, 0}, std::pair{rings, 1}}) {
        T_Set pair(shell);
        testing::setUpPair(pair, inputs);
        T_Gear& member = pair.member(index);
        const bool internalGear = index == 1;
        member.aaAddendumFactor(0, internalGear ? 0.7 : 0.976);
        member.aaToothThickness(1, 1, 1, 0, 0, Pi / (2 * inputs.normalDiametralPitch) + 0.002);
        const double helix = inputs.helixAngleDegrees * Pi / 180;
        const double Rp = member.N() / (2 * inputs.normalDiametralPitch * std::cos(helix));
        const double tipDiameter = internalGear ? 2 * Rp - 0.16 : 2 * Rp + 0.25;
        for (const std::int32_t limit : {0, 1}) {
            const std::string what = member.Name() + " at limit " + std::to_string(limit);
            const auto measured = [&](double d) {
                std::string message;
                std::int32_t fit = 0;
                return member.PinMeasure(d, message, "", limit, fit);
            };
            const auto reaches = [&](double d) {
                return internalGear ? measured(d) <= tipDiameter : measured(d) >= tipDiameter;
            };
            double shortOf = internalGear ? 0.1 : 0.15, past = internalGear ? 0.2 : 0.3;
            ASSERT_FALSE(reaches(shortOf)) << what;
            ASSERT_TRUE(reaches(past)) << what;
            for (int step = 0; step < 30; ++step)
                (reaches((shortOf + past) / 2) ? past : shortOf) = (shortOf + past) / 2;
            const double refused = shortOf - 1e-6;
            EXPECT_TRUE(member.CheckPin(refused, limit).noProtrusion) << what << " " << refused;
            EXPECT_FALSE(member.CheckPin(past + 1e-6, limit).noProtrusion) << what << " " << past;
            // Across a diameter the pinion's refused pin stands past its tips,
            // and the ring's passed one does not.
            const double chord = 2 * std::cos(Pi / (2 * member.N()));
            if (internalGear) {
                const double passed = past + 1e-6;
                EXPECT_GT((measured(passed) + passed) / chord - passed / 2, tipDiameter / 2) << what;
            } else {
                EXPECT_GE((measured(refused) - refused) / chord + refused / 2, tipDiameter / 2) << what;
            }
        }
    }
}

TEST_F(PinsTest, NoPinOrNoPinCentreIsAnErrorAppended) {
    std::string message = "before";
    std::int32_t fit = 0;
    EXPECT_EQ(gear.PinMeasure(0.0, message, "", 1, fit), 0.0);
    EXPECT_EQ(message, "before\r\nPinDiameterFromList = 0, error in PinMeasure of Gear at Max tooth thickness");
    EXPECT_EQ(fit, 1);

    EXPECT_TRUE(shell.inputsOpened.empty());

    // So thin a pin sinks below the base circle: no pressure angle at its
    // centre. The cure is the one the sheet names (no list: the range).
    message = "before";
    fit = 0;
    EXPECT_EQ(pinion.PinMeasure(0.05, message, "", 0, fit), 0.0);
    EXPECT_EQ(message, "before\r\nPhi(Pin) = 0, error in PinMeasure of Pinion at Min tooth thickness, try; 0.1617 to 0.3519 in (pins that "
                       "fit both tooth thicknesses, Min tooth thickness on Pinion)");
    EXPECT_EQ(fit, 1);
}

TEST_F(PinsTest, MetricPinsAreMillimetres) {
    shell.lengthFactor = 25.4;
    writeFile("PinsM.dat", "Pins on hand\r\nmm\r\n3.048\r\n4.38912\r\n6\r\n");
    std::string message;
    std::int32_t fit = 9;
    EXPECT_NEAR(pinion.PinMeasure(4.38912, message, "", 0, fit), 2.2390018215, 1e-9);
    // In the display unit, with it: the contact radii 1.000292 and 0.939935 in.
    EXPECT_EQ(message, "Pin 4.38912 mm, contact radius 25.4074 mm");
    pinion.PinMeasure(3.048, message, "", 0, fit);
    const std::string cure = ", try; 4.3891 mm (nearest list pin that fits both tooth thicknesses, Min tooth thickness "
                             "on Pinion)";
    EXPECT_EQ(message, "Pin 3.048 mm, contact radius 23.8743 mm\r\nthis Pin touches the flank inside its true involute "
                       "form diameter of 47.9505 mm" + cure + "\r\nthis Pin won't protrude past addendum" + cure);
    // A 5 mm pin, as a trip through inch leaves it.
    pinion.PinMeasure(5.0 / 25.4 * 25.4, message, "", 0, fit);
    EXPECT_EQ(message.substr(0, 12), "Pin 5 mm, co");
    ASSERT_EQ(shell.inputsOpened.size(), 1u);
    EXPECT_EQ(shell.inputsOpened[0], (folder.path() / "PinsM.dat").string());
}

// ---- first guess ----

TEST_F(PinsTest, FirstGuess) {
    T_Set helical(shell);
    testing::setUpHelicalPair(helical);
    const struct {
        const char* what;
        const T_Gear* member;
        bool simple;
        double pin;
    } cases[] = {
        {"1.728 / Pd", &pinion, true, 0.1728},
        {"1.44 / Pd, internal", &ring, true, 0.144},
        {"1.728 / transverse Pd", helical.oPinion.get(), true, 0.2236},
        // Mid working depth, worked apart from the model.
        {"mid depth", &pinion, false, 0.1581},
        {"mid depth, internal", &ring, false, 0.1502},
        // A ball: 0.197455 in by a separate search on the helicoid.
        {"mid depth, helical", helical.oPinion.get(), false, 0.1975},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.member->PinFirstGuess(c.simple), c.pin) << c.what;

    shell.lengthFactor = 25.4;
    EXPECT_DOUBLE_EQ(pinion.PinFirstGuess(false), 0.1581 * 25.4);
}

// Where the first guess touches: the nearest point of the flank to the
// ball's centre, by search.
TEST_F(PinsTest, TheMidDepthPinTouchesAtMidDepth) {
    const PairInputs helical = testing::helicalPairInputs();
    const struct {
        PairInputs inputs;
        int member;
    } cases[] = {
        {testing::spurPairInputs(), 0},     {testing::spurPairInputs(), 1}, {testing::internalPairInputs(), 1},
        {helical, 0},                       {helical, 1},                   {withHelix(helical, 30), 0},
        {withHelix(testing::internalPairInputs(), 20), 1},
    };
    for (const auto& c : cases) {
        T_Set pair(shell);
        testing::setUpPair(pair, c.inputs);
        T_Gear& member = pair.member(c.member);
        const double pin = member.PinFirstGuess(false);
        const Helicoid flank(c.inputs, c.member == 1, Pi / (2 * c.inputs.normalDiametralPitch));
        const double contact = flank.nearestTo(centreFromMeasurement(member, pin), pin).contactRadius;
        const double midDepth = member.RR(1) + member.Ro(-1, 1, 0);
        // The guess is rounded to 0.0001 in.
        EXPECT_NEAR(2 * contact, midDepth, 2e-4) << member.N() << " at " << c.inputs.helixAngleDegrees;
    }
}

TEST_F(PinsTest, MidDepthInsideTheBaseCircleTakesThePinJustOutsideIt) {
    PairInputs deep = testing::spurPairInputs();
    deep.pinionAddendumFactor = 0;
    deep.dedendumFactor = 3; // root 0.7, tip 1.0: halfway at 1.7, inside Db 1.879
    T_Set pair(shell);
    testing::setUpPair(pair, deep);
    T_Gear& member = *pair.oPinion;
    const double pin = member.PinFirstGuess(false);
    const Helicoid flank(deep, false, Pi / (2 * deep.normalDiametralPitch));
    const double contact = flank.nearestTo(centreFromMeasurement(member, pin), pin).contactRadius;
    EXPECT_NEAR(2 * contact, 2 * member.Rb(), 2e-3);
}

// ---- pin list ----

TEST_F(PinsTest, ListIsReadFromTheProgramFolderPastTwoHeaderLines) {
    writeFile("PinsE.dat", "0.5, 0.6\r\n\"7\"\r\n0.1\r\n0.12, \"0.1728\"\r\n\r\n  0.25  \n0.4");
    writeFile("PinsM.dat", "a\nb\n3.048\n4.5\n");
    EXPECT_EQ(pinList(pinion, false), (std::vector<float>{0.1f, 0.12f, 0.1728f, 0.25f, 0.4f}));
    shell.lengthFactor = 25.4;
    EXPECT_EQ(pinList(gear, false), (std::vector<float>{3.048f, 4.5f}));
    EXPECT_EQ(shell.inputsOpened,
              (std::vector<std::string>{(folder.path() / "PinsE.dat").string(), (folder.path() / "PinsM.dat").string()}));
    EXPECT_EQ(shell.inputsClosed, 2);
}

TEST_F(PinsTest, ListIsKeptUntilRenewedOrTheUnitsChange) {
    writeInchPins("0.1\r\n0.2\r\n");
    writeFile("PinsM.dat", "header\r\nheader\r\n");
    const std::vector<float> inch{0.1f, 0.2f};
    EXPECT_EQ(pinList(pinion, false), inch);
    EXPECT_EQ(pinList(pinion, false), inch);
    EXPECT_EQ(shell.inputsOpened.size(), 1u);
    EXPECT_EQ(pinList(pinion, true), inch);
    EXPECT_EQ(shell.inputsOpened.size(), 2u);

    // A metric list without pins must not hand back the inch list as millimetres.
    shell.lengthFactor = 25.4;
    EXPECT_TRUE(pinList(pinion, false).empty());
    shell.lengthFactor = 1;
    EXPECT_EQ(pinList(pinion, false), inch);
    EXPECT_EQ(shell.inputsOpened.size(), 4u);
    EXPECT_EQ(shell.inputsClosed, 4);
}

TEST_F(PinsTest, AListWithoutPinsLeavesTheListItHad) {
    writeInchPins("0.1\r\n0.2\r\n");
    pinList(pinion, false);
    writeInchPins("");
    EXPECT_EQ(pinList(pinion, true), (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(PinsTest, EverySearchRereadsTheListWhenTheSettingAsks) {
    writeInchPins("0.1\r\n0.2\r\n");
    double current = 0.15;
    pinion.PinDiameterFromList(current, 1);
    pinion.PinDiameterFromList(current, 1);
    EXPECT_EQ(shell.inputsOpened.size(), 1u);
    shell.updatePinListEveryTime = true;
    pinion.PinDiameterFromList(current, 1);
    pinion.PinDiameterFromList(current, 1);
    EXPECT_EQ(shell.inputsOpened.size(), 3u);
}

TEST_F(PinsTest, ABadListRaisesClosesTheFileAndKeepsTheLastGoodList) {
    const struct {
        const char* what;
        std::string content;
        int error;
    } cases[] = {
        {"one line only", "header\r\n", runtime::InputPastEndOfFile},
        {"empty", "", runtime::InputPastEndOfFile},
        {"a word", "h\r\nh\r\n0.1\r\nabc\r\n", runtime::TypeMismatch},
        {"a word after a comma", "h\r\nh\r\n0.1, x\r\n", runtime::TypeMismatch},
        {"a number and more", "h\r\nh\r\n0.1 in\r\n", runtime::TypeMismatch},
        {"zero", "h\r\nh\r\n0\r\n", runtime::TypeMismatch},
        {"negative", "h\r\nh\r\n0.1\r\n-0.2\r\n", runtime::TypeMismatch},
        {"beyond single precision", "h\r\nh\r\n1e39\r\n", runtime::Overflow},
        {"binary", std::string("h\r\nh\r\n\0\xff\x01", 9), runtime::TypeMismatch},
    };
    for (const auto& c : cases) {
        RecordingShell own;
        own.folder = shell.folder;
        T_Set pair(own);
        testing::setUpSpurPair(pair);
        T_Gear& member = *pair.oPinion;
        writeInchPins("0.1\r\n0.2\r\n");
        bool ok = false;
        member.PinList(ok, false);
        writeFile("PinsE.dat", c.content);
        EXPECT_EQ(errorNumberOf([&] { member.PinList(ok, true); }), c.error) << c.what;
        EXPECT_EQ(own.inputsClosed, 2) << c.what;
        EXPECT_EQ(member.PinList(ok, false), (std::vector<float>{0.1f, 0.2f})) << c.what;
        EXPECT_EQ(own.inputsOpened.size(), 2u) << c.what;
        // The search passes the error on rather than searching a broken list.
        double current = 0.15;
        EXPECT_EQ(errorNumberOf([&] { member.PinDiameterFromList(current, 1); }), 0) << c.what;
        own.updatePinListEveryTime = true;
        EXPECT_EQ(errorNumberOf([&] { member.PinDiameterFromList(current, 1); }), c.error) << c.what;
        EXPECT_EQ(errorNumberOf([&] { member.PinDiamTested(); }), c.error) << c.what;
        EXPECT_EQ(own.inputsClosed, static_cast<int>(own.inputsOpened.size())) << c.what;
    }
}

TEST_F(PinsTest, ABadLineIsNamedInTheErrorDescription) {
    writeInchPins("0.1\r\n\r\n0.2, abc\r\n");
    try {
        bool ok = false;
        pinion.PinList(ok, false);
        FAIL() << "no error raised";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), runtime::TypeMismatch);
        EXPECT_NE(error.description().find("line 5 of PinsE.dat"), std::string::npos) << error.description();
    }
}

TEST_F(PinsTest, AMissingListGivesTheFirstGuessOnceAndThenNothing) {
    bool ok = true;
    EXPECT_TRUE(pinion.PinList(ok, false).empty());
    EXPECT_FALSE(ok);

    double current = 0.15;
    EXPECT_DOUBLE_EQ(pinion.PinDiameterFromList(current, 1), 0.1581);
    EXPECT_EQ(pinion.PinDiameterFromList(current, 1), 0.0);
    // The first guess to three decimals, 0.158 in, stays short of the tips;
    // the nearest such size inside the range that fits (from 0.1617 in) is offered.
    EXPECT_DOUBLE_EQ(pinion.PinDiamTested(), 0.162);
    EXPECT_EQ(shell.inputsOpened.size(), 2u);

    // The gear has not tried yet; without a list it too gets a size that fits.
    EXPECT_DOUBLE_EQ(gear.PinDiamTested(), 0.162);
    EXPECT_EQ(shell.inputsOpened.size(), 3u);
    // Given up for the run, even once the file is there.
    writeInchPins("0.1728\r\n0.2\r\n");
    EXPECT_EQ(pinion.PinDiameterFromList(current, 1), 0.0);
    EXPECT_EQ(shell.inputsOpened.size(), 3u);
}

// A FIFO would block the read for good, a folder cannot be read: either is
// a list that failed to open.
TEST_F(PinsTest, AFifoOrAFolderIsNoList) {
    ASSERT_EQ(::mkfifo(folder.file("PinsE.dat").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("PinsM.dat"));
    testsupport::FifoWatchdog watchdog(folder.file("PinsE.dat"));
    for (double lengthFactor : {1.0, 25.4}) {
        shell.lengthFactor = lengthFactor;
        bool ok = true;
        EXPECT_TRUE(pinion.PinList(ok, true).empty());
        EXPECT_FALSE(ok) << lengthFactor;
    }
    EXPECT_FALSE(watchdog.fired());
}

// ---- search ----

TEST_F(PinsTest, NextPinFromTheList) {
    const struct {
        double current;
        std::int32_t fit;
        double pin;
    } cases[] = {
        {0.15, 1, 0.1728}, {0.15, -1, 0.12},  {0.1728, 1, 0.25}, {0.1728, -1, 0.12},
        {0.5, 1, 0.0},     {0.4, 1, 0.0},     {0.1, -1, 0.0},    {0.05, -1, 0.0},
        {0.15, 0, 0.0},    {0.15, 2, 0.0},
    };
    // The searches must not depend on the list being in order.
    for (const char* list : {"0.1\r\n0.12\r\n0.1728\r\n0.25\r\n0.4\r\n", "0.4, 0.1, 0.25\r\n0.12, 0.1728\r\n"}) {
        writeInchPins(list);
        pinList(pinion, true);
        for (const auto& c : cases) {
            double current = c.current;
            EXPECT_EQ(pinion.PinDiameterFromList(current, c.fit), c.pin) << c.current << " " << c.fit;
            EXPECT_EQ(current, c.current);
        }
    }

    // No pin yet: the search starts from the first guess, and says so.
    double current = 0.0;
    EXPECT_EQ(pinion.PinDiameterFromList(current, 1), 0.1728);
    EXPECT_DOUBLE_EQ(current, 0.1581);
    current = 0.0;
    EXPECT_EQ(pinion.PinDiameterFromList(current, -1), 0.12);
}

TEST_F(PinsTest, TheSearchEndsAtAListPinThatFits) {
    // First guess 0.1581: 0.16 does not reach past the tip, 0.165 fits.
    writeInchPins("0.12\r\n0.16\r\n0.165\r\n0.4\r\n");
    EXPECT_EQ(pinion.PinDiamTested(), 0.165);
    writeInchPins("0.1\r\n0.1728\r\n0.3\r\n");
    EXPECT_EQ(gear.PinDiamTested(), 0.1728);
    EXPECT_EQ(ring.PinDiamTested(), 0.1728);
}

// The first offer passes every check at both thicknesses. With the Max
// thickness at 0.17 in the pinion takes pins up to 0.332181 in there (0.351909
// at Min): 0.34 in fits the Min thickness only and is no offer.
TEST_F(PinsTest, TheFirstOfferFitsBothLimits) {
    pinion.aaToothThickness(1, 1, 1, 0, 0, 0.17);
    shell.updatePinListEveryTime = true;
    writeInchPins("0.12\r\n0.34\r\n0.5\r\n");
    EXPECT_FALSE(pinion.CheckPin(0.34, 0).failed());
    EXPECT_TRUE(pinion.CheckPin(0.34, 1).tooBig);
    // No list pin fits: a size inside 0.1617 to 0.3321 in, near the guess 0.1581 in.
    EXPECT_DOUBLE_EQ(pinion.PinDiamTested(), 0.162);
    // With one that fits, the list pin the cure names for the guess.
    writeInchPins("0.12\r\n0.165\r\n0.34\r\n");
    bool listRead = false;
    EXPECT_DOUBLE_EQ(pinion.PinDiamTested(), 0.165);
    EXPECT_DOUBLE_EQ(pinion.NearestListPinThatFits(pinion.PinFirstGuess(false), listRead), 0.165);
    // Stub teeth leave a narrow range (0.2022 to 0.2138 in): the offer lies in it.
    writeInchPins("0.5\r\n");
    testing::setUpSpurPair(spur);
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.3);
    pinion.aaDedendumFactor(0.35);
    const double offered = pinion.PinDiamTested();
    EXPECT_GE(offered, 0.2022);
    EXPECT_LE(offered, 0.2138);
    EXPECT_TRUE(pinion.PinFitsBothLimits(offered)) << offered;
}

// A stub pinion, addendum 0.1 / Pd and root 0.05 / Pd inside its pitch
// circle, takes no pin at both thicknesses: every diameter from 0.001 to
// 0.5 in fails a check. Nothing is offered then, neither a list pin nor a
// worked size that its own checks refuse.
TEST_F(PinsTest, WhereNoPinFitsNoneIsOffered) {
    writeInchPins("0.1\r\n0.1728\r\n0.216\r\n0.25\r\n");
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.1);
    pinion.aaDedendumFactor(0.05);
    for (double d = 0.001; d <= 0.5; d += 0.0005)
        ASSERT_FALSE(pinion.PinFitsBothLimits(d)) << d;
    EXPECT_FALSE(pinion.PinRangeThatFits().has_value());
    EXPECT_EQ(pinion.PinDiamTested(), 0.0);
}

TEST_F(PinsTest, ShippedListsReadAndAscend) {
    shell.folder = GEARSUITE_TEST_DATA "/../../design_program/resources/data";
    for (double factor : {1.0, 25.4}) {
        shell.lengthFactor = factor;
        const std::vector<float> list = pinList(pinion, false);
        ASSERT_GT(list.size(), 20u) << factor;
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(list[i - 1], list[i]) << factor << " " << i;
    }
}

} // namespace
} // namespace cindrel::model
