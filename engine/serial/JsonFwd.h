#pragma once
// The engine's JSON value type, declared only: headers that pass documents around include
// this; the .cpp files that read or build them include <nlohmann/json.hpp> (or Reflect.h).
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::json;
}  // namespace engine
