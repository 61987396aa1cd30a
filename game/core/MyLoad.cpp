/*
 * Fetches assets through the engine's resource loader, optionally by way of one map per asset type
 * keyed by path. The public methods choose the type or build the path and pass on to a shared
 * template. Cached entries hold shared ownership, so an asset stays loaded until the reset hook
 * clears the maps.
 */
#include "game/core/MyLoad.h"

#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace {

// The transparent std::less<> lets find take a string_view without building a std::string for each
// lookup.
template <class T>
using AssetCache = std::map<std::string, std::shared_ptr<T>, std::less<>>;

// The caches live for the process; tests drop them through the engine's reset.
template <class T>
AssetCache<T>& cacheOf() {
    static AssetCache<T> cache;
    return cache;
}

template <class T>
std::shared_ptr<T> load(std::string_view path, bool useCache) {
    if (!useCache) {
        return eng::Resources::Load<T>(path);
    }
    auto& cache = cacheOf<T>();
    auto it = cache.find(path);
    if (it == cache.end()) {
        // A null result is stored as well, so a path that failed is not tried again before a
        // reset.
        it = cache.emplace(std::string(path), eng::Resources::Load<T>(path)).first;
    }
    return it->second;
}

void clearCaches() {
    // Each asset type has its own map, so a newly cached type needs its own line here to be
    // dropped on reset.
    cacheOf<eng::Mesh>().clear();
    cacheOf<eng::Material>().clear();
    cacheOf<eng::Sprite>().clear();
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook(clearCaches), true);

}  // namespace

std::shared_ptr<eng::Mesh> MyLoad::mesh(std::string_view path, bool useCache) {
    return load<eng::Mesh>(path, useCache);
}

std::shared_ptr<eng::Material> MyLoad::material(std::string_view path, bool useCache) {
    return load<eng::Material>(path, useCache);
}

std::shared_ptr<eng::Sprite> MyLoad::sprite(std::string_view path, bool useCache) {
    return load<eng::Sprite>(path, useCache);
}

std::shared_ptr<eng::Sprite> MyLoad::GetIcon(std::string_view name, bool useCache) {
    return sprite("icon/" + std::string(name), useCache);
}

std::shared_ptr<eng::Sprite> MyLoad::GetIcon(Currency currency) {
    switch (currency) {
        case Currency::GOLD:
            return sprite("UI/Shop/coin", false);
        case Currency::SAPPHIRE:
            return sprite("UI/Shop/sapphire", false);
        case Currency::ADS:
            return sprite("UI/Shop/ads", false);
        case Currency::ANCILLARY:
            return sprite("UI/Shop/ancillary", false);
        default:
            return nullptr;
    }
}
