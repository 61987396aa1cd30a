/*
 * Reads the news catalogue out of an XML document through DesignDocument, checked against a table
 * of known elements and attributes. The callback fills the catalogue from the root: first the
 * shelf life, then the entries in document order. Problems go into the caller's error list.
 */
#include "game/services/NewsCollection.h"

#include <optional>

#include "game/core/DesignDocument.h"
#include "platform/text/Numbers.h"

namespace Assets::Scripts::Parse::NewsCollection {

namespace {

const DesignNames kNames{{
    {"news_collection", {"shelf_life"}, {"news"}},
    // The wrapper and its entries share the element name "news".
    {"news", {"name", "link", "title", "text", "imagePath", "is_new", "date"}, {"news"}},
}};

}  // namespace

std::shared_ptr<NewsCollection> NewsCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<NewsCollection>(path);
}

std::shared_ptr<NewsCollection> NewsCollection::LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors) {
    return DesignDocument::Read<NewsCollection>(
        text, source, kNames, errors, [&](NewsCollection& catalogue, const pugi::xml_node& root) {
            if (pugi::xml_attribute shelf = root.attribute("shelf_life")) {
                if (const std::optional<int> days = plat::parseInt(shelf.value())) {
                    catalogue.Shelf_life = *days;
                } else {
                    // Shelf_life keeps its default of 0 here, so a bad number costs the expiry and
                    // not the catalogue.
                    errors.push_back(DesignDocument::Where(root) + "shelf_life \"" + shelf.value() +
                                     "\" is not a whole number; every entry is kept");
                }
            }
            // child() returns the first element of that name, so entries in a second wrapper would
            // not be read.
            DesignDocument::ReadEntries<::News>(
                root.child("news"), "news", errors,
                [&](::News entry, const pugi::xml_node&) { catalogue.News.push_back(std::move(entry)); });
        });
}

}  // namespace Assets::Scripts::Parse::NewsCollection
