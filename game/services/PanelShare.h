#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Picture;
class Sprite;
class Text;
}  // namespace eng

class EventShowShare;

// The share window: a post with the days survived, and the HUD's screenshot with a text. No share
// service is on this machine: a formed post goes to the developer log.
class PanelShare : public eng::Component {
    ENGINE_COMPONENT(PanelShare)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kPromoArt = "Image/PromoArt";

    eng::Ref<eng::Text> Main;
    // The days survived when the window opened.
    std::uint16_t DaysCount = 0;
    std::string GameName;
    std::string GameUrl;
    // Held while the window is open.
    std::shared_ptr<eng::Sprite> shareTexture;

    // Listens for share requests; nothing in the game calls it (see SceneOther).
    void Init();
    void OnDestroy() override;

    void Show();
    void CloseWindow();
    void Buttonshare();
    void StartShareScreenShot();
    void ShareScreenShot(const eng::Picture& picture);
    void OnShareIntentListener(const std::string& result, const std::string& appName);

    // The post Buttonshare forms: its title and its text.
    std::string PostTitle() const;
    std::string PostText() const;

private:
    void OnShowShare(EventShowShare& e);
};
