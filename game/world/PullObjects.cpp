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
    if (auto list = child.find(name); list != child.end()) {
        for (const eng::Ref<eng::GameObject>& entry : list->second) {
            eng::GameObject* obj = entry.get();
            // An instance its user destroyed by other means stays listed and is passed over.
            if (obj && !obj->destroyRequested() && !obj->activeSelf()) {
                return obj;
            }
        }
    }
    return AddObject(name);
}

void PullObjects::giveBack(eng::GameObject* obj, bool destroy) {
    const std::string name = obj->name();
    if (destroy) {
        if (auto list = child.find(name); list != child.end()) {
            std::erase_if(list->second, [obj](const eng::Ref<eng::GameObject>& e) { return e.get() == obj; });
            if (list->second.empty()) {
                child.erase(list);
                templates.erase(name);
            }
        }
        eng::Destroy(obj);
        return;
    }
    obj->transform()->SetParent(holder(name)->transform());
    obj->SetActive(false);
    // One the pool never made joins the list, so the next Get of its name hands it out.
    std::vector<eng::Ref<eng::GameObject>>& list = child[name];
    if (std::find(list.begin(), list.end(), obj) == list.end()) {
        list.push_back(eng::Ref<eng::GameObject>(obj));
    }
}

eng::GameObject* PullObjects::AddObject(const std::string& name) {
    std::shared_ptr<eng::Template> original = FindTemplate(name);
    if (!original) {
        return nullptr;
    }
    eng::GameObject* obj = eng::Instantiate(*original, holder(name)->transform());
    if (!obj) {
        return nullptr;
    }
    obj->SetActive(false);
    // The name is the key Return finds the instance under, so no "(Clone)".
    obj->setName(name);
    child[name].push_back(eng::Ref<eng::GameObject>(obj));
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
            templates[name] = found;
            return found;
        }
    }
    eng::Log::warning("PullObjects: Can't load " + name);
    return nullptr;
}

eng::GameObject* PullObjects::holder(const std::string& name) {
    eng::Ref<eng::GameObject>& parent = parents[name];
    if (!parent) {
        eng::GameObject* made = eng::GameObject::Create("_" + name, gameObject()->scene());
        made->transform()->SetParent(transform(), false);
        parent = eng::Ref<eng::GameObject>(made);
    }
    return parent.get();
}

void PullObjects::PreLoad(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
        if (!AddObject(name)) {
            return;
        }
    }
}

void PullObjects::PreLoad() {
    PreLoad("palm2", 7);
}

void PullObjects::PrintStat() {
    MyDebug::Log("Load item: " + std::to_string(child.size()));
    for (const auto& [name, list] : child) {
        MyDebug::Log(name + " " + std::to_string(list.size()));
    }
}

std::size_t PullObjects::instanceCount(const std::string& name) const {
    auto list = child.find(name);
    return list == child.end() ? 0 : list->second.size();
}
