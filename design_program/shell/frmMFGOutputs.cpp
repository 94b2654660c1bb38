#include "shell/frmMFGOutputs.h"

#include "ManufacturingWindowLayout.h"
#include "shell/Startup.h"
#include "shell/frmMisc.h"

#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "outputs/MfgTableViews.h"
#include "outputs/T_MFGOutputs.h"

#include "dialogs/DialogTypes.h"
#include "dialogs/MessageBox.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/Label.h"
#include "forms/Layout.h"
#include "forms/MenuItem.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "grid/Grid.h"
#include "printing/PreviewControl.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace cindrel::shell {

namespace {

const QString WindowName = QStringLiteral("frmMFGOutputs");
constexpr double NotesHeight = 5900;
constexpr int EditPanel = 3;
constexpr int GridPanel = 1;
constexpr int PrintPanel = 2;
constexpr int Copied = 4;
const char* const MemberNames[] = {"pinion", "gear"};
// Marks a tested pin that the pin list does not hold: the search found no
// list pin that fits and fell back to its own first guess.
const QString NotInList = QStringLiteral(" (not in pin list)");
// The default count when no number of teeth passes the span checks.
const QString NoSpanFits = QStringLiteral("none fits");
// Tooth Thickness's mode for a thickness given by a span over a number of teeth.
constexpr double SpanMeasuredThickness = 3;
// The cure of a refused box whose default the sheet takes.
const QString MoveDefaultsFills = QStringLiteral("\"<---  move defaults  <---\" fills in the default values.");

QString q(const std::string& text) { return QString::fromStdString(text); }

template <typename T>
T& control(forms::Form& window, const char* name, int index = -1)
{
    return window.get<T>(QString::fromLatin1(name), index);
}

// A whole number in a label's caption, or none.
std::optional<int> captionNumber(const QString& caption)
{
    bool whole = false;
    const int number = caption.trimmed().toInt(&whole);
    return whole ? std::optional<int>(number) : std::nullopt;
}

// The list position a label holds, when the list has it.
std::optional<int> listedPosition(const QString& caption, const forms::ComboBox& list)
{
    const std::optional<int> position = captionNumber(caption);
    return position && *position >= 0 && *position < list.listCount() ? position : std::nullopt;
}

void selectIfListed(forms::ComboBox& list, std::optional<int> position)
{
    if (position && *position >= -1 && *position < list.listCount())
        list.setListIndex(*position);
}

// The hand the mate of a member with this hand is cut with: a ring gear's
// teeth wind the same way as those of the pinion inside it, an external
// mate's the other way.
QString mateHand(const QString& hand, bool internal)
{
    if (internal)
        return hand;
    if (hand == QLatin1String("Right"))
        return QStringLiteral("Left");
    if (hand == QLatin1String("Left"))
        return QStringLiteral("Right");
    return hand;
}

// The position of an item in a list, or -1.
int positionOf(const forms::ComboBox& list, const QString& item)
{
    for (int position = 0; position < list.listCount(); ++position)
        if (list.list(position) == item)
            return position;
    return -1;
}

// The number typed in a box, an empty box 0, as every window reads it; none
// for "abc", "1.2.3" and "0,5".
std::optional<double> typedIn(const forms::TextBox& box) { return runtime::typedBoxValue(box.text().toStdString()); }

// A check of a member's pin or span worked with the true involute form
// allowance the sheet would read from a box; the member's own is put back.
template <class Check>
auto withFormAllowance(model::T_Gear& gear, const std::optional<double>& allowance, Check&& check)
{
    const double kept = gear.InvoluteFormAllowance();
    const auto restore = qScopeGuard([&gear, kept] { gear.aaInvoluteFormAllowance(kept); });
    if (allowance && *allowance >= 0 && std::isfinite(*allowance))
        gear.aaInvoluteFormAllowance(*allowance);
    return check();
}

} // namespace

frmMFGOutputs::frmMFGOutputs(Startup& startup) : startup_(startup) {}

forms::Form& frmMFGOutputs::form() { return startup_.windows()[WindowName]; }

void frmMFGOutputs::define()
{
    forms::Form& window = startup_.windows().define(WindowName, [this](forms::Form& loading) { load(loading); });
    window.onActivate.connect([this] { activate(); });
    window.onResize.connect([this] { resize(); });
    window.onQueryUnload.connect([this](bool& cancel, forms::UnloadReason reason) {
        // The window stays loaded for the run; only shut-down unloads it.
        if (reason != forms::UnloadReason::FormControlMenu)
            return;
        cancel = true;
        close();
    });
}

void frmMFGOutputs::load(forms::Form& window)
{
    grid::registerGridKind();
    printing::registerPrintPreviewKind();
    window.setCaption(QStringLiteral("Manufacturing Outputs"));
    window.move(0, 0, 9600, NotesHeight);
    forms::buildLayout(window, layouts::frmMFGOutputs());
    control<forms::TextBox>(window, "txtMFGNotes")
        .setText(QStringLiteral("What you write here will be printed on top of the MFG outputs.\r\n"));
    for (forms::Control* panel : {static_cast<forms::Control*>(&control<forms::PictureBox>(window, "pctData")),
                                  static_cast<forms::Control*>(&control<grid::Grid>(window, "grdMFG")),
                                  static_cast<forms::Control*>(&control<printing::PreviewControl>(window, "prtMFG"))})
        panel->move(0, 0, std::max(window.scaleWidth(), 0.0), std::max(window.scaleHeight(), 0.0));
    // The print control is the window's only preview: it brings its own page buttons.
    control<printing::PreviewControl>(window, "prtMFG").setNavigationShown(true);

    control<forms::MenuItem>(window, "mnuEditValues").onClick.connect([this] { command(Edit); });
    control<forms::MenuItem>(window, "mnuViewGrid").onClick.connect([this] { command(ViewGrid); });
    control<forms::MenuItem>(window, "mnuPrint").onClick.connect([this] { command(Print); });
    control<forms::MenuItem>(window, "mnuPrintPreview").onClick.connect([this] { command(PrintPreview); });
    control<forms::MenuItem>(window, "mnuClip").onClick.connect([this] { command(Copy); });
    control<forms::MenuItem>(window, "mnuExit").onClick.connect([this] { command(Return); });

    control<forms::CommandButton>(window, "cmdMoveDefaults").onClick.connect([this] {
        // A pair the sheet cannot be made for has no defaults: its reason is the one cure.
        if (!refusal_.isEmpty()) {
            tellNotMoved(refusal_);
            return;
        }
        QString notices;
        for (int member : {0, 1}) {
            const QString notice = moveDefaults(member, true, true, true);
            if (!notice.isEmpty())
                notices += (notices.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + notice;
        }
        tellNotMoved(notices);
    });
    for (int member : {0, 1}) {
        control<forms::TextBox>(window, "txtTIFdef", member).onDblClick.connect([this, member] {
            moveDefaults(member, true, false, false);
        });
        auto& spanDefault = control<forms::TextBox>(window, "txtTeethSpanneddef", member);
        spanDefault.onDblClick.connect([this, member] {
            tellNotMoved(refusal_.isEmpty() ? moveDefaults(member, false, false, true) : refusal_);
        });
        // A best count of 0 means that no count passes: the frame says so
        // rather than offering a count its own checks refuse. A pair the
        // sheet cannot be made for has no count at all, and says why.
        spanDefault.onChange.connect([this, &spanDefault, member] {
            if (!refusal_.isEmpty()) {
                if (!spanDefault.text().isEmpty())
                    spanDefault.setText(QString());
                spanDefault.setToolTipText(refusal_);
            } else if (captionNumber(spanDefault.text()) == 0) {
                spanDefault.setText(NoSpanFits);
                spanDefault.setToolTipText(
                    QStringLiteral("No number of teeth spans the %1 on its involute flanks at both tooth thicknesses "
                                   "within its face: measure it over pins.")
                        .arg(QString::fromLatin1(MemberNames[member])));
            } else if (spanDefault.text() != NoSpanFits) {
                spanDefault.setToolTipText(QString());
            }
        });
        auto& quality = control<forms::ComboBox>(window, "cmbQuality", member);
        quality.onClick.connect([this, &quality, member] {
            // The AGMA window keeps the position with the design and shows the same accuracy.
            if (quality.listIndex() < 0)
                return;
            if (auto* shared = dynamic_cast<forms::Label*>(startup_.windows().findControl(
                    QStringLiteral("frmAGMA"), QStringLiteral("lblComboQuality"), member)))
                shared->setCaption(QString::number(quality.listIndex()));
        });
        auto& hand = control<forms::ComboBox>(window, "cmbHelixHand", member);
        hand.onClick.connect([this, &window, member] {
            if (settingHands_)
                return;
            {
                const QScopedValueRollback settingNow(settingHands_, true);
                auto& chosen = control<forms::ComboBox>(window, "cmbHelixHand", member);
                auto& other = control<forms::ComboBox>(window, "cmbHelixHand", 1 - member);
                // The other list shows the hand its member needs to mesh with this one.
                const int mate = chosen.listIndex() < 0 ? -1 : positionOf(other, mateHand(chosen.text(), internalPair()));
                if (chosen.listIndex() < 0 || mate >= 0)
                    other.setListIndex(mate);
            }
            // A cleared list (spur teeth) keeps the stored hand.
            const int pinion = control<forms::ComboBox>(window, "cmbHelixHand", 0).listIndex();
            if (pinion >= 0)
                control<forms::Label>(window, "lblHelixHandPinion").setCaption(QString::number(pinion));
        });
    }
    control<forms::Label>(window, "lblHelixHandPinion").onChange.connect([this] { syncHelixHands(); });
    auto& decimals = control<forms::ComboBox>(window, "cmbDecimalPlacesMFG");
    decimals.onClick.connect([this, &window, &decimals] {
        if (window.visible() && decimals.listIndex() >= 0)
            control<forms::Label>(window, "lblDecimalPlacesMFG").setCaption(QString::number(decimals.listIndex() + 1));
        showDefaultClearanceText();
    });
    control<forms::Label>(window, "lblDecimalPlacesMFG").onChange.connect([this] { syncDecimalPlaces(); });
    control<forms::CheckBox>(window, "chkUseMFGNotes").onClick.connect([this] { showNotes(); });

    // Four decimals unless a number of places is stored.
    auto& places = control<forms::Label>(window, "lblDecimalPlacesMFG");
    if (runtime::leadingNumber(places.caption().toStdString()) == 0)
        places.setCaption(QStringLiteral("4"));
    syncDecimalPlaces();
    syncHelixHands();
    syncQualities();
    showNotes();
}

void frmMFGOutputs::syncDecimalPlaces()
{
    forms::Form& window = form();
    const std::optional<int> places = captionNumber(control<forms::Label>(window, "lblDecimalPlacesMFG").caption());
    auto& list = control<forms::ComboBox>(window, "cmbDecimalPlacesMFG");
    if (places && *places >= 1 && *places <= list.listCount()) {
        list.setListIndex(*places - 1);
        showDefaultClearanceText();
    } else
        startup_.WriteRunNote("frmMFGOutputs: decimal places \"" +
                              control<forms::Label>(window, "lblDecimalPlacesMFG").caption().toStdString() +
                              "\" are not in the list; the list keeps its choice");
}

void frmMFGOutputs::showDefaultClearance(double inches)
{
    defaultClearance_ = inches;
    showDefaultClearanceText();
}

void frmMFGOutputs::showDefaultClearanceText()
{
    if (!defaultClearance_)
        return;
    forms::Form& window = form();
    const int position = control<forms::ComboBox>(window, "cmbDecimalPlacesMFG").listIndex();
    // The table's decimals (the list's item), and at least the four with
    // which the table tells lengths, so that no clearance shows as 0.
    const QString shown = q(outputs::T_MFGOutputs::sheetText(*defaultClearance_, std::max(position + 1, 4)));
    for (int member : {0, 1})
        control<forms::TextBox>(window, "txtTIFdef", member).setText(shown);
}

void frmMFGOutputs::syncHelixHands()
{
    forms::Form& window = form();
    auto& pinion = control<forms::ComboBox>(window, "cmbHelixHand", 0);
    auto& stored = control<forms::Label>(window, "lblHelixHandPinion");
    if (const std::optional<int> position = listedPosition(stored.caption(), pinion)) {
        pinion.setListIndex(*position);
        // An unchanged pinion list raises nothing; the gear's may still show another mesh's hand.
        showGearHand();
        return;
    }
    // Spur and herringbone teeth show no hand. A helical pair always has one
    // on the sheet; only an edited design file brings another value.
    if (!pinion.enabled())
        return;
    startup_.WriteRunNote("frmMFGOutputs: pinion helix hand \"" + stored.caption().toStdString()
                          + "\" is not in the list; right hand is shown");
    // The label follows, so that the design is saved with the hand shown.
    stored.setCaption(QStringLiteral("0"));
}

void frmMFGOutputs::showGearHand()
{
    forms::Form& window = form();
    const auto& pinion = control<forms::ComboBox>(window, "cmbHelixHand", 0);
    if (pinion.listIndex() < 0)
        return;
    auto& gear = control<forms::ComboBox>(window, "cmbHelixHand", 1);
    const int mate = positionOf(gear, mateHand(pinion.text(), internalPair()));
    if (mate < 0)
        return;
    const QScopedValueRollback settingNow(settingHands_, true);
    gear.setListIndex(mate);
}

bool frmMFGOutputs::internalPair() const
{
    // As the sheet's internal-gear rows decide it: any kind but external.
    const model::T_Set* pair = startup_.Oset();
    return pair != nullptr && pair->IntExt() != 1;
}

void frmMFGOutputs::syncQualities()
{
    forms::Form& window = form();
    for (int member : {0, 1})
        if (auto* shared = dynamic_cast<forms::Label*>(
                startup_.windows().findControl(QStringLiteral("frmAGMA"), QStringLiteral("lblComboQuality"), member)))
            selectIfListed(control<forms::ComboBox>(window, "cmbQuality", member), captionNumber(shared->caption()));
}

void frmMFGOutputs::showNotes()
{
    forms::Form& window = form();
    const bool shown = control<forms::CheckBox>(window, "chkUseMFGNotes").checkValue() == 1;
    control<forms::TextBox>(window, "txtMFGNotes").setVisible(shown);
    if (shown && window.visible() && window.height() < NotesHeight)
        window.setHeight(NotesHeight);
}

void frmMFGOutputs::showUnits()
{
    // The pin is typed in the unit system of the design; the clearance keeps
    // its layout caption "(in)": it is in inches in both, as design files have
    // always stored it.
    forms::Form& window = form();
    const QString unit = q(startup_.units().LengthUnits);
    control<forms::Label>(window, "lblDescript", 1).setCaption(QStringLiteral("Measuring Pin Diameter ") + unit);
}

QString frmMFGOutputs::moveDefaults(int member, bool tif, bool pin, bool span)
{
    forms::Form& window = form();
    if (tif) {
        // As the frame shows it: a box that shows only the tail of a long
        // number would hide the value the sheet is built from.
        control<forms::TextBox>(window, "txtTIF", member)
            .setText(control<forms::TextBox>(window, "txtTIFdef", member).text());
    }
    // The sheet checks a pin and a span with the clearance its box then holds.
    const std::optional<double> allowance = typedIn(control<forms::TextBox>(window, "txtTIF", member));
    model::T_Set* pair = startup_.Oset();
    const QString name = QString::fromLatin1(MemberNames[member]);
    // The counts the sheet would take: the span to move, or the cure where no pin fits.
    const auto spanCounts = pair == nullptr ? std::optional<std::pair<std::int16_t, std::int16_t>>{}
                                            : withFormAllowance(pair->member(member), allowance,
                                                                [&] { return pair->member(member).SpanCountsThatFit(); });
    QString notice;
    if (pin) {
        QString chosen = control<forms::ComboBox>(window, "cmbPin", member).text();
        if (chosen.endsWith(NotInList))
            chosen.chop(NotInList.size());
        const std::optional<double> diameter =
            chosen.isEmpty() ? std::nullopt : runtime::typedBoxValue(chosen.toStdString());
        const bool fits = pair == nullptr
                          || (diameter && withFormAllowance(pair->member(member), allowance,
                                                            [&] { return pair->member(member).PinFitsBothLimits(*diameter); }));
        if (fits) {
            control<forms::TextBox>(window, "txtPinDiam", member).setText(chosen);
        } else {
            const auto range = withFormAllowance(pair->member(member), allowance,
                                                 [&] { return pair->member(member).PinRangeThatFits(); });
            const QString unit = q(startup_.units().LengthUnits).remove(QLatin1Char('(')).remove(QLatin1Char(')')).trimmed();
            // The frame offers no pin where none fits: there is none to move.
            notice = (chosen.isEmpty()
                          ? QStringLiteral("No pin is offered for the %1, so none was moved. ").arg(name)
                          : QStringLiteral("The pin of %1 %2 does not fit the %3's tooth spaces on their involute "
                                           "flanks at both tooth thicknesses, so it was not moved. ")
                                .arg(chosen, unit, name))
                     + (range       ? QStringLiteral("Pins from %1 to %2 %3 fit.")
                                        .arg(q(runtime::formatNumber(range->first, "0.0000")),
                                             q(runtime::formatNumber(range->second, "0.0000")), unit)
                        : spanCounts ? QStringLiteral("No pin diameter fits: measure its span.")
                                     : QStringLiteral("No pin diameter fits, nor does any span: check its tooth "
                                                      "thickness another way."));
        }
    }
    // Where no count fits there is none to move: the count typed stays.
    const QString spanDefault = control<forms::TextBox>(window, "txtTeethSpanneddef", member).text();
    if (span && spanDefault != NoSpanFits) {
        const std::optional<int> teeth = captionNumber(spanDefault);
        if (pair == nullptr || (teeth && spanCounts && *teeth >= spanCounts->first && *teeth <= spanCounts->second))
            control<forms::TextBox>(window, "txtTeethSpanned", member).setText(spanDefault);
        else
            notice += (notice.isEmpty() ? QString() : QStringLiteral("\r\n\r\n"))
                      + QStringLiteral("A span over %1 teeth does not touch the %2's involute flanks at both tooth "
                                       "thicknesses with this true involute form clearance, so it was not moved.")
                            .arg(spanDefault, name);
    }
    return notice;
}

void frmMFGOutputs::tellNotMoved(const QString& notices)
{
    if (!notices.isEmpty())
        dialogs::messageBox(notices, dialogs::OKOnly | dialogs::IconExclamation, form().caption());
}

void frmMFGOutputs::loadPinCombo(const std::vector<float>& PinList, double SelectedPin, std::int16_t Index, bool LoadList)
{
    try {
        auto& pins = control<forms::ComboBox>(form(), "cmbPin", Index);
        QString tellProblem;
        pins.clear();
        pins.setToolTipText(QString());
        int selected = -1;
        if (LoadList) {
            // The list holds single-precision pins and the tested pin is the
            // decimal its entry gave: they are one pin when they agree in
            // single precision.
            const float tested = static_cast<float>(SelectedPin);
            for (std::size_t i = 0; i < PinList.size(); ++i) {
                pins.addItem(q(runtime::singleText(PinList[i])));
                if (PinList[i] == tested)
                    selected = static_cast<int>(i);
            }
            if (selected < 0 && SelectedPin > 0 && std::isfinite(SelectedPin)) {
                // No list pin fits: offer the tested size itself, in its place
                // by size and marked, rather than a list pin that was never tested.
                int place = 0;
                while (place < static_cast<int>(PinList.size()) && PinList[static_cast<std::size_t>(place)] < tested)
                    ++place;
                pins.addItem(q(runtime::numberText(SelectedPin)) + NotInList, place);
                selected = place;
                pins.setToolTipText(QStringLiteral("No pin of the pin list fits the %1's teeth: %2 is the size worked out "
                                                   "for them, not a pin on hand.")
                                        .arg(QString::fromLatin1(MemberNames[Index == 0 ? 0 : 1]),
                                             q(runtime::numberText(SelectedPin))));
            }
        } else {
            // Without a list the offer is the size worked out for the teeth.
            const model::T_Set* pair = startup_.Oset();
            const std::string problem =
                pair != nullptr ? pair->member(Index).PinListProblem() : std::string();
            const QString why = problem.empty() ? QStringLiteral("The pin list could not be read.") : q(problem);
            // Unmarked: the box says that no offer is a pin on hand, and the
            // list's width holds the number whole. Where no pin fits there is
            // no size to offer.
            if (SelectedPin > 0 && std::isfinite(SelectedPin)) {
                pins.addItem(q(runtime::numberText(SelectedPin)));
                selected = 0;
            }
            pins.setToolTipText(why + QStringLiteral(" %1 is the size worked out for the %2's teeth, not a pin on hand.")
                                          .arg(q(runtime::numberText(SelectedPin)),
                                               QString::fromLatin1(MemberNames[Index == 0 ? 0 : 1])));
            // Both members read the one file: told once for the window's opening.
            if (why != pinListProblemTold_) {
                pinListProblemTold_ = why;
                tellProblem = why;
            }
        }
        if (selected >= 0)
            pins.setListIndex(selected);
        // Where no diameter fits at both thicknesses nothing is offered: the
        // frame gives the cure the sheet gives, the span where one fits.
        model::T_Set* pair = startup_.Oset();
        if (!refusal_.isEmpty()) {
            pins.setToolTipText(refusal_);
        } else if (pair != nullptr
                   && (!(SelectedPin > 0) || !std::isfinite(SelectedPin)
                       || !pair->member(Index).PinFitsBothLimits(SelectedPin))) {
            const QString member = QString::fromLatin1(MemberNames[Index == 0 ? 0 : 1]);
            pins.setToolTipText(
                pair->member(Index).SpanCountsThatFit()
                    ? QStringLiteral("No pin diameter fits the %1's tooth spaces at both tooth thicknesses: measure "
                                     "its span.")
                          .arg(member)
                    : QStringLiteral("No pin diameter fits the %1's tooth spaces at both tooth thicknesses, and no "
                                     "span fits it either: check its tooth thickness another way.")
                          .arg(member));
        }
        // After the list shows its offer.
        if (!tellProblem.isEmpty())
            dialogs::messageBox(tellProblem + QStringLiteral("\r\n\r\nThe pins offered are sizes worked out for the "
                                                             "teeth, not pins on hand."),
                                dialogs::OKOnly | dialogs::IconExclamation, form().caption());
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        startup_.MainErrHandler("frmMFGOutputs", "LoadPinCombo", std::to_string(number), description, "");
    }
}

void frmMFGOutputs::EditScreen()
{
    pinListProblemTold_.clear();
    refusal_.clear();
    if (const outputs::T_MFGOutputs* table = startup_.gobjMFGOutputs()) {
        // A pair whose geometry cannot even be judged is left to the build to tell.
        runtime::ignoringAnyException([&] { refusal_ = q(table->WhyNoSheet()); });
    }
    takeDesignsSpanCounts();
    command(Edit);
    // Said as the window opens, before any default or build could stand for a table.
    if (!refusal_.isEmpty())
        dialogs::messageBox(refusal_, dialogs::OKOnly | dialogs::IconExclamation, form().caption());
    // The notes the table's builds show stand beside the sheet, not over its descriptions.
    runtime::ignoringAnyException([this] { startup_.runLogWindow().placeBesideOnFirstShow(form()); });
}

void frmMFGOutputs::takeDesignsSpanCounts()
{
    auto& windows = startup_.windows();
    for (int member : {0, 1}) {
        runtime::ignoringAnyException([&] {
            // As Tooth Thickness read them at its Next: the sheet opens only
            // once that step is done, and its panel is not shown meanwhile.
            const forms::Control* mode =
                windows.findControl(QStringLiteral("frmMain"), QStringLiteral("lblTThkHowInput"), member);
            const forms::Control* count =
                windows.findControl(QStringLiteral("frmMain"), QStringLiteral("txtNumTeethMeas"), member);
            if (mode == nullptr || count == nullptr
                || runtime::leadingNumber(mode->value().toString().toStdString()) != SpanMeasuredThickness)
                return;
            const std::string typed = count->value().toString().toStdString();
            const double teeth = runtime::toInt32(runtime::typedBoxValue(typed).value_or(runtime::leadingNumber(typed)));
            if (teeth >= 1 && teeth <= 32767)
                control<forms::TextBox>(form(), "txtTeethSpanned", member).setText(QString::number(teeth));
        });
    }
}

void frmMFGOutputs::mnuViewGrid_Click() { command(ViewGrid); }

void frmMFGOutputs::activate()
{
    if (startup_.gobjMFGOutputs() == nullptr && startup_.Oset() != nullptr)
        startup_.openManufacturingOutputs();
    forms::Control* agma = startup_.windows().findControl(QStringLiteral("frmMain"), QStringLiteral("chkAGMA"));
    const auto* box = dynamic_cast<forms::CheckBox*>(agma);
    // The factors window sets the quality while it calculates the factors.
    const bool calculated = box != nullptr && box->checkValue() == 1;
    for (int member : {0, 1})
        control<forms::ComboBox>(form(), "cmbQuality", member).setEnabled(!calculated);
}

void frmMFGOutputs::resize()
{
    forms::Form& window = form();
    const double width = std::max(window.scaleWidth() - 100, 0.0);
    const double height = std::max(window.scaleHeight() - 100, 0.0);
    for (const char* panel : {"pctData", "grdMFG", "prtMFG"})
        if (forms::Control* each = window.find(QString::fromLatin1(panel)))
            each->move(50, 50, width, height);
    if (viewState_ == GridPanel && startup_.gobjMFGOutputs() != nullptr)
        outputs::mfg::ResizeGrid(&control<grid::Grid>(window, "grdMFG"));
}

void frmMFGOutputs::close()
{
    startup_.closeManufacturingOutputs();
    startup_.windows()[QStringLiteral("frmMain")].show();
    form().hide();
}

void frmMFGOutputs::showPanel(int panel)
{
    forms::Form& window = form();
    control<forms::PictureBox>(window, "pctData").setVisible(panel == EditPanel);
    control<grid::Grid>(window, "grdMFG").setVisible(panel == GridPanel);
    control<printing::PreviewControl>(window, "prtMFG").setVisible(panel == PrintPanel);
    // The keys scroll the grid or the page shown, without a click on it first.
    forms::Control* shown = panel == GridPanel    ? static_cast<forms::Control*>(&control<grid::Grid>(window, "grdMFG"))
                            : panel == PrintPanel ? &control<printing::PreviewControl>(window, "prtMFG")
                                                  : nullptr;
    if (shown != nullptr && window.visible())
        runtime::ignoringAnyException([shown] { shown->setFocus(); });
}

bool frmMFGOutputs::ApplyEditedValues()
{
    forms::Form& window = form();
    outputs::T_MFGOutputs* table = startup_.gobjMFGOutputs();
    if (table == nullptr)
        return false;
    // A number the sheet cannot take is told with the one cure that works
    // for its box; a text that is no number is said as such, and only that.
    const auto refuse = [&window](forms::TextBox& box, const QString& message, const QString& cure) {
        const QString said = typedIn(box) && !cure.isEmpty() ? message + QStringLiteral("\r\n\r\n") + cure : message;
        dialogs::messageBox(said, dialogs::OKOnly | dialogs::IconExclamation, window.caption());
        box.setFocus();
        return false;
    };
    const auto quoted = [](const forms::TextBox& box) {
        return QString::fromStdString(runtime::quotedTypedText(box.text().toStdString()));
    };
    const auto notANumber = [](const char* caption, const QString& name, const forms::TextBox& box) {
        return QString::fromStdString(
            runtime::notANumberMessage(QString::fromLatin1(caption).arg(name).toStdString(), box.text().toStdString()));
    };
    // Every value is read before any is handed on, so a refusal changes nothing.
    struct Member {
        double pin = 0, tif = 0;
        std::int16_t spanned = 0;
    } read[2];
    const double lengthFactor = startup_.units().LengthFactor;
    for (int member : {0, 1}) {
        const QString name = QString::fromLatin1(MemberNames[member]);
        auto& pinBox = control<forms::TextBox>(window, "txtPinDiam", member);
        const std::optional<double> pin = typedIn(pinBox);
        if (!pin)
            return refuse(pinBox, notANumber("The measuring pin diameter of the %1", name, pinBox), QString());
        // Where the defaults hold no pin that fits, an empty box is no pin:
        // the sheet then tells the member's cure.
        const bool pinLeftEmpty = pinBox.text().trimmed().isEmpty() && !defaultPinFits(member);
        if (!pinLeftEmpty && (!(*pin > 0) || !std::isfinite(*pin / lengthFactor)))
            return refuse(pinBox,
                          QStringLiteral("The measuring pin diameter of the %1 must be a number greater than 0, not %2.")
                              .arg(name, quoted(pinBox)),
                          pinCure(member));
        auto& tifBox = control<forms::TextBox>(window, "txtTIF", member);
        const std::optional<double> tif = typedIn(tifBox);
        if (!tif)
            return refuse(tifBox, notANumber("The true involute form clearance of the %1", name, tifBox), QString());
        if (*tif < 0 || !std::isfinite(*tif))
            return refuse(tifBox, QStringLiteral("The true involute form clearance of the %1 must be a number of 0 or more "
                                                 "(in), not %2.")
                                      .arg(name, quoted(tifBox)),
                          refusal_.isEmpty() ? MoveDefaultsFills : refusal_);
        auto& spanBox = control<forms::TextBox>(window, "txtTeethSpanned", member);
        const std::optional<double> spanned = typedIn(spanBox);
        if (!spanned)
            return refuse(spanBox, notANumber("The number of teeth for span measure of the %1", name, spanBox), QString());
        // A span holds at least one tooth: over none there is nothing to
        // measure. As for the pin, an empty box is no span where the defaults
        // hold none that fits.
        const bool spanLeftEmpty = spanBox.text().trimmed().isEmpty() && !defaultSpanFits(member);
        const double teeth = spanLeftEmpty ? 0 : runtime::roundHalfEven(*spanned);
        if (!spanLeftEmpty && !(teeth >= 1 && teeth <= 32767))
            return refuse(spanBox, QStringLiteral("The number of teeth for span measure of the %1 must be a whole number from 1 "
                                                  "to 32767, not %2.")
                                       .arg(name, quoted(spanBox)),
                          spanCure(member));
        // The pin is typed in display units, the clearance in inches; the table holds inches.
        read[member] = {*pin / lengthFactor, *tif, static_cast<std::int16_t>(teeth)};
    }
    const int places = control<forms::ComboBox>(window, "cmbDecimalPlacesMFG").listIndex();
    if (places < 0) {
        dialogs::messageBox(QStringLiteral("Choose the number of decimal places of the manufacturing outputs."),
                            dialogs::OKOnly | dialogs::IconExclamation, window.caption());
        return false;
    }
    // Herringbone teeth carry both hands on each member, and their hand lists stay cleared.
    const forms::Control* orientation =
        startup_.windows().findControl(QStringLiteral("frmMain"), QStringLiteral("lblToothOrient"));
    const bool herringbone =
        orientation != nullptr
        && runtime::roundHalfEven(runtime::leadingNumber(orientation->value().toString().toStdString())) == 2;
    // A pair with a helix angle whose lists hold no hand (a design file read
    // in with spur teeth named beside its angle) prints the stored hand, not
    // a blank one.
    const model::T_Set* pair = startup_.Oset();
    const bool helical = pair != nullptr && pair->Psi() != 0;
    const QString storedHand = control<forms::Label>(window, "lblHelixHandPinion").caption();
    const QString pinionHand = [&] {
        const auto& list = control<forms::ComboBox>(window, "cmbHelixHand", 0);
        if (!list.text().isEmpty() || !helical || list.listCount() == 0)
            return list.text();
        // Right hand for one the list lacks, as the list shows it.
        return list.list(listedPosition(storedHand, list).value_or(0));
    }();
    // The gear's hand follows from the pinion's and the mesh of the pair the
    // sheet is worked for, so the two can never disagree with each other.
    const auto handOf = [&](int member) {
        return (member == 0 ? pinionHand : mateHand(pinionHand, internalPair())).toStdString();
    };
    for (int member : {0, 1}) {
        table->PinDiam(member, read[member].pin);
        const int quality = control<forms::ComboBox>(window, "cmbQuality", member).listIndex();
        table->Quality(member, quality < 0 ? 4 : quality + 5);
        table->TIF(member, read[member].tif);
        table->TeethSpanned(member, read[member].spanned);
        table->HelixHand(member, herringbone ? std::string("Both (herringbone)") : handOf(member));
    }
    table->Decimals(places);
    table->PrintMFGNotes(control<forms::CheckBox>(window, "chkUseMFGNotes").checkValue() == 1);
    if (!table->MakeNewArray()) {
        // The reason itself: the run log may be off, and then it is empty.
        const QString kept = table->MFGArray() ? QStringLiteral("; the previous table is kept") : QString();
        dialogs::messageBox(QStringLiteral("The manufacturing outputs could not be calculated for this gear set%1.\r\n\r\n")
                                    .arg(kept) +
                                q(table->lastFailure()),
                            dialogs::OKOnly | dialogs::IconExclamation, window.caption());
        return false;
    }
    // Told at every build, in a box of its own: the run-log window may be
    // closed or off, and the shop must not take an empty cell for an oversight.
    if (!table->leftEmpty().empty()) {
        const QString moveDefaultsFits =
            defaultsFitWhatWasLeftEmpty(*table)
                ? QStringLiteral("\r\n\r\n\"<---  move defaults  <---\" puts in values that fit.")
                : QString();
        dialogs::messageBox(q(table->leftEmpty()) + moveDefaultsFits, dialogs::OKOnly | dialogs::IconExclamation,
                            window.caption());
    }
    return true;
}

bool frmMFGOutputs::defaultsFitWhatWasLeftEmpty(const outputs::T_MFGOutputs& table)
{
    bool anyEmpty = false;
    for (int member : {0, 1}) {
        if (table.pinLeftEmpty(member)) {
            anyEmpty = true;
            if (!defaultPinFits(member))
                return false;
        }
        if (table.spanLeftEmpty(member)) {
            anyEmpty = true;
            if (!defaultSpanFits(member))
                return false;
        }
    }
    return anyEmpty;
}

bool frmMFGOutputs::defaultPinFits(int member)
{
    forms::Form& window = form();
    model::T_Set* pair = startup_.Oset();
    if (pair == nullptr)
        return false;
    QString shown = control<forms::ComboBox>(window, "cmbPin", member).text();
    if (shown.endsWith(NotInList))
        shown.chop(NotInList.size());
    const std::optional<double> pin = shown.isEmpty() ? std::nullopt : runtime::typedBoxValue(shown.toStdString());
    if (!pin)
        return false;
    // The defaults move with their own clearance.
    model::T_Gear& gear = pair->member(member);
    const std::optional<double> allowance = typedIn(control<forms::TextBox>(window, "txtTIFdef", member));
    return withFormAllowance(gear, allowance, [&] { return gear.PinFitsBothLimits(*pin); });
}

bool frmMFGOutputs::defaultSpanFits(int member)
{
    forms::Form& window = form();
    model::T_Set* pair = startup_.Oset();
    if (pair == nullptr)
        return false;
    const std::optional<int> teeth = captionNumber(control<forms::TextBox>(window, "txtTeethSpanneddef", member).text());
    if (!teeth)
        return false;
    model::T_Gear& gear = pair->member(member);
    const std::optional<double> allowance = typedIn(control<forms::TextBox>(window, "txtTIFdef", member));
    const auto counts = withFormAllowance(gear, allowance, [&] { return gear.SpanCountsThatFit(); });
    return counts && *teeth >= counts->first && *teeth <= counts->second;
}

std::optional<QString> frmMFGOutputs::cureBeforeTheMember(bool defaultFits)
{
    // A pair the sheet cannot be made for has one cure: its reason.
    if (!refusal_.isEmpty())
        return refusal_;
    if (defaultFits)
        return MoveDefaultsFills;
    if (startup_.Oset() == nullptr)
        return QString();
    return std::nullopt;
}

QString frmMFGOutputs::pinCure(int member)
{
    if (const auto cure = cureBeforeTheMember(defaultPinFits(member)))
        return *cure;
    model::T_Set* pair = startup_.Oset();
    // Worked with the clearance the sheet will read, as its own notice is.
    model::T_Gear& gear = pair->member(member);
    const std::optional<double> allowance = typedIn(control<forms::TextBox>(form(), "txtTIF", member));
    const QString name = QString::fromLatin1(MemberNames[member]);
    if (const auto range = withFormAllowance(gear, allowance, [&] { return gear.PinRangeThatFits(); })) {
        const QString unit = q(startup_.units().LengthUnits).remove(QLatin1Char('(')).remove(QLatin1Char(')')).trimmed();
        return QStringLiteral("A pin from %1 to %2 %3 fits the %4 at both tooth thicknesses.")
            .arg(q(runtime::formatNumber(range->first, "0.0000")), q(runtime::formatNumber(range->second, "0.0000")),
                 unit, name);
    }
    const bool spanFits = withFormAllowance(gear, allowance, [&] { return gear.SpanCountsThatFit(); }).has_value();
    return QStringLiteral("No pin diameter fits the %1's tooth spaces at both tooth thicknesses: leave this box empty, "
                          "and %2")
        .arg(name, spanFits ? QStringLiteral("measure its span.")
                            : QStringLiteral("check its tooth thickness another way, as no span fits it either."));
}

QString frmMFGOutputs::spanCure(int member)
{
    if (const auto cure = cureBeforeTheMember(defaultSpanFits(member)))
        return *cure;
    model::T_Set* pair = startup_.Oset();
    model::T_Gear& gear = pair->member(member);
    const std::optional<double> allowance = typedIn(control<forms::TextBox>(form(), "txtTIF", member));
    const QString name = QString::fromLatin1(MemberNames[member]);
    if (const auto counts = withFormAllowance(gear, allowance, [&] { return gear.SpanCountsThatFit(); })) {
        return counts->first == counts->second
                   ? QStringLiteral("A span over %1 teeth fits the %2 at both tooth thicknesses.")
                         .arg(counts->first)
                         .arg(name)
                   : QStringLiteral("A span over %1 to %2 teeth fits the %3 at both tooth thicknesses.")
                         .arg(counts->first)
                         .arg(counts->second)
                         .arg(name);
    }
    return QStringLiteral("No number of teeth spans the %1 on its involute flanks at both tooth thicknesses within its "
                          "face: leave this box empty, and measure it over pins.")
        .arg(name);
}

void frmMFGOutputs::command(Command which)
{
    forms::Form& window = form();
    if (which == Return) {
        close();
        return;
    }
    if (which == Edit) {
        showUnits();
        showPanel(EditPanel);
        viewState_ = EditPanel;
        syncQualities();
        showGearHand();
        return;
    }
    // What shows in the edit panel is what the table is built from, also after a copy from it.
    if (control<forms::PictureBox>(window, "pctData").visible() && !ApplyEditedValues())
        return;
    outputs::T_MFGOutputs* table = startup_.gobjMFGOutputs();
    if (table == nullptr)
        return;
    const auto logFailure = [this](const char* routine, const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        startup_.MainErrHandler("frmMFGOutputs", routine, std::to_string(number), description, "");
    };
    try {
        switch (which) {
        case ViewGrid: {
            showPanel(GridPanel);
            outputs::mfg::GridFont font;
            font.name = q(startup_.outputsHost().ScrnOutFontName());
            font.size = static_cast<float>(startup_.outputsHost().ScrnOutFontSize());
            outputs::mfg::FillGrid(control<grid::Grid>(window, "grdMFG"), table->MFGArray(), font);
            viewState_ = GridPanel;
            break;
        }
        case Print:
        case PrintPreview: {
            showPanel(PrintPanel);
            outputs::mfg::PrintSources sources;
            sources.PrintMFGNotes = table->PrintMFGNotes();
            sources.MFGNotes = control<forms::TextBox>(window, "txtMFGNotes").text().toStdString();
            outputs::mfg::PrintDocument(control<printing::PreviewControl>(window, "prtMFG"), table->MFGArray(),
                                        which == PrintPreview, startup_.outputsHost(), sources,
                                        [this](const std::string& note) { startup_.WriteRunNote(note); });
            viewState_ = PrintPanel;
            break;
        }
        case Copy:
            table->Array2ClipBoard();
            viewState_ = Copied;
            break;
        default: break;
        }
    } catch (const std::exception& error) {
        logFailure("Command", error);
    }
}

} // namespace cindrel::shell
