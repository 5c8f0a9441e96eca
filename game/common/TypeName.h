#pragma once
// Full type names as the game prints them ("Crashline.LevelManager").
#include <string>
#include <typeinfo>

namespace Orvo::Template {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}

}  // namespace Orvo::Template
