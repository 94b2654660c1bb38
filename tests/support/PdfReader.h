/*
 * Reads a PDF back through poppler's command-line tools so tests can check it. runReader starts
 * one program, waits up to 30 seconds and returns its standard output; on failure it returns empty
 * text and writes a message into the caller's error string. readPdf calls pdfinfo for the page
 * count and creator, then pdfinfo again over every page for the page sizes, then pdftotext once
 * per page. All the calls share one error string, so a later failure's message replaces an earlier
 * one.
 */
#pragma once

#include <QProcess>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testsupport {

// A PDF file read back by an outside reader (poppler's pdfinfo and
// pdftotext): its page count, its creator, the size and the text of each page. Pages 0 with the
// reader's complaint in `error` when the file is not a PDF it can read.
struct PdfContents {
    int pages = 0;
    QString creator;
    QStringList pageTexts;
    QList<QSizeF> pageSizes; // in points, as the reader gives them
    QString error;

    QString allText() const { return pageTexts.join(QLatin1Char('\f')); }
};

inline QString runReader(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout, a crash and a nonzero exit all count as failure; the message says whether the
    // program could not start or what it wrote to standard error.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + ": " +
                 (process.error() == QProcess::FailedToStart ? QStringLiteral("not installed (scripts/install-deps.sh)")
                                                             : QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfContents readPdf(const QString& path)
{
    PdfContents pdf;
    const QString info = runReader(QStringLiteral("pdfinfo"), {path}, &pdf.error);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    // Without a Pages line, as when pdfinfo failed, pages stays 0 and error says why.
    if (!pages.hasMatch())
        return pdf;
    pdf.pages = pages.captured(1).toInt();
    pdf.creator = QRegularExpression(QStringLiteral("^Creator:\\s+(.*)$"), QRegularExpression::MultilineOption)
                      .match(info)
                      .captured(1)
                      .trimmed();
    const QString sizes = runReader(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QString::number(pdf.pages), path},
                                    &pdf.error);
    // A line such as "Page 1 size: 612 x 792 pts" gives QSizeF(612, 792); lines that do not match
    // are skipped, so pageSizes can hold fewer entries than pages.
    for (const QRegularExpressionMatch& size :
         QRegularExpression(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                            QRegularExpression::MultilineOption)
             .globalMatch(sizes))
        pdf.pageSizes << QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // A page whose run fails still adds an empty text, so pageTexts[i] stays page i + 1.
    for (int page = 1; page <= pdf.pages; ++page)
        pdf.pageTexts << runReader(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                    QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")},
                                   &pdf.error);
    return pdf;
}

} // namespace testsupport
