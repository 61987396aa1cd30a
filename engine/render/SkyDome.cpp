/*
 * Runs a game clock and turns its hour into the look of the world. FixedUpdate moves the clock
 * through advance, which wraps the hour with SetHour and then tells the day listeners of each
 * midnight. LateUpdate takes the blended phase from look() and writes it to the current
 * RenderSettings and the sun light. The phases are read from text by the FieldTraits parsers, and
 * look() needs them listed by rising hour.
 */
#include "engine/render/SkyDome.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(SkyDome, Component)

void SkyDome::reflect(Reflector& r) {
    r.field("hour", &SkyDome::hour)
        .field("day", &SkyDome::day)
        .field("dayLength", &SkyDome::dayLength)
        .field("progressTime", &SkyDome::progressTime)
        .field("cloudBrightness", &SkyDome::cloudBrightness)
        .field("cloudDensity", &SkyDome::cloudDensity)
        .field("cloudSharpness", &SkyDome::cloudSharpness)
        .field("atmosphereFogginess", &SkyDome::atmosphereFogginess)
        .field("phases", &SkyDome::phases)
        .field("sun", &SkyDome::sun)
        .method("SetHour", &SkyDome::SetHour);
}

SkyDome* SkyDome::main() {
    return FindObjectOfType<SkyDome>();
}

void SkyDome::SetHour(float value) {
    if (!std::isfinite(value)) {
        Log::warning("SkyDome: hour " + std::to_string(value) + " is not a time of day; kept " +
                     std::to_string(hour));
        return;
    }
    // fmod keeps the sign of its input, so 25 becomes 1 directly, while -1 stays -1 and needs the
    // 24 added to become 23.
    hour = std::fmod(value, 24.0f);
    if (hour < 0) {
        hour += 24;
    }
}

void SkyDome::advance(float seconds) {
    // Written as negated comparisons so that NaN also stops here. With a dayLength of 24, 60
    // seconds make 60 * 60 / 3600 = 1 hour of game time.
    if (!(dayLength > 0) || !(seconds > 0)) {
        return;
    }
    // (1440 / minutes per day) game minutes pass per real minute.
    const float advanced = hour + (1440.0f / dayLength) * seconds / 3600.0f;
    // A long step may pass more than one midnight; each is told.
    const auto newDays = static_cast<std::int64_t>(std::floor(advanced / 24.0f));
    // The midnights are counted from the unwrapped hour, before this call wraps it: 23 plus 50
    // hours is 73, which gives 3 new days and hour 1.
    SetHour(advanced);
    for (std::int64_t i = 0; i < newDays; ++i) {
        // Over several midnights the day rises by one for each round of calls, while the hour
        // already holds its final value.
        ++day;
        // A listener may remove itself or add others: walk a copy.
        const std::vector<DayListener> listeners = dayListeners_;
        // A listener removed during the round is still called from the copy, so what it captured
        // must live until the round ends. One added during the round waits for the next midnight.
        for (const DayListener& listener : listeners) {
            listener.call();
        }
    }
}

int SkyDome::addDayListener(std::function<void()> listener) {
    // Ids count up from 1 and are not given out again after a removal, so an old id cannot remove
    // a newer listener.
    dayListeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void SkyDome::removeDayListener(int id) {
    std::erase_if(dayListeners_, [id](const DayListener& l) { return l.id == id; });
}

void SkyDome::FixedUpdate() {
    if (progressTime) {
        advance(Time::fixedDeltaTime());
    }
}

}  // namespace eng

namespace eng {

bool FieldTraits<SkyPhase>::parse(const FieldInput& in, SkyPhase& out, const RefResolver& resolver,
                                  std::string& error) {
    // Filled apart from `out`, which stays untouched on failure. Members the text leaves out keep
    // their defaults, and a name given twice takes its last value.
    SkyPhase phase;
    std::string_view rest = detail::trim(in.value);
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        const std::string_view word = rest.substr(0, end);
        // Trimming the remainder lets several spaces stand between words; an empty word would fail
        // the check for an equals sign.
        rest = end == std::string_view::npos ? std::string_view() : detail::trim(rest.substr(end));
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            error = "sky phase: \"" + std::string(word) + "\" is not name=value";
            return false;
        }
        const std::string_view name = word.substr(0, equals);
        FieldInput value;
        // Only the text is passed down, without file or line; the list parser puts the position in
        // front of the message.
        value.value = std::string(word.substr(equals + 1));
        std::string why;
        bool read = false;
        if (name == "hour") {
            read = FieldTraits<float>::parse(value, phase.hour, resolver, why);
        } else if (name == "top") {
            read = FieldTraits<Color>::parse(value, phase.top, resolver, why);
        } else if (name == "horizon") {
            read = FieldTraits<Color>::parse(value, phase.horizon, resolver, why);
        } else if (name == "light") {
            read = FieldTraits<float>::parse(value, phase.light, resolver, why);
        } else {
            why = "no member of that name (hour, top, horizon, light)";
        }
        if (!read) {
            error = "sky phase: " + std::string(name) + ": " + why;
            return false;
        }
    }
    // The negated test refuses NaN as well as hours out of range. 24 itself is refused, since
    // midnight is hour 0.
    if (!(phase.hour >= 0 && phase.hour < 24)) {
        error = "sky phase: hour " + std::to_string(phase.hour) + " is not in 0 to 24";
        return false;
    }
    out = phase;
    return true;
}

std::string FieldTraits<SkyPhase>::format(const SkyPhase& value) {
    return "hour=" + FieldTraits<float>::format(value.hour) + " top=" + value.top.toHex() +
           " horizon=" + value.horizon.toHex() + " light=" + FieldTraits<float>::format(value.light);
}

bool FieldTraits<std::vector<SkyPhase>>::parse(const FieldInput& in, std::vector<SkyPhase>& out,
                                               const RefResolver& resolver, std::string&) {
    std::vector<SkyPhase> kept;
    for (const FieldInput& item : in.items) {
        SkyPhase phase;
        std::string why;
        if (FieldTraits<SkyPhase>::parse(item, phase, resolver, why)) {
            kept.push_back(phase);
        } else {
            // An item without a file or line of its own is reported at the position of the whole
            // list.
            Log::warning((item.file.empty() ? in.file : item.file) + ":" +
                         std::to_string(item.line ? item.line : in.line) + ": " + why +
                         "; that phase is skipped");
        }
    }
    // Replaces the old list even when no phase could be read, and still reports success, so the
    // error parameter is unused.
    out = std::move(kept);
    return true;
}

std::string FieldTraits<std::vector<SkyPhase>>::format(const std::vector<SkyPhase>& value) {
    std::string text;
    for (const SkyPhase& phase : value) {
        text += (text.empty() ? "" : ";") + FieldTraits<SkyPhase>::format(phase);
    }
    return text;
}

namespace {

// Does not clamp t; the callers keep it within 0 to 1. Alpha is blended like the other channels.
Color mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

SkyPhase SkyDome::look() const {
    if (phases.empty()) {
        return {hour, Color::white(), Color::white(), 1};
    }
    // The last phase at or before the hour (wrapping to the last of the day) and the next after it.
    std::size_t from = phases.size() - 1;
    // The last match in list order wins, hence the need for rising hours. Before the first phase
    // nothing matches and `from` stays at the last one, which carries over from the evening.
    for (std::size_t i = 0; i < phases.size(); ++i) {
        if (phases[i].hour <= hour) {
            from = i;
        }
    }
    const std::size_t to = (from + 1) % phases.size();
    float span = phases[to].hour - phases[from].hour;
    float into = hour - phases[from].hour;
    // Both distances are taken round midnight. With phases at 6 and 18 and the hour at 3, `from`
    // is 18 and `to` is 6: span is -12 + 24 = 12, into is -15 + 24 = 9, so t is 0.75. A single
    // phase gets a span of 24 and blends with itself.
    if (span <= 0) {
        span += 24;
    }
    if (into < 0) {
        into += 24;
    }
    const float t = span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : 0.0f;
    SkyPhase out{hour, mix(phases[from].top, phases[to].top, t),
                 mix(phases[from].horizon, phases[to].horizon, t),
                 phases[from].light + (phases[to].light - phases[from].light) * t};
    // Dense soft clouds grey the sky and dim the sun; haze washes the gradient toward its horizon.
    const float cover = std::clamp(cloudDensity / std::max(cloudSharpness, 1.0f), 0.0f, 1.0f) * 0.6f;
    // The floor of 0.15 keeps bright clouds at a grey of 0.12 when the phase has no light at all.
    const float grey = std::clamp(cloudBrightness, 0.0f, 1.0f) * 0.8f * std::max(out.light, 0.15f);
    const Color cloud(grey, grey, grey, 1);
    out.top = mix(out.top, cloud, cover);
    out.horizon = mix(out.horizon, cloud, cover);
    const float haze = std::clamp(atmosphereFogginess, 0.0f, 1.0f) * 0.7f;
    // Uses the horizon after the clouds have been mixed in, so haze over an overcast sky is grey
    // too.
    out.top = mix(out.top, out.horizon, haze);
    // Dimmed last, because the cloud grey is worked out from the undimmed light. Density 0.5 at
    // sharpness 1 gives a cover of 0.3 and leaves 85 percent of the light.
    out.light *= 1 - 0.5f * cover;
    return out;
}

void SkyDome::LateUpdate() {
    if (phases.empty()) {
        return;
    }
    const SkyPhase now = look();
    RenderSettings& world = RenderSettings::current();
    // Only an unset mode is changed; any other mode stays, though the gradient colours are still
    // written.
    if (world.sky.mode == SkyMode::None) {
        world.sky.mode = SkyMode::Gradient;
    }
    world.sky.top = now.top;
    world.sky.horizon = now.horizon;
    // The fog takes the horizon's colour while nobody else has set it (the diver's fog, say); once
    // the colour the sky last gave is put back, the sky leads it again.
    if (!fogGiven_ || world.fogColor == lastFog_) {
        world.fogColor = now.horizon;
        // Must be the same colour as was just written, or the next frame would take the sky's own
        // fog for somebody else's and stop leading it.
        lastFog_ = now.horizon;
        fogGiven_ = true;
    }
    // Runs from 0.15 to 0.4, so a night without sun is not black; a light of 0.5 gives 0.275.
    const float ambient = 0.15f + 0.25f * std::clamp(now.light, 0.0f, 1.0f);
    world.ambientLight = Color(ambient, ambient, ambient, 1);
    if (!sun) {
        // The light found is kept in `sun`, so the search is repeated only while that reference
        // tests empty.
        sun = Light::sun();
    }
    if (Light* light = sun.get()) {
        // Unlike the ambient light, the intensity has no upper limit here.
        light->intensity = std::max(now.light, 0.0f);
    }
}

}  // namespace eng
