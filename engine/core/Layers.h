#pragma once
// The 32 named layers of the engine. Layers 0-7 are built in; the project names the rest
// (layer 8 is "Vehicles").
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int Count = 32;
    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    /// Bit mask of the named layers; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
