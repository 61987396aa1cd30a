#pragma once

#include <memory>

#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
class Template;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Pet {

// One live 3D preview of a pet offered in the shop: a copy of the model filmed by its own camera into
// a texture.
class PetUIModel {
public:
    std::shared_ptr<eng::RenderTexture> Texture;
    std::shared_ptr<ShopTemplate> Template;
    eng::Ref<eng::Camera> PetCamera;
    eng::Ref<eng::GameObject> Model;

    // `offset` counts the previews made before this one, from 1, so that none lands on the pet
    // window's own model.
    void Create(std::shared_ptr<ShopTemplate> entry, const eng::Template& model, int offset);
    void Show(eng::RawImage& image);
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Pet
