#include "game/world/ChristmasTree.h"

ENGINE_REGISTER_COMPONENT(ChristmasTree, eng::Component)

void ChristmasTree::reflect(eng::Reflector& r) {
    r.field("TIME", &ChristmasTree::TIME).field("restore", &ChristmasTree::restore);
}

void ChristmasTree::Restore() {}
