/*
 * Turns curve text into keys in time order and back, and hands sampling to the shared key
 * interpolation, which relies on that order. Text is read into a local curve, so a failed parse
 * leaves the caller's curve as it was.
 */
#include "engine/anim/FloatCurve.h"

#include <algorithm>
#include <utility>

#include "engine/anim/KeyInterpolation.h"

namespace eng {

float FloatCurve::evaluate(float time) const {
    return detail::evaluateKeys(keys, tangents == Tangents::Smooth, time);
}

bool FloatCurve::parse(std::string_view text, FloatCurve& out, std::string& error) {
    FloatCurve curve;
    bool leading = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view part = detail::trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (part.empty()) {
            continue;  // a trailing ';' or a blank text
        }
        // The first non-empty part uses up this chance; a mode word after it is read as a key.
        if (std::exchange(leading, false) && (part == "linear" || part == "smooth")) {
            curve.tangents = part == "smooth" ? Tangents::Smooth : Tangents::Linear;
            continue;
        }
        float numbers[2] = {0, 0};
        int found = 0;
        if (!detail::parseFloats(part, numbers, 2, found) || found != 2) {
            error = "expected curve keys \"time, value\" separated by ';', got \"" + std::string(part) + "\"";
            return false;
        }
        curve.keys.push_back({numbers[0], numbers[1]});
    }
    // Stable, so keys sharing a time keep their text order: "0, 0; 1, 5; 1, 9" rises to 5 and
    // steps to 9 at 1.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    out = std::move(curve);
    return true;
}

std::string FloatCurve::format() const {
    // Linear is parse's default, so it needs no word.
    std::string s = tangents == Tangents::Smooth ? "smooth" : "";
    for (const Key& k : keys) {
        if (!s.empty()) {
            s += "; ";
        }
        s += detail::formatFloat(k.time) + ", " + detail::formatFloat(k.value);
    }
    return s;
}

}  // namespace eng
