/*
 * The drawing window registers its builder with the window registry, so it is built when first
 * used. Its key, mouse and click events go to the mesh master, and its menu commands go to the
 * mesh master and the shell services. As a DrawingSurface it paints through a CanvasDevice whose
 * image is the picture box's canvas, looked up on each request. A resize refits the canvas, can
 * hold the printer's page ratio through Dims, and redraws what was drawn. Unloading saves the
 * position, unloads the inputs dialog and ends the program. The closing_ flag stops the dialog's
 * own unload from coming back in.
 */
#include "shell/frmGears.h"

#include "shell/Startup.h"
#include "shell/frmInputs.h"
#include "messages/frmMessage.h"

#include "VantropeLayouts.h"
#include "dialogs/MessageBox.h"
#include "runtime/ScopeExit.h"
#include "forms/BusyCursor.h"
#include "forms/Form.h"
#include "forms/MenuItem.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"
#include "painter/PainterDevice.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "shell/Help.h"


#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace vantrope {

namespace {

// The inputs dialog finds this window in the registry under the same name.
const QString Name = QStringLiteral("frmGears");
// The client area's design size in twips.
constexpr double DesignClientWidth = 4575, DesignClientHeight = 5970;

#ifndef VANTROPE_VERSION_TEXT
// Used only when the build does not define the text; the About box shows it.
#define VANTROPE_VERSION_TEXT "1.0.0"
#endif

} // namespace

// Sends the mesh code's timing captions to the mnuTime menu item. A numbered runtime error while
// setting a caption is ignored.
class frmGears::TimeCaption : public CaptionTarget {
public:
    explicit TimeCaption(frmGears& window) : window_(window) {}
    void setCaption(std::string_view caption) override
    {
        // The size is passed explicitly because a string_view need not end in a null character.
        runtime::ignoringNumberedErrors([&] { window_.menu("mnuTime").setCaption(QString::fromUtf8(caption.data(), qsizetype(caption.size()))); });
    }

private:
    frmGears& window_;
};

frmGears::frmGears(Startup& startup) : startup_(startup), time_(std::make_unique<TimeCaption>(*this))
{
    // The device asks for its image on each use and gets null while the window is not loaded.
    device_ = std::make_unique<CanvasDevice>(startup.pens(), [this]() -> QImage* {
        forms::Form* window = startup_.windows().find(Name);
        if (!window || !window->isLoaded())
            return nullptr;
        return &canvasBox().canvas();
    });
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    device_->setFont(font);
    // The builder runs when the registry creates the form, not here.
    startup.windows().define(Name, [this](forms::Form& form) { build(form); });
}

frmGears::~frmGears()
{
    // The device is finished before it is destroyed, as it is before every other use of the canvas
    // in this file.
    device_->finish();
}

forms::Form& frmGears::form()
{
    // Every lookup goes through the registry by name; menu and canvasBox do the same.
    return startup_.windows()[Name];
}

forms::MenuItem& frmGears::menu(const char* name, int index)
{
    // An index of -1 names a control outside any array; mnuMesh uses 0 to 2.
    return form().get<forms::MenuItem>(QString::fromLatin1(name), index);
}

forms::PictureBox& frmGears::canvasBox()
{
    return form().get<forms::PictureBox>(QStringLiteral("picDrawing"));
}

void frmGears::build(forms::Form& form)
{
    forms::buildLayout(form, layouts::frmGears());
    form.setCaption(QStringLiteral("Vantrope"));
    // Key preview lets the form see keys before its controls do, so the mesh master gets them
    // wherever the focus is.
    form.setKeyPreview(true);
    form.onLoad.connect([this] { load(); });
    form.onResize.connect([this] { resized(); });
    form.onUnload.connect([this](bool&) { unloading(); });
    form.onKeyDown.connect([this](int& keyCode, int shift) {
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->KeyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    });
    auto& box = form.get<forms::PictureBox>(QStringLiteral("picDrawing"));
    // Twips to pixels: at 15 twips per pixel, 1500 twips becomes 100 pixels.
    auto pixels = [](double twips) { return static_cast<float>(twips / forms::twipsPerPixel); };
    box.onMouseDown.connect([this, pixels](const forms::MouseEventArgs& e) {
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->MouseDown(static_cast<std::int16_t>(e.button), static_cast<std::int16_t>(e.shift),
                                            pixels(e.x), pixels(e.y));
    });
    box.onMouseUp.connect([this, pixels](const forms::MouseEventArgs& e) {
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->MouseUp(static_cast<std::int16_t>(e.button), static_cast<std::int16_t>(e.shift),
                                          pixels(e.x), pixels(e.y));
    });
    box.onClick.connect([this] {
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->Click();
    });
    connectMenus();
}

void frmGears::connectMenus()
{
    // Every menu action does nothing until the mesh master exists.
    auto on = [this](const char* name, std::function<void()> action, int index = -1) {
        menu(name, index).onClick.connect([this, action = std::move(action)] {
            if (startup_.OmeshMaster)
                action();
        });
    };
    on("mnuOpen", [this] {
        // A snapshot of the message window's text. A different text afterwards means a failure was
        // logged during the command.
        const std::string logged = startup_.messages().text();
        startup_.OmeshMaster->LoadAndDraw(1);
        if (startup_.shellServices.OpenInputsFile)
            startup_.shellServices.OpenInputsFile();
        else
            startup_.notAvailable("Open");
        // Reads the dialog's boxes into the active mesh again after the file was opened.
        startup_.OmeshMaster->ActiveMesh().ReadInputs(false);
        focusInputsDialog(startup_.messages().text() != logged);
    });
    on("mnuSave", [this] {
        const std::string logged = startup_.messages().text();
        startup_.OmeshMaster->LoadAndDraw(1);
        if (startup_.shellServices.SaveInputsFile)
            startup_.shellServices.SaveInputsFile();
        else
            startup_.notAvailable("Save");
        focusInputsDialog(startup_.messages().text() != logged);
    });
    on("mnuSettings", [this] {
        // Places the settings dialog 200 twips right of and below the window's corner.
        if (startup_.shellServices.ShowSettings)
            startup_.shellServices.ShowSettings(form().left() + 200, form().top() + 200);
        else
            startup_.notAvailable("Settings");
    });
    // Both DXF and text output depend on the writeTextFile service. The busy cursor lasts until
    // the write returns or throws.
    auto writeFile = [this](bool dxf) {
        if (!startup_.meshServices().outputs.writeTextFile) {
            startup_.notAvailable(dxf ? "Make DXF file" : "Make Text file");
            return;
        }
        const forms::BusyCursor busy;
        startup_.OmeshMaster->ActiveMesh().WriteTextFile(dxf);
    };
    on("mnuDXF", [writeFile] { writeFile(true); });
    on("mnuText", [writeFile] { writeFile(false); });
    // Checking the item stores the flag in the settings. Dims(false) then lets the height follow
    // the width.
    on("mnuPrintSize", [this] {
        auto& item = menu("mnuPrintSize");
        item.setChecked(!item.checked());
        startup_.Osettings->FixFormRatio = item.checked();
        Dims(false);
    });
    on("mnuPrint", [this] {
        if (startup_.meshServices().outputs.print)
            startup_.OmeshMaster->ActiveMesh().PrintOutPut();
        else
            startup_.notAvailable("Print drawing");
    });
    // There are three handlers, one per mnuMesh index. Each clears all three checks and checks its
    // own, so exactly one stays checked.
    for (int i = 0; i <= 2; ++i)
        on("mnuMesh", [this, i] {
            for (int j = 0; j <= 2; ++j)
                menu("mnuMesh", j).setChecked(false);
            menu("mnuMesh", i).setChecked(true);
            startup_.OmeshMaster->SetActiveMesh(static_cast<std::int16_t>(i));
            startup_.OmeshMaster->LoadAndDraw(static_cast<std::int16_t>(i));
        }, i);
    on("mnuToggleLOA", [this] {
        auto& item = menu("mnuToggleLOA");
        item.setChecked(!item.checked());
        // The side of the line of action is kept in the run state and the active mesh is read
        // again.
        startup_.run.LoaOtherSide = item.checked();
        startup_.OmeshMaster->ActiveMesh().ReadInputs(false);
    });
    on("mnuHelp", [] { shellservices::showHelpTopic(QStringLiteral("Vantrope.chm"), 0); });
    on("mnuAbout", [] {
        dialogs::messageBox(QStringLiteral("Vantrope, drawings of a pair of parallel-axis gears and their tools\n"
                                           "version %1\n"
                                           "Gear design suite")
                                .arg(QStringLiteral(VANTROPE_VERSION_TEXT)),
                            dialogs::OKOnly, QStringLiteral("Vantrope"));
    });
}

void frmGears::focusInputsDialog(bool told)
{
    // The file dialog hands the activation back to the window it came from;
    // the user's next keys belong to the inputs dialog in front of it.
    if (!startup_.currentIsInputsDialog() || !startup_.inputs().isLoaded())
        return;
    // QPointers read as null if a widget is destroyed before the deferred call runs.
    QPointer<QWidget> dialog = startup_.inputs().form().window();
    QPointer<QWidget> drawing = form().window();
    QPointer<QWidget> messages = &startup_.messages();
    auto activate = [dialog, drawing, messages, told] {
        // Nothing is done when the dialog is gone, hidden or already active.
        if (dialog.isNull() || !dialog->isVisible() || dialog->isActiveWindow())
            return;
        // A window that took the activation meanwhile keeps it.
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != drawing.data() && active->isVisible())
            return;
        dialog->raise();
        dialog->activateWindow();
        // A failure just logged stays in sight above the dialog.
        if (told && !messages.isNull() && messages->isVisible())
            messages->raise();
    };
    activate();
    // A window manager may pass the activation on once the file dialog's
    // window has gone: asked again after that.
    QTimer::singleShot(0, dialog.data(), activate);
}

void frmGears::load()
{
    forms::Form& window = form();
    startup_.trace().write("frmGears_Load");
    // The window's width minus scaleWidth is the frame, so the client area gets the design size.
    // With a 240-twip frame the window becomes 4815 wide.
    window.move(window.left(), window.top(), DesignClientWidth + (window.width() - window.scaleWidth()),
                DesignClientHeight + (window.height() - window.scaleHeight()));
    menu("mnuPrintSize").setChecked(startup_.Osettings && startup_.Osettings->FixFormRatio);
    menu("mnuMesh", 1).setChecked(true);
    // FormPosition gets true here at load and false at unload.
    if (startup_.shellServices.FormPosition)
        runtime::ignoringNumberedErrors([&] { startup_.shellServices.FormPosition(window, true); });
    // The Mesh menu stays hidden until ShowMenu(true).
    menu("mnuMeshMain").setVisible(false);
    if (startup_.Osettings)
        canvasBox().setBackColor(colorFromNumber(startup_.Osettings->Element(option::Background).Color));
    fitCanvas();
}

void frmGears::fitCanvas()
{
    device_->finish();
    forms::Form& window = form();
    canvasBox().move(0, 0, window.scaleWidth(), window.scaleHeight());
}

void frmGears::resized()
{
    fitCanvas();
    // Dims sets sizing_ while it resizes the window itself. The resize that causes only refits the
    // canvas, so Dims does not run again.
    if (sizing_)
        return;
    // If the height changed, the width follows it; otherwise the user changed the width and the
    // height follows.
    const double height = form().height();
    Dims(height != previousHeight_);
    previousHeight_ = form().height();
    // The canvas was cut or grown with the window: what was drawn is drawn again.
    // A box that is no number is told when the user reads the inputs, not at
    // every step of a drag: here it only keeps the drawing from being made.
    if (!closing_ && !startup_.hasEnded() && startup_.OmeshMaster && startup_.OmeshMaster->ActiveMesh().drawn()) {
        startup_.inputs().setQuietRefusals(true);
        // Quiet refusals are turned off again even if ReadInputs throws.
        const auto told = runtime::onScopeExit([this] { startup_.inputs().setQuietRefusals(false); });
        startup_.OmeshMaster->ActiveMesh().ReadInputs(false);
    }
}

void frmGears::Dims(bool ChangeWidth)
{
    runtime::ignoringNumberedErrors([&] {
        if (!menu("mnuPrintSize").checked() || !startup_.shellServices.PrinterPage)
            return;
        const std::optional<QSizeF> page = startup_.shellServices.PrinterPage();
        if (!page || page->width() <= 0 || page->height() <= 0)
            return;
        sizing_ = true;
        forms::Form& window = form();
        const double clientWidth = window.scaleWidth(), clientHeight = window.scaleHeight();
        // r relates the page's sides to the window's orientation. For a 210 by 297 page, a
        // portrait window gets r of about 1.414, so a client 4000 wide becomes about 5657 high. A
        // landscape window gets r of about 0.707 and about 2828.
        const bool portrait = clientHeight > clientWidth;
        const double r = portrait ? page->height() / page->width() : page->width() / page->height();
        if (ChangeWidth)
            window.setWidth(clientHeight / r + (window.width() - clientWidth));
        else
            window.setHeight(clientWidth * r + (window.height() - clientHeight));
        fitCanvas();
        sizing_ = false;
    });
    // An ignored error can leave the lambda before it clears sizing_, so it is cleared again here.
    sizing_ = false;
}

void frmGears::ShowMenu(bool Visible)
{
    menu("mnuSettings").setVisible(Visible);
    menu("mnuOutputTop").setVisible(Visible);
    menu("mnuAbout").setVisible(Visible);
    menu("mnuMeshMain").setVisible(Visible);
    // Help shows only while the other menus are hidden.
    menu("mnuHelp").setVisible(!Visible);
}

void frmGears::unloading()
{
    // The inputs dialog's unload comes back here while this one runs.
    if (closing_)
        return;
    // While closing_ is set, the inputs dialog's unload does not unload this window again.
    closing_ = true;
    device_->finish();
    if (startup_.shellServices.FormPosition)
        runtime::ignoringNumberedErrors([&] { startup_.shellServices.FormPosition(*startup_.windows().find(Name), false); });
    runtime::ignoringNumberedErrors([&] {
        // The dialog is left alone when its own unload is already running.
        if (!startup_.inputs().closing())
            startup_.inputs().unload();
    });
    startup_.EndProgram(Startup::EndedBy::User);
    // Cleared after EndProgram returns, so a later unload is handled again.
    closing_ = false;
}

double frmGears::clientWidth()
{
    // Measured in pixels on the box's widget, not in twips.
    return canvasBox().widget()->width();
}

double frmGears::clientHeight()
{
    return canvasBox().widget()->height();
}

QColor frmGears::background() const
{
    if (startup_.Osettings)
        return colorFromNumber(startup_.Osettings->Element(option::Background).Color);
    return Qt::white;
}

void frmGears::clear()
{
    const QColor colour = background();
    canvasBox().setBackColor(colour);
    // The box's back color and the canvas are both set to the background color.
    device_->fill(colour);
}

void frmGears::drawingDone()
{
    device_->finish();
    canvasBox().refresh();
}

void frmGears::nothingDrawn(const std::string& why)
{
    clear();
    // Readable on whatever background the user chose.
    device_->writeNotice(QString::fromStdString(why), background().lightness() < 128 ? Qt::white : Qt::black);
    drawingDone();
}

CaptionTarget* frmGears::timeTarget()
{
    return time_.get();
}

QImage frmGears::drawing()
{
    device_->finish();
    // A deep copy: later drawing does not change the returned image.
    return canvasBox().canvas().copy();
}

} // namespace vantrope
