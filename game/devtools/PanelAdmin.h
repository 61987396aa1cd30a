#pragma once

// The developer panel. Its lists and sliders arrive with the developer tools; the freeze switch of
// the player's stats is read by the player model and the pet.
class PanelAdmin {
public:
    // While set, HP, food and oxygen do not change (debug builds only set it).
    static inline bool InfinityStat = false;

    // Opens the panel (debug builds); the openings asked for are counted until it arrives.
    static void Show() { ++shows; }
    static inline int shows = 0;
};
