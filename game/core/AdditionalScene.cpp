/*
 * Reads an extra scene's name and quality text from XML and turns that text into a searchable list
 * of numbers. ContainQualityLevel looks only at the list, so ConvertQualityLevels has to run after
 * loading and after a change to the text.
 */
#include "game/core/AdditionalScene.h"

#include <algorithm>
#include <string_view>

#include "platform/text/Numbers.h"
#include "platform/xml/XmlSerializer.h"

void AdditionalScene::xml(plat::XmlMap<AdditionalScene>& m) {
    m.attribute("name", &AdditionalScene::name);
    m.attribute("quality_levels_string", &AdditionalScene::quality_levels_string);
}

bool AdditionalScene::ConvertQualityLevels(std::string* badPiece) {
    std::vector<int> levels;
    bool ok = true;
    // Empty text gives an empty list and counts as success.
    if (!quality_levels_string.empty()) {
        std::string_view text = quality_levels_string;
        std::size_t start = 0;
        while (true) {
            std::size_t comma = text.find(',', start);
            std::string_view piece =
                text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // "1,x,3" yields 1 and 3, returns false and reports "x"; later bad pieces do not
            // replace the first.
            if (auto level = plat::parseInt(piece)) {
                levels.push_back(*level);
            } else if (ok) {
                ok = false;
                if (badPiece) {
                    *badPiece = std::string(piece);
                }
            }
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    quality_levels = std::move(levels);
    return ok;
}

bool AdditionalScene::ContainQualityLevel(int level) const {
    return std::find(quality_levels.begin(), quality_levels.end(), level) != quality_levels.end();
}
