/*
 * Builds the program's main window and wires its commands. defineMainWindow registers the window
 * under its name with loadMainWindow as its load step. That step builds the layout, connects the
 * menus and controls, then sets the first list entries, options, size and panels. Menu and drop
 * handlers reach the design-file object (gobjColData), the outputs object (gobjOutputs) and the
 * pair (Oset) through Startup, and check each one for null on every use. Graph commands grab the
 * chart widget for the clipboard or a JPEG file. Closing from the control menu asks about saving
 * first, and the window placement is stored whether the quit goes ahead or is cancelled.
 */
#include "shell/frmMain.h"

#include "shell/AuxiliaryFields.h"
#include "shell/ModeLabels.h"
#include "shell/OpenDesign.h"
#include "shell/ShellWindows.h"
#include "shell/frmOptions.h"
#include "shell/Startup.h"

#include "automation_interface/ExposeVantrope.h"
#include "dialogs/MessageBox.h"
#include "chart/Chart.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "model/T_Gear.h"
#include "runtime/AtomicFile.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"
#include "shell/Clipboard.h"
#include "shell/Launcher.h"
#include "shell/MHTMLHelp.h"
#include "shell/ProgramFolders.h"
#include "MainWindowLayout.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QWhatsThis>
#include <QWidget>

#include <cmath>

namespace cindrel::shell {

namespace {

// The key the window is defined under in startup.windows(), and the key mainWindow looks it up by.
const QString MainName = QStringLiteral("frmMain");

// Draws an involute-looking pair of gears in mesh: the first panel's picture.
void paintGearMesh(QPainter& painter, const QRectF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Traces teeth*4 steps around the circle: steps with k%4 of 1 or 2 sit on the tip radius and 0
    // or 3 on the root, so each tooth has two tip points and two root points. With 12 teeth there
    // are 48 steps and 49 points, and the last one (k = 48) lands back on the first, which closes
    // the outline.
    const auto gear = [&painter](QPointF centre, double radius, int teeth, double phase, QColor colour) {
        QPainterPath outline;
        // Tip at 1.12 times the radius, root at 0.88 times.
        const double depth = radius * 0.12;
        for (int k = 0; k <= teeth * 4; ++k) {
            const double angle = phase + 2 * M_PI * k / (teeth * 4.0);
            const double r = (k % 4 == 1 || k % 4 == 2) ? radius + depth : radius - depth;
            const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
            if (k == 0)
                outline.moveTo(point);
            else
                outline.lineTo(point);
        }
        painter.setBrush(colour);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPath(outline);
        painter.setBrush(Qt::white);
        // A white hub a quarter of the radius, drawn over the filled gear.
        painter.drawEllipse(centre, radius * 0.25, radius * 0.25);
    };
    // Pitch circles touching along a diagonal, both within the square of the picture.
    const double size = std::min(area.width(), area.height());
    const double small = size * 0.18;
    const double large = size * 0.27;
    const QPointF pinion(area.left() + size * 0.22, area.top() + size * 0.25);
    // The centre distance is 98% of the sum of the radii, so the teeth overlap a little and the
    // pair looks meshed. With size 200: radii 36 and 54, centres 88.2 apart.
    const double centres = (small + large) * 0.98;
    // The wheel lies along 0.61 rad below and to the right of the pinion. With size 200 its centre
    // is near (116, 100) and its tips reach about 177 across and 161 down, still inside the
    // square.
    const QPointF wheel(pinion.x() + centres * std::cos(0.61), pinion.y() + centres * std::sin(0.61));
    // The two phases offset the teeth so the gears do not start on the same angle.
    gear(pinion, small, 12, 0.2, QColor(176, 196, 222));
    gear(wheel, large, 18, 0.05, QColor(205, 205, 180));
}

// The cutting rack's tooth with its addendum, tip radius and flanks: the hob panels' picture.
void paintRackTooth(QPainter& painter, const QRectF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = area.width();
    const double h = area.height();
    // The dashed pitch line runs across the middle of the area.
    const double pitchLine = area.top() + h * 0.5;
    QPainterPath tooth;
    // Flat top land at 20% of the height, flanks down to 80%, and a rounded tip drawn with a
    // quadratic curve whose control point is at 88%.
    tooth.moveTo(area.left() + w * 0.05, area.top() + h * 0.2);
    tooth.lineTo(area.left() + w * 0.25, area.top() + h * 0.2);
    tooth.lineTo(area.left() + w * 0.4, area.top() + h * 0.8);
    tooth.quadTo(area.left() + w * 0.5, area.top() + h * 0.88, area.left() + w * 0.6, area.top() + h * 0.8);
    tooth.lineTo(area.left() + w * 0.75, area.top() + h * 0.2);
    tooth.lineTo(area.left() + w * 0.95, area.top() + h * 0.2);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPath(tooth);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), pitchLine), QPointF(area.right(), pitchLine));
}

forms::Form& mainWindow(Startup& startup) { return startup.windows()[MainName]; }

// The program of the drawing program in the program folder.
QString drawingProgramPath() { return shellservices::programFilePath(QString::fromLatin1(exposevantrope::ServerProgramName)); }

// Any runtime error while starting the drawing program is shown with its number, its description
// and the path, and goes no further.
void launchDrawingProgram()
{
    try {
        shellservices::startProgram(drawingProgramPath());
    } catch (const runtime::RuntimeError& error) {
        dialogs::messageBox(QStringLiteral("Error in sub mnuLaunchVT\r\nerror #%1, %2\r\n%3")
                                .arg(error.number())
                                .arg(QString::fromStdString(error.description()), drawingProgramPath()),
                            dialogs::OKOnly);
    }
}

// Opens the outputs object, shows the manufacturing window at the main window's top-left and
// switches it to its edit panel. It then works the default clearance, fills the span counts and
// the pin lists, and only then hides the main window.
void openManufacturingOutputs(Startup& startup, forms::Form& main)
{
    startup.openManufacturingOutputs();
    forms::Form& manufacturing = startup.windows()[QStringLiteral("frmMFGOutputs")];
    manufacturing.show();
    manufacturing.setTop(main.top());
    manufacturing.setLeft(main.left());
    startup.manufacturingWindow().EditScreen();
    model::T_Set& pair = *startup.Oset();
    // The defaults are worked with their own clearance; the pair then holds
    // the design's again, the one the sheet takes, however this ends.
    const auto designsAgain = runtime::onScopeExit([&startup] { followDesignFormAllowance(startup); });
    // A fortieth of the normal module, in inches in both unit systems as the
    // panel reads it. The defaults are worked with the clearance that moves
    // with them, as the frame shows it.
    if (pair.Pd_n() != 0) {
        // With Pd_n = 10 the clearance is 0.0025 inch.
        startup.manufacturingWindow().showDefaultClearance(0.025 / pair.Pd_n());
        // The value is read back from the box as it shows it (rounded), so the members are worked
        // with the same clearance the frame displays. If the box cannot be read, the unrounded
        // value is used.
        const std::optional<double> shown = runtime::typedBoxValue(
            manufacturing.get<forms::TextBox>(QStringLiteral("txtTIFdef"), 0).text().toStdString());
        for (int member : {0, 1})
            pair.member(member).aaInvoluteFormAllowance(shown.value_or(0.025 / pair.Pd_n()));
    }
    // Each member's default span count is the one SpanMeasNumbTeethBest gives.
    for (int member : {0, 1}) {
        model::T_Gear& gear = pair.member(member);
        manufacturing.get<forms::TextBox>(QStringLiteral("txtTeethSpanneddef"), member)
            .setText(QString::number(gear.SpanMeasNumbTeethBest()));
    }
    for (int member : {0, 1}) {
        model::T_Gear& gear = pair.member(member);
        // PinList reports whether its list could be read, and loadPinCombo gets that as LoadList.
        bool listRead = false;
        const std::vector<float> pins = gear.PinList(listRead, false);
        startup.manufacturingWindow().loadPinCombo(pins, gear.PinDiamTested(), static_cast<std::int16_t>(member), listRead);
    }
    // With Pd_n zero, the clearance step was skipped but the counts and pins were still filled.
    // The error is raised before the hide, so the main window stays shown, and the scope guard
    // above still puts the design's clearance back.
    if (pair.Pd_n() == 0)
        runtime::raise(runtime::DivisionByZero);
    main.hide();
}

// Builds the document for preview, hides the run notes window if it is loaded and lets pending
// events run. It then checks the outputs object again before showing the preview.
void printPreview(Startup& startup)
{
    if (startup.gobjOutputs() == nullptr)
        return;
    startup.gobjOutputs()->PrintDocument(true);
    if (forms::Form* notes = startup.windows().find(QStringLiteral("frmRunNotes")); notes != nullptr && notes->isLoaded())
        notes->hide();
    QCoreApplication::processEvents();
    if (startup.gobjOutputs() != nullptr)
        startup.gobjOutputs()->ShowPrintPreview(-1);
}

void fileExit(Startup& startup)
{
    // When SaveChangesFirst returns false the exit stops. With no design-file object the program
    // shuts down without asking.
    if (startup.gobjColData() != nullptr &&
        !startup.gobjColData()->SaveChangesFirst(QStringLiteral("The data has changed, save?"), QStringLiteral("Cindrel, Save?")))
        return;
    startup.ShutDown();
}

void saveGraphAsJpegCommand(forms::Form& main)
{
    QString why;
    const QString path = graphImagePath();
    // The same chart control the copy commands use.
    const bool saved = saveGraphAsJpeg(main.get<forms::Control>(QStringLiteral("Chart2D1")), path, &why);
    // A failure says why below, and so does a file saved whose folder could
    // not be flushed to disk.
    dialogs::messageBox((saved ? QStringLiteral("The graph was saved to %1.") : QStringLiteral("The graph was not saved to %1."))
                                .arg(path) +
                            (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + why),
                        dialogs::OKOnly);
}

// Only the first dropped file is opened. With no design-file object, a drop does nothing.
void openDroppedFile(Startup& startup, const QStringList& files)
{
    if (files.isEmpty() || startup.gobjColData() == nullptr)
        return;
    try {
        startup.gobjColData()->FileOpen(files.front().toStdString());
    } catch (const std::exception&) {
        // The design-file object tells the user about its own failures.
    }
}

void connectMenus(Startup& startup, forms::Form& main)
{
    forms::Forms& windows = startup.windows();
    // Connects a menu item's click to a command. Commands that need the design-file or outputs
    // object do nothing while it is null.
    const auto onMenu = [&main](const char* name, std::function<void()> command) {
        main.get<forms::MenuItem>(QString::fromLatin1(name)).onClick.connect(std::move(command));
    };
    onMenu("mnuNew", [&startup] {
        if (auto* files = startup.gobjColData())
            files->FileNew();
    });
    onMenu("mnuFileOpen", [&startup] {
        if (auto* files = startup.gobjColData())
            files->FileOpen("");
    });
    onMenu("mnuFileSave", [&startup] {
        if (auto* files = startup.gobjColData())
            files->FileSave();
    });
    onMenu("mnuFileSaveAs", [&startup] {
        if (auto* files = startup.gobjColData())
            files->FileSaveAs();
    });
    onMenu("mnuLaunchVT", [] { launchDrawingProgram(); });
    onMenu("mnuFilePrint", [&startup] {
        if (startup.gobjOutputs() != nullptr)
            startup.gobjOutputs()->PrintDocument(false);
    });
    onMenu("mnuFilePrintPreview", [&startup] { printPreview(startup); });
    onMenu("mnuFileExit", [&startup] { fileExit(startup); });
    onMenu("mnuOptionsPreferences", [&startup] { mnuOptionsPreferences_Click(startup); });
    onMenu("mnuWindowRunningTotals", [&startup] {
        if (startup.gobjOutputs() != nullptr)
            startup.gobjOutputs()->ShowScreenOutputs(-1);
    });
    // Run notes opens modeless, owned by the main window.
    onMenu("mnuWindowNotes", [&windows, &main] { windows[QStringLiteral("frmRunNotes")].show(forms::Modality::Modeless, &main); });
    onMenu("mnuConvertHardness", [&windows, &main] {
        forms::Form& converter = windows[QStringLiteral("frmHardnessConverter")];
        converter.show();
        // Placed 800 units right of and below the main window's corner.
        converter.move(main.left() + 800, main.top() + 800);
    });
    // Help topic 1 is the contents.
    onMenu("mnuHelpContents", [] { ShowHelpTopic(1, "", 0); });
    onMenu("mnuHelpWhatsThis", [] { QWhatsThis::enterWhatsThisMode(); });
    onMenu("mnuHelpAbout", [&windows, &main] { windows[QStringLiteral("frmAbout")].show(forms::Modality::Modal, &main); });
    onMenu("mnuGraphCopyBMP", [&main] { copyGraphAsBitmap(main.get<forms::Control>(QStringLiteral("Chart2D1"))); });
    onMenu("mnuGraphCopyEnhMetafile", [&main] { copyGraphAsMetafile(main.get<forms::Control>(QStringLiteral("Chart2D1"))); });
    onMenu("mnuGraphCopyJPG", [&main] { saveGraphAsJpegCommand(main); });
    // Launches the drawing program directly when there is no pair, or when the pair's
    // LaunchDrawing returns anything but 1.
    onMenu("mnuDraw", [&startup] {
        if (startup.Oset() == nullptr || startup.Oset()->LaunchDrawing() != 1)
            launchDrawingProgram();
    });
    onMenu("mnuMFGOutputs", [&startup, &main] { openManufacturingOutputs(startup, main); });
    // The caption names the file the graph is saved to.
    main.get<forms::MenuItem>(QStringLiteral("mnuGraphCopyJPG"))
        .setCaption(QStringLiteral("Save graph as jpeg to \"%1\"").arg(graphImagePath()));
}

void connectControls(Startup& startup, forms::Form& main)
{
    // The metric box switches the unit system and renames the pitch and load inputs.
    auto& metric = main.get<forms::CheckBox>(QStringLiteral("chkMetricUnits"));
    metric.onClick.connect([&startup, &main, &metric] {
        // A nonzero check value selects the metric system. The pitch label and the power input
        // labels are refreshed to the new unit names.
        startup.SetUnitSystem(metric.checkValue() != 0);
        main.get<forms::Label>(QStringLiteral("lblGearPitch")).setCaption(QString::fromStdString(startup.units().PitchName));
        lblPowerHowInput_Change(main);
    });
    auto& chart = main.get<forms::Control>(QStringLiteral("Chart2D1"));
    chart.onMouseDown.connect([&main](const forms::MouseEventArgs& mouse) {
        // Button 2 opens the copy-graph popup menu over the chart.
        if (mouse.button == 2)
            main.popupMenu(main.get<forms::MenuItem>(QStringLiteral("mnuCopyGraph")));
    });
    // Drops are accepted on both drop labels, the gear picture and every state panel, and on the
    // window itself, so a file lands whatever it is let go over.
    const auto acceptDrops = [&startup](forms::Control& control) {
        control.setAcceptFiles(true);
        control.onFilesDropped.connect([&startup](const QStringList& files) { openDroppedFile(startup, files); });
    };
    for (int index : {0, 1})
        acceptDrops(main.get<forms::Control>(QStringLiteral("lblDrop"), index));
    acceptDrops(main.get<forms::Control>(QStringLiteral("picGearMesh")));
    for (int index : main.arrayIndexes(QStringLiteral("picStates")))
        acceptDrops(main.get<forms::Control>(QStringLiteral("picStates"), index));
    // The picture is looked up again on each paint, so the drawing follows its current size.
    main.get<forms::PictureBox>(QStringLiteral("picGearMesh")).setPainter([&main](QPainter& painter) {
        auto& picture = main.get<forms::PictureBox>(QStringLiteral("picGearMesh"));
        paintGearMesh(painter, QRectF(picture.widget()->rect()));
    });
    for (int h : {0, 1}) {
        auto& rack = main.get<forms::PictureBox>(QStringLiteral("picHobmap"), h);
        // Each hob picture's rack is drawn inset by 8 on every side.
        rack.setPainter([&rack](QPainter& painter) { paintRackTooth(painter, QRectF(rack.widget()->rect()).adjusted(8, 8, -8, -8)); });
    }
}

// The window's load, in the order the program relies on.
void loadMainWindow(Startup& startup, forms::Form& form)
{
    chart::registerChartKind();
    layouts::buildMainWindow(form);
    connectModeLabels(startup, form);
    connectAuxiliaryFields(startup, form);
    connectMenus(startup, form);
    connectControls(startup, form);
    form.setKeyPreview(true);
    form.setAcceptFiles(true);

    startup.WriteRunNote("frmMain Form_Load");
    form.setCaption(QString::fromLatin1(ProductName));
    // The thickness-method lists are filled before any list selection is set below.
    FillTThkMethodCombos(form, true);
    const std::pair<const char*, int> combos[] = {
        {"cmbHAHowMeasured", -1}, {"cmbToothOrient", -1}, {"cmbPAHowMeasured", -1}, {"cmbPAPlane", -1},
        {"cmbDPPlane", -1},       {"cmbFilletType", 0},   {"cmbFilletType", 1},     {"cmbODHowInput", 0},
        {"cmbODHowInput", 1},     {"cmbTThkHowInput", 0}, {"cmbTThkHowInput", 1},   {"cmbWholeDepth", 0},
        {"cmbWholeDepth", 1}};
    // Each of these lists starts on its first entry.
    for (const auto& [name, index] : combos)
        form.get<forms::ComboBox>(QString::fromLatin1(name), index).setListIndex(0);
    const std::pair<const char*, int> options[] = {{"optPower", 1},         {"optOCDHowInput", 0},   {"optMesh", 0},
                                                   {"optSubShear", 0},      {"optPinionDriving", 1}, {"optModifiedProfiles", 0}};
    for (const auto& [name, index] : options)
        form.get<forms::OptionButton>(QString::fromLatin1(name), index).setSelected(true);
    // Only the saved left, top and window state last: the size is the window's own.
    startup.GetWindowPosition(form);
    // The size is set after the saved position is applied, so a stored size never replaces it.
    form.setWidth(7800);
    form.setHeight(7000);
    for (int index : form.arrayIndexes(QStringLiteral("lblStateName")))
        form.get<forms::Control>(QStringLiteral("lblStateName"), index).setVisible(false);
    // Every state panel takes the height of panel 3 and is placed at the window's origin at the
    // window's full width, so all the panels share one place.
    const double panelHeight = form.get<forms::Control>(QStringLiteral("picStates"), 3).height();
    for (int index : form.arrayIndexes(QStringLiteral("picStates"))) {
        auto& panel = form.get<forms::PictureBox>(QStringLiteral("picStates"), index);
        panel.setBorder(false);
        panel.move(0, 0, form.width(), panelHeight);
    }
    startup.WriteRunNote("frmMain Loaded.");
    auto& notice = form.get<forms::Label>(QStringLiteral("lblDrop"), 0);
    notice.setWordWrap(true);
    // Drop label 0 carries the disclaimer, wrapped. Label 1 gets a font 2.5 times larger, in bold.
    notice.setCaption(disclaimerText());
    auto& name = form.get<forms::Label>(QStringLiteral("lblDrop"), 1);
    QFont large = name.font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    large.setBold(true);
    name.setFont(large);
}

} // namespace

// One fixed file name in the user's documents folder, so each save replaces the one before.
QString graphImagePath() { return shellservices::userDocumentsFolder() + QStringLiteral("/CNTmpImg.jpg"); }

void copyGraphAsBitmap(forms::Control& chart)
{
    // The bitmap is the chart widget's pixels as they show on screen.
    shellservices::setClipboardImage(chart.widget()->grab().toImage());
}

void copyGraphAsMetafile(forms::Control& chart)
{
    // The chart is rendered as SVG into a memory buffer and put on the clipboard under the SVG
    // image type. The painter's scope ends before the buffer is read, so the generator has
    // finished writing.
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(chart.widget()->size());
    generator.setViewBox(chart.widget()->rect());
    generator.setTitle(QStringLiteral("Cindrel graph"));
    {
        QPainter painter(&generator);
        chart.widget()->render(&painter);
    }
    shellservices::setClipboardData(QStringLiteral("image/svg+xml"), svg.data());
}

bool saveGraphAsJpeg(forms::Control& chart, const QString& path, QString* why)
{
    // Encoded in memory and written by the program's own writer (a library's
    // save follows a link at the name): whole or not at all, never through a
    // link another user planted in a shared folder.
    QBuffer image;
    image.open(QIODevice::WriteOnly);
    // JPEG at quality 100. If the encoding fails, nothing is written to disk.
    if (!chart.widget()->grab().toImage().save(&image, "JPG", 100)) {
        if (why != nullptr)
            *why = QStringLiteral("The graph could not be encoded as JPEG.");
        return false;
    }
    const QByteArray& bytes = image.data();
    // writeFileAtomically reports through placed whether the file reached its name, even when it
    // returns an error.
    runtime::Placed placed = runtime::Placed::Nothing;
    const int error = runtime::writeFileAtomically(
        path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), {}, nullptr,
        &placed);
    // why is set only on error. A placed file gets the not-flushed detail, an unplaced one the
    // cannot-write detail.
    if (error != 0 && why != nullptr)
        *why = QString::fromStdString(placed != runtime::Placed::Nothing
                                          ? "The graph was saved: " +
                                                runtime::notFlushedDetail(path.toStdString(), error, placed) + "."
                                          : runtime::cannotWriteDetail(path.toStdString(), error));
    // In place, only not yet on disk: saved, with `why` telling of the risk.
    return error == 0 || placed != runtime::Placed::Nothing;
}

void ShowOptionsPreferences(Startup& startup, std::int32_t ShowTab)
{
    // The options dialog is owned by the main window and opens on the given tab.
    showOptionsDialog(startup, ShowTab, &mainWindow(startup));
}

// The menu command opens tab 0.
void mnuOptionsPreferences_Click(Startup& startup) { ShowOptionsPreferences(startup, 0); }

void defineMainWindow(Startup& startup)
{
    // The window is only defined here. Its controls come from loadMainWindow whenever it loads.
    forms::Form& main = startup.windows().define(MainName, [&startup](forms::Form& form) { loadMainWindow(startup, form); });
    // Every key down is passed to Startup's key state. The window has key preview on, so this also
    // covers keys pressed in its controls.
    main.onKeyDown.connect([&startup](int& keyCode, int) { startup.setKeyState(keyCode); });
    main.onResize.connect([&startup, &main] {
        // Each resize is logged in the run notes with the window's name, height and width.
        startup.WriteRunNote("resizing: " + main.name().toStdString() + ", " + runtime::numberText(main.height()) + ", " +
                             runtime::numberText(main.width()));
    });
    main.onFilesDropped.connect([&startup](const QStringList& files) { openDroppedFile(startup, files); });
    // Closing the main window ends the program; its place is taken before
    // anything is asked, and stored with the rest of the quit in one change.
    main.onQueryUnload.connect([&startup, &main](bool& cancel, forms::UnloadReason reason) {
        // Only a close from the window's control menu is handled. Other unload reasons pass
        // through without being asked.
        if (reason != forms::UnloadReason::FormControlMenu)
            return;
        // The placement is taken while the window is still as the user left it, before the save
        // question can change anything.
        const WindowPlacement place = Startup::WindowPlace(main);
        if (startup.gobjColData() != nullptr &&
            !startup.gobjColData()->SaveChangesFirst(QStringLiteral("The data has changed, do you want to save before exit?"),
                                                   QStringLiteral("Cindrel, Save file before exit?"))) {
            // Even when the quit is cancelled, the placement is stored.
            startup.SaveWindowPosition(main, place);
            cancel = true;
            return;
        }
        // ShutDown runs this step as part of the quit: it stores the placement and unloads the
        // screen output and run notes windows when they are loaded.
        startup.ShutDown([&] {
            startup.SaveWindowPosition(main, place);
            for (const char* name : {"frmScreenOutput", "frmRunNotes"})
                if (forms::Form* window = startup.windows().find(QString::fromLatin1(name)); window != nullptr && window->isLoaded())
                    window->unload();
        });
    });
}

} // namespace cindrel::shell
