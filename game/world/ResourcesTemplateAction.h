#pragma once

// What is left of one hit resource object.
struct ResourcesTemplateAction {
    int count_max = 0;  // rolled on the first hit; the maximum of the target bar
    int count = 0;      // goes down hit by hit, and below 0 on objects that do not despawn
};
