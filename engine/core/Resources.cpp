/*
 * Turns extensionless content paths into files under one content root, and those files into text,
 * template and sprite assets. Load in the header looks in the shared cache first, then calls
 * resolve to check the path and try the type's extensions, and passes the file found to that
 * type's loadFile. A failure travels back as a null result plus an error string, which logMissing
 * reports. The root override and the cache are static state, so changing the root also has to
 * empty the cache.
 */
#include "engine/core/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Picture.h"

namespace eng {

namespace {
// An empty path means no override. The function-local static is built on first use, so static
// initialisers elsewhere can call this.
std::filesystem::path& rootOverride() {
    static std::filesystem::path root;
    return root;
}

// Binary mode keeps the bytes as stored, which PNG data needs on Windows. An empty file is a
// success with empty text; error is written only when the file does not open.
bool readFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

std::filesystem::path Resources::contentRoot() {
    // The first source that is set wins: override, environment variable, compiled-in folder, then
    // "content" relative to the working directory. It is worked out again on each call.
    if (!rootOverride().empty()) {
        return rootOverride();
    }
    if (const char* env = std::getenv("ISLAND_CONTENT_DIR"); env && *env) {
        return env;
    }
#ifdef ISLAND_CONTENT_DIR
    return ISLAND_CONTENT_DIR;
#else
    return "content";
#endif
}

void Resources::setContentRoot(std::filesystem::path root) {
    rootOverride() = std::move(root);
    // Cache keys hold type and path but not the root, so old entries would hide the files under
    // the new one.
    cacheFor().clear();
}

// One map serves all asset types. The type in the key lets the same path be loaded as TextAsset
// and as Template, and makes the static_pointer_cast in Load valid.
Resources::Cache& Resources::cacheFor() {
    static Cache cache;
    return cache;
}

void Resources::UnloadUnusedAssets() {
    cacheFor().clear();
}

bool Resources::isSafePath(std::string_view path) {
    // A backslash separates folders on Windows, so "..\x" would pass below as one harmless-looking
    // part. A NUL would cut the name short in system calls.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= matters for a trailing slash: for "data/" start becomes 5, equal to the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions,
                                                        std::string& error) {
    if (!isSafePath(path)) {
        error = "not a content path";
        return std::nullopt;
    }
    const std::filesystem::path base = contentRoot() / std::filesystem::path(std::string(path));
    // Order decides between files of one name: for a TextAsset, items.xml wins over items.csv.
    for (const std::string& ext : extensions) {
        std::filesystem::path candidate = base;
        // Appending keeps dots in the name: "icon.big" becomes "icon.big.png", where
        // replace_extension would give "icon.png".
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    error = "no such resource";
    return std::nullopt;
}

// Load does not cache failures, so asking again for a missing path searches and logs again.
void Resources::logMissing(std::string_view path, const std::string& error) {
    Log::warning("resource \"" + std::string(path) + "\" not loaded: " + error);
}

std::shared_ptr<TextAsset> TextAsset::loadFile(const std::filesystem::path& file, std::string_view,
                                               std::string& error) {
    auto asset = std::make_shared<TextAsset>();
    if (!readFile(file, asset->text_, error)) {
        return nullptr;
    }
    return asset;
}

std::shared_ptr<TextAsset> TextAsset::fromText(std::string text) {
    auto asset = std::make_shared<TextAsset>();
    asset->text_ = std::move(text);
    return asset;
}

std::shared_ptr<Template> Template::loadFile(const std::filesystem::path& file, std::string_view path,
                                             std::string& error) {
    std::string text;
    if (!readFile(file, text, error)) {
        return nullptr;
    }
    // The resource path with ".xml" added names the document, not the full file path. A parse
    // error is logged here as an error, then again by Load as a warning.
    auto doc = parseDocument(std::string(path) + ".xml", text, true, error);
    if (!doc) {
        Log::error(error);
        return nullptr;
    }
    auto asset = std::make_shared<Template>();
    asset->document_ = std::move(doc);
    return asset;
}

std::shared_ptr<Sprite> Sprite::create(int width, int height, const float (&border)[4]) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width_ = std::max(0, width);
    sprite->height_ = std::max(0, height);
    std::copy(std::begin(border), std::end(border), sprite->border_);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::missing(std::string_view path) {
    auto sprite = create(64, 64);
    sprite->setPath(std::string(path));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::fromPicture(Picture picture, std::string_view key) {
    // The size has to be read before the next line moves the picture away.
    auto sprite = create(picture.width(), picture.height());
    sprite->picture_ = std::make_shared<const Picture>(std::move(picture));
    sprite->setPath(std::string(key));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::loadFile(const std::filesystem::path& file, std::string_view,
                                         std::string& error) {
    std::string bytes;
    if (!readFile(file, bytes, error)) {
        return nullptr;
    }
    // Only the header: the size is all layout needs. A picture that does not read is still found (what
    // refers to it keeps working) but has no size, and the log names it.
    int width = 0, height = 0, channels = 0;
    // The size test comes first because stb takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        Log::warning(file.string() + ": not a readable PNG picture; the sprite has no size");
        width = height = 0;
    }
    float border[4] = {0, 0, 0, 0};
    std::filesystem::path borderFile = file;
    borderFile.replace_extension(".border");
    std::string borderText;
    std::error_code ec;
    // The border file is optional. Load looks at error only when the asset is null, so text left
    // there by a failed border read does no harm.
    if (std::filesystem::exists(borderFile, ec) && readFile(borderFile, borderText, error)) {
        int found = 0;
        const bool parsed = detail::parseFloats(borderText, border, 4, found) && found == 4;
        const bool sane = std::all_of(std::begin(border), std::end(border),
                                      [](float b) { return std::isfinite(b) && b >= 0; });
        if (!parsed || !sane) {
            Log::warning(borderFile.string() +
                         ": expected four borders \"left,bottom,right,top\"; the sprite has none");
            // Resets all four, since parsing may have filled some: "4,-1,4,4" ends as no border,
            // not as three good sides.
            std::fill(std::begin(border), std::end(border), 0.0f);
        }
    }
    auto sprite = create(width, height, border);
    sprite->file_ = file;
    return sprite;
}

}  // namespace eng
