#include "game/core/TextLabel.h"

#include "engine/core/GameObject.h"

TextLabel::TextLabel(eng::GameObject* object) {
    const eng::TypeInfo* textType = eng::TypeRegistry::instance().find("Text");
    if (!object || !textType) {
        return;
    }
    for (const auto& c : object->components()) {
        if (!c->destroyRequested() && c->typeInfo().isA(*textType)) {
            label_ = eng::Ref<eng::Component>(c.get());
            return;
        }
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
