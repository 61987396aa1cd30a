#include "game/persistence/AutoSave.h"

ENGINE_REGISTER_COMPONENT(AutoSave, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void AutoSave::reflect(eng::Reflector&) {}
void AutoSave::Load() {}
