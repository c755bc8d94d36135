// Draws the engine's scene with OpenGL ES 3.0: the lit meshes, the sky behind them, the
// particles, the 3D labels and then the user interface over them. Each kind of thing is one
// instanced draw (the user interface needs a few, by kind and overlap: see UiBatches.h), so the
// cost does not grow by a draw call per object.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "DrawLists.h"
#include "Font.h"
#include "Gl.h"
#include "ShaderProgram.h"
#include "View.h"

namespace zel {
class Log;
class Scene;
}  // namespace zel

namespace zel::render {

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
};

class Renderer {
  public:
    // Needs a current OpenGL ES 3.0 context. Reads the font from assetsDir/fonts and sprites
    // from assetsDir/sprites. Throws std::runtime_error with a message naming what failed.
    Renderer(const std::filesystem::path& assetsDir, Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;

    // Draws one frame into the current framebuffer of viewport pixels.
    FrameStats render(const Scene& scene, const View& view, Vec2 viewport);

    const Font& font() const { return *font_; }
    const DrawLists& lastFrame() const { return lists_; }

    static constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

  private:
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    struct InstanceBuffers {
        GLuint vao = 0, instances = 0;
    };

    void buildPrograms();
    MeshBuffers makeMesh(const struct MeshData& data);
    InstanceBuffers makeInstanced(std::initializer_list<int> vec4Sizes, GLsizei stride);
    GLuint spriteTexture(const std::string& name);

    void useMeshProgram(const View& view);
    void drawOpaqueMeshes(const View& view, FrameStats& stats);
    void drawBackground(const View& view, FrameStats& stats);
    void drawParticles(const View& view, FrameStats& stats);
    void drawMeshBatch(MeshBuffers& mesh, const std::vector<MeshInstance>& list, FrameStats& stats);
    void drawLabels(const View& view, Vec2 viewport, FrameStats& stats);
    void drawUi(Vec2 viewport, FrameStats& stats);

    std::filesystem::path assetsDir_;
    Log& log_;
    std::unique_ptr<Font> font_;
    DrawLists lists_;
    std::vector<MeshInstance> smallCubes_, largeCubes_;

    ShaderProgram background_, mesh_, particle_, label_, uiShape_, uiGlyph_, uiSprite_;
    MeshBuffers cube_, column_, quad_;
    InstanceBuffers particles_, labels_, ui_buffers_;
    GLuint emptyVao_ = 0;
    GLuint atlas_ = 0;
    GLuint white_ = 0;
    std::map<std::string, GLuint> sprites_;
};

}  // namespace zel::render
