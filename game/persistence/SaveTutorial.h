/*
 * Holds the tutorial's progress as two XML attributes, with static methods to load and save it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The tutorial's progress, per world type.
class SaveTutorial {
public:
    // These initial values are what NewTestCollections writes, so changing them changes where a
    // new record starts: quest on, step -1.
    bool TutorialQuest = true;
    int TutorialStep = -1;

    static constexpr const char* xmlType = "tutorial";

    static void xml(plat::XmlMap<SaveTutorial>& m) {
        m.attribute("tutorial_quest", &SaveTutorial::TutorialQuest);
        m.attribute("step", &SaveTutorial::TutorialStep);
    }

    // data{P}/tutorial
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveTutorial> LoadFromPersistentData();
    static void SaveCurrentTutorial(const SaveTutorial& tutorial);
};

}  // namespace Veldrin::Save
