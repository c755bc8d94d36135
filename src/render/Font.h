// A signed-distance-field font: glyphs baked from a TrueType file into a one-channel atlas, so
// that text stays crisp at every size. Metrics are in em units (1 = the font size). The bake
// is slow next to a start of the game: the build bakes once into a baked font (a PNG of the
// atlas and a JSON of the metrics, glyphs and kerning), which a start loads instead, and which
// the web build ships in place of the TrueType file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ui.h"

namespace zel::render {

struct Glyph {
    Vec2 uvMin{0.0f}, uvMax{0.0f};    // in the atlas, v down
    Vec2 boxMin{0.0f}, boxMax{0.0f};  // the quad in em units from the pen position, y up
    float advance = 0.0f;
};

// One glyph placed by the layout: a quad (y up) and its atlas rectangle.
struct PlacedGlyph {
    Rect quad;
    Vec2 uvMin, uvMax;
};

class Font {
  public:
    // Bakes the printable ASCII set and a few symbols. Throws std::runtime_error naming the
    // file when it cannot be read or is not a font.
    explicit Font(const std::filesystem::path& ttfFile);
    ~Font();
    // Loads a baked font (the JSON file; its atlas is the PNG named in it, beside it). Throws
    // std::runtime_error naming the file and the field when it cannot be read or is not one.
    static std::unique_ptr<Font> loadBaked(const std::filesystem::path& jsonFile);
    // Writes the baked font: jsonFile and, beside it, the atlas PNG. Returns an error, or "".
    std::string saveBaked(const std::filesystem::path& jsonFile) const;
    // The baked font the build made next to a TrueType file's name, and its atlas picture.
    static std::filesystem::path bakedName(const std::filesystem::path& ttfFile);
    Font(const Font&) = delete;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // How much an atlas value (0..1, the glyph's edge at one half) changes over one texel.
    float fieldStepPerTexel() const;

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    float capHeight() const { return capHeight_; }

    // The glyph for a code point ('?' for one the atlas does not hold).
    const Glyph& glyph(char32_t codePoint) const;
    float kerning(char32_t left, char32_t right) const;

    // Width of one line of text at size 1.
    float lineWidth(std::string_view line) const;
    // Lays the text out in box (lines split at '\n'): horizontally by the alignment, and
    // vertically so that capital letters sit centred, at the top or at the bottom of the box.
    // Appends to out; size is the em size in the box's units.
    void layout(std::string_view text, float size, Text::Alignment alignment, const Rect& box,
                std::vector<PlacedGlyph>& out) const;

  private:
    Font();
    void bake();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0, capHeight_ = 0;
};

// Decodes UTF-8, replacing malformed bytes with U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace zel::render
