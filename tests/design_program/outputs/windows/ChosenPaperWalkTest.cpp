#include "design_program/outputs/windows/WalkedManufacturing.h"

#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "printing/ReportDocument.h"

#include "support/PdfReader.h"

#include <QPageSize>

namespace {

// A4 is 210 x 297 mm: 595.3 x 841.9 points. Letter, the paper the program
// falls back on without a printer, is 612 x 792.
constexpr double A4Short = 210 / 25.4 * 72;
constexpr double A4Long = 297 / 25.4 * 72;

// The default design finished, then printed to PDF files on the paper
// chosen in the printer dialog, with no printer on the machine.
class ChosenPaper : public WalkedManufacturing {
protected:
    QString pdf(const char* name) const { return QString::fromStdString(folder.file(name).string()); }
    void answerPrinter(const char* file, dialogs::PageOrientation orientation = dialogs::PageOrientation::Portrait)
    {
        dialogs.answerPrinter({.printerName = QString::fromLatin1(dialogs::PdfPrinterName),
                               .orientation = orientation,
                               .paper = QPageSize(QPageSize::A4),
                               .pdfFile = pdf(file)});
    }
    // Every page of the file is A4, turned as asked; the number of pages.
    int expectA4Pages(const char* file, bool landscape = false)
    {
        const testsupport::PdfContents read = testsupport::readPdf(pdf(file));
        EXPECT_GT(read.pageSizes.size(), 0) << file << ": " << read.error.toStdString();
        for (const QSizeF& page : read.pageSizes) {
            EXPECT_NEAR(page.width(), landscape ? A4Long : A4Short, 1) << file;
            EXPECT_NEAR(page.height(), landscape ? A4Short : A4Long, 1) << file;
        }
        return static_cast<int>(read.pageSizes.size());
    }
};

// The results report, its graphs page with it, and the manufacturing
// sheet each come out on the paper the user chose.
TEST_F(ChosenPaper, TheReportItsGraphsPageAndTheShopSheetPrintOnIt)
{
    finishFromMainInputs();
    answerPrinter("report.pdf");
    dialogs.answerCheckableMessage(4, true); // the user information, not filled in
    main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
    const printing::ReportDocument& report = startup->gobjOutputs()->reportPrinter().document();
    ASSERT_GE(report.pageCount(), 2);
    EXPECT_EQ(expectA4Pages("report.pdf"), report.pageCount()) << "the graphs page is the last";

    answerPrinter("turned.pdf", dialogs::PageOrientation::Landscape);
    main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
    EXPECT_GT(expectA4Pages("turned.pdf", true), 0);

    main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(mfg().visible());
    mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    answerPrinter("sheet.pdf");
    mfg().get<forms::MenuItem>(QStringLiteral("mnuPrint")).click();
    EXPECT_GE(expectA4Pages("sheet.pdf"), 1);
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
