/*
 * Turns calls written in content into PersistentCall records and runs them when an event is
 * raised. Parsing settles the component type and the target; whether the target has that component
 * is looked up at each run.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng::detail {

void invokePersistentCall(const PersistentCall& call, GameObject* owner, const Value& eventArgument) {
    // The target can be null here although parsing resolved it, as the object may have been
    // destroyed since.
    GameObject* target = call.onOwner ? owner : call.target.get();
    if (!target || !call.component) {
        Log::warning("a UI call of " + call.method + " has no target object (destroyed or never set)");
        return;
    }
    Component* c = target->GetComponent(*call.component);
    if (!c) {
        Log::warning("a UI call of " + call.method + ": " + target->path() + " has no component " +
                     call.component->name);
        return;
    }
    // A call written without an argument passes the event's own value (a toggle's state, a slider's value).
    const bool hasOwn = !std::holds_alternative<std::monostate>(call.argument);
    // Both values can be empty: an event with no argument, or with several, hands in an empty
    // Value.
    c->callMethod(call.method, hasOwn ? call.argument : eventArgument);
}

bool parsePersistentCalls(const FieldInput& in, std::vector<PersistentCall>& out, const RefResolver& r,
                          std::string& error) {
    // Filled apart from out, so a failure at any call leaves the earlier list whole; success
    // replaces that list instead of adding to it.
    std::vector<PersistentCall> calls;
    for (const CallDesc& desc : in.calls) {
        PersistentCall call;
        call.component = TypeRegistry::instance().find(desc.component);
        call.method = desc.method;
        call.argument = desc.argument;
        if (!call.component) {
            error = "unknown component \"" + desc.component + "\" in a call";
            return false;
        }
        if (desc.targetPath.empty()) {
            call.onOwner = true;
        } else {
            // Without a resolver a written path counts as unresolved and fails the parse.
            GameObject* target = r ? r(desc.targetPath) : nullptr;
            if (!target) {
                error = "call target \"" + desc.targetPath + "\" does not resolve";
                return false;
            }
            call.target = target;
        }
        calls.push_back(std::move(call));
    }
    out = std::move(calls);
    return true;
}

}  // namespace eng::detail
