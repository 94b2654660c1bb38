/*
 * Builds and runs the modal Options dialog over the program's clsRegisty settings. The builder
 * fills the precision and unit lists, hides two tabs, wires each control, and then calls
 * FillOptionsDialog, which copies every stored setting into the controls. SaveOptionsDialog does
 * the reverse inside one SaveTogether change, after refusedNumberBox has checked the typed numbers
 * against the NumberBoxes table. Some choices bypass that path and are stored at once: the font,
 * the outputs folder, the chkSubSurfaceLongPrint tick, and the deletion of the CheckedMessageBoxes
 * key. The optDiamRad choice travels through lblDiamRad's caption, which both filling and the
 * option buttons write.
 */
#include "shell/frmOptions.h"

#include "shell/Startup.h"
#include "shell/T_RegistryIO.h"
#include "shell/clsRegisty.h"

#include "outputs/clsQXOutputs.h"

#include "dialogs/CommonDialogs.h"
#include "dialogs/DialogTypes.h"
#include "dialogs/MessageBox.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/ListView.h"
#include "forms/OptionButton.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"
#include "OptionsWindowLayout.h"

#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cindrel::shell {

namespace {

const QString Name = QStringLiteral("frmOptions");
constexpr const char* Preferences = "Preferences";
constexpr int FolderChoiceFlags = 260;  // hide read-only, no validation: any name may be typed

// Each call looks the dialog up by name again; no helper keeps a reference to it.
forms::Form& dialog(Startup& startup) { return startup.windows()[Name]; }

// The default index -1 is what every plain lookup passes; only optDiamRad passes 1 or 2.
template <typename T>
T& control(Startup& startup, const char* name, int index = -1)
{
    return dialog(startup).get<T>(QString::fromLatin1(name), index);
}

clsRegisty& settings(Startup& startup)
{
    // Raises ObjectVariableNotSet instead of handing back a reference to no object.
    if (startup.gobjRegisty() == nullptr)
        runtime::raise(runtime::ObjectVariableNotSet);
    return *startup.gobjRegisty();
}

struct UserInfoBox {
    const char* box;
    const char* value;
};
// Pairs each text box with the UserInfo key its text is read from and stored under.
// FillOptionsDialog and SaveOptionsDialog both look the keys up here.
constexpr UserInfoBox UserInfoBoxes[] = {
    {"txtAddress1", "AddressLine1"}, {"txtAddress2", "AddressLine2"}, {"txtCity", "City"},
    {"txtEMail", "EMail"},           {"txtCompanyName", "CompanyName"}, {"txtPhoneNumber", "PhoneNumber"},
    {"txtState", "State"},           {"txtUserName", "UserName"},       {"txtWebSite", "WebSite"},
    {"txtZip", "ZipCode"},
};

// The stored number-format choice, 3 when none is stored.
std::int32_t storedDecimalPrecision(clsRegisty& settings)
{
    // Root and Path are set on the reader owned by the settings object, so they stay set on it
    // after this call.
    T_RegistryIO& io = settings.registryIO();
    io.Root = static_cast<std::int32_t>(registry::root::CurrentUser);
    io.Path = "Software\\Tesmark\\Cindrel\\";
    return io.ReadLong(Preferences, "DecimalPrecision2", 3);
}

void FillFileLocations(Startup& startup)
{
    auto& list = control<forms::ListView>(startup, "lstFileLocations");
    list.clearColumns();
    list.clear();
    // The list is rebuilt from nothing each time. The first column is a third of the list's width;
    // the second is as wide as the whole list.
    list.addColumn(QStringLiteral("Description"), QStringLiteral("Description"), list.width() / 3);
    list.addColumn(QStringLiteral("Parameter"), QStringLiteral("FolderLocation"), list.width());
    // SaveOptionsDialog finds this one row again by its key OutputsFolder, and reads the stored
    // folder from its second column.
    const int row = list.addItem(QStringLiteral("Outputs Folder"), QStringLiteral("OutputsFolder"));
    list.setSubItem(row, 1, QString::fromStdString(settings(startup).UserFilesLocation()));
    list.refresh();
}

// A typed box of the dialog whose number is stored: its caption, as its
// label names it, and the tab it stands on.
struct NumberBox {
    const char* box;
    const char* caption;
    int tab;
    // The one reader of typed numbers, in the form the setting takes: a
    // graph font size stores 0 for an empty box, as its own limits take it;
    // no file menu holds no recent files, so there an empty box is no number.
    std::optional<double> (*typed)(std::string_view);
    // The whole numbers the box takes, rounded as stored; a box without
    // limits leaves them to its setting.
    bool limited = false;
    std::int32_t least = 0;
    std::int32_t most = 0;
};
// SaveOptionsDialog takes NumberBoxes[0] and [1] by position, so this order matters.
// refusedNumberBox checks the boxes in the same order and stops at the first one it refuses.
constexpr NumberBox NumberBoxes[] = {
    {"txtRecentFiles", "Number of recent files on File menu", 0, runtime::typedNumber, true,
     clsRegisty::FewestRecentFiles, clsRegisty::MostRecentFiles},
    {"txtGraphFontSize", "Font size on graphs", 1, runtime::typedBoxValue},
};

// A whole number from a caption the dialog writes itself (rounded, ties to even).
std::int32_t captionWhole(const QString& text)
{
    // Example: " 2.5 " trims to "2.5" and rounds half to even to 2, while "3.5" rounds to 4.
    const std::string value = text.trimmed().toStdString();
    if (!runtime::isNumeric(value))
        runtime::raise(runtime::TypeMismatch);
    return runtime::toInt32(runtime::roundHalfEven(runtime::toNumber(value)));
}

// The typed number rounded to a whole number (ties to even); Overflow beyond
// 32 bits, TypeMismatch for no number ("10,5", "six").
std::int32_t typedWhole(const NumberBox& box, const QString& text)
{
    // This runs only after refusedNumberBox has passed the box, so txtRecentFiles is already
    // within its limits here.
    const std::optional<double> number = box.typed(text.toStdString());
    if (!number)
        runtime::raise(runtime::TypeMismatch);
    return runtime::toInt32(runtime::roundHalfEven(*number));
}

// Why the box's text cannot be stored, or nothing when it can: no number,
// or a number outside what the box takes, however the text got there (typed,
// pasted, put there by the mouse).
std::optional<std::string> numberBoxFault(const NumberBox& box, const std::string& text)
{
    const std::optional<double> number = box.typed(text);
    if (!number)
        return runtime::notANumberMessage(box.caption, text);
    if (!box.limited)
        return std::nullopt;
    // The limits are checked on the rounded value, the same one that gets stored. Example: with a
    // most of 20, "20.5" rounds to 20 and passes, while "21.5" rounds to 22 and is refused.
    const double whole = runtime::roundHalfEven(*number);
    if (whole >= box.least && whole <= box.most)
        return std::nullopt;
    return std::string(box.caption) + " takes a whole number from " + std::to_string(box.least) + " to " +
           std::to_string(box.most) + ", not " + runtime::quotedTypedText(text) + ".";
}

// A box whose text cannot be stored is refused before anything is stored:
// its tab is shown, the message names it, and the focus goes into it.
bool refusedNumberBox(Startup& startup)
{
    for (const NumberBox& box : NumberBoxes) {
        auto& typed = control<forms::TextBox>(startup, box.box);
        const std::optional<std::string> fault = numberBoxFault(box, typed.text().toStdString());
        if (!fault)
            continue;
        // The tab is selected first, so the box the message names is on view and can take the
        // focus.
        control<forms::TabStrip>(startup, "tabOptions").setSelectedTab(box.tab);
        dialogs::messageBox(QString::fromStdString(*fault), dialogs::OKOnly | dialogs::IconExclamation,
                            dialog(startup).caption());
        // A failing focus is dropped; the refusal stands either way.
        runtime::ignoringAnyException([&typed] { typed.setFocus(); });
        return true;
    }
    return false;
}

void chooseFont(Startup& startup)
{
    clsRegisty& store = settings(startup);
    dialogs::FontDialogAnswer answer;
    try {
        // The dialog opens on the stored screen-output font. A cancel raises CancelError, which is
        // left silent.
        answer = dialogs::showFontDialog(outputs::gridFontRequest(store.ScrnOutFontName(), store.ScrnOutFontSize()));
    } catch (const runtime::RuntimeError& error) {
        if (error.number() != runtime::CancelError)
            dialogs::messageBox(QStringLiteral("Unknown Error: %1 Occurred.").arg(error.number()));
        return;
    }
    // The font is stored at once, not on OK, so Cancel does not undo it. The size is rounded half
    // to even.
    store.ScrnOutFontName(answer.font.name.toStdString());
    store.ScrnOutFontSize(runtime::roundHalfEven(answer.font.size));
    // Refilling sets every control from the store again, so edits not yet applied elsewhere in the
    // dialog are replaced by their stored values.
    FillOptionsDialog(startup);
}

void chooseOutputsFolder(Startup& startup)
{
    dialogs::FileDialogRequest request;
    request.mode = dialogs::FileDialogMode::Open;
    request.flags = FolderChoiceFlags;
    // The Open dialog needs a file name before it will return, so the name box holds a
    // placeholder; only the folder part of the returned path is used.
    request.fileName = QStringLiteral("Choose Folder - Anything Here - Click Open");
    request.title = QStringLiteral("Option Folder/File Selection");
    request.cancelError = true;
    try {
        const QString name = dialogs::showFileDialog(request).path();
        QString folder;
        if (name.endsWith(u'*')) {
            folder = name.left(name.size() - 2);
        } else {
            QStringList parts = name.split(u'/');
            parts.removeLast();
            folder = parts.join(u'/');
        }
        // The folder is stored at once, like the font, and then shown again in the list.
        settings(startup).UserFilesLocation(folder.toStdString());
        FillFileLocations(startup);
    } catch (const std::exception&) {
        // Cancelled, or the choice failed: nothing changes.
    }
}

void showAllMessages(Startup& startup)
{
    try {
        // This uses its own reader, so the Root and Path set on the settings' shared reader are
        // left untouched.
        T_RegistryIO io(startup.runLog(), startup.store());
        io.Root = static_cast<std::int32_t>(registry::root::CurrentUser);
        io.Path = std::string("Software\\") + ProductName + "\\Preferences\\";
        // The whole CheckedMessageBoxes key is deleted for the current user. Only a RuntimeError
        // is reported to the run log; other exceptions propagate.
        io.DeleteKey("CheckedMessageBoxes");
    } catch (const runtime::RuntimeError&) {
        runtime::reportError(startup.runLog(), "clsRegistry", "cmdShowMessages", std::current_exception(),
                             "reg.deletekey");
    }
}

// Clicking option button i writes i; a caption other than "2" shows the radii.
void showDiamRad(Startup& startup)
{
    auto& label = control<forms::Label>(startup, "lblDiamRad");
    // Any other caption, empty included, is replaced by "1". That change fires onChange, which
    // runs this function again and then selects button 1.
    if (label.caption() != QStringLiteral("2") && label.caption() != QStringLiteral("1")) {
        label.setCaption(QStringLiteral("1"));
        return; // the change runs this again
    }
    // Example: the caption "2" selects optDiamRad(2).
    control<forms::OptionButton>(startup, "optDiamRad", label.caption().toInt()).setSelected(true);
}

void build(Startup& startup, forms::Form& form)
{
    form.setCaption(QStringLiteral("Options"));
    form.move(0, 0, 6720, 5760);
    forms::buildLayout(form, layouts::frmOptions());

    auto& precision = control<forms::ComboBox>(startup, "cmbDecimalPrecision");
    // The list holds ten formats, 1 to 10, so list index i holds format i + 1. FillOptionsDialog
    // and SaveOptionsDialog both rely on that offset.
    for (int format = 1; format <= 10; ++format)
        precision.addItem(QString::fromStdString(settings(startup).DecimalPrecision2(format)));
    const std::pair<const char*, QStringList> unitLists[] = {
        {"cmbLinear", {"Inches", "Centimeter", "Millimeter"}},
        {"cmbLoads", {"Pounds", "Kilograms", "Newtons"}},
        {"cmbTorque", {"Inch-Pounds", "Newton-Meter"}},
        {"cmbStress", {"psi, pounds/square Inch", "Pascall, Newtons/square meter"}},
        {"cmbAngles", {"Degrees", "D-M-S", "Radians", "Grads"}},
    };
    for (const auto& [name, items] : unitLists)
        for (const QString& item : items)
            control<forms::ComboBox>(startup, name).addItem(item);
    auto& tabs = control<forms::TabStrip>(startup, "tabOptions");
    // Tabs 2 and 3 stay hidden. refusedNumberBox and showOptionsDialog select tabs by these same
    // numbers.
    tabs.setTabVisible(2, false);
    tabs.setTabVisible(3, false);
    tabs.setSelectedTab(0);

    const auto on = [&](const char* name, std::function<void()> handler, int index = -1) {
        dialog(startup).get<forms::Control>(QString::fromLatin1(name), index).onClick.connect(std::move(handler));
    };
    // OK closes the dialog only when the save was not refused. Cancel unloads it without storing
    // anything still typed in.
    on("cmdOK", [&startup] {
        if (SaveOptionsDialog(startup))
            dialog(startup).unload();
    });
    on("cmdApply", [&startup] { SaveOptionsDialog(startup); });
    on("cmdCancel", [&startup] { dialog(startup).unload(); });
    on("cmdChangeFont", [&startup] { chooseFont(startup); });
    on("cmdFileLocations", [&startup] { chooseOutputsFolder(startup); });
    control<forms::ListView>(startup, "lstFileLocations").onDblClick.connect([&startup] { chooseOutputsFolder(startup); });
    on("cmdShowMessages", [&startup] { showAllMessages(startup); });
    // The chkSubSurfaceLongPrint box only applies with CSV output, so clearing chkCreateCSV
    // disables and unticks it.
    on("chkCreateCSV", [&startup] {
        const bool ticked = control<forms::CheckBox>(startup, "chkCreateCSV").checkValue() == 1;
        auto& detailed = control<forms::CheckBox>(startup, "chkSubSurfaceLongPrint");
        detailed.setEnabled(ticked);
        if (!ticked)
            detailed.setCheckValue(0);
    });
    on("chkSubSurfaceLongPrint", [&startup] {
        // This tick is stored at once on each click, not only on OK or Apply.
        settings(startup).SubSurfaceLongPrint(control<forms::CheckBox>(startup, "chkSubSurfaceLongPrint").checkValue());
    });
    for (int index : {1, 2})
        on("optDiamRad", [&startup, index] {
            // Only the button that became selected writes its index; the caption change then runs
            // showDiamRad.
            if (control<forms::OptionButton>(startup, "optDiamRad", index).isSelected())
                control<forms::Label>(startup, "lblDiamRad").setCaption(QString::number(index));
        }, index);
    control<forms::Label>(startup, "lblDiamRad").onChange.connect([&startup] { showDiamRad(startup); });

    auto& recent = control<forms::TextBox>(startup, "txtRecentFiles");
    recent.onGotFocus.connect([&recent] {
        // Taking the focus selects the whole text, so typing replaces it.
        recent.setSelStart(0);
        recent.setSelLength(static_cast<int>(recent.text().size()));
    });
    recent.onKeyUp.connect([&recent](int&, int) {
        // A text that is no number stays as typed: OK and Apply name it.
        const std::optional<double> number = runtime::typedBoxValue(recent.text().toStdString());
        if (!number)
            return;
        // Example: "0" becomes "1" and "25" becomes "18"; numbers from 1 to 20 stay as typed.
        if (*number < 1)
            recent.setText(QStringLiteral("1"));
        else if (*number > 20)
            recent.setText(QStringLiteral("18"));
    });

    // A newly built dialog opens showing the stored settings.
    FillOptionsDialog(startup);
}

} // namespace

void defineOptionsDialog(Startup& startup)
{
    startup.windows().define(Name, [&startup](forms::Form& form) { build(startup, form); });
}

void showOptionsDialog(Startup& startup, int tab, forms::Form* owner)
{
    forms::Form& options = dialog(startup);
    // The tab is chosen before showing, so the modal dialog opens on it.
    control<forms::TabStrip>(startup, "tabOptions").setSelectedTab(tab);
    options.show(forms::Modality::Modal, owner);
}

void FillOptionsDialog(Startup& startup)
{
    clsRegisty& store = settings(startup);
    const auto tick = [&](const char* name, bool ticked) {
        control<forms::CheckBox>(startup, name).setCheckValue(ticked ? 1 : 0);
    };
    tick("chkAutoUpdate", store.AutoUpdate());
    tick("chkCreateCSV", store.CreateCSV());
    tick("chkShowEquation", store.ShowEquation());

    auto& precision = control<forms::ComboBox>(startup, "cmbDecimalPrecision");
    const std::int32_t format = storedDecimalPrecision(store);
    // Example: a stored 3 selects list index 2; a stored value outside 1 to 10 leaves no item
    // selected.
    precision.setListIndex(format >= 1 && format <= 10 ? format - 1 : -1);
    // The text is set after the list index, so the box ends up showing DecimalPrecision2(0).
    precision.setText(QString::fromStdString(store.DecimalPrecision2(0)));

    // The caption reads "Name, size pt.", and SaveOptionsDialog splits it at the comma to store
    // the font back. Example: "Name, 10 pt." gives the name "Name" and the size 10.
    control<forms::Label>(startup, "lblFontNameSize")
        .setCaption(QStringLiteral("%1, %2 pt.").arg(QString::fromStdString(store.ScrnOutFontName())).arg(store.ScrnOutFontSize()));
    FillFileLocations(startup);

    for (const UserInfoBox& box : UserInfoBoxes)
        control<forms::TextBox>(startup, box.box).setText(QString::fromStdString(store.UserInfo(box.value)));
    // The count the list keeps: a count stored outside what the box takes
    // (by an older build) is shown as kept, not refused at the next OK.
    control<forms::TextBox>(startup, "txtRecentFiles").setText(QString::number(store.recentFilesKept()));
    control<forms::TextBox>(startup, "txtGraphFontSize").setText(QString::number(store.Graphfontsize()));

    // Setting the caption fires its onChange, which selects the matching optDiamRad button.
    control<forms::Label>(startup, "lblDiamRad").setCaption(QString::number(store.DiamRad()));
    // Stored values other than 0 and 1 are read as ticked.
    tick("chkFileInconsistence", store.FileVersionCheck() != 0);
    tick("chkSubSurfaceLongPrint", store.SubSurfaceLongPrint() != 0);
    // The enabled state follows chkCreateCSV as just filled, the same rule its click handler
    // applies.
    control<forms::CheckBox>(startup, "chkSubSurfaceLongPrint")
        .setEnabled(control<forms::CheckBox>(startup, "chkCreateCSV").checkValue() == 1);
}

bool SaveOptionsDialog(Startup& startup)
{
    // This is taken before the check, so a missing settings object raises before any message is
    // shown.
    clsRegisty& store = settings(startup);
    // A refused box stops the save with nothing stored and returns false, which keeps OK from
    // closing the dialog.
    if (refusedNumberBox(startup))
        return false;
    std::optional<runtime::RuntimeError> lastError;
    // Each setting is stored on its own: a failing one skips only itself.
    const auto step = [&](auto&& storeSetting) {
        try {
            storeSetting();
        } catch (const std::exception& error) {
            const auto [number, description] = runtime::errorTextOf(error);
            // Only the last failure is kept; earlier ones are overwritten and never reported.
            lastError = runtime::RuntimeError(number, description);
        }
    };
    const auto ticked = [&](const char* name) { return control<forms::CheckBox>(startup, name).checkValue() == 1; };
    const auto text = [&](const char* name) { return control<forms::TextBox>(startup, name).text(); };

    // One change of the store: one flush to disk for the dialog, and no other
    // program reads half of it.
    store.SaveTogether([&] {
        step([&] { store.AutoUpdate(ticked("chkAutoUpdate")); });
        step([&] { store.CreateCSV(ticked("chkCreateCSV")); });
        step([&] { store.ShowEquation(ticked("chkShowEquation")); });
        step([&] {
            const int listed = control<forms::ComboBox>(startup, "cmbDecimalPrecision").listIndex();
            // List index -1 (no item selected) is stored as "0".
            store.DecimalPrecision(std::to_string(listed + 1));
        });
        step([&] {
            const QStringList parts = control<forms::Label>(startup, "lblFontNameSize").caption().split(u',');
            // The name is stored before the size is checked, so a caption with no comma stores its
            // whole text as the name and then raises.
            store.ScrnOutFontName(parts.value(0).trimmed().toStdString());
            if (parts.size() < 2)
                runtime::raise(runtime::SubscriptOutOfRange);
            // leadingNumber reads the number at the start of " 10 pt.", here 10, which is then
            // rounded half to even.
            store.ScrnOutFontSize(runtime::roundHalfEven(runtime::leadingNumber(parts[1].toStdString())));
        });
        step([&] {
            auto& list = control<forms::ListView>(startup, "lstFileLocations");
            const int row = list.findItem(QStringLiteral("OutputsFolder"));
            if (row < 0)
                runtime::raise(runtime::SubscriptOutOfRange);
            store.UserFilesLocation(list.subItem(row, 1).toStdString());
        });
        const auto storeUserInfo = [&](std::initializer_list<const char*> boxes) {
            for (const char* box : boxes)
                step([&] {
                    for (const UserInfoBox& info : UserInfoBoxes)
                        if (std::string_view(info.box) == box)
                            store.UserInfo(info.value, text(box).toStdString());
                });
        };
        storeUserInfo({"txtAddress1", "txtAddress2", "txtEMail", "txtCity", "txtCompanyName"});
        // refusedNumberBox has already checked this box, so the count is within the recent-file
        // limits.
        step([&] { store.RecentFileNumberOf(typedWhole(NumberBoxes[0], text("txtRecentFiles"))); });
        storeUserInfo({"txtPhoneNumber", "txtState", "txtUserName", "txtWebSite", "txtZip"});
        // The font size has no limits here. A number beyond 32 bits raises Overflow, which this
        // step catches.
        step([&] { store.Graphfontsize(typedWhole(NumberBoxes[1], text("txtGraphFontSize"))); });
        step([&] { store.DiamRad(captionWhole(control<forms::Label>(startup, "lblDiamRad").caption())); });
        step([&] { store.FileVersionCheck(control<forms::CheckBox>(startup, "chkFileInconsistence").checkValue()); });
        step([&] {
            store.SubSurfaceLongPrint(control<forms::CheckBox>(startup, "chkSubSurfaceLongPrint").checkValue());
        });
    });
    // Failed steps are only noted in the run log. The save still returns true, so OK still closes
    // the dialog.
    if (lastError)
        startup.WriteRunNote("SaveOptionsDialog, " + std::to_string(lastError->number()) + ", " +
                             lastError->description());
    return true;
}

} // namespace cindrel::shell
