/*
 * Defines the two typed searches over the loaded scenes, which visit scenes, then roots, then each
 * root's component tree. One returns the first match, the other collects matches in that same
 * order. The pointers returned are borrowed from the scene tree.
 */
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace eng {

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Scene* s : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            // Not GetComponentInChildren: a disabled first match must not hide an enabled one after it.
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) {
                if (includeInactive || t->isActiveAndEnabled()) {
                    return t;
                }
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) {
                // With includeInactive false this also drops disabled components, so the result
                // holds components that are both active and enabled.
                if (includeInactive || t->isActiveAndEnabled()) {
                    out.push_back(t);
                }
            }
        }
    }
    return out;
}

}  // namespace eng
