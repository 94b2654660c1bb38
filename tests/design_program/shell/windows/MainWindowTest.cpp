/*
 * Tests the main design window through the MainWindowProgram fixture, aliased here as MainWindow.
 * They cover the order in which saved controls are created and the tab order, what loading shows,
 * the captions on panels and menus, key tracking, dropped files, exit prompts, copying and saving
 * the graph, the manufacturing outputs window, the involute form allowance, and the options
 * dialog. Dialog answers are queued on `dialogs` before the action that raises the dialog, and are
 * then read back from its requests. Exits show up in `exitCodes`. ChangedDesign starts each test
 * with an edited design, so leaving the program asks whether to save.
 */
#include "MainWindowProgram.h"

#include "shell/ShellWindows.h"
#include "shell/frmMain.h"

#include "dialogs/DialogTypes.h"
#include "forms/CommandButton.h"
#include "shell/Clipboard.h"
#include "design_program/model/ReferencePairs.h"
#include "forms/TabStrip.h"
#include "model/T_Gear.h"
#include "outputs/T_MFGOutputs.h"
#include "sequence/T_StateNavigator.h"
#include "resources/windows/MainWindowLayout.h"

#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <map>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using MainWindow = MainWindowProgram;

// The design-file keys of a window's saved controls as the collection rule
// builds them: a second array member re-keys the first to "#index".
std::vector<std::string> collectedKeys(forms::Form& form)
{
    // Keys are kept in the order the form yields its controls; a later array member can rewrite
    // the key already pushed for the first member of its name.
    std::vector<std::string> keys;
    // Holds only the first control of each bare key, giving its slot in `keys` and its array
    // index, so a later member knows which slot to re-key.
    std::map<std::string, std::pair<std::size_t, int>> bare; // bare key -> position, index
    for (forms::Control* control : form.savedControls()) {
        const std::string key = form.name().toStdString() + "_" + control->name().toStdString();
        // Only an array member re-keys an earlier match. A second control with a repeated name
        // that is not an array member falls to the else branch and is pushed bare again.
        if (auto held = bare.find(key); held != bare.end() && control->isArrayMember()) {
            // Example: txtNumTeeth index 0 is first pushed bare as "frmMain_txtNumTeeth". Index 1
            // then turns that slot into "frmMain_txtNumTeeth#0" and appends "#1". A third member
            // rewrites the same "#0" and appends its own index.
            keys[held->second.first] = key + "#" + std::to_string(held->second.second);
            keys.push_back(key + "#" + std::to_string(control->index()));
        } else {
            // The index is recorded even for controls that are not array members, since only a
            // later member ever reads it.
            bare[key] = {keys.size(), control->index()};
            keys.push_back(key);
        }
    }
    return keys;
}

// Reversing the creation order gives the design file's order. The four-iterator std::equal fails
// on a length mismatch as well as on any differing key, so the count and every position are
// checked against the layout's list.
TEST_F(MainWindow, SavedControlsAreCreatedInTheReverseOfTheDesignFileOrder)
{
    std::vector<std::string> written = collectedKeys(main());
    std::reverse(written.begin(), written.end());
    ASSERT_EQ(written.size(), 114u);
    EXPECT_EQ(written.front(), "frmMain_lblRunNotes");
    EXPECT_EQ(written[5], "frmMain_txtPARad");
    EXPECT_EQ(written[6], "frmMain_txtNumTeeth#0");
    EXPECT_EQ(written[9], "frmMain_txtNumTeeth#1");
    EXPECT_EQ(written[89], "frmMain_txtKv");
    EXPECT_EQ(written[92], "frmMain_txtKB#1");
    EXPECT_EQ(written.back(), "frmMain_txtSafetyFactorSS");
    const std::span<const char* const> fileOrder = cindrel::layouts::frmMainSavedKeys();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), fileOrder.begin(), fileOrder.end()));
    // Saved controls are limited to text boxes, labels and check boxes; the display name in the
    // failure message identifies any other kind.
    for (forms::Control* control : main().savedControls())
        EXPECT_TRUE(control->kind() == forms::ControlKind::TextBox || control->kind() == forms::ControlKind::Label ||
                    control->kind() == forms::ControlKind::CheckBox)
            << control->displayName().toStdString();
}

// Compares tab indexes in pairs only, so any numbering works as long as each pair keeps its
// relative order.
TEST_F(MainWindow, TheTabOrderFollowsThePanelsNotTheFileOrder)
{
    // Within the first panel the teeth come before the face widths and the pitch last.
    EXPECT_LT(on("txtNumTeeth", 0).tabIndex(), on("txtNumTeeth", 1).tabIndex());
    EXPECT_LT(on("txtNumTeeth", 1).tabIndex(), on("txtFaceWidth", 0).tabIndex());
    EXPECT_LT(on("txtFaceWidth", 1).tabIndex(), on("txtDP").tabIndex());
    EXPECT_LT(on("txtMinTThk", 0).tabIndex(), on("txtMaxTThk", 0).tabIndex());
}

// Panels 0 to 10 all sit at the origin with panel 0's width and panel 3's height, and only panel 0
// starts visible.
TEST_F(MainWindow, LoadingKeepsTheFixedSizeAndShowsTheFirstPanel)
{
    EXPECT_EQ(main().caption(), "Cindrel");
    EXPECT_TRUE(shown("picStates", 0));
    for (int panel = 0; panel <= 10; ++panel) {
        EXPECT_EQ(on("picStates", panel).left(), 0);
        EXPECT_EQ(on("picStates", panel).top(), 0);
        EXPECT_EQ(on("picStates", panel).width(), on("picStates", 0).width());
        EXPECT_EQ(on("picStates", panel).height(), on("picStates", 3).height());
        EXPECT_FALSE(shown("lblStateName", panel));
        if (panel > 0) {
            EXPECT_FALSE(shown("picStates", panel));
        }
    }
    EXPECT_EQ(label("lblDrop", 0).caption(), cindrel::shell::disclaimerText());
    EXPECT_EQ(caption("lblDrop", 1), "Cindrel");
    // The resize line is matched as "<number>, resizing: frmMain, <number>, <number>", so its
    // exact position and sizes are left free.
    const std::vector<std::string> lines = runLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return std::regex_search(line, std::regex("^\\d+, resizing: frmMain, \\d+, \\d+$"));
    })) << "the window's resizing is logged";
}

TEST_F(MainWindow, PanelsCarryTheirTitlesUnitsAndTooltips)
{
    // Panels 7 and 10 have no title checked here. The doubled ampersand in panel 9's title is how
    // the caption stores a literal "&", since a single one marks a mnemonic.
    const std::pair<int, const char*> titles[] = {{1, "Basic Gear Set"},
                                                  {2, "Center Distance"},
                                                  {3, "Tooth Thickness"},
                                                  {4, "Addendum, Dedendum, and Fillet Form"},
                                                  {5, "Hob Tool Data - Pinion"},
                                                  {6, "Hob Tool Data - Gear"},
                                                  {8, "AGMA Factors"},
                                                  {9, "Scoring && Subshear Inputs"}};
    for (const auto& [panel, title] : titles)
        EXPECT_EQ(caption("lblTitle", panel), title);
    // Panel 7 is checked through its help context id instead of a title.
    EXPECT_EQ(on("picStates", 7).helpContextId(), 6000);
    EXPECT_EQ(on("txtFaceWidth", 0).toolTipText(), "Input the face width of the Pinion");
    EXPECT_EQ(on("cmdDefaultHob", 0).toolTipText(),
              "Hob thichness = half normal standard circular pitch then rackshifted to reflect gear tooth thickness, "
              "addendum matches root radius.");
    // Every length unit follows the unit system; the viscosity's stays.
    for (int unit : main().arrayIndexes(QStringLiteral("lblLengthUnits")))
        EXPECT_EQ(caption("lblLengthUnits", unit), "(in) ") << unit;
    EXPECT_EQ(caption("lblSSUUnits", 0), "(cP)");
    EXPECT_EQ(caption("lblGearPitch"), "Diametral Pitch");
    // A caption of "0" is read as the hobs being normalised for the default design.
    EXPECT_EQ(caption("lblHobNormalVsActual", 0), "0") << "the default design's hobs are normalised";
    EXPECT_EQ(caption("lblMaterial", 1), "unknown material");
    EXPECT_EQ(caption("lblGearLife", 2), "Gear set hours");
    EXPECT_FALSE(shown("txtRackShift", 0));
    EXPECT_FALSE(on("txtRackShift", 1).enabled());
    EXPECT_TRUE(box("txtRackShift", 0).text().isEmpty());
    EXPECT_FALSE(shown("fraAGMA_HPs"));
    EXPECT_EQ(on<forms::CheckBox>("chkCircularTThk", 1).checkValue(), 1);
    EXPECT_EQ(box("txtHelixAngleDMS", 2).maxLength(), 2);
}

TEST_F(MainWindow, MenusCarryTheirCaptionsShortcutsAndStates)
{
    // Each row holds a name, caption, shortcut text and visibility. An empty shortcut text builds
    // an empty QKeySequence, meaning the item has no shortcut.
    const std::tuple<const char*, const char*, const char*, bool> items[] = {
        {"mnuNew", "&New", "Ctrl+N", true},
        {"mnuFileOpen", "&Open...", "", true},
        {"mnuFileSave", "&Save Gear Set", "Ctrl+S", true},
        {"mnuFileExit", "E&xit", "Ctrl+Q", true},
        {"mnuFilePrintDotDotDot", "Pr&int ...", "", false},
        {"mnuWindowRunningTotals", "&Outputs", "Ctrl+O", true},
        {"mnuWindowNotes", "&Notes", "Ctrl+A", true},
        {"mnuHelpContents", "&Launch help file", "F1", true},
        {"mnuHelpWhatsThis", "&What's This?", "Shift+F1", false},
        {"mnuCopyGraph", "Copy Graph to Clipboard", "", false},
        {"mnuDraw", "&Draw", "", false},
        {"mnuMFGOutputs", "&Manufacturing outputs", "", false}};
    for (const auto& [name, text, keys, visible] : items) {
        auto& item = on<forms::MenuItem>(name);
        EXPECT_EQ(item.caption(), text);
        // The shortcut is compared as a key sequence, so the text must parse the way the menu's
        // own sequence does.
        EXPECT_EQ(item.shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
        EXPECT_EQ(item.visible(), visible) << name;
    }
    // The caption embeds the graph image path, so it tracks wherever graphImagePath resolves.
    EXPECT_EQ(on<forms::MenuItem>("mnuGraphCopyJPG").caption(),
              QStringLiteral("Save graph as jpeg to \"%1\"").arg(cindrel::shell::graphImagePath()));
}

TEST_F(MainWindow, TheLastKeyTypedIntoAnyBoxIsKept)
{
    // KeyState starts at 0 and then holds the code of the last key pressed in any box. Qt's key
    // codes for letters and digits equal their uppercase ASCII, so Key_J gives 'J'.
    EXPECT_EQ(startup->KeyState(), 0);
    main().show();
    QTest::keyClick(box("txtNumTeeth", 0).widget(), Qt::Key_J);
    EXPECT_EQ(startup->KeyState(), 'J');
    QTest::keyClick(box("txtNumTeeth", 0).widget(), Qt::Key_5);
    EXPECT_EQ(startup->KeyState(), '5');
}

TEST_F(MainWindow, ADroppedFileIsOpenedAndOnlyItsFirstFile)
{
    // Each file holds only a txtDP line with a different value, so the box shows which file was
    // opened.
    const auto first = folder.file("first.cnd");
    const auto second = folder.file("second.cnd");
    std::ofstream(first, std::ios::binary) << "\"frmMain_txtDP\",\"12\"\r\n";
    std::ofstream(second, std::ios::binary) << "\"frmMain_txtDP\",\"7\"\r\n";
    // Every message box raised while opening is answered No, which covers a save prompt once the
    // first file has changed the data.
    dialogs.answerEveryMessageBox(dialogs::ButtonNo);
    // Both files are dropped together, yet txtDP holds 12, so only the first path was opened.
    label("lblDrop", 0).onFilesDropped({QString::fromStdString(first.string()), QString::fromStdString(second.string())});
    EXPECT_EQ(box("txtDP").text(), "12");
    // A drop on a panel opens the file the same way a drop on the label does.
    on("picStates", 3).onFilesDropped({QString::fromStdString(second.string())});
    EXPECT_EQ(box("txtDP").text(), "7");
    main().onFilesDropped({});
    EXPECT_EQ(box("txtDP").text(), "7") << "a drop without files does nothing";
}

TEST_F(MainWindow, ExitEndsTheProgramWhenNothingChanged)
{
    // With nothing changed, Exit asks nothing and ends with code 0.
    on<forms::MenuItem>("mnuFileExit").click();
    EXPECT_THAT(exitCodes, ElementsAre(0));
    EXPECT_THAT(dialogs.requests(), IsEmpty());
}

TEST_F(MainWindow, AFailedStartOfTheDrawingProgramIsToldWithItsPath)
{
    dialogs.answerMessageBox(dialogs::ButtonOK);
    // Launching the drawing program fails. The message combines the sub's name, error 53 and the
    // path it tried, which is "vantrope" in the program folder.
    on<forms::MenuItem>("mnuLaunchVT").click();
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "Error in sub mnuLaunchVT\r\nerror #53, File not found\r\n" + (programFolder() / "vantrope").string());
}

TEST_F(MainWindow, TheGraphIsCopiedAsBitmapAndVectorAndSavedAsJpeg)
{
    auto& chart = on<forms::Control>("Chart2D1");
    cindrel::shell::copyGraphAsBitmap(chart);
    // Bitmap copying puts an image on the clipboard. Metafile copying puts SVG text under the
    // image/svg+xml type.
    EXPECT_FALSE(shellservices::clipboardImage().isNull());
    cindrel::shell::copyGraphAsMetafile(chart);
    EXPECT_TRUE(shellservices::clipboardData(QStringLiteral("image/svg+xml")).contains("<svg"));
    const auto image = folder.file("graph.jpg");
    EXPECT_TRUE(cindrel::shell::saveGraphAsJpeg(chart, QString::fromStdString(image.string())));
    EXPECT_FALSE(QImage(QString::fromStdString(image.string())).isNull());
    // A path inside a folder that does not exist cannot be written, so the save reports false
    // instead of creating the folder.
    EXPECT_FALSE(cindrel::shell::saveGraphAsJpeg(chart, QString::fromStdString(folder.file("missing/graph.jpg").string())));
}

// The menu's notice says in words whether the graph was saved, and where.
TEST_F(MainWindow, TheGraphsSaveNoticeSaysWhereItWasSavedOrThatItWasNot)
{
    // The documents folder in the test's own home, not the user's.
    struct Home {
        // Records HOME and XDG_CONFIG_HOME so the destructor can restore them. qgetenv returns a
        // null array for an unset variable, which is why config is unset again instead of being
        // set to empty.
        QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        ~Home()
        {
            qputenv("HOME", home);
            config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        }
    } restored;
    // HOME is pointed into the test folder so graphImagePath resolves there; the assertion below
    // confirms it did.
    qputenv("HOME", QByteArray::fromStdString(folder.file("home").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.file("home/.config").string()));
    const QString path = cindrel::shell::graphImagePath();
    ASSERT_TRUE(path.startsWith(QString::fromStdString(folder.file("home").string()))) << path.toStdString();
    dialogs.answerMessageBox(dialogs::ButtonOK);
    // The first click saves and is answered OK. Its notice is the first of the two boxes checked
    // below.
    on<forms::MenuItem>("mnuGraphCopyJPG").click();
    // A folder where the image goes: nothing can be written there.
    std::filesystem::remove(path.toStdString());
    std::filesystem::create_directory(path.toStdString());
    dialogs.answerMessageBox(dialogs::ButtonOK);
    on<forms::MenuItem>("mnuGraphCopyJPG").click();
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The graph was saved to %1.").arg(path));
    // Only the start of the failure text is fixed. Whatever follows the blank line is left free.
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The graph was not saved to %1.\r\n\r\n").arg(path)))
        << boxes[1].text.toStdString();
}

TEST_F(MainWindow, ManufacturingOutputsOpenOnTheMainWindowsPlaceAndGiveItBackWhenClosed)
{
    // The spur inputs are loaded into the pair so the manufacturing window has a pair to work
    // from.
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
    // The window then opens at the main window's position, 900 by 600, and the main window is
    // hidden while it is open.
    main().move(900, 600);
    on<forms::MenuItem>("mnuMFGOutputs").click();
    forms::Form& manufacturing = window("frmMFGOutputs");
    EXPECT_TRUE(manufacturing.visible());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(manufacturing.left(), 900);
    EXPECT_EQ(manufacturing.top(), 600);
    EXPECT_NE(startup->gobjMFGOutputs(), nullptr);
    // The default allowance is 0.025 over the normal diametral pitch of 10,
    // and the default counts are worked with it; the pair keeps the design's
    // own, the sheet's box (the default design's is empty: none).
    for (int member : {0, 1}) {
        EXPECT_EQ(manufacturing.get<forms::TextBox>(QStringLiteral("txtTIFdef"), member).text(), "0.0025");
        ASSERT_EQ(manufacturing.get<forms::TextBox>(QStringLiteral("txtTIF"), member).text(), "");
        cindrel::model::T_Gear& gear = startup->Oset()->member(member);
        EXPECT_EQ(gear.InvoluteFormAllowance(), 0.0);
        // The default teeth-spanned count is worked with the default allowance. Setting 0.0025
        // lets the pair recompute it for comparison, and it is set back to 0 so the design's value
        // is left as before.
        gear.aaInvoluteFormAllowance(0.0025);
        EXPECT_EQ(manufacturing.get<forms::TextBox>(QStringLiteral("txtTeethSpanneddef"), member).text(),
                  QString::number(gear.SpanMeasNumbTeethBest()));
        gear.aaInvoluteFormAllowance(0.0);
    }
    // Unloading through the control menu shows the main window again and clears gobjMFGOutputs.
    manufacturing.unload(forms::UnloadReason::FormControlMenu);
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(manufacturing.visible());
    EXPECT_EQ(startup->gobjMFGOutputs(), nullptr);
}

// The involute form allowance is the open design's: what the sheet's
// clearance boxes hold (an empty box none), read with the design, kept as the
// boxes change and by the manufacturing window's defaults; where a box holds
// no allowance, the default 0.025 / Pd_n of the pitch read last. So the
// counts the pair gives are those the sheet's run log names.
TEST_F(MainWindow, TheInvoluteFormAllowanceFollowsTheOpenDesign)
{
    // Reads both members' current allowances, pinion first.
    const auto allowances = [&] {
        return std::vector<double>{startup->Oset()->member(0).InvoluteFormAllowance(),
                                   startup->Oset()->member(1).InvoluteFormAllowance()};
    };
    // Copies the default design, replacing each empty txtTIF entry with the given text. The empty
    // "key","" entry must be present, since the result of text.find is used unchecked.
    const auto design = [&](const char* name, const char* pinion, const char* gear) {
        std::string text = fileText(CINDREL_DEFAULT_DESIGN);
        for (const auto& [key, value] : {std::pair{"frmMFGOutputs_txtTIF#0", pinion}, {"frmMFGOutputs_txtTIF#1", gear}}) {
            const std::string empty = std::string("\"") + key + "\",\"\"";
            text.replace(text.find(empty), empty.size(), std::string("\"") + key + "\",\"" + value + "\"");
        }
        std::ofstream(folder.file(name), std::ios::binary) << text;
        return QString::fromStdString(folder.file(name).string());
    };
    // A save prompt is answered No only when the data has changed, because an unused queued answer
    // would be taken by a later box. The file answer is queued before Open is clicked, and events
    // are then processed so the open completes.
    const auto open = [&](const QString& path) {
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo);
        dialogs.answerFile(path);
        on<forms::MenuItem>("mnuFileOpen").click();
        QCoreApplication::processEvents();
    };
    ASSERT_EQ(allowances(), (std::vector<double>{0, 0})) << "the default design's boxes are empty";
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
    // " 0.004 " is read as 0.004 despite its spaces.
    open(design("second.cnd", "0.05", " 0.004 "));
    EXPECT_EQ(allowances(), (std::vector<double>{0.05, 0.004}));

    forms::Form& manufacturing = window("frmMFGOutputs");
    const auto tif = [&](int member) -> forms::TextBox& {
        return manufacturing.get<forms::TextBox>(QStringLiteral("txtTIF"), member);
    };
    on<forms::MenuItem>("mnuMFGOutputs").click();
    ASSERT_TRUE(manufacturing.visible());
    // Opening the window leaves the design's allowances in place instead of taking the 0.0025
    // defaults.
    EXPECT_EQ(allowances(), (std::vector<double>{0.05, 0.004})) << "the defaults' own clearance is not kept";
    // A span over more teeth than any that fits the gear: the run log names
    // the most that fit, as the pair counts them before the sheet is built.
    const auto counts = startup->Oset()->member(1).SpanCountsThatFit();
    ASSERT_TRUE(counts.has_value());
    manufacturing.get<forms::TextBox>(QStringLiteral("txtTeethSpanned"), 1)
        .setText(QString::number(counts->second + 1));
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    // Showing the grid builds the manufacturing array; any box it raises is answered OK.
    manufacturing.get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(startup->gobjMFGOutputs()->MFGArray().has_value());
    EXPECT_EQ(allowances(), (std::vector<double>{0.05, 0.004}));
    const std::string runLog = window("frmMisc").get<forms::TextBox>(QStringLiteral("txtNotes")).text().toStdString();
    EXPECT_THAT(runLog, HasSubstr("(" + std::to_string(counts->second) + " teeth max.)")) << runLog;
    int formRows = 0;
    // Exactly one row is labelled "True involute form diameter (in) ". Columns 1 and 2 hold the
    // pinion's and gear's values, which must equal twice each involute form radius to within
    // 0.00006.
    for (const auto& row : *startup->gobjMFGOutputs()->MFGArray()) {
        if (row[0] != "True involute form diameter (in) ")
            continue;
        ++formRows;
        for (int member : {0, 1})
            EXPECT_NEAR(std::stod(row[static_cast<std::size_t>(member) + 1]),
                        2 * startup->Oset()->member(member).InvoluteFormRadius(), 0.00006);
    }
    EXPECT_EQ(formRows, 1);

    // Typed, or moved from the defaults, the box is the allowance at once.
    tif(0).setText(QStringLiteral("0.01"));
    EXPECT_EQ(allowances(), (std::vector<double>{0.01, 0.004}));
    // Double-clicking a default copies it into the matching txtTIF box, and the allowance follows.
    manufacturing.get<forms::TextBox>(QStringLiteral("txtTIFdef"), 1).onDblClick();
    EXPECT_EQ(tif(1).text(), "0.0025");
    EXPECT_EQ(allowances(), (std::vector<double>{0.01, 0.0025}));
    manufacturing.unload(forms::UnloadReason::FormControlMenu);
    ASSERT_TRUE(main().visible());

    // A box that holds no allowance: the default of the pitch held (Pd 10),
    // then of the pitch the steps read (the default design's Pd 8).
    open(design("third.cnd", "abc", "-0.01"));
    EXPECT_EQ(allowances(), (std::vector<double>{0.0025, 0.0025}));
    // Two Next steps reach Center Distance, where the default design's Pd of 8 is read, so both
    // allowances become 0.025 / 8 = 0.003125.
    startup->gobjStateNavigator()->cmdNext_Click();
    startup->gobjStateNavigator()->cmdNext_Click();
    ASSERT_EQ(startup->gobjStateNavigator()->CurrentState().Name, "Center Distance");
    EXPECT_EQ(allowances(), (std::vector<double>{0.025 / 8, 0.025 / 8}));
    // File New: the default design's empty boxes, none.
    if (startup->gobjColData()->DataChanged())
        dialogs.answerMessageBox(dialogs::ButtonNo);
    // New loads the default design, whose empty boxes mean an allowance of 0.
    on<forms::MenuItem>("mnuNew").click();
    EXPECT_EQ(allowances(), (std::vector<double>{0, 0}));
}

TEST_F(MainWindow, PreferencesOpenTheOptionsDialogOnTheAskedTab)
{
    forms::Form& options = window("frmOptions");
    int shownOnTab = -1;
    bool shownModal = false;
    // The timer runs from the event loop while the options dialog is up. It records whether the
    // dialog is visible and which tab is selected, then hides it so the call below can return.
    QTimer::singleShot(0, [&] {
        shownModal = options.visible();
        shownOnTab = options.get<forms::TabStrip>(QStringLiteral("tabOptions")).selectedTab();
        options.hide();
    });
    cindrel::shell::ShowOptionsPreferences(*startup, 4);
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(shownOnTab, 4);
}

// The main window with a change the user made: leaving asks to save it.
class ChangedDesign : public MainWindowProgram {
protected:
    // Typing 7 into txtDP marks the data changed. Every ChangedDesign test relies on this, so it
    // is asserted.
    void SetUp() override
    {
        MainWindowProgram::SetUp();
        box("txtDP").setText(QStringLiteral("7"));
        ASSERT_TRUE(startup->gobjColData()->DataChanged());
    }
};

TEST_F(ChangedDesign, ExitGoesOnOnlyWhenNothingIsLost)
{
    // Yes saves the default design under a new name: cancelling that dialog keeps the program.
    dialogs.answerMessageBox(dialogs::ButtonCancel);
    dialogs.answerMessageBox(dialogs::ButtonYes);
    dialogs.cancelFile();
    for (int attempt = 0; attempt < 2; ++attempt)
        on<forms::MenuItem>("mnuFileExit").click();
    EXPECT_THAT(exitCodes, IsEmpty());
    // The edit is still present, and exactly two save prompts were shown, one for each Exit.
    EXPECT_EQ(box("txtDP").text(), "7");
    const auto asked = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "The data has changed, save?");
    EXPECT_EQ(asked[0].title, "Cindrel, Save?");
    EXPECT_EQ(asked[0].buttonSet, dialogs::YesNoCancel);

    // No discards the change, and Exit ends with code 0.
    dialogs.answerMessageBox(dialogs::ButtonNo);
    on<forms::MenuItem>("mnuFileExit").click();
    EXPECT_THAT(exitCodes, ElementsAre(0));
}

TEST_F(ChangedDesign, ClosingStoresThePlaceEvenWhenCancelled)
{
    // The window is moved so its stored position can be told apart from the default.
    main().move(1500, 900);
    dialogs.answerMessageBox(dialogs::ButtonCancel);
    // Cancel at the before-exit prompt makes unload return false and keeps the window loaded, yet
    // the position has already been written to the registry.
    EXPECT_FALSE(main().unload(forms::UnloadReason::FormControlMenu));
    EXPECT_TRUE(main().isLoaded());
    EXPECT_THAT(exitCodes, IsEmpty());
    EXPECT_EQ(startup->gobjRegisty()->GetWindowPosition("frmMain", {}).left, 1500);
    const auto asked = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(asked.size(), 1u);
    // Closing the window asks a different question, with a different title, from the menu's Exit.
    EXPECT_EQ(asked[0].text, "The data has changed, do you want to save before exit?");
    EXPECT_EQ(asked[0].title, "Cindrel, Save file before exit?");

    // No closes the window and ends the program with code 0.
    dialogs.answerMessageBox(dialogs::ButtonNo);
    EXPECT_TRUE(main().unload(forms::UnloadReason::FormControlMenu));
    EXPECT_THAT(exitCodes, ElementsAre(0));
}

} // namespace
