/*
 * Walks the default design to its scoring graphs, then prints or previews the results report from
 * the File menu and checks what was built. The fixture clicks menu items on the main window and
 * reads the report document back from the outputs object, page by page, as text items and picture
 * cells. Printing is routed to a test output through ScopedPrinterOutput, either keeping page
 * counts or throwing. Scripted dialogs answer the printer, file, checkable question and message
 * box requests, and the tests count those requests to prove which questions came and which did
 * not.
 */
#include "design_program/shell/windows/WalkedProgram.h"

#include "chart/Chart.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportDocument.h"

#include "support/PdfReader.h"

#include <QApplication>
#include <QCursor>
#include <QDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

namespace {

using printing::ReportDocument;
using printing::TextItem;

// Stands in for a real printer and records how many pages each document handed to it had, so a
// test can count prints and compare them with the report that was built.
class KeptOutput : public printing::PrinterOutput {
public:
    void print(const ReportDocument& document, const dialogs::PrinterChoice&, const QString&) override
    {
        // Only the page count is kept, not the document, so later reports cannot change what was
        // recorded.
        printed.push_back(document.pageCount());
    }
    std::vector<int> printed;
};

// A printer that fails with an error the report does not expect, noting the
// cursor it was called under.
class FailingOutput : public printing::PrinterOutput {
public:
    void print(const ReportDocument&, const dialogs::PrinterChoice&, const QString&) override
    {
        // A null override cursor means none is set; that case is recorded as the arrow, the same
        // as the field's default.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeWhilePrinting = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
        // Throws a plain runtime_error so the test can check that the menu click still returns
        // normally and that the message quotes this text.
        throw std::runtime_error("printer went away");
    }
    // Starts as the arrow, so a print that never reaches this output never looks as though it ran
    // under the wait cursor.
    Qt::CursorShape shapeWhilePrinting = Qt::ArrowCursor;
};

// The default design walked to its last step, then printed and previewed
// from the File menu.
class ResultsReportWalk : public WalkedProgram {
protected:
    void walkTheDefaultDesign()
    {
        ASSERT_NO_FATAL_FAILURE(walkSpurToToothProportions());
        for (int member : {0, 1})
            main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), member).setListIndex(0);
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        // Presses Next at most five times, stopping early at the graphs step; the bound keeps a
        // walk that never arrives from looping forever, and the assert below reports it.
        for (int step = 0; step < 5 && current() != "Scoring and SubShear Graphs"; ++step)
            next();
        ASSERT_EQ(current(), "Scoring and SubShear Graphs");
    }
    void menu(const char* name)
    {
        main().get<forms::MenuItem>(QString::fromLatin1(name)).click();
        // Runs posted events so that work queued by the click is done before the test reads
        // windows or the report.
        QCoreApplication::processEvents();
    }
    // The report printer's last built document; after a cancelled print it holds no pages (see the
    // Print test).
    const ReportDocument& report() { return startup->gobjOutputs()->reportPrinter().document(); }
    std::vector<std::string> texts(int page)
    {
        std::vector<std::string> found;
        // Keeps only TextItem entries, in page order; at() throws on a page index past the end.
        for (const auto& item : report().pages.at(page).items)
            if (const auto* text = std::get_if<TextItem>(&item))
                found.push_back(text->text.toStdString());
        return found;
    }
    bool previewShown()
    {
        const forms::Form* preview = startup->windows().find(QStringLiteral("frmPrintPreview"));
        // find returns null for a window never created, so that is checked before asking whether
        // it is loaded and visible.
        return preview != nullptr && preview->isLoaded() && const_cast<forms::Form*>(preview)->visible();
    }
    const chart::Chart& mainChart() { return main().get<chart::Chart>(QStringLiteral("Chart2D1")); }
};

TEST_F(ResultsReportWalk, TheDefaultDesignsReportHoldsEveryPrintedStepInOrderAndShowsInThePreview)
{
    walkTheDefaultDesign();
    // Storing every user field keeps the question about missing user information from being asked,
    // which is checked after the preview.
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"CompanyName", "Ridgeway Gear Works"}, {"UserName", "A. Fielding"}, {"AddressLine1", "12 Mill Lane"},
             {"City", "Dayton"}, {"State", "OH"}, {"ZipCode", "45402"}, {"PhoneNumber", "937 555 0100"},
             {"EMail", "design@ridgeway.example"}})
        startup->gobjRegisty()->UserInfo(name, value);
    main().get<forms::Label>(QStringLiteral("lblRunNotes"))
        .setCaption(QStringLiteral("Spur pair for the ~dblquotesB~dblquotes conveyor drive, hardened and ground."));
    // Shows the shear graph before previewing, so the test can check that building the report
    // leaves this graph on screen.
    press(main(), "cmdGraphShear");
    menu("mnuFilePrintPreview");
    EXPECT_TRUE(dialogs.requestsOf<dialogs::CheckableMessageRequest>().empty()) << "the user information is all there";
    ASSERT_TRUE(previewShown());
    const auto first = texts(0);
    for (const char* line : {"Ridgeway Gear Works", "A. Fielding", "12 Mill Lane", "Dayton, OH  45402", "937 555 0100",
                             "design@ridgeway.example", "NOTES:",
                             "Spur pair for the \"B\" conveyor drive, hardened and ground."})
        EXPECT_EQ(std::count(first.begin(), first.end(), line), 1) << line;

    // The headings of the printed steps, in the path's order.
    std::vector<std::string> headings;
    const cindrel::sequence::StateCollection& steps = navigator().StateCollection();
    // Only steps with PrintVariables set contribute a heading, taken in the collection's order.
    for (const auto* step : steps.Items())
        if (step->PrintVariables)
            headings.push_back(step->PrintHeading);
    ASSERT_GE(headings.size(), 6u);
    std::vector<std::string> all;
    const int pages = report().pageCount();
    for (int page = 0; page < pages; ++page) {
        const auto pageTexts = texts(page);
        all.insert(all.end(), pageTexts.begin(), pageTexts.end());
        // Page index 0 of a three-page report must carry "Page 1 of 3".
        const std::string number = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        EXPECT_EQ(std::count(pageTexts.begin(), pageTexts.end(), number), 1) << number;
        EXPECT_EQ(std::count(pageTexts.begin(), pageTexts.end(), "Cindrel results:"), 1) << "the default design";
        EXPECT_EQ(std::count(pageTexts.begin(), pageTexts.end(), "File: not saved"), 1) << "never the template's name";
    }
    auto at = all.begin();
    for (const std::string& heading : headings) {
        // Each search starts where the last heading was found, so the headings must appear in
        // order; once one is missing, the iterator sits at the end and every later heading also
        // fails.
        at = std::find(at, all.end(), heading);
        EXPECT_NE(at, all.end()) << heading << " missing or out of order";
    }
    // The graphs page closes the report after the scoring inputs.
    const auto last = texts(pages - 1);
    // No "Variable" table header on the last page: it holds graphs only.
    EXPECT_EQ(std::find(last.begin(), last.end(), "Variable"), last.end());
    const std::string scoring = navigator().state("Scoring and SubShear Inputs").PrintHeading;
    EXPECT_EQ(std::count(all.begin(), all.end(), scoring), 1);
    // The scoring heading's index must fall before the texts of the last page, that is, on an
    // earlier page.
    EXPECT_EQ(std::find(all.begin(), all.end(), scoring) - all.begin() < static_cast<long>(all.size() - last.size()), true)
        << "the scoring inputs come before the graphs page";
    // Six graphs fill the six cells of the last page, each with ink of its own.
    std::vector<QRectF> cells;
    for (const auto& item : report().pages.at(pages - 1).items)
        if (const auto* picture = std::get_if<printing::PictureItem>(&item))
            cells.push_back(picture->rect);
    // Cells are 4680 by 4320 in two columns (x 1440 and 1440 + 4680 = 6120) of three rows (y 1440,
    // 5760, 10080, stepping by 4320), listed column by column.
    EXPECT_THAT(cells, ::testing::ElementsAre(QRectF(1440, 1440, 4680, 4320), QRectF(1440, 5760, 4680, 4320),
                                              QRectF(1440, 10080, 4680, 4320), QRectF(6120, 1440, 4680, 4320),
                                              QRectF(6120, 5760, 4680, 4320), QRectF(6120, 10080, 4680, 4320)));
    const QImage graphs = printing::pageImage(report(), pages - 1, 96);
    for (const QRectF& cell : cells) {
        // Dividing by 15 maps report units to pixels at 96 dpi (1440 / 96 = 15): the cell at
        // 1440,1440 becomes 96,96, sized 312 by 288 pixels.
        const QRect pixels((cell.topLeft() / 15).toPoint(), (cell.size() / 15).toSize());
        int ink = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                ink += graphs.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        EXPECT_GT(ink, pixels.width() * pixels.height() / 100) << "no graph drawn at " << cell.x() << "," << cell.y();
    }
    // The graph the walk left on screen, the subsurface shear, stays there,
    // not the page's last.
    EXPECT_EQ(navigator().pobjChart->GraphMode(), cindrel::analyses::T_Chart::SubShear);
    EXPECT_EQ(mainChart().model().header, QStringLiteral("Subsurface Shear Stress (psi) "));

    // Pictures of the pages, to look at.
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/print-artefacts"));
    // The page pictures and PDF go into a folder beside the test binary; mkpath of "." creates
    // that folder itself.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (int page = 0; page < pages; ++page)
        EXPECT_TRUE(printing::pageImage(report(), page, 110).save(folder.filePath(QStringLiteral("report-page-%1.png").arg(page + 1))));
    QString error;
    EXPECT_TRUE(printing::writePdf(report(), folder.filePath(QStringLiteral("report.pdf")), QStringLiteral("report"), &error))
        << error.toStdString();
}

TEST_F(ResultsReportWalk, PrintFromTheFileMenuGoesToThePrinterChosenAndACancelPrintsNothing)
{
    walkTheDefaultDesign();
    KeptOutput kept;
    // Routes every print to the keeping output until the scope ends.
    printing::ScopedPrinterOutput scope(kept);
    dialogs.cancelPrinter();
    menu("mnuFilePrint");
    EXPECT_TRUE(kept.printed.empty());
    EXPECT_TRUE(dialogs.requestsOf<dialogs::CheckableMessageRequest>().empty()) << "no question after a cancel";
    // A cancelled printer choice builds no report at all, so the question about user information
    // is never reached.
    EXPECT_EQ(report().pageCount(), 0);

    // No user information is stored yet: the question comes, answered No and silenced.
    dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
    // The answer also sets the question's check, which is what keeps the next print from asking
    // again.
    dialogs.answerCheckableMessage(4, true);
    menu("mnuFilePrint");
    ASSERT_EQ(kept.printed.size(), 1u);
    EXPECT_EQ(kept.printed[0], report().pageCount());
    // The report printed is the one just built, at least two pages long.
    EXPECT_GE(kept.printed[0], 2);
    // The question silenced, the next report is built without it.
    dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
    menu("mnuFilePrint");
    // Still a single checkable request across both prints: the silenced question was not asked
    // again.
    EXPECT_EQ(dialogs.requestsOf<dialogs::CheckableMessageRequest>().size(), 1u);
    EXPECT_EQ(kept.printed.size(), 2u);
}

// On a machine with no printer at all the PDF printer is there: the report
// lands in the file named, every page of it. A file that cannot be written
// is told to the user with the reason, run notes or not.
TEST_F(ResultsReportWalk, PrintToThePdfPrinterWritesTheWholeReportOrSaysWhyNot)
{
    walkTheDefaultDesign();
    const QString pdf = QString::fromLatin1(dialogs::PdfPrinterName);
    dialogs.answerPrinter({.printerName = pdf});
    // The file is answered without an extension and is read back as results.pdf, so the extension
    // is expected to be added.
    dialogs.answerFile(QString::fromStdString(folder.file("results").string()));
    dialogs.answerCheckableMessage(4, true);
    menu("mnuFilePrint");
    const testsupport::PdfContents read = testsupport::readPdf(QString::fromStdString(folder.file("results.pdf").string()));
    ASSERT_GE(report().pageCount(), 2);
    ASSERT_EQ(read.pages, report().pageCount()) << read.error.toStdString();
    EXPECT_TRUE(read.pageTexts.front().contains(QStringLiteral("Cindrel results:")));
    EXPECT_TRUE(read.allText().contains(QStringLiteral("Main Inputs")));
    // The last page must read "Page N of N", with N the page count the reader found.
    EXPECT_TRUE(read.pageTexts.back().contains(QStringLiteral("Page %1 of %1").arg(read.pages)));
    EXPECT_TRUE(dialogs.requestsOf<dialogs::MessageBoxRequest>().empty());

    // The folder "gone" is never created, so this file cannot be written.
    const QString unwritable = QString::fromStdString(folder.file("gone/results.pdf").string());
    // The PDF file is given with the printer choice itself; unusedAnswers being zero at the end
    // shows no file dialog consumed another answer.
    dialogs.answerPrinter({.printerName = pdf, .pdfFile = unwritable});
    dialogs.answerMessageBox(dialogs::ButtonOK);
    menu("mnuFilePrint");
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    // The message opens with a fixed sentence and a blank line before the reason.
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The results report was not printed.\r\n\r\n")));
    EXPECT_TRUE(boxes[0].text.contains(unwritable)) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("run log"), Qt::CaseInsensitive));
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

// A printer that fails does so under the wait cursor; the user is told, and
// the normal cursor comes back rather than the wait cursor staying for the
// rest of the session.
TEST_F(ResultsReportWalk, APrintThatFailsUnderTheBusyCursorSaysSoAndGivesTheNormalCursorBack)
{
    // No walk is done here: printing starts from the program's opening state.
    FailingOutput failing;
    printing::ScopedPrinterOutput scope(failing);
    dialogs.answerPrinter({.printerName = QStringLiteral("Office")});
    dialogs.answerCheckableMessage(4, true);
    dialogs.answerMessageBox(dialogs::ButtonOK);
    // The output's exception must be caught and reported, never leave the menu click.
    EXPECT_NO_THROW(menu("mnuFilePrint"));
    EXPECT_EQ(failing.shapeWhilePrinting, Qt::WaitCursor);
    // No override cursor may remain once the failed print has been reported.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The results report was not printed."))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("printer went away"))) << boxes[0].text.toStdString();
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
