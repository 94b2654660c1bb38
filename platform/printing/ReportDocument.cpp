/*
 * Turns a laid-out ReportDocument into drawing: renderPage maps one page's twip coordinates onto
 * any painter rectangle and plays its items through the Drawer visitor, and both pageImage and
 * writePdf draw through it. writePdf draws the whole PDF into memory first and only then hands the
 * bytes to runtime::writeFileAtomically, so the file is touched only after every page is drawn.
 * pageTexts reads back a page's text items in drawing order.
 */
#include "ReportDocument.h"

#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <sys/stat.h>
#include <string_view>

namespace printing {

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    for (const PageItem& item : pages[page].items)
        if (const auto* text = std::get_if<TextItem>(&item))
            texts.append(text->text);
    return texts;
}

namespace {

// Visitor for std::visit over PageItem, one overload per alternative; it changes the painter's
// font and pen without restoring them, which renderPage's save and restore keep within the page.
struct Drawer {
    QPainter& painter;

    void operator()(const TextItem& item) const
    {
        painter.setFont(twipsFont(item.style));
        painter.setPen(item.style.color);
        painter.drawText(item.baseline, item.text);
    }
    void operator()(const RectItem& item) const { painter.fillRect(item.rect, item.fill); }
    void operator()(const LineItem& item) const
    {
        // Flat caps end lines exactly at their end points; the width is in page units (twips), so
        // it scales with the page.
        painter.setPen(QPen(item.color, item.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(item.line);
    }
    void operator()(const PictureItem& item) const
    {
        // A picture with no logical size is skipped, since the scale below divides by it.
        if (item.logical.width() <= 0 || item.logical.height() <= 0)
            return;
        painter.save();
        painter.translate(item.rect.topLeft());
        // Maps the logical size onto the rectangle: a 200 by 100 logical picture in a 1440 by 720
        // rectangle scales by 7.2 both ways.
        painter.scale(item.rect.width() / item.logical.width(), item.rect.height() / item.logical.height());
        painter.setClipRect(QRectF(QPointF(0, 0), item.logical), Qt::IntersectClip);
        // Playing a picture scales it by the device's resolution over the
        // picture's; the rectangle already fixes its size on every device.
        if (const QPaintDevice* device = painter.device();
            device != nullptr && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
            painter.scale(double(item.picture.logicalDpiX()) / device->logicalDpiX(),
                          double(item.picture.logicalDpiY()) / device->logicalDpiY());
        painter.drawPicture(QPointF(0, 0), item.picture);
        painter.restore();
    }
};

} // namespace

void renderPage(const ReportDocument& document, int page, QPainter& painter, const QRectF& target)
{
    // An empty page size would make the scale below divide by zero, so such a document draws
    // nothing.
    if (page < 0 || page >= document.pageCount() || document.pageSize.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    // Scales twips onto the target: a 12240-twip-wide page drawn into an 850-wide target scales by
    // 850/12240, about 0.069.
    painter.scale(target.width() / document.pageSize.width(), target.height() / document.pageSize.height());
    painter.setClipRect(QRectF(QPointF(0, 0), document.pageSize), Qt::IntersectClip);
    const Drawer draw{painter};
    for (const PageItem& item : document.pages[page].items)
        std::visit(draw, item);
    painter.restore();
}

QImage pageImage(const ReportDocument& document, int page, double dotsPerInch)
{
    // Pixels are twips times dots per inch over 1440: 12240 by 15840 twips at 96 dpi give 816 by
    // 1056; expandedTo keeps the image at least 1 by 1.
    const QSize size(qRound(document.pageSize.width() * dotsPerInch / 1440),
                     qRound(document.pageSize.height() * dotsPerInch / 1440));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Dots per metre are dots per inch divided by 0.0254 metres per inch, so the image carries its
    // resolution.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(document, page, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool writePdf(const ReportDocument& document, const QString& path, const QString& title, QString* error,
              const runtime::ExpectedTarget& expected, runtime::ExpectedTarget* written, QString* notice)
{
    const auto fail = [error](const QString& message) {
        if (error != nullptr)
            *error = message;
        return false;
    };
    const auto cannotWrite = [&fail, &path](int systemError) {
        QString detail = QString::fromStdString(runtime::cannotWriteDetail(path.toStdString(), systemError));
        if (!detail.isEmpty())
            detail[0] = detail[0].toUpper();
        return fail(detail);
    };
    if (document.pageCount() == 0)
        return fail(QStringLiteral("The document has no pages to write."));
    // A folder, a pipe or a device is never written over (a pipe would hang).
    // Found by one look: a folder on the way swapped meanwhile must not make
    // a plain file read as some other kind.
    if (struct stat target {}; ::stat(path.toStdString().c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return fail(QStringLiteral("Cannot write %1: it is not a regular file.").arg(path));
    // Refused before the pages are drawn: nothing is made where such a link leads.
    if (!runtime::unfollowedLink(path.toStdString()).empty())
        return cannotWrite(EACCES);
    // Drawn in memory and written by the program's own writer: a library's
    // save follows any link at the name.
    QBuffer bytes;
    // painter.end() finishes the PDF into the buffer, and the writer is destroyed at the end of
    // its block, before bytes.data() is read below.
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setTitle(title);
        // Both programs print through here: the file names the one that made it.
        writer.setCreator(QCoreApplication::applicationName());
        // At 1200 dpi, writer.width() and height() give the page in device units, and renderPage
        // scales twips onto them.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(document.pageSize.width() / 1440, document.pageSize.height() / 1440),
                                     QPageSize::Inch, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("Cannot start the PDF file %1.").arg(path));
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            renderPage(document, page, painter, QRectF(0, 0, writer.width(), writer.height()));
        }
        painter.end();
    }
    const QByteArray& data = bytes.data();
    runtime::Placed placed = runtime::Placed::Nothing;
    const int failure = runtime::writeFileAtomically(
        path.toStdString(), std::string_view(data.constData(), static_cast<std::size_t>(data.size())), expected,
        written, &placed);
    // A nonzero failure with something placed means the file is in place but its folder was not
    // flushed; it counts as written when the caller can take a notice.
    if (failure != 0 && placed != runtime::Placed::Nothing) {
        const QString told = QStringLiteral("The PDF file was written: ") +
                             QString::fromStdString(runtime::notFlushedDetail(path.toStdString(), failure, placed)) +
                             QStringLiteral(".");
        if (notice == nullptr)
            return fail(told);
        *notice = told;
        return true;
    }
    // Where nothing stood when it was chosen, a file there now was made since.
    if (failure == EEXIST && expected.kind != runtime::ExpectedTarget::Kind::Any)
        return fail(QStringLiteral("%1 was %2 after it was chosen; nothing was written. "
                                   "Choose the file again in the print dialog.")
                        .arg(path, expected.kind == runtime::ExpectedTarget::Kind::Nothing ? QStringLiteral("created")
                                                                                           : QStringLiteral("changed")));
    // Any other failure, including EEXIST when any target is allowed, is reported through
    // cannotWriteDetail with its first letter made upper case.
    if (failure != 0)
        return cannotWrite(failure);
    return true;
}

} // namespace printing
