/*
 * Drives the print preview window through its buttons and checks zoom stepping, page stepping,
 * printing, closing, resizing and the graphs page of the results report. Each fixture test defines
 * the window on the Forms set that the outputs object also uses. Building a report with
 * PrintDocument(true) then loads that window and lays the report out in its preview control. The
 * tests read back the control's zoom and page, the buttons' enabled state, the recording hosts and
 * the document's page items. The graph tests attach an AnalysedChart to the fake report host
 * before building, so that a graphs page follows the scoring step.
 */
#include "OutputsFakes.h"
#include "ReportFakes.h"

#include "outputs/PrintPreviewWindow.h"
#include "outputs/clsQXOutputs.h"

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "printing/PreviewControl.h"
#include "printing/ReportDocument.h"

#include <QCoreApplication>
#include <QDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace outputstest;
using cindrel::analyses::T_Chart;
using printing::PictureItem;
using printing::TextItem;
using ::testing::ElementsAre;
using ::testing::Pair;

TEST(PreviewZoom, StepsFollowTheirBandsAndStopAtTheEnds)
{
    // Zooming in adds 25 below 100, adds 50 from 100 to 199 and adds 100 from 200 to 399, so 399
    // reaches 499. Anything from 400 up is left as it is.
    const std::pair<int, int> in[] = {{10, 35}, {75, 100}, {99, 124}, {100, 150}, {199, 249}, {200, 300},
                                      {399, 499}, {400, 400}, {450, 450}};
    for (const auto& [from, to] : in)
        EXPECT_EQ(clsQXOutputs::zoomedIn(from), to) << from;
    // Zooming out takes 100 off from 201 to 400, 50 off from 101 to 200 and 25 off from 26 to 100,
    // so 26 falls to 1. Values of 25 and below stay put, and so does anything over 400.
    const std::pair<int, int> out[] = {{500, 500}, {401, 401}, {400, 300}, {201, 101}, {200, 150}, {101, 51},
                                       {100, 75},  {26, 1},    {25, 25},   {10, 10}};
    for (const auto& [from, to] : out)
        EXPECT_EQ(clsQXOutputs::zoomedOut(from), to) << from;
}

// The fixture points the recording host at the outputs object and then defines the preview window
// on the shared Forms set.
class PrintPreview : public ReportFixture {
protected:
    PrintPreview()
    {
        host.outputs = &outputs;
        cindrel::outputs::definePrintPreviewWindow(windows, host);
    }
    // This runs before the base fixture's members are destroyed, so the windows are unloaded while
    // the outputs object they were handed to still exists.
    ~PrintPreview() override { windows.unloadAll(); }

    forms::Form& window() { return windows[QStringLiteral("frmPrintPreview")]; }
    forms::CommandButton& button(const char* name) { return window().get<forms::CommandButton>(QString::fromLatin1(name)); }
    printing::PreviewControl& control() { return window().get<printing::PreviewControl>(QStringLiteral("prtPrintPreview")); }
    // Returns the picture items on a page counted from 0, in the order they were drawn.
    std::vector<PictureItem> pictures(int page) { return itemsOf<PictureItem>(page); }
    // The page (from 0) holding a text, -1 when none does.
    int pageOf(const std::string& text)
    {
        // Pages are scanned in order and only exact matches count, so the earliest page holding
        // the text wins.
        for (int page = 0; page < document().pageCount(); ++page)
            for (const auto& item : document().pages[page].items)
                if (const auto* found = std::get_if<TextItem>(&item); found != nullptr && found->text.toStdString() == text)
                    return page;
        return -1;
    }
    // Adds two done steps, main inputs and then scoring. With a chart attached, a graphs page
    // follows the scoring step.
    void scoringReport()
    {
        done.add("Main Inputs", "Main Inputs", "MainInputs", plainTable("k", 3));
        done.add("Scoring and SubShear Inputs", "Scoring and SubShear Inputs", "Scoring", plainTable("s", 3));
    }
};

TEST_F(PrintPreview, TheWindowHasItsRowOfButtonsAndHandsThemOverWhenLoaded)
{
    // The outputs object has no preview controls until the window loads and hands them over.
    EXPECT_FALSE(outputs.hasPreviewControls());
    window().load();
    EXPECT_EQ(window().caption(), QStringLiteral("Cindrel Print Preview"));
    struct Expected {
        const char* name;
        const char* caption;
        double left, width;
    };
    // Every button shares top 120 and height 375, and the lefts and widths set them in one row.
    // For example, Print spans 60 to 615.
    for (const Expected& expected : {Expected{"cmdPrint", "Print", 60, 555}, Expected{"cmdPreviousPage", "Prev Page", 600, 915},
                                     Expected{"cmdNextPage", "Next Page", 1500, 975}, Expected{"cmdZoomIn", "Zoom In", 2460, 855},
                                     Expected{"cmdZoomOut", "Zoom Out", 3300, 855},
                                     Expected{"cmdClosePrintPrev", "Close", 4140, 555}}) {
        forms::CommandButton& found = button(expected.name);
        EXPECT_EQ(found.caption(), QString::fromLatin1(expected.caption)) << expected.name;
        EXPECT_EQ(found.left(), expected.left) << expected.name;
        EXPECT_EQ(found.width(), expected.width) << expected.name;
        EXPECT_EQ(found.top(), 120) << expected.name;
        EXPECT_EQ(found.height(), 375) << expected.name;
    }
    EXPECT_TRUE(outputs.hasPreviewControls());
    EXPECT_EQ(&outputs.reportPrinter(), &control().printer()) << "the report is built in the window's print control";
    // Laid out for the window's size.
    EXPECT_EQ(control().left(), 20);
    EXPECT_EQ(control().top(), 550);
    // The control's size is the window's size less 180 across and less 1250 down.
    EXPECT_EQ(control().width(), window().width() - 180);
    EXPECT_EQ(control().height(), window().height() - 1250);
}

TEST_F(PrintPreview, ZoomButtonsStepFromTheReportsZoomAndRoundHalvesToEven)
{
    done.add("Main Inputs", "Main Inputs", "MainInputs", plainTable("k", 3));
    outputs.PrintDocument(true);
    // Every build starts the preview at zoom 75.
    ASSERT_EQ(control().zoom(), 75);
    std::vector<double> seen;
    for (int click = 0; click < 6; ++click) {
        button("cmdZoomIn").click();
        seen.push_back(control().zoom());
    }
    // Traced from 75: +25 gives 100, +50 gives 150 and then 200, +100 gives 300 and then 400, and
    // from there zooming in changes nothing.
    EXPECT_EQ(seen, (std::vector<double>{100, 150, 200, 300, 400, 400}));
    seen.clear();
    for (int click = 0; click < 8; ++click) {
        button("cmdZoomOut").click();
        seen.push_back(control().zoom());
    }
    // Traced from 400: -100 twice, -50 twice, then -25 three times down to 25, where zooming out
    // stops.
    EXPECT_EQ(seen, (std::vector<double>{300, 200, 150, 100, 75, 50, 25, 25}));

    // 98.5 reads as 98, 99.5 as 100.
    control().setZoom(98.5);
    button("cmdZoomIn").click();
    // 98.5 is below 100, so the 25 step applies and 98 + 25 = 123.
    EXPECT_EQ(control().zoom(), 123);
    control().setZoom(99.5);
    button("cmdZoomIn").click();
    // 99.5 lands on 100, so the 50 step applies and 100 + 50 = 150.
    EXPECT_EQ(control().zoom(), 150);
    // The next build starts again at 75.
    outputs.PrintDocument(true);
    EXPECT_EQ(control().zoom(), 75);
}

TEST_F(PrintPreview, PageButtonsStepWithinTheReportAndEnableAsThePageAllows)
{
    done.add("Main Inputs", "Main Inputs", "MainInputs", plainTable("k", 120));
    outputs.PrintDocument(true);
    // 120 rows fill at least three pages, and previewPage counts from 1.
    const int pages = control().pageCount();
    ASSERT_GE(pages, 3);
    // Captures the page and both buttons' enabled state together, so each check compares all three
    // at once.
    const auto state = [this] {
        return std::make_tuple(control().previewPage(), button("cmdPreviousPage").enabled(), button("cmdNextPage").enabled());
    };
    EXPECT_EQ(state(), std::make_tuple(1, false, true)) << "a new report opens on its first page";
    button("cmdNextPage").click();
    EXPECT_EQ(state(), std::make_tuple(2, true, true));
    // Starting from page 2, pages - 2 more clicks reach the last page.
    for (int page = 2; page < pages; ++page)
        button("cmdNextPage").click();
    EXPECT_EQ(state(), std::make_tuple(pages, true, false));
    button("cmdNextPage").click();
    EXPECT_EQ(state(), std::make_tuple(pages, true, false)) << "never past the last page";
    for (int page = pages; page > 1; --page)
        button("cmdPreviousPage").click();
    EXPECT_EQ(state(), std::make_tuple(1, false, true));

    // A report of one page has nowhere to go.
    done.removeLast();
    outputs.PrintDocument(true);
    EXPECT_EQ(state(), std::make_tuple(1, false, false));
}

TEST_F(PrintPreview, PrintAsksForThePrinterPrintsAgainAndACancelLeavesThePreview)
{
    done.add("Main Inputs", "Main Inputs", "MainInputs", plainTable("k", 120));
    outputs.PrintDocument(true);
    const int pages = control().pageCount();
    // Moves the preview to zoom 100 and page 2, so the cancel check can see that both are kept.
    button("cmdZoomIn").click();
    button("cmdNextPage").click();

    report.cancelPrinter = true;
    button("cmdPrint").click();
    EXPECT_EQ(report.printerDialogs, 1);
    EXPECT_TRUE(kept.printed.empty());
    EXPECT_EQ(control().pageCount(), pages);
    EXPECT_EQ(control().zoom(), 100) << "a cancel changes nothing";
    EXPECT_EQ(control().previewPage(), 2);

    report.cancelPrinter = false;
    button("cmdPrint").click();
    EXPECT_EQ(report.printerDialogs, 2);
    // The kept output records the page count of what it printed, which here matches the preview's
    // count.
    EXPECT_THAT(kept.printed, ElementsAre(pages));
    EXPECT_THAT(kept.printers, ElementsAre("Office"));
    // A print that goes ahead rebuilds the report, so the preview returns to page 1, whereas the
    // cancel above kept it on page 2.
    EXPECT_EQ(control().previewPage(), 1) << "the preview shows the new report";
}

TEST_F(PrintPreview, CloseUnloadsTheWindowAndTheNextReportLoadsItAgainWhereItWas)
{
    // -1 shows the window, while 0 hides it and leaves it loaded, as the checks at the end
    // confirm.
    outputs.ShowPrintPreview(-1);
    ASSERT_TRUE(window().visible());
    window().move(1500, 1200, 9000, 9000);
    button("cmdClosePrintPrev").click();
    EXPECT_FALSE(windows.isLoaded(QStringLiteral("frmPrintPreview")));
    EXPECT_FALSE(outputs.hasPreviewControls());
    // Closing stores exactly one place under the window's name, and that place keeps the left edge
    // the window had.
    ASSERT_EQ(host.places.count("frmPrintPreview"), 1u);
    EXPECT_EQ(host.places["frmPrintPreview"].left, 1500);

    done.add("Main Inputs", "Main Inputs", "MainInputs", plainTable("k", 3));
    outputs.PrintDocument(true);
    ASSERT_TRUE(windows.isLoaded(QStringLiteral("frmPrintPreview")));
    EXPECT_FALSE(window().visible()) << "building loads the window without showing it";
    // The stored place is applied when the next build reloads the window.
    EXPECT_EQ(window().left(), 1500);
    EXPECT_EQ(control().pageCount(), 1);
    outputs.ShowPrintPreview(-1);
    EXPECT_TRUE(window().visible());
    EXPECT_EQ(window().width(), 9000) << "shown with its frame, as wide as it was closed";
    outputs.ShowPrintPreview(0);
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(window().isLoaded());
}

TEST_F(PrintPreview, ResizingLaysOutThePrintControlAndATooSmallWindowIsReported)
{
    window().load();
    window().move(0, 0, 8000, 7000);
    // 8000 - 180 = 7820 across and 7000 - 1250 = 5750 down.
    EXPECT_EQ(control().width(), 8000 - 180);
    EXPECT_EQ(control().height(), 7000 - 1250);
    EXPECT_TRUE(host.errors.empty());

    // A height of 1000 would leave 1000 - 1250 = -250 for the control. One error is logged
    // instead, and the earlier size stays.
    window().move(0, 0, 3000, 1000);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_THAT(host.errors[0], ::testing::StartsWith("clsQXOutput.frmPrintScreen 380 "));
    EXPECT_EQ(control().width(), 8000 - 180) << "the control keeps its place";
    EXPECT_EQ(control().height(), 7000 - 1250);
}

TEST_F(PrintPreview, TheGraphsPageHoldsSixGraphsInTheirCellsAndTheShownGraphComesBack)
{
    scoringReport();
    done.add("Load and Elastic Coeff", "Loads", "ToothLoad", plainTable("w", 3));
    AnalysedChart analysed;
    analysed.attachTo(report);
    // Switches the chart to its load graph, which is the graph that must be showing again once all
    // six have been drawn.
    analysed.chart->cmdLoad_click();
    ASSERT_EQ(analysed.chart->GraphMode(), T_Chart::Load);

    outputs.PrintDocument(true);
    // The graphs page is the page right after the one holding the scoring heading.
    const int graphsPage = pageOf("Scoring and SubShear Inputs") + 1;
    ASSERT_GT(graphsPage, 0);
    const std::vector<PictureItem> drawn = pictures(graphsPage);
    ASSERT_EQ(drawn.size(), 6u);
    // Letter paper, inch margins: 9360 by 12960 twips inside them, cells of 4680 by 4320.
    const QRectF cells[] = {{1440, 1440, 4680, 4320}, {1440, 5760, 4680, 4320}, {1440, 10080, 4680, 4320},
                            {6120, 1440, 4680, 4320}, {6120, 5760, 4680, 4320}, {6120, 10080, 4680, 4320}};
    // The cells run down the left column and then the right one, so index 3 starts the second
    // column at 1440 + 4680 = 6120.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(drawn[i].rect, cells[i]) << "graph " << i + 1;
    // Each drawing records the header of the graph set at that moment, in drawing order; the load
    // graph is the fourth.
    EXPECT_THAT(report.drawnHeaders,
                ElementsAre("Temperature (\xC2\xB0" "F) ", "Specific Sliding (Slip Ratio)",
                            "Specific Film Thickness(FilmThickness / (RMS) )", "Tangential Load Distribution (lb) ",
                            "Subsurface Shear Stress (psi) ", "Tooth Deflection (in) "));
    // Ink in every cell: each drawn into its own place on the page.
    const QImage image = printing::pageImage(document(), graphsPage, 96);
    for (const QRectF& cell : cells) {
        // Samples each cell's centre, 300 twips above its foot. For the first cell, twips (3780,
        // 5460) become pixel (252, 364), which must carry the fake host's grey fill.
        const QPoint ground = (QPointF(cell.center().x(), cell.bottom() - 300) / 15).toPoint();
        EXPECT_EQ(image.pixelColor(ground), QColor(200, 200, 200)) << ground.x() << "," << ground.y();
    }
    // What follows starts on a page of its own, not over the graphs.
    EXPECT_EQ(pageOf("Loads"), graphsPage + 1);
    // The document ends with the graphs page and the page that holds the Loads section.
    EXPECT_EQ(document().pageCount(), graphsPage + 2);
    // The graph the window showed comes back, not the page's last.
    EXPECT_EQ(analysed.chart->GraphMode(), T_Chart::Load);
    EXPECT_EQ(analysed.shared.surface.header.text, "Tangential Load Distribution (lb) ");
    // The recording surface is no longer held once printing is done.
    EXPECT_FALSE(analysed.shared.surface.held);
}

TEST_F(PrintPreview, AGraphThatFailsLeavesItsCellEmptyAndTheRestPrint)
{
    scoringReport();
    // Without shear data, the sub-surface shear graph has nothing to draw.
    AnalysedChart analysed(false);
    analysed.attachTo(report);
    // Remembers which graph is showing and checks that it is not the deflection graph.
    const std::int32_t shown = analysed.chart->GraphMode();
    ASSERT_NE(shown, T_Chart::Deflection);
    outputs.PrintDocument(true);
    // Main inputs and scoring are on page 0, and the graphs are on page 1.
    ASSERT_EQ(document().pageCount(), 2);
    const std::vector<PictureItem> drawn = pictures(1);
    ASSERT_EQ(drawn.size(), 5u);
    for (const PictureItem& picture : drawn)
        EXPECT_NE(picture.rect, QRectF(6120, 5760, 4680, 4320)) << "the sub-surface cell stays empty";
    // Exactly one note carrying the graph prefix records the failure.
    EXPECT_EQ(std::count_if(host.notes.begin(), host.notes.end(),
                            [](const std::string& note) { return note.rfind("PrintDocument, graph: ", 0) == 0; }),
              1);
    EXPECT_EQ(analysed.chart->GraphMode(), shown) << "the graph shown before comes back, though one failed";
}

TEST_F(PrintPreview, ADesignWhoseAnalysesNeverRanHasNoGraphsPage)
{
    scoringReport();
    // With no chart object attached, the scoring rows print but no graphs page follows them.
    outputs.PrintDocument(true);
    EXPECT_EQ(document().pageCount(), 1);
    EXPECT_TRUE(pictures(0).empty());
    EXPECT_NE(pageOf("s0"), -1);
}

} // namespace
