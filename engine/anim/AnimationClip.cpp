// Clip documents, content/animators/clips/<Name>.clip.xml:
//
//   <clip length="1.2" loop="true">
//     <curve path="Body/Arm" property="rotation" tangents="smooth">   position | rotation | scale
//       <key time="0" value="0,0,0"/>                                  x,y,z (rotation: Euler degrees)
//       <key time="0.6" value="0,45,0"/>
//     </curve>
//     <curve path="" property="position">                             the root: root motion
//       <key time="0" value="0,0,0"/><key time="1.2" value="0,0,1.8"/>
//     </curve>
//     <event time="0.3" function="FootL" float="0.5"/>                 or int="1" or string="text"
//   </clip>
//
// length is in seconds (default 1); tangents are linear by default, smooth ones ease through each key
// and are flat at the first and last. A fault is reported with the file and line; the rest loads.

#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/ContentReader.h"
#include "engine/anim/KeyInterpolation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {

struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
};
constexpr PropertyName kProperties[] = {{"position", AnimatedProperty::Position},
                                        {"rotation", AnimatedProperty::Rotation},
                                        {"scale", AnimatedProperty::Scale}};

// Fills a clip in place from an open document; both are held by reference and must outlive the
// reader. A false result from read() refuses the whole clip, while a fault inside a curve or event
// costs at most that element.
class ClipReader {
public:
    ClipReader(detail::ContentReader& in, AnimationClip& clip) : in_(in), clip_(clip) {}

    bool read() {
        const pugi::xml_node root = in_.root();
        in_.checkAttributes(root, {"length", "loop"});
        in_.readBool(root, "loop", clip_.loop);
        // The length has to be known before the elements are read, because readEvent() checks
        // event times against it.
        if (!in_.readFloat(root, "length", clip_.length)) {
            return false;
        }
        // Zero is accepted: such a clip is an instant pose, which the animator handles apart.
        if (clip_.length < 0) {
            in_.report(root, "length must not be negative, got " + detail::formatFloat(clip_.length));
            return false;
        }
        for (const pugi::xml_node& n : in_.elements(root, {"curve", "event"})) {
            if (std::string_view(n.name()) == "curve") {
                readCurve(n);
            } else {
                readEvent(n);
            }
        }
        // The sort is stable, so events at the same time stay in document order and later fire in
        // that order.
        std::stable_sort(clip_.events.begin(), clip_.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return true;
    }

private:
    // Adds a curve only when its property is known and at least one key could be read; otherwise
    // the fault is reported and the curve is dropped.
    void readCurve(const pugi::xml_node& n) {
        in_.checkAttributes(n, {"path", "property", "tangents"});
        AnimationCurve curve;
        curve.path = n.attribute("path").value();
        const std::string_view property = n.attribute("property").value();
        auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [&](const PropertyName& p) { return p.name == property; });
        if (known == std::end(kProperties)) {
            in_.report(n, "unknown property \"" + std::string(property) + "\" (position, rotation or scale)");
            return;
        }
        curve.property = known->property;
        const std::string_view tangents = n.attribute("tangents").value();
        if (tangents == "smooth") {
            curve.tangents = AnimationCurve::Tangents::Smooth;
        } else if (!tangents.empty() && tangents != "linear") {
            // A misspelt tangents value does not cost the curve: it is reported and the keys stay
            // linear.
            in_.report(n, "unknown tangents \"" + std::string(tangents) + "\" (linear or smooth)");
        }
        for (const pugi::xml_node& k : in_.elements(n, {"key"})) {
            in_.checkAttributes(k, {"time", "value"});
            AnimationCurve::Key key;
            if (!k.attribute("value")) {
                in_.report(k, "<key> without value");
                continue;
            }
            if (in_.readFloat(k, "time", key.time) && in_.readVector3(k, "value", key.value)) {
                curve.keys.push_back(key);
            }
        }
        // Evaluation relies on keys in time order, which the document need not follow. Keys of
        // equal time keep their document order.
        std::stable_sort(
            curve.keys.begin(), curve.keys.end(),
            [](const AnimationCurve::Key& a, const AnimationCurve::Key& b) { return a.time < b.time; });
        // Also reached when the curve had keys but each one was faulty. Curves that get into the
        // clip therefore have at least one key.
        if (curve.keys.empty()) {
            in_.report(n, "<curve> without keys");
            return;
        }
        clip_.curves.push_back(std::move(curve));
    }

    // Reads one event, which is dropped when its function is missing, a number does not parse or
    // its time lies outside the clip.
    void readEvent(const pugi::xml_node& n) {
        in_.checkAttributes(n, {"time", "function", "float", "int", "string"});
        AnimationEvent event;
        auto function = in_.required(n, "function");
        if (!function || !in_.readFloat(n, "time", event.time)) {
            return;
        }
        event.functionName = *function;
        // One parameter is taken, in the order float, int, string. With float="0.5" int="1" the
        // argument is 0.5 and intParameter stays 0. The value goes both into its typed field and
        // into `argument`, which is what the animator passes to the method.
        if (n.attribute("float")) {
            if (!in_.readFloat(n, "float", event.floatParameter)) {
                return;
            }
            event.argument = event.floatParameter;
        } else if (n.attribute("int")) {
            if (!in_.readInt(n, "int", event.intParameter)) {
                return;
            }
            event.argument = event.intParameter;
        } else if (auto text = n.attribute("string")) {
            event.stringParameter = text.value();
            event.argument = event.stringParameter;
        }
        // Both ends are allowed: with length 1.2 an event at 1.2 is kept and one at 1.3 is
        // dropped.
        if (event.time < 0 || event.time > clip_.length) {
            in_.report(n, "event time " + detail::formatFloat(event.time) + " is outside the clip's length");
            return;
        }
        clip_.events.push_back(std::move(event));
    }

    detail::ContentReader& in_;
    AnimationClip& clip_;
};

}  // namespace

Vector3 AnimationCurve::evaluate(float time) const {
    return detail::evaluateKeys(keys, tangents == Tangents::Smooth, time);
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const std::string& file, const std::string& text,
                                                    std::string& error) {
    auto in = detail::ContentReader::open(file, text, "clip", error);
    if (!in) {
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // A refused clip hands its faults to the caller, joined as "first; second". An accepted clip
    // has its faults logged below instead, and `error` gets nothing from them.
    if (!ClipReader(*in, *clip).read()) {
        // The loader logs `error`: every fault goes into it rather than into lines of their own.
        for (const std::string& fault : in->faults()) {
            error += (error.empty() ? "" : "; ") + fault;
        }
        return nullptr;
    }
    for (const std::string& fault : in->faults()) {
        Log::error(fault);
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::filesystem::path& file,
                                                       std::string_view path, std::string& error) {
    auto text = detail::ContentReader::readFile(file, error);
    // The resource path with its extension, not the disk path, is the file name that fault reports
    // carry.
    return text ? parse(std::string(path) + ".clip.xml", *text, error) : nullptr;
}

// The first matching curve wins if the content gives several. The pointer goes into `curves` and
// is valid until that vector changes.
const AnimationCurve* AnimationClip::rootCurve(AnimatedProperty property) const {
    for (const AnimationCurve& c : curves) {
        if (c.path.empty() && c.property == property) {
            return &c;
        }
    }
    return nullptr;
}

bool AnimationClip::hasRootMotion() const {
    // A scale curve on the root does not count as motion.
    return rootCurve(AnimatedProperty::Position) || rootCurve(AnimatedProperty::Rotation);
}

Vector3 AnimationClip::rootPosition(float time) const {
    const AnimationCurve* c = rootCurve(AnimatedProperty::Position);
    // Without a root position curve the root stays at zero, so a clip with only a rotation curve
    // turns on the spot.
    return c ? c->evaluate(time) : Vector3::zero();
}

Quaternion AnimationClip::rootRotation(float time) const {
    const AnimationCurve* c = rootCurve(AnimatedProperty::Rotation);
    // Angles are interpolated first and turned into a quaternion afterwards, so a curve from 0 to
    // 360 degrees makes a full turn.
    return c ? Quaternion::euler(c->evaluate(time)) : Quaternion::identity();
}

}  // namespace eng
