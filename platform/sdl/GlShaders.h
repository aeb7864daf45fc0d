#pragma once
// The GLSL sources of the renderers. Each is a shader's body without its version line; GlShader puts
// kPrelude (and any defines) in front. The bodies stay within what GLSL 3.30 core and GLSL ES 3.00
// have in common, so that a GLES build only needs another prelude ("#version 300 es" and default
// precisions).
namespace rx::glsl {

extern const char* const kPrelude;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;
extern const char* const kBlendFragment;
extern const char* const kCopyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace rx::glsl
