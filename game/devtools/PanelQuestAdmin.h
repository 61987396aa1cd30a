#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace eng

namespace Veldrin::Incendent {
class Incendent;
}

// The quest-state editor: every quest of the definitions, group by group in pages of up to 29 rows,
// each marked completed or not in the current save slot.
class PanelQuestAdmin : public eng::Component {
    ENGINE_COMPONENT(PanelQuestAdmin)
public:
    static void reflect(eng::Reflector& r);

    eng::ReactiveProperty<int> PageIndex{0};
    std::vector<eng::Ref<eng::GameObject>> QuestPagesList;
    // Template paths of a row and of a page.
    std::string QuestAdminPrefab;
    std::string QuestContainerPrefab;
    eng::Ref<eng::Text> PageNumText;
    eng::ReactiveProperty<bool> StartPage{true};
    eng::ReactiveProperty<bool> EndPage;
    eng::Ref<eng::Button> PrevButton;
    eng::Ref<eng::Button> NextButton;
    eng::Ref<eng::Transform> PagesContainer;

    void Awake() override;

    void Show();
    void Hide();
    void PrevBtnClick();
    void NextBtnClick();
    // Builds the pages of every group; nothing without a game in a slot.
    void UpdateQuest();

    // A group's incidents with those the slot has started or completed first, each part in
    // definition order.
    static std::vector<std::shared_ptr<Veldrin::Incendent::Incendent>> Ordered(
        const std::vector<std::shared_ptr<Veldrin::Incendent::Incendent>>& group);

private:
    void paging(int index);
};
