/*
 * Reads a test script named by the CINDREL_TEST_SCRIPT environment variable. Setup lines (program
 * folder, canned answers for message, file and checkable dialogs) take effect at construction;
 * every other line is queued as a command against a window. start() runs a 10 ms timer, and each
 * tick runNext runs queued commands in order until one is not ready yet. finish() adds the dialog
 * provider's failures, unused answers and leftover commands to the failures, and makes the exit
 * code 3 when there is any failure. Without the variable, start() does nothing and finish()
 * returns the exit code unchanged.
 */
#include "ScriptedRun.h"

#include "shell/Startup.h"

#include "forms/CommandButton.h"
#include "forms/EntryGuard.h"
#include "forms/MenuItem.h"
#include "shell/ProgramFolders.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <string_view>

namespace cindrel {

namespace {

// Times MaximumWaitTicks this bounds the wait for a single command, because waitedTicks_ is reset
// after each command that runs.
constexpr int RetryMilliseconds = 10;
constexpr int MaximumWaitTicks = 1000; // ten seconds

} // namespace

ScriptedRun::ScriptedRun()
{
    const QString path = qEnvironmentVariable("CINDREL_TEST_SCRIPT");
    if (path.isEmpty())
        return;
    // Set before the file is opened, so an unreadable script still reaches finish() as a failure
    // and gives exit code 3.
    active_ = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read the script ") + path);
        return;
    }
    // Dialog failures are collected in the provider and read back in finish() rather than stopping
    // the run.
    provider_.setRaiseOnFailure(false);
    // Held as a member, so the canned answers stay installed for as long as this object lives.
    installed_ = std::make_unique<dialogs::ScopedDialogProvider>(provider_);
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The trimmed line is not empty, so the split yields at least one word and front() is
        // valid.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& command = words.front();
        // A setup word with the wrong word count is not applied here; it falls through to the
        // queue and runCommand later treats it as a window command.
        if (command == QStringLiteral("program-folder") && words.size() == 2)
            shellservices::setProgramFolderOverride(words[1]);
        else if (command == QStringLiteral("answer-message") && words.size() == 2)
            provider_.answerMessageBox(words[1].toInt());
        else if (command == QStringLiteral("answer-file") && words.size() == 2)
            provider_.answerFile(words[1]);
        else if (command == QStringLiteral("answer-checkable") && words.size() == 3)
            provider_.answerCheckableMessage(words[1].toInt(), words[2].toInt() != 0);
        else
            pending_.append(line);
    }
    retry_.setInterval(RetryMilliseconds);
    QObject::connect(&retry_, &QTimer::timeout, [this] { forms::runGuarded("ScriptedRun", [this] { runNext(); }); });
}

ScriptedRun::~ScriptedRun() = default;

void ScriptedRun::start(shell::Startup& startup)
{
    if (!active_)
        return;
    // runCommand uses startup_, so commands run only after start; an inactive run never starts the
    // timer, so runNext is never called.
    startup_ = &startup;
    retry_.start();
}

void ScriptedRun::runNext()
{
    // Runs every command that is ready in one tick; a command that is not ready stays at the front
    // and is tried again on the next tick.
    while (!pending_.isEmpty()) {
        const QStringList words = pending_.front().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!runCommand(words)) {
            // At 10 ms a tick, the 1001st failed try is about ten seconds. Clearing the queue
            // makes the next tick stop the timer.
            if (++waitedTicks_ > MaximumWaitTicks) {
                fail(QStringLiteral("gave up waiting for: ") + pending_.front());
                pending_.clear();
                QCoreApplication::exit(3);
            }
            return;
        }
        // Each command gets the full wait, not what is left over from earlier commands.
        waitedTicks_ = 0;
        pending_.removeFirst();
    }
    retry_.stop();
}

bool ScriptedRun::runCommand(const QStringList& words)
{
    // Returning true drops the bad line instead of retrying it forever.
    if (words.size() < 2) {
        fail(QStringLiteral("malformed command"));
        return true;
    }
    // Waits for a file another process makes: a step it takes outside the
    // program (a window minimised by the window manager) comes first.
    if (words[0] == QStringLiteral("wait-file") && words.size() == 2)
        return QFileInfo::exists(words[1]);
    // In every command except wait-file, the second word names the window.
    forms::Form* window = startup_->windows().find(words[1]);
    if (window == nullptr) {
        fail(QStringLiteral("no window ") + words[1]);
        return true;
    }
    // The window is not ready yet, so the command is retried on a later tick instead of failing.
    if (!window->isLoaded() || !window->visible())
        return false;
    const QString& command = words[0];
    // Reads the control name at words[at] and an optional index after it, with -1 when there is
    // none: "click frmMain cmdGo 2" looks up cmdGo with index 2.
    const auto control = [&](int at) -> forms::Control* {
        const int index = words.size() > at + 1 ? words[at + 1].toInt() : -1;
        forms::Control* found = window->find(words.value(at), index);
        if (found == nullptr)
            fail(QStringLiteral("no control ") + words.value(at) + QStringLiteral(" on ") + words[1]);
        return found;
    };
    if (command == QStringLiteral("check") && words.size() == 4) {
        if (forms::Control* box = window->find(words[2]))
            box->setValue(words[3].toInt());
        else
            fail(QStringLiteral("no check box ") + words[2]);
    } else if (command == QStringLiteral("click")) {
        // A missing control is reported by control(); the cast of a null pointer gives null, so
        // nothing is clicked.
        if (auto* button = dynamic_cast<forms::CommandButton*>(control(2))) {
            // A hidden button is waited for, not reported as a failure.
            if (!button->visible())
                return false;
            button->click();
        }
    } else if (command == QStringLiteral("menu") && words.size() == 3) {
        if (auto* item = dynamic_cast<forms::MenuItem*>(control(2)))
            item->click();
    } else if (command == QStringLiteral("close")) {
        window->unload(forms::UnloadReason::FormControlMenu);
    } else if (command == QStringLiteral("save-text") && words.size() == 4) {
        QString text;
        // The notes box of frmMisc is read from the run log window, not from the control.
        if (words[1] == QStringLiteral("frmMisc") && words[2] == QStringLiteral("txtNotes"))
            text = startup_->runLogWindow().text();
        else if (forms::Control* found = window->find(words[2]))
            text = found->value().toString();
        const QByteArray bytes = text.toUtf8();
        // Reports how far the write got. When it fails after something was placed, the message is
        // the not-flushed one; otherwise it is the cannot-write one.
        runtime::Placed placed = runtime::Placed::Nothing;
        if (const int error = runtime::writeFileAtomically(
                words[3].toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                {}, nullptr, &placed);
            error != 0)
            fail(QString::fromStdString(placed != runtime::Placed::Nothing
                                            ? runtime::notFlushedDetail(words[3].toStdString(), error, placed)
                                            : runtime::cannotWriteDetail(words[3].toStdString(), error)));
    } else {
        // An unknown command is consumed and recorded as a failure, so it does not block the
        // queue.
        fail(QStringLiteral("unknown command ") + words.join(QLatin1Char(' ')));
    }
    // True means the command is consumed, even when it recorded a failure.
    return true;
}

void ScriptedRun::fail(const QString& message)
{
    failures_.append(message);
    std::fprintf(stderr, "test script: %s\n", qPrintable(message));
}

int ScriptedRun::finish(int exitCode)
{
    if (!active_)
        return exitCode;
    for (const QString& failure : provider_.failures())
        fail(QStringLiteral("dialog: ") + failure);
    if (provider_.unusedAnswers() != 0)
        fail(QStringLiteral("%1 dialog answers were not used").arg(provider_.unusedAnswers()));
    if (!pending_.isEmpty())
        fail(QStringLiteral("commands left: ") + pending_.join(QStringLiteral("; ")));
    // Any failure replaces the exit code with 3, the same code runNext exits with when it gives
    // up.
    return failures_.isEmpty() ? exitCode : 3;
}

} // namespace cindrel
