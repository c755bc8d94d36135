// The baked font: what the build writes is what a start loads, glyph for glyph, and a damaged
// baked font is refused with the file and the field named.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

#ifdef ZEL_HAVE_RENDERER
#include "render/Font.h"
#endif

namespace zel {
namespace {

#ifndef ZEL_HAVE_RENDERER
// Bakes a font into a temporary directory, loads it back and compares the two, then spoils the
// baked file in one place at a time and reads the error. saveBaked() reports trouble as text,
// empty when all went well, while loadBaked() throws. Everything but this skipped test needs the
// renderer and is built only with it.
TEST(BakedFont, NeedsTheRenderer) {
    GTEST_SKIP() << "built without the renderer";
}
#else

namespace fs = std::filesystem;
using render::Font;

const fs::path kTtf = fs::path(ZEL_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf";

TEST(BakedFont, LoadsAsTheFontItWasBakedFrom) {
    test::TempDir dir;
    Font fresh(kTtf);
    fs::path file = dir.path() / Font::bakedName(kTtf);
    ASSERT_EQ(fresh.saveBaked(file), "");
    auto baked = Font::loadBaked(file);
    EXPECT_EQ(baked->atlas(), fresh.atlas());
    EXPECT_EQ(baked->atlasWidth(), fresh.atlasWidth());
    EXPECT_FLOAT_EQ(baked->capHeight(), fresh.capHeight());
    EXPECT_FLOAT_EQ(baked->lineHeight(), fresh.lineHeight());
    for (const char* text : {"COMBO X3", "12.3K", "AVATAR", "Tap two blocks", "x0"})
        EXPECT_FLOAT_EQ(baked->lineWidth(text), fresh.lineWidth(text)) << text;
    // Kerned pairs survive the trip (DejaVu kerns "AV").
    EXPECT_NE(fresh.kerning(U'A', U'V'), 0.0f);
    // The line above makes sure the pair is kerned at all; otherwise two zeros would match and
    // prove nothing.
    EXPECT_FLOAT_EQ(baked->kerning(U'A', U'V'), fresh.kerning(U'A', U'V'));
    const render::Glyph &a = baked->glyph(U'Q'), &b = fresh.glyph(U'Q');
    EXPECT_EQ(a.uvMin, b.uvMin);
    EXPECT_EQ(a.boxMax, b.boxMax);
}

TEST(BakedFont, ADamagedFileIsRefusedByName) {
    test::TempDir dir;
    Font fresh(kTtf);
    fs::path file = dir.path() / "game.font.json";
    ASSERT_EQ(fresh.saveBaked(file), "");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text to replace, its replacement, and what the error message must mention.
    struct Case {
        std::string from, to, field;
    };
    const Case cases[] = {
        {.from = "\"capHeight\":", .to = "\"capHight\":", .field = "capHeight"},
        {.from = "\"advance\":", .to = "\"advanse\":", .field = "glyphs[0].advance"},
        {.from = "game.font.png", .to = "missing.png", .field = "missing.png"},
    };
    for (const Case& c : cases) {
        // Starts from the undamaged text, so each round has only its own damage.
        std::string edited = text;
        // Only the first match changes, which is why the error names glyphs[0]. Text that is not
        // found makes replace() throw outside the try, and the test fails.
        edited.replace(edited.find(c.from), c.from.size(), c.to);
        std::ofstream(file) << edited;
        try {
            Font::loadBaked(file);
            // Reached only when the damaged file loaded without an exception.
            ADD_FAILURE() << "accepted " << c.to;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

#endif

}  // namespace
}  // namespace zel
