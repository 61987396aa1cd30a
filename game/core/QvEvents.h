#pragma once

#include "game/core/GameEvent.h"

// Base of the cross-promotion records.
class QvEvents : public GameEvent {};

// The banner feed failed to download.
class EventsBannerError : public QvEvents {};
