#include "shell/T_RegistryIO.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

class SilentRunLog : public runtime::RunLog {
public:
    void writeRunNote(std::string_view) override {}
    void reportError(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {}
};

// A settings object as the program holds one: base path set, values present.
struct Fixture {
    TemporaryFolder folder; // outlives the store opened in it
    SilentRunLog log;
    std::unique_ptr<registry::Store> store;
    std::unique_ptr<cindrel::shell::T_RegistryIO> io;

    Fixture()
    {
        store = std::make_unique<registry::Store>(folder.file("registry.sqlite3"));
        io = std::make_unique<cindrel::shell::T_RegistryIO>(log, *store);
        io->Root = static_cast<std::int32_t>(registry::root::CurrentUser);
        io->Path = "Software\\Tesmark\\Cindrel\\";
        io->WriteLong("Preferences", "GraphSizeFont", 10);
        io->WriteString("Preferences", "ScrnOutFontName", "Arial");
    }
    ~Fixture()
    {
        io.reset();
        store.reset();
    }
};

void ReadLong(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.io->ReadLong("Preferences", "GraphSizeFont", 0));
}
BENCHMARK(ReadLong)->Unit(benchmark::kMicrosecond);

void ReadString(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.io->ReadString("Preferences", "ScrnOutFontName", ""));
}
BENCHMARK(ReadString)->Unit(benchmark::kMicrosecond);

// Each write is a committed transaction flushed to disk.
void WriteLong(benchmark::State& state)
{
    Fixture fixture;
    std::int32_t value = 0;
    for (auto _ : state)
        fixture.io->WriteLong("Windows\\frmMain", "Left", ++value);
}
BENCHMARK(WriteLong)->Unit(benchmark::kMicrosecond);

// Fills a store file with `values` settings of the usual kind (short names,
// short texts) spread over keys of ten values each, as windows and lists keep
// them, in one change.
void fillWithSettings(const std::filesystem::path& file, int values)
{
    registry::Store store(file);
    store.inTransaction([&] {
        for (int i = 0; i < values; ++i) {
            registry::Handle key = 0;
            store.createKey(registry::root::CurrentUser,
                            "Software\\Tesmark\\Cindrel\\Window" + std::to_string(i / 10), registry::access::All,
                            key);
            store.setValue(key, "Setting" + std::to_string(i), registry::Value::text("value " + std::to_string(i)));
            store.closeKey(key);
        }
        return registry::status::Success;
    });
}

// A store file holding `values` settings (fillWithSettings); its size is
// reported with each result.
struct StoreOfSize {
    TemporaryFolder folder;
    std::filesystem::path file = folder.file("registry.sqlite3");

    explicit StoreOfSize(int values)
    {
        fillWithSettings(file, values);
    }

    void reportSize(benchmark::State& state) const
    {
        state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    }
};

// A folder in memory where the system has one, so that the flushes to disk
// cost nothing there and what is measured is the change's own work.
struct StoreInMemoryOfSize {
    std::filesystem::path folder;
    std::filesystem::path file;
    explicit StoreInMemoryOfSize(int values)
    {
        std::string pattern = "/dev/shm/gearsuite-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            pattern = (std::filesystem::temp_directory_path() / "gearsuite-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot create a folder for the store");
        }
        folder = pattern;
        file = folder / "registry.sqlite3";
        fillWithSettings(file, values);
    }
    ~StoreInMemoryOfSize()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    StoreInMemoryOfSize(const StoreInMemoryOfSize&) = delete;
    StoreInMemoryOfSize& operator=(const StoreInMemoryOfSize&) = delete;
};

// About 1,200 settings make the 100 KB store the limit is set for.
constexpr int HundredKilobytes = 1200;

// One change to a store of the given size: the lock, the file read again,
// the change, the whole written and put in place.
template <class Stored>
void changeTheStore(benchmark::State& state)
{
    const Stored stored(static_cast<int>(state.range(0)));
    registry::Store store(stored.file);
    registry::Handle key = 0;
    store.createKey(registry::root::CurrentUser, "Software\\Tesmark\\Cindrel\\Preferences", registry::access::All, key);
    std::uint32_t value = 0;
    for (auto _ : state)
        store.setValue(key, "GraphSizeFont", registry::Value::number32(++value));
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(stored.file)) / 1024.0;
}

// A 100 KB store in a folder in memory, where the flushes cost nothing: the
// change's work besides them. At most 5 ms.
void ChangeWithoutFlushes(benchmark::State& state) { changeTheStore<StoreInMemoryOfSize>(state); }
BENCHMARK(ChangeWithoutFlushes)->Arg(HundredKilobytes)->Unit(benchmark::kMillisecond);

// The same on the disk the temporary folder is on, its two flushes included.
void ChangeOnDisk(benchmark::State& state) { changeTheStore<StoreOfSize>(state); }
BENCHMARK(ChangeOnDisk)->Arg(HundredKilobytes)->Unit(benchmark::kMillisecond);

// A read of a 100 KB store, as the windows read their settings: the look at
// the file and the answer from memory. At most 20 us.
void ReadFrom100kStore(benchmark::State& state)
{
    const StoreInMemoryOfSize stored(static_cast<int>(state.range(0)));
    registry::Store store(stored.file);
    for (auto _ : state) {
        registry::Handle key = 0;
        registry::Value value;
        store.openKey(registry::root::CurrentUser, "Software\\Tesmark\\Cindrel\\Window7", registry::access::Read, key);
        store.queryValue(key, "Setting75", value);
        store.closeKey(key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ReadFrom100kStore)->Arg(HundredKilobytes)->Unit(benchmark::kMicrosecond);

// What the program pays at start: opening the store, with its integrity check.
void OpenStore(benchmark::State& state)
{
    const StoreOfSize stored(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        registry::Store store(stored.file);
        benchmark::DoNotOptimize(&store);
    }
    stored.reportSize(state);
}
BENCHMARK(OpenStore)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The check alone, the full one against the structural one it replaced.
void runCheck(benchmark::State& state, const char* pragma)
{
    const StoreOfSize stored(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(stored.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state)
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    stored.reportSize(state);
}

void IntegrityCheck(benchmark::State& state) { runCheck(state, "PRAGMA integrity_check"); }
BENCHMARK(IntegrityCheck)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void QuickCheck(benchmark::State& state) { runCheck(state, "PRAGMA quick_check"); }
BENCHMARK(QuickCheck)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
