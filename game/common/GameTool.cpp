#include "game/common/GameTool.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/render/Material.h"

namespace Crashline {

std::string GameTool::TimeToString(float time) {
    // Beyond this no run is real: it is the stored "no time yet" value or a broken number.
    constexpr double kNoTime = 100000.0;
    if (!(time < kNoTime)) return "--:--.---";
    // Rounding the whole time first keeps a carry out of the seconds in the minutes.
    const long long ms = time > 0 ? std::llround(static_cast<double>(time) * 1000.0) : 0;
    const long long minutes = ms / 60000;
    const long long rest = ms % 60000;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", minutes, rest / 1000, rest % 1000);
    return buf;
}

void GameTool::SetMaterialRenderingMode(engine::Material& material, RenderingMode mode) {
    struct Row {
        int src, dst, zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // Blend factor codes: 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
    static constexpr Row rows[] = {
        {1, 0, 1, false, false, false, -1},    // Opaque
        {1, 0, 1, true, false, false, 2450},   // Cutout
        {5, 10, 0, false, true, false, 3000},  // Fade
        {1, 10, 0, false, false, true, 3000},  // Transparent
    };
    const Row& r = rows[static_cast<int>(mode)];
    material.SetInt("_SrcBlend", r.src);
    material.SetInt("_DstBlend", r.dst);
    material.SetInt("_ZWrite", r.zWrite);
    auto keyword = [&material](const char* k, bool on) {
        on ? material.EnableKeyword(k) : material.DisableKeyword(k);
    };
    keyword("_ALPHATEST_ON", r.alphaTest);
    keyword("_ALPHABLEND_ON", r.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
    material.SetRenderQueue(r.queue);
}

namespace {
std::function<void()>& LinkFailedHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

bool GameTool::OpenLink(std::string_view url) {
    if (engine::Application::OpenURL(url)) return true;
    if (LinkFailedHandler()) LinkFailedHandler()();
    return false;
}

void GameTool::SetLinkFailedHandler(std::function<void()> handler) {
    LinkFailedHandler() = std::move(handler);
}

}  // namespace Crashline
