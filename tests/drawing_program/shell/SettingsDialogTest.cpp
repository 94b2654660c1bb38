/*
 * Tests the settings dialog as the user drives it: opening shows the live settings, OK validates
 * every box and then writes the live settings and the store, a bad entry is refused with one
 * message and nothing saved, and Cancel, the default buttons and losing focus each touch only what
 * they should. The SettingsDialog fixture opens the dialog from the menu after the drawing's first
 * click. Its helpers reach controls by name and array index. OK and Cancel close the dialog, so a
 * test that goes on must call open() again before reading controls. snapshot() gathers everything
 * the dialog can change, so one equality check shows that nothing moved.
 */
#include "ShellFixture.h"

#include "mesh/clsMesh.h"
#include "shell/frmSettings.h"

#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/ListView.h"
#include "forms/PictureBox.h"

#include <QApplication>

using namespace vantropetest;

namespace {

// Store section that stored() reads the drawing options from.
constexpr char Section[] = "DrawingOptions";
// PickedRed is what the colour chooser answers. The gear's stored number 0xFF0000 has red in the
// low byte, so it draws as GearBlue.
const QColor PickedRed(250, 10, 10), PinionGreen(0, 128, 0), GearBlue(0, 0, 255);

struct SettingsDialog : ShellTest {
    SettingsDialog()
    {
        firstClick();
        open();
    }

    void open()
    {
        menu("mnuSettings").click();
        // The menu click's effects are let to settle before any control of the dialog is read.
        settle();
    }
    vantrope::frmSettings& settings() { return startup->settingsDialog(); }
    vantrope::clsSettings& live() { return *startup->Osettings; }
    forms::Form& window() { return settings().form(); }
    template <typename T>
    T& get(const char* name, int index = -1)
    {
        // Index -1 names a single control; a non-negative index picks one member of a control
        // array such as txtIncs.
        return window().get<T>(QString::fromLatin1(name), index);
    }
    forms::TextBox& text(const char* name, int index = -1) { return get<forms::TextBox>(name, index); }
    forms::ListView& list() { return get<forms::ListView>("lstDropts"); }
    // In the cmdOKNo array, index 1 is OK and index 0 is Cancel.
    void ok() { get<forms::CommandButton>("cmdOKNo", 1).click(); }
    void cancel() { get<forms::CommandButton>("cmdOKNo", 0).click(); }
    // A click on a row of the options list, as the list reports it.
    void pick(int option)
    {
        // Option numbers start at 1 and list rows at 0, so Background, option 5 and key "a5", is
        // row 4. The click handler is called by hand after the selection is set, in the order a
        // real click gives.
        list().setSelectedItem(option - 1);
        list().onItemClick(option - 1);
    }
    void tick(int option, bool on)
    {
        // The check handler is called after the box is set, so it sees the new state.
        list().setChecked(option - 1, on);
        list().onItemCheck(option - 1);
    }
    std::string stored(const std::string& key)
    {
        // "(none)" comes back for a key that was never written, which tells it apart from any
        // value that was.
        return store.GetSetting("Vantrope", Section, key, "(none)");
    }

    // Everything the dialog can change, to see that nothing moved.
    struct Snapshot {
        // Colour, line type, thickness and drawn flag for each option, in option order.
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, bool>> options;
        // Root, involute and edge point counts, the four teeth-to-draw counts, then the sizer
        // kind.
        std::vector<int> numbers;
        double sizer;
        std::vector<bool> switches;
        // Stored values keyed by application, section and key.
        std::map<std::tuple<std::string, std::string, std::string>, std::string> stored;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        Snapshot s;
        for (int i = 1; i <= vantrope::option::Count; ++i) {
            const auto& o = live().Element(i);
            s.options.emplace_back(o.Color, o.LineType, o.Thickness, o.DrawThis);
        }
        s.numbers = {startup->run.IncrementsRoot, startup->run.IncrementsInvolute, startup->run.IncrementsEdge,
                     live().NumbTeeth(1), live().NumbTeeth(2), live().NumbTeeth(3), live().NumbTeeth(4),
                     live().GearSizerOPT};
        s.sizer = live().GearSizer;
        s.switches = {live().booStopPanZoom, live().noMessages, live().SaveOnLoseFocus, live().PrintBlackOnWhite};
        // The colour chooser keeps its custom colours whatever the dialog does.
        for (const auto& [key, value] : store.values)
            if (std::get<1>(key) != "CustomColors")
                s.stored[key] = value;
        return s;
    }
};

} // namespace

// Also checks that the three pages show one at a time through the menus. Reopening shows the sizer
// as it is: kind 0 shows the reciprocal of the size (0.25 shows "4"), kind 1 shows the size
// itself, and a size of 0 shows as "1".
TEST_F(SettingsDialog, OpensOnTheSettingsAsTheyAre)
{
    EXPECT_TRUE(settings().isLoaded());
    EXPECT_EQ(window().caption(), "Settings");
    EXPECT_EQ(window().left(), gears().form().left() + 200);
    ASSERT_EQ(list().itemCount(), 15);
    EXPECT_EQ(list().columnCount(), 1);
    EXPECT_EQ(list().subItem(1, 0), "Pinion");
    EXPECT_EQ(list().itemKey(14), "a15");
    EXPECT_TRUE(list().isChecked(4));
    saveArtefact(window().window()->grab().toImage(), "settings-colors-page.png");
    EXPECT_EQ(text("txtIncs", 0).text(), "7");
    EXPECT_EQ(text("txtIncs", 1).text(), "10");
    EXPECT_EQ(text("txtIncs", 2).text(), "5");
    EXPECT_EQ(text("txtTeethDrawn", 2).text(), "36");
    EXPECT_EQ(get<forms::CheckBox>("chkPrintBW").checkValue(), 1);
    EXPECT_EQ(get<forms::CheckBox>("chkLogged").checkValue(), 0); // stored "0" by the fixture
    EXPECT_TRUE(get<forms::PictureBox>("pct1", 0).visible());
    EXPECT_FALSE(get<forms::PictureBox>("pct1", 1).visible());
    get<forms::MenuItem>("mnu2").click();
    saveArtefact(window().window()->grab().toImage(), "settings-settings1-page.png");
    get<forms::MenuItem>("mnu3").click();
    saveArtefact(window().window()->grab().toImage(), "settings-settings2-page.png");
    EXPECT_TRUE(get<forms::PictureBox>("pct1", 2).visible());
    EXPECT_FALSE(get<forms::PictureBox>("pct1", 0).visible());

    struct Case {
        double sizer;
        std::int16_t kind;
        int selected;
        const char* shown;
    };
    // Cancel first, because the settings are changed while the dialog is closed and only then read
    // by open().
    for (const Case& c : {Case{0.25, 0, 0, "4"}, Case{0.25, 1, 1, "0.25"}, Case{0, 0, 0, "1"}}) {
        cancel();
        live().GearSizer = c.sizer;
        live().GearSizerOPT = c.kind;
        live().booStopPanZoom = true;
        open();
        EXPECT_TRUE(get<forms::OptionButton>("optSizer", c.selected).isSelected()) << c.sizer << " " << c.kind;
        EXPECT_EQ(text("txtSizer").text(), c.shown);
        EXPECT_EQ(get<forms::CheckBox>("chkPanZoom").checkValue(), 1);
    }
    // A size of 0 is made 1 in the live settings by opening the dialog alone, with no OK.
    EXPECT_EQ(live().GearSizer, 1.0) << "a zero size becomes 1 on opening";
}

// Point counts are bounded to 2..1000 and rounded, with halves going to the even neighbour as the
// cases show (6.5 gives 6, 7.5 gives 8). Spaces around a number are accepted. With sizer kind 0
// the reciprocal is saved: "8" gives 0.125, and "0.0001" gives 10000, which is held to 1000 and
// shown again as "0.001".
TEST_F(SettingsDialog, OkSavesNumbersRoundedAndBoundedIntoSettingsAndStore)
{
    struct Case {
        const char* points[3];
        int saved[3];
        int sizerKind;
        const char* size;
        double gearSizer;
        const char* shownSize;
    };
    for (const Case& c : {Case{{"1", "1500", "7.5"}, {2, 1000, 8}, 0, "8", 0.125, "8"},
                          Case{{"6.5", "2", "1000"}, {6, 2, 1000}, 1, "2.5", 2.5, "2.5"},
                          Case{{" 12 ", "20", "3"}, {12, 20, 3}, 0, "0.0001", 1000, "0.001"}}) {
        for (int i = 0; i <= 2; ++i)
            text("txtIncs", i).setText(c.points[i]);
        get<forms::OptionButton>("optSizer", c.sizerKind).setSelected(true);
        text("txtSizer").setText(c.size);
        text("txtTeethDrawn", 3).setText("5");
        // Saving is called directly so the redisplayed size can be read before OK closes the
        // dialog.
        ASSERT_TRUE(settings().SaveFormData());
        EXPECT_EQ(text("txtSizer").text(), c.shownSize);
        ok();
        EXPECT_FALSE(settings().isLoaded());
        EXPECT_EQ(startup->run.IncrementsRoot, c.saved[0]);
        EXPECT_EQ(startup->run.IncrementsInvolute, c.saved[1]);
        EXPECT_EQ(startup->run.IncrementsEdge, c.saved[2]);
        EXPECT_DOUBLE_EQ(live().GearSizer, c.gearSizer);
        EXPECT_EQ(live().GearSizerOPT, c.sizerKind);
        EXPECT_EQ(live().NumbTeeth(3), 5);
        EXPECT_EQ(stored("IncrementsRoot"), std::to_string(c.saved[0]));
        EXPECT_EQ(stored("GearSizerOPT"), std::to_string(c.sizerKind));
        // Reopened so the next case has controls to fill.
        open();
    }
}

TEST_F(SettingsDialog, OptionEditsReachTheDrawingAndTheStoreOnOk)
{
    pick(vantrope::option::Pinion);
    dialogProvider.answerColor(PickedRed);
    get<forms::PictureBox>("picColor").onClick();
    text("txtLineThickness").setText("3");
    get<forms::ComboBox>("cmbLineStyle").setListIndex(1);
    tick(vantrope::option::Gear, false);
    // OK without picking another row: saving stores the editors first.
    ok();
    const auto& pinion = live().Element(vantrope::option::Pinion);
    EXPECT_EQ(vantrope::colorFromNumber(pinion.Color), PickedRed);
    EXPECT_EQ(pinion.Thickness, 3);
    EXPECT_EQ(pinion.LineType, 1);
    EXPECT_FALSE(live().Element(vantrope::option::Gear).DrawThis);
    // The colour number has red in the low byte: 250 + 256 × 10 + 65536 × 10 = 658170.
    EXPECT_EQ(stored("Pinion Color"), std::to_string(250 + 256 * 10 + 65536 * 10));
    EXPECT_EQ(stored("Gear DrawThis"), "False");

    // OK redraws the window: the pinion in the picked red, with no default green left and no gear
    // at all.
    const QImage image = gears().drawing();
    saveArtefact(image, "settings-red-pinion-no-gear.png");
    EXPECT_GT(count(image, PickedRed), 300);
    EXPECT_EQ(count(image, PinionGreen), 0);
    EXPECT_EQ(count(image, GearBlue), 0);
}

// Each case pairs one invalid entry with valid edits. The snapshot staying equal shows that no
// part of the form is saved when any box fails: non-numbers, 0 or 100000 points, a size that is
// negative, zero or blank, a teeth count out of range, or text after a number.
TEST_F(SettingsDialog, ABadEntryIsRefusedWithAMessageAndNothingSaved)
{
    const Snapshot before = snapshot();
    struct Case {
        const char* box;
        int index;
        const char* entry;
    };
    for (const Case& c : {Case{"txtIncs", 0, "abc"}, Case{"txtIncs", 1, "0"}, Case{"txtIncs", 2, "100000"},
                          Case{"txtSizer", -1, "-2"}, Case{"txtSizer", -1, "0"}, Case{"txtSizer", -1, ""},
                          Case{"txtTeethDrawn", 1, "x"}, Case{"txtTeethDrawn", 4, "40000"},
                          Case{"txtLineThickness", -1, "abc"}, Case{"txtIncs", 0, "12 pts"}}) {
        pick(vantrope::option::Gear);
        // Edits that would be saved alongside the bad one.
        text("txtIncs", 1).setText("50");
        tick(vantrope::option::Pinion, false);
        const QString kept = text(c.box, c.index).text();
        text(c.box, c.index).setText(c.entry);
        dialogProvider.answerMessageBox(dialogs::ButtonOK);
        ok();
        // The single OK answer must be used up, so exactly the expected message box was asked for.
        EXPECT_EQ(dialogProvider.unusedAnswers(), 0u) << c.box << " " << c.entry;
        EXPECT_TRUE(settings().isLoaded()) << c.box << " " << c.entry;
        EXPECT_EQ(snapshot(), before) << c.box << " " << c.entry;
        // The box and the other edits are put back so the next case starts from the same form.
        text(c.box, c.index).setText(kept);
        text("txtIncs", 1).setText("10");
        tick(vantrope::option::Pinion, true);
    }
    // Mended, the same dialog saves.
    ok();
    EXPECT_FALSE(settings().isLoaded());
}

// A comma is not read as a decimal point. The message names the field and repeats the entry, and
// the dialog turns to the page that holds the box and focuses it.
TEST_F(SettingsDialog, ANumberWithADecimalCommaIsRefusedAsNoNumber)
{
    const Snapshot before = snapshot();
    struct Case {
        const char* box;
        int index;
        const char* entry;
        int page;
        const char* message;
    };
    for (const Case& c : {Case{"txtLineThickness", -1, "1,5", 0, "Line thickness: \"1,5\" is not a number."},
                          Case{"txtIncs", 1, "7,5", 1, "Number of points per Involute: \"7,5\" is not a number."},
                          Case{"txtSizer", -1, "2,5", 2, "Transverse Gear Size: \"2,5\" is not a number."},
                          Case{"txtTeethDrawn", 3, "3,0", 2,
                               "Number of teeth to draw, Gear: \"3,0\" is not a number."}}) {
        pick(vantrope::option::Gear);
        // Another page's menu is clicked first, so the box's page being visible afterwards shows
        // that the dialog turned to it.
        get<forms::MenuItem>(c.page == 0 ? "mnu2" : "mnu1").click();
        const QString kept = text(c.box, c.index).text();
        text(c.box, c.index).setText(c.entry);
        dialogProvider.answerMessageBox(dialogs::ButtonOK);
        ok();
        const auto told = dialogProvider.requestsOf<dialogs::MessageBoxRequest>();
        ASSERT_FALSE(told.empty()) << c.entry;
        EXPECT_EQ(told.back().text.toStdString(), c.message);
        EXPECT_TRUE(settings().isLoaded()) << c.entry;
        EXPECT_TRUE(get<forms::PictureBox>("pct1", c.page).visible()) << c.entry;
        EXPECT_TRUE(text(c.box, c.index).hasFocus()) << c.entry;
        EXPECT_EQ(snapshot(), before) << c.entry;
        text(c.box, c.index).setText(kept);
    }
    // The width is refused also when another row is picked, which would store it.
    pick(vantrope::option::Gear);
    text("txtLineThickness").setText("2,5");
    dialogProvider.answerMessageBox(dialogs::ButtonOK);
    pick(vantrope::option::Pinion);
    EXPECT_EQ(dialogProvider.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString(),
              "Line thickness: \"2,5\" is not a number.");
    EXPECT_EQ(list().selectedItem(), vantrope::option::Gear - 1) << "the gear's width stays in the editors";
    EXPECT_EQ(dialogProvider.unusedAnswers(), 0u);

    // Blank, a count is 0: no teeth of that element are drawn.
    text("txtLineThickness").setText("1");
    // Unlike a blank size, a blank teeth count is taken as 0.
    text("txtTeethDrawn", 4).setText(" ");
    ok();
    EXPECT_FALSE(settings().isLoaded());
    EXPECT_EQ(live().NumbTeeth(4), 0);
}

// The log switch is written to the store as soon as it is clicked, so Cancel cannot undo it. The
// after snapshot gets back the fixture's "0" for that one key, and everything else must match.
TEST_F(SettingsDialog, CancelKeepsEverythingButTheLogSwitch)
{
    const Snapshot before = snapshot();
    pick(vantrope::option::Pinion);
    dialogProvider.answerColor(PickedRed);
    get<forms::PictureBox>("picColor").onClick();
    pick(vantrope::option::Gear);
    tick(vantrope::option::BaseRadius, false);
    get<forms::CommandButton>("cmdBlackOnWhite").click();
    text("txtIncs", 0).setText("99");
    text("txtTeethDrawn", 2).setText("3");
    get<forms::CheckBox>("chkPrintBW").setCheckValue(0);
    get<forms::CheckBox>("chkLogged").setCheckValue(1);
    EXPECT_EQ(store.GetSetting("Vantrope", "Logged", "Logged", ""), "1") << "stored at the click";
    cancel();
    EXPECT_FALSE(settings().isLoaded());
    Snapshot after = snapshot();
    after.stored[{"Vantrope", "Logged", "Logged"}] = "0";
    EXPECT_EQ(after, before);
}

// The background row hides the thickness and style editors. Neither ticking nor a double-click can
// clear its check, while a double-click on the gear row (row 2, key "a3") toggles it off.
TEST_F(SettingsDialog, TheBackgroundRowHasNoLineEditorsAndStaysDrawn)
{
    pick(vantrope::option::Background);
    EXPECT_FALSE(text("txtLineThickness").visible());
    EXPECT_FALSE(get<forms::ComboBox>("cmbLineStyle").visible());
    tick(vantrope::option::Background, false);
    EXPECT_TRUE(list().isChecked(4));
    list().onDblClick();
    EXPECT_TRUE(list().isChecked(4));
    EXPECT_TRUE(settings().workOptions()->item("a5").DrawThis);
    pick(vantrope::option::Gear);
    EXPECT_TRUE(text("txtLineThickness").visible());
    list().onDblClick();
    EXPECT_FALSE(list().isChecked(2));
    EXPECT_FALSE(settings().workOptions()->item("a3").DrawThis);
}

// The default buttons change only the dialog's working copy. Plain Default needs a picked row and
// resets that row's colour and thickness, including the thickness box. Black-on-white makes the
// gear black and the background white. Default colours resets every row's colour, thickness and
// drawn flag, and the row being edited stays "a2".
TEST_F(SettingsDialog, DefaultButtonsResetTheWorkingCopyOnly)
{
    // Before any row is picked "Default" has nothing to act on.
    const vantrope::OptionCollection* work = settings().workOptions();
    work->item(2).Color = 7;
    get<forms::CommandButton>("cmdDefault").click();
    EXPECT_EQ(work->item(2).Color, 7);

    pick(vantrope::option::Pinion);
    work->item(2).Thickness = 9;
    get<forms::CommandButton>("cmdDefault").click();
    EXPECT_EQ(work->item(2).Color, work->item(2).defColor);
    EXPECT_EQ(work->item(2).Thickness, work->item(2).defThickness);
    EXPECT_EQ(text("txtLineThickness").text(), QString::number(work->item(2).defThickness));

    get<forms::CommandButton>("cmdBlackOnWhite").click();
    EXPECT_EQ(work->item(3).Color, 0);
    EXPECT_EQ(work->item(5).Color, 0xFFFFFF);
    EXPECT_EQ(get<forms::PictureBox>("picColor").backColor(), QColor(Qt::black));
    text("txtLineThickness").setText("4");
    get<forms::CommandButton>("cmdDefaultColors").click();
    for (const vantrope::clsDrawOpts* o : work->inOrder()) {
        EXPECT_EQ(o->Color, o->defColor) << o->Name;
        EXPECT_EQ(o->Thickness, o->defThickness) << o->Name;
        EXPECT_EQ(o->DrawThis, o->defDrawThis) << o->Name;
    }
    EXPECT_EQ(settings().editKey(), "a2");
    EXPECT_EQ(list().columnCount(), 1);
    // The live options are untouched until OK.
    EXPECT_EQ(live().Element(3).Color, 0xFF0000);
}

// Losing focus to the drawing window closes the dialog either way. With SaveOnLoseFocus on, the
// teeth count of 4 is applied; with it off, 36 stays. The count is reset and the dialog reopened
// for the next pass.
TEST_F(SettingsDialog, LosingFocusToTheDrawingWindowAppliesOrDiscards)
{
    for (bool saveOnLoseFocus : {true, false}) {
        live().SaveOnLoseFocus = saveOnLoseFocus;
        text("txtTeethDrawn", 2).setText("4");
        QApplication::setActiveWindow(gears().form().window());
        window().onDeactivate();
        settle();
        EXPECT_FALSE(settings().isLoaded()) << saveOnLoseFocus;
        EXPECT_EQ(live().NumbTeeth(2), saveOnLoseFocus ? 4 : 36) << saveOnLoseFocus;
        live().setNumbTeeth(2, 36);
        open();
    }
}
