/*
 * Runs the pet window's detail panel: preview model, stats, colours, and buying, reviving, calling
 * and recalling. Set takes a species from the list and derives the rest from MyPlayer's pet and
 * pet collection. The button handlers change that data and then ask the list to refresh, which
 * comes back into Set for the selected species. Purchases are grouped with their save in a
 * SaveGeneration scope. Preview models are cached while the panel is enabled, and colour rows are
 * reused from species to species.
 */
#include "game/animals/PanelPetTame.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetInfo.h"
#include "game/animals/PanelPetInfoPlace.h"
#include "game/animals/PanelPetResTimerPanel.h"
#include "game/animals/PanelPetTameBuy.h"
#include "game/animals/PanelPetTameColor.h"
#include "game/animals/PetPanelUITouch.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/Balance.h"
#include "game/core/PanelOption.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneOption.h"
#include "game/core/SceneTemplate.h"
#include "game/economy/PanelRoulette.h"
#include "game/economy/PanelShop.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/TutorialController.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTame, eng::Component, "PanelPetTame")

namespace Veldrin::Interface::Game::Pet {

namespace {

constexpr const char* kModelFolder = "prefab/NPC_UI/";
constexpr float kModelYaw = 135;

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

void setText(const eng::Ref<eng::Text>& text, std::string value) {
    if (text) {
        text->setText(std::move(value));
    }
}

// A region that is not loaded, or has no scene record, counts as one without pets.
bool regionAllowsPets() {
    const SceneIsland* island = SceneIsland::instance;
    return island && island->CurrentScene && island->CurrentScene->usePet;
}

// A model template at that path, looked up without the loader's line for a missing one.
std::shared_ptr<eng::Template> modelTemplate(const std::string& path) {
    // The reason for a failed lookup is dropped, because GetModel may still try another path and
    // logs its own warning if that fails too.
    std::string error;
    if (!eng::Resources::resolve(path, eng::Template::extensions(), error)) {
        return nullptr;
    }
    return eng::Resources::Load<eng::Template>(path);
}

}  // namespace

void PanelPetTame::reflect(eng::Reflector& r) {
    r.field("txtName", &PanelPetTame::txtName)
        .field("txtHP", &PanelPetTame::txtHP)
        .field("txtDamage", &PanelPetTame::txtDamage)
        .field("NpcParent", &PanelPetTame::NpcParent)
        .field("PetUiCamera", &PanelPetTame::PetUiCamera)
        .field("panelPetWindow", &PanelPetTame::panelPetWindow)
        .field("panelPet", &PanelPetTame::panelPet)
        .field("panelPetTameBuy", &PanelPetTame::panelPetTameBuy)
        .field("panelPetInfo", &PanelPetTame::panelPetInfo)
        .field("panelPetInfoPlace", &PanelPetTame::panelPetInfoPlace)
        .field("panelBuy", &PanelPetTame::panelBuy)
        .field("btnSelectPet", &PanelPetTame::btnSelectPet)
        .field("btnUnSelectPet", &PanelPetTame::btnUnSelectPet)
        .field("btnBuyColor", &PanelPetTame::btnBuyColor)
        .field("colorContent", &PanelPetTame::colorContent)
        .field("colorTemplate", &PanelPetTame::colorTemplate)
        .field("ResPanel", &PanelPetTame::ResPanel)
        .field("PetPanelTouch", &PanelPetTame::PetPanelTouch)
        .field("CallButton", &PanelPetTame::CallButton)
        .field("RecallButton", &PanelPetTame::RecallButton)
        .field("TameButton", &PanelPetTame::TameButton)
        .field("InfoButton", &PanelPetTame::InfoButton)
        .field("_tameArrowPosition", &PanelPetTame::_tameArrowPosition)
        .field("_callArrowPosition", &PanelPetTame::_callArrowPosition)
        .method("ShowInfo", &PanelPetTame::ShowInfo)
        .method("BtnBuyClick", &PanelPetTame::BtnBuyClick)
        .method("BtnSelectPet", &PanelPetTame::BtnSelectPet)
        .method("BtnDeselectPet", &PanelPetTame::BtnDeselectPet)
        .method("BtnBuyColor", &PanelPetTame::BtnBuyColor);
}

// Serves both a new choice and a refresh of the current one. The parameter is a shared pointer of
// its own, so callers may pass npc itself.
void PanelPetTame::Set(std::shared_ptr<NPCTemplate> species) {
    setActive(panelPetWindow, true);
    if (panelPetInfo) {
        // Both pages reopen the pet window when they hide, so a refresh also brings the player
        // back from them to the window.
        panelPetInfo->Hide();
    }
    if (panelPetInfoPlace) {
        panelPetInfoPlace->Hide();
    }
    if (!species) {
        return;
    }
    // Compared before npc is replaced below; afterwards the old name would be gone.
    const bool sameSpecies = npc && npc->name == species->name;
    npc = std::move(species);
    // A new species starts at the active pet's colour when it is that pet, else at its first colour
    // bought; the same species keeps the colour the player picked.
    if (!sameSpecies) {
        const PlayerPet& pet = MyPlayer::instance().pet;
        const TamePetsInfo* info = nullptr;
        const auto& table = MyPlayer::instance().petCollection.pets;
        if (auto* entry = table ? table->Find(npc->name) : nullptr) {
            info = entry->get();
        }
        // If the active pet is this species in its second colour, the panel opens on that colour,
        // even when another colour was bought first.
        if (pet.id == npc->npc_id) {
            color = pet.color;
        } else if (info && !info->buyColor.empty()) {
            color = info->buyColor.front();
        } else {
            color = NPCColorEnum::NORMAL;
        }
    }
    showModel();

    setText(txtName, npc->GetNameLocalization());
    const PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    if (pets.isTame(npc->name)) {
        // A tamed pet shows current over maximum health with the fraction cut off, so 74.9 appears
        // as 74 before the slash. An untamed species shows its maximum alone.
        setText(txtHP, std::to_string(static_cast<int>(std::trunc(pets.GetHP(npc->name)))) + "/" +
                           std::to_string(npc->stats.max_hp));
    } else {
        setText(txtHP, std::to_string(npc->stats.max_hp));
    }
    setText(txtDamage, std::to_string(npc->stats.attack));
    UpdateBtn();
}

// The path for a colour picked by the player: model, colour rows and buttons follow, while the
// stats are left alone as they do not depend on colour.
void PanelPetTame::SetColor(NPCColorEnum petColor) {
    color = petColor;
    showModel();
    for (const auto& row : childObject) {
        if (row) {
            row->UpdateColor(color);
        }
    }
    UpdateSelectPet();
}

void PanelPetTame::showModel() {
    if (!npc) {
        return;
    }
    // The quality prefix is part of the name, so a change of quality makes the current model count
    // as a different one and replaces it.
    const std::string wanted = npc->name + QualityManager::prefixScene();
    if (CurrentNpc && CurrentNpc->name() == wanted) {
        return;
    }
    eng::GameObject* model = GetModel(npc->name);
    // The old model is hidden even when the new one could not be made, so a species without a
    // model shows an empty preview, not the previous animal.
    setActive(CurrentNpc, false);
    if (model) {
        model->SetActive(true);
    }
    CurrentNpc = model;
}

// Looks in the cache first and instantiates on a miss. Found or made, the model becomes the touch
// target and is turned back to its starting angle. Returns null when there is no template.
eng::GameObject* PanelPetTame::GetModel(const std::string& speciesName) {
    const std::string wanted = speciesName + QualityManager::prefixScene();
    eng::GameObject* model = nullptr;
    for (const auto& cached : models) {
        if (cached && cached->name().find(wanted) != std::string::npos) {
            model = cached.get();
            break;
        }
    }
    if (!model) {
        std::shared_ptr<eng::Template> found = modelTemplate(kModelFolder + wanted);
        // At low quality a species without its own reduced model falls back to the one under its
        // plain name.
        if (!found && QualityManager::isLow) {
            found = modelTemplate(kModelFolder + speciesName);
        }
        if (!found) {
            eng::Log::warning("PanelPetTame: no preview model " + std::string(kModelFolder) + wanted +
                              "; the window shows none");
            return nullptr;
        }
        model = eng::Instantiate(*found, NpcParent.get());
        if (!model) {
            return nullptr;
        }
        // The name includes the quality prefix even for the fallback model, because the cache
        // search and showModel recognise models by this name.
        model->setName(wanted);
        models.emplace_back(model);
    }
    if (PetPanelTouch) {
        PetPanelTouch->CurrentPet = model->transform();
    }
    // Undoes a rotation left on a cached model from its last showing.
    model->transform()->setLocalRotation(eng::Quaternion::euler(0, kModelYaw, 0));
    return model;
}

// A living tamed pet gets the colour rows. A dead one gets the purchase panel with the countdown,
// and an untamed one gets the purchase panel without it.
void PanelPetTame::UpdateBtn() {
    if (!npc) {
        return;
    }
    const PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    const bool tamed = pets.isTame(npc->name);
    if (tamed && !pets.isDie(npc->name)) {
        if (panelPetTameBuy) {
            panelPetTameBuy->Hide();
        }
        setActive(panelBuy, false);
        if (ResPanel) {
            ResPanel->Hide();
        }
        showColors();
    } else {
        setActive(panelBuy, true);
        if (ResPanel) {
            if (tamed) {
                ResPanel->Show(npc);
            } else {
                ResPanel->Hide();
            }
        }
        if (panelPetTameBuy) {
            panelPetTameBuy->Set(npc);
        }
        hideColors();
    }
    // Must come last, since it reads whether panelBuy was just shown or hidden.
    UpdateSelectPet();
}

// Shows at most one of the three buttons, and none while the purchase panel is up or in a region
// without pets.
void PanelPetTame::UpdateSelectPet() {
    const bool buyShown = panelBuy && panelBuy->activeSelf();
    if (!npc || buyShown || !regionAllowsPets()) {
        setActive(btnSelectPet, false);
        setActive(btnUnSelectPet, false);
        setActive(btnBuyColor, false);
        return;
    }
    const PlayerPet& pet = MyPlayer::instance().pet;
    // Species and colour must both match: with a pet out in one colour, looking at another colour
    // offers to call or buy that one, not to recall.
    const bool shownIsActive = pet.id == npc->npc_id && pet.color == color;
    const bool mustBuy = !shownIsActive && canBuyColor();
    setActive(btnUnSelectPet, shownIsActive);
    setActive(btnSelectPet, !shownIsActive && !mustBuy);
    setActive(btnBuyColor, mustBuy);
}

void PanelPetTame::showColors() {
    if (!npc) {
        return;
    }
    const std::size_t count = npc->tame.colors.size();
    // Rows are added only up to the largest number needed so far. With 3 rows and a species of 5
    // colours, 2 are made; a species of 2 colours then uses the first 2 and hides the other 3.
    while (childObject.size() < count && colorTemplate && colorContent) {
        eng::GameObject* made = eng::Instantiate(*colorTemplate, colorContent.get());
        if (!made) {
            break;
        }
        made->setName("Item_" + std::to_string(childObject.size()));
        made->transform()->setLocalScale(eng::Vector3::one());
        auto* row = made->GetComponent<PanelPetTameColor>();
        if (!row) {
            eng::Log::warning("PanelPetTame: the colour row template has no PanelPetTameColor");
            // This object is not kept in childObject, so hideColors could not reach it later; it
            // is switched off here.
            made->SetActive(false);
            break;
        }
        row->panelPetTame = this;
        childObject.emplace_back(row);
    }
    for (std::size_t i = 0; i < childObject.size(); ++i) {
        if (!childObject[i]) {
            continue;
        }
        if (i < count) {
            childObject[i]->Set(npc, static_cast<int>(i), color);
        } else {
            childObject[i]->Hide();
        }
    }
}

// The rows are hidden, not destroyed, so showColors can fill them again.
void PanelPetTame::hideColors() {
    for (const auto& row : childObject) {
        if (row) {
            row->Hide();
        }
    }
}

void PanelPetTame::ShowInfo() {
    if (!npc) {
        return;
    }
    setActive(panelPetWindow, false);
    if (panelPetInfo) {
        panelPetInfo->Show(npc);
    }
}

// One button for two purchases: it tames an untamed species and revives a dead one, both paid with
// the species' taming item. With too few items nothing is spent and the player is sent to where
// the species can be obtained.
void PanelPetTame::BtnBuyClick() {
    if (!npc) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    PlayerPetCollection& pets = player.petCollection;
    const bool tamed = pets.isTame(npc->name);
    // A living pet needs no revival: its items stay in the bag.
    if (tamed && !pets.isDie(npc->name)) {
        return;
    }
    const int needed = PanelPetTameBuy::Needed(*npc);
    if (player.items.GetItemCountByTemplateId(npc->tame.item) < needed) {
        sendToSource();
        return;
    }
    {
        // The items handed over, the pet and its timer commit together.
        Veldrin::SaveGeneration generation;
        // A price of zero skips the deletion but still goes through the taming or revival.
        if (needed > 0) {
            player.DeleteItem(npc->tame.item, needed);
        }
        if (tamed) {
            pets.Resurrect(npc);
            if (ResPanel) {
                ResPanel->Hide();
            }
            // The revival was paid for, so the waiting timer has no more work to do and goes in
            // the same save.
            if (PetTimerChecker::instance) {
                PetTimerChecker::instance->DeleteTimer(npc->name);
            }
        } else {
            pets.BuyPet(npc, NPCColorEnum::NORMAL);
        }
        // Called while generation is still alive, so the save belongs to the same group as the
        // changes above it.
        player.SaveAllInGame();
    }
    if (panelPet) {
        // The list's refresh selects its remembered row and so calls Set on this panel; without a
        // list, Set is called directly.
        panelPet->UpdateChild();
    } else {
        Set(npc);
    }
    // During the tutorial's taming step the pet is called out at once, and the tutorial moves on
    // to closing the window.
    if (TutorialController::IsActiveAt(TutorialController::TutorialSteps::Tame)) {
        BtnSelectPet();
        MyAnalytics::Tutorial(6);
        TutorialController::instance->SetStep(TutorialController::TutorialSteps::Close);
    }
}

// Reads npc without a check; BtnBuyClick has already made sure it is set.
void PanelPetTame::sendToSource() {
    using Shop::PanelShop;
    switch (npc->take) {
        case NPCTakeEnum::gold_gacha:
            PanelRoulette::Show(0);
            break;
        case NPCTakeEnum::offers: {
            // The shop tab is opened before the current shop panel is asked for, and the offer
            // page is skipped if there is still none.
            if (SceneOption::instance && SceneOption::instance->panelOption) {
                SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
            }
            if (PanelShop* shop = PanelShop::Current()) {
                shop->OpenSpecialOffer(SpectialOfferType::Special);
                MyAnalytics::ShopPageView(shop->selectType, "OTHER_TAB", shop->PageScrollerTab());
            }
            break;
        }
        case NPCTakeEnum::egg_laying:
            if (panelPetInfoPlace) {
                // Has to precede nothing that hides the page: the window goes off, then the place
                // page opens over it, and its Hide turns the window on again.
                setActive(panelPetWindow, false);
                panelPetInfoPlace->Show(npc);
            }
            break;
        // Sources without a case of their own go to the roulette with argument 1, whereas
        // gold_gacha uses 0.
        default:
            PanelRoulette::Show(1);
            break;
    }
}

// Calls the species in the colour being viewed, then refreshes so the recall button takes the
// place of the call button.
void PanelPetTame::BtnSelectPet() {
    if (!npc) {
        return;
    }
    MyPlayer::instance().petCollection.CallPet(npc->name, color);
    if (panelPet) {
        panelPet->UpdateChild();
    } else {
        Set(npc);
    }
}

void PanelPetTame::BtnDeselectPet() {
    // Acts on the active pet, whichever species the panel shows; the buttons offer it when the two
    // are the same.
    MyPlayer::instance().pet.PetRemove();
    if (panelPet) {
        panelPet->UpdateChild();
    } else if (npc) {
        Set(npc);
    }
}

// True for a tamed species when the colour is not owned yet and is among the offered ones. The
// last test matters because the default colour, NORMAL, need not be on a species' list.
bool PanelPetTame::canBuyColor() const {
    if (!npc) {
        return false;
    }
    const PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    if (!pets.isTame(npc->name) || pets.isBuyColor(npc->name, color)) {
        return false;
    }
    for (const NPCTemplateTameColor& offer : npc->tame.colors) {
        if (offer.color == color) {
            return true;
        }
    }
    return false;
}

void PanelPetTame::BtnBuyColor() {
    // Gold goes only for a colour the species can keep: tamed, offered and not owned yet.
    if (!canBuyColor()) {
        return;
    }
    const int cost = npc->GetColorCost(color);
    // A balance equal to the cost is enough: 100 gold buys a colour at 100, while 99 opens the
    // shop's gold section and changes nothing.
    if (Balance::golds() < static_cast<float>(cost)) {
        if (Shop::PanelShop* shop = Shop::PanelShop::Current()) {
            shop->SetSelectType(ShopItemType::GOLD);
        }
        return;
    }
    {
        Veldrin::SaveGeneration generation;
        // The price is passed as a negative amount, inside the same scope as the colour and the
        // save, so payment and purchase are kept together.
        Balance::Add(Currency::GOLD, static_cast<float>(-cost));
        MyPlayer::instance().petCollection.BuyColor(npc->name, color);
        MyPlayer::instance().SaveAllInGame();
    }
    // Refreshed after the purchase is recorded, so the rows and buttons read the new ownership.
    showColors();
    UpdateSelectPet();
}

void PanelPetTame::OnEnable() {
    if (PetUiCamera) {
        // The texture is created on the first enable and kept for later ones; the camera itself
        // runs only while the panel is enabled.
        if (!PetUiCamera->targetTexture) {
            PetUiCamera->targetTexture = eng::RenderTexture::Create(512, 512, 16);
        }
        PetUiCamera->setEnabled(true);
    }
}

void PanelPetTame::OnDisable() {
    if (PetUiCamera) {
        PetUiCamera->setEnabled(false);
    }
    for (const auto& model : models) {
        if (model) {
            eng::Destroy(model.get());
        }
    }
    models.clear();
    // Its object was among the destroyed models, and an empty value makes the next showModel build
    // the preview afresh.
    CurrentNpc = nullptr;
    if (panelPetTameBuy) {
        panelPetTameBuy->Hide();
    }
    hideColors();
}

}  // namespace Veldrin::Interface::Game::Pet
