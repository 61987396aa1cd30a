#include "app/StorePlaceholder.h"

#include <utility>

#include "app/PlaceholderUi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using placeholder::label;
using placeholder::stretched;

// Above every canvas of the game, as a store's own dialog is; below the ad placeholder, which a
// purchase never opens over.
constexpr int kSortingOrder = 31999;

}  // namespace

plat::LocalStoreService::Presenter StorePlaceholder::presenter() {
    std::weak_ptr<Inbox> inbox = inbox_;
    return [inbox](const std::string& title, const std::string& price, plat::StoreOutcome outcome,
                   std::function<void(plat::StoreOutcome)> finish) {
        std::shared_ptr<Inbox> box = inbox.lock();
        if (!box) {
            finish(plat::StoreOutcome::Cancelled);  // the window is gone: nothing is paid
            return;
        }
        std::lock_guard guard(box->lock);
        if (box->request) {
            // The store runs one purchase at a time; a second one is refused, not lost in the first.
            finish(plat::StoreOutcome::Cancelled);
            return;
        }
        box->request = Request{title, price, outcome, std::move(finish)};
    };
}

bool StorePlaceholder::showing() const {
    if (current_) {
        return true;
    }
    std::lock_guard guard(inbox_->lock);
    return inbox_->request.has_value();
}

void StorePlaceholder::update(float seconds) {
    if (!current_) {
        {
            std::lock_guard guard(inbox_->lock);
            current_.swap(inbox_->request);
        }
        if (current_) {
            left_ = kSeconds;
            open();
        }
        return;
    }
    left_ -= seconds;
    if (left_ <= 0) {
        finish();
    }
}

void StorePlaceholder::open() {
    if (!root_) {
        build();
    }
    if (product_) {
        product_->setText(current_->title);
    }
    if (price_) {
        price_->setText(current_->price);
    }
    if (root_) {
        root_->SetActive(true);
    }
}

// Made once and kept across scene loads; hidden between purchases.
void StorePlaceholder::build() {
    eng::GameObject* root = eng::GameObject::Create("StorePlaceholder");
    eng::DontDestroyOnLoad(root);
    root->AddComponent<eng::RectTransform>();
    root->AddComponent<eng::Canvas>()->sortingOrder = kSortingOrder;
    // The dimmed backdrop takes every click: the game under a purchase cannot be pressed. It is what
    // shows and hides; the canvas stays, so that a script finds the dialog hidden.
    eng::GameObject* modal = stretched(root, "Modal", {0, 0}, {1, 1});
    auto* backdrop = modal->AddComponent<eng::Image>();
    backdrop->color = eng::Color(0, 0, 0, 0.6f);
    backdrop->raycastTarget = true;
    eng::GameObject* dialog = stretched(modal, "Dialog", {0.3f, 0.3f}, {0.7f, 0.7f});
    auto* panel = dialog->AddComponent<eng::Image>();
    panel->color = eng::Color(0.12f, 0.14f, 0.2f, 1);
    panel->raycastTarget = true;
    // A click on the dialog answers it at once, as a store's confirm button does.
    dialog->AddComponent<eng::Button>()->onClick.AddListener([this] {
        if (current_) {
            finish();
        }
    });
    // The product's title, already in the player's language, and its price.
    product_ = eng::Ref<eng::Text>(label(dialog, "Product", {0, 0.55f}, {1, 0.85f}, 40));
    price_ = eng::Ref<eng::Text>(label(dialog, "Price", {0, 0.15f}, {1, 0.45f}, 56));
    root_ = eng::Ref<eng::GameObject>(modal);
}

void StorePlaceholder::finish() {
    Request done = std::move(*current_);
    current_.reset();
    if (eng::GameObject* root = root_.get()) {
        root->SetActive(false);
    }
    done.finish(done.outcome);
}
