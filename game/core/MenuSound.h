#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MySound;

// The sounds of the windows and screens, the egg roulette's and the reward screen's: one is expected in
// the loaded scenes. A static operation without one, or with its sound unset, plays nothing and says
// so in one log line.
class MenuSound : public eng::Component {
    ENGINE_COMPONENT(MenuSound)
public:
    static void reflect(eng::Reflector& r);

    // The component found in the loaded scenes, kept until it is destroyed; null when there is none.
    static MenuSound* instance();

    eng::Ref<MySound> sndTakeScreenshot;
    eng::Ref<MySound> sndBagClose;
    eng::Ref<MySound> sndBagOpen;
    eng::Ref<MySound> sndBuildMode;
    eng::Ref<MySound> sndCraftOpen;
    eng::Ref<MySound> sndDinoShopOpen;
    eng::Ref<MySound> sndMapOpen;
    eng::Ref<MySound> sndNoteOpen;
    eng::Ref<MySound> sndShopOpen;
    eng::Ref<MySound> Background;
    eng::Ref<MySound> Crackling;
    eng::Ref<MySound> FanfaraStart;
    eng::Ref<MySound> FanfaraEnd;
    eng::Ref<MySound> Prize;

    static void TakeScreenshot();
    static void BagClose();
    static void InventoryOpen();
    static void CraftOpen();
    static void PetShopOpen();
    static void ShopOpen();
    static void BuildMode();
    static void MapOpen();
    static void QuestsOpen();

    void BackgroundPlay();
    void BackgroundStop();
    void CracklingPlay();
    void FanfaraStartPlay();
    void FanfaraEndPlay();
    void PrizePlay();

    void OnEnable() override;
};
