/*
 * Builds the bracketed log text of a saved position from its components.
 */
#include "game/persistence/SerializableVector3.h"

#include "platform/text/Numbers.h"

std::string SerializableVector3::ToString() const {
    return "[" + plat::formatFloat(x) + ", " + plat::formatFloat(y) + ", " + plat::formatFloat(z) + "]";
}
