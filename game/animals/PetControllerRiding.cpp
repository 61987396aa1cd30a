// The ridden pet: movement from the player's input on land, in the air, on and under water.
#include "game/animals/PetController.h"

void PetController::UpdateRiding() {}

void PetController::ResetRotationX() {}

void PetController::CheckWaterStatus() {}

void PetController::RiddenStep() {}

void PetController::MoveOnLandOrAir() {}

void PetController::MoveSwimming() {}
