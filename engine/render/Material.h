#pragma once
// Material: a shader by name with a colour, a main texture, named float/int/colour
// properties and shader keywords, and a render queue.
//
// Shaders: "Standard" (lit: colour x albedo, "_Glossiness" smoothness, "_EmissionColor",
// directional light + point lights + ambient, shadows, fog) and "Unlit" (colour x texture).
// Ints are stored as floats, so SetInt and GetFloat see the same value.
//
// The blend state comes from the properties, never from the shader name:
//   "_SrcBlend", "_DstBlend"  blend factor codes (0 zero, 1 one, 5 source alpha,
//                             10 one minus source alpha, and the other standard codes);
//                             1/0 means no blending
//   "_ZWrite"                 1 writes depth, 0 does not
//   "_ALPHATEST_ON"           discard fragments with alpha below "_Cutoff" (default 0.5)
//   "_ALPHAPREMULTIPLY_ON"    the shader multiplies colour by alpha before blending
// Render queue: -1 = the shader's own queue (2000 geometry); 2450 alpha test; >2500 is
// transparent, drawn after the opaque queues and sorted back to front.
//
// Resources::Load<Material>("Materials/x") reads content/Materials/x.json:
//   {"shader": "Standard", "color": [r,g,b,a], "mainTexture": "Textures/x",
//    "renderQueue": -1, "floats": {"_Glossiness": 0.3}, "colors": {"_EmissionColor": [..]},
//    "keywords": ["_ALPHATEST_ON"], "renderingMode": "Fade"}
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;  // queues above this are transparent
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

class Material {
  public:
    explicit Material(std::string shader = "Standard");
    /// A copy (renderers' own instances start as copies of their shared material).
    std::shared_ptr<Material> Clone() const;

    std::string name;

    const std::string& Shader() const { return shader_; }
    /// Changing the shader keeps the properties; an unknown name draws as "Standard" (logged once).
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    static bool ShaderExists(std::string_view name);

    /// The main colour ("_Color").
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int v);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color c);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

    /// The queue the renderer uses: the set value, or the shader's own when it is -1.
    int RenderQueue() const;
    /// The stored value (-1 = the shader's own).
    int RawRenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : queue; }

  private:
    std::string shader_;
    std::shared_ptr<Texture> mainTexture_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
};

/// The four rendering modes of the lit shader and what each sets on a material.
enum class RenderingMode { Opaque, Cutout, Fade, Transparent };
const char* RenderingModeName(RenderingMode mode);
/// Sets "_SrcBlend", "_DstBlend", "_ZWrite", the three alpha keywords and the render queue
/// as the mode needs them (and "_Mode" to the mode's number).
void ApplyRenderingMode(Material& material, RenderingMode mode);

/// The fixed-function state a material asks for, derived from its properties.
struct PipelineState {
    bool blend = false;
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    bool zWrite = true;
    bool alphaTest = false;
    float cutoff = 0.5f;
    bool premultiply = false;
    int queue = RenderQueue::Geometry;
    bool Transparent() const { return queue > RenderQueue::GeometryLast; }
};
PipelineState PipelineStateFor(const Material& material);

}  // namespace engine
