#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Image;
}  // namespace eng

namespace Veldrin::Interface::Game::Quests {

// The reward picture of an older-format quest: its object's image shows "icon/" + ImagePath.
class QuestRewardBox : public eng::Component {
    ENGINE_COMPONENT(QuestRewardBox)
public:
    static void reflect(eng::Reflector& r);

    eng::ReactiveProperty<std::string> ImagePath;

    // The empty path hides the box; any other shows it with that icon.
    void SetImage(std::string path);

    void Awake() override;

private:
    void showIcon(const std::string& path);

    eng::Ref<eng::Image> _image;
};

}  // namespace Veldrin::Interface::Game::Quests
