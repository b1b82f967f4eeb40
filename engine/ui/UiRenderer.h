#pragma once
// UiRenderer: draws a UiMesh with one shader: premultiplied alpha, one draw call per font batch (one in
// practice), the font atlas uploaded when glyphs were added. Works on GL 3.3 core and GLES 3.0. Needs a
// current context from construction to destruction.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine::ui {

class Font;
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
    struct AtlasTexture {
        unsigned texture = 0;
        uint64_t version = 0;
    };
    unsigned BindAtlas(const Font* font);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int viewportLocation_ = -1;
    size_t vboBytes_ = 0, eboBytes_ = 0;
    unsigned blankTexture_ = 0;
    std::unordered_map<const Font*, AtlasTexture> atlases_;
};

}  // namespace engine::ui
