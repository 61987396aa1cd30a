#pragma once

#include "game/core/Events.h"
#include "game/core/GameEvent.h"

// Base of the system records, and their one raiser.
class SystemEvents : public GameEvent {
public:
    static void GPGSLogin(bool authenticated);
};

// The language changed.
class EventSetLang : public SystemEvents {};

class EventGPGSLogin : public SystemEvents {
public:
    EventGPGSLogin() = default;
    explicit EventGPGSLogin(bool authenticated) : authenticated(authenticated) {}
    bool authenticated = false;
};

inline void SystemEvents::GPGSLogin(bool authenticated) {
    EventGPGSLogin record(authenticated);
    Events::instance().Raise(record);
}
