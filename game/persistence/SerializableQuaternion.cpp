/*
 * Builds the bracketed log text of a saved rotation, with w last.
 */
#include "game/persistence/SerializableQuaternion.h"

#include "platform/text/Numbers.h"

std::string SerializableQuaternion::ToString() const {
    return "[" + plat::formatFloat(x) + ", " + plat::formatFloat(y) + ", " + plat::formatFloat(z) + ", " +
           plat::formatFloat(w) + "]";
}
