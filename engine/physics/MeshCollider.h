#pragma once

// The collider shapes are declared together; this header names the one a reader looks for.
#include "engine/physics/Shapes.h"
