#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class Button;
class Collider;
class GameObject;
class Transform;
struct PointerEventData;
}  // namespace eng

namespace Veldrin::Building {
class BuildBlock;
class BuildingTemplate;
}  // namespace Veldrin::Building

// Build mode of the island HUD: places one piece kind with a ghost under the screen centre, idles, or
// deletes the pieces the player taps. Also the factory that makes built pieces from records.
class BuildScript : public eng::Component {
    ENGINE_COMPONENT(BuildScript)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float RAY_DIST = 8;
    static constexpr std::uint8_t kMove = 254;
    static constexpr std::uint8_t kDelete = 255;

    eng::Ref<eng::Button> btnAccept;
    eng::Ref<eng::Button> btnRotate;
    eng::Ref<eng::Button> btnDelete;
    eng::Ref<Veldrin::Building::BuildBlock> moveObjects;  // the ghost
    eng::Ref<Veldrin::Building::BuildBlock> clickObject;  // under the aim, or selected for deletion
    std::uint8_t BuildType = 1;
    std::string selectItemName;

    // The controller in the loaded scenes; null when none.
    static BuildScript* instance();

    // The piece kind of an item name: first matching word wins; kMove for "move", kDelete otherwise.
    static std::uint8_t FindBuildType(const std::string& name);
    static bool FindInStringArray(const std::string& text, const std::vector<std::string>& words);
    // The collider's own piece, or the nearest among its parents.
    static Veldrin::Building::BuildBlock* GetBuildBlock(eng::Collider* collider);

    void SetBuildType(const std::string& name);
    // Cancels a piece being placed and deselects the selected piece.
    void SetBuildTypeMove();
    void AcceptMoveObject();
    void RotateMoveObject();
    // In delete mode: selects, then removes, the piece under the screen point.
    void OnPointerDown(eng::PointerEventData& e) override;
    void FindDestroyObj(eng::Vector3 screenPoint);
    // The piece factory: a built piece from its record, under `parent`; null when the record's item
    // has no piece.
    Veldrin::Building::BuildBlock* BuildingSpawn(const Veldrin::Building::BuildingTemplate& record,
                                                 eng::Transform* parent);
    // The aim point for a screen point; marks the ghost's position valid or not.
    eng::Vector3 FindPointOnMap(eng::Vector3 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Destroys the ghost (no item used) and forgets it.
    void cancelGhost();
    // A ghost of selectItemName from the pool, under the screen centre.
    void makeGhost();
    // The model's one piece class; null, with a line ending in `outcome`, when it has none or several.
    static Veldrin::Building::BuildBlock* pieceOfModel(eng::GameObject& model, const std::string& name,
                                                       const std::string& outcome);
    // Records the ghost's piece when it is valid and the bag still holds its item; the ghost goes.
    void place(Veldrin::Building::BuildBlock& ghost);
    // Still among the spawner's built pieces (a removal parks it in the pool).
    static bool standing(const Veldrin::Building::BuildBlock& piece);
    static eng::Vector3 screenCenter();
};
