#include "platform/sdl/GlShaders.h"

namespace rx::glsl {

// GLSL ES 3.00 would want "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n".
const char* const kPrelude = "#version 330 core\n";

// World meshes. Lighting is done in gamma space, as the colours are given. Every choice a draw knows
// beforehand is compiled in, as a software renderer runs the code of both sides of an if for every
// pixel (masked) and so pays for what a uniform would only switch off:
//   LIGHT_COUNT  slots for the point and spot lights in reach (a slot left empty reaches nothing)
//   TEXTURED     0: the vertex colours alone, no texture lookup
//   SUN          1: the sun lights the mesh
//   SHADOWED     1: the sun's shadow map is looked up (the mesh receives shadows and lies in the box)
//   FOG          1: fog
//   UNLIT        1: the colour as it is (no sun, lights or shadow)
//   VERTEX_LIT   1: the ambient light, the sun's share, its highlight and the fog distance are worked
//                out at the corners and interpolated, for meshes drawn one-sided with no lamp in
//                reach; a pixel then pays for little more than its shadow lookup. On flat faces (each
//                triangle's corners share one normal) the ambient light and the sun's are exact; on
//                the gently curved ones of the scenery they differ from a pixel's own by less than the
//                colour's steps. The distance to the eye, interpolated, runs a little long across a
//                triangle that is large beside its distance, so
//   PIXEL_FOG    1: (with VERTEX_LIT) the fog's distance is a pixel's own, for meshes with long edges.
//   LIGHTMAPPED  1: the sky's and the sun's light are scaled by a baked light map, read at the world
//                x, z through uLightmapST; 0: no lookup.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEye;
out vec4 vColor;
#if SHADOWED
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
#if TEXTURED
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
#endif
#if LIGHTMAPPED
uniform vec4 uLightmapST;
out vec2 vLightmapUv;
#endif
#if VERTEX_LIT
uniform vec3 uSunDir;
uniform float uSmoothness;
// x: the sky's share of the ambient light, y: the sun's (its facing, 0 for faces turned away),
// z: the highlight's strength, w: the distance from the eye.
out vec4 vLight;
#else
out vec3 vNormal;
#endif
#if !VERTEX_LIT || PIXEL_FOG
out vec3 vWorld;
#endif
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 normal = normalize(uNormalMatrix * aNormal);
  vColor = uColor * aColor;
#if SHADOWED
  // Where this point falls in the sun's map, looked up a little off the surface so that lit faces do
  // not shadow themselves. The map's projection is orthographic (affine), so the coordinate
  // interpolated across a face is the one each pixel would compute.
  vShadow = (uLightViewProj * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
#if TEXTURED
  vUv = aUv * uUvScale + uUvOffset;
  vUv.y = 1.0 - vUv.y;
#endif
#if LIGHTMAPPED
  vLightmapUv = world.xz * uLightmapST.xy + uLightmapST.zw;
#endif
#if VERTEX_LIT
  vec3 toEye = uEye - world.xyz;
  float dist = length(toEye);
  float facing = 0.0;
  float highlight = 0.0;
#if SUN
  vec3 l = -uSunDir;
  facing = dot(normal, l);
  if (facing > 0.0) {
    vec3 h = normalize(l + toEye / max(dist, 1e-4));
    float power = mix(8.0, 96.0, uSmoothness);
    highlight = exp2(power * 1.442695 * (max(dot(normal, h), 0.0) - 1.0)) * uSmoothness * 0.6;
  }
#endif
  vLight = vec4(normal.y * 0.5 + 0.5, max(facing, 0.0), highlight, dist);
#else
  vNormal = normal;
#endif
#if !VERTEX_LIT || PIXEL_FOG
  vWorld = world.xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec4 vColor;
#if SHADOWED
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if LIGHTMAPPED
in vec2 vLightmapUv;
uniform sampler2D uLightmap;
#endif
#if !VERTEX_LIT || PIXEL_FOG
in vec3 vWorld;
#endif
#if VERTEX_LIT
in vec4 vLight;
#else
in vec3 vNormal;
uniform float uSmoothness;
uniform vec3 uSunDir;
uniform vec4 uLightPosRange[LIGHT_COUNT + 1];
uniform vec4 uLightColor[LIGHT_COUNT + 1];
uniform vec4 uLightDirCos[LIGHT_COUNT + 1];
#endif
uniform vec3 uEmission;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // the distance where it starts, and 1 / the distance over which it thickens
out vec4 fragColor;

#if SHADOWED
float SunShadow() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One filtered lookup: the comparison of 2 × 2 texels, blended, gives the edge its softness.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
  // Fade out towards the edge of the shadowed area instead of ending in a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return 1.0 - (1.0 - lit) * uShadowStrength * fade;
}
#endif

void main() {
#if TEXTURED
  vec4 base = vColor * texture(uTex, vUv);
#else
  vec4 base = vColor;
#endif
  vec3 color = base.rgb;
#if !UNLIT
#if VERTEX_LIT
  vec3 light = mix(uAmbientGround, uAmbientSky, vLight.x);
  vec3 highlight = vec3(0.0);
#if SUN
#if SHADOWED
  float shadow = SunShadow();
#else
  float shadow = 1.0;
#endif
  light += uSunColor * (vLight.y * shadow);
  highlight = uSunColor * (vLight.z * shadow);
#endif
#else
  vec3 surface = normalize(vNormal);
  vec3 n = gl_FrontFacing ? surface : -surface;
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 highlight = vec3(0.0);
#if SUN
  vec3 l = -uSunDir;
  float facing = dot(n, l);
  // Faces turned from the sun get neither its light nor its highlight.
  if (facing > 0.0) {
#if SHADOWED
    float shadow = SunShadow();
#else
    float shadow = 1.0;
#endif
    light += uSunColor * facing * shadow;
    vec3 h = normalize(l + normalize(uEye - vWorld));
    // pow(d, power) as exp2(power * log2(d)) costs two long series a pixel; near d = 1, where a
    // highlight shows at all, log2(d) is (d - 1) / ln 2 to within the colour's last bit.
    float power = mix(8.0, 96.0, uSmoothness);
    highlight += uSunColor * exp2(power * 1.442695 * (max(dot(n, h), 0.0) - 1.0)) * uSmoothness * 0.6 * shadow;
  }
#endif
#endif
#if LIGHTMAPPED
  // Baked shade (what stands over the surface) dims the sky's and the sun's light, not the lamps'.
  float baked = texture(uLightmap, vLightmapUv).r;
  light *= baked;
  highlight *= baked;
#endif
#if !VERTEX_LIT
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 d = uLightPosRange[i].xyz - vWorld;
    float reach = uLightPosRange[i].w;
    // Most pixels lie beyond most lights' reach: those go on at the cost of one product.
    if (dot(d, d) >= reach * reach) continue;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fall = 1.0 - dist / reach;
    float atten = fall * fall;
    if (uLightDirCos[i].w > -1.5) {
      float cosAngle = dot(-l, uLightDirCos[i].xyz);
      atten *= smoothstep(uLightDirCos[i].w, mix(uLightDirCos[i].w, 1.0, 0.25), cosAngle);
    }
    light += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
  }
#endif
  color = base.rgb * light + highlight;
#endif
  color += uEmission;
#if FOG
#if VERTEX_LIT && !PIXEL_FOG
  float distance = vLight.w;
#else
  float distance = length(vWorld - uEye);
#endif
  color = mix(color, uFogColor, clamp((distance - uFog.x) * uFog.y, 0.0, 1.0));
#endif
  fragColor = vec4(color, base.a);
}
)";

// Shadow casters: the sun's view-projection and the caster's model matrix come as one product.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModelLightViewProj;
void main() { gl_Position = uModelLightViewProj * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// A triangle that covers the screen, from the vertex number alone.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky behind everything: a triangle over the screen at the far plane, each pixel's view direction
// interpolated from the corners (exact, as the corners' clip w are equal).
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vec4 clip = vec4(p * 2.0 - 1.0, 1.0, 1.0);
  vDir = uInvViewProj * clip;
  gl_Position = clip;
}
)";

// The same gradient as SkyMaterial::ColorAt.
const char* const kSkyFragment = R"(
in vec4 vDir;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uExponent;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir.xyz / vDir.w);
  vec4 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, uExponent)) : mix(uHorizon, uGround, pow(-dir.y, 0.5));
  fragColor = vec4(c.rgb, 1.0);
}
)";

const char* const kBatchVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kBatchFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uEye;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  if (c.a <= 0.002) discard;
  float f = 0.0;
  if (uFogOn != 0) f = clamp((length(vWorld - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  if (uAdditive != 0) {
    fragColor = vec4(c.rgb * c.a * (1.0 - f), 1.0);
  } else {
    fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);
  }
}
)";

const char* const kBlendFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uHistory;
uniform float uAmount;
out vec4 fragColor;
void main() { fragColor = vec4(mix(texture(uScene, vUv).rgb, texture(uHistory, vUv).rgb, uAmount), 1.0); }
)";

const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built with SHAPED 0 for plain rects and text (the texture times the colour), and with SHAPED 1 for
// rounded panels and radial fills, whose edge tests would otherwise cost every UI pixel; TEXTURED 0
// leaves the texture out (the colour alone) for what has none.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if TEXTURED
  vec4 c = texture(uTex, vUv) * vColor;
#else
  vec4 c = vColor;
#endif
#if SHAPED
  float r = vShape.z;
  if (r > 0.0) {
    // Rounded box: distance to the edge in pixels, one pixel of soft edge.
    vec2 q = abs(vLocal) - vShape.xy + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (vShape.w >= 0.0) {
    // Radial fill from 12 o'clock: t runs 0 … 1 clockwise (or anticlockwise).
    bool anticlockwise = vShape.w >= 2.0;
    float amount = anticlockwise ? vShape.w - 2.0 : vShape.w;
    float t = fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0);
    if (anticlockwise) t = 1.0 - t;
    if (t > amount) discard;
  }
#endif
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace rx::glsl
