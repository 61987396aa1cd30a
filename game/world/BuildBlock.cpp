#include "game/world/BuildBlock.h"

#include "game/world/BuildBlockMoving.h"
#include "game/world/BuildingTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlock, UniqueObject, "BuildBlock")

namespace Veldrin::Building {

void BuildBlock::reflect(eng::Reflector& r) {
    r.field("clickObjectId", &BuildBlock::clickObjectId)
        .field("autorotat", &BuildBlock::autorotat)
        .field("isInvalidPos", &BuildBlock::isInvalidPos)
        .field("canBuild", &BuildBlock::canBuild)
        .field("isSelect", &BuildBlock::isSelect);
}

eng::Vector3 BuildBlock::blockSize() {
    return _blockSize;
}

eng::Vector3 BuildBlock::blockCenter() {
    return _blockCenter;
}

BuildBlock* BuildBlock::clickObject() {
    return _clickObject.get();
}

eng::GameObject* BuildBlock::colorMesh() {
    return _colorMesh.get();
}

void BuildBlock::InitObjectAction() {}
void BuildBlock::DestroyObjectAction() {}
bool BuildBlock::Checks() {
    return true;
}
eng::Vector3 BuildBlock::GetCellPos(eng::Vector3 point) {
    isInvalidPos = false;
    return point;
}
eng::Vector3 BuildBlock::FindMaxValue(eng::Vector3) {
    return {};
}
void BuildBlock::SetColliderEnable(bool) {}
void BuildBlock::SetTriggerEnable(bool) {}
void BuildBlock::MyInit(std::uint8_t, const std::string&, int) {}
void BuildBlock::LoadObject(std::uint8_t, const std::string&, const BuildingTemplate&) {}
void BuildBlock::SetMoving(bool) {}
void BuildBlock::Select(bool) {}
void BuildBlock::SetObstacle(bool) {}
void BuildBlock::SetCanBuild(bool flag) {
    canBuild = flag;
}
void BuildBlock::ChecksCanBuild() {}
void BuildBlock::SetClickObj(BuildBlock*) {}
void BuildBlock::SetMaterialColor(float, float, float, float) {}
void BuildBlock::BuildObject() {}
eng::Vector3 BuildBlock::GetPosition() {
    return {};
}
eng::Vector3 BuildBlock::GetRealPosition() const {
    return {};
}
eng::Quaternion BuildBlock::GetRotation() const {
    return eng::Quaternion::identity();
}
std::string BuildBlock::GetName() const {
    return {};
}
int BuildBlock::CheckDown(const std::vector<std::string>&) {
    return 0;
}
int BuildBlock::CheckSide(eng::Vector3, eng::Vector3, float, const std::vector<std::string>&) {
    return 0;
}
int BuildBlock::CheckBack(const std::vector<std::string>&) {
    return 0;
}
bool BuildBlock::CheckCollision() {
    return false;
}

}  // namespace Veldrin::Building
