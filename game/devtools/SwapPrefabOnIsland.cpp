/*
 * Scatters copies of weighted templates at random points of a grid, keeping to the inside of a
 * polygon. SwapAround checks the settings and hands over to SetPrefab, which asks GetTerrainColor
 * for a colour at each point, has GetObject turn it into a template path, and places the copy
 * under newTestParent. The FieldTraits functions convert a Templates entry from and to its text
 * form. Copies from an earlier run are not removed, so running again adds to them.
 */
#include "game/devtools/SwapPrefabOnIsland.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/MyUtils.h"
#include "game/devtools/PlacedCopies.h"
#include "game/world/SetOnTerrain.h"

ENGINE_REGISTER_COMPONENT_NAMED(MEditor::Helper::SwapPrefabOnIsland, eng::Component, "SwapPrefabOnIsland")

bool eng::FieldTraits<MEditor::Helper::PutTemplates>::parse(const FieldInput& in,
                                                            MEditor::Helper::PutTemplates& out,
                                                            const RefResolver&, std::string& error) {
    const std::string text(detail::trim(in.value));
    const std::size_t colon = text.find(':');
    MEditor::Helper::PutTemplates entry;
    // Without a colon this takes the whole text, which the check below then rejects.
    entry.Channel = text.substr(0, colon);
    // Another channel would never be chosen, and its templates never placed, without a word.
    if (colon == std::string::npos ||
        (entry.Channel != "R" && entry.Channel != "G" && entry.Channel != "B")) {
        error = "\"" + text + "\" does not start with its channel R:, G: or B:";
        return false;
    }
    std::string_view rest = std::string_view(text).substr(colon + 1);
    // Each turn cuts one part off the front: "a=1,b=3" gives "a=1", then "b=3". A trailing comma
    // is accepted because nothing is left after it, but an empty part between two commas fails for
    // want of a path.
    while (!detail::trim(rest).empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = detail::trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // The last '=' separates the weight, so a path may itself contain one. With no '=' the
        // whole part is the path and Count keeps its default of 1.
        const std::size_t equals = part.rfind('=');
        MEditor::Helper::PutTemplate t;
        t.Object = std::string(detail::trim(part.substr(0, equals)));
        // A negative weight would tip the pick onto the templates before it.
        if (t.Object.empty() || (equals != std::string_view::npos &&
                                 (!detail::parseInteger(part.substr(equals + 1), t.Count) || t.Count < 0))) {
            error = "\"" + std::string(part) + "\" is not template=weight (a weight of 0 or more)";
            return false;
        }
        entry.templates.push_back(std::move(t));
    }
    // `out` is assigned only after every part has parsed, so a rejected text leaves the previous
    // value untouched.
    out = std::move(entry);
    return true;
}

std::string eng::FieldTraits<MEditor::Helper::PutTemplates>::format(
    const MEditor::Helper::PutTemplates& value) {
    std::string text = value.Channel + ":";
    for (std::size_t i = 0; i < value.templates.size(); ++i) {
        // The weight is written even when it is 1, so "R:a" comes back as "R:a=1", which parses to
        // the same entry.
        text += (i ? "," : "") + value.templates[i].Object + "=" + std::to_string(value.templates[i].Count);
    }
    return text;
}

namespace MEditor::Helper {

void SwapPrefabOnIsland::reflect(eng::Reflector& r) {
    r.field("use_color_map", &SwapPrefabOnIsland::use_color_map);
    r.field("newTestParent", &SwapPrefabOnIsland::newTestParent);
    r.field("PoligonParent", &SwapPrefabOnIsland::PoligonParent);
    r.field("PointLD", &SwapPrefabOnIsland::PointLD);
    r.field("PointRU", &SwapPrefabOnIsland::PointRU);
    r.field("cellCount", &SwapPrefabOnIsland::cellCount);
    r.field("itemInCell", &SwapPrefabOnIsland::itemInCell);
    r.field("Templates", &SwapPrefabOnIsland::Templates);
    r.method("SwapAround", &SwapPrefabOnIsland::SwapAround);
}

// Everything is placed at once: the one frame the routine then waits changes nothing here.
void SwapPrefabOnIsland::SwapAround() {
    // SetPrefab dereferences all four references and divides by cellCount without checking again.
    // itemInCell needs no check, since 0 or less just places nothing.
    if (!newTestParent || !PoligonParent || !PointLD || !PointRU || cellCount < 1) {
        eng::Log::error("SwapPrefabOnIsland on " + gameObject()->path() +
                        ": needs newTestParent, PoligonParent, PointLD, PointRU and a cellCount above 0");
        return;
    }
    // Our terrain is a height map without control textures to read colours from.
    if (use_color_map) {
        eng::Log::error("SwapPrefabOnIsland on " + gameObject()->path() +
                        ": the terrain has no control texture to read colours from");
        return;
    }
    SetPrefab();
}

void SwapPrefabOnIsland::SetPrefab() {
    eng::Log::info("SwapPrefabOnIsland Start");
    const eng::Vector3 ld = PointLD->position();
    const eng::Vector3 ru = PointRU->position();
    // From x = 0 to x = 30 with a cellCount of 3, dX is 10 and the cell centres lie at 5, 15 and
    // 25.
    const float dX = (ru.x - ld.x) / static_cast<float>(cellCount);
    const float dZ = (ru.z - ld.z) / static_cast<float>(cellCount);
    std::vector<eng::Vector3> polygon;
    for (int i = 0; i < PoligonParent->childCount(); ++i) {
        // The children's order is the order of the polygon's corners, so reordering them changes
        // its outline.
        polygon.push_back(PoligonParent->GetChild(i)->position());
    }
    // Every cell of the grid, the strip along PointRU's edges included.
    for (int i = 0; i < cellCount; ++i) {
        for (int j = 0; j < cellCount; ++j) {
            const eng::Vector3 centre{ld.x + i * dX + dX / 2, 0, ld.z + j * dZ + dZ / 2};
            // The centre decides for the whole cell: if it lies outside, the cell gets nothing
            // even where it overlaps the polygon.
            if (!MSystem::Utility::MyUtils::PointInPoligon(centre, polygon)) {
                continue;
            }
            // A point that fails one of the tests below is not drawn again, so itemInCell is an
            // upper limit for the cell.
            for (int k = 0; k < itemInCell; ++k) {
                const float rx = eng::Random::range(-dX / 2, dX / 2);
                const float rz = eng::Random::range(-dZ / 2, dZ / 2);
                const eng::Vector3 p{centre.x + rx, 0, centre.z + rz};
                // A cell with its centre inside can still reach over the polygon's edge, so each
                // point is tested on its own.
                if (!MSystem::Utility::MyUtils::PointInPoligon(p, polygon)) {
                    continue;
                }
                const eng::Color colour = GetTerrainColor(p);
                // Four zeros are GetTerrainColor's sign for "no map here", not a colour to look
                // up.
                if (colour == eng::Color(0, 0, 0, 0)) {
                    continue;
                }
                const std::string path = GetObject(colour);
                // An empty path means that no entry matches the channel or that its weights add up
                // to 0; the point then stays empty.
                const auto original = path.empty() ? nullptr : PlacedCopies::Load(path, "SwapPrefabOnIsland");
                eng::GameObject* copy =
                    original ? PlacedCopies::Place(*original, newTestParent.get()) : nullptr;
                if (!copy) {
                    continue;
                }
                copy->setName(original->document().roots.front().name);
                copy->transform()->setLocalScale(original->document().roots.front().scale);
                // `p` has a height of 0, so the copy has its x and z before SetOnTerrain gets it.
                copy->transform()->setPosition(p);
                SetOnTerrain::Set(copy, 1000, false, 0, false);
                copy->SetActive(true);
            }
        }
    }
    eng::Log::info("SwapPrefabOnIsland End");
}

eng::Color SwapPrefabOnIsland::GetTerrainColor(eng::Vector3 p) const {
    // The ray starts 1000 above the point, so ground higher than that is not found. A hit on
    // anything without the "Map" tag counts as no ground.
    const auto hit = eng::Physics::Raycast(p + eng::Vector3::up() * 1000, eng::Vector3::down());
    if (!hit || !hit->collider->gameObject()->CompareTag("Map")) {
        return {0, 0, 0, 0};
    }
    // Every hit on the map reports red, so SetPrefab draws from the "R" entry alone.
    return eng::Color::red();
}

std::string SwapPrefabOnIsland::GetObject(eng::Color color) const {
    const std::string channel = GetMaxChannel(color);
    for (const PutTemplates& entry : Templates) {
        // The first entry for a channel wins; a later one with the same channel is not merged in.
        if (entry.Channel == channel) {
            return GetRandomObject(entry);
        }
    }
    return {};
}

std::string SwapPrefabOnIsland::GetMaxChannel(eng::Color c) {
    // Ties go to the earlier test, so equal red and green give "R". Alpha competes too: if it
    // exceeds all three colours no test holds, and the last return gives "R".
    if (c.r >= c.a && c.r >= c.g && c.r >= c.b) {
        return "R";
    }
    if (c.g >= c.a && c.g >= c.r && c.g >= c.b) {
        return "G";
    }
    if (c.b >= c.r && c.b >= c.g && c.b >= c.a) {
        return "B";
    }
    return "R";
}

std::string SwapPrefabOnIsland::GetRandomObject(const PutTemplates& entry) {
    int total = 0;
    for (const PutTemplate& t : entry.templates) {
        total += t.Count;
    }
    // An empty list or nothing but zero weights leaves nothing to draw from.
    if (total <= 0) {
        return {};
    }
    // With weights 1 and 3 the total is 4. A k of 0 drops to -1 at the first template and picks
    // it, while 1, 2 and 3 stay at 0 or above there and drop below 0 at the second. A template of
    // weight 0 cannot be picked, as it does not lower k.
    int k = eng::Random::range(0, total);
    for (const PutTemplate& t : entry.templates) {
        k -= t.Count;
        if (k < 0) {
            return t.Object;
        }
    }
    return {};
}

}  // namespace MEditor::Helper
