/*
 * Tests for the chart code: how niceScale picks an axis range and tick step, how ChartModel treats
 * missing values and out-of-range indexes, what paintChart draws, and how the Chart control holds
 * back repainting. The painting tests draw a model onto a white QImage through render. They then
 * compare its dark pixels with a second drawing, so only the ink one feature adds is counted.
 * flatLine builds the model most of them share. The control tests register the chart kind before
 * building a chart in a form and grabbing its images.
 */
#include "chart/Chart.h"
#include "chart/ChartPainter.h"

#include "forms/Layout.h"
#include "runtime/RuntimeError.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace chart {
namespace {

TEST(NiceScale, TakesInTheDataWithRoundTicks)
{
    struct Case {
        double low, high;
        Scale expected;
    };
    const std::vector<Case> cases{
        {0.0005, 0.0208, {0, 0.025, 0.005}}, // rough step 0.00406 rounds up to 0.005
        {12, 35, {10, 35, 5}},
        {-25, 404, {-100, 500, 100}},
        {2, 2, {1.8, 2.2, 0.1}},    // one value: 10 % around it
        {0, 0, {-1, 1, 0.5}},
        {-1e308, 1e308, {-1e308, 1e308, 5e307}}, // a span beyond the greatest number
        {-7, -3, {-7, -3, 1}},
    };
    for (const Case& c : cases) {
        // The low ends all differ, so the trace names the failing case.
        SCOPED_TRACE(c.low);
        const Scale scale = niceScale(c.low, c.high);
        // An absolute tolerance of 1e-12 allows rounding in the small cases but amounts to exact
        // equality in the 1e308 case, where neighbouring doubles are far further apart.
        EXPECT_NEAR(scale.minimum, c.expected.minimum, 1e-12);
        EXPECT_NEAR(scale.maximum, c.expected.maximum, 1e-12);
        EXPECT_NEAR(scale.step, c.expected.step, 1e-12);
    }
}

TEST(NiceScale, NothingToTakeInGivesZeroToOne)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A reversed infinite pair, a reversed finite pair and a NaN end all fall back to 0..1; the
    // step is not checked here.
    for (auto [low, high] : std::vector<std::pair<double, double>>{{inf, -inf}, {1, 0}, {std::nan(""), 1}}) {
        const Scale scale = niceScale(low, high);
        EXPECT_EQ(scale.minimum, 0);
        EXPECT_EQ(scale.maximum, 1);
    }
}

TEST(ChartModel, MissingAndInfiniteValuesTakeNoPartInTheScale)
{
    ChartModel model;
    model.setSeriesCount(2);
    model.setPointCount(3);
    for (int p = 1; p <= 3; ++p)
        model.setX(p, p);
    // Indexes are one-based: series first, then point.
    model.setY(1, 1, 2);
    model.setY(1, 2, -12345);
    model.setY(1, 3, std::numeric_limits<double>::infinity());
    model.setY(2, 1, 4);
    model.setY(2, 2, std::nan(""));
    // series 2, point 3 never set: missing.
    model.setMissingValue(-12345);
    const Scale y = model.scale(Axis::Y);
    EXPECT_EQ(y.minimum, 2);
    EXPECT_EQ(y.maximum, 4);
    model.setMissingValue(std::nullopt);
    // -12345 to 4 in steps of 2500.
    EXPECT_EQ(model.scale(Axis::Y).minimum, -12500);
}

TEST(ChartModel, IndexesOutsideTheCountsRaiseSubscriptErrors)
{
    ChartModel model;
    model.setSeriesCount(1);
    model.setPointCount(2);
    // Each call breaks a bound: point 0, point 3 of 2, series 2 of 1, reading point 3, and a point
    // style at point 0. Each must throw SubscriptOutOfRange; a call that returns falls through to
    // ADD_FAILURE.
    for (auto call : std::vector<std::function<void()>>{
             [&] { model.setX(0, 1); }, [&] { model.setX(3, 1); }, [&] { model.setY(2, 1, 1); },
             [&] { (void)model.y(1, 3); }, [&] { model.setPointStyle(0, 1, {}); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const runtime::RuntimeError& error) {
            EXPECT_EQ(error.number(), runtime::SubscriptOutOfRange);
        }
    }
    // A negative point count throws, but its error number is not checked.
    EXPECT_THROW(model.setPointCount(-1), runtime::RuntimeError);
    // Shrinking and growing keeps what stays and leaves new points missing.
    model.setY(1, 1, 7);
    model.setPointCount(4);
    EXPECT_EQ(model.y(1, 1), 7);
    // isMissing is given the value read back, so a new point must read as a value the model counts
    // as missing.
    EXPECT_TRUE(model.isMissing(model.y(1, 4)));
}

// A flat line at y = 5 over x = 0..10 with the point at x = 5 missing;
// a second series without line or symbols holds the Y scale at 0..10.
ChartModel flatLine(bool withLine)
{
    ChartModel model;
    model.setSeriesCount(2);
    model.setPointCount(11);
    for (int p = 1; p <= 11; ++p) {
        // Points 1..11 sit at x = 0..10, and point 6 (x = 5) gets NaN. With withLine false, every
        // point of series 1 is NaN, so only the axes and scale remain.
        model.setX(p, p - 1);
        model.setY(1, p, withLine && p != 6 ? 5 : std::nan(""));
    }
    // Series 2 sets only its two end points; its Y values 0 and 10 fix the scale, so both flatLine
    // variants share their axes.
    model.setY(2, 1, 0);
    model.setY(2, 11, 10);
    SeriesStyle line;
    line.lineWidth = 2;
    line.symbol = Symbol::None;
    model.setSeriesStyle(1, line);
    // The copy keeps width 2 and no symbols, so with its line off series 2 draws nothing.
    SeriesStyle hidden = line;
    hidden.lineShown = false;
    model.setSeriesStyle(2, hidden);
    return model;
}

QImage render(const ChartModel& model, QSize size = {500, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, QRectF(image.rect()), model);
    return image;
}

// Gray below 128 counts as ink; pale antialiased edges do not.
bool dark(QRgb pixel) { return qGray(pixel) < 128; }

TEST(ChartPainting, InkLiesOnTheLineAndBreaksAtTheMissingPoint)
{
    const QImage with = render(flatLine(true));
    const QImage without = render(flatLine(false));
    // The bounds start past the image, so the first ink pixel sets them; right stays -1 only when
    // nothing was drawn.
    int left = with.width(), right = -1, topmost = with.height(), lowest = -1;
    std::vector<int> inkPerColumn(static_cast<std::size_t>(with.width()));
    // Only pixels dark with the line and light without it are counted, so the axes, ticks and
    // labels common to both images drop out.
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (dark(with.pixel(x, y)) && !dark(without.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                topmost = std::min(topmost, y);
                lowest = std::max(lowest, y);
                ++inkPerColumn[static_cast<std::size_t>(x)];
            }
    ASSERT_GE(right, 0) << "the line left no ink";
    EXPECT_LE(lowest - topmost, 6) << "a flat line is a thin strip";
    EXPECT_GT(right - left, with.width() / 2) << "across most of the plot";
    // Points 5 and 7 (x = 4 and 6) end the two runs: the middle fifth is bare.
    const int width = right - left;
    // The gap is the middle fifth of the inked width, less 3 pixels at each side for the pen's
    // width: for ink over columns 50..450, columns 213..286 must be empty.
    for (int x = left + width * 2 / 5 + 3; x < left + width * 3 / 5 - 3; ++x)
        EXPECT_EQ(inkPerColumn[static_cast<std::size_t>(x)], 0) << "column " << x;
    // The strip is in the middle of the plot's height, near the image's middle.
    EXPECT_NEAR((topmost + lowest) / 2, with.height() / 2, with.height() / 6);
}

TEST(ChartPainting, HeaderTitlesAndLabelsLeaveInkInsideTheChart)
{
    ChartModel model = flatLine(true);
    const QImage bare = render(model);
    model.header = QStringLiteral("Tooth Deflection (in) ");
    model.setAxisTitle(Axis::X, QStringLiteral("Roll Angle of Pinion"));
    model.setAxisTitle(Axis::Y, QStringLiteral("Deflection"));
    // A label pushed far beyond the right edge is kept inside the chart.
    model.addLabel({QStringLiteral("far\r\naway"), 10, 5, Anchor::East, true, 400, 10});
    const QImage dressed = render(model);
    int changed = 0;
    for (int y = 0; y < dressed.height(); ++y)
        for (int x = 0; x < dressed.width(); ++x)
            changed += dark(dressed.pixel(x, y)) != dark(bare.pixel(x, y));
    // Pixels that turn light also count, so ink moved aside to make room for the titles adds to
    // the total.
    EXPECT_GT(changed, 200);
    int rightEdgeInk = 0;
    // Columns 60 to 3 pixels from the right edge are searched; the last two columns are left out.
    for (int y = 0; y < dressed.height(); ++y)
        for (int x = dressed.width() - 60; x < dressed.width() - 2; ++x)
            rightEdgeInk += dark(dressed.pixel(x, y)) && !dark(bare.pixel(x, y));
    EXPECT_GT(rightEdgeInk, 10) << "the far label is drawn at the edge";
}

TEST(ChartPainting, ALongYTitleIsDrawnWholeBesideThePlot)
{
    ChartModel model = flatLine(true);
    model.setAxisFontSize(Axis::Y, 14);
    // Ink only at its two ends, which a title cut to the plot's height loses.
    model.setAxisTitle(Axis::Y, QStringLiteral("M") + QString(70, QLatin1Char(' ')) + QStringLiteral("(mm)"));
    const QImage image = render(model, {500, 220});
    // Only the leftmost 25 columns, where the Y title is drawn, are searched. Splitting at half
    // the height checks that each end of the title left ink.
    int upper = 0, lower = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 25; ++x)
            if (dark(image.pixel(x, y)))
                ++(y < image.height() / 2 ? upper : lower);
    EXPECT_GT(upper, 5) << "the end with the unit";
    EXPECT_GT(lower, 5) << "the start";
}

TEST(ChartPainting, ExtremeOrEmptyDataPaintsWithoutFailing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The cases are: no points, a span beyond the largest double, tiny values, one repeated value,
    // only non-finite values, a single point, and subnormals.
    const std::vector<std::vector<double>> cases{
        {}, {1e308, -1e308}, {1e-300, 2e-300}, {0, 0}, {std::nan(""), inf, -inf}, {5}, {-1e-320, 1e-320}};
    for (const auto& values : cases) {
        ChartModel model;
        model.setSeriesCount(1);
        model.setPointCount(static_cast<int>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            model.setX(static_cast<int>(i) + 1, values[i]);
            model.setY(1, static_cast<int>(i) + 1, values[i]);
        }
        model.addLabel({QStringLiteral("label"), values.empty() ? 0 : values[0], 0, Anchor::South, true, 10, -3});
        // A negative font size must also be drawable.
        model.setAxisFontSize(Axis::X, -1);
        EXPECT_FALSE(render(model).isNull());
        // A 3 by 3 image leaves almost no room for the plot.
        EXPECT_FALSE(render(model, {3, 3}).isNull());
    }
}

// Seeded, so that a failure repeats.
TEST(ChartPainting, RandomModelsPaintWithoutFailing)
{
    std::mt19937 random(20261210);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> specials{0, -12345, 1e308, -1e308, 1e-310, inf, -inf, std::nan(""), 5e-5, 60000};
    const auto value = [&] {
        // One value in four comes from specials: the missing marker, extremes, subnormals and
        // non-finite values.
        if (pick(0, 3) == 0)
            return specials[static_cast<std::size_t>(pick(0, static_cast<int>(specials.size()) - 1))];
        return std::uniform_real_distribution<double>(-1000, 1000)(random);
    };
    for (int round = 0; round < 150; ++round) {
        ChartModel model;
        // Zero series and zero points are possible, so the loops below may not run at all.
        model.setSeriesCount(pick(0, 6));
        model.setPointCount(pick(0, 30));
        if (pick(0, 1) == 1)
            model.setMissingValue(-12345);
        for (int p = 1; p <= model.pointCount(); ++p) {
            model.setX(p, value());
            for (int s = 1; s <= model.seriesCount(); ++s)
                model.setY(s, p, value());
        }
        for (int s = 1; s <= model.seriesCount(); ++s) {
            SeriesStyle style = ChartModel::defaultSeriesStyle(s);
            // Line widths, symbol sizes and font sizes include negatives and very large values.
            style.lineWidth = pick(-2, 40);
            style.symbolSize = pick(-5, 300);
            model.setSeriesStyle(s, style);
            // setPointStyle needs a point between 1 and pointCount, so it is skipped when there
            // are no points.
            if (model.pointCount() > 0)
                model.setPointStyle(s, pick(1, model.pointCount()), {Symbol::KeyPoint, Qt::black, pick(-10, 5000)});
        }
        // Each label gets an Anchor cast from 0..7 and coordinates that may be special values.
        for (int l = pick(0, 10); l > 0; --l)
            model.addLabel({QStringLiteral("label\r\nline %1").arg(l), value(), value(), static_cast<Anchor>(pick(0, 7)),
                            pick(0, 1) == 1, pick(-500, 5000), static_cast<double>(pick(-100, 400))});
        model.header = QString(pick(0, 300), QLatin1Char('H'));
        model.headerFontSize = pick(-10, 300);
        model.setAxisTitle(Axis::Y, QStringLiteral("Y"));
        model.setAxisFontSize(Axis::X, pick(-10, 300));
        // Image sizes go down to 1 by 1.
        const QImage image = render(model, {pick(1, 600), pick(1, 400)});
        ASSERT_FALSE(image.isNull()) << "round " << round;
    }
}

TEST(ChartControl, ShowsTheModelOnlyWhenRepaintingIsReleased)
{
    registerChartKind();
    forms::Form form(QStringLiteral("frmMain"));
    const forms::ControlSpec spec{
        .kind = forms::ControlKind::Chart, .name = "Chart2D1", .left = 60, .top = 60, .width = 7560, .height = 4560};
    auto& built = forms::buildControl(form, spec);
    auto& chart = form.get<Chart>(QStringLiteral("Chart2D1"));
    EXPECT_EQ(&chart, &built);
    // The expected size is the control's width and height divided by 15: 7560 / 15 = 504 and 4560
    // / 15 = 304.
    EXPECT_EQ(chart.grab().size(), QSize(504, 304));
    const QImage empty = chart.grab();

    // While repainting is held, change still updates the model, but grab keeps returning the old
    // image.
    chart.holdRepaint(true);
    chart.change([](ChartModel& model) { model = flatLine(true); });
    EXPECT_EQ(chart.grab(), empty) << "held: the old graph stays";
    chart.holdRepaint(false);
    const QImage drawn = chart.grab();
    EXPECT_NE(drawn, empty);
    // Holding twice, as a graph that failed and the next one do, needs one release.
    chart.holdRepaint(true);
    // The second hold is not counted: the single release below shows the change.
    chart.holdRepaint(true);
    chart.change([](ChartModel& model) { model.header = QStringLiteral("changed"); });
    EXPECT_EQ(chart.grab(), drawn);
    chart.holdRepaint(false);
    EXPECT_NE(chart.grab(), drawn);
    // The widget paints what the control draws (copy and save grab it).
    EXPECT_EQ(chart.widget()->grab().toImage().size(), QSize(504, 304));
}

TEST(ChartControl, DrawsOntoAPageAtItsResolution)
{
    QImage page(2480, 1500, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QPainter painter(&page);
    // The chart is given a rectangle smaller than the page, so any ink drawn outside it would
    // show.
    paintChart(painter, QRectF(100, 100, 2000, 1200), flatLine(true));
    painter.end();
    int ink = 0;
    // Every second pixel in each direction is sampled, and each dark one must lie inside the
    // chart's rectangle.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const bool inside = QRect(100, 100, 2000, 1200).contains(x, y);
            if (dark(page.pixel(x, y))) {
                EXPECT_TRUE(inside) << x << "," << y;
                ++ink;
            }
        }
    // At least 500 sampled ink pixels are required, so an empty drawing cannot pass the
    // containment check.
    EXPECT_GT(ink, 500);
}

} // namespace
} // namespace chart
