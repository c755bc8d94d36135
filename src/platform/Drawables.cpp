/*
 * Gives a renderer its private material on demand, places and sizes label text in world space, and
 * moves burst particles by game time. A burst fills its particle list once at start; each update
 * then ages and moves the living ones. The colour tween changes a material in place, so every user
 * of that material shows it.
 */
#include "Drawables.h"

#include <algorithm>

#include "Engine.h"
#include "GameObject.h"
#include "Scene.h"
#include "Tween.h"

namespace zel {

std::shared_ptr<Material> makeMaterial(Color color, std::string name) {
    return std::make_shared<Material>(color, std::move(name));
}

Material& MeshRenderer::material() {
    // A renderer with no material gets a new white one here; later calls return the object already
    // owned.
    if (!ownsMaterial_ || !sharedMaterial) {
        sharedMaterial = sharedMaterial ? sharedMaterial->copy() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

Vec3 TextLabel3D::worldCenter() const {
    constexpr float kLift = 0.002f;
    const Transform& t = transform();
    // The lift is rotated but not scaled, so it stays 0.002 world units whatever the object's
    // size.
    return t.transformPoint(offset) + t.rotation() * Vec3(0.0f, 0.0f, -kLift);
}

float TextLabel3D::worldFontSize() const {
    return scaleWithObject ? fontSize * transform().lossyScale().y : fontSize;
}

void ParticleBurst::start() {
    emit();
}

void ParticleBurst::emit() {
    Random& random = engine().random();
    Vec3 origin = transform().position();
    particles_.clear();
    // A negative count becomes zero first: cast straight to an unsigned size it would ask for a
    // huge reserve.
    particles_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Vec3 direction = random.insideUnitSphere();
        float length = glm::length(direction);
        direction = length > 1e-4f ? direction / length : Vec3(0.0f, 1.0f, 0.0f);
        Particle p;
        p.position = origin;
        p.velocity = direction * speed * random.range(0.5f, 1.0f);
        p.lifetime = lifetime * random.range(0.6f, 1.0f);
        p.size = size;
        particles_.push_back(p);
    }
}

void ParticleBurst::update() {
    float dt = engine().time().deltaTime();
    for (Particle& p : particles_) {
        if (!p.alive()) continue;
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // With a count of zero nothing is alive, so the object goes at the first update.
    if (aliveCount() == 0) scene().destroy(gameObject());
}

int ParticleBurst::aliveCount() const {
    return static_cast<int>(
        std::count_if(particles_.begin(), particles_.end(), [](auto& p) { return p.alive(); }));
}

namespace tween {

TweenRef materialColor(Handle<Object> owner, std::shared_ptr<Material> material, Color end,
                       float duration) {
    return colorTo(
        owner, [material] { return material->color; }, [material](Color c) { material->color = c; },
        end, duration);
}

}  // namespace tween
}  // namespace zel
