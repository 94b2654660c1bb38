/*
 * Prints a laid-out report to a PDF file or a system printer through whichever PrinterOutput is
 * installed. installed() holds one process-wide pointer that setPrinterOutput sets and
 * ScopedPrinterOutput replaces for its lifetime, restoring the previous one when destroyed; with
 * none installed, the SystemPrinters instance is used. printDocument only forwards to the current
 * output, and SystemPrinters reports its failures by raising PrinterError.
 */
#include "PrinterOutput.h"

#include "dialogs/CommonDialogs.h"
#include "dialogs/MessageBox.h"
#include "runtime/RuntimeError.h"

#include <QPainter>
#include <QPrinter>

namespace printing {

namespace {

// The file a print made is what the next print to the same chosen file may
// replace: the program's current printer, when it is the choice printed
// with, now expects it. A choice that expects anything stays so.
void expectOwnOutput(const dialogs::PrinterChoice& printed, const runtime::ExpectedTarget& written)
{
    // Nothing is recorded when the choice already accepts any target or the write left no file;
    // otherwise the file is recorded only while the current printer is still this same PDF choice.
    if (printed.pdfReplaces.kind == runtime::ExpectedTarget::Kind::Any ||
        written.kind != runtime::ExpectedTarget::Kind::File)
        return;
    dialogs::PrinterChoice current = dialogs::currentPrinter();
    if (!current.isPdf() || current.pdfFile != printed.pdfFile || current.pdfReplaces != printed.pdfReplaces)
        return;
    current.pdfReplaces = written;
    dialogs::setCurrentPrinter(current);
}

class SystemPrinters : public PrinterOutput {
public:
    void print(const ReportDocument& document, const dialogs::PrinterChoice& choice, const QString& title) override
    {
        if (document.pageCount() == 0)
            runtime::raise(PrinterError, "Printer error: the document has no pages");
        if (choice.isPdf()) {
            QString why;
            QString notice;
            runtime::ExpectedTarget written;
            // expectOwnOutput runs and any notice is shown before the error is raised, so a failed
            // write still updates what the next print may replace.
            if (choice.pdfFile.trimmed().isEmpty())
                why = QStringLiteral("no file name was given");
            else if (!writePdf(document, choice.pdfFile, title, &why, choice.pdfReplaces, &written, &notice))
                why = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
            // The file in place is the next print's to replace.
            expectOwnOutput(choice, written);
            // Printed, but its folder is not on disk yet: the user hears of the risk.
            if (!notice.isEmpty())
                dialogs::messageBox(notice, dialogs::OKOnly | dialogs::IconExclamation, QStringLiteral("Print"));
            if (why.isEmpty())
                return;
            runtime::raise(PrinterError, "Printer error: the PDF file was not written: " + why.toStdString());
        }
        QPrinter printer(QPrinter::HighResolution);
        if (!choice.printerName.isEmpty())
            printer.setPrinterName(choice.printerName);
        const QString name = choice.printerName.isEmpty() ? QStringLiteral("the default printer") : choice.printerName;
        // A printer that is not valid, or whose output format is not the native one, is refused
        // here rather than printed to.
        if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
            runtime::raise(PrinterError, "Printer error: " + name.toStdString() +
                                             " is not available; choose another printer or the PDF printer");
        printer.setDocName(title);
        // A copy count below 1 prints once.
        printer.setCopyCount(std::max(choice.copies, 1));
        printer.setFullPage(true);
        // Twips are divided by 1440 per inch; the fuzzy match lets the printer take a close
        // standard size.
        printer.setPageSize(QPageSize(QSizeF(document.pageSize.width() / 1440, document.pageSize.height() / 1440),
                                      QPageSize::Inch, QString(), QPageSize::FuzzyOrientationMatch));
        QPainter painter;
        if (!painter.begin(&printer))
            runtime::raise(PrinterError, "Printer error: cannot print on " + name.toStdString());
        // In full-page mode each page is drawn over the whole paper rectangle in device pixels,
        // from its origin.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0 && !printer.newPage()) {
                // The painter is ended before raising, so the job is closed rather than left open.
                painter.end();
                runtime::raise(PrinterError, "Printer error: " + name.toStdString() + " stopped taking pages");
            }
            renderPage(document, page, painter, QRectF(QPointF(0, 0), paper.size()));
        }
        painter.end();
    }
};

PrinterOutput*& installed()
{
    static PrinterOutput* output = nullptr;
    return output;
}

} // namespace

PrinterOutput& currentPrinterOutput()
{
    static SystemPrinters system;
    return installed() != nullptr ? *installed() : system;
}

void setPrinterOutput(PrinterOutput* output) { installed() = output; }

ScopedPrinterOutput::ScopedPrinterOutput(PrinterOutput& output) : previous_(installed()) { installed() = &output; }

ScopedPrinterOutput::~ScopedPrinterOutput() { installed() = previous_; }

void printDocument(const ReportDocument& document, const dialogs::PrinterChoice& printer, const QString& title)
{
    currentPrinterOutput().print(document, printer, title);
}

} // namespace printing
