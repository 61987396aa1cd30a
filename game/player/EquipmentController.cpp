/*
 * Shows and hides equipment models on the player's avatar. The setters for hands, head, body and
 * legs all go through replace, which clears the lists that conflict with the new item and then
 * shows the entries bearing its name. An entry is shown in one of three ways: a material put on
 * existing meshes, a pooled model attached to points, or scene objects switched on. Clearing
 * follows the same three types, so show and clear must be changed together. The player's own
 * record of worn weapons is used for re-equipping.
 */
#include "game/player/EquipmentController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MyLoad.h"
#include "game/core/RecordText.h"
#include "game/player/MyPlayer.h"
#include "game/world/PullObjects.h"

ENGINE_REGISTER_COMPONENT(EquipmentController, eng::Component)

bool eng::FieldTraits<SlotForEquipment>::parse(const FieldInput& in, SlotForEquipment& out,
                                               const RefResolver& resolver, std::string& error) {
    // Filled in a local, so a bad member or list item leaves the caller's entry untouched.
    SlotForEquipment value;
    if (!RecordText::read(in, typeName,
                          {RecordText::member("itemName", in, resolver, value.itemName),
                           RecordText::member("type", in, resolver, value.type),
                           RecordText::member("materialName", in, resolver, value.materialName)},
                          error)) {
        return false;
    }
    // One item carries one reference, and repeated items add up: two "parents" items give two
    // attachment points. Any other list name fails the whole entry.
    for (const FieldInput& item : in.items) {
        if (item.value == "parents") {
            if (!FieldTraits<Ref<GameObject>>::parse(item, value.parents.emplace_back(), resolver, error)) {
                return false;
            }
        } else if (item.value == "skinnes") {
            if (!FieldTraits<Ref<MeshRenderer>>::parse(item, value.skinnes.emplace_back(), resolver, error)) {
                return false;
            }
        } else {
            error = "unknown list \"" + item.value + "\" of an equipment entry (parents, skinnes)";
            return false;
        }
    }
    out = std::move(value);
    return true;
}

std::string eng::FieldTraits<SlotForEquipment>::format(const SlotForEquipment& value) {
    std::string text =
        RecordText::write("itemName", value.itemName) + " " + RecordText::write("type", value.type);
    // The material name is left out when empty, as entries of the other types have no use for it.
    if (!value.materialName.empty()) {
        text += " " + RecordText::write("materialName", value.materialName);
    }
    return text;
}

void EquipmentController::reflect(eng::Reflector& r) {
    r.field("RightArm", &EquipmentController::RightArm)
        .field("LeftArm", &EquipmentController::LeftArm)
        .field("BothArm", &EquipmentController::BothArm)
        .field("Quiver", &EquipmentController::Quiver)
        .field("Head", &EquipmentController::Head)
        .field("HeadSpecial", &EquipmentController::HeadSpecial)
        .field("Body", &EquipmentController::Body)
        .field("HightLeg", &EquipmentController::HightLeg)
        .field("BottomLeg", &EquipmentController::BottomLeg);
    r.method("ClearWeapons", &EquipmentController::ClearWeapons)
        .method("ReEquipWeapons", &EquipmentController::ReEquipWeapons)
        .method("ReEquipWeaponsNoAnimation", &EquipmentController::ReEquipWeaponsNoAnimation);
}

namespace {
void attach(eng::GameObject* model, eng::Transform* parent) {
    // The local transform is reset after parenting, so the model sits exactly on the point
    // whatever position, scale or rotation it had from earlier use. It is activated last, once it
    // is in place.
    model->transform()->SetParent(parent, false);
    model->transform()->setLocalPosition(eng::Vector3::zero());
    model->transform()->setLocalScale(eng::Vector3::one());
    model->transform()->setLocalRotation(eng::Quaternion::identity());
    model->SetActive(true);
}
// Tells whether the point already shows this item, judged by the model's object name. Hidden
// models and those waiting to be destroyed do not count: a clear earlier in the same frame can
// leave such a model under the point, and counting it would keep the new one from being attached.
bool holds(const eng::Transform* point, const std::string& itemName) {
    for (int i = 0; i < point->childCount(); ++i) {
        const eng::GameObject* model = point->GetChild(i)->gameObject();
        if (model->name() == itemName && model->activeSelf() && !model->destroyRequested()) {
            return true;
        }
    }
    return false;
}
}  // namespace

void EquipmentController::SetSlot(std::vector<SlotForEquipment>& entries, const std::string& itemName) {
    // The search does not stop at the first match, because one item may have several entries, for
    // instance a material on one mesh and a model on another point.
    bool found = false;
    for (SlotForEquipment& entry : entries) {
        if (entry.itemName == itemName) {
            found = true;
            show(entry);
        }
    }
    // The insert succeeds just the first time a name is seen, so an item without a model is logged
    // once and not at each equip.
    if (!found && reported_.insert(itemName).second) {
        eng::Log::warning("EquipmentController: \"" + itemName +
                          "\" has no model on the avatar; nothing shows");
    }
}

void EquipmentController::show(SlotForEquipment& entry) {
    switch (entry.type) {
        case EquipmentWeaponSlotType::Material: {
            // Uncached: each entry gets the material as its file says now. Without one the mesh stays
            // bare.
            std::shared_ptr<eng::Material> material =
                MyLoad::material(kMaterialFolder + entry.materialName, false);
            for (const eng::Ref<eng::MeshRenderer>& skin : entry.skinnes) {
                // References may be empty, in which case that mesh is passed over and the rest are
                // still dressed.
                if (skin) {
                    // Emptied first so that the new material replaces the old one instead of being
                    // added after it.
                    skin->sharedMaterials.clear();
                    if (material) {
                        skin->sharedMaterials.push_back(material);
                    }
                    skin->setEnabled(material != nullptr);
                }
            }
            break;
        }
        case EquipmentWeaponSlotType::Prefab:
            for (const eng::Ref<eng::GameObject>& parent : entry.parents) {
                // Shown again without a clear first (an attack in the water): one model is enough.
                if (!parent || holds(parent->transform(), entry.itemName)) {
                    continue;
                }
                // The pool has logged a name it has no model for; the point stays empty.
                if (eng::GameObject* model = PullObjects::Get(entry.itemName)) {
                    attach(model, parent->transform());
                }
            }
            break;
        // Here the listed objects are themselves the models, already part of the avatar, so
        // nothing is taken from the pool.
        case EquipmentWeaponSlotType::Active:
            for (const eng::Ref<eng::GameObject>& parent : entry.parents) {
                if (parent) {
                    parent->SetActive(true);
                }
            }
            break;
    }
}

// Clears by list and not by item name, so the caller need not know what was worn before.
void EquipmentController::ClearSlot(std::vector<SlotForEquipment>& entries) {
    for (SlotForEquipment& entry : entries) {
        clear(entry);
    }
}

// Undoes show for one entry. It may run on an entry that is not shown, since ClearSlot passes over
// the whole list; hiding what is already hidden changes nothing.
void EquipmentController::clear(SlotForEquipment& entry) {
    switch (entry.type) {
        case EquipmentWeaponSlotType::Material:
            // No material: the mesh draws nothing.
            for (const eng::Ref<eng::MeshRenderer>& skin : entry.skinnes) {
                if (skin) {
                    skin->sharedMaterials.clear();
                    skin->setEnabled(false);
                }
            }
            break;
        case EquipmentWeaponSlotType::Prefab:
            for (const eng::Ref<eng::GameObject>& parent : entry.parents) {
                if (!parent) {
                    continue;
                }
                eng::Transform* point = parent->transform();
                // Goes from the last child to the first, so a model that leaves the point when
                // returned does not shift the ones still to be visited. All children of the point
                // are treated as equipment, whatever their names.
                for (int i = point->childCount() - 1; i >= 0; --i) {
                    eng::GameObject* model = point->GetChild(i)->gameObject();
                    // A model already on its way out from an earlier clear in this frame must not
                    // be handed back a second time.
                    if (!model->destroyRequested()) {
                        // Out of sight now, gone at the frame's end.
                        model->SetActive(false);
                        PullObjects::Return(model, true);
                    }
                }
            }
            break;
        case EquipmentWeaponSlotType::Active:
            for (const eng::Ref<eng::GameObject>& parent : entry.parents) {
                if (parent) {
                    parent->SetActive(false);
                }
            }
            break;
    }
}

// The common path of the setters. Clearing comes before showing because entries can share a mesh
// or an object: done the other way round, clearing the old item would also hide the new one.
void EquipmentController::replace(std::initializer_list<std::vector<SlotForEquipment>*> cleared,
                                  std::vector<SlotForEquipment>& shown, const std::string& itemName) {
    for (std::vector<SlotForEquipment>* entries : cleared) {
        ClearSlot(*entries);
    }
    // An empty name means the slot is now bare, so the work ends with the clear and no
    // missing-model warning is logged.
    if (!itemName.empty()) {
        SetSlot(shown, itemName);
    }
}

void EquipmentController::SetRightHand(const std::string& itemName) {
    // A two-handed item cannot stay beside a one-handed one, so that list is cleared too. The left
    // arm is untouched: a torch there would remain while the right hand changes.
    replace({&RightArm, &BothArm}, RightArm, itemName);
}

void EquipmentController::SetLeftHand(const std::string& itemName) {
    // Mirrors the right hand: the two-handed list goes, and whatever the right arm shows stays.
    replace({&LeftArm, &BothArm}, LeftArm, itemName);
}

void EquipmentController::SetBothHand(const std::string& itemName) {
    // Takes up both arms, so all three weapon lists are emptied first. With an empty name this
    // leaves the hands bare.
    replace({&RightArm, &LeftArm, &BothArm}, BothArm, itemName);
}

void EquipmentController::SetQuiver(const std::string& itemName) {
    replace({&Quiver}, Quiver, itemName);
}

void EquipmentController::SetHead(const std::string& itemName) {
    // The two head lists exclude each other, so both are cleared whichever one is about to be
    // shown.
    replace({&Head, &HeadSpecial}, Head, itemName);
}

void EquipmentController::SetHead2(const std::string& itemName) {
    // Same clearing as SetHead, but the item is looked up in HeadSpecial; a name listed just in
    // Head would show nothing here.
    replace({&Head, &HeadSpecial}, HeadSpecial, itemName);
}

void EquipmentController::SetTorso(const std::string& itemName) {
    replace({&Body}, Body, itemName);
}

void EquipmentController::SetLegs(const std::string& itemName) {
    // Legs are never asked to be bare: an empty name becomes the default pants before replace sees
    // it, so its clear-only path is not taken for this slot.
    replace({&HightLeg}, HightLeg, itemName.empty() ? std::string(kDefaultPants) : itemName);
}

void EquipmentController::SetFoots(const std::string& itemName) {
    replace({&BottomLeg}, BottomLeg, itemName);
}

// Hides what the hands show and leaves the quiver alone. The player is not told, so its record of
// the worn weapons is not changed from here.
void EquipmentController::ClearWeapons() {
    ClearSlot(RightArm);
    ClearSlot(LeftArm);
    ClearSlot(BothArm);
}

void EquipmentController::ReEquipWeapons() {
    // This component does not remember which items were shown, so the request goes to the player,
    // which must exist by then.
    MyPlayer::instance().ReEquipWeapons();
}

// The same hand-over to the player, through its variant without the animation.
void EquipmentController::ReEquipWeaponsNoAnimation() {
    MyPlayer::instance().ReEquipWeaponsNoAnimation();
}
