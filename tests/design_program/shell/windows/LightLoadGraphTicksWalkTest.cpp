#include "design_program/shell/windows/WalkedProgram.h"

#include "chart/Chart.h"
#include "chart/ChartPainter.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportDocument.h"
#include "support/TextRecordingDevice.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace light_load_graph_ticks {

// A printer that keeps the document it was given.
class KeptReport : public printing::PrinterOutput {
public:
    void print(const printing::ReportDocument& document, const dialogs::PrinterChoice&, const QString&) override
    {
        printed = document;
    }
    std::optional<printing::ReportDocument> printed;
};

using testsupport::DrawnText;
using testsupport::RecordingDevice;

// The numbers a chart draws right-aligned at the leftmost column: the
// values up a graph's Y axis, bottom to top.
std::vector<QString> yAxisValuesOf(const std::vector<DrawnText>& texts)
{
    std::vector<DrawnText> numbers;
    for (const auto& text : texts) {
        bool isNumber = false;
        text.text.toDouble(&isNumber);
        if (isNumber)
            numbers.push_back(text);
    }
    std::vector<QString> values;
    if (numbers.empty())
        return values;
    double rightEdge = numbers.front().box.right();
    for (const auto& number : numbers)
        rightEdge = std::min(rightEdge, number.box.right());
    std::vector<DrawnText> column;
    for (const auto& number : numbers)
        if (std::abs(number.box.right() - rightEdge) < 0.5)
            column.push_back(number);
    std::sort(column.begin(), column.end(), [](auto& a, auto& b) { return a.box.top() > b.box.top(); });
    for (const auto& number : column)
        values.push_back(number.text);
    return values;
}

std::string joined(const std::vector<QString>& texts)
{
    std::string all;
    for (const QString& text : texts) {
        if (!all.empty())
            all += ' ';
        all += text.toStdString();
    }
    return all;
}

// Up the Y axis each value reads as its own, and they climb.
void expectDistinctRisingValues(const std::vector<QString>& values, const char* where)
{
    ASSERT_GE(values.size(), 3u) << where << ": " << joined(values);
    for (std::size_t k = 1; k < values.size(); ++k)
        EXPECT_LT(values[k - 1].toDouble(), values[k].toDouble()) << where << ": " << joined(values);
}

// The default design at 0.1 hp: its teeth bend by millionths of an inch.
class LightLoadGraphTicks : public WalkedProgram {
protected:
    void walkTheDefaultDesignAtATenthOfAHorsepower()
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::TextBox>(QStringLiteral("txtPowerInput1")).setText(QStringLiteral("0.1"));
        for (int step = 0; step < 12 && current() != "Scoring and SubShear Graphs"; ++step)
            next();
        ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    }
    chart::Chart& mainChart() { return main().get<chart::Chart>(QStringLiteral("Chart2D1")); }

    // The folder the test was started in.
    const std::filesystem::path runFolder = std::filesystem::current_path();
};

TEST_F(LightLoadGraphTicks, TheToothDeflectionGraphsValuesDifferOnScreenAndOnThePrintedPage)
{
    walkTheDefaultDesignAtATenthOfAHorsepower();
    press(main(), "cmdGraphDeflection");
    ASSERT_EQ(mainChart().model().header, QStringLiteral("Tooth Deflection (in) "));
    // The step this is about: a scale of millionths of an inch.
    const chart::Scale scale = mainChart().model().scale(chart::Axis::Y);
    ASSERT_LE(scale.step, 1e-6) << scale.maximum;

    const QStringList texts = chart::axisValueTexts(scale);
    const std::set<QString> different(texts.begin(), texts.end());
    EXPECT_EQ(different.size(), static_cast<std::size_t>(texts.size())) << texts.join(' ').toStdString();

    // What the screen's chart draws; and what the printed graphs page draws
    // of the same graph: the chart at three times a cell's 312 x 288 pixels
    // and resolution, as the page's pictures are made.
    const QImage screen = mainChart().grab();
    struct Drawn {
        const char* where;
        QSize size;
        int dotsPerInch;
    };
    for (const Drawn& drawn : {Drawn{"screen", screen.size(), 96}, Drawn{"printed", QSize(936, 864), 288}}) {
        RecordingDevice device(drawn.size, drawn.dotsPerInch);
        QPainter painter(&device);
        mainChart().draw(painter, QRectF(QPointF(0, 0), QSizeF(drawn.size)));
        painter.end();
        expectDistinctRisingValues(yAxisValuesOf(device.engine.texts), drawn.where);
    }

    // For a look by eye, beside the test run: the screen's graph and the
    // printed graphs page.
    const std::filesystem::path artefacts = runFolder / "chart-artefacts";
    std::filesystem::create_directories(artefacts);
    EXPECT_TRUE(screen.save(QString::fromStdString((artefacts / "Deflection-0.1hp.png").string())));
    KeptReport kept;
    printing::ScopedPrinterOutput scope(kept);
    dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
    dialogs.answerCheckableMessage(4, true);
    main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(kept.printed.has_value());
    const printing::ReportDocument& report = *kept.printed;
    const QImage page = printing::pageImage(report, report.pageCount() - 1, 144);
    EXPECT_TRUE(page.save(QString::fromStdString((artefacts / "GraphsPage-0.1hp.png").string())));
}

} // namespace light_load_graph_ticks
