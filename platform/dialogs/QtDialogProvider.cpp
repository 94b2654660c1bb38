#include "dialogs/QtDialogProvider.h"

#include "dialogs/CommonDialogs.h"
#include "dialogs/FileFilter.h"
#include "dialogs/MessageBox.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace dialogs {

namespace {

// Widgets may only be made on the thread of a widget application; anywhere
// else a dialog would crash the process, so it is not shown.
bool haveWidgets() {
    const QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(application) != nullptr &&
           QThread::currentThread() == application->thread();
}

// Texts come with CR LF line ends, and may hold "<" (a file name, a formula):
// show them as plain lines, never as markup.
QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget* ownerWindow() { return QApplication::activeWindow(); }

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
    case IconCritical: return QMessageBox::Critical;
    case IconQuestion: return QMessageBox::Question;
    case IconExclamation: return QMessageBox::Warning;
    case IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton qtButton(int code) {
    switch (code) {
    case ButtonCancel: return QMessageBox::Cancel;
    case ButtonAbort: return QMessageBox::Abort;
    case ButtonRetry: return QMessageBox::Retry;
    case ButtonIgnore: return QMessageBox::Ignore;
    case ButtonYes: return QMessageBox::Yes;
    case ButtonNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QString startFolder(const QString& initialFolder, const QString& fileName) {
    if (!initialFolder.isEmpty())
        return initialFolder;
    const QFileInfo file(fileName);
    if (!fileName.isEmpty() && file.path() != QLatin1String("."))
        return file.path();
    return fileDialogStartFolder(QString());
}

QFont qtFont(const FontChoice& choice) {
    QFont font(choice.name);
    if (choice.size > 0)
        font.setPointSizeF(choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    return font;
}

FontChoice fontChoice(const QFont& font) {
    return {font.family(), font.pointSizeF(), font.bold(), font.italic(), font.underline(),
            font.strikeOut()};
}

// The file the PDF printer writes for the name in the dialog's file field:
// a relative name is taken from the home folder, as the dialog itself takes
// it (not from the working folder), with the ".pdf" the programs add.
QString pdfFileTyped(const QString& typed)
{
    return pdfFileName(QDir::isRelativePath(typed) ? QDir::homePath() + QDir::separator() + typed : typed);
}

// Why the file `written` (what a print to `name` writes, a link resolved)
// cannot be made for the length of its name or of its path, for a message;
// empty when both fit. The file and its temporary must both fit the folder's
// longest name and the system's longest path; both faults are told at once.
QString nameLengthProblem(const QString& name, const std::string& written)
{
    const std::size_t slash = written.find_last_of('/');
    const std::size_t folderLength = slash == std::string::npos ? 0 : slash + 1; // the "/" included
    const std::size_t nameLength = written.size() - folderLength;
    if (nameLength == 0)
        return {}; // a folder's name: refused as such
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : written.substr(0, slash);
    errno = 0;
    const long measured = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // Not measured (the folder is missing, or its path too long): the usual
    // limit. -1 without an error: the folder has none.
    const bool unlimited = measured < 0 && errno == 0;
    const std::size_t longestName = measured > 0 ? static_cast<std::size_t>(measured) : std::size_t{NAME_MAX};
    // The writer first writes the file under a temporary name beside it.
    const std::size_t temporaryLength = runtime::temporaryNameLength(nameLength);
    const std::size_t temporaryAddition = runtime::temporaryNameLength(0);
    // A path handed to the system is shorter than PATH_MAX, its ending zero included.
    constexpr std::size_t LongestPath = PATH_MAX - 1;
    const std::size_t pathLength = folderLength + std::max(nameLength, temporaryLength);
    const bool linked = written != name.toStdString();
    const QString shown = QString::fromStdString(written);
    QStringList reasons;
    if (!unlimited && std::max(nameLength, temporaryLength) > longestName) {
        const std::size_t fits = runtime::temporaryNameLength(longestName) <= longestName ? longestName
                                 : longestName > temporaryAddition ? longestName - temporaryAddition
                                                                   : 0;
        const QString length = QString::number(nameLength);
        reasons.append((linked ? QStringLiteral("The name of the file it links to, %1, is %2 bytes long;")
                                     .arg(shown, length)
                               : QStringLiteral("The file's name, with its ending, is %1 bytes long;").arg(length)) +
                       QStringLiteral(" the folder %1 takes names of at most %2 bytes.")
                           .arg(QString::fromStdString(folder), QString::number(fits)));
    }
    if (pathLength > LongestPath) {
        const QString length = QString::number(written.size());
        reasons.append((linked ? QStringLiteral("The path of the file it links to, %1, is %2 bytes long;")
                                     .arg(shown, length)
                               : QStringLiteral("The whole path is %1 bytes long;").arg(length)) +
                       QStringLiteral(" with this name at most %1 bytes can be written.")
                           .arg(LongestPath - (pathLength - written.size())));
    }
    if (reasons.isEmpty())
        return {};
    return QString::fromStdString(runtime::cannotWriteDetail(name.toStdString(), ENAMETOOLONG)) + QStringLiteral(". ") +
           reasons.join(QLatin1Char(' '));
}

// Why nothing may be printed to the file `name`, for a message; empty when
// it may. Found without opening the file: a link another user planted is
// not followed, a FIFO is not waited on, and nothing is made.
QString printFileProblem(const QString& name)
{
    const std::string path = name.toStdString();
    const auto refused = [&path](int error) { return QString::fromStdString(runtime::cannotWriteDetail(path, error)); };
    if (!runtime::unfollowedLink(path).empty())
        return refused(EACCES);
    if (const std::string kind = runtime::specialFileKind(path); !kind.empty())
        return refused(kind == "a folder" ? EISDIR : EINVAL);
    const std::string written = runtime::writtenPath(path);
    if (written.empty())
        return refused(errno != 0 ? errno : ELOOP);
    if (QString tooLong = nameLengthProblem(name, written); !tooLong.isEmpty())
        return tooLong;
    struct stat status {};
    if (::stat(written.c_str(), &status) == 0)
        return ::access(written.c_str(), W_OK) == 0 ? QString() : refused(errno);
    int folderError = 0;
    const std::string folder = runtime::folderWriteProblem(path, &folderError, "nothing can be printed there");
    if (!folder.empty())
        return QStringLiteral("cannot write %1: %2. %3")
            .arg(name, QString::fromLocal8Bit(std::strerror(folderError)), QString::fromStdString(folder));
    const std::string parent = std::filesystem::path(written).parent_path().string();
    // The system's own reason: a folder missing, one on the way whose name is too long, a file taken for a folder.
    if (::stat(parent.empty() ? "." : parent.c_str(), &status) != 0)
        return refused(errno == ENAMETOOLONG || errno == ENOTDIR || errno == EACCES ? errno : ENOENT);
    if (!S_ISDIR(status.st_mode))
        return refused(ENOTDIR);
    return {};
}

// The system's print dialog checks a file it prints to when Print is
// pressed, before accept(): it opens the file, following any link, making
// the file and waiting on a FIFO, asks about replacing it, and removes a new
// file again by its name (a link the user made included). Print (the Enter
// key presses it too) comes here instead: a file is checked without being
// opened, with one message giving the reason, and the dialog stays open; a
// printer still gets the dialog's own check.
class GuardedPrintDialog : public QPrintDialog {
public:
    GuardedPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
    {
        auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (buttons == nullptr)
            return;
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { printPressed(); });
    }

    // The dialog sets the printer's file from its field as it accepts, with
    // no ".pdf" added: the printer gets the name checked instead.
    void accept() override
    {
        QPrintDialog::accept();
        if (!checkedFile_.isEmpty() && printer()->outputFormat() == QPrinter::PdfFormat)
            printer()->setOutputFileName(checkedFile_);
    }

    // The file Print was last accepted for (empty: a printer), and what the user agreed it may replace there.
    const QString& checkedFile() const { return checkedFile_; }
    const runtime::ExpectedTarget& agreedTarget() const { return agreed_; }

private:
    void printPressed()
    {
        checkedFile_.clear();
        agreed_ = {};
        const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file == nullptr || !file->isEnabled()) {
            // The dialog's own check, a private slot reached by its name; it accepts when the options agree.
            if (!QMetaObject::invokeMethod(this, "_q_checkFields"))
                accept();
            return;
        }
        if (file->text().trimmed().isEmpty()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Please enter the name of the file to print to."));
            return;
        }
        // Checked, asked about and handed on: one name, the one written.
        const QString target = pdfFileTyped(file->text());
        if (const QString problem = printFileProblem(target); !problem.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), problem);
            return;
        }
        if (!replaceAllowed(target))
            return;
        checkedFile_ = target;
        accept();
    }

    // An existing file is replaced only when the user says so; for a link,
    // the question names the file it leads to. What the user agreed to is
    // kept: the file at the name (the one at the end of the links, which a
    // print replaces) as it is when Yes is pressed, not as it was when the
    // question came up (the user's own editor may save it meanwhile), or
    // nothing. A file there later that is not it, the print leaves alone.
    bool replaceAllowed(const QString& name)
    {
        agreed_ = runtime::ExpectedTarget::nothing();
        const std::string path = name.toStdString();
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return true;
        if (QMessageBox::question(this, windowTitle(),
                                  alreadyExists(name) + QStringLiteral("\nDo you want to overwrite it?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return false;
        // Gone since: a new file is made, and nothing put there meanwhile replaced.
        if (::stat(path.c_str(), &status) == 0)
            agreed_ = runtime::ExpectedTarget::file(status.st_dev, status.st_ino);
        return true;
    }

    QString checkedFile_;
    runtime::ExpectedTarget agreed_;
};

// A question is answered with the normal cursor, also when it comes up in the
// middle of work that shows the wait cursor (a failed print, a file name for
// an export); the wait cursor comes back when it is answered.
class [[nodiscard]] NormalCursor {
public:
    NormalCursor() : lifted_(QGuiApplication::overrideCursor() != nullptr)
    {
        if (lifted_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalCursor()
    {
        if (lifted_)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool lifted_;
};

} // namespace

int QtDialogProvider::messageBox(const MessageBoxRequest& request) {
    if (!haveWidgets()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return closedBoxAnswer(request);
    }
    QMessageBox box(qtIcon(request.icon), request.title, displayText(request.text), QMessageBox::NoButton,
                    ownerWindow());
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, int> codes;
    for (int code : request.buttons()) {
        QPushButton* button = box.addButton(qtButton(code));
        codes[button] = code;
        if (code == request.defaultButton)
            box.setDefaultButton(button);
    }
    const NormalCursor normal;
    box.exec();
    const auto pressed = codes.find(box.clickedButton());
    return pressed != codes.end() ? pressed->second : closedBoxAnswer(request);
}

CheckableMessageAnswer QtDialogProvider::checkableMessage(const CheckableMessageRequest& request) {
    if (!haveWidgets()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return {0, request.checked};
    }
    QDialog dialog(ownerWindow());
    dialog.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(displayText(request.text));
    text->setReadOnly(true);
    text->setBackgroundRole(QPalette::Button);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    int pressed = 0;
    const std::pair<int, const char*> buttons[] = {
        {CheckableOK, "OK"}, {CheckableYes, "Yes"}, {CheckableNo, "No"}, {CheckableCancel, "Cancel"}};
    for (const auto& [bit, caption] : buttons) {
        if ((request.buttonBits & bit) == 0)
            continue;
        auto* button = new QPushButton(QString::fromLatin1(caption));
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &pressed, bit = bit] {
            pressed = bit;
            dialog.accept();
        });
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    auto* check = new QCheckBox(request.checkBoxText);
    check->setChecked(request.checked);
    layout->addWidget(check);
    dialog.resize(385, 170);
    const NormalCursor normal;
    dialog.exec();
    return {pressed, check->isChecked()};
}

FileDialogAnswer QtDialogProvider::fileDialog(const FileDialogRequest& request) {
    FileDialogAnswer answer;
    if (!haveWidgets())
        return answer;
    QFileDialog dialog(ownerWindow(), request.title, startFolder(request.initialFolder, request.fileName));
    const bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.flags & FileAllowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.flags & FileMustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // The replace question comes after the file type's extension is added
    // (showFileDialog), so that it is asked about the file really written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::max(request.filterIndex, 1) - 1;
        if (index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    const NormalCursor normal;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.cancelled = false;
    answer.paths = dialog.selectedFiles();
    answer.filterIndex = std::max<int>(static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1, 1);
    return answer;
}

FontDialogAnswer QtDialogProvider::fontDialog(const FontDialogRequest& request) {
    FontDialogAnswer answer;
    if (!haveWidgets())
        return answer;
    QFontDialog dialog(qtFont(request.initial), ownerWindow());
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    const bool limited = (request.flags & FontLimitSize) && request.minimumSize > 0 &&
                         request.maximumSize >= request.minimumSize;
    const NormalCursor normal;
    while (dialog.exec() == QDialog::Accepted) {
        const double size = dialog.selectedFont().pointSizeF();
        if (!limited || (size >= request.minimumSize && size <= request.maximumSize)) {
            answer.cancelled = false;
            answer.font = fontChoice(dialog.selectedFont());
            return answer;
        }
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("Size must be between %1 and %2 points.")
                                 .arg(request.minimumSize)
                                 .arg(request.maximumSize));
        dialog.setCurrentFont(dialog.selectedFont());
    }
    return answer;
}

ColorDialogAnswer QtDialogProvider::colorDialog(const ColorDialogRequest& request) {
    ColorDialogAnswer answer;
    answer.customColors = request.customColors;
    if (!haveWidgets())
        return answer;
    for (int i = 0; i < CustomColorCount; ++i) {
        const QColor& color = request.customColors[static_cast<std::size_t>(i)];
        QColorDialog::setCustomColor(i, color.isValid() ? color : QColor(Qt::white));
    }
    QColorDialog dialog(request.initial.isValid() ? request.initial : QColor(Qt::white), ownerWindow());
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    const NormalCursor normal;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < CustomColorCount; ++i)
        answer.customColors[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    if (!accepted)
        return answer;
    answer.cancelled = false;
    answer.color = dialog.selectedColor();
    return answer;
}

PrinterDialogAnswer QtDialogProvider::printerDialog(const PrinterDialogRequest& request) {
    PrinterDialogAnswer answer;
    if (!haveWidgets())
        return answer;
    QPrinter printer;
    if (request.initial.isPdf())
        printer.setOutputFileName(!request.initial.pdfFile.isEmpty()
                                      ? request.initial.pdfFile
                                      : QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                            .filePath(QStringLiteral("print.pdf")));
    else if (!request.initial.printerName.isEmpty())
        printer.setPrinterName(request.initial.printerName);
    printer.setCopyCount(std::max(request.initial.copies, 1));
    if (request.initial.paper.isValid())
        printer.setPageSize(request.initial.paper);
    printer.setPageOrientation(request.initial.orientation == PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    GuardedPrintDialog dialog(&printer, ownerWindow());
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    // Printing to a PDF file stands for the system's PDF printer: offered
    // always, so a machine without printers still has one.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(request.flags & PrinterNoPageNumbers));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(request.flags & PrinterNoSelection));
    const NormalCursor normal;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.cancelled = false;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        answer.printer.printerName = QString::fromLatin1(PdfPrinterName);
        answer.printer.pdfFile = printer.outputFileName();
        if (!dialog.checkedFile().isEmpty() && answer.printer.pdfFile == dialog.checkedFile())
            answer.printer.pdfReplaces = dialog.agreedTarget();
    } else {
        answer.printer.printerName = printer.printerName();
    }
    answer.printer.copies = printer.copyCount();
    answer.printer.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                                     ? PageOrientation::Landscape
                                     : PageOrientation::Portrait;
    // The paper the dialog shows is the one printed on, chosen or not.
    answer.printer.paper = printer.pageLayout().pageSize();
    return answer;
}

FolderDialogAnswer QtDialogProvider::folderDialog(const FolderDialogRequest& request) {
    FolderDialogAnswer answer;
    if (!haveWidgets())
        return answer;
    const NormalCursor normal;
    const QString folder = QFileDialog::getExistingDirectory(ownerWindow(), request.title,
                                                             startFolder(request.initialFolder, {}));
    if (folder.isEmpty())
        return answer;
    answer.cancelled = false;
    answer.folder = folder;
    return answer;
}

} // namespace dialogs
