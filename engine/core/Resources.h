#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace eng {

struct DocumentDesc;
class Picture;

// A text document (XML, CSV, JSON, plain text).
class TextAsset : public Asset {
public:
    const std::string& text() const { return text_; }
    static std::vector<std::string> extensions() { return {".xml", ".csv", ".txt", ".json"}; }
    static std::shared_ptr<TextAsset> loadFile(const std::filesystem::path& file, std::string_view path,
                                               std::string& error);
    static std::shared_ptr<TextAsset> fromText(std::string text);

private:
    std::string text_;
};

// An object template (content/prefabs/..., an XML document with one root object).
class Template : public Asset {
public:
    const DocumentDesc& document() const { return *document_; }
    const std::shared_ptr<const DocumentDesc>& sharedDocument() const { return document_; }
    static std::vector<std::string> extensions() { return {".xml"}; }
    static std::shared_ptr<Template> loadFile(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);

private:
    std::shared_ptr<const DocumentDesc> document_;
};

// A picture for the UI: its size in pixels (read from the PNG header) and an optional nine-slice
// border (left, bottom, right, top pixels) from a "<name>.border" file beside it holding "l,b,r,t".
// The pixels themselves are read by the drawing back end.
class Sprite : public Asset {
public:
    static std::vector<std::string> extensions() { return {".png"}; }
    static std::shared_ptr<Sprite> loadFile(const std::filesystem::path& file, std::string_view path,
                                            std::string& error);
    // A sprite of a given size, for code that builds its pictures.
    static std::shared_ptr<Sprite> create(int width, int height, const float (&border)[4] = {0, 0, 0, 0});
    // What a sprite field holds when its picture does not load: no file, so the window draws the
    // placeholder, and the path it was asked by.
    static std::shared_ptr<Sprite> missing(std::string_view path);
    // A sprite drawn from a picture in memory (a downloaded one); `key` names it for the texture cache,
    // so sprites of one key share a texture.
    static std::shared_ptr<Sprite> fromPicture(Picture picture, std::string_view key);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::filesystem::path& file() const { return file_; }
    // Left, bottom, right, top.
    const float* border() const { return border_; }
    bool hasBorder() const { return border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0; }
    // The pixels of a sprite made from a picture; null for one drawn from its file.
    const Picture* picture() const { return picture_.get(); }

private:
    std::filesystem::path file_;
    std::shared_ptr<const Picture> picture_;
    int width_ = 0;
    int height_ = 0;
    float border_[4] = {0, 0, 0, 0};
};

// Loads content by path without extension under the content folder ("data/items", "prefabs/ui/ItemCell").
class Resources {
public:
    static std::filesystem::path contentRoot();
    static void setContentRoot(std::filesystem::path root);

    // Null when nothing is at the path (logged with the path); loaded assets are kept until Unload.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        ++loadCalls_;
        const auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& cache = cacheFor();
        if (auto it = cache.find(key); it != cache.end()) {
            return std::static_pointer_cast<T>(it->second);
        }
        std::string error;
        std::shared_ptr<T> asset;
        if (auto file = resolve(path, T::extensions(), error)) {
            asset = T::loadFile(*file, path, error);
        }
        if (!asset) {
            logMissing(path, error);
            return nullptr;
        }
        static_cast<Asset&>(*asset).path_ = std::string(path);
        cache[key] = asset;
        return asset;
    }

    // Drops the cache (what nothing else holds is freed).
    static void UnloadUnusedAssets();
    // The file a resource path names, or nullopt; paths that leave the content folder are refused.
    static std::optional<std::filesystem::path> resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions,
                                                        std::string& error);
    static bool isSafePath(std::string_view path);
    // How often Load was asked, for tests of caches built on top.
    static std::size_t loadCalls() { return loadCalls_; }

private:
    using Cache = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>;
    static Cache& cacheFor();
    static void logMissing(std::string_view path, const std::string& error);
    static inline std::size_t loadCalls_ = 0;
};

}  // namespace eng

// The asset types of the render layer, so that a Load of them needs only this header.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
