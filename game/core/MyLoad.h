#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Resources.h"
#include "game/core/Currency.h"

// Loads every icon, material and mesh by resource path; with `useCache` each path is asked of the
// resource loader once, a missing one included.
class MyLoad {
public:
    static std::shared_ptr<eng::Mesh> mesh(std::string_view path, bool useCache);
    static std::shared_ptr<eng::Material> material(std::string_view path, bool useCache);
    static std::shared_ptr<eng::Sprite> sprite(std::string_view path, bool useCache);

    // "icon/" + name.
    static std::shared_ptr<eng::Sprite> GetIcon(std::string_view name, bool useCache);
    // The currency's icon without cache; none for REAL, SNUCK or any other value.
    static std::shared_ptr<eng::Sprite> GetIcon(Currency currency);
};
