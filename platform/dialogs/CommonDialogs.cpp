#include "dialogs/CommonDialogs.h"

#include "dialogs/DialogProvider.h"
#include "dialogs/FileFilter.h"
#include "dialogs/MessageBox.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace dialogs {

namespace {

template <typename Answer>
Answer raiseIfCancelled(Answer answer, bool cancelError) {
    if (answer.cancelled && cancelError)
        runtime::raise(runtime::CancelError);
    return answer;
}

// A link another user planted in a shared folder: no writer follows it,
// and each says why, so no "replace?" is asked first about what it names.
bool refusedByTheGuard(const QString& path) { return !runtime::unfollowedLink(path.toStdString()).empty(); }

// The PDF printer's file: asked when the printer dialog left it open, and
// always ending in ".pdf". A name that only became an existing file by the
// added ".pdf" is not replaced without asking. False: the user gave up.
bool choosePdfFile(PrinterChoice& printer, const PrinterChoice& initial) {
    printer.printerName = QString::fromLatin1(PdfPrinterName);
    QString path = printer.pdfFile;
    if (path.trimmed().isEmpty()) {
        FileDialogRequest request;
        request.mode = FileDialogMode::Save;
        request.title = QStringLiteral("Print to PDF file");
        request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
        request.defaultExtension = QStringLiteral("pdf");
        request.fileName = initial.pdfFile;
        request.flags = FileOverwritePrompt | FileHideReadOnly | FilePathMustExist;
        const FileDialogAnswer file = currentProvider().fileDialog(request);
        if (file.cancelled || file.path().trimmed().isEmpty())
            return false;
        path = file.path();
    }
    if (const QString named = pdfFileName(path); named != path) {
        path = named;
        // A name the writer refuses (a folder, a pipe, a planted link) is not
        // offered for replacing: the writer says why.
        if (QFileInfo(path).isFile() && !refusedByTheGuard(path) &&
            messageBox(alreadyExists(path) + QStringLiteral("\r\nDo you want to replace it?"),
                       YesNo | IconExclamation | DefaultButton2, QStringLiteral("Print to PDF file")) != ButtonYes)
            return false;
    }
    // What was agreed about another name says nothing about this one.
    if (path != printer.pdfFile)
        printer.pdfReplaces = {};
    printer.pdfFile = path;
    return true;
}

QString& lastFileDialogFolder() {
    static QString folder;
    return folder;
}

bool isFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

// Whether the folder is the program's own or inside it: files a user saves
// do not belong among the program's.
bool isProgramFolder(const QString& folder) {
    if (QCoreApplication::instance() == nullptr)
        return false;
    const QString program = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QString asked = QDir(folder).canonicalPath();
    return !program.isEmpty() && !asked.isEmpty() &&
           (asked == program || asked.startsWith(program + QLatin1Char('/')));
}

// The extension of the filter entry chosen ("*.cnd" gives "cnd"); the
// request's default extension when the entry has no single plain one.
QString filterExtension(const QString& filter, int filterIndex, const QString& defaultExtension) {
    const std::vector<FileFilterEntry> entries = parseFileFilter(filter);
    const std::size_t index = static_cast<std::size_t>(std::max(filterIndex, 1) - 1);
    if (index < entries.size() && entries[index].patterns.size() == 1) {
        const QString& pattern = entries[index].patterns.front();
        static const QRegularExpression plain(QStringLiteral(R"(^\*\.([^.*?\[\]]+)$)"));
        if (const QRegularExpressionMatch match = plain.match(pattern); match.hasMatch())
            return match.captured(1);
    }
    QString extension = defaultExtension;
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return extension;
}

// A name typed without an extension gets the one of its file type.
QString withExtension(const QString& path, const QString& extension) {
    if (extension.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

bool confirmReplace(const QString& path) {
    return messageBox(alreadyExists(QDir::toNativeSeparators(path)) + QStringLiteral("\r\nDo you want to replace it?"),
                      YesNo + IconExclamation + DefaultButton2, QStringLiteral("Confirm Save As")) == ButtonYes;
}

PrinterChoice& storedPrinter() {
    static PrinterChoice printer;
    return printer;
}

} // namespace

QString fileDialogStartFolder(const QString& asked) {
    if (isFolder(asked) && !isProgramFolder(asked))
        return asked;
    if (isFolder(lastFileDialogFolder()) && !isProgramFolder(lastFileDialogFolder()))
        return lastFileDialogFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

FileDialogAnswer showFileDialog(const FileDialogRequest& request) {
    FileDialogRequest asked = request;
    asked.initialFolder = fileDialogStartFolder(request.initialFolder);
    for (;;) {
        FileDialogAnswer answer = currentProvider().fileDialog(asked);
        if (answer.cancelled || answer.paths.isEmpty())
            return raiseIfCancelled(answer, request.cancelError);
        if (asked.mode == FileDialogMode::Save) {
            const QString extension = filterExtension(asked.filter, answer.filterIndex, asked.defaultExtension);
            for (QString& path : answer.paths)
                path = withExtension(path, extension);
        }
        lastFileDialogFolder() = QFileInfo(answer.path()).absolutePath();
        if (asked.mode != FileDialogMode::Save || !(asked.flags & FileOverwritePrompt) ||
            !QFileInfo::exists(answer.path()) || refusedByTheGuard(answer.path()) || confirmReplace(answer.path()))
            return answer;
        // Not replaced: the user picks another name, starting from the folder chosen.
        asked.initialFolder = lastFileDialogFolder();
        asked.fileName = QFileInfo(answer.path()).fileName();
    }
}

FileDialogAnswer showOpenDialog(FileDialogRequest request) {
    request.mode = FileDialogMode::Open;
    return showFileDialog(request);
}

FileDialogAnswer showSaveDialog(FileDialogRequest request) {
    request.mode = FileDialogMode::Save;
    return showFileDialog(request);
}

FontDialogAnswer showFontDialog(const FontDialogRequest& request) {
    return raiseIfCancelled(currentProvider().fontDialog(request), request.cancelError);
}

ColorDialogAnswer showColorDialog(const ColorDialogRequest& request) {
    return raiseIfCancelled(currentProvider().colorDialog(request), request.cancelError);
}

FolderDialogAnswer showFolderDialog(const FolderDialogRequest& request) {
    return raiseIfCancelled(currentProvider().folderDialog(request), request.cancelError);
}

PrinterDialogAnswer showPrinterDialog(const PrinterDialogRequest& request) {
    PrinterDialogAnswer answer = currentProvider().printerDialog(request);
    if (!answer.cancelled && answer.printer.isPdf() && !choosePdfFile(answer.printer, request.initial))
        answer = PrinterDialogAnswer{};
    if (!answer.cancelled)
        setCurrentPrinter(answer.printer);
    return raiseIfCancelled(answer, request.cancelError);
}

QString pdfFileName(const QString& path) {
    const QFileInfo file(path);
    const QString last = file.fileName();
    // "dir/", "dir/." and "dir/.." name a folder: left as they are, never a hidden "..pdf" in it.
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") ||
        file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".pdf");
}

PrinterChoice currentPrinter() { return storedPrinter(); }

void retakeAgreedPdfTarget() {
    PrinterChoice& printer = storedPrinter();
    if (!printer.isPdf() || printer.pdfReplaces.kind != runtime::ExpectedTarget::Kind::File)
        return;
    // The file at the end of the links, which the print replaces; gone since: the print makes it anew.
    struct stat status {};
    if (::stat(printer.pdfFile.toStdString().c_str(), &status) == 0 && S_ISREG(status.st_mode))
        printer.pdfReplaces = runtime::ExpectedTarget::file(status.st_dev, status.st_ino);
}

QString alreadyExists(const QString& path) {
    const std::string linked = runtime::linkedFileShown(path.toStdString());
    if (linked.empty())
        return QStringLiteral("%1 already exists.").arg(path);
    return QStringLiteral("%1 links to %2, which already exists.").arg(path, QString::fromStdString(linked));
}

void setCurrentPrinter(const PrinterChoice& printer) { storedPrinter() = printer; }

std::uint32_t colorToNumber(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

QColor colorFromNumber(std::uint32_t number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

} // namespace dialogs
