#include "registry/Store.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Programs = 8;
constexpr int WritesPerProgram = 10000;
// Every hundredth write of a program also leaves a value of its own, so that
// a change lost to another program's shows as a missing value.
constexpr int KeptEvery = 100;

std::string programValue(int program) { return "Program" + std::to_string(program); }

std::string keptValue(int program, int write)
{
    std::string name = "Kept";
    name.append(std::to_string(program)).append("-").append(std::to_string(write));
    return name;
}

// One program: opens the store as the others open it, at the same moment,
// and makes its writes, each acknowledged by the store before the next.
// Exits 0 only when every write was acknowledged.
[[noreturn]] void racingProgram(const std::filesystem::path& file, int program)
{
    bool acknowledged = true;
    {
        registry::Store store(file, [](std::string_view) {});
        registry::Handle key = 0;
        acknowledged = store.createKey(registry::root::CurrentUser, "Software\\Race", registry::access::All, key) ==
                       registry::status::Success;
        for (int write = 1; acknowledged && write <= WritesPerProgram; ++write) {
            acknowledged = store.setValue(key, programValue(program),
                                          registry::Value::number32(static_cast<std::uint32_t>(write))) ==
                           registry::status::Success;
            if (acknowledged && write % KeptEvery == 0)
                acknowledged = store.setValue(key, keptValue(program, write), registry::Value::number32(1)) ==
                               registry::status::Success;
        }
    }
    _exit(acknowledged ? 0 : 1);
}

// Whether every acknowledged write is in the store the programs left.
bool noneLost(const std::filesystem::path& file)
{
    registry::Store store(file, [](std::string_view) {});
    registry::Handle key = 0;
    if (store.openKey(registry::root::CurrentUser, "Software\\Race", registry::access::Read, key) != 0)
        return false;
    for (int program = 0; program < Programs; ++program) {
        registry::Value value;
        if (store.queryValue(key, programValue(program), value) != 0 ||
            value.asNumber32() != static_cast<std::uint32_t>(WritesPerProgram))
            return false;
        for (int write = KeptEvery; write <= WritesPerProgram; write += KeptEvery)
            if (store.queryValue(key, keptValue(program, write), value) != 0)
                return false;
    }
    return true;
}

// The open race: eight programs start on a store that is not there yet and
// make 80,000 acknowledged writes between them, on the disk the temporary
// folder is on (every change flushed).
void OpenRace(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TemporaryFolder folder;
        const std::filesystem::path file = folder.file("registry.sqlite3");
        state.ResumeTiming();
        std::vector<pid_t> programs;
        for (int program = 0; program < Programs; ++program) {
            const pid_t child = fork();
            if (child == 0)
                racingProgram(file, program);
            programs.push_back(child);
        }
        bool allAcknowledged = true;
        for (const pid_t child : programs) {
            int status = 0;
            waitpid(child, &status, 0);
            allAcknowledged = allAcknowledged && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        state.PauseTiming();
        if (!allAcknowledged)
            state.SkipWithError("a write was refused");
        else if (!noneLost(file))
            state.SkipWithError("an acknowledged write was lost");
        state.ResumeTiming();
    }
}
BENCHMARK(OpenRace)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
