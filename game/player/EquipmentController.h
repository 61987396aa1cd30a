#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

// How an entry shows its item: its parents switched on, a pooled model named like the item hung
// under each parent, or its material put on the body meshes.
enum class EquipmentWeaponSlotType { Active = 0, Prefab = 1, Material = 2 };

template <>
struct eng::EnumNames<EquipmentWeaponSlotType> {
    using T = EquipmentWeaponSlotType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Active", T::Active}, {"Prefab", T::Prefab}, {"Material", T::Material}};
};

// One visual of one item in one slot. Several entries may name the same item; all of them apply.
struct SlotForEquipment {
    // "DefaultPants" names the bare-legs default.
    std::string itemName;
    EquipmentWeaponSlotType type = EquipmentWeaponSlotType::Active;
    // Objects to switch, or attachment points for models; empty cells are skipped.
    std::vector<eng::Ref<eng::GameObject>> parents;
    // A material file under "prefab/Weapon/Materials/".
    std::string materialName;
    std::vector<eng::Ref<eng::MeshRenderer>> skinnes;
};

// Scene data: the words name the item, the type and the material; the entry's items are its parents
// and meshes, each naming its list:
//   <item value="itemName=Leather_Coat type=Material materialName=Leather_Coat">
//     <item value="skinnes" ref="Pose/Body/Coat"/>
//   </item>
template <>
struct eng::FieldTraits<SlotForEquipment> {
    static constexpr const char* typeName = "equipment entry";
    static bool parse(const FieldInput& in, SlotForEquipment& out, const RefResolver& resolver,
                      std::string& error);
    static std::string format(const SlotForEquipment& value);
};

// What the avatar's model shows of the equipment: per slot, the visual entries of every item that
// can appear there. The equipment manager says what each slot shows; swimming hides the hands.
class EquipmentController : public eng::Component {
    ENGINE_COMPONENT(EquipmentController)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kDefaultPants = "DefaultPants";
    static constexpr const char* kMaterialFolder = "prefab/Weapon/Materials/";

    std::vector<SlotForEquipment> RightArm;
    std::vector<SlotForEquipment> LeftArm;
    std::vector<SlotForEquipment> BothArm;
    std::vector<SlotForEquipment> Quiver;
    std::vector<SlotForEquipment> Head;
    // The slot Head2.
    std::vector<SlotForEquipment> HeadSpecial;
    std::vector<SlotForEquipment> Body;
    std::vector<SlotForEquipment> HightLeg;
    std::vector<SlotForEquipment> BottomLeg;

    // Each clears its slot (and the slots it excludes) and shows the item; "" shows nothing, except
    // that legs without a piece show the default trousers.
    void SetRightHand(const std::string& itemName);
    void SetLeftHand(const std::string& itemName);
    void SetBothHand(const std::string& itemName);
    void SetQuiver(const std::string& itemName);
    void SetHead(const std::string& itemName);
    void SetHead2(const std::string& itemName);
    void SetTorso(const std::string& itemName);
    void SetLegs(const std::string& itemName);
    void SetFoots(const std::string& itemName);

    // Clears the hands' visuals; what is equipped stays equipped (for swimming).
    void ClearWeapons();
    // Takes the held weapons out again with their animation, or at once.
    void ReEquipWeapons();
    void ReEquipWeaponsNoAnimation();

    // Shows the entries of the name without clearing anything first.
    void SetSlot(std::vector<SlotForEquipment>& entries, const std::string& itemName);
    void ClearSlot(std::vector<SlotForEquipment>& entries);

private:
    void show(SlotForEquipment& entry);
    void clear(SlotForEquipment& entry);
    // Clears the slots, then shows the item's entries of one of them ("" shows nothing).
    void replace(std::initializer_list<std::vector<SlotForEquipment>*> cleared,
                 std::vector<SlotForEquipment>& shown, const std::string& itemName);

    // One line per item name that has no visual in the slot it was shown in.
    std::set<std::string> reported_;
};
