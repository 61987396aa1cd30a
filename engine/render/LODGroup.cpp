#include "engine/render/LODGroup.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(LODGroup, Component)

}  // namespace eng
