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

// Where a plane with normal (0, cos g, sin g) touches one flank in the
// section at z: the plane's offset along its normal (side +1 from below,
// side -1 from above) and the point.
struct Touch {
    double offset = 0;
    std::array<double, 3> point{};
};

Touch touching(const Flanks& flanks, int side, double g, double z) {
    const double n[3] = {0.0, std::cos(g), std::sin(g)};
    const auto along = [&](double t) {
        const auto p = flanks.at(side, t, z);
        return side * (n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
    };
    const double t = goldenMinimum(along, 0.0, 3.0);
    return {side * along(t), flanks.at(side, t, z)};
}

struct Jaws {
    double normalSpan = 0;   // between the two planes
    double tilt = 0;         // of the planes' normal out of the transverse section
    bool flatOnBoth = false; // each plane touches its flank along the face, not at an edge
};

// Two parallel planes tangent to the two helicoids: the tilt is found where
// the first plane's offset stops changing along the face (a plane that
// touches along a line, not at the face's end).
Jaws jawsOn(const Flanks& flanks, double probe) {
    const auto drift = [&](int side, double g) {
        return touching(flanks, side, g, probe).offset - touching(flanks, side, g, -probe).offset;
    };
    double low = -1.3, high = 1.3;
    EXPECT_LT(drift(1, low) * drift(1, high), 0.0);
    for (int step = 0; step < 100; ++step) {
        const double middle = (low + high) / 2.0;
        (drift(1, middle) * drift(1, low) > 0 ? low : high) = middle;
    }
    Jaws jaws;
    jaws.tilt = (low + high) / 2.0;
    jaws.normalSpan = touching(flanks, -1, jaws.tilt, 0.0).offset - touching(flanks, 1, jaws.tilt, 0.0).offset;
    jaws.flatOnBoth = std::fabs(drift(1, jaws.tilt)) < 1e-9 && std::fabs(drift(-1, jaws.tilt)) < 1e-9;
    return jaws;
}

// The caliper's two anvils, centred on one axis along the jaws' normal: from
// a point on the first plane's contact line, the span along the normal
// reaches the second plane; the pair is slid along the lines until both
// points lie equally far from the gear's axis (equal roll on both flanks).
struct Anvils {
    std::array<double, 3> first{}, second{};
    double offSecondLine = 0; // from the second point to the second flank's contact line
    double diameter(int which) const {
        const auto& p = which == 0 ? first : second;
        return 2.0 * std::hypot(p[0], p[1]);
    }
    double axialSpread() const { return std::fabs(second[2] - first[2]); }
};

Anvils anvilsOn(const Flanks& flanks, const Jaws& jaws) {
    const double n[3] = {0.0, std::cos(jaws.tilt), std::sin(jaws.tilt)};
    const auto place = [&](double z) {
        Anvils anvils;
        anvils.first = touching(flanks, 1, jaws.tilt, z).point;
        for (int k = 0; k < 3; ++k)
            anvils.second[k] = anvils.first[k] + jaws.normalSpan * n[k];
        return anvils;
    };
    const auto unequal = [&](double z) {
        const Anvils anvils = place(z);
        return anvils.diameter(0) - anvils.diameter(1);
    };
    // Within this reach both points stay on their flanks up to a 35° base helix.
    double low = -jaws.normalSpan * std::fabs(n[2]) - 1e-3, high = -low;
    double z = 0.0;
    if (unequal(low) * unequal(high) < 0) {
        for (int step = 0; step < 100; ++step) {
            const double middle = (low + high) / 2.0;
            (unequal(middle) * unequal(low) > 0 ? low : high) = middle;
        }
        z = (low + high) / 2.0;
    }
    Anvils anvils = place(z);
    const auto onLine = touching(flanks, -1, jaws.tilt, anvils.second[2]).point;
    anvils.offSecondLine = std::hypot(onLine[0] - anvils.second[0], onLine[1] - anvils.second[1]);
    return anvils;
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

// A span over k teeth touches the flanks at d_M with d_M² = d_b² + (W cos β_b)²
// (checked against the anvils found in 3-D below). The fewest teeth touch at or
// past the true involute form, here the lowest point of contact, r² = r_b² + ρ²
// with ρ = a sin α_t − √(r_a,mate² − r_b,mate²) (a ring: √(r_a,pinion² −
// r_b,pinion²) + a sin α_t); the most below the tip (a ring: the other way
// round). The best is the count whose span touches midway between form and
// tip, k = (L / cos β_b − e s_bn) / p_bn + e with L² = d_M² − d_b², rounded
// (the mean of the two limits' counts there). Worked apart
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
        {"helical", testing::helicalPairInputs(), 0, 2, 5, 4},
        {"helical 50", testing::helicalPairInputs(), 1, 5, 8, 7},
        {"helical 60 at 30°, face 3", wide(external(20, 60, 8, 30)), 1, 9, 12, 11},
        {"internal", internal(60, 0), 1, 5, 7, 6},
        {"internal, odd", internal(61, 0), 1, 5, 7, 6},
        {"internal helical", wide(internal(60, 15)), 1, 6, 8, 7},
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

    // 8 teeth at 45°, face 0.5 (ψb 41.64°): the flanks, 1.0115 to 1.3314 in,
    // take 1 to 3 teeth (8 / 2.5). A span over 3 teeth (0.7676) touches at
    // 1.1580 in but needs 0.7676 sin ψb = 0.5101 of face, over 2 teeth 0.3139.
    T_Gear& helical = member(external(8, 40, 10, 45), 0);
    helical.aaFaceWidth(0.5);
    std::string messages;
    EXPECT_NEAR(helical.SpanMeasurement(3, messages, 1), 0.7676281358, 1e-9);
    EXPECT_EQ(messages, "\r\n" + wide + " (2 teeth max.) for the Pinion at Max tooth thickness");
    messages.clear();
    helical.SpanMeasurement(2, messages, 0);
    EXPECT_EQ(messages, "");
}

// The counts offered pass every check at both thicknesses and, on a helical
// pair, within the face. Worked apart from the model by trying every count:
// the span W = ((n - e) PB + e tb) cos psi_b touches at D^2 = Db^2 + (W cos
// psi_b)^2, on the involute flanks, and needs W sin psi_b of face. The ring of
// 72 teeth (18/72, normal pitch 6, 20 deg, helix 20 deg, addendum 1 / Pd_n)
// takes 7 to 10 teeth on its flanks; over 7 it needs 1.2505 in of face, over 9
// 1.5667 in, and its mid flank is spanned by 8.84 teeth. The 60-tooth gear at
// 30 deg, Pd_n 8, takes 9 to 12, needing 1.5480 in over 9 and 1.7213 in over 10.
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
        // 7-tooth span is 3.8908 in (ψb 18.747°), the external's 9-tooth
        // span 3.2946 in (ψb 28.024°), worked by hand.
        {"ring, face 1.3", ring, 1.3, 7, 7, 7, 1.2505},
        {"ring, face 1.26", ring, 1.26, 7, 7, 7, 1.2505},
        {"ring, face 1.24", ring, 1.24, 0, 0, 0, 1.2505},
        {"ring, face 1.7", ring, 1.7, 7, 9, 9, 1.2505},
        {"external 60, face 1.5", external(20, 60, 8, 30), 1.5, 0, 0, 0, 1.5480},
        {"external 60, face 1.6", external(20, 60, 8, 30), 1.6, 9, 9, 9, 1.5480},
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
                                    std::to_string(c.what[0] == 'r' ? 7 : 9) + " teeth, the fewest, needs " +
                                    runtime::formatNumber(c.fewestNeeds, "0.0000")),
                      std::string::npos)
                << messages;
    }
}

// The jaws of a span are two parallel planes tangent to the flanks'
// helicoids, found here in 3-D by search from the base radius and base
// thickness alone. A caliper's anvils sit on one axis, the planes' common
// normal: walked from a point on one contact line along that normal, the
// span reaches the other line, and the pair centred (equally far from the
// axis) touches at the diameter the model gives, its points spread along the
// axis by the face the model says the span needs. A ring's jaws sit in the
// spaces between the facing flanks, an external member's outside its teeth.
// The thicknesses differ at the two limits, so a limit taken for the other fails.
TEST_F(SpanTest, TheAnvilsTouchWhereTheJawsCommonNormalMeetsTheFlanks) {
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
        for (const std::int16_t n : {2, 5, 9}) {
            double widestSpread = 0;
            for (const std::int32_t limit : {0, 1}) {
                const std::string what = std::string(c.what) + ", over " + std::to_string(n) + " at " +
                                         std::to_string(limit);
                double firstTooth = 0;
                const Flanks flanks = flanksOf(gear, pair, n, limit, firstTooth);
                const Jaws jaws = jawsOn(flanks, 0.05);
                EXPECT_TRUE(jaws.flatOnBoth) << what;
                std::string messages;
                EXPECT_NEAR(gear.SpanMeasurement(n, messages, limit), jaws.normalSpan, 1e-9) << what;
                const Anvils anvils = anvilsOn(flanks, jaws);
                EXPECT_LT(anvils.offSecondLine, 1e-7) << what;
                EXPECT_NEAR(anvils.diameter(0), anvils.diameter(1), 1e-7) << what;
                EXPECT_NEAR(gear.SpanContactDiameter(n, limit), anvils.diameter(0), 1e-7) << what;
                widestSpread = std::max(widestSpread, anvils.axialSpread());
                // Just off the first contact in the middle section, toward the
                // other jaw and away from it; an external tooth that comes to a
                // point below the contact has no side there.
                if (!ring && anvils.diameter(0) > 2.0 * gear.Ro(0, 1, 0))
                    continue;
                const auto p = flanks.at(1, flanks.beta, 0.0);
                const double tb = gear.TTK_b(limit), step = 1e-4;
                EXPECT_EQ(inTooth(p[0], p[1] + step, gear.Rb(), tb, gear.N(), firstTooth, ring), !ring) << what;
                EXPECT_EQ(inTooth(p[0], p[1] - step, gear.Rb(), tb, gear.N(), firstTooth, ring), ring) << what;
            }
            EXPECT_NEAR(gear.SpanFaceNeeded(n), widestSpread, 1e-7) << c.what << ", over " << n;
        }
    }
}

// The count whose span touches at the standard pitch circle, by the rule of
// thumb z' phi_n / 180° + 0.5 with z' = z inv(phi_t) / inv(phi_n), for the
// standard thickness: within 0.2 of a tooth up to a 30° helix. Read off the
// model's contact diameters, sqrt(Dc² − Db²) being linear in the count.
TEST_F(SpanTest, TheCountTouchingAtThePitchCircleFollowsTheRuleOfThumb) {
    const struct {
        const char* what;
        PairInputs inputs;
        int index;
    } cases[] = {
        {"spur 40", external(20, 40, 10, 0), 1},
        {"15°, 60 teeth", wide(external(20, 60, 8, 15)), 1},
        {"18°, 67 teeth", external(23, 67, 10, 18), 1},
        {"30°, 48 teeth", wide(external(24, 48, 8, 30)), 1},
        {"30°, 60 teeth", wide(external(20, 60, 8, 30)), 1},
    };
    for (const auto& c : cases) {
        const T_Gear& gear = member(c.inputs, c.index);
        const double phiN = c.inputs.normalPressureAngleDegrees * Pi / 180;
        const double phiT = std::atan(std::tan(phiN) / std::cos(c.inputs.helixAngleDegrees * Pi / 180));
        const auto involute = [](double angle) { return std::tan(angle) - angle; };
        const double thumb = gear.N() * involute(phiT) / involute(phiN) * c.inputs.normalPressureAngleDegrees / 180 + 0.5;
        const double Db = 2 * gear.Rb();
        const auto across = [&](std::int16_t k) {
            const double D = gear.SpanContactDiameter(k, 0);
            return std::sqrt(D * D - Db * Db);
        };
        const double pitch = std::sqrt(std::pow(2 * gear.Rp_s(), 2) - Db * Db);
        const double atPitch = 2 + (pitch - across(2)) / (across(3) - across(2));
        EXPECT_NEAR(atPitch, thumb, 0.2) << c.what;
    }
}

// A ring of 29 teeth at Pd 12 with a full addendum has its tip circle,
// 2.2500 in, inside its base circle, 29 / 12 cos 20° = 2.2709 in: no
// involute, and no contact for its pinion's flank to start from. Tooth
// Proportions refuses it; nothing is offered and nothing raises. Its
// 0.8 / Pd control reaches 2.2833 in, outside the base circle.
TEST_F(SpanTest, APairWithoutInvoluteFlanksOffersNoSpanAndNoPin) {
    PairInputs in = pairOf(testing::internalPairInputs(), 13, 29, 0);
    in.normalDiametralPitch = 12;
    in.gearAddendumFactor = 1.0;
    T_Gear& ring = member(in, 1);
    T_Gear& pinion = pair.member(0);
    const std::string why = "the gear's base circle, of 2.2709 in diameter, lies beyond its tip circle less the edge "
                            "break, of 2.2500 in: its teeth have no involute flank to make or to measure";
    EXPECT_EQ(ring.NoInvoluteFlank(), why);
    EXPECT_EQ(pinion.NoInvoluteFlank(), why);
    for (T_Gear* each : {&ring, &pinion}) {
        EXPECT_EQ(each->SpanMeasNumbTeethBest(), 0);
        EXPECT_EQ(each->PinDiamTested(), 0.0);
    }
    ring.aaAddendumFactor(0, 0.8);
    ring.aaAddendumFactor(1, 0.8);
    EXPECT_EQ(ring.NoInvoluteFlank(), "");
    EXPECT_EQ(pinion.NoInvoluteFlank(), "");
}

// The fewest and most counts are those whose anvils, found as above, touch on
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
                const Flanks flanks = flanksOf(gear, pair, n, limit, firstTooth);
                const double at = anvilsOn(flanks, jawsOn(flanks, 0.05)).diameter(0) / 2.0;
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
