/*
 * Tests T_Chart by driving it through a recording host whose shared record keeps every drawing
 * call, button binding, run note and reported error. The fixture builds three tables by hand so
 * that each plotted number shows which cell it came from. It hands them over with ScoreData,
 * ShearData and DeflectionData, then calls LaunchChart, a cmd*_click handler or host.click, and
 * compares what reached the surface. A graph drawn before its table has arrived raises a
 * RuntimeError. A direct handler call passes that error to the caller, while host.click reports it
 * in host.errors and returns normally.
 */
#include "design_program/analyses/RecordingChart.h"

#include "runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cindrel::analyses {
namespace {

using testing::RecordingHost;

// Roll angle 10 + r degrees; column c of row r holds 100 c + r, the gear's
// sliding (column 9) -r; key points at rows 3, 7, 11, 19 and 24. Rows 1 and
// 26 hold values no graph may show.
ScoringTable scoringTable()
{
    ScoringTable S;
    // Every value encodes its own cell, so a wrong row or column shows up at once. For example,
    // row 5 of column 6 holds 605 and its roll angle is 15 degrees.
    for (int r = 1; r <= 26; ++r) {
        S(r, 1) = 10 + r;
        for (int c = 2; c <= 7; ++c)
            S(r, c) = 100 * c + r;
        // The gear's sliding is negative, which keeps it apart from the pinion's sliding in column
        // 4 (404 at row 4). The first series of the sliding graph reads column 4 and the second
        // reads column 9.
        S(r, 9) = -r;
    }
    // Markers 1 to 5 go in column 8 in row order: row 3 gets 1 and row 24 gets 5. The tests below
    // read marker m as the m-th of The_LC, LPSTC, PitchCircle, HPSTC, The_OD.
    int mark = 1;
    for (int r : {3, 7, 11, 19, 24})
        S(r, 8) = mark++;
    // This runs after the fill, so rows 1 and 26 become 9999 in every column, including the roll
    // angle and the marker. If a graph read either row, the 9999 would appear among the plotted
    // ys.
    for (int c = 1; c <= 9; ++c) {
        S(1, c) = 9999;
        S(26, c) = 9999;
    }
    return S;
}

// Depth 0.001 i inch; the shear stress peaks at 60000.4 psi at i = 20 and
// again at i = 30; the hardness rises to 353 at i = 53.
SubShearTable shearTable()
{
    SubShearTable T;
    // Without the overrides below, stress only reaches 40530 at i = 53, so the two 60000.4 entries
    // are the only maximum. Hardness rises steadily to 300 + 53 = 353 at the deepest point.
    for (int i = 1; i <= 53; ++i) {
        T(i, 1) = 0.001 * i;
        T(i, 2) = 40000 + 10 * i;
        T(i, 3) = 300 + i;
    }
    // There are two equal peaks so the annotation has to choose between them. The shear test
    // expects the shallower one, at depth 0.02.
    T(20, 2) = 60000.4;
    T(30, 2) = 60000.4;
    return T;
}

// Roll angle i degrees; column c holds c i / 10000 inch; the gear's value
// at point 3 is missing.
DeflectionTable deflectionTable()
{
    DeflectionTable V;
    // Column 0 is the roll angle. Columns 5 to 8 become series 1 to 4 of the deflection graph; for
    // example, point 16 of column 5 is 5 × 16 / 10000 = 0.008.
    for (int i = 1; i <= 26; ++i) {
        V(i, 0) = i;
        for (int c = 5; c <= 8; ++c)
            V(i, c) = c * i / 10000.0;
    }
    // This gap appears as series 2, point 3 in the deflection graph, and it must stay missing
    // after a metric conversion.
    V(3, 6) = T_Chart::MissingValue;
    return V;
}

// The chart owns its RecordingHost, but that host writes into the shared record `host`. Tests
// therefore read `host` to see what the chart did, even after the chart has been reset.
class Chart : public ::testing::Test {
protected:
    RecordingHost::Shared host;
    std::unique_ptr<T_Chart> chart;

    // This builds a chart with no tables, for the tests of missing data and failing hosts.
    void create() { chart = std::make_unique<T_Chart>(std::make_unique<RecordingHost>(host)); }
    // This only supplies data; nothing is drawn until LaunchChart or a handler runs.
    void createWithData()
    {
        create();
        chart->ScoreData(scoringTable());
        chart->ShearData(shearTable());
        chart->DeflectionData(deflectionTable());
    }
    testing::RecordingSurface& surface() { return host.surface; }
    // The texts come back in the order the labels were placed, which is the order the tests
    // compare against.
    std::vector<std::string> labelTexts()
    {
        std::vector<std::string> texts;
        for (const ChartLabel& label : surface().labels)
            texts.push_back(label.text);
        return texts;
    }
};

// Before any launch the chart is in mode 0 with font size 0. Destroying it must unbind every
// handler it registered, so that no later click reaches a deleted chart.
TEST_F(Chart, CreationLogsAndBindsTheSevenButtonsInOrder)
{
    create();
    EXPECT_EQ(host.runNotes, std::vector<std::string>{"initializing T_Chart"});
    EXPECT_EQ(host.boundButtons, (std::vector<std::string>{"cmdGraphTemp", "cmdGraphSlide", "cmdGraphFilm", "cmdGraphLoad",
                                                           "cmdGraphShear", "cmdGraphBHN", "cmdGraphDeflection"}));
    EXPECT_EQ(chart->GraphMode(), 0);
    EXPECT_EQ(chart->fs(), 0);
    chart.reset();
    EXPECT_TRUE(host.handlers.empty());
}

// The first launch chooses mode 6, the flash temperature graph, and copies the host's font size.
// It repaints exactly once and leaves the surface unheld.
TEST_F(Chart, FirstLaunchDrawsTheFlashTemperatureGraph)
{
    createWithData();
    host.fontSize = 12;
    chart->LaunchChart();
    EXPECT_EQ(chart->GraphMode(), 6);
    EXPECT_EQ(chart->fs(), 12);
    EXPECT_EQ(surface().header.text, "Temperature (\xC2\xB0" "F) ");
    EXPECT_EQ(surface().repaints, 1);
    EXPECT_FALSE(surface().held);
    EXPECT_EQ(host.runNotes.back(), "done with the scoring graphs.");
}

// The header is cleared before each click and before each launch. A matching header therefore
// proves a fresh draw, and the launch proves it redraws whichever mode the last button chose.
TEST_F(Chart, EachButtonDrawsItsGraphAndLaunchRedrawsIt)
{
    struct Case {
        const char* button;
        int mode;
        const char* header;
    };
    const std::vector<Case> cases{
        {"cmdGraphSlide", 4, "Specific Sliding (Slip Ratio)"},
        {"cmdGraphLoad", 5, "Tangential Load Distribution (lb) "},
        {"cmdGraphTemp", 6, "Temperature (\xC2\xB0" "F) "},
        {"cmdGraphFilm", 7, "Specific Film Thickness(FilmThickness / (RMS) )"},
        {"cmdGraphShear", 2, "Subsurface Shear Stress (psi) "},
        {"cmdGraphBHN", 3, "Required Hardness"},
        {"cmdGraphDeflection", 8, "Tooth Deflection (in) "},
    };
    createWithData();
    chart->LaunchChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        surface().header = {};
        host.click(c.button);
        EXPECT_EQ(chart->GraphMode(), c.mode);
        EXPECT_EQ(surface().header.text, c.header);
        surface().header = {};
        chart->LaunchChart();
        EXPECT_EQ(chart->GraphMode(), c.mode);
        EXPECT_EQ(surface().header.text, c.header);
    }
    EXPECT_TRUE(host.errors.empty());
}

// Font size 12 gives axis titles and key-point labels of 11 and a line width of 2. The header
// keeps the full 12.
TEST_F(Chart, ScoringGraphsPlotRowsTwoToTwentyFiveOfTheirColumn)
{
    createWithData();
    host.fontSize = 12;
    chart->LaunchChart();
    for (auto [button, m] : std::vector<std::pair<const char*, int>>{
             {"cmdGraphLoad", 5}, {"cmdGraphTemp", 6}, {"cmdGraphFilm", 7}, {"cmdGraphSlide", 4}}) {
        SCOPED_TRACE(m);
        surface().ys.clear();
        host.click(button);
        // The 24 points are rows 2 to 25. For example, point 1 has x = 10 + 2 = 12, and point 24
        // holds 100 m + 25.
        EXPECT_EQ(surface().pointCount, 24);
        EXPECT_EQ(surface().seriesCount, m == 4 ? 2 : 1);
        // Point p shows row p + 1.
        EXPECT_EQ(surface().xs.at(1), 12);
        EXPECT_EQ(surface().xs.at(24), 35);
        EXPECT_EQ(surface().ys.at({1, 1}), 100 * m + 2);
        EXPECT_EQ(surface().ys.at({1, 24}), 100 * m + 25);
        for (const auto& [at, value] : surface().ys)
            EXPECT_NE(value, 9999);
        EXPECT_EQ(surface().axisTitles.at(ChartAxis::X), "Roll Angle of Pinion\xC2\xB0");
        EXPECT_EQ(surface().axisFontSizes.at(ChartAxis::X), 11);
        EXPECT_EQ(surface().axisFontSizes.at(ChartAxis::Y), 11);
        EXPECT_EQ(surface().header.fontSize, 12);
        EXPECT_TRUE(surface().header.bold);
        EXPECT_EQ(surface().seriesStyles.at(1).lineWidth, 2);
        // Key points are marked tall on both series, the rest by a small symbol.
        EXPECT_EQ(surface().pointStyles.at({1, 2}), (ChartPointStyle{ChartSymbol::KeyPoint, Black, 60}));
        EXPECT_EQ(surface().pointStyles.at({2, 23}), (ChartPointStyle{ChartSymbol::KeyPoint, Black, 60}));
        EXPECT_EQ(surface().pointStyles.at({1, 1}), (ChartPointStyle{ChartSymbol::Disc, Black, 6}));
        EXPECT_EQ(surface().pointStyles.at({2, 1}), (ChartPointStyle{ChartSymbol::Square, Black, 6}));

        // The five key labels come first, each at x = 10 + row and y = the graph's column value of
        // that row. The sliding graph then adds its two curve names.
        ASSERT_EQ(surface().labels.size(), m == 4 ? 7u : 5u);
        const std::vector<int> keyRows{3, 7, 11, 19, 24};
        const std::vector<std::string> keyTexts{"The_LC", "LPSTC", "PitchCircle", "HPSTC", "The_OD"};
        for (std::size_t k = 0; k < 5; ++k) {
            const ChartLabel& label = surface().labels[k];
            EXPECT_EQ(label.text, keyTexts[k]);
            EXPECT_EQ(label.x, 10 + keyRows[k]);
            EXPECT_EQ(label.y, 100 * m + keyRows[k]);
            EXPECT_EQ(label.fontSize, 11);
            EXPECT_EQ(label.offset, 10);
            EXPECT_TRUE(label.connected);
        }
    }
    // The sliding graph: the gear's curve is column 9, both curves named.
    EXPECT_EQ(surface().ys.at({2, 1}), -2);
    EXPECT_EQ(surface().ys.at({2, 24}), -25);
    // The fields are text, x, y, anchor, connected, offset and font size. Pinion sits at row 4 of
    // column 4 and Gear at row 24 of column 9.
    EXPECT_EQ(surface().labels[5], (ChartLabel{"Pinion", 14, 404, ChartAnchor::East, true, 20, 12}));
    EXPECT_EQ(surface().labels[6], (ChartLabel{"Gear", 34, -24, ChartAnchor::West, true, 20, 12}));
}

// Key points given as (row, marker) in the order of the rows, that is of
// roll angle; each label must name the marker of its row, whatever the host
// says of the pair now.
TEST_F(Chart, EachKeyPointLabelNamesTheMarkOfItsOwnRow)
{
    // Each case rewrites column 8 only at its listed rows, so the default markers of the other
    // rows stay in place.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> marks; // row, marker
        std::vector<std::string> labels;        // in row order
        std::vector<ChartAnchor> anchors;
    };
    using A = ChartAnchor;
    const std::vector<Case> cases{
        {"usual order", {{3, 1}, {7, 2}, {11, 3}, {19, 4}, {24, 5}},
         {"The_LC", "LPSTC", "PitchCircle", "HPSTC", "The_OD"},
         {A::SouthEast, A::SouthWest, A::South, A::SouthEast, A::NorthWest}},
        {"lowest single contact above the pitch point", {{3, 1}, {7, 3}, {11, 2}, {19, 4}, {24, 5}},
         {"The_LC", "PitchCircle", "LPSTC", "HPSTC", "The_OD"},
         {A::SouthEast, A::SouthWest, A::South, A::SouthEast, A::NorthWest}},
        {"highest single contact below the pitch point", {{3, 1}, {7, 2}, {11, 4}, {19, 3}, {24, 5}},
         {"The_LC", "LPSTC", "HPSTC", "PitchCircle", "The_OD"},
         {A::SouthEast, A::SouthWest, A::South, A::SouthEast, A::NorthWest}},
        // Contact ratio 2 or more: the two single-contact points cross.
        {"no single contact", {{3, 1}, {7, 4}, {11, 3}, {19, 2}, {24, 5}},
         {"The_LC", "PitchCircle", "The_OD"},
         {A::SouthEast, A::SouthWest, A::NorthWest}},
        // A repeated mark is labelled once, at its first row.
        {"repeated start of contact", {{2, 1}, {3, 1}, {7, 2}, {11, 3}, {19, 4}, {24, 5}},
         {"The_LC", "LPSTC", "PitchCircle", "HPSTC", "The_OD"},
         {A::SouthEast, A::SouthWest, A::South, A::SouthEast, A::NorthWest}},
    };
    // The same chart is reused, so each new ScoreData must replace the previous table completely.
    createWithData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoringTable S = scoringTable();
        for (const auto& [row, marker] : c.marks)
            S(row, 8) = marker;
        chart->ScoreData(S);
        chart->cmdTemp_click();
        ASSERT_EQ(labelTexts(), c.labels);
        // This is indexed by marker number, with index 0 unused.
        const std::vector<std::string> names{"", "The_LC", "LPSTC", "PitchCircle", "HPSTC", "The_OD"};
        std::size_t k = 0;
        for (const auto& [row, marker] : c.marks) {
            // Marked tall where its point is labelled, as an ordinary point where not.
            const bool shown = std::find(c.labels.begin(), c.labels.end(), names[marker]) != c.labels.end();
            EXPECT_EQ(surface().pointStyles.at({1, row - 1}).symbol, shown ? ChartSymbol::KeyPoint : ChartSymbol::Disc)
                << row;
            // The labels are walked in step with the rows. A row whose marker was dropped or
            // repeated is skipped without consuming a label, and a label is matched by both its
            // name and x = 10 + row.
            if (k < c.labels.size() && surface().labels[k].text == names[marker] && surface().labels[k].x == 10 + row) {
                EXPECT_EQ(surface().labels[k].y, 600 + row);
                // The anchors follow a label's place along the path, not its name. The first three
                // cases use the same anchors even though their names are reordered.
                EXPECT_EQ(surface().labels[k].anchor, c.anchors[k]);
                ++k;
            }
        }
        // Every expected label must have been matched to exactly one row, in order.
        EXPECT_EQ(k, c.labels.size());
    }
}

TEST_F(Chart, SingleContactPointsMeetingOrAtTheEndsOfThePathAreNotLabelled)
{
    createWithData();
    struct Case {
        const char* name;
        // Row 3 is 13 degrees, row 11 is 21 and row 24 is 34. Only the two single-contact rows, 7
        // and 19, are moved.
        double lowest, highest; // roll angles; start 13, pitch 21, tip 34
    };
    for (const Case& c : {Case{"meeting (contact ratio 2)", 25, 25}, Case{"at the ends (below 1)", 13, 34}}) {
        SCOPED_TRACE(c.name);
        ScoringTable S = scoringTable();
        S(7, 1) = c.lowest;
        S(19, 1) = c.highest;
        chart->ScoreData(S);
        chart->cmdLoad_click();
        // Both single-contact labels go: once when they coincide at 25, and once when they sit on
        // the path's ends at 13 and 34.
        EXPECT_EQ(labelTexts(), (std::vector<std::string>{"The_LC", "PitchCircle", "The_OD"}));
    }
}

TEST_F(Chart, DeflectionGraphLeavesOutSingleContactWhereThePathHasNone)
{
    createWithData();
    DeflectionTable V = deflectionTable();
    // Key rows 22 to 26 at 22 .. 26 degrees; lowest single contact at or
    // beyond the highest one.
    for (double lowest : {25.0, 27.0}) {
        // Row 23 is the lowest single contact and row 25 the highest, at 25 degrees. Both 25 and
        // 27 put the lowest at or past the highest.
        V(23, 0) = lowest;
        chart->DeflectionData(V);
        chart->cmdDeflection_click();
        EXPECT_EQ(labelTexts(), (std::vector<std::string>{"The_LC", "PitchCircle", "The_OD", "Pinion", "Gear", "Hertz",
                                                          "Total Deflection"}));
        // The key-point series leaves both single-contact points empty and unstyled, while the
        // pitch point at 24 stays.
        EXPECT_EQ(surface().ys.at({5, 23}), T_Chart::MissingValue);
        EXPECT_EQ(surface().ys.at({5, 25}), T_Chart::MissingValue);
        EXPECT_FALSE(surface().pointStyles.count({5, 23}));
        EXPECT_NE(surface().ys.at({5, 24}), T_Chart::MissingValue);
    }
}

TEST_F(Chart, FontSizeTenGivesThinLinesAndTheFontSizeChangesOnlyAtLaunch)
{
    // The font size left in the host at launch is 10, which gives line width 1 and axis titles of
    // 9.
    createWithData();
    chart->LaunchChart();
    EXPECT_EQ(surface().seriesStyles.at(1).lineWidth, 1);
    EXPECT_EQ(surface().axisFontSizes.at(ChartAxis::X), 9);
    // The click still uses the size taken at the last launch: the header keeps 10 and the labels
    // get 10 − 2 = 8. Only LaunchChart picks up 14.
    host.fontSize = 14;
    host.click("cmdGraphShear");
    EXPECT_EQ(surface().header.fontSize, 10);
    EXPECT_EQ(surface().labels.at(0).fontSize, 8);
    chart->LaunchChart();
    EXPECT_EQ(surface().header.fontSize, 14);
    EXPECT_EQ(surface().labels.at(0).fontSize, 12);
    EXPECT_EQ(surface().seriesStyles.at(1).lineWidth, 2);
}

TEST_F(Chart, AnyStoredFontSizeIsPassedOnWithoutOverflow)
{
    createWithData();
    // The extremes of int32 are included. At the minimum, the smaller derived label size must not
    // wrap around past the stored value.
    for (std::int32_t size : {std::numeric_limits<std::int32_t>::min(), -5, 0, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(size);
        host.fontSize = size;
        chart->LaunchChart();
        EXPECT_EQ(surface().header.fontSize, size);
        chart->cmdDeflection_click();
        chart->cmdSubShear_click();
        // The subsurface label is compared with a bound rather than an exact value, so any size
        // not above the stored one passes.
        EXPECT_LE(surface().labels.at(0).fontSize, size);
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(Chart, ShearGraphAnnotatesTheShallowerOfEqualMaxima)
{
    createWithData();
    host.fontSize = 12;
    chart->LaunchChart();
    host.click("cmdGraphShear");
    // The shear graph plots all 53 depths, unlike the scoring graphs, which drop their first and
    // last rows.
    EXPECT_EQ(surface().pointCount, 53);
    EXPECT_EQ(surface().xs.at(53), 0.053);
    EXPECT_EQ(surface().ys.at({1, 20}), 60000.4);
    EXPECT_EQ(surface().axisTitles.at(ChartAxis::X), "Sub-Surface Depth(in) ");
    // Point 7 carries no special value, so its disc of size 5 is the ordinary symbol of the
    // subsurface graphs.
    EXPECT_EQ(surface().pointStyles.at({1, 7}), (ChartPointStyle{ChartSymbol::Disc, Black, 5}));
    ASSERT_EQ(surface().labels.size(), 1u);
    const ChartLabel& label = surface().labels[0];
    // 60000.4 in single precision rounds to 60000; the depth 0.02 shows as 0.02.
    EXPECT_EQ(label.text, "max stress =60000(psi) , at: 0.02(in) \r\nrequired hardness =353 BHN");
    EXPECT_FLOAT_EQ(static_cast<float>(label.x), 0.02f);
    EXPECT_FLOAT_EQ(static_cast<float>(label.y), 60000.4f);
    EXPECT_EQ(label.anchor, ChartAnchor::East);
    // At font size 12 the annotation is drawn at 12 − 2 = 10.
    EXPECT_EQ(label.offset, 40);
    EXPECT_EQ(label.fontSize, 10);
    EXPECT_EQ(host.runNotes.back(), "done with the subshear graphs.");
}

TEST_F(Chart, HardnessGraphAnnotatesItsGreatestHardness)
{
    // Metric units are set before the tables arrive, so the shear table is labelled for this run
    // in millimetres and MPa.
    host.units = testing::metricChartUnits();
    createWithData();
    chart->LaunchChart();
    host.click("cmdGraphBHN");
    // The last point of hardness is 353, the greatest, and it is the one annotated.
    EXPECT_EQ(surface().ys.at({1, 53}), 353);
    // The depth 0.053 shows as it arrives, with the display unit's label.
    EXPECT_EQ(surface().labels.at(0).text, "required hardness =353 BHN, at: 0.053(mm) ");
    EXPECT_EQ(surface().axisTitles.at(ChartAxis::X), "Sub-Surface Depth(mm) ");
    host.click("cmdGraphShear");
    EXPECT_EQ(surface().header.text, "Subsurface Shear Stress (MPa) ");
}

TEST_F(Chart, SubsurfaceCurveWithNothingAboveZeroIsAnnotatedAtTheOrigin)
{
    create();
    // Only depths are filled. Stress and hardness are left at their default values, so nothing
    // rises above zero.
    SubShearTable flat;
    for (int i = 1; i <= 53; ++i)
        flat(i, 1) = 0.001 * i;
    chart->ShearData(flat);
    EXPECT_NO_THROW(chart->cmdBHN_click());
    // With nothing above zero to pick, the annotation falls back to the origin, and its numbers
    // print as empty or as a bare "0.".
    EXPECT_EQ(surface().labels.at(0).text, "required hardness = BHN, at: 0.(in) ");
    EXPECT_EQ(surface().labels.at(0).x, 0);
    EXPECT_EQ(surface().labels.at(0).y, 0);
}

TEST_F(Chart, ValuesThatAreNotFiniteArePlottedButNeverAnnotated)
{
    createWithData();
    SubShearTable T = shearTable();
    // The infinite stress at row 5, the NaN stress at row 6 and the infinite hardness at row 7
    // must all be plotted. None of them may win the maximum that gets annotated.
    T(5, 2) = std::numeric_limits<double>::infinity();
    T(6, 2) = std::numeric_limits<double>::quiet_NaN();
    T(7, 3) = std::numeric_limits<double>::infinity();
    // Giving row 20 a NaN depth disqualifies its peak, so the equal peak at row 30 is annotated
    // instead.
    T(20, 1) = std::numeric_limits<double>::quiet_NaN();
    chart->ShearData(T);
    ScoringTable S = scoringTable();
    S(5, 6) = std::numeric_limits<double>::quiet_NaN();
    chart->ScoreData(S);
    chart->LaunchChart();
    // Row 5 of the scoring table is point 4 of the temperature graph, which is column 6.
    EXPECT_TRUE(std::isnan(surface().ys.at({1, 4})));
    host.click("cmdGraphShear");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(std::isinf(surface().ys.at({1, 5})));
    // Row 20 has no depth: the peak of row 30 is annotated.
    EXPECT_EQ(surface().labels.at(0).text, "max stress =60000(psi) , at: 0.03(in) \r\nrequired hardness =353 BHN");
}

TEST_F(Chart, DeflectionGraphPlotsTheFourDeflectionsAndMarksTheKeyPoints)
{
    createWithData();
    host.fontSize = 12;
    chart->LaunchChart();
    host.click("cmdGraphDeflection");
    const auto& s = surface();
    // Series 1 to 4 are the deflections and series 5 carries the key points. Unfilled places hold
    // -12345.
    EXPECT_EQ(s.seriesCount, 5);
    EXPECT_EQ(s.pointCount, 26);
    EXPECT_EQ(s.missing, -12345);
    EXPECT_EQ(s.seriesStyleResets, 1);
    EXPECT_EQ(s.axisTitles.at(ChartAxis::X), "Roll Angle of Pinion (\xC2\xB0)");
    EXPECT_EQ(s.axisFontSizes.at(ChartAxis::Y), 11);
    EXPECT_EQ(s.xs.at(26), 26);
    // Point 16 of the pinion: 5 x 16 / 10000 inch.
    EXPECT_DOUBLE_EQ(s.ys.at({1, 16}), 0.008);
    EXPECT_DOUBLE_EQ(s.ys.at({4, 26}), 0.0208);
    EXPECT_EQ(s.ys.at({2, 3}), -12345);
    EXPECT_TRUE(s.seriesStyles.at(4).lineShown);
    EXPECT_FALSE(s.seriesStyles.at(5).lineShown);
    EXPECT_EQ(s.seriesStyles.at(1).lineWidth, 2);

    // Y runs from 0.0005 (series 1 point 1) to 0.0208 (series 4 point 26).
    const double Ym = (0.0005 + 0.0208) / 2;
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(s.ys.at({5, i}), -12345);
    // Only points 22 to 26 are key points. They are marked with tall symbols of size 230 on a
    // series drawn without a line.
    for (int i = 22; i <= 26; ++i) {
        EXPECT_DOUBLE_EQ(s.ys.at({5, i}), Ym);
        EXPECT_EQ(s.pointStyles.at({5, i}), (ChartPointStyle{ChartSymbol::KeyPoint, Black, 230}));
    }
    ASSERT_EQ(s.labels.size(), 9u);
    // The offsets alternate 125 and 140 between neighbouring key labels.
    const std::vector<std::pair<std::string, int>> keys{
        {"The_LC", 125}, {"LPSTC", 140}, {"PitchCircle", 125}, {"HPSTC", 140}, {"The_OD", 125}};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(s.labels[k].text, keys[k].first);
        EXPECT_EQ(s.labels[k].x, 22 + static_cast<double>(k));
        EXPECT_DOUBLE_EQ(s.labels[k].y, Ym);
        EXPECT_EQ(s.labels[k].offset, keys[k].second);
        EXPECT_EQ(s.labels[k].anchor, ChartAnchor::North);
        EXPECT_EQ(s.labels[k].fontSize, 10);
    }
    // Each curve name sits on a point of its own series. Pinion is at 0.008 (point 16 of column
    // 5), Gear at 0.003 (point 5 of column 6), Hertz at 0.0014 (point 2 of column 7) and Total
    // Deflection at 0.0096 (point 12 of column 8).
    EXPECT_EQ(s.labels[5].text, "Pinion");
    EXPECT_DOUBLE_EQ(s.labels[5].y, 0.008);
    EXPECT_EQ(s.labels[6].text, "Gear");
    EXPECT_EQ(s.labels[6].x, 5);
    EXPECT_DOUBLE_EQ(s.labels[6].y, 0.003);
    EXPECT_EQ(s.labels[7].text, "Hertz");
    EXPECT_DOUBLE_EQ(s.labels[7].y, 0.0014);
    EXPECT_EQ(s.labels[8], (ChartLabel{"Total Deflection", 12, s.labels[8].y, ChartAnchor::North, true, 15, 10}));
    EXPECT_DOUBLE_EQ(s.labels[8].y, 0.0096);
    EXPECT_EQ(s.header.text, "Tooth Deflection (in) ");
    EXPECT_EQ(host.runNotes.back(), "done with the scoring graphs.");
}

TEST_F(Chart, MetricDeflectionsAreInMillimetresAndMissingOnesStayMissing)
{
    createWithData();
    host.units = testing::metricChartUnits();
    chart->LaunchChart();
    // The header is drawn at 10 because the host's font size is left at 10 for this launch.
    chart->cmdDeflection_click();
    // 0.008 in x 25.4 = 0.2032 mm.
    EXPECT_DOUBLE_EQ(surface().ys.at({1, 16}), 0.2032);
    EXPECT_DOUBLE_EQ(surface().ys.at({3, 2}), 0.0014 * 25.4);
    // The missing marker is not scaled by 25.4, so a gap stays a gap.
    EXPECT_EQ(surface().ys.at({2, 3}), -12345);
    EXPECT_EQ(surface().header.text, "Tooth Deflection (mm) ");
    EXPECT_EQ(surface().header.fontSize, 10);
}

TEST_F(Chart, MetricScoringHeadersCarryTheMetricLabels)
{
    host.units = testing::metricChartUnits();
    createWithData();
    chart->LaunchChart();
    EXPECT_EQ(surface().header.text, "Temperature (\xC2\xB0" "C) ");
    chart->cmdLoad_click();
    EXPECT_EQ(surface().header.text, "Tangential Load Distribution (N) ");
    EXPECT_EQ(surface().axisTitles.at(ChartAxis::Y), "Tangential Load (N)");
    chart->cmdTemp_click();
    EXPECT_EQ(surface().axisTitles.at(ChartAxis::Y), "Flash Temperature (\xC2\xB0" "C)");
    // The film is divided by the roughness held as RMS, though the metric
    // box takes Ra.
    chart->cmdFilm_click();
    EXPECT_EQ(surface().header.text, "Specific Film Thickness(FilmThickness / (RMS) )");
    EXPECT_EQ(surface().axisTitles.at(ChartAxis::Y), "Film Thickness / RMS Roughness");
}

// No graph keeps the "Y" title of the one before.
TEST_F(Chart, EveryGraphTitlesItsOwnYAxis)
{
    struct Case {
        const char* button;
        const char* inch;
        const char* metric;
    };
    const std::vector<Case> cases{
        {"cmdGraphTemp", "Flash Temperature (\xC2\xB0" "F)", "Flash Temperature (\xC2\xB0" "C)"},
        {"cmdGraphShear", "Shear Stress (psi)", "Shear Stress (MPa)"},
        {"cmdGraphLoad", "Tangential Load (lb)", "Tangential Load (N)"},
        {"cmdGraphBHN", "Required Hardness (BHN)", "Required Hardness (BHN)"},
        {"cmdGraphSlide", "Specific Sliding (Vs / Vr)", "Specific Sliding (Vs / Vr)"},
        {"cmdGraphDeflection", "Deflection (in)", "Deflection (mm)"},
        {"cmdGraphFilm", "Film Thickness / RMS Roughness", "Film Thickness / RMS Roughness"},
    };
    // The chart is rebuilt for each unit system so that the tables take on that system's units.
    for (bool metric : {false, true}) {
        host.units = metric ? testing::metricChartUnits() : ChartUnits{};
        chart.reset();
        createWithData();
        chart->LaunchChart();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            host.click(c.button);
            // Going through all seven graphs in this order means each check would catch a Y title
            // left over from the graph before it.
            EXPECT_EQ(surface().axisTitles.at(ChartAxis::Y), metric ? c.metric : c.inch);
        }
    }
    EXPECT_TRUE(host.errors.empty());
}

// The scoring and subsurface tables hold the units of their run; the
// deflections are converted when drawn.
TEST_F(Chart, AUnitSwitchAfterTheRunKeepsTheRunsLabelsOnTheTablesItDidNotConvert)
{
    createWithData();
    chart->LaunchChart();
    // The switch comes after the tables have arrived, so only the deflection graph, which converts
    // when drawn, shows the new units.
    host.units = testing::metricChartUnits();
    chart->cmdTemp_click();
    EXPECT_EQ(surface().header.text, "Temperature (\xC2\xB0" "F) ");
    chart->cmdSubShear_click();
    EXPECT_EQ(surface().header.text, "Subsurface Shear Stress (psi) ");
    chart->cmdDeflection_click();
    EXPECT_EQ(surface().header.text, "Tooth Deflection (mm) ");
    EXPECT_DOUBLE_EQ(surface().ys.at({1, 16}), 0.2032);
    // The next run brings the new units.
    chart->ShearData(shearTable());
    chart->cmdSubShear_click();
    EXPECT_EQ(surface().header.text, "Subsurface Shear Stress (MPa) ");
}

TEST_F(Chart, InternalGearIsHeadedAsNotEvaluatedAndStillPlotted)
{
    createWithData();
    // -1 marks the gear as internal. Only the deflection graph changes its header; its values are
    // still plotted.
    host.gearIntExt = -1;
    chart->LaunchChart();
    chart->cmdDeflection_click();
    EXPECT_EQ(surface().header.text, "Routines cannot evaluate internal gear");
    EXPECT_DOUBLE_EQ(surface().ys.at({1, 16}), 0.008);
    // The scoring graphs draw an internal pair like an external one.
    chart->cmdTemp_click();
    EXPECT_EQ(surface().header.text, "Temperature (\xC2\xB0" "F) ");
}

TEST_F(Chart, TheReportsSequenceLeavesTheDeflectionGraph)
{
    createWithData();
    chart->LaunchChart();
    chart->cmdTemp_click();
    chart->cmdSlide_click();
    chart->cmdFilm_click();
    chart->cmdLoad_click();
    chart->cmdSubShear_click();
    chart->cmdDeflection_click();
    // The sequence ends in mode 8, and a later launch redraws the deflection graph.
    EXPECT_EQ(chart->GraphMode(), 8);
    surface().header = {};
    chart->LaunchChart();
    EXPECT_EQ(surface().header.text, "Tooth Deflection (in) ");
}

TEST_F(Chart, AGraphWithoutItsTableFailsToTheCallerAndKeepsTheMode)
{
    create();
    chart->ShearData(shearTable());
    try {
        // Launching draws the default scoring graph, but no scoring table was given, so the call
        // throws and neither the mode nor the repaint count changes.
        chart->LaunchChart();
        FAIL() << "expected a run-time error";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), runtime::TypeMismatch);
    }
    EXPECT_EQ(chart->GraphMode(), 0);
    EXPECT_EQ(surface().repaints, 0);

    // The shear table is present, so this draw succeeds and sets mode 2.
    chart->cmdSubShear_click();
    EXPECT_EQ(chart->GraphMode(), 2);
    // From a button the failure is reported, never thrown into the event loop.
    EXPECT_NO_THROW(host.click("cmdGraphDeflection"));
    ASSERT_EQ(host.errors.size(), 1u);
    // The report begins with the handler's name and a number. The failed graph leaves the mode at
    // 2.
    EXPECT_EQ(host.errors[0].rfind("cmdDeflection_click 13 ", 0), 0u);
    EXPECT_EQ(chart->GraphMode(), 2);
}

TEST_F(Chart, AGraphFailingOnTheControlStaysHeldUntilAGraphIsComplete)
{
    createWithData();
    chart->LaunchChart();
    // The surface fails while the header is set. This happens partway through a draw, after the
    // surface has been held.
    surface().failOnHeader = true;
    EXPECT_THROW(chart->cmdDeflection_click(), runtime::RuntimeError);
    EXPECT_TRUE(surface().held);
    // The failed draw keeps the previous mode, 6. A click in the meantime is reported rather than
    // thrown.
    EXPECT_EQ(chart->GraphMode(), 6);
    host.click("cmdGraphShear");
    EXPECT_EQ(host.errors.size(), 1u);
    surface().failOnHeader = false;
    // A complete draw of mode 6 releases the hold left by the failed one.
    chart->LaunchChart();
    EXPECT_FALSE(surface().held);
    EXPECT_EQ(chart->GraphMode(), 6);
}

TEST_F(Chart, APairReadingThatFailsFromAButtonIsReported)
{
    class FailingHost : public RecordingHost {
    public:
        using RecordingHost::RecordingHost;
        // Reading whether the gear is internal raises here, before any deflection is drawn.
        std::int32_t gearIntExt() override { runtime::raise(runtime::ObjectVariableNotSet); }
    };
    chart = std::make_unique<T_Chart>(std::make_unique<FailingHost>(host));
    chart->DeflectionData(deflectionTable());
    EXPECT_NO_THROW(host.click("cmdGraphDeflection"));
    ASSERT_EQ(host.errors.size(), 1u);
    // This report carries a different number from the missing-table case, and the mode stays at 0.
    EXPECT_EQ(host.errors[0].rfind("cmdDeflection_click 91 ", 0), 0u);
    EXPECT_EQ(chart->GraphMode(), 0);
}

} // namespace
} // namespace cindrel::analyses
