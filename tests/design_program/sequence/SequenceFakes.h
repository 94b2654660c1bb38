/*
 * Implements the sequence's ports as recording fakes whose public fields a test sets beforehand
 * and reads afterwards, and provides a fixture that wires them to a navigator over the real gear
 * pair. FakeControls stores each control's state under a text key made from window, name and
 * index. Any read or write of a control that was never added raises through raiseControlMissing.
 * SequenceFixture adds the navigation buttons, menus and state panels hidden, and start() builds
 * the navigator on every fake. next(), previous() and finish() click the buttons, and a click runs
 * something only while a handler is bound.
 */
#pragma once

// Recording fakes of the design sequence's ports, and a fixture that builds a
// navigator on them and the real gear pair model.

#include "sequence/T_StateNavigator.h"

#include "design_program/model/RecordingShell.h"
#include "design_program/shell/RecordingRunLog.h"
#include "model/T_Set.h"
#include "runtime/RuntimeError.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cindrel::sequence::testing {

// Windows and controls held in maps; a control exists once added.
class FakeControls : public Controls {
public:
    // A control's text, and whether it is enabled and shown; add() always enables it.
    struct State {
        std::string value;
        bool enabled = true;
        bool visible = true;
    };
    // A window is made hidden at position 0, 0 when its first control is added.
    struct Window {
        bool visible = false;
        double left = 0;
        double top = 0;
    };

    // getWindow() raises for a window missing here, so a window must gain a control or be inserted
    // before its visibility or position is used.
    std::map<std::string, Window> windows;
    // Every setVisible of a control and setWindowVisible, in order: (control, visible).
    std::vector<std::pair<ControlId, bool>> visibilityLog;
    // Every setFocus, in order.
    std::vector<ControlId> focusLog;
    // Every value read, in order.
    mutable std::vector<ControlId> readLog;

    // Replaces any earlier state under the same key and enables it again. try_emplace leaves an
    // existing window's visibility and position as they were.
    void add(const ControlId& id, std::string value = {}, bool visible = true)
    {
        controls_[key(id)] = {std::move(value), true, visible};
        windows.try_emplace(id.window);
    }
    // Only the state is erased: a container or a bound handler under the same key stays in its
    // map.
    void remove(const ControlId& id) { controls_.erase(key(id)); }
    // Puts a control in a container (a frame, a panel); without one it lies
    // on every panel.
    void placeIn(const ControlId& id, const ControlId& container)
    {
        get(id);
        // The get() call just above raises for a control that was never added, so only existing
        // controls get a container. Placing a control again replaces its container.
        containers_[key(id)] = container;
    }

    std::string value(const ControlId& id) const override
    {
        // The read is logged before the lookup, so a read of a missing control is logged even
        // though it then raises.
        readLog.push_back(id);
        return get(id).value;
    }
    void setValue(const ControlId& id, std::string_view value) override { get(id).value = value; }
    bool enabled(const ControlId& id) const override { return get(id).enabled; }
    void setEnabled(const ControlId& id, bool enabled) override { get(id).enabled = enabled; }
    bool visible(const ControlId& id) const override { return get(id).visible; }
    void setVisible(const ControlId& id, bool visible) override
    {
        get(id).visible = visible;
        visibilityLog.emplace_back(id, visible);
    }
    // Walks from the control up its chain of containers. For a control A in frame F in panel P: A
    // is not P and A is shown and enabled, so move to F; F is shown, so move to P; P equals the
    // panel, so the result is true. A panel is matched before its visibility is checked, so a
    // hidden panel still counts.
    bool reachableOn(const ControlId& id, const ControlId& panel) const override
    {
        // Only a control that was placed somewhere can fail to reach a panel by leaving its chain.
        const bool placed = containers_.count(key(id)) != 0;
        for (ControlId at = id;; at = containers_.at(key(at))) {
            if (at == panel)
                return true;
            // A hidden or disabled control or container anywhere on the way blocks the reach.
            const State& state = get(at);
            if (!state.visible || !state.enabled)
                return false;
            // The chain ended without meeting the panel. An unplaced control counts as reachable
            // here; a placed one does not.
            if (containers_.count(key(at)) == 0)
                return !placed;
        }
    }
    void setFocus(const ControlId& id) override
    {
        // A hidden or disabled control raises InvalidProcedureCall before it is logged, so
        // focusLog holds only focuses that succeeded.
        const State& state = get(id);
        if (!state.visible || !state.enabled)
            runtime::raise(runtime::InvalidProcedureCall);
        focusLog.push_back(id);
    }

    // Each binding takes a fresh number from lastBinding_. Binding a control again replaces its
    // handler, and the returned object removes the handler when destroyed.
    std::unique_ptr<Binding> bindClick(const ControlId& id, std::function<void()> handler) override
    {
        get(id);
        handlers_[key(id)] = {++lastBinding_, std::move(handler)};
        return std::make_unique<ClickBinding>(*this, key(id), lastBinding_);
    }
    // Clicks a control: runs its handler when one is bound.
    void click(const ControlId& id)
    {
        const auto it = handlers_.find(key(id));
        if (it != handlers_.end()) {
            // The handler is copied out first, so it keeps running even if it destroys its own
            // binding and so erases the map entry.
            const auto handler = it->second.second;
            handler();
        }
    }
    bool isBound(const ControlId& id) const { return handlers_.count(key(id)) != 0; }

    bool windowVisible(std::string_view window) const override { return getWindow(window).visible; }
    void setWindowVisible(std::string_view window, bool visible) override
    {
        getWindow(window).visible = visible;
        // The window itself is logged as a control with an empty name and index -1.
        visibilityLog.emplace_back(ControlId{std::string(window), "", -1}, visible);
    }
    double windowLeft(std::string_view window) const override { return getWindow(window).left; }
    double windowTop(std::string_view window) const override { return getWindow(window).top; }
    void setWindowLeft(std::string_view window, double twips) override { getWindow(window).left = twips; }
    void setWindowTop(std::string_view window, double twips) override { getWindow(window).top = twips; }

private:
    // Erases the handler only if its number still matches. Destroying an older binding after the
    // control was bound again therefore leaves the newer handler in place.
    class ClickBinding : public Binding {
    public:
        ClickBinding(FakeControls& owner, std::string key, int id) : owner_(owner), key_(std::move(key)), id_(id) {}
        ~ClickBinding() override
        {
            const auto it = owner_.handlers_.find(key_);
            if (it != owner_.handlers_.end() && it->second.first == id_)
                owner_.handlers_.erase(it);
        }

    private:
        FakeControls& owner_;
        std::string key_;
        int id_;
    };

    // For example {"frmMain", "cmdNext", -1} gives "frmMain.cmdNext#-1", so the members of one
    // array differ by their index.
    static std::string key(const ControlId& id)
    {
        return id.window + "." + id.name + "#" + std::to_string(id.index);
    }
    State& get(const ControlId& id) const
    {
        const auto it = controls_.find(key(id));
        if (it == controls_.end())
            raiseControlMissing(id);
        return it->second;
    }
    Window& getWindow(std::string_view window) const
    {
        const auto it = windows.find(std::string(window));
        if (it == windows.end())
            raiseControlMissing({std::string(window), "", -1});
        // windows is not mutable, so a const lookup gives a const entry. The cast lets the window
        // setters change it.
        return const_cast<Window&>(it->second);
    }

    // Mutable so that const getters such as value() can return a writable state through get().
    mutable std::map<std::string, State> controls_;
    std::map<std::string, ControlId> containers_;
    // Each control's key maps to its binding's number and its handler.
    std::map<std::string, std::pair<int, std::function<void()>>> handlers_;
    int lastBinding_ = 0;
};

class FakeMessages : public Messages {
public:
    // Each shown message's number and text, in order.
    std::vector<std::pair<int, std::string>> shown;
    void show(int number, std::string_view text) override { shown.emplace_back(number, std::string(text)); }
};

// The clipboard: nothing on it, or one text. Either operation can be made to fail.
class FakeClipboard : public Clipboard {
public:
    std::optional<std::string> text;
    int clears = 0;
    int sets = 0;
    bool failClear = false;
    bool failSet = false;

    void clear() override
    {
        // A failure raises error 521 before counting or clearing, so clears and text stay as they
        // were.
        if (failClear)
            runtime::raise(521, "Can't open Clipboard");
        ++clears;
        text.reset();
    }
    void setText(std::string_view value) override
    {
        if (failSet)
            runtime::raise(521, "Can't open Clipboard");
        ++sets;
        text = std::string(value);
    }
};

// The stored number-format choice and radius form; the patterns by choice.
class FakeSettings : public Settings {
public:
    // Choice 3 selects "#,##0.000".
    std::int32_t formatChoice = 3;
    std::int32_t diamRad = 1;
    bool failFormat = false;
    bool failDiamRad = false;
    int formatReads = 0;

    // Index 0 reads the stored choice; any other index is the choice itself. With formatChoice 3,
    // index 0 gives patterns[2], "#,##0.000"; index 7 gives "#0.00"; index 11 falls back to
    // "#,##0.000". Only calls that do not raise are counted.
    std::string DecimalPrecision2(std::int32_t index) override
    {
        if (failFormat)
            runtime::raise(runtime::DeviceIOError);
        ++formatReads;
        static const char* const patterns[] = {"#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000", "#,##0.00000",
                                               "#0.0",    "#0.00",    "#0.000",    "#0.0000",    "#0.00000"};
        const std::int32_t choice = index == 0 ? formatChoice : index;
        return choice >= 1 && choice <= 10 ? patterns[choice - 1] : "#,##0.000";
    }
    std::int32_t DiamRad() override
    {
        // Raises DeviceIOError before returning when failDiamRad is set.
        if (failDiamRad)
            runtime::raise(runtime::DeviceIOError);
        return diamRad;
    }
};

// English display.
class FakeUnits : public Units {
public:
    // Every factor is 1, so values pass through unconverted.
    bool MetricUnits() const override { return false; }
    double LengthFactor() const override { return 1; }
    double PressureFactor() const override { return 1; }
    double TorqueFactor() const override { return 1; }
    double PowerFactor() const override { return 1; }
    double ForceFactor() const override { return 1; }
    double RMSFactor() const override { return 1; }
    double VelocityFactor() const override { return 1; }
    std::string LengthUnits() const override { return "(in) "; }
    std::string PowerUnits() const override { return "(hp) "; }
    std::string PressureUnits() const override { return "(psi) "; }
    std::string TorqueUnits() const override { return "(in-lb) "; }
    std::string ForceUnits() const override { return "(lb) "; }
    std::string TempUnits() const override { return "(\xC2\xB0" "F) "; }
    std::string VelocityUnits() const override { return "ft/min "; }
};

// Keeps AutoUpdate and records every fill with the done steps' names.
class FakeOutputs : public Outputs {
public:
    // One fill: the states' keys, the ManualOveride flag, and the AutoUpdate value at the time of
    // the fill.
    struct Fill {
        std::vector<std::string> keys;
        bool manualOveride;
        bool autoUpdate;
    };
    bool autoUpdate = true;
    std::vector<Fill> fills;

    bool AutoUpdate() const override { return autoUpdate; }
    void setAutoUpdate(bool on) override { autoUpdate = on; }
    void FillGridFromStates(const StateCollection& states, bool ManualOveride) override
    {
        // The current autoUpdate is stored with each fill, so a test can see whether setAutoUpdate
        // came before or after it.
        fills.push_back({states.Keys(), ManualOveride, autoUpdate});
    }
};

class FakeAgmaWindow : public AgmaFactorsWindow {
public:
    // Starts true; tab stays -1 until selectTab() is called.
    bool stopTheEvents = true;
    std::int32_t tab = -1;
    void setStopTheEvents(bool stop) override { stopTheEvents = stop; }
    void selectTab(std::int32_t selected) override { tab = selected; }
    int ratings = 0;
    bool rates = true;
    // Counts each call and answers with rates.
    bool rateAtDesignLoad() override
    {
        ++ratings;
        return rates;
    }
    int factorWorks = 0;
    void workFactorsAgain() override { ++factorWorks; }
};

// Index -1 is used for a control that is not part of an array.
inline ControlId mainControl(const char* name, int index = -1) { return {"frmMain", name, index}; }
inline ControlId panel(int index) { return mainControl("picStates", index); }

// The AGMA factors window's boxes that the sequence writes: I, the J
// factors, the pair inputs and the rim-thickness inputs.
inline void addAgmaHandOverBoxes(FakeControls& controls)
{
    controls.add({"frmAGMA", "txtEye", -1});
    for (int i = 0; i <= 1; ++i)
        controls.add({"frmAGMA", "txtJay", i});
    for (int i = 0; i <= 4; ++i)
        controls.add({"frmAGMA", "txtInps", i});
    for (int i = 0; i <= 3; ++i)
        controls.add({"frmAGMA", "txtKBin", i});
    // The allowable powers a commit of the window writes onto the load panel.
    for (const char* box : {"txtSAC", "txtSAT"})
        for (int i = 0; i <= 1; ++i)
            controls.add({"frmMain", box, i});
    // Added hidden.
    controls.add({"frmMain", "fraAGMA_HPs", -1}, "", false);
}

// The panels of "Tooth Proportions" and the hob steps as a design fills
// them: full-depth teeth (addendum factor 1, whole depth factor 2.25, no
// tolerance), full circular fillets, the factors on the main window; hobs
// for a normal diametral pitch of 1 of addendum 1.25, edge radius 0.3, 20
// degrees and thickness pi / 2.
inline void fillProportionPanels(FakeControls& controls)
{
    const auto set = [&controls](const char* name, const char* value, int index = -1) {
        controls.add(mainControl(name, index), value);
    };
    // Both members, 0 and 1, are filled with the same values.
    for (int i : {0, 1}) {
        set("lblODHowInput", "0", i);
        set("txtODDim", "1", i);
        set("TxtAddTol", "0", i);
        set("lblWholeDepthHowInput", "0", i);
        set("txtWholeDepth", "2.25", i);
        set("lblFilletType", "0", i);
        set("lblHobNormalVsActual", "0", i);
        set("txtHobAddendum", "1.25", i);
        set("txtHobEdgeRad", "0.3", i);
        set("txtHobPA", "20", i);
        set("txtHobTThk", "1.5707963267949", i);
        set("txtHobProtuberance", "0", i);
    }
    set("chkAGMA", "0");
}

// The real gear pair on a recording shell, the fakes, and a navigator built on
// them with the handlers a test gives. Every control starts hidden, as loaded.
struct SequenceFixture {
    // Declared before Oset, which is built on it, so it is constructed first.
    model::testing::RecordingShell shell;
    model::T_Set Oset{shell};
    FakeControls controls;
    FakeMessages messages;
    FakeClipboard clipboard;
    FakeSettings settings;
    FakeUnits units;
    RecordingRunLog runLog;
    FakeOutputs outputs;
    FakeAgmaWindow agmaWindow;
    // Declared last, so it is destroyed first, while the fakes it was built on still exist.
    std::unique_ptr<T_StateNavigator> navigator;

    SequenceFixture()
    {
        // Buttons and menus start hidden.
        for (const char* name : {"cmdPrevious", "cmdNext", "cmdFinished", "mnuMFGOutputs", "mnuDraw", "cmdGraphTemp",
                                 "cmdGraphSlide", "cmdGraphFilm", "cmdGraphLoad", "cmdGraphShear", "cmdGraphBHN",
                                 "cmdGraphDeflection"})
            controls.add(mainControl(name), "", false);
        // Eleven state panels, 0 to 10.
        for (int i = 0; i <= 10; ++i)
            controls.add(panel(i), "", false);
        // Creates the AGMA window's entry with its defaults.
        controls.windows["frmAGMA"];
        addAgmaHandOverBoxes(controls);
    }

    T_StateNavigator& start(StepHandlers handlers = {})
    {
        // The old navigator is destroyed before the new one is built, so two never exist at once
        // over the same fakes.
        navigator.reset();
        navigator = std::make_unique<T_StateNavigator>(
            NavigatorPorts{Oset, controls, messages, clipboard, settings, units, runLog, outputs, agmaWindow},
            std::move(handlers));
        return *navigator;
    }

    // Does nothing until something has bound cmdNext.
    void next() { controls.click(mainControl("cmdNext")); }
    void previous() { controls.click(mainControl("cmdPrevious")); }
    void finish() { controls.click(mainControl("cmdFinished")); }

    // Needs start() first; until then navigator is null.
    std::string current() const { return navigator->CurrentState().Name; }
    std::vector<std::string> done() const { return navigator->StateCollection().Keys(); }
};

} // namespace cindrel::sequence::testing
