#include "app/AdPlaceholder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/PlaceholderUi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using placeholder::label;
using placeholder::stretched;

// Above every canvas of the game, the consent screen and the toast included.
constexpr int kSortingOrder = 32000;

}  // namespace

plat::LocalAdService::Presenter AdPlaceholder::presenter() {
    std::weak_ptr<Inbox> inbox = inbox_;
    return [inbox](plat::AdType type, const std::string& placement, std::function<void(plat::AdOutcome)> finish) {
        std::shared_ptr<Inbox> box = inbox.lock();
        if (!box) {
            finish(plat::AdOutcome::Failed);  // the window is gone
            return;
        }
        std::lock_guard guard(box->lock);
        box->request = Request{type, placement, std::move(finish)};
    };
}

bool AdPlaceholder::showing() const {
    if (current_) {
        return true;
    }
    std::lock_guard guard(inbox_->lock);
    return inbox_->request.has_value();
}

void AdPlaceholder::update(float seconds) {
    if (!current_) {
        std::optional<Request> request;
        {
            std::lock_guard guard(inbox_->lock);
            request.swap(inbox_->request);
        }
        if (!request) {
            return;
        }
        if (outcome_ == plat::AdOutcome::Failed) {
            request->finish(plat::AdOutcome::Failed);  // a failed show never puts anything up
            return;
        }
        current_ = std::move(request);
        left_ = kSeconds;
        open();
        return;
    }
    left_ -= seconds;
    if (countdown_) {
        countdown_->setText(std::to_string(static_cast<int>(std::ceil(std::max(left_, 0.0f)))));
    }
    if (left_ > 0) {
        return;
    }
    Request done = std::move(*current_);
    current_.reset();
    close();
    done.finish(outcome_);
}

void AdPlaceholder::open() {
    if (!root_) {
        build();
    }
    if (countdown_) {
        countdown_->setText(std::to_string(static_cast<int>(kSeconds)));
    }
    if (root_) {
        root_->SetActive(true);
    }
}

// Made once and kept across scene loads; hidden between ads.
void AdPlaceholder::build() {
    eng::GameObject* root = eng::GameObject::Create("AdPlaceholder");
    eng::DontDestroyOnLoad(root);
    root->AddComponent<eng::RectTransform>();
    root->AddComponent<eng::Canvas>()->sortingOrder = kSortingOrder;
    // The backdrop takes every click: nothing of the game can be pressed under a shown ad.
    auto* backdrop = stretched(root, "Backdrop", {0, 0}, {1, 1})->AddComponent<eng::Image>();
    backdrop->color = eng::Color(0.04f, 0.05f, 0.08f, 1);
    backdrop->raycastTarget = true;
    // Numbers only: the placeholder has no words to translate.
    countdown_ = eng::Ref<eng::Text>(label(root, "Countdown", {0, 0.35f}, {1, 0.65f}, 96));
    root_ = eng::Ref<eng::GameObject>(root);
}

void AdPlaceholder::close() {
    if (eng::GameObject* root = root_.get()) {
        root->SetActive(false);
    }
}
