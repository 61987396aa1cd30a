/*
 * Maps keys to uploaded texture ids, so that later requests are answered from the map. sprite and
 * texture share that map: on a miss each reads its picture and passes it to add, which uploads it
 * or falls back to the placeholder. sprite notes a weak reference to its user and texture marks
 * the entry kept; sweep drops entries that have neither. An id of 0 stands for no texture.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {
// Sprites are known by the path they were loaded from; one built by code has only its file, if that.
std::string keyOf(const Sprite& sprite) {
    return sprite.path().empty() ? sprite.file().string() : sprite.path();
}
}  // namespace

TextureCache::TextureCache(Upload upload, Release release)
    : upload_(std::move(upload)), release_(std::move(release)) {}

TextureCache::~TextureCache() {
    // The release function must still work when the cache is destroyed. Entries go first, as some
    // may borrow the placeholder's id.
    for (auto& [key, entry] : entries_) {
        release(entry);
    }
    if (placeholder_) {
        release_(placeholder_);
    }
}

unsigned TextureCache::placeholder() {
    // An upload that returned 0 is tried again on the next call.
    if (!placeholder_) {
        placeholder_ = upload_(Picture::placeholder());
    }
    return placeholder_;
}

unsigned TextureCache::sprite(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) {
        return placeholder();
    }
    const std::string key = keyOf(*sprite);
    auto found = entries_.find(key);
    Entry* entry = found == entries_.end() ? nullptr : &found->second;
    if (!entry) {
        std::string error;
        std::optional<Picture> picture;
        if (const Picture* inMemory = sprite->picture()) {
            picture = *inMemory;
        } else if (sprite->file().empty()) {
            error = "sprite " + key + " has no picture file";
        } else {
            picture = Picture::readFile(sprite->file(), error);
        }
        entry = &add(key, picture, error);
    }
    // Each sprite object is noted once; without this check the list would grow with every request.
    const bool known = std::any_of(entry->sprites.begin(), entry->sprites.end(),
                                   [&](const std::weak_ptr<const Sprite>& s) { return s.lock() == sprite; });
    if (!known) {
        entry->sprites.push_back(sprite);
    }
    return entry->id;
}

unsigned TextureCache::texture(const std::string& path) {
    auto found = entries_.find(path);
    Entry* entry = found == entries_.end() ? nullptr : &found->second;
    if (!entry) {
        std::string error;
        std::optional<Picture> picture;
        if (auto file = Resources::resolve(path, Picture::extensions(), error)) {
            picture = Picture::readFile(*file, error);
        } else {
            error = "texture \"" + path + "\": " + error;
        }
        entry = &add(path, picture, error);
    }
    // Set on a hit too, so an entry first made for a sprite is no longer given up by sweep.
    entry->kept = true;
    return entry->id;
}

TextureCache::Entry& TextureCache::add(const std::string& key, const std::optional<Picture>& picture,
                                       const std::string& error) {
    Entry entry;
    if (picture) {
        entry.id = upload_(*picture);
    }
    if (!entry.id) {
        // Warned once a file: a broken picture drawn every frame would flood the log.
        if (warned_.insert(key).second) {
            // warned_ outlives the entries, so a file that fails again after a sweep stays quiet.
            Log::warning("render: " + (picture ? key + ": the picture cannot be uploaded" : error) +
                         "; the placeholder is drawn in its place");
        }
        entry.id = placeholder();
        entry.placeholder = true;
    }
    // Failures are stored as well, so a broken file is not read again on every request.
    return entries_[key] = std::move(entry);
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        std::erase_if(entry.sprites, [](const std::weak_ptr<const Sprite>& s) { return s.expired(); });
        if (!entry.kept && entry.sprites.empty()) {
            // Ids handed out earlier for this entry are no longer valid after this, so drawing
            // code has to ask for them again.
            release(entry);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::release(Entry& entry) {
    // A placeholder id is shared by other entries and must not be released through one of them.
    if (!entry.placeholder && entry.id) {
        release_(entry.id);
    }
    entry.id = 0;
}

}  // namespace eng
