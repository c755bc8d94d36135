// The real play scene, headless: an engine with a fresh data directory and a fixed seed,
// the shipped authored data, and the headless script runner to drive it.
#pragma once

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "scene/PlayScene.h"

namespace zel::test {

class PlayHarness : public Harness {
  public:
    explicit PlayHarness(bool levelMode = false, std::uint32_t seed = 1)
        : PlayHarness(std::make_shared<TempDir>(), levelMode, seed) {}
    PlayHarness(std::shared_ptr<TempDir> dir, bool levelMode, std::uint32_t seed = 1)
        : PlayHarness(std::move(dir), levelMode, seed, nullptr) {}
    // The play scene built from other authored data (fixtures).
    PlayHarness(std::shared_ptr<TempDir> dir, bool levelMode, std::uint32_t seed,
                std::shared_ptr<const GameData> data)
        : Harness(std::move(dir), seed), data_(std::move(data)) {
        const GameData* d = data_ ? data_.get() : &GameData::shipped();
        engine().loadScene([levelMode, d](Scene& scene) { buildPlayScene(scene, levelMode, *d); });
    }

    // Runs script lines; returns what they printed. Errors fail the test.
    std::string script(const std::string& lines) {
        std::ostringstream out, err;
        ScriptRunner runner(engine(), out, err);
        std::istringstream in(lines);
        runner.run(in);
        lastErrors = err.str();
        return out.str();
    }
    nlohmann::json state() { return nlohmann::json::parse(stateSnapshot(engine()).dump()); }

    std::string lastErrors;

  private:
    std::shared_ptr<const GameData> data_;
};

}  // namespace zel::test
