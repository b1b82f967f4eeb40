#pragma once
// UiRenderer: draws a UiMesh with one shader: premultiplied alpha, one draw call per atlas batch (one in
// practice), the rows of the glyph atlas that changed uploaded before the draw. Works on GL 3.3 core and
// GLES 3.0. Needs a current context from construction to destruction.

#include <cstddef>
#include <cstdint>

namespace engine::ui {

class GlyphAtlas;
class UiMesh;

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Forgets its GL objects without deleting them (their context is gone); destroying it then deletes
    // nothing.
    void Abandon();

    // Draws over the current framebuffer; returns the number of draw calls.
    int Draw(const UiMesh& mesh, int drawableW, int drawableH);

  private:
    unsigned BindAtlas(const GlyphAtlas* atlas);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int viewportLocation_ = -1;
    size_t vboBytes_ = 0, eboBytes_ = 0;
    unsigned blankTexture_ = 0;
    unsigned atlasTexture_ = 0;  // the shared glyph atlas, uploaded where it changed
    uint64_t atlasVersion_ = 0;
};

}  // namespace engine::ui
