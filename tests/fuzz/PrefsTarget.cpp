/*
 * Writes the input as the preferences file, loads it, saves it and loads it again through a second
 * object. The two loads are compared as JSON text, so a value lost or altered on the way shows up.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "FuzzWorkspace.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace zel::fuzz {

int prefs(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = Workspace::fresh();
    std::ofstream(dir / Prefs::kFileName, std::ios::binary) << text;

    Log log;
    log.setEcho(false);
    Files files(dir, &log);
    files.prepare();
    std::string loaded;
    {
        // The scope ends the first object before the second is made; only its JSON text is kept
        // for the comparison.
        Prefs prefs(files, log);
        prefs.load();
        loaded = prefs.toJson();
        // With exceptions off, a failed parse comes back as a discarded value, tested below.
        auto json = nlohmann::json::parse(loaded, nullptr, false);
        if (json.is_discarded() || !json.is_object()) broken("loaded prefs are a JSON object");
        for (const auto& [key, value] : json.items())
            if (!value.is_number_integer()) broken("loaded prefs hold only integers");
        if (!prefs.save()) broken("prefs can be written to a fresh directory");
    }
    Prefs again(files, log);
    again.load();
    if (again.toJson() != loaded)
        broken("prefs survive a save and a load unchanged: " + loaded + " then " + again.toJson());
    return 0;
}

}  // namespace zel::fuzz
