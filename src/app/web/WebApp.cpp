#include "WebApp.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "PageCanvas.h"
#include "PageInput.h"
#include "Vibration.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "app/openal/OpenAlAudio.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "render/CameraView.h"
#include "render/Renderer.h"
#include "scene/GameData.h"
#include "scene/PlayScene.h"

namespace zel {

namespace {

EngineConfig webEngineConfig(Vec2 screen) {
    EngineConfig config;
    config.dataDir = kWebDataDir;
    config.seed = std::random_device{}();
    config.screenSize = screen;
    return config;
}

// Asks the page's storage script to write the data directory back to IndexedDB if the game
// wrote, removed or renamed a file in it since the last time; forced, also while a refused
// write waits to be tried again.
void writeBackStorage(bool force = false) {
    EM_ASM(
        {
            if (Module['zelWriteBack']) Module['zelWriteBack']($0 != 0);
        },
        force);
}

// Hands what the page's storage script has to tell the player (another tab owns the storage,
// the browser refuses it) to the game's files, which show it on screen once.
void takePageStorageNote(Files& files) {
    char* note = reinterpret_cast<char*>(EM_ASM_INT({
        var text = Module['zelTakeStorageNote'] ? Module['zelTakeStorageNote']() : null;
        if (!text) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        return at;
    }));
    if (!note) return;
    files.notePlayer(note);
    std::free(note);
}

const PageCanvas& opened(const PageCanvas& canvas) {
    if (!canvas.ok()) throw std::runtime_error(canvas.error());
    return canvas;
}

class WebApp {
  public:
    explicit WebApp(const char* selector)
        : canvas_(selector),
          engine_(webEngineConfig(opened(canvas_).pixelSize())),
          input_(canvas_, engine_.input()),
          renderer_(kWebAssetsDir, engine_.log()) {}

    void start() {
        if (auto audio = OpenAlAudio::open(engine_.log()))
            engine_.audio().setBackend(std::move(audio));
        // Before the scene is built: the settings bar shows its haptic row on a device with
        // haptics.
        if (auto motor = Vibration::open()) engine_.haptics().setBackend(std::move(motor));
        engine_.setRenderHook([this] { draw(); });
        engine_.loadScene(sceneBuilder("endless"));
        last_ = emscripten_get_now();
    }

    void frame() {
        double now = emscripten_get_now();
        // A tab that was in the background comes back without one huge game step.
        double dt = std::clamp((now - last_) / 1000.0, 0.0, 0.1);
        last_ = now;
        engine_.setScreenSize(canvas_.fitToPage());
        takePageStorageNote(engine_.files());
        engine_.frame(dt);
        writeBackStorage();
    }

    // A phone game pauses when it is put aside (hidden, frozen or left), and the game in
    // progress is saved where saving is allowed; the page's storage script stores it then.
    void putAside() {
        if (M_Level::I) M_Level::I->onFocusLost();
        engine_.prefs().flushIfChanged();
    }

    Engine& engine() { return engine_; }

  private:
    void draw() {
        renderer_.render(engine_.scene(), render::mainCameraView(), engine_.screenSize());
    }

    PageCanvas canvas_;
    Engine engine_;
    PageInput input_;
    render::Renderer renderer_;
    double last_ = 0.0;
};

std::unique_ptr<WebApp> app;

void showProblem(const std::string& message) {
    EM_ASM(
        {
            if (Module['zelShowProblem']) Module['zelShowProblem'](UTF8ToString($0));
        },
        message.c_str());
}

void runFrame() {
    try {
        app->frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        showProblem(e.what());
    }
}

}  // namespace

std::string startWebGame(const char* selector) {
    try {
        GameData::setAssetsDir(kWebAssetsDir);
        GameData::shipped();  // authored data errors are reported before anything runs
        app = std::make_unique<WebApp>(selector);
        app->start();
    } catch (const std::exception& e) {
        app.reset();
        return e.what();
    }
    // The browser calls a frame at its display's rate; returning keeps the page alive.
    emscripten_set_main_loop(runFrame, 0, EM_FALSE);
    return "";
}

void webGamePutAside() {
    if (!app) return;
    try {
        app->putAside();
    } catch (const std::exception& e) {
        showProblem(e.what());
    }
}

const std::string& webGameState() {
    static std::string text;
    text = app ? stateSnapshot(app->engine()).dump() : "null";
    return text;
}

const std::string& webGameRun(const std::string& line) {
    static std::string text;
    if (!app) {
        text = "error: the game is not running\n";
        return text;
    }
    std::ostringstream out;
    ScriptRunner runner(app->engine(), out, out);
    runner.runLine(line, 1);
    text = out.str();
    return text;
}

}  // namespace zel
