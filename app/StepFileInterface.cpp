// The interface steps of a scripted playthrough: whether a control takes a press, which picture an
// image shows, whether the game is paused, and whether a categorised event reached the run's
// analytics file.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/StepFileRunner.h"
#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "game/core/MApplication.h"

bool StepFileRunner::expectInteractable(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    const eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect interactable " + path + ": there is no object there");
    }
    const auto* control = object->GetComponent<eng::Selectable>();
    if (!control) {
        return fail(step, "expect interactable " + path + ": it is no button, toggle or other control");
    }
    // Its own flag and the canvas groups above it, as a press finds it.
    const bool on = control->IsInteractable();
    if (on != step.flag) {
        return fail(step, "expect interactable " + path + ": it is " + (on ? "interactable" : "locked"));
    }
    return true;
}

bool StepFileRunner::expectSprite(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    const eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect sprite " + path + ": there is no object there");
    }
    const auto* image = object->GetComponent<eng::Image>();
    if (!image) {
        return fail(step, "expect sprite " + path + ": it has no image");
    }
    const std::string shown = image->sprite ? image->sprite->path() : "";
    if (shown != step.args[1]) {
        return fail(step, "expect sprite " + path + ": it shows " + (shown.empty() ? "no picture" : shown));
    }
    return true;
}

bool StepFileRunner::expectPaused(const ScriptedStep& step) {
    const bool paused = MApplication::pause();
    if (paused != step.flag) {
        return fail(step, std::string("expect paused: the game is ") + (paused ? "paused" : "running"));
    }
    return true;
}

bool StepFileRunner::expectAnalytics(const ScriptedStep& step) {
    const std::string& category = step.args[0];
    const std::string& action = step.args[1];
    const std::string& label = step.args[2];
    const std::string what = "expect analytics " + category + " " + action + " " + label;
    const auto file = eng::DataFolder::statePath() / "analytics.jsonl";
    std::ifstream in(file);
    if (!in) {
        return fail(step, what + ": there is no " + file.string());
    }
    // A line {"event": CATEGORY, "params": {"action": ACTION, "label": LABEL, ...}}; a torn or foreign
    // line is passed over, as it would be by whoever reads the file.
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || event.value("event", "") != category) {
            continue;
        }
        ++seen;
        const auto params = event.find("params");
        if (params == event.end() || !params->is_object()) {
            continue;
        }
        if (params->value("action", "") == action && params->value("label", "") == label) {
            return true;
        }
    }
    return fail(step, what + ": " + std::to_string(seen) + " " + category + " events in " + file.string() +
                          ", none with that action and label");
}
