/*
 * Runs the share window: Show pauses the game and takes a snapshot of the day count, Buttonshare
 * forms the post from it, and CloseWindow undoes the pause and drops the art. The day count is
 * read once per opening, so the window's text and the post agree. The screenshot path is separate:
 * it asks the loaded region's SaveManager for a picture and gets it back through a callback. Posts
 * and screenshot texts end in the developer log.
 */
#include "game/services/PanelShare.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MyDebug.h"
#include "game/core/PanelOption.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/services/ServiceEventRecords.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(PanelShare, eng::Component)

namespace {

// Fills "{0}", "{1}", ... with the arguments; any other brace stays as it is.
std::string fill(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // cannot loop forever. With the arguments "12" and "Game", "{0} days in {1}" becomes "12
        // days in Game"; a mark used twice is filled twice.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + args[i].size())) {
            text.replace(at, mark.size(), args[i]);
        }
    }
    return text;
}

}  // namespace

void PanelShare::reflect(eng::Reflector& r) {
    r.field("Main", &PanelShare::Main)
        .field("GameName", &PanelShare::GameName)
        .field("GameUrl", &PanelShare::GameUrl)
        .method("Show", &PanelShare::Show)
        .method("CloseWindow", &PanelShare::CloseWindow)
        .method("Buttonshare", &PanelShare::Buttonshare)
        .method("StartShareScreenShot", &PanelShare::StartShareScreenShot);
}

void PanelShare::Init() {
    Events::instance().AddListener(this, &PanelShare::OnShowShare);
}

void PanelShare::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelShare::OnShowShare);
}

void PanelShare::OnShowShare(EventShowShare&) {
    Show();
}

void PanelShare::Show() {
    // Paused whatever the state before; CloseWindow decides whether the pause may be lifted.
    MApplication::pause(true);
    shareTexture = eng::Resources::Load<eng::Sprite>(kPromoArt);
    const PlayerStatistic* statistic = MyPlayer::instance().statistic.get();
    // Without player statistics the window still opens and shows 0 days.
    const int days = statistic ? statistic->daysCount : 0;
    // Clamped before the cast to 16 bits: 70000 becomes 65535, where a bare cast would wrap to
    // 4464, and a negative count becomes 0.
    DaysCount =
        static_cast<std::uint16_t>(std::clamp(days, 0, int{std::numeric_limits<std::uint16_t>::max()}));
    if (Main) {
        Main->setText(fill(Localization::GetText("#ShareMainText"), {std::to_string(DaysCount)}));
    }
    gameObject()->SetActive(true);
}

void PanelShare::CloseWindow() {
    // Under the in-game menu the menu keeps the game paused.
    if (!PanelOption::IsOpen()) {
        MApplication::pause(false);
    }
    gameObject()->SetActive(false);
    // The reference is dropped before the unload, since a sprite still held here would count as in
    // use.
    shareTexture.reset();
    eng::Resources::UnloadUnusedAssets();
}

std::string PanelShare::PostTitle() const {
    return Localization::GetText("#Share");
}

std::string PanelShare::PostText() const {
    // The translated text takes the days as {0} and the game's name as {1}; the address follows on
    // its own line, outside the translation.
    return fill(Localization::GetText("#SharePostText"), {std::to_string(DaysCount), GameName}) + "\n" +
           GameUrl;
}

void PanelShare::Buttonshare() {
    WorldEvents::EventStartLoading();
    MyDebug::Log("share post: " + PostTitle() + " | " + PostText());
    // No share service takes the focus away, so the wait panel is told that the flow has ended.
    WorldEvents::EventEndLoading();
    // Closing comes last and also lifts the pause, unless the in-game menu is open.
    CloseWindow();
}

void PanelShare::StartShareScreenShot() {
    SceneIsland* island = SceneIsland::instance;
    // Both the island and its save manager may be absent, for example with no region loaded; one
    // null check then covers both cases.
    SaveManager* manager = island ? island->saveManager.get() : nullptr;
    if (!manager) {
        eng::Log::warning("PanelShare: no region is loaded to take a screenshot of");
        return;
    }
    MenuSound::TakeScreenshot();
    // The coroutine runs on the save manager, so this panel may be destroyed before the picture is
    // ready. The Ref then yields null and the callback does nothing, where a captured this would
    // dangle.
    eng::Ref<PanelShare> self(this);
    manager->StartCoroutine(manager->TakeScreanShot(
        [self](const eng::Picture& picture) {
            if (PanelShare* panel = self.get()) {
                panel->ShareScreenShot(picture);
            }
        },
        1));
}

// The picture itself is not used; only the title, text and address are logged.
void PanelShare::ShareScreenShot(const eng::Picture&) {
    MyDebug::Log("share screenshot: " + Localization::GetText("#Share") + " | " +
                 Localization::GetText("#DinoShareScreenShot") + "\n" + GameUrl);
}

void PanelShare::OnShareIntentListener(const std::string& result, const std::string& appName) {
    MyDebug::Log(result + " " + appName);
}
