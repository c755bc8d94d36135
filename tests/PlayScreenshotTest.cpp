// The desktop program, without a display, at a phone's 9:16, a tall 9:21 and a wide 4:3 screen:
// the panel of the fail screen is solid, so nothing of the board shows through it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Ui.h"
#include "support/Picture.h"
#include "support/PlayHarness.h"
#include "support/ReadFile.h"

namespace zel {
namespace {

using test::readFile;

#ifndef ZEL_APP_PATH
TEST(PlayScreenshot, NeedsTheDesktopProgram) {
    GTEST_SKIP() << "built without the desktop front end";
}
#else

namespace fs = std::filesystem;

const fs::path kFailScript = fs::path(ZEL_FIXTURES_DIR) / "scripts" / "level-fail.txt";

// The program's picture of the end of a script at a window size.
test::Picture screenshot(const fs::path& script, Vec2 size, const test::TempDir& dir) {
    fs::path png = dir.path() / "shot.png";
    std::string w = std::to_string(static_cast<int>(size.x)),
                h = std::to_string(static_cast<int>(size.y));
    std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
        "SDL_VIDEODRIVER=offscreen '" +
        std::string(ZEL_APP_PATH) + "' --scene levels --seed 1 --size " + w + "x" + h +
        " --script '" + script.string() + "' --frames 1 --screenshot '" + png.string() +
        "' --data-dir '" + dir.path().string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return test::loadPng(png);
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
        test::Picture picture = screenshot(kFailScript, size, dir);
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
                Vec3 drawn = picture.at(p) * 255.0f;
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
