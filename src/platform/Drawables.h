// What the renderer draws of the 3D world: materials, mesh renderers, 3D text labels and
// particle bursts. These hold only data and game-time behaviour; the front end's renderer reads
// them each frame, so the game runs the same with or without a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Handle.h"
#include "Math.h"
#include "TweenRef.h"

namespace zel {

// A surface colour. Objects share one material (a colour change shows on all of them) until one
// takes its own copy.
struct Material {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string name;

    Material() = default;
    explicit Material(Color c, std::string materialName = {})
        : color(c), name(std::move(materialName)) {}

    // A new material with the same values, owned by whoever takes it.
    std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }
};

std::shared_ptr<Material> makeMaterial(Color color, std::string name = {});

// Draws one of the built-in meshes with the object's world transform, lit, in the material's
// colour. Every mesh is one unit across, centred on the object's origin:
//   Cube    a box with softly bevelled edges, 1 x 1 x 1;
//   Column  an upright cylinder, 1 across and 1 high (scale y for a tall post);
//   Quad    a square in the local x-y plane, facing -z (toward a camera looking down +z),
//           visible from both sides (ground pieces lie it flat by rotating it).
class MeshRenderer : public Component {
  public:
    enum class Mesh { Cube, Column, Quad };

    MeshRenderer() = default;
    MeshRenderer(Mesh m, std::shared_ptr<Material> material)
        : mesh(m), sharedMaterial(std::move(material)) {}

    Mesh mesh = Mesh::Cube;
    std::shared_ptr<Material> sharedMaterial;

    // This object's own material: the first call replaces the shared material with a private
    // copy, so that changing it leaves the other users of the shared one alone.
    Material& material();
    // The colour drawn: the material's colour, white when there is no material.
    Color color() const { return sharedMaterial ? sharedMaterial->color : Color(1.0f); }

  private:
    bool ownsMaterial_ = false;
};

// A line of text drawn flat on the front face of the object: the face toward a camera that
// looks down +z, which is the object's local -z face (a unit cube's face at local z = -0.5).
// The text is centred on offset (in the object's local space), follows the object's position
// and rotation, and keeps its size in world units whatever the object's scale unless it is
// asked to scale with the object.
class TextLabel3D : public Component {
  public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Height of the font's em square in world units (times the object's world height scale
    // when scaleWithObject is set).
    float fontSize = 0.5f;
    Vec3 offset{0.0f, 0.0f, -0.5f};
    bool scaleWithObject = false;

    // The em height drawn, in world units.
    float worldFontSize() const;

    // Where the text is centred, in world space, pushed a hair off the face so it never
    // flickers into the surface.
    Vec3 worldCenter() const;
};

// A burst of small cubes thrown out from the object's position when it starts. Particles fly
// in random directions (the engine's seeded random), fall under gravity, shrink and fade over
// their lifetime, and the burst destroys its own object once every particle has died.
class ParticleBurst : public Component {
  public:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;

        bool alive() const { return age < lifetime; }
        // 1 when born, 0 when dead.
        float lifeLeft() const { return lifetime > 0.0f ? 1.0f - age / lifetime : 0.0f; }
    };

    int count = 24;
    // Seconds the longest-lived particle lasts; each one lives between 60% and 100% of it.
    float lifetime = 0.8f;
    // Starting speed in world units a second; each particle gets between 50% and 100% of it.
    float speed = 4.0f;
    // Edge length of a particle at birth, in world units.
    float size = 0.15f;
    // Downward acceleration in world units per second squared.
    float gravity = 9.81f;
    std::shared_ptr<Material> material;

    void start() override;
    void update() override;

    const std::vector<Particle>& particles() const { return particles_; }
    int aliveCount() const;
    Color color() const { return material ? material->color : Color(1.0f); }

  private:
    void emit();
    std::vector<Particle> particles_;
};

namespace tween {

// The material's colour to end; the tween dies with owner (the object or component the change
// belongs to).
TweenRef materialColor(Handle<Object> owner, std::shared_ptr<Material> material, Color end,
                       float duration);

}  // namespace tween
}  // namespace zel
