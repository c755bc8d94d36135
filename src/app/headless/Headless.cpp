#include "app/headless/Headless.h"

#include <fstream>
#include <iostream>

#include "app/AppOptions.h"
#include "app/QuitSignals.h"
#include "app/headless/ScriptRunner.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/GameData.h"
#include "scene/PlayScene.h"

namespace zel {

int runHeadless(const AppOptions& options) {
    SceneBuilder builder = sceneBuilder(options.scene);
    if (!builder) {
        std::cerr << "error: unknown scene '" << options.scene << "' (scenes: " << sceneNames()
                  << ")\n";
        return 2;
    }
    std::ifstream file;
    if (!options.script.empty()) {
        if (std::string error = ScriptRunner::openScript(options.script, file); !error.empty()) {
            std::cerr << "error: " << error << '\n';
            return 2;
        }
    }
    try {
        GameData::shipped();  // authored data errors are reported before anything runs
    } catch (const DataError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 2;
    }

    EngineConfig config;
    config.dataDir = options.dataDir;
    config.seed = options.seed.value_or(1);
    Engine engine(config);
    engine.loadScene(builder);
    // The scene starts before the first command: its start sequence has run and its start
    // screen is up.
    engine.frame();
    // SIGTERM, SIGINT and SIGHUP end the script; the quit below saves as at its end.
    catchQuitSignals();
    ScriptRunner runner(engine, std::cout, std::cerr);
    runner.run(options.script.empty() ? std::cin : file);
    if (M_Level::I) M_Level::I->onQuit();
    engine.shutdown();
    return runner.exitStatus();
}

}  // namespace zel
