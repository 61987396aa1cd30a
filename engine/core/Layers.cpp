/*
 * Keeps one table of 32 layer names and one list of layer pairs that ignore each other. The
 * lookups first call readContentLayers, which loads "data/layers" when the content folder is not
 * the one read last. Layers::define writes straight to the table without that read, so the order
 * of a definition and the first lookup matters. LayerMask builds its bits and numbers on the same
 * lookups.
 */
#include "engine/core/Layers.h"

#include <pugixml.hpp>

#include <array>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
std::array<std::string, 32> defaults() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = defaults();
    return n;
}
std::vector<std::pair<int, int>>& ignores() {
    static std::vector<std::pair<int, int>> pairs;
    return pairs;
}
// The content folder the game's layers were read from; they are read again for another one.
std::optional<std::filesystem::path>& contentRead() {
    static std::optional<std::filesystem::path> read;
    return read;
}

// The game's layers, from "data/layers" (<layers><layer id="8" name="Terrain"/>...</layers>) when the
// content has that document; read once, at the first lookup.
void readContentLayers() {
    const std::filesystem::path root = Resources::contentRoot();
    // An empty optional equals no path, so the first lookup gets past this check.
    if (contentRead() == root) {
        return;
    }
    // On the very first read the table is left alone, so names given through define() before it
    // survive unless the document names the same id. A change of folder starts from the defaults
    // again, or the old content's names would linger.
    if (contentRead()) {
        names() = defaults();
    }
    ignores().clear();
    // Marked before the file is looked for, so a missing or malformed document is not tried again
    // at each lookup.
    contentRead() = root;
    std::string error;
    const auto file = Resources::resolve("data/layers", {".xml"}, error);
    if (!file) {
        return;
    }
    pugi::xml_document document;
    if (!document.load_file(file->c_str())) {
        Log::warning("layers: " + file->string() +
                     " is not a well-formed document; only the engine's layers");
        return;
    }
    for (const pugi::xml_node layer : document.child("layers").children("layer")) {
        // A missing id becomes -1, which the range check below turns away; one bad entry is
        // skipped and the rest are still read.
        const int id = layer.attribute("id").as_int(-1);
        const std::string name = layer.attribute("name").as_string();
        if (id < 0 || id > 31 || name.empty()) {
            Log::warning("layers: " + file->string() +
                         ": a layer needs an id from 0 to 31 and a name, not id \"" +
                         layer.attribute("id").as_string() + "\" name \"" + name + "\"");
            continue;
        }
        names()[static_cast<std::size_t>(id)] = name;
    }
    // The names are in by now, and this folder is marked read: the lookup reads nothing again.
    for (const pugi::xml_node ignore : document.child("layers").children("ignore")) {
        const std::string a = ignore.attribute("layer").as_string();
        const std::string b = ignore.attribute("other").as_string();
        const auto la = Layers::nameToLayer(a), lb = Layers::nameToLayer(b);
        if (!la || !lb) {
            Log::warning("layers: " + file->string() + ": an ignored pair needs two known layers, not \"" + a +
                         "\" and \"" + b + "\"");
            continue;
        }
        // With Terrain as layer 8, the pair "Ignore Raycast" and "Terrain" is stored as (2, 8), in
        // the order written.
        ignores().emplace_back(*la, *lb);
    }
}
}  // namespace

std::optional<int> Layers::nameToLayer(std::string_view name) {
    readContentLayers();
    for (int i = 0; i < 32; ++i) {
        // Unnamed slots hold empty strings; without the first test, looking up "" would give the
        // first free slot, 3 in the default table. When two layers share a name, the lowest number
        // wins.
        if (!names()[static_cast<std::size_t>(i)].empty() && names()[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::string Layers::layerToName(int layer) {
    readContentLayers();
    return layer >= 0 && layer < 32 ? names()[static_cast<std::size_t>(layer)] : std::string();
}

bool Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= 32 || name.empty()) {
        return false;
    }
    names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void Layers::resetToDefaults() {
    names() = defaults();
    ignores().clear();
    // Forgetting the folder makes the next lookup read the document again on top of the defaults.
    contentRead().reset();
}

std::vector<std::pair<int, int>> Layers::ignoredCollisions() {
    readContentLayers();
    return ignores();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        if (auto layer = Layers::nameToLayer(name)) {
            // The shift is unsigned because layer 31 lands in the sign bit. "Default" and "UI"
            // give 1 | 32 = 33.
            mask |= static_cast<int>(1u << static_cast<unsigned>(*layer));
        } else {
            Log::warning("LayerMask: there is no layer named \"" + std::string(name) + "\"");
        }
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Layers::nameToLayer(name).value_or(-1);
}

std::string LayerMask::LayerToName(int layer) {
    return Layers::layerToName(layer);
}

}  // namespace eng
