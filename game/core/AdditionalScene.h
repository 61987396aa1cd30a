#pragma once

#include <string>
#include <vector>

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// An extra scene of a region, present at some graphics quality levels (element "additional_scene").
class AdditionalScene {
public:
    std::string name;
    // Comma-separated quality levels, e.g. "1,2".
    std::string quality_levels_string;
    // Filled by ConvertQualityLevels.
    std::vector<int> quality_levels;

    static void xml(plat::XmlMap<AdditionalScene>& m);

    // Replaces quality_levels with the levels of the text. A piece that is not a whole number is left
    // out; false, with the first such piece in `badPiece`, when there was one.
    bool ConvertQualityLevels(std::string* badPiece = nullptr);
    bool ContainQualityLevel(int level) const;
};
