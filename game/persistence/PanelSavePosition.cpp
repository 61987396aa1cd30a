#include "game/persistence/PanelSavePosition.h"

ENGINE_REGISTER_COMPONENT(PanelSavePosition, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void PanelSavePosition::reflect(eng::Reflector&) {}
void PanelSavePosition::Init() {}
void PanelSavePosition::Show() {}
void PanelSavePosition::Hide() {}
void PanelSavePosition::SaveClick() {}
void PanelSavePosition::CloseClick() {}
