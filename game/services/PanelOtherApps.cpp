/*
 * Rebuilds the list of other apps when the window is enabled, one row copied from the template for
 * each app the OtherAppManager holds. Show and Hide only switch the object on and off; the
 * building itself hangs on OnEnable. Until the manager reports that it is initialised, a notice
 * stands in place of the list.
 */
#include "game/services/PanelOtherApps.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/services/OtherAppManager.h"
#include "game/services/PanelOtherAppsSlotTemplate.h"

ENGINE_REGISTER_COMPONENT(PanelOtherApps, eng::Component)

void PanelOtherApps::reflect(eng::Reflector& r) {
    r.field("template", &PanelOtherApps::template_)
        .field("content", &PanelOtherApps::content)
        .field("txtNotWork", &PanelOtherApps::txtNotWork)
        .method("Show", &PanelOtherApps::Show)
        .method("Hide", &PanelOtherApps::Hide);
}

// Looked up on first use and again while the reference is empty, so a manager that appears after
// this window is still found at a later opening.
OtherAppManager* PanelOtherApps::manager() {
    if (!otherAppManager) {
        otherAppManager = OtherAppManager::instance();
    }
    return otherAppManager.get();
}

void PanelOtherApps::Show() {
    gameObject()->SetActive(true);
}

void PanelOtherApps::Hide() {
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
}

void PanelOtherApps::OnEnable() {
    // The notice goes on first, so the early return below leaves it showing without further work.
    if (txtNotWork) {
        txtNotWork->SetActive(true);
    }
    OtherAppManager* apps = manager();
    if (!apps || !apps->isInit || !content || !template_) {
        return;
    }
    if (txtNotWork) {
        txtNotWork->SetActive(false);
    }
    // Children are gathered first and destroyed afterwards, so the walk by index does not depend
    // on when a destroyed child leaves its parent.
    std::vector<eng::GameObject*> old;
    for (int i = 0; i < content->childCount(); ++i) {
        eng::GameObject* child = content->GetChild(i)->gameObject();
        // The template lives in the same box and must survive, or there would be nothing left to
        // copy.
        if (child != template_.get()) {
            old.push_back(child);
        }
    }
    for (eng::GameObject* child : old) {
        eng::Destroy(child);
    }
    for (std::size_t i = 0; i < apps->OtherApps.size(); ++i) {
        eng::GameObject* row = eng::Instantiate(*template_, content.get());
        row->transform()->setLocalScale(eng::Vector3::one());
        row->SetActive(true);
        row->setName(gameObject()->name() + " " + std::to_string(i));
        if (auto* slot = row->GetComponent<PanelOtherAppsSlotTemplate>()) {
            slot->Init(apps->OtherApps[i]);
        }
    }
}
