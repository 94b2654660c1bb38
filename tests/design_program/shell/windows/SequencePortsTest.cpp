/*
 * Tests the shell ports through which a step sequence works the program's windows. FormControls
 * wraps a forms::Forms collection and reaches each control by a ControlId of window, name and
 * index, where -1 marks a control that is not in an array. The tests cover how it reads and writes
 * values, visibility, enabled state, focus and click bindings, and which error numbers it raises,
 * checked with errorNumberOf. Smaller tests cover message boxes, the clipboard, stored settings,
 * display units and the AGMA window's tab port, each built over its own collaborator.
 */
#include "shell/SequencePorts.h"

#include "design_program/shell/RecordingRunLog.h"
#include "dialogs/ScriptedDialogProvider.h"
#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/Forms.h"
#include "forms/Layout.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "registry/Store.h"
#include "shell/Clipboard.h"
#include "shell/UnitSystem.h"
#include "shell/clsRegisty.h"
#include "support/ErrorCapture.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using cindrel::sequence::ControlId;
using cindrel::shell::FormControls;
using forms::ControlKind;
using testsupport::errorNumberOf;

// A small window of each kind of control the sequence reads and writes, and a
// second window that is declared but never loaded.
class FormControlsTest : public ::testing::Test {
protected:
    // Both windows are defined but only frmSteps is loaded, so frmOther stays declared but
    // unloaded. The missing-control and window-visibility tests depend on that state.
    FormControlsTest()
    {
        windows.define(QStringLiteral("frmSteps"), [](forms::Form& form) {
            forms::buildLayout(form, layout);
        });
        windows.define(QStringLiteral("frmOther"), [](forms::Form& form) {
            forms::buildControl(form, {.kind = ControlKind::TextBox, .name = QStringLiteral("txtAway")});
        });
        // Indexing the collection by name gives the defined form, and load() builds its controls
        // from the static layout below.
        windows[QStringLiteral("frmSteps")].load();
    }

    // Every id built here targets frmSteps, and the default index of -1 asks for a plain control
    // rather than an array member.
    static ControlId id(const char* name, int index = -1) { return {"frmSteps", name, index}; }
    forms::Form& steps() { return windows[QStringLiteral("frmSteps")]; }

    // txtNumTeeth and optModifiedProfiles are two-member arrays, and lblMaterial is a lone member
    // at index 1. chkAGMA starts at 2, the value the rejected-write test expects to survive.
    // picStates(3) starts hidden.
    static inline const std::vector<forms::ControlSpec> layout = {
        {.kind = ControlKind::MenuItem, .name = QStringLiteral("mnuDraw"), .caption = QStringLiteral("&Draw")},
        {.kind = ControlKind::TextBox, .name = QStringLiteral("txtNumTeeth"), .index = 0, .caption = QStringLiteral("21")},
        {.kind = ControlKind::TextBox, .name = QStringLiteral("txtNumTeeth"), .index = 1, .caption = QStringLiteral("43")},
        {.kind = ControlKind::Label, .name = QStringLiteral("lblMaterial"), .index = 1, .caption = QStringLiteral("\u00B0 steel")},
        {.kind = ControlKind::CheckBox, .name = QStringLiteral("chkAGMA"), .value = 2},
        {.kind = ControlKind::OptionButton, .name = QStringLiteral("optModifiedProfiles"), .index = 0, .value = 1},
        {.kind = ControlKind::OptionButton, .name = QStringLiteral("optModifiedProfiles"), .index = 1},
        {.kind = ControlKind::CommandButton, .name = QStringLiteral("cmdNext"), .caption = QStringLiteral("&Next")},
        {.kind = ControlKind::PictureBox, .name = QStringLiteral("picStates"), .index = 3, .visible = false},
    };

    forms::Forms windows;
    // It must be declared after windows so that the collection it is built over is already
    // constructed.
    FormControls controls{windows};
};

TEST_F(FormControlsTest, ValuesReadAsTheSequenceSpellsThem)
{
    // The expected spellings show the rules: a check box reads as its decimal value, option
    // buttons read as "True" or "False", and text reads as the UTF-8 bytes of the control's
    // QString caption.
    const std::pair<ControlId, std::string> cases[] = {
        {id("txtNumTeeth", 0), "21"},
        {id("txtNumTeeth", 1), "43"},
        {id("lblMaterial", 1), "\xC2\xB0 steel"},
        {id("chkAGMA"), "2"},
        {id("optModifiedProfiles", 0), "True"},
        {id("optModifiedProfiles", 1), "False"},
    };
    // Each failure message carries the control's name and index, so a failing case identifies
    // itself.
    for (const auto& [control, expected] : cases)
        EXPECT_EQ(controls.value(control), expected) << control.name << "(" << control.index << ")";
}

TEST_F(FormControlsTest, ValuesWrittenAsTextReachTheControlsAndRunTheirEvents)
{
    int checkClicks = 0;
    int optionClicks = 0;
    // The handlers are connected before any write, so the counters show that setValue runs the
    // controls' own click events.
    steps().get<forms::CheckBox>(QStringLiteral("chkAGMA")).onClick.connect([&] { ++checkClicks; });
    steps().get<forms::OptionButton>(QStringLiteral("optModifiedProfiles"), 1).onClick.connect([&] { ++optionClicks; });

    controls.setValue(id("txtNumTeeth", 1), "\xC2\xB0 57");
    controls.setValue(id("chkAGMA"), "1");
    controls.setValue(id("optModifiedProfiles", 1), "True");

    EXPECT_EQ(steps().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).text(), QStringLiteral("\u00B0 57"));
    EXPECT_EQ(steps().get<forms::CheckBox>(QStringLiteral("chkAGMA")).checkValue(), 1);
    EXPECT_EQ(checkClicks, 1);
    EXPECT_EQ(optionClicks, 1);
    EXPECT_EQ(controls.value(id("optModifiedProfiles", 0)), "False") << "the group's other option clears";
    EXPECT_EQ(controls.value(id("optModifiedProfiles", 1)), "True");
}

TEST_F(FormControlsTest, AValueAControlCannotTakeRaisesAndLeavesItAsItWas)
{
    // "3" parses as a number the check box refuses, so it raises InvalidPropertyValue. "yes" is
    // not a number at all, so it raises TypeMismatch.
    EXPECT_EQ(errorNumberOf([&] { controls.setValue(id("chkAGMA"), "3"); }), forms::InvalidPropertyValue);
    EXPECT_EQ(errorNumberOf([&] { controls.setValue(id("chkAGMA"), "yes"); }), runtime::TypeMismatch);
    // After both rejected writes the box still reads "2", the value from the layout.
    EXPECT_EQ(controls.value(id("chkAGMA")), "2");
    // A command button has no value, so both reading and writing it raise NotSupported.
    EXPECT_EQ(errorNumberOf([&] { controls.value(id("cmdNext")); }), forms::NotSupported);
    EXPECT_EQ(errorNumberOf([&] { controls.setValue(id("cmdNext"), "1"); }), forms::NotSupported);
}

TEST_F(FormControlsTest, EnabledAndVisibleAreTheControlsOwn)
{
    // picStates(3) is hidden by its layout spec.
    EXPECT_FALSE(controls.visible(id("picStates", 3)));
    controls.setVisible(id("picStates", 3), true);
    EXPECT_TRUE(steps().find(QStringLiteral("picStates"), 3)->visible());
    // Showing a control inside an unshown window leaves the window itself hidden.
    EXPECT_FALSE(steps().visible()) << "the window itself stays hidden";
    EXPECT_TRUE(controls.visible(id("picStates", 3)));

    controls.setVisible(id("mnuDraw"), false);
    EXPECT_FALSE(steps().get<forms::MenuItem>(QStringLiteral("mnuDraw")).visible());

    // Enabled state belongs to each array member, so disabling index 0 leaves index 1 enabled.
    controls.setEnabled(id("txtNumTeeth", 0), false);
    EXPECT_FALSE(controls.enabled(id("txtNumTeeth", 0)));
    EXPECT_TRUE(controls.enabled(id("txtNumTeeth", 1)));
}

TEST_F(FormControlsTest, AControlThatDoesNotExistRaisesNamingIt)
{
    // Each id is missing for a different reason.
    const ControlId missing[] = {
        id("txtNowhere"),
        id("txtNumTeeth", 2),
        id("txtNumTeeth"),     // an array member asked for without its index
        id("chkAGMA", 0),      // a plain control asked for as an array member
        {"frmOther", "txtAway", -1}, // its window is not loaded
        {"frmNowhere", "txtAway", -1},
        {"frmSteps", "", -1},  // a window is no control
    };
    for (const ControlId& control : missing) {
        try {
            // setVisible serves as the probe. Every id must raise ControlMissing instead of being
            // found.
            controls.setVisible(control, true);
            ADD_FAILURE() << control.window << "." << control.name << " was found";
        } catch (const runtime::RuntimeError& error) {
            EXPECT_EQ(error.number(), cindrel::sequence::ControlMissing);
            // The expected text is "window.name", or just the window when the name is empty. For
            // the empty-name case that is "frmSteps", and for txtNowhere it is
            // "frmSteps.txtNowhere".
            EXPECT_THAT(error.description(), ::testing::HasSubstr(control.window + (control.name.empty() ? "" : "." + control.name)));
        }
    }
    EXPECT_FALSE(windows.isLoaded(QStringLiteral("frmOther"))) << "asking for a control loads no window";
}

TEST_F(FormControlsTest, WindowsShowAndMoveByName)
{
    // Windows are addressed by name alone. The left and top written here (1500 and 3000) are read
    // back both from the form and through the port.
    controls.setWindowVisible("frmSteps", true);
    EXPECT_TRUE(steps().visible());
    EXPECT_TRUE(controls.windowVisible("frmSteps"));
    controls.setWindowLeft("frmSteps", 1500);
    controls.setWindowTop("frmSteps", 3000);
    EXPECT_EQ(steps().left(), 1500);
    EXPECT_EQ(steps().top(), 3000);
    EXPECT_EQ(controls.windowLeft("frmSteps"), 1500);
    EXPECT_EQ(controls.windowTop("frmSteps"), 3000);
    controls.setWindowVisible("frmSteps", false);
    EXPECT_FALSE(steps().visible());

    // A declared but unloaded window reads as hidden, while an undeclared one raises
    // ControlMissing for both reads and writes.
    EXPECT_FALSE(controls.windowVisible("frmOther")) << "declared, not loaded";
    EXPECT_EQ(errorNumberOf([&] { controls.windowVisible("frmNowhere"); }), cindrel::sequence::ControlMissing);
    EXPECT_EQ(errorNumberOf([&] { controls.setWindowTop("frmNowhere", 0); }), cindrel::sequence::ControlMissing);
}

TEST_F(FormControlsTest, ABindingCallsItsHandlerOnEveryClickUntilReleased)
{
    int nexts = 0;
    int draws = 0;
    // bindClick returns an owning handle, and resetting that handle disconnects the handler. It
    // works alike for a command button and a menu item.
    auto next = controls.bindClick(id("cmdNext"), [&] { ++nexts; });
    auto draw = controls.bindClick(id("mnuDraw"), [&] { ++draws; });
    auto& button = steps().get<forms::CommandButton>(QStringLiteral("cmdNext"));
    button.click();
    button.click();
    steps().get<forms::MenuItem>(QStringLiteral("mnuDraw")).click();
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(draws, 1);

    // After both handles are released, further clicks leave the counts at 2 and 1.
    next.reset();
    draw.reset();
    button.click();
    steps().get<forms::MenuItem>(QStringLiteral("mnuDraw")).click();
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(draws, 1);
    // Binding a control that does not exist raises before any handle is returned.
    EXPECT_EQ(errorNumberOf([&] { controls.bindClick(id("cmdNowhere"), [] {}); }), cindrel::sequence::ControlMissing);
}

TEST_F(FormControlsTest, ABindingReleasedDuringAClickDoesNotRunForIt)
{
    int calls = 0;
    std::unique_ptr<cindrel::sequence::Binding> binding;
    auto& button = steps().get<forms::CommandButton>(QStringLiteral("cmdNext"));
    // This handler is connected before the binding, so it runs first within the same click. It
    // destroys the binding, and the bound handler must then be skipped, leaving calls at 0.
    button.onClick.connect([&] { binding.reset(); });
    binding = controls.bindClick(id("cmdNext"), [&] { ++calls; });
    button.click();
    EXPECT_EQ(calls, 0);
}

TEST_F(FormControlsTest, ABindingOutlivesItsControlSafely)
{
    int calls = 0;
    auto next = controls.bindClick(id("cmdNext"), [&] { ++calls; });
    auto draw = controls.bindClick(id("mnuDraw"), [&] { ++calls; });
    // Unloading must succeed, or the rest of the test would act on live controls.
    ASSERT_TRUE(steps().unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the retired controls go
    // The handles are released only after their controls are gone, so their release must not touch
    // destroyed controls.
    next.reset();
    draw.reset();

    // The window loads afresh with new controls; the old bindings are gone.
    steps().load();
    // The freshly loaded button carries none of the old bindings.
    steps().get<forms::CommandButton>(QStringLiteral("cmdNext")).click();
    EXPECT_EQ(calls, 0);
    // Binding again attaches to the new button, and one click now counts once.
    auto again = controls.bindClick(id("cmdNext"), [&] { ++calls; });
    steps().get<forms::CommandButton>(QStringLiteral("cmdNext")).click();
    EXPECT_EQ(calls, 1);
}

// A box a user can reach on a panel: it and every frame round it shown and
// enabled up to the panel, whatever the panel itself shows now.
TEST(FormControlsReach, ABoxIsReachableOnItsPanelThroughShownEnabledFrames)
{
    forms::Forms windows;
    windows.define(QStringLiteral("frmPanels"), [](forms::Form& form) {
        // Two hidden panels, picStates(1) and picStates(2). fraPA(0) sits on panel 1 and holds
        // txtPADeg. txtDP sits directly on panel 1, txtOCD on panel 2, and txtAlone has no
        // container.
        const std::vector<forms::ControlSpec> layout = {
            {.kind = ControlKind::PictureBox, .name = QStringLiteral("picStates"), .index = 1, .visible = false},
            {.kind = ControlKind::PictureBox, .name = QStringLiteral("picStates"), .index = 2, .visible = false},
            {.kind = ControlKind::Frame, .name = QStringLiteral("fraPA"), .index = 0,
             .container = QStringLiteral("picStates"), .containerIndex = 1},
            {.kind = ControlKind::TextBox, .name = QStringLiteral("txtPADeg"), .container = QStringLiteral("fraPA"),
             .containerIndex = 0},
            {.kind = ControlKind::TextBox, .name = QStringLiteral("txtDP"), .container = QStringLiteral("picStates"),
             .containerIndex = 1},
            {.kind = ControlKind::TextBox, .name = QStringLiteral("txtOCD"), .container = QStringLiteral("picStates"),
             .containerIndex = 2},
            {.kind = ControlKind::TextBox, .name = QStringLiteral("txtAlone")},
        };
        forms::buildLayout(form, layout);
    });
    forms::Form& form = windows[QStringLiteral("frmPanels")];
    form.load();
    FormControls controls{windows};
    const auto id = [](const char* name, int index = -1) { return ControlId{"frmPanels", name, index}; };
    // The panel stays hidden throughout the reach checks, because reachableOn judges only the box
    // and the frames between it and the panel.
    const ControlId panel = id("picStates", 1);

    EXPECT_TRUE(controls.reachableOn(id("txtPADeg"), panel)) << "the panel is hidden until its step shows";
    EXPECT_TRUE(controls.reachableOn(id("txtDP"), panel));
    EXPECT_FALSE(controls.reachableOn(id("txtOCD"), panel)) << "on another panel";
    EXPECT_FALSE(controls.reachableOn(id("txtAlone"), panel)) << "on no panel";

    // Each cause is set and then undone before the next, so each false result isolates one cause:
    // a hidden frame, a disabled frame, a disabled box, a hidden box.
    controls.setVisible(id("fraPA", 0), false);
    EXPECT_FALSE(controls.reachableOn(id("txtPADeg"), panel)) << "in a hidden frame";
    controls.setVisible(id("fraPA", 0), true);
    controls.setEnabled(id("fraPA", 0), false);
    EXPECT_FALSE(controls.reachableOn(id("txtPADeg"), panel)) << "in a disabled frame";
    controls.setEnabled(id("fraPA", 0), true);
    controls.setEnabled(id("txtPADeg"), false);
    EXPECT_FALSE(controls.reachableOn(id("txtPADeg"), panel)) << "disabled";
    controls.setEnabled(id("txtPADeg"), true);
    controls.setVisible(id("txtPADeg"), false);
    EXPECT_FALSE(controls.reachableOn(id("txtPADeg"), panel)) << "hidden";

    // The focus goes only where a user could put it.
    controls.setVisible(id("txtPADeg"), true);
    // Any nonzero error number is accepted. The test only requires that focus is refused while the
    // panel is hidden.
    EXPECT_NE(errorNumberOf([&] { controls.setFocus(id("txtPADeg")); }), 0) << "its panel is hidden";
    // The panel and the window are both shown, and the window is made active, before focus can
    // land in the box.
    controls.setVisible(panel, true);
    controls.setWindowVisible("frmPanels", true);
    QApplication::setActiveWindow(form.window());
    controls.setFocus(id("txtPADeg"));
    EXPECT_TRUE(form.get<forms::TextBox>(QStringLiteral("txtPADeg")).hasFocus());
}

TEST(MessageBoxesTest, ShowsTheTextWithOKAloneAndTheProgramsTitle)
{
    dialogs::ScriptedDialogProvider dialogs;
    dialogs::ScopedDialogProvider scoped(dialogs);
    // The scripted answer is queued before show() so the provider can answer and record the
    // request without a real dialog.
    dialogs.answerMessageBox(dialogs::ButtonOK);
    cindrel::shell::MessageBoxes messages;
    messages.show(2027, "Number of teeth  \xC2\xB0 ");
    const auto shown = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Number of teeth  \u00B0 "));
    EXPECT_EQ(shown[0].title, QStringLiteral("Cindrel"));
    EXPECT_EQ(shown[0].buttonSet, dialogs::OKOnly);
}

TEST(SystemClipboardTest, HoldsTheTextSetAndNothingOnceCleared)
{
    cindrel::shell::SystemClipboard clipboard;
    // The CRLF line end and the UTF-8 character must both reach the system clipboard unchanged.
    // After clear() the clipboard text is empty.
    clipboard.setText("Np,21,43,(in) Teeth \xC2\xB0\r\n");
    EXPECT_EQ(shellservices::clipboardText(), QStringLiteral("Np,21,43,(in) Teeth \u00B0\r\n"));
    clipboard.clear();
    EXPECT_TRUE(shellservices::clipboardText().isEmpty());
}

TEST(StoredSettingsTest, ReadTheStoredChoicesAtEveryCall)
{
    TemporaryFolder folder;
    // The store lives in a temporary folder, so each run starts with no stored choices.
    registry::Store store(folder.file("registry.sqlite3"));
    RecordingRunLog log;
    cindrel::shell::clsRegisty registy(log, store, folder.path().string());
    // Settings wrap the same clsRegisty that the test writes through, so later writes must show up
    // without rebuilding the settings.
    cindrel::shell::StoredSettings settings(registy);

    EXPECT_EQ(settings.DecimalPrecision2(0), "#,##0.000") << "choice 3 when none is stored";
    EXPECT_EQ(settings.DiamRad(), 1);
    registy.DecimalPrecision("7");
    registy.DiamRad(2);
    // With "7" stored, argument 0 yields two decimals and argument 10 yields five. This shows the
    // argument changes the pattern that the stored choice picks.
    EXPECT_EQ(settings.DecimalPrecision2(0), "#0.00");
    EXPECT_EQ(settings.DecimalPrecision2(10), "#0.00000");
    EXPECT_EQ(settings.DiamRad(), 2);
}

TEST(DisplayUnitsTest, FollowTheUnitSystemAsItSwitches)
{
    cindrel::shell::UnitSystem system;
    system.set(false);
    // units holds onto the system, so a const object still follows the later set(true).
    const cindrel::shell::DisplayUnits units(system);
    EXPECT_FALSE(units.MetricUnits());
    EXPECT_EQ(units.LengthUnits(), "(in) ");
    EXPECT_EQ(units.TempUnits(), "(\xC2\xB0" "F) ");
    system.set(true);
    EXPECT_TRUE(units.MetricUnits());
    EXPECT_EQ(units.LengthFactor(), 25.4);
    EXPECT_EQ(units.PressureFactor(), 0.00689475908677537);
    EXPECT_EQ(units.ForceFactor(), 4.44822);
    EXPECT_EQ(units.PowerUnits(), "(kW) ");
    EXPECT_EQ(units.VelocityUnits(), "meter/sec ");
}

} // namespace

namespace {

TEST(AgmaWindowPortTest, SelectsATabAsAUserDoesAndPassesTheEventStopOn)
{
    forms::Forms windows;
    std::vector<bool> stops;
    cindrel::shell::AgmaWindowPort port(windows, [&](bool stop) { stops.push_back(stop); });
    // Before frmAGMA is defined, selectTab raises ControlMissing.
    EXPECT_EQ(errorNumberOf([&] { port.selectTab(0); }), cindrel::sequence::ControlMissing);

    windows.define(QStringLiteral("frmAGMA"), [](forms::Form& form) {
        forms::buildControl(form, {.kind = ControlKind::TabStrip, .name = QStringLiteral("tabMain"),
                                   .items = {QStringLiteral("Set Inputs"), QStringLiteral("Kv"), QStringLiteral("Kb")}});
    });
    auto& tabs = windows[QStringLiteral("frmAGMA")].get<forms::TabStrip>(QStringLiteral("tabMain"));
    // The strip starts on tab 2 so that the handler's argument, the tab left, can be told apart
    // from the tab selected.
    tabs.setSelectedTab(2);
    std::vector<int> left;
    tabs.onTabClick.connect([&](int before) { left.push_back(before); });

    port.selectTab(0);
    EXPECT_EQ(tabs.selectedTab(), 0);
    EXPECT_THAT(left, ::testing::ElementsAre(2)) << "the window's tab handler ran";
    // Only tabs 0 to 2 exist, so 3 raises InvalidPropertyValue and the selection stays at 0.
    EXPECT_EQ(errorNumberOf([&] { port.selectTab(3); }), forms::InvalidPropertyValue);
    EXPECT_EQ(tabs.selectedTab(), 0);

    // Each stop flag is passed to the port's callback in the order given.
    port.setStopTheEvents(true);
    port.setStopTheEvents(false);
    EXPECT_THAT(stops, ::testing::ElementsAre(true, false));
}

} // namespace
