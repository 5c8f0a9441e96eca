/*
 * Holds the GLSL sources for the renderer's passes as constant strings, to be compiled as vertex
 * and fragment pairs. Data flows from pass to pass through textures: the light's depth pass fills
 * the map that the lit mesh shader compares against, and the shaded scene feeds the bloom passes
 * and then the composite, so those passes must run in that order. Stages meet by name, so an in,
 * out or uniform renamed on one side must be renamed on the other. GLSL wants the version line
 * first, so a variant's defines have to be inserted after it, not put in front of the string.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// Feeds both the lit and the unlit fragment shader. uUVST holds the UV scale in xy and the offset
// in zw: with (2, 2, 0.5, 0), aUV (0.25, 1) becomes (1, 2). The normal is passed on unnormalised,
// because interpolation changes its length anyway and the lit shader normalises it per pixel. A
// zero normal would turn into NaN in normalize, so it gets no shadow offset instead. The offset
// goes into vLightPos alone and leaves the drawn position where it is.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightVP;
uniform vec4 uUVST;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV * uUVST.xy + uUVST.zw;
    vColor = aColor;
    // Looking the shadow up a little off the surface, along its normal, keeps surfaces from
    // shadowing themselves (acne) without the peter-panning a large depth bias gives.
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : vec3(0.0);
    vLightPos = uLightVP * vec4(wp.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * wp;
}
)";

// Variants are chosen by defines, not by uniforms: a software rasteriser runs both sides of a
// branch for a block of pixels and masks the results, so a switched-off feature behind a
// uniform test would still cost its full price on every pixel. SHADOWS is 0 (none), 1 (hard)
// or 2 (soft); FOG and POINT_LIGHTS are defined when the frame has them, VERTEX_COLOR when
// the mesh has colours (without them every vertex is white).
const char* const kStandardFragment = R"(#version 330 core
#ifndef SHADOWS
#define SHADOWS 0
#endif
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uShininess;
uniform float uSpecStrength;
uniform vec3 uEmission;
uniform vec3 uCamPos;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowTexel;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

float SunShadow(float ndl) {
#if SHADOWS == 0
    return 1.0;
#else
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float z = p.z - (uShadowBias * 0.001 * (1.0 - ndl) + 0.00005);
#if SHADOWS == 1
    float lit = texture(uShadowMap, vec3(p.xy, z));
#else
    // A smooth 4 x 4 texel edge: 3 x 3 taps of the hardware's bilinear 2 x 2 comparison at
    // whole-texel steps weigh the texels (1 - f, 1, 1, f) along each axis, f being the point's
    // place between texel centres. Four taps, each placed between a pair of texels so that
    // the bilinear weights split as those do, give the same sum for less than half the taps.
    vec2 t = uShadowTexel;
    vec2 tc = p.xy / t - 0.5;
    vec2 base = floor(tc);
    vec2 f = tc - base;
    vec2 wA = 2.0 - f, wB = 1.0 + f;
    vec2 a = (base - 0.5 + 1.0 / wA) * t;
    vec2 b = (base + 1.5 + f / wB) * t;
    float lit = (wA.x * wA.y * texture(uShadowMap, vec3(a.x, a.y, z)) +
                 wB.x * wA.y * texture(uShadowMap, vec3(b.x, a.y, z)) +
                 wA.x * wB.y * texture(uShadowMap, vec3(a.x, b.y, z)) +
                 wB.x * wB.y * texture(uShadowMap, vec3(b.x, b.y, z))) / 9.0;
#endif
    return mix(1.0, lit, uShadowStrength);
#endif
}

void main() {
#ifdef MAIN_TEX
    vec4 albedo = texture(uMainTex, vUV) * uColor;
#else
    vec4 albedo = uColor;
#endif
#ifdef VERTEX_COLOR
    albedo *= vColor;
#endif
#ifdef ALPHA_TEST
    if (albedo.a < uCutoff) discard;
#endif
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(uCamPos - vWorldPos);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    if (uHasSun == 1) {
        vec3 L = -uSunDir;
        float ndl = max(dot(N, L), 0.0);
        // A surface turned away from the sun gets none of its light, shadowed or not.
        float sh = ndl > 0.0 ? SunShadow(ndl) : 1.0;
        diffuse += uSunColor * ndl * sh;
        vec3 H = normalize(L + V);
        specular += uSunColor * pow(max(dot(N, H), 0.0), uShininess) * uSpecStrength * sh * step(0.0001, ndl);
    }
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        vec3 L = d / max(dist, 1e-4);
        float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        att *= att;
        float ndl = max(dot(N, L), 0.0);
        diffuse += uPointColor[i] * ndl * att;
        vec3 H = normalize(L + V);
        specular += uPointColor[i] * pow(max(dot(N, H), 0.0), uShininess) * uSpecStrength * att * step(0.0001, ndl);
    }
#endif
    float alpha = albedo.a;
    vec3 base = albedo.rgb * diffuse;
    if (uPremultiply == 1) base *= alpha;
    vec3 color = base + specular + uEmission;
#ifdef FOG
    float fd = uFogDensity * length(uCamPos - vWorldPos);
    color = mix(uFogColor, color, exp(-fd * fd));
#endif
    fragColor = vec4(color, alpha);
}
)";

// Colour without lights, shadows or fog. The alpha test runs on the product of texture, uColor and
// vertex colour, and keeps a pixel whose alpha equals uCutoff. Premultiplying comes last and
// leaves alpha as it is, so (1, 0.5, 0, 0.5) is written as (0.5, 0.25, 0, 0.5); uPremultiply has
// to agree with the blend function in use, or edges come out too dark or too bright.
const char* const kUnlitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uCutoff;
uniform int uPremultiply;
out vec4 fragColor;
void main() {
#ifdef MAIN_TEX
    vec4 c = texture(uMainTex, vUV) * uColor;
#else
    vec4 c = uColor;
#endif
#ifdef VERTEX_COLOR
    c *= vColor;
#endif
#ifdef ALPHA_TEST
    if (c.a < uCutoff) discard;
#endif
    if (uPremultiply == 1) c.rgb *= c.a;
    fragColor = c;
}
)";

// Draws casters from the light's view. uLightVP must be the matrix the mesh vertex shader gets,
// since the lit pass compares its own light-space depth with what is stored here. Position and UV
// sit at locations 0 and 2 as in the mesh shader, so one vertex layout serves both, and the same
// uUVST keeps cut-out holes in the shadow lined up with those on the surface.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uLightVP;
uniform vec4 uUVST;
out vec2 vUV;
void main() {
    vUV = aUV * uUVST.xy + uUVST.zw;
    gl_Position = uLightVP * uModel * vec4(aPos, 1.0);
}
)";

// Writes no colour: the pass is there for the depth that the rasteriser stores, and a discard
// keeps a pixel's depth out of the map so light passes through the hole. With ALPHA_TEST the
// texture is read whether or not the material has one, so something must be bound to uMainTex.
// Texture alpha 0.6 with uAlpha 0.5 gives 0.3, which a cutoff of 0.5 drops.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uMainTex;
uniform float uCutoff;
uniform float uAlpha;
void main() {
#ifdef ALPHA_TEST
    if (texture(uMainTex, vUV).a * uAlpha < uCutoff) discard;
#endif
}
)";

// Makes one triangle from gl_VertexID, without vertex attributes, for a draw of three vertices.
// IDs 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3).
// Clipping leaves exactly the viewport, over which vUV runs from 0 to 1. A single triangle has no
// diagonal seam where pixels would be shaded twice.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same three-vertex triangle, placed on the far plane by z = w = 1. At that depth a strict
// less-than test fails against a buffer cleared to 1, so the depth test has to accept equal values
// or be off. vDir must stay unnormalised here: normalising at the corners would bend the
// interpolated rays, so the fragment shader does it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 ndc = p * 2.0 - 1.0;
    // The view ray through this corner. Points of the near and of the far plane unproject
    // with one w each, so the ray is linear across the screen and can be interpolated.
    vec4 a = uInvViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Both gradients start at uHorizon, so they meet without a seam at h = 0. The power 0.6 leaves the
// horizon colour quickly upwards (h = 0.1 is already 25% uTop), and the factor 4 reaches full
// uGround at h = -0.25. uSunDir points away from the sun, hence the minus. Clamping the cosine at
// 0 matters because the squarings would turn -1 into 1 and draw a second sun on the opposite side.
// At the disc's centre the sum is 4.15 times uSunColor, well above 1 for the later passes to bloom
// and compress.
const char* const kSkyFragment = R"(#version 330 core
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
in vec3 vDir;
void main() {
    vec3 dir = normalize(vDir);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
    if (uHasSun == 1) {
        // The disc and the glow are two powers of one cosine, c^800 and c^12, taken by
        // squaring: a dozen multiplications cost less than a logarithm and two powers of two.
        float s1 = max(dot(dir, -uSunDir), 0.0);
        float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
        float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
        c += uSunColor * (s512 * s256 * s32 * 4.0 + s8 * s4 * 0.15);
    }
    fragColor = vec4(c, 1.0);
}
)";

// The threshold has a soft knee 0.1 wide on either side. Brightness up to uThreshold - 0.1 gives
// nothing, exactly uThreshold gives 0.1 * 0.1 * 2.5 = 0.025, and at uThreshold + 0.1 the curve
// reaches 0.1 and joins the straight line br - uThreshold with equal slope, so bloom doesn't pop
// in as a light brightens. Scaling the whole colour by w keeps its hue, and the 1e-4 avoids
// dividing by zero on black. Each tap is thresholded before it is weighted, so a small bright spot
// isn't averaged below the threshold first.
const char* const kBrightFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec4 uSourceRect;  // uv offset and scale of the camera's viewport in the source
uniform float uThreshold;
uniform vec2 uSourceTexel;  // one source pixel in uv
uniform float uStepX;       // the blur's step in source uv
out vec4 fragColor;
// What of a source spot blooms: two bilinear taps two pixels above and below, each the mean of
// a pair of rows, sample the eight rows of source pixels a texel of the eighth-size bloom
// buffer spans.
vec3 Bright(vec2 uv) {
    vec3 c = 0.5 * (texture(uSource, uv + vec2(0.0, -2.0 * uSourceTexel.y)).rgb +
                    texture(uSource, uv + vec2(0.0, 2.0 * uSourceTexel.y)).rgb);
    float br = max(c.r, max(c.g, c.b));
    float soft = clamp(br - uThreshold + 0.1, 0.0, 0.2);
    soft = soft * soft * 2.5;
    float w = max(soft, br - uThreshold) / max(br, 1e-4);
    return c * max(w, 0.0);
}
void main() {
    // The bright parts and the horizontal half of the blur in one pass (a pass less is a wait
    // less for the software rasteriser's threads).
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec2 uv = uSourceRect.xy + vUV * uSourceRect.zw;
    vec3 c = Bright(uv) * w[0];
    for (int i = 1; i < 5; ++i) {
        vec2 d = vec2(uStepX * float(i), 0.0);
        c += (Bright(uv + d) + Bright(uv - d)) * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

// The other half of the separable blur: two passes of 9 taps stand in for a 9 x 9 kernel of 81.
// uStep sets the direction and spacing in UV, for example (0, 1 / height) for one-texel vertical
// steps. The weights must match those in the bright pass or the glow becomes uneven between the
// axes; counted on both sides they add up to 1, so the blur spreads light without adding any.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUV).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSource, vUV + uStep * float(i)).rgb * w[i];
        c += texture(uSource, vUV - uStep * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

// BLOOM, TONE_MAP and VIGNETTE are defined for the effects a camera has on (see the standard
// shader on why these are defines). The scene buffer and the final picture have one size and
// the camera's viewport in both, so each pixel reads its own texel, unfiltered.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uVignetteIntensity;
uniform vec3 uVignetteColor;
out vec4 fragColor;
vec3 RollOff(vec3 c) {
    // Colours are authored for the screen, so everything below the knee is kept as it is and
    // only highlights (sun glints, bloom, emission) are compressed smoothly towards white.
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
void main() {
    vec3 c = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0).rgb;
#ifdef BLOOM
    c += texture(uBloom, vUV).rgb * uBloomIntensity;
#endif
    c *= uExposure;
#ifdef TONE_MAP
    c = RollOff(c);
#endif
#ifdef VIGNETTE
    vec2 d = vUV - 0.5;
    float v = smoothstep(0.35, 0.85, length(d) * 1.2);
    c = mix(c, uVignetteColor, v * uVignetteIntensity);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// There is no model matrix, so aPos must already be in world space. UV and colour sit at locations
// 1 and 2, unlike in the mesh shader, so particles need a vertex layout of their own.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shapes each quad into a soft round dot without a texture. r is 0 at the middle of the UV square
// and 1 at the middle of its sides; alpha is full up to 0.55, half at 0.775 and gone from 1 on,
// which discards the corners. The falloff goes into alpha alone, so the blend function must
// multiply the colour by source alpha, or the dots show hard edges.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUV * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Maps positions in the units of uScreen to clip space with no y flip: (0, 0) is the lower left
// corner and y grows upwards. With uScreen (800, 600), the point (400, 150) lands at (0, -0.5).
// Both components of uScreen must be nonzero.
const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UNTEXTURED drops the sampler read, so flat shapes need no texture bound. Otherwise the vertex
// colour tints the texel and its alpha fades it: texel alpha 0.5 with vertex alpha 0.5 gives 0.25.
// Nothing is discarded, so transparency depends on blending being on.
const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
    fragColor = vColor;
#else
    fragColor = texture(uTex, vUV) * vColor;
#endif
}
)";

}  // namespace engine::gl
