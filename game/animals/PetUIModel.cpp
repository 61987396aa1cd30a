#include "game/animals/PetUIModel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/core/SceneOption.h"
#include "game/economy/ShopTemplate.h"

namespace Veldrin::Interface::Game::Pet {

namespace {

constexpr int kTextureSide = 256;
constexpr int kDepthBits = 16;
// Previews stand in a row along the model parent's z axis, far enough apart that a camera sees only
// its own model.
constexpr float kSpacing = 10;
constexpr float kCameraBack = 3;
constexpr const char* kCameraTemplate = "prefab/NPC_UI/CameraUI";

// The pet window's model parent; the previews share it with the window's own model.
eng::Transform* modelParent() {
    SceneOption* option = SceneOption::instance;
    if (!option || !option->panelPet || !option->panelPet->panelPetTame) {
        return nullptr;
    }
    return option->panelPet->panelPetTame->NpcParent.get();
}

}  // namespace

void PetUIModel::Create(std::shared_ptr<ShopTemplate> entry, const eng::Template& model, int offset) {
    Template = std::move(entry);
    const std::string name = Template ? Template->name : std::string();
    Texture = eng::RenderTexture::Create(kTextureSide, kTextureSide, kDepthBits);

    eng::Transform* parent = modelParent();
    if (!parent) {
        eng::Log::warning("pet preview " + name +
                          ": the pet window's model parent is missing; the preview stands "
                          "at the scene's origin");
    }
    // The window's own model stands at the parent's origin: no preview may land there.
    if (offset < 1) {
        eng::Log::warning("pet preview " + name + ": offset " + std::to_string(offset) +
                          " would stand on the pet window's model; it takes the first place, 1");
        offset = 1;
    }
    const float z = kSpacing * static_cast<float>(offset);
    eng::GameObject* copy = eng::Instantiate(model, parent);
    if (copy) {
        copy->transform()->setLocalPosition({0, 0, z});
        copy->setName(name + "Model");
        Model = copy;
    }

    std::shared_ptr<eng::Template> cameraTemplate = eng::Resources::Load<eng::Template>(kCameraTemplate);
    if (!cameraTemplate) {
        return;  // a model without a camera; showing and hiding act on the model alone
    }
    eng::GameObject* cameraObject = eng::Instantiate(*cameraTemplate, parent);
    if (!cameraObject) {
        return;
    }
    // The flyer stands taller in its picture.
    const float height = name == "dino_pteranodon" ? 1.8f : 1.0f;
    cameraObject->transform()->setLocalPosition({0.2f, height, z - kCameraBack});
    cameraObject->setName(name + "Camera");
    eng::Camera* camera = cameraObject->GetComponent<eng::Camera>();
    if (!camera) {
        eng::Log::warning(std::string(kCameraTemplate) + " has no camera; the preview " + name +
                          " shows nothing");
        return;
    }
    camera->targetTexture = Texture;
    PetCamera = camera;
}

void PetUIModel::Show(eng::RawImage& image) {
    image.texture = Texture;
    if (PetCamera) {
        PetCamera->gameObject()->SetActive(true);
    }
    if (Model) {
        Model->SetActive(true);
    }
}

void PetUIModel::Hide() {
    if (PetCamera) {
        PetCamera->gameObject()->SetActive(false);
    }
    if (Model) {
        Model->SetActive(false);
    }
}

}  // namespace Veldrin::Interface::Game::Pet
