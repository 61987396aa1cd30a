/*
 * Hands out and takes back game objects by template name, making a new one only when no parked
 * instance is usable. For each name it keeps the full list of instances, a slot per instance id
 * recording its list position and parked state, and a stack of parked ones. Instances get parked
 * by giveBack, by PreLoad, or by the deactivation listener attached when they are listed. The
 * object's name ties all this together, so an instance must keep its name while it is in use.
 */
#include "game/world/PullObjects.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/MyDebug.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PullObjects, eng::Component)

void PullObjects::reflect(eng::Reflector& r) {
    r.method("PreLoad", static_cast<void (PullObjects::*)()>(&PullObjects::PreLoad));
    r.method("PrintStat", &PullObjects::PrintStat);
}

const std::vector<std::string>& PullObjects::folders() {
    // The order matters: when two folders hold the same name, the earlier one supplies the
    // template.
    static const std::vector<std::string> list = {
        "prefab/Static/Stones/", "prefab/Static/stvol/", "prefab/Static/Grass/", "prefab/Static/",
        "prefab/Resources/",     "prefab/Weapon/",       "prefab/Buildings/",    "prefab/Bullet/",
        "prefab/Dinos/",         "prefab/Effects/",
    };
    return list;
}

PullObjects* PullObjects::instance() {
    return SceneSingleton<PullObjects>::find();
}

eng::GameObject* PullObjects::Get(const std::string& name) {
    PullObjects* pool = instance();
    if (!pool) {
        eng::Log::warning("PullObjects: no pool in the loaded scenes for \"" + name + "\"");
        return nullptr;
    }
    return pool->get(name);
}

void PullObjects::Return(eng::GameObject* obj, bool destroy) {
    if (!obj) {
        return;
    }
    PullObjects* pool = instance();
    if (!pool) {
        // Nowhere to park it: it must not linger active in the world.
        eng::Destroy(obj);
        return;
    }
    pool->giveBack(obj, destroy);
}

eng::GameObject* PullObjects::get(const std::string& name) {
    if (auto found = child.find(name); found != child.end()) {
        Instances& instances = found->second;
        // Takes the most recently parked instance first. Entries can be stale, so each is checked
        // against its slot and its object before being handed out.
        while (!instances.parked.empty()) {
            const Instance entry = std::move(instances.parked.back());
            instances.parked.pop_back();
            auto slot = instances.slots.find(entry.id);
            if (slot == instances.slots.end()) {
                continue;  // left the list since it was parked
            }
            // Cleared before the object is tested, so that an instance passed over because it is
            // active can be parked again when it next turns inactive.
            slot->second.parked = false;
            eng::GameObject* obj = entry.object.get();
            // An instance its user destroyed by other means, or switched on again, is passed over.
            if (obj && !obj->destroyRequested() && !obj->activeSelf()) {
                return obj;
            }
        }
    }
    return AddObject(name);
}

void PullObjects::giveBack(eng::GameObject* obj, bool destroy) {
    // A copy, because the name is still needed as a key after the lists are changed.
    const std::string name = obj->name();
    if (destroy) {
        if (auto found = child.find(name); found != child.end()) {
            // Removed from the list before it is destroyed. Once the list is empty the cached
            // template goes too, and the next Get of the name searches the folders again.
            forget(found->second, *obj);
            if (found->second.listed.empty()) {
                child.erase(found);
                templates.erase(name);
            }
        }
        eng::Destroy(obj);
        return;
    }
    obj->transform()->SetParent(holder(name)->transform());
    obj->SetActive(false);
    // One the pool never made joins the list, so the next Get of its name hands it out.
    Instances& instances = child[name];
    list(instances, *obj);
    // Switching the object off may already have parked it through the listener; park then does
    // nothing, so the instance cannot be in the stack twice.
    park(instances, *obj);
}

void PullObjects::list(Instances& instances, eng::GameObject& obj) {
    const std::uint64_t id = obj.instanceId();
    if (instances.slots.count(id) != 0) {
        return;
    }
    // The slot's index is the list size before the push below, which is where the entry lands; the
    // two lines must stay in this order.
    instances.slots.emplace(id, Slot{instances.listed.size(), false});
    instances.listed.push_back({id, eng::Ref<eng::GameObject>(&obj)});
    eng::listenForDeactivation(obj, retire_);
}

void PullObjects::forget(Instances& instances, const eng::GameObject& obj) {
    auto slot = instances.slots.find(obj.instanceId());
    if (slot == instances.slots.end()) {
        return;
    }
    const std::size_t index = slot->second.index;
    instances.slots.erase(slot);
    // The last entry fills the gap, so removal needs no shifting. Removing B from A, B, C, D moves
    // D to index 1, and D's slot must be set to 1 or a later removal would hit the wrong entry.
    if (index + 1 != instances.listed.size()) {
        instances.listed[index] = std::move(instances.listed.back());
        instances.slots[instances.listed[index].id].index = index;
    }
    instances.listed.pop_back();
    // Parked entries of instances that left are dropped when they are met; keep them few.
    if (instances.parked.size() > 2 * instances.listed.size() + 8) {
        // With 10 instances left, this sweep runs only once more than 28 entries are parked, which
        // spreads its cost over many removals.
        std::erase_if(instances.parked,
                      [&](const Instance& entry) { return instances.slots.count(entry.id) == 0; });
    }
}

void PullObjects::park(Instances& instances, eng::GameObject& obj) {
    auto slot = instances.slots.find(obj.instanceId());
    // Ignores objects that are not listed under this name and those already parked. A duplicate
    // entry could hand one object to two users.
    if (slot == instances.slots.end() || slot->second.parked) {
        return;
    }
    slot->second.parked = true;
    instances.parked.push_back({obj.instanceId(), eng::Ref<eng::GameObject>(&obj)});
}

void PullObjects::retired(eng::GameObject& obj) {
    if (auto found = child.find(obj.name()); found != child.end()) {
        park(found->second, obj);
    }
}

// The new instance is listed but not parked, as get gives it straight to the caller; PreLoad parks
// its own.
eng::GameObject* PullObjects::AddObject(const std::string& name) {
    std::shared_ptr<eng::Template> original = FindTemplate(name);
    if (!original) {
        return nullptr;
    }
    eng::GameObject* obj = eng::Instantiate(*original, holder(name)->transform());
    if (!obj) {
        return nullptr;
    }
    // Switched off before list attaches the listener; otherwise this deactivation could park an
    // object that is about to be handed out.
    obj->SetActive(false);
    // The name is the key Return finds the instance under, so no "(Clone)".
    obj->setName(name);
    list(child[name], *obj);
    return obj;
}

std::shared_ptr<eng::Template> PullObjects::FindTemplate(const std::string& name) {
    if (auto cached = templates.find(name); cached != templates.end()) {
        return cached->second;
    }
    // Tested before loading, so that the folders without the name do not each log a missing path.
    auto exists = [](const std::string& path) {
        std::string error;
        return eng::Resources::resolve(path, eng::Template::extensions(), error).has_value();
    };
    for (const std::string& folder : folders()) {
        std::string path;
        // In the pixel world the "-Low" form wins within a folder, not over an earlier folder.
        if (QualityManager::isLow && exists(folder + name + "-Low")) {
            path = folder + name + "-Low";
        } else if (exists(folder + name)) {
            path = folder + name;
        } else {
            continue;
        }
        std::shared_ptr<eng::Template> found = eng::Resources::Load<eng::Template>(path);
        if (found) {
            // Stored under the plain name even when the "-Low" form was loaded, since giveBack
            // erases it by the instance's name. Failures are not cached: a missing name is
            // searched for and logged on each request.
            templates[name] = found;
            return found;
        }
    }
    eng::Log::warning("PullObjects: Can't load " + name);
    return nullptr;
}

eng::GameObject* PullObjects::holder(const std::string& name) {
    eng::Ref<eng::GameObject>& parent = parents[name];
    // Also true when an earlier holder has been destroyed; a new one then takes its place.
    if (!parent) {
        eng::GameObject* made = eng::GameObject::Create("_" + name, gameObject()->scene());
        made->transform()->SetParent(transform(), false);
        parent = eng::Ref<eng::GameObject>(made);
    }
    return parent.get();
}

void PullObjects::PreLoad(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
        eng::GameObject* obj = AddObject(name);
        if (!obj) {
            // A name that failed once would most likely fail and log again for each remaining
            // instance.
            return;
        }
        // Without this the instances would sit inactive but unknown to get, which only looks in
        // the parked stack.
        park(child[name], *obj);
    }
}

void PullObjects::PreLoad() {
    PreLoad("palm2", 7);
}

void PullObjects::PrintStat() {
    MyDebug::Log("Load item: " + std::to_string(child.size()));
    for (const auto& [name, instances] : child) {
        MyDebug::Log(name + " " + std::to_string(instances.listed.size()));
    }
}

std::size_t PullObjects::instanceCount(const std::string& name) const {
    auto found = child.find(name);
    // Counts instances in use as well as parked ones.
    return found == child.end() ? 0 : found->second.listed.size();
}
