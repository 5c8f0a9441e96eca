#pragma once
// Resources: assets and templates by resource path ("Protos/Car/Car1", "Sprites/cup_3",
// "Sounds/checkpoint"), resolved under the content folder. Each asset type's module
// registers a loader once; loaded assets are cached per App.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class GameObject;

class Resources {
  public:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string& path)>;

    /// Registers how assets of type A are made from a resource path (A is e.g. Sprite, AudioClip).
    template <class A>
    static void RegisterLoader(std::function<std::shared_ptr<A>(const std::string& path)> loader) {
        RegisterLoaderImpl(typeid(A),
                           [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
    }
    /// The cached asset, loading it on first use; nullptr (logged once) when it cannot be loaded.
    template <class A>
    static std::shared_ptr<A> Load(const std::string& path) {
        return std::static_pointer_cast<A>(LoadImpl(typeid(A), path));
    }
    /// Puts an asset made in code under a path (tests, generated meshes).
    template <class A>
    static void Add(const std::string& path, std::shared_ptr<A> asset) {
        AddImpl(typeid(A), path, std::move(asset));
    }
    /// The template root stored at `path` (content/<path>.json), loaded once per App.
    /// Templates never wake up; Instantiate makes live copies. nullptr when missing or malformed.
    static GameObject* LoadTemplate(const std::string& path);
    /// The resource path a template root was loaded from, or "" for other objects.
    static std::string TemplatePath(const GameObject* root);
    /// Absolute file path of a resource path with an extension, e.g. ("Sounds/click", ".wav").
    static std::string FilePath(std::string_view resourcePath, std::string_view extension);
    static bool Exists(std::string_view resourcePath, std::string_view extension);
    /// Drops every cached asset and template of the current App.
    static void UnloadAll();

  private:
    static void RegisterLoaderImpl(std::type_index type, AnyLoader loader);
    static std::shared_ptr<void> LoadImpl(std::type_index type, const std::string& path);
    static void AddImpl(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
};

}  // namespace engine
