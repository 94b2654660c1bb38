#include "chart/ChartPainter.h"

#include "support/TextRecordingDevice.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace chart {
namespace {

using testsupport::DrawnText;
using testsupport::RecordingDevice;

// A shear stress curve from 40,000 psi down to 9,000 psi over depths 0 to
// 0.0125 in, with the subsurface graph's axis values at 9 points: scales 0 to
// 0.0125 in steps of 0.0025 and 0 to 40,000 in steps of 10,000.
ChartModel shearCurve()
{
    ChartModel model;
    model.header = QStringLiteral("Subsurface Shear Stress (psi)");
    model.setAxisTitle(Axis::X, QStringLiteral("Sub-Surface Depth(in)"));
    model.setAxisTitle(Axis::Y, QStringLiteral("Shear Stress (psi)"));
    model.setAxisFontSize(Axis::X, 9);
    model.setAxisFontSize(Axis::Y, 9);
    model.setSeriesCount(1);
    model.setPointCount(51);
    for (int p = 1; p <= 51; ++p) {
        const double depth = 0.0125 * (p - 1) / 50;
        model.setX(p, depth);
        const double fromTip = 1 - depth / 0.0125;
        model.setY(1, p, 9000 + 31000 * fromTip * fromTip);
    }
    return model;
}

// The values along one axis, in order: the texts on the lowest baseline
// (X) or right-aligned on the leftmost edge (Y) that read as numbers.
std::vector<DrawnText> axisValues(const std::vector<DrawnText>& texts, Axis axis)
{
    std::vector<DrawnText> numbers;
    for (const DrawnText& text : texts) {
        bool isNumber = false;
        text.text.toDouble(&isNumber);
        if (isNumber)
            numbers.push_back(text);
    }
    std::vector<DrawnText> values;
    if (numbers.empty())
        return values;
    if (axis == Axis::X) {
        const double lowest =
            std::max_element(numbers.begin(), numbers.end(), [](auto& a, auto& b) { return a.box.bottom() < b.box.bottom(); })
                ->box.bottom();
        for (const DrawnText& text : numbers)
            if (std::abs(text.box.bottom() - lowest) < 0.5)
                values.push_back(text);
        std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return a.box.left() < b.box.left(); });
    } else {
        const double rightmost = std::min_element(numbers.begin(), numbers.end(), [](auto& a, auto& b) {
                                     return a.box.right() < b.box.right();
                                 })->box.right();
        for (const DrawnText& text : numbers)
            if (std::abs(text.box.right() - rightmost) < 0.5)
                values.push_back(text);
        std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return a.box.top() > b.box.top(); });
    }
    return values;
}

std::vector<DrawnText> drawnValues(const ChartModel& model, QSize size, int dotsPerInch, Axis axis)
{
    RecordingDevice device(size, dotsPerInch);
    {
        QPainter painter(&device);
        paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), model);
    }
    return axisValues(device.engine.texts, axis);
}

std::string textsOf(const std::vector<DrawnText>& values)
{
    QStringList texts;
    for (const DrawnText& value : values)
        texts << value.text;
    return texts.join(QLatin1Char(' ')).toStdString();
}

// Each value's box clear of the next one's by at least `clearance` pixels.
void expectApart(const std::vector<DrawnText>& values, Axis axis, double clearance)
{
    for (std::size_t k = 1; k < values.size(); ++k) {
        const QRectF& before = values[k - 1].box;
        const QRectF& after = values[k].box;
        const double gap = axis == Axis::X ? after.left() - before.right() : before.top() - after.bottom();
        EXPECT_GE(gap, clearance) << values[k - 1].text.toStdString() << " runs into " << values[k].text.toStdString();
    }
}

// The screen's chart control, 504 x 304 pixels at 96 dpi, shows the depth
// scale's every step of 0.0025 in; a graph's cell on the printed page,
// 4680 x 4320 twips (312 x 288 pixels of the page, drawn at three times
// that size and resolution), has room for fewer: the values keep apart by
// a digit's width there too.
TEST(AxisValues, KeepApartOnAPrintedCellAndStayAsTheyWereOnTheScreen)
{
    const ChartModel model = shearCurve();
    const std::vector<DrawnText> screen = drawnValues(model, {504, 304}, 96, Axis::X);
    EXPECT_EQ(textsOf(screen), "0.0000 0.0025 0.0050 0.0075 0.0100 0.0125");
    expectApart(screen, Axis::X, 5);

    const std::vector<DrawnText> printed = drawnValues(model, {936, 864}, 288, Axis::X);
    ASSERT_GE(printed.size(), 3u) << textsOf(printed);
    // A digit of 9 point type is 7.6 pixels wide at 96 dpi, 22.9 at 288.
    expectApart(printed, Axis::X, 20);
    // Still values of the depth scale's round steps, from its start.
    EXPECT_EQ(printed.front().text.toStdString(), "0.000");
    for (const DrawnText& value : printed)
        EXPECT_NEAR(std::fmod(value.text.toDouble() + 1e-9, 0.0025), 0, 1e-8) << value.text.toStdString();
}

TEST(AxisValues, UpAShortChartTheyKeepALineApart)
{
    ChartModel model = shearCurve();
    model.setAxisFontSize(Axis::Y, 12);
    // 40,000 psi in steps of 10,000 on a plot some 60 pixels high.
    const std::vector<DrawnText> values = drawnValues(model, {504, 150}, 96, Axis::Y);
    ASSERT_GE(values.size(), 2u);
    expectApart(values, Axis::Y, 0);
    const std::vector<DrawnText> tall = drawnValues(model, {504, 600}, 96, Axis::Y);
    EXPECT_EQ(textsOf(tall), "0 10000 20000 30000 40000");
}

// Steps of a millionth of an inch and less, as a tooth's deflection at a
// light load has: each tick reads as its own value, to the step's last digit,
// in fixed decimals or, where those would be mostly leading zeros, in
// exponent form. Worked by hand from the scale's ends and step.
TEST(AxisValues, EachTickReadsItsOwnValueDownToTheStepsLastDigit)
{
    struct Case {
        Scale scale;
        const char* texts;
    };
    for (const Case& c : {
             Case{{0, 2.5e-6, 5e-7}, "0 5e-7 1e-6 1.5e-6 2e-6 2.5e-6"},
             Case{{0, 5e-8, 1e-8}, "0 1e-8 2e-8 3e-8 4e-8 5e-8"},
             Case{{-1e-6, 1e-6, 5e-7}, "-1e-6 -5e-7 0 5e-7 1e-6"},
             Case{{119.9999998, 120.0000002, 1e-7}, "119.9999998 119.9999999 120.0000000 120.0000001 120.0000002"},
             Case{{119.9998, 120.0002, 1e-4}, "119.9998 119.9999 120.0000 120.0001 120.0002"},
             // Steps of 5e-6 and up read as they always did.
             Case{{0, 2.5e-5, 5e-6}, "0.000000 0.000005 0.000010 0.000015 0.000020 0.000025"},
             Case{{0, 0.0125, 0.0025}, "0.0000 0.0025 0.0050 0.0075 0.0100 0.0125"},
             Case{{0, 40000, 10000}, "0 10000 20000 30000 40000"},
             Case{{3e9, 3.0000004e9, 100}, "3000000000 3000000100 3000000200 3000000300 3000000400"},
             Case{{0, 4e9, 1e9}, "0 1e9 2e9 3e9 4e9"},
         }) {
        EXPECT_EQ(axisValueTexts(c.scale).join(QLatin1Char(' ')).toStdString(), c.texts)
            << c.scale.minimum << " to " << c.scale.maximum << " by " << c.scale.step;
    }
}

// Round steps from 1e-15 to 1e12, about 0 and about values far larger than
// the step, as the chart's own scaling makes them: no two ticks read alike,
// and each text reads back within half a step of its tick.
TEST(AxisValues, NoTwoTicksReadAlikeAtAnyRoundStep)
{
    for (double about : {0.0, 120.0, -0.75, 3e9}) {
        for (int exponent = -15; exponent <= 12; ++exponent) {
            for (double factor : {1.0, 2.0, 2.5, 5.0}) {
                const double step = factor * std::pow(10.0, exponent);
                // Steps a double cannot add to the value.
                if (step < 1e-11 * std::fabs(about))
                    continue;
                const Scale scale = niceScale(about, about + 4 * step);
                const QStringList texts = axisValueTexts(scale);
                ASSERT_GE(texts.size(), 2) << about << " by " << step;
                for (qsizetype k = 0; k < texts.size(); ++k) {
                    const double tick = scale.minimum + static_cast<double>(k) * scale.step;
                    bool isNumber = false;
                    const double read = texts[k].toDouble(&isNumber);
                    ASSERT_TRUE(isNumber) << texts[k].toStdString();
                    EXPECT_LE(std::fabs(read - tick), scale.step * 0.5000001 + std::fabs(tick) * 1e-15)
                        << texts[k].toStdString() << " for " << tick;
                    if (k > 0) {
                        EXPECT_NE(texts[k], texts[k - 1]) << about << " by " << scale.step;
                    }
                }
            }
        }
    }
}

// A tooth deflection curve of 0 to 2.5e-6 in, on the screen's chart and in a
// graph's cell of the printed page: the values up the Y axis all differ.
TEST(AxisValues, ADeflectionOfMillionthsShowsDistinctValuesOnScreenAndPrinted)
{
    ChartModel model;
    model.header = QStringLiteral("Tooth Deflection (in) ");
    model.setAxisFontSize(Axis::X, 9);
    model.setAxisFontSize(Axis::Y, 9);
    model.setSeriesCount(1);
    model.setPointCount(26);
    for (int p = 1; p <= 26; ++p) {
        model.setX(p, 10 + (p - 1));
        model.setY(1, p, 2.4e-6 * std::sin(3.14159265358979 * (p - 1) / 25));
    }
    for (const auto& [size, dpi] : {std::pair{QSize(504, 304), 96}, std::pair{QSize(936, 864), 288}}) {
        const std::vector<DrawnText> values = drawnValues(model, size, dpi, Axis::Y);
        ASSERT_GE(values.size(), 3u) << textsOf(values);
        for (std::size_t k = 1; k < values.size(); ++k)
            EXPECT_LT(values[k - 1].text.toDouble(), values[k].text.toDouble()) << textsOf(values);
    }
    EXPECT_EQ(textsOf(drawnValues(model, {504, 304}, 96, Axis::Y)), "0 5e-7 1e-6 1.5e-6 2e-6 2.5e-6");
}

} // namespace
} // namespace chart
