#pragma once

#include "game/core/GameEvent.h"

// A real-money offer was granted.
class EventOfferBuy : public GameEvent {};
