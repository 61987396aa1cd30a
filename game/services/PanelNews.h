#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Tween.h"
#include "game/services/News.h"

namespace eng {
class GameObject;
class RectTransform;
class Transform;
}  // namespace eng

class PanelNewsInfo;
class PanelNewsTemplate;

// The news window over the in-game menu: the list of news cards and the two detail panels that slide
// past each other when another card is picked, and the makers' three social pages. Its list is the
// catalogue merged with the player's read marks, taken when the user interface has loaded.
class PanelNews : public eng::Component {
    ENGINE_COMPONENT(PanelNews)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kShowSeconds = 1;
    static constexpr float kHideSeconds = 0.4f;
    static constexpr float kSlideSeconds = 1;

    eng::Ref<eng::RectTransform> PanelContentRectTransform;
    // Inactive in the scene; copied for every card.
    eng::Ref<eng::RectTransform> PanelTemplateRectTransform;
    eng::Ref<PanelNewsInfo> NewsInfo;
    eng::Ref<PanelNewsInfo> NewsInfoSecond;
    eng::Ref<eng::Transform> TransformToScale;
    eng::Ref<eng::GameObject> NewsIndicator;

    float TemplateHight = 0;
    // True while no slide runs: a card pressed during one is ignored.
    bool InfoAnimationComplete = true;

    // When the user interface has loaded: the card height, the two detail panels, and the list.
    void Initialize();
    void UpdateNotLoockedIndicator() {}

    void Show();
    void Hide();
    // Opens the selected entry's link.
    void OnButtonClick();
    void OnVKBtnClick();
    void OnFBBtnClick();
    void OnYouTubeBtnClick();

    void SelectSlot(int id);
    // Marks the entry read and keeps the mark in the player's copy.
    void MarkRead(int id);

    bool isShown() const { return _isShown; }
    int selectedSlot() const { return _selectSlot; }
    const std::vector<News>& currentNews() const { return _currentNews; }
    void setCurrentNews(std::vector<News> news) { _currentNews = std::move(news); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildList();
    PanelNewsTemplate* card(int index);
    PanelNewsInfo* panel(int index) const;
    void ShowNewsAnimation();
    void onHidden();

    std::vector<eng::Ref<PanelNewsTemplate>> _childObject;
    bool _isInit = false;
    int _selectSlot = -1;
    std::vector<News> _currentNews;
    bool _isShown = false;
    std::vector<eng::Ref<PanelNewsInfo>> _panels;
    int _currentPanel = -1;
    int _toMovePanel = -1;
    std::string _link;
    eng::Tween scaleTween_;
};
