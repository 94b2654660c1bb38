/*
 * Tests the report printer, which lays out paragraphs, text, tables and pictures as positioned
 * items on the pages of a ReportDocument, measured in twips. The fixture calls startDoc first.
 * Each test adds content, calls endDoc, and then reads document(). After that, the finished
 * document goes to pageImage for rendering, to writePdf, or to printDocument through whichever
 * PrinterOutput is installed. The helpers pull a page's text items out of the document and measure
 * them with twipsFont, so that widths compare directly with baseline positions. The preview tests
 * build a PreviewControl on a form and drive its own ReportPrinter.
 */
#include "printing/PreviewControl.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportPrinter.h"

#include "forms/Form.h"
#include "forms/Layout.h"

#include "support/ErrorCapture.h"
#include "support/PdfReader.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace printing;
using testsupport::errorNumberOf;

// Letter paper with 1-inch margins: text between x 1440 and 10800, y 1440 and 14400.
constexpr double Left = 1440;
// Letter is 8.5 inches wide, which is 8.5 × 1440 = 12240 twips, so the right margin falls at
// 10800.
constexpr double Right = 12240 - 1440;
// Eleven inches is 15840 twips, so the bottom margin falls at 14400; no text baseline is expected
// to pass it.
constexpr double Bottom = 15840 - 1440;
// The four column widths add up to 8900 twips; as the first test checks, > gives right, ^ gives
// centre and < gives left alignment.
const QString PairFormat = QStringLiteral(">+1400|^+1500|^+1500|<+4500");
// Header cells are split by | and the row ends with ;, while {\b ...} marks the cell bold and is
// expected to be stripped from the printed text.
const QString PairHeader = QStringLiteral("{\\b Variable}|{\\b Pinion}|{\\b Gear}|{\\b Description};");

// Keeps only the text items of one page, in the order the printer added them; at() throws for a
// page past the end.
std::vector<TextItem> textsOf(const ReportDocument& document, int page)
{
    std::vector<TextItem> texts;
    for (const PageItem& item : document.pages.at(page).items)
        if (const auto* text = std::get_if<TextItem>(&item))
            texts.push_back(*text);
    return texts;
}

// Matches whole item text exactly, so a word the printer placed as part of a longer item is not
// found.
std::optional<TextItem> find(const ReportDocument& document, int page, const QString& text)
{
    for (const TextItem& item : textsOf(document, page))
        if (item.text == text)
            return item;
    return std::nullopt;
}

// Uses the printer's own twips font, so the result adds directly to a baseline x.
double widthOf(const TextItem& item) { return QFontMetricsF(twipsFont(item.style)).horizontalAdvance(item.text); }

// Every test starts with a document already begun, so the calls it makes land on page one.
class Printer : public ::testing::Test {
protected:
    void SetUp() override { printer.startDoc(); }
    ReportPrinter printer;
};

TEST_F(Printer, TableCellsSitInTheirColumnsByTheFormatsAlignment)
{
    // Worked numbers: the margins are 9360 apart, and (9360 − 8900) / 2 = 230 puts the table's
    // left edge at 1440 + 230 = 1670.
    printer.addTable(PairFormat, PairHeader, QStringLiteral("N|12|40|Number of teeth"), Qt::white, Qt::white, false);
    printer.endDoc();
    const ReportDocument& document = printer.document();
    // The 8900-twip table centred between margins 9360 apart starts at 1670;
    // the cells keep 80 twips from their edges.
    const std::optional<TextItem> key = find(document, 0, "N");
    ASSERT_NE(key, std::nullopt);
    // The right-aligned key ends 80 twips short of its column's right edge: 1670 + 1400 − 80 =
    // 2990.
    EXPECT_NEAR(key->baseline.x() + widthOf(*key), 1670 + 1400 - 80, 1);
    const std::optional<TextItem> pinion = find(document, 0, "12");
    ASSERT_NE(pinion, std::nullopt);
    // The centred cell's middle sits at half its 1500-wide column: 1670 + 1400 + 750 = 3820.
    EXPECT_NEAR(pinion->baseline.x() + widthOf(*pinion) / 2, 1670 + 1400 + 750, 1);
    const std::optional<TextItem> description = find(document, 0, "Number of teeth");
    ASSERT_NE(description, std::nullopt);
    // The left-aligned description starts 80 twips past its column's left edge: 1670 + 4400 + 80 =
    // 6150.
    EXPECT_NEAR(description->baseline.x(), 1670 + 1400 + 1500 + 1500 + 80, 1);
    // The header stands above the row, bold, its markup gone.
    const std::optional<TextItem> variable = find(document, 0, "Variable");
    ASSERT_NE(variable, std::nullopt);
    EXPECT_TRUE(variable->style.bold);
    // Y grows down the page, so the header's smaller baseline means it sits above the row.
    EXPECT_LT(variable->baseline.y(), key->baseline.y());
    EXPECT_FALSE(find(document, 0, "12")->style.bold);
}

TEST_F(Printer, TheHeaderFlagLeavesTheHeaderOutAndAnEmptyTableAddsNothing)
{
    // The last argument set to true leaves the header row out even though header text is given.
    printer.addTable(PairFormat, PairHeader, QStringLiteral("m|3|3|Module"), Qt::white, Qt::white, true);
    EXPECT_EQ(find(printer.document(), 0, "Variable"), std::nullopt);
    EXPECT_NE(find(printer.document(), 0, "Module"), std::nullopt);
    const double y = printer.currentY();
    const auto items = printer.document().pages[0].items.size();
    // An empty body adds nothing, whether the header is empty or present but switched off.
    printer.addTable(PairFormat, QString(), QString(), Qt::white, Qt::white, false);
    printer.addTable(PairFormat, PairHeader, QString(), Qt::white, Qt::white, true);
    // Exact equality, because an empty table must not move the write position at all.
    EXPECT_EQ(printer.currentY(), y);
    EXPECT_EQ(printer.document().pages[0].items.size(), items);
}

TEST_F(Printer, ALongTableBreaksAcrossPagesWithItsHeaderOnEachAndNoRowLost)
{
    QStringList rows;
    for (int row = 0; row < 200; ++row)
        rows.append(QStringLiteral("K%1|%2|%3|Row %1").arg(row).arg(row * 2).arg(row * 3));
    // Every key cell starts with K and no other cell does, so the loop below can pick out exactly
    // one cell per row.
    printer.addTable(PairFormat, PairHeader, rows.join(QStringLiteral("\r\n")), Qt::white, Qt::white, false);
    printer.endDoc();
    const ReportDocument& document = printer.document();
    // Two hundred rows cannot fit on fewer than three pages.
    ASSERT_GE(document.pageCount(), 3);
    int next = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const auto texts = textsOf(document, page);
        ASSERT_FALSE(texts.empty());
        // Each page must begin with the repeated header.
        EXPECT_EQ(texts.front().text, QStringLiteral("Variable")) << "page " << page + 1;
        for (const TextItem& text : texts) {
            EXPECT_LE(text.baseline.y(), Bottom) << text.text.toStdString();
            if (text.text.startsWith(u'K')) {
                // The index carries across pages, so a row that is repeated or dropped at a break
                // fails here.
                EXPECT_EQ(text.text, QStringLiteral("K%1").arg(next)) << "rows in order, each once";
                ++next;
            }
        }
    }
    EXPECT_EQ(next, 200);
}

// A continuation heads every page a table runs onto, in place of the
// table's repeated header; a page begun by the caller gets none, and a new
// document starts without it.
TEST_F(Printer, AContinuationHeadsEachPageATableRunsOntoInPlaceOfItsHeader)
{
    int runs = 0;
    // The callback runs when the table moves onto a new page; it writes its own one-line,
    // header-less table and counts how often it is called.
    printer.setTableContinuation([&] {
        ++runs;
        printer.addTable(QStringLiteral("<+8900"), QString(), QStringLiteral("Rows (continued)"), Qt::white, Qt::white, true);
    });
    QStringList rows;
    for (int row = 0; row < 200; ++row)
        rows.append(QStringLiteral("K%1|%2|%3|Row %1").arg(row).arg(row * 2).arg(row * 3));
    printer.addTable(PairFormat, PairHeader, rows.join(QStringLiteral("\r\n")), Qt::white, Qt::white, false);
    // A page the caller begins must not trigger the continuation.
    printer.newPage();
    printer.paragraph(QStringLiteral("After"));
    printer.endDoc();
    const ReportDocument& document = printer.document();
    const int pages = document.pageCount();
    ASSERT_GE(pages, 4);
    // Only the pages between the first and the caller's last page get a continuation; with 5
    // pages, for example, that is 3 runs.
    EXPECT_EQ(runs, pages - 2);
    EXPECT_EQ(textsOf(document, 0).front().text, QStringLiteral("Variable"));
    for (int page = 1; page < pages - 1; ++page) {
        const auto texts = textsOf(document, page);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, QStringLiteral("Rows (continued)")) << "page " << page + 1;
        // A row key directly after the continuation shows that the table's own header was not
        // repeated on that page.
        EXPECT_TRUE(texts[1].text.startsWith(u'K')) << "page " << page + 1 << ": " << texts[1].text.toStdString();
    }
    EXPECT_EQ(textsOf(document, pages - 1).front().text, QStringLiteral("After"));

    // Starting a new document is expected to drop the continuation, so the count stays the same
    // and page two begins with the header again.
    printer.startDoc();
    printer.addTable(PairFormat, PairHeader, rows.join(QStringLiteral("\r\n")), Qt::white, Qt::white, false);
    EXPECT_EQ(runs, pages - 2) << "a new document starts without the continuation";
    EXPECT_EQ(textsOf(printer.document(), 1).front().text, QStringLiteral("Variable"));
}

TEST_F(Printer, ParagraphsWrapBetweenTheMarginsAndFlowOntoNewPages)
{
    // Four thousand words fill more than five pages.
    const QString words = QStringLiteral("involute ").repeated(4000);
    printer.setTextAlign(Alignment::Centre);
    printer.paragraph(words);
    // A word longer than a line is cut at the margin.
    printer.paragraph(QStringLiteral("x").repeated(3000));
    printer.endDoc();
    const ReportDocument& document = printer.document();
    EXPECT_GT(document.pageCount(), 5);
    int wordsSeen = 0;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const TextItem& text : textsOf(document, page)) {
            EXPECT_GE(text.baseline.x(), Left - 1);
            // The one-twip slack absorbs rounding between the layout and this measurement.
            EXPECT_LE(text.baseline.x() + widthOf(text), Right + 1);
            EXPECT_LE(text.baseline.y(), Bottom);
            EXPECT_GE(text.baseline.y(), 1440);
            // A wrapped line holds many words, so occurrences are counted; the cut x pieces add
            // none, and the total must come to exactly 4000.
            wordsSeen += text.text.count(QStringLiteral("involute"));
        }
    EXPECT_EQ(wordsSeen, 4000);
}

TEST_F(Printer, OverlaysWritePageFramesOnFinishedPagesAtTheirPlaces)
{
    // Together with the first page, these calls make three pages.
    for (int page = 0; page < 2; ++page)
        printer.newPage();
    printer.endDoc();
    // Overlays are written after endDoc, onto pages that are already finished.
    printer.setFontSize(10);
    for (int page = 1; page <= printer.pageCount(); ++page) {
        // Overlay pages are numbered from 1; the test further down expects 0 to be refused.
        printer.startOverlay(page);
        printer.setCurrentX(printer.marginLeft());
        // This gives 15840 − 1440 + 900 = 15300, inside the bottom margin where a footer goes.
        printer.setCurrentY(printer.pageHeight() - printer.marginBottom() + 900);
        printer.setTextAlign(Alignment::Left);
        printer.text(QStringLiteral("Printed today"));
        printer.setTextAlign(Alignment::Right);
        // The leading carriage return moves to the next line, and right alignment puts the text's
        // right edge at the right margin.
        printer.text(QStringLiteral("\rPage %1 of %2").arg(page).arg(printer.pageCount()));
        printer.endOverlay();
    }
    const ReportDocument& document = printer.document();
    ASSERT_EQ(document.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const std::optional<TextItem> left = find(document, page, "Printed today");
        ASSERT_NE(left, std::nullopt);
        EXPECT_NEAR(left->baseline.x(), Left, 0.01);
        const std::optional<TextItem> number = find(document, page, QStringLiteral("Page %1 of 3").arg(page + 1));
        ASSERT_NE(number, std::nullopt) << "page " << page + 1;
        EXPECT_NEAR(number->baseline.x() + widthOf(*number), Right, 1);
        // The carriage return put it on the next line, below the bottom margin.
        EXPECT_GT(number->baseline.y(), left->baseline.y() + 150);
        // The test expects the baseline to fall below the y that was set, past 15300.
        EXPECT_GT(left->baseline.y(), Bottom + 900);
    }
}

TEST_F(Printer, CallsThatCannotBeDoneRaiseAndLeaveTheDocumentAsItWas)
{
    printer.paragraph(QStringLiteral("kept"));
    // The item count is taken before the refused calls, to show that none of them added anything.
    const auto items = printer.document().pages[0].items.size();
    // A format width that is not a number is refused with 380, the same number the bad arguments
    // below expect.
    EXPECT_EQ(errorNumberOf([&] { printer.addTable(QStringLiteral("<+abc"), QString(), QStringLiteral("x"), Qt::white,
                                                    Qt::white, true); }),
              380);
    EXPECT_EQ(errorNumberOf([&] { printer.setFontSize(0); }), 380);
    EXPECT_EQ(errorNumberOf([&] { printer.setFontName(QString()); }), 380);
    EXPECT_EQ(errorNumberOf([&] { printer.setCurrentY(std::nan("")); }), 380);
    // A picture rectangle of zero width is refused.
    EXPECT_EQ(errorNumberOf([&] { printer.drawPicture(QRectF(0, 0, 0, 100), {}); }), 380);
    // Only one page exists, so overlaying page 2 is refused with 9.
    EXPECT_EQ(errorNumberOf([&] { printer.startOverlay(2); }), 9);
    EXPECT_EQ(printer.document().pages[0].items.size(), items);
    printer.endDoc();
    // Once the document has ended, adding content is refused with 5.
    EXPECT_EQ(errorNumberOf([&] { printer.paragraph(QStringLiteral("late")); }), 5);
    EXPECT_EQ(errorNumberOf([&] { printer.newPage(); }), 5);
    EXPECT_EQ(errorNumberOf([&] { printer.startOverlay(0); }), 9);
    // The refused newPage added no page.
    EXPECT_EQ(printer.pageCount(), 1);
}

TEST_F(Printer, ADocumentCannotRunPastItsMostPages)
{
    EXPECT_EQ(errorNumberOf([&] {
                  // errorNumberOf catches the first throw, which ends the loop, so the page count
                  // stays at MaximumPages rather than going past it.
                  for (int page = 0; page < ReportPrinter::MaximumPages + 5; ++page)
                      printer.newPage();
              }),
              7);
    EXPECT_EQ(printer.pageCount(), ReportPrinter::MaximumPages);
}

// Renders: text ink where the paragraph is, the picture's red in its
// rectangle, white elsewhere.
TEST_F(Printer, PagesRenderTextAndPicturesWhereTheyWereLaidOut)
{
    printer.setFontSize(24);
    printer.paragraph(QStringLiteral("{\\b HEADING}"));
    // At 96 pixels per inch, a twip is 1/15 pixel, so the rectangle lands at (96, 480) with a size
    // of 192 × 96; the callback is handed a local target at the origin, in device pixels.
    printer.drawPicture(QRectF(1440, 7200, 2880, 1440), [](QPainter& painter, const QRectF& target) {
        EXPECT_EQ(target, QRectF(0, 0, 192, 96));
        painter.fillRect(target, Qt::red);
    });
    printer.endDoc();
    // Letter at 96 per inch is 8.5 × 96 = 816 by 11 × 96 = 1056 pixels.
    const QImage image = pageImage(printer.document(), 0, 96);
    ASSERT_EQ(image.size(), QSize(816, 1056));
    // The loops include QRect's bottom and right, which are its top plus height minus 1 and its
    // left plus width minus 1.
    const auto count = [&image](QRect area, auto&& test) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += test(image.pixelColor(x, y)) ? 1 : 0;
        return found;
    };
    const auto dark = [](const QColor& c) { return c.lightness() < 100; };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    // 24 pt at 96 per inch is 32 pixels; the text starts at the top margin, 96 pixels down.
    EXPECT_GT(count(QRect(96, 96, 720 - 96, 40), dark), 200);
    // The rows below the heading and above the picture carry no ink.
    EXPECT_EQ(count(QRect(96, 150, 720 - 96, 300), dark), 0);
    // The picture spans x 96–287 and y 480–575; insetting by 2 pixels on each side avoids soft
    // edges, and every pixel inside must be red.
    EXPECT_EQ(count(QRect(98, 482, 188, 92), red), 188 * 92);
    // Nothing red appears from 600 down to the page's last row.
    EXPECT_EQ(count(QRect(0, 600, 816, 456), red), 0);
}

// A picture fills its rectangle at any resolution, not more: at 300 per
// inch the rectangle 1 by 2 inches from the corner is 300 by 600 pixels,
// and the blue quarter drawn last stands at its bottom right.
TEST_F(Printer, APictureKeepsItsRectangleOnADeviceOfAnyResolution)
{
    // In inches, this rectangle starts at (1, 2) and measures 1 by 2, so it ends at x 2 and y 4.
    printer.drawPicture(QRectF(1440, 2880, 1440, 2880), [](QPainter& painter, const QRectF& target) {
        // The image is made at three times the target size; drawImage scales it into the target,
        // so where it lands does not depend on the image's own size.
        QImage picture((target.size() * 3).toSize(), QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The blue fill starts at the centre and covers the bottom-right quarter.
        QPainter(&picture).fillRect(QRectF(QPointF(picture.width() / 2.0, picture.height() / 2.0), QSizeF(picture.size()) / 2),
                                    Qt::blue);
        painter.drawImage(target, picture);
    });
    printer.endDoc();
    for (const double dpi : {96.0, 300.0}) {
        const QImage image = pageImage(printer.document(), 0, dpi);
        const auto colour = [&image](double xInch, double yInch) {
            // Positions are given in inches of the 8.5 × 11 page, so one set of points works at
            // both resolutions; for example, 1.55 inches at 300 per inch is pixel 465.
            const QColor c = image.pixelColor(QPointF(xInch * image.width() / 8.5, yInch * image.height() / 11).toPoint());
            return c.red() > 200 && c.blue() < 60 ? 'r' : c.blue() > 200 && c.red() < 60 ? 'b' : c == Qt::white ? 'w' : '?';
        };
        EXPECT_EQ(colour(1.05, 2.05), 'r') << dpi;
        EXPECT_EQ(colour(1.45, 3.9), 'r') << dpi;
        // The point (1.55, 3.05) lies just past the centre (1.5, 3.0), inside the blue quarter.
        EXPECT_EQ(colour(1.55, 3.05), 'b') << dpi;
        EXPECT_EQ(colour(1.95, 3.95), 'b') << dpi;
        // The point is just right of the 2-inch edge.
        EXPECT_EQ(colour(2.1, 3), 'w') << dpi << ": past the right edge";
        EXPECT_EQ(colour(1.5, 4.1), 'w') << dpi << ": past the bottom edge";
    }
}

TEST_F(Printer, APdfFileHoldsEveryPageAndAFailedWriteLeavesTheOldFile)
{
    printer.paragraph(QStringLiteral("one"));
    printer.newPage();
    printer.paragraph(QStringLiteral("two"));
    printer.endDoc();
    TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("report.pdf").string());
    QString error;
    // The error text is streamed out on failure.
    ASSERT_TRUE(writePdf(printer.document(), path, QStringLiteral("Report"), &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    int pages = 0;
    // Counts page objects; requiring a character other than s after /Page keeps /Pages from
    // counting.
    for (const auto& match : QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(bytes)))
        pages += match.hasMatch() ? 1 : 0;
    EXPECT_EQ(pages, 2);

    // A folder that does not exist makes the write fail with a message.
    EXPECT_FALSE(writePdf(printer.document(), QString::fromStdString(folder.file("no/such/folder/r.pdf").string()),
                          QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A document with no pages is refused, and the message says so.
    EXPECT_FALSE(writePdf(ReportDocument{}, path, QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no pages")));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // After both failed writes, the earlier file is byte for byte what it was.
    EXPECT_EQ(again.readAll(), bytes);
}

// Both programs print through this library: a PDF names the program that made it.
TEST_F(Printer, APdfFileNamesTheRunningProgramAsItsCreator)
{
    printer.paragraph(QStringLiteral("one"));
    printer.endDoc();
    TemporaryFolder folder;
    const QString testsName = QCoreApplication::applicationName();
    // Two program names are tried in turn, with the same output path for both.
    for (const QString& program : {QStringLiteral("Vantrope"), QStringLiteral("Cindrel")}) {
        QCoreApplication::setApplicationName(program);
        const QString path = QString::fromStdString(folder.file("report.pdf").string());
        QString error;
        const bool written = writePdf(printer.document(), path, QStringLiteral("Report"), &error);
        // The name is restored before any ASSERT, because an ASSERT returns early and would
        // otherwise leave the test name replaced.
        QCoreApplication::setApplicationName(testsName);
        ASSERT_TRUE(written) << error.toStdString();
        const testsupport::PdfContents read = testsupport::readPdf(path);
        ASSERT_EQ(read.pages, 1) << read.error.toStdString();
        EXPECT_EQ(read.creator, program);
    }
}

// Records the page count and printer name of each call instead of printing.
class KeptOutput : public PrinterOutput {
public:
    void print(const ReportDocument& document, const dialogs::PrinterChoice& printer, const QString&) override
    {
        pages.push_back(document.pageCount());
        printers.push_back(printer.printerName);
    }
    std::vector<int> pages;
    QStringList printers;
};

TEST_F(Printer, PrintingGoesToTheInstalledOutputAndAMissingPrinterIsAnError)
{
    printer.endDoc();
    {
        KeptOutput kept;
        // The fake output is installed only for this block; the calls after the block go to the
        // system's output.
        ScopedPrinterOutput scope(kept);
        printDocument(printer.document(), {.printerName = QStringLiteral("Shop floor")}, QStringLiteral("Report"));
        EXPECT_EQ(kept.pages, std::vector<int>{1});
        EXPECT_EQ(kept.printers, QStringList{QStringLiteral("Shop floor")});
    }
    EXPECT_EQ(errorNumberOf([&] {
                  // The system's output refuses a printer name it does not have, with
                  // PrinterError.
                  printDocument(printer.document(), {.printerName = QStringLiteral("No such printer 7f3a")}, QString());
              }),
              PrinterError);
    // An empty document with an empty choice is refused as well.
    EXPECT_EQ(errorNumberOf([&] { printDocument(ReportDocument{}, {}, QString()); }), PrinterError);
}

// The system's output always has the PDF printer: the document lands in the
// file whole, or the error says why and an earlier file stays as it was.
TEST_F(Printer, ThePdfPrinterWritesTheFileOrSaysWhyNot)
{
    printer.paragraph(QStringLiteral("Tooth thickness on page one"));
    printer.newPage();
    printer.paragraph(QStringLiteral("Quality number on page two"));
    printer.endDoc();
    TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("report.pdf").string());
    // Choosing the PDF printer by name sends the output to pdfFile.
    const dialogs::PrinterChoice pdf{.printerName = QString::fromLatin1(dialogs::PdfPrinterName), .pdfFile = path};
    printDocument(printer.document(), pdf, QStringLiteral("Report"));
    const testsupport::PdfContents read = testsupport::readPdf(path);
    ASSERT_EQ(read.pages, 2) << read.error.toStdString();
    EXPECT_TRUE(read.pageTexts[0].contains(QStringLiteral("Tooth thickness on page one")));
    EXPECT_TRUE(read.pageTexts[1].contains(QStringLiteral("Quality number on page two")));

    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    std::filesystem::create_directory(folder.file("a folder"));
    // A named pipe at the path gives the not-a-regular-file case.
    ASSERT_EQ(mkfifo(folder.file("a pipe").c_str(), 0600), 0);
    struct Case {
        QString file;
        const char* why;
    };
    // Each case expects the general "not written" message plus its own reason.
    for (const Case& c : {Case{QString::fromStdString(folder.file("no/such/folder/r.pdf").string()), "Cannot write"},
                          Case{QString::fromStdString(folder.file("a folder").string()), "not a regular file"},
                          Case{QString::fromStdString(folder.file("a pipe").string()), "not a regular file"},
                          Case{QString(), "no file name"}}) {
        // Copies the working choice so that only the file differs.
        dialogs::PrinterChoice failing = pdf;
        failing.pdfFile = c.file;
        std::optional<runtime::RuntimeError> error;
        try {
            printDocument(printer.document(), failing, QStringLiteral("Report"));
        } catch (const runtime::RuntimeError& raised) {
            error = raised;
        }
        ASSERT_TRUE(error.has_value()) << c.file.toStdString();
        EXPECT_EQ(error->number(), PrinterError);
        EXPECT_NE(error->description().find("PDF file was not written"), std::string::npos) << error->description();
        EXPECT_NE(error->description().find(c.why), std::string::npos) << error->description();
    }
    // A file that cannot be replaced keeps what it held.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    // A process that can write anyway, such as one run as root, would not fail, so the check is
    // skipped then.
    if (::access(folder.path().c_str(), W_OK) != 0) {
        EXPECT_EQ(errorNumberOf([&] { printDocument(printer.document(), pdf, QString()); }), PrinterError);
        ASSERT_TRUE(kept.seek(0));
        EXPECT_EQ(kept.readAll(), before);
    }
    ::chmod(folder.path().c_str(), 0700);
}

// The paper chosen in the printer dialog sets the page, whatever the
// printer's own paper; its orientation turns it. A4 is 210 x 297 mm, in
// twips x 1440 / 25.4: 11905.5 x 16837.8; in points 595.3 x 841.9.
TEST(ChosenPaper, SetsThePageInItsOrientationAndThePdfPages)
{
    const QString pdfName = QString::fromLatin1(dialogs::PdfPrinterName);
    struct Case {
        QPageSize paper;
        dialogs::PageOrientation orientation;
        QSizeF twips;
    };
    using dialogs::PageOrientation;
    // Worked numbers: 210 × 1440 / 25.4 = 11905.51, Legal landscape is 14 × 1440 by 8.5 × 1440,
    // and 100 mm is 5669.29 twips.
    for (const Case& c : {Case{QPageSize(QPageSize::A4), PageOrientation::Portrait, {11905.51, 16837.80}},
                          Case{QPageSize(QPageSize::A4), PageOrientation::Landscape, {16837.80, 11905.51}},
                          Case{QPageSize(QPageSize::Letter), PageOrientation::Portrait, {12240, 15840}},
                          Case{QPageSize(QPageSize::Legal), PageOrientation::Landscape, {20160, 12240}},
                          Case{QPageSize(QSizeF(100, 150), QPageSize::Millimeter), PageOrientation::Portrait,
                               {5669.29, 8503.94}}}) {
        SCOPED_TRACE(c.paper.name().toStdString());
        const dialogs::PrinterChoice choice{.printerName = pdfName, .orientation = c.orientation, .paper = c.paper};
        // Returns the page size in twips with the orientation already applied.
        const QSizeF size = printerPageSize(choice);
        EXPECT_NEAR(size.width(), c.twips.width(), 0.01);
        EXPECT_NEAR(size.height(), c.twips.height(), 0.01);
    }

    TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("a4.pdf").string());
    ReportPrinter printer;
    // The choice is set before startDoc, so the document is laid out on A4 rather than on the
    // default page.
    printer.setPrinter({.printerName = pdfName, .paper = QPageSize(QPageSize::A4), .pdfFile = path});
    printer.startDoc();
    printer.paragraph(QStringLiteral("one"));
    printer.newPage();
    printer.paragraph(QStringLiteral("two"));
    printer.endDoc();
    // printer() hands back the choice that was set, so the file lands at pdfFile.
    printDocument(printer.document(), printer.printer(), QStringLiteral("Report"));
    const testsupport::PdfContents read = testsupport::readPdf(path);
    ASSERT_EQ(read.pageSizes.size(), 2) << read.error.toStdString();
    for (const QSizeF& page : read.pageSizes) {
        // A4 in points is 210 / 25.4 × 72 ≈ 595.3 by 841.9.
        EXPECT_NEAR(page.width(), 595.3, 1);
        EXPECT_NEAR(page.height(), 841.9, 1);
    }
}

// The page bar of a print control that is its window's only preview.
TEST(PrintPreview, ThePageBarStepsThroughThePagesAndStopsAtBothEnds)
{
    registerPrintPreviewKind();
    forms::Form form(QStringLiteral("frmMFGOutputs"));
    auto& control = dynamic_cast<PreviewControl&>(forms::buildControl(
        form, {.kind = forms::ControlKind::PrintPreview, .name = QStringLiteral("prtMFG"), .width = 9000, .height = 6000}));
    // The page bar starts hidden.
    EXPECT_FALSE(control.navigationShown());
    control.setNavigationShown(true);
    EXPECT_TRUE(control.navigationShown());
    ReportPrinter& printer = control.printer();
    printer.startDoc();
    printer.newPage();
    printer.newPage();
    printer.endDoc();
    QPushButton& previous = control.previousPageButton();
    QPushButton& next = control.nextPageButton();
    struct Step {
        QPushButton* click;
        int page;
        bool previousEnabled, nextEnabled;
    };
    // Page 1 is set first, so the steps start from a known page.
    control.setPreviewPage(1);
    // A null click only checks the starting state; each step after that clicks, then checks the
    // page, the text and which buttons are enabled.
    for (const Step& step : {Step{nullptr, 1, false, true}, Step{&next, 2, true, true}, Step{&next, 3, true, false},
                             Step{&previous, 2, true, true}, Step{&previous, 1, false, true}}) {
        if (step.click != nullptr)
            step.click->click();
        EXPECT_EQ(control.previewPage(), step.page);
        EXPECT_EQ(control.pageText(), QStringLiteral("Page %1 of 3").arg(step.page));
        EXPECT_EQ(previous.isEnabled(), step.previousEnabled) << step.page;
        EXPECT_EQ(next.isEnabled(), step.nextEnabled) << step.page;
    }
    // A one-page document leaves nothing to step to.
    printer.startDoc();
    printer.endDoc();
    EXPECT_EQ(control.pageText(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(previous.isEnabled());
    EXPECT_FALSE(next.isEnabled());
}

// Texts made of markup pieces, separators and odd characters in any order:
// whatever comes, the printer lays it out on the page or refuses it by number.
TEST(PrinterInput, AnyTextIsLaidOutWithinThePageOrRefused)
{
    // The pieces mix markup fragments, cell and row separators, line breaks, alignment signs,
    // widths and non-ASCII letters.
    const QStringList pieces = {"{", "}", "\\", "\\b", "\\i", "\\fs", "\\fs99999", "\\ul0", "|", ";", "\r",
                                "\n", " ", "word", "Überlänge", "\t", "+", "<", "^", ">", "0", "1400", "-", "\\{"};
    // A fixed seed makes every run test the same texts.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // This is a linear congruential step; its low bits repeat quickly, so the result is
        // shifted right by 8.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        QString text;
        // The length runs from 0 to 39, so the empty text is among the cases.
        const int length = static_cast<int>(next() % 40);
        for (int piece = 0; piece < length; ++piece)
            text += pieces[static_cast<qsizetype>(next() % pieces.size())];
        ReportPrinter printer;
        printer.startDoc();
        // Used as a paragraph, as text, or as a table's header and body, any text must be
        // accepted.
        const int refusal = errorNumberOf([&] {
            printer.paragraph(text);
            printer.text(text);
            printer.addTable(PairFormat, text, text, Qt::white, Qt::white, false);
        });
        EXPECT_EQ(refusal, 0) << text.toStdString();
        // Used as a column format, the text may be refused, but only with 380.
        const int formatRefusal = errorNumberOf([&] { printer.addTable(text, text, text, Qt::white, Qt::white, false); });
        EXPECT_TRUE(formatRefusal == 0 || formatRefusal == 380) << text.toStdString();
        printer.endDoc();
        for (int page = 0; page < printer.pageCount(); ++page)
            for (const PageItem& item : printer.document().pages[page].items)
                if (const auto* placed = std::get_if<TextItem>(&item)) {
                    // Every placed item keeps x non-negative and y within the 15840-twip page.
                    EXPECT_GE(placed->baseline.x(), 0);
                    EXPECT_LE(placed->baseline.y(), 15840);
                }
        // Rendering even at 24 per inch must give an image.
        EXPECT_FALSE(pageImage(printer.document(), 0, 24).isNull());
    }
}

TEST(PrintPreview, ALayoutRowBuildsAPrintControlThatShowsItsDocument)
{
    registerPrintPreviewKind();
    forms::Form form(QStringLiteral("frmPrintPreview"));
    const forms::ControlSpec spec{
        .kind = forms::ControlKind::PrintPreview, .name = "prtPrintPreview", .left = 20, .top = 550, .width = 9000, .height = 6000};
    auto& control = dynamic_cast<PreviewControl&>(forms::buildControl(form, spec));
    // The form finds the same control again by its name.
    EXPECT_EQ(&form.get<PreviewControl>(QStringLiteral("prtPrintPreview")), &control);
    // With no document yet, the control shows page 0.
    EXPECT_EQ(control.previewPage(), 0) << "no document yet";
    ReportPrinter& printer = control.printer();
    printer.startDoc();
    printer.newPage();
    printer.newPage();
    printer.endDoc();
    EXPECT_EQ(control.pageCount(), 3);
    control.setPreviewPage(3);
    EXPECT_EQ(control.previewPage(), 3);
    // Out-of-range pages clamp to the ends: 9 becomes 3 and −2 becomes 1.
    control.setPreviewPage(9);
    EXPECT_EQ(control.previewPage(), 3);
    control.setPreviewPage(-2);
    EXPECT_EQ(control.previewPage(), 1);
    control.setPreviewPage(3);
    // A shorter document keeps the page shown within it.
    printer.startDoc();
    printer.endDoc();
    // The new document has one page, so page 3 clamps to 1.
    EXPECT_EQ(control.previewPage(), 1);
    control.setZoom(75);
    EXPECT_EQ(control.zoom(), 75);
    control.setZoom(0);
    // A zoom out of range is clamped to MinimumZoom or MaximumZoom.
    EXPECT_EQ(control.zoom(), PreviewWidget::MinimumZoom);
    control.setZoom(1e9);
    EXPECT_EQ(control.zoom(), PreviewWidget::MaximumZoom);
}

} // namespace
