#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "platform/services/LocalAdService.h"

// The window's stand-in for a shown ad: a screen-covering panel above everything that counts down and
// then ends the ad with the outcome the run was started with. The ad service asks for it on its
// worker; the panel is made, counted down and removed on the main thread, once a frame.
class AdPlaceholder {
public:
    static constexpr float kSeconds = 5;

    explicit AdPlaceholder(plat::AdOutcome outcome) : outcome_(outcome) {}
    AdPlaceholder(const AdPlaceholder&) = delete;
    AdPlaceholder& operator=(const AdPlaceholder&) = delete;

    // What the ad service calls to show an ad.
    plat::LocalAdService::Presenter presenter();
    // Main thread, every frame, with the real time the frame took.
    void update(float seconds);
    // An ad is up or waiting to go up.
    bool showing() const;

private:
    struct Request {
        plat::AdType type{};
        std::string placement;
        std::function<void(plat::AdOutcome)> finish;
    };
    struct Inbox {
        std::mutex lock;
        std::optional<Request> request;
    };

    void open();
    void build();
    void close();

    plat::AdOutcome outcome_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::optional<Request> current_;
    float left_ = 0;
    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::Text> countdown_;
};
