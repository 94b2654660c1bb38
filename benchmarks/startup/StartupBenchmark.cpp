// Start-up of the design program, from Main to the main window shown, on the
// offscreen platform: the disclaimer, "I Agree" with run notes on, and every
// object and window of the start-up order, with the settings store on disk,
// one the program has used before. The changes each start and each quit
// commit to the store (each a flush to disk) are counted beside the time.
#include "shell/Startup.h"

#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "registry/Store.h"
#include "shell/ProgramFolders.h"
#include "support/StoreChanges.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

// Shows the main window through the disclaimer; false when it is not shown.
bool startUp(cindrel::shell::Startup& startup, bool showRunNotes)
{
    startup.Main();
    forms::Form& disclaimer = startup.windows()[QStringLiteral("frmDisclaimer")];
    disclaimer.get<forms::CheckBox>(QStringLiteral("chkDebugMode")).setCheckValue(showRunNotes ? 1 : 0);
    disclaimer.get<forms::CommandButton>(QStringLiteral("cmdAgree"), 1).click();
    QCoreApplication::processEvents();
    return startup.windows()[QStringLiteral("frmMain")].visible();
}

void startUpToTheMainWindow(benchmark::State& state, bool showRunNotes)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("program"));
    std::filesystem::copy_file(CINDREL_DEFAULT_DESIGN, folder.file("program") / "Cindrel.def");
    shellservices::setProgramFolderOverride(QString::fromStdString(folder.file("program").string()));
    shellservices::setUserDataFolderOverride(QString::fromStdString(folder.file("user").string()));
    const std::filesystem::path storeFile = folder.file("registry.sqlite3");
    registry::Store store(storeFile);
    {
        // The first run makes the store's keys; the runs measured find them.
        cindrel::shell::Startup first(store, [](int) {});
        startUp(first, showRunNotes);
        first.ShutDown();
        QCoreApplication::processEvents();
    }
    const auto changes = [&] { return testsupport::committedChanges(storeFile).value_or(0); };
    double changesAtStart = 0;
    double changesAtQuit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto startup = std::make_unique<cindrel::shell::Startup>(store, [](int) {});
        const std::uint32_t beforeStart = changes();
        state.ResumeTiming();

        if (!startUp(*startup, showRunNotes))
            state.SkipWithError("the main window is not shown");

        state.PauseTiming();
        const std::uint32_t beforeQuit = changes();
        changesAtStart += beforeQuit - beforeStart;
        startup->ShutDown();
        changesAtQuit += changes() - beforeQuit;
        startup.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!testsupport::committedChanges(storeFile))
        state.SkipWithError("the store's changes cannot be counted");
    state.counters["store changes at start"] = benchmark::Counter(changesAtStart, benchmark::Counter::kAvgIterations);
    state.counters["store changes at quit"] = benchmark::Counter(changesAtQuit, benchmark::Counter::kAvgIterations);
    shellservices::setProgramFolderOverride({});
    shellservices::setUserDataFolderOverride({});
}

void BM_StartupWithRunNotes(benchmark::State& state) { startUpToTheMainWindow(state, true); }
void BM_StartupWithoutRunNotes(benchmark::State& state) { startUpToTheMainWindow(state, false); }

BENCHMARK(BM_StartupWithRunNotes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWithoutRunNotes)->Unit(benchmark::kMillisecond);

} // namespace
