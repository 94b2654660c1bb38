/*
 * Takes the design program from the disclaimer window to the end of the process. The constructor
 * builds the run-log window and the model shell, defines every window and routes guarded-entry
 * errors to the run log. Main shows the disclaimer. Accepting it sets up the run-notes file: the
 * program folder first, then the per-user data folder, else no file at all. StartApplication then
 * builds the run's objects in a fixed order, naming each step so a failure reports where it
 * stopped. ShutDown saves window places in one store change, releases the run objects and calls
 * endProcess; ending_ stops a second end from being started.
 */
#include "shell/Startup.h"

#include "shell/OutputWindows.h"
#include "shell/ShellWindows.h"
#include "shell/UnitSwitch.h"
#include "shell/frmOptions.h"

#include "dialogs/MessageBox.h"
#include "forms/FormsError.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"
#include "shell/ProgramFolders.h"

#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <filesystem>

#include <unistd.h>

namespace cindrel::shell {

namespace {

const QString RunNotesFileName = QStringLiteral("RunNotes.dat");

// Why a file could not be made in its folder, when the folder's permission
// is the reason: the folder may not be written or, when it is missing, the
// folder it would have been made in may not be. Empty for any other reason.
std::string folderPermissionProblem(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    // An existing folder, or a path with no folder part, is judged by folderWriteProblem; the
    // error_code overload makes a failed check count as "not a folder" instead of throwing.
    if (folder.empty() || fs::is_directory(folder, error))
        return runtime::folderWriteProblem(path, nullptr, "the run notes cannot go there");
    // Walks up to the nearest existing ancestor, e.g. /opt/c/notes/RunNotes.dat with /opt/c
    // missing checks /c, then /opt; reaching the root or an empty path gives no reason.
    fs::path existing = folder.parent_path();
    while (!fs::is_directory(existing, error)) {
        if (existing == existing.parent_path() || existing.empty())
            return {};
        existing = existing.parent_path();
    }
    // Making an entry in a folder takes both write and search permission on it.
    if (::access(existing.c_str(), W_OK | X_OK) == 0)
        return {};
    return "The folder " + folder.string() + " is missing and cannot be made: the folder " + existing.string() +
           " may not be written.";
}

// The message for run notes that could not be written: a folder that takes
// no file is a matter of permission, not of a path not found.
std::string cannotWriteRunNotes(const std::string& path, int error)
{
    // Only these three error numbers can come from a folder that takes no file; any of them
    // without a permission reason falls through to the general message.
    if (error == ENOENT || error == EACCES || error == EPERM) {
        if (const std::string reason = folderPermissionProblem(path); !reason.empty())
            return "Cannot write the file " + path + ": " + runtime::errorDescription(runtime::PermissionDenied) +
                   ". " + reason;
    }
    return cannotWriteMessage(path, error);
}

} // namespace

std::string programVersion() { return CINDREL_VERSION; }

std::string versionLine() { return std::string(ProductName) + " Version: " + programVersion(); }

Startup::Startup(registry::Store& store, std::function<void(int)> endProcess, std::string commandLine)
    : store_(store), endProcess_(std::move(endProcess)), commandLine_(std::move(commandLine))
{
    // misc_ is made first: the run notes show in it, and defineWindows uses it.
    misc_ = std::make_unique<frmMisc>(*this);
    modelShell_ = std::make_unique<ProgramShell>(*this);
    runNotes_.setWindow(misc_.get());
    defineWindows();
    // The guard shows every error it catches; the run log keeps it as well.
    forms::setEntryErrorLog([this](std::string_view where, int number, std::string_view description) {
        // Guard errors carry no start-up step, so the last field is empty.
        MainErrHandler("Startup", where, std::to_string(number), description, "");
    });
}

Startup::~Startup()
{
    // Cleared first so the handler, which captures this, cannot run while members are being torn
    // down.
    forms::setEntryErrorLog({});
    releaseAll();
    // misc_ is declared after runNotes_ and so destroyed before it; the notes must stop pointing
    // at that window.
    runNotes_.setWindow(nullptr);
}

void Startup::defineWindows()
{
    defineDisclaimer(*this);
    misc_->define(windows_);
    defineAbout(*this);
    defineHardnessConverter(*this);
    defineRunNotes(*this);
    defineMainWindow(*this);
    // These callbacks read members when they are called, not now: Oset_ and gobjStateNavigator_
    // stay null until StartApplication, hence the null checks.
    agma::AgmaWindowServices agmaServices;
    agmaServices.runLog = &runNotes_;
    agmaServices.programFolder = [] { return std::filesystem::path(shellservices::programFolder().toStdString()); };
    // With no settings object yet, equations are shown.
    agmaServices.showEquation = [this] { return gobjRegisty_ == nullptr || gobjRegisty_->ShowEquation(); };
    // The window's commit writes the pair and moves the design sequence.
    agmaServices.pair = [this] { return Oset_.get(); };
    agmaServices.pushNextButton = [this](std::int32_t direction) {
        if (gobjStateNavigator_ != nullptr)
            gobjStateNavigator_->PushNextButton(direction);
    };
    agmaServices.all4Horsepowers = [this](const std::optional<std::array<agma::AllowablePowerRow, 2>>& table) {
        if (gobjStateNavigator_ != nullptr)
            gobjStateNavigator_->All4Horsepowers = navigatorPowers(table);
    };
    agmaServices.pressureFactor = [this] { return units_.PressureFactor; };
    agmaServices.rmsFactor = [this] { return units_.RMSFactor; };
    agma_ = std::make_unique<agma::frmAGMA>(windows_, std::move(agmaServices));
    defineOutputWindows(*this);
    manufacturing_ = std::make_unique<frmMFGOutputs>(*this);
    manufacturing_->define();
    defineOptionsDialog(*this);
    // Closing the disclaimer without a button ends the program.
    windows_.find(QStringLiteral("frmDisclaimer"))->onUnload.connect([this](bool&) {
        // After acceptance started_ is set before the disclaimer unloads, so this handler then
        // does nothing; ending_ keeps an end already under way from being repeated.
        if (!started_ && !ending_) {
            ending_ = true;
            endProcess_(0);
        }
    });
}

void Startup::Main()
{
    windows_[QStringLiteral("frmDisclaimer")].show();
}

void Startup::AcceptDisclaimer(bool Agreed, bool ShowNotes, bool WriteNotes)
{
    // Refusal ends the process with code 0 and builds nothing else.
    if (!Agreed) {
        ending_ = true;
        endProcess_(0);
        return;
    }
    // Set before the unload below so the disclaimer's unload handler does not end the process.
    started_ = true;
    std::string step = "Run notes";
    try {
        runNotes_.ShowRunNotes = ShowNotes;
        if (ShowNotes)
            misc_->showWindow();
        // The program folder is tried first; startRunNotesFile may replace this path.
        runNotes_.RunNotesPath = shellservices::programFilePath(RunNotesFileName).toStdString();
        runNotes_.WriteRunNotes2File = WriteNotes;
        windows_[QStringLiteral("frmDisclaimer")].unload();
        if (WriteNotes)
            startRunNotesFile();
    } catch (...) {
        startFailed(step, std::current_exception());
        return;
    }
    // Reached only when setting up the run notes threw nothing.
    StartApplication();
}

void Startup::startRunNotesFile()
{
    // One timestamp serves both attempts, so a moved file carries the same start time.
    const QDateTime now = QDateTime::currentDateTime();
    const runtime::CalendarDate date{now.date().year(), now.date().month(), now.date().day()};
    const runtime::ClockTime time{now.time().hour(), now.time().minute(), now.time().second()};
    const std::string inProgramFolder = runNotes_.RunNotesPath;
    // CreateRunNotesFile reports through this what reached the file; anything but Nothing with an
    // error means the notes were written but not flushed, so that file is kept.
    runtime::Placed placed = runtime::Placed::Nothing;
    // Written, only not yet on disk: the notes go there, and the user hears of the risk.
    const auto startedUnflushed = [&](const std::string& before, const std::string& path, int error) {
        runNotesMoved_ = before + "The run notes were started: " + runtime::notFlushedDetail(path, error, placed);
        dialogs::messageBox(QString::fromStdString(runNotesMoved_ + "."), dialogs::OKOnly + dialogs::IconExclamation);
    };
    const int programError = runNotes_.CreateRunNotesFile(date, time, &placed);
    if (programError == 0)
        return;
    if (placed != runtime::Placed::Nothing)
        return startedUnflushed("", inProgramFolder, programError);
    const std::string inUserFolder =
        QDir(shellservices::userDataFolder()).filePath(RunNotesFileName).toStdString();
    // Where the folder is the cause (a link the guard does not follow, a
    // folder that may not be written), the run log says so with the folder,
    // the reason and the cure. A refused link is told to the user as well,
    // once, as any refused writer's: a program folder the user may not write
    // is the usual install, where the notes belong in the user's folder.
    const std::string folderProblem = runNotesFolderProblem(
        inProgramFolder, shellservices::isFolderWritable(QString::fromStdString(
                             std::filesystem::path(inProgramFolder).parent_path().string())));
    runNotes_.RunNotesPath = inUserFolder;
    const int userError = runNotes_.CreateRunNotesFile(date, time, &placed);
    // With no folder problem, the reason comes from whyNotWritten; otherwise the notice names the
    // folder, the reason and the cure.
    const std::string moved = folderProblem.empty()
                                  ? whyNotWritten(inProgramFolder, programError) + "; run notes go to " + inUserFolder
                                  : runNotesMovedNotice(inProgramFolder, inUserFolder, folderProblem);
    if (userError == 0) {
        runNotesMoved_ = moved;
        // The move itself is only logged through runNotesMoved_; the dialog appears only when
        // unfollowedLink reports the program path.
        if (!folderProblem.empty() && !runtime::unfollowedLink(inProgramFolder).empty())
            dialogs::messageBox(QString::fromStdString(moved), dialogs::OKOnly + dialogs::IconExclamation);
        return;
    }
    // The joint is ". " after the plain reason and " " after a notice.
    if (placed != runtime::Placed::Nothing)
        return startedUnflushed(folderProblem.empty() ? moved + ". " : moved + " ", inUserFolder, userError);
    // A log never stops the program: it runs without the file, and the user
    // hears of it here, as a log that cannot be written cannot tell.
    runNotes_.RunNotesPath = inProgramFolder;
    runNotes_.WriteRunNotes2File = false;
    runNotesMoved_ = "Run notes cannot be written to " + inProgramFolder + " nor to " + inUserFolder +
                     "; they are kept in this window only";
    dialogs::messageBox(QString::fromStdString("Cindrel goes on without writing its run notes.\r\n" +
                                               cannotWriteRunNotes(inProgramFolder, programError) + "\r\n" +
                                               cannotWriteRunNotes(inUserFolder, userError)),
                        dialogs::OKOnly + dialogs::IconExclamation);
}

std::string Startup::whyNotWritten(const std::string& path, int error)
{
    // Checked in this order: a path that is not a plain file, then the program folder's write
    // permission, which is checked whatever path was given, then the error number.
    if (!runtime::specialFileKind(path).empty())
        return path + " is not a plain file that may be written";
    if (!shellservices::isFolderWritable(shellservices::programFolder()))
        return "The program folder may not be written";
    return path + " cannot be written (" + runtime::errorDescription(runtime::fileErrorNumber(error)) + ")";
}

std::string Startup::runNotesFolder() const
{
    // After a move this is the per-user folder, since RunNotesPath was changed.
    if (runNotes_.WriteRunNotes2File && !runNotes_.RunNotesPath.empty())
        return std::filesystem::path(runNotes_.RunNotesPath).parent_path().string();
    const QString programFolder = shellservices::programFolder();
    return (shellservices::isFolderWritable(programFolder) ? programFolder : shellservices::userDataFolder())
        .toStdString();
}

void Startup::StartApplication()
{
    // Each step text is set before its work, so startFailed names the last step begun.
    std::string step;
    try {
        step = "Command line";
        CommandLine_ = commandLine_;
        // The version comes first in the log, then any notice that the notes were moved.
        WriteRunNote(versionLine());
        if (!runNotesMoved_.empty())
            WriteRunNote(runNotesMoved_);
        const QString programFolder = shellservices::programFolder();
        const bool programFolderWritable = shellservices::isFolderWritable(programFolder);

        step = "Going to load clsRegistry";
        WriteRunNote(step);
        // Same choice as runNotesFolder's fallback: the outputs folder lives beside the writable
        // folder.
        const QString filesFolder = programFolderWritable ? programFolder : shellservices::userDataFolder();
        gobjRegisty_ = std::make_unique<clsRegisty>(runNotes_, store_, (filesFolder + QStringLiteral("/outputs/")).toStdString());
        gobjRegisty_->setHost(modelShell_.get());

        step = "Run-log window";
        misc_->re_FormLoad();

        step = "Loading Oset";
        WriteRunNote(step);
        Oset_ = std::make_unique<model::T_Set>(*modelShell_);

        step = "Going to load AGMA Form";
        WriteRunNote(step);
        // The AGMA window is loaded before the main window, and both before the manufacturing
        // outputs window.
        windows_[QStringLiteral("frmAGMA")].load();

        step = "Loaded AGMA form, Going to load Main Form, MSCOMCTL.OCX, olch2x32.ocx ";
        WriteRunNote(step);
        windows_[QStringLiteral("frmMain")].load();

        step = "Going to load Manufacturing Outputs Form, VSPrint7.OCX, MSHFLXGD.OCX";
        WriteRunNote(step);
        windows_[QStringLiteral("frmMFGOutputs")].load();

        step = "Loading Ouputs Class";
        WriteRunNote(step);
        gobjOutputs_ = std::make_unique<outputs::clsQXOutputs>(outputsHost_, windows_);
        gobjOutputs_->setReportHost(&outputsHost_);
        gobjOutputs_->ShowScreenOutputs(-1);

        step = "Unit system";
        // Set after frmAGMA and frmMain load, so SetUnitSystem reaches both; false selects the
        // non-metric system.
        SetUnitSystem(false);

        step = "Loading StateNavigator";
        WriteRunNote(step);
        // The navigator works through these ports, so they are built first and releaseAll frees
        // the navigator before them.
        sequencePorts_ = std::make_unique<ProgramSequencePorts>(*this);
        gobjStateNavigator_ = std::make_unique<sequence::T_StateNavigator>(sequencePorts_->ports());
        // Gives null once the navigator is released, so the outputs host reads no freed steps.
        outputsHost_.setDoneStepsSource([this]() -> const sequence::StateCollection* {
            return gobjStateNavigator_ != nullptr ? &gobjStateNavigator_->StateCollection() : nullptr;
        });

        step = " Loading: T-colData.";
        WriteRunNote(step);
        gobjColData_ = std::make_unique<T_colData>(*this);
    } catch (...) {
        startFailed(step, std::current_exception());
    }
}

void Startup::startFailed(const std::string& step, const std::exception_ptr& error)
{
    // The number and text are taken from the exception, whatever type it is.
    const auto [number, description] = runtime::errorTextOf(error);
    MainErrHandler("Startup", "StartApplication", std::to_string(number), description, step);
    dialogs::messageBox(QStringLiteral("Cindrel could not start.\r\nStep: %1\r\nError %2: %3")
                            .arg(QString::fromStdString(step).trimmed())
                            .arg(number)
                            .arg(QString::fromStdString(description)),
                        dialogs::OKOnly + dialogs::IconCritical);
    // Releases what start-up built; the process then ends with code 1.
    releaseAll();
    ending_ = true;
    endProcess_(1);
}

void Startup::SetUnitSystem(bool Metric)
{
    // A copy of the old units lets the main window's quantities be converted from them below.
    const UnitSystem before = units_;
    units_.set(Metric);
    if (windows_.isLoaded(agma::frmAGMA::WindowName))
        agma_->SetLengthUnit(units_.LengthUnits, units_.LengthFactor);
    forms::Form* main = windows_.find(QStringLiteral("frmMain"));
    // Without a loaded main window, neither the unit labels nor the values change.
    if (main == nullptr || !main->isLoaded())
        return;
    const std::pair<const char*, const std::string*> labels[] = {{"lblLengthUnits", &units_.LengthUnits},
                                                                 {"lblPressureUnits", &units_.PressureUnits},
                                                                 {"lblTempUnits", &units_.TempUnits},
                                                                 {"lblRMSUnits", &units_.RMSUnits}};
    // Every index of each label array gets the unit text.
    for (const auto& [name, text] : labels)
        for (int index : main->arrayIndexes(QString::fromLatin1(name)))
            main->get<forms::Label>(QString::fromLatin1(name), index).setCaption(QString::fromStdString(*text));
    // A design being read brings its values in its own unit.
    if (!placingDesign_)
        keepQuantitiesInSwitchedUnits(*main, before, units_);
}

void Startup::openManufacturingOutputs()
{
    // Dereferences Oset_, so this works only after StartApplication's "Loading Oset" step.
    gobjMFGOutputs_ = std::make_unique<outputs::T_MFGOutputs>(*Oset_, mfgHost_);
}

void Startup::ShowNoteText(const QString& text)
{
    // Cleared before the text is set, so the window shows only this note.
    misc_->showWindow();
    misc_->clearText();
    windows_[QStringLiteral("frmMisc")].get<forms::TextBox>(QStringLiteral("txtNotes")).setText(text);
}

// The size is kept without the window system's frame (Form::frameExtra).
WindowPlacement Startup::WindowPlace(forms::Form& form)
{
    // Example: an outer size of 640x480 with a 16x39 frame is stored as 624x441; GetWindowPosition
    // adds the frame back.
    const QSizeF frame = form.frameExtra();
    return {form.left(), form.top(), form.width() - frame.width(), form.height() - frame.height(),
            static_cast<int>(form.windowState())};
}

void Startup::SaveWindowPosition(forms::Form& form)
{
    SaveWindowPosition(form, WindowPlace(form));
}

void Startup::SaveWindowPosition(forms::Form& form, const WindowPlacement& place)
{
    // Before start-up or after release, nothing is saved.
    if (gobjRegisty_ != nullptr)
        gobjRegisty_->SaveWindowPosition(form.name().toStdString(), place);
}

void Startup::GetWindowPosition(forms::Form& form)
{
    if (gobjRegisty_ == nullptr)
        return;
    // The current place is the default for a window with no stored place.
    const WindowPlacement stored = gobjRegisty_->GetWindowPosition(form.name().toStdString(), WindowPlace(form));
    const QSizeF frame = form.frameExtra();
    form.move(stored.left, stored.top, stored.width + frame.width(), stored.height + frame.height());
    // A stored state outside 0 to 2 leaves the window's state as it is.
    if (stored.windowState >= 0 && stored.windowState <= 2)
        form.setWindowState(static_cast<forms::WindowState>(stored.windowState));
}

void Startup::ShutDown(const std::function<void()>& closing)
{
    // When the end is already under way, only the caller's closing runs; nothing is saved.
    if (ending_) {
        if (closing)
            closing();
        return;
    }
    const auto saveAtQuit = [&] {
        if (closing)
            closing();
        for (forms::Form* form : windows_.loaded()) {
            try {
                // A window that fails to save is logged by name, and the other windows are still
                // saved.
                SaveWindowPosition(*form);
            } catch (...) {
                const auto [number, description] = runtime::errorTextOf(std::current_exception());
                MainErrHandler("Startup", "ShutDown", std::to_string(number), description, form->name().toStdString());
            }
        }
        // Written here, in the same change, rather than by the release below,
        // which then finds the list stored as it is and writes nothing.
        if (gobjRegisty_ != nullptr)
            gobjRegisty_->RUF_2Registry();
    };
    // One change of the store for the whole quit: one flush to disk.
    if (gobjRegisty_ != nullptr)
        gobjRegisty_->SaveTogether(saveAtQuit);
    else
        saveAtQuit();
    // Runs after saving, so the settings object still exists while windows are saved.
    releaseAll();
    misc_->UnloadForm();
    ending_ = true;
    endProcess_(0);
}

void Startup::releaseAll()
{
    // The navigator goes before its ports; the manufacturing table, built from the pair, goes
    // before Oset_. A second call, as from the destructor after ShutDown, resets only nulls.
    gobjStateNavigator_.reset();
    sequencePorts_.reset();
    gobjMFGOutputs_.reset();
    gobjColData_.reset();
    Oset_.reset();
    gobjRegisty_.reset();
    gobjOutputs_.reset();
}

} // namespace cindrel::shell
