/*
 * Drives the rating step sequence through RatingStepsFixture. Each case starts a fresh fixture,
 * switches to metric units if asked, and walks forward to a step. It then applies a change to a
 * panel box or to the gear pair, presses Next, and compares the message numbers shown, the step
 * reached and the run log. On the AGMA factors window, Next is that window's cmdNext control;
 * elsewhere it is the fixture's next. Later tests check that accepting the scoring inputs again
 * refills one reused chart, that a failed analysis keeps the earlier results, and how Finish
 * depends on the AGMA input mode.
 */
#include "RatingStepsFixture.h"

#include "model/T_Gear.h"
#include "model/T_MiscVars.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cindrel::sequence {
namespace {

using namespace testing;

// One table row. It names the step to stand on and a change to apply there. It lists the message
// numbers expected in order, empty when the step passes, and the step expected afterwards.
struct CheckCase {
    const char* name;
    std::string_view step;
    std::function<void(RatingStepsFixture&)> change;
    std::vector<int> messages;
    std::string_view reached;
    // Passed to start; the rows that stand on the factors window pass 8 instead, and the Finish
    // test shows that mode 8 stops on that window.
    int agmaInputMode = 5;
    // Chooses metric units before start, so boxes are read and checked in metric.
    bool metric = false;
};

// Sets one panel box through the fixture and passes index unchanged; index 0 addresses the
// pinion's box and 1 the gear's, as the pinion and gear modulus messages in the next test show.
void box(RatingStepsFixture& f, const char* name, const char* value, int index = -1) { f.set(name, value, index); }

// One Next on the step after the change: the messages in order and the step it stands on.
TEST(RatingStepsChecks, MessagesInOrderAndTheStepReached)
{
    using namespace steps;
    // Limits are probed in pairs: a value at the limit moves on, and the nearest value past it
    // stays with a message. For example, modulus 100000 and 80000000 pass while 99999 and 80000001
    // fail, and viscosity 5000 passes while 5000.1 fails.
    const std::vector<CheckCase> cases = {
        {"factors typed", AgmaOnMain, [](auto& f) { box(f, "txtKV", "1.0*"); }, {}, HorsepowerAndCP},
        {"an empty factor", AgmaOnMain, [](auto& f) { box(f, "txtKs", ""); }, {3013}, AgmaOnMain},
        {"a negative factor", AgmaOnMain, [](auto& f) { box(f, "txtZn", "-0.9", 1); }, {3013}, AgmaOnMain},
        {"an empty factor", AgmaOnMain, [](auto& f) { box(f, "txtCf", ""); }, {3013}, AgmaOnMain},
        {"500,000 psi on the load step", HorsepowerAndCP, [](auto& f) { box(f, "txtYoungsModulus", "500000", 0); },
         {}, ScoringInputs},
        {"the lowest modulus on the load step", HorsepowerAndCP,
         [](auto& f) { box(f, "txtYoungsModulus", "100000", 1); }, {}, ScoringInputs},
        {"below the lowest modulus", HorsepowerAndCP, [](auto& f) { box(f, "txtYoungsModulus", "99999", 0); },
         {3018}, HorsepowerAndCP},
        {"the highest modulus", HorsepowerAndCP, [](auto& f) { box(f, "txtYoungsModulus", "80000000", 0); }, {},
         ScoringInputs},
        {"above the highest gear modulus", HorsepowerAndCP,
         [](auto& f) { box(f, "txtYoungsModulus", "80000001", 1); }, {3019}, HorsepowerAndCP},
        {"a gear Poisson's ratio of 0.7", HorsepowerAndCP, [](auto& f) { box(f, "txtPoissonRatio", "0.7", 1); },
         {3021}, HorsepowerAndCP},
        {"the pinion's ratio first", HorsepowerAndCP,
         [](auto& f) {
             // Both ratios are out of range, yet only the pinion's message shows: the pinion is
             // checked first and the check stops at the first failure.
             box(f, "txtPoissonRatio", "0.05", 0);
             box(f, "txtPoissonRatio", "0.7", 1);
         },
         {3020}, HorsepowerAndCP},
        {"ratios at the bounds", HorsepowerAndCP,
         [](auto& f) {
             // 0.1 and 0.6 both pass, while 0.05 and 0.7 above fail, so each end value given here
             // is accepted.
             box(f, "txtPoissonRatio", "0.1", 0);
             box(f, "txtPoissonRatio", "0.6", 1);
         },
         {}, ScoringInputs},
        {"power 0", HorsepowerAndCP, [](auto& f) { box(f, "txtPowerInput1", "0"); }, {3012}, HorsepowerAndCP},
        {"speed 0", HorsepowerAndCP, [](auto& f) { box(f, "txtPowerInput2", "0"); }, {3012}, HorsepowerAndCP},
        {"a negative power", HorsepowerAndCP, [](auto& f) { box(f, "txtPowerInput1", "-5"); }, {3012},
         HorsepowerAndCP},
        {"500,000 psi in the factors window", AgmaFactors,
         [](auto& f) { f.Oset.oPinion->aaModulus_Elasticity(500000); }, {3018}, AgmaFactors, 8},
        {"a zero factor in the factors window", AgmaFactors,
         [](auto& f) { f.controls.setValue(agmaControl("txtSh", 1), "0"); }, {3013}, AgmaFactors, 8},
        {"the factors window passes", AgmaFactors, [](auto&) {}, {}, HorsepowerAndCP, 8},
        {"viscosity 5000", ScoringInputs, [](auto& f) { box(f, "txtLubeViscosity", "5000"); }, {}, ScoringGraphs},
        {"viscosity 5000.1", ScoringInputs, [](auto& f) { box(f, "txtLubeViscosity", "5000.1"); }, {3042},
         ScoringInputs},
        {"viscosity 0", ScoringInputs, [](auto& f) { box(f, "txtLubeViscosity", "0"); }, {3043}, ScoringInputs},
        {"roughness 3", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "3"); }, {}, ScoringGraphs},
        {"roughness 200", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "200"); }, {}, ScoringGraphs},
        {"roughness 2.9", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "2.9"); }, {3044},
         ScoringInputs},
        {"roughness 200.1", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "200.1"); }, {3044},
         ScoringInputs},
        // A negative exponent or friction is refused; zero is sound for both.
        {"a negative exponent", ScoringInputs, [](auto& f) { box(f, "txtLubeExponent", "-0.00008"); }, {0},
         ScoringInputs},
        {"exponent 0", ScoringInputs, [](auto& f) { box(f, "txtLubeExponent", "0"); }, {}, ScoringGraphs},
        {"a negative friction", ScoringInputs, [](auto& f) { box(f, "txtFrictionCoeff", "-0.001"); }, {0},
         ScoringInputs},
        {"friction 0", ScoringInputs, [](auto& f) { box(f, "txtFrictionCoeff", "0"); }, {}, ScoringGraphs},
        {"the viscosity first", ScoringInputs,
         [](auto& f) {
             // Both boxes are bad, but only the viscosity message appears, so the viscosity check
             // comes before the exponent check and stops the step.
             box(f, "txtLubeViscosity", "0");
             box(f, "txtLubeExponent", "-0.00008");
         },
         {3043}, ScoringInputs},
        // 4.6 / 0.023091 = 199.21 microinch RMS; 4.62 / 0.023091 = 200.08.
        {"metric 4.6 Ra", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "4.6"); }, {}, ScoringGraphs, 5,
         true},
        {"metric 4.62 Ra", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "4.62"); }, {4144},
         ScoringInputs, 5, true},
        // 2.9 microinch RMS typed as 2.9 x 0.023091 Ra.
        {"metric 2.9 microinch", ScoringInputs, [](auto& f) { box(f, "txtSurfaceFinish", "0.0669639"); }, {4144},
         ScoringInputs, 5, true},
    };
    // Each row gets its own fixture, so metric units and earlier changes never carry over into the
    // next row.
    for (const CheckCase& c : cases) {
        RatingStepsFixture f;
        if (c.metric)
            f.useMetric();
        f.start(c.agmaInputMode);
        // ASSERT ends the whole test at the first row that cannot reach its step, because the
        // change would otherwise be applied to the wrong panel.
        ASSERT_TRUE(f.nextTo(c.step)) << c.name << ": " << f.current();
        c.change(f);
        // The factors window has its own Next button; pressing the fixture's next there would not
        // run that window's checks.
        if (c.step == steps::AgmaFactors)
            f.controls.click(agmaControl("cmdNext"));
        else
            f.next();
        EXPECT_EQ(f.messageNumbers(), c.messages) << c.name;
        EXPECT_EQ(f.current(), c.reached) << c.name;
        // gtest builds the streamed text only when the expectation fails, so front() is read only
        // when the log holds an error.
        EXPECT_TRUE(f.runLog.errors.empty()) << c.name << ": " << f.runLog.errors.front().description;
    }
}

// The modulus messages name the bounds the step holds, in the unit typed:
// 1e5 psi on the load step, 1e6 psi in the factors window, 8e7 psi above;
// in MPa each times 0.00689476 (100,000 psi = 689.5 MPa, 1e6 psi =
// 6,894.8 MPa, 8e7 psi = 551,580.7 MPa, steel's 3e7 psi = 206,842.8 MPa).
TEST(RatingStepsChecks, ModulusMessagesNameTheBoundsInTheUnitsShown)
{
    using namespace steps;
    // Each row expects exactly one message, with its number and full text, and expects the
    // sequence to stay on the step where the change was made.
    const struct {
        const char* name;
        std::string_view step;
        std::function<void(RatingStepsFixture&)> change;
        int agmaInputMode;
        bool metric;
        int number;
        const char* text;
    } cases[] = {
        {"pinion 99,999 psi on the load step", HorsepowerAndCP, [](auto& f) { box(f, "txtYoungsModulus", "99999", 0); },
         5, false, 3018,
         "The pinion modulus of elasticity is out of bounds; acceptable values are from 100,000 to 80,000,000 psi "
         "(steel about 30,000,000 psi)"},
        {"gear 600 MPa on the load step", HorsepowerAndCP, [](auto& f) { box(f, "txtYoungsModulus", "600", 1); }, 5,
         true, 3019,
         "The gear modulus of elasticity is out of bounds; acceptable values are from 689.5 to 551,580.7 MPa "
         "(steel about 206,842.8 MPa)"},
        {"pinion 500,000 psi in the factors window", AgmaFactors,
         [](auto& f) { f.Oset.oPinion->aaModulus_Elasticity(500000); }, 8, false, 3018,
         "The pinion modulus of elasticity is out of bounds; acceptable values are from 1,000,000 to 80,000,000 psi "
         "(steel about 30,000,000 psi)"},
        // 700 MPa passed the old text's "700 < E" but is 101,526 psi: refused here.
        {"gear 700 MPa in the factors window", AgmaFactors,
         [](auto& f) { f.Oset.oGear->aaModulus_Elasticity(700 / 0.00689475908677537); }, 8, true, 3019,
         "The gear modulus of elasticity is out of bounds; acceptable values are from 6,894.8 to 551,580.7 MPa "
         "(steel about 206,842.8 MPa)"},
    };
    for (const auto& c : cases) {
        // Failures inside the loop are labelled with the row's name.
        SCOPED_TRACE(c.name);
        RatingStepsFixture f;
        if (c.metric)
            f.useMetric();
        f.start(c.agmaInputMode);
        ASSERT_TRUE(f.nextTo(c.step)) << f.current();
        c.change(f);
        if (c.step == AgmaFactors)
            f.controls.click(agmaControl("cmdNext"));
        else
            f.next();
        // Aborts the test before shown[0] is read when no message, or more than one, appeared.
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].first, c.number);
        EXPECT_EQ(f.messages.shown[0].second, c.text);
        EXPECT_EQ(f.current(), c.step);
    }
}

// The first acceptance of the scoring inputs creates the chart; a second acceptance refills the
// same chart object rather than making a new one.
TEST(RatingStepsChecks, EveryAcceptanceRunsTheAnalysesAgainOnOneChart)
{
    RatingStepsFixture f;
    f.start();
    ASSERT_TRUE(f.nextTo(steps::ScoringInputs));
    // No chart exists before the scoring inputs have been accepted once.
    EXPECT_EQ(f.navigator->pobjChart, nullptr);
    f.next();
    ASSERT_EQ(f.current(), steps::ScoringGraphs);
    const analyses::T_Chart* chart = f.navigator->pobjChart.get();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->ScoreData() && chart->ShearData() && chart->DeflectionData());
    // Values copied out of the chart, so the later comparison still sees the thin oil's numbers
    // after the second run replaces the tables.
    const analyses::ScoringTable thin = *chart->ScoreData();
    const analyses::ScoringExtremes thinMaxima = *f.navigator->ScoringMaxValues;

    // A thicker oil gives a thicker film: the second run's tables replace the first's.
    f.previous();
    f.set("txtLubeViscosity", "300");
    f.next();
    ASSERT_EQ(f.current(), steps::ScoringGraphs);
    // Same address: the chart object itself is reused.
    EXPECT_EQ(f.navigator->pobjChart.get(), chart);
    // One table cell and one maximum are sampled; with viscosity raised to 300, both must be
    // larger than in the first run.
    EXPECT_GT((*chart->ScoreData())(13, 7), thin(13, 7));
    EXPECT_GT(std::get<double>((*f.navigator->ScoringMaxValues)(4, 0)), std::get<double>(thinMaxima(4, 0)));
    // A Next on the last step changes nothing.
    f.next();
    EXPECT_EQ(f.current(), steps::ScoringGraphs);
}

TEST(RatingStepsChecks, AFailingAnalysisKeepsTheStepAndItsEarlierResults)
{
    RatingStepsFixture f;
    f.start();
    ASSERT_TRUE(f.nextTo(steps::ScoringInputs));
    f.next();
    const analyses::ScoringExtremes before = *f.navigator->ScoringMaxValues;
    const analyses::ScoringTable scores = *f.navigator->pobjChart->ScoreData();
    f.previous();
    // A zero face width makes the analysis fail on the next Next.
    f.Oset.oPinion->aaFaceWidth(0);
    f.next();
    EXPECT_EQ(f.current(), steps::ScoringInputs);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    // The single message starts with "Error " and one entry reaches the run log.
    EXPECT_EQ(f.messages.shown[0].second.rfind("Error ", 0), 0u) << f.messages.shown[0].second;
    EXPECT_EQ(f.runLog.errors.size(), 1u);
    // The failed step is not recorded in the state collection, though the sequence stays on it.
    EXPECT_FALSE(f.navigator->StateCollection().Exists(steps::ScoringInputs));
    // The chart and the maxima keep the last complete run.
    EXPECT_EQ(*f.navigator->ScoringMaxValues, before);
    EXPECT_EQ(*f.navigator->pobjChart->ScoreData(), scores);
}

} // namespace
} // namespace cindrel::sequence

namespace cindrel::sequence {
namespace {

using namespace testing;

// Finish behaves differently by input mode. With mode 8 it halts on the factors window and hides
// the main window; with mode 5 it runs to the last step, shows no message and builds the chart.
TEST(RatingStepsFinish, StopsOnTheFactorsWindowOrRunsToTheLastStep)
{
    RatingStepsFixture window;
    window.start(8);
    window.controls.click(mainControl("cmdFinished"));
    EXPECT_EQ(window.current(), steps::AgmaFactors);
    EXPECT_FALSE(window.controls.windowVisible("frmMain"));
    EXPECT_TRUE(window.controls.windowVisible("frmAGMA"));
    // The window's Next goes on; Finish then runs to the end.
    window.controls.click(agmaControl("cmdNext"));
    // After the window's Next, a second Finish runs on to the last step and shows the main window
    // again.
    window.controls.click(mainControl("cmdFinished"));
    EXPECT_EQ(window.current(), steps::ScoringGraphs);
    EXPECT_TRUE(window.controls.windowVisible("frmMain"));

    RatingStepsFixture main;
    main.start(5);
    main.controls.click(mainControl("cmdFinished"));
    EXPECT_EQ(main.current(), steps::ScoringGraphs);
    EXPECT_TRUE(main.messages.shown.empty());
    EXPECT_NE(main.navigator->pobjChart, nullptr);
}

} // namespace
} // namespace cindrel::sequence
