/*
 * Draws each frame of the 3D scene with OpenGL, then lets the overlays draw on top. Render first
 * makes sure the GL objects belong to the current context and chooses the picture's size, then
 * gathers mesh instances into batches for the sun's view and the camera's view. The passes follow
 * in a fixed order: shadow map, sky, lit meshes, puffs, debug lines, the stretch to the window if
 * the scene was drawn smaller, and overlays. They hand GL state on to one another, so moving one
 * can break the next. Both batch lists point into one instance buffer, which is uploaded once,
 * after both are built and before either is drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Registry.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

constexpr GLuint kShadowUnit = 0;
// How far behind the camera's view the sun's box reaches, for tall things that cast into view.
constexpr float kShadowBackReach = 40.0f;

// What lights the scene when no Light is enabled: a plain sun, no shadows.
struct Sun {
    glm::vec3 direction{0.0f};
    glm::vec3 color{0.0f};
    glm::vec3 ambientSky{0.0f};
    glm::vec3 ambientGround{0.0f};
    float shadowStrength = 0.0f;
};

// Folds colour and intensity into one value: a Light left at its defaults gives 0.8 × (1, 0.96,
// 0.88) = (0.8, 0.768, 0.704). The strength is passed on even when the light's shadows are off;
// Render switches them separately through uShadowsOn.
Sun SunOf(const Light* light) {
    if (!light)
        return {glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f)),
                glm::vec3(0.9f),
                {0.55f, 0.6f, 0.7f},
                {0.4f, 0.36f, 0.3f},
                0.0f};
    return {light->direction(), light->color * light->intensity, light->ambientSky, light->ambientGround,
            light->shadowStrength};
}

void SetVec3(const ShaderProgram& p, const char* name, const glm::vec3& v) {
    glUniform3fv(p.Uniform(name), 1, glm::value_ptr(v));
}

void SetMat4(const ShaderProgram& p, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetFog(const ShaderProgram& p, const RenderSettings& s, const glm::vec3& cameraPos) {
    SetVec3(p, "uCameraPos", cameraPos);
    SetVec3(p, "uFogColor", s.fogColor);
    // Start, end and an on/off switch share one vector; the default settings give (40, 160, 1).
    SetVec3(p, "uFog", {s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f});
}

// Grows a streaming buffer to fit `bytes`, orphans last frame's contents and uploads `data`.
void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Growth at least doubles: 70,000 bytes asked of a 65,536-byte buffer make it 131,072. The
    // capacity never shrinks here, so a steady scene soon stops changing it.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Fresh storage for the whole capacity means the driver need not wait for draws that still
    // read the old contents. The buffer keeps its name, so vertex arrays that point at it stay
    // valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Makes no GL call, so a Renderer can exist before any context does; the GL objects come with the
// first Render that finds one.
Renderer::Renderer() {
    instances_.reserve(1024);
    shadowBatches_.reserve(64);
    batches_.reserve(64);
    puffInstances_.reserve(512);
}

// Deletes GL objects only while the context they were made in is current. In any other case the
// names are just forgotten, as they could belong to another context's objects.
Renderer::~Renderer() {
    ReleaseResources(gpu::IsCurrent(generation_));
}

int Renderer::AddOverlay(Overlay overlay) {
    // The entry is stored under the same id that is returned, and the counter moves on afterwards.
    // Overlays later run in the order they were added.
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    return nextOverlayId_++;
}

// An unknown id removes nothing. An overlay must not remove itself while it runs, because
// DrawOverlays is still walking this list.
void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

bool Renderer::EnsureResources() {
    if (!gpu::HasContext()) return false;
    if (generation_ != gpu::Generation()) {
        // A new context: the old GL names died with the old one.
        ReleaseResources(false);
        // Recorded before the build, so a context whose shaders fail is tried and logged once, not
        // every frame; ready_ stays false until a new context comes.
        generation_ = gpu::Generation();
        CreateResources();
    }
    return ready_;
}

void Renderer::CreateResources() {
    gles_ = !epoxy_is_desktop_gl();
    // The chain stops at the first program that fails, and the return below then leaves the other
    // GL names at zero.
    ready_ = lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, gles_) &&
             shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles_) &&
             sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles_) &&
             puff_.Build("puff", shaders::kPuffVertex, shaders::kPuffFragment, gles_) &&
             line_.Build("line", shaders::kLineVertex, shaders::kLineFragment, gles_) &&
             present_.Build("present", shaders::kPresentVertex, shaders::kPresentFragment, gles_);
    if (!ready_) {
        Log::Error("Render", "shaders did not build; the 3D pass is off");
        return;
    }
    // These two locations are kept because DrawBatches sets them for each batch; the other
    // uniforms are looked up by name where they are set.
    colorUniform_ = lit_.Uniform("uColor");
    emissionUniform_ = lit_.Uniform("uEmission");

    // For passes that draw without vertex buffers (sky and present): a core profile still wants a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    instanceCapacity_ = 0;

    // The sun's depth map, compared in the shader with hardware filtering (soft 2 × 2 per tap).
    shadowTextureSize_ = std::clamp(shadowMapSize, 256, 8192);
    // The size is settled here once per context, so a later change to shadowMapSize waits for the
    // next one. Values outside 256 to 8192 are clamped: 100 becomes 256.
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowTextureSize_, shadowTextureSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the test instead of the depth: 1 where
    // the reference is no farther from the sun than the stored depth, so lit, and 0 where
    // something nearer blocks it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so colour drawing and reading are both turned off. OpenGL ES
    // has glDrawBuffers but not the singular call, hence the array form with one entry.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Only logged: ready_ stays true and the rest of the scene is still drawn.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render", "shadow framebuffer incomplete; shadows may be missing");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Puffs: a small ball, scaled and placed per instance.
    MeshPtr ball = MeshShapes::Sphere(0.5f, 7, 5);
    // The count is kept because the ball itself goes at the end of this function; glBufferData
    // below copies its vertices into GL's own memory.
    puffMeshVertices_ = ball->vertexCount();
    glGenVertexArrays(1, &puffVao_);
    glGenBuffers(1, &puffMeshVbo_);
    glGenBuffers(1, &puffVbo_);
    puffCapacity_ = 0;
    glBindVertexArray(puffVao_);
    glBindBuffer(GL_ARRAY_BUFFER, puffMeshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ball->vertices().size() * sizeof(Vertex)),
                 ball->vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, puffVbo_);
    // Each puff is two vec4s, 32 bytes: position and size at location 3, colour and opacity at
    // location 4. CollectPuffs must write them in this order. The divisor of 1 moves on once per
    // puff, not per vertex.
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                              reinterpret_cast<void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);

    // Debug lines: position and colour per end, streamed each frame that has any.
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    lineCapacity_ = 0;
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Each line end is 24 bytes, position then colour, the order in which DrawDebugLines pushes
    // them.
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                              reinterpret_cast<void*>(i * sizeof(glm::vec3)));
    }
    glBindVertexArray(0);
}

// With deleteGl false the GL objects are taken to have gone with their context, and only the names
// are dropped. The names are zeroed either way, and GL ignores a delete of name 0, so repeating
// the call does no harm. Mesh buffers are not touched here: they belong to the meshes.
void Renderer::ReleaseResources(bool deleteGl) {
    if (deleteGl) {
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &puffVao_);
        glDeleteVertexArrays(1, &lineVao_);
        GLuint buffers[] = {instanceVbo_, puffMeshVbo_, puffVbo_, lineVbo_};
        glDeleteBuffers(4, buffers);
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
        lit_.Release();
        shadow_.Release();
        sky_.Release();
        puff_.Release();
        line_.Release();
        present_.Release();
    } else {
        lit_.Abandon();
        shadow_.Abandon();
        sky_.Abandon();
        puff_.Abandon();
        line_.Abandon();
        present_.Abandon();
    }
    ReleaseSceneTarget(deleteGl);
    emptyVao_ = puffVao_ = instanceVbo_ = puffMeshVbo_ = puffVbo_ = shadowFbo_ = shadowTexture_ = 0;
    lineVao_ = lineVbo_ = 0;
    ready_ = false;
}

// Keeps the target while the size stays the same, so a steady scale costs nothing. If the
// framebuffer turns out incomplete, sceneFbo_ goes back to 0, which Render reads as "draw straight
// to the window".
void Renderer::EnsureSceneTarget(glm::ivec2 size) {
    if (sceneFbo_ && size == sceneTargetSize_) return;
    ReleaseSceneTarget(true);
    // Set after the release, which resets the size to zero.
    sceneTargetSize_ = size;
    glGenTextures(1, &sceneTexture_);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, so
    // without this line it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render", "the smaller scene target is incomplete; the scene is drawn at full size");
        ReleaseSceneTarget(true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::ReleaseSceneTarget(bool deleteGl) {
    // The three objects are made together, so sceneFbo_ alone tells whether there is anything to
    // delete.
    if (deleteGl && sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneDepth_);
        glDeleteTextures(1, &sceneTexture_);
    }
    sceneFbo_ = sceneTexture_ = sceneDepth_ = 0;
    sceneTargetSize_ = {0, 0};
}

// Stretches the smaller 3D picture over the whole drawable.
void Renderer::PresentScene(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Depth test, culling and blending could each drop or tint parts of the stretched picture, so
    // all three go off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(present_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glUniform1i(present_.Uniform("uScene"), 0);
    glBindVertexArray(emptyVao_);
    // No attributes are supplied: the vertex shader has to make the three corners from the vertex
    // index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
}

void Renderer::EnsureUploaded(Mesh& mesh) {
    MeshGpu& g = mesh.gpu();
    // A mesh is uploaded once per context. After a context change the old names are simply
    // overwritten, and the data comes again from the vertices the mesh keeps in memory.
    if (g.generation == gpu::Generation()) return;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    g.generation = gpu::Generation();
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    const size_t offsets[] = {offsetof(Vertex, position), offsetof(Vertex, normal), offsetof(Vertex, color)};
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsets[i]));
    }
    // The model matrix, four columns from the shared instance buffer; DrawBatches points them at each batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A mat4 takes four attribute locations, 3 to 6, after position, normal and colour at 0 to 2.
    // The vertex array remembers the enabling and the divisor, so only the pointers have to be set
    // per batch.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
}

// The world is not used: meshes and puffs come from their registries, the camera and light from
// their main(). Without GL resources or a drawable of some size nothing is drawn, not even
// overlays.
void Renderer::Render(World& /*world*/) {
    drawCalls_ = 0;
    batches_.clear();
    if (!EnsureResources()) return;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int width = 0, height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) return;
    int points = 0;
    SDL_GetWindowSize(window, &points, nullptr);
    // A drawable 1170 pixels wide over a window of 390 points gives 3. SceneSize caps that at 2,
    // so at full scale the scene is drawn 1170 × 2/3 = 780 pixels wide.
    const float pixelsPerPoint = points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f;
    sceneSize_ = quality_.SceneSize({width, height}, pixelsPerPoint);
    if (sceneSize_ != glm::ivec2(width, height)) EnsureSceneTarget(sceneSize_);
    // Both tests are needed: the target may have failed to build, and one left from an earlier
    // smaller frame still exists after the picture is back at full size.
    const bool smaller = sceneFbo_ && sceneSize_ != glm::ivec2(width, height);
    if (!smaller) sceneSize_ = {width, height};
    const GLuint sceneTarget = smaller ? sceneFbo_ : 0;

    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    // glClear obeys the depth mask, so with it off the depth clears below would do nothing.
    glDepthMask(GL_TRUE);
    Camera* camera = Camera::main();
    if (!camera) {
        // Nothing to look through: an empty sky.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        const glm::vec3 sky = RenderSettings{}.skyHorizonColor;
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawOverlays(width, height);
        return;
    }

    // Taken from the window, not from sceneSize_: the smaller picture is stretched over the window
    // in the end, and its rounded sides may differ slightly in ratio.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const glm::vec3 cameraPos = camera->transform()->position();
    const Light* light = Light::main();
    const Sun sun = SunOf(light);
    const bool shadows = light && light->shadows && light->shadowStrength > 0.0f;

    batcher_.Collect(Registry<MeshRenderer>::items());
    // Cleared once for both builds. The lit batches are appended after the shadow batches, and
    // each batch finds its matrices by its first index, so clearing between the two would leave
    // the shadow batches pointing at the wrong ones.
    instances_.clear();
    shadowBatches_.clear();
    glm::mat4 lightViewProj{1.0f};
    if (shadows) {
        lightViewProj = FitShadow(*camera, aspect, *light);
        // Built against the sun's box, not the camera's view, so something off screen can still
        // throw its shadow into the picture.
        batcher_.Build(Frustum(lightViewProj), true, instances_, shadowBatches_);
    }
    batcher_.Build(Frustum(viewProj), false, instances_, batches_);
    UploadInstances();
    for (DrawBatch& b : batches_)
        EnsureUploaded(*b.mesh);
    for (DrawBatch& b : shadowBatches_)
        EnsureUploaded(*b.mesh);

    if (shadows) {
        DrawShadowPass(lightViewProj);
        // The shadow pass leaves its own framebuffer and viewport set, so the scene's must come
        // back before anything else is drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    }

    // Colour needs no clear, because the sky pass paints over the old picture.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky(glm::inverse(viewProj), cameraPos, *camera, sun.direction, sun.color);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces wind counter-clockwise seen from outside; the camera's mirror (+x right while looking down +z)
    // shows them clockwise on screen.
    glFrontFace(GL_CW);
    glUseProgram(lit_.id());
    SetMat4(lit_, "uViewProj", viewProj);
    SetMat4(lit_, "uLightViewProj", lightViewProj);
    glUniform1f(lit_.Uniform("uNormalOffset"), shadows ? 0.04f : 0.0f);
    SetVec3(lit_, "uLightDir", sun.direction);
    SetVec3(lit_, "uLightColor", sun.color);
    SetVec3(lit_, "uAmbientSky", sun.ambientSky);
    SetVec3(lit_, "uAmbientGround", sun.ambientGround);
    glUniform1f(lit_.Uniform("uShadowStrength"), sun.shadowStrength);
    glUniform1f(lit_.Uniform("uShadowsOn"), shadows ? 1.0f : 0.0f);
    const float texel = 1.0f / static_cast<float>(shadowTextureSize_);
    // The step between neighbouring texels in texture coordinates, 1/2048 for a map of 2048.
    glUniform2f(lit_.Uniform("uShadowTexel"), texel, texel);
    // The shader gets the side of the tap grid, not the count: 16 taps are 4 × 4, 4 taps are 2 ×
    // 2, and fewer come down to a single one.
    glUniform1i(lit_.Uniform("uShadowGrid"), quality_.shadowTaps() >= 16  ? 4
                                             : quality_.shadowTaps() >= 4 ? 2
                                                                          : 1);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(lit_.Uniform("uShadowMap"), static_cast<GLint>(kShadowUnit));
    SetFog(lit_, camera->settings, cameraPos);
    DrawBatches(batches_, true);

    // Puffs are blended over what is already there, so they come after the solid meshes. They
    // reuse the depth test, culling and winding set for the lit pass.
    CollectPuffs();
    if (!puffInstances_.empty()) {
        glUseProgram(puff_.id());
        SetVec3(puff_, "uLightDir", sun.direction);
        SetVec3(puff_, "uLightColor", sun.color);
        SetVec3(puff_, "uAmbientSky", sun.ambientSky);
        SetFog(puff_, camera->settings, cameraPos);
        DrawPuffs(viewProj);
    }
    if constexpr (DebugDraw::kEnabled) DrawDebugLines(viewProj);
    glBindVertexArray(0);
    // Back to GL's default winding, so that the mirrored one does not leak into overlays or the
    // next frame.
    glFrontFace(GL_CCW);
    // Overlays come after the stretch, so they are drawn at the window's full density whatever the
    // scene's scale.
    if (smaller) PresentScene(width, height);
    DrawOverlays(width, height);
}

glm::mat4 Renderer::FitShadow(const Camera& camera, float aspect, const Light& light) const {
    // The sphere around the part of the camera's view that gets shadows: its size does not change as the
    // camera turns, so shadow edges do not crawl.
    const float nearZ = camera.nearClip;
    // The far side is the nearer of the clip distance and the shadow distance: 500 and 60 give 60.
    // It stays at least one unit past the near plane, so even a shadow distance of 0 leaves a
    // slice with some depth.
    const float farZ = std::max(std::min(camera.farClip, light.shadowDistance), nearZ + 1.0f);
    const float tanHalf = std::tan(camera.fieldOfView * math::kDeg2Rad * 0.5f);
    const glm::mat4 cameraToWorld = glm::inverse(camera.ViewMatrix());
    glm::vec3 corners[8];
    glm::vec3 centre{0.0f};
    // The bits of i choose the corner: 1 for right, 2 for top, 4 for far. So i = 5 is the far,
    // right, bottom corner.
    for (int i = 0; i < 8; ++i) {
        const float z = (i & 4) ? farZ : nearZ;
        const float y = ((i & 2) ? 1.0f : -1.0f) * z * tanHalf;
        const float x = ((i & 1) ? 1.0f : -1.0f) * z * tanHalf * aspect;
        // In view space the camera looks down −z, hence the sign.
        corners[i] = glm::vec3(cameraToWorld * glm::vec4(x, y, -z, 1.0f));
        centre += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Whole units absorb the tiny float differences that a turning camera brings: 41.3 and
    // 41.30001 both become 42.
    radius = std::ceil(radius);

    const glm::vec3 dir = light.direction();
    // lookAt cannot build a view when the up vector runs along the line of sight, so a nearly
    // vertical sun takes +z as up.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With a radius of 42 the eye sits 42 + 40 = 82 units back and the far plane lies at 82 + 42 =
    // 124: the sphere's 84 units plus 40 towards the sun for casters outside it.
    const float back = radius + kShadowBackReach;
    const glm::mat4 view = glm::lookAt(centre - dir * back, centre, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);

    // Move the map in whole texels only.
    const glm::mat4 viewProj = projection * view;
    const float half = static_cast<float>(shadowTextureSize_) * 0.5f;
    // The world origin's place in the map, measured in texels: clip space runs from −1 to 1, so
    // half the map's size is the factor. With a 2048 map and the origin at 300.3, the snap is −0.3
    // / 1024. The projection is orthographic, w stays 1, and adding the snap to the last column
    // shifts the whole map by just that much.
    const glm::vec4 origin = viewProj * glm::vec4(0, 0, 0, 1) * half;
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) / half;
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    return projection * view;
}

void Renderer::UploadInstances() {
    Stream(instanceVbo_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(glm::mat4));
}

void Renderer::DrawBatches(const std::vector<DrawBatch>& batches, bool lit) {
    for (const DrawBatch& b : batches) {
        glBindVertexArray(b.mesh->gpu().vao);
        // glVertexAttribPointer records whichever buffer is bound at the call, and binding the
        // vertex array does not bring that buffer back.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The attribute pointers are moved to the batch's first matrix instead of passing a base
        // instance, for which OpenGL ES has no core call. A first of 10 starts at byte 640, with
        // the columns at 640, 656, 672 and 688.
        const size_t base = static_cast<size_t>(b.first) * sizeof(glm::mat4);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
        // The cached locations belong to the lit program, so they must not be set while the shadow
        // program is in use.
        if (lit) {
            glUniform3fv(colorUniform_, 1, glm::value_ptr(b.material->color));
            const glm::vec3 emission = b.material->emissionColor * b.material->emissionStrength;
            glUniform3fv(emissionUniform_, 1, glm::value_ptr(emission));
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, b.mesh->vertexCount(), b.count);
        ++drawCalls_;
    }
}

// Needs the instances and meshes uploaded beforehand. It leaves the shadow framebuffer bound and
// culling off; Render sets both again for the scene.
void Renderer::DrawShadowPass(const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowTextureSize_, shadowTextureSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Thin parts (planes, leaves) cast from both sides; the slope offset keeps lit faces clean.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_.id());
    SetMat4(shadow_, "uLightViewProj", lightViewProj);
    DrawBatches(shadowBatches_, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawSky(const glm::mat4& inverseViewProj, const glm::vec3& cameraPos, const Camera& camera,
                       const glm::vec3& sunDir, const glm::vec3& sunColor) {
    const RenderSettings& s = camera.settings;
    // The sky neither tests nor writes depth, so whatever is drawn later lands in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id());
    SetMat4(sky_, "uInverseViewProj", inverseViewProj);
    SetVec3(sky_, "uCameraPos", cameraPos);
    SetVec3(sky_, "uTop", s.skyTopColor);
    SetVec3(sky_, "uHorizon", s.skyHorizonColor);
    SetVec3(sky_, "uGround", s.skyGroundColor);
    SetVec3(sky_, "uSunDir", sunDir);
    SetVec3(sky_, "uSunColor", sunColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    // Without this the lit meshes would write no depth and would overlap in drawing order.
    glDepthMask(GL_TRUE);
}

// Flattens the puffs of the listed emitters into one array, two entries per puff, so that a single
// call draws them. Ten visible puffs make 20 entries, which is why DrawPuffs halves the size.
void Renderer::CollectPuffs() {
    puffInstances_.clear();
    for (const DustPuffs* emitter : Registry<DustPuffs>::items()) {
        if (emitter->resting()) continue;
        for (int i = 0; i < emitter->aliveCount(); ++i) {
            const DustPuffs::Puff& p = emitter->puff(i);
            if (!p.shown) continue;
            puffInstances_.emplace_back(p.position, emitter->SizeOf(p));
            puffInstances_.emplace_back(emitter->color, emitter->OpacityOf(p));
        }
    }
}

// Expects Render to have made the puff program current and set its light and fog. Depth is tested
// but not written: meshes hide puffs behind them, while puffs do not cut holes into one another.
void Renderer::DrawPuffs(const glm::mat4& viewProj) {
    Stream(puffVbo_, puffCapacity_, puffInstances_.data(), puffInstances_.size() * sizeof(glm::vec4));
    SetMat4(puff_, "uViewProj", viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(puffVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, puffMeshVertices_,
                          static_cast<GLsizei>(puffInstances_.size() / 2));
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The depth test is still on from the lit pass, so meshes hide the lines behind them.
void Renderer::DrawDebugLines(const glm::mat4& viewProj) {
    const std::vector<DebugDraw::Line>& lines = DebugDraw::Lines();
    if (lines.empty()) return;
    lineVertices_.clear();
    for (const DebugDraw::Line& line : lines) {
        lineVertices_.push_back(line.from);
        lineVertices_.push_back(line.color);
        lineVertices_.push_back(line.to);
        lineVertices_.push_back(line.color);
    }
    Stream(lineVbo_, lineCapacity_, lineVertices_.data(), lineVertices_.size() * sizeof(glm::vec3));
    glUseProgram(line_.id());
    SetMat4(line_, "uViewProj", viewProj);
    glDisable(GL_BLEND);
    glBindVertexArray(lineVao_);
    // Position and colour are separate entries, so half the size is the vertex count: 3 lines push
    // 12 entries and draw 6 vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size() / 2));
    ++drawCalls_;
}

// The state for flat, blended drawing is set once before the loop, so what one overlay changes
// carries over to the next. Blending stays on afterwards; the next frame's DrawSky turns it off.
void Renderer::DrawOverlays(int width, int height) {
    if (overlays_.empty()) return;
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& [id, overlay] : overlays_)
        overlay(width, height);
}

// Reads the window's back buffer, so it has to run after Render and before the buffers are
// swapped, when GL no longer promises their contents. On failure the image is left untouched.
bool Renderer::ReadPixels(Image& out) const {
    SDL_Window* window = gpu::HasContext() ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window) return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, whatever alignment was set before: with 8, a row of 5
    // pixels would take 24 bytes instead of 20 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's rows run bottom up; images run top down.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends inward; with 5 rows, 0 goes with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(
            out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
            out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
            out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;  // a screenshot is opaque
    return true;
}

// Bound by the same timing as ReadPixels. Both kinds of failure are logged and returned as false.
bool Renderer::SaveScreenshot(const std::string& path) const {
    Image image;
    if (!ReadPixels(image)) {
        Log::Error("Render", "screenshot " + path + ": no GL context to read from");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Render", "screenshot " + path + ": cannot write the file");
        return false;
    }
    Log::Info("Render", "screenshot saved to " + path);
    return true;
}

}  // namespace engine
