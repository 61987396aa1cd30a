#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ResourceObject;

// Base of the persistent world objects that can go and come back (resources, creatures, building
// pieces): the definition id and the id of the placed object, stable across sessions. Saves keep lists
// of these ids, never the objects.
class UniqueObject : public eng::Component {
    ENGINE_COMPONENT(UniqueObject)
public:
    enum class ResourceState { ACTIVE = 0, RESPAWN = 1 };

    static void reflect(eng::Reflector& r);

    ResourceState thisState = ResourceState::ACTIVE;  // RESPAWN: hidden, waiting to come back
    int typeId = 0;
    int uniqueId = 0;
    // The object's own resource behaviour, so holders of the base reach it without a type test; empty on
    // creatures and building pieces.
    eng::Ref<::ResourceObject> ResourceObject;

    // Activates the object; the subclasses set the state themselves.
    virtual void SpawnObject();
    virtual void DespawnObject() {}
    virtual void DespawnObjectAfter(float /*seconds*/) {}
    // Despawned at once: state RESPAWN, timed routines stopped, object inactive.
    virtual void Hide();
    // Routines stopped, object active with its colliders on; the state stays.
    virtual void Show();

    // Every collider of the object and of its children.
    void SetCollider(bool value);
    // A building piece (a "House" collider) stands within 10 units of the vertical line through the
    // object, anywhere from 1000 units above it downward.
    bool CheckOnBuilding() const;
};

template <>
struct eng::EnumNames<UniqueObject::ResourceState> {
    static constexpr std::pair<std::string_view, UniqueObject::ResourceState> entries[] = {
        {"ACTIVE", UniqueObject::ResourceState::ACTIVE}, {"RESPAWN", UniqueObject::ResourceState::RESPAWN}};
};
