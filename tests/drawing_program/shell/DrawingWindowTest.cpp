/*
 * Tests for the standalone drawing window, driven through the shell fixture's helpers: menus are
 * clicked, input boxes are typed into, the gears window's drawing is taken as an image, and pixels
 * of each element's colour are counted to tell what was drawn. Most tests first call firstClick,
 * which loads the inputs dialog, makes it the input source and draws the default pinion and gear
 * mesh. File and message dialogs are answered in advance through dialogProvider, and the values
 * the run stores land in store.values, keyed by program, section and name. Several tests tear
 * startup down and start it again to see what a fresh run reads back from that store.
 */
#include "ShellFixture.h"
#include "shell/frmSettings.h"

#include "support/TemporaryFolder.h"

#include "forms/PictureBox.h"
#include "runtime/RuntimeError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace vantropetest;

namespace {

// Colours the drawing uses for each element and for the line of action; tests count pixels of
// these exact colours and check only lower bounds, so anti-aliased edges do not matter.
const QColor PinionGreen(0, 128, 0), GearBlue(0, 0, 255), PinionToolBrown(113, 46, 44), GearToolPurple(128, 0, 128),
    LineOfActionCyan(0, 200, 200);

// Passing false to ShellTest gives the start state that StartsStandalone checks: the window shown,
// the inputs dialog not loaded and no input source.
struct DrawingWindow : ShellTest {
    DrawingWindow() : ShellTest(false) {}
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which is how
// the text-output test notices a file that was never written.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(DrawingWindow, StartsStandaloneWithItsMenusAndNothingDrawn)
{
    forms::Form& window = gears().form();
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(window.caption(), "Vantrope");
    // An index of -1 names a menu item by name alone; only mnuMesh is addressed with indexes 0 to
    // 2.
    struct Item {
        const char* name;
        int index;
        const char* caption;
        bool visible;
        bool checked;
    } items[] = {
        {"mnuFile", -1, "&File", true, false},
        {"mnuOpen", -1, "&Open", true, false},
        {"mnuSave", -1, "&Save", true, false},
        {"mnuSettings", -1, "&Settings", true, false},
        {"mnuOutputTop", -1, "&Output", true, false},
        {"mnuDXF", -1, "Make &DXF file", true, false},
        {"mnuText", -1, "Make &Text file", true, false},
        {"mnuPrintSize", -1, "&Fix Drawing and Printer Ratio", true, true},
        {"mnuPrint", -1, "&Print drawing", true, false},
        {"mnuMeshMain", -1, "&Mesh", false, false},
        {"mnuMesh", 0, "Pinion Tool and Pinion", true, false},
        {"mnuMesh", 1, "Pinion and Gear", true, true},
        {"mnuMesh", 2, "Gear and Gear Tool", true, false},
        {"mnuLOA", -1, "&LOA", true, false},
        {"mnuToggleLOA", -1, "Toggle LOA side", true, false},
        {"mnuHelpTop", -1, "&Help", true, false},
        {"mnuHelp", -1, "Help file", true, false},
        {"mnuAbout", -1, "About", true, false},
        {"mnuTime", -1, "*", true, false},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        forms::MenuItem& m = menu(item.name, item.index);
        EXPECT_EQ(m.caption(), item.caption);
        EXPECT_EQ(m.visible(), item.visible);
        EXPECT_EQ(m.checked(), item.checked);
    }
    // The design client area of 4575 x 5970 twips.
    EXPECT_EQ(gears().clientWidth(), 305);
    EXPECT_EQ(gears().clientHeight(), 398);
    // Nothing is loaded or chosen as the input source until the first click; the next test checks
    // that both then change.
    EXPECT_FALSE(inputs().isLoaded());
    EXPECT_EQ(startup->OinputSource, nullptr);
}

TEST_F(DrawingWindow, FirstClickShowsTheInputsDialogAndDrawsThePinionAndGear)
{
    firstClick();
    EXPECT_EQ(startup->OinputSource, &inputs());
    EXPECT_TRUE(dialog().visible());
    EXPECT_EQ(dialog().caption(), "Vantrope Inputs");
    EXPECT_TRUE(meshButton(1).isSelected());
    EXPECT_EQ(caption("lblWhichMesh"), "1");
    EXPECT_EQ(inputs().CurrentMesh(), 1);
    // Mesh 1, pinion and gear, is active by default, which matches the initial check on mnuMesh
    // item 1.
    EXPECT_EQ(&startup->OmeshMaster->ActiveMesh(), startup->OmeshMaster->OmeshPiniGear.get());

    QImage image = gears().drawing();
    saveArtefact(image, "standalone-pinion-and-gear.png");
    // The thresholds only prove that each element and the line of action were drawn; an empty
    // message window means no error was reported while drawing.
    EXPECT_GT(count(image, PinionGreen), 300);
    EXPECT_GT(count(image, GearBlue), 300);
    EXPECT_GT(count(image, LineOfActionCyan), 20);
    EXPECT_EQ(startup->messages().text(), "");
}

TEST_F(DrawingWindow, DraggingDownWithTheRightButtonZoomsOutOnTheWholePair)
{
    firstClick();
    // With debug mode off no debug text is drawn (see AFreshInstallDrawsNoDebugMarks), so only the
    // gears are counted.
    startup->run.DebugMode = false;
    const double zoom = startup->OmeshMaster->ActiveMesh().zoom();
    // Press at y 100 and release at 348 in a height of 398: the zoom falls by 50 / 298.
    startup->OmeshMaster->MouseDown(2, 0, 150, 100);
    startup->OmeshMaster->MouseUp(2, 0, 150, 348);
    startup->OmeshMaster->Click();
    // 50 is 398 − 348 and 298 is 398 − 100: the factor is the release point's distance to the
    // bottom edge over the press point's.
    EXPECT_NEAR(startup->OmeshMaster->ActiveMesh().zoom(), zoom * 50 / 298, 1e-9);
    QImage image = gears().drawing();
    saveArtefact(image, "pinion-and-gear-overview.png");
    EXPECT_GT(count(image, PinionGreen), 100);
    EXPECT_GT(count(image, GearBlue), 100);
}

// The cases end on mesh 1, so each earlier mesh is left for another one and the default mesh is
// restored last.
TEST_F(DrawingWindow, MeshMenuChoosesDrawsAndMarksTheMesh)
{
    firstClick();
    struct Case {
        int index;
        QColor first, second;
        const char* file;
    } cases[] = {
        {0, PinionToolBrown, PinionGreen, "mesh0-pinion-tool-and-pinion.png"},
        {2, GearBlue, GearToolPurple, "mesh2-gear-and-gear-tool.png"},
        {1, PinionGreen, GearBlue, "mesh1-pinion-and-gear.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        menu("mnuMesh", c.index).click();
        settle();
        // Exactly one mnuMesh item is checked after each choice: the one clicked.
        for (int j = 0; j <= 2; ++j)
            EXPECT_EQ(menu("mnuMesh", j).checked(), j == c.index);
        EXPECT_EQ(&startup->OmeshMaster->ActiveMesh(), startup->OmeshMaster->mesh(c.index));
        QImage image = gears().drawing();
        saveArtefact(image, c.file);
        EXPECT_GT(count(image, c.first), 100);
        EXPECT_GT(count(image, c.second), 100);
    }
    EXPECT_EQ(startup->messages().text(), "");
}

TEST_F(DrawingWindow, ToggleLoaSideFlipsItsMarkAndTheSideDrawn)
{
    firstClick();
    const QImage before = gears().drawing();
    menu("mnuToggleLOA").click();
    EXPECT_TRUE(menu("mnuToggleLOA").checked());
    EXPECT_TRUE(startup->run.LoaOtherSide);
    const QImage after = gears().drawing();
    saveArtefact(after, "line-of-action-other-side.png");
    // Toggling changes the image, and toggling back restores it pixel for pixel, so the side flag
    // is the only state the command changes.
    EXPECT_NE(before, after);
    // The line of action is mirrored about the line of centres (the middle row).
    EXPECT_NEAR(count(after, LineOfActionCyan), count(before, LineOfActionCyan), 4);
    menu("mnuToggleLOA").click();
    EXPECT_FALSE(startup->run.LoaOtherSide);
    EXPECT_EQ(gears().drawing(), before);
}

TEST_F(DrawingWindow, InternalGearDrawing)
{
    firstClick();
    // Clearing chkIntExt makes the gear internal; box index 3 is the gear and 2 the pinion, as
    // elsewhere in these tests.
    check("chkIntExt").setCheckValue(0);
    box("txtN", 3).setText("40");
    box("txtAdd", 3).setText("0.8");
    box("txtDCO", 1).setText("0");
    // The redraw is asked for once, after every field has been set.
    inputs().RedrawActiveMesh();
    QImage image = gears().drawing();
    saveArtefact(image, "pinion-in-internal-gear.png");
    EXPECT_TRUE(startup->OmeshMaster->Ogear->Internal());
    EXPECT_GT(count(image, GearBlue), 100);
    EXPECT_GT(count(image, PinionGreen), 100);
    EXPECT_EQ(startup->messages().text(), "");
}

// A design the program refuses (a ring gear whose root is to be hob cut)
// leaves no drawing of the design before: the area says that nothing is
// drawn and why, the arrow keys turn nothing back onto it, and no outline
// is written of it. Once the design can be drawn it is.
TEST_F(DrawingWindow, ARefusedDesignLeavesNoEarlierDrawingToBeTakenForIt)
{
    firstClick();
    check("chkIntExt").setCheckValue(0);
    box("txtN", 3).setText("40");
    box("txtAdd", 3).setText("0.8");
    box("txtDCO", 1).setText("0");
    inputs().RedrawActiveMesh();
    ASSERT_GT(count(gears().drawing(), GearBlue), 100);

    // Clearing FRR on the ring gear asks for a hob-cut root, which the program refuses.
    check("chkFRR", 3).setCheckValue(0);
    inputs().RedrawActiveMesh();
    const QImage refused = gears().drawing();
    saveArtefact(refused, "refused-hobbed-ring.png");
    expectNothingDrawn();
    EXPECT_EQ(startup->OmeshMaster->ActiveMesh().refusal(), vantrope::HobbedRingRefusal);
    // Key code 37 is the left arrow; the refused image must stay exactly as it is.
    startup->OmeshMaster->KeyDown(37, 0);
    EXPECT_EQ(gears().drawing(), refused);

    TemporaryFolder folder;
    startup->messages().setText("");
    // The OK answer is queued before the click because the DXF command reports with a message box
    // instead of asking for a file.
    dialogProvider.answerMessageBox(dialogs::ButtonOK);
    menu("mnuDXF").click();
    const auto told = dialogProvider.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text.toStdString(),
              std::string("Nothing was written: nothing is drawn. ") + vantrope::HobbedRingRefusal);
    EXPECT_EQ(dialogProvider.requestsOf<dialogs::FileDialogRequest>().size(), 0u) << "no file is asked for";
    EXPECT_NE(startup->messages().text().find("Nothing was written"), std::string::npos);

    // Ticking FRR again makes the same design drawable, and both the pinion and the gear reappear.
    check("chkFRR", 3).setCheckValue(1);
    inputs().RedrawActiveMesh();
    EXPECT_EQ(startup->OmeshMaster->ActiveMesh().refusal(), "");
    EXPECT_GT(count(gears().drawing(), GearBlue), 100);
    EXPECT_GT(count(gears().drawing(), PinionGreen), 100);
}

TEST_F(DrawingWindow, MenuCommandsCallTheirServices)
{
    firstClick();
    std::vector<std::string> called;
    // Each service is replaced by a lambda that records its name, so the final comparison checks
    // both that each menu item called its service and the order of the calls.
    startup->shellServices.OpenInputsFile = [&] { called.push_back("open"); };
    startup->shellServices.SaveInputsFile = [&] { called.push_back("save"); };
    startup->shellServices.ShowSettings = [&](double left, double top) {
        // The settings dialog is asked for 200 units right of and below the window's corner.
        EXPECT_DOUBLE_EQ(left, gears().form().left() + 200);
        EXPECT_DOUBLE_EQ(top, gears().form().top() + 200);
        called.push_back("settings");
    };
    startup->meshServices().outputs.print = [&](vantrope::clsMesh& mesh) {
        EXPECT_EQ(&mesh, &startup->OmeshMaster->ActiveMesh());
        called.push_back("print");
    };
    // The DXF and Text commands share one writer and are told apart only by the dxf flag.
    startup->meshServices().outputs.writeTextFile = [&](vantrope::clsMesh&, bool dxf) {
        called.push_back(dxf ? "dxf" : "text");
    };
    for (const char* name : {"mnuOpen", "mnuSave", "mnuSettings", "mnuDXF", "mnuText", "mnuPrint"})
        menu(name).click();
    EXPECT_EQ(called, (std::vector<std::string>{"open", "save", "settings", "dxf", "text", "print"}));
}

TEST_F(DrawingWindow, MenuCommandsWithoutTheirServicesDoNothing)
{
    // Without firstClick or a settings service, and with the printer dialog cancelled, these
    // commands must neither end the program, close the window nor show the settings form.
    startup->shellServices.ShowSettings = nullptr;
    dialogProvider.cancelPrinter(); // printing asks for the printer first
    for (const char* name : {"mnuOpen", "mnuSave", "mnuSettings", "mnuPrint"})
        menu(name).click();
    EXPECT_EQ(endings, 0);
    EXPECT_TRUE(gears().form().visible());
    EXPECT_FALSE(startup->settingsDialog().form().visible());
}

TEST_F(DrawingWindow, OutputMenuWritesTheActiveMeshAsDxfAndText)
{
    firstClick();
    TemporaryFolder folder;
    const auto dxf = folder.file("pair.dxf"), text = folder.file("pair.txt");
    // Each output command asks for one file name, so an answer is queued before each click.
    dialogProvider.answerFile(QString::fromStdString(dxf.string()));
    menu("mnuDXF").click();
    dialogProvider.answerFile(QString::fromStdString(text.string()));
    menu("mnuText").click();
    const std::string written = readFile(dxf);
    // ENTITIES and LINE are the DXF section and entity names the writer must emit.
    EXPECT_NE(written.find("ENTITIES"), std::string::npos);
    EXPECT_NE(written.find("LINE"), std::string::npos);
    EXPECT_FALSE(readFile(text).empty());
    EXPECT_EQ(startup->messages().text(), "");
}

TEST_F(DrawingWindow, AWriteThatFailsUnderTheBusyCursorGivesTheNormalCursorBack)
{
    firstClick();
    // The shape starts as an arrow, so a writer called without the wait cursor set leaves it that
    // way and fails the check.
    Qt::CursorShape shapeWhileWriting = Qt::ArrowCursor;
    startup->meshServices().outputs.writeTextFile = [&](vantrope::clsMesh&, bool) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeWhileWriting = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
        // The writer fails with a runtime error while the wait cursor is up.
        runtime::raise(runtime::DeviceIOError);
    };
    for (const char* name : {"mnuDXF", "mnuText"}) {
        shapeWhileWriting = Qt::ArrowCursor;
        try {
            menu(name).click();
        } catch (const std::exception&) {
            // Whoever reports the error, the cursor is what this test is about.
        }
        EXPECT_EQ(shapeWhileWriting, Qt::WaitCursor) << name;
        // After the failure no override cursor is left on the application's stack.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << name;
    }
}

TEST_F(DrawingWindow, AboutTellsTheVersion)
{
    dialogProvider.answerEveryMessageBox(dialogs::ButtonOK);
    menu("mnuAbout").click();
    auto boxes = dialogProvider.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Vantrope");
    EXPECT_EQ(boxes[0].buttonSet, dialogs::OKOnly);
    // The box holds exactly three lines; the middle one is the version as three dotted numbers.
    const QStringList lines = boxes[0].text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(QRegularExpression("^version \\d+\\.\\d+\\.\\d+$"))) << lines[1].toStdString();
}

TEST_F(DrawingWindow, DrivenMenusShowTheMeshMenuAndHideTheHelpFile)
{
    // Driven menus match what LaunchDrawings leaves after an automation call: the Mesh menu shown
    // and the help file hidden.
    gears().ShowMenu(true);
    EXPECT_TRUE(menu("mnuMeshMain").visible());
    EXPECT_TRUE(menu("mnuSettings").visible());
    EXPECT_TRUE(menu("mnuOutputTop").visible());
    EXPECT_TRUE(menu("mnuAbout").visible());
    EXPECT_FALSE(menu("mnuHelp").visible());
}

TEST_F(DrawingWindow, FixedRatioFollowsThePrintersPage)
{
    // The printer page is 8.5 by 11, so a fixed ratio keeps the longer side 11 / 8.5 times the
    // shorter, within 0.02.
    startup->shellServices.PrinterPage = [] { return std::optional<QSizeF>(QSizeF(8.5, 11)); };
    forms::Form& window = gears().form();
    auto ratio = [&] {
        const double w = window.scaleWidth(), h = window.scaleHeight();
        return std::max(w, h) / std::min(w, h);
    };
    // Taller than wide: portrait; the width follows a change of height.
    window.setHeight(window.height() + 600);
    settle();
    // Dims(true) follows a change of height, so the width is adjusted; Dims(false) below follows a
    // change of width.
    gears().Dims(true);
    settle();
    EXPECT_GT(window.scaleHeight(), window.scaleWidth());
    EXPECT_NEAR(ratio(), 11 / 8.5, 0.02);
    // Wider than tall: landscape; the height follows the width.
    window.setWidth(window.height() * 2);
    settle();
    gears().Dims(false);
    settle();
    EXPECT_GT(window.scaleWidth(), window.scaleHeight());
    EXPECT_NEAR(ratio(), 11 / 8.5, 0.02);

    // With the mark cleared the window stays as the user made it.
    menu("mnuPrintSize").click();
    EXPECT_FALSE(menu("mnuPrintSize").checked());
    EXPECT_FALSE(startup->Osettings->FixFormRatio);
    window.setHeight(window.height() + 900);
    settle();
    const double h = window.height(), w = window.width();
    gears().Dims(true);
    // Sizes are compared exactly because with the mark cleared Dims must not touch the window at
    // all.
    EXPECT_EQ(window.height(), h);
    EXPECT_EQ(window.width(), w);

    // No printer: the size is kept.
    menu("mnuPrintSize").click();
    startup->shellServices.PrinterPage = [] { return std::optional<QSizeF>(); };
    const double h2 = window.height(), w2 = window.width();
    gears().Dims(false);
    EXPECT_EQ(window.height(), h2);
    EXPECT_EQ(window.width(), w2);
}

TEST_F(DrawingWindow, ClosingTheWindowEndsTheProgramAndKeepsWhatTheRunStores)
{
    firstClick();
    startup->run.DebugMode = false;
    // Unloading by the control menu is the user closing the window.
    gears().form().unload(forms::UnloadReason::FormControlMenu);
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(startup->hasEnded());
    EXPECT_FALSE(inputs().isLoaded());
    using Key = std::tuple<std::string, std::string, std::string>;
    // DebugMode was set off above, so "0" is what the end writes.
    EXPECT_EQ(store.values[Key("Vantrope", "Logged", "DebugMode")], "0");
    for (const char* key : {"Scaler0", "Scaler1", "Scaler2"})
        EXPECT_TRUE(store.values.count(Key("Vantrope", "DrawingOptions", key))) << key;
    // A second end changes nothing.
    startup->EndProgram();
    EXPECT_EQ(endings, 1);
}

TEST_F(DrawingWindow, ClosingTheInputsDialogEndsTheProgram)
{
    firstClick();
    dialog().unload(forms::UnloadReason::FormControlMenu);
    EXPECT_EQ(endings, 1);
    // Closing the dialog unloads the gears window as well.
    EXPECT_FALSE(startup->windows().isLoaded(QStringLiteral("frmGears")));
    using Key = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(store.values[Key("Vantrope", "Logged", "DebugMode")], "0");
}

TEST_F(DrawingWindow, StoredSwitchesReadBack)
{
    // Only "-1" and "True" read back as on; nothing stored, "0", "False" and unparsable text all
    // read as off.
    struct Case {
        const char* text; // null: nothing stored, as on a fresh install
        bool on;
    } cases[] = {{nullptr, false}, {"-1", true}, {"0", false}, {"True", true}, {"False", false}, {"garbage", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "nothing stored");
        // Resetting startup and calling start again rebuilds the program, which then reads the
        // store afresh.
        startup.reset();
        store.values.erase({"Vantrope", "Logged", "DebugMode"});
        if (c.text)
            store.values[{"Vantrope", "Logged", "DebugMode"}] = c.text;
        start();
        EXPECT_EQ(startup->run.DebugMode, c.on);
    }
}

// With nothing stored for DebugMode, no debug text may appear; a stored "-1" must switch it on
// after a restart.
TEST_F(DrawingWindow, AFreshInstallDrawsNoDebugMarks)
{
    // The colour of the "TempAng = " texts beside the line of action.
    const QColor TempAngText(0, 10, 110);
    firstClick();
    EXPECT_EQ(count(gears().drawing(), TempAngText), 0);

    startup.reset();
    store.values[{"Vantrope", "Logged", "DebugMode"}] = "-1";
    start();
    firstClick();
    EXPECT_GT(count(gears().drawing(), TempAngText), 0) << "a stored choice still counts";
}

TEST_F(DrawingWindow, AZoomByRightDragIsShownAtOnceAndIsTheOneStored)
{
    firstClick();
    const QImage before = gears().drawing();
    startup->OmeshMaster->MouseDown(2, 0, 150, 100);
    startup->OmeshMaster->MouseUp(2, 0, 150, 348);
    // The new zoom shows on mouse-up itself, before any Click redraw.
    const QImage shown = gears().drawing();
    EXPECT_NE(shown, before);
    startup->OmeshMaster->Click();
    EXPECT_EQ(gears().drawing(), shown) << "what a redraw gives";

    const double seen = startup->OmeshMaster->ActiveMesh().zoom();
    // Ending stores the zoom and the restarted program reads it back; the tolerance is relative to
    // the zoom's size.
    startup->EndProgram();
    startup.reset();
    start();
    EXPECT_NEAR(startup->OmeshMaster->ActiveMesh().zoom(), seen, 1e-9 * seen);
}

TEST_F(DrawingWindow, EnlargingTheWindowDrawsItAgain)
{
    firstClick();
    forms::Form& window = gears().form();
    window.move(window.left(), window.top(), window.width() * 1.5, window.height() * 1.5);
    settle();
    const QImage afterResize = gears().drawing();
    // 305 is the client width at the start, so a wider drawing shows the area was redrawn at its
    // new size.
    EXPECT_GT(afterResize.width(), 305);
    startup->OmeshMaster->Click();
    // A later redraw gives the same image, so the resize had already drawn it completely.
    EXPECT_EQ(gears().drawing(), afterResize);
}

} // namespace
