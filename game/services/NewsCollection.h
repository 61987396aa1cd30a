#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/News.h"

namespace Assets::Scripts::Parse::NewsCollection {

// The news catalogue (root "news_collection" of "data/news"): the entries in display order and how
// many days an entry stays on the list after its date.
class NewsCollection {
public:
    static constexpr const char* kRoot = "news_collection";
    static constexpr const char* xmlType = kRoot;

    // Days after an entry's date that it is shown; 0 or less keeps every entry.
    int Shelf_life = 0;
    std::vector<::News> News;

    // Null, with a data error logged, when the document is missing, malformed or has another root. An
    // entry that does not read is reported and left out.
    static std::shared_ptr<NewsCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<NewsCollection> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors);

    std::vector<::News> GetNews() const { return News; }
};

}  // namespace Assets::Scripts::Parse::NewsCollection
