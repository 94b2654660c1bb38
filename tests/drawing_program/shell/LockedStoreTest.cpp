#include "ShellFixture.h"

#include "drawing/SettingsStore.h"
#include "registry/Store.h"
#include "shell/frmSettings.h"
#include "support/FileText.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/TextCount.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using vantropetest::settle;

using testsupport::occurrences;

// The drawing program on a real settings store, in a folder of its own (its
// log file is written there), as main() puts them together; what the store
// and the settings log is kept.
struct LockedStore : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path previousFolder = std::filesystem::current_path();
    std::filesystem::path file = folder.file("registry.sqlite3");
    std::vector<std::string> logged;
    std::unique_ptr<registry::Store> registryStore;
    std::unique_ptr<vantrope::RegistrySettingsStore> store;
    dialogs::ScriptedDialogProvider dialogProvider;
    dialogs::ScopedDialogProvider scopedProvider{dialogProvider};
    std::unique_ptr<vantrope::Startup> startup;
    int endings = 0;

    LockedStore()
    {
        std::filesystem::current_path(folder.path());
        // A store a run has used, as the next runs find it.
        registry::Store first(file);
        vantrope::RegistrySettingsStore settings(first);
        EXPECT_TRUE(settings.SaveSetting("Vantrope", "Logged", "DebugMode", "0"));
    }
    ~LockedStore() override
    {
        startup.reset();
        store.reset();
        registryStore.reset();
        std::filesystem::current_path(previousFolder);
    }

    void start()
    {
        const auto log = [this](std::string_view message) { logged.emplace_back(message); };
        registryStore = std::make_unique<registry::Store>(file, log);
        store = std::make_unique<vantrope::RegistrySettingsStore>(*registryStore, log);
        startup = std::make_unique<vantrope::Startup>(*store, [this](int) { ++endings; });
        startup->shellServices.PrinterPage = [] { return std::optional<QSizeF>(); };
        startup->Main();
        settle();
    }

    std::string shown() const { return startup->messages().txtMess()->toPlainText().toStdString(); }
    std::string notice(const char* consequence) const
    {
        return "Module; SettingsStore, Description; Settings changes cannot be kept in " + file.string() +
               ". Another program kept it locked for more than 5 seconds. " + consequence;
    }

    // The Logged box of the settings dialog (ticked at first) ticked or
    // cleared, as a click does.
    void tickLogged(int value)
    {
        startup->OmeshMaster->Click();
        settle();
        startup->gears().menu("mnuSettings").click();
        settle();
        startup->settingsDialog().form().get<forms::CheckBox>(QStringLiteral("chkLogged")).setCheckValue(value);
        settle();
    }
};

// Another program locks the store while the drawing program runs: the save
// that meets the lock waits for it once and is refused, and the message
// window comes up with the notice; no later save of the run (the settings'
// at the end included) tries the store again, and none of them is told
// again or logged.
TEST_F(LockedStore, ALockMetDuringTheRunIsToldOnceInTheMessageWindow)
{
    start();
    EXPECT_FALSE(startup->messages().isVisible());
    const testsupport::StoreWriteLock other(file);
    ASSERT_TRUE(other.held()) << other.error();

    tickLogged(0);
    EXPECT_TRUE(startup->messages().isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &startup->messages());
    const std::string told = notice("Changes made from now on in this run are not kept.");
    EXPECT_EQ(occurrences(shown(), told), 1u) << shown();

    tickLogged(1);
    startup->EndProgram();
    EXPECT_EQ(occurrences(shown(), "Module; "), 1u) << shown();
    ASSERT_EQ(logged.size(), 1u) << logged.back();
    EXPECT_NE(logged.front().find("stayed locked by another program"), std::string::npos) << logged.front();
}

// The store replaced by a folder while the program runs, then the drawing
// window moved and closed: the notice is told once in the message window
// and in the log file. Met by the saves of the end, it stays on screen until
// the user closes it, before the program ends, with messages switched off as
// well; met during the run, it was on screen already and the end goes on.
TEST_F(LockedStore, AStoreReplacedByAFolderIsToldOnceAlsoWhenTheEndMeetsIt)
{
    const struct {
        const char* name;
        bool messagesOff;
        bool metAtTheEnd;
    } cases[] = {
        {"met at the end", false, true},
        {"met at the end, messages switched off", true, true},
        {"met during the run", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startup.reset();
        store.reset();
        registryStore.reset();
        logged.clear();
        endings = 0;
        for (const char* name : {"registry.sqlite3", "registry.sqlite3-wal", "registry.sqlite3-shm", "Vantrope.log"})
            std::filesystem::remove_all(folder.file(name));
        {
            registry::Store first(file);
            vantrope::RegistrySettingsStore settings(first);
            ASSERT_TRUE(settings.SaveSetting("Vantrope", "DrawingOptions", "NoMessages", c.messagesOff ? "True" : "False"));
        }
        start();
        ASSERT_EQ(startup->Osettings->noMessages, c.messagesOff);
        ASSERT_FALSE(startup->messages().isVisible());
        QWidget& drawing = *startup->gears().form().window();
        drawing.move(drawing.pos() + QPoint(40, 30));
        settle();
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        if (!c.metAtTheEnd) {
            startup->OmeshMaster->Click();
            settle();
            startup->gears().menu("mnuSettings").click();
            settle();
            ASSERT_TRUE(startup->messages().isVisible());
        }

        // The user reads the message window while the program waits, and closes it.
        bool waited = false;
        int endingsWhileShown = -1;
        std::string shownWhileWaiting;
        std::vector<std::string> othersShownWhileWaiting;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!startup->messages().isVisible())
                return;
            waited = true;
            endingsWhileShown = endings;
            shownWhileWaiting = shown();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != &startup->messages() && window->isVisible())
                    othersShownWhileWaiting.push_back(window->windowTitle().toStdString());
            startup->messages().close();
        });
        user.start(10);
        drawing.close();
        user.stop();
        settle();

        EXPECT_EQ(endings, 1);
        EXPECT_EQ(waited, c.metAtTheEnd);
        const std::string told = "Settings changes cannot be kept in " + file.string() +
                                 ". While the program ran, it was replaced by a folder. Changes made from now on "
                                 "in this run are not kept.";
        if (c.metAtTheEnd) {
            EXPECT_EQ(endingsWhileShown, 0) << "the program ended before the notice could be read";
            // The closed drawing window does not stand blank behind the notice.
            EXPECT_EQ(othersShownWhileWaiting, std::vector<std::string>{});
            EXPECT_EQ(occurrences(shownWhileWaiting, "Module; SettingsStore, Description; " + told), 1u)
                << shownWhileWaiting;
        }
        EXPECT_EQ(occurrences(shown(), "Module; SettingsStore, Description; " + told), 1u) << shown();
        EXPECT_EQ(occurrences(testsupport::fileText(folder.file("Vantrope.log")), "\"SettingsStore, " + told + "\"\r\n"),
                  1u);
        EXPECT_EQ(occurrences(logged.empty() ? std::string() : logged.front(), "replaced by a folder"), 1u);
        EXPECT_EQ(logged.size(), 1u) << logged.back();
        EXPECT_TRUE(std::filesystem::is_empty(file));
        startup.reset();
        std::filesystem::remove(file);
    }
}

// Held already when the program starts: the start reads the store without
// waiting, and the first save meets the lock, waits for it once and is told
// in the message window.
TEST_F(LockedStore, ALockHeldAtStartIsToldOnceByTheFirstSave)
{
    const testsupport::StoreWriteLock other(file);
    ASSERT_TRUE(other.held()) << other.error();
    start();
    EXPECT_FALSE(startup->messages().isVisible());

    tickLogged(0);
    EXPECT_TRUE(startup->messages().isVisible());
    EXPECT_EQ(occurrences(shown(), notice("Changes made from now on in this run are not kept.")), 1u) << shown();
    startup->EndProgram();
    EXPECT_EQ(occurrences(shown(), "Module; "), 1u) << shown();
    EXPECT_EQ(logged.size(), 1u) << "one line for every refused change";
}

} // namespace
