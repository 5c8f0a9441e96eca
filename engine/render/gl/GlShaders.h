/*
 * Declares the shader sources that the renderer compiles. The extern matters: a const pointer at
 * namespace scope otherwise has internal linkage, so the defining source file includes this header
 * to make its definitions visible to others.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace engine::gl {

extern const char* const kMeshVertex;
extern const char* const kStandardFragment;
extern const char* const kUnlitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::gl
