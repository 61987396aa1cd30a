// Controller documents, content/animators/<Name>.controller.xml:
//
//   <controller>
//     <parameter name="Forward" type="float" default="0"/>          float | int | bool | trigger
//     <layer name="Base" default="Idle">                             the first layer plays at full weight
//       <state name="Idle" clip="Idle"/>                             animators/clips/Idle.clip.xml
//       <state name="Move" speed="1.2" speedParameter="stateSpeed">  the speed times a float parameter
//         <blend parameter="Forward">                                by one parameter, between thresholds
//           <child clip="Walk" threshold="0.5"/><child clip="Run" threshold="1"/>
//         </blend>
//       </state>
//       <state name="Swim">
//         <blend2d x="Turn" y="Forward">                             freeform cartesian (gradient bands)
//           <child clip="SwimLeft" position="-1,0"/><child clip="SwimFwd" position="0,1"/>
//         </blend2d>
//       </state>
//       <transition from="Idle" to="Move" duration="0.2">          seconds; or normalizedDuration="0.1"
//         <condition parameter="Forward" mode="Greater" threshold="0.1"/>
//       </transition>
//       <transition from="Move" to="Idle" hasExitTime="true" exitTime="0.9" offset="0"/>
//       <transition from="Any State" to="Die"><condition parameter="Death" mode="If"/></transition>
//     </layer>
//     <layer name="Arms" weight="0.5" blending="additive" default="Rest">...</layer>  or "override"
//   </controller>
//
// Condition modes: floats Greater and Less; ints Equals, NotEqual, Greater and Less; bools If and
// IfNot; triggers If (the default; the trigger is used up when its transition fires). A bool tested
// with consume="true" is used up the same way. Transitions are
// tried in order, those from Any State first; a transition from Any State does not restart the state
// that plays unless canTransitionToSelf="true". A state loops when its clips loop. Every fault is
// reported with the file and line and left out: a transition naming an unknown state or parameter, a
// clip that does not load, an unknown element or attribute; the rest of the controller loads.

#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/anim/ContentReader.h"
#include "engine/core/Log.h"

namespace eng {

namespace detail {
// Turns the XML text of a controller into an AnimatorController in which everything is linked by
// index: conditions and blends to parameters, transitions to states, motions to clips, and clip
// curves to bindings. parse opens the text, lets a ControllerReader fill the controller, then
// copies the gathered faults into it and logs them. An index is looked up in what has already been
// read, so parameters must come before layers, and the states of a layer before its default and
// its transitions. Clips and bindings are shared by the whole controller and grow as states name
// them. Once the document opens, a fault costs at most the element it is in, and the controller is
// still returned.
int animatorHash(std::string_view text) {
    // CRC-32 (reflected, polynomial 0xEDB88320), as a signed number.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        // Entry i is what eight single-bit steps make of the byte i. For i = 128, seven shifts
        // bring it down to 1 and the eighth, with the low bit set, gives 0xEDB88320.
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. Empty text skips the loop, and the
    // final inversion then gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : text) {
        crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    }
    // A hash with its top bit set comes out negative, so a negative id is as valid as any other
    // and cannot serve as a "not found" mark.
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}
}  // namespace detail

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Pairs the spelling used in the documents with its enum value. The tables hold string literals,
// so the views stay valid for the whole run.
template <class E>
struct Named {
    std::string_view name;
    E value;
};
constexpr Named<Type> kTypes[] = {
    {"float", Type::Float}, {"int", Type::Int}, {"bool", Type::Bool}, {"trigger", Type::Trigger}};
// If has to stay first: readCondition takes entry 0 for a trigger condition that gives no mode.
constexpr Named<Mode> kModes[] = {{"If", Mode::If},           {"IfNot", Mode::IfNot},
                                  {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                  {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
constexpr Named<AnimatorLayerBlending> kBlendings[] = {{"override", AnimatorLayerBlending::Override},
                                                       {"additive", AnimatorLayerBlending::Additive}};

// Matches the exact spelling, case included, so "Float" is not found. The result points into the
// table itself, or is null when nothing matches.
template <class E, std::size_t N>
const Named<E>* lookUp(const Named<E> (&table)[N], std::string_view name) {
    auto it =
        std::find_if(std::begin(table), std::end(table), [&](const Named<E>& n) { return n.name == name; });
    return it == std::end(table) ? nullptr : it;
}

// Lists the accepted spellings in table order for a fault message: "float, int, bool, trigger" for
// kTypes. A new table entry shows up in the messages by itself.
template <class E, std::size_t N>
std::string choices(const Named<E> (&table)[N]) {
    std::string list;
    for (const Named<E>& n : table) {
        list += (list.empty() ? "" : ", ") + std::string(n.name);
    }
    return list;
}

// Decides which tests make sense for a parameter type, after the mode's name has been recognised.
// "Equals" is a known mode but fails for a float, and a trigger accepts nothing but If.
bool modeFits(Type type, Mode mode) {
    switch (type) {
        case Type::Float:
            return mode == Mode::Greater || mode == Mode::Less;
        case Type::Int:
            return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals ||
                   mode == Mode::NotEqual;
        case Type::Bool:
            return mode == Mode::If || mode == Mode::IfNot;
        case Type::Trigger:
            return mode == Mode::If;
    }
    return false;
}

// Fills one controller from one opened document. It keeps references to both, so they must outlive
// it, and it works out indices from the output read so far, so the output should start empty.
class ControllerReader {
public:
    ControllerReader(detail::ContentReader& in, AnimatorController& out) : in_(in), out_(out) {}

    void read() {
        in_.checkAttributes(in_.root(), {});
        const auto children = in_.elements(in_.root(), {"parameter", "layer"});
        // The children are walked twice, so a layer may stand above the parameters it uses in the
        // document.
        for (const pugi::xml_node& n : children) {
            if (std::string_view(n.name()) == "parameter") {
                readParameter(n);
            }
        }
        for (const pugi::xml_node& n : children) {
            if (std::string_view(n.name()) == "layer") {
                readLayer(n);
            }
        }
        // This is reported but not fatal: the caller still gets a controller, with an empty layer
        // list.
        if (out_.layers.empty()) {
            in_.report(in_.root(), "a controller without layers plays nothing");
        }
    }

private:
    void readParameter(const pugi::xml_node& n) {
        in_.checkAttributes(n, {"name", "type", "default"});
        auto name = in_.required(n, "name");
        auto typeName = in_.required(n, "type");
        if (!name || !typeName) {
            return;
        }
        const Named<Type>* type = lookUp(kTypes, *typeName);
        if (!type) {
            in_.report(n, "unknown parameter type \"" + *typeName + "\" (" + choices(kTypes) + ")");
            return;
        }
        // The first declaration stays. A second of the same name could never be reached, since
        // findParameter stops at the first match.
        if (out_.findParameter(*name) >= 0) {
            in_.report(n, "parameter \"" + *name + "\" is declared twice");
            return;
        }
        AnimatorControllerParameter p;
        p.name = *name;
        // The lookup by id compares against this hash, so it must be made from exactly the name
        // that is stored.
        p.nameHash = detail::animatorHash(p.name);
        p.type = type->value;
        // The default goes into the field of the parameter's own type. The readers' results are
        // ignored here, so a bad default does not remove the parameter and, with it, each
        // transition that tests it.
        if (p.type == Type::Float) {
            in_.readFloat(n, "default", p.defaultFloat);
        } else if (p.type == Type::Int) {
            in_.readInt(n, "default", p.defaultInt);
        } else if (p.type == Type::Bool) {
            in_.readBool(n, "default", p.defaultBool);
        } else if (n.attribute("default")) {
            in_.report(n, "a trigger has no default");
        }
        // The position in this list is the index that states, blends and conditions store, so the
        // list must not be reordered or shortened once layers are read.
        out_.parameters.push_back(std::move(p));
    }

    // Reads a layer in three steps: the states, then the default state, then the transitions, as
    // the last two look states up by name. The layer joins the controller only at the end, so
    // until then the size of out_.layers is this layer's own index.
    void readLayer(const pugi::xml_node& n) {
        in_.checkAttributes(n, {"name", "weight", "blending", "default"});
        AnimatorControllerLayer layer;
        layer.name = n.attribute("name").value();
        if (layer.name.empty()) {
            // The number is the zero-based index: an unnamed third layer becomes "Layer 2". The
            // name matters beyond display, because it is part of each state's full path hash.
            layer.name = out_.layers.empty() ? "Base Layer" : "Layer " + std::to_string(out_.layers.size());
        }
        in_.readFloat(n, "weight", layer.defaultWeight);
        // The first layer gets weight 1 whatever its attribute says. Later ones are clamped, so
        // 1.5 becomes 1 and -0.2 becomes 0.
        layer.defaultWeight = out_.layers.empty() ? 1.0f : std::clamp(layer.defaultWeight, 0.0f, 1.0f);
        if (auto blending = n.attribute("blending")) {
            if (const auto* b = lookUp(kBlendings, blending.value())) {
                layer.blending = b->value;
            } else {
                // After an unknown word the layer stays and keeps the blending it was constructed
                // with.
                in_.report(n, "unknown blending \"" + std::string(blending.value()) + "\" (" +
                                  choices(kBlendings) + ")");
            }
        }
        const auto children = in_.elements(n, {"state", "transition"});
        for (const pugi::xml_node& c : children) {
            if (std::string_view(c.name()) == "state") {
                readState(c, layer);
            }
        }
        if (auto name = n.attribute("default")) {
            layer.defaultState = layer.findState(name.value());
            if (layer.defaultState < 0) {
                in_.report(n, "unknown default state \"" + std::string(name.value()) + "\"");
                // The failed lookup left -1 here; the first state in the document takes over
                // instead.
                layer.defaultState = 0;
            }
        }
        // An empty layer is still added, so the layers after it keep their indices. Its
        // defaultState then refers to no state, and code that plays it has to check the list
        // first.
        if (layer.states.empty()) {
            in_.report(n, "layer \"" + layer.name + "\" has no states");
        }
        for (const pugi::xml_node& c : children) {
            if (std::string_view(c.name()) == "transition") {
                readTransition(c, layer);
            }
        }
        out_.layers.push_back(std::move(layer));
    }

    // Adds a state even when its clip, blend or speed parameter is at fault, with -1 in place of
    // what was not found, so that transitions naming the state still resolve. Only a missing or
    // repeated name leaves it out.
    void readState(const pugi::xml_node& n, AnimatorControllerLayer& layer) {
        in_.checkAttributes(n, {"name", "clip", "speed", "speedParameter"});
        auto name = in_.required(n, "name");
        if (!name) {
            return;
        }
        if (layer.findState(*name) >= 0) {
            in_.report(n, "state \"" + *name + "\" is declared twice in layer \"" + layer.name + "\"");
            return;
        }
        AnimatorState state;
        state.name = *name;
        state.nameHash = detail::animatorHash(state.name);
        // State "Idle" in layer "Base" hashes "Base.Idle" here. The short hash is the same for
        // every "Idle" in the controller; this one takes the layer into account.
        state.fullPathHash = detail::animatorHash(layer.name + "." + state.name);
        in_.readFloat(n, "speed", state.speed);
        if (auto p = n.attribute("speedParameter")) {
            state.speedParameter = parameterOf(n, p.value(), {Type::Float});
        }
        const auto motions = in_.elements(n, {"blend", "blend2d"});
        // A clip attribute wins over a blend element, which is then reported and not read. A state
        // with neither keeps its motion as constructed, without a fault.
        if (auto clip = n.attribute("clip")) {
            state.motion.kind = AnimatorMotion::Kind::Clip;
            state.motion.clip = clipOf(n, clip.value());
            if (!motions.empty()) {
                in_.report(motions.front(), "a state plays a clip or a blend, not both");
            }
        } else if (!motions.empty()) {
            // The first blend is used; a second one is only reported.
            readBlend(motions.front(), state.motion);
            if (motions.size() > 1) {
                in_.report(motions[1], "a state plays one blend");
            }
        }
        layer.states.push_back(std::move(state));
    }

    // Reads both kinds of blend into the same motion. A missing or unsuitable parameter is stored
    // as -1 and the blend is kept, so whoever evaluates it must check the index before using it.
    void readBlend(const pugi::xml_node& n, AnimatorMotion& motion) {
        const bool twoD = std::string_view(n.name()) == "blend2d";
        if (twoD) {
            in_.checkAttributes(n, {"x", "y"});
            auto x = in_.required(n, "x");
            auto y = in_.required(n, "y");
            motion.parameter = x ? parameterOf(n, *x, {Type::Float}) : -1;
            motion.parameterY = y ? parameterOf(n, *y, {Type::Float}) : -1;
        } else {
            in_.checkAttributes(n, {"parameter"});
            auto p = in_.required(n, "parameter");
            motion.parameter = p ? parameterOf(n, *p, {Type::Float}) : -1;
        }
        motion.kind = twoD ? AnimatorMotion::Kind::Blend2D : AnimatorMotion::Kind::Blend1D;
        for (const pugi::xml_node& c : in_.elements(n, {"child"})) {
            // The kind decides which placing attribute a child may have: a threshold inside a
            // blend2d is not among the allowed ones.
            in_.checkAttributes(c, {"clip", twoD ? "position" : "threshold"});
            auto clip = in_.required(c, "clip");
            AnimatorMotion::Child child;
            const bool placed = twoD ? in_.readVector2(c, "position", child.position)
                                     : in_.readFloat(c, "threshold", child.threshold);
            if (!clip || !placed) {
                continue;
            }
            child.clip = clipOf(c, *clip);
            // Children without a loaded clip are dropped, so each child that stays has a valid
            // clip index.
            if (child.clip >= 0) {
                motion.children.push_back(child);
            }
        }
        // The children end up in ascending threshold order however they were written: Run at 1
        // followed by Walk at 0.5 becomes Walk, Run. In a 2D blend no threshold is read, so all
        // are equal and the stable sort keeps the document's order.
        std::stable_sort(motion.children.begin(), motion.children.end(),
                         [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        if (motion.children.empty()) {
            in_.report(n, "a blend without clips plays nothing");
        }
    }

    // Goes on after a fault to gather the others in the same transition, then drops it if any of
    // them made it unsound. Some faults are repaired instead: two durations, a negative duration
    // and an offset out of range do not drop it.
    void readTransition(const pugi::xml_node& n, AnimatorControllerLayer& layer) {
        in_.checkAttributes(n, {"from", "to", "duration", "normalizedDuration", "offset", "hasExitTime",
                                "exitTime", "canTransitionToSelf"});
        auto from = in_.required(n, "from");
        auto to = in_.required(n, "to");
        if (!from || !to) {
            return;
        }
        AnimatorTransition t;
        bool sound = true;
        // "Any State" is compared before the states are searched, so a state of that name could
        // not be the source of a transition. As a destination the words get no special treatment
        // and are looked up like any state name.
        t.from = *from == "Any State" ? AnimatorTransition::kAnyState : layer.findState(*from);
        t.to = layer.findState(*to);
        if (*from != "Any State" && t.from < 0) {
            in_.report(n, "transition from unknown state \"" + *from + "\"");
            sound = false;
        }
        if (t.to < 0) {
            in_.report(n, "transition to unknown state \"" + *to + "\"");
            sound = false;
        }
        if (n.attribute("duration") && n.attribute("normalizedDuration")) {
            in_.report(n, "a transition has a duration or a normalizedDuration, not both");
        }
        // When both attributes are present, the normalised one is used. Clearing fixedDuration
        // marks the number as a fraction rather than seconds.
        if (n.attribute("normalizedDuration")) {
            t.fixedDuration = false;
            // With &= the reader on the right runs even when sound is already false; && would skip
            // it and hide later faults.
            sound &= in_.readFloat(n, "normalizedDuration", t.duration);
        } else {
            sound &= in_.readFloat(n, "duration", t.duration);
        }
        // A negative duration becomes 0 without a report.
        t.duration = std::max(t.duration, 0.0f);
        sound &= in_.readFloat(n, "offset", t.offset);
        if (t.offset < 0 || t.offset > 1) {
            // Far out, the destination's time would stand still: a float no longer moves by a frame.
            in_.report(n, "offset " + detail::formatFloat(t.offset) + " is not from 0 to 1");
            t.offset = std::clamp(t.offset, 0.0f, 1.0f);
        }
        sound &= in_.readBool(n, "hasExitTime", t.hasExitTime);
        sound &= in_.readFloat(n, "exitTime", t.exitTime);
        sound &= in_.readBool(n, "canTransitionToSelf", t.canTransitionToSelf);
        for (const pugi::xml_node& c : in_.elements(n, {"condition"})) {
            sound &= readCondition(c, t);
        }
        if (!sound) {
            return;  // a transition missing a condition would fire when it should not
        }
        // The index is valid here because an unknown source has already returned. Each source has
        // its own list, and appending keeps the document's order, which is the order of priority.
        auto& list = t.from == AnimatorTransition::kAnyState
                         ? layer.anyStateTransitions
                         : layer.states[static_cast<std::size_t>(t.from)].transitions;
        list.push_back(std::move(t));
    }

    // Appends to the transition only when the whole condition is good. Returning false makes
    // readTransition drop the transition, not just this condition.
    bool readCondition(const pugi::xml_node& n, AnimatorTransition& t) {
        in_.checkAttributes(n, {"parameter", "mode", "threshold", "consume"});
        auto name = in_.required(n, "parameter");
        if (!name) {
            return false;
        }
        AnimatorCondition c;
        // All four types are accepted, so -1 can only mean an unknown name. Whether the type suits
        // the test is decided below, by the mode.
        c.parameter = parameterOf(n, *name, {Type::Float, Type::Int, Type::Bool, Type::Trigger});
        if (c.parameter < 0) {
            return false;
        }
        const Type type = out_.parameters[static_cast<std::size_t>(c.parameter)].type;
        const std::string modeName = n.attribute("mode").value();
        const Named<Mode>* mode = lookUp(kModes, modeName);
        // Only a trigger may leave the mode out. A bool without one finds no table entry and is
        // reported with an empty mode name.
        if (modeName.empty() && type == Type::Trigger) {
            mode = &kModes[0];
        }
        if (!mode || !modeFits(type, mode->value)) {
            in_.report(n, "mode \"" + modeName + "\" does not test parameter \"" + *name + "\"");
            return false;
        }
        c.mode = mode->value;
        // The threshold is read as a float for ints too.
        if (!in_.readFloat(n, "threshold", c.threshold) || !in_.readBool(n, "consume", c.consume)) {
            return false;
        }
        // A trigger is refused as well, since it is used up by its transition without being asked.
        if (c.consume && type != Type::Bool) {
            in_.report(n, "only a bool is consumed; \"" + *name + "\" is not one");
            return false;
        }
        t.conditions.push_back(c);
        return true;
    }

    // Gives the index of a parameter that has one of the wanted types, or reports the reason and
    // gives -1. The "not a float" message holds because the callers that restrict the type ask for
    // Float alone; a caller wanting another type needs another text.
    int parameterOf(const pugi::xml_node& n, const std::string& name, std::initializer_list<Type> types) {
        const int index = out_.findParameter(name);
        if (index < 0) {
            in_.report(n, "unknown parameter \"" + name + "\"");
            return -1;
        }
        const Type type = out_.parameters[static_cast<std::size_t>(index)].type;
        if (std::find(types.begin(), types.end(), type) == types.end()) {
            in_.report(n, "parameter \"" + name + "\" is not a float");
            return -1;
        }
        return index;
    }

    // The clip's index in the controller, loaded once however many states play it.
    int clipOf(const pugi::xml_node& n, const std::string& name) {
        // This path is the key for sharing: it is compared with the path the loaded clip reports,
        // so the two must be spelled alike.
        const std::string path = "animators/clips/" + name;
        for (std::size_t i = 0; i < out_.clips.size(); ++i) {
            if (out_.clips[i].clip->path() == path) {
                return static_cast<int>(i);
            }
        }
        std::shared_ptr<AnimationClip> clip = Resources::Load<AnimationClip>(path);
        // A failed clip is not remembered, so each state or blend child that names it tries again
        // and reports its own place in the document.
        if (!clip) {
            in_.report(n, "clip \"" + name + "\" does not load (" + path + ".clip.xml)");
            return -1;
        }
        ControllerClip entry;
        entry.clip = clip;
        for (const AnimationCurve& curve : clip->curves) {
            // One entry is added per curve, in curve order, so bindings[i] belongs to curves[i]. A
            // curve with an empty path takes no binding and is marked -1 to keep the two lists in
            // step.
            entry.bindings.push_back(curve.path.empty() ? -1 : bindingOf(curve));
        }
        out_.clips.push_back(std::move(entry));
        return static_cast<int>(out_.clips.size() - 1);
    }

    // Gives curves of different clips that drive the same property of the same path one common
    // index, so their values can be blended together. If Walk and Run both animate one property of
    // "Hips", both get the same number; another property of "Hips" gets its own.
    int bindingOf(const AnimationCurve& curve) {
        auto& list = out_.bindings;
        auto it = std::find_if(list.begin(), list.end(), [&](const AnimatorBinding& b) {
            return b.path == curve.path && b.property == curve.property;
        });
        if (it == list.end()) {
            // New bindings go at the end, so the indices already stored in earlier clips stay
            // right.
            list.push_back({curve.path, curve.property});
            return static_cast<int>(list.size() - 1);
        }
        return static_cast<int>(it - list.begin());
    }

    detail::ContentReader& in_;
    AnimatorController& out_;
};

}  // namespace

// Takes the bare state name, not the "Layer.State" path, and gives -1 when there is none. Names
// are unique within a layer that was read from a document, because readState refuses repeats.
int AnimatorControllerLayer::findState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares hashes only. Should two names share a hash, the one declared first is found.
int AnimatorController::findParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The clip pointer needs no null test, because clipOf adds only clips that loaded. A controller
// without clips gives false.
bool AnimatorController::hasRootMotion() const {
    return std::any_of(clips.begin(), clips.end(),
                       [](const ControllerClip& c) { return c.clip->hasRootMotion(); });
}

// Null means the document could not be opened, with the reason left to `error`. Faults inside it
// do not give null: they are in the controller's faults, so a caller that needs a flawless
// controller must look there.
std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& file,
                                                              const std::string& text, std::string& error) {
    auto in = detail::ContentReader::open(file, text, "controller", error);
    if (!in) {
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader(*in, *controller).read();
    // Copied after read has finished, since faults are added all the way through it.
    controller->faults = in->faults();
    for (const std::string& fault : controller->faults) {
        Log::error(fault);
    }
    return controller;
}

// `file` is where the text is read from, while `path` only names the document in messages, with
// the ending added here. A file that cannot be read gives null, as a failed parse does.
std::shared_ptr<AnimatorController> AnimatorController::loadFile(const std::filesystem::path& file,
                                                                 std::string_view path, std::string& error) {
    auto text = detail::ContentReader::readFile(file, error);
    return text ? parse(std::string(path) + ".controller.xml", *text, error) : nullptr;
}

}  // namespace eng
