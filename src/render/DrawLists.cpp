/*
 * Flattens the scene into instance arrays: one pass over the objects fills the world lists, and
 * another over the canvases fills the user-interface list and its runs. collectWorld appends
 * straight to the output, so clear has to come first in a frame or the last frame's instances
 * stay. collectUi gathers its items in drawing order and then hands them, with the two output
 * vectors, to arrangeUiRuns. Both passes take glyph quads from Font::layout through a scratch
 * vector that is emptied before each text.
 */
#include "DrawLists.h"

#include <cmath>

#include "Font.h"
#include "UiBatches.h"
#include "platform/Drawables.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace zel::render {

void DrawLists::clear() {
    cubes.clear();
    columns.clear();
    quads.clear();
    particles.clear();
    labels.clear();
    ui.clear();
    uiRuns.clear();
}

namespace {

std::vector<MeshInstance>& listFor(DrawLists& out, MeshRenderer::Mesh mesh) {
    switch (mesh) {
        case MeshRenderer::Mesh::Column:
            return out.columns;
        case MeshRenderer::Mesh::Quad:
            return out.quads;
        case MeshRenderer::Mesh::Cube:
            break;
    }
    return out.cubes;
}

// The result is in normalised device coordinates, not pixels, which is enough for the comparisons
// in labelAxes. A w within 1e-6 of zero is replaced by 1e-6, so that a point in the camera's plane
// does not divide by zero.
Vec2 projectToScreen(const Mat4& viewProjection, Vec3 world) {
    Vec4 clip = viewProjection * Vec4(world, 1.0f);
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vec2(clip) / w;
}

// The label's reading directions in world space: along the object's local x and y axes, each
// flipped if the camera would show it mirrored, so the text reads left to right, upright.
void labelAxes(const TextLabel3D& label, const Mat4& viewProjection, Vec3 center, Vec3& right,
               Vec3& up) {
    Quat rotation = label.transform().rotation();
    right = rotation * Vec3(1.0f, 0.0f, 0.0f);
    up = rotation * Vec3(0.0f, 1.0f, 0.0f);
    Vec2 c = projectToScreen(viewProjection, center);
    // Example: a label turned 180 degrees about y, seen by a camera whose screen x follows world
    // x, has right = (-1, 0, 0); that projects left of the centre, so it becomes (1, 0, 0). The
    // two axes are tested independently.
    if (projectToScreen(viewProjection, center + right).x < c.x) right = -right;
    if (projectToScreen(viewProjection, center + up).y < c.y) up = -up;
}

void addLabel(const TextLabel3D& label, const Mat4& viewProjection, const Font& font,
              std::vector<PlacedGlyph>& scratch, DrawLists& out) {
    if (label.text.empty()) return;
    Vec3 center = label.worldCenter();
    Vec3 right, up;
    labelAxes(label, viewProjection, center, right, up);
    scratch.clear();
    // An empty box at the origin with centre alignment makes each quad an offset from the label's
    // centre, which the loop then carries along right and up.
    font.layout(label.text, label.worldFontSize(), Text::Alignment::Center, Rect{}, scratch);
    for (const PlacedGlyph& g : scratch) {
        Vec3 origin = center + right * g.quad.min.x + up * g.quad.min.y;
        out.labels.push_back({origin, right * g.quad.width(), up * g.quad.height(),
                              Vec4(g.uvMin, g.uvMax), label.color});
    }
}

void addParticles(const ParticleBurst& burst, DrawLists& out) {
    Color color = burst.color();
    for (const ParticleBurst::Particle& p : burst.particles()) {
        if (!p.alive()) continue;
        float life = p.lifeLeft();
        // With life at 1 the size factor is 1, at 0.5 it is 0.675, and it nears 0.35 as life nears
        // 0. The square root keeps the alpha up longer: life 0.25 still gives half. The angle
        // grows by 7 radians per unit of age.
        out.particles.push_back({Vec4(p.position, p.size * (0.35f + 0.65f * life)),
                                 Color(Vec3(color), color.a * std::sqrt(life)),
                                 Vec4(p.age * 7.0f, 0.0f, 0.0f, 0.0f)});
    }
}

}  // namespace

void collectWorld(const Scene& scene, const View& view, const Font& font, DrawLists& out) {
    Mat4 viewProjection = view.viewProjection();
    std::vector<PlacedGlyph> scratch;
    for (const auto& object : scene.objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (component->isDestroyed() || !component->enabled()) continue;
            Component* c = component.get();
            if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
                listFor(out, mesh->mesh)
                    .push_back({object->transform().localToWorldMatrix(), mesh->color()});
            } else if (auto* label = dynamic_cast<TextLabel3D*>(c)) {
                addLabel(*label, viewProjection, font, scratch, out);
            } else if (auto* burst = dynamic_cast<ParticleBurst*>(c)) {
                addParticles(*burst, out);
            }
        }
    }
}

namespace {

// A fill edge far to the right of any screen: nothing is cut.
constexpr float kNoFill = 1e9f;

// A corner radius that rounds any rectangle into a circle (or a pill when it is not square).
constexpr float kCircleRadius = 1e6f;

class UiCollector {
  public:
    // Both arguments are kept by reference and must outlive the collector.
    UiCollector(const Font& font, std::vector<UiItem>& items) : font_(font), items_(items) {}

    // The image is added before the text, so text on the same object draws over it.
    void visit(GameObject& object) {
        auto* rt = object.getComponent<RectTransform>();
        if (!rt) return;
        Rect rect = screenRect(*rt);
        float scale = screenScale(*rt);
        if (auto* image = object.getComponent<Image>(); image && image->enabled())
            addImage(*image, object.getComponent<Button>(), rect, scale);
        if (auto* text = object.getComponent<Text>(); text && text->enabled())
            addText(*text, rect, scale);
    }

  private:
    void addImage(const Image& image, const Button* button, const Rect& rect, float scale) {
        Color color = image.color;
        // The tint comes before the alpha test, so a button tinted fully transparent adds nothing.
        if (button && button->enabled()) color *= button->tint();
        if (color.a <= 0.0f || image.fillAmount <= 0.0f) return;
        // Example: a rectangle from x = 100 to 300 with fillAmount 0.25 is cut at x = 150.
        float fill =
            image.fillAmount >= 1.0f ? kNoFill : rect.min.x + rect.width() * image.fillAmount;
        UiItem item{{Vec4(rect.min, rect.max), Vec4(0, 0, 1, 1), color,
                     Vec4(UiInstance::Shape, 0.0f, fill, 0.0f)},
                    {}};
        if (auto* rounded = std::get_if<Image::RoundedRect>(&image.look)) {
            item.instance.shape.y = rounded->radius * scale;
        } else if (std::holds_alternative<Image::Circle>(image.look)) {
            item.instance.shape.y = kCircleRadius;
        } else {
            item.instance.shape.x = UiInstance::Sprite;
            item.sprite = std::get<Image::Sprite>(image.look).name;
        }
        items_.push_back(std::move(item));
    }

    void addText(const Text& text, const Rect& rect, float scale) {
        if (text.text.empty() || text.color.a <= 0.0f) return;
        glyphs_.clear();
        font_.layout(text.text, text.fontSize * scale, text.alignment, rect, glyphs_);
        for (const PlacedGlyph& g : glyphs_) {
            items_.push_back({{Vec4(g.quad.min, g.quad.max), Vec4(g.uvMin, g.uvMax), text.color,
                               Vec4(UiInstance::Glyph, 0.0f, kNoFill, 0.0f)},
                              {}});
        }
    }

    const Font& font_;
    std::vector<UiItem>& items_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace

void collectUi(const Scene& scene, const Font& font, DrawLists& out) {
    std::vector<UiItem> items;
    UiCollector collector(font, items);
    for (Canvas* canvas : canvasesInDrawOrder(scene))
        forEachInDrawOrder(*canvas, [&](GameObject& object) { collector.visit(object); });
    arrangeUiRuns(items, out.ui, out.uiRuns);
}

}  // namespace zel::render
