#include "AnalysesShell.h"
#include "design_program/analyses/RecordingChart.h"

#include "analyses/T_Scoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

// The scoring graphs of real pairs: each key-point label on its own point,
// none for a point the path does not have, and axis titles in the unit the
// plotted numbers are in.
namespace cindrel::analyses {
namespace {

using model::testing::PairInputs;

// Key points worked by hand, in pinion roll angle (degrees), for pairs at
// the standard centre distance without edge break (so phi_o = phi_t):
//   Pd_t = Pd_n cos psi, phi_t = atan(tan phi_n / cos psi), r = N / (2 Pd_t),
//   R_b = r cos phi_t, R_o = r + IntExt a / Pd_n, C = IntExt r_P + r_G,
//   L = C sin phi_t, Z = sqrt(R_o^2 - R_b^2) of each member;
//   start of contact |L - Z_G| / R_bP, pitch point tan phi_t, pinion tip
//   Z_P / R_bP; with the base pitch angle 2 pi / N_P, lowest single contact
//   tip - 2 pi / N_P, highest start + 2 pi / N_P. Transverse contact ratio
//   (tip - start) N_P / 360.
struct KeyPointPair {
    const char* name;
    PairInputs inputs;
    std::map<std::string, double> expected; // label -> roll angle
};

PairInputs with(PairInputs in, void (*change)(PairInputs&))
{
    change(in);
    return in;
}

const KeyPointPair keyPointPairs[] = {
    // Contact ratio 1.635, in the usual order.
    {"default 20/40",
     model::testing::spurPairInputs(),
     {{"The_LC", 5.432155677931}, {"LPSTC", 16.865503022218}, {"PitchCircle", 20.853958291841},
      {"HPSTC", 23.432155677931}, {"The_OD", 34.865503022218}}},
    // Short pinion, long gear addendum: highest single contact (18.16)
    // below the pitch point (20.85).
    {"20/40 addenda 0.6 and 1.4",
     with(model::testing::spurPairInputs(),
          [](PairInputs& in) {
              in.pinionAddendumFactor = 0.6;
              in.gearAddendumFactor = 1.4;
          }),
     {{"The_LC", 0.157342143345}, {"LPSTC", 11.906429839535}, {"PitchCircle", 20.853958291841},
      {"HPSTC", 18.157342143345}, {"The_OD", 29.906429839535}}},
    // Long pinion, short gear addendum: lowest single contact (21.35)
    // above the pitch point.
    {"20/40 addenda 1.4 and 0.6",
     with(model::testing::spurPairInputs(),
          [](PairInputs& in) {
              in.pinionAddendumFactor = 1.4;
              in.gearAddendumFactor = 0.6;
          }),
     {{"The_LC", 11.130556146227}, {"LPSTC", 21.353636131902}, {"PitchCircle", 20.853958291841},
      {"HPSTC", 29.130556146227}, {"The_OD", 39.353636131902}}},
    // Ring addendum 0.8 / Pd: contact ratio 1.934, highest single contact
    // (18.06) below the pitch point.
    {"internal 20/30",
     with(model::testing::internalPairInputs(), [](PairInputs& in) { in.gearTeeth = 30; }),
     {{"The_LC", 0.063194626069}, {"LPSTC", 16.865503022218}, {"PitchCircle", 20.853958291841},
      {"HPSTC", 18.063194626069}, {"The_OD", 34.865503022218}}},
    // Transverse contact ratio 1.604: single contact in the transverse
    // section although the total contact ratio (with m_F 1.318) is 2.92.
    {"helical 25/50 at 15 degrees",
     model::testing::helicalPairInputs(),
     {{"The_LC", 9.581803916853}, {"LPSTC", 18.278511745304}, {"PitchCircle", 21.589606286809},
      {"HPSTC", 23.981803916853}, {"The_OD", 32.678511745304}}},
    // 60/60, 14.5 degrees, addenda 1.3: contact ratio 2.73, no single
    // contact (tip - 6 deg = 17.01 lies beyond start + 6 deg = 12.62).
    {"60/60 contact ratio 2.73",
     with(model::testing::spurPairInputs(),
          [](PairInputs& in) {
              in.pinionTeeth = in.gearTeeth = 60;
              in.normalPressureAngleDegrees = 14.5;
              in.pinionAddendumFactor = in.gearAddendumFactor = 1.3;
          }),
     {{"The_LC", 6.620623777837}, {"PitchCircle", 14.817696091461}, {"The_OD", 23.014768405085}}},
    // Addenda 0.3: contact ratio 0.55, single contact everywhere and no
    // point where it starts or ends within the path.
    {"20/40 contact ratio 0.55",
     with(model::testing::spurPairInputs(),
          [](PairInputs& in) { in.pinionAddendumFactor = in.gearAddendumFactor = 0.3; }),
     {{"The_LC", 15.774916206904}, {"PitchCircle", 20.853958291841}, {"The_OD", 25.715659364649}}},
};

struct ChartedPair : testing::AnalysedPair {
    testing::RecordingHost::Shared host;
    T_Chart chart{std::make_unique<testing::RecordingHost>(host)};

    explicit ChartedPair(const PairInputs& in, bool metricUnits = false)
    {
        model::testing::setUpPair(pair, in);
        shell.metric = metricUnits;
        if (metricUnits)
            host.units = testing::metricChartUnits();
        chart.ScoreData(scoringOf(pair).GoScoring());
    }
    testing::RecordingSurface& surface() { return host.surface; }
    // The first plotted point at a roll angle, or 0.
    int pointAt(double x)
    {
        for (const auto& [point, value] : surface().xs)
            if (std::abs(value - x) < 1e-9)
                return point;
        return 0;
    }
    // Whether a label sits on a plotted point that is marked as a key point.
    bool onAMarkedPoint(const ChartLabel& label)
    {
        for (const auto& [point, value] : surface().xs)
            if (value == label.x && surface().ys.at({1, point}) == label.y &&
                surface().pointStyles.at({1, point}).symbol == ChartSymbol::KeyPoint)
                return true;
        return false;
    }
};

TEST(ChartKeyPoints, EachLabelStandsOnItsOwnPointAndOnlyPointsThePathHasAreLabelled)
{
    for (const KeyPointPair& c : keyPointPairs) {
        SCOPED_TRACE(c.name);
        ChartedPair charted(c.inputs);
        // Every scoring graph places them alike; the sliding graph adds its
        // two curve names.
        for (void (T_Chart::*graph)() : {&T_Chart::cmdTemp_click, &T_Chart::cmdSlide_click, &T_Chart::cmdFilm_click,
                                         &T_Chart::cmdLoad_click}) {
            (charted.chart.*graph)();
            const int column = charted.chart.GraphMode();
            std::map<std::string, double> placed;
            for (const ChartLabel& label : charted.surface().labels) {
                if (label.text == "Pinion" || label.text == "Gear")
                    continue;
                EXPECT_TRUE(placed.emplace(label.text, label.x).second) << label.text << " twice";
                EXPECT_TRUE(charted.onAMarkedPoint(label)) << label.text;
            }
            ASSERT_EQ(placed.size(), c.expected.size()) << column;
            for (const auto& [text, angle] : c.expected) {
                ASSERT_TRUE(placed.count(text)) << text;
                EXPECT_NEAR(placed.at(text), angle, 1e-7) << text << " in graph " << column;
            }
            // No tall mark without its label.
            int marks = 0;
            for (const auto& [at, style] : charted.surface().pointStyles)
                marks += at.first == 1 && style.symbol == ChartSymbol::KeyPoint;
            EXPECT_EQ(marks, static_cast<int>(c.expected.size())) << column;
        }
    }
}

TEST(ChartKeyPoints, ScoringAxesAreTitledInTheUnitsOfThePlottedNumbers)
{
    struct Case {
        bool metric;
        const char* load;
        const char* temperature;
        double pitchLoad;        // full load at the pitch point: T_P / R_oP
        double pitchTemperature; // bulk 120 F, no flash rise without sliding
    };
    // 10 hp at 1750 rpm: 360.145142857 lb-in on R_oP 1 in; 1 lb = 4.44822 N.
    const Case cases[] = {
        {false, "Tangential Load (lb)", "Flash Temperature (\xC2\xB0" "F)", 360.145142857143, 120},
        {true, "Tangential Load (N)", "Flash Temperature (\xC2\xB0" "C)", 360.145142857143 * 4.44822,
         (120 - 32) / 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric ? "metric" : "inch");
        ChartedPair charted(model::testing::spurPairInputs(), c.metric);
        auto& s = charted.surface();
        charted.chart.cmdLoad_click();
        const int pitch = charted.pointAt(20.8539582918412);
        ASSERT_NE(pitch, 0);
        EXPECT_EQ(s.axisTitles.at(ChartAxis::Y), c.load);
        EXPECT_NEAR(s.ys.at({1, pitch}), c.pitchLoad, 1e-9);
        charted.chart.cmdTemp_click();
        EXPECT_EQ(s.axisTitles.at(ChartAxis::Y), c.temperature);
        EXPECT_NEAR(s.ys.at({1, pitch}), c.pitchTemperature, 1e-9);
        // The film is a ratio to the roughness held as RMS in both systems.
        charted.chart.cmdFilm_click();
        EXPECT_EQ(s.axisTitles.at(ChartAxis::Y), "Film Thickness / RMS Roughness");
        EXPECT_EQ(s.header.text, "Specific Film Thickness(FilmThickness / (RMS) )");
        charted.chart.cmdSlide_click();
        EXPECT_EQ(s.axisTitles.at(ChartAxis::Y), "Specific Sliding (Vs / Vr)");
    }
}

} // namespace
} // namespace cindrel::analyses
