/*
 * Lays the drawing window's view out on a printed page and prints it. printLayout chooses the
 * orientation from the window's shape, turns the paper less its margins into printer pixels, and
 * derives the scale and a centring offset. clsMetaFileAndPrint records the page in a QPicture,
 * through a device that widens pens, between StartPrint and EndPrint, and then sends the picture
 * as a one-page document. PrintOutPut runs the printer dialog, scales the view and colours for the
 * page, and draws both elements on it. It then restores view, devices and colours whether or not
 * the print succeeded.
 */
#include "shell/PrintDrawing.h"

#include "drawing/clsSettings.h"
#include "log/MessageLogger.h"
#include "log/TraceLog.h"
#include "mesh/clsMesh.h"

#include "dialogs/CommonDialogs.h"
#include "dialogs/MessageBox.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportPrinter.h"
#include "runtime/RuntimeError.h"

#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace vantrope {

namespace {

constexpr double TwipsPerInch = 1440;
constexpr char DocumentName[] = "Zezev";

QSizeF paperOf(const PrintSetup& setup)
{
    // The paper the user chose in the printer dialog comes first.
    if (setup.printer.paper.isValid())
        return printing::paperTwips(setup.printer.paper);
    if (setup.paper)
        return *setup.paper;
    // Asked in portrait so the size is always portrait-shaped; printLayout and EndPrint transpose
    // it themselves for landscape.
    dialogs::PrinterChoice portrait = setup.printer;
    portrait.orientation = dialogs::PageOrientation::Portrait;
    return printing::printerPageSize(portrait);
}

QSizeF usableTwips(const QSizeF& paper, double margin)
{
    // A margin on each side: 12240 by 15840 twips with a 360 margin gives 11520 by 15120. Margins
    // wider than the paper give negative sizes, which printLayout then refuses through a zero
    // scale.
    return QSizeF(paper.width() - 2 * margin, paper.height() - 2 * margin);
}

// Pen widths are window pixels: on paper a line keeps the width it has on
// a screen of 96 pixels per inch instead of shrinking to one printer dot.
class PagePainterDevice : public PainterDevice {
public:
    PagePainterDevice(QPainter& painter, const PenTable& pens, double widthScale)
        : PainterDevice(painter, pens), widthScale_(widthScale)
    {
        // The pen the painter already holds is scaled here; later pens are scaled on selection.
        scalePen();
    }

    PenHandle SelectObject(PenHandle pen) override
    {
        const PenHandle previous = PainterDevice::SelectObject(pen);
        // The base class puts the pen on the painter first; only then can its width be multiplied.
        scalePen();
        return previous;
    }

private:
    void scalePen()
    {
        QPen pen = painter().pen();
        // Cosmetic pens keep a fixed device width, so they are left as they are. At 600 dots per
        // inch the scale is 6.25, and a 2-pixel pen prints 12.5 pixels wide.
        if (pen.isCosmetic())
            return;
        pen.setWidthF(pen.widthF() * widthScale_);
        painter().setPen(pen);
    }

    double widthScale_;
};

} // namespace

double printScale(double clientWidth, double clientHeight, double pageWidth, double pageHeight)
{
    // Written as a negation so that NaN sizes also give zero.
    if (!(clientWidth > 0 && clientHeight > 0 && pageWidth > 0 && pageHeight > 0))
        return 0;
    // A window of 800 by 600 on a page of 6300 by 4800 gives min(7.875, 8) = 7.875.
    return std::min(pageWidth / clientWidth, pageHeight / clientHeight);
}

PrintLayout printLayout(double clientWidth, double clientHeight, const PrintSetup& setup)
{
    PrintLayout layout;
    // A square window prints portrait.
    layout.landscape = clientWidth > clientHeight;
    QSizeF paper = paperOf(setup);
    if (layout.landscape)
        paper.transpose();
    const QSizeF usable = usableTwips(paper, setup.marginTwips);
    layout.originTwips = QPointF(setup.marginTwips, setup.marginTwips);
    // Twips to printer pixels: 15120 twips at 600 dots per inch is 6300 pixels.
    layout.pagePixels = usable * (setup.dotsPerInch / TwipsPerInch);
    layout.scale = printScale(clientWidth, clientHeight, layout.pagePixels.width(), layout.pagePixels.height());
    // Catches the zero from printScale as well as NaN and infinite ratios.
    if (!(layout.scale > 0) || !std::isfinite(layout.scale))
        runtime::raise(runtime::InvalidProcedureCall, "Nothing to print: the drawing window or the page has no area");
    // Continuing the example, the view is 6300 by 4725, so the offset is (0, 37.5): the view is
    // centred vertically.
    layout.viewOffset = QPointF((layout.pagePixels.width() - clientWidth * layout.scale) / 2,
                                (layout.pagePixels.height() - clientHeight * layout.scale) / 2);
    return layout;
}

std::optional<QSizeF> defaultPrinterUsablePage(const PrintSetup& setup)
{
    // With no chosen printer name and no system default printer, there is no page to report.
    if (setup.printer.printerName.isEmpty() && QPrinterInfo::defaultPrinter().isNull())
        return std::nullopt;
    const QSizeF usable = usableTwips(paperOf(setup), setup.marginTwips);
    if (!(usable.width() > 0 && usable.height() > 0))
        return std::nullopt;
    return usable;
}

clsMetaFileAndPrint::clsMetaFileAndPrint(const TraceLog& trace) : trace_(trace)
{
    trace_.write("clsMetaFileAndPrint_Initialize");
}

clsMetaFileAndPrint::~clsMetaFileAndPrint()
{
    // The device refers to painter_, so it goes first; the painter is ended if the job dies
    // between StartPrint and EndPrint.
    device_.reset();
    if (painter_.isActive())
        painter_.end();
}

DrawDevice& clsMetaFileAndPrint::StartPrint(const PrintSetup& setup, const PrintLayout& layout, const PenTable& pens)
{
    trace_.write("Start print");
    setup_ = setup;
    layout_ = layout;
    // A fresh picture, so a job started again does not add to an earlier recording.
    picture_ = QPicture();
    painter_.begin(&picture_);
    painter_.setRenderHint(QPainter::Antialiasing);
    // Clipped to the usable page, so nothing drawn spills into the margins.
    painter_.setClipRect(QRectF(QPointF(0, 0), layout.pagePixels));
    // Labels in printer points, as a printer's own font would be.
    QFont font(QStringLiteral("DejaVu Sans"));
    // Nine points at dotsPerInch/72 pixels each: 600 dots per inch gives 75 pixels, and never less
    // than 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(setup.dotsPerInch * 9 / 72))));
    painter_.setFont(font);
    device_ = std::make_unique<PagePainterDevice>(painter_, pens, setup.dotsPerInch / 96.0);
    return *device_;
}

void clsMetaFileAndPrint::EndPrint()
{
    trace_.write("End print");
    // The device and painter are closed first so that the recording is complete before it is
    // copied into the page.
    device_.reset();
    if (painter_.isActive())
        painter_.end();
    printing::ReportDocument document;
    // The same paper and orientation as printLayout used, so that the usable area matches
    // pagePixels.
    QSizeF paper = paperOf(setup_);
    if (layout_.landscape)
        paper.transpose();
    document.pageSize = paper;
    // No document margins: the page margin is already in originTwips.
    document.margins = QMarginsF(0, 0, 0, 0);
    printing::Page page;
    // Printer pixels back to twips: 6300 pixels at 600 dots per inch is 15120 twips.
    const QSizeF usable = layout_.pagePixels * (TwipsPerInch / setup_.dotsPerInch);
    page.items.emplace_back(printing::PictureItem{QRectF(layout_.originTwips, usable), picture_, layout_.pagePixels});
    document.pages.push_back(std::move(page));
    dialogs::PrinterChoice printer = setup_.printer;
    // The orientation follows the layout, not what the dialog returned.
    printer.orientation = layout_.landscape ? dialogs::PageOrientation::Landscape : dialogs::PageOrientation::Portrait;
    printing::printDocument(document, printer, QString::fromLatin1(DocumentName));
}

void PrintOutPut(clsMesh& mesh, clsSettings& settings, const TraceLog& trace, MessageLogger& logger,
                 PrintSetup& setup)
{
    DrawingSurface* window = mesh.surface();
    clsGear* first = mesh.firstElement();
    clsGear* second = mesh.secondElement();
    // Without a window or both elements, nothing is printed and nothing is reported.
    if (window == nullptr || first == nullptr || second == nullptr)
        return;
    // Told in the message window and, as that may be switched off, in a box.
    const auto notPrinted = [&logger](int number, const std::string& why) {
        // One description: the reason may end in a sentence of its own.
        logger.LogMessage("clsMesh", "PrintOutPut", std::to_string(number),
                          "The drawing was not printed: " + asSentence(why), "");
        dialogs::messageBox(QString::fromStdString("The drawing was not printed.\r\n\r\n" + why),
                            dialogs::OKOnly | dialogs::IconExclamation, QStringLiteral("Print drawing"));
    };
    // Refused inputs draw nothing: no printer is asked for an empty page.
    if (!mesh.refusal().empty()) {
        notPrinted(runtime::InvalidProcedureCall, "Nothing is drawn. " + mesh.refusal());
        return;
    }
    {
        dialogs::PrinterDialogRequest request;
        request.initial = setup.printer;
        // The dialog offers no page range and no selection: the print is always one whole page.
        request.flags = dialogs::PrinterNoPageNumbers + dialogs::PrinterNoSelection;
        const dialogs::PrinterDialogAnswer answer = dialogs::showPrinterDialog(request);
        if (answer.cancelled)
            return;
        // The choice is kept in setup for the next print.
        setup.printer = answer.printer;
    }
    // Saved before scaling, so that they can be restored exactly afterwards.
    const double zoom = mesh.zoom(), centreX = mesh.centreX(), centreY = mesh.centreY();
    const bool blackOnWhite = settings.PrintBlackOnWhite;
    bool coloursChanged = false;
    std::optional<runtime::RuntimeError> failure;
    try {
        // The layout is made before the colours change, so a layout failure leaves nothing to
        // reset; coloursChanged records whether BlackOnWhite ran.
        const PrintLayout layout = printLayout(window->clientWidth(), window->clientHeight(), setup);
        if (blackOnWhite) {
            settings.BlackOnWhite();
            coloursChanged = true;
        }
        const double r = layout.scale;
        // Zoom and centre are multiplied by the scale so that the elements draw in printer pixels:
        // zoom 2 at scale 7.875 becomes 15.75.
        mesh.setView(zoom * r, centreX * r, centreY * r);
        clsMetaFileAndPrint job(trace);
        DrawDevice& printer = job.StartPrint(setup, layout, settings.pens());
        // The page shows what the window shows, its background included, and no more.
        const QRectF view(QPointF(0, 0), QSizeF(window->clientWidth(), window->clientHeight()) * r);
        // The view's top-left corner moves to viewOffset; the view clip is intersected with the
        // page clip set in StartPrint.
        job.painter().translate(layout.viewOffset);
        job.painter().setClipRect(view, Qt::IntersectClip);
        job.painter().fillRect(view, colorFromNumber(settings.Element(option::Background).Color));
        // Both elements are pointed at the page device before the mesh reads its inputs; a refusal
        // recorded then is checked below.
        first->Device2DrawOn(&printer);
        second->Device2DrawOn(&printer);
        mesh.ReadInputs(false);
        // The elements must not keep the page's device once it is gone.
        first->Device2DrawOn(window->device());
        second->Device2DrawOn(window->device());
        // Refused inputs draw nothing: no empty page is printed for them.
        if (!mesh.refusal().empty())
            runtime::raise(runtime::InvalidProcedureCall, "Nothing is drawn. " + mesh.refusal());
        job.EndPrint();
    } catch (const std::exception& error) {
        // Any std::exception becomes a RuntimeError, so the restoration below runs before the
        // failure is reported.
        const auto [number, description] = runtime::errorTextOf(error, printing::PrinterError);
        failure = runtime::RuntimeError(number, description);
    }
    // The remembered view comes back exactly, not divided back by the scale.
    mesh.setView(zoom, centreX, centreY);
    // The window devices are set again on both paths, including a failure before the earlier
    // rebinding.
    first->Device2DrawOn(window->device());
    second->Device2DrawOn(window->device());
    if (coloursChanged)
        settings.ResetColors2Previous();
    // The inputs are read again with the original view and the window's devices in place.
    mesh.ReadInputs(false);
    if (failure) {
        // An empty description is replaced by the standard text for its number.
        notPrinted(failure->number(), failure->description().empty() ? runtime::errorDescription(failure->number())
                                                                      : failure->description());
    }
}

} // namespace vantrope
