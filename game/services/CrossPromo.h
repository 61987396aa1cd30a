#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Canvas;
}

// A fixed cross-promotion canvas that opens one app's store page. One instance lives across scene
// loads; a second one destroys its own object.
class CrossPromo : public eng::Component {
    ENGINE_COMPONENT(CrossPromo)
public:
    static void reflect(eng::Reflector& r);

    std::string UrlIOS;
    std::string UrlGoogle;

    static CrossPromo* Instance();

    void Awake() override;

    void Show() {}
    void Hide();
    void OnClick();
    const std::string& GetUrl() const { return UrlGoogle; }

private:
    eng::Ref<eng::Canvas> _canvas;
};
