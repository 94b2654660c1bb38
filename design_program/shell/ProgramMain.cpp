#include "shell/ProgramMain.h"

#include "shell/Startup.h"

#include "forms/EntryGuard.h"
#include "dialogs/MessageBox.h"
#include "registry/Store.h"
#include "runtime/ScopeExit.h"

#include <QApplication>

#include <exception>
#include <string>

namespace cindrel::shell {

namespace {

// The whole command line after the program's name is the path of one design
// file. It is kept as the system's bytes: a name that is not valid UTF-8
// (made in another locale) would not survive a trip through text, and the
// file it names could then not be found, nor saved back to.
std::string designFileArgument(int argc, char* argv[])
{
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            path += ' ';
        path += argv[i];
    }
    return path;
}

} // namespace

int runCindrel(int argc, char* argv[], const ProgramHooksFactory& makeHooks)
{
    // Takes the window system's own options out of argc and argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cindrel"));
    QApplication::setQuitOnLastWindowClosed(false);

    const std::unique_ptr<ProgramHooks> hooks = makeHooks ? makeHooks() : nullptr;

    // Ending may be asked for before the event loop runs (a failed start):
    // remembered, so that the loop is then not entered at all.
    int exitCode = 0;
    bool ended = false;
    Startup startup(registry::Store::currentUser(), [&](int code) {
        ended = true;
        exitCode = code;
        QCoreApplication::exit(code);
    }, designFileArgument(argc, argv));

    // Without its windows the program could only sit unseen: a failed start
    // is told and ends the run.
    try {
        startup.Main();
    } catch (...) {
        forms::reportUnhandledError("Start", std::current_exception());
        return 1;
    }
    // A settings store that keeps no changes is told once in a message box,
    // not only in the run log: here when that is known at start, else when
    // another program's lock stops a write later in the run.
    registry::Store& store = registry::Store::currentUser();
    store.setNoticeHandler([](const std::string& notice) {
        dialogs::messageBox(QString::fromStdString(notice), dialogs::OKOnly | dialogs::IconExclamation);
    });
    const auto stopTelling = runtime::onScopeExit([&store] { store.setNoticeHandler({}); });
    if (hooks)
        hooks->started(startup);
    if (!ended)
        exitCode = QApplication::exec();
    if (hooks)
        exitCode = hooks->finished(exitCode);
    return exitCode;
}

} // namespace cindrel::shell
