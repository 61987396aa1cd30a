#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

// The text label on an object: the component registered as "Text" (its field "text"), found by type
// name so that the game's text-driving components work whether or not the UI kit is linked.
class TextLabel {
public:
    TextLabel() = default;
    explicit TextLabel(eng::GameObject* object);

    bool found() const { return static_cast<bool>(label_); }
    // Empty without a label.
    std::string get() const;
    void set(const std::string& text);

private:
    eng::Ref<eng::Component> label_;
};
