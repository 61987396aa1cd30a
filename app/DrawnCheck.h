#pragma once

#include <string>

#include "engine/render/Picture.h"

namespace eng {
class GameObject;
class Graphic;
}  // namespace eng

// Whether a picture of the screen shows an object's graphic where its layout puts it: an opaque
// image's colour over a fair share of its rect; a see-through image's colour blended over what the
// same frame draws without it (`withoutIt`), where that blend differs from it; a text's colour in its
// lines (ink). Empty when it does, else what was seen. Used by scripted playthroughs in a window.
std::string whyNotDrawn(const eng::Picture& screen, const eng::GameObject& object,
                        const eng::Picture* withoutIt = nullptr);

// The enabled image of an object that is checked against the frame drawn without it (one that lets
// what is behind it show through); null for an opaque image, a text or nothing to check.
eng::Graphic* seeThroughImage(const eng::GameObject& object);
