/*
 * Stores a material as named floats, colours and keywords, and translates them into the fixed
 * state the renderer draws with. ApplyRenderingMode writes blend, depth, keyword and queue
 * settings as one set, and PipelineStateFor reads the same names back, so the two must agree. A
 * loader registered during static initialisation builds materials from JSON, starting from the
 * defaults and laying the file's entries over them.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Resources.h"

namespace engine {

namespace {
// The defaults a fresh lit material starts with: an opaque, untextured, half-smooth surface.
void SetDefaults(Material& m) {
    // The blend, depth and mode values repeat the opaque row of ApplyRenderingMode, so a new
    // material draws as opaque without that call.
    m.SetColor("_Color", Color::White());
    m.SetFloat("_Mode", 0);
    m.SetFloat("_SrcBlend", static_cast<float>(BlendFactor::One));
    m.SetFloat("_DstBlend", static_cast<float>(BlendFactor::Zero));
    m.SetFloat("_ZWrite", 1);
    m.SetFloat("_Cutoff", 0.5f);
    m.SetFloat("_Glossiness", 0.5f);
    m.SetFloat("_Metallic", 0);
    m.SetColor("_EmissionColor", Color::Black());
}
}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) {
    SetDefaults(*this);
}

// Copies the property maps and keywords, so later changes to the clone leave this material as it
// is.
std::shared_ptr<Material> Material::Clone() const {
    return std::make_shared<Material>(*this);
}

bool Material::ShaderExists(std::string_view name) {
    return name == "Standard" || name == "Unlit";
}

// "_MainTex" counts as present even when no texture is set, because textures are not kept in these
// two maps.
bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end() || (name == "_MainTex");
}

// A missing property reads as 0, the same as a stored 0; HasProperty tells them apart.
float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), v);
    else
        it->second = v;
}

// Integers share the float map and are rounded on reading, so a stored 9.9999 reads as 10. Floats
// hold whole numbers exactly only up to 16777216.
int Material::GetInt(std::string_view name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}

void Material::SetInt(std::string_view name, int v) {
    SetFloat(name, static_cast<float>(v));
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Clear() : it->second;
}

void Material::SetColor(std::string_view name, Color c) {
    auto it = colors_.find(name);
    if (it == colors_.end())
        colors_.emplace(std::string(name), c);
    else
        it->second = c;
}

void Material::EnableKeyword(std::string_view keyword) {
    keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

// A negative queue means none was chosen, so 0 is a real queue and not "unset".
int Material::RenderQueue() const {
    return renderQueue_ >= 0 ? renderQueue_ : RenderQueue::Geometry;
}

const char* RenderingModeName(RenderingMode mode) {
    switch (mode) {
        case RenderingMode::Opaque:
            return "Opaque";
        case RenderingMode::Cutout:
            return "Cutout";
        case RenderingMode::Fade:
            return "Fade";
        case RenderingMode::Transparent:
            return "Transparent";
    }
    return "Opaque";
}

// Writes every setting that differs between modes, including the keywords that must go off, so
// nothing of the previous mode is left behind. "_Cutoff" is not touched and survives a change of
// mode.
void ApplyRenderingMode(Material& m, RenderingMode mode) {
    struct Row {
        BlendFactor src, dst;
        int zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // Indexed by the mode's number, so the rows must stay in the enum's order. A queue of -1
    // clears any earlier choice and returns the material to the geometry queue.
    static constexpr Row rows[] = {
        {BlendFactor::One, BlendFactor::Zero, 1, false, false, false, -1},
        {BlendFactor::One, BlendFactor::Zero, 1, true, false, false, RenderQueue::AlphaTest},
        {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false, true, false,
         RenderQueue::Transparent},
        {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, false, false, true, RenderQueue::Transparent},
    };
    const Row& r = rows[static_cast<int>(mode)];
    m.SetInt("_Mode", static_cast<int>(mode));
    m.SetInt("_SrcBlend", static_cast<int>(r.src));
    m.SetInt("_DstBlend", static_cast<int>(r.dst));
    m.SetInt("_ZWrite", r.zWrite);
    auto keyword = [&m](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    keyword("_ALPHATEST_ON", r.alphaTest);
    keyword("_ALPHABLEND_ON", r.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
    m.SetRenderQueue(r.queue);
}

PipelineState PipelineStateFor(const Material& m) {
    PipelineState s;
    // Codes outside 0 to 10 fall back to plain overwriting: a "_SrcBlend" of 42 becomes One. A
    // missing property reads as 0, which is in range, so it is cast and does not use the fallback.
    auto factor = [](int code, BlendFactor fallback) {
        return code >= 0 && code <= 10 ? static_cast<BlendFactor>(code) : fallback;
    };
    s.src = factor(m.GetInt("_SrcBlend"), BlendFactor::One);
    s.dst = factor(m.GetInt("_DstBlend"), BlendFactor::Zero);
    // One and Zero replace the target with the source, which is the same as no blending, so
    // blending stays off for that pair alone.
    s.blend = !(s.src == BlendFactor::One && s.dst == BlendFactor::Zero);
    s.zWrite = m.GetInt("_ZWrite") != 0;
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    s.cutoff = m.GetFloat("_Cutoff");
    s.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    s.queue = m.RenderQueue();
    return s;
}

// ---- loading -----------------------------------------------------------------------------

namespace {

// Accepts three or four numbers, or six or eight hex digits with an optional "#". The output is
// written only on success, so a false return leaves the caller's colour alone.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-number colour is opaque.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            f[i] = j[i].get<float>();
            if (!std::isfinite(f[i])) return false;
        }
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) return false;
        unsigned long v = 0;
        // stoul throws when the text does not start with a number; turning that into false lets
        // the caller warn and carry on loading.
        try {
            v = std::stoul(s, nullptr, 16);
        } catch (...) {
            return false;
        }
        // Eight digits are read as RRGGBBAA: "FF8000CC" gives 255, 128, 0 and 204.
        if (s.size() == 6)
            out = Color::FromHex(static_cast<uint32_t>(v));
        else
            out = Color::FromRGBA32((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        return true;
    }
    return false;
}

// A bad entry does not fail the load: it is skipped, mostly with a warning, and the value set so
// far stays. The order of the sections matters, since later ones overwrite earlier ones.
std::shared_ptr<Material> ReadMaterial(const std::string& path, const nlohmann::json& j) {
    auto m = std::make_shared<Material>();
    m->name = path;
    auto warn = [&](const char* what) {
        Log::Warning("render", "material \"{}\": {}; using the default", path, what);
    };
    if (j.contains("shader")) {
        if (j["shader"].is_string())
            m->SetShader(j["shader"].get<std::string>());
        else
            warn("shader must be a name");
    }
    // Applied before the queue, floats, ints and keywords so that a file can adjust its mode.
    // "Fade" sets "_ZWrite" to 0, and an "ints" entry of 1 then turns depth writes back on; in the
    // other order the mode would undo it.
    if (j.contains("renderingMode")) {
        static const std::pair<const char*, RenderingMode> modes[] = {
            {"Opaque", RenderingMode::Opaque},
            {"Cutout", RenderingMode::Cutout},
            {"Fade", RenderingMode::Fade},
            {"Transparent", RenderingMode::Transparent}};
        bool found = false;
        for (auto& [n, mode] : modes)
            if (j["renderingMode"].is_string() && j["renderingMode"].get<std::string>() == n) {
                ApplyRenderingMode(*m, mode);
                found = true;
            }
        if (!found) warn("unknown renderingMode");
    }
    if (j.contains("color")) {
        Color c;
        if (ReadColor(j["color"], c))
            m->SetColor(c);
        else
            warn("color must be [r, g, b, a] or \"#RRGGBB\"");
    }
    if (j.contains("mainTexture") && j["mainTexture"].is_string()) {
        std::string tex = j["mainTexture"].get<std::string>();
        if (auto t = Resources::Load<Texture>(tex))
            m->SetMainTexture(t);
        else
            warn("mainTexture is missing");
    }
    if (j.contains("renderQueue")) {
        if (j["renderQueue"].is_number_integer())
            m->SetRenderQueue(j["renderQueue"].get<int>());
        else
            warn("renderQueue must be an integer");
    }
    if (j.contains("floats") && j["floats"].is_object())
        for (auto& [k, v] : j["floats"].items()) {
            // Checked after conversion to float, because a number that is finite as a double can
            // be too large for a float.
            if (v.is_number() && std::isfinite(v.get<float>()))
                m->SetFloat(k, v.get<float>());
            else
                warn("a float property is not a finite number");
        }
    if (j.contains("ints") && j["ints"].is_object())
        for (auto& [k, v] : j["ints"].items()) {
            if (v.is_number_integer())
                m->SetInt(k, v.get<int>());
            else
                warn("an int property is not an integer");
        }
    if (j.contains("colors") && j["colors"].is_object())
        for (auto& [k, v] : j["colors"].items()) {
            Color c;
            if (ReadColor(v, c))
                m->SetColor(k, c);
            else
                warn("a colour property is not a colour");
        }
    // Keywords can only be added here; one switched on by the rendering mode cannot be switched
    // off from this list.
    if (j.contains("keywords") && j["keywords"].is_array())
        for (auto& k : j["keywords"])
            if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    return m;
}

// The initialiser runs for its side effect, adding the loader at program start; the bool only
// gives it something to initialise.
const bool registered = [] {
    Resources::RegisterLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        // An absent file returns nullptr without a message, while a file that is there but does
        // not hold a JSON object is also logged.
        if (!Resources::Exists(path, ".json")) return nullptr;
        std::ifstream in(Resources::FilePath(path, ".json"));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json j;
        if (!ReadBoundedJson(text, j, {"render", "material"}, JsonLimits::File()) || !j.is_object()) {
            Log::Warning("render", "material \"{}\" is not a JSON object", path);
            return nullptr;
        }
        return ReadMaterial(path, j);
    });
    return true;
}();

}  // namespace
}  // namespace engine
