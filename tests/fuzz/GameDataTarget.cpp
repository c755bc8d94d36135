/*
 * Loads the data directory with one authored file replaced by the input's bytes. The directory is
 * a private copy that later inputs in the same process use again. So the order matters: keep the
 * original text, overwrite, load, then restore.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzTargets.h"
#include "scene/GameData.h"

namespace zel::fuzz {

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"game.json", "levels.json", "sounds.json"};

// A copy of the shipped data, made once; each input replaces one file and puts it back.
const fs::path& assetsCopy() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("zelvora-fuzz-assets-" + std::to_string(::getpid()));
        // A leftover directory of the same name would make the copy fail, since it does not
        // overwrite existing files.
        fs::remove_all(d);
        fs::copy(GameData::assetsDir(), d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int gameData(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path& dir = assetsCopy();
    // A first byte of 4 gives 4 % 3 = 1, so levels.json is replaced.
    fs::path file = dir / kFiles[data[0] % 3];
    static std::string originals[3];
    std::string& original = originals[data[0] % 3];
    if (original.empty()) original = readAll(file);
    // The temporary stream closes at the end of this statement, so the load below reads the full
    // contents; a one-byte input leaves the file empty.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    try {
        GameData loaded = GameData::load(dir);
        if (loaded.levelTable.empty() || loaded.controller.RandomCurves.size() < 3)
            broken("loaded data holds what the game relies on");
    } catch (const DataError& e) {
        std::string message = e.what();
        if (message.find(dir.string()) == std::string::npos)
            broken("a data error names the file by its path: " + message);
    } catch (const std::exception& e) {
        broken(std::string("authored data threw something other than a data error: ") + e.what());
    }
    // The next input may pick another file and needs this one as shipped.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}

}  // namespace zel::fuzz
