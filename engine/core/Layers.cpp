/*
 * Maps layer numbers to names and back through one process-wide table built on first use. Slots
 * without a name hold an empty string, which lookups by name skip.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Vehicles";
        n[9] = "Ground";
        n[10] = "Trigger";
        n[11] = "Ghost";
        n[12] = "Debris";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[layer];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // "Default" and "Ground" give 1 | 512 = 513; the unsigned 1 keeps the shift defined for
        // layer 31.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
