// Reading preferences files of many keys: the parse is linear in the file's size (a 2 MB file
// once took seconds, its time growing with the square of the size), and a load of a file just
// under the size limit reads, checks and keeps every value.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

std::string prefsText(std::size_t bytes) {
    std::string text = "{\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += (i ? ",\n  \"Key" : "  \"Key") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "\n}\n";
}

void BM_PrefsParse(benchmark::State& state) {
    std::string text = prefsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zel::Prefs::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrefsParse)
    ->Arg(64 << 10)
    ->Arg(512 << 10)
    ->Arg(2 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_PrefsLoadNearTheLimit(benchmark::State& state) {
    fs::path dir =
        fs::temp_directory_path() / ("zelvora-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    std::ofstream(dir / zel::Prefs::kFileName) << prefsText(zel::Prefs::kMaxFileBytes - 64);
    zel::Log log;
    log.setEcho(false);
    zel::Files files(dir, &log);
    for (auto _ : state) {
        zel::Prefs prefs(files, log);
        prefs.load();
        benchmark::DoNotOptimize(prefs.getInt("Key7"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsLoadNearTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
