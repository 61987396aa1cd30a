#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng::detail {

// Keys sorted by time, each with a `time` and a `value` that adds and scales (a number, a vector).
// Shared by the clips' property curves and the components' number curves, so both read alike.

template <class Key, class V>
V hermiteBetween(const Key& a, const Key& b, V ta, V tb, float t) {
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * ta + h01 * b.value + h11 * span * tb;
}

// The slope through a key from its neighbours; flat at the ends so that a held value does not jump.
template <class Key, class V = decltype(Key::value)>
V slopeAt(const std::vector<Key>& keys, std::size_t i) {
    if (i == 0 || i + 1 >= keys.size()) {
        return V{};
    }
    const float span = keys[i + 1].time - keys[i - 1].time;
    return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : V{};
}

// Holds the first and last key's value outside them; a value-initialised V without keys.
template <class Key, class V = decltype(Key::value)>
V evaluateKeys(const std::vector<Key>& keys, bool smooth, float time) {
    if (keys.empty()) {
        return V{};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const std::size_t i = static_cast<std::size_t>(after - keys.begin());
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (b.time <= a.time) {
        return b.value;
    }
    if (!smooth) {
        const float s = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * s;
    }
    return hermiteBetween(a, b, slopeAt(keys, i - 1), slopeAt(keys, i), time);
}

}  // namespace eng::detail
