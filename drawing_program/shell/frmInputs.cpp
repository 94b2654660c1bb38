/*
 * The inputs dialog has one column per element (1 pinion tool, 2 pinion, 3 gear, 4 gear tool), one
 * center distance box per mesh, and a shared pressure angle and backlash. It also has FRR check
 * boxes, mesh option buttons and a slider. GetInputs checks every box the mesh reads, refuses the
 * first one that is not a number with a message and the focus, and otherwise reads them all into
 * ElementInputs. Focusing a box binds it to the slider with a base and a scale; moving the slider
 * writes that box and redraws the active mesh. currentMesh_, set by the option buttons, decides
 * which columns show and whether backlash is read. The unload ends the program and unloads the
 * drawing window.
 */
#include "shell/frmInputs.h"

#include "shell/Startup.h"
#include "shell/frmGears.h"

#include "VantropeLayouts.h"
#include "forms/CheckBox.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/KeyCodes.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/Slider.h"
#include "forms/TextBox.h"
#include "dialogs/MessageBox.h"
#include "runtime/ResumeNext.h"
#include "runtime/ScopeExit.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrope {

namespace {

const QString Name = QStringLiteral("frmInputs");
// Used to convert the pressure angle from degrees to radians.
constexpr double Pi = 3.14159265358979;
// bind clamps every position into 0 to this value.
constexpr int SliderMax = 100000;
// Standard virtual key codes: Enter, Page Up, Page Down, and Left to Down for the four arrow keys.
constexpr int KeyEnter = 13, KeyPageUp = 33, KeyPageDown = 34, KeyLeft = 37, KeyDown = 40;

std::string textOf(const forms::TextBox& box)
{
    return box.text().toStdString();
}

// How a refusal names a box: its field and, for a column's box, the element.
std::string fieldCaption(std::string_view name, int index)
{
    // Slot 0 is empty so that the shared boxes name no element.
    static const char* const elements[] = {"", "pinion tool's ", "pinion's ", "gear's ", "gear tool's "};
    static const std::pair<std::string_view, const char*> fields[] = {
        {"txtN", "teeth"},           {"txtPhi", "pressure angle"},   {"txtDCO", "center distance"},
        {"txtAdd", "addendum"},      {"txtDed", "whole depth"},      {"txtEGB", "edge break"},
        {"txtTTK", "tooth thickness"}, {"txtBKL", "backlash"},       {"txtProtube", "protuberance"}};
    std::string caption = "The ";
    // A center distance belongs to a mesh, so its index names no element. "txtAdd" with 3 gives
    // "The gear's addendum"; "txtDCO" with 1 gives "The center distance".
    if (index >= 1 && index <= 4 && name != "txtDCO")
        caption += elements[index];
    for (const auto& [field, words] : fields)
        if (field == name)
            return caption + words;
    // A name not in the table falls back to the control's name.
    return caption + std::string(name);
}

} // namespace

// How a field drives the slider: position = (value - base) * scale.
struct frmInputs::FieldScale {
    // Under the addendum's scale (base -1, scale 5000), a value of 0.25 sits at (0.25 + 1) * 5000
    // = 6250.
    std::int16_t base;
    std::int32_t scale;
    const char* caption;     // after the element caption
    bool elementCaption;     // the caption starts with the element's
    // IsZero reads the box with typedBoxValue; HasNoPosition reads it with typedNumber.
    EmptyBox empty;
    const char* logRoutine;  // a failed position step is logged under it; null: skipped
};

frmInputs::frmInputs(Startup& startup) : startup_(startup)
{
    startup.windows().define(Name, [this](forms::Form& form) { build(form); });
}

forms::Form& frmInputs::form()
{
    return startup_.windows()[Name];
}

bool frmInputs::isLoaded() const
{
    return startup_.windows().isLoaded(Name);
}

void frmInputs::unload()
{
    // Does nothing when the form is not loaded or is already in its own unload.
    if (isLoaded() && !closing_)
        form().unload();
}

forms::TextBox& frmInputs::box(const char* name, int index)
{
    return form().get<forms::TextBox>(QString::fromLatin1(name), index);
}

double frmInputs::typedOrLeadingNumber(const char* name, int index)
{
    const std::string text = textOf(box(name, index));
    // Only a box the user cannot reach on the chosen mesh gets here with a
    // text that is no number (readableOrRefused checks the others first).
    return runtime::typedBoxValue(text).value_or(runtime::leadingNumber(text));
}

bool frmInputs::reachable(forms::TextBox& field)
{
    QWidget* widget = field.widget();
    QWidget* window = form().window();
    // Visibility and enablement are judged relative to the window. A box in a hidden frame, or one
    // disabled by an unticked FRR, is unreachable.
    return widget != nullptr && window != nullptr && widget->isVisibleTo(window) && widget->isEnabledTo(window);
}

bool frmInputs::readableOrRefused(std::int16_t Index, std::int16_t MeshIndex)
{
    // The boxes of both elements of the mesh, row by row as the dialog shows
    // them, so that a refused read leaves none of the mesh's values read.
    std::vector<int> elements{Index};
    // Mesh m holds elements m+1 and m+2. Reading element 3 in mesh 1 checks the boxes of elements
    // 2 and 3; an element outside the mesh is checked alone.
    if (Index == MeshIndex + 1 || Index == MeshIndex + 2)
        elements = {MeshIndex + 1, MeshIndex + 2};
    std::vector<std::pair<const char*, int>> fields;
    auto each = [&](const char* name) {
        for (int e : elements)
            fields.emplace_back(name, e);
    };
    each("txtN");
    fields.emplace_back("txtPhi", -1);
    fields.emplace_back("txtDCO", MeshIndex);
    each("txtAdd");
    each("txtDed");
    each("txtEGB");
    each("txtTTK");
    for (int e : elements)
        if (e == 1 || e == 4)
            fields.emplace_back("txtProtube", e);
    // The first unreadable box that the user can reach is refused. Unreadable boxes the user
    // cannot reach pass and are later read by their leading number.
    for (const auto& [name, index] : fields) {
        forms::TextBox& field = box(name, index);
        const std::string text = textOf(field);
        if (!runtime::typedBoxValue(text) && reachable(field)) {
            refuse(field, runtime::notANumberMessage(fieldCaption(name, index), text));
            return false;
        }
    }
    // The pinion and gear mesh turns the gear by the backlash, which the
    // dialog shows only while both are drawn with a full root radius: a
    // hidden backlash is checked too, and told how to show it.
    if (currentMesh_ == 1 && std::any_of(elements.begin(), elements.end(), [](int e) { return e == 2 || e == 3; })) {
        forms::TextBox& backlash = box("txtBKL");
        const std::string text = textOf(backlash);
        // The backlash is checked whether or not it is visible.
        if (!runtime::typedBoxValue(text)) {
            std::string message = runtime::notANumberMessage(fieldCaption("txtBKL", -1), text);
            if (!reachable(backlash))
                message += " The pinion and gear mesh reads this hidden box; tick \"FRR\" for both the pinion and "
                           "the gear to show it and put it right.";
            refuse(backlash, message);
            return false;
        }
    }
    return true;
}

void frmInputs::refuse(forms::TextBox& field, const std::string& message)
{
    // The count grows even when refusals are quiet; optMesh_Click compares it to learn whether its
    // read was refused.
    ++refusals_;
    if (quietRefusals_)
        return;
    // While the message box is open, a read that arrives returns -1. The flag is cleared at scope
    // exit even if the box throws.
    refusing_ = true;
    const auto done = runtime::onScopeExit([this] { refusing_ = false; });
    try {
        dialogs::messageBox(QString::fromStdString(message), dialogs::OKOnly | dialogs::IconExclamation,
                            QStringLiteral("Vantrope Inputs"));
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error, 0);
        // One description: the refusal first, whole, then why it was not shown.
        startup_.logger().LogMessage("frmInputs", "GetInputs", std::to_string(number),
                                     asSentence(message) + " It could not be shown in a message box: " +
                                         asSentence(description),
                                     "");
    }
    // The dialog comes forward with the refused box focused; errors there are ignored.
    runtime::ignoringNumberedErrors([&] {
        if (QWidget* window = form().window()) {
            window->raise();
            window->activateWindow();
        }
        field.setFocus();
    });
}

std::string frmInputs::ElementCaption(int Index)
{
    // Each caption ends in a space so that a field name can follow, as in "Gear Tool Addendum".
    switch (Index) {
    case 1: return "Pinion Tool ";
    case 2: return "Pinion ";
    case 3: return "Gear ";
    case 4: return "Gear Tool ";
    default: return "";
    }
}

std::int32_t frmInputs::GetInputs(std::int16_t Index, ElementInputs& values, std::int16_t MeshIndex)
{
    // A field that does not exist raises before anything is written.
    if (Index < 1 || Index > 4 || MeshIndex < 0 || MeshIndex > 2)
        runtime::raise(runtime::SubscriptOutOfRange);
    // A read that comes while a refusal is being told draws nothing either.
    if (refusing_ || !readableOrRefused(Index, MeshIndex))
        return -1;
    // Reading into a local means a raise part way leaves the caller's values as they were.
    ElementInputs read;
    // Teeth are rounded half to even: 20.5 gives 20 and 21.5 gives 22.
    read.NumbTeeth = runtime::toInt32(runtime::roundHalfEven(typedOrLeadingNumber("txtN", Index)));
    read.PressAng = typedOrLeadingNumber("txtPhi") * Pi / 180.0;
    read.CenterDist = typedOrLeadingNumber("txtDCO", MeshIndex);
    read.Addendum = typedOrLeadingNumber("txtAdd", Index);
    read.Dedendum = typedOrLeadingNumber("txtDed", Index);
    read.EdgeBreak = typedOrLeadingNumber("txtEGB", Index);
    read.ToothThickness = typedOrLeadingNumber("txtTTK", Index);
    auto ticked = [&](const char* name, int index) {
        return form().get<forms::CheckBox>(QString::fromLatin1(name), index).checkValue() == 1;
    };
    switch (Index) {
    case 1:
    case 4:
        read.Protube = typedOrLeadingNumber("txtProtube", Index);
        read.IntExt = 1;
        read.BackLash = 0;
        read.FRR = true;
        break;
    default:
        read.Protube = 0;
        // The gear is internal (-1) when chkIntExt is unticked; the pinion is always external.
        read.IntExt = Index == 3 && !ticked("chkIntExt", -1) ? -1 : 1;
        // Backlash is read only while the dialog shows the pinion and gear mesh.
        read.BackLash = currentMesh_ == 1 ? typedOrLeadingNumber("txtBKL") : 0.0;
        read.FRR = ticked("chkFRR", Index);
        break;
    }
    values = read;
    return 1;
}

void frmInputs::RedrawActiveMesh()
{
    // The flag is true only when the teeth box is bound, and it is passed on to ReadInputs.
    zeroOffsets_ = boundField_ && boundField_->name() == QStringLiteral("txtN");
    if (startup_.OmeshMaster)
        startup_.OmeshMaster->ActiveMesh().ReadInputs(zeroOffsets_);
}

void frmInputs::build(forms::Form& form)
{
    forms::buildLayout(form, layouts::frmInputs());
    form.setCaption(QStringLiteral("Vantrope Inputs"));
    // The drawing window is what it redraws: the dialog stays in front of it,
    // also when the drawing window comes forward with a dialog of its own
    // (the file dialogs of Open and Save).
    form.keepInFrontOf(startup_.windows().find(QStringLiteral("frmGears")));
    form.setKeyPreview(true);
    form.onLoad.connect([this] { load(); });
    form.onKeyDown.connect([this](int& keyCode, int) { keyDown(keyCode); });
    form.onUnload.connect([this](bool&) {
        if (closing_)
            return;
        // Clearing the binding stops the slider from writing into a closing form.
        closing_ = true;
        boundField_ = nullptr;
        if (startup_.shellServices.FormPosition)
            runtime::ignoringNumberedErrors([&] { startup_.shellServices.FormPosition(*startup_.windows().find(Name), false); });
        runtime::ignoringNumberedErrors([&] {
            // Skipped when the drawing window is already unloading, which is what started this
            // unload.
            if (startup_.windows().isLoaded(QStringLiteral("frmGears")) && !startup_.gears().closing())
                startup_.gears().form().unload();
        });
        startup_.EndProgram(Startup::EndedBy::User);
        closing_ = false;
    });

    // Only the pinion and the gear have FRR boxes.
    for (int i : {2, 3})
        form.get<forms::CheckBox>(QStringLiteral("chkFRR"), i).onClick.connect([this, i] { chkFRR_Click(i); });
    for (int m = 0; m <= 2; ++m)
        form.get<forms::OptionButton>(QStringLiteral("optMesh"), m).onClick.connect([this, m] { optMesh_Click(m); });
    // optMesh_Click puts the chosen mesh's number in this label, and the mesh master receives it
    // as text.
    form.get<forms::Label>(QStringLiteral("lblWhichMesh")).onChange.connect([this] {
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->MeshLabelChanged(
                this->form().get<forms::Label>(QStringLiteral("lblWhichMesh")).caption().toStdString());
    });
    auto& slider = form.get<forms::Slider>(QStringLiteral("sldSlider"));
    slider.setRange(0, SliderMax);
    slider.setSmallChange(200);
    slider.setLargeChange(1000);
    slider.setTicks(false);
    slider.onChange.connect([this] { sliderMoved(); });

    // Positions under these scales: pressure angle 20 sits at 10000, tooth thickness 0.5 at 10000,
    // edge break 0.05 at 1000, and center distance 3 at (3 + 2) * 5000 = 25000.
    static const FieldScale Add{-1, 5000, "Addendum", true, EmptyBox::IsZero, "txtAdd_GotFocus"};
    static const FieldScale Dco{-2, 5000, "Center Distance", false, EmptyBox::HasNoPosition, nullptr};
    static const FieldScale Ded{1, 5000, "Dedendum", true, EmptyBox::HasNoPosition, nullptr};
    static const FieldScale Egb{0, 20000, "Edgbreak", true, EmptyBox::IsZero, "txtEGB_GotFocus"};
    static const FieldScale Phi{0, 500, "Pressure Angle", false, EmptyBox::HasNoPosition, nullptr};
    static const FieldScale Ttk{0, 20000, "Tooth Thickness", true, EmptyBox::HasNoPosition, nullptr};
    // The scales are static and the controls belong to the form, so the references the handlers
    // capture stay valid.
    auto focus = [&](const char* name, int index, const FieldScale& scale) {
        auto& field = form.get<forms::TextBox>(QString::fromLatin1(name), index);
        field.onGotFocus.connect([this, &field, &scale, index] { bind(field, scale, index); });
    };
    for (int i = 1; i <= 4; ++i) {
        focus("txtAdd", i, Add);
        focus("txtDed", i, Ded);
        focus("txtEGB", i, Egb);
        focus("txtTTK", i, Ttk);
        auto& teeth = form.get<forms::TextBox>(QStringLiteral("txtN"), i);
        // Teeth boxes bind through bindTeeth, which can refuse a slider position.
        teeth.onGotFocus.connect([this, &teeth, i] { bindTeeth(teeth, i); });
        form.get<forms::TextBox>(QStringLiteral("txtTTK"), i).onChange.connect([this, i] { txtTTK_Change(i); });
    }
    for (int m = 0; m <= 2; ++m)
        focus("txtDCO", m, Dco);
    focus("txtPhi", -1, Phi);
}

void frmInputs::load()
{
    startup_.trace().write("frmInputs_Load");
    forms::Form& window = form();
    if (startup_.shellServices.FormPosition)
        runtime::ignoringNumberedErrors([&] { startup_.shellServices.FormPosition(window, true); });
    window.move(window.left(), window.top(), 3240, 6285 + (window.height() - window.scaleHeight()));
    // The three center distance boxes share one position, and optMesh_Click shows only one of
    // them.
    box("txtBKL").setLeft(540);
    for (int m = 0; m <= 2; ++m)
        box("txtDCO", m).setLeft(540);
    if (startup_.OmeshMaster)
        startup_.OmeshMaster->SetOptionEvents();
    // Applies both FRR boxes once, so the mesh options, the backlash and the enabled boxes match
    // the ticks at load.
    chkFRR_Click(2);
    chkFRR_Click(3);
    // Set directly, without bind: nothing is highlighted and the slider's scale is not changed.
    boundField_ = &box("txtPhi");
}

void frmInputs::chkFRR_Click(int index)
{
    runtime::ignoringNumberedErrors([&] {
        forms::Form& window = form();
        auto ticked = [&](int i) { return window.get<forms::CheckBox>(QStringLiteral("chkFRR"), i).checkValue() == 1; };
        auto& mesh0 = window.get<forms::OptionButton>(QStringLiteral("optMesh"), 0);
        auto& mesh2 = window.get<forms::OptionButton>(QStringLiteral("optMesh"), 2);
        // A ticked pinion FRR disables mesh 0 and a ticked gear FRR disables mesh 2. Backlash
        // shows only when both are ticked.
        mesh0.setEnabled(!ticked(2));
        mesh2.setEnabled(!ticked(3));
        const bool backlash = ticked(2) && ticked(3);
        window.get<forms::Label>(QStringLiteral("lblBL")).setVisible(backlash);
        box("txtBKL").setVisible(backlash);
        // A selected mesh that has just been disabled gives way to mesh 1.
        if ((!mesh0.enabled() && mesh0.isSelected()) || (!mesh2.enabled() && mesh2.isSelected()))
            window.get<forms::OptionButton>(QStringLiteral("optMesh"), 1).setSelected(true);
        // Only the clicked element's whole depth and thickness boxes follow its tick.
        box("txtDed", index).setEnabled(ticked(index));
        box("txtTTK", index).setEnabled(ticked(index));
    });
}

void frmInputs::optMesh_Click(int index)
{
    forms::Form& window = form();
    runtime::ignoringNumberedErrors([&] { window.get<forms::Label>(QStringLiteral("lblWhichMesh")).setCaption(QString::number(index)); });
    // Set before ReadInputs, so the read that follows decides backlash by the new mesh.
    currentMesh_ = static_cast<std::int16_t>(index);
    runtime::ignoringNumberedErrors([&] {
        for (int m = 0; m <= 2; ++m)
            box("txtDCO", m).setVisible(false);
        for (int i = 1; i <= 4; ++i)
            window.get<forms::Frame>(QStringLiteral("fraGear"), i).setVisible(false);
        box("txtDCO", index).setVisible(true);
        // Mesh 2, for example, shows the gear (frame 3) at 180 and the gear tool (frame 4) at 960.
        auto& left = window.get<forms::Frame>(QStringLiteral("fraGear"), index + 1);
        auto& right = window.get<forms::Frame>(QStringLiteral("fraGear"), index + 2);
        left.setLeft(180);
        right.setLeft(960);
        left.setVisible(true);
        right.setVisible(true);
    });
    // The count before the read; a change means the read was refused and focus went to the refused
    // box.
    const int refusals = refusals_;
    if (startup_.OmeshMaster)
        startup_.OmeshMaster->ActiveMesh().ReadInputs(false);
    // A refused box keeps the focus it was given.
    if (refusals_ == refusals)
        runtime::ignoringNumberedErrors([&] { window.get<forms::Slider>(QStringLiteral("sldSlider")).setFocus(); });
}

void frmInputs::keyDown(int& keyCode)
{
    runtime::ignoringNumberedErrors([&] {
        if (keyCode == KeyEnter) {
            RedrawActiveMesh();
            return;
        }
        // The first such key only moves the focus to the slider; keyCode 0 drops the key.
        if (keyCode == KeyPageUp || keyCode == KeyPageDown || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
            auto& slider = form().get<forms::Slider>(QStringLiteral("sldSlider"));
            if (slider.hasFocus())
                return;
            slider.setFocus();
            // The key only moves the focus; the slider takes the next ones.
            keyCode = 0;
        }
    });
}

void frmInputs::unhighlight()
{
    // Puts back the palette's base color.
    if (boundField_)
        boundField_->setBackColor(QApplication::palette().color(QPalette::Base));
}

void frmInputs::bind(forms::TextBox& field, const FieldScale& scale, int index)
{
    unhighlight();
    // Base and scale change even when the text does not parse, so the slider then writes at this
    // field's scale.
    sliderBase_ = scale.base;
    sliderScale_ = scale.scale;
    try {
        const std::string text = textOf(field);
        // A text that is no number has no position: the thumb stays where it is.
        const std::optional<double> value =
            scale.empty == EmptyBox::IsZero ? runtime::typedBoxValue(text) : runtime::typedNumber(text);
        if (value) {
            // The slider's scale is 16 bits wide: a value beyond it has no position.
            const std::int16_t position =
                runtime::toInt16(runtime::roundHalfEven((*value - sliderBase_) * sliderScale_));
            form().get<forms::Slider>(QStringLiteral("sldSlider")).setValueQuietly(std::clamp<int>(position, 0, SliderMax));
        }
    } catch (const runtime::RuntimeError& error) {
        // Only the addendum and edge break scales name a routine; for the others a failed position
        // is skipped silently.
        if (scale.logRoutine)
            startup_.logger().LogMessage("frmInputs", scale.logRoutine, std::to_string(error.number()),
                                         error.description(), "");
    }
    boundField_ = &field;
    field.setBackColor(QColor(255, 255, 0));
    // For example "Gear Tool Addendum", or "Pressure Angle" for the shared box.
    const std::string caption = (scale.elementCaption ? ElementCaption(index) : std::string()) + scale.caption;
    runtime::ignoringNumberedErrors([&] { form().get<forms::Label>(QStringLiteral("lblControl")).setCaption(QString::fromStdString(caption)); });
}

void frmInputs::bindTeeth(forms::TextBox& field, int index)
{
    static const FieldScale Teeth{0, 100, "teeth", true, EmptyBox::HasNoPosition, nullptr};
    const std::optional<double> typed = runtime::typedBoxValue(textOf(field));
    const double reading = typed.value_or(std::numeric_limits<double>::quiet_NaN());
    // NaN fails both tests, so text that is not a number goes on to bind. Above 327.67 teeth, e.g.
    // 328 giving 32800, or at zero, the slider is unbound.
    if (reading * 100 > 32767 || reading == 0) {
        unhighlight();
        sliderBase_ = Teeth.base;
        sliderScale_ = Teeth.scale;
        // A tool's teeth have no slider position: the slider drives nothing
        // until another field is bound, rather than writing the previous
        // field at this field's scale.
        boundField_ = nullptr;
        return;
    }
    // "16x" is no number: it is bound without moving the thumb.
    bind(field, Teeth, index);
}

void frmInputs::sliderMoved()
{
    runtime::ignoringNumberedErrors([&] {
        // A zero scale would divide by zero below, so nothing is written.
        if (!boundField_ || sliderScale_ == 0)
            return;
        const int position = form().get<forms::Slider>(QStringLiteral("sldSlider")).sliderValue();
        // Position over scale plus base: 6250 under the addendum's scale writes 0.25.
        boundField_->setText(QString::fromStdString(
            runtime::numberText(static_cast<double>(position) / sliderScale_ + sliderBase_)));
    });
    // Redraws even when writing the box failed.
    runtime::ignoringNumberedErrors([&] { RedrawActiveMesh(); });
}

void frmInputs::txtTTK_Change(int index)
{
    // Writing the mate's box can bring its change back here, and the flag stops that second
    // mirror.
    if (thicknessBusy_)
        return;
    thicknessBusy_ = true;
    runtime::ignoringNumberedErrors([&] {
        // A thickness that is no number, or no fraction of the pitch above 0
        // and below 1, fills nothing in its mate: the mate would get a
        // thickness no tooth can have, while the refusal names the box typed.
        auto mirror = [&](int from, int to) {
            const auto thickness = runtime::typedBoxValue(textOf(box("txtTTK", from)));
            // Mates share the circular pitch: a pinion thickness of 0.45 gives the gear 0.55.
            if (thickness && *thickness > 0.0 && *thickness < 1.0)
                box("txtTTK", to).setText(QString::fromStdString(runtime::numberText(1.0 - *thickness)));
        };
        // Mirrors only within the shown mesh. A tool's thickness fills its element's box, and the
        // pinion and gear fill each other.
        if (currentMesh_ == 0 && index == 1)
            mirror(1, 2);
        else if (currentMesh_ == 1 && index == 2)
            mirror(2, 3);
        else if (currentMesh_ == 1 && index == 3)
            mirror(3, 2);
        else if (currentMesh_ == 2 && index == 4)
            mirror(4, 3);
    });
    // Cleared outside the ignoring block, so a swallowed error does not leave it set.
    thicknessBusy_ = false;
}

} // namespace vantrope
