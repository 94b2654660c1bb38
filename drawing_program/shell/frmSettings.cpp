/*
 * Runs the Settings dialog: the list of drawing options, the gear sizer, the points per feature,
 * the teeth drawn and a set of check boxes. The constructor only hands the window registry
 * `build`, and `build` wires each control to a handler. `load` copies the settings into the
 * controls and copies the options into `work_`, and all option edits go to that copy.
 * `CloseSettings(true)` checks every box through `checkEntries`, writes them through
 * `SaveFormData`, replaces the stored options, saves and asks the active mesh to read its inputs
 * again. `editKey_`, `editorsFilled_`, `askingUser_`, `closing_` and `loading_` are shared by the
 * handlers, so that focus loss, refusals and unload do not step on one another.
 */
#include "shell/frmSettings.h"

#include "shell/Startup.h"

#include "dialogs/mAPI_misc.h"
#include "painter/PainterDevice.h"
#include "resources/VantropeLayouts.h"
#include "shell/ProgramFolders.h"

#include "dialogs/DialogProvider.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/EntryGuard.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/ListView.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "runtime/ResumeNext.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

namespace vantrope {

namespace {

// Name under which the window is defined, looked up and checked for being loaded in the startup
// window registry.
const QString Name = QStringLiteral("frmSettings");
// List key of the background entry: it cannot be unticked, has no thickness or style editors, and
// its width is never checked.
constexpr char BackgroundKey[] = "a5";
// Number of `pct1` pages; the menu items mnu1 to mnu3 show pages 0 to 2.
constexpr int Pages = 3;

// A whole number from `low` to `high`, halves to the even neighbour, read
// by the one reader of typed numbers (a blank box 0).
std::optional<std::int16_t> wholeValue(const QString& text, int low, int high)
{
    // No number gives nullopt here, as does a number outside the range. The range is checked after
    // rounding, so with low 1 a typed "0.5" rounds to 0 and is refused, while "1.5" becomes 2.
    const std::optional<double> value = runtime::typedBoxValue(text.toStdString());
    if (!value)
        return std::nullopt;
    const double whole = runtime::roundHalfEven(*value);
    if (whole < low || whole > high)
        return std::nullopt;
    // Every caller passes a high of at most the 16-bit maximum, so the rounded value fits the
    // cast.
    return static_cast<std::int16_t>(whole);
}

QString notANumber(const QString& caption, const QString& text)
{
    return QString::fromStdString(runtime::notANumberMessage(caption.toStdString(), text.toStdString()));
}

// A typed text as a message quotes it: a long one is cut short.
QString quoted(const forms::TextBox& box)
{
    return QString::fromStdString(runtime::quotedTypedText(box.text().toStdString()));
}

std::int32_t colorNumber(const QColor& colour)
{
    // Red goes in the low byte, so pure blue (0,0,255) gives 16711680 and white gives 16777215,
    // the 0xFFFFFF used for the background.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QString decimal(double value)
{
    return QString::fromStdString(runtime::numberText(value));
}

} // namespace

frmSettings::frmSettings(Startup& startup) : startup_(startup)
{
    // Nothing is built here; the registry is given `build` to run on the form when the window is
    // made.
    startup.windows().define(Name, [this](forms::Form& form) { build(form); });
}

forms::Form& frmSettings::form()
{
    return startup_.windows()[Name];
}

bool frmSettings::isLoaded() const
{
    return startup_.windows().isLoaded(Name);
}

void frmSettings::Show(double left, double top)
{
    // This is read before `form()`, which can load the window. Only a freshly loaded window takes
    // the given position; an open one stays where it is.
    const bool wasLoaded = isLoaded();
    forms::Form& window = form();
    if (!wasLoaded)
        window.move(left, top);
    window.show(forms::Modality::Modeless);
}

void frmSettings::build(forms::Form& form)
{
    // `build` runs once per window: it lays the controls out and connects every event to a member
    // handler.
    forms::buildLayout(form, layouts::frmSettings());
    form.setCaption(QStringLiteral("Settings"));
    form.onLoad.connect([this] { load(); });
    form.onUnload.connect([this](bool&) {
        // The close box saves nothing.
        work_.reset();
        // Dropping the working copy and editor state means the next load starts again from the
        // stored settings.
        editKey_.clear();
        editorsFilled_ = false;
    });
    form.onDeactivate.connect([this] { deactivated(); });
    // Index 1 of cmdOKNo accepts and saves; index 0 cancels.
    form.get<forms::CommandButton>(QStringLiteral("cmdOKNo"), 1).onClick.connect([this] { CloseSettings(true); });
    form.get<forms::CommandButton>(QStringLiteral("cmdOKNo"), 0).onClick.connect([this] { CloseSettings(false); });
    form.get<forms::MenuItem>(QStringLiteral("mnu1")).onClick.connect([this] { showPage(0); });
    form.get<forms::MenuItem>(QStringLiteral("mnu2")).onClick.connect([this] { showPage(1); });
    form.get<forms::MenuItem>(QStringLiteral("mnu3")).onClick.connect([this] { showPage(2); });
    auto& list = form.get<forms::ListView>(QStringLiteral("lstDropts"));
    list.onItemClick.connect([this](int row) { itemClick(row); });
    list.onItemCheck.connect([this](int row) { itemCheck(row); });
    list.onDblClick.connect([this] { dblClick(); });
    form.get<forms::PictureBox>(QStringLiteral("picColor")).onClick.connect([this] { picColorClick(); });
    form.get<forms::CommandButton>(QStringLiteral("cmdDefault")).onClick.connect([this] { cmdDefaultClick(); });
    form.get<forms::CommandButton>(QStringLiteral("cmdDefaultColors")).onClick.connect([this] { cmdDefaultColorsClick(); });
    form.get<forms::CommandButton>(QStringLiteral("cmdBlackOnWhite")).onClick.connect([this] { cmdBlackOnWhiteClick(); });
    form.get<forms::CheckBox>(QStringLiteral("chkLogged")).onClick.connect([this] { chkLoggedClick(); });
}

void frmSettings::load()
{
    forms::Form& window = form();
    clsSettings& settings = *startup_.Osettings;
    // While `loading_` is set, `chkLoggedClick` does nothing, so ticking chkLogged from the store
    // does not write it straight back.
    loading_ = true;
    editorsFilled_ = false;
    editKey_.clear();
    startup_.trace().write("frmSettings_Load");
    // `work_` is a separate collection: list edits change only it, and the settings get it only on
    // accept, through ReplaceOptions.
    work_ = std::make_unique<OptionCollection>(settings.CollectionOfOptions());
    FillOptionList();

    // A stored kind other than module shows as diametral pitch, so one button is always set.
    const bool module = settings.GearSizerOPT == 1;
    window.get<forms::OptionButton>(QStringLiteral("optSizer"), module ? 1 : 0).setSelected(true);
    // A zero GearSizer is made 1 before the division. In pitch mode the box shows the reciprocal,
    // so a stored 0.25 shows as 4.
    if (settings.GearSizer == 0)
        settings.GearSizer = 1;
    window.get<forms::TextBox>(QStringLiteral("txtSizer"))
        .setText(decimal(module ? settings.GearSizer : 1.0 / settings.GearSizer));

    // All pages are stacked at the origin, hidden and borderless, so that `showPage` can make
    // exactly one visible.
    for (int p = 0; p < Pages; ++p) {
        auto& page = window.get<forms::PictureBox>(QStringLiteral("pct1"), p);
        page.move(0, 0);
        page.setVisible(false);
        page.setBorder(false);
    }
    for (int i = 1; i <= 4; ++i)
        window.get<forms::TextBox>(QStringLiteral("txtTeethDrawn"), i).setText(QString::number(settings.NumbTeeth(i)));
    showPage(0);

    // The window fits page 0 with the OK/Cancel strip below it.
    auto& page = window.get<forms::PictureBox>(QStringLiteral("pct1"), 0);
    auto& strip = window.get<forms::Frame>(QStringLiteral("fraCancelAccept"));
    // Width minus scaleWidth is the frame's own size, so the inner area comes out as wide as the
    // page. For example, 5000 − 4800 + 6000 gives 6200.
    window.setWidth(window.width() - window.scaleWidth() + page.width());
    window.setHeight(window.height() - window.scaleHeight() + page.height() + strip.height());
    // The strip overlaps the page's bottom by 100 units and is centred, then nudged 50 units left.
    strip.setTop(page.top() + page.height() - 100);
    strip.setLeft((window.width() - strip.width()) / 2 - 50);

    const RunState& run = startup_.run;
    window.get<forms::TextBox>(QStringLiteral("txtIncs"), 0).setText(QString::number(run.IncrementsRoot));
    window.get<forms::TextBox>(QStringLiteral("txtIncs"), 1).setText(QString::number(run.IncrementsInvolute));
    window.get<forms::TextBox>(QStringLiteral("txtIncs"), 2).setText(QString::number(run.IncrementsEdge));

    auto check = [&](const char* name, bool on) {
        window.get<forms::CheckBox>(QString::fromLatin1(name)).setCheckValue(on ? 1 : 0);
    };
    check("chkMessages", settings.noMessages);
    // The logging flag lives in the store, not in clsSettings. It defaults to "1", and a stored
    // text that is no number counts as ticked.
    const std::string stored = startup_.store().GetSetting(startup_.appName(), "Logged", "Logged", "1");
    check("chkLogged", runtime::isNumeric(stored) ? runtime::toNumber(stored) != 0 : true);
    check("chkSaveOnLoseFocus", settings.SaveOnLoseFocus);
    check("chkPrintBW", settings.PrintBlackOnWhite);
    check("chkPanZoom", settings.booStopPanZoom);
    loading_ = false;
}

void frmSettings::FillOptionList()
{
    auto& list = form().get<forms::ListView>(QStringLiteral("lstDropts"));
    // The selected row index is kept and reapplied after the rebuild, if the new list still has
    // that row.
    const int selected = list.selectedItem();
    list.clear();
    list.clearColumns();
    list.setCheckboxes(true);
    // A single headerless column, as wide as the list less 300 and never below 0.
    list.addColumn(QString(), QString(), std::max(0.0, list.width() - 300));
    if (auto* tree = qobject_cast<QTreeWidget*>(list.widget()))
        tree->header()->hide();
    // Without a working copy the list stays empty.
    if (!work_)
        return;
    for (clsDrawOpts* option : work_->inOrder()) {
        const int row = list.addItem(QString::fromStdString(option->Name), QString::fromStdString(option->EnumbString));
        // Each tick mirrors the option's DrawThis; rows follow the order `inOrder` gives.
        list.setChecked(row, option->DrawThis);
    }
    if (selected >= 0 && selected < list.itemCount())
        list.setSelectedItem(selected);
}

void frmSettings::ShowOption()
{
    if (editKey_.empty() || !work_)
        return;
    const clsDrawOpts& option = work_->item(editKey_);
    forms::Form& window = form();
    window.get<forms::PictureBox>(QStringLiteral("picColor")).setBackColor(colorFromNumber(option.Color));
    window.get<forms::TextBox>(QStringLiteral("txtLineThickness")).setText(QString::number(option.Thickness));
    auto& style = window.get<forms::ComboBox>(QStringLiteral("cmbLineStyle"));
    // A LineType outside the combo's range shows with no selection, and `StoreOption` later stores
    // whatever listIndex reports.
    style.setListIndex(option.LineType >= 0 && option.LineType < style.listCount() ? option.LineType : -1);
}

void frmSettings::StoreOption()
{
    if (editKey_.empty() || !work_)
        return;
    clsDrawOpts& option = work_->item(editKey_);
    forms::Form& window = form();
    // The colour is read back from the picture box, so `picColorClick` changes only the box until
    // this runs.
    option.Color = colorNumber(window.get<forms::PictureBox>(QStringLiteral("picColor")).backColor());
    // Checked beforehand (checkWidth); a refused width keeps the option's own.
    if (const auto width = wholeValue(window.get<forms::TextBox>(QStringLiteral("txtLineThickness")).text(), 0,
                                      std::numeric_limits<std::int16_t>::max()))
        option.Thickness = *width;
    option.LineType = window.get<forms::ComboBox>(QStringLiteral("cmbLineStyle")).listIndex();
}

void frmSettings::showLineEditors(bool shown)
{
    forms::Form& window = form();
    window.get<forms::TextBox>(QStringLiteral("txtLineThickness")).setVisible(shown);
    window.get<forms::Label>(QStringLiteral("lblLineThickness")).setVisible(shown);
    window.get<forms::ComboBox>(QStringLiteral("cmbLineStyle")).setVisible(shown);
}

void frmSettings::showPage(int page)
{
    for (int p = 0; p < Pages; ++p)
        form().get<forms::PictureBox>(QStringLiteral("pct1"), p).setVisible(p == page);
}

void frmSettings::itemClick(int row)
{
    auto& list = form().get<forms::ListView>(QStringLiteral("lstDropts"));
    if (row < 0 || row >= list.itemCount())
        return;
    const std::string key = list.itemKey(row).toStdString();
    // On the first click no option is in the editors yet. The clicked one is loaded first, so the
    // `StoreOption` below writes it back unchanged.
    if (!editorsFilled_) {
        editKey_ = key;
        ShowOption();
        editorsFilled_ = true;
    }
    // The width of the option already in the editors is checked before switching. On refusal, its
    // row is reselected and the click is undone.
    if (auto refused = checkWidth()) {
        // The option stays in the editors until its width is mended.
        list.setSelectedItem(list.findItem(QString::fromStdString(editKey_)));
        refuse(*refused);
        return;
    }
    StoreOption();
    editKey_ = key;
    ShowOption();
    // The background has no thickness or style to edit.
    showLineEditors(key != BackgroundKey);
}

void frmSettings::itemCheck(int row)
{
    auto& list = form().get<forms::ListView>(QStringLiteral("lstDropts"));
    if (!work_ || row < 0 || row >= list.itemCount())
        return;
    const std::string key = list.itemKey(row).toStdString();
    // The background cannot be unticked: its tick is restored and DrawThis is left as it is.
    if (key == BackgroundKey) {
        list.setChecked(row, true);
        return;
    }
    work_->item(key).DrawThis = list.isChecked(row);
}

void frmSettings::dblClick()
{
    auto& list = form().get<forms::ListView>(QStringLiteral("lstDropts"));
    const int row = list.selectedItem();
    if (!work_ || row < 0)
        return;
    const std::string key = list.itemKey(row).toStdString();
    if (key == BackgroundKey)
        return;
    // A double-click toggles the tick just as `itemCheck` would; the background is skipped.
    list.setChecked(row, !list.isChecked(row));
    work_->item(key).DrawThis = list.isChecked(row);
}

void frmSettings::picColorClick()
{
    auto& box = form().get<forms::PictureBox>(QStringLiteral("picColor"));
    // `askingUser_` keeps `deactivated` from closing the window while the colour dialog has the
    // focus.
    askingUser_ = true;
    try {
        mAPI_misc common(startup_.store(), startup_.appName(), startup_.DialogFileName,
                         shellservices::programFolder().toStdString(), startup_.logger());
        // The dialog starts from the box's colour as a number, and its answer is turned back into
        // a colour. On an exception the box keeps its colour and the error is logged.
        box.setBackColor(colorFromNumber(common.ShowColor(form().window(), colorNumber(box.backColor()))));
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error, 0);
        startup_.logger().LogMessage("frmSettings", "PicColor_Click", std::to_string(number), description,
                                     "calls ShowColor");
    }
    askingUser_ = false;
}

void frmSettings::cmdDefaultClick()
{
    if (editKey_.empty() || !work_)
        return;
    clsDrawOpts& option = work_->item(editKey_);
    // Only the option in the editors is reset, and only in `work_`; the list and editors are then
    // refreshed from it.
    option.Color = option.defColor;
    option.LineType = option.defLineType;
    option.Thickness = option.defThickness;
    option.DrawThis = option.defDrawThis;
    FillOptionList();
    ShowOption();
}

void frmSettings::cmdDefaultColorsClick()
{
    if (!work_)
        return;
    for (clsDrawOpts* option : work_->inOrder()) {
        // PrevColor keeps each colour from before the reset.
        option->PrevColor = option->Color;
        option->Color = option->defColor;
        option->LineType = option->defLineType;
        option->Thickness = option->defThickness;
        option->DrawThis = option->defDrawThis;
    }
    FillOptionList();
    auto& list = form().get<forms::ListView>(QStringLiteral("lstDropts"));
    const int row = list.selectedItem();
    if (row < 0)
        return;
    // The editors show the selected row's defaults. `editorsFilled_` marks them as holding an
    // option, so `itemClick` stores them on the next switch.
    editKey_ = list.itemKey(row).toStdString();
    ShowOption();
    showLineEditors(editKey_ != BackgroundKey);
    editorsFilled_ = true;
}

void frmSettings::cmdBlackOnWhiteClick()
{
    if (!work_)
        return;
    for (clsDrawOpts* option : work_->inOrder()) {
        option->PrevColor = option->Color;
        // Every option turns black, then the background alone turns white; line types, widths and
        // ticks stay as they were.
        option->Color = 0;
    }
    work_->item(option::Background).Color = 0xFFFFFF;
    FillOptionList();
    ShowOption();
}

void frmSettings::chkLoggedClick()
{
    if (loading_)
        return;
    // Written to the store at once, whether the dialog later closes with OK or Cancel.
    const int value = form().get<forms::CheckBox>(QStringLiteral("chkLogged")).checkValue() == 1 ? 1 : 0;
    startup_.store().SaveSetting(startup_.appName(), "Logged", "Logged", std::to_string(value));
}

std::optional<frmSettings::Refusal> frmSettings::checkWidth()
{
    // With no option in the editors, or with the background there, there is no width to check.
    if (editKey_.empty() || editKey_ == BackgroundKey)
        return std::nullopt;
    auto& box = form().get<forms::TextBox>(QStringLiteral("txtLineThickness"));
    // A text that is no number gets its own message. A number must then round to 0–32767, so
    // "12.7" passes as 13 and "-3" is refused.
    if (!runtime::typedBoxValue(box.text().toStdString()))
        return Refusal{notANumber(QStringLiteral("Line thickness"), box.text()), &box, 0};
    if (wholeValue(box.text(), 0, std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return Refusal{QStringLiteral("Line thickness: %1 is not a width. Enter a whole number of pixels from 0 to 32767.")
                       .arg(quoted(box)),
                   &box, 0};
}

// Boxes are checked page by page, and the first failure is returned together with its page, so
// `refuse` can show that page. The width check on page 0 comes last.
std::optional<frmSettings::Refusal> frmSettings::checkEntries()
{
    forms::Form& window = form();
    const char* feature[] = {"Root", "Involute", "Edge break"};
    for (int i = 0; i <= 2; ++i) {
        auto& box = window.get<forms::TextBox>(QStringLiteral("txtIncs"), i);
        if (!runtime::typedBoxValue(box.text().toStdString()))
            return Refusal{notANumber(QStringLiteral("Number of points per %1").arg(QString::fromLatin1(feature[i])),
                                      box.text()),
                           &box, 1};
        // Any whole number from 1 to 32767 passes here. `SaveFormData` then clamps it to 2–1000,
        // so 1 becomes 2 and 5000 becomes 1000.
        if (!wholeValue(box.text(), 1, std::numeric_limits<std::int16_t>::max()))
            return Refusal{QStringLiteral("Number of points per %1: %2 is not a number of points. Enter 2 to 1000.")
                               .arg(QString::fromLatin1(feature[i]), quoted(box)),
                           &box, 1};
    }
    auto& sizer = window.get<forms::TextBox>(QStringLiteral("txtSizer"));
    const std::optional<double> size = runtime::typedBoxValue(sizer.text().toStdString());
    if (!size)
        return Refusal{notANumber(QStringLiteral("Transverse Gear Size"), sizer.text()), &sizer, 2};
    // Zero or less is refused; a small positive size is raised to 0.001 on save.
    if (*size <= 0)
        return Refusal{QStringLiteral("Transverse Gear Size: %1 is not a size. Enter a diametral pitch or a module "
                                      "above 0.")
                           .arg(quoted(sizer)),
                       &sizer, 2};
    // Indexed 1 to 4 like the txtTeethDrawn boxes; slot 0 is unused.
    const char* element[] = {"", "PTool", "Pinion", "Gear", "GTool"};
    for (int i = 1; i <= 4; ++i) {
        auto& box = window.get<forms::TextBox>(QStringLiteral("txtTeethDrawn"), i);
        if (!runtime::typedBoxValue(box.text().toStdString()))
            return Refusal{notANumber(QStringLiteral("Number of teeth to draw, %1").arg(QString::fromLatin1(element[i])),
                                      box.text()),
                           &box, 2};
        if (!wholeValue(box.text(), 0, std::numeric_limits<std::int16_t>::max()))
            return Refusal{QStringLiteral("Number of teeth to draw, %1: %2 is not a count of teeth. Enter 0 to "
                                          "32767.")
                               .arg(QString::fromLatin1(element[i]), quoted(box)),
                           &box, 2};
    }
    return checkWidth();
}

void frmSettings::refuse(const Refusal& refusal)
{
    // The page is switched only when a control is named; each refusal built in this file names
    // one.
    if (refusal.control != nullptr)
        showPage(refusal.page);
    // `askingUser_` stops `deactivated` from closing the window while the message box is up.
    askingUser_ = true;
    try {
        dialogs::MessageBoxRequest request;
        request.text = refusal.message;
        request.title = QStringLiteral("Settings");
        request.icon = dialogs::IconExclamation;
        dialogs::currentProvider().messageBox(request);
    } catch (const std::exception& error) {
        const auto [number, description] = runtime::errorTextOf(error, 0);
        // One description: the refusal first, whole, then why it was not shown.
        startup_.logger().LogMessage("frmSettings", "SaveFormData", std::to_string(number),
                                     asSentence(refusal.message.toStdString()) +
                                         " It could not be shown in a message box: " + asSentence(description),
                                     "");
    }
    askingUser_ = false;
    if (refusal.control != nullptr)
        runtime::ignoringNumberedErrors([&] { refusal.control->setFocus(); });
}

bool frmSettings::SaveFormData()
{
    // Every box is checked before anything is written. This is why the dereferences below can
    // assume `wholeValue` and `typedBoxValue` return a value.
    if (auto refused = checkEntries()) {
        refuse(*refused);
        return false;
    }
    forms::Form& window = form();
    clsSettings& settings = *startup_.Osettings;
    RunState& run = startup_.run;
    std::int32_t* counts[] = {&run.IncrementsRoot, &run.IncrementsInvolute, &run.IncrementsEdge};
    for (int i = 0; i <= 2; ++i) {
        auto& box = window.get<forms::TextBox>(QStringLiteral("txtIncs"), i);
        // For example, "0.6" rounds to 1, passes the check and is clamped to 2. The box is then
        // rewritten with what was stored.
        const int points = std::clamp<int>(*wholeValue(box.text(), 1, std::numeric_limits<std::int16_t>::max()), 2, 1000);
        box.setText(QString::number(points));
        *counts[i] = points;
    }

    auto& sizer = window.get<forms::TextBox>(QStringLiteral("txtSizer"));
    double size = *runtime::typedBoxValue(sizer.text().toStdString());
    // A tiny size is raised, so "0.0005" is saved as 0.001 and the box shows 0.001.
    if (size < 0.001) {
        size = 0.001;
        sizer.setText(QStringLiteral("0.001"));
    }
    if (window.get<forms::OptionButton>(QStringLiteral("optSizer"), 1).isSelected()) {
        settings.GearSizer = size;
        settings.GearSizerOPT = 1;
    } else {
        // Diametral pitch is stored as its reciprocal: a pitch of 8 is kept as 0.125, and `load`
        // shows 1 / 0.125 = 8 again.
        settings.GearSizer = 1.0 / size;
        settings.GearSizerOPT = 0;
    }

    for (int i = 1; i <= 4; ++i) {
        auto& box = window.get<forms::TextBox>(QStringLiteral("txtTeethDrawn"), i);
        settings.setNumbTeeth(i, *wholeValue(box.text(), 0, std::numeric_limits<std::int16_t>::max()));
        // The box is rewritten from what NumbTeeth reports after the set.
        box.setText(QString::number(settings.NumbTeeth(i)));
    }

    auto checked = [&](const char* name) {
        return window.get<forms::CheckBox>(QString::fromLatin1(name)).checkValue() == 1;
    };
    settings.booStopPanZoom = checked("chkPanZoom");
    settings.noMessages = checked("chkMessages");
    settings.SaveOnLoseFocus = checked("chkSaveOnLoseFocus");
    settings.PrintBlackOnWhite = checked("chkPrintBW");

    // The option in the editors reaches `work_` last. Clearing `editorsFilled_` makes the next
    // list click load its row before storing.
    StoreOption();
    editorsFilled_ = false;
    return true;
}

void frmSettings::CloseSettings(bool Accept)
{
    // A call while already closing, or with the window not loaded, does nothing.
    if (closing_ || !isLoaded())
        return;
    if (Accept) {
        // A refused save leaves the window open with the focus on the bad box.
        if (!SaveFormData())
            return;
        clsSettings& settings = *startup_.Osettings;
        if (work_)
            settings.ReplaceOptions(*work_);
        // Kept at once, so a run that ends badly does not lose them.
        runtime::ignoringNumberedErrors([&] { settings.save(); });
        // When a mesh master exists, its active mesh reads its inputs again under the new
        // settings.
        if (startup_.OmeshMaster)
            startup_.OmeshMaster->ActiveMesh().ReadInputs(false);
    }
    // `closing_` stays set around the unload, so `deactivated` and a second `CloseSettings` do
    // nothing during it.
    closing_ = true;
    runtime::ignoringNumberedErrors([&] { form().unload(); });
    closing_ = false;
}

void frmSettings::deactivated()
{
    // No focus-loss close happens while a dialog of our own is up, while closing, or when not
    // loaded.
    if (askingUser_ || closing_ || !isLoaded())
        return;
    // Only another window of the program counts; the check runs once the
    // new window is active, outside the window system's event.
    QPointer<QWidget> own = form().window();
    // The timer is tied to the window, so Qt drops the call if the window is destroyed first;
    // `own.isNull` checks this again.
    QTimer::singleShot(0, own.data(), [this, own] {
        forms::runGuarded("Settings LostFocus", [this, own] {
            if (own.isNull() || askingUser_ || closing_ || !isLoaded())
                return;
            QWidget* active = QApplication::activeWindow();
            // The window stays open when the focus left the program (no active window) or stayed
            // in this window or a child of it.
            if (active == nullptr || active == own || own->isAncestorOf(active))
                return;
            // Losing the focus to another window of the program closes this one. It saves only
            // when SaveOnLoseFocus is set, and a refused save keeps it open.
            CloseSettings(startup_.Osettings && startup_.Osettings->SaveOnLoseFocus);
        });
    });
}

} // namespace vantrope
