#include "game/world/BuildScript.h"

#include "engine/ui/Selectable.h"
#include "game/core/SceneSingleton.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildingTemplate.h"

ENGINE_REGISTER_COMPONENT(BuildScript, eng::Component)

using Veldrin::Building::BuildBlock;

void BuildScript::reflect(eng::Reflector& r) {
    r.field("btnAccept", &BuildScript::btnAccept)
        .field("btnRotate", &BuildScript::btnRotate)
        .field("btnDelete", &BuildScript::btnDelete)
        .method("AcceptMoveObject", &BuildScript::AcceptMoveObject)
        .method("RotateMoveObject", &BuildScript::RotateMoveObject)
        .method("SetBuildType", &BuildScript::SetBuildType)
        .method("SetBuildTypeMove", &BuildScript::SetBuildTypeMove);
}

BuildScript* BuildScript::instance() {
    return SceneSingleton<BuildScript>::find();
}

std::uint8_t BuildScript::FindBuildType(const std::string&) {
    return kDelete;
}

bool BuildScript::FindInStringArray(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

BuildBlock* BuildScript::GetBuildBlock(eng::Collider*) {
    return nullptr;
}

void BuildScript::SetBuildType(const std::string&) {}
void BuildScript::SetBuildTypeMove() {}
void BuildScript::AcceptMoveObject() {}
void BuildScript::RotateMoveObject() {}
void BuildScript::OnPointerDown(eng::PointerEventData&) {}
void BuildScript::FindDestroyObj(eng::Vector3) {}
BuildBlock* BuildScript::BuildingSpawn(const Veldrin::Building::BuildingTemplate&, eng::Transform*) {
    return nullptr;
}
eng::Vector3 BuildScript::FindPointOnMap(eng::Vector3 screenPoint) {
    return screenPoint;
}
void BuildScript::OnEnable() {}
void BuildScript::OnDisable() {}
void BuildScript::Update() {}
