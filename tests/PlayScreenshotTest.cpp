// The desktop program, without a display, at a phone's 9:16, a tall 9:21 and a wide 4:3 screen:
// the panel of the fail screen is solid, so nothing of the board shows through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/Ui.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

#ifndef ZEL_APP_PATH
TEST(PlayScreenshot, NeedsTheDesktopProgram) {
    GTEST_SKIP() << "built without the desktop front end";
}
#else

namespace fs = std::filesystem;

const fs::path kFailScript = fs::path(ZEL_FIXTURES_DIR) / "scripts" / "level-fail.txt";

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The colour at a screen point (pixels, origin bottom left), 0..255 per channel.
    Vec3 at(Vec2 screen) const {
        int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Vec3(p[0], p[1], p[2]);
    }
};

// The program's picture of the end of a script at a window size.
Picture screenshot(const fs::path& script, Vec2 size, const test::TempDir& dir) {
    fs::path png = dir.path() / "shot.png";
    std::string w = std::to_string(static_cast<int>(size.x)),
                h = std::to_string(static_cast<int>(size.y));
    std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
        "SDL_VIDEODRIVER=offscreen '" +
        std::string(ZEL_APP_PATH) + "' --scene levels --seed 1 --size " + w + "x" + h +
        " --script '" + script.string() + "' --frames 1 --screenshot '" + png.string() +
        "' --data-dir '" + dir.path().string() + "' 2>/dev/null";
    Picture p;
    if (std::system(command.c_str()) != 0) return p;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 4);
    if (pixels) {
        p.rgba.assign(pixels, pixels + p.width * p.height * 4);
        stbi_image_free(pixels);
    }
    return p;
}

Rect rectOf(GameObject& o) {
    return screenRect(*o.getComponent<RectTransform>());
}

// Whether a point lies on something drawn over the panel (a label, a badge, a button).
bool onSomethingElse(GameObject& screen, GameObject& panel, Vec2 point, float margin) {
    for (int i = 0; i < screen.transform().childCount(); ++i) {
        GameObject& child = screen.transform().child(i)->gameObject();
        if (!child.activeInHierarchy()) continue;
        if (&child == &panel) {
            if (onSomethingElse(child, panel, point, margin)) return true;
            continue;
        }
        Rect r = rectOf(child);
        if (point.x > r.min.x - margin && point.x < r.max.x + margin &&
            point.y > r.min.y - margin && point.y < r.max.y + margin)
            return true;
    }
    return false;
}

TEST(PlayScreenshot, TheFailScreensPanelIsSolidOverTheBoard) {
    for (Vec2 size : {Vec2(540, 960), Vec2(540, 1260), Vec2(1280, 960)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        test::TempDir dir;
        Picture picture = screenshot(kFailScript, size, dir);
        ASSERT_EQ(picture.width, static_cast<int>(size.x)) << "no picture";

        // The same game in process, to know where the panel and the towers are.
        test::PlayHarness h(true);
        h.engine().setScreenSize(size);
        h.frames(1);
        h.script(readFile(kFailScript));  // (its printed states are not needed here)
        ASSERT_TRUE(h.state()["screens"]["fail"]);
        GameObject* screen = h.scene().find("FailScreen");
        ASSERT_NE(screen, nullptr);
        GameObject& panel = screen->transform().child(0)->gameObject();
        Rect r = rectOf(panel);
        Color want = panel.getComponent<Image>()->color;
        ASSERT_EQ(want.a, 1.0f) << "the panel is authored see-through";
        Vec3 expected = Vec3(want) * 255.0f;

        // Away from its corners and what it carries, the panel is its own colour, also where
        // a tower stands behind it.
        float corner = 40.0f * r.width() / 860.0f;
        int samples = 0, overTowers = 0;
        nlohmann::json state = h.state();
        for (const auto& tower : state["towers"]) {
            float x = tower["screen"][0];
            if (x > r.min.x && x < r.max.x) ++overTowers;
        }
        for (float y = r.min.y + corner; y < r.max.y - corner; y += 6.0f)
            for (float x = r.min.x + corner; x < r.max.x - corner; x += 6.0f) {
                Vec2 p(x, y);
                if (onSomethingElse(*screen, panel, p, 6.0f)) continue;
                ++samples;
                Vec3 drawn = picture.at(p);
                ASSERT_LT(glm::distance(drawn, expected), 4.0f)
                    << "at " << x << "," << y << " drawn " << drawn.r << "," << drawn.g << ","
                    << drawn.b;
            }
        EXPECT_GT(samples, 200);
        EXPECT_GT(overTowers, 0) << "no tower behind the panel: the check proves nothing";
    }
}

#endif

}  // namespace
}  // namespace zel
