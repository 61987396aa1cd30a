#pragma once

// Base of every record that travels over the event bus. Records carry their data in public fields;
// the bus delivers by the record's exact run-time class, which is why the base is polymorphic.
class GameEvent {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent(GameEvent&&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    GameEvent& operator=(GameEvent&&) = default;
    virtual ~GameEvent() = default;
};
