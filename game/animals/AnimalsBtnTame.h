#pragma once

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"

// A world-space button that keeps facing the camera.
class AnimalsBtnTame : public eng::Component {
    ENGINE_COMPONENT(AnimalsBtnTame)
public:
    static void reflect(eng::Reflector& r);

    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::CompositeDisposable repeat_;
};
