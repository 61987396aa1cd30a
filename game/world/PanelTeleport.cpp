/*
 * Opens and closes the teleport window and carries out its confirm button. The button asks for a
 * rewarded video, and everything after that happens in the callback that receives the result.
 */
#include "game/world/PanelTeleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/core/MApplication.h"
#include "game/persistence/SaveManager.h"
#include "game/services/AdsPlacement.h"
#include "game/services/AdsStatus.h"
#include "game/services/MyAppodeal.h"

ENGINE_REGISTER_COMPONENT(PanelTeleport, eng::Component)

void PanelTeleport::reflect(eng::Reflector& r) {
    r.method("Show", &PanelTeleport::Show)
        .method("Hide", &PanelTeleport::Hide)
        .method("TeleportButtonClicl", &PanelTeleport::TeleportButtonClicl);
}

void PanelTeleport::Show() {
    MApplication::fullMenu(true);
    gameObject()->SetActive(true);
}

void PanelTeleport::Hide() {
    MApplication::fullMenu(false);
    gameObject()->SetActive(false);
}

void PanelTeleport::TeleportButtonClicl() {
    Extention::OnShowAds(
        MyAppodeal::ShowRewardedVideo(AdsPlacement::FREE_TEMPLATE),
        [self = eng::Ref<PanelTeleport>(this)](bool watched) {
            if (!watched) {
                return;
            }
            if (SaveManager* manager = SaveManager::instance()) {
                manager->SetPlayerOnPosition(SpawnTypes::Shelter);
            } else {
                eng::Log::warning("PanelTeleport: no region's save manager; the player stays");
            }
            // The window is held as a Ref and looked up only now, because it may be gone by the
            // time the result arrives; the move above does not depend on it. Without a save
            // manager the window still closes.
            if (PanelTeleport* window = self.get()) {
                window->Hide();
            }
        });
}
