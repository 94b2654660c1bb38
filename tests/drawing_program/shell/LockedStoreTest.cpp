#include "ShellFixture.h"

#include "drawing/SettingsStore.h"
#include "registry/Store.h"
#include "shell/frmSettings.h"
#include "support/StoreLock.h"
#include "support/TemporaryFolder.h"
#include "support/TextCount.h"

#include <QApplication>
#include <QPlainTextEdit>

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

    LockedStore()
    {
        std::filesystem::current_path(folder.path());
        // A store a run has used: the next runs open it in WAL mode.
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
        startup = std::make_unique<vantrope::Startup>(*store, [](int) {});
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

// Held already when the program starts: met while the store opens, and told
// in the message window at start, in front of the drawing.
TEST_F(LockedStore, ALockHeldAtStartIsToldOnceAtStart)
{
    const testsupport::StoreWriteLock other(file);
    ASSERT_TRUE(other.held()) << other.error();
    start();
    EXPECT_TRUE(startup->messages().isVisible());
    EXPECT_EQ(occurrences(shown(), notice("The saved settings are read; changes made in this run are not kept.")), 1u)
        << shown();

    tickLogged(0);
    startup->EndProgram();
    EXPECT_EQ(occurrences(shown(), "Module; "), 1u) << shown();
    EXPECT_EQ(logged.size(), 2u) << "the opening's line and one for every refused change";
}

} // namespace
