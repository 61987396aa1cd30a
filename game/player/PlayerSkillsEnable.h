#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

class EventNewSkill;
class EventUseSkill;

// Plays the unlock and use effects of the skills; the unlocked state is the player model's. Both lists hold
// one effect per skill in SkillsEnum order. There is no particle system yet: playing an effect restarts its
// object (off, then on) and counts the play.
class PlayerSkillsEnable : public eng::Component {
    ENGINE_COMPONENT(PlayerSkillsEnable)
public:
    std::vector<eng::Ref<eng::GameObject>> charge;     // unlock effects
    std::vector<eng::Ref<eng::GameObject>> particles;  // use effects

    // How many times each effect was played, by list index.
    std::vector<int> chargePlays;
    std::vector<int> particlePlays;

    static void reflect(eng::Reflector& r);

    void Start() override;
    void OnDestroy() override;

    void OnNewSkill(EventNewSkill& record);
    void OnUseSkill(EventUseSkill& record);

private:
    static void Play(std::vector<eng::Ref<eng::GameObject>>& effects, std::vector<int>& plays, int index,
                     const char* list);

    bool isListener = false;
};
