/*
 * Fills a target from a scene object; a null pointer leaves it empty.
 */
#include "engine/fx/TweenTarget.h"

namespace eng {

TweenTarget::TweenTarget(const Object* object) {
    if (object) {
        kind_ = Kind::Object;
        number_ = object->instanceId();
        handle_ = object->handle();
    }
}

}  // namespace eng
