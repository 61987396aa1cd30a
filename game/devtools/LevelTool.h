#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Engine;
}  // namespace eng

// Runs one level-design helper on a scene of the game's content, headless, and writes the changed
// scene document to a file of its own; content is only read.
class LevelTool {
public:
    struct Options {
        std::string tool;                   // "Component.Operation": "SetOnGround.Set"
        std::vector<std::string> scenes;    // scenes under content/scenes, loaded together: {"Island_1"}
        std::string object;                 // the path of the object the helper is on
        std::vector<std::string> settings;  // "field=value" for the helper's fields; a list "a;b"
        std::filesystem::path output;       // where the changed document goes; a folder for several
        // In place of scenes: a template or a folder of templates under content ("prefab/Buildings"),
        // each placed alone, the helper on its root unless `object` names another of its objects.
        std::string templates;
    };

    // 0 on success; otherwise the message names what is wrong, nothing is written, and the status is 1.
    static int Run(eng::Engine& engine, const Options& options, std::string& message);
};
