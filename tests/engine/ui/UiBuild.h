/*
 * Builders for small UI scenes in tests. canvas() sets the screen size and makes a root, rect()
 * and imageRect() hang placed objects under it, and worldRect() reads back where they ended up.
 */
#pragma once

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace uitest {

struct Placement {
    // The defaults give a 100 x 100 rect centred in its parent. While both anchors are equal, size
    // is the rect's own size; where they differ, it is added to the span between them.
    eng::Vector2 anchorMin{0.5f, 0.5f};
    eng::Vector2 anchorMax{0.5f, 0.5f};
    eng::Vector2 pivot{0.5f, 0.5f};
    eng::Vector2 size{100, 100};
    eng::Vector2 position{0, 0};
};

// A rect object under `parent` (a root when null).
inline eng::GameObject* rect(eng::GameObject* parent, std::string name, const Placement& p = {}) {
    eng::GameObject* o = eng::GameObject::Create(std::move(name));
    if (parent) {
        o->transform()->SetParent(parent->transform(), false);
    }
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->setAnchorMin(p.anchorMin);
    rt->setAnchorMax(p.anchorMax);
    rt->setPivot(p.pivot);
    rt->setSizeDelta(p.size);
    rt->setAnchoredPosition(p.position);
    return o;
}

// A rect that is a raycast target.
inline eng::GameObject* imageRect(eng::GameObject* parent, std::string name, const Placement& p = {}) {
    eng::GameObject* o = rect(parent, std::move(name), p);
    o->AddComponent<eng::Image>();
    return o;
}

// A screen-covering canvas at scale 1 on a screen of the given size.
inline eng::GameObject* canvas(eng::Engine& engine, std::string name = "Canvas", int width = 800, int height = 600,
                               int sortingOrder = 0) {
    // The screen belongs to the device, so a second canvas of another size changes it for the
    // first one too.
    engine.device().setScreenSize(width, height);
    eng::GameObject* o = eng::GameObject::Create(std::move(name));
    o->AddComponent<eng::RectTransform>();
    auto* c = o->AddComponent<eng::Canvas>();
    c->sortingOrder = sortingOrder;
    return o;
}

inline eng::Rect worldRect(const eng::GameObject* o) {
    return eng::rectOf(o)->worldRect();
}

// Fills the parent: the anchors span it and a size of 0 adds nothing.
inline constexpr Placement kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

}  // namespace uitest
