// Resources: process-wide loaders, per-App caches of assets and templates.
#include "engine/serial/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/TextAsset.h"

namespace engine {
namespace {

// Loaders come from static initializers of the asset modules and live for the process.
std::unordered_map<std::type_index, Resources::AnyLoader>& Loaders() {
    // Built on the first call, so registrations from static initializers in other source files
    // work whatever order those initializers run in.
    static std::unordered_map<std::type_index, Resources::AnyLoader> loaders;
    return loaders;
}

// The current App's assets and templates. Templates are objects of the App, so the App
// frees them with everything else; the cache only keeps handles.
class ResourceCache final : public Service {
  public:
    explicit ResourceCache(App&) {}

    // The type is part of the key, so one path can hold, say, a sprite and a text asset side by
    // side. Load casts the void pointer back using the type it looked up, so an entry must be
    // stored under its real type.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::set<std::pair<std::type_index, std::string>> failed;  // logged once, not retried
    std::unordered_map<std::string, Ref<GameObject>> templates;
    std::set<std::string> failedTemplates;
    std::unordered_map<int64_t, std::string> templatePaths;  // root instance id -> path
    std::set<std::string> loading;                           // guards templates that include themselves
};

ResourceCache* Cache() {
    // Null when no App is current; callers check for that before touching the cache.
    App* app = App::TryCurrent();
    return app ? &app->Get<ResourceCache>() : nullptr;
}

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Resource paths come from content files and remote answers; they may name files below the
// content folder only.
bool SafeResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    if (p.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes. The bound is <= because a trailing slash leaves start equal to the size, which gives
    // one last empty part.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The files a text resource path may name, in the order they are tried: the path as written
// ("Localization.csv"), then .txt and .json, then any other extension in name order
// ("Localization" finds Localization.csv).
std::vector<std::string> TextCandidates(const std::string& path) {
    std::vector<std::string> files;
    for (const char* ext : {"", ".txt", ".json"}) {
        std::string file = Resources::FilePath(path, ext);
        if (!file.empty()) files.push_back(std::move(file));
    }
    // An empty result means the path was refused, so no folder is scanned for it.
    std::string base = Resources::FilePath(path, "");
    if (base.empty()) return files;
    std::filesystem::path stem(base);
    std::error_code ec;
    std::vector<std::string> others;
    // The error_code forms make a missing or unreadable folder end the scan instead of throwing.
    for (std::filesystem::directory_iterator it(stem.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // stem() drops just the last extension, so "Localization" matches Localization.csv but not
        // Localization.en.csv, whose stem is "Localization.en". A .txt or .json match is listed a
        // second time, which matters little because the first readable file wins.
        if (p.stem() == stem.filename() && p.has_extension()) others.push_back(p.string());
    }
    // Directory order is unspecified; sorting makes the choice the same on every machine.
    std::sort(others.begin(), others.end());
    files.insert(files.end(), others.begin(), others.end());
    return files;
}

std::shared_ptr<TextAsset> LoadText(const std::string& path) {
    for (const std::string& file : TextCandidates(path)) {
        std::error_code ec;
        // The bare path can name a folder, which must not be opened as text.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        bool ok = false;
        std::string text = ReadFile(file, ok);
        if (!ok) continue;
        auto asset = std::make_shared<TextAsset>();
        asset->text = std::move(text);
        return asset;
    }
    return nullptr;
}

[[maybe_unused]] const bool textLoaderRegistered = [] {
    Resources::RegisterLoader<TextAsset>(LoadText);
    return true;
}();

}  // namespace

void Resources::RegisterLoaderImpl(std::type_index type, AnyLoader loader) {
    Loaders()[type] = std::move(loader);
}

std::shared_ptr<void> Resources::LoadImpl(std::type_index type, const std::string& path) {
    ResourceCache* cache = Cache();
    if (!cache) {
        Log::Error("serial", "Resources::Load(\"{}\") outside a running App", path);
        return nullptr;
    }
    // Successes and failures share this key. The three failure cases below leave asset null and
    // meet at one exit that records the key, so later calls return early without logging again.
    auto key = std::make_pair(type, path);
    if (auto it = cache->assets.find(key); it != cache->assets.end()) return it->second;
    if (cache->failed.count(key)) return nullptr;
    auto loader = Loaders().find(type);
    std::shared_ptr<void> asset;
    if (loader == Loaders().end()) {
        Log::Error("serial", "no loader for assets like \"{}\" ({})", path, type.name());
    } else if (!SafeResourcePath(path)) {
        Log::Error("serial", "refused resource path \"{}\"", path);
    } else {
        // An exception derived from std::exception counts as a failed load: asset stays null and
        // the path is remembered as failed.
        try {
            asset = loader->second(path);
        } catch (const std::exception& e) {
            Log::Error("serial", "loading \"{}\" threw: {}", path, e.what());
        }
        if (!asset) Log::Error("serial", "cannot load \"{}\"", path);
    }
    if (!asset) {
        cache->failed.insert(key);
        return nullptr;
    }
    // Stored after the loader returns, so a loader may itself load other assets while no iterator
    // into the map is held.
    cache->assets[key] = asset;
    return asset;
}

void Resources::AddImpl(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
    ResourceCache* cache = Cache();
    if (!cache) return;
    auto key = std::make_pair(type, path);
    // A path that failed earlier would otherwise keep its failure record beside the new asset.
    cache->failed.erase(key);
    cache->assets[key] = std::move(asset);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    ResourceCache* cache = Cache();
    if (!cache) {
        Log::Error("serial", "LoadTemplate(\"{}\") outside a running App", path);
        return nullptr;
    }
    if (auto it = cache->templates.find(path); it != cache->templates.end()) {
        // The handle yields null once the root has been destroyed, so a stale entry is dropped and
        // the file is read afresh.
        if (GameObject* root = it->second.Get()) return root;
        cache->templates.erase(it);  // destroyed by hand; read it again
    }
    if (cache->failedTemplates.count(path)) return nullptr;
    // If A includes B and B includes A, the inner request for A arrives while A is still in this
    // set and gets null instead of recursing forever.
    if (cache->loading.count(path)) {
        Log::Error("serial", "template \"{}\" includes itself", path);
        return nullptr;
    }
    std::string file = FilePath(path, ".json");
    bool ok = false;
    // A refused path leaves ok false, so it takes the same exit as a file that cannot be opened.
    std::string text = file.empty() ? std::string() : ReadFile(file, ok);
    if (!ok) {
        Log::Error("serial", "missing template \"{}\" ({})", path, file.empty() ? "refused path" : file);
        cache->failedTemplates.insert(path);
        return nullptr;
    }
    // The mark must cover the whole parse, since nested templates are requested during it.
    cache->loading.insert(path);
    GameObject* root = LoadTemplateText(text, path + ".json");
    cache->loading.erase(path);
    if (!root) {
        cache->failedTemplates.insert(path);
        return nullptr;
    }
    cache->templates[path] = root;
    // Keyed by instance id, so TemplatePath can answer without dereferencing stored handles.
    cache->templatePaths[root->InstanceId()] = path;
    return root;
}

std::string Resources::TemplatePath(const GameObject* root) {
    ResourceCache* cache = root ? Cache() : nullptr;
    if (!cache) return {};
    auto it = cache->templatePaths.find(root->InstanceId());
    return it == cache->templatePaths.end() ? std::string() : it->second;
}

std::string Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    if (!SafeResourcePath(resourcePath)) return {};
    std::string out = Application::ContentPath();
    // Plain joining: the extension brings its own dot, and an empty one leaves the path as
    // written.
    out += '/';
    out += resourcePath;
    out += extension;
    return out;
}

bool Resources::Exists(std::string_view resourcePath, std::string_view extension) {
    std::string file = FilePath(resourcePath, extension);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void Resources::UnloadAll() {
    ResourceCache* cache = Cache();
    if (!cache) return;
    // The App owns the templates, so clearing the handles alone would leave the objects alive. The
    // map is cleared after the loop, not during it.
    for (auto& [path, ref] : cache->templates)
        if (GameObject* root = ref.Get()) Object::DestroyImmediate(root);
    cache->templates.clear();
    cache->templatePaths.clear();
    cache->failedTemplates.clear();
    // Releases the cache's share; an asset still held elsewhere lives on, and the next Load makes
    // a new one.
    cache->assets.clear();
    // Forgetting failures lets those paths be tried again.
    cache->failed.clear();
}

}  // namespace engine
