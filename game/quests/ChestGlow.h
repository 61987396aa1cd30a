#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/math/Vector3.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace Veldrin::Quest {

// The stars and the pulsing glow around a completed quest's reward chest. Three stars are in flight at
// a time, each handing over to the next as it fades out; all of it runs on real time.
class ChestGlow : public eng::Component {
    ENGINE_COMPONENT(ChestGlow)
public:
    static void reflect(eng::Reflector& r);

    std::vector<eng::Ref<eng::Image>> Stars;
    // The star animated next.
    int _currentStar = 0;
    // Seconds of one star's fade in.
    float _duration = 0.4f;
    // Optional; shown only while the glow runs.
    eng::Ref<eng::RectTransform> GlowEffect;
    eng::CompositeDisposable _disposables;
    // True while the glow runs.
    bool _isGlow = false;

    // Starts the stars and the glow; nothing while they run.
    void CompleteGlow();
    // Animates the current star after `delay` seconds.
    void StarsAnimation(float delay);
    // Stops and hides everything.
    void Stop();

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Image* star(int index) const;
    int starCount() const { return static_cast<int>(Stars.size()); }
    void advance();
    void onStarFaded(int finished);

    // The glow's own size, which every run starts from.
    std::optional<eng::Vector3> glowRest_;
};

}  // namespace Veldrin::Quest
