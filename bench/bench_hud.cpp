// Cost of one frame of the island's status HUD with all of it at work: health and food below half (the
// add buttons and the low-health tint pulsing), a pet bar, the quick food picker open, the gift counting
// down, the egg note shown, and a fresh hit marker every frame for the player and the pet (markers
// fade for two seconds, so some sixty of each are on screen at once).
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCCollection.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelFood.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelPlayerAttacked.h"

namespace {

class BusyHud {
public:
    BusyHud() {
        MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Local));
        eng::GameObject* canvas = bench::BenchWorld::canvas();
        root_ = eng::Instantiate("prefabs/ui/HudStatus", canvas->transform());
        if (!root_) {
            return;
        }
        MyPlayer& player = MyPlayer::instance();
        player.inMenu(false);
        if (auto lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion")) {
            player.pet.id = lion->npc_id;
            player.pet.template_ = lion;
            player.pet.HP = player.pet.MAX_HP() / 3;
        }
        for (const char* food : {"Banana", "Mango", "Cooked_Meat", "Red_Berries"}) {
            player.AddItem(food, 5, "World");
        }
        player.stats.SetStatValue(StatEnum::HP, 30);
        player.stats.SetStatValue(StatEnum::FOOD, 30);
        WorldEvents::UpdateHP();
        WorldEvents::UpdateFood();
        WorldEvents::TamePetUpdateHP();
        auto* panel = eng::GameObject::Create("PanelInteraction")->AddComponent<PanelInteraction>();
        eng::GameObject* gift = root_->transform()->Find("BtnGift")->gameObject();
        panel->GiftButton = eng::Ref<eng::Button>(gift->GetComponent<eng::Button>());
        panel->GiftTimer =
            eng::Ref<eng::Text>(root_->transform()->Find("BtnGift/Timer")->GetComponent<eng::Text>());
        panel->UpdateGiftTimer(panel->GiftKD);
        root_->transform()->Find("Collection")->gameObject()->SetActive(true);
        PanelFood* food = PanelFood::instance();
        food->FoodBtnDown();
        for (int i = 0; i < 20; ++i) {  // the hold opens the picker after 0.5 s
            world_.frame();
        }
        markers_ = root_->transform()
                       ->Find("PanelPlayerAttacked")
                       ->GetComponent<Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttacked>();
    }

    bool ready() const { return root_ && markers_ && PanelFood::instance()->isPanelFoodActive; }
    void frame() {
        markers_->PlayerAttacked();
        markers_->PetAttacked();
        world_.frame();
    }

private:
    bench::BenchWorld world_;
    eng::GameObject* root_ = nullptr;
    Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttacked* markers_ = nullptr;
};

void FrameOfBusyStatusHud(benchmark::State& state) {
    BusyHud hud;
    if (!hud.ready()) {
        state.SkipWithError("the status HUD did not come up");
        return;
    }
    for (int i = 0; i < 90; ++i) {
        hud.frame();  // the marker pools fill up to their steady size
    }
    for (auto _ : state) {
        hud.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameOfBusyStatusHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
