#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Picture.h"

namespace eng {

class Sprite;

// The back end's textures by resource path: a sprite's and a material's (or the sky's) picture, read
// once and uploaded once however many draw it. A sprite's texture is given back by sweep once every
// sprite that used it is gone; a material's stays until the cache goes, since materials are plain
// values nobody holds. What cannot be read draws the shared placeholder and is warned about once a
// file. The upload and release functions do the drawing API's part, so the cache works without one.
class TextureCache {
public:
    using Upload = std::function<unsigned(const Picture&)>;
    using Release = std::function<void(unsigned)>;

    TextureCache(Upload upload, Release release);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a sprite's picture; the placeholder when its file does not read.
    unsigned sprite(const std::shared_ptr<const Sprite>& sprite);
    // The texture of a resource path ("textures/sea"); the placeholder when nothing readable is there.
    unsigned texture(const std::string& path);
    unsigned placeholder();

    // Gives back the textures whose sprites are all gone.
    void sweep();
    // How many paths have a texture now, for tests.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        unsigned id = 0;
        bool placeholder = false;  // shares placeholder_, which is released once, last
        bool kept = false;         // asked for by a material or the sky
        std::vector<std::weak_ptr<const Sprite>> sprites;
    };

    // The entry of a key read for the first time: its picture, or the placeholder and a warning.
    Entry& add(const std::string& key, const std::optional<Picture>& picture, const std::string& error);
    void release(Entry& entry);

    Upload upload_;
    Release release_;
    unsigned placeholder_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_set<std::string> warned_;
};

}  // namespace eng
