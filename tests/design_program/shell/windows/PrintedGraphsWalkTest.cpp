#include "design_program/shell/windows/WalkedProgram.h"

#include "chart/Chart.h"
#include "forms/ComboBox.h"
#include "forms/MenuItem.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportDocument.h"
#include "runtime/RuntimeError.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A printer that keeps the document it was given.
class KeptDocument : public printing::PrinterOutput {
public:
    void print(const printing::ReportDocument& document, const dialogs::PrinterChoice&, const QString&) override
    {
        printed = document;
    }
    std::optional<printing::ReportDocument> printed;
};

bool inked(const QImage& image, int x, int y) { return image.pixelColor(x, y).lightness() < 192; }

// What the X axis under a graph shows: its tick marks and the separate
// groups of ink in the row of values under them.
struct XAxisReading {
    int ticks = 0;
    int values = 0;
};

// Reads the X axis of the graph in `area`, measured from the pixels alone:
// the plot's frame ends at the lowest row crossed by a line across half the
// area; the ticks hang below it, and the first band of ink under them holds
// the values, whose glyphs stand closer than half the band's height. `unit`
// is the image's pixels to a pixel of a 96 dpi screen.
XAxisReading readXAxis(const QImage& image, const QRect& area, int unit)
{
    int frameRow = -1, frameLeft = 0, frameRight = 0;
    for (int y = area.bottom(); y >= area.top() && frameRow < 0; --y)
        for (int x = area.left(), run = 0; x <= area.right(); ++x) {
            run = inked(image, x, y) ? run + 1 : 0;
            if (run > area.width() / 2) {
                frameRow = y;
                frameLeft = x - run + 1;
                while (x < area.right() && inked(image, x + 1, y))
                    ++x;
                frameRight = x;
                break;
            }
        }
    XAxisReading reading;
    if (frameRow < 0)
        return reading;
    const int tickRow = frameRow + 2 * unit;
    for (int x = frameLeft - 2 * unit; x <= frameRight + 2 * unit; ++x)
        if (inked(image, x, tickRow) && !inked(image, x - 1, tickRow))
            ++reading.ticks;

    const auto rowInked = [&](int y) {
        for (int x = frameLeft; x <= frameRight; ++x)
            if (inked(image, x, y))
                return true;
        return false;
    };
    int top = frameRow + 5 * unit + 1;
    while (top <= area.bottom() && !rowInked(top))
        ++top;
    int bottom = top;
    while (bottom < area.bottom() && rowInked(bottom + 1))
        ++bottom;
    const int closest = (bottom - top + 1) / 2;
    int lastInk = -closest - 1;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = inked(image, x, y);
        if (!ink)
            continue;
        if (x - lastInk > closest)
            ++reading.values;
        lastInk = x;
    }
    return reading;
}

// The default design walked to its graphs, printed from the File menu.
class PrintedGraphsWalk : public WalkedProgram {
protected:
    void walkTheDefaultDesign()
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(0);
        for (int step = 0; step < 12 && current() != "Scoring and SubShear Graphs"; ++step)
            next();
        ASSERT_EQ(current(), "Scoring and SubShear Graphs");
    }
    chart::Chart& mainChart() { return main().get<chart::Chart>(QStringLiteral("Chart2D1")); }
};

// The subsurface shear graph's depths, 0 to 0.0125 in by 0.0025, fit on the
// screen's chart; in a sixth of the printed page they ran together into one
// string of digits. Printed, each value stands apart under its tick; the
// screen keeps all six.
TEST_F(PrintedGraphsWalk, TheSubsurfaceGraphsDepthsStandApartOnThePrintedPageAsOnTheScreen)
{
    walkTheDefaultDesign();
    press(main(), "cmdGraphShear");
    ASSERT_EQ(mainChart().model().header.left(16), QStringLiteral("Subsurface Shear"));
    const QImage screen = mainChart().grab();
    const XAxisReading shown = readXAxis(screen, screen.rect(), 1);
    EXPECT_EQ(shown.ticks, 6);
    EXPECT_EQ(shown.values, shown.ticks);

    KeptDocument kept;
    printing::ScopedPrinterOutput scope(kept);
    dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
    dialogs.answerCheckableMessage(4, true);
    main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(kept.printed.has_value());
    const printing::ReportDocument& report = *kept.printed;
    const int last = report.pageCount() - 1;
    std::vector<QRectF> cells;
    for (const auto& item : report.pages.at(static_cast<std::size_t>(last)).items)
        if (const auto* picture = std::get_if<printing::PictureItem>(&item))
            cells.push_back(picture->rect);
    ASSERT_EQ(cells.size(), 6u);
    // Down the right column: loads, subsurface shear, deflections. At 288
    // dpi a twip is a fifth of a pixel, and a 96 dpi pixel three.
    const QImage page = printing::pageImage(report, last, 288);
    const QRectF& shear = cells[4];
    const QRect area((shear.topLeft() / 5).toPoint(), (shear.size() / 5).toSize());
    const XAxisReading printed = readXAxis(page, area, 3);
    EXPECT_GE(printed.ticks, 3);
    EXPECT_EQ(printed.values, printed.ticks) << "values run together";
    // The graphs step still shows the graph it showed last, at its own size.
    EXPECT_EQ(mainChart().grab().size(), screen.size());
    EXPECT_EQ(mainChart().model().header.left(16), QStringLiteral("Subsurface Shear"));
}

// A printer that cannot be reached.
class RefusingOutput : public printing::PrinterOutput {
public:
    void print(const printing::ReportDocument&, const dialogs::PrinterChoice&, const QString&) override
    {
        runtime::raise(printing::PrinterError, "The printer Office cannot be reached");
    }
};

// The report draws its six graphs on the window's chart; a print, done,
// refused or cancelled, leaves the window on the graph it showed.
TEST_F(PrintedGraphsWalk, APrintLeavesTheGraphTheWindowShowed)
{
    walkTheDefaultDesign();
    const QString shown = mainChart().model().header;
    ASSERT_TRUE(shown.startsWith(QStringLiteral("Temperature"))) << shown.toStdString();
    const auto printFromTheMenu = [&] {
        main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
        QCoreApplication::processEvents();
    };
    KeptDocument kept;
    {
        printing::ScopedPrinterOutput scope(kept);
        dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
        dialogs.answerCheckableMessage(4, true);
        printFromTheMenu();
    }
    ASSERT_TRUE(kept.printed.has_value()) << "done";
    EXPECT_EQ(mainChart().model().header, shown) << "done";

    RefusingOutput refusing;
    {
        printing::ScopedPrinterOutput scope(refusing);
        dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
        // The question about the user information is not asked again.
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        printFromTheMenu();
    }
    const auto told = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().text.startsWith(QStringLiteral("The results report was not printed.")))
        << told.back().text.toStdString();
    EXPECT_EQ(mainChart().model().header, shown) << "refused";

    dialogs.cancelPrinter();
    printFromTheMenu();
    EXPECT_EQ(mainChart().model().header, shown) << "cancelled";
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
