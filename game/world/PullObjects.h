#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Deactivation.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Template;
}  // namespace eng

// The pool of objects made from templates found by name in the pool's folders: effects, arrows,
// equipment models, building pieces and pet models. Get hands out an inactive instance that the caller
// places and activates; Return parks it for reuse or destroys it. One pool lives among the loaded
// scenes; everything goes through the two static operations.
class PullObjects : public eng::Component {
    ENGINE_COMPONENT(PullObjects)
public:
    static void reflect(eng::Reflector& r);

    // The folders searched for a template, in this order.
    static const std::vector<std::string>& folders();

    // An inactive instance named exactly after the template, not positioned; null when no folder has
    // the template (or no pool is loaded).
    static eng::GameObject* Get(const std::string& name);
    // Parks the instance under its holder, inactive, for the next Get of its name; with destroy it is
    // destroyed and forgotten, and the last instance of a name takes its template with it.
    static void Return(eng::GameObject* obj, bool destroy);

    // `count` parked instances made in advance; without arguments seven of "palm2".
    void PreLoad(const std::string& name, int count);
    void PreLoad();
    // "Load item: N" and one line per name with its number of instances, to the debug log.
    void PrintStat();

    // The pool of the loaded scenes, looked up again once the one found is gone.
    static PullObjects* instance();

    // For tests and the statistics.
    std::size_t instanceCount(const std::string& name) const;
    bool hasTemplate(const std::string& name) const { return templates.count(name) != 0; }

private:
    struct Instance {
        std::uint64_t id = 0;
        eng::Ref<eng::GameObject> object;
    };
    struct Slot {
        std::size_t index = 0;  // in `listed`
        bool parked = false;    // in `parked`
    };
    // The instances of one name. Whatever turns one inactive parks it, so that Get takes the next
    // free one at once instead of searching the list.
    struct Instances {
        std::vector<Instance> listed;  // made here or given back; one its user destroyed stays listed
        std::unordered_map<std::uint64_t, Slot> slots;
        std::vector<Instance> parked;  // may hold some that left the list or became active again
    };

    eng::GameObject* get(const std::string& name);
    void giveBack(eng::GameObject* obj, bool destroy);
    eng::GameObject* AddObject(const std::string& name);
    std::shared_ptr<eng::Template> FindTemplate(const std::string& name);
    eng::GameObject* holder(const std::string& name);
    void list(Instances& instances, eng::GameObject& obj);
    void forget(Instances& instances, const eng::GameObject& obj);
    static void park(Instances& instances, eng::GameObject& obj);
    void retired(eng::GameObject& obj);

    std::map<std::string, std::shared_ptr<eng::Template>> templates;
    std::map<std::string, eng::Ref<eng::GameObject>> parents;
    std::map<std::string, Instances> child;
    // Lives as long as the pool: its instances hear nothing more once the pool is gone.
    std::shared_ptr<const eng::DeactivationListener> retire_ =
        std::make_shared<const eng::DeactivationListener>([this](eng::GameObject& obj) { retired(obj); });
};
