/*
 * Plays the menu's sounds along two paths. The static operations look up the scene's component
 * through instance() and hand playStatic a pointer to the member they want, so callers need no
 * object. The member operations use the slots of the component they are called on and are
 * registered with the reflector, so they can be reached by name. Both end in playSoundSlot, with a
 * label naming the operation for the log.
 */
#include "game/core/MenuSound.h"

#include "game/core/MySound.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(MenuSound, eng::Component)

namespace {

// The slot of the menu sounds in the loaded scenes, or one log line when there are none.
void playStatic(eng::Ref<MySound> MenuSound::*slot, const char* what) {
    // The member pointer is applied to whichever component is found at the time of the call, so a
    // new scene's sounds are used without any rebinding.
    if (MenuSound* sounds = MenuSound::instance()) {
        playSoundSlot(sounds->*slot, what);
    } else {
        reportMissingSounds(what);
    }
}

}  // namespace

void MenuSound::reflect(eng::Reflector& r) {
    // These strings are the names the fields and methods are known by outside the code, so
    // renaming a member doesn't require changing them, while changing a string does affect
    // whatever refers to it.
    r.field("sndTakeScreenshot", &MenuSound::sndTakeScreenshot)
        .field("sndBagClose", &MenuSound::sndBagClose)
        .field("sndBagOpen", &MenuSound::sndBagOpen)
        .field("sndBuildMode", &MenuSound::sndBuildMode)
        .field("sndCraftOpen", &MenuSound::sndCraftOpen)
        .field("sndDinoShopOpen", &MenuSound::sndDinoShopOpen)
        .field("sndMapOpen", &MenuSound::sndMapOpen)
        .field("sndNoteOpen", &MenuSound::sndNoteOpen)
        .field("sndShopOpen", &MenuSound::sndShopOpen)
        .field("Background", &MenuSound::Background)
        .field("Crackling", &MenuSound::Crackling)
        .field("FanfaraStart", &MenuSound::FanfaraStart)
        .field("FanfaraEnd", &MenuSound::FanfaraEnd)
        .field("Prize", &MenuSound::Prize)
        .method("BackgroundPlay", &MenuSound::BackgroundPlay)
        .method("BackgroundStop", &MenuSound::BackgroundStop)
        .method("CracklingPlay", &MenuSound::CracklingPlay)
        .method("FanfaraStartPlay", &MenuSound::FanfaraStartPlay)
        .method("FanfaraEndPlay", &MenuSound::FanfaraEndPlay)
        .method("PrizePlay", &MenuSound::PrizePlay);
}

MenuSound* MenuSound::instance() {
    return SceneSingleton<MenuSound>::find();
}

// Offering the component as soon as it is enabled spares the first instance() call a scene search.
void MenuSound::OnEnable() {
    // The first window sound of a game must not search the whole island for its player.
    SceneSingleton<MenuSound>::offer(this);
}

void MenuSound::TakeScreenshot() {
    playStatic(&MenuSound::sndTakeScreenshot, "MenuSound.TakeScreenshot");
}
void MenuSound::BagClose() {
    playStatic(&MenuSound::sndBagClose, "MenuSound.BagClose");
}
void MenuSound::InventoryOpen() {
    playStatic(&MenuSound::sndBagOpen, "MenuSound.InventoryOpen");
}
void MenuSound::CraftOpen() {
    playStatic(&MenuSound::sndCraftOpen, "MenuSound.CraftOpen");
}
// Slot and operation names differ in places: this one uses sndDinoShopOpen, InventoryOpen uses
// sndBagOpen and QuestsOpen uses sndNoteOpen.
void MenuSound::PetShopOpen() {
    playStatic(&MenuSound::sndDinoShopOpen, "MenuSound.PetShopOpen");
}
void MenuSound::ShopOpen() {
    playStatic(&MenuSound::sndShopOpen, "MenuSound.ShopOpen");
}
void MenuSound::BuildMode() {
    playStatic(&MenuSound::sndBuildMode, "MenuSound.BuildMode");
}
void MenuSound::MapOpen() {
    playStatic(&MenuSound::sndMapOpen, "MenuSound.MapOpen");
}
void MenuSound::QuestsOpen() {
    playStatic(&MenuSound::sndNoteOpen, "MenuSound.QuestsOpen");
}

void MenuSound::BackgroundPlay() {
    playSoundSlot(Background, "MenuSound.BackgroundPlay");
}
void MenuSound::BackgroundStop() {
    // An unset slot is passed over without a log line, unlike in the play operations.
    if (Background) {
        Background->stop();
    }
}
void MenuSound::CracklingPlay() {
    playSoundSlot(Crackling, "MenuSound.CracklingPlay");
}
void MenuSound::FanfaraStartPlay() {
    playSoundSlot(FanfaraStart, "MenuSound.FanfaraStartPlay");
}
void MenuSound::FanfaraEndPlay() {
    playSoundSlot(FanfaraEnd, "MenuSound.FanfaraEndPlay");
}
// The one operation here that asks for a random clip; the others leave the choice to
// playSoundSlot's default.
void MenuSound::PrizePlay() {
    playSoundSlot(Prize, "MenuSound.PrizePlay", ClipChoice::Random);
}
