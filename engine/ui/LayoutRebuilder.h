#pragma once

namespace eng {

class GameObject;
class RectTransform;

// The layout pass: measures bottom-up and places top-down, horizontal axis first, then vertical.
class LayoutRebuilder {
public:
    // Lays out the canvas (or root) the rect belongs to, now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the tree under `root`.
    static void rebuild(GameObject& root);
};

}  // namespace eng
