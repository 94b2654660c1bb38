#include "shell/ModeLabels.h"

#include "shell/AuxiliaryFields.h"
#include "shell/SequencePorts.h"
#include "shell/Startup.h"

#include "sequence/StepsMainInputs.h"

#include "dialogs/MessageBox.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace cindrel::shell {

namespace {

const QStringList TThkMethods = {QStringLiteral("Percentage Split"), QStringLiteral("Actual Thickness"),
                                 QStringLiteral("Reverse Pin Measurement"), QStringLiteral("Reverse Span Measurement"),
                                 QStringLiteral("Addendum Modification")};

forms::Label& label(forms::Form& main, const char* name, int index = -1)
{
    return main.get<forms::Label>(QString::fromLatin1(name), index);
}
forms::ComboBox& combo(forms::Form& main, const char* name, int index = -1)
{
    return main.get<forms::ComboBox>(QString::fromLatin1(name), index);
}
forms::OptionButton& option(forms::Form& main, const char* name, int index)
{
    return main.get<forms::OptionButton>(QString::fromLatin1(name), index);
}
forms::Control& control(forms::Form& main, const char* name, int index = -1)
{
    forms::Control* found = main.find(QString::fromLatin1(name), index);
    if (found == nullptr)
        runtime::raise(340);
    return *found;
}

int modeOf(const forms::Label& modeLabel) { return modeNumber(modeLabel.caption()); }

// Selecting an item or an option from code raises its click as a user's
// choice does. While a rule selects what a mode label already holds (a design
// being read, a list refilled), this counts, and such a click chooses nothing.
int programSelections = 0;

template <typename Select>
void selectAsProgram(Select&& select)
{
    ++programSelections;
    const auto done = runtime::onScopeExit([] { --programSelections; });
    select();
}

bool userChoosing() { return programSelections == 0; }

// A mode that only an edited design file can bring falls back to 0: the label
// is set to "0", and that change rebuilds the panel as for 0.
void fallBackToZero(forms::Label& modeLabel) { modeLabel.setCaption(QStringLiteral("0")); }

// A combo box's choice written into its mode label; no selection writes nothing.
void writeChoice(forms::ComboBox& box, forms::Label& modeLabel)
{
    if (box.listIndex() >= 0)
        modeLabel.setCaption(QString::number(box.listIndex()));
}

// The rule of a mode label whose only task is to select item v of its combo
// box; false when v had no item (the label then fell back to 0).
bool selectItem(forms::ComboBox& box, forms::Label& modeLabel, int v)
{
    if (v < 0 || v >= box.listCount()) {
        fallBackToZero(modeLabel);
        return false;
    }
    selectAsProgram([&] { box.setListIndex(v); });
    return true;
}

// Connects a combo box and its mode label both ways; `rebuild` runs after
// the item was selected, `choosing(from, to)` before the user's own choice
// is written.
void bindCombo(forms::Form& main, const char* comboName, const char* labelName, int index,
               std::function<void(int)> rebuild = {}, std::function<void(int, int)> choosing = {})
{
    forms::ComboBox& box = combo(main, comboName, index);
    forms::Label& modeLabel = label(main, labelName, index);
    box.onClick.connect([&box, &modeLabel, choosing] {
        if (choosing && userChoosing() && box.listIndex() >= 0 && box.listIndex() != modeOf(modeLabel))
            choosing(modeOf(modeLabel), box.listIndex());
        writeChoice(box, modeLabel);
    });
    modeLabel.onChange.connect([&box, &modeLabel, rebuild] {
        if (selectItem(box, modeLabel, modeOf(modeLabel)) && rebuild)
            rebuild(box.listIndex());
    });
}

// Connects an option-button array whose member k writes k into the mode
// label, and whose label selects member |v|.
void bindOptions(forms::Form& main, const char* optionName, const char* labelName, int count,
                 std::function<void(int)> rebuild = {})
{
    forms::Label& modeLabel = label(main, labelName);
    for (int k = 0; k < count; ++k) {
        forms::OptionButton& button = option(main, optionName, k);
        button.onClick.connect([&modeLabel, k] { modeLabel.setCaption(QString::number(k)); });
    }
    modeLabel.onChange.connect([&main, &modeLabel, optionName, count, rebuild] {
        const int v = std::abs(modeOf(modeLabel));
        if (v >= count) {
            fallBackToZero(modeLabel);
            return;
        }
        option(main, optionName, v).setSelected(true);
        if (rebuild)
            rebuild(v);
    });
}

void setBacklashVisible(forms::Form& main, bool visible)
{
    for (const char* name : {"lblMaxBL", "txtMaxBL", "lblMinBL", "txtMinBL"})
        runtime::ignoringAnyException([&] { control(main, name).setVisible(visible); });
    for (int unit : {29, 30})
        runtime::ignoringAnyException([&] { control(main, "lblLengthUnits", unit).setVisible(visible); });
}

// The methods member i's box offers: all five, or the first three for the
// gear of an internal pair. A box not yet filled is taken as offering all.
int methodsOffered(const forms::ComboBox& box)
{
    const int count = static_cast<int>(TThkMethods.size());
    return box.listCount() > 0 ? std::min(box.listCount(), count) : count;
}

void toothThicknessChanged(Startup& startup, forms::Form& main, int i)
{
    forms::Label& own = label(main, "lblTThkHowInput", i);
    forms::ComboBox& box = combo(main, "cmbTThkHowInput", i);
    const int m = modeOf(own);
    const bool known = m >= 0 && m < TThkMethods.size();
    if (!known || m >= methodsOffered(box)) {
        // A design being read may yet change the pair's kind, and with it the
        // gear's list: what it leaves is settled once it is whole.
        if (!startup.placingDesign()) {
            settleToothThicknessMethods(startup);
            return;
        }
        if (!known)
            return;
    }
    selectAsProgram([&] { runtime::ignoringAnyException([&] { box.setListIndex(m); }); });
    const char* frames = i == 0 ? "fraTThkPinion" : "fraTThkGear";
    for (int method = 0; method < TThkMethods.size(); ++method)
        runtime::ignoringAnyException([&] { control(main, frames, method).setVisible(false); });
    runtime::ignoringAnyException([&] { control(main, frames, m).setVisible(true); });
    // The backlash boxes serve percentage split, which shares one pitch
    // between both members: shown only while both are given so.
    const int n = modeOf(label(main, "lblTThkHowInput", 1 - i));
    setBacklashVisible(main, m == 0 && n == 0);
}

// The user's own choice of a method in member i's box. Percentage split
// shares one pitch between both members, so choosing it for one chooses it
// for the other; a selection the program makes from the label chooses nothing.
void toothThicknessChosen(forms::Form& main, forms::ComboBox& box, forms::Label& methodLabel, int i)
{
    writeChoice(box, methodLabel);
    if (userChoosing() && box.listIndex() == 0)
        runtime::ignoringAnyException([&] { label(main, "lblTThkHowInput", 1 - i).setCaption(QStringLiteral("0")); });
}

void meshChanged(Startup& startup, forms::Form& main)
{
    const int v = modeOf(label(main, "lblMeshOption"));
    if (v == -1)
        option(main, "optMesh", 1).setSelected(true);
    else if (v == 1)
        option(main, "optMesh", 0).setSelected(true);
    model::T_Set* pair = startup.Oset();
    if (pair == nullptr)
        return;
    // Unlike the display steps around it, a pair that cannot take the kind matters: report it.
    runtime::reportingErrors(startup.runLog(), "frmMain", "MeshChanged", [&] { pair->aaInternal_External(v); });
    // A ring gear has the pinion's hand, an external gear the other one; an
    // unloaded manufacturing window shows the right one when it loads.
    if (startup.windows().isLoaded(QStringLiteral("frmMFGOutputs")))
        runtime::ignoringAnyException([&] { startup.manufacturingWindow().showGearHand(); });
    runtime::ignoringAnyException([&] {
        const UnitSystem& units = startup.units();
        const std::string distance = sequence::standardCentreDistanceText(pair->DC_s(), units.LengthFactor);
        label(main, "lblStandardOCD").setCaption(QString::fromStdString(distance + " " + units.LengthUnits));
    });
}

void centreDistanceModeChanged(forms::Form& main)
{
    forms::Label& modeLabel = label(main, "lblOCDHowInput");
    const int v = std::abs(modeOf(modeLabel));
    if (v > 2) {
        fallBackToZero(modeLabel);
        return;
    }
    option(main, "optOCDHowInput", v).setSelected(true);
    forms::Control& frame = control(main, "fraOCDHowInput");
    if (v == 0) {
        runtime::ignoringAnyException([&] { frame.setVisible(false); });
        return;
    }
    runtime::ignoringAnyException([&] { frame.setVisible(true); });
    // The focus cannot move while the panel is hidden (a design file being read).
    runtime::ignoringAnyException([&] { control(main, "txtOCD").setFocus(); });
    runtime::ignoringAnyException([&] {
        label(main, "lblOCDTitle").setCaption(v == 1 ? QStringLiteral("Actual OCD") : QStringLiteral("Deviation"));
    });
}

// The centre distance box's offers (sequence::CentreDistanceOffers) made
// where the user chooses the way of giving the distance and where the pair
// shown changes; each option still writes its way into the mode label.
void connectCentreDistanceOffers(Startup& startup, forms::Form& main, forms::Label& centreMode)
{
    // The offers are the program's, which the design reader ends; only
    // whether they are being written is the window's.
    struct Offers {
        sequence::CentreDistanceOffers& offers;
        bool writing = false;
    };
    auto state = std::make_shared<Offers>(Offers{startup.centreDistanceOffers()});
    forms::TextBox& box = main.get<forms::TextBox>(QStringLiteral("txtOCD"));
    const auto offer = [&startup, &box, state](std::string_view routine, auto&& make) {
        const model::T_Set* pair = startup.Oset();
        if (pair == nullptr)
            return;
        runtime::reportingErrors(startup.runLog(), "frmMain", routine, [&] {
            const std::optional<std::string> text = make(*pair, startup.units().LengthFactor);
            if (!text)
                return;
            state->writing = true;
            const auto written = runtime::onScopeExit([&] { state->writing = false; });
            box.setText(QString::fromStdString(*text));
        });
    };
    for (int k = 0; k < 3; ++k)
        option(main, "optOCDHowInput", k).onClick.connect([&centreMode, &box, state, offer, k] {
            // A way read from a design file selects its option with the label already set: no offer.
            const int from = std::abs(modeOf(centreMode));
            offer("optOCDHowInput_Click", [&](const model::T_Set& pair, double lengthFactor) {
                return state->offers.chosen(from, k, box.text().toStdString(), pair.DC_s(), lengthFactor);
            });
            centreMode.setCaption(QString::number(k));
        });
    // The offer is the standard of the pair the boxes hold, which the pair
    // the program holds becomes only at the main inputs' Next: a pair edited
    // and saved without it keeps its own offer, not the pair's before it.
    const auto followPair = [&startup, &centreMode, state, offer](std::string_view routine) {
        if (!state->offers.offerStands())
            return;
        offer(routine, [&](const model::T_Set& pair, double lengthFactor) {
            FormControls controls(startup.windows());
            DisplayUnits units(startup.units());
            const double standard = sequence::standardCentreDistanceOfBoxes(controls, units).value_or(pair.DC_s());
            return state->offers.pairShown(std::abs(modeOf(centreMode)), standard, lengthFactor);
        });
    };
    label(main, "lblStandardOCD").onChange.connect([followPair] { followPair("lblStandardOCD_Change"); });
    for (const auto& [name, index] : {std::pair{"txtNumTeeth", 0}, {"txtNumTeeth", 1}, {"txtDP", -1},
                                      {"txtPADeg", -1}, {"txtPARad", -1}, {"txtHelixAngleDEG", -1},
                                      {"txtHelixAngleRAD", -1}})
        main.get<forms::TextBox>(QString::fromLatin1(name), index).onChange.connect([followPair] {
            followPair("PairBox_Change");
        });
    for (const char* name :
         {"lblPADMS", "lblHelixAngleDMS", "lblToothOrient", "lblHAHowMeasured", "lblPAHowMeasured", "lblPAPlane",
          "lblDPPlane"})
        label(main, name).onChange.connect([followPair] { followPair("PairLabel_Change"); });
    box.onChange.connect([state] {
        if (!state->writing)
            state->offers.edited();
    });
}

void outsideSizeChanged(Startup& startup, forms::Form& main, int i, int v)
{
    static const char* const captions[] = {"Addendum Factor", "Actual Addendum", "Tip Radius", "Tip Diameter"};
    main.get<forms::Frame>(QStringLiteral("fraAddendum"), i).setCaption(QString::fromLatin1(captions[v]));
    control(main, "lblLengthUnits", 25 + i).setVisible(v != 0);
    // The tip of an internal gear is its smallest diameter: its limits swap.
    const bool swapped = i == 1 && v >= 2 && startup.Oset() != nullptr && startup.Oset()->IntExt() != 1;
    label(main, "lblMaxMin", i + 1).setCaption(swapped ? QStringLiteral("(min)") : QStringLiteral("(max)"));
    label(main, "lblMinMax", i + 1).setCaption(swapped ? QStringLiteral("(max)") : QStringLiteral("(min)"));
}

void hobDimensionsChanged(forms::Form& main, int h)
{
    forms::Label& mode = label(main, "lblHobNormalVsActual", h);
    const int v = modeOf(mode);
    // Straight to 0, not through the option: the user did not switch, so
    // the boxes are not converted.
    if (v < 0 || v > 1) {
        fallBackToZero(mode);
        return;
    }
    option(main, "optNormedHob", v + 2 * h).setSelected(true);
    // Normalised dimensions are per unit of pitch: they have no length unit.
    // The rack shift's unit stays hidden with its box.
    static const int units[2][4] = {{13, 15, 19, 23}, {14, 16, 20, 24}};
    for (int unit : units[h == 0 ? 0 : 1])
        runtime::ignoringAnyException([&] { control(main, "lblLengthUnits", unit).setVisible(v != 0); });
}

void subShearChanged(forms::Form& main)
{
    forms::Label& modeLabel = label(main, "lblSubShear");
    const QString text = modeLabel.caption().trimmed();
    bool kelley = false;
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        kelley = true;
    else if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        kelley = false;
    else if (runtime::isNumeric(text.toStdString()))
        kelley = runtime::toNumber(text.toStdString()) != 0;
    else {
        fallBackToZero(modeLabel);
        return;
    }
    option(main, "optSubShear", kelley ? 1 : 0).setSelected(true);
}

} // namespace

int modeNumber(const QString& caption)
{
    try {
        const double number = runtime::roundHalfEven(runtime::leadingNumber(caption.toStdString()));
        if (std::fabs(number) >= ModeOutOfRange)
            return ModeOutOfRange;
        return static_cast<int>(number);
    } catch (const runtime::RuntimeError&) {
        return ModeOutOfRange;
    }
}

void FillTThkMethodCombos(forms::Form& main, bool FullList)
{
    // The labels keep the methods: a gear's method the shorter list lacks is
    // settled by the caller, which knows whether a design is being read.
    const auto selectByLabel = [&main](int i) {
        runtime::ignoringAnyException([&] {
            const QString caption = label(main, "lblTThkHowInput", i).caption();
            if (runtime::isNumeric(caption.toStdString()))
                selectAsProgram([&] { combo(main, "cmbTThkHowInput", i).setListIndex(modeNumber(caption)); });
        });
    };
    runtime::ignoringAnyException([&] {
        forms::ComboBox& pinion = combo(main, "cmbTThkHowInput", 0);
        pinion.clear();
        for (const QString& method : TThkMethods)
            pinion.addItem(method);
    });
    selectByLabel(0);
    runtime::ignoringAnyException([&] {
        forms::ComboBox& gear = combo(main, "cmbTThkHowInput", 1);
        gear.clear();
        for (int method = 0; method < (FullList ? TThkMethods.size() : 3); ++method)
            gear.addItem(TThkMethods[method]);
    });
    selectByLabel(1);
}

void settleToothThicknessMethods(Startup& startup)
{
    forms::Form* main = startup.windows().find(QStringLiteral("frmMain"));
    if (main == nullptr || !main->isLoaded())
        return;
    std::array<QString, 2> was;
    for (int i : {0, 1}) {
        forms::Label& methodLabel = label(*main, "lblTThkHowInput", i);
        const int m = modeOf(methodLabel);
        if (m >= 0 && m < methodsOffered(combo(*main, "cmbTThkHowInput", i)))
            continue;
        was[static_cast<std::size_t>(i)] = methodLabel.caption();
        fallBackToZero(methodLabel);
    }
    if (was[0].isNull() && was[1].isNull())
        return;
    const auto quoted = [](const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\""); };
    QString told;
    for (int i : {0, 1}) {
        const QString& caption = was[static_cast<std::size_t>(i)];
        if (caption.isNull())
            continue;
        const QString member = i == 0 ? QStringLiteral("pinion") : QStringLiteral("gear");
        const int m = modeNumber(caption);
        const QString what = m >= 0 && m < TThkMethods.size()
                                 ? quoted(TThkMethods[m]) + QStringLiteral(" is not offered for the gear of an internal pair")
                                 : QStringLiteral("The ") + member + QStringLiteral("'s tooth thickness method ") +
                                       quoted(caption) + QStringLiteral(" is none of the methods offered");
        told += (told.isEmpty() ? QString() : QStringLiteral("\r\n")) + what + QStringLiteral(": the ") + member +
                QStringLiteral("'s method (its box in the ") + member.toUpper() +
                QStringLiteral(" column of the Tooth Thickness step) is now ") + quoted(TThkMethods[0]) +
                QStringLiteral("; enter its percentage there.");
        const int other = 1 - i;
        if (was[static_cast<std::size_t>(other)].isNull()) {
            const int kept = modeOf(label(*main, "lblTThkHowInput", other));
            told += QStringLiteral(" The ") + (other == 0 ? QStringLiteral("pinion") : QStringLiteral("gear")) +
                    QStringLiteral(" keeps ") + quoted(TThkMethods[kept]) + QStringLiteral(".");
        }
    }
    startup.WriteRunNote(told.toStdString());
    dialogs::messageBox(told, dialogs::OKOnly, QStringLiteral("Tooth thickness method"));
}

void EnableHelixHandCombos(Startup& startup, bool Enable)
{
    forms::Form& manufacturing = startup.windows()[QStringLiteral("frmMFGOutputs")];
    for (int member : {0, 1}) {
        auto& hand = manufacturing.get<forms::ComboBox>(QStringLiteral("cmbHelixHand"), member);
        if (!Enable)
            hand.setListIndex(-1);
        hand.setEnabled(Enable);
    }
    // The hand the design holds; its label may not change again to show it.
    if (Enable)
        startup.manufacturingWindow().syncHelixHands();
}

void lblPowerHowInput_Change(forms::Form& main)
{
    forms::Label& modeLabel = label(main, "lblPowerHowInput");
    const int v = modeOf(modeLabel);
    if (v < 0 || v > 2) {
        fallBackToZero(modeLabel);
        return;
    }
    const bool metric = main.get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).checkValue() == 1;
    const QString power = metric ? QStringLiteral("Power (kW)") : QStringLiteral("Power (hp)");
    const QString torque = metric ? QStringLiteral("Pinion Torque (N-m)") : QStringLiteral("Pinion Torque (in-lb)");
    const QString speed = QStringLiteral("Pinion Speed (rpm)");
    option(main, "optPower", v).setSelected(true);
    const QString titles[3][2] = {{power, torque}, {power, speed}, {speed, torque}};
    label(main, "lblPowerTitle", 0).setCaption(titles[v][0]);
    label(main, "lblPowerTitle", 1).setCaption(titles[v][1]);
}

void connectModeLabels(Startup& startup, forms::Form& main)
{
    // Main inputs.
    forms::ComboBox& orientation = combo(main, "cmbToothOrient");
    forms::Label& orientationLabel = label(main, "lblToothOrient");
    orientation.onClick.connect([&orientation, &orientationLabel] { writeChoice(orientation, orientationLabel); });
    orientationLabel.onChange.connect([&startup, &main, &orientation, &orientationLabel] {
        const int v = modeOf(orientationLabel);
        if (v < 0 || v > 2) {
            fallBackToZero(orientationLabel);
            return;
        }
        EnableHelixHandCombos(startup, v == 1);
        control(main, "fraMainHelixAngle").setVisible(v != 0);
        // Herringbone teeth have no item of their own: the box then shows none.
        orientation.setListIndex(v < orientation.listCount() ? v : -1);
    });
    bindCombo(
        main, "cmbHAHowMeasured", "lblHAHowMeasured", -1,
        [&main](int v) {
            for (int frame : main.arrayIndexes(QStringLiteral("fraHelixAngle")))
                control(main, "fraHelixAngle", frame).setVisible(frame == v);
        },
        [&main](int from, int to) { carryAngleOver(main, HelixAngleBoxes, from, to); });
    bindCombo(
        main, "cmbPAHowMeasured", "lblPAHowMeasured", -1,
        [&main](int v) {
            for (int frame : main.arrayIndexes(QStringLiteral("fraPA")))
                control(main, "fraPA", frame).setVisible(false);
            control(main, "fraPA", v).setVisible(true);
        },
        [&main](int from, int to) { carryAngleOver(main, PressureAngleBoxes, from, to); });
    bindCombo(main, "cmbPAPlane", "lblPAPlane", -1);
    bindCombo(main, "cmbDPPlane", "lblDPPlane", -1);

    // Centre distance.
    forms::Label& mesh = label(main, "lblMeshOption");
    option(main, "optMesh", 0).onClick.connect([&main, &mesh] {
        mesh.setCaption(QStringLiteral("1"));
        FillTThkMethodCombos(main, true);
    });
    option(main, "optMesh", 1).onClick.connect([&startup, &main, &mesh] {
        mesh.setCaption(QStringLiteral("-1"));
        FillTThkMethodCombos(main, false);
        // A gear's method the ring's list lacks is settled now; in a design
        // being read, once the design is whole.
        if (!startup.placingDesign())
            settleToothThicknessMethods(startup);
    });
    mesh.onChange.connect([&startup, &main] { meshChanged(startup, main); });
    forms::Label& centreMode = label(main, "lblOCDHowInput");
    connectCentreDistanceOffers(startup, main, centreMode);
    centreMode.onChange.connect([&main] { centreDistanceModeChanged(main); });

    // Tooth thickness, proportions and hobs, member by member.
    for (int i : {0, 1}) {
        forms::ComboBox& method = combo(main, "cmbTThkHowInput", i);
        forms::Label& methodLabel = label(main, "lblTThkHowInput", i);
        method.onClick.connect([&main, &method, &methodLabel, i] { toothThicknessChosen(main, method, methodLabel, i); });
        methodLabel.onChange.connect([&startup, &main, i] { toothThicknessChanged(startup, main, i); });
        bindCombo(main, "cmbODHowInput", "lblODHowInput", i, [&startup, &main, i](int v) { outsideSizeChanged(startup, main, i, v); });
        bindCombo(main, "cmbWholeDepth", "lblWholeDepthHowInput", i,
                  [&main, i](int v) { control(main, "lblLengthUnits", 27 + i).setVisible(v >= 2); });
        bindCombo(main, "cmbFilletType", "lblFilletType", i);
        label(main, "lblHobNormalVsActual", i).onChange.connect([&main, i] { hobDimensionsChanged(main, i); });
    }
    for (int k = 0; k < 4; ++k) {
        option(main, "optNormedHob", k).onClick.connect([&startup, &main, k] {
            forms::Label& mode = label(main, "lblHobNormalVsActual", k / 2);
            // A switch the user makes keeps the hob: the boxes are converted.
            // The step reads any mode but 0 as actual dimensions.
            const bool toNormalised = k % 2 == 0;
            if ((modeOf(mode) == 0) != toNormalised)
                convertHobDimensions(startup, main, k / 2, toNormalised);
            mode.setCaption(QString::number(k % 2));
        });
    }

    // Load, and scoring inputs.
    forms::Label& powerMode = label(main, "lblPowerHowInput");
    for (int k = 0; k < 3; ++k)
        option(main, "optPower", k).onClick.connect([&powerMode, k] { powerMode.setCaption(QString::number(k)); });
    powerMode.onChange.connect([&main] { lblPowerHowInput_Change(main); });
    bindOptions(main, "optPinionDriving", "lblPinionDriving", 2);
    bindOptions(main, "optModifiedProfiles", "lblModifiedProfiles", 2);
    forms::Label& shear = label(main, "lblSubShear");
    for (int k = 0; k < 2; ++k)
        option(main, "optSubShear", k).onClick.connect([&shear, k] { shear.setCaption(QString::number(k)); });
    shear.onChange.connect([&main] { subShearChanged(main); });
}

} // namespace cindrel::shell
