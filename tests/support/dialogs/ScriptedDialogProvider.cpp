/*
 * Answers dialog requests from a queue that the script methods fill at the back and the dialog
 * methods take from the front. Each dialog method first records its request, then takes the front
 * answer only when it is of the kind that request expects; otherwise fail records the failure,
 * possibly throwing, and the method returns a default answer as if the dialog were closed. Message
 * boxes alone may fall back to a standing answer, and they check the button against those shown.
 */
#include "dialogs/ScriptedDialogProvider.h"

#include "dialogs/MessageBox.h"

#include <algorithm>

namespace dialogs {

namespace {

// Builds the text for failures: kind message box, title Save and text Quit? give message box
// "Save": Quit?, and an empty text leaves out the colon part.
QString describe(const QString& kind, const QString& title, const QString& text = QString()) {
    QString description = kind + QStringLiteral(" \"") + title + QLatin1Char('"');
    if (!text.isEmpty())
        description += QStringLiteral(": ") + text;
    return description;
}

} // namespace

void ScriptedDialogProvider::answerMessageBox(int button) { append(MessageBoxAnswer{button}); }

void ScriptedDialogProvider::answerEveryMessageBox(int button) { everyMessageBox_ = button; }

void ScriptedDialogProvider::answerCheckableMessage(int buttonBit, bool checked) {
    append(CheckableMessageAnswer{buttonBit, checked});
}

void ScriptedDialogProvider::answerFile(const QString& path, int filterIndex) {
    answerFiles(QStringList{path}, filterIndex);
}

void ScriptedDialogProvider::answerFiles(const QStringList& paths, int filterIndex) {
    append(FileDialogAnswer{false, paths, filterIndex});
}

void ScriptedDialogProvider::cancelFile() { append(FileDialogAnswer{}); }

void ScriptedDialogProvider::answerFont(const FontChoice& font) {
    append(FontDialogAnswer{false, font});
}

void ScriptedDialogProvider::cancelFont() { append(FontDialogAnswer{}); }

void ScriptedDialogProvider::answerColor(const QColor& color, std::optional<CustomColors> customColors) {
    // With no custom colours given, keepAskedCustomColors is set, so colorDialog later hands back
    // the request's own ones.
    append(ScriptedColor{ColorDialogAnswer{false, color, customColors.value_or(CustomColors{})},
                                     !customColors.has_value()});
}

void ScriptedDialogProvider::cancelColor(std::optional<CustomColors> customColors) {
    append(ScriptedColor{ColorDialogAnswer{true, QColor(), customColors.value_or(CustomColors{})},
                                     !customColors.has_value()});
}

void ScriptedDialogProvider::answerPrinter(const PrinterChoice& printer) {
    append(PrinterDialogAnswer{false, printer});
}

void ScriptedDialogProvider::cancelPrinter() { append(PrinterDialogAnswer{}); }

void ScriptedDialogProvider::answerFolder(const QString& folder) {
    append(FolderDialogAnswer{false, folder});
}

void ScriptedDialogProvider::cancelFolder() { append(FolderDialogAnswer{}); }

void ScriptedDialogProvider::fail(const QString& message) {
    // Recorded before raising, so failures() lists it even when the exception ends the test.
    failures_ << message;
    if (raiseOnFailure_)
        throw UnansweredDialogError(message.toStdString());
}

template <typename T>
std::optional<T> ScriptedDialogProvider::take(const QString& description) {
    // A mismatched answer is not popped, so it stays first for the next request.
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
        fail(QStringLiteral("No scripted answer for ") + description);
        return std::nullopt;
    }
    T answer = std::get<T>(answers_.front());
    answers_.pop_front();
    return answer;
}

int ScriptedDialogProvider::messageBox(const MessageBoxRequest& request) {
    requests_.push_back(request);
    const QString description = describe(QStringLiteral("message box"), request.title, request.text);
    int button = 0;
    // A queued message box answer wins over answerEveryMessageBox, which is never used up and
    // applies only when the front is not a message box answer.
    if (!answers_.empty() && std::holds_alternative<MessageBoxAnswer>(answers_.front())) {
        button = std::get<MessageBoxAnswer>(answers_.front()).button;
        answers_.pop_front();
    } else if (everyMessageBox_) {
        button = *everyMessageBox_;
    } else {
        fail(QStringLiteral("No scripted answer for ") + description);
        return closedBoxAnswer(request);
    }
    const std::vector<int> shown = request.buttons();
    // A scripted button outside request.buttons() fails even though its queued answer was already
    // popped.
    if (std::find(shown.begin(), shown.end(), button) == shown.end()) {
        fail(QStringLiteral("Scripted button %1 is not shown by ").arg(button) + description);
        return closedBoxAnswer(request);
    }
    return button;
}

CheckableMessageAnswer ScriptedDialogProvider::checkableMessage(const CheckableMessageRequest& request) {
    requests_.push_back(request);
    const QString description = describe(QStringLiteral("checkable message"), request.title, request.text);
    const auto answer = take<CheckableMessageAnswer>(description);
    if (!answer)
        return CheckableMessageAnswer{0, request.checked};
    // Button 0 skips the check; any other value must share a bit with request.buttonBits. On
    // failure the checkbox comes back as it was asked.
    if (answer->button != 0 && (request.buttonBits & answer->button) == 0) {
        fail(QStringLiteral("Scripted button %1 is not shown by ").arg(answer->button) + description);
        return CheckableMessageAnswer{0, request.checked};
    }
    return *answer;
}

FileDialogAnswer ScriptedDialogProvider::fileDialog(const FileDialogRequest& request) {
    requests_.push_back(request);
    const QString kind = request.mode == FileDialogMode::Open ? QStringLiteral("open dialog")
                                                              : QStringLiteral("save dialog");
    return take<FileDialogAnswer>(describe(kind, request.title)).value_or(FileDialogAnswer{});
}

FontDialogAnswer ScriptedDialogProvider::fontDialog(const FontDialogRequest& request) {
    requests_.push_back(request);
    return take<FontDialogAnswer>(describe(QStringLiteral("font dialog"), request.title))
        .value_or(FontDialogAnswer{});
}

ColorDialogAnswer ScriptedDialogProvider::colorDialog(const ColorDialogRequest& request) {
    requests_.push_back(request);
    // Example: answerColor(red) with no colours queues keepAskedCustomColors true, so a request
    // asked with colours C gets red and C back.
    const auto scripted = take<ScriptedColor>(describe(QStringLiteral("colour dialog"), request.title));
    // Unanswered, the dialog counts as cancelled and keeps the custom colours it was asked with.
    if (!scripted)
        return ColorDialogAnswer{true, QColor(), request.customColors};
    ColorDialogAnswer answer = scripted->answer;
    if (scripted->keepAskedCustomColors)
        answer.customColors = request.customColors;
    return answer;
}

PrinterDialogAnswer ScriptedDialogProvider::printerDialog(const PrinterDialogRequest& request) {
    requests_.push_back(request);
    return take<PrinterDialogAnswer>(describe(QStringLiteral("printer dialog"), request.title))
        .value_or(PrinterDialogAnswer{});
}

FolderDialogAnswer ScriptedDialogProvider::folderDialog(const FolderDialogRequest& request) {
    requests_.push_back(request);
    return take<FolderDialogAnswer>(describe(QStringLiteral("folder dialog"), request.title))
        .value_or(FolderDialogAnswer{});
}

} // namespace dialogs
