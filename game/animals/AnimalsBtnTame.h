#pragma once

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"

// A world-space button that keeps facing the camera.
class AnimalsBtnTame : public eng::Component {
    ENGINE_COMPONENT(AnimalsBtnTame)
public:
    static void reflect(eng::Reflector& r);

    // How often it turns to the camera, seconds.
    static constexpr float kTurnPeriod = 0.1f;

    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;

    // Turns towards the main camera, when there is one.
    void FaceCamera();

private:
    eng::CompositeDisposable repeat_;
};
