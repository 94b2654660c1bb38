#include "AnalysesShell.h"

#include "analyses/T_Scoring.h"
#include "model/MMath.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_MiscVars.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace cindrel::analyses {
namespace {

using model::testing::PairInputs;
using testing::AnalysedPair;
using testing::reportLines;
using testsupport::errorNumberOf;

constexpr double Pi = 3.14159265358979;
constexpr double Torque10hp1750rpm = 360.145142857143; // 10 x 63025.4 / 1750

struct ScoredPair : AnalysedPair {
    explicit ScoredPair(const PairInputs& in) { model::testing::setUpPair(pair, in); }
    T_Scoring& scoring() { return scoringOf(pair); }
    ScoringTable run() { return scoring().GoScoring(); }
};

// The first row carrying a key-point marker.
int rowOfMarker(const ScoringTable& table, int marker) {
    for (int row = 1; row <= 26; ++row)
        if (table(row, 8) == marker)
            return row;
    return 0;
}

void expectNear(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::abs(expected))) << what;
}

// Columns 1 to 9 of key points 1 to 3 worked outside the code, by a separate
// transcription of the formulas (roll angle, curvature radii, specific
// sliding from rolling velocities, load share 0.33 .. 1.0 of unmodified
// profiles, flash temperature with C_R = 3.0 for S = 50, film thickness
// 1.6e6 rho (alpha E')^0.6 (eta u / rho E')^0.7 / (w_n / rho E')^0.13, m_N
// entering once through the unit load w; gear specific sliding
// (v_G - v_P) / v_G).
struct KeyPointCase {
    const char* name;
    PairInputs (*inputs)();
    double rows[3][9];
};

const KeyPointCase keyPointCases[] = {
    {"spur 20/40",
     model::testing::spurPairInputs,
     {{5.43215567793134, 0.0890913196206159, 0.936969110356389, -4.25847587815712, 118.847897142857,
       177.331613259768, 0.13739556334924, 1, 0.809830828709542},
      {16.8655030427857, 0.276606564913378, 0.749453865400957, -0.354728991402747, 360.145142857143,
       144.090497555878, 0.195166864251136, 2, 0.261844984239575},
      {20.8539582918412, 0.342020143325668, 0.684040286651337, 0, 360.145142857143, 120, 0.212188062845102, 3,
       0}}},
    // m_N = 0.665199525913013
    {"helical 25/50 at 15 degrees",
     model::testing::helicalPairInputs,
     {{9.58180391685317, 0.253145719586507, 1.4580090274181, -1.87978210692173, 267.862590917676,
       147.42332098105, 0.247294397057504, 1, 0.65275150588774},
      {18.2785117617584, 0.482907712686776, 1.22824703475254, -0.271720250561839, 811.704820962654,
       134.529533023218, 0.282410394842779, 2, 0.213663539950547},
      {21.5896062868086, 0.570384915668201, 1.1407698313364, 0, 811.704820962654, 120, 0.301333237605851, 3, 0}}},
    {"internal 20/60",
     model::testing::internalPairInputs,
     {{4.69562147511371, 0.0770116208849327, 0.761051907536269, -2.29409985484917, 118.847897142857,
       153.13270825889, 0.0974762798050083, 1, 0.696426931767742},
      {16.8655030427857, 0.276606564913378, 0.960646851227384, -0.157657328834815, 360.145142857143,
       129.477914047127, 0.243173652170774, 2, 0.136186525069122},
      {20.8539582918412, 0.342020143325668, 1.026060429977, 0, 360.145142857143, 120, 0.300718006188056, 3, 0}}},
};

TEST(ScoringReferencePairs, KeyPointsOneToThreeMatchTheWorkedValues) {
    for (const KeyPointCase& c : keyPointCases) {
        ScoredPair scored(c.inputs());
        const ScoringTable table = scored.run();
        for (int point = 1; point <= 3; ++point) {
            const int row = rowOfMarker(table, point);
            ASSERT_NE(row, 0) << c.name << " point " << point;
            for (int column = 1; column <= 9; ++column) {
                const double expected = c.rows[point - 1][column - 1];
                // Sliding at the pitch point is zero up to the last bits.
                if (expected == 0 && (column == 4 || column == 9))
                    EXPECT_NEAR(table(row, column), 0, 1e-12) << c.name;
                else
                    expectNear(table(row, column), expected,
                               std::string(c.name) + " point " + std::to_string(point) + " column " +
                                   std::to_string(column));
            }
        }
        // Rows ascend by roll angle; the two lowest carry marker 1, the two highest 5.
        for (int row = 2; row <= 26; ++row)
            EXPECT_LE(table(row - 1, 1), table(row, 1)) << c.name;
        EXPECT_EQ(table(1, 8), 1);
        EXPECT_EQ(table(2, 8), 1);
        EXPECT_EQ(table(25, 8), 5);
        EXPECT_EQ(table(26, 8), 5);
        EXPECT_EQ(table(1, 1), table(2, 1));
        EXPECT_EQ(table(25, 1), table(26, 1));
        // The film is never 0 where the normal unit load exceeds 0.1 lb/in.
        for (int row = 1; row <= 26; ++row)
            EXPECT_GT(table(row, 7), 0) << c.name << " row " << row;
    }
}

TEST(ScoringExtremes, HoldTheLargestSlidingLoadAndTemperatureAndTheSmallestFilm) {
    ScoredPair scored(model::testing::spurPairInputs());
    EXPECT_FALSE(scored.scoring().MaxValues().has_value());
    const ScoringTable table = scored.run();
    const ScoringExtremes extremes = *scored.scoring().MaxValues();
    const double lowestContact = 5.43215567793134 * Pi / 180;
    const double lowestSingle = 16.8655030427857 * Pi / 180;
    auto value = [&](int row, int column) { return std::get<double>(extremes(row, column)); };
    expectNear(value(0, 0), -4.25847587815712, "VSSP");
    expectNear(value(0, 1), lowestContact, "VSSP angle");
    // The gear's sliding, (v_G - v_P) / v_G as the chart shows it, is
    // largest at the pinion tip.
    expectNear(value(1, 0), -1.51769460685197, "VSSG");
    expectNear(value(1, 1), 0.608517823101732, "VSSG angle");
    expectNear(table(26, 9), -1.51769460685197, "gear sliding at the tip");
    // The full load first reached at the lowest point of single tooth contact.
    expectNear(value(2, 0), Torque10hp1750rpm, "MaxLoad");
    expectNear(value(2, 1), lowestSingle, "MaxLoad angle");
    expectNear(value(3, 0), 177.331613259768, "MaxTemp");
    expectNear(value(3, 1), lowestContact, "MaxTemp angle");
    // Point 1 is never taken, its repeat (point 6) is.
    expectNear(value(4, 0), 0.13739556334924, "MinFilmTTK");
    expectNear(value(4, 1), lowestContact, "MinFilmTTK angle");
    const char* labels[] = {"VSSP", "VSSG", "MaxLoad", "MaxTemp", "MinFilmTTK"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(std::get<std::string>(extremes(row, 2)), labels[row]);
    EXPECT_EQ(errorNumberOf([&] { extremes(5, 0); }), runtime::SubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { table(0, 1); }), runtime::SubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { table(1, 10); }), runtime::SubscriptOutOfRange);
}

TEST(ScoringExtremes, NoPointWithFilmLeavesTheMinimumFilmWithoutValueOrAngle) {
    PairInputs in = model::testing::spurPairInputs();
    in.horsePower = 1e-6; // normal unit load far below 0.1 lb/in everywhere
    ScoredPair scored(in);
    const ScoringTable table = scored.run();
    for (int row = 1; row <= 26; ++row)
        EXPECT_EQ(table(row, 7), 0);
    const ScoringExtremes extremes = *scored.scoring().MaxValues();
    EXPECT_FALSE(hasValue(extremes(4, 0)));
    EXPECT_FALSE(hasValue(extremes(4, 1)));
    EXPECT_EQ(std::get<std::string>(extremes(4, 2)), "MinFilmTTK");
}

TEST(ScoringLimits, AOneToOnePairMirrorsSlidingAndShareAboutThePitchPoint) {
    PairInputs in = model::testing::spurPairInputs();
    in.gearTeeth = 20;
    ScoredPair scored(in);
    const ScoringTable table = scored.run();
    // Up to the single-tooth points' two constants for 2 pi (6.2831853 and
    // 2 x 3.14159265358979), a few parts in 1e9.
    for (int row = 1; row <= 26; ++row) {
        EXPECT_NEAR(table(row, 4), table(27 - row, 9), 1e-8) << row;
        EXPECT_NEAR(table(row, 5), table(27 - row, 5), 1e-6) << row;
    }
}

// The sliding and power loss of the three reference pairs, worked outside the
// code from the report's own kinematics: the gear's specific sliding
// (v_G - v_P) / v_G of largest magnitude, the relative sliding V_S over the
// linear velocity with both in in/s, and the power loss f |V_S| (w_n F / m_N)
// over 6600 in-lb/s to the horsepower. A point's loss is one tooth pair's;
// the mesh's average is that loss integrated along the path by trapezoids
// between the 26 points in roll-angle order, over the base pitch 2 pi / N_P,
// worked in Python from a separate transcription of the point losses. With
// no tip tolerance the paths span 1.6351859636, 1.6039380436 and
// 1.6761045304 base pitches, the contact ratios to the last digit.
struct SlidingCase {
    const char* name;
    PairInputs (*inputs)();
    double gearSliding, gearSlidingDegrees; // extremes row 1
    double pointOne[4];                     // SS_P, SS_G, V_S / V_LP, V_S / V_LG
    double pointOneLoss, meshLoss;          // hp
};

const SlidingCase slidingCases[] = {
    {"spur 20/40", model::testing::spurPairInputs, -1.51769460685197, 34.8655030222177,
     {-4.25847587815712, 0.809830828709541, -0.401939423762309, -0.361326891007217}, 0.0754563724310785,
     0.09367489260607},
    {"helical 25/50 at 15 degrees", model::testing::helicalPairInputs, -1.03665933317946, 32.678511745304,
     {-1.87978210692173, 0.652751505887739, -0.310057702894976, -0.283229214769994}, 0.147636816334329,
     0.1819527149441},
    // The ring's sliding is largest at the start of contact, and positive.
    {"internal 20/60", model::testing::internalPairInputs, 0.696426931767739, 4.69562147511377,
     {-2.29409985484917, 0.696426931767739, -0.187382564736025, -0.181512686603243}, 0.0350982405327341,
     0.04259217533758},
};

// A record's field as a number.
double numberAt(const std::string& record, std::size_t field) {
    const std::vector<std::string> fields = testing::fieldsOf(record);
    if (field >= fields.size()) {
        ADD_FAILURE() << "no field " << field << " in " << record;
        return 0;
    }
    return std::stod(fields[field]);
}

// The index of the first line that is exactly text.
std::size_t lineOf(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t line = 0; line < lines.size(); ++line)
        if (lines[line] == text)
            return line;
    ADD_FAILURE() << "no line " << text;
    return lines.size();
}

TEST(ScoringSliding, GearSlidingRelativeSlidingAndPowerLossMatchTheWorkedValues) {
    for (const SlidingCase& c : slidingCases) {
        SCOPED_TRACE(c.name);
        ScoredPair scored(c.inputs());
        scored.shell.csv = true;
        scored.run();
        const ScoringExtremes extremes = *scored.scoring().MaxValues();
        expectNear(std::get<double>(extremes(1, 0)), c.gearSliding, "VSSG");
        expectNear(model::MMath::Rad2Deg(std::get<double>(extremes(1, 1))), c.gearSlidingDegrees, "VSSG angle");

        const std::vector<std::string> lines = reportLines(scored.shell.files.at("/designs/pair_Scoring.CSV"));
        const std::size_t heading =
            lineOf(lines, "\"\",\"(RAD)\",\"(VS/VRP)\",\"(-VS/VRG)\",\"(VS/VLP)\",\"(VS/VLG)\",\"(VS/VE)\"");
        ASSERT_LT(heading + 2, lines.size());
        const std::string& sliding = lines[heading + 2];
        for (std::size_t k = 0; k < 4; ++k)
            expectNear(numberAt(sliding, 2 + k), c.pointOne[k], "sliding field " + std::to_string(2 + k));

        const std::size_t temperatures =
            lineOf(lines, "\"Calculating Flash Temperature & Film Thickness parameters.\"");
        ASSERT_LT(temperatures + 1, lines.size());
        expectNear(numberAt(lines[temperatures + 1], 12), c.pointOneLoss, "loss at point 1, hp");
        // 42.4 BTU/min to the horsepower, taken in single precision.
        EXPECT_NEAR(numberAt(lines[temperatures + 1], 13), 42.4 * c.pointOneLoss, 1e-7 * 42.4 * c.pointOneLoss);
        expectNear(numberAt(lines.back(), 1), c.meshLoss, "the mesh's average loss, hp");
        EXPECT_NEAR(numberAt(lines.back(), 3), 42.4 * c.meshLoss, 1e-7 * 42.4 * c.meshLoss);
    }
}

// The mesh's average power loss on pairs whose tips have a tolerance, so
// that the path the points span (maximum addenda) is longer than the
// minimum addenda's contact ratio, and on paths cut at a base circle or
// shorter than a base pitch. 10 hp at 1800 rpm (the helical pair 25 hp at
// 1200 rpm), f 0.05, addenda in 1/P_n at (minimum, maximum). Expected: one
// tooth pair's loss integrated along the path of contact, over one base
// pitch, worked separately (in transverse values) from the continuous load
// share and kinematics, not from the 26 points:
//   t1 = |L - Zg_tip| / Rb_P (0 where even the smallest gear tips reach
//   past the pinion's base tangent point), t5 = Zp_tip / Rb_P,
//   t2 = max(t5 - 2 pi / N_P, t1), t4 = min(t1 + 2 pi / N_P, t5);
//   share 0.33 + 0.33 (t - t1) / (t2 - t1) below t2, 1 to t4, then down
//   to 0.33 at t5; Z_P = t Rb_P, Z_G = L - IntExt Z_P (each at least 1e-4);
//   loss(t) = f |Z_P w_P - Z_G w_G| share W_t sqrt(1 + t^2) / 6600 hp,
//   W_t = T_P / r_P, w = 0.1047192 rpm;
//   average = Simpson's rule of loss over [t1, t5], 4,000 panels between
//   each two of t1 .. t5, divided by 2 pi / N_P.
// The 26 points resolve the load share's steps at the single-tooth points
// only to the nearest point: within 2 % of the integral.
struct MeshLossCase {
    const char* name;
    PairInputs inputs;
    double pinionAddenda[2], gearAddenda[2];
    double integral; // hp
};

PairInputs atDefaultSpeed(PairInputs in) {
    in.pinionRpm = 1800;
    return in;
}

PairInputs withTeeth(PairInputs in, std::int32_t pinion, std::int32_t gear, double pitch) {
    in.pinionTeeth = pinion;
    in.gearTeeth = gear;
    in.normalDiametralPitch = pitch;
    return atDefaultSpeed(in);
}

// The report's point records: pinion roll angle (rad) and loss (hp), in
// computation order.
std::vector<std::pair<double, double>> pointLosses(const std::vector<std::string>& lines) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t line = lineOf(lines, "\"Calculating Flash Temperature & Film Thickness parameters.\"") + 1;
         line < lines.size() && points.size() < 26; ++line)
        if (!lines[line].empty())
            points.emplace_back(numberAt(lines[line], 1), numberAt(lines[line], 12));
    return points;
}

TEST(ScoringPowerLoss, TheMeshsAverageIsOnePairsLossAlongThePathPerBasePitch) {
    const MeshLossCase cases[] = {
        // The default design: 0.0760 hp from the minimum addenda's contact ratio 1.6012.
        {"20/40 Pd 8, tips 0.003 in", withTeeth({}, 20, 40, 8), {0.976, 1}, {0.976, 1}, 0.0773128190},
        // Starts at the pinion's base circle: 0.1091 hp from 1.5269.
        {"12/40 Pd 10, gear tips below the pinion's base circle", withTeeth({}, 12, 40, 10), {0.97, 1}, {0.97, 1},
         0.0975453439},
        // Contact ratio 0.51 to 0.55: 0.0192 hp from 0.5107.
        {"20/40 Pd 8, addenda 0.3", withTeeth({}, 20, 40, 8), {0.276, 0.3}, {0.276, 0.3}, 0.0179787680},
        {"internal 20/60, tips with a tolerance", atDefaultSpeed(model::testing::internalPairInputs()), {0.97, 1},
         {0.77, 0.8}, 0.0355397903},
        {"internal 20/60, ring tips below the pinion's base circle",
         atDefaultSpeed(model::testing::internalPairInputs()), {0.97, 1}, {1.0, 1.02}, 0.0456826814},
        {"helical 25/50, tips with a tolerance", model::testing::helicalPairInputs(), {0.97, 1}, {0.97, 1},
         0.1505960954},
    };
    for (const MeshLossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScoredPair scored(c.inputs);
        for (std::int32_t limit = 0; limit < 2; ++limit) {
            scored.pair.oPinion->aaAddendumFactor(limit, c.pinionAddenda[limit]);
            scored.pair.oGear->aaAddendumFactor(limit, c.gearAddenda[limit]);
        }
        scored.pair.oMiscVars->aaFrictCoeff(0.05);
        scored.shell.csv = true;
        scored.run();
        const std::vector<std::string> lines = reportLines(scored.shell.files.at("/designs/pair_Scoring.CSV"));
        ASSERT_FALSE(lines.empty());
        const double average = numberAt(lines.back(), 1);
        EXPECT_NEAR(average, c.integral, 0.02 * c.integral);
        EXPECT_NEAR(numberAt(lines.back(), 3), 42.4 * average, 1e-7 * 42.4 * average) << "BTU/min";

        // The same integral taken from the report's own point losses.
        std::vector<std::pair<double, double>> points = pointLosses(lines);
        ASSERT_EQ(points.size(), 26u);
        std::sort(points.begin(), points.end());
        double integral = 0;
        for (std::size_t k = 1; k < points.size(); ++k)
            integral += (points[k].first - points[k - 1].first) * (points[k].second + points[k - 1].second) / 2;
        expectNear(average, integral / (2 * Pi / c.inputs.pinionTeeth), "trapezoids over the reported points");
    }
}

// Which member's tips reach below the mate's base circle, and what the user
// is told of it.
struct TipsCase {
    const char* name;
    std::int32_t pinionTeeth, gearTeeth, internalExternal;
    double gearAddendum;
    bool gearTips, pinionTips;
};

TEST(ScoringBaseCircle, TellsWhichMembersTipsReachBelowTheMatesBaseCircle) {
    // Standard proportions, 20 degrees, Pd 10: L = C sin 20 against the tips'
    // roll lengths sqrt(Ro^2 - Rb^2) (12 teeth 0.41486, 40 teeth 0.93697).
    const TipsCase cases[] = {
        {"20/40", 20, 40, 1, 1.0, false, false},
        {"12/40: L 0.88925", 12, 40, 1, 1.0, true, false},
        {"40/12", 40, 12, 1, 1.0, false, true},
        {"12/12: L 0.41042", 12, 12, 1, 1.0, true, true},
        {"internal 20/60, ring addendum 0.8", 20, 60, -1, 0.8, false, false},
        {"internal 20/60, ring addendum 1.0: 0.68029 short of L 0.68404", 20, 60, -1, 1.0, true, false},
    };
    const std::string gearTips = "the tips of the gear reach below the base circle of the pinion";
    const std::string pinionTips = "the tips of the pinion reach below the base circle of the gear";
    for (const TipsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PairInputs in = model::testing::spurPairInputs();
        in.pinionTeeth = c.pinionTeeth;
        in.gearTeeth = c.gearTeeth;
        in.internalExternal = c.internalExternal;
        in.gearAddendumFactor = c.gearAddendum;
        ScoredPair scored(in);
        EXPECT_FALSE(scored.scoring().tipsBelowBaseCircle().any()) << "before a run";
        scored.run();
        const TipsBelowBaseCircle tips = scored.scoring().tipsBelowBaseCircle();
        EXPECT_EQ(tips.gearTips, c.gearTips);
        EXPECT_EQ(tips.pinionTips, c.pinionTips);
        const std::string notice = tipsBelowBaseCircleNotice(tips);
        EXPECT_EQ(notice.find(gearTips) != std::string::npos, c.gearTips) << notice;
        EXPECT_EQ(notice.find(pinionTips) != std::string::npos, c.pinionTips) << notice;
        EXPECT_EQ(notice.empty(), !c.gearTips && !c.pinionTips);
    }
    EXPECT_EQ(tipsBelowBaseCircleNotice({true, false}),
              "Interference: the tips of the gear reach below the base circle of the pinion. The scoring, "
              "sliding, film thickness and deflection values at the start of the path of contact (the pinion's "
              "lowest point of contact) are not meaningful.");
}

TEST(ScoringBaseCircle, ASoundRunAfterwardsClearsTheFinding) {
    PairInputs in = model::testing::spurPairInputs();
    in.pinionTeeth = 12;
    ScoredPair scored(in);
    scored.run();
    ASSERT_TRUE(scored.scoring().tipsBelowBaseCircle().gearTips);
    model::testing::setUpPair(scored.pair, model::testing::spurPairInputs());
    scored.run();
    EXPECT_FALSE(scored.scoring().tipsBelowBaseCircle().any());
}

// Load share along the path for the three profile cases below a contact
// ratio of 2, as load over W_t = T_P / R_oP: the end values and the first
// and last full-load points.
struct ShareCase {
    const char* name;
    std::int16_t modified, pinionDriving;
    double atLowestContact, atTip;
};

TEST(ScoringLoadShare, EndValuesOfTheThreeProfileCases) {
    const ShareCase cases[] = {
        {"unmodified", 0, -1, 0.33, 0.33},
        {"modified, pinion driving", -1, -1, 0.14, 0},
        {"modified, gear driving", -1, 0, 0, 0.1396485},
    };
    for (const ShareCase& c : cases) {
        ScoredPair scored(model::testing::spurPairInputs());
        scored.pair.oMiscVars->aaModifiedProfiles(c.modified);
        scored.pair.oMiscVars->aaPinionDriving(c.pinionDriving);
        const ScoringTable table = scored.run();
        const double Wt = Torque10hp1750rpm; // R_oP = 1
        EXPECT_NEAR(table(1, 5) / Wt, c.atLowestContact, 1e-12) << c.name;
        EXPECT_NEAR(table(26, 5) / Wt, c.atTip, 1e-12) << c.name;
        EXPECT_NEAR(table(rowOfMarker(table, 2), 5) / Wt, 1.0, 1e-12) << c.name;
        EXPECT_NEAR(table(rowOfMarker(table, 4), 5) / Wt, 1.0, 1e-12) << c.name;
    }
}

TEST(ScoringLoadShare, ContactRatioOfTwoOrMoreFollowsTheTable) {
    // 60/60, 14.5 degrees, addendum 1.3: contact ratio 2.73; the pitch point
    // lies midway, so the quarter points sit at x = +0.5 and x = -0.5.
    PairInputs in = model::testing::spurPairInputs();
    in.pinionTeeth = in.gearTeeth = 60;
    in.normalPressureAngleDegrees = 14.5;
    in.pinionAddendumFactor = in.gearAddendumFactor = 1.3;
    ScoredPair scored(in);
    const ScoringTable table = scored.run();
    const double Wt = 120.048380952381; // 360.145 / R_oP 3.0
    EXPECT_NEAR(table(1, 5), 0, 1e-12);
    EXPECT_NEAR(table(26, 5), 0, 1e-12);
    EXPECT_NEAR(table(rowOfMarker(table, 3), 5) / Wt, 0.63368, 1e-9);
    const double first = table(1, 1), quarter = (table(26, 1) - table(1, 1)) / 4;
    int found = 0;
    for (int row = 1; row <= 26; ++row) {
        // S(7) + (0.5 - X(7)) / (X(6) - X(7)) (S(6) - S(7)) and the same about j = 15.
        if (std::abs(table(row, 1) - (first + quarter)) < 1e-9) {
            EXPECT_NEAR(table(row, 5) / Wt, 0.497698507433, 1e-9);
            ++found;
        }
        if (std::abs(table(row, 1) - (first + 3 * quarter)) < 1e-9) {
            EXPECT_NEAR(table(row, 5) / Wt, 0.492878707015, 1e-9);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST(ScoringLoadShare, ContactRatioBelowOneCarriesTheFullLoadEverywhere) {
    PairInputs in = model::testing::spurPairInputs();
    in.pinionAddendumFactor = in.gearAddendumFactor = 0.3; // contact ratio 0.55
    ScoredPair scored(in);
    const ScoringTable table = scored.run();
    for (int row = 1; row <= 26; ++row)
        EXPECT_NEAR(table(row, 5), Torque10hp1750rpm, 1e-9) << row;
}

// Every row describes one point of contact for both members: the two roll
// lengths add up to the distance between the base tangent points, L = C sin
// phi_t (the ring's less the pinion's on an internal pair), and both
// sliding columns follow from them, (v_P - v_G) / v_P and (v_G - v_P) / v_G.
struct OnePointCase {
    const char* name;
    PairInputs inputs;
    double L;
};

PairInputs shortAddenda() {
    PairInputs in = model::testing::spurPairInputs();
    in.pinionAddendumFactor = in.gearAddendumFactor = 0.3; // contact ratio 0.552
    return in;
}

PairInputs contactRatioAboveTwo() {
    PairInputs in = model::testing::spurPairInputs();
    in.pinionTeeth = in.gearTeeth = 60;
    in.normalPressureAngleDegrees = 14.5;
    in.pinionAddendumFactor = in.gearAddendumFactor = 1.3; // contact ratio 2.73
    return in;
}

TEST(ScoringContactPoints, BothMembersDescribeTheSamePointOnEveryRow) {
    const OnePointCase cases[] = {
        {"spur 20/40: 3 sin 20", model::testing::spurPairInputs(), 1.0260604299770062},
        {"helical 25/50: 4.85284 sin 20.6469", model::testing::helicalPairInputs(), 1.7111547470046047},
        {"internal 20/60: 2 sin 20", model::testing::internalPairInputs(), 0.6840402866513374},
        {"contact ratio below 1", shortAddenda(), 1.0260604299770062},
        {"contact ratio above 2: 6 sin 14.5", contactRatioAboveTwo(), 1.5022800243266485},
    };
    for (const OnePointCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScoredPair scored(c.inputs);
        const ScoringTable table = scored.run();
        const double speedRatio = double(c.inputs.pinionTeeth) / c.inputs.gearTeeth; // omega_G / omega_P
        for (int row = 1; row <= 26; ++row) {
            const double ZP = table(row, 2), ZG = table(row, 3);
            // The single-tooth points take 2 pi as 6.2831853 on one side: a few parts in 1e10.
            EXPECT_NEAR(c.inputs.internalExternal * ZP + ZG, c.L, 1e-9) << "row " << row;
            const double pinionRolling = ZP, gearRolling = ZG * speedRatio;
            EXPECT_NEAR(table(row, 4), (pinionRolling - gearRolling) / pinionRolling, 1e-9) << "row " << row;
            EXPECT_NEAR(table(row, 9), (gearRolling - pinionRolling) / gearRolling, 1e-9) << "row " << row;
        }
    }
}

// Below a contact ratio of 1 the highest point of single tooth contact is
// held at the pinion's tip, and so is the gear's side of it. 20/40, Pd 10,
// addenda 0.3: tip roll length sqrt(1.03^2 - 0.93969^2) = 0.421756 in,
// the gear's there 1.026060 - 0.421756 = 0.604305 in; gear sliding
// 1 - 0.421756 / (0.604305 / 2) = -0.395837 (not -0.786619 a gear pitch
// short of the start of contact).
TEST(ScoringContactPoints, BelowAContactRatioOfOneTheHighestSingleToothPointIsThePinionTip) {
    ScoredPair scored(shortAddenda());
    const ScoringTable table = scored.run();
    const int row = rowOfMarker(table, 4);
    ASSERT_NE(row, 0);
    expectNear(table(row, 1), 25.7156593646485, "roll angle, degrees");
    expectNear(table(row, 2), 0.421755590882339, "pinion roll length");
    expectNear(table(row, 3), 0.604304839094667, "gear roll length");
    expectNear(table(row, 4), 0.283584080260295, "pinion sliding");
    expectNear(table(row, 9), -0.395837211941535, "gear sliding");
    for (int column : {1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_EQ(table(row, column), table(26, column)) << "column " << column;
}

// A helical 20/40, Pn 8, 20 degrees, 15 degrees helix, 1800 rpm, 10 hp: the
// flash rise at the lowest point of contact, worked by hand in Python from
// the flash temperature formula (share 0.33 of unmodified profiles, W_t =
// T / r_P, C_R = 3.0, f = 0.06). At face 1.0 the axial contact ratio is
// 0.659 and one contact line carries the face: m_N = 1 (F / L_min would be
// 0.7272, and the rise 34.088 F, on the unsafe side). At face 2.0 (axial
// ratio 1.318) m_N = F / L_min = 0.68042.
struct LoadSharingCase {
    double face;
    double loadSharingRatio;
    double flashRise; // F, at the lowest point of contact
};

TEST(ScoringLoadSharing, TakesThePairsOwnRatioOnBothSidesOfAnAxialContactRatioOfOne) {
    for (const LoadSharingCase& c : {LoadSharingCase{1.0, 1.0, 43.28644470475374},
                                     LoadSharingCase{2.0, 0.6804234453377662, 19.282523635898833}}) {
        PairInputs in;
        in.normalDiametralPitch = 8;
        in.helixAngleDegrees = 15;
        in.pinionFace = c.face;
        in.gearFace = c.face;
        in.pinionRpm = 1800;
        ScoredPair scored(in);
        EXPECT_NEAR(scored.pair.Mn(), c.loadSharingRatio, 1e-9) << c.face;
        const ScoringTable table = scored.run();
        const int row = rowOfMarker(table, 1);
        ASSERT_NE(row, 0);
        EXPECT_NEAR(table(row, 6) - 120, c.flashRise, 1e-5) << "face " << c.face;
    }
}

TEST(ScoringLimits, HelixUpTo0Point0001DegreeIsSpurAndAbove0Point001DegreeNearlySo) {
    ScoredPair spur(model::testing::spurPairInputs());
    const ScoringTable reference = spur.run();
    for (double degrees : {0.0001, 0.001}) {
        PairInputs in = model::testing::spurPairInputs();
        in.helixAngleDegrees = degrees;
        ScoredPair scored(in);
        const ScoringTable table = scored.run();
        // The axial contact ratio is far below 1: m_N is 1, as on a spur pair.
        EXPECT_NEAR(table(1, 6), reference(1, 6), 1e-4) << degrees;
        EXPECT_NEAR(table(1, 7), reference(1, 7), 1e-6) << degrees;
    }
}

TEST(ScoringUnits, MetricConvertsLoadAndTemperatureOnly) {
    ScoredPair english(model::testing::spurPairInputs());
    const ScoringTable inch = english.run();
    ScoredPair scored(model::testing::spurPairInputs());
    scored.shell.metric = true;
    const ScoringTable metric = scored.run();
    for (int row = 1; row <= 26; ++row) {
        EXPECT_DOUBLE_EQ(metric(row, 5), inch(row, 5) * 4.44822);
        EXPECT_DOUBLE_EQ(metric(row, 6), (inch(row, 6) - 32) / 1.8);
        for (int column : {1, 2, 3, 4, 7, 8, 9})
            EXPECT_EQ(metric(row, column), inch(row, column));
    }
    const ScoringExtremes extremes = *scored.scoring().MaxValues();
    EXPECT_DOUBLE_EQ(std::get<double>(extremes(2, 0)), Torque10hp1750rpm * 4.44822);
    EXPECT_NEAR(std::get<double>(extremes(3, 0)), (177.331613259768 - 32) / 1.8, 1e-9);
    EXPECT_NEAR(std::get<double>(extremes(3, 1)), 5.43215567793134 * Pi / 180, 1e-12);
}

TEST(ScoringInputs, TypedFrictionAlwaysAndAMarkedFactorReadWhole) {
    ScoredPair plain(model::testing::spurPairInputs());
    const ScoringTable reference = plain.run();
    ScoredPair scored(model::testing::spurPairInputs());
    scored.pair.oMiscVars->aaCalculateFrictionCoeff(-1);
    scored.pair.oAGMA1->Ko("2.0*");
    const ScoringTable table = scored.run();
    // Load column unchanged; the unit load doubles, the rise by 2^0.75.
    EXPECT_EQ(table(1, 5), reference(1, 5));
    EXPECT_NEAR(table(1, 6) - 120, (reference(1, 6) - 120) * std::pow(2.0, 0.75), 1e-9);
}

// ---------------------------------------------------------------- report

struct ScoringReport : ::testing::Test {
    ScoredPair scored{model::testing::spurPairInputs()};
    const std::string path = "/designs/pair_Scoring.CSV";
    void SetUp() override { scored.shell.csv = true; }
};

TEST_F(ScoringReport, HoldsItsRecordsInOrderInEnglishUnits) {
    scored.shell.metric = true;
    scored.run();
    const std::vector<std::string> lines = reportLines(scored.shell.files.at(path));
    ASSERT_EQ(lines.size(), 107u);
    EXPECT_EQ(lines[0], "\"FLASH TEMPERATURE & FILM THICKNESS ROUTINE\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "\"Units in this module all English, ie. inch, pound, F\"");
    EXPECT_EQ(lines[3], "\"Teeth UN-MODIFIED for tooth flexure under load\"");
    EXPECT_EQ(lines[5], "\"roll angle, curvature radii arrays and kinematic parameters.\"");
    EXPECT_EQ(lines[9], "\"\",\"(RAD)\",\"(IN)\",\"\",\"(RAD)\",\"(IN)\",\"(FT/MIN)\",\"(FT/MIN)\",\"(IN/SEC)\","
                        "\"(IN/SEC)\"");
    EXPECT_EQ(lines[10].substr(0, 23), "\"LC\",0.0948090020608065");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16].substr(0, 5), "\"  \",");
    EXPECT_EQ(lines[41], "\"\",\"(RAD)\",\"(VS/VRP)\",\"(-VS/VRG)\",\"(VS/VLP)\",\"(VS/VLG)\",\"(VS/VE)\"");
    EXPECT_EQ(lines[71], "\"CONSTANT COEFFICIENT OF FRICTION\"");
    EXPECT_EQ(lines[72], "\"UNMODIFIED TOOTH PROFILES\"");
    EXPECT_EQ(lines[76], "\"Calculating Flash Temperature & Film Thickness parameters.\"");
    // Point 1 in English units whatever the display: W, f, final temperature.
    EXPECT_NE(lines[77].find(",118.847897142857,"), std::string::npos) << lines[77];
    EXPECT_NE(lines[77].find(",0.06,"), std::string::npos);
    EXPECT_NE(lines[77].find(",177.33161325976"), std::string::npos);
    EXPECT_EQ(lines[104], "");
    EXPECT_EQ(lines[105], "\"AVERAGE POWER LOSS = \"");
    EXPECT_EQ(lines[106].substr(0, 3), "\"\",");
    EXPECT_NE(lines[106].find(",\" HP = \","), std::string::npos);
    EXPECT_EQ(lines[106].substr(lines[106].size() - 11), ",\" BTU/MIN\"");
}

TEST_F(ScoringReport, TracesContactBelowTheBaseCircle) {
    // A long gear addendum on a small pressure angle reaches past the
    // pinion's base tangent point.
    scored.pair.oGear->aaAddendumFactor(0, 1.6);
    scored.pair.oGear->aaAddendumFactor(1, 1.7);
    scored.run();
    const std::vector<std::string> lines = reportLines(scored.shell.files.at(path));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "\"Checking for contact below Pinion base circle.\"");
    EXPECT_EQ(lines[4], "\"CONTACT BELOW B. C. ON THE \",20,\" TOOTH MEMBER\"");
    EXPECT_EQ(lines[5].substr(0, 51), "\"MAX USABLE BREAK RADIUS ON THE MATING MEMBER IS \",");
    EXPECT_EQ(lines.size(), 111u);
}

TEST_F(ScoringReport, OffOrNotOpeningWritesNothingAndTheRunGoesOn) {
    scored.shell.csv = false;
    scored.run();
    EXPECT_TRUE(scored.shell.files.empty());
    scored.shell.csv = true;
    scored.shell.failOpen = true;
    const ScoringTable table = scored.run();
    EXPECT_TRUE(scored.shell.files.empty());
    EXPECT_NEAR(table(1, 6), 177.331613259768, 1e-9);
    EXPECT_TRUE(scored.scoring().MaxValues().has_value());
}

TEST_F(ScoringReport, RunLogNamesRowFourOfTheTable) {
    const ScoringTable table = scored.run();
    std::string expected = "instantiating T_Chart for T_Scoring, w/ variables in scoring array (4,1-8) ";
    for (int column = 1; column <= 8; ++column)
        expected += std::string(column > 1 ? ", " : "") + (table(4, column) >= 0 ? " " : "") +
                    runtime::numberText(table(4, column));
    EXPECT_EQ(scored.shell.notes.back(), expected);
}

// ---------------------------------------------------------------- errors

TEST(ScoringErrors, AFailingRunRaisesItsNumberLeavesNoExtremesAndKeepsTheEarlierReport) {
    using namespace testing;
    expectFailingRunsKeepTheirFiles<ScoredPair>(
        {{"zero face", zeroFace, runtime::DivisionByZero},
         // 0/0 inside the run: the language's overflow, not a division by zero.
         {"zero speed", [](model::T_Set& p) { p.oPinion->aaSpeed(false, 0); }, runtime::Overflow},
         {"zero teeth", zeroPinionTeeth, runtime::Overflow},
         {"tip inside its base circle", pinionTipInsideBaseCircle, runtime::InvalidProcedureCall}},
        [](ScoredPair& p) { p.run(); },
        [](ScoredPair& p, const char* name) { EXPECT_FALSE(p.scoring().MaxValues().has_value()) << name; });
}

} // namespace
} // namespace cindrel::analyses
