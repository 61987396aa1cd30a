#include "game/animals/PetUIModel.h"

namespace Veldrin::Interface::Game::Pet {

void PetUIModel::Create(std::shared_ptr<ShopTemplate>, const eng::Template&, int) {}

void PetUIModel::Show(eng::RawImage&) {}

void PetUIModel::Hide() {}

}  // namespace Veldrin::Interface::Game::Pet
