#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

namespace MSystem::Utility {

// Time, ground geometry (the X-Z plane; Y is up) and formatting helpers.
class MyUtils {
public:
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
    static constexpr std::chrono::sys_seconds epochStart{};

    // Milliseconds (or whole seconds) since 1970-01-01 UTC by the device clock, not the network clock.
    static std::int64_t getTime();
    static std::int64_t getTimeSec();
    static std::int64_t getDeltaTime(std::int64_t time);
    static DateTime TimeToDataTime(std::int64_t time);
    // "days hours minutes seconds".
    static std::string MSecToString(std::int64_t time);

    // Squared horizontal distance: Y is ignored and no root is taken.
    static float getDistanceXZ(const eng::Transform& a, const eng::Transform& b);
    static float getDistanceXZ(eng::Vector3 a, eng::Vector3 b);
    static float getDistanceXZ(eng::Vector3 v);

    // "" for 0; one decimal, "+" before a positive value (the float's exact digits, however large);
    // "+Infinity", "-Infinity" and "NaN" for the special values.
    static std::string GetString(float value);
    static std::string GetString(int value);

    // Even-odd rule in the X-Z plane; false for an empty polygon.
    static bool PointInPoligon(eng::Vector3 point, std::span<const eng::Vector3> polygon);
    // Signed degrees in [-180, 180] from a to b seen around the axis.
    static float AngleAroundAxis(eng::Vector3 a, eng::Vector3 b, eng::Vector3 axis);
    // Around the vertical axis, whatever the name says.
    static float AngleAroundAxisZ(eng::Vector3 a, eng::Vector3 b);
    // Nearest in 3D, the first on ties; zero for an empty list.
    static eng::Vector3 GetNear(eng::Vector3 position, std::span<const eng::Vector3> points);
    // A point on the circle of a random radius in [minR, maxR] with x >= minR and z >= 0.
    static eng::Vector3 GetRandomPoint(float minR, float maxR);

    // 32 lower-case hex digits of the MD5 of the text's bytes.
    static std::string Md5Sum(std::string_view text);
    static std::string GenerateToken();
};

}  // namespace MSystem::Utility
