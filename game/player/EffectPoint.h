#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class EventAttackResource;

// The striking part of a tool's model: each blow on a resource puts a pooled hit effect here.
class EffectPoint : public eng::Component {
    ENGINE_COMPONENT(EffectPoint)
public:
    static void reflect(eng::Reflector& r);

    enum class EffectType { Nothing = 0, HitSpark = 1, Sawdust = 2 };

    EffectType effectType = EffectType::Nothing;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAttackResource(EventAttackResource& e);

    bool subscribed_ = false;
};

template <>
struct eng::EnumNames<EffectPoint::EffectType> {
    using T = EffectPoint::EffectType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Nothing", T::Nothing}, {"HitSpark", T::HitSpark}, {"Sawdust", T::Sawdust}};
};
