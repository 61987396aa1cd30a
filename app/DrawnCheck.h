#pragma once

#include <string>

#include "engine/render/Picture.h"

namespace eng {
class GameObject;
}  // namespace eng

// Whether a picture of the screen shows an object's graphic where its layout puts it: an image's
// colour over a fair share of its rect, a text's colour in its lines (ink). Empty when it does, else
// what was seen. Used by scripted playthroughs in a window.
std::string whyNotDrawn(const eng::Picture& screen, const eng::GameObject& object);
