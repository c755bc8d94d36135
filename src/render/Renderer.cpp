/*
 * Draws a scene as one frame of instanced OpenGL ES calls. The constructor loads the font, builds
 * the programs and creates the buffers; render() then refills the shared lists from the scene and
 * runs the passes in a fixed order: opaque meshes, sky, particles, labels, UI. The passes share
 * the GL state, so each sets what it needs and some restore what the next relies on. Sprite
 * textures are loaded at first use and kept until the destructor. Construction, rendering and
 * destruction all need the GL context to be current.
 */
#include "Renderer.h"

#include <algorithm>

#include <stdexcept>

#include <stb/stb_image.h>

#include "MeshData.h"
#include "Shaders.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace zel::render {

namespace {

// Takes GL_RED or GL_RGBA with 8 bits a channel; every format other than GL_RED gets RGBA8
// storage. The new texture stays bound to whichever texture unit is active, which matters to
// callers in the middle of a pass.
GLuint makeTexture(int width, int height, GLenum format, const void* pixels, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With the default alignment of 4, a one-channel row 5 texels wide
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This has to follow the upload, since the smaller levels are computed from level 0. A mipmap
    // filter without those levels would leave the texture incomplete.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

template <class T>
void upload(GLuint buffer, const std::vector<T>& data) {
    // Replacing the whole store each time lets the driver hand out fresh memory instead of waiting
    // for draws that still read the old one. The buffer keeps its name, so the attribute pointers
    // recorded in a vertex array remain valid.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STREAM_DRAW);
}

// Per-instance vec4 attributes starting at location first, packed in a buffer of stride bytes.
void instanceAttributes(GLuint first, std::initializer_list<int> sizes, GLsizei stride) {
    // The vertex array and the instance buffer must both be bound before this call, because
    // glVertexAttribPointer records the current ones. The fields must be floats in the order of
    // sizes with no gaps: {3, 3, 3, 4, 4} gives the byte offsets 0, 12, 24, 36 and 52.
    std::size_t offset = 0;
    GLuint location = first;
    for (int size : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute once per instance, so all vertices of an instance
        // read the same values.
        glVertexAttribDivisor(location, 1);
        offset += static_cast<std::size_t>(size) * sizeof(float);
        ++location;
    }
}

// Sky colours and light follow the camera's background colour, so a scene sets the mood
// with one colour.
Vec3 lighten(Vec3 c, float amount) {
    return glm::mix(c, Vec3(1.0f), amount);
}

// The font baked by the build (beside the TrueType file, as the web build ships it, or in the
// build's own folder), or a fresh bake of the TrueType file when there is none.
std::unique_ptr<Font> loadFont(const std::filesystem::path& ttf, Log& log) {
    // The folder of the TrueType file is tried first, so a baked font there wins over the one in
    // the build's folder.
    std::vector<std::filesystem::path> places{ttf.parent_path()};
#ifdef ZEL_BAKED_FONT_DIR
    places.emplace_back(ZEL_BAKED_FONT_DIR);
#endif
    for (const auto& dir : places) {
        std::filesystem::path baked = dir / Font::bakedName(ttf);
        // With an error code, a folder that cannot be examined counts as having no baked font
        // instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(baked, ec)) continue;
        try {
            return Font::loadBaked(baked);
        } catch (const std::exception& e) {
            // A baked font that fails to load is not fatal: the loop goes on to the next folder,
            // and the fresh bake remains the last resort. An exception from that bake does leave
            // this function.
            log.warning(std::string(e.what()) + "; baking the font from " + ttf.string());
        }
    }
    return std::make_unique<Font>(ttf);
}

// Instances with an edge longer than this are scenery (ground, floor), drawn after the rest.
constexpr float kLargeEdge = 4.0f;

void splitBySize(const std::vector<MeshInstance>& all, std::vector<MeshInstance>& small,
                 std::vector<MeshInstance>& large) {
    // Clearing keeps the capacity, so lists reused from frame to frame soon stop allocating.
    small.clear();
    large.clear();
    for (const MeshInstance& m : all) {
        // The first three columns of the model matrix are the images of the unit axes, and the
        // meshes are one unit across, so their lengths are the edge lengths even when the instance
        // is rotated. A 10 x 0.2 x 10 floor has a longest edge of 10 and counts as large; an edge
        // of exactly 4 is still small.
        float edge = std::max({glm::length(Vec3(m.model[0])), glm::length(Vec3(m.model[1])),
                               glm::length(Vec3(m.model[2]))});
        (edge > kLargeEdge ? large : small).push_back(m);
    }
}

}  // namespace

Renderer::Renderer(const std::filesystem::path& assetsDir, Log& log)
    : assetsDir_(assetsDir), log_(log) {
    // The font comes first: buildPrograms takes the field step from it, and the atlas texture is
    // filled from its pixels.
    font_ = loadFont(assetsDir_ / kFontFile, log_);
    buildPrograms();
    cube_ = makeMesh(roundedBox(0.08f, 1));
    column_ = makeMesh(cylinder(32));
    quad_ = makeMesh(quad());
    // The sizes here and below must follow the float layout of each instance struct and the
    // attribute locations in its vertex shader; a change to one needs the same change in the
    // others.
    particles_ = makeInstanced({4, 4, 4}, sizeof(ParticleInstance));
    labels_ = makeInstanced({3, 3, 3, 4, 4}, sizeof(GlyphInstance));
    ui_buffers_ = makeInstanced({4, 4, 4, 4}, sizeof(UiInstance));
    // The sky is drawn without any attributes, so its vertex array stays empty.
    glGenVertexArrays(1, &emptyVao_);
    atlas_ = makeTexture(font_->atlasWidth(), font_->atlasHeight(), GL_RED, font_->atlas().data(),
                         false);
    // One white texel stands in for each sprite that cannot be loaded.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA, white, false);
}

Renderer::~Renderer() {
    for (MeshBuffers* m : {&cube_, &column_, &quad_}) {
        glDeleteVertexArrays(1, &m->vao);
        GLuint buffers[] = {m->vertices, m->indices, m->instances};
        glDeleteBuffers(3, buffers);
    }
    for (InstanceBuffers* b : {&particles_, &labels_, &ui_buffers_}) {
        glDeleteVertexArrays(1, &b->vao);
        glDeleteBuffers(1, &b->instances);
    }
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &white_);
    // Failed sprites share white_, which is deleted just above, so only textures made for a sprite
    // are deleted here.
    for (auto& [name, texture] : sprites_)
        if (texture != white_) glDeleteTextures(1, &texture);
}

void Renderer::buildPrograms() {
    // Each entry refers to a member program, so building through the table fills the members
    // themselves.
    struct Source {
        ShaderProgram& program;
        const char* name;
        const char* vertex;
        const char* fragment;
    } sources[] = {
        {background_, "background", shaders::kBackgroundVertex, shaders::kBackgroundFragment},
        {mesh_, "mesh", shaders::kMeshVertex, shaders::kVertexColorFragment},
        {particle_, "particle", shaders::kParticleVertex, shaders::kVertexColorFragment},
        {label_, "label", shaders::kLabelVertex, shaders::kLabelFragment},
        {uiShape_, "ui shape", shaders::kUiVertex, shaders::kUiShapeFragment},
        {uiGlyph_, "ui glyph", shaders::kUiVertex, shaders::kUiGlyphFragment},
        {uiSprite_, "ui sprite", shaders::kUiVertex, shaders::kUiSpriteFragment},
    };
    for (Source& s : sources)
        if (!s.program.build(s.name, s.vertex, s.fragment))
            throw std::runtime_error(s.program.error());
    // The step per texel times the atlas height in texels gives the change over the full v range
    // of 0 to 1. For example, 0.02 per texel in an atlas 512 high would give 10.24.
    float fieldStep = font_->fieldStepPerTexel() * static_cast<float>(font_->atlasHeight());
    for (ShaderProgram* p : {&label_, &uiShape_, &uiGlyph_, &uiSprite_}) {
        // Uniforms belong to the program in use and keep their values, so these are set once. Unit
        // 0 for the atlas and unit 1 for sprites must agree with the units that drawLabels and
        // drawUi bind.
        p->use();
        glUniform1i(p->uniform("uAtlas"), 0);
        glUniform1i(p->uniform("uSprite"), 1);
        glUniform1f(p->uniform("uFieldStep"), fieldStep);
    }
}

Renderer::MeshBuffers Renderer::makeMesh(const MeshData& data) {
    MeshBuffers m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.indices);
    // The index buffer binding is part of the vertex array, so it is made while that is bound and
    // must not be undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Locations 0 and 1 hold position and normal, so the five per-instance vec4s take 2 to 6.
    instanceAttributes(2, {4, 4, 4, 4, 4}, sizeof(MeshInstance));
    glBindVertexArray(0);
    return m;
}

// For things drawn as a four-vertex strip per instance: there is no vertex buffer, and every
// attribute, from location 0 up, is per instance.
Renderer::InstanceBuffers Renderer::makeInstanced(std::initializer_list<int> sizes,
                                                  GLsizei stride) {
    InstanceBuffers b;
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    instanceAttributes(0, sizes, stride);
    glBindVertexArray(0);
    return b;
}

GLuint Renderer::spriteTexture(const std::string& name) {
    // Failures are cached too, as white_, so a missing file is read and reported once rather than
    // in every frame.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::filesystem::path file = assetsDir_ / "sprites" / (name + ".png");
    int w = 0, h = 0, channels = 0;
    // A plain file only: a FIFO or a device in its place is refused, never waited on.
    constexpr std::size_t kMaxSpriteBytes = 16u * 1024 * 1024;
    FileRead read = Files::readRegularFile(file, kMaxSpriteBytes);
    // Asking for 4 channels makes the decoder expand grey or RGB pictures to RGBA, which is the
    // layout passed to makeTexture.
    unsigned char* pixels =
        read.ok() ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.text.data()),
                                          static_cast<int>(read.text.size()), &w, &h, &channels, 4)
                  : nullptr;
    GLuint texture = white_;
    if (pixels) {
        texture = makeTexture(w, h, GL_RGBA, pixels, true);
        stbi_image_free(pixels);
    } else {
        log_.warning("sprite '" + name + "': cannot read " + file.string() + "; drawn plain");
    }
    sprites_[name] = texture;
    return texture;
}

FrameStats Renderer::render(const Scene& scene, const View& view, Vec2 viewport) {
    lists_.clear();
    collectWorld(scene, view, *font_, lists_);
    collectUi(scene, *font_, lists_);

    FrameStats stats;
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    // glClear obeys the depth mask, so with depth writes off the old depths would survive into
    // this frame.
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawOpaqueMeshes(view, stats);
    drawBackground(view, stats);
    drawParticles(view, stats);
    drawLabels(view, viewport, stats);
    drawUi(viewport, stats);
    glBindVertexArray(0);
    return stats;
}

// The sky goes in after the opaque meshes, at the far plane with the depth test on, so only
// the pixels nothing covers are shaded.
void Renderer::drawBackground(const View& view, FrameStats& stats) {
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane, so a strict GL_LESS would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    background_.use();
    Vec3 bg(view.background);
    // The top is a quarter of the way to white and the bottom is darkened: a background channel of
    // 0.4 becomes 0.55 above and 0.328 below.
    glUniform3fv(background_.uniform("uTop"), 1, &lighten(bg, 0.25f)[0]);
    glUniform3fv(background_.uniform("uBottom"), 1, &(bg * 0.82f)[0]);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::useMeshProgram(const View& view) {
    Mat4 viewProjection = view.viewProjection();
    mesh_.use();
    glUniformMatrix4fv(mesh_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(mesh_.uniform("uEye"), 1, &view.eye[0]);
    // The key light comes from behind the camera, from above and a little from the left, so
    // the faces the player looks at show their colours close to true (the digits are chosen
    // against those colours) and the tops as bright.
    glm::mat3 cameraToWorld = glm::inverse(glm::mat3(view.view));
    // In eye space the camera looks along -z, so the positive z here points back past the camera.
    // The vector points towards the light.
    Vec3 light = glm::normalize(cameraToWorld * Vec3(-0.35f, 0.6f, 0.72f));
    Vec3 bg(view.background);
    // The fixed 0.12 in the ground colour keeps it above black when the background is black. A
    // channel of 0.4 gives about 0.38 for the sky and 0.22 for the ground.
    Vec3 sky = lighten(bg, 0.55f) * 0.52f;
    Vec3 ground = bg * 0.25f + Vec3(0.12f);
    Vec3 lightColor(0.9f, 0.88f, 0.84f);
    Vec2 fogRange(18.0f, 60.0f);
    glUniform3fv(mesh_.uniform("uLightDirection"), 1, &light[0]);
    glUniform3fv(mesh_.uniform("uLightColor"), 1, &lightColor[0]);
    glUniform3fv(mesh_.uniform("uSky"), 1, &sky[0]);
    glUniform3fv(mesh_.uniform("uGround"), 1, &ground[0]);
    glUniform3fv(mesh_.uniform("uFogColor"), 1, &bg[0]);
    glUniform2fv(mesh_.uniform("uFogRange"), 1, &fogRange[0]);
    // An ordinary perspective turns right-handed eye space into left-handed clip space, so
    // its determinant is negative; a positive one means the view mirrors the world, which
    // flips the winding of every triangle on screen.
    bool mirrored = glm::determinant(glm::mat3(viewProjection)) > 0.0f;
    // This stays in force after the call; drawOpaqueMeshes puts the usual winding back once its
    // batches are drawn.
    glFrontFace(mirrored ? GL_CW : GL_CCW);
}

void Renderer::drawOpaqueMeshes(const View& view, FrameStats& stats) {
    useMeshProgram(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Small things first and the ground last: the ground's pixels behind the blocks then fail
    // the depth test before they are shaded, instead of being shaded and painted over.
    splitBySize(lists_.cubes, smallCubes_, largeCubes_);
    drawMeshBatch(cube_, smallCubes_, stats);
    drawMeshBatch(column_, lists_.columns, stats);
    drawMeshBatch(cube_, largeCubes_, stats);
    // Quads are flat and have a single face, so culling would hide them from behind. It stays off
    // for the later passes.
    glDisable(GL_CULL_FACE);
    drawMeshBatch(quad_, lists_.quads, stats);
    glFrontFace(GL_CCW);
}

// Particles fade out, so they blend over everything opaque without hiding each other.
void Renderer::drawParticles(const View& view, FrameStats& stats) {
    if (lists_.particles.empty()) return;
    Mat4 viewProjection = view.viewProjection();
    // The camera's right and up in the world: the rows of the view's rotation.
    glm::mat3 rotation(view.view);
    // glm stores columns first, so a row is gathered across the three columns. Normalizing removes
    // any scale in the view, which would otherwise resize the particles.
    Vec3 right = glm::normalize(Vec3(rotation[0][0], rotation[1][0], rotation[2][0]));
    Vec3 up = glm::normalize(Vec3(rotation[0][1], rotation[1][1], rotation[2][1]));
    particle_.use();
    glUniformMatrix4fv(particle_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(particle_.uniform("uCameraRight"), 1, &right[0]);
    glUniform3fv(particle_.uniform("uCameraUp"), 1, &up[0]);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The depth test still hides particles behind solid things, but without depth writes a near
    // particle cannot cut out one drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5
    // + 0.5 = 1. With the colour factors it would fall to 0.75, and a browser could let the page
    // show through the canvas.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particles_.vao);
    upload(particles_.instances, lists_.particles);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(lists_.particles.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(lists_.particles.size());
    glDepthMask(GL_TRUE);
}

// The caller has already chosen the program, culling and winding. An empty list costs no draw
// call. The same mesh can be drawn twice in a frame, as the cubes are, because each call uploads
// its own instances first.
void Renderer::drawMeshBatch(MeshBuffers& mesh, const std::vector<MeshInstance>& list,
                             FrameStats& stats) {
    if (list.empty()) return;
    glBindVertexArray(mesh.vao);
    upload(mesh.instances, list);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(list.size());
}

void Renderer::drawLabels(const View& view, Vec2 viewport, FrameStats& stats) {
    if (lists_.labels.empty()) return;
    Mat4 viewProjection = view.viewProjection();
    label_.use();
    glUniformMatrix4fv(label_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform2fv(label_.uniform("uViewport"), 1, &viewport[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls labels slightly towards the viewer in depth, so text lying on a
    // face does not flicker against it. It is switched off afterwards.
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(labels_.vao);
    upload(labels_.instances, lists_.labels);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(lists_.labels.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(lists_.labels.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void Renderer::drawUi(Vec2 viewport, FrameStats& stats) {
    if (lists_.ui.empty()) return;
    // Without a depth test, later instances cover earlier ones, so the order of the list and its
    // runs is the stacking order. The next frame's mesh pass turns the test on again.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(ui_buffers_.vao);
    // All runs share one upload, and each then draws its own stretch of the buffer.
    upload(ui_buffers_.instances, lists_.ui);
    for (const UiRun& run : lists_.uiRuns) {
        // Any kind other than a glyph or a sprite goes to the shape program.
        ShaderProgram& program = run.kind == UiInstance::Glyph    ? uiGlyph_
                                 : run.kind == UiInstance::Sprite ? uiSprite_
                                                                  : uiShape_;
        program.use();
        glUniform2fv(program.uniform("uViewport"), 1, &viewport[0]);
        if (run.kind == UiInstance::Sprite) {
            // Unit 1 is made active before spriteTexture runs, because a first use creates and
            // binds a texture there. On unit 0 that would replace the atlas that glyph runs
            // sample.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, spriteTexture(run.sprite));
            glActiveTexture(GL_TEXTURE0);
        }
        // Attribute offsets start the run's instances at its first one.
        glBindBuffer(GL_ARRAY_BUFFER, ui_buffers_.instances);
        // OpenGL ES 3.0 has no draw call with a first instance, so the pointers move instead. If
        // an instance takes 64 bytes, a run starting at 10 has its attributes at bytes 640, 656,
        // 672 and 688. The vertex array keeps these offsets, so every run must set them, even one
        // starting at 0.
        std::size_t base = run.first * sizeof(UiInstance);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance),
                                  reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(run.count);
    }
}

}  // namespace zel::render
