// What the renderer prepares on the CPU: the baked font and its text layout, the built-in
// meshes, and the batches one frame draws (one per kind of thing, not one per object).
#include <gtest/gtest.h>

#ifndef ZEL_HAVE_RENDERER
// Checks the data made ready for drawing by reading the glyph quads, meshes and instance lists
// directly, without comparing pixels. The font tests share one baked font, while the batch tests
// build a small scene, run a collect function over it and inspect the lists it fills. World
// objects are sorted into lists by kind; UI items are also grouped into runs, and a run may only
// gather items whose move breaks no overlap. When the renderer is not built in, a single skipped
// test stands in for them all.
TEST(Render, NeedsTheRenderer) {
    GTEST_SKIP() << "built without OpenGL ES";
}
#else

#include <fstream>

#include "platform/Drawables.h"
#include "platform/Ui.h"
#include "render/DrawLists.h"
#include "render/Font.h"
#include "render/MeshData.h"
#include "render/Renderer.h"
#include "render/UiBatches.h"
#include "support/Harness.h"

namespace zel::render {
namespace {

// Baked at the first call and then shared by the tests. If the constructor throws, the static
// stays unset and the next call tries again, so a missing font fails each test that asks for it.
const Font& font() {
    static Font f(std::filesystem::path(ZEL_ASSETS_DIR) / Renderer::kFontFile);
    return f;
}

Rect boundsOf(const std::vector<PlacedGlyph>& glyphs) {
    // Starts inside out so that the first glyph sets both corners. An empty list would return it
    // that way, so check the glyph count before using the bounds.
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (auto& g : glyphs) {
        r.min = glm::min(r.min, g.quad.min);
        r.max = glm::max(r.max, g.quad.max);
    }
    return r;
}

TEST(Font, BakesTheGameCharactersIntoOneAtlas) {
    const Font& f = font();
    // The atlas holds one element per pixel.
    EXPECT_EQ(f.atlas().size(), static_cast<std::size_t>(f.atlasWidth() * f.atlasHeight()));
    for (char32_t c : {U'0', U'9', U'A', U'z', U'★', U'×'}) {
        const Glyph& g = f.glyph(c);
        EXPECT_GT(g.uvMax.x, g.uvMin.x) << static_cast<int>(c);
        EXPECT_GT(g.advance, 0.0f);
    }
    // Something the atlas lacks is drawn as a question mark.
    EXPECT_EQ(&f.glyph(U'\u4E2D'), &f.glyph(U'?'));
    // Font measures are fractions of the text size; layout multiplies them by the size asked for.
    EXPECT_GT(f.capHeight(), 0.5f);
    EXPECT_LT(f.capHeight(), f.ascent());
}

TEST(Font, MissingOrBrokenFontFileIsNamedInTheError) {
    test::TempDir dir;
    std::filesystem::path junk = dir.path() / "junk.ttf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Font
    // opens the file.
    std::ofstream(junk) << "this is not a font";
    for (auto path : {dir.path() / "absent.ttf", junk}) {
        try {
            Font f(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(Font, LayoutPlacesTextByAlignmentInItsBox) {
    const Rect box{{100, 200}, {500, 400}};
    const float size = 50.0f;
    struct Case {
        Text::Alignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    } cases[] = {
        {.alignment = Text::Alignment::TopLeft, .column = 0, .row = 0},
        {.alignment = Text::Alignment::Center, .column = 1, .row = 1},
        {.alignment = Text::Alignment::BottomRight, .column = 2, .row = 2},
        {.alignment = Text::Alignment::Left, .column = 0, .row = 1},
        {.alignment = Text::Alignment::Top, .column = 1, .row = 0},
    };
    for (const Case& c : cases) {
        std::vector<PlacedGlyph> glyphs;
        font().layout("HH", size, c.alignment, box, glyphs);
        ASSERT_EQ(glyphs.size(), 2u);
        Rect ink = boundsOf(glyphs);
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // Glyph quads carry a margin for the distance field, so ink edges sit a little inside.
        const float margin = 12.0f;
        // The box runs from 100 to 500 across, so left-aligned ink must start between 88 and 112.
        if (c.column == 0) {
            EXPECT_NEAR(ink.min.x, box.min.x, margin);
        }
        if (c.column == 1) {
            EXPECT_NEAR(ink.center().x, box.center().x, 3.0f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(ink.max.x, box.max.x, margin);
        }
        EXPECT_GE(ink.min.y, box.min.y - margin);
        EXPECT_LE(ink.max.y, box.max.y + margin);
        if (c.row == 1) {
            EXPECT_NEAR(ink.center().y, box.center().y, 3.0f) << "capitals centred";
        }
        // y grows upward: text at the top has its centre above the box's centre of 300, and text
        // at the bottom below it.
        if (c.row == 0) {
            EXPECT_GT(ink.center().y, box.center().y);
        }
        if (c.row == 2) {
            EXPECT_LT(ink.center().y, box.center().y);
        }
    }
}

TEST(Font, LinesStackDownwardAndScaleWithSize) {
    std::vector<PlacedGlyph> one, two, big;
    // The empty box is enough here, since only distances between quads and their heights are
    // compared, not where they stand.
    font().layout("8", 40.0f, Text::Alignment::Center, Rect{}, one);
    font().layout("8\n8", 40.0f, Text::Alignment::Center, Rect{}, two);
    font().layout("8", 80.0f, Text::Alignment::Center, Rect{}, big);
    ASSERT_EQ(two.size(), 2u);
    // Both lines hold the same character, so the quads' margins cancel and the difference is
    // exactly one line step. The first line has the larger y.
    EXPECT_NEAR(two[0].quad.min.y - two[1].quad.min.y, font().lineHeight() * 40.0f, 1e-3f);
    EXPECT_NEAR(big[0].quad.height(), one[0].quad.height() * 2.0f, 1e-3f);
    // Spaces take room but draw nothing.
    std::vector<PlacedGlyph> spaced;
    font().layout("1 2", 40.0f, Text::Alignment::Left, Rect{}, spaced);
    EXPECT_EQ(spaced.size(), 2u);
}

TEST(Font, Utf8IsDecodedAndBrokenBytesReplaced) {
    EXPECT_EQ(decodeUtf8("a×★"), U"a×★");
    EXPECT_EQ(decodeUtf8("\xff"), U"\uFFFD");
    // Each byte of the unfinished sequence gets its own replacement, so two bytes give two.
    EXPECT_EQ(decodeUtf8("x\xe2\x98"), U"x\uFFFD\uFFFD") << "a sequence cut short";
    // The first byte promises a continuation byte, but the bracket is not one. It must survive as
    // text and not be swallowed with the broken byte.
    EXPECT_EQ(decodeUtf8("\xc3(b"), U"\uFFFD(b");
}

TEST(Meshes, FitTheUnitBoxWithOutwardUnitNormals) {
    struct Case {
        const char* what;
        MeshData mesh;
    } cases[] = {{.what = "rounded box", .mesh = roundedBox(0.08f, 3)},
                 {.what = "plain box", .mesh = roundedBox(0.0f, 1)},
                 {.what = "cylinder", .mesh = cylinder(24)},
                 {.what = "quad", .mesh = quad()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.mesh.indices.empty());
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : c.mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
        // Every triangle turns counter-clockwise seen from outside: its face normal points
        // the way its vertex normals do.
        for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const auto& a = c.mesh.vertices[c.mesh.indices[i]];
            const auto& b = c.mesh.vertices[c.mesh.indices[i + 1]];
            const auto& d = c.mesh.vertices[c.mesh.indices[i + 2]];
            // For corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1), toward the side
            // from which they turn counter-clockwise. Its length is twice the triangle's area.
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle squeezed to a line or point has no facing to check.
            if (glm::length(face) < 1e-9f) continue;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

// Every test gets a new scene and empty lists, since the framework builds the fixture afresh each
// time.
class Batches : public ::testing::Test {
  protected:
    GameObject& cube(Vec3 at, Color color) {
        auto& o = h.scene().createObject("cube");
        o.transform().setLocalPosition(at);
        o.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, makeMaterial(color));
        return o;
    }
    // Returns the RectTransform so that a test can move the element or add components to its
    // object. The callers give the parent a Canvas first.
    RectTransform& uiElement(Transform& canvas, Image::Look look) {
        auto& rt = h.scene().createObject("element", &canvas).addComponent<RectTransform>();
        rt.anchorAt({0.5f, 0.5f}, {200, 100});
        rt.gameObject().addComponent<Image>().look = look;
        return rt;
    }
    // A portrait camera ten units from the origin, with a field of view of one radian.
    View view() const {
        View v;
        v.view = glm::lookAt(Vec3(0, 0, -10), Vec3(0), Vec3(0, 1, 0));
        v.projection = glm::perspective(1.0f, 0.5625f, 0.1f, 100.0f);
        return v;
    }
    test::Harness h;
    DrawLists lists;
};

TEST_F(Batches, EveryBlockGoesIntoOneInstanceListInItsOwnColour) {
    // The row runs to x = 49, while this view reaches only about 3 units to either side at that
    // depth. Expecting all 50 therefore also means that cubes out of sight are still collected.
    for (int i = 0; i < 50; ++i) cube(Vec3(i, 0, 0), Color(i / 50.0f, 0, 0, 1));
    cube(Vec3(0), Color(1)).setActive(false);
    auto& column = h.scene().createObject("column");
    column.addComponent<MeshRenderer>(MeshRenderer::Mesh::Column, makeMaterial(Color(1)));
    collectWorld(h.scene(), view(), font(), lists);
    ASSERT_EQ(lists.cubes.size(), 50u) << "the hidden one is left out";
    EXPECT_EQ(lists.columns.size(), 1u);
    // Looking up number 10 relies on the list keeping creation order: 10 / 50 gives the red of
    // 0.2.
    EXPECT_EQ(lists.cubes[10].color, Color(0.2f, 0, 0, 1));
    // Matrices are stored by column, and the fourth column is the position.
    EXPECT_EQ(lists.cubes[10].model[3], Vec4(10, 0, 0, 1));
}

TEST_F(Batches, LabelsReadLeftToRightWhicheverWayTheCameraLooks) {
    auto& block = cube(Vec3(0), Color(1));
    auto& label = block.addComponent<TextLabel3D>();
    label.text = "12";
    // Looking down +z from in front, and looking down -z from behind (the block turned round).
    for (float yaw : {0.0f, 180.0f}) {
        block.transform().setLocalEulerAngles(Vec3(0, yaw, 0));
        View v = view();
        if (yaw == 180.0f) v.view = glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
        // Both passes share the lists, so the first pass's glyphs are dropped before the second is
        // counted.
        lists.clear();
        collectWorld(h.scene(), v, font(), lists);
        ASSERT_EQ(lists.labels.size(), 2u);
        Mat4 vp = v.viewProjection();
        // Order is compared on screen because the world direction that appears as right flips
        // between the two cameras. Dividing by w applies the perspective.
        auto screenX = [&](Vec3 p) {
            Vec4 c = vp * Vec4(p, 1);
            return c.x / c.w;
        };
        EXPECT_LT(screenX(lists.labels[0].origin), screenX(lists.labels[1].origin))
            << "'1' left of '2' at yaw " << yaw;
        // Glyphs could stand in the right order and still be mirrored, so each one's own right
        // vector is checked as well.
        EXPECT_GT(screenX(lists.labels[0].origin + lists.labels[0].right),
                  screenX(lists.labels[0].origin));
    }
}

TEST_F(Batches, PanelsWithTextsTakeTwoRunsHoweverMany) {
    auto& canvas = h.scene().createObject("canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < 15; ++i) {
        Image::Look look = Image::RoundedRect{};
        if (i % 2) look = Image::Circle{};
        auto& panel = uiElement(canvas.transform(), look);
        // Steps of 120 between panels 100 high leave gaps of 20. Without overlaps between panels,
        // nothing forces a new run.
        panel.setAnchoredPosition(Vec2(0.0f, -900.0f + i * 120.0f));
        auto& label = h.scene().createObject("label", &panel.transform());
        label.addComponent<RectTransform>().stretch();
        label.addComponent<Text>().text = "42";
    }
    collectUi(h.scene(), font(), lists);
    // 15 panels and two digits on each: 15 + 30 = 45.
    EXPECT_EQ(lists.ui.size(), 45u);
    ASSERT_EQ(lists.uiRuns.size(), 2u);
    // Rounded rectangles and circles are the same kind, so alternating them does not split the
    // run. The glyphs come second because each label lies over its panel.
    EXPECT_EQ(lists.uiRuns[0].kind, UiInstance::Shape);
    EXPECT_EQ(lists.uiRuns[1].kind, UiInstance::Glyph);
}

// The rect packs the min corner and then the max corner. In the last vector come the kind, the
// corner radius and the x at which the fill stops; 1e9 lies beyond any item here, so nothing is
// cut off.
UiItem item(UiInstance::Kind kind, Vec2 min, Vec2 max, std::string sprite = {}) {
    return {{Vec4(min, max), Vec4(0, 0, 1, 1), Color(1), Vec4(kind, 0, 1e9f, 0)},
            std::move(sprite)};
}

TEST(UiRuns, KeepEveryOverlapInDrawingOrder) {
    using K = UiInstance::Kind;
    // A bar with its text, a popup over the text with its own text, and sprites.
    std::vector<UiItem> items = {
        item(K::Shape, {0, 0}, {500, 100}),
        item(K::Glyph, {10, 10}, {60, 90}),
        item(K::Shape, {40, 40}, {300, 300}),
        item(K::Glyph, {50, 50}, {90, 90}),
        item(K::Sprite, {600, 0}, {700, 100}, "coin"),
        item(K::Sprite, {650, 50}, {750, 150}, "star"),
        item(K::Sprite, {800, 0}, {900, 100}, "coin"),
        item(K::Shape, {0, 500}, {100, 600}),  // overlaps nothing: joins the first run
    };
    std::vector<UiInstance> out;
    std::vector<UiRun> runs;
    arrangeUiRuns(items, out, runs);
    ASSERT_EQ(out.size(), items.size());
    // The runs' counts must add up to the whole output, so no item is left out of the runs or
    // counted twice.
    std::size_t total = 0;
    for (auto& r : runs) total += r.count;
    EXPECT_EQ(total, items.size());

    // Finds an item again by its rect, which works only while the rects in the list above all
    // differ.
    auto positionOf = [&](std::size_t i) {
        for (std::size_t k = 0; k < out.size(); ++k)
            if (out[k].rect == items[i].instance.rect) return k;
        return out.size();
    };
    auto overlap = [](const Vec4& a, const Vec4& b) {
        // One unit of slack makes touching or nearly touching items count as overlapping: an edge
        // at 100 meets one at 100.5, since 100.5 < 101.
        return a.x < b.z + 1 && b.x < a.z + 1 && a.y < b.w + 1 && b.y < a.w + 1;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (overlap(items[i].instance.rect, items[j].instance.rect)) {
                EXPECT_LT(positionOf(i), positionOf(j)) << i << " must stay under " << j;
            }
        }
    }
    // Shapes, glyphs, shapes (the popup), glyphs, and the sprites: the two coins share a run.
    EXPECT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].count, 2u) << "the far-away shape joined the bar's run";
}

TEST_F(Batches, ImagesCarryTheirFillTintAndCorners) {
    auto& canvas = h.scene().createObject("canvas");
    canvas.addComponent<Canvas>();
    // Set before collecting, as the canvas scale comes from the screen size.
    h.engine().setScreenSize({540, 960});  // half the reference: corners halve too
    auto& bar = uiElement(canvas.transform(), Image::RoundedRect{40.0f});
    bar.gameObject().getComponent<Image>()->fillAmount = 0.25f;
    auto& button = uiElement(canvas.transform(), Image::RoundedRect{});
    button.gameObject().addComponent<Button>().interactable = false;
    auto& hidden = uiElement(canvas.transform(), Image::RoundedRect{});
    hidden.gameObject().getComponent<Image>()->color.a = 0.0f;
    collectUi(h.scene(), font(), lists);
    // The bar and the button remain in creation order, which the indices below rely on.
    ASSERT_EQ(lists.ui.size(), 2u) << "a fully clear image is skipped";
    const UiInstance& fill = lists.ui[0];
    EXPECT_FLOAT_EQ(fill.shape.y, 20.0f);
    // The bar is 200 wide, 100 on this half-size screen, so a fill of 0.25 stops 25 pixels from
    // its left edge.
    EXPECT_FLOAT_EQ(fill.shape.z, fill.rect.x + (fill.rect.z - fill.rect.x) * 0.25f);
    Button* b = button.gameObject().getComponent<Button>();
    // A button that cannot be pressed multiplies its image's white by the disabled tint.
    EXPECT_EQ(lists.ui[1].color, Color(1.0f) * b->disabledTint);
}

}  // namespace
}  // namespace zel::render

#endif
