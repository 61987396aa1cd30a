#pragma once

#include "engine/core/Component.h"

class EventDropItemDestroy;

// On each loot bag object: its bag id. The object goes when that bag is destroyed.
class DropboxController : public eng::Component {
    ENGINE_COMPONENT(DropboxController)
public:
    static void reflect(eng::Reflector& r);

    int id = 0;

    void Set(int bagId) { id = bagId; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDestroyBox(EventDropItemDestroy& e);
};
