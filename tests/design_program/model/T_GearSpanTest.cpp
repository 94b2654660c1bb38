#include "model/T_Gear.h"

#include "RecordingShell.h"
#include "ReferencePairs.h"
#include "model/Flags.h"
#include "model/MGearMath.h"
#include "model/T_Set.h"
#include "runtime/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace cindrel::model {
namespace {

using testing::PairInputs;
using testing::RecordingShell;

constexpr double Pi = 3.14159265358979;

PairInputs pairOf(PairInputs in, std::int32_t pinion, std::int32_t gear, double helixDegrees) {
    in.pinionTeeth = pinion;
    in.gearTeeth = gear;
    in.helixAngleDegrees = helixDegrees;
    return in;
}

PairInputs external(std::int32_t pinion, std::int32_t gear, double normalPitch, double helixDegrees) {
    PairInputs in = pairOf(testing::spurPairInputs(), pinion, gear, helixDegrees);
    in.normalDiametralPitch = normalPitch;
    return in;
}

// A face wide enough for any span of these pairs.
PairInputs wide(PairInputs in) {
    in.pinionFace = in.gearFace = 3.0;
    return in;
}

// The 60-tooth ring of the reference internal pair, addendum 0.8 / Pd.
PairInputs internal(std::int32_t ring, double helixDegrees) {
    return pairOf(testing::internalPairInputs(), 20, ring, helixDegrees);
}


// ---- the jaws worked apart from the model ----
// The two flanks a centred span touches, built from the base radius and the
// transverse base thickness alone: an involute unwound counterclockwise from
// -beta (side +1) and its mirror from +beta (side -1), each transverse
// section turned by omega per inch of face as the helix turns it.
struct Flanks {
    double Rb = 0, beta = 0, omega = 0;
    std::array<double, 3> at(int side, double t, double z) const {
        const double a = side > 0 ? -beta + t : beta - t; // where its normal touches the base circle
        const double x = Rb * (std::cos(a) + side * t * std::sin(a));
        const double y = Rb * (std::sin(a) - side * t * std::cos(a));
        const double turn = omega * z;
        return {x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn), z};
    }
};

// The abscissa of the least value of f on [low, high] (f unimodal there).
template <class F> double goldenMinimum(F f, double low, double high) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = low, b = high;
    for (int step = 0; step < 200 && b - a > 1e-13; ++step) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        (f(c) < f(d) ? b : a) = f(c) < f(d) ? d : c;
    }
    return (a + b) / 2.0;
}

struct Jaws {
    double normalSpan = 0;      // between the two planes
    double contact[2] = {0, 0}; // diameter where each touches, in the centred section
    double tilt = 0;            // of the planes' normal out of the transverse section
    bool flatOnBoth = false;    // each plane touches its flank along the face, not at an edge
};

// Two parallel planes with normal (0, cos g, sin g) tangent to the two
// helicoids: g is found where the support of the first flank stops changing
// along the face (a plane that touches along a line, not at the face's end).
Jaws jawsOn(const Flanks& flanks, double probe) {
    const auto support = [&](int side, double g, double z) {
        const double n[3] = {0.0, std::cos(g), std::sin(g)};
        const auto along = [&](double t) {
            const auto p = flanks.at(side, t, z);
            return side * (n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
        };
        const double t = goldenMinimum(along, 0.0, 3.0);
        const auto p = flanks.at(side, t, z);
        return std::pair<double, double>{side * along(t), 2.0 * std::hypot(p[0], p[1])};
    };
    const auto drift = [&](double g) { return support(1, g, probe).first - support(1, g, -probe).first; };
    double low = -1.3, high = 1.3;
    EXPECT_LT(drift(low) * drift(high), 0.0);
    for (int step = 0; step < 100; ++step) {
        const double middle = (low + high) / 2.0;
        (drift(middle) * drift(low) > 0 ? low : high) = middle;
    }
    Jaws jaws;
    jaws.tilt = (low + high) / 2.0;
    const auto first = support(1, jaws.tilt, 0.0), second = support(-1, jaws.tilt, 0.0);
    jaws.normalSpan = second.first - first.first;
    jaws.contact[0] = first.second;
    jaws.contact[1] = second.second;
    jaws.flatOnBoth = std::fabs(drift(jaws.tilt)) < 1e-9 &&
                      std::fabs(support(-1, jaws.tilt, probe).first - support(-1, jaws.tilt, -probe).first) < 1e-9;
    return jaws;
}

// Whether a transverse point lies in a tooth of the member: within the
// half tooth angle tb / (2 Rb) -/+ inv(phi) of a tooth centre, the centres
// at `first` and every pitch on.
bool inTooth(double x, double y, double Rb, double tb, double N, double first, bool ring) {
    const double r = std::hypot(x, y);
    if (r <= Rb)
        return !ring;
    const double phi = std::acos(Rb / r);
    const double half = tb / (2.0 * Rb) + (ring ? 1.0 : -1.0) * (std::tan(phi) - phi);
    const double pitch = 2.0 * Pi / N;
    double off = std::remainder(std::atan2(y, x) - first, pitch);
    return std::fabs(off) < half;
}

// The flanks of a span over n teeth at one limit, centred on the x axis:
// outside n teeth of an external member, between the facing flanks of two
// ring teeth with n teeth between them. The helix turns each section by
// tan(psi) / Rp per inch.
Flanks flanksOf(const T_Gear& gear, const T_Set& pair, std::int16_t n, std::int32_t limit, double& firstTooth) {
    const bool ring = gear.IntExt == -1;
    const double Rb = gear.Rb(), tb = gear.TTK_b(limit), N = gear.N();
    Flanks flanks;
    flanks.Rb = Rb;
    flanks.beta = ring ? (n + 1) * Pi / N - tb / (2.0 * Rb) : (n - 1) * Pi / N + tb / (2.0 * Rb);
    flanks.omega = std::tan(pair.Psi()) / gear.Rp_s();
    firstTooth = -(ring ? n + 1 : n - 1) * Pi / N;
    return flanks;
}

class SpanTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.texts = {{4210, "span measurement exceeds facewidth, select fewer teeth to span"},
                       {4211, "The number of teeth selected for span measure is less than the minimum number allowed"},
                       {4212, "The number of teeth selected for span measure is greater than the maximum number allowed"}};
    }

    T_Gear& member(const PairInputs& in, int index) {
        testing::setUpPair(pair, in);
        return pair.member(index);
    }

    RecordingShell shell;
    T_Set pair{shell};
};

// Expected values from the published base tangent length
//   W = m_n cos α_n (π (k − 0.5) + z inv α_t)   (external),
// and for an internal gear, over k teeth with the anvils in the spaces beyond
// them, (k + 1) base pitches less one base thickness:
//   W = m_n cos α_n (π (k + 0.5) + z inv α_t),
// with m_n = 1 / Pd_n inch. By hand for 20 teeth, Pd 10, 20°, k = 3:
//   0.1 · 0.939693 · (2.5 π + 20 · 0.0149044) = 0.0939693 · 8.152071 = 0.766044.
TEST_F(SpanTest, SpanMeasurementGivesTheThicknessBack) {
    const struct {
        const char* what;
        PairInputs inputs;
        int index;
        std::int16_t teeth;
        double span;
    } cases[] = {
        {"spur, even", testing::spurPairInputs(), 0, 3, 0.7660439376},
        {"spur, 40 teeth", testing::spurPairInputs(), 1, 5, 1.3844813035},
        {"spur, odd", external(21, 40, 10, 0), 0, 3, 0.7674444916},
        {"helical, odd", testing::helicalPairInputs(), 0, 3, 0.9708571015},
        {"helical, even", testing::helicalPairInputs(), 1, 5, 1.7572059884},
        {"internal", internal(60, 0), 1, 5, 1.7077055260},
        {"internal, odd", internal(61, 0), 1, 5, 1.7091060799},
        {"internal helical", internal(60, 15), 1, 6, 2.0116522066},
    };
    for (const auto& c : cases) {
        T_Gear& gear = member(c.inputs, c.index);
        std::string messages;
        const double span = gear.SpanMeasurement(c.teeth, messages, 0);
        EXPECT_NEAR(span, c.span, 1e-9) << c.what;
        EXPECT_EQ(messages, "") << c.what;
        if (gear.IntExt == -1)
            continue; // the reverse routine reads external spans only
        const double thickness = MGearMath::TThkFromSpan(static_cast<std::int32_t>(gear.N()), pair.pd(), pair.Phi(),
                                                         span, c.teeth, pair.Psi());
        EXPECT_NEAR(thickness, Pi / (2 * c.inputs.normalDiametralPitch), 1e-9) << c.what;
    }
}

TEST_F(SpanTest, MaximumThicknessSpansMore) {
    T_Gear& gear = member(testing::spurPairInputs(), 0);
    gear.aaToothThickness(1, 1, 1, 0, 0, 0.16);
    std::string messages;
    const double span = gear.SpanMeasurement(3, messages, 1);
    // Extra normal thickness at the pitch circle adds its projection, times cos 20°, to the span.
    EXPECT_NEAR(span, 0.7660439376 + (0.16 - Pi / 20) * 0.9396926208, 1e-9);
    EXPECT_NEAR(MGearMath::TThkFromSpan(20, 10, pair.Phi(), span, 3, 0), 0.16, 1e-9);
}

// A span over k teeth touches the flanks at d_M with d_M² = d_b² + (W / cos β_b)²
// (checked against the jaws found in 3-D below). The fewest teeth touch at or
// past the true involute form, here the lowest point of contact, r² = r_b² + ρ²
// with ρ = a sin α_t − √(r_a,mate² − r_b,mate²) (a ring: √(r_a,pinion² −
// r_b,pinion²) + a sin α_t); the most below the tip (a ring: the other way
// round). The best is the count whose span touches midway between form and
// tip, k = (L − e s_b) / p_b + e with L² = d_M² − d_b², rounded. Worked apart
// from the model for each case (form diameters 1.8878, 3.8670, 5.8587,
// 3.0695, 6.2878, 8.4650, 6.1723, 6.2721 and 6.3857 in).
TEST_F(SpanTest, FewestMostAndBestTeethToSpan) {
    const struct {
        const char* what;
        PairInputs inputs;
        int index;
        std::int16_t fewest, most, best;
    } cases[] = {
        {"spur", testing::spurPairInputs(), 0, 2, 4, 3},
        {"spur 40", testing::spurPairInputs(), 1, 4, 6, 5},
        {"spur 60", external(20, 60, 10, 0), 1, 6, 8, 7},
        {"helical", testing::helicalPairInputs(), 0, 2, 4, 4},
        {"helical 50", testing::helicalPairInputs(), 1, 5, 7, 6},
        {"helical 60 at 30°, face 3", wide(external(20, 60, 8, 30)), 1, 7, 9, 8},
        {"internal", internal(60, 0), 1, 5, 7, 6},
        {"internal, odd", internal(61, 0), 1, 5, 7, 6},
        {"internal helical", wide(internal(60, 15)), 1, 5, 7, 6},
    };
    for (const auto& c : cases) {
        const T_Gear& gear = member(c.inputs, c.index);
        EXPECT_EQ(gear.SpanMeasNumbTeethMin(), c.fewest) << c.what;
        EXPECT_EQ(gear.SpanMeasNumbTeethMax(), c.most) << c.what;
        EXPECT_EQ(gear.SpanMeasNumbTeethBest(), c.best) << c.what;
    }
}

TEST_F(SpanTest, MostTeethAreCappedAtTheCountOverTwoAndAHalf) {
    // 10 teeth, Pd 10, addendum 3.5 / Pd: tip diameter 1.7 in. A span over 5
    // teeth touches at √(0.93969² + (4 · 0.29521 + 0.16161)²) = 1.6387 in,
    // inside the tip, but 10 / 2.5 = 4 teeth are the most.
    PairInputs in = external(10, 40, 10, 0);
    in.pinionAddendumFactor = 3.5;
    T_Gear& gear = member(in, 0);
    EXPECT_EQ(gear.SpanMeasNumbTeethMax(), 4);
    std::string messages;
    gear.SpanMeasurement(4, messages, 0);
    EXPECT_EQ(messages.find("greater than the maximum"), std::string::npos) << messages;
    gear.SpanMeasurement(5, messages, 0);
    EXPECT_NE(messages.find("greater than the maximum number allowed (4 teeth max.)"), std::string::npos) << messages;
}

TEST_F(SpanTest, MessagesForTooFewTooManyAndTooWide) {
    const std::string fewer = "The number of teeth selected for span measure is less than the minimum number allowed";
    const std::string more = "The number of teeth selected for span measure is greater than the maximum number allowed";
    const std::string wide = "span measurement exceeds facewidth, select fewer teeth to span";

    // Spur 60 teeth: 6 to 8.
    T_Gear& spur = member(external(20, 60, 10, 0), 1);
    spur.aaFaceWidth(0.01);
    const struct {
        std::int16_t teeth;
        std::int32_t limit;
        std::string messages;
    } spurCases[] = {
        {6, 0, "before"},
        {8, 1, "before"},
        {9, 1, "before\r\n" + more + " (8 teeth max.) for the Gear at Max tooth thickness"},
        {5, 0, "before\r\n" + fewer + " (6 teeth min.) for the Gear at Min tooth thickness"},
        // None: no span, but still fewer than allowed.
        {0, 0, "before\r\n" + fewer + " (6 teeth min.) for the Gear at Min tooth thickness"},
    };
    for (const auto& c : spurCases) {
        std::string messages = "before";
        const double span = spur.SpanMeasurement(c.teeth, messages, c.limit);
        EXPECT_EQ(messages, c.messages) << c.teeth;
        EXPECT_EQ(span == 0.0, c.teeth == 0) << c.teeth;
    }

    // 8 teeth at 45°, face 0.5: the flanks take 1 or 2 teeth. A span over 3
    // teeth (0.7676) reaches past the tips and needs 0.7676 sin 45° = 0.543 of
    // face, over 2 teeth 0.334.
    T_Gear& helical = member(external(8, 40, 10, 45), 0);
    helical.aaFaceWidth(0.5);
    std::string messages;
    EXPECT_NEAR(helical.SpanMeasurement(3, messages, 1), 0.7676281358, 1e-9);
    EXPECT_EQ(messages, "\r\n" + more + " (2 teeth max.) for the Pinion at Max tooth thickness\r\n" + wide +
                            " (2 teeth max.) for the Pinion at Max tooth thickness");
    messages.clear();
    helical.SpanMeasurement(2, messages, 0);
    EXPECT_EQ(messages, "");
}

// The counts offered pass every check at both thicknesses and, on a helical
// pair, within the face. Worked apart from the model by trying every count:
// the span W = ((n - e) PB + e tb) cos psi_b touches at D^2 = Db^2 + (W / cos
// psi_b)^2, on the involute flanks, and needs W sin psi_b of face. The ring of
// 72 teeth (18/72, normal pitch 6, 20 deg, helix 20 deg, addendum 1 / Pd_n)
// takes 6 to 9 teeth on its flanks; over 6 it needs 1.0923 in of face, over 7
// 1.2505 in, over 9 1.5667 in. The 60-tooth gear at 30 deg, Pd_n 8, takes 7
// to 9, needing 1.2012 in over 7 and 1.3746 in over 8.
TEST_F(SpanTest, TheCountsOfferedFitTheFace) {
    PairInputs ring = pairOf(testing::internalPairInputs(), 18, 72, 20);
    ring.normalDiametralPitch = 6;
    ring.gearAddendumFactor = 1.0;
    const struct {
        const char* what;
        PairInputs inputs;
        double face;
        std::int16_t fewest, most, best; // 0 0 0: none fits
        double fewestNeeds;
    } cases[] = {
        // The face a span needs is W·sin ψb, ψb = atan(tan ψ·cos φt): the
        // contacts lie on the flanks' common normal, which leans ψb. The ring's
        // 6-tooth span is 3.3989 in (ψb 18.747°), the external's 7-tooth
        // span 2.5566 in (ψb 28.024°), worked by hand.
        {"ring, face 1.2", ring, 1.2, 6, 6, 6, 1.0923},
        {"ring, face 1.1", ring, 1.1, 6, 6, 6, 1.0923},
        {"ring, face 1.05", ring, 1.05, 0, 0, 0, 1.0923},
        {"ring, face 1.7", ring, 1.7, 6, 9, 8, 1.0923},
        {"external 60, face 1.2", external(20, 60, 8, 30), 1.2, 0, 0, 0, 1.2012},
        {"external 60, face 1.3", external(20, 60, 8, 30), 1.3, 7, 7, 7, 1.2012},
    };
    for (const auto& c : cases) {
        T_Gear& gear = member(c.inputs, 1);
        gear.aaFaceWidth(c.face);
        const auto counts = gear.SpanCountsThatFit();
        EXPECT_EQ(counts.has_value(), c.fewest != 0) << c.what;
        if (counts) {
            EXPECT_EQ(counts->first, c.fewest) << c.what;
            EXPECT_EQ(counts->second, c.most) << c.what;
        }
        EXPECT_EQ(gear.SpanMeasNumbTeethBest(), c.best) << c.what;
        EXPECT_NEAR(gear.SpanFaceNeeded(std::max<std::int16_t>(gear.SpanMeasNumbTeethMin(), 1)), c.fewestNeeds, 1e-4)
            << c.what;
        // The advice names no count below the fewest, nor one that fails.
        std::string messages;
        gear.SpanMeasurement(3, messages, 0);
        std::string fewest = "(";
        fewest += std::to_string(c.fewest);
        fewest += " teeth min.)";
        if (counts)
            EXPECT_NE(messages.find(fewest), std::string::npos) << messages;
        else
            // The sheet's advice, with the face the fewest count needs.
            EXPECT_NE(messages.find(" for the Gear at Min tooth thickness. No number of teeth spans this gear on its "
                                    "involute flanks within its face: a span over " +
                                    std::to_string(c.what[0] == 'r' ? 6 : 7) + " teeth, the fewest, needs " +
                                    runtime::formatNumber(c.fewestNeeds, "0.0000")),
                      std::string::npos)
                << messages;
    }
}

// The jaws of a span are two parallel planes tangent to the flanks' helicoids.
// Found here in 3-D by search, from the base radius and base thickness alone:
// the planes' distance is the span the model gives, and they touch, in the
// centred section, at the diameter the model gives. A ring's jaws sit in the
// spaces between the facing flanks, an external member's outside its teeth.
// The thicknesses differ at the two limits, so a limit taken for the other fails.
TEST_F(SpanTest, TheJawsTouchWhereTheirPlanesTouchTheHelicoids) {
    const struct {
        const char* what;
        PairInputs inputs;
        int index;
    } cases[] = {
        {"external, spur", wide(external(20, 60, 8, 0)), 1},
        {"external, 15°", wide(external(20, 60, 8, 15)), 1},
        {"external, 30°", wide(external(20, 60, 8, 30)), 1},
        {"external pinion, 30°", wide(external(24, 48, 8, 30)), 0},
        {"internal, spur", wide(internal(60, 0)), 1},
        {"internal, 15°", wide(internal(60, 15)), 1},
        {"internal, 30°", wide(internal(61, 30)), 1},
    };
    for (const auto& c : cases) {
        T_Gear& gear = member(c.inputs, c.index);
        gear.aaToothThickness(1, 0, 1, 0, 0, 0.9 * Pi / (2 * c.inputs.normalDiametralPitch));
        const bool ring = gear.IntExt == -1;
        for (const std::int16_t n : {2, 5, 9})
            for (const std::int32_t limit : {0, 1}) {
                const std::string what = std::string(c.what) + ", over " + std::to_string(n) + " at " +
                                         std::to_string(limit);
                double firstTooth = 0;
                const Flanks flanks = flanksOf(gear, pair, n, limit, firstTooth);
                const Jaws jaws = jawsOn(flanks, 0.05);
                EXPECT_TRUE(jaws.flatOnBoth) << what;
                std::string messages;
                EXPECT_NEAR(gear.SpanMeasurement(n, messages, limit), jaws.normalSpan, 1e-9) << what;
                EXPECT_NEAR(jaws.contact[0], jaws.contact[1], 1e-7) << what;
                EXPECT_NEAR(gear.SpanContactDiameter(n, limit), jaws.contact[0], 1e-7) << what;
                // Just off the first contact, toward the other jaw and away
                // from it; an external tooth that comes to a point below the
                // contact has no side there.
                if (!ring && jaws.contact[0] > 2.0 * gear.Ro(0, 1, 0))
                    continue;
                const auto p = flanks.at(1, flanks.beta, 0.0);
                const double tb = gear.TTK_b(limit), step = 1e-4;
                EXPECT_EQ(inTooth(p[0], p[1] + step, gear.Rb(), tb, gear.N(), firstTooth, ring), !ring) << what;
                EXPECT_EQ(inTooth(p[0], p[1] - step, gear.Rb(), tb, gear.N(), firstTooth, ring), ring) << what;
            }
    }
}

// The fewest and most counts are those whose jaws, found as above, touch on
// the involute flank at both limits: at or past the true involute form (not
// below the root) and short of the tip less its edge break; a ring the other
// way round. Helical members take counts a spur reading would not.
TEST_F(SpanTest, CountsKeepTheJawsOnTheInvoluteFlank) {
    const struct {
        const char* what;
        PairInputs inputs;
        int index;
        double allowance;
    } cases[] = {
        {"external, spur", wide(external(20, 60, 8, 0)), 1, 0.0},
        {"external, 15°", wide(external(20, 60, 8, 15)), 1, 0.003},
        {"external, 30°", wide(external(20, 60, 8, 30)), 1, 0.0},
        {"pinion, 30°", wide(external(24, 48, 8, 30)), 0, 0.003},
        {"gear, 30°", wide(external(24, 48, 8, 30)), 1, 0.003},
        {"internal, spur", wide(internal(60, 0)), 1, 0.0},
        {"internal, 15°", wide(internal(60, 15)), 1, 0.004},
        {"internal, 30°", wide(internal(61, 30)), 1, 0.0},
    };
    for (const auto& c : cases) {
        T_Gear& gear = member(c.inputs, c.index);
        gear.aaToothThickness(1, 0, 1, 0, 0, 0.9 * Pi / (2 * c.inputs.normalDiametralPitch));
        gear.aaInvoluteFormAllowance(c.allowance);
        const bool ring = gear.IntExt == -1;
        const double form = gear.InvoluteFormRadius();
        const double tip = gear.Ro(True, 1, 0);
        std::int16_t fewest = 0, most = 0;
        const auto cap = static_cast<std::int16_t>(gear.N() / 2.5);
        for (std::int16_t n = 1; n <= cap; ++n) {
            bool low = true, high = true;
            for (const std::int32_t limit : {0, 1}) {
                double firstTooth = 0;
                const double at = jawsOn(flanksOf(gear, pair, n, limit, firstTooth), 0.05).contact[0] / 2.0;
                const double root = gear.RR(ring ? 0 : 1);
                low = low && at >= (ring ? tip : std::max(form, root));
                high = high && at <= (ring ? std::min(form, root) : tip);
            }
            if (low && fewest == 0)
                fewest = n;
            if (high && most == n - 1)
                most = n;
        }
        ASSERT_GT(fewest, 0) << c.what;
        EXPECT_EQ(gear.SpanMeasNumbTeethMin(), fewest) << c.what;
        EXPECT_EQ(gear.SpanMeasNumbTeethMax(), most) << c.what;
        const std::int16_t best = gear.SpanMeasNumbTeethBest();
        if (fewest <= most) {
            EXPECT_GE(best, fewest) << c.what;
            EXPECT_LE(best, most) << c.what;
        } else {
            EXPECT_EQ(best, 0) << c.what;
        }
    }
}

} // namespace
} // namespace cindrel::model
