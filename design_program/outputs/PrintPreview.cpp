// The report preview window's commands and the report's graphs page.
#include "outputs/clsQXOutputs.h"

#include "analyses/T_Chart.h"

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "printing/PreviewControl.h"
#include "runtime/CheckedMath.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"

#include <QPainter>

namespace cindrel::outputs {

namespace {

const QString PreviewWindow = QStringLiteral("frmPrintPreview");
// Invalid property value.
constexpr int InvalidValue = 380;

using Graph = void (analyses::T_Chart::*)();

} // namespace

// Drops any earlier window's handlers first, so taking a window again does not connect the buttons
// twice. Each button's connection is stored with the button so it can be disconnected later.
void clsQXOutputs::takePreviewControls(forms::Form& window)
{
    disconnectPreviewHandlers();
    previewWindow_ = &window;
    takePrintControl(window.get<printing::PreviewControl>(QStringLiteral("prtPrintPreview")));
    cmdNextPage_ = &window.get<forms::CommandButton>(QStringLiteral("cmdNextPage"));
    cmdPreviousPage_ = &window.get<forms::CommandButton>(QStringLiteral("cmdPreviousPage"));
    const std::pair<const char*, void (clsQXOutputs::*)()> commands[] = {
        {"cmdPrint", &clsQXOutputs::cmdPrint_Click},
        {"cmdPreviousPage", &clsQXOutputs::cmdPreviousPage_Click},
        {"cmdNextPage", &clsQXOutputs::cmdNextPage_Click},
        {"cmdZoomIn", &clsQXOutputs::cmdZoomIn_Click},
        {"cmdZoomOut", &clsQXOutputs::cmdZoomOut_Click},
        {"cmdClosePrintPrev", &clsQXOutputs::cmdClosePrintPrev_Click},
    };
    for (const auto& [name, handler] : commands) {
        auto& button = window.get<forms::CommandButton>(QString::fromLatin1(name));
        previewButtonHandlers_.emplace_back(&button, button.onClick.connect([this, handler] { (this->*handler)(); }));
    }
    previewResizeHandler_ = window.onResize.connect([this] { frmPrintScreen_Resize(); });
    // The controls are dropped only when the unload goes ahead; a cancelled unload keeps them.
    previewUnloadHandler_ = window.onUnload.connect([this](bool& cancel) {
        if (!cancel)
            dropPreviewControls();
    });
    showPageButtons();
    frmPrintScreen_Resize();
}

void clsQXOutputs::dropPreviewControls()
{
    disconnectPreviewHandlers();
    previewWindow_ = nullptr;
    cmdNextPage_ = nullptr;
    cmdPreviousPage_ = nullptr;
    dropPrintControl();
}

void clsQXOutputs::disconnectPreviewHandlers()
{
    // The buttons live only while the window is loaded.
    if (previewWindow_ != nullptr && previewWindow_->isLoaded())
        for (const auto& [button, id] : previewButtonHandlers_)
            button->onClick.disconnect(id);
    previewButtonHandlers_.clear();
    if (previewWindow_ != nullptr) {
        previewWindow_->onResize.disconnect(previewResizeHandler_);
        previewWindow_->onUnload.disconnect(previewUnloadHandler_);
    }
    // Clears the ids so a later call does not disconnect them again.
    previewResizeHandler_ = 0;
    previewUnloadHandler_ = 0;
}

// -1 shows the window modeless and 0 hides it if loaded; any other value, or a window that is not
// found, does nothing.
void clsQXOutputs::ShowPrintPreview(std::int16_t ShowHide)
{
    forms::Form* window = windows_.find(PreviewWindow);
    if (window == nullptr)
        return;
    if (ShowHide == -1) {
        window->show(forms::Modality::Modeless, nullptr);
        // The page takes the keys at once: the arrows, Page Up and Down, Home
        // and End scroll it without a click on it first.
        if (printControl_ != nullptr && previewWindow_ == window)
            runtime::ignoringAnyException([this] { printControl_->setFocus(); });
    }
    else if (ShowHide == 0 && window->isLoaded())
        window->hide();
}

void clsQXOutputs::cmdPrint_Click() { PrintDocument(false); }

void clsQXOutputs::cmdNextPage_Click()
{
    if (!hasPreviewControls())
        return;
    // Moves one page; showPageButtons then disables Previous on page 1 and Next on the last page.
    printControl_->setPreviewPage(printControl_->previewPage() + 1);
    showPageButtons();
}

void clsQXOutputs::cmdPreviousPage_Click()
{
    if (!hasPreviewControls())
        return;
    printControl_->setPreviewPage(printControl_->previewPage() - 1);
    showPageButtons();
}

void clsQXOutputs::showPageButtons()
{
    if (!hasPreviewControls())
        return;
    const int page = printControl_->previewPage();
    cmdPreviousPage_->setEnabled(page > 1);
    cmdNextPage_->setEnabled(page < printControl_->pageCount());
}

void clsQXOutputs::cmdClosePrintPrev_Click()
{
    if (previewWindow_ != nullptr)
        previewWindow_->unload();
}

// Steps are 25 below 100, 50 below 200 and 100 below 400. For example, 90 becomes 115, 175 becomes
// 225 and 350 becomes 450; a zoom of 400 or more stays.
int clsQXOutputs::zoomedIn(int zoom)
{
    if (zoom < 100)
        return zoom + 25;
    if (zoom < 200)
        return zoom + 50;
    if (zoom < 400)
        return zoom + 100;
    return zoom;
}

// Steps back mirror zoomedIn: 300 becomes 200, 150 becomes 100 and 50 becomes 25; above 400 the
// zoom stays.
int clsQXOutputs::zoomedOut(int zoom)
{
    if (zoom > 400)
        return zoom;
    if (zoom > 200)
        return zoom - 100;
    if (zoom > 100)
        return zoom - 50;
    if (zoom > 25)
        return zoom - 25;
    // 25 is the smallest step; a smaller zoom set otherwise stays.
    return zoom;
}

void clsQXOutputs::ZoomInStep()
{
    if (printControl_ != nullptr)
        printControl_->setZoom(zoomedIn(static_cast<int>(runtime::roundHalfEven(printControl_->zoom()))));
}

void clsQXOutputs::ZoomOutStep()
{
    if (printControl_ != nullptr)
        printControl_->setZoom(zoomedOut(static_cast<int>(runtime::roundHalfEven(printControl_->zoom()))));
}

void clsQXOutputs::frmPrintScreen_Resize()
{
    if (!hasPreviewControls())
        return;
    forms::Form& window = *previewWindow_;
    // A minimised window is skipped, since its size would leave no room for the control.
    if (window.windowState() == forms::WindowState::Minimized)
        return;
    try {
        // The control keeps 20 from the left and 550 from the top, filling the rest less 180
        // across and 1250 down.
        const double width = window.width() - 180;
        const double height = window.height() - 1250;
        if (width < 0 || height < 0)
            runtime::raise(InvalidValue, "Invalid property value: the window is too small for the print control");
        printControl_->move(20, 550, width, height);
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        host_.MainErrHandler("clsQXOutput", "frmPrintScreen", std::to_string(number), description, "");
    }
}

void clsQXOutputs::PrintChartsPage()
{
    analyses::T_Chart* chart = reportHost_ != nullptr ? reportHost_->chartObject() : nullptr;
    if (chart == nullptr)
        runtime::raise(runtime::ObjectVariableNotSet, "The analyses have not run: there are no graphs to print");
    printing::ReportPrinter& printer = reportPrinter();
    const double width = printer.pageWidth() - printer.marginLeft() - printer.marginRight();
    const double height = printer.pageHeight() - printer.marginTop() - printer.marginBottom();
    if (!(width > 0 && height > 0))
        runtime::raise(InvalidValue, "Invalid property value: the margins leave no room for the graphs");
    // The printable area is cut into two columns of three rows. For example, 9000 by 12000 gives
    // cells of 4500 by 4000.
    const double cellWidth = runtime::roundHalfEven(width / 2);
    const double cellHeight = runtime::roundHalfEven(height / 3);
    struct Cell {
        Graph draw;
        int column, row;
    };
    // Scoring graphs down the left column, the sub-surface and deflection graphs down the right.
    const Cell cells[] = {
        {&analyses::T_Chart::cmdTemp_click, 0, 0},      {&analyses::T_Chart::cmdSlide_click, 0, 1},
        {&analyses::T_Chart::cmdFilm_click, 0, 2},      {&analyses::T_Chart::cmdLoad_click, 1, 0},
        {&analyses::T_Chart::cmdSubShear_click, 1, 1},  {&analyses::T_Chart::cmdDeflection_click, 1, 2},
    };
    // The graphs are drawn on the window's own chart: the one it showed comes
    // back however the page ends, the print done, cancelled or refused.
    const std::int32_t shown = chart->GraphMode();
    const auto showAgain = runtime::onScopeExit([this, chart, shown] {
        reportStep("graph shown", [&] { chart->showGraph(shown); });
    });
    for (const Cell& cell : cells) {
        // A graph that fails leaves its cell empty; the others still print.
        reportStep("graph", [&] {
            (chart->*cell.draw)();
            const QRectF place(printer.marginLeft() + cell.column * cellWidth,
                               printer.marginTop() + runtime::roundHalfEven(cell.row * height / 3), cellWidth, cellHeight);
            printer.drawPicture(place, [this](QPainter& painter, const QRectF& target) {
                reportHost_->drawShownChart(painter, target);
            });
        });
    }
    // Whatever follows starts below the graphs.
    printer.setCurrentY(printer.marginTop() + height);
}

} // namespace cindrel::outputs
