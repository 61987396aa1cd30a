/*
 * Reaches an object's "Text" component by type name; without one, reading gives an empty string
 * and writing does nothing.
 */
#include "game/core/TextLabel.h"

#include "engine/core/GameObject.h"

TextLabel::TextLabel(eng::GameObject* object) {
    if (object) {
        label_ = eng::Ref<eng::Component>(object->GetComponent("Text"));
    }
}

std::string TextLabel::get() const {
    return label_ ? label_->getField("text") : std::string();
}

void TextLabel::set(const std::string& text) {
    if (label_) {
        label_->setField("text", text);
    }
}
