#pragma once
// Shaders: the GLSL of the renderer, written for 3.30 core and GLES 3.00 alike (ShaderProgram adds the
// header).

namespace engine::shaders {

// Flat-shaded, vertex-coloured, instanced meshes lit by the sun with a soft shadow, hemisphere ambient and
// fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the sun's view.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// A full-screen triangle with the sky gradient and a glow around the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The 3D picture drawn smaller than the screen, stretched over it (a full-screen triangle).
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
// Instanced, alpha-blended dust puffs.
extern const char* const kPuffVertex;
extern const char* const kPuffFragment;
// Unlit coloured lines (the developers' debug lines).
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::shaders
