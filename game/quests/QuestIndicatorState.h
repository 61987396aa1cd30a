#pragma once

namespace Veldrin::Incendent {

// What a quest's cell shows beside it, on the HUD strip and in the quest window.
enum class QuestIndicatorState {
    Time = 0,      // its time limit runs
    Alert = 1,     // its card has not been seen yet
    Question = 2,  // its time ran out and extra time is for sale
    Repeat = 3,    // completed and claimed, a paid repeat is offered
    Complete = 4,  // completed, the reward waits for its claim
    None = 5,
    Null = 6,  // never assigned
};

}  // namespace Veldrin::Incendent
