/*
 * Stateless helpers for time, flat geometry, number text and tokens. The time calls count from the
 * Unix epoch by the device clock, so their results jump when that clock is changed. The distance
 * and polygon helpers look at X and Z alone, while GetNear and AngleAroundAxis work in three
 * dimensions. GenerateToken combines several of them: clock, random number and number text go with
 * the device's data into one MD5.
 */
#include "game/core/MyUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Device.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"

namespace MSystem::Utility {

namespace {

std::string shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::int64_t MyUtils::getTime() {
    auto now = eng::DeviceClock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - epochStart).count();
}

std::int64_t MyUtils::getTimeSec() {
    auto now = eng::DeviceClock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now - epochStart).count();
}

// Positive when `time`, in milliseconds as getTime gives it, lies in the past.
std::int64_t MyUtils::getDeltaTime(std::int64_t time) {
    return getTime() - time;
}

MyUtils::DateTime MyUtils::TimeToDataTime(std::int64_t time) {
    return DateTime(epochStart) + std::chrono::milliseconds(time);
}

// Cuts off the part below a second and pads nothing: 93784567 gives "1 2 3 4". A negative time
// carries its sign into each part that is not zero, so -61000 gives "0 0 -1 -1".
std::string MyUtils::MSecToString(std::int64_t time) {
    const std::int64_t totalSeconds = time / 1000;
    const std::int64_t days = totalSeconds / 86400;
    const std::int64_t hours = totalSeconds / 3600 % 24;
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;
    return std::to_string(days) + " " + std::to_string(hours) + " " + std::to_string(minutes) + " " +
           std::to_string(seconds);
}

float MyUtils::getDistanceXZ(const eng::Transform& a, const eng::Transform& b) {
    return getDistanceXZ(a.position(), b.position());
}

// Compare the result with a squared range: from (0, 5, 0) to (3, 9, 4) it is 25, which stands for
// a distance of 5.
float MyUtils::getDistanceXZ(eng::Vector3 a, eng::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float MyUtils::getDistanceXZ(eng::Vector3 v) {
    return v.x * v.x + v.z * v.z;
}

std::string MyUtils::GetString(float value) {
    if (value == 0) {
        return "";
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Infinity" : "-Infinity";
    }
    // A float times ten is exact in double, so this rounds the exact value half away from zero. The
    // tenths go out as a whole number (exact even beyond the 64-bit range) with the point put in.
    const double tenths = std::fabs(std::round(static_cast<double>(value) * 10.0));
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", tenths);
    std::string digits(buffer, static_cast<std::size_t>(length));
    // Puts a zero before the point when there is a single digit: 0.5 gives 5 tenths, then "05",
    // then "+0.5". A value such as 0.04 rounds to no tenths but is not zero, so it shows as
    // "+0.0".
    if (digits.size() < 2) {
        digits.insert(0, 1, '0');
    }
    digits.insert(digits.size() - 1, 1, '.');
    return (value > 0 ? "+" : "-") + digits;
}

std::string MyUtils::GetString(int value) {
    if (value == 0) {
        return "";
    }
    // Only the plus is added by hand, as to_string writes the minus itself: "+7" and "-7".
    return (value > 0 ? "+" : "") + std::to_string(value);
}

bool MyUtils::PointInPoligon(eng::Vector3 point, std::span<const eng::Vector3> polygon) {
    bool inside = false;
    const std::size_t n = polygon.size();
    // j trails i by one corner, so the first edge is the closing one from the last corner. With no
    // corners n - 1 wraps round, but the loop ends before j is used.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const eng::Vector3 a = polygon[i];
        const eng::Vector3 b = polygon[j];
        // An edge counts its lower end but not its upper one, so a corner shared by two edges is
        // not counted twice on the way up or down. A level edge never passes, which keeps the
        // division below from dividing by zero.
        if ((a.z <= point.z && point.z < b.z) || (b.z <= point.z && point.z < a.z)) {
            const float x = (b.x - a.x) * (point.z - a.z) / (b.z - a.z) + a.x;
            // Counts crossings on the smaller-X side. In a square from 0 to 4, the point (2, 2)
            // has edges at x = 0 and x = 4; only the first flips the flag, so it is inside.
            if (x < point.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

float MyUtils::AngleAroundAxis(eng::Vector3 a, eng::Vector3 b, eng::Vector3 axis) {
    // Drops the parts along the axis, so that only the turn around it is measured.
    a = a - eng::Vector3::project(a, axis);
    b = b - eng::Vector3::project(b, axis);
    const float angle = eng::Vector3::angle(a, b);
    // The angle itself has no sign; the cross product supplies it by pointing along the axis or
    // against it. Around up, +Z to +X is 90 and +X to +Z is -90.
    return eng::Vector3::dot(axis, eng::Vector3::cross(a, b)) < 0 ? -angle : angle;
}

float MyUtils::AngleAroundAxisZ(eng::Vector3 a, eng::Vector3 b) {
    return AngleAroundAxis(a, b, eng::Vector3::up());
}

eng::Vector3 MyUtils::GetNear(eng::Vector3 position, std::span<const eng::Vector3> points) {
    eng::Vector3 nearest = eng::Vector3::zero();
    float best = std::numeric_limits<float>::infinity();
    for (const eng::Vector3& p : points) {
        const float d = (p - position).sqrMagnitude();
        // Squared lengths keep the same order as lengths, so no root is needed.
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

eng::Vector3 MyUtils::GetRandomPoint(float minR, float maxR) {
    const float r = eng::Random::range(minR, maxR);
    const float x = eng::Random::range(minR, r);
    // z follows from the circle's equation: a radius of 5 with x = 3 gives z = 4.
    float squared = r * r - x * x;
    if (squared < 0) {
        // Only a negative or reversed range gets here; the point then stays on the X axis.
        eng::Log::warning("GetRandomPoint: radii " + shortest(minR) + " and " + shortest(maxR) +
                          " are not an ascending range of non-negative values");
        squared = 0;
    }
    return {x, 0, std::sqrt(squared)};
}

std::string MyUtils::Md5Sum(std::string_view text) {
    return plat::md5Hex(text);
}

std::string MyUtils::GenerateToken() {
    const eng::Device& device = eng::Engine::instance().device();
    const float random =
        eng::Random::range(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()) +
        static_cast<float>(getTime());
    std::string text;
    text += "deviceUniqueIdentifier: " + device.uniqueIdentifier();
    text += "deviceModel: " + device.deviceModel();
    text += "deviceName: " + device.deviceName();
    text += "deviceType: " + device.deviceType();
    text += "graphicsDeviceID: " + std::to_string(device.graphicsDeviceID());
    text += "graphicsDeviceVendorID: " + std::to_string(device.graphicsDeviceVendorID());
    text += "graphicsMemorySize: " + std::to_string(device.graphicsMemorySize());
    text += "processorType: " + device.processorType();
    text += "processorCount: " + std::to_string(device.processorCount());
    text += "processorFrequency: " + std::to_string(device.processorFrequency());
    text += "systemMemorySize: " + std::to_string(device.systemMemorySize());
    // The device fields tend to repeat from call to call; the clock and the random number are what
    // can set two tokens of one device apart.
    text += "Now: " + std::to_string(getTime());
    text += "Random: " + shortest(random);
    return Md5Sum(plat::base64Encode(text));
}

}  // namespace MSystem::Utility
