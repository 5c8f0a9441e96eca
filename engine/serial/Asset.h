#pragma once
// Asset<A>: a shared asset (sprite, clip, material, mesh ...) named by its resource path, as
// component fields hold them. Reflect.h reads and writes them by that path.
#include <memory>
#include <string>
#include <utility>

#include "engine/serial/Resources.h"

namespace engine {

template <class A>
struct Asset {
    std::string path;
    std::shared_ptr<A> ptr;

    Asset() = default;
    explicit Asset(std::string p)
        : path(std::move(p)), ptr(path.empty() ? nullptr : Resources::Load<A>(path)) {}
    Asset(std::string p, std::shared_ptr<A> a) : path(std::move(p)), ptr(std::move(a)) {}
    A* Get() const { return ptr.get(); }
    A* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const Asset& o) const { return ptr == o.ptr && path == o.path; }
};

}  // namespace engine
