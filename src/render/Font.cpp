/*
 * Turns a TrueType file into a distance-field atlas with glyph metrics and kerning, or restores
 * the same data from a JSON file and its PNG, and places UTF-8 text with it. Metrics are stored as
 * fractions of the em, so layout only multiplies them by the wanted size. The file constructor
 * runs bake, while loadBaked fills an empty Font; both make sure that a '?' entry exists, because
 * glyph falls back to it. Drawing code calls layout, which decodes, splits into lines, aligns and
 * appends one quad per visible glyph.
 */
#include "Font.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace zel::render {

namespace {
constexpr float kBakePixels = 64.0f;  // em size the distance field is computed at
// Also sets the slope of the distance field, in bake and in fieldStepPerTexel. Baked files do not
// record it, so after a change here they must be baked again.
constexpr int kPadding = 5;           // pixels of distance around each glyph
constexpr int kAtlasWidth = 1024;
constexpr char32_t kFallback = U'?';
// A font file, its baked metrics or its atlas; none is near this.
constexpr std::size_t kMaxFileBytes = 32u * 1024 * 1024;

// The whole of a plain file, or an error naming it (what says which file of the font it is).
std::string readFontFile(const std::filesystem::path& file, const std::string& what) {
    FileRead read = Files::readRegularFile(file, kMaxFileBytes);
    if (!read.ok())
        throw std::runtime_error(
            what + " " + file.string() + ": cannot be read" +
            (read.problem.empty() ? std::string() : " (" + read.problem + ")"));
    // A member of a local is not moved implicitly on return; without the move the whole file would
    // be copied.
    return std::move(read.text);
}

std::vector<char32_t> bakedCodePoints() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    for (char32_t c : {U'°', U'×', U'•', U'…', U'€', U'£', U'←', U'→', U'★', U'♥'})
        set.push_back(c);
    return set;
}
}  // namespace

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged for as long as
    // info is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 0.0f;  // font units to baked pixels
};

Font::Font(const std::filesystem::path& ttfFile) : impl_(std::make_unique<Impl>()) {
    std::string ttf = readFontFile(ttfFile, "font");
    impl_->ttf.assign(ttf.begin(), ttf.end());
    const unsigned char* data = impl_->ttf.data();
    // The lookup is not told the data's length, so anything shorter than a 12-byte font header is
    // turned into a failure here.
    int offset = impl_->ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset))
        throw std::runtime_error("font " + ttfFile.string() + ": not a TrueType font");
    impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBakePixels);
    bake();
}

// An empty font for loadBaked to fill. Until glyphs_ holds '?', looking up an absent glyph throws.
Font::Font() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

void Font::bake() {
    stbtt_fontinfo& info = impl_->info;
    // Font units to ems. Example: with 2048 units to the em, scale is 64 / 2048 and toEm is 1 /
    // 2048, so an advance of 1024 is stored as 0.5.
    const float toEm = impl_->scale / kBakePixels;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * toEm;
    descent_ = descent * toEm;
    // descent is negative below the baseline, so subtracting it adds to the height.
    lineHeight_ = (ascent - descent + gap) * toEm;
    int x0, y0, x1, y1;
    // The top of 'H' is the cap height; a font without one gets 70% of the ascent.
    capHeight_ = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? y1 * toEm : ascent_ * 0.7f;

    struct Bitmap {
        char32_t codePoint;
        unsigned char* pixels;
        int w, h, xoff, yoff, x = 0, y = 0;
    };
    std::vector<Bitmap> bitmaps;
    // The outline has the value 128 and the field falls by 128 / 5 = 25.6 a pixel, so it reaches 0
    // just at the edge of the padding.
    const float distanceScale = 128.0f / kPadding;
    for (char32_t c : bakedCodePoints()) {
        // Characters the font lacks are left out and resolve to '?' at lookup. Space is kept
        // regardless, so that it has an advance of its own.
        if (c != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0) continue;
        Bitmap b{c, nullptr, 0, 0, 0, 0};
        b.pixels = stbtt_GetCodepointSDF(&info, impl_->scale, static_cast<int>(c), kPadding, 128,
                                         distanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
        glyphs_[c].advance = advance * toEm;
        bitmaps.push_back(b);
    }

    // Shelf packing, tallest first, with a pixel of gap so neighbours never bleed.
    std::vector<Bitmap*> order;
    // These point into bitmaps, which must not grow from here on. Only the pointers are sorted.
    for (auto& b : bitmaps) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
    int x = 1, y = 1, shelf = 0;
    for (Bitmap* b : order) {
        if (!b->pixels) continue;
        // Example: at x = 1000 a glyph 40 wide would need 1041 > 1024 pixels, so it opens a new
        // shelf at x = 1, one pixel below the tallest glyph of the last one.
        if (x + b->w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        b->x = x;
        b->y = y;
        x += b->w + 1;
        shelf = std::max(shelf, b->h);
    }
    atlasWidth_ = kAtlasWidth;
    // Doubles to the first power of two that holds the last shelf: 300 rows give 512.
    atlasHeight_ = 1;
    while (atlasHeight_ < y + shelf + 1) atlasHeight_ *= 2;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);

    for (Bitmap& b : bitmaps) {
        Glyph& g = glyphs_[b.codePoint];
        if (!b.pixels) continue;  // blank glyphs (space) have only an advance
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.pixels + row * b.w, b.w,
                        atlas_.begin() + (b.y + row) * atlasWidth_ + b.x);
        stbtt_FreeSDF(b.pixels, nullptr);
        g.uvMin = Vec2(b.x, b.y) / Vec2(atlasWidth_, atlasHeight_);
        g.uvMax = Vec2(b.x + b.w, b.y + b.h) / Vec2(atlasWidth_, atlasHeight_);
        // The offsets of stb_truetype run downward from the baseline and boxes run upward, hence
        // the sign change: yoff = -45 and h = 50 give y from -5 / 64 to 45 / 64. uvMin is
        // therefore the top of the glyph's picture, while boxMin is the bottom of its box.
        g.boxMin = Vec2(b.xoff, -(b.yoff + b.h)) / kBakePixels;
        g.boxMax = Vec2(b.xoff + b.w, -b.yoff) / kBakePixels;
    }
    // Keeps the at() in glyph from throwing when the font has no '?'.
    if (!glyphs_.count(kFallback)) glyphs_[kFallback] = Glyph{};

    // Kerning between every two baked glyphs, kept where it is not zero.
    std::vector<std::pair<char32_t, int>> indices;
    // Indices are looked up once per glyph, since the loops below visit every ordered pair: up to
    // 105 * 105 = 11025.
    for (const auto& entry : glyphs_)
        indices.emplace_back(entry.first,
                             stbtt_FindGlyphIndex(&info, static_cast<int>(entry.first)));
    for (const auto& [left, leftIndex] : indices)
        for (const auto& [right, rightIndex] : indices) {
            int k = stbtt_GetGlyphKernAdvance(&info, leftIndex, rightIndex);
            if (k != 0) kerning_[{left, right}] = k * toEm;
        }
}

float Font::fieldStepPerTexel() const {
    // Change of the field per atlas texel once bytes are read as 0 to 1: 25.6 / 255, about 0.1. It
    // must agree with distanceScale in bake.
    return 128.0f / kPadding / 255.0f;
}

const Glyph& Font::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it != glyphs_.end() ? it->second : glyphs_.at(kFallback);
}

float Font::kerning(char32_t left, char32_t right) const {
    auto it = kerning_.find({left, right});
    return it != kerning_.end() ? it->second : 0.0f;
}

std::filesystem::path Font::bakedName(const std::filesystem::path& ttfFile) {
    // Drops the directory: "fonts/title.ttf" gives "title.font.json", whose atlas saveBaked then
    // names "title.font.png".
    return ttfFile.stem().string() + ".font.json";
}

namespace {

using nlohmann::json;

json vec(Vec2 v) {
    return json::array({v.x, v.y});
}

[[noreturn]] void bad(const std::filesystem::path& file, const std::string& field,
                      const std::string& what) {
    throw std::runtime_error("baked font " + file.string() + ": " + field + " " + what);
}

// Returns a reference into object, valid only while that JSON value lives. The presence test is
// required, as operator[] on a const object must not be given an absent key. where is a prefix for
// the error message, such as "glyphs[3].".
const json& field(const json& object, const char* name, const std::filesystem::path& file,
                  const std::string& where) {
    if (!object.is_object() || !object.contains(name)) bad(file, where + name, "is missing");
    return object[name];
}

float number(const json& object, const char* name, const std::filesystem::path& file,
             const std::string& where = "") {
    const json& v = field(object, name, file, where);
    if (!v.is_number()) bad(file, where + name, "is not a number");
    return v.get<float>();
}

Vec2 pair(const json& object, const char* name, const std::filesystem::path& file,
          const std::string& where) {
    const json& v = field(object, name, file, where);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        bad(file, where + name, "is not two numbers");
    return Vec2(v[0].get<float>(), v[1].get<float>());
}

}  // namespace

// Returns an empty string on success and otherwise the error. The JSON names the picture without
// its directory, and loadBaked looks for it beside the JSON, so the two files can be moved
// together.
std::string Font::saveBaked(const std::filesystem::path& jsonFile) const {
    std::filesystem::path png = jsonFile;
    png.replace_extension(".png");
    json glyphs = json::array();
    for (const auto& [c, g] : glyphs_)
        glyphs.push_back({{"c", static_cast<std::uint32_t>(c)},
                          {"uvMin", vec(g.uvMin)},
                          {"uvMax", vec(g.uvMax)},
                          {"boxMin", vec(g.boxMin)},
                          {"boxMax", vec(g.boxMax)},
                          {"advance", g.advance}});
    json kerning = json::array();
    for (const auto& [p, k] : kerning_)
        kerning.push_back(
            {static_cast<std::uint32_t>(p.first), static_cast<std::uint32_t>(p.second), k});
    json root = {{"atlas", png.filename().string()},
                 {"width", atlasWidth_},
                 {"height", atlasHeight_},
                 {"ascent", ascent_},
                 {"descent", descent_},
                 {"lineHeight", lineHeight_},
                 {"capHeight", capHeight_},
                 {"glyphs", glyphs},
                 {"kerning", kerning}};
    if (!stbi_write_png(png.string().c_str(), atlasWidth_, atlasHeight_, 1, atlas_.data(),
                        atlasWidth_))
        return "baked font " + png.string() + ": cannot be written";
    std::ofstream out(jsonFile);
    out << root.dump();
    if (!out) return "baked font " + jsonFile.string() + ": cannot be written";
    return "";
}

std::unique_ptr<Font> Font::loadBaked(const std::filesystem::path& file) {
    // With exceptions off, a syntax error yields a discarded value, so it is reported with the
    // file's name like the other errors.
    json root = json::parse(readFontFile(file, "baked font"), nullptr, false);
    if (root.is_discarded() || !root.is_object()) bad(file, "the file", "is not JSON");
    std::unique_ptr<Font> font(new Font());
    font->ascent_ = number(root, "ascent", file);
    font->descent_ = number(root, "descent", file);
    font->lineHeight_ = number(root, "lineHeight", file);
    font->capHeight_ = number(root, "capHeight", file);
    const json& atlasName = field(root, "atlas", file, "");
    if (!atlasName.is_string()) bad(file, "atlas", "is not a file name");
    std::filesystem::path png = file.parent_path() / atlasName.get<std::string>();
    int w = 0, h = 0, channels = 0;
    std::string picture = readFontFile(png, "baked font");
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.data()),
                              static_cast<int>(picture.size()), &w, &h, &channels, 1);
    if (!pixels) throw std::runtime_error("baked font " + png.string() + ": not a PNG picture");
    font->atlasWidth_ = w;
    font->atlasHeight_ = h;
    // The last argument of the decoder asks for one channel, so the picture is w * h bytes
    // whatever the PNG stores. It is copied and released before the checks below, which can throw.
    font->atlas_.assign(pixels, pixels + static_cast<std::size_t>(w) * h);
    stbi_image_free(pixels);
    if (w != static_cast<int>(number(root, "width", file)) ||
        h != static_cast<int>(number(root, "height", file)))
        bad(file, "width and height", "differ from the atlas picture's");

    const json& glyphs = field(root, "glyphs", file, "");
    if (!glyphs.is_array()) bad(file, "glyphs", "is not a list");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::string where = "glyphs[" + std::to_string(i) + "].";
        const json& g = glyphs[i];
        Glyph glyph;
        glyph.uvMin = pair(g, "uvMin", file, where);
        glyph.uvMax = pair(g, "uvMax", file, where);
        glyph.boxMin = pair(g, "boxMin", file, where);
        glyph.boxMax = pair(g, "boxMax", file, where);
        glyph.advance = number(g, "advance", file, where);
        // Unicode ends at 0x10FFFF, below 2^24, so a code point passes through float exactly. If
        // one is listed twice, the later entry wins.
        font->glyphs_[static_cast<char32_t>(number(g, "c", file, where))] = glyph;
    }
    if (!font->glyphs_.count(kFallback)) bad(file, "glyphs", "lack the fallback '?'");
    const json& kerning = field(root, "kerning", file, "");
    if (!kerning.is_array()) bad(file, "kerning", "is not a list");
    for (std::size_t i = 0; i < kerning.size(); ++i) {
        const json& k = kerning[i];
        if (!k.is_array() || k.size() != 3 || !k[0].is_number() || !k[1].is_number() ||
            !k[2].is_number())
            bad(file, "kerning[" + std::to_string(i) + "]", "is not two code points and a number");
        font->kerning_[{k[0].get<char32_t>(), k[1].get<char32_t>()}] = k[2].get<float>();
    }
    return font;
}

namespace {
// Width in ems, with kerning only between neighbours. layout advances its pen by the same sums; if
// the two differed, centred and right-aligned lines would be misplaced.
float widthOf(const Font& font, const std::u32string& line) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += font.glyph(line[i]).advance;
        if (i + 1 < line.size()) w += font.kerning(line[i], line[i + 1]);
    }
    return w;
}

// Empty text still gives one empty line, so lines.size() - 1 in layout cannot wrap around.
// Dropping '\r' makes "\r\n" a single break.
std::vector<std::u32string> splitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}
}  // namespace

float Font::lineWidth(std::string_view line) const {
    return widthOf(*this, decodeUtf8(line));
}

// Appends to out without clearing it, and does not clip to the box: long text runs past its edges.
void Font::layout(std::string_view text, float size, Text::Alignment alignment, const Rect& box,
                  std::vector<PlacedGlyph>& out) const {
    std::vector<std::u32string> lines = splitLines(decodeUtf8(text));
    // The alignments run row by row: top left, top, top right, left, centre, ...
    int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom

    float lineStep = lineHeight_ * size;
    // Height from the first line's cap top to the last baseline, which is what gets centred.
    // Example: size 100, cap height 0.7, line height 1.2 and two lines give 190; around y = 500
    // the baselines are 525 and 405, with the cap top at 595.
    float blockCap = capHeight_ * size + lineStep * (lines.size() - 1);
    // The top row hangs the ascent from the box's upper edge. The bottom row rests the last line's
    // descent on the lower edge, then goes up a step for each earlier line.
    float firstBaseline;
    if (row == 0)
        firstBaseline = box.max.y - ascent_ * size;
    else if (row == 2)
        firstBaseline = box.min.y - descent_ * size + lineStep * (lines.size() - 1);
    else
        firstBaseline = box.center().y + blockCap * 0.5f - capHeight_ * size;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        float width = widthOf(*this, line) * size;
        float x = column == 0   ? box.min.x
                  : column == 1 ? box.center().x - width * 0.5f
                                : box.max.x - width;
        float baseline = firstBaseline - lineStep * l;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = glyph(line[i]);
            // Blank glyphs have no atlas area, so they add no quad but still move the pen.
            if (g.uvMax.x > g.uvMin.x) {
                Vec2 pen(x, baseline);
                out.push_back({{pen + g.boxMin * size, pen + g.boxMax * size}, g.uvMin, g.uvMax});
            }
            x += g.advance * size;
            if (i + 1 < line.size()) x += kerning(line[i], line[i + 1]) * size;
        }
    }
}

// Each byte that starts no valid sequence becomes one U+FFFD, and decoding resumes at the next
// byte. bakedCodePoints lacks U+FFFD, so a font baked here draws it as '?'.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // Catches stray continuation bytes and sequences cut off by the end of the text, before
        // the loop below reads ahead.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        // Example: C2 B0 gives 2, then (2 << 6) | 0x30 = 0xB0, the degree sign.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Skips the lead byte only, so a character that interrupts a sequence survives: C2 41
        // decodes to U+FFFD and 'A'.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace zel::render
