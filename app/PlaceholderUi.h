#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The pieces the window's stand-ins for a platform's own screens (an ad, a store dialog) are made of.
namespace placeholder {

// A child of `parent` (or a root) filling the anchors' box.
inline eng::GameObject* stretched(eng::GameObject* parent, const char* name, eng::Vector2 min,
                                  eng::Vector2 max) {
    eng::GameObject* object = eng::GameObject::Create(name);
    if (parent) {
        object->transform()->SetParent(parent->transform(), false);
    }
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->setAnchorMin(min);
    rect->setAnchorMax(max);
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
    return object;
}

// White centred text that lets clicks through.
inline eng::Text* label(eng::GameObject* parent, const char* name, eng::Vector2 min, eng::Vector2 max,
                        int size) {
    auto* text = stretched(parent, name, min, max)->AddComponent<eng::Text>();
    text->fontSize = size;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->color = eng::Color::white();
    return text;
}

}  // namespace placeholder
