#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/world/UniqueObject.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace Veldrin::Building {

class BuildBlockMoving;
class BuildingTemplate;

// A building piece: its identity and kind, the piece it is attached to, and its two lives: a ghost
// following the player's aim while being placed, and a built piece in the world. The piece classes
// (BuildBlockType0 ...) give the placement rule and the snapping; the base holds the shared tests.
class BuildBlock : public UniqueObject {
    ENGINE_COMPONENT(BuildBlock)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float blockSizeScale = 0.85f;

    std::uint8_t buildType = 0;
    int clickObjectId = 0;
    bool autorotat = true;
    bool isInvalidPos = true;
    bool canBuild = false;
    bool collFlag = false;
    bool isSelect = false;
    // Present only while the piece is a ghost.
    eng::Ref<BuildBlockMoving> Moving;

    // Taken from the root's box collider at first use; zero without one.
    eng::Vector3 blockSize();
    eng::Vector3 blockCenter();
    // The attached piece, looked up by clickObjectId in the building spawner at first use.
    BuildBlock* clickObject();
    // The first child when it is named "ColorMesh".
    eng::GameObject* colorMesh();

    // Run when a piece becomes a ghost or is loaded.
    virtual void InitObjectAction();
    // Run when a piece becomes built: fire on, navigation obstacles on.
    virtual void DestroyObjectAction();
    // The class's placement rule.
    virtual bool Checks();
    // The class's snapping of the aim point.
    virtual eng::Vector3 GetCellPos(eng::Vector3 point);
    // A unit vector along the dominant axis; ties fall to z.
    virtual eng::Vector3 FindMaxValue(eng::Vector3 v);
    virtual void SetColliderEnable(bool flag);
    virtual void SetTriggerEnable(bool flag);

    // Makes the piece a ghost of item `name`, kind `kind`, temporary id `id`.
    void MyInit(std::uint8_t kind, const std::string& name, int id);
    // Makes the piece a built piece from its record.
    void LoadObject(std::uint8_t kind, const std::string& name, const BuildingTemplate& record);
    void SetMoving(bool flag);
    void Select(bool flag);
    void SetObstacle(bool flag);
    void SetCanBuild(bool flag);
    void ChecksCanBuild();
    void SetClickObj(BuildBlock* piece);
    void SetMaterialColor(float r, float g, float b, float a);
    // Destroys a ghost that cannot be built.
    void BuildObject();

    // For walls the position of the piece they stand on; the piece's own otherwise.
    eng::Vector3 GetPosition();
    eng::Vector3 GetRealPosition() const;
    eng::Quaternion GetRotation() const;
    int GetClickObjectId() const { return clickObjectId; }
    std::string GetName() const;

    // Ray tests: 1 something hit and none excluded, 0 nothing, -1 an excluded word hit.
    int CheckDown(const std::vector<std::string>& excluded);
    int CheckSide(eng::Vector3 start, eng::Vector3 direction, float length,
                  const std::vector<std::string>& excluded);
    int CheckBack(const std::vector<std::string>& excluded);
    // True when the piece may not stand where it is.
    bool CheckCollision();

protected:
    // Set, not destroyed and not about to be.
    static bool alive(const BuildBlock* piece);
    // The piece's object name (its item name) contains `word`, case-sensitive.
    static bool nameHas(const BuildBlock& piece, std::string_view word);
    // The attached piece to snap to; without one the aim is invalid (and the caller keeps the aim point).
    BuildBlock* snapTarget();
    // The cell beside `under` toward `point`, one own size away along the dominant direction, lined up
    // with what `under` stands on, `rise` above `under` (half its height less when it is a floor).
    eng::Vector3 cellBeside(BuildBlock& under, eng::Vector3 point, float rise);

    eng::Vector3 _blockSize;
    eng::Vector3 _blockCenter;
    bool _noBoxTold = false;  // a model without its root box says so once
    eng::Ref<BuildBlock> _clickObject;
    eng::Ref<eng::GameObject> _colorMesh;

private:
    void forgetCaches();
};

}  // namespace Veldrin::Building
