#pragma once
// Renderer: draws the world through the main Camera into the current GL context — sky gradient, sun shadow
// map, instanced meshes (one draw per mesh and material, however many renderers share them), dust puffs —
// then the debug lines of development builds (DebugDraw) and the overlays (interface, developer tools). With
// no GL context Render does nothing, so headless runs can call it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawBatcher.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Camera;
class Light;
class World;

// Pixels read back from the screen, top row first, four bytes (RGBA) each.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    glm::u8vec4 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class Renderer {
  public:
    using Overlay = std::function<void(int drawableWidth, int drawableHeight)>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The App calls this once per frame after LateUpdate, before Window::Swap. The world's renderers,
    // cameras, lights and puffs are the enabled ones of the current World.
    void Render(World& world);
    // Draw calls issued by the last Render (shadow pass, sky, meshes and puffs).
    int drawCalls() const { return drawCalls_; }
    // Mesh batches of the last frame's main pass: one per (mesh, material) in view.
    int meshBatches() const { return static_cast<int>(batches_.size()); }

    // Called after the 3D pass with depth test and culling off and alpha blending on. Returns an id for
    // Remove.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // The drawn frame, read before Swap. False without a GL context.
    bool ReadPixels(Image& out) const;
    // The drawn frame as a PNG; false (logged) when it cannot be read or written.
    bool SaveScreenshot(const std::string& path) const;

    int shadowMapSize = 2048;  // texels per side

    // The picture's cost fitted to the device (the App reports a window's frame times to it).
    RenderQuality& quality() { return quality_; }
    const RenderQuality& quality() const { return quality_; }
    // The size the last frame's 3D picture was drawn at (the drawable's, or smaller: RenderQuality).
    glm::ivec2 sceneSize() const { return sceneSize_; }

  private:
    bool EnsureResources();
    void CreateResources();
    void ReleaseResources(bool deleteGl);
    void EnsureUploaded(Mesh& mesh);
    glm::mat4 FitShadow(const Camera& camera, float aspect, const Light& light) const;
    void CollectPuffs();
    void UploadInstances();
    void DrawBatches(const std::vector<DrawBatch>& batches, bool lit);
    void DrawShadowPass(const glm::mat4& lightViewProj);
    void DrawSky(const glm::mat4& inverseViewProj, const glm::vec3& cameraPos, const Camera& camera,
                 const glm::vec3& sunDir, const glm::vec3& sunColor);
    void DrawPuffs(const glm::mat4& viewProj);
    void DrawDebugLines(const glm::mat4& viewProj);
    void DrawOverlays(int width, int height);
    void EnsureSceneTarget(glm::ivec2 size);
    void ReleaseSceneTarget(bool deleteGl);
    void PresentScene(int width, int height);

    int generation_ = -1;  // GL context generation the resources belong to
    bool ready_ = false;
    bool gles_ = false;
    ShaderProgram lit_, shadow_, sky_, puff_, line_, present_;
    RenderQuality quality_;
    glm::ivec2 sceneSize_{0};
    // The smaller 3D picture: a colour texture and a depth buffer of sceneTargetSize_ (0: none made).
    unsigned sceneFbo_ = 0, sceneTexture_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneTargetSize_{0};
    unsigned emptyVao_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowTextureSize_ = 0;
    unsigned puffVao_ = 0, puffMeshVbo_ = 0, puffVbo_ = 0;
    size_t puffCapacity_ = 0;  // bytes
    int puffMeshVertices_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    size_t lineCapacity_ = 0;  // bytes
    int colorUniform_ = -1, emissionUniform_ = -1;

    DrawBatcher batcher_;
    std::vector<glm::mat4> instances_;
    std::vector<DrawBatch> shadowBatches_;
    std::vector<DrawBatch> batches_;
    std::vector<glm::vec4> puffInstances_;  // pairs: centre and size, colour and opacity
    std::vector<glm::vec3> lineVertices_;   // pairs per end: position, colour
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
    int drawCalls_ = 0;
};

}  // namespace engine
