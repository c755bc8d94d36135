#include "DesktopApp.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "SdlInput.h"
#include "Window.h"
#include "app/AppOptions.h"
#include "app/QuitSignals.h"
#include "app/SceneLookup.h"
#include "app/headless/ScriptRunner.h"
#include "app/openal/OpenAlAudio.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "render/CameraView.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "scene/GameData.h"

namespace zel {

namespace {

// Real seconds since the last call, kept below a tenth of a second so that a stall (a window
// drag, a debugger) does not become one huge game step.
class FrameClock {
  public:
    FrameClock() : last_(SDL_GetPerformanceCounter()) {}
    double tick() {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last_) / SDL_GetPerformanceFrequency();
        last_ = now;
        return dt < 0.1 ? dt : 0.1;
    }
    // Waits until target seconds have passed since the last tick.
    void waitUntil(double target) const {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        for (;;) {
            double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency;
            double left = target - elapsed;
            if (left <= 0.0) return;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }

  private:
    Uint64 last_;
};

EngineConfig engineConfig(const AppOptions& options, Vec2 screen, bool fixedFrames) {
    EngineConfig config;
    if (!options.dataDir.empty()) config.dataDir = options.dataDir;
    // A screenshot run is a reproducible picture; a game is different every time.
    config.seed = options.seed.value_or(fixedFrames ? 1u : std::random_device{}());
    config.screenSize = screen;
    return config;
}

class DesktopApp {
  public:
    DesktopApp(const AppOptions& options, Window& window)
        : options_(options),
          window_(window),
          input_(window.sdl()),
          engine_(engineConfig(options, window.drawableSize(), !options.screenshot.empty())),
          renderer_(GameData::assetsDir(), engine_.log()) {}

    int run(const SceneBuilder& builder) {
        bool screenshotRun = !options_.screenshot.empty();
        // A screenshot run only makes a picture: it stays silent.
        if (!screenshotRun)
            if (auto audio = OpenAlAudio::open(engine_.log()))
                engine_.audio().setBackend(std::move(audio));
        engine_.setRenderHook([this] { draw(); });
        // A desktop has a keyboard: the settings panel lists its keys.
        engine_.input().setKeyboard(true);
        engine_.loadScene(builder);
        if (!options_.script.empty()) {
            int scriptStatus = playScript();
            if (scriptStatus != 0) return scriptStatus;
        }
        FrameClock clock;
        int status = 0;
        while (!quit_ && !engine_.quitRequested()) {
            pollEvents();
            if (quitSignalled()) break;
            engine_.setScreenSize(window_.drawableSize());
            if (screenshotRun) {
                engine_.frame();
                if (engine_.time().frameCount() >= options_.frames) {
                    status = writeScreenshot();
                    break;
                }
            } else {
                engine_.frame(clock.tick());
            }
            window_.present();
            // Vsync (where it works) already holds a frame for the display; a display without
            // it, or faster than the target, is held here.
            if (!screenshotRun) clock.waitUntil(1.0 / engine_.time().targetFrameRate());
        }
        // Quitting, closing the window or a quit signal keeps the last move of a game in
        // progress (a screenshot run only makes its picture).
        if (!screenshotRun && M_Level::I) M_Level::I->onQuit();
        engine_.shutdown();
        return status;
    }

  private:
    // Plays the script's commands in the window at the fixed frame time, as headless would.
    int playScript() {
        std::ifstream file;
        if (std::string error = ScriptRunner::openScript(options_.script, file); !error.empty()) {
            std::cerr << "zelvora: " << error << "\n";
            return 2;
        }
        engine_.frame();
        ScriptRunner runner(engine_, std::cout, std::cerr);
        runner.run(file);
        if (runner.quitRequested()) quit_ = true;
        return 0;
    }

    void draw() {
        render::View view = render::mainCameraView();
        renderer_.render(engine_.scene(), view, engine_.screenSize());
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit_ = true;
            } else if (isPutAside(event)) {
                // A phone game pauses when it is put aside.
                if (M_Level::I) M_Level::I->onFocusLost();
            } else if (event.type == SDL_KEYDOWN) {
                if (event.key.repeat) continue;
                if (event.key.keysym.sym == SDLK_F11) window_.toggleFullScreen();
                if (auto key = gameKey(event.key.keysym.sym)) engine_.input().keyDown(*key);
            } else {
                input_.handle(event, engine_.input());
            }
        }
    }

    // The game's key for an SDL key: the digits of both rows, the left and right arrows, Enter,
    // Space, Esc and F11.
    static std::optional<Key> gameKey(SDL_Keycode sym) {
        auto digit = [](int n) { return static_cast<Key>(static_cast<int>(Key::Digit1) + n); };
        if (sym >= SDLK_1 && sym <= SDLK_9) return digit(sym - SDLK_1);
        if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return digit(sym - SDLK_KP_1);
        switch (sym) {
            case SDLK_LEFT:
                return Key::Left;
            case SDLK_RIGHT:
                return Key::Right;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return Key::Enter;
            case SDLK_SPACE:
                return Key::Space;
            case SDLK_ESCAPE:
                return Key::Escape;
            case SDLK_F11:
                return Key::F11;
            default:
                return std::nullopt;
        }
    }

    static bool isPutAside(const SDL_Event& event) {
        return (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                 event.window.event == SDL_WINDOWEVENT_MINIMIZED)) ||
               event.type == SDL_APP_WILLENTERBACKGROUND;
    }

    int writeScreenshot() {
        Vec2 size = engine_.screenSize();
        std::string error = render::saveScreenshot(options_.screenshot, static_cast<int>(size.x),
                                                   static_cast<int>(size.y));
        if (error.empty()) return 0;
        std::cerr << "zelvora: " << error << "\n";
        return 1;
    }

    const AppOptions& options_;
    Window& window_;
    SdlInput input_;
    Engine engine_;
    render::Renderer renderer_;
    bool quit_ = false;
};

}  // namespace

int runDesktop(const AppOptions& options) {
    SceneBuilder builder = findScene(options.scene);
    if (!builder) {
        std::cerr << "zelvora: unknown scene '" << options.scene
                  << "' (scenes: " << knownSceneNames() << ")\n";
        return 2;
    }
    Window window("Zelvora", options.windowSize, options.screenshot.empty());
    if (!window.ok()) {
        std::cerr << "zelvora: " << window.error() << "\n";
        return 1;
    }
    // After the window: SDL's own handlers know SIGINT and SIGTERM but not SIGHUP (the
    // terminal the game was started from closed), and these take all three the same way.
    catchQuitSignals();
    try {
        DesktopApp app(options, window);
        return app.run(builder);
    } catch (const std::exception& e) {
        std::cerr << "zelvora: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace zel
