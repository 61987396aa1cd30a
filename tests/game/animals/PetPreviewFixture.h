#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/core/SceneOption.h"

namespace pettest {

// The few pieces of the in-game menu the previews and the species pages reach: the menu root, the pet
// tab and its detail panel with the model parent and the main area. The panels sit on an inactive
// object, so that none of their own set-up runs.
struct PetWindowParts {
    eng::GameObject* root = nullptr;
    eng::Transform* npcParent = nullptr;
    eng::GameObject* mainArea = nullptr;
    Veldrin::Interface::Game::Pet::PanelPetTame* tame = nullptr;

    PetWindowParts() {
        namespace Pet = Veldrin::Interface::Game::Pet;
        eng::GameObject* panels = eng::GameObject::Create("PagePet");
        panels->SetActive(false);
        auto* pet = panels->AddComponent<Pet::PanelPet>();
        tame = panels->AddComponent<Pet::PanelPetTame>();
        pet->panelPetTame = tame;
        // Away from the origin, so that local and world positions differ.
        npcParent = eng::GameObject::Create("NpcParent")->transform();
        npcParent->setPosition({0, -500, 40});
        tame->NpcParent = npcParent;
        mainArea = eng::GameObject::Create("PetWindow");
        tame->panelPetWindow = mainArea;
        root = eng::GameObject::Create("OptionMenu");
        root->AddComponent<SceneOption>()->panelPet = pet;
    }
};

}  // namespace pettest
