/*
 * Supplies the fuzz targets by name, the abort that reports a broken rule, and a scratch directory
 * that is emptied at each request.
 */
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace zel::fuzz {

const std::vector<NamedTarget>& targets() {
    static const std::vector<NamedTarget> all = {
        {.name = "prefs", .run = prefs},       {.name = "savegame", .run = saveGame},
        {.name = "gamedata", .run = gameData}, {.name = "wav", .run = wav},
        {.name = "script", .run = script},
    };
    return all;
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
    // Aborting makes libFuzzer record the input as a crash.
    std::abort();
}

}  // namespace zel::fuzz

#include <unistd.h>

#include <filesystem>

#include "FuzzWorkspace.h"

namespace zel::fuzz {

const std::filesystem::path& Workspace::fresh() {
    // Made once per process; the process id keeps parallel runs apart.
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("zelvora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // The path is built again because atexit takes a plain function, which cannot capture d.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("zelvora-fuzz-" + std::to_string(::getpid())),
                                        ec);
        });
        return d;
    }();
    // Errors are ignored here, so cleaning does not stop a run.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return dir;
}

}  // namespace zel::fuzz
