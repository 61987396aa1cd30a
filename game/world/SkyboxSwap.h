#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

// The sky box: a material with two six-sided texture sets and a blend between them. The first set
// shows the day or the night sky; the second always holds the evening sky, so evening and morning
// blend toward it and day and night away from it, each change of phase over 30 s of game time.
class SkyboxSwap : public eng::Component {
    ENGINE_COMPONENT(SkyboxSwap)
public:
    static void reflect(eng::Reflector& r);

    enum class TimeOfDay { Day = 0, Night = 1, Evening = 2, Morning = 3 };

    std::shared_ptr<eng::Material> SkyboxMaterial;
    // Six textures each: front, back, left, right, up, down.
    std::vector<std::string> DayTextures;
    std::vector<std::string> NightTextures;
    std::vector<std::string> EveningTextures;
    TimeOfDay _timeOfDay = TimeOfDay::Day;
    float _swapDuration = 30;
    float _morningStart = 5;
    float _dayStart = 7;
    float _eveningStart = 17;
    float _nightStart = 19;

    // The phase of an hour of the day; an hour on a boundary counts as day.
    TimeOfDay PhaseOf(float hour) const;
    // Shows a phase: its first set and the blend's start at once, then the blend to its end, over
    // `_swapDuration` or at once. A running blend stops first.
    void SetTimeOfDay(TimeOfDay phase, bool instant);

    void Start() override;
    void Update() override;

private:
    void setSet(const std::vector<std::string>& textures, const char* suffix);
    bool blending_ = false;
    float blendFrom_ = 0;
    float blendTo_ = 0;
    float blendElapsed_ = 0;
};

template <>
struct eng::EnumNames<SkyboxSwap::TimeOfDay> {
    static constexpr std::pair<std::string_view, SkyboxSwap::TimeOfDay> entries[] = {
        {"Day", SkyboxSwap::TimeOfDay::Day},
        {"Night", SkyboxSwap::TimeOfDay::Night},
        {"Evening", SkyboxSwap::TimeOfDay::Evening},
        {"Morning", SkyboxSwap::TimeOfDay::Morning},
    };
};
