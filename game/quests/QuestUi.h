#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Small helpers the quest windows share for showing their parts.
namespace Veldrin::Incendent::QuestUi {

// The group a widget sits in, which is what is shown, hidden or tinted with it.
inline eng::GameObject* around(const eng::Component* part) {
    if (!part) {
        return nullptr;
    }
    eng::Transform* parent = part->transform()->parent();
    return parent ? parent->gameObject() : part->gameObject();
}

inline void setShown(eng::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

inline void setShown(const eng::Component* part, bool shown) {
    if (part) {
        setShown(part->gameObject(), shown);
    }
}

}  // namespace Veldrin::Incendent::QuestUi
