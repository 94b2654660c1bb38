/*
 * Drives the twelve-step design sequence. The constructor binds the Previous, Next and Finish
 * buttons, builds the steps from `stepTable` and shows the start panel. Each outside move goes
 * through `runMove`, which drops re-entrant calls and hands caught errors to `contain` and
 * `reportEscapedError`. `next()` reads and checks the current step, picks the following one, links
 * the current step onto the done path, builds its table and records it. `previous()` unlinks the
 * tail of that path again. Done steps form a chain through `PreviousState`/`NextState` ending at
 * `LastDoneState_`; `CurrentState_` is the step shown.
 */
#include "sequence/T_StateNavigator.h"

#include "sequence/AgmaHandOver.h"
#include "sequence/ClipboardText.h"

#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "resources/ResourceStrings.h"
#include "results/TableRun.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"

#include <new>
#include <stdexcept>

namespace cindrel::sequence {

namespace {

// Used both to build control ids and, by name, to show or hide the whole window in
// `ShowCurrentView`.
constexpr std::string_view MainWindow = "frmMain";
constexpr std::string_view AgmaWindow = "frmAGMA";

// The run-time error number an unexpected failure of our own code is reported under.
constexpr int InternalError = 51;

// Index -1 makes an id for a main-window control that is not part of a control array.
ControlId mainControl(std::string_view name) { return {std::string(MainWindow), std::string(name), -1}; }

const ControlId PreviousButton = mainControl("cmdPrevious");
const ControlId NextButton = mainControl("cmdNext");
const ControlId FinishButton = mainControl("cmdFinished");
const ControlId ManufacturingMenu = mainControl("mnuMFGOutputs");
const ControlId DrawMenu = mainControl("mnuDraw");

// One row per step. A panel of -1 marks the step shown in the AGMA factors window, which
// `BuildStates` turns into a window-only id.
struct StepRow {
    std::string_view name;
    std::string_view heading;
    std::string_view toolBarKey;
    int panel; // index in frmMain.picStates; -1 for the AGMA factors window
};

// Row order is the order of `states_`: row 0, "Startup Screen", becomes the current step at
// construction. Pinion Hob and Gear Hob share a heading and toolbar key but use panels 5 and 6.
constexpr std::array<StepRow, 12> stepTable = {{
    {steps::StartupScreen, "Startup Screen", "", 0},
    {steps::MainInputs, "Main Inputs", "btnMainInputs", 1},
    {steps::CenterDistance, "Center Distance", "btnCenterDistance", 2},
    {steps::ToothThickness, "Tooth Thickness", "btnToothThickness", 3},
    {steps::ToothProportions, "Tooth Proportions", "btnToothProp", 4},
    {steps::PinionHob, "Hob Information", "btnHobInfo", 5},
    {steps::GearHob, "Hob Information", "btnHobInfo", 6},
    {steps::HorsepowerAndCP, "Horsepower and Elasticity Coefficient", "btnToothLoad", 7},
    {steps::AgmaOnMain, "AGMA Factors", "btnAGMA", 8},
    {steps::AgmaFactors, "AGMA Factors", "btnAGMA", -1},
    {steps::ScoringInputs, "Scoring and SubShear", "btnScoring", 9},
    {steps::ScoringGraphs, "Scoring and SubShear Graphs", "", 10},
}};

bool is(const T_State& state, std::string_view name) { return state.Name == name; }

} // namespace

T_StateNavigator::T_StateNavigator(const NavigatorPorts& ports, StepHandlers handlers)
    : ports_(ports), handlers_(std::move(handlers))
{
    Controls& controls = ports_.controls;
    // The lambdas capture `this`. Copying is deleted in the header, so the buttons always call
    // this object.
    buttonBindings_.push_back(controls.bindClick(PreviousButton, [this] { cmdPrevious_Click(); }));
    buttonBindings_.push_back(controls.bindClick(FinishButton, [this] { cmdFinished_Click(); }));
    buttonBindings_.push_back(controls.bindClick(NextButton, [this] { cmdNext_Click(); }));
    controls.setVisible(PreviousButton, false);
    // Must run before `CurrentState_` is taken from `states_[0]`, and before `ShowCurrentView`
    // reads that step's view.
    BuildStates();
    CurrentState_ = &states_[0];
    ShowCurrentView();
}

T_StateNavigator::~T_StateNavigator() = default;

void T_StateNavigator::BuildStates()
{
    // Both `stepTable` and `states_` hold twelve entries, so row i fills step i.
    for (std::size_t i = 0; i < stepTable.size(); ++i) {
        const StepRow& row = stepTable[i];
        T_State& state = states_[i];
        // For example, panel 3 gives {"frmMain", "picStates", 3}, and panel -1 gives {"frmAGMA",
        // "", -1}, a whole window.
        state.AssociatedView = row.panel < 0 ? ControlId{std::string(AgmaWindow), "", -1}
                                             : ControlId{std::string(MainWindow), "picStates", row.panel};
        state.Name = row.name;
        state.PrintHeading = row.heading;
        // Only "Startup Screen" prints no variables; `chooseFollowingStep` sets Pinion Hob's flag
        // again each time it picks that step.
        state.PrintVariables = row.name != steps::StartupScreen;
        state.ToolBarButtonKey = row.toolBarKey;
    }
}

T_State& T_StateNavigator::state(std::string_view name)
{
    // Linear search over the twelve steps. An unknown name throws, and inside `contain` that is
    // reported as a failed stage.
    for (T_State& state : states_) {
        if (state.Name == name)
            return state;
    }
    throw std::invalid_argument("No step is named \"" + std::string(name) + "\"");
}

// ---- Moves from outside ----

template <typename Stage>
bool T_StateNavigator::contain(std::string_view routine, bool showBox, Stage&& stage)
{
    // Only exceptions derived from `std::exception` are caught here; any other kind passes on to
    // the caller.
    try {
        stage();
        return true;
    } catch (const std::exception& error) {
        // A failure that carries no number is the navigator's own fault, with its own number.
        const auto [number, description] = runtime::errorTextOf(error, InternalError);
        // `reportEscapedError` swallows its own failures, so a caught error always ends in
        // `false`.
        reportEscapedError(routine, number, description, showBox);
    }
    return false;
}

template <typename Move>
void T_StateNavigator::runMove(std::string_view routine, Move&& move)
{
    // A move started while another is running is dropped rather than nested, for example a click
    // arriving while one of `next()`'s message boxes is open.
    if (moving_)
        return;
    // A move is marked as running for its whole extent, also when it ends by an error.
    moving_ = true;
    // The guard resets `moving_` even when an exception that `contain` does not catch leaves the
    // move.
    auto done = runtime::onScopeExit([this] { moving_ = false; });
    contain(routine, true, std::forward<Move>(move));
}

void T_StateNavigator::cmdNext_Click()
{
    runMove("cmdNext_Click", [this] { next(); });
}

void T_StateNavigator::cmdPrevious_Click()
{
    runMove("cmdPrevious_Click", [this] { previous(); });
}

void T_StateNavigator::cmdFinished_Click()
{
    runMove("cmdFinished_Click", [this] { finish(); });
}

void T_StateNavigator::PushNextButton(std::int32_t direction)
{
    runMove("PushNextButton", [this, direction] {
        // Direction 0 repeats the last move: `MovingForward_` is true after any Next attempt and
        // false after a Previous. So after a Previous, 0 steps back again. Values other than 0, 1
        // and 2 do nothing.
        if (direction == 1 || (direction == 0 && MovingForward_))
            next();
        else if (direction == 2 || direction == 0)
            previous();
    });
}

void T_StateNavigator::BeginNew()
{
    runMove("BeginNew", [this] {
        // A hob belongs to the design whose hob step filled it: until this
        // design's hob step runs, its members have none.
        for (const int member : {0, 1})
            Oset().member(member).oHob->Forget();
        Outputs& outputs = ports_.outputs;
        // Automatic grid update is switched off so the grid refill in each `previous()` call does
        // not update the outputs. The guard restores the saved setting even if `previous()`
        // throws.
        const bool autoUpdate = outputs.AutoUpdate();
        outputs.setAutoUpdate(false);
        auto restore = runtime::onScopeExit([&] { outputs.setAutoUpdate(autoUpdate); });
        // Stops at "Startup Screen", or when `previous()` finds no done step left.
        while (!is(*CurrentState_, steps::StartupScreen)) {
            if (!previous())
                break;
        }
        // Restores the automatic-update setting before the results are forgotten; the guard then
        // has nothing left to do at scope end.
        restore.runNow();
        // A design opened or made new never shows what the last one gave.
        ForgetDesignResults();
    });
}

void T_StateNavigator::ForgetDesignResults()
{
    // Each step's table and grid row range are cleared, so none is shown until its step is
    // accepted again.
    for (T_State& step : states_) {
        step.StateString.reset();
        step.GridStartRow = 0;
        step.GridEndRow = 0;
    }
    All4Horsepowers.reset();
    JFactors = {};
    IFactor = 0;
    ScoringMaxValues.reset();
    SubShearMaxValues.reset();
    // The fields are reset before this call, so a failure while clearing the shown boxes cannot
    // leave the old design's values in the model.
    runtime::ResumeNext next(ports_.runLog, "StateNavigator", "ForgetDesignResults");
    next([this] { clearShownAllowablePowers(ports_.controls); });
}

void T_StateNavigator::LetTTKandTTProps()
{
    // Each step is read in its own `contain` with no message box, so a failure in "Tooth
    // Thickness" is logged and "Tooth Proportions" is still read.
    for (const std::string_view name : {steps::ToothThickness, steps::ToothProportions})
        contain("LetStateInputs", false, [&] { LetStateInputs(state(name)); });
}

void T_StateNavigator::reportEscapedError(std::string_view routine, int number, const std::string& description,
                                          bool showBox)
{
    // The report must not fail its caller: a port that fails here has nothing
    // left to report to.
    try {
        // The error is logged first; the box naming the current step is shown only when asked.
        ports_.runLog.reportError("StateNavigator", routine, std::to_string(number), description, "");
        if (showBox)
            ports_.messages.show(0, "Error " + std::to_string(number) + " in step \"" + CurrentState_->Name +
                                        "\": " + description);
    } catch (...) {
    }
}

// ---- Next, Previous, Finish ----

T_StateNavigator::NextOutcome T_StateNavigator::next()
{
    // Set before anything can fail, so `PushNextButton(0)` repeats a Next even when this one stays
    // on the step.
    MovingForward_ = true;
    T_State& current = *CurrentState_;
    ports_.runLog.writeRunNote("Letting variables for " + current.Name);

    // An error escaping the reading, the checks or the start of the table
    // ends the Next on the step; what was read before it stays in the model.
    const auto attempt = [this](std::string_view routine, auto&& stage) {
        if (contain(routine, true, stage))
            return true;
        PendingNextState_ = nullptr;
        return false;
    };

    // Unreadable boxes are not an error: `NumberBoxesRead` has already shown its message, so the
    // Next simply stays.
    bool readable = false;
    if (!attempt("LetStateInputs", [&] {
            readable = NumberBoxesRead(current, true);
            if (readable)
                LetStateInputs(current);
        }))
        return NextOutcome::Stayed;
    if (!readable) {
        PendingNextState_ = nullptr;
        return NextOutcome::Stayed;
    }
    PendingNextState_ = nullptr;
    if (!attempt("FutureState", [&] { PendingNextState_ = FutureState(current); }))
        return NextOutcome::Stayed;
    // Null means the check refused the step or no step follows, for example a Hob mode outside 0–3
    // at "Tooth Proportions".
    if (PendingNextState_ == nullptr)
        return NextOutcome::Stayed;

    // The current step is linked after the last done one, and the old links are saved so a
    // `GetString` error can restore them. For example, with Main Inputs done and Center Distance
    // current, Main Inputs' `NextState` and Center Distance's `PreviousState` now point at each
    // other.
    T_State* const lastDone = LastDoneState_;
    T_State* const lastDoneNext = lastDone != nullptr ? lastDone->NextState : nullptr;
    T_State* const currentPrevious = current.PreviousState;
    if (lastDone != nullptr)
        lastDone->NextState = &current;
    current.PreviousState = lastDone;

    bool Fail = false;
    if (!attempt("GetString", [&] { GetString(current, Fail); })) {
        if (lastDone != nullptr)
            lastDone->NextState = lastDoneNext;
        current.PreviousState = currentPrevious;
        return NextOutcome::Stayed;
    }

    // The step joins the done collection even when `Fail` is set, so the three `previous()` calls
    // below can remove it again.
    StateCollection_.Add(current.Name, current);
    LastDoneState_ = &current;
    CurrentState_ = PendingNextState_;
    PendingNextState_ = nullptr;

    // Example: done [A, B, C], where C was just refused. Each call pops the tail: first C (current
    // C), then B, then A, leaving A current and the path ending at the step before A.
    if (Fail) {
        // The refused step and the two before it leave the path.
        for (int i = 0; i < 3; ++i)
            previous();
        return NextOutcome::SteppedBack;
    }
    ShowCurrentView();
    ports_.outputs.FillGridFromStates(StateCollection_, false);
    return NextOutcome::Advanced;
}

bool T_StateNavigator::previous()
{
    // The tail of the done path is what gets undone; at the start there is none, so the call
    // returns false.
    T_State* const stepBack = LastDoneState_;
    if (stepBack == nullptr)
        return false;
    MovingForward_ = false;
    StateCollection_.Remove(stepBack->Name);
    T_State* const before = stepBack->PreviousState;
    if (before != nullptr)
        before->NextState = nullptr;
    stepBack->NextState = nullptr;
    CurrentState_ = stepBack;
    // Stepping back from "Startup Screen" always leaves the path empty.
    LastDoneState_ = is(*stepBack, steps::StartupScreen) ? nullptr : before;
    ShowCurrentView();
    ports_.outputs.FillGridFromStates(StateCollection_, false);
    return true;
}

void T_StateNavigator::finish()
{
    // Each press starts afresh: a step where an earlier Finish stopped on a
    // failed check may pass now that the user has fixed it.
    LastFinishState_ = nullptr;
    // At most one Next per step, so that Finish always ends.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // Stops on the graphs step, which is the last, or on the AGMA factors window, where input
        // is typed before moving on.
        if (is(*CurrentState_, steps::ScoringGraphs) || is(*CurrentState_, steps::AgmaFactors))
            break;
        // A Next that stays or steps back ends Finish, leaving the user on that step.
        if (next() != NextOutcome::Advanced)
            break;
        // A Next that returns to the step the previous one reached ends Finish; the loop bound of
        // twelve guards against any other cycle.
        if (CurrentState_ == LastFinishState_)
            break;
        LastFinishState_ = CurrentState_;
    }
    // Records where this press stopped.
    LastFinishState_ = CurrentState_;
}

// ---- Showing a step ----

void T_StateNavigator::setViewVisible(const ControlId& view, bool visible)
{
    // A window-only id shows or hides the whole window rather than a control on it.
    if (view.isWindow())
        ports_.controls.setWindowVisible(view.window, visible);
    else
        ports_.controls.setVisible(view, visible);
}

void T_StateNavigator::ShowCurrentView()
{
    Controls& controls = ports_.controls;
    const ControlId view = CurrentState_->AssociatedView;
    setViewVisible(view, true);
    // The old view is hidden only when it differs, so showing the same step again leaves it
    // visible.
    if (LastView_ && *LastView_ != view)
        setViewVisible(*LastView_, false);
    LastView_ = view;

    // The AGMA factors step shows only the AGMA window; every other step shows only the main
    // window.
    const bool agmaWindow = is(*CurrentState_, steps::AgmaFactors);
    controls.setWindowVisible(MainWindow, !agmaWindow);
    controls.setWindowVisible(AgmaWindow, agmaWindow);

    // The menus show once "Tooth Proportions" and every hob step of the design are done.
    const int done = StateCollection_.Count();
    bool menus = false;
    if (HobMode == 0)
        menus = done > 4;
    else if (HobMode == 1 || HobMode == 2)
        menus = done > 5;
    else if (HobMode == 3)
        menus = done > 6;
    controls.setVisible(ManufacturingMenu, menus);
    controls.setVisible(DrawMenu, menus);

    controls.setVisible(PreviousButton, !is(*CurrentState_, steps::StartupScreen));
    // The graphs step is last: it offers only Previous.
    const bool lastStep = is(*CurrentState_, steps::ScoringGraphs);
    controls.setVisible(NextButton, !lastStep);
    controls.setVisible(FinishButton, !lastStep);
}

// ---- The stages of a Next ----

void T_StateNavigator::LetStateInputs(T_State& state)
{
    // A step with no handler or no read function reads nothing.
    const StepHandler* handler = handlers_.find(state.Name);
    if (handler != nullptr && handler->read)
        handler->read(*this, state);
}

bool T_StateNavigator::NumberBoxesRead(const T_State& state, bool focus)
{
    const StepHandler* handler = handlers_.find(state.Name);
    // A step shown in its own window, or one with no box list, is treated as readable without
    // looking at any box.
    if (handler == nullptr || !handler->numberBoxes || state.AssociatedView.isWindow())
        return true;
    const std::optional<UnreadableBox> unreadable =
        firstUnreadableBox(ports_.controls, state.AssociatedView, handler->numberBoxes(*this, state));
    if (!unreadable)
        return true;
    ports_.messages.show(0, unreadableBoxMessage(*unreadable));
    // A hidden box cannot take the focus: its message says how to show it.
    if (focus && !unreadable->hidden) {
        // The box is on the panel shown; one that cannot take the focus now
        // leaves it where it was, the message having named the box.
        runtime::ResumeNext next(ports_.runLog, "StateNavigator", "NumberBoxesRead");
        // The focus goes to the named box on the main window.
        next([&] { ports_.controls.setFocus(mainWindowControl(unreadable->box.name, unreadable->box.index)); });
    }
    return false;
}

T_State* T_StateNavigator::FutureState(T_State& state)
{
    const StepHandler* handler = handlers_.find(state.Name);
    // A refusing check gives null. A passing check can still give null from `chooseFollowingStep`.
    if (handler != nullptr && handler->check && !handler->check(*this, state))
        return nullptr;
    return chooseFollowingStep(state);
}

T_State* T_StateNavigator::agmaStep()
{
    // Mode 5 uses the panel on the main window, mode 8 the separate window, and any other mode
    // gives null so the Next stays. An error from `FillAgmaForm` passes into `next()`'s attempt
    // and keeps the step.
    if (AgmaInputMode == 5)
        return &state(steps::AgmaOnMain);
    if (AgmaInputMode == 8) {
        // The window shows the factors of the design as it stands now.
        FillAgmaForm();
        return &state(steps::AgmaFactors);
    }
    return nullptr;
}

// The fixed order of steps. With Hob mode 3: Tooth Proportions → Pinion Hob → Gear Hob → AGMA step
// → Horsepower → Scoring inputs → Scoring graphs → null.
T_State* T_StateNavigator::chooseFollowingStep(const T_State& current)
{
    const std::string_view name = current.Name;
    if (name == steps::StartupScreen)
        return &state(steps::MainInputs);
    if (name == steps::MainInputs)
        return &state(steps::CenterDistance);
    if (name == steps::CenterDistance)
        return &state(steps::ToothThickness);
    if (name == steps::ToothThickness)
        return &state(steps::ToothProportions);
    if (name == steps::ToothProportions) {
        if (HobMode == 1 || HobMode == 3) {
            T_State& pinionHob = state(steps::PinionHob);
            pinionHob.PrintVariables = true;
            return &pinionHob;
        }
        if (HobMode == 2)
            return &state(steps::GearHob);
        return HobMode == 0 ? agmaStep() : nullptr;
    }
    if (name == steps::PinionHob)
        return HobMode == 3 ? &state(steps::GearHob) : agmaStep();
    if (name == steps::GearHob)
        return agmaStep();
    if (name == steps::AgmaOnMain || name == steps::AgmaFactors)
        return &state(steps::HorsepowerAndCP);
    if (name == steps::HorsepowerAndCP)
        return &state(steps::ScoringInputs);
    if (name == steps::ScoringInputs)
        return &state(steps::ScoringGraphs);
    return nullptr;
}

void T_StateNavigator::showResourceMessage(int number)
{
    // The message text is looked up in the resource strings by the same number.
    ports_.messages.show(number, resources::ResourceStrings(number));
}

// ---- Results tables and the clipboard ----

void T_StateNavigator::GetString(T_State& State, bool& Fail)
{
    // Read before the trap: a failing read is the caller's.
    results::TableRun run(ports_.settings.DecimalPrecision2(0), ports_.runLog);
    run.readRadiusForm([this] { return ports_.settings.DiamRad(); });
    // `Fail` is cleared only after the two settings are read, so a failing read leaves the
    // caller's flag untouched.
    Fail = false;
    run.readHelical([this] { return ports_.Oset.Psi(); });

    const StepHandler* handler = handlers_.find(State.Name);
    if (handler != nullptr && handler->table) {
        run.statement([&] { handler->table(*this, State, run, Fail); });
        // A refused table stores nothing and leaves the clipboard as it was.
        if (Fail)
            return;
        // With no table built, the step keeps the `StateString` it had.
        if (run.hasTable())
            State.StateString = run.takeTable();
    }
    OutputToClipBoard();
}

void T_StateNavigator::OutputToClipBoard()
{
    runtime::ResumeNext next(ports_.runLog, "StateNavigator", "OutputToClipBoard");
    // The clipboard is cleared first, so with fewer than two done steps it is left empty.
    next([this] { ports_.clipboard.clear(); });
    if (StateCollection_.Count() < 2)
        return;
    // A label that throws `RuntimeError` gives an empty caption instead of stopping the text.
    const results::CaptionReader caption = [this](const results::LabelRef& label) {
        try {
            return ports_.controls.value({label.window, label.name, label.index});
        } catch (const runtime::RuntimeError&) {
            return std::string(); // the label is gone
        }
    };
    std::string text;
    // `Count() >= 2` guarantees that index 1 exists.
    next([&] { text = clipboardText(StateCollection_.Items()[1], caption); });
    next([&] { ports_.clipboard.setText(text); });
}

} // namespace cindrel::sequence
