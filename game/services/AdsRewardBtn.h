#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

// A button that offers a video: while the next one is not ready it shows a waiting time and takes no
// taps; once one is ready it takes taps again. Scene controls drive it.
class AdsRewardBtn : public eng::Component {
    ENGINE_COMPONENT(AdsRewardBtn)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textTime;
    std::vector<eng::Ref<eng::GameObject>> ItemForTimer;
    std::vector<eng::Ref<eng::GameObject>> ItemForActive;

    // Without a time text the button hides itself.
    void UpdateTimer(const std::string& time);
    void AdsAvailable();
    void Show();
    void Hide();
    static void SetActive(const std::vector<eng::Ref<eng::GameObject>>& items, bool active);
};
