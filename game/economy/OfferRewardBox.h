#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// One box of the reward panel: a line's icon and its number. The panel drives it only through
// ImagePath (the line's name) and Amount.
class OfferRewardBox : public eng::Component {
    ENGINE_COMPONENT(OfferRewardBox)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> GoodImage;
    eng::Ref<eng::Text> GoodAmount;
    eng::ReactiveProperty<std::string> ImagePath;
    eng::ReactiveProperty<int> Amount;

    // Binds the picture and the number once: "x" and the amount, and the sprite "icon/" + name, read
    // afresh each time (a box shows a new picture at almost every reward).
    void Start() override;
    void OnDestroy() override;

private:
    eng::Disposable pathBinding_;
    eng::Disposable amountBinding_;
};
