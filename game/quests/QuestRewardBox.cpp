/*
 * Shows a reward icon by way of a reactive path. SetImage switches the object on or off and stores
 * the path; the subscription made in Awake passes it to showIcon, which loads the sprite.
 */
#include "game/quests/QuestRewardBox.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/core/MyLoad.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Quests::QuestRewardBox, eng::Component,
                                "QuestRewardBox")

namespace Veldrin::Interface::Game::Quests {

void QuestRewardBox::reflect(eng::Reflector& r) {
    r.method("SetImage", &QuestRewardBox::SetImage);
}

void QuestRewardBox::Awake() {
    // The image is found before subscribing, because showIcon does nothing without it.
    _image = eng::Ref<eng::Image>(GetComponent<eng::Image>());
    ImagePath.Subscribe([this](const std::string& path) { showIcon(path); }).AddTo(this);
}

void QuestRewardBox::SetImage(std::string path) {
    // ImagePath keeps its earlier value while the box is hidden.
    if (path.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    ImagePath.setValue(std::move(path));
}

void QuestRewardBox::showIcon(const std::string& path) {
    // Nothing to show before the first path is set.
    if (path.empty() || !_image) {
        return;
    }
    const std::string icon = "icon/" + path;
    std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(icon, true);
    _image->setSprite(sprite ? sprite : eng::Sprite::missing(icon));
}

}  // namespace Veldrin::Interface::Game::Quests
