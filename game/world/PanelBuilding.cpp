/*
 * Fills a strip with one slot per building item the player carries in the selected category, and
 * passes the chosen item's name to build mode. Show picks the tab for an item, enters build mode
 * through the joystick and names the piece last. SetSelectType turns the lit toggle into
 * selectType and refills the strip through SetChild, which item events also call while the panel
 * is enabled. Toggles and selectTypes are paired by index, so their order must match. Slots are
 * reused between fills.
 */
#include "game/world/PanelBuilding.h"

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/Events.h"
#include "game/core/MenuSound.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/player/JoystickController.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/BuildScript.h"
#include "game/world/PanelBuildingSlotTemplate.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelBuilding, eng::Component,
                                "PanelBuilding")

namespace Veldrin::Interface::Game::Building {

namespace {

// The stack and its catalogue entry are tested before the property is read, so an empty stack or
// an item without an entry counts as not buildable.
bool isBuildingItem(const ItemStack& item) {
    return item && item->itemInfo && item->itemInfo->properties.is_for_build;
}

// Building needs firm ground and the player's own feet: not on the pet, not in or on the water, and
// only in regions that allow it.
bool canBuildHere() {
    if (MyPlayer::instance().pet.isRiding) {
        return false;
    }
    // Without a character in the scene the water check is skipped, not failed.
    if (const ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
        character && (character->inWater || character->onWater)) {
        return false;
    }
    const SceneIsland* island = SceneIsland::instance;
    // A region forbids building only through its scene's canBuild; with no island or no current
    // scene, building is allowed.
    return !island || !island->CurrentScene || island->CurrentScene->canBuild;
}

}  // namespace

void PanelBuilding::reflect(eng::Reflector& r) {
    r.field("buildScript", &PanelBuilding::buildScript)
        .field("joystick", &PanelBuilding::joystick)
        .field("panelContentRectTransform", &PanelBuilding::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelBuilding::panelTemplateRectTransform)
        .field("selectTypes", &PanelBuilding::selectTypes)
        .field("toggleGroup", &PanelBuilding::toggleGroup)
        .method("SetBuildType", &PanelBuilding::SetBuildType)
        .method("SetSelectType", static_cast<void (PanelBuilding::*)()>(&PanelBuilding::SetSelectType));
}

// The strip stays hidden outside build mode, so the search takes inactive ones too.
PanelBuilding* PanelBuilding::instance() {
    // The search runs again whenever the cached reference is empty, so while no panel exists each
    // call pays for a full search.
    static eng::Ref<PanelBuilding> cached;
    if (!cached) {
        cached = eng::Ref<PanelBuilding>(eng::FindObjectOfType<PanelBuilding>(true));
    }
    return cached.get();
}

void PanelBuilding::Show(const ItemStack& item) {
    if (!item || !item->itemInfo || !canBuildHere()) {
        return;
    }
    // A type missing from selectTypes falls back to the first tab. With the default list,
    // BuildingsInterior gives tab 2.
    std::size_t tab = 0;
    for (std::size_t i = 0; i < selectTypes.size(); ++i) {
        if (selectTypes[i] == item->itemInfo->type) {
            tab = i;
            break;
        }
    }
    // All toggles go off before one goes on, because SetSelectType takes the first lit toggle: an
    // earlier one left on would win over the tab chosen here.
    for (const eng::Ref<eng::Toggle>& toggle : toggleGroup) {
        if (toggle) {
            toggle->setIsOn(false);
        }
    }
    if (tab < toggleGroup.size() && toggleGroup[tab]) {
        toggleGroup[tab]->setIsOn(true);
    }
    // Entering build mode shows this strip, whose enabling returns build mode to idle: the piece is
    // chosen after it.
    if (joystick) {
        joystick->SetActionBtn(true);
    }
    SetBuildType(item->itemInfo->itemName);
}

// Build mode is driven through its handlers by name, as the HUD's buttons drive it.
void PanelBuilding::SetBuildType(const std::string& name) {
    if (buildScript) {
        buildScript->callMethod("SetBuildType", name);
    }
}

void PanelBuilding::SetSelectType() {
    std::size_t tab = 0;
    for (std::size_t i = 0; i < toggleGroup.size(); ++i) {
        if (toggleGroup[i] && toggleGroup[i]->isOn()) {
            tab = i;
            break;
        }
    }
    // With five toggles and four types, a lit fifth toggle gives tab 4, which has no type and
    // falls back to 0. If selectTypes is empty, selectType keeps its value.
    if (tab >= selectTypes.size()) {
        tab = 0;
    }
    if (tab < selectTypes.size()) {
        selectType = selectTypes[tab];
    }
    SetChild();
    if (buildScript) {
        buildScript->callMethod("SetBuildTypeMove");
    }
}

// Toggles are matched by object name here, not by index, so each tab's object must be named
// exactly like its enum value. When no name matches, all tabs end up off. This overload does not
// itself refill the strip.
void PanelBuilding::SetSelectType(WeaponType type) {
    selectType = type;
    const std::string name = eng::enumName(type);
    for (const eng::Ref<eng::Toggle>& toggle : toggleGroup) {
        if (toggle) {
            toggle->setIsOn(toggle->gameObject()->name() == name);
        }
    }
}

void PanelBuilding::SetChild() {
    // A hidden strip is filled when it is shown; this also keeps a closing scene from making slots.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    selectItems = MyPlayer::instance().items.GetItemsTypeWithStack(selectType);
    if (panelContentRectTransform && panelTemplateRectTransform) {
        // The content is as wide as its slots side by side: five items with a 60 wide model give
        // 300. The height is kept, and spacing between slots is not counted.
        const float width = panelTemplateRectTransform->rect().width * static_cast<float>(selectItems.size());
        panelContentRectTransform->setSizeDelta({width, panelContentRectTransform->sizeDelta().y});
    }
    for (std::size_t i = 0; i < selectItems.size(); ++i) {
        if (PanelBuildingSlotTemplate* made = slot(i)) {
            made->SetTemplate(selectItems[i]);
        }
    }
    // Surplus slots are hidden, not destroyed, so a later, longer list can use them again. With
    // six slots and four items, slots 4 and 5 are hidden.
    for (std::size_t i = selectItems.size(); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
}

PanelBuildingSlotTemplate* PanelBuilding::slot(std::size_t index) {
    // Slots are appended until the index exists: with one slot present, asking for index 3 makes
    // three more. A failure returns null, and SetChild skips that item.
    while (childObject.size() <= index) {
        if (!panelTemplateRectTransform || !panelContentRectTransform) {
            eng::Log::warning("PanelBuilding " + gameObject()->path() + ": no slot model or content");
            return nullptr;
        }
        eng::GameObject* copy = eng::Instantiate(*panelTemplateRectTransform->gameObject(),
                                                 panelContentRectTransform->transform());
        auto* made = copy ? copy->GetComponent<PanelBuildingSlotTemplate>() : nullptr;
        if (!made) {
            eng::Log::warning("PanelBuilding " + gameObject()->path() + ": the slot model has no slot");
            return nullptr;
        }
        copy->SetActive(true);
        copy->setName("Item_" + std::to_string(childObject.size()));
        copy->transform()->setLocalScale(eng::Vector3::one());
        // The copy needs this link for its press to reach SetBuildType; without it BtnClick does
        // nothing.
        made->panelBuilding = eng::Ref<PanelBuilding>(this);
        childObject.emplace_back(made);
    }
    return childObject[index].get();
}

void PanelBuilding::OnEnable() {
    MenuSound::BuildMode();
    // Item changes went unheard while the panel was disabled, so the strip is refilled on
    // enabling, not just from the next event on.
    SetSelectType();
    Events::instance().AddListener(this, &PanelBuilding::OnItemUpdateCount);
    Events::instance().AddListener(this, &PanelBuilding::OnItemDelete);
}

void PanelBuilding::OnDisable() {
    // Leaving also sends SetBuildTypeMove to build mode; the refill inside is skipped if the
    // object is already inactive.
    SetSelectType();
    Events::instance().RemoveListener(this, &PanelBuilding::OnItemUpdateCount);
    Events::instance().RemoveListener(this, &PanelBuilding::OnItemDelete);
}

void PanelBuilding::OnItemUpdateCount(EventItemUpdateCount& e) {
    // The category is not compared, so a change to a stone piece also refills a strip showing
    // wood.
    if (isBuildingItem(e.item)) {
        SetChild();
    }
}

void PanelBuilding::OnItemDelete(EventItemDelete& e) {
    if (isBuildingItem(e.item)) {
        SetChild();
    }
}

}  // namespace Veldrin::Interface::Game::Building
