#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Currency.h"
#include "game/core/TextLabel.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

class EventUpdateBalance;

// An on-screen counter of one currency that follows its changes.
class BalanceWindow : public eng::Component {
    ENGINE_COMPONENT(BalanceWindow)
public:
    Currency currency = Currency::GOLD;
    // The object whose "Text" label shows the amount; this object when unset.
    eng::Ref<eng::GameObject> textFild;
    // Optional: the object whose "Image" shows the currency icon.
    eng::Ref<eng::GameObject> imgIcon;
    bool isListener = false;

    // What the label shows, kept also when there is no label.
    std::string shownText;
    // The icon shown, when imgIcon is set and the currency has one.
    std::shared_ptr<eng::Sprite> icon;

    static void reflect(eng::Reflector& r);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdateBalance(EventUpdateBalance& record);

private:
    void Show();
    TextLabel label;
};
