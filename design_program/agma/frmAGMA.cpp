/*
 * Runs the AGMA factors window: it builds the form from its layout, wires each control's events to
 * a handler, and keeps the rating factors (Kv, Kb, Km, Ko, Kr, Yn, Zn, Ch, Cp) in step with the
 * Set Inputs, material, life and contacts boxes by calling the calculator functions of the other
 * agma headers. Shared state lives in state_: StopTheEvents silences the change handlers while the
 * program writes a box, LastChange holds the tag of the last box changed so a factor can be marked
 * as the user's when it loses the focus, and MaterialKey/MaterialRow tie each member to a row of
 * the materials table. The order is build, then connectHandlers, then formLoad; after that, each
 * tab change checks the page being left before the next page is entered. CommitFactors and
 * RateAtDesignLoad gather every box's text, refuse a box that holds no number, rate the allowable
 * powers and write the results to the gear pair and the main window.
 */
#include "frmAGMA.h"

#include "BoxNumber.h"
#include "AgmaCommit.h"
#include "AgmaNotes.h"
#include "AllowablePower.h"
#include "DynamicFactor.h"
#include "EquationLegend.h"
#include "HardnessRatio.h"
#include "LoadDistribution.h"
#include "MaterialChoice.h"
#include "MaterialTree.h"
#include "OverloadReliability.h"
#include "OverrideMark.h"
#include "SetInputs.h"
#include "StressCycles.h"
#include "frmHeatTreatTypes.h"

#include "AgmaWindowLayout.h"

#include "dialogs/MessageBox.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Forms.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "forms/TreeView.h"
#include "forms/Twips.h"
#include "model/FactorText.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace cindrel::agma {

namespace {

namespace Col = MaterialColumn;

// The notes area's height below NotesTop, and a left that puts a picture out of sight.
constexpr double NotesHeight = 1300;
constexpr double OutsideWindow = 20000;

// Names go through Latin-1 and std::string text through fromStdString (UTF-8). indexed joins a tag
// and an index, e.g. ("txtYn", 1) gives "txtYn1", the form the LastChange tags take.
QString q(const char* name) { return QString::fromLatin1(name); }
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string indexed(const char* tag, int index) { return tag + std::to_string(index); }

// Indices of tabMain's tabs; the "pict" control array has one page picture per tab, and the
// per-tab box tables below have TabCount rows.
constexpr int TabCount = 9;
constexpr int MaterialsTab = 1;
constexpr int KbTab = 3;
constexpr int FactorsTab = 7;
constexpr int PowerTab = 8;
// The mouse button value the materials popup menu answers to; any other button opens nothing.
constexpr int RightButton = 2;
// What the design sequence writes for a J or I factor its routine could not work.
constexpr std::string_view FailedGeometryFactor = "failed";

// The boxes of one member that the tree edits.
constexpr const char* MemberBoxes[] = {"txtYoungs", "txtPoissons", "txtBHN", "txtSAC", "txtSAT"};
// With MemberBoxes, these are enabled only for the member cmdPoG_Click makes current; blankMember
// empties the boxes but leaves these checks as they are.
constexpr const char* MemberChecks[] = {"chkReversing", "chkBestMats"};

// The bearing sketch of the Km page: the pinion on its shaft between two
// bearings, with the lengths the page asks for.
void drawBearingSketch(QPainter& painter, const QRect& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = area.width();
    const int h = area.height();
    // The shaft runs across the middle, with a bearing a tenth of the width in from each side and
    // the face two thirds of the way between them: for a width of 300, left is 30, right is 270
    // and faceCentre is 30 + 240 * 2 / 3 = 190.
    const int shaftY = h / 2;
    const int left = w / 10, right = w - w / 10;
    const int faceCentre = left + (right - left) * 2 / 3;
    painter.drawLine(left - 8, shaftY, right + 8, shaftY);
    for (int x : {left, right})
        painter.drawRect(x - 6, shaftY - 14, 12, 28);
    painter.drawRect(faceCentre - 18, shaftY - 30, 36, 60);
    QPen dashed = painter.pen();
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    // Dashed verticals mark the span centre (150 in that example) and the face centre; the gap
    // between them is the offset the top caption names.
    const int spanCentre = (left + right) / 2;
    painter.drawLine(spanCentre, 4, spanCentre, h - 4);
    painter.drawLine(faceCentre, 4, faceCentre, h - 4);
    QFont small = painter.font();
    // Captions are drawn at 0.8 of the painter's font size so that they fit the small picture.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    // Each caption is centred in a box one text line high and elided on the right when it is wider
    // than the box, so a narrow picture cuts the text rather than overlapping it.
    const auto text = [&](int x, int y, int width, const QString& caption) {
        painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignCenter,
                         metrics.elidedText(caption, Qt::ElideRight, width));
    };
    text(left, h - metrics.height() - 2, right - left, QStringLiteral("Length between bearings (S)"));
    text(left, shaftY + 16, spanCentre - left, QStringLiteral("S/2"));
    text(0, 2, w, QStringLiteral("Offset from centerline of face to bearing span centerline"));
    text(0, shaftY - 32 - metrics.height(), spanCentre, QStringLiteral("Centerline of bearing"));
    text(spanCentre, shaftY - 32 - metrics.height(), w - spanCentre, QStringLiteral("Centerline of pinion face"));
}

} // namespace

// The window is only defined here: build runs through the define callback, and form()
// (windows_[WindowName]) is what the public entry points call first so that form_ is set before
// they touch a control.
frmAGMA::frmAGMA(forms::Forms& windows, AgmaWindowServices services)
    : windows_(windows), services_(std::move(services))
{
    forms::Form& window = windows_.define(WindowName, [this](forms::Form& form) { build(form); });
    // The window lives for the whole run: its close box never unloads it.
    // Only the user's close request is refused, and commits with the last
    // move; an unload by code or at program end goes ahead.
    window.onQueryUnload.connect([this](bool& cancel, forms::UnloadReason reason) {
        // Only a close from the control menu is refused. A close with a commit service commits
        // with direction 0, which is neither Next (1) nor Previous (2): CommitFactors then hides
        // cmdNext and hands 0 to pushNextButton.
        if (reason != forms::UnloadReason::FormControlMenu)
            return;
        cancel = true;
        if (services_.pushNextButton)
            CommitFactors(0);
    });
}

frmAGMA::~frmAGMA() = default;

forms::Form& frmAGMA::form() { return windows_[WindowName]; }

// ---------------------------------------------------------------- loading

void frmAGMA::build(forms::Form& form)
{
    // Every build starts from a fresh state: no material, no marks, a length factor of 1 and the
    // finish not edited, so a rebuilt window keeps nothing of its last use.
    form_ = &form;
    state_ = AgmaWindowState{};
    choosingMaterial_ = false;
    lengthFactor_ = 1;
    finishEdited_ = false;
    form.setCaption(QStringLiteral("AGMA Factors"));

    forms::buildLayout(form, layouts::frmAGMA());
    // Only labels taller than 300 twips wrap their text; the one-line captions stay as laid out.
    for (forms::Control* control : form.controls())
        if (auto* label = dynamic_cast<forms::Label*>(control); label != nullptr && label->height() > 300)
            label->setWordWrap(true);
    // The overload options form two columns of fixed-pitch text.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    form.get<forms::Label>(q("lblKoHeading")).setFont(fixed);
    // The seven overload option buttons take the same fixed-pitch font as their heading, so that
    // their columns line up.
    for (int k = 0; k < 7; ++k)
        form.get<forms::OptionButton>(q("optKo"), k).setFont(fixed);
    // The painter looks the picture up again at each paint and draws the sketch at the picture's
    // current size.
    form.get<forms::PictureBox>(q("picKmSketch"))
        .setPainter([&form](QPainter& painter) {
            const auto& sketch = form.get<forms::PictureBox>(q("picKmSketch"));
            drawBearingSketch(painter, sketch.widget()->rect());
        });
    // The design's own values, shown for the rating: typed here they would
    // rate the powers with one face or pitch and the stresses with another.
    for (int k = 1; k < 5; ++k)
        box("txtInps", k).setLocked(true);
    for (int i : {0, 1})
        box("txtJay", i).setLocked(true);
    box("txtEye").setLocked(true);
    // Handlers are connected only after buildLayout has made the controls, since every connection
    // looks its control up by name; formLoad comes last so its writes meet wired controls.
    connectHandlers();
    formLoad();
}

void frmAGMA::formLoad()
{
    // Run notes are written only when a run log service exists; without one they are dropped.
    const auto note = [this](std::string_view text) {
        if (services_.runLog != nullptr)
            services_.runLog->writeRunNote(text);
    };
    note("in frmAGMA_Form_Load");
    // StopTheEvents is held for the whole load, so the writes below start no handler: the
    // "10000000" written to the pinion cycles derives no gear cycles or hours and works no Yn or
    // Zn, since txtLife_Change returns at once.
    FlagScope stop(state_.StopTheEvents);
    forms::Form& form = *form_;
    // The window opens where the main window stands, at its own size.
    if (windows_.isDefined(q("frmMain"))) {
        forms::Form& main = windows_[q("frmMain")];
        // The window takes the main window's left and top and a fixed 10440 by 7500 twips; with no
        // main window it opens at the origin.
        form.move(main.left(), main.top(), 10440, 7500);
    } else {
        form.move(0, 0, 10440, 7500);
    }
    state_.NotesTop = layouts::AgmaNotesTop;

    note("Going to fill Tree-View with materials");
    const std::filesystem::path folder = services_.programFolder ? services_.programFolder() : std::filesystem::path();
    state_.Materials = LoadMaterials(folder, *this, errors());
    FillTreeView();

    for (int i : {0, 1}) {
        auto& combo = form.get<forms::ComboBox>(q("cmbKV"), i);
        combo.clear();
        for (std::string_view item : KvQualityItems)
            combo.addItem(QString::fromLatin1(item.data(), static_cast<int>(item.size())));
    }
    // All page pictures are hidden first. With tab 0 already selected its page is shown directly;
    // otherwise selecting tab 0 goes through tabMain_Click, which shows it.
    for (int tab = 0; tab < TabCount; ++tab)
        setVisible("pict", tab, false);
    form.get<forms::Label>(q("lblHelpText")).move(250, state_.NotesTop, 7395, 1065);
    // The bending equation is the picture shown first.
    form.get<forms::PictureBox>(q("ImaPat")).move(250, state_.NotesTop);
    // The pitting picture starts out of sight at the same left OutsideWindow holds; showEquation
    // brings either picture back.
    form.get<forms::PictureBox>(q("imaPac")).move(20000, state_.NotesTop);
    state_.NotesShown = true;
    auto& tabs = form.get<forms::TabStrip>(q("tabMain"));
    if (tabs.selectedTab() == 0)
        showPage(0);
    else
        tabs.setSelectedTab(0);
    // The pinion is the current member when the window opens, so the member boxes of the gear
    // start disabled.
    cmdPoG_Click(0);
    setText("txtLife", 0, "10000000");
    loadEquationPictures();
    showEquation(false);
    // Without a showEquation service the notes area is shown.
    setNotesShown(services_.showEquation ? services_.showEquation() : true);
}

void frmAGMA::showMaterialsMessage(std::string_view text) { message(std::string(text)); }

void frmAGMA::connectHandlers()
{
    forms::Form& form = *form_;
    // Index -1 names a lone control, 0 and 1 the members of a control array, as the MarkedBoxes
    // test below shows. onClick raises SubscriptOutOfRange for a name and index the form lacks.
    const auto onText = [&form](const char* name, int index, std::function<void()> handler) {
        form.get<forms::TextBox>(q(name), index).onChange.connect(std::move(handler));
    };
    const auto onLabel = [&form](const char* name, int index, std::function<void()> handler) {
        form.get<forms::Label>(q(name), index).onChange.connect(std::move(handler));
    };
    const auto onClick = [&form](const char* name, int index, std::function<void()> handler) {
        forms::Control* control = form.find(q(name), index);
        if (control == nullptr)
            runtime::raise(runtime::SubscriptOutOfRange);
        control->onClick.connect(std::move(handler));
    };
    const auto onLostFocus = [&form](const char* name, int index, std::function<void()> handler) {
        form.get<forms::TextBox>(q(name), index).onLostFocus.connect(std::move(handler));
    };

    auto& tabs = form.get<forms::TabStrip>(q("tabMain"));
    tabs.onTabClick.connect([this](int left) { tabMain_Click(left); });
    auto& tree = form.get<forms::TreeView>(q("TreeView"));
    tree.onNodeClick.connect([this](const QString& key) { TreeView_NodeClick(key); });
    // Shared by the tab strip and the tree: a right-button release opens the materials menu only
    // while the materials tab is selected.
    const auto materialsMenu = [this](const forms::MouseEventArgs& mouse) {
        if (mouse.button == RightButton && form_->get<forms::TabStrip>(q("tabMain")).selectedTab() == MaterialsTab)
            form_->popupMenu(form_->get<forms::MenuItem>(q("mnuMaterials")));
    };
    tabs.onMouseUp.connect(materialsMenu);
    tree.onMouseUp.connect(materialsMenu);
    form.get<forms::MenuItem>(q("mnuExpandAll")).onClick.connect([this] { SetNodesExpanded(true); });
    form.get<forms::MenuItem>(q("mnuCollapseAll")).onClick.connect([this] { SetNodesExpanded(false); });
    form.get<forms::MenuItem>(q("mnuHardnessPatts")).onClick.connect([this] { frmHeatTreatTypes::show(windows_); });

    for (int i : {0, 1}) {
        onClick("cmdPoG", i, [this, i] { cmdPoG_Click(i); });
        onText("txtBHN", i, [this, i] { txtBHN_Change(i); });
        onClick("chkReversing", i, [this, i] { chkReversing_Click(i); });
        onClick("chkBestMats", i, [this, i] { chkBestMats_Click(i); });
        onLabel("lblRecordKey", i, [this, i] { lblRecordKey_Change(i); });
        onText("txtContacts", i, [this, i] { txtContacts_Change(i); });
        onLostFocus("txtContacts", i, [this, i] { txtContacts_LostFocus(i); });
        onClick("cmbKV", i, [this, i] { cmbKV_Click(i); });
        onLabel("lblComboQuality", i, [this, i] { lblComboQuality_Change(i); });
        onText("txtKb", i, [this, i] { txtKb_Change(i); });
        // A change to Yn or Zn only records its tag: nothing is worked from these boxes, and the
        // tag lets a typed value be marked on leaving.
        onText("txtYn", i, [this, i] { state_.LastChange = indexed("txtYn", i); });
        onText("txtZn", i, [this, i] { state_.LastChange = indexed("txtZn", i); });
        // A tick of the conservative check reworks that member's factors even when they are marked
        // (MemberChosen in subYn), and the other member's unless they are marked.
        onClick("chkConservative", i, [this, i] {
            if (!state_.StopTheEvents)
                subYn(CycleRefresh::MemberChosen, i);
        });
        onText("txtSurfaceBHN", i, [this, i] { txtSurfaceBHN_Change(i); });
        for (const char* name : {"txtYoungs", "txtPoissons"})
            onText(name, i, [this, name, i] { elasticData_Change(name, i, box(name, i).text()); });
    }
    for (int k = 0; k < 4; ++k)
        onText("txtKBin", k, [this, k] { txtKBin_Change(k); });
    for (int k = 0; k < 3; ++k)
        onText("txtLife", k, [this, k] { txtLife_Change(k); });
    onText("txtKV", -1, [this] { txtKV_Change(); });

    onClick("chkCE", -1, [this] { chkCE_Click(); });
    onClick("chkCMC", -1, [this] { chkCMC_Click(); });
    // A selected gear-style option writes its index into the hidden label; the label's change
    // handler then selects the options and works Km.
    for (int k = 0; k < 4; ++k)
        onClick("optGearStyle", k, [this, k] {
            if (form_->get<forms::OptionButton>(q("optGearStyle"), k).isSelected())
                setCaption("lbloptGearStyle", -1, std::to_string(k));
        });
    onLabel("lbloptGearStyle", -1, [this] { lbloptGearStyle_Change(); });
    onText("txtKmOffset", -1, [this] { txtKmOffsetOrSpan_Change(); });
    onText("txtKmSpan", -1, [this] {
        state_.LastChange = "txtKmSpan";
        txtKmOffsetOrSpan_Change();
    });
    onLostFocus("txtKmOffset", -1, [this] { bearingLength_LostFocus(true); });
    onLostFocus("txtKmSpan", -1, [this] { bearingLength_LostFocus(false); });

    // Each option handler acts only when its button is now selected; a click that leaves it clear
    // writes no factor.
    for (int k = 0; k < static_cast<int>(OverloadOptions.size()); ++k)
        onClick("optKo", k, [this, k] {
            if (form_->get<forms::OptionButton>(q("optKo"), k).isSelected())
                optKo_Click(k);
        });
    onText("txtKo", -1, [this] { txtKo_Change(); });
    onLabel("lblKoSelection", -1, [this] { lblKoSelection_Change(); });
    for (int k = 0; k < static_cast<int>(ReliabilityOptions.size()); ++k)
        onClick("optKR", k, [this, k] {
            if (form_->get<forms::OptionButton>(q("optKR"), k).isSelected())
                optKR_Click(k);
        });
    onText("txtKr", -1, [this] { txtKr_Change(); });
    onLabel("lblKrSelection", -1, [this] { lblKrSelection_Change(); });

    onText("txtRMS", -1, [this] { txtRMS_Change(); });

    for (int k = 0; k < 5; ++k)
        onText("txtInps", k, [this, k] { txtInps_Change(k); });
    // Next and Previous commit only where a pushNextButton service exists: direction 1 goes
    // forward, 2 back.
    if (services_.pushNextButton) {
        onClick("cmdNext", -1, [this] { CommitFactors(1); });
        onClick("cmdPrevious", -1, [this] { CommitFactors(2); });
    }

    // The stress-cycle equations: the button and the frame take turns.
    onClick("cmdShowZnYnEqs", -1, [this] {
        // Showing the frame hides the button; a click on the frame hides it again and brings the
        // button back.
        setVisible("fraZn", -1, true);
        setVisible("cmdShowZnYnEqs", -1, false);
    });
    onClick("fraZn", -1, [this] {
        setVisible("fraZn", -1, false);
        setVisible("cmdShowZnYnEqs", -1, true);
    });

    // The notes area.
    const auto note = [this, &onClick](const char* name, int index, const char* key) {
        onClick(name, index, [this, key] { ShowNotes(key); });
    };
    note("cmdNotesKV", -1, "Kv");
    note("cmdNotesKb", 0, "Kb");
    note("cmdNotesKb", 1, "Kb");
    note("cmdNotesKM", -1, "Km");
    note("cmdNotesKs", -1, "Ks");
    note("cmdNotesKt", -1, "Kt");
    note("CmdnotesKr", -1, "Kr");
    note("cmdNotesSf", -1, "Sf");
    note("cmdNotesCh", -1, "Ch");
    note("cmdNotesCf", -1, "Cf");
    form.get<forms::MenuItem>(q("mnuAbout")).onClick.connect([this] { ShowNotes("AGMA"); });
    box("txtKt").onDblClick.connect([this] { ShowNotes("Kt"); });
    form.get<forms::MenuItem>(q("mnuNotes")).onClick.connect([this] { mnuNotes_Click(); });
    form.get<forms::MenuItem>(q("mnuPittingEq")).onClick.connect([this] { showEquation(true); });
    form.get<forms::MenuItem>(q("mnuBendEq")).onClick.connect([this] { showEquation(false); });
    auto& pitting = form.get<forms::PictureBox>(q("imaPac"));
    // The same legend handler takes moves and presses: a move (button 0) only updates the
    // description, a press also jumps to the box the legend region names.
    const auto legend = [this](const forms::MouseEventArgs& mouse) { imaPac_MouseMove(mouse.button, mouse.x, mouse.y); };
    pitting.onMouseMove.connect(legend);
    pitting.onMouseDown.connect(legend);
    form.get<forms::Label>(q("lblHelpText")).onMouseMove.connect([this](const forms::MouseEventArgs&) {
        lblHelpText_MouseMove();
    });
    // Moving over the form itself, off the pitting picture, clears the legend description.
    form.onMouseMove.connect([this](const forms::MouseEventArgs&) { setCaption("lblDescription", -1, ""); });

    // The factor boxes whose change handlers above do not record their tag.
    for (const char* name : {"txtCh", "txtSAC", "txtSAT"})
        for (int i : {0, 1})
            onText(name, i, [this, name, i] { factorBox_Change(name, i); });
    // Km, Cf and Cp are lone boxes, so their tag handlers take index -1.
    for (const char* name : {"txtKm", "txtCf", "txtCP"})
        onText(name, -1, [this, name] { factorBox_Change(name, -1); });
    // A marked box is taken as per member when the form has a member 0 of that name; each box then
    // marks its own text when it loses the focus.
    for (const std::string_view boxName : MarkedBoxes) {
        const char* name = boxName.data();
        const bool perMember = form.find(q(name), 0) != nullptr;
        for (int i : perMember ? std::vector<int>{0, 1} : std::vector<int>{-1})
            onLostFocus(name, i, [this, name, i] { factorBox_LostFocus(name, i); });
    }
}

// ---------------------------------------------------------------- notes area

void frmAGMA::ShowNotes(std::string_view key)
{
    // The help text is brought to the front over the equation picture; moving the mouse over it
    // clears it and sends it behind again, showing the picture.
    auto& help = form_->get<forms::Label>(q("lblHelpText"));
    help.setCaption(QString::fromStdString(noteFor(key)));
    help.setZOrder(forms::Control::ZOrder::Front);
}

void frmAGMA::lblHelpText_MouseMove()
{
    auto& help = form_->get<forms::Label>(q("lblHelpText"));
    help.setCaption(QString());
    help.setZOrder(forms::Control::ZOrder::Back);
}

void frmAGMA::mnuNotes_Click()
{
    setNotesShown(!form_->get<forms::MenuItem>(q("mnuNotes")).checked());
}

void frmAGMA::setNotesShown(bool shown)
{
    FlagScope stop(state_.StopTheEvents);
    forms::Form& form = *form_;
    // border is the form's height less its scale height (title bar, menu and frame), rounded; the
    // form then takes NotesTop plus 1300 twips of notes when shown, or NotesTop alone, plus that
    // border.
    const double border = std::round(form.height() - form.scaleHeight());
    form.get<forms::MenuItem>(q("mnuNotes")).setChecked(shown);
    for (forms::Control* control : form.controls())
        if (control->name().startsWith(QStringLiteral("cmdNotes")))
            control->setVisible(shown);
    state_.NotesShown = shown;
    form.setHeight(state_.NotesTop + (shown ? NotesHeight : 0) + border);
    // The menu items for the equations and the About note belong to the notes area and go with it.
    for (const char* name : {"mnuBendEq", "mnuPittingEq", "mnuAbout"})
        form.get<forms::MenuItem>(q(name)).setVisible(shown);
    for (const char* name : {"lblHelpText", "imaPac", "ImaPat", "lblDescription"})
        setVisible(name, -1, shown);
}

// The chosen picture takes the notes area's left of 250 twips and the front; the other is moved
// off to OutsideWindow, and the help caption is cleared so that it does not cover the picture.
void frmAGMA::showEquation(bool pitting)
{
    auto& shown = form_->get<forms::PictureBox>(q(pitting ? "imaPac" : "ImaPat"));
    auto& other = form_->get<forms::PictureBox>(q(pitting ? "ImaPat" : "imaPac"));
    shown.move(250, state_.NotesTop);
    shown.setZOrder(forms::Control::ZOrder::Front);
    setCaption("lblHelpText", -1, "");
    other.move(OutsideWindow, state_.NotesTop);
}

// With the notes area hidden the legend is not followed. Keep leaves the description as it is; a
// region with no tab (below 0) only describes and sends the user nowhere.
void frmAGMA::imaPac_MouseMove(int button, double x, double y)
{
    if (!state_.NotesShown)
        return;
    const LegendHit hit = legendAt(x, y);
    if (hit.line == LegendHit::Line::Keep)
        return;
    setCaption("lblDescription", -1, hit.region != nullptr ? std::string(hit.region->text) : std::string());
    if (button == 0 || hit.region == nullptr || hit.region->tab < 0)
        return;
    // A press on a region selects its tab and focuses the box it names, when the form has that
    // box.
    form_->get<forms::TabStrip>(q("tabMain")).setSelectedTab(hit.region->tab);
    const std::string name(hit.region->box);
    forms::Control* target = form_->find(q(name), hit.region->index);
    if (target != nullptr)
        focus(*target);
}

// Our own drawings of the two rating equations, drawn at the picture's size.
void frmAGMA::loadEquationPictures()
{
    // Each SVG resource is drawn into a white image the size of its picture in pixels, at least
    // one pixel each way so that a picture of zero size still gets an image.
    for (const auto& [name, file] : {std::pair{"imaPac", "pitting-equation"}, std::pair{"ImaPat", "bending-equation"}}) {
        auto& picture = form_->get<forms::PictureBox>(q(name));
        QSvgRenderer renderer(QStringLiteral(":/agma/%1.svg").arg(QString::fromLatin1(file)));
        QImage image(std::max(1, forms::twipsToPixels(picture.width())),
                     std::max(1, forms::twipsToPixels(picture.height())), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        picture.setPicture(image);
    }
}

// ---------------------------------------------------------------- override mark

void frmAGMA::factorBox_Change(const char* name, int Index)
{
    // While events are stopped, only the boxes tagsWhileQuiet names record a tag; changeTag may
    // give no tag, and LastChange then keeps what it had.
    if (state_.StopTheEvents && !tagsWhileQuiet(name))
        return;
    if (const std::optional<std::string> tag = changeTag(name, Index))
        state_.LastChange = *tag;
}

void frmAGMA::factorBox_LostFocus(const char* name, int Index)
{
    forms::TextBox& factor = box(name, Index);
    // An emptied Cp gives the user's own up: the materials' comes back.
    if (std::string_view(name) == "txtCP" && factor.typedSinceFocus() &&
        factor.text().trimmed().isEmpty()) {
        CalcCp();
        return;
    }
    // markedOnLeaving gives the box's new text (the factor with its mark) or nothing. The text is
    // written with events stopped, so the write records no tag of its own.
    const std::optional<std::string> marked = markedOnLeaving(name, Index, factor.text().toStdString(),
                                                              state_.LastChange, factor.typedSinceFocus());
    if (!marked)
        return;
    FlagScope quiet(state_.StopTheEvents);
    factor.setText(q(*marked));
    // A Km marked as the user's no longer comes from the face width, gear style and bearing
    // lengths, so those inputs are cleared with it.
    if (std::string_view(name) == "txtKm")
        clearKmInputs();
}

void frmAGMA::clearKmInputs()
{
    FlagScope quiet(state_.StopTheEvents);
    for (const char* name : {"chkCE", "chkCMC"})
        form_->get<forms::CheckBox>(q(name)).setCheckValue(0);
    // The hidden label records the gear style; emptying it clears all four options.
    setCaption("lbloptGearStyle", -1, "");
    // The two bearing lengths are emptied with events stopped, and the Km equation record goes
    // with them.
    setText("txtKmOffset", -1, "");
    setText("txtKmSpan", -1, "");
    state_.KmEquation.clear();
}

// ---------------------------------------------------------------- controls

forms::TextBox& frmAGMA::box(const char* name, int index) { return form_->get<forms::TextBox>(q(name), index); }

// value() is read whatever the kind of control: a text box's text, a label's caption, a check
// box's value (the commit reads the metric check as "1"). A missing name or index raises
// SubscriptOutOfRange, where setVisible below skips it.
std::string frmAGMA::text(const char* name, int index)
{
    forms::Control* control = form_->find(q(name), index);
    if (control == nullptr)
        runtime::raise(runtime::SubscriptOutOfRange);
    return control->value().toString().toStdString();
}

void frmAGMA::setText(const char* name, int index, const std::string& text)
{
    box(name, index).setText(q(text));
}

void frmAGMA::setCaption(const char* name, int index, const std::string& caption)
{
    form_->get<forms::Label>(q(name), index).setCaption(q(caption));
}

bool frmAGMA::ticked(const char* name, int index)
{
    return form_->get<forms::CheckBox>(q(name), index).checkValue() == forms::CheckValue::Checked;
}

// A name or index the form lacks is skipped quietly.
void frmAGMA::setVisible(const char* name, int index, bool visible)
{
    if (forms::Control* control = form_->find(q(name), index))
        control->setVisible(visible);
}

void frmAGMA::message(const std::string& text, const std::string& title)
{
    dialogs::messageBox(q(text), dialogs::OKOnly, q(title));
}

// No focus is given to a hidden or disabled control, or while the window itself is hidden;
// setFocus can still raise when a container is hidden, and that is caught.
void frmAGMA::focus(forms::Control& control)
{
    if (!control.visible() || !control.enabled() || !form_->visible())
        return;
    try {
        control.setFocus();
    } catch (const runtime::RuntimeError&) {
        // A container of the box is hidden or disabled: the focus stays where it is.
    }
}

// Selecting tab 0 goes through tabMain_Click, which checks the page left before the box gets the
// focus.
void frmAGMA::backToSetInputs(int index)
{
    form_->get<forms::TabStrip>(q("tabMain")).setSelectedTab(0);
    focus(box("txtInps", index));
}

// The silent reporter is one static object shared by all calls; it drops every report.
runtime::ErrorReporter& frmAGMA::errors()
{
    // Without a run log errors go nowhere, as with run notes off.
    static struct : runtime::ErrorReporter {
        void reportError(std::string_view, std::string_view, std::string_view, std::string_view,
                         std::string_view) override {}
    } silent;
    return services_.runLog != nullptr ? static_cast<runtime::ErrorReporter&>(*services_.runLog) : silent;
}

// The error's number and description come from errorTextOf; "other" carries the context text.
void frmAGMA::reportError(const char* routine, const std::exception& error, const char* other)
{
    if (services_.runLog == nullptr)
        return;
    const auto [number, description] = runtime::errorTextOf(error);
    services_.runLog->reportError("frmAGMA", routine, std::to_string(number), description, other);
}

// ---------------------------------------------------------------- tabs

void frmAGMA::showPage(int tab)
{
    for (int page = 0; page < TabCount; ++page)
        setVisible("pict", page, page == tab);
}

// Left is the tab being left and New the one now selected. cmdNext shows on the power tab only and
// the materials menu on the materials tab only. Leaving Set Inputs with a Kv that carries no mark
// works Kv again from the speed.
void frmAGMA::tabMain_Click(int Left)
{
    auto& tabs = form_->get<forms::TabStrip>(q("tabMain"));
    const int New = tabs.selectedTab();
    setVisible("cmdNext", -1, New == PowerTab);
    form_->get<forms::MenuItem>(q("mnuMaterials")).setVisible(New == MaterialsTab);
    if (Left == 0 && !carriesMark(text("txtKV")))
        cmbKV_Click(0);
    lblHelpText_MouseMove();
    // The page picture of the tab left is hidden only when Left is a real tab index.
    if (Left >= 0 && Left < TabCount)
        setVisible("pict", Left, false);
    setVisible("pict", New, true);
    // Going back to the tab left tests nothing: two tabs holding a zero
    // cannot send the strip back and forth.
    if (returningTab_)
        return;

    // shown is the tab whose entry work runs; it becomes the materials tab when Set Inputs is left
    // with a member that has no material.
    int shown = New;
    // The checks run only for a visible window and a real change of tab; while the window loads
    // nothing is held back.
    if (form_->visible() && Left != New) {
        // A box that is no number keeps the user on its page and says so;
        // its first digits would read as a zero, or as some other number.
        // No other page is shown while a Set Inputs box is one: the values
        // worked from it are empty, and their pages would keep the user
        // until one was typed.
        if (const std::optional<ZeroBox> slip = notANumberBoxOf(Left)) {
            refuseNotANumber(Left, *slip);
            return;
        }
        // A page holding a zero keeps the user there without a message: its inner Kb tab is
        // selected when it has one, and the zero box gets the focus.
        if (const std::optional<ZeroBox> zero = zeroBoxOf(Left)) {
            returnToTab(Left);
            if (zero->innerTab >= 0)
                form_->get<forms::TabStrip>(q("TabKb")).setSelectedTab(zero->innerTab);
            focus(box(zero->name, zero->index));
            return;
        }
        const bool materialsComplete = hasMaterial(0) && hasMaterial(1);
        // Leaving Set Inputs for any page but materials while either member lacks a material sends
        // the strip to the materials tab and enters that tab instead.
        if (Left == 0 && !materialsComplete && New != MaterialsTab) {
            returnToTab(MaterialsTab);
            shown = MaterialsTab;
        } else if (Left == MaterialsTab) {
            bool modulusMissing = !materialsComplete;
            for (int i : {0, 1})
                if (const std::optional<MaterialRecord> material = materialOf(i))
                    modulusMissing = modulusMissing || material->text(Col::Modulus).empty();
            if (modulusMissing) {
                if (New != 0)
                    returnToTab(MaterialsTab);
                return;
            }
        }
    }
    tabEntry(shown);
}

void frmAGMA::returnToTab(int tab)
{
    // returningTab_ is held across the selection, so the nested tabMain_Click shows the page but
    // tests nothing.
    FlagScope returning(returningTab_);
    form_->get<forms::TabStrip>(q("tabMain")).setSelectedTab(tab);
}

void frmAGMA::tabEntry(int tab)
{
    // On the factors tab, with Ch in use, each member's surface hardness comes from its material's
    // surface hardness column, or from its BHN box when that column is empty. Each write runs
    // txtSurfaceBHN_Change unless events are stopped, so Ch is worked again.
    if (tab == FactorsTab && state_.ChApplies) {
        for (int i : {0, 1}) {
            const std::optional<MaterialRecord> material = materialOf(i);
            const std::string surface = material ? material->text(Col::SurfaceHardness) : std::string();
            setText("txtSurfaceBHN", i, surface.empty() ? text("txtBHN", i) : surface);
        }
    }
    // Entering the power tab rates the allowable powers at once.
    if (tab == PowerTab)
        CalcAllowablePower();
}

// The third field is the inner Kb tab to select. The first listed box whose number is zero, or
// that numberInBox reads no number from (value_or(0)), is returned; e.g. a Kv box of "0" on tab 2
// gives txtKV.
std::optional<frmAGMA::ZeroBox> frmAGMA::zeroBoxOf(int tab)
{
    static const std::vector<ZeroBox> boxesOf[TabCount] = {
        {{"txtInps", 0, -1}},
        {},
        {{"txtKV", -1, -1}},
        {{"txtKb", 0, 0}, {"txtKb", 1, 1}},
        {{"txtKm", -1, -1}},
        {{"txtKo", -1, -1}, {"txtKs", -1, -1}, {"txtKt", -1, -1}, {"txtKr", -1, -1}},
        {{"txtYn", 0, -1}, {"txtYn", 1, -1}, {"txtZn", 0, -1}, {"txtZn", 1, -1}},
        {{"txtSf", 0, -1}, {"txtSf", 1, -1}, {"txtSh", 0, -1}, {"txtSh", 1, -1}, {"txtCh", 0, -1}, {"txtCh", 1, -1},
         {"txtCf", -1, -1}},
        {},
    };
    // A tab index outside 0 to 8, such as -1, has no boxes to test.
    if (tab < 0 || tab >= TabCount)
        return std::nullopt;
    for (const ZeroBox& zero : boxesOf[tab])
        if (numberInBox(zero.name, text(zero.name, zero.index)).value_or(0) == 0)
            return zero;
    return std::nullopt;
}

// On the materials page the third field holds the member the box belongs to; refuseNotANumber
// makes that member current.
std::optional<frmAGMA::ZeroBox> frmAGMA::notANumberBoxOf(int tab)
{
    // The boxes each page takes typed numbers in, in the page's order; the
    // inner Kb tab (or the member of the materials page) beside each.
    static const std::vector<ZeroBox> boxesOf[TabCount] = {
        {{"txtInps", 0, -1}, {"txtInps", 1, -1}, {"txtInps", 2, -1}, {"txtInps", 3, -1}, {"txtInps", 4, -1},
         {"txtJay", 0, -1}, {"txtJay", 1, -1}, {"txtEye", -1, -1}},
        {{"txtYoungs", 0, 0}, {"txtPoissons", 0, 0}, {"txtBHN", 0, 0}, {"txtSAC", 0, 0}, {"txtSAT", 0, 0},
         {"txtYoungs", 1, 1}, {"txtPoissons", 1, 1}, {"txtBHN", 1, 1}, {"txtSAC", 1, 1}, {"txtSAT", 1, 1},
         {"txtCP", -1, -1}},
        {{"txtKV", -1, -1}},
        {{"txtKBin", 0, 0}, {"txtKBin", 1, 0}, {"txtKb", 0, 0}, {"txtKBin", 2, 1}, {"txtKBin", 3, 1}, {"txtKb", 1, 1}},
        {{"txtKmSpan", -1, -1}, {"txtKmOffset", -1, -1}, {"txtKm", -1, -1}},
        {{"txtKo", -1, -1}, {"txtKr", -1, -1}, {"txtKt", -1, -1}, {"txtKs", -1, -1}},
        {{"txtYn", 0, -1}, {"txtYn", 1, -1}, {"txtZn", 0, -1}, {"txtZn", 1, -1}, {"txtLife", 0, -1},
         {"txtLife", 1, -1}, {"txtLife", 2, -1}, {"txtContacts", 0, -1}, {"txtContacts", 1, -1}},
        {{"txtSf", 0, -1}, {"txtSf", 1, -1}, {"txtSh", 0, -1}, {"txtSh", 1, -1}, {"txtCf", -1, -1},
         {"txtRMS", -1, -1}, {"txtSurfaceBHN", 0, -1}, {"txtSurfaceBHN", 1, -1}, {"txtCh", 0, -1}, {"txtCh", 1, -1}},
        {},
    };
    if (tab < 0 || tab >= TabCount)
        return std::nullopt;
    for (const ZeroBox& slip : boxesOf[tab]) {
        // A box missing from the form, or not reachable, is passed over, so a hidden option's box
        // never stops the user.
        forms::Control* control = form_->find(q(slip.name), slip.index);
        if (control == nullptr || !reachable(*control))
            continue;
        const std::string typed = text(slip.name, slip.index);
        // A geometry factor whose routine failed: the power tab names it.
        if (tab == 0 && typed == FailedGeometryFactor)
            continue;
        // notANumberSlip gives the message for a box that holds no number; a box it has no message
        // for passes.
        if (notANumberSlip(slip.name, slip.index, typed))
            return slip;
    }
    return std::nullopt;
}

// Shown once its page, inner tab or member is chosen: the box and the frames
// around it are not hidden. A box the user cannot reach is never refused.
bool frmAGMA::reachable(const forms::Control& control) const
{
    // The walk goes from the control up through its containers. The page pictures and the two tab
    // strips are passed over because they are hidden only while another page is shown, so a box on
    // any page can count as reachable; refuseUnreadable tests every page.
    for (const forms::Control* each = &control; each != nullptr; each = each->container()) {
        const QString name = each->name();
        if (name == QStringLiteral("pict") || name == QStringLiteral("TabKb") || name == QStringLiteral("tabMain"))
            continue;
        if (!each->visible())
            return false;
    }
    return true;
}

// The page, then the inner Kb tab or the member, is chosen before the message, and the box gets
// the focus after it.
void frmAGMA::refuseNotANumber(int tab, const ZeroBox& slip)
{
    returnToTab(tab);
    if (tab == KbTab && slip.innerTab >= 0)
        form_->get<forms::TabStrip>(q("TabKb")).setSelectedTab(slip.innerTab);
    if (tab == MaterialsTab && slip.innerTab >= 0)
        cmdPoG_Click(slip.innerTab);
    message(*notANumberSlip(slip.name, slip.index, text(slip.name, slip.index)));
    focus(box(slip.name, slip.index));
}

// A member has a material only with a key whose leading number is not zero and a row that
// materialOf finds in the table.
bool frmAGMA::hasMaterial(int member) const
{
    const std::string& key = state_.MaterialKey[static_cast<std::size_t>(member)];
    return !key.empty() && leadingBoxNumberOrZero(key) != 0 && materialOf(member).has_value();
}

// ---------------------------------------------------------------- set inputs

void frmAGMA::txtInps_Change(int Index)
{
    // The tag is "txtInps" with the index, e.g. "txtInps4" for the ratio.
    if (state_.StopTheEvents)
        return;
    state_.LastChange = indexed("txtInps", Index);
    followSetInput(Index);
}

// setInputsChanged decides from the box at Index, every Set Inputs, life and contacts box, and the
// marks on Kv and Km, which dependents follow; the texts are held in locals for as long as that
// call reads them.
void frmAGMA::followSetInput(int Index)
{
    const std::array<std::string, 5> inps = {text("txtInps", 0), text("txtInps", 1), text("txtInps", 2),
                                             text("txtInps", 3), text("txtInps", 4)};
    const std::array<std::string, 3> life = {text("txtLife", 0), text("txtLife", 1), text("txtLife", 2)};
    const std::array<std::string, 2> contacts = {text("txtContacts", 0), text("txtContacts", 1)};
    SetInputsBoxes boxes;
    boxes.inps = {inps[0], inps[1], inps[2], inps[3], inps[4]};
    boxes.life = {life[0], life[1], life[2]};
    boxes.contacts = {contacts[0], contacts[1]};
    boxes.kvMarked = carriesMark(text("txtKV"));
    boxes.kmMarked = carriesMark(text("txtKm"));
    const SetInputsChange change = setInputsChanged(Index, boxes);
    {
        // Both cycles are written before the factors follow them.
        FlagScope guard(state_.LifeGuard);
        if (change.pinionCycles)
            setText("txtLife", 0, *change.pinionCycles);
        if (change.gearCycles)
            setText("txtLife", 1, *change.gearCycles);
    }
    const std::optional<std::string>* cycles[] = {&change.pinionCycles, &change.gearCycles};
    // A cycles result that is an empty string empties that member's unmarked Yn and Zn and their
    // equation labels, rather than working factors from no cycles.
    for (int i : {0, 1})
        if (*cycles[i] && (*cycles[i])->empty())
            emptyStressCycleFactors(i);
    if (change.stressCyclesFollow())
        subYn(CycleRefresh::Unmarked);
    if (change.emptyKm) {
        setText("txtKm", -1, "");
        state_.KmEquation.clear();
    }
    // Km comes from the face width and pitch diameter, so it is worked again when setInputsChanged
    // asks; an emptied Km also loses its equation record.
    if (change.recomputeKm)
        CalcKm();
    // cmbKV_Click(0) works Kv again from the two quality lists and the speed.
    if (change.recomputeKv)
        cmbKV_Click(0);
    // A Ch the user typed is theirs, as any marked factor is.
    if (change.recomputeCh && !carriesMark(text("txtCh", 1)))
        txtSurfaceBHN_Change(0);
}

// form() loads the window first. A run with events stopped works nothing.
void frmAGMA::WorkFactorsAgain()
{
    form();
    if (state_.StopTheEvents)
        return;
    // The speed's cycles and Kv, the ratio's gear cycles and Ch (the stress
    // cycle factors follow the cycles), then Km from the face and diameter.
    for (int index : {0, 4, 1})
        followSetInput(index);
    // Materials that give the gear no hardness ratio gain: Ch is 1, not the
    // gain of the materials before.
    if (!state_.ChApplies && !carriesMark(text("txtCh", 1)))
        setText("txtCh", 1, "1.0");
    // Each member's Kb is worked from its rim inputs (a marked Kb is kept), and Cp from the
    // elastic data.
    for (int member : {0, 1})
        workRimFactor(member);
    CalcCp();
    // No box was typed: none is marked when it next loses the focus.
    state_.LastChange = "WorkFactorsAgain";
}

// Each member's material is taken again from the key the design recorded.
void frmAGMA::DesignRead()
{
    lblRecordKey_Change(0);
    lblRecordKey_Change(1);
    // What follows is worked from the values just read: the design still
    // reads as unchanged, and closing it asks for no save.
    std::vector<forms::Control*> worked;
    // Only the controls not already changed are collected: the scope exit clears the changed flag
    // the work below gives them, while a box already changed keeps its flag.
    for (const auto& [name, index] : {std::pair{"txtKb", 0}, std::pair{"txtKb", 1}, std::pair{"lblKoSelection", -1},
                                      std::pair{"lblKrSelection", -1}})
        if (forms::Control* control = form_->find(q(name), index); control != nullptr && !control->isChanged())
            worked.push_back(control);
    const auto unchanged = runtime::onScopeExit([&worked] {
        for (forms::Control* control : worked)
            control->clearChanged();
    });
    for (int member : {0, 1})
        workRimFactor(member);
    // The Ko and Kr options are chosen from the factors read; an option already recorded that
    // gives the same factor stays.
    recordOptionOfFactor(
        "txtKo", "lblKoSelection", static_cast<int>(OverloadOptions.size()),
        [](std::string_view ko) { return overloadOptionFor(ko); },
        [](int k) { return OverloadOptions[static_cast<std::size_t>(k)].factor; });
    recordOptionOfFactor(
        "txtKr", "lblKrSelection", static_cast<int>(ReliabilityOptions.size()),
        [](std::string_view kr) { return reliabilityOptionFor(kr); },
        [](int k) { return ReliabilityOptions[static_cast<std::size_t>(k)].factor; });
}

// unreadableSetInput names the first Set Inputs box that holds no number, if any.
std::optional<PowerBox> frmAGMA::setInputsSlip()
{
    const std::array<std::string, 5> inps = {text("txtInps", 0), text("txtInps", 1), text("txtInps", 2),
                                             text("txtInps", 3), text("txtInps", 4)};
    return unreadableSetInput({inps[0], inps[1], inps[2], inps[3], inps[4]});
}

// ---------------------------------------------------------------- allowable power

void frmAGMA::CalcAllowablePower()
{
    if (state_.StopTheEvents)
        return;
    // No power while a Set Inputs box holds no number: the factors worked
    // from it (Ch from the ratio, Km from the face) are empty, and are not
    // the fault to name. The user goes back to that box.
    if (const std::optional<PowerBox> slip = setInputsSlip()) {
        // The power labels are voided first, so no figure from earlier inputs stays beside the
        // message.
        voidAllowablePower();
        message(powerFailureMessage(*slip, text("txtInps", slip->index)));
        backToSetInputs(slip->index);
        return;
    }
    const PowerResult result = showPowersAsTheyStand();
    if (!result.ok()) {
        const std::optional<PowerBox> fault = tellPowerFailure(result);
        if (!fault)
            return;
        // A Set Inputs box leads back to that box. Any other named box leads to the materials
        // page; a modulus or Poisson's ratio also makes its member current and focuses it, while
        // Cp and the rest only show the page.
        if (fault->name == "txtInps") {
            backToSetInputs(fault->index);
            return;
        }
        returnToTab(MaterialsTab);
        if (fault->name == "txtYoungs" || fault->name == "txtPoissons") {
            cmdPoG_Click(fault->index);
            focus(box(std::string(fault->name).c_str(), fault->index));
        }
        return;
    }
}

PowerResult frmAGMA::showPowersAsTheyStand()
{
    // Either way the power labels show the current result: the powers, or their names with the
    // limit label hidden.
    PowerResult power = allowablePower(powerInputs());
    if (power.ok())
        showAllowablePower(*power.powers);
    else
        voidAllowablePower();
    return power;
}

std::optional<PowerBox> frmAGMA::tellPowerFailure(const PowerResult& result)
{
    // Failed geometry factors are told first and on their own: the caller gets no box and the user
    // is sent nowhere.
    if (markFailedFactors())
        return std::nullopt;
    PowerBox fault = result.fault;
    // A Cp that is missing is named by the elastic data it lacks.
    if (fault.name == "txtCP" && !(typedBoxNumber(text("txtCP")).value_or(0) > 0)) {
        const std::array<std::string, 2> modulus = {text("txtYoungs", 0), text("txtYoungs", 1)};
        const std::array<std::string, 2> poisson = {text("txtPoissons", 0), text("txtPoissons", 1)};
        if (const std::optional<PowerBox> elastic = elasticDataFault({modulus[0], modulus[1]}, {poisson[0], poisson[1]}))
            fault = *elastic;
    }
    // A result that names no box gives the message an empty text.
    const std::string faultText = fault.name.empty() ? std::string() : text(std::string(fault.name).c_str(), fault.index);
    message(powerFailureMessage(fault, faultText));
    return fault;
}

// A geometry factor whose routine failed comes over as no number: the power
// tab names it in the powers it would give, and says so.
bool frmAGMA::markFailedFactors()
{
    // A factor counts as failed unless it reads as a positive number: "failed", an empty box, "0"
    // or "-1" all count.
    const auto failed = [this](const char* name, int index) { return !(typedBoxNumber(text(name, index)).value_or(0) > 0); };
    std::string said;
    if (failed("txtEye", -1)) {
        for (int i : {0, 1})
            setCaption("lblPac", i, "I failed");
        said += "The I geometry factor failed: no allowable pitting power is calculated.";
    }
    for (int i : {0, 1}) {
        if (!failed("txtJay", i))
            continue;
        setCaption("lblPat", i, "J failed");
        said += std::string(said.empty() ? "" : "\r\n") + (i == 0 ? "Pinion" : "Gear") +
                " J geometry factor failed: no allowable bending power is calculated for it.";
    }
    if (said.empty())
        return false;
    message(said);
    return true;
}

PowerInputs frmAGMA::powerInputs()
{
    PowerInputs in;
    in.np = text("txtInps", 0);
    in.F = text("txtInps", 1);
    in.d = text("txtInps", 2);
    in.Pd = text("txtInps", 3);
    in.I = text("txtEye");
    in.Ko = text("txtKo");
    in.Kv = text("txtKV");
    in.Ks = text("txtKs");
    in.Km = text("txtKm");
    in.Cf = text("txtCf");
    in.Kt = text("txtKt");
    in.Kr = text("txtKr");
    in.Cp = text("txtCP");
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        in.J[m] = text("txtJay", i);
        in.Zn[m] = text("txtZn", i);
        in.Ch[m] = text("txtCh", i);
        in.Sh[m] = text("txtSh", i);
        in.Yn[m] = text("txtYn", i);
        in.Kb[m] = text("txtKb", i);
        in.SF[m] = text("txtSf", i);
        in.SAC[m] = text("txtSAC", i);
        in.SAT[m] = text("txtSAT", i);
    }
    return in;
}

void frmAGMA::showAllowablePower(const AllowablePowers& powers)
{
    // Captions 0 and 1 are the pitting powers of pinion and gear, 2 and 3 the bending ones; k % 2
    // picks the member.
    const char* labels[] = {"lblPac", "lblPac", "lblPat", "lblPat"};
    for (int k = 0; k < 4; ++k)
        setCaption(labels[k], k % 2, powers.caption(k));
    state_.AllowablePowerTable = powers.table();
    state_.LowestAllowablePower = powers.lowestPower();
    // The limit label is placed 50 twips to the right of the lowest power's label, at its top;
    // e.g. lowest 3 is the gear's bending label lblPat(1).
    auto& lowest = form_->get<forms::Label>(q(labels[powers.lowest]), powers.lowest % 2);
    auto& limit = form_->get<forms::Label>(q("lblLimitT"));
    limit.move(lowest.left() + lowest.width() + 50, lowest.top());
    limit.setVisible(true);
}

CommitTexts frmAGMA::commitTexts()
{
    CommitTexts t;
    const auto single = [this](std::string& into, const char* name) { into = text(name); };
    single(t.Cf, "txtCf");
    single(t.Km, "txtKm");
    single(t.Ko, "txtKo");
    single(t.Kr, "txtKr");
    single(t.Ks, "txtKs");
    single(t.Kt, "txtKt");
    single(t.Kv, "txtKV");
    // The finish is committed only after the user has edited it since the last commit; otherwise
    // its text stays empty.
    if (finishEdited_)
        single(t.rms, "txtRMS");
    t.speed = text("txtInps", 0);
    t.faceWidth = text("txtInps", 1);
    t.pitchDiameter = text("txtInps", 2);
    t.diametralPitch = text("txtInps", 3);
    t.ratio = text("txtInps", 4);
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        t.Ch[m] = text("txtCh", i);
        t.Kb[m] = text("txtKb", i);
        t.SF[m] = text("txtSf", i);
        t.Sh[m] = text("txtSh", i);
        t.Yn[m] = text("txtYn", i);
        t.Zn[m] = text("txtZn", i);
        t.Youngs[m] = text("txtYoungs", i);
        t.Poissons[m] = text("txtPoissons", i);
        t.SAC[m] = text("txtSAC", i);
        t.SAT[m] = text("txtSAT", i);
        t.matSourceType[m] = text("lblMatSourceType", i);
        t.matSource[m] = text("lblMatSource", i);
    }
    for (int k = 0; k < 3; ++k)
        t.life[static_cast<std::size_t>(k)] = text("txtLife", k);
    for (int i : {0, 1})
        t.contacts[static_cast<std::size_t>(i)] = text("txtContacts", i);
    t.kmEquation = state_.KmEquation;
    return t;
}

// The page boxes go first, page by page from tab 0 to tab 8, and the first box found stops the
// commit; unreadableBox then tests the gathered texts.
bool frmAGMA::refuseUnreadable(const CommitTexts& t)
{
    // The calculators' inputs first, as their factors are worked from them.
    for (int tab = 0; tab < TabCount; ++tab) {
        if (const std::optional<ZeroBox> slip = notANumberBoxOf(tab)) {
            refuseNotANumber(tab, *slip);
            return true;
        }
    }
    const std::optional<UnreadableBox> fault = unreadableBox(t);
    if (!fault)
        return false;
    returnToTab(fault->tab);
    // The index names the member on the materials page and the inner tab on the Kb page.
    if (fault->tab == MaterialsTab && fault->index >= 0)
        cmdPoG_Click(fault->index);
    if (fault->tab == KbTab && fault->index >= 0)
        form_->get<forms::TabStrip>(q("TabKb")).setSelectedTab(fault->index);
    message(fault->message);
    focus(box(fault->name.c_str(), fault->index));
    return true;
}

std::optional<CommitResult> frmAGMA::commitToPair(const CommitTexts& t, model::T_Set& pair, bool keepLoad)
{
    forms::Form* main = windows_.isDefined(q("frmMain")) ? &windows_[q("frmMain")] : nullptr;
    const auto mainText = [main](const char* name) {
        forms::Control* control = main != nullptr ? main->find(q(name), -1) : nullptr;
        return control != nullptr ? control->value().toString().toStdString() : std::string();
    };
    CommitMainSide side;
    side.powerHowInput = mainText("lblPowerHowInput");
    // Metric units hold when the main window's metric check reads "1"; a main window without that
    // check reads as not metric. Each factor service that is absent gives 1.0.
    side.metric = mainText("chkMetricUnits") == "1";
    side.pressureFactor = services_.pressureFactor ? services_.pressureFactor() : 1.0;
    side.rmsFactor = services_.rmsFactor ? services_.rmsFactor() : 1.0;
    side.keepLoad = keepLoad;

    CommitResult result = commitFactors(t, side, pair, errors());
    // A refused commit writes nothing to the main window and keeps finishEdited_ as it stands.
    if (result.refused)
        return std::nullopt;
    finishEdited_ = false;
    // committedPowers_ records whether the commit left a power table, so RateAtDesignLoad tells a
    // later loss of powers only when there were powers to lose.
    committedPowers_ = result.powerTable.has_value();
    if (main == nullptr)
        return result;
    // Each box on its own: a main window without one of them skips it.
    for (const MainWindowWrite& write : result.writes) {
        // A write the main window refuses is reported, and the remaining writes still go ahead.
        if (forms::Control* control = main->find(q(write.name), write.index)) {
            try {
                control->setValue(q(write.text));
            } catch (const runtime::RuntimeError& error) {
                reportError("CommitFactors", error, write.name.c_str());
            }
        }
    }
    // The power frame is shown only when the result asks for it; it is never hidden here.
    if (forms::Control* frame = main->find(q("fraAGMA_HPs"), -1); frame != nullptr && result.showPowerFrame)
        frame->setVisible(true);
    return result;
}

void frmAGMA::CommitFactors(std::int32_t direction)
{
    CommitTexts t = commitTexts();
    // A box that holds no number stops the commit before anything changes:
    // the user stays on the window, on the box at fault.
    if (refuseUnreadable(t))
        return;

    // The power of the boxes as they stand now, without a word.
    t.powers = showPowersAsTheyStand().powers;

    model::T_Set* pair = services_.pair ? services_.pair() : nullptr;
    std::optional<CommitResult> result;
    // With a pair, a refused commit stops everything: the main window is not moved and no
    // navigation follows. With no pair nothing is committed, and all4Horsepowers gets no table.
    if (pair != nullptr && !(result = commitToPair(t, *pair, false)))
        return;
    // The main window takes this window's position only after a commit.
    if (result && windows_.isDefined(q("frmMain")))
        windows_[q("frmMain")].move(form_->left(), form_->top());
    if (services_.all4Horsepowers)
        services_.all4Horsepowers(result ? result->powerTable : std::nullopt);
    // cmdNext is hidden for any direction but forward.
    if (direction != 1)
        setVisible("cmdNext", -1, false);
    if (services_.pushNextButton)
        services_.pushNextButton(direction);
}

bool frmAGMA::RateAtDesignLoad()
{
    // While events are stopped nothing is rated, and the call still reports success.
    if (state_.StopTheEvents)
        return true;
    // What the speed drives, and every other unmarked factor, worked again:
    // a design read in may hold cycles of another speed beside the hours it
    // was saved with, or factors another design's pass left.
    WorkFactorsAgain();
    model::T_Set* pair = services_.pair ? services_.pair() : nullptr;
    // The load step may have changed a modulus or a Poisson's ratio since
    // the commit: the powers are rated with the elastic data it read, the
    // ones its table shows, and the window shows them too.
    if (pair != nullptr)
        takeElasticData(*pair);
    CommitTexts t = commitTexts();
    // An unreadable box ends the rating with false after the user has been sent to it; this is the
    // only way the call returns false.
    if (refuseUnreadable(t))
        return false;
    const PowerResult power = showPowersAsTheyStand();
    // Powers that were there and are gone are told; none before, none said again.
    if (!power.ok() && committedPowers_)
        tellPowerFailure(power);
    t.powers = power.powers;
    // The load is kept (keepLoad) in this commit, and a refused commit hands all4Horsepowers no
    // table.
    const std::optional<CommitResult> result = pair != nullptr ? commitToPair(t, *pair, true) : std::nullopt;
    if (services_.all4Horsepowers)
        services_.all4Horsepowers(result ? result->powerTable : std::nullopt);
    return true;
}

// No stale or half-new figure stays after a failure.
void frmAGMA::voidAllowablePower()
{
    // The labels go back to their names "Pac" and "Pat", and the table and lowest power are reset
    // to empty and 0.
    for (int i : {0, 1}) {
        setCaption("lblPac", i, "Pac");
        setCaption("lblPat", i, "Pat");
    }
    setVisible("lblLimitT", -1, false);
    state_.AllowablePowerTable = {};
    state_.LowestAllowablePower = 0;
}

// ---------------------------------------------------------------- materials

std::optional<MaterialRecord> frmAGMA::materialOf(int member) const
{
    // Row 0 means no material; a row from 1 to rowCount() - 1 is read from the table, e.g. a
    // MaterialRow of 0 or of rowCount() gives nothing.
    const int row = state_.MaterialRow[static_cast<std::size_t>(member)];
    if (row <= 0 || row >= state_.Materials.rowCount())
        return std::nullopt;
    return state_.Materials.record(row);
}

std::string frmAGMA::materialPathOf(int member) const
{
    const std::string& key = state_.MaterialKey[static_cast<std::size_t>(member)];
    const auto& tree = form_->get<forms::TreeView>(q("TreeView"));
    // A key the tree has no node for gives an empty path.
    return tree.hasNode(q(key)) ? tree.fullPath(q(key)).toStdString() : std::string();
}

void fillMaterialTree(forms::TreeView& tree, const MaterialsTable& table)
{
    // The tree is cleared and sorted, and each node is added under its relative key with the
    // relationship materialTreeNodes gives it.
    tree.clear();
    tree.setSorted(true);
    for (const MaterialNode& node : materialTreeNodes(table))
        tree.addNode(q(node.relativeKey), static_cast<forms::TreeView::Relationship>(node.relationship), q(node.key),
                     q(node.text));
}

void frmAGMA::FillTreeView()
{
    try {
        fillMaterialTree(form_->get<forms::TreeView>(q("TreeView")), state_.Materials);
    } catch (const std::exception& error) {
        // A table that cannot fill the tree is reported, and the tree keeps what it was given up
        // to that point.
        reportError("FillTreeView", error, "Probably error with materials");
    }
}

void frmAGMA::SetNodesExpanded(bool Expanded)
{
    auto& tree = form_->get<forms::TreeView>(q("TreeView"));
    // Every node with a parent sets that parent, so each node that has children is expanded or
    // collapsed; the childless ones are left as they are.
    for (int position = 0; position < tree.nodeCount(); ++position) {
        const QString parent = tree.parentKey(tree.nodeKey(position));
        if (!parent.isEmpty())
            tree.setExpanded(parent, Expanded);
    }
}

void frmAGMA::ExpandSelect(const std::string& NodeKey)
{
    // An empty key, or one whose row number is 0, selects nothing; a key the tree has no node for
    // is reported as error 35601.
    if (NodeKey.empty() || materialRowOfKey(NodeKey) == 0)
        return;
    auto& tree = form_->get<forms::TreeView>(q("TreeView"));
    if (!tree.hasNode(q(NodeKey))) {
        reportError("ExpandSelect NodeKey", runtime::RuntimeError(35601),
                    "Trouble setting material tree node to file value.");
        return;
    }
    // Every ancestor up to the root is expanded, so the selected node can be shown.
    for (QString parent = tree.parentKey(q(NodeKey)); !parent.isEmpty(); parent = tree.parentKey(parent))
        tree.setExpanded(parent, true);
    tree.select(q(NodeKey));
    tree.ensureVisible(q(NodeKey));
}

// Only the current member's material boxes and checks are enabled, and its button is set at 14
// points against 12 for the other; the notes caption is cleared and the member's material is
// selected in the tree.
void frmAGMA::cmdPoG_Click(int Index)
{
    state_.CurrentMember = Index;
    for (int member : {0, 1}) {
        const bool current = member == Index;
        for (const char* name : MemberBoxes)
            form_->get<forms::TextBox>(q(name), member).setEnabled(current);
        for (const char* name : MemberChecks)
            form_->get<forms::CheckBox>(q(name), member).setEnabled(current);
        auto& button = form_->get<forms::CommandButton>(q("cmdPoG"), member);
        QFont font = button.font();
        font.setPointSize(current ? 14 : 12);
        button.setFont(font);
    }
    setCaption("lblNotes", -1, "");
    ExpandSelect(state_.MaterialKey[static_cast<std::size_t>(Index)]);
}

// The click applies to the current member. A key that names no material row, such as the root,
// clears it: the handler is called directly when the caption already holds that key, since writing
// the same text is not relied on to raise its change.
void frmAGMA::TreeView_NodeClick(const QString& nodeKey)
{
    const int c = state_.CurrentMember;
    const std::string key = nodeKey.toStdString();
    const std::optional<int> row = materialRowNamed(key, state_.Materials);
    if (!row) {
        // The root: the member's material is cleared.
        if (text("lblRecordKey", c) == key)
            lblRecordKey_Change(c);
        else
            setCaption("lblRecordKey", c, key);
        return;
    }
    // While choosingMaterial_ is held, the record key write below only stores key and row, the
    // hardness write works no factors, and a Cp typed for another design is not cleared.
    FlagScope choosing(choosingMaterial_);
    const MaterialRecord material = state_.Materials.record(*row);
    const bool same = text("lblRecordKey", c) == key;
    const bool reversing = ticked("chkReversing", c);
    // chooseMaterial is given whether the member already had this material, its current hardness
    // text and whether bending reverses, so a design being read keeps its hardness.
    const MaterialChoice choice = chooseMaterial(material, same, text("txtBHN", c), reversing);

    setText("txtYoungs", c, choice.modulus);
    setText("txtPoissons", c, choice.poisson);
    if (choice.hardness)
        setText("txtBHN", c, *choice.hardness);
    setText("txtSAC", c, choice.sac);
    setText("txtSAT", c, choice.sat);
    // With reversing ticked, both the reduced and the unreduced SAT are kept, so an untick can
    // give back the full value.
    if (reversing)
        state_.SatReversals[static_cast<std::size_t>(c)].remember(choice.sat, choice.satUnreduced);
    setCaption("lblNotes", -1, choice.note);
    // The same material chosen again (a design being read) keeps the surface
    // hardness the design saved, as it keeps the hardness.
    if (!same || typedBoxNumber(text("txtSurfaceBHN", c)) == 0.0)
        setText("txtSurfaceBHN", c, choice.surfaceHardness);
    // One of two unit labels shows, by whether the material's unit is the short one.
    setCaption(choice.shortUnit ? "lblHardType2" : "lblHardType1", c, choice.hardnessUnit);
    setVisible("lblHardType2", c, choice.shortUnit);
    setVisible("lblHardType1", c, !choice.shortUnit);

    state_.MaterialKey[static_cast<std::size_t>(c)] = key;
    state_.MaterialRow[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(*row);
    setCaption("lblRecordKey", c, key);

    // The best-materials check shows per member, and its shared label whenever either member's
    // check is shown; a shown check sets the stresses at once.
    setVisible("chkBestMats", c, choice.bestMaterialsShown);
    const auto shown = [this](int member) { return form_->get<forms::CheckBox>(q("chkBestMats"), member).visible(); };
    setVisible("lblBestMaterials", -1, shown(0) || shown(1));
    if (choice.bestMaterialsShown)
        chkBestMats_Click(c);

    const std::optional<MaterialRecord> pinion = materialOf(0), gear = materialOf(1);
    // Ch applies only by the two materials together, so either member's choice can show or hide
    // the Ch frame.
    state_.ChApplies = chApplies(pinion ? &*pinion : nullptr, gear ? &*gear : nullptr);
    setVisible("fraCh", -1, state_.ChApplies);
    state_.MaterialPath[static_cast<std::size_t>(c)] = materialPathOf(c);
    setCaption("lblMatSource", c,
               materialSourceLine(state_.MaterialPath[static_cast<std::size_t>(c)], text("txtSAC", c),
                                  text("txtSAT", c), std::nullopt, choice.hardnessUnit, reversing));
    setCaption("lblMatSourceType", c, choice.sourceType);
    // The stress cycle curves and the hardness are the new material's.
    if (!state_.StopTheEvents)
        subYn(CycleRefresh::MemberUnmarked, c);
}

// A key with no row, or one no node of this table has, leaves the member without a material.
void frmAGMA::lblRecordKey_Change(int Index)
{
    form(); // a call from outside loads the window first
    // A key not written by the tree comes with a design read or begun: a Cp
    // typed for another design is not this one's (it is never saved).
    if (!choosingMaterial_ && !state_.StopTheEvents && carriesMark(text("txtCP"))) {
        {
            // The Cp box is emptied with events stopped, so that it no longer carries a mark, and
            // CalcCp then writes the value the materials give.
            FlagScope quiet(state_.StopTheEvents);
            setText("txtCP", -1, "");
        }
        CalcCp();
    }
    const auto member = static_cast<std::size_t>(Index);
    const std::string key = text("lblRecordKey", Index);
    const std::optional<int> row = materialRowNamed(key, state_.Materials);
    if (!row) {
        // No material, or a key no node of this table has (its user table is
        // gone): this member is left without one, never on another.
        state_.MaterialKey[member].clear();
        state_.MaterialRow[member] = 0;
        state_.MaterialPath[member].clear();
        state_.ChApplies = false;
        setVisible("fraCh", -1, false);
        // The lost key is reported only when it names a row number and events are not stopped;
        // loading a design quietly reports nothing.
        if (materialRowOfKey(key) != 0 && !state_.StopTheEvents)
            reportError("lblRecordKey_Change", runtime::RuntimeError(35601),
                        "Trouble setting material tree node to file value.");
        SetNodesExpanded(false);
        blankMember(Index);
        return;
    }
    state_.MaterialKey[member] = key;
    state_.MaterialRow[member] = static_cast<std::int16_t>(*row);
    // While events are stopped or the tree is choosing, only the key and row are stored; otherwise
    // the member is made current and the node click fills its boxes from the material.
    if (state_.StopTheEvents || choosingMaterial_)
        return;
    state_.LastChange = "lblRecordKey";
    cmdPoG_Click(Index);
    TreeView_NodeClick(q(key));
}

void frmAGMA::blankMember(int member)
{
    // Each write runs the box's change handler unless events are stopped.
    for (const char* name : MemberBoxes)
        setText(name, member, "");
}

void frmAGMA::BlankOutMaterialBoxes()
{
    form();
    SetNodesExpanded(false);
    blankMember(0);
    blankMember(1);
}

void frmAGMA::txtBHN_Change(int Index)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = "txtBHN";
    // Without a material the typed hardness changes nothing else.
    const std::optional<MaterialRecord> material = materialOf(Index);
    if (!material)
        return;
    const bool reversing = ticked("chkReversing", Index);
    const std::string typed = text("txtBHN", Index);
    std::optional<double> hardness = typedBoxNumber(typed);
    // When stressesForHardness gives stresses, their hardness is the one the source line shows;
    // otherwise the typed number is, or none when the box holds no number.
    if (const std::optional<HardnessStresses> stresses = stressesForHardness(*material, typed, reversing)) {
        hardness = stresses->hardness;
        setCaption("lblNotes", -1, stresses->note);
        setText("txtSAC", Index, stresses->sac);
        setText("txtSAT", Index, stresses->sat);
        if (reversing)
            state_.SatReversals[static_cast<std::size_t>(Index)].remember(stresses->sat, stresses->satUnreversed);
    }
    state_.MaterialPath[static_cast<std::size_t>(Index)] = materialPathOf(Index);
    setCaption("lblMatSource", Index,
               materialSourceLine(state_.MaterialPath[static_cast<std::size_t>(Index)], text("txtSAC", Index),
                                  text("txtSAT", Index), hardness, material->text(Col::HardnessUnit), reversing));
    // The bending curve of a through-hardened steel goes by its hardness. A
    // material being chosen works the factors out once it is in place.
    if (!choosingMaterial_)
        subYn(CycleRefresh::MemberUnmarked, Index);
}

void frmAGMA::chkReversing_Click(int Index)
{
    if (state_.StopTheEvents)
        return;
    // SatReversal moves SAT between its reduced and full values: a tick gives the reduced value of
    // the SAT shown, an untick gives back the full one.
    state_.LastChange = "SAT_RevCals";
    SatReversal& reversal = state_.SatReversals[static_cast<std::size_t>(Index)];
    const std::string sat = text("txtSAT", Index);
    setText("txtSAT", Index, ticked("chkReversing", Index) ? reversal.tick(sat) : reversal.clear(sat));
}

void frmAGMA::chkBestMats_Click(int Index)
{
    const std::optional<MaterialRecord> material = materialOf(Index);
    if (!material)
        return;
    const bool best = ticked("chkBestMats", Index);
    const bool reversing = ticked("chkReversing", Index);
    // The stresses come from the material's range, from its best or its other end by the check.
    // With reversing, the SAT without reversal is kept beside the reduced one.
    const RangeStresses stresses = rangeStresses(*material, best, reversing);
    setText("txtSAT", Index, stresses.sat);
    setText("txtSAC", Index, stresses.sac);
    if (reversing)
        state_.SatReversals[static_cast<std::size_t>(Index)].remember(stresses.sat,
                                                                      rangeStresses(*material, best, false).sat);
}

void frmAGMA::txtContacts_Change(int Index)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = "txtContacts";
    // The new count applies to this member's cycles, derived from the other's.
    txtLife_Change(Index == 0 ? GearCycles : PinionCycles, CycleRefresh::Unmarked);
}

void frmAGMA::txtContacts_LostFocus(int Index)
{
    // A count that is no number is named as such on leaving the tab.
    const std::optional<double> contacts = typedBoxNumber(text("txtContacts", Index));
    // Only a count below 1, e.g. 0.5, is told here; a box with no number is passed over.
    // ReturningFocus keeps the message and the focus move from starting this check again.
    if (state_.ReturningFocus || !contacts || *contacts >= 1)
        return;
    FlagScope returning(state_.ReturningFocus);
    message(Index == 0 ? "Set pinion contacts per revolution greater than 1"
                       : "Set Gear contacts per revolution greater than 1");
    focus(box("txtContacts", Index));
}

// ---------------------------------------------------------------- Kv and Kb

void frmAGMA::cmbKV_Click(int Index)
{
    if (state_.StopTheEvents)
        return;
    // Events are stopped while Kv is written, since txtKV_Change would otherwise take the write as
    // typed and clear both quality lists.
    FlagScope stop(state_.StopTheEvents);
    state_.LastChange = indexed("cmbKv_click", Index);
    const int pinion = form_->get<forms::ComboBox>(q("cmbKV"), 0).listIndex();
    const int gear = form_->get<forms::ComboBox>(q("cmbKV"), 1).listIndex();
    // The list positions are recorded in the hidden quality labels, which are what a design keeps.
    setCaption("lblComboQuality", 0, std::to_string(pinion));
    setCaption("lblComboQuality", 1, std::to_string(gear));
    const KvOutcome outcome = dynamicFactor(pinion, gear, text("txtInps", 0), text("txtInps", 2));
    // Each result is written only when dynamicFactor gives it; a missing one leaves its box or
    // caption as it was.
    if (outcome.kv)
        setText("txtKV", -1, *outcome.kv);
    if (outcome.maxPitchLineVelocity)
        setCaption("lblMaxPLV", -1, *outcome.maxPitchLineVelocity);
    if (outcome.maxPinionSpeed)
        setCaption("lblMaxRPM", -1, *outcome.maxPinionSpeed);
}

void frmAGMA::lblComboQuality_Change(int Index)
{
    const std::string recorded = text("lblComboQuality", Index);
    // The manufacturing window's list takes the same position; one it does not have is ignored.
    if (auto* quality = dynamic_cast<forms::ComboBox*>(
            windows_.findControl(QStringLiteral("frmMFGOutputs"), QStringLiteral("cmbQuality"), Index))) {
        bool whole = false;
        const int position = q(recorded).toInt(&whole);
        // The recorded position is copied to the manufacturing window's list only when it is a
        // whole number from -1 to the list's count less one: e.g. "3" with five items selects item
        // 3, "x" or "7" changes nothing.
        if (whole && position >= -1 && position < quality->listCount())
            quality->setListIndex(position);
    }
    state_.LastChange = indexed("lblQualityChange", Index);
    if (const std::optional<int> position = kvPositionForRecorded(recorded))
        form_->get<forms::ComboBox>(q("cmbKV"), Index).setListIndex(*position);
}

void frmAGMA::txtKV_Change()
{
    if (state_.StopTheEvents)
        return;
    // A typed Kv belongs to no quality: both lists lose their position, show UserSelectedKv, and
    // the maximum speed and pitch line velocity captions are cleared.
    state_.LastChange = "txtKv";
    for (int i : {0, 1})
        form_->get<forms::ComboBox>(q("cmbKV"), i).setListIndex(NoQualityPosition);
    for (int i : {0, 1})
        form_->get<forms::ComboBox>(q("cmbKV"), i).setText(QString::fromLatin1(UserSelectedKv.data(),
                                                                               static_cast<int>(UserSelectedKv.size())));
    setCaption("lblMaxRPM", -1, "");
    setCaption("lblMaxPLV", -1, "");
}

void frmAGMA::txtKBin_Change(int Index)
{
    if (state_.StopTheEvents || Index < 0 || Index > 3)
        return;
    FlagScope stop(state_.StopTheEvents);
    state_.LastChange = "KbCalcs";
    // Boxes 0 and 1 belong to the pinion, 2 and 3 to the gear: e.g. Index 3 gives m = 1 and reads
    // boxes 2 and 3. The Kb write is quiet, so txtKb_Change does not empty the inputs just used.
    const int m = Index / 2;
    const RimThicknessOutcome outcome = rimThicknessFactor(text("txtKBin", 2 * m), text("txtKBin", 2 * m + 1));
    setText("txtKbmB", m, outcome.backupRatio);
    setText("txtKb", m, outcome.kb);
}

void frmAGMA::workRimFactor(int member)
{
    const RimThicknessOutcome outcome =
        rimThicknessFactor(text("txtKBin", 2 * member), text("txtKBin", 2 * member + 1));
    FlagScope stop(state_.StopTheEvents);
    setText("txtKbmB", member, outcome.backupRatio);
    // The backup ratio is always written; Kb only when one was worked and the box carries no mark.
    if (!outcome.kb.empty() && !carriesMark(text("txtKb", member)))
        setText("txtKb", member, outcome.kb);
}

void frmAGMA::SetLengthUnit(const std::string& unitLabel, double lengthFactor)
{
    form();
    FlagScope stop(state_.StopTheEvents);
    for (int k = 0; k < 4; ++k) {
        setCaption("lblKbUnits", k, unitLabel);
        const std::string length = text("txtKBin", k);
        // A length is converted only for a positive factor that differs from the current one, and
        // only in a box that is not empty.
        if (lengthFactor <= 0 || lengthFactor == lengthFactor_ || length.empty())
            continue;
        // Not a length ("2,25"): the box keeps what the user typed, and is
        // named when it is read; no length comes from its first digits.
        const std::optional<double> typed = typedBoxNumber(length);
        if (!typed)
            continue;
        try {
            // The length goes from the old unit to the new: 2 with an old factor of 1 and a new
            // one of 25.4 gives 50.8.
            setText("txtKBin", k, runtime::numberText(*typed / lengthFactor_ * lengthFactor));
        } catch (const runtime::RuntimeError&) {
            // Beyond the range of a number: the box keeps its text.
        }
    }
    // The factor is kept only when positive; a factor of 0 or below leaves every box and the
    // factor as they were.
    if (lengthFactor > 0)
        lengthFactor_ = lengthFactor;
}

void frmAGMA::txtKb_Change(int Index)
{
    if (state_.StopTheEvents)
        return;
    FlagScope stop(state_.StopTheEvents);
    state_.LastChange = "txtKb";
    // A typed Kb no longer comes from the rim, so the member's two rim inputs and its backup ratio
    // are emptied with events stopped.
    setText("txtKBin", 2 * Index, "");
    setText("txtKBin", 2 * Index + 1, "");
    setText("txtKbmB", Index, "");
}

// ---------------------------------------------------------------- Km

void frmAGMA::CalcKm()
{
    if (state_.StopTheEvents)
        return;
    const std::string face = text("txtInps", 1);
    const std::string diameter = text("txtInps", 2);
    const std::string cpm = text("lblCpm");
    KmInputs inputs;
    inputs.faceWidth = face;
    inputs.pitchDiameter = diameter;
    // The gear style comes from the hidden label's option index, not from the option buttons
    // themselves.
    inputs.gearStyle = optionNamed(text("lbloptGearStyle"), static_cast<int>(GearStyleCaptions.size()));
    inputs.leadsModified = ticked("chkCMC");
    inputs.adjustedAtAssembly = ticked("chkCE");
    inputs.cpmCaption = cpm;
    const KmOutcome outcome = loadDistributionFactor(inputs);
    if (outcome.message)
        message(outcome.message->text, outcome.message->title);
    // A Km that needs a Set Inputs box sends the user back to it after the message.
    if (outcome.focus != SetInputsBox::None)
        backToSetInputs(static_cast<int>(outcome.focus));
    if (outcome.km)
        setText("txtKm", -1, *outcome.km);
    // The equation record is replaced on every run, even with an empty one.
    state_.KmEquation = outcome.equation;
}

bool frmAGMA::CalcCpm()
{
    const CpmOutcome outcome = pinionProportionModifier(text("txtKmOffset"), text("txtKmSpan"));
    if (outcome.caption)
        setCaption("lblCpm", -1, *outcome.caption);
    return outcome.recomputeKm;
}

void frmAGMA::txtKmOffsetOrSpan_Change()
{
    CalcCpm();
    // Km follows once, whether or not the modifier changed.
    CalcKm();
}

void frmAGMA::chkCE_Click()
{
    setCaption("lblCe", -1, std::string(ceCaption(ticked("chkCE"))));
    CalcKm();
}

void frmAGMA::chkCMC_Click()
{
    setCaption("lblCmc", -1, std::string(cmcCaption(ticked("chkCMC"))));
    CalcKm();
}

// The option the label names is selected and any other selected one cleared; a label that names no
// option clears them all and gives nothing.
std::optional<int> frmAGMA::chooseRecordedOption(const char* label, const char* options, int count)
{
    const std::optional<int> chosen = optionNamed(text(label), count);
    for (int k = 0; k < count; ++k) {
        auto& option = form_->get<forms::OptionButton>(q(options), k);
        if (chosen == k)
            option.setSelected(true);
        else if (option.isSelected())
            option.setSelected(false);
    }
    return chosen;
}

void frmAGMA::lbloptGearStyle_Change()
{
    // Km is worked again only when the label names an option.
    if (chooseRecordedOption("lbloptGearStyle", "optGearStyle", static_cast<int>(GearStyleCaptions.size())))
        CalcKm();
}

void frmAGMA::bearingLength_LostFocus(bool offsetLeft)
{
    if (state_.ReturningFocus)
        return;
    const std::string offset = text("txtKmOffset");
    const std::string span = text("txtKmSpan");
    const BearingSpanChecks::Outcome outcome =
        offsetLeft ? state_.SpanChecks.offsetLeft(offset, span) : state_.SpanChecks.spanLeft(offset, span);
    if (outcome.passed)
        return;
    // ReturningFocus is held while the focus moves and the message shows, so the other box's
    // lost-focus check does not run from it.
    FlagScope returning(state_.ReturningFocus);
    // The focus goes to the other length, which the check says to mend.
    focus(box(offsetLeft ? "txtKmSpan" : "txtKmOffset"));
    if (!outcome.message.empty())
        message(outcome.message);
}

// ---------------------------------------------------------------- Ko and Kr

void frmAGMA::optKo_Click(int Index)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = "optKo";
    if (Index < 0 || Index >= static_cast<int>(OverloadOptions.size()))
        return;
    setText("txtKo", -1, std::string(OverloadOptions[static_cast<std::size_t>(Index)].factor));
    // The clicked option is recorded by its index, so of two options giving one factor the clicked
    // one is kept rather than the one overloadOptionFor would find.
    setCaption("lblKoSelection", -1, std::to_string(Index));
}

void frmAGMA::txtKo_Change()
{
    if (state_.StopTheEvents)
        return;
    FlagScope stop(state_.StopTheEvents);
    state_.LastChange = "txtKo";
    // A typed Ko that matches an option records it; one with no match leaves the label, and so the
    // options, as they were.
    if (const std::optional<int> option = overloadOptionFor(text("txtKo")))
        setCaption("lblKoSelection", -1, std::to_string(*option));
}

void frmAGMA::lblKoSelection_Change()
{
    chooseRecordedOption("lblKoSelection", "optKo", static_cast<int>(OverloadOptions.size()));
}

void frmAGMA::optKR_Click(int Index)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = "optKr";
    if (Index < 0 || Index >= static_cast<int>(ReliabilityOptions.size()))
        return;
    setText("txtKr", -1, std::string(ReliabilityOptions[static_cast<std::size_t>(Index)].factor));
    // The Kr notes button shows only for ReliabilityNoteOption.
    setVisible("CmdnotesKr", -1, Index == ReliabilityNoteOption);
}

void frmAGMA::txtKr_Change()
{
    if (state_.StopTheEvents)
        return;
    FlagScope stop(state_.StopTheEvents);
    state_.LastChange = "txtKr";
    // As with Ko: a matching Kr records its option, any other leaves the recorded one.
    if (const std::optional<int> option = reliabilityOptionFor(text("txtKr")))
        setCaption("lblKrSelection", -1, std::to_string(*option));
}

void frmAGMA::lblKrSelection_Change()
{
    chooseRecordedOption("lblKrSelection", "optKR", static_cast<int>(ReliabilityOptions.size()));
}

void frmAGMA::recordOptionOfFactor(const char* factorBox, const char* label, int count,
                                   const std::function<std::optional<int>(std::string_view)>& optionFor,
                                   const std::function<std::string_view(int)>& factorOf)
{
    const std::string factor = text(factorBox);
    // A factor that is not a number changes nothing.
    const std::optional<double> value = model::factorNumber(factor);
    if (!value)
        return;
    // Two options may give one factor (Ko 1.25): the one recorded stays.
    if (const std::optional<int> recorded = optionNamed(text(label), count);
        recorded && model::factorNumber(factorOf(*recorded)) == *value)
        return;
    // optionFor gives the option matching the factor; with none the label is emptied, which clears
    // all the options.
    const std::optional<int> option = optionFor(factor);
    // Choosing quietly: the options' click handlers would write their own factor.
    FlagScope quiet(state_.StopTheEvents);
    setCaption(label, -1, option ? std::to_string(*option) : std::string());
}

// ---------------------------------------------------------------- Yn and Zn

void frmAGMA::txtLife_Change(int Index, CycleRefresh refresh)
{
    if (state_.StopTheEvents)
        return;
    // The tag is recorded before the LifeGuard test, so a write from a derivation still names its
    // box.
    state_.LastChange = indexed("txtLife", Index);
    if (state_.LifeGuard)
        return;
    const std::string speed = text("txtInps", 0);
    const std::string ratio = text("txtInps", 4);
    const std::array<std::string, 3> life = {text("txtLife", 0), text("txtLife", 1), text("txtLife", 2)};
    const std::array<std::string, 2> contacts = {text("txtContacts", 0), text("txtContacts", 1)};
    // LifeInputs holds string views, so the texts are kept in the locals above for as long as
    // deriveLife reads them.
    LifeInputs inputs;
    inputs.speed = speed;
    inputs.ratio = ratio;
    inputs.life = {life[0], life[1], life[2]};
    inputs.contacts = {contacts[0], contacts[1]};
    const LifeOutcome outcome = deriveLife(Index, inputs, errors());
    // A message (no speed or no ratio) writes no life box and sends the user to the Set Inputs box
    // it names.
    if (outcome.message) {
        message(outcome.message->text, outcome.message->title);
        if (outcome.focus != SetInputsBox::None)
            backToSetInputs(static_cast<int>(outcome.focus));
        return;
    }
    {
        // The derived boxes are written with LifeGuard held, so no write derives the life again.
        FlagScope guard(state_.LifeGuard);
        for (int k = 0; k < 3; ++k)
            if (outcome.life[static_cast<std::size_t>(k)])
                setText("txtLife", k, *outcome.life[static_cast<std::size_t>(k)]);
    }
    if (outcome.stressCyclesFollow)
        subYn(refresh);
}

// changed names the member for the two member cases of refresh. Either member's cycles being 0 or
// empty (noCycles) writes "1*" into all four boxes, and only when refresh is All; no member result
// changes nothing.
void frmAGMA::subYn(CycleRefresh refresh, int changed)
{
    const std::array<std::string, 2> cycles = {text("txtLife", PinionCycles), text("txtLife", GearCycles)};
    const std::array<std::string, 2> hardness = {text("txtBHN", 0), text("txtBHN", 1)};
    const std::optional<MaterialRecord> rows[2] = {materialOf(0), materialOf(1)};
    std::array<StressCycleMember, 2> members;
    for (int i : {0, 1}) {
        auto& member = members[static_cast<std::size_t>(i)];
        member.material = rows[i] ? &*rows[i] : nullptr;
        member.cycles = cycles[static_cast<std::size_t>(i)];
        member.hardness = hardness[static_cast<std::size_t>(i)];
        member.conservative = ticked("chkConservative", i);
    }
    const StressCycleOutcome outcome = stressCycleFactors(members);
    if (outcome.noCycles && refresh != CycleRefresh::All)
        return;
    if (outcome.noCycles) {
        for (const char* name : {"txtYn", "txtZn"})
            for (int i : {0, 1})
                setText(name, i, std::string(UnityFactor));
        return;
    }
    if (!outcome.members[0] && !outcome.members[1])
        return;
    // A mark keeps the factor it marks, and only that one.
    const auto kept = [&](const char* name, int i) {
        // Which box keeps its value: All rewrites every box; Unmarked keeps marked boxes;
        // MemberUnmarked keeps the other member's boxes and a marked one of changed; MemberChosen
        // keeps only the other member's marked boxes. E.g. MemberUnmarked with changed 1 rewrites
        // only the gear's unmarked factors.
        switch (refresh) {
        case CycleRefresh::All:
            return false;
        case CycleRefresh::Unmarked:
            return carriesMark(text(name, i));
        case CycleRefresh::MemberUnmarked:
            return i != changed || carriesMark(text(name, i));
        case CycleRefresh::MemberChosen:
            return i != changed && carriesMark(text(name, i));
        }
        return true;
    };
    state_.LastChange = "subYn";
    for (int i : {0, 1}) {
        const auto& factors = outcome.members[static_cast<std::size_t>(i)];
        if (!factors)
            continue;
        // The conservative check's visibility follows the worked factors even for a marked Yn;
        // under MemberUnmarked only the changed member's check is touched.
        if (refresh != CycleRefresh::MemberUnmarked || i == changed)
            setVisible("chkConservative", i, factors->conservativeShown);
        if (kept("txtYn", i))
            continue;
        setText("txtYn", i, factors->yn.value);
        setCaption("lblYnFactor", i, factors->yn.factor);
        setCaption("lblYnExponent", i, factors->yn.exponent);
    }
    state_.LastChange = "subZn";
    for (int i : {0, 1}) {
        const auto& factors = outcome.members[static_cast<std::size_t>(i)];
        if (!factors || kept("txtZn", i))
            continue;
        setText("txtZn", i, factors->zn.value);
        setCaption("lblZnFactor", i, factors->zn.factor);
        setCaption("lblZnExponent", i, factors->zn.exponent);
    }
}

void frmAGMA::emptyStressCycleFactors(int member)
{
    // A marked factor is the user's and stays, with its equation labels.
    const auto empty = [this, member](const char* name, const char* factor, const char* exponent) {
        if (carriesMark(text(name, member)))
            return;
        setText(name, member, "");
        setCaption(factor, member, "");
        setCaption(exponent, member, "");
    };
    empty("txtYn", "lblYnFactor", "lblYnExponent");
    empty("txtZn", "lblZnFactor", "lblZnExponent");
}

// ---------------------------------------------------------------- Ch and Cp

void frmAGMA::txtSurfaceBHN_Change(int Index)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = "txtSurfaceBHN_Change)";
    // Ch goes only to the gear's box, txtCh(1); Index tells hardnessRatioFactor which surface
    // hardness changed.
    const std::array<std::string, 2> surface = {text("txtSurfaceBHN", 0), text("txtSurfaceBHN", 1)};
    const std::string finish = text("txtRMS");
    const std::string ratio = text("txtInps", 4);
    const std::optional<MaterialRecord> rows[2] = {materialOf(0), materialOf(1)};
    HardnessRatioInputs inputs;
    inputs.applies = state_.ChApplies;
    inputs.surfaceHardness = {surface[0], surface[1]};
    inputs.finish = finish;
    inputs.ratio = ratio;
    inputs.changed = Index;
    for (int i : {0, 1})
        inputs.materials[static_cast<std::size_t>(i)] = rows[i] ? &*rows[i] : nullptr;
    const std::optional<std::string> ch = hardnessRatioFactor(inputs);
    // No Ch worked (a ratio that is not a number) empties only the
    // program's own value: a typed, marked one is the user's.
    if (ch && (!ch->empty() || !carriesMark(text("txtCh", 1))))
        setText("txtCh", 1, *ch);
}

void frmAGMA::txtRMS_Change()
{
    // Only a change made while events run counts as the user's edit of the finish, which
    // commitTexts then carries.
    finishEdited_ = !state_.StopTheEvents;
    const std::string finish = text("txtRMS");
    // A finish above 64 sets Ch to "1.0" outright: e.g. 80 gives 1.0, while 64, or a box with no
    // number (read as 0), goes to the hardness ratio.
    if (typedBoxNumber(finish).value_or(0) > 64) {
        setText("txtCh", 1, "1.0");
        return;
    }
    txtSurfaceBHN_Change(1);
}

void frmAGMA::elasticData_Change(const char* name, int Index, const QString& value)
{
    if (state_.StopTheEvents)
        return;
    state_.LastChange = indexed(name, Index);
    // A modulus or Poisson's ratio that is a number other than zero works Cp; zero, or no number,
    // empties Cp unless it is marked.
    if (typedBoxNumber(value.toStdString()).value_or(0) != 0)
        CalcCp();
    else
        writeCp("");
}

void frmAGMA::CalcCp()
{
    const std::array<std::string, 2> modulus = {text("txtYoungs", 0), text("txtYoungs", 1)};
    const std::array<std::string, 2> poisson = {text("txtPoissons", 0), text("txtPoissons", 1)};
    // elasticCoefficient is given both members' moduli and Poisson's ratios as typed.
    writeCp(elasticCoefficient({modulus[0], modulus[1]}, {poisson[0], poisson[1]}));
}

void frmAGMA::writeCp(const std::string& cp)
{
    // A Cp the user typed stays theirs, as any marked factor does.
    if (carriesMark(text("txtCP")))
        return;
    // Worked, not typed: the write records no tag of the box.
    FlagScope quiet(state_.StopTheEvents);
    setText("txtCP", -1, cp);
}

// elasticBoxText gives a new text only for a box that differs from the pair's value (E for the
// modulus, Mu for Poisson's ratio); those boxes are rewritten with events stopped and Cp is worked
// once afterwards, only when a box changed.
void frmAGMA::takeElasticData(const model::T_Set& pair)
{
    bool changed = false;
    {
        FlagScope quiet(state_.StopTheEvents);
        for (int i : {0, 1}) {
            const model::T_Gear& member = pair.member(i);
            for (const auto& [name, value, modulus] :
                 {std::tuple{"txtYoungs", member.E(), true}, std::tuple{"txtPoissons", member.Mu(), false}}) {
                if (const std::optional<std::string> shown = elasticBoxText(text(name, i), value, modulus)) {
                    setText(name, i, *shown);
                    changed = true;
                }
            }
        }
    }
    if (changed)
        CalcCp();
}

} // namespace cindrel::agma
