#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "platform/services/LocalStoreService.h"

// The window's stand-in for the store's purchase dialog: a modal panel above everything that names
// the product as its card does and its price, and ends the purchase as the store's outcome says after a short
// moment, or at once when it is clicked. The store asks for it on its worker; the panel is made, timed and
// hidden on the main thread, once a frame.
class StorePlaceholder {
public:
    static constexpr float kSeconds = 2;

    StorePlaceholder() = default;
    StorePlaceholder(const StorePlaceholder&) = delete;
    StorePlaceholder& operator=(const StorePlaceholder&) = delete;

    // What the store calls to show a purchase.
    plat::LocalStoreService::Presenter presenter();
    // Main thread, every frame, with the real time the frame took.
    void update(float seconds);
    // A purchase is up or waiting to go up.
    bool showing() const;

private:
    struct Request {
        std::string title;
        std::string price;
        plat::StoreOutcome outcome{};
        std::function<void(plat::StoreOutcome)> finish;
    };
    struct Inbox {
        std::mutex lock;
        std::optional<Request> request;
    };

    void open();
    void build();
    void finish();

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::optional<Request> current_;
    float left_ = 0;
    // The shown part: the backdrop and the dialog on it.
    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::Text> product_;
    eng::Ref<eng::Text> price_;
};
