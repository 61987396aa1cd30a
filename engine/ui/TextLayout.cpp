#include "engine/ui/TextLayout.h"

namespace eng {

// Rough measure until the shaping back end lands: half an em per byte, one line per newline.
TextLayoutResult layoutText(std::string_view text, const TextSettings& settings) {
    TextLayoutResult result;
    result.plainText = std::string(text);
    float widest = 0, line = 0;
    int lines = 1;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            line = 0;
            continue;
        }
        line += settings.fontSize * 0.5f;
        widest = line > widest ? line : widest;
    }
    result.preferredWidth = widest;
    result.preferredHeight = static_cast<float>(lines) * settings.fontSize * settings.lineSpacing;
    return result;
}

}  // namespace eng
